/*
 * Supplies network tests with local counterparts: Python server processes, an openssl certificate,
 * a port that stays silent and a temporary program folder. A server's port comes from the first
 * line its script prints, and host() joins it to the loopback address. The server ends with its
 * object, so that object must outlive the client's use of it. Waits for outside programs have
 * ceilings, so a hanging one fails a test instead of blocking it.
 */
#include "ServidoresRedeTeste.h"

#include "Global.h"

#include <QDir>
#include <QFile>
#include <arpa/inet.h>
#include <fcntl.h>
#include <iterator>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

ProcessoServidor::~ProcessoServidor()
{
    if (processo_.state() == QProcess::NotRunning)
        return;
    // Closing its input lets a script that reads to the end leave by itself; it is killed only
    // after three seconds. The last wait keeps QProcess from being destroyed while still running.
    processo_.closeWriteChannel();
    if (!processo_.waitForFinished(3000)) {
        processo_.kill();
        processo_.waitForFinished(3000);
    }
}

bool ProcessoServidor::iniciar(const QString& script, const QStringList& argumentos, QString& motivo)
{
    // Keeps error output out of the port line and available as the reason for a failure.
    processo_.setProcessChannelMode(QProcess::SeparateChannels);
    processo_.start(QStringLiteral(MEDIRIX_PYTHON3),
                    QStringList{QStringLiteral(MEDIRIX_TESTES_REDE "/") + script} + argumentos);
    if (!processo_.waitForStarted(5000)) {
        motivo = processo_.errorString();
        return false;
    }
    // Waits for a complete line, since a fragment such as "80" of "8025" would pass as a port. The
    // limit applies to each wait for data, not to the total.
    while (!processo_.canReadLine()) {
        if (!processo_.waitForReadyRead(15000)) {
            motivo = QString::fromUtf8(processo_.readAllStandardError());
            return false;
        }
    }
    // Text that is no number converts to 0 and is refused below.
    porta_ = processo_.readLine().trimmed().toInt();
    if (porta_ <= 0)
        motivo = QStringLiteral("o servidor não informou a porta");
    return porta_ > 0;
}

QString ProcessoServidor::host() const { return QStringLiteral("127.0.0.1:%1").arg(porta_); }

QString FaltaServidorSmtp()
{
    QProcess p;
    p.start(QStringLiteral(MEDIRIX_PYTHON3), {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")});
    // Starting Python on a loaded machine can take a while: the ceiling is generous.
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return QStringLiteral("python3 with aiosmtpd is not installed (Debian package python3-aiosmtpd)");
    return QString();
}

bool GerarCertificado(const QString& pasta, QString& certificado, QString& chave, QString& motivo)
{
    // Both paths are set before openssl runs, so the caller gets them even on failure.
    certificado = QDir(pasta).filePath(QStringLiteral("certificado.pem"));
    chave = QDir(pasta).filePath(QStringLiteral("chave.pem"));
    QProcess p;
    // The key is left unencrypted, so a server can load it without a passphrase. The address and
    // name are listed as alternative names because TLS clients match against those.
    p.start(QStringLiteral(MEDIRIX_OPENSSL),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
             QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
             QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
             QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost"), QStringLiteral("-keyout"), chave,
             QStringLiteral("-out"), certificado});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        motivo = QStringLiteral("openssl: ") + QString::fromUtf8(p.readAllStandardError());
        return false;
    }
    return QFile::exists(certificado) && QFile::exists(chave);
}

PortaSemResposta::PortaSemResposta()
{
    ouvinte_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, so the kernel picks a free one and getsockname reports it. If a step
    // fails, porta_ remains 0.
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof endereco;
    if (::bind(ouvinte_, reinterpret_cast<sockaddr*>(&endereco), tamanho) != 0 || ::listen(ouvinte_, 0) != 0
        || ::getsockname(ouvinte_, reinterpret_cast<sockaddr*>(&endereco), &tamanho) != 0)
        return;
    porta_ = ntohs(endereco.sin_port);
    // Connections nobody accepts fill the queue; from then on the kernel drops every new attempt unanswered.
    for (int& s : ocupantes_) {
        // Non-blocking, because an attempt that meets the full queue would otherwise hang the
        // constructor.
        s = ::socket(AF_INET, SOCK_STREAM, 0);
        ::fcntl(s, F_SETFL, O_NONBLOCK);
        (void)::connect(s, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco);
    }
    // The queue is full once the kernel has completed an occupant's connection (it turns writable); wait for
    // that, with a generous ceiling, rather than for a fixed time.
    pollfd esperas[std::size(ocupantes_)];
    // poll returns once one occupant is ready, which is the sign awaited.
    for (std::size_t i = 0; i < std::size(ocupantes_); ++i)
        esperas[i] = pollfd{ocupantes_[i], POLLOUT, 0};
    (void)::poll(esperas, std::size(ocupantes_), 10000);
}

PortaSemResposta::~PortaSemResposta()
{
    for (int s : ocupantes_)
        if (s >= 0)
            ::close(s);
    if (ouvinte_ >= 0)
        ::close(ouvinte_);
}

PastaProgramaTeste::PastaProgramaTeste()
{
    // Comes first, because loading the configuration reads from the folder set here.
    PrepararPastas(dir_.path());
    CarregarConfiguracao();
}
