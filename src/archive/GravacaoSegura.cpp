#include "GravacaoSegura.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSysInfo>

#include <cerrno>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
// This computer's name as the unfinished files carry it (letters and digits only, short).
QString computador()
{
    QString nome = QSysInfo::machineHostName();
    nome.removeIf([](QChar c) { return !(c.isLetterOrNumber() && c.unicode() < 128); });
    return nome.left(20);
}

// True while the process of that number runs on this computer.
bool processoAtivo(qint64 processo)
{
#ifdef Q_OS_UNIX
    return processo > 0 && (::kill(pid_t(processo), 0) == 0 || errno == EPERM);
#else
    return processo > 0; // without a cheap check the file is kept
#endif
}
} // namespace

QString GravacaoSegura::MarcaProcesso()
{
    return QString::number(QCoreApplication::applicationPid()) + QLatin1Char('@') + computador();
}

int GravacaoSegura::RemoverSobras(const QString& pasta)
{
    // A folder shared by several computers holds files of processes this one cannot see: only its own are judged.
    static const QRegularExpression nome(QStringLiteral("^\\..+\\.(\\d+)@([0-9A-Za-z]*)-[0-9a-z]+\\.tmp$"));
    const QString este = computador();
    int removidos = 0;
    const QFileInfoList arquivos = QDir(pasta).entryInfoList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo& f : arquivos) {
        const QRegularExpressionMatch m = nome.match(f.fileName());
        if (m.hasMatch() && m.captured(2) == este && !processoAtivo(m.captured(1).toLongLong())
            && QFile::remove(f.filePath()))
            ++removidos;
    }
    return removidos;
}

GravacaoSegura::GravacaoSegura(const QString& destino)
    : m_destino(destino)
{
}

GravacaoSegura::GravacaoSegura(const QString& raiz, const QString& relativo)
    : m_destino(QDir::cleanPath(raiz + QLatin1Char('/') + relativo))
    , m_raiz(raiz)
    , m_relativo(relativo)
{
}

GravacaoSegura::~GravacaoSegura()
{
    if (!m_confirmado)
        Descartar();
#ifdef Q_OS_UNIX
    if (m_pasta >= 0)
        ::close(m_pasta);
#endif
}

namespace {
QString PrefixoTemporario(const QString& nomeFinal)
{
    // A short hidden name beside the target, so that long file names still fit the folder's limit; the number of
    // the writing process and its computer tell a run that was killed (RemoverSobras) from one still writing.
    return QStringLiteral(".") + nomeFinal.left(40) + QLatin1Char('.') + GravacaoSegura::MarcaProcesso() + QLatin1Char('-');
}

QString SufixoTemporario()
{
    return QString::number(QRandomGenerator::global()->generate() % 1000000, 36) + QStringLiteral(".tmp");
}
} // namespace

bool GravacaoSegura::Abrir()
{
#ifdef Q_OS_UNIX
    if (!m_raiz.isEmpty())
        return abrirSemLinks();
#endif
    return abrirNoCaminho();
}

bool GravacaoSegura::abrirNoCaminho()
{
    const QFileInfo destino(m_destino);
    if (!m_raiz.isEmpty() && !QDir().mkpath(destino.path()))
        return false;
    const QString prefixo = destino.path() + QLatin1Char('/') + PrefixoTemporario(destino.fileName());
    for (int tentativa = 0; tentativa < 100; ++tentativa) {
        m_arquivo.setFileName(prefixo + SufixoTemporario());
        if (m_arquivo.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            m_temporario = m_arquivo.fileName();
            if (m_privado)
                m_arquivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            return true;
        }
        if (m_arquivo.error() != QFileDevice::OpenError || !QFileInfo::exists(destino.path()))
            break;
    }
    m_arquivo.setFileName(QString());
    return false;
}

