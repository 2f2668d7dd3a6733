// A user's own program folder is private: everything a first start of the workstation makes there is readable by its
// owner alone, and medirix-cli narrows the settings file holding the supervisor's initial password as the start does.

#include "TabelasAcesso.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

mode_t Modo(const QString& caminho)
{
    struct stat st;
    return ::lstat(QFile::encodeName(caminho).constData(), &st) == 0 ? st.st_mode : 0;
}

// Starts the program once on a fresh program folder, which it creates and leaves after closing by itself.
void AbrirProgramaUmaVez(const QString& pasta, QProcess& p)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MEDIRIX_HOME"), pasta);
    env.insert(QStringLiteral("MEDIRIX_ENCERRAR_APOS_MS"), QStringLiteral("1500"));
    env.insert(QStringLiteral("MEDIRIX_MENSAGENS_AUTOMATICAS"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(MEDIRIX_PROGRAMA), {});
}

TEST(PastaPrivada, PrimeiraAberturaCriaTudoSoParaODono)
{
    QTemporaryDir temp;
    const QString pasta = temp.path() + QStringLiteral("/Medirix");
    QProcess p;
    AbrirProgramaUmaVez(pasta, p);
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    ASSERT_TRUE(QFile::exists(pasta + QStringLiteral("/Database/Medirix.db")));
    ASSERT_TRUE(QFile::exists(pasta + QStringLiteral("/Medirix.ini")));

    EXPECT_EQ(Modo(pasta) & 0777, 0700u);
    int vistos = 0;
    QDirIterator it(pasta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        const mode_t modo = Modo(caminho);
        ++vistos;
        if (S_ISDIR(modo))
            EXPECT_EQ(modo & 0777, 0700u) << caminho.toStdString();
        else
            EXPECT_EQ(modo & 077, 0u) << caminho.toStdString() << " " << std::oct << (modo & 0777);
    }
    EXPECT_GT(vistos, 5);
}

// A settings file the installation wrote with wider permissions, holding the initial password: the first command
// that opens the database narrows it, as a start of the workstation would.
TEST(PastaPrivada, CliRestringeOArquivoComASenhaInicial)
{
    QTemporaryDir temp;
    const QString pasta = temp.path() + QStringLiteral("/Medirix");
    QProcess p;
    AbrirProgramaUmaVez(pasta, p);
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString ini = pasta + QStringLiteral("/Medirix.ini");
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("\n[CurrentVersion]\nSupervisorPassword=abc123\n");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), 0644), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(pasta).constData(), 0755), 0);
    QProcess cli;
    cli.start(QStringLiteral(MEDIRIX_CLI), {QStringLiteral("--home"), pasta, QStringLiteral("verify")});
    ASSERT_TRUE(cli.waitForFinished(120000));
    EXPECT_EQ(Modo(ini) & 0777, 0600u);
    EXPECT_EQ(Modo(pasta) & 0777, 0700u);
}

} // namespace
