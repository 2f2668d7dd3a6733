/*
 * Runs a private PostgreSQL server for the tests by calling initdb and pg_ctl on a folder under
 * the temporary path. instancia gives each process one server: the shared one when its file can be
 * opened, else one it starts itself. iniciarCompartilhado writes that file in one process and
 * pararCompartilhado reads it back in another to stop the server. proprio_ marks the object that
 * must stop the server and delete its folder, which parar checks before doing either.
 */
#include "ServidorPostgres.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <memory>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Walks the version folders in reverse name order, so with 14, 15 and 16 installed 16 is tried
// first. A folder lacking initdb or pg_ctl is passed over; an empty result means that none had
// both.
QString localizarBinarios()
{
    QDir raiz(QStringLiteral("/usr/lib/postgresql"));
    QStringList versoes = raiz.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    std::reverse(versoes.begin(), versoes.end());
    for (const QString& v : versoes) {
        const QString bin = raiz.filePath(v + QStringLiteral("/bin"));
        if (QFile::exists(bin + QStringLiteral("/initdb")) && QFile::exists(bin + QStringLiteral("/pg_ctl")))
            return bin;
    }
    return QString();
}

// Binds to port 0 so that the system picks a free port, reads the number and closes the socket.
// Nothing reserves the port afterwards, so another process can take it before the server does.
// Returns 0 when no port was obtained.
int portaLivre()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t n = sizeof a;
    int porta = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
        porta = ntohs(a.sin_port);
    ::close(s);
    return porta;
}

std::unique_ptr<ServidorPostgres>& unico()
{
    static std::unique_ptr<ServidorPostgres> s;
    return s;
}

} // namespace

ServidorPostgres* ServidorPostgres::instancia(QString* motivo)
{
    // One attempt per process: a failure is remembered, so later tests get the reason at once and
    // do not repeat a slow start.
    static bool tentado = false;
    static QString falha;
    if (!tentado) {
        tentado = true;
        std::unique_ptr<ServidorPostgres> s(new ServidorPostgres);
        // A server the test run started once for every test program (see the CTest fixture).
        QString arquivo = qEnvironmentVariable("MEDIRIX_PG_ARQUIVO");
#ifdef MEDIRIX_PG_ARQUIVO
        if (arquivo.isEmpty())
            arquivo = QStringLiteral(MEDIRIX_PG_ARQUIVO);
#endif
        QFile f(arquivo);
        // Once the file opens, the shared server is the only choice: if it does not answer, the
        // reason is set and no server of our own is started.
        if (!arquivo.isEmpty() && f.open(QIODevice::ReadOnly)) {
            const QStringList linhas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
            s->porta_ = linhas.value(0).toInt();
            s->pasta_ = linhas.value(1);
            // Cleared before the probe, so that dropping s after a failed probe does not stop a
            // server that belongs to the whole test run.
            s->proprio_ = false;
            if (s->porta_ > 0 && s->executar(QStringLiteral("SELECT 1")))
                unico() = std::move(s);
            else
                falha = QStringLiteral("servidor compartilhado inacessível");
        } else if (s->iniciar(falha)) {
            unico() = std::move(s);
        }
    }
    if (motivo)
        *motivo = falha;
    return unico().get();
}

ServidorPostgres::~ServidorPostgres() { parar(); }

bool ServidorPostgres::iniciar(QString& motivo)
{
    bin_ = localizarBinarios();
    if (bin_.isEmpty()) {
        motivo = QStringLiteral("PostgreSQL não está instalado (/usr/lib/postgresql/*/bin)");
        return false;
    }
    // initdb refuses to run as root, so under root the tools run as the system user postgres,
    // which must also own the folder they write to.
    comoPostgres_ = ::geteuid() == 0;
    // The random part keeps test programs running at the same time in separate folders.
    pasta_ = QDir::tempPath() + QStringLiteral("/medirix-pg-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    QDir().mkpath(pasta_);
    if (comoPostgres_) {
        const passwd* pw = ::getpwnam("postgres");
        if (!pw) {
            motivo = QStringLiteral("usuário de sistema postgres ausente");
            return false;
        }
        if (::chown(pasta_.toLocal8Bit().constData(), pw->pw_uid, pw->pw_gid) != 0) {
            motivo = QStringLiteral("não foi possível ceder a pasta ao usuário postgres");
            return false;
        }
    }
    auto rodarOuMotivo = [&](const QString& programa, const QStringList& args) {
        QString saida;
        if (rodar(programa, args, &saida))
            return true;
        motivo = programa + QStringLiteral(": ") + saida;
        return false;
    };
    const QString dados = pasta_ + QStringLiteral("/data");
    // Trust authentication lets the tests connect without a password, as the superuser name that
    // executar also uses.
    if (!rodarOuMotivo(QStringLiteral("initdb"), {QStringLiteral("-D"), dados, QStringLiteral("-U"), QStringLiteral("postgres"),
                                          QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-E"),
                                          QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8")}))
        return false;
    // Covers the gap left by portaLivre: when the chosen port is taken meanwhile, the next round
    // asks for another, up to five times.
    for (int tentativa = 0; tentativa < 5; ++tentativa) {
        porta_ = portaLivre();
        // The three switches give up crash safety for speed, which is fine for data that is thrown
        // away. The text is kept in opcoes_ so that retomar can start the server on the same port.
        opcoes_ = QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off "
                                              "-c synchronous_commit=off -c full_page_writes=off")
                                   .arg(porta_)
                                   .arg(pasta_);
        // With -w, pg_ctl waits until the server accepts connections, so returning true means it
        // can be used at once.
        if (rodarOuMotivo(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), dados, QStringLiteral("-o"), opcoes_, QStringLiteral("-l"),
                                             pasta_ + QStringLiteral("/log.txt"), QStringLiteral("-w"), QStringLiteral("start")}))
            return true;
    }
    // pg_ctl's own output seldom gives the cause, so the server's log is added to the reason after
    // the last try.
    QFile log(pasta_ + QStringLiteral("/log.txt"));
    if (log.open(QIODevice::ReadOnly))
        motivo += QStringLiteral("\n--- log do servidor ---\n") + QString::fromLocal8Bit(log.readAll());
    return false;
}

std::unique_ptr<ServidorPostgres> ServidorPostgres::Proprio(QString& motivo)
{
    std::unique_ptr<ServidorPostgres> s(new ServidorPostgres);
    if (!s->iniciar(motivo))
        return nullptr;
    return s;
}

// Output and error text are merged into saida, which rodarOuMotivo turns into the reason for a
// failure. Each tool gets up to two minutes.
bool ServidorPostgres::rodar(const QString& programa, const QStringList& args, QString* saida) const
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    const QString caminho = bin_ + QLatin1Char('/') + programa;
    if (comoPostgres_)
        p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), caminho} + args);
    else
        p.start(caminho, args);
    p.waitForFinished(120000);
    if (saida)
        *saida = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Fast mode disconnects the clients and shuts down in order. The data folder stays, so retomar can
