#include "Lixeira.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString Indisponivel(const QString& porque) { return QStringLiteral("a lixeira do sistema não está disponível: ") + porque; }

QByteArray Nativo(const QString& caminho) { return QFile::encodeName(caminho); }

/// The home trash folder; empty (with the reason) when there is no absolute home to put it in.
QString PastaLixeiraPessoal(QString& motivo)
{
    QString dados = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative value is invalid and ignored.
    if (dados.isEmpty() || !QDir::isAbsolutePath(dados)) {
        const QString casa = qEnvironmentVariable("HOME");
        if (casa.isEmpty() || !QDir::isAbsolutePath(casa) || !QFileInfo(casa).isDir()) {
            motivo = Indisponivel(QStringLiteral("a pasta pessoal do usuário não foi encontrada"));
            return QString();
        }
        dados = casa + QStringLiteral("/.local/share");
    }
    return QDir::cleanPath(dados) + QStringLiteral("/Trash");
}

/// Makes the folder (and its missing parents) when missing; the trash's own folders are for its owner only.
bool CriarPasta(const QString& pasta, QString& motivo)
{
    if (QFileInfo(pasta).isDir())
        return true;
    if (!QDir().mkpath(pasta) || ::chmod(Nativo(pasta).constData(), 0700) != 0) {
        motivo = Indisponivel(QStringLiteral("não foi possível criar a pasta %1").arg(QDir::toNativeSeparators(pasta)));
        return false;
    }
    return true;
}

bool PrepararLixeira(const QString& lixeira, QString& motivo)
{
    return CriarPasta(lixeira, motivo) && CriarPasta(lixeira + QStringLiteral("/files"), motivo)
        && CriarPasta(lixeira + QStringLiteral("/info"), motivo);
}

dev_t Dispositivo(const QString& caminho)
{
    struct stat s {};
    return ::lstat(Nativo(caminho).constData(), &s) == 0 ? s.st_dev : dev_t(-1);
}

/// The top folder of the file system that holds the path: the last folder upwards on the same device.
QString PastaTopo(const QString& caminho)
{
    const dev_t dispositivo = Dispositivo(caminho);
    QString atual = QFileInfo(caminho).absolutePath();
    while (atual != QStringLiteral("/")) {
        const QString acima = QFileInfo(atual).absolutePath();
        if (Dispositivo(acima) != dispositivo)
            break;
        atual = acima;
    }
    return atual;
}

/// "$topdir/.Trash/$uid" when "$topdir/.Trash" is a folder (not a link) with the sticky bit and the user's folder in
/// it is missing or a folder of the user's own (not a link); empty otherwise.
QString LixeiraCompartilhada(const QString& topo)
{
    const QString pasta = topo + QStringLiteral("/.Trash");
    struct stat s {};
    if (::lstat(Nativo(pasta).constData(), &s) != 0 || !S_ISDIR(s.st_mode) || !(s.st_mode & S_ISVTX))
        return QString();
    const QString propria = pasta + QLatin1Char('/') + QString::number(::getuid());
    if (::lstat(Nativo(propria).constData(), &s) == 0 && (!S_ISDIR(s.st_mode) || s.st_uid != ::getuid()))
        return QString();
    return propria;
}

/// Reserves a name free in both "files" and "info" by creating its record exclusively; the name, or empty.
QString ReservarNome(const QString& lixeira, const QString& nomeOriginal, const QByteArray& registro)
{
    const QFileInfo info(nomeOriginal);
    const QString base = info.completeBaseName().isEmpty() ? nomeOriginal : info.completeBaseName();
    const QString extensao = info.completeBaseName().isEmpty() || info.suffix().isEmpty()
        ? QString()
        : QLatin1Char('.') + info.suffix();
    for (int n = 1; n < 10000; ++n) {
        const QString nome = n == 1 ? nomeOriginal : QStringLiteral("%1 %2%3").arg(base).arg(n).arg(extensao);
        if (QFileInfo::exists(lixeira + QStringLiteral("/files/") + nome))
            continue;
        const QByteArray arquivo = Nativo(lixeira + QStringLiteral("/info/") + nome + QStringLiteral(".trashinfo"));
        const int fd = ::open(arquivo.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return QString();
        }
        const bool escrito = ::write(fd, registro.constData(), size_t(registro.size())) == registro.size();
        ::close(fd);
        if (!escrito) {
            ::unlink(arquivo.constData());
            return QString();
        }
        return nome;
    }
    return QString();
}

/// Moves into that trash; errno of the move when it fails (0 when it worked, -1 when no name could be reserved).
int MoverPara(const QString& lixeira, const QString& origem, const QString& caminhoRegistro, const QDateTime& agora,
              QString& destino)
{
    const QByteArray registro = "[Trash Info]\nPath=" + QUrl::toPercentEncoding(caminhoRegistro, "/")
        + "\nDeletionDate=" + agora.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() + '\n';
    const QString nome = ReservarNome(lixeira, QFileInfo(origem).fileName(), registro);
    if (nome.isEmpty())
        return -1;
    destino = lixeira + QStringLiteral("/files/") + nome;
    if (::rename(Nativo(origem).constData(), Nativo(destino).constData()) == 0)
        return 0;
    const int erro = errno;
    ::unlink(Nativo(lixeira + QStringLiteral("/info/") + nome + QStringLiteral(".trashinfo")).constData());
    return erro;
}

} // namespace

ResultadoLixeira MoverParaLixeira(const QString& caminho, const QDateTime& agora)
{
    ResultadoLixeira r;
    const QFileInfo info(caminho);
    if (!info.exists() && !info.isSymLink()) {
        r.motivo = QStringLiteral("o arquivo não existe");
        return r;
    }
    const QString origem = QDir::cleanPath(info.absoluteFilePath());
    const QString pessoal = PastaLixeiraPessoal(r.motivo);
    if (pessoal.isEmpty() || !PrepararLixeira(pessoal, r.motivo))
        return r;
    int erro = MoverPara(pessoal, origem, origem, agora, r.destino);
    if (erro == EXDEV) {
        // Another file system: its own trash, at its top, with the path recorded from there. The administrator's
        // "$topdir/.Trash" holds one folder per user when it is a real folder with the sticky bit; otherwise
        // "$topdir/.Trash-$uid".
        const QString topo = PastaTopo(origem);
        const QString relativo = QDir(topo).relativeFilePath(origem);
        erro = -1;
        if (const QString compartilhada = LixeiraCompartilhada(topo); !compartilhada.isEmpty()) {
            QString motivo;
            if (PrepararLixeira(compartilhada, motivo))
                erro = MoverPara(compartilhada, origem, relativo, agora, r.destino);
        }
        if (erro != 0) {
            const QString lixeira = topo + QStringLiteral("/.Trash-") + QString::number(::getuid());
            if (!PrepararLixeira(lixeira, r.motivo))
                return r;
            erro = MoverPara(lixeira, origem, relativo, agora, r.destino);
        }
    }
    r.movido = erro == 0;
    if (!r.movido) {
        r.destino.clear();
        r.motivo = erro > 0 ? QStringLiteral("não foi possível mover o arquivo para a lixeira (%1)")
                                  .arg(QString::fromLocal8Bit(std::strerror(erro)))
                            : QStringLiteral("não foi possível registrar o arquivo na lixeira");
    }
    return r;
}
