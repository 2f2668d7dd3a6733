#pragma once
// What the mail and update tests talk to: the SMTP and HTTP test servers (small
// Python programs started per test), a self-signed certificate made with the
// openssl tool, a loopback port that never answers, and a program folder.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

/// A test server process: started with the folder's script, ended with the object.
class ProcessoServidor {
public:
    ProcessoServidor() = default;
    ~ProcessoServidor();
    ProcessoServidor(const ProcessoServidor&) = delete;
    ProcessoServidor& operator=(const ProcessoServidor&) = delete;

    /// Starts the script (a file of tests/tools) and waits for the port it prints; false with the reason.
    bool iniciar(const QString& script, const QStringList& argumentos, QString& motivo);
    int porta() const { return porta_; }
    /// "127.0.0.1:" + port.
    QString host() const;

private:
    QProcess processo_;
    int porta_ = 0;
};

/// Empty when the SMTP test server can run (Python with aiosmtpd); otherwise why not.
QString FaltaServidorSmtp();

/// Leaves the current test when the SMTP server or its certificate cannot be had: a visible skip on a developer's
/// machine, a failure where CI is set (scripts/install-deps installs both there).
#define SEM_SERVIDOR_SMTP(motivo)                                                                          \
    do {                                                                                                   \
        if (qEnvironmentVariableIsSet("CI"))                                                               \
            FAIL() << qPrintable(motivo);                                                                  \
        GTEST_SKIP() << qPrintable(motivo);                                                                \
    } while (0)
/// Makes a self-signed certificate for 127.0.0.1 and localhost in the folder; false with the reason.
bool GerarCertificado(const QString& pasta, QString& certificado, QString& chave, QString& motivo);

/// A loopback port whose listener never takes connections and whose queue is full: a connection attempt there
/// is never answered (not refused either), so a client waits for its connect timeout.
class PortaSemResposta {
public:
    PortaSemResposta();
    ~PortaSemResposta();
    PortaSemResposta(const PortaSemResposta&) = delete;
    PortaSemResposta& operator=(const PortaSemResposta&) = delete;
    int porta() const { return porta_; }

private:
    int ouvinte_ = -1;
    int ocupantes_[2] = {-1, -1};
    int porta_ = 0;
};

/// A throw-away program folder with its folders prepared in the global state (no database).
class PastaProgramaTeste {
public:
    PastaProgramaTeste();
    QString pasta() const { return dir_.path() + QLatin1Char('/'); }

private:
    QTemporaryDir dir_;
};