// bring back the same databases.
bool ServidorPostgres::interromper()
{
    return rodar(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), pasta_ + QStringLiteral("/data"), QStringLiteral("-m"), QStringLiteral("fast"),
                  QStringLiteral("-w"), QStringLiteral("stop")});
}

bool ServidorPostgres::retomar()
{
    return rodar(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), pasta_ + QStringLiteral("/data"), QStringLiteral("-o"), opcoes_,
                  QStringLiteral("-l"), pasta_ + QStringLiteral("/log.txt"), QStringLiteral("-w"), QStringLiteral("start")});
}

bool ServidorPostgres::iniciarCompartilhado(const QString& arquivo, QString& motivo)
{
    ServidorPostgres s;
    if (!s.iniciar(motivo))
        return false;
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly)) {
        motivo = QStringLiteral("não foi possível gravar ") + arquivo;
        return false;
    }
    // Four lines whose order pararCompartilhado relies on: port, folder, tools folder, and 1 or 0
    // for running as postgres.
    f.write(QStringLiteral("%1\n%2\n%3\n%4\n").arg(s.porta_).arg(s.pasta_, s.bin_).arg(s.comoPostgres_ ? 1 : 0).toUtf8());
    // Ownership is given up just before s is destroyed; its destructor calls parar, which would
    // otherwise stop the server just started.
    s.proprio_ = false;
    return true;
}

void ServidorPostgres::pararCompartilhado(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QStringList linhas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    f.close();
    ServidorPostgres s;
    s.porta_ = linhas.value(0).toInt();
    s.pasta_ = linhas.value(1);
    s.bin_ = linhas.value(2);
    s.comoPostgres_ = linhas.value(3) == QLatin1String("1");
    // Takes over the ownership that iniciarCompartilhado gave up; without it parar would return at
    // once.
    s.proprio_ = true;
    s.parar();
    QFile::remove(arquivo);
}

void ServidorPostgres::parar()
{
    // An empty folder name means there is nothing to stop. parar clears it at the end, so the
    // destructor's call after an explicit one does nothing.
    if (pasta_.isEmpty() || !proprio_)
        return;
    // Immediate mode skips the orderly shutdown, as the data folder is deleted next.
    rodar(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), pasta_ + QStringLiteral("/data"), QStringLiteral("-m"), QStringLiteral("immediate"),
           QStringLiteral("-w"), QStringLiteral("stop")});
    QDir(pasta_).removeRecursively();
    pasta_.clear();
}

bool ServidorPostgres::executar(const QString& sql, const QString& base)
{
    const QString conexao = QStringLiteral("medirix_pg_admin");
    bool ok = false;
    {
        // The connection name is fixed, so each call must remove it again. The block ends the life
        // of db and the query before removeDatabase.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), conexao);
        db.setHostName(host());
        db.setPort(porta_);
        db.setUserName(QStringLiteral("postgres"));
        db.setDatabaseName(base);
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(sql);
            if (!ok)
                qWarning("%s", qPrintable(q.lastError().text()));
            db.close();
        } else {
            qWarning("%s", qPrintable(db.lastError().text()));
        }
    }
    QSqlDatabase::removeDatabase(conexao);
    return ok;
}

QString ServidorPostgres::novaBase()
{
    // The process id separates test programs that share one server, and the counter separates
    // databases within one program: process 4242 makes medirix_t4242_1, then medirix_t4242_2. An
    // empty result tells abrir that creation failed.
    const QString nome = QStringLiteral("medirix_t%1_%2").arg(::getpid()).arg(++contador_);
    return executar(QStringLiteral("CREATE DATABASE %1").arg(nome)) ? nome : QString();
}