bool GravacaoSegura::abrirSemLinks()
{
#ifdef Q_OS_UNIX
    if (!QDir().mkpath(m_raiz))
        return false;
    int pasta = ::open(QFile::encodeName(m_raiz).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (pasta < 0)
        return false;
    QStringList partes = m_relativo.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    partes.removeAll(QStringLiteral("."));
    if (partes.isEmpty() || partes.contains(QStringLiteral(".."))) {
        ::close(pasta);
        return false;
    }
    const QString nomeFinal = partes.takeLast();
    QString caminho = m_raiz;
    for (const QString& parte : partes) {
        const QByteArray nome = QFile::encodeName(parte);
        caminho += QLatin1Char('/') + parte;
        if (::mkdirat(pasta, nome.constData(), 0777) == 0)
            m_pastasCriadas << caminho;
        const int proxima = ::openat(pasta, nome.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (proxima < 0) {
            struct stat st;
            m_link = ::fstatat(pasta, nome.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode);
            ::close(pasta);
            removerPastasCriadas();
            return false;
        }
        ::close(pasta);
        pasta = proxima;
    }
    struct stat st;
    const QByteArray final = QFile::encodeName(nomeFinal);
    if (::fstatat(pasta, final.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)) {
        ::close(pasta);
        removerPastasCriadas();
        return false;
    }
    const QString prefixo = PrefixoTemporario(nomeFinal);
    for (int tentativa = 0; tentativa < 100; ++tentativa) {
        const QString temporario = prefixo + SufixoTemporario();
        const int fd = ::openat(pasta, QFile::encodeName(temporario).constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, m_privado ? 0600 : 0666);
        if (fd >= 0) {
            if (!m_arquivo.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
                ::close(fd);
                ::unlinkat(pasta, QFile::encodeName(temporario).constData(), 0);
                break;
            }
            m_temporario = temporario;
            m_pasta = pasta;
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    ::close(pasta);
    removerPastasCriadas();
    return false;
#else
    return abrirNoCaminho();
#endif
}

bool GravacaoSegura::Fechar()
{
    if (m_arquivo.isOpen()) {
        if (!m_arquivo.flush() || m_arquivo.error() != QFileDevice::NoError)
            m_falhou = true;
#ifdef Q_OS_UNIX
        if (!m_falhou && m_momento.isValid()) {
            const qint64 ms = m_momento.toMSecsSinceEpoch();
            struct timespec tempos[2];
            tempos[0].tv_sec = 0;
            tempos[0].tv_nsec = UTIME_OMIT;
            tempos[1].tv_sec = time_t(ms / 1000);
            tempos[1].tv_nsec = long(ms % 1000) * 1000000L;
            ::futimens(m_arquivo.handle(), tempos);
        }
#else
        if (!m_falhou && m_momento.isValid())
            m_arquivo.setFileTime(m_momento, QFileDevice::FileModificationTime);
#endif
        m_arquivo.close();
    }
    return !m_falhou;
}

bool GravacaoSegura::Confirmar()
{
    if (m_temporario.isEmpty() || !Fechar()) {
        Descartar();
        return false;
    }
#ifdef Q_OS_UNIX
    if (m_pasta >= 0) {
        const QByteArray temporario = QFile::encodeName(m_temporario);
        const QByteArray final = QFile::encodeName(QFileInfo(m_destino).fileName());
        struct stat st;
        // The permissions of a file being replaced are kept; a link in its place is replaced, not followed.
        const bool substitui = ::fstatat(m_pasta, final.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
        if (!m_privado && substitui)
            ::fchmodat(m_pasta, temporario.constData(), st.st_mode & 07777, 0);
        // Over an existing file the two names are swapped in one step and the old file (now under the unfinished
        // name) removed: as atomic as renaming over it, without the flush of the new data to disk that ext4 forces
        // on a rename over an existing file (milliseconds per file when a restore overwrites a tree).
        if (substitui && ::renameat2(m_pasta, temporario.constData(), m_pasta, final.constData(), RENAME_EXCHANGE) == 0) {
            ::unlinkat(m_pasta, temporario.constData(), 0);
            m_temporario.clear();
            m_confirmado = true;
            return true;
        }
        if (::renameat(m_pasta, temporario.constData(), m_pasta, final.constData()) != 0) {
            Descartar();
            return false;
        }
        m_temporario.clear();
        m_confirmado = true;
        return true;
    }
#endif
    const QFileInfo anterior(m_destino);
    if (anterior.exists() && !m_privado)
        m_arquivo.setPermissions(anterior.permissions());
    // rename() replaces the final name in one step.
    if (std::rename(QFile::encodeName(m_temporario).constData(), QFile::encodeName(m_destino).constData()) != 0) {
        Descartar();
        return false;
    }
    m_temporario.clear();
    m_confirmado = true;
    return true;
}

void GravacaoSegura::Descartar()
{
    if (m_temporario.isEmpty())
        return;
    m_arquivo.close();
#ifdef Q_OS_UNIX
    if (m_pasta >= 0)
        ::unlinkat(m_pasta, QFile::encodeName(m_temporario).constData(), 0);
    else
#endif
        QFile::remove(m_temporario);
    m_arquivo.setFileName(QString());
    m_temporario.clear();
    removerPastasCriadas();
}

void GravacaoSegura::removerPastasCriadas()
{
    // Only folders this writer made, deepest first, and only while empty.
    for (auto i = m_pastasCriadas.crbegin(); i != m_pastasCriadas.crend(); ++i)
        QDir().rmdir(*i);
    m_pastasCriadas.clear();
}
