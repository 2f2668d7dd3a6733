#pragma once
// The central data module: the one connection of the program ("dbnApf") and
// the generic operations every subsystem builds on. Values always travel as
// bound parameters; failures raise ErroBanco, never a message box.

#include "Dialeto.h"
#include "ErrosBanco.h"

#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <vector>

/// The connection could not be described or opened; `what()` is the message that ends the program.
class VigiaResposta;

class ErroConexao : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    /// The fixed message followed by the driver's cause (never holding a password).
    ErroConexao(const QString& mensagem, const QString& causa);
    /// The driver's own text; empty when the failure had none.
    const QString& causa() const { return causa_; }

private:
    QString causa_;
};

/// The driver's text of a failure, without any password that libpq was given.
QString CausaSemSenha(const QString& texto);

/// Describes the database to the driver from six text settings.
class TfPadraoDataModule : public QObject {
    Q_OBJECT
public:
    explicit TfPadraoDataModule(QObject* pai = nullptr);

    void DefinirServidor(const QString& valor) { servidor_ = valor; }
    void DefinirCaminho(const QString& valor) { caminho_ = valor; }
    void DefinirAlias(const QString& valor) { alias_ = valor; }
    void DefinirDriver(const QString& valor) { driver_ = valor.toUpper(); }
    void DefinirPastaRede(const QString& valor) { pastaRede_ = valor; }
    void DefinirPastaPrivada(const QString& valor) { pastaPrivada_ = valor; }

    const QString& driver() const { return driver_; }
    const QString& alias() const { return alias_; }

    /// Registers the alias for this run; throws ErroConexao when it cannot.
    virtual void CriarAlias();

protected:
    QString servidor_, caminho_, alias_, driver_, pastaRede_, pastaPrivada_;
};

class TfdmApf : public TfPadraoDataModule {
    Q_OBJECT
public:
    static inline const QString NomeBase = QStringLiteral("dbnApf");
    static inline const QString ArquivoBase = QStringLiteral("Medirix.db");

    explicit TfdmApf(QObject* pai = nullptr);
    ~TfdmApf() override;

    /// Loads the settings, registers the alias and opens the connection; throws ErroConexao.
    void Conectar();
    /// Closes the connection (the backup restore reopens it afterwards).
    void Desconectar();
    bool conectado() const;
    QSqlDatabase dbApf() const;
    TipoBase tipoBase() const { return tipo_; }
    /// A warning of the last connection that does not stop the start (e.g. a locale that cannot fold accented
    /// letters); empty when there is none.
    const QString& avisoConexao() const { return avisoConexao_; }

    /// Runs a query whose first column is a maximum; returns it plus one (1 for no rows or null).
    int ProximoCodigo(const QString& sql, const QVariantList& parametros = {});
    /// Executes one statement; returns true or throws ErroBanco.
    bool ExecutarComando(const QString& sql, const QVariantList& parametros = {});
    /// Executes one modifying statement and returns how many rows it affected; throws ErroBanco.
    int ExecutarAlteracao(const QString& sql, const QVariantList& parametros = {});
    /// Executes a modify or delete whose where part holds the values read before; no row affected means another
    /// user changed or deleted the row since, and raises `ErroRegistroAlteradoPorOutro()`.
    void ExecutarConferido(const QString& sql, const QVariantList& parametros);
    /// Stores the first column of the first row in `valor`; leaves it untouched when there is no row.
    bool ConsultarValor(const QString& sql, QString& valor, const QVariantList& parametros = {});
    /// Opens a query for the caller, who owns it. `somenteAvancar`: read once, front to back, with no copy of the
    /// rows already read kept by the driver; no other statement may run on the connection until it is read.
    std::unique_ptr<QSqlQuery> AbrirConsulta(const QString& sql, const QVariantList& parametros = {},
                                             bool somenteAvancar = false);
    /// Positional insert of a whole row in the table's column order.
    void InserirLinha(const QString& tabela, const QVariantList& valores);
    /// Prepares a statement once, to run it many times with `ExecutarPreparado` (the rows of a long insert).
    QSqlQuery Preparar(const QString& sql);
    /// Runs a statement from `Preparar` with new values; returns the rows it affected; throws ErroBanco. After a
    /// failure `consulta` is spent (prepare it again to go on).
    int ExecutarPreparado(QSqlQuery& consulta, const QVariantList& valores);

