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

GravacaoSegura::~GravacaoSegura()
{
    if (!m_confirmado)
        Descartar();
}

bool GravacaoSegura::Abrir()
{
    // A short hidden name beside the target, so that long file names still fit the folder's limit; the number of
    // the writing process and its computer tell a run that was killed (RemoverSobras) from one still writing.
    const QFileInfo destino(m_destino);
    const QString prefixo = destino.path() + QStringLiteral("/.") + destino.fileName().left(40) + QLatin1Char('.')
        + MarcaProcesso() + QLatin1Char('-');
    for (int tentativa = 0; tentativa < 100; ++tentativa) {
        const QString sufixo = QString::number(QRandomGenerator::global()->generate() % 1000000, 36);
        m_arquivo.setFileName(prefixo + sufixo + QStringLiteral(".tmp"));
        if (m_arquivo.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return true;
        if (m_arquivo.error() != QFileDevice::OpenError || !QFileInfo::exists(destino.path()))
            break;
    }
    m_arquivo.setFileName(QString());
    return false;
}

bool GravacaoSegura::Fechar()
{
    if (m_arquivo.isOpen()) {
        if (!m_arquivo.flush() || m_arquivo.error() != QFileDevice::NoError)
            m_falhou = true;
        m_arquivo.close();
    }
    return !m_falhou;
}

bool GravacaoSegura::Confirmar()
{
    if (m_arquivo.fileName().isEmpty() || !Fechar()) {
        Descartar();
        return false;
    }
    const QFileInfo anterior(m_destino);
    if (anterior.exists())
        m_arquivo.setPermissions(anterior.permissions());
    // rename() replaces the final name in one step.
    if (std::rename(QFile::encodeName(m_arquivo.fileName()).constData(), QFile::encodeName(m_destino).constData()) != 0) {
        Descartar();
        return false;
    }
    m_confirmado = true;
    return true;
}

void GravacaoSegura::Descartar()
{
    if (m_arquivo.fileName().isEmpty())
        return;
    m_arquivo.close();
    m_arquivo.remove();
    m_arquivo.setFileName(QString());
}
