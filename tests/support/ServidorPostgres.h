#pragma once
// A private PostgreSQL server for the tests: started on first use on a
// loopback port in a temporary folder, stopped when the test program ends.

#include <QString>
#include <memory>

class ServidorPostgres {
public:
    /// The shared server, started on first call; nullptr (with the reason in `motivo`) when PostgreSQL is absent.
    static ServidorPostgres* instancia(QString* motivo = nullptr);
    ~ServidorPostgres();

    int porta() const { return porta_; }
    QString host() const { return QStringLiteral("127.0.0.1"); }
    /// Creates a new empty database and returns its name.
    QString novaBase();
    /// Runs one statement as the server's superuser on the maintenance database.
    bool executar(const QString& sql, const QString& base = QStringLiteral("postgres"));

    /// A server of the caller's own, for a test that stops and starts it (the shared one serves other programs).
    static std::unique_ptr<ServidorPostgres> Proprio(QString& motivo);
    /// Stops the server (fast shutdown: sessions end), keeping its data and port.
    bool interromper();
    /// Starts a stopped server again on the same port.
    bool retomar();

    /// Starts a server that outlives this process and writes its port and folder to `arquivo`.
    static bool iniciarCompartilhado(const QString& arquivo, QString& motivo);
    /// Stops the server described by `arquivo`.
    static void pararCompartilhado(const QString& arquivo);

private:
    ServidorPostgres() = default;
    bool iniciar(QString& motivo);
    void parar();

    /// Runs one of the server's programs (as the postgres user when this process is root); false on failure, with
    /// its output in `saida`.
    bool rodar(const QString& programa, const QStringList& args, QString* saida = nullptr) const;

    QString bin_, pasta_, opcoes_;
    int porta_ = 0;
    int contador_ = 0;
    bool comoPostgres_ = false;
    bool proprio_ = true; ///< started by this process, so stopped by it
};