    /// The other sessions the server has open on this database (of any role): the workstation's session name
    /// ("computer#process") for a program of ours, the program's name and session number for any other. Empty on
    /// the embedded store. Throws ErroBanco.
    QStringList SessoesServidor();
    /// True when the table exists (any case).
    bool TabelaExiste(const QString& tabela) const;
    /// Column names of an existing table, in order, upper-cased.
    QStringList ColunasTabela(const QString& tabela) const;
    /// Declared type of a column, lower-cased; empty when unknown.
    QString TipoColunaDeclarado(const QString& tabela, const QString& coluna) const;
    /// Creates a table of the catalogue layout (with key and indexes) under a physical name.
    void CriarTabela(const Tabela& layout, const QString& nomeFisico = QString());

    /// Begins a transaction, or a savepoint inside one already open.
    void IniciarTransacao();
    /// Commits the innermost transaction or savepoint.
    void ConfirmarTransacao();
    /// Rolls the innermost transaction or savepoint back.
    void DesfazerTransacao();

    /// How long a statement on the server may run before the server cancels it; past it, and a few seconds more,
    /// a server that stopped answering is given up and the session closed (a lost network never freezes the
    /// program). `EsperaLonga` lengthens it for one wait that may be long by design.
    static constexpr int PrazoComandoSegundos = 10;
    static constexpr int FolgaRespostaSegundos = 3;

private:
    friend class EsperaLonga;
    void retomarSessao();
    /// Opens the lost server session again; false (with the driver's text in `causa`) when the server is away.
    bool reabrirSessao(QString* causa = nullptr);
    /// Runs `passo` (one call to the driver) watched: a server that does not answer in time has its socket shut.
    template <typename Passo> bool vigiar(Passo&& passo);
    QSqlQuery prepararExecutar(const QString& sql, const QVariantList& parametros);
    void executar(QSqlQuery& q, const QString& sql, const QVariantList& parametros);
    void verificarCodificacao(QSqlDatabase& db);
    /// The error to throw for a failure; a session the server ended is opened again first.
    ErroBanco falha(const QSqlError& erro);

    TipoBase tipo_ = TipoBase::SQLite;
    QString avisoConexao_;
    int profundidade_ = 0;
    bool retomavel_ = false; ///< connected, and not closed on purpose: a lost session may be opened again
    std::vector<QSqlQuery> consultasFalhas_; ///< failed statements freed after the rollback
    std::unique_ptr<VigiaResposta> vigia_;
    int prazoSegundos_ = PrazoComandoSegundos;
    bool semResposta_ = false; ///< the last watched call was cut: the server stopped answering
    bool cortadaNaConfirmacao_ = false;
};

/// Lets the statements of its lifetime wait up to `segundos` for a lock another workstation holds (for long work),
/// and run a little longer than that, instead of the connection's usual limits.
class EsperaLonga {
public:
    EsperaLonga(TfdmApf& dm, int segundos);
    ~EsperaLonga();
    EsperaLonga(const EsperaLonga&) = delete;
    EsperaLonga& operator=(const EsperaLonga&) = delete;

private:
    TfdmApf& dm_;
    int anterior_;
};

/// The one data module of the run (null until the start-up creates it).
extern TfdmApf* dmApf;

/// Runs several statements as one unit: rolls back unless confirmed.
class Transacao {
public:
    explicit Transacao(TfdmApf& dm);
    ~Transacao();
    Transacao(const Transacao&) = delete;
    Transacao& operator=(const Transacao&) = delete;
    void confirmar();

private:
    TfdmApf& dm_;
    bool ativa_ = true;
};

/// A value read from the store as the regional text the program displays and reads back: numbers with the
/// decimal comma ("0,65"), dates "dd/MM/yyyy", null as empty. `coluna` names the result column.
QString TextoRegional(const QVariant& valor, const QString& coluna);
/// Reads a date column as the store returns it (ISO text or a date).
QDate LerDataColuna(const QVariant& valor);
