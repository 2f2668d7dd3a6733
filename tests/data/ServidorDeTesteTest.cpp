// The test run's PostgreSQL fixture: a server that cannot start fails the run where CI is set, so that the
// tests of that store can never vanish from a green run as skips.

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(ServidorDeTeste, FalhaAoIniciarReprovaAExecucaoSoNaIntegracaoContinua)
{
    QTemporaryDir dir;
    for (const bool ci : {true, false}) {
        SCOPED_TRACE(ci ? "CI" : "máquina de desenvolvimento");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("CI"));
        if (ci)
            env.insert(QStringLiteral("CI"), QStringLiteral("true"));
        // The server's folder cannot be made there.
        env.insert(QStringLiteral("TMPDIR"), QStringLiteral("/proc"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(MEDIRIX_PG_FIXTURE), {QStringLiteral("start"), dir.filePath(QStringLiteral("servidor.txt"))});
        ASSERT_TRUE(p.waitForFinished(120000));
        const QString saida = QString::fromLocal8Bit(p.readAll());
        EXPECT_EQ(p.exitCode(), ci ? 1 : 0) << saida.toStdString();
        EXPECT_TRUE(saida.startsWith(QStringLiteral("PostgreSQL indisponível: "))) << saida.toStdString();
    }
}

} // namespace
