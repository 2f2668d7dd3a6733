/*
 * Copies the running test program into a temporary folder, opens that copy to other users and runs
 * one disabled test from it as a child process. The child's merged output goes to the caller and
 * also shows whether the test ran.
 */
#include "ComoUsuarioComum.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

int RodarComoUsuarioComum(const QString& filtro, QString& saida, const QProcessEnvironment& ambiente)
{
    QTemporaryDir dir;
    const QString copia = dir.filePath(QStringLiteral("teste"));
    // QTemporaryDir makes its folder for the owner alone, so without these rights `nobody` could
    // neither enter it nor execute the copy.
    const auto todos = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    // The running program itself, whether or not it made a QCoreApplication.
    if (!dir.isValid() || !QFile::copy(QStringLiteral("/proc/self/exe"), copia)
        || !QFile::setPermissions(dir.path(), todos) || !QFile::setPermissions(copia, todos)) {
        saida = QStringLiteral("não foi possível preparar a cópia do programa de teste em ") + dir.path();
        return -1;
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setProcessEnvironment(ambiente);
    p.setWorkingDirectory(dir.path());
    const QStringList argumentos{QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + filtro};
    // The "--" ends runuser's own options, so the GoogleTest arguments reach the copy.
    if (::geteuid() == 0)
        p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"), copia} + argumentos);
    else
        p.start(copia, argumentos);
    const bool terminou = p.waitForFinished(60000);
    saida = QString::fromLocal8Bit(p.readAll());
    if (!terminou) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    // A filter that matched nothing also ends with status 0.
    if (!saida.contains(QStringLiteral("[==========] 1 test from")))
        return -2;
    // Reached only after GoogleTest's closing summary; a crash in mid-test has already given -2.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}
