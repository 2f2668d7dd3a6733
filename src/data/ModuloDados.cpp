#include "ModuloDados.h"

#include "Catalogo.h"
#include "Global.h"
#include "Ini.h"
#include "LogDados.h"
#include "Utilitarios.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

#include <QSqlResult>
#include <sqlite3.h>

#include <algorithm>

#include <libpq-fe.h>
#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// The destructor resets this pointer only if it still refers to the object being destroyed, so
// another module going away leaves it intact.
TfdmApf* dmApf = nullptr;

namespace {
const char* const MensagemAlias = "Erro na conexão com o banco de dados.\r\nA aplicação será finalizada!";
const char* const MensagemConexao = "Não foi possível estabelecer conexão com a base de dados.\r\nA aplicação será finalizada!";
const char* const OrientacaoConexaoServidor =
    "Verifique se o servidor está no ar e aceita conexões desta estação, o servidor e a base em Medirix.ini "
    "(IPServer, ServerName) e o usuário e a senha (PGUSER, PGPASSWORD ou o arquivo de senhas); depois inicie o "
    "programa de novo.";

// A server that accepts the connection but never answers ends the attempt after ten seconds; a statement that
// waits on a row another workstation holds gives up after five, and any statement after ten (session defaults, so
// RESET keeps them). TCP keepalives and the user timeout make the system end a connection whose packets are lost.
const QString OpcoesConexaoServidor =
    QStringLiteral("connect_timeout=10;keepalives=1;keepalives_idle=5;keepalives_interval=2;keepalives_count=3;"
                   "tcp_user_timeout=10000;options='-c lock_timeout=5s -c statement_timeout=%1s'")
        .arg(TfdmApf::PrazoComandoSegundos);

const QString MensagemSemResposta =
    QStringLiteral("O servidor de banco de dados parou de responder; a operação foi interrompida e não foi gravada. "
                   "Verifique a rede e o servidor e tente novamente.");
const QString MensagemSemRespostaConfirmacao =
    QStringLiteral("O servidor de banco de dados parou de responder enquanto confirmava a gravação; não é possível "
                   "saber se ela foi concluída. Verifique a rede e o servidor e confira os dados.");
const QString MensagemConexaoRestabelecida =
    QStringLiteral("A conexão com o servidor de banco de dados foi perdida e foi restabelecida; a última operação "
                   "não foi gravada. Tente novamente.");
const QString MensagemConexaoNaoRestabelecida =
    QStringLiteral("A conexão com o servidor de banco de dados foi perdida e ainda não pôde ser restabelecida. "
                   "Verifique a rede e o servidor e tente novamente.");

const QString PrefixoSessaoServidor = QStringLiteral("Medirix ");

// A value of a connection string, quoted as libpq reads it.
QString valorConexao(const QString& valor)
{
    QString v = valor;
    v.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

// The encryption of the server session from "SSLMode" (and "SSLRootCert", the certificate of the authority that
// signed the server's) in [CurrentVersion]; empty when not configured, which leaves libpq's default.
QString OpcoesTls()
{
    const QString modo = LerIni(uGlobal.ArquivoIni, QStringLiteral("CurrentVersion"), QStringLiteral("SSLMode")).trimmed();
    const QString raiz = LerIni(uGlobal.ArquivoIni, QStringLiteral("CurrentVersion"), QStringLiteral("SSLRootCert")).trimmed();
    static const QStringList modos{QStringLiteral("disable"), QStringLiteral("allow"),   QStringLiteral("prefer"),
                                   QStringLiteral("require"), QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
    QString opcoes;
    if (!modo.isEmpty()) {
        if (!modos.contains(modo.toLower()))
            throw ErroConexao(QString::fromUtf8(MensagemConexao),
                              QStringLiteral("SSLMode=%1 em Medirix.ini não é um modo válido; use um de: %2.")
                                  .arg(modo, modos.join(QStringLiteral(", "))));
        opcoes += QStringLiteral(";sslmode=") + modo.toLower();
    }
    if (!raiz.isEmpty()) {
        // The driver turns ';' into the separator of its options.
        if (raiz.contains(QLatin1Char(';')))
            throw ErroConexao(QString::fromUtf8(MensagemConexao),
                              QStringLiteral("SSLRootCert em Medirix.ini não pode conter \";\": %1").arg(raiz));
        opcoes += QStringLiteral(";sslrootcert=") + valorConexao(raiz);
    }
    return opcoes;
}

// The socket of the server session; -1 when the connection has none (not open, or not PostgreSQL).
int soqueteServidor(const QSqlDatabase& db)
{
    if (!db.isOpen() || !db.driver())
        return -1;
    const QVariant v = db.driver()->handle();
    // The driver declares the type under libpq's struct name or its typedef, by Qt version.
    if (!v.isValid() || (qstrcmp(v.typeName(), "PGconn*") != 0 && qstrcmp(v.typeName(), "pg_conn*") != 0))
        return -1;
    PGconn* conexao = *static_cast<PGconn* const*>(v.data());
    return conexao ? PQsocket(conexao) : -1;
}

QString semSeparador(const QString& pasta) { return SemBarra(pasta); }

// The server ended the session (restart, administrator command, network): the driver closes the connection.
bool sessaoEncerrada(const QSqlDatabase& db, const QSqlError& erro)
{
    // SQLSTATE class 08 groups the connection exceptions, and codes starting with 57P include the
    // server's shutdown messages, such as 57P01. The text test catches a loss that arrives without
    // a code.
    const QString nativo = erro.nativeErrorCode();
    return !db.isOpen() || nativo.startsWith(QLatin1String("08")) || nativo.startsWith(QLatin1String("57P"))
        || erro.text().contains(QLatin1String("server closed the connection"), Qt::CaseInsensitive);
}

// The setting belongs to the server session, so every place that opens the PostgreSQL connection
// (Conectar, falha, retomarSessao) has to run this again.
void prepararSessao(QSqlDatabase& db) { QSqlQuery(db).exec(QStringLiteral("SET client_min_messages TO warning")); }

QString causaDe(const QSqlError& erro)
{
    // The server's own text is preferred; Qt's combined text serves only when the driver gave
    // none. Either way the password is masked before the text reaches a message.
    QString texto = erro.databaseText().trimmed();
    if (texto.isEmpty())
        texto = erro.text().trimmed();
    return CausaSemSenha(texto);
}

// upper() and lower() that know accented letters: SQLite's own change only A to Z, so a search for
// "ação" would never find "AÇÃO".
void mudarCaixa(sqlite3_context* contexto, int, sqlite3_value** valores, bool maiusculas)
{
    // NULL stays NULL, as with the built-in functions; without this branch it would turn into an
    // empty text.
    if (sqlite3_value_type(valores[0]) == SQLITE_NULL) {
        sqlite3_result_null(contexto);
        return;
    }
    // sqlite3_value_text comes before sqlite3_value_bytes because it may convert the value to
    // UTF-8, and the byte count must be that of the converted text.
    const auto* texto = reinterpret_cast<const char*>(sqlite3_value_text(valores[0]));
    const QString s = QString::fromUtf8(texto, sqlite3_value_bytes(valores[0]));
    const QByteArray r = (maiusculas ? s.toUpper() : s.toLower()).toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which die with r when the function returns.
    sqlite3_result_text(contexto, r.constData(), int(r.size()), SQLITE_TRANSIENT);
}

// Replaces the built-in upper and lower on one open connection. SQLite keeps such functions per
// connection, so this must run after each opening of the file.
void registrarFuncoesUnicode(const QSqlDatabase& db)
{
    // The driver returns its native handle inside a QVariant; checking the type name keeps the
    // cast below from reading another driver's handle as an sqlite3 pointer.
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return;
    sqlite3* base = *static_cast<sqlite3* const*>(v.data());
    if (!base)
        return;
    // Deterministic tells SQLite that equal input gives equal output, so it may evaluate a
    // constant call once instead of once per row.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(base, "upper", 1, flags, nullptr,
                               [](sqlite3_context* c, int n, sqlite3_value** v) { mudarCaixa(c, n, v, true); },
                               nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(base, "lower", 1, flags, nullptr,
                               [](sqlite3_context* c, int n, sqlite3_value** v) { mudarCaixa(c, n, v, false); },
                               nullptr, nullptr, nullptr);
}
} // namespace

// The exception text joins message and cause with a blank line between them, while causa_ keeps
// the cause alone. An empty cause leaves just the message.
ErroConexao::ErroConexao(const QString& mensagem, const QString& causa)
    : std::runtime_error((causa.isEmpty() ? mensagem : mensagem + QStringLiteral("\r\n\r\nCausa: ") + causa).toStdString()),
      causa_(causa)
{
}

QString CausaSemSenha(const QString& texto)
{
    QString r = texto;
    // A connection string echoed by the driver never shows its password.
    static const QRegularExpression chave(QStringLiteral("(password\\s*=\\s*)('[^']*'|\\S+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    r.replace(chave, QStringLiteral("\\1***"));
    const QString senha = qEnvironmentVariable("PGPASSWORD");
    if (senha.isEmpty())
        return r;
    // Only a whole word that is the password is masked: replacing every occurrence of a short password inside
    // the driver's words would both garble them and show where its letters are.
    if (senha.contains(QRegularExpression(QStringLiteral("\\s")))) {
        r.replace(senha, QStringLiteral("***"));
        return r;
    }
    static const QRegularExpression palavra(QStringLiteral("\\S+"));
    static const QString pontuacao = QStringLiteral("\"'`,;:.()[]{}<>");
    QString saida;
    qsizetype fim = 0;
    for (auto it = palavra.globalMatch(r); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        saida += r.mid(fim, m.capturedStart() - fim);
        QString token = m.captured();
        qsizetype ini = 0, ult = token.size();
        while (ini < ult && pontuacao.contains(token.at(ini)) && token.mid(ini, ult - ini) != senha)
            ++ini;
        while (ult > ini && pontuacao.contains(token.at(ult - 1)) && token.mid(ini, ult - ini) != senha)
            --ult;
        if (token.mid(ini, ult - ini) == senha)
            token = token.left(ini) + QStringLiteral("***") + token.mid(ult);
        saida += token;
        fim = m.capturedEnd();
    }
    saida += r.mid(fim);
    return saida;
}

// ---- TfPadraoDataModule ----------------------------------------------------

TfPadraoDataModule::TfPadraoDataModule(QObject* pai) : QObject(pai)
{
    caminho_.clear();
    alias_.clear();
    driver_.clear();
}

void TfPadraoDataModule::CriarAlias()
{
    const QString nome = TfdmApf::NomeBase;
    QString driverQt;
    if (driver_ == QLatin1String("PARADOX"))
        driverQt = QStringLiteral("QSQLITE");
    else if (driver_ == QLatin1String("INTRBASE"))
        driverQt = QStringLiteral("QPSQL");
    else
        throw ErroConexao(MensagemAlias); // no engine answers to an unknown driver

    if (QSqlDatabase::contains(nome) && QSqlDatabase::database(nome, false).driverName() != driverQt)
        QSqlDatabase::removeDatabase(nome);
    if (!QSqlDatabase::isDriverAvailable(driverQt))
        throw ErroConexao(MensagemAlias);
    QSqlDatabase db = QSqlDatabase::contains(nome) ? QSqlDatabase::database(nome, false)
                                                   : QSqlDatabase::addDatabase(driverQt, nome);
    if (!db.isValid())
        throw ErroConexao(MensagemAlias);

    if (driverQt == QLatin1String("QSQLITE")) {
        db.setDatabaseName(QDir(semSeparador(caminho_)).filePath(TfdmApf::ArquivoBase));
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    } else {
        const QString servidor = servidor_.trimmed();
        const int doisPontos = servidor.lastIndexOf(QLatin1Char(':'));
        db.setHostName(doisPontos > 0 ? servidor.left(doisPontos) : servidor);
        if (doisPontos > 0)
            db.setPort(servidor.mid(doisPontos + 1).toInt());
        db.setDatabaseName(semSeparador(caminho_));
        // The server lists the session under the workstation's name (see SessoesServidor).
        db.setConnectOptions(OpcoesConexaoServidor + OpcoesTls() + QStringLiteral(";application_name=")
                             + valorConexao(PrefixoSessaoServidor + NomeSessao()));
        if (qEnvironmentVariableIsEmpty("PGUSER"))
            db.setUserName(QStringLiteral("SYSDBA"));
    }
}

// ---- VigiaResposta ---------------------------------------------------------

// A thread that waits beside each call to the server: when the answer does not come in time it shuts the session's
// socket down, so that the blocked call returns at once with an error instead of waiting on the system's
// retransmissions (a quarter of an hour when packets are dropped).
class VigiaResposta {
public:
    VigiaResposta() : fio_([this] { laco(); }) {}
    ~VigiaResposta()
    {
        {
            std::lock_guard<std::mutex> l(m_);
            fim_ = true;
        }
        cv_.notify_all();
        fio_.join();
    }
    void armar(int soquete, std::chrono::seconds prazo)
    {
        {
            std::lock_guard<std::mutex> l(m_);
            soquete_ = soquete;
            limite_ = std::chrono::steady_clock::now() + prazo;
            armado_ = true;
            disparou_ = false;
        }
        cv_.notify_all();
    }
    /// Ends the watch; true when the time ran out and the socket was shut.
    bool desarmar()
    {
        std::lock_guard<std::mutex> l(m_);
        armado_ = false;
        return disparou_;
    }

private:
    void laco()
    {
        std::unique_lock<std::mutex> l(m_);
        while (!fim_) {
            if (!armado_) {
                cv_.wait(l);
                continue;
            }
            const auto limite = limite_;
            cv_.wait_until(l, limite);
            if (armado_ && !fim_ && limite_ == limite && std::chrono::steady_clock::now() >= limite) {
                ::shutdown(soquete_, SHUT_RDWR);
                disparou_ = true;
                armado_ = false;
            }
        }
    }

    std::mutex m_;
    std::condition_variable cv_;
    int soquete_ = -1;
    std::chrono::steady_clock::time_point limite_;
    bool armado_ = false;
    bool disparou_ = false;
    bool fim_ = false;
    std::thread fio_;
};

// ---- TfdmApf ---------------------------------------------------------------

TfdmApf::TfdmApf(QObject* pai) : TfPadraoDataModule(pai) {}

template <typename Passo> bool TfdmApf::vigiar(Passo&& passo)
{
    const int soquete = tipo_ == TipoBase::PostgreSQL ? soqueteServidor(dbApf()) : -1;
    if (soquete < 0)
        return passo();
    if (!vigia_)
        vigia_ = std::make_unique<VigiaResposta>();
    vigia_->armar(soquete, std::chrono::seconds(prazoSegundos_ + FolgaRespostaSegundos));
    const bool ok = passo();
    if (vigia_->desarmar() && !ok)
        semResposta_ = true;
    return ok;
}

bool TfdmApf::reabrirSessao(QString* causa)
{
    QSqlDatabase db = dbApf();
    consultasFalhas_.clear();
    profundidade_ = 0;
    db.close();
    if (!db.open()) {
        if (causa)
            *causa = causaDe(db.lastError());
        return false;
    }
    prepararSessao(db);
    return true;
}

// Desconectar goes first because it drops the kept queries and closes the connection, which must
// be done before its name is unregistered.
TfdmApf::~TfdmApf()
{
    Desconectar();
    if (QSqlDatabase::contains(NomeBase))
        QSqlDatabase::removeDatabase(NomeBase);
    if (dmApf == this)
        dmApf = nullptr;
}

void TfdmApf::Conectar()
{
    if (conectado())
        Desconectar();

    CarregarConfiguracao();
    // This is a reference, so the defaults below are written into the shared settings and seen by
    // the rest of the program.
    EstadoGlobal& g = uGlobal;
    if (g.ServidorIP.trimmed().isEmpty())
        g.ServidorIP = QStringLiteral("localhost");
    if (g.NomeAlias.trimmed().isEmpty())
        g.NomeAlias = QStringLiteral("px_Medirix");
    if (g.TipoAlias.trimmed().isEmpty())
        g.TipoAlias = QStringLiteral("PARADOX");
    if (g.PastaPrivada.trimmed().isEmpty())
        g.PastaPrivada = g.PastaTemp;
    if (g.PastaRede.trimmed().isEmpty())
        g.PastaRede = g.PastaBaseDados;

    DefinirServidor(g.ServidorIP);
    DefinirCaminho(g.PastaBaseDados);
    DefinirAlias(g.NomeAlias);
    DefinirDriver(g.TipoAlias);
    // A private folder that does not exist is replaced by the system's temporary one for this
    // module only; the shared setting keeps its configured value.
    DefinirPastaPrivada(QDir(g.PastaPrivada).exists() ? g.PastaPrivada : PastaTemporariaSistema());
    DefinirPastaRede(g.PastaRede.trimmed().isEmpty() ? g.PastaBaseDados : g.PastaRede);
    CriarAlias();

    if (driver() == QLatin1String("PARADOX") && !g.LetraMapeada.isEmpty() && g.LetraMapeada != QLatin1String("0"))
        MapearUnidade(g.LetraMapeada, semSeparador(g.PastaBaseDados));

    avisoConexao_.clear();
    if (!QSqlDatabase::contains(NomeBase))
        throw ErroConexao(MensagemConexao);
    QSqlDatabase db = QSqlDatabase::database(NomeBase, false);
    tipo_ = db.driverName() == QLatin1String("QPSQL") ? TipoBase::PostgreSQL : TipoBase::SQLite;
    // SQLite creates a missing file but not a missing folder. Testing first lets the error name
    // the folder instead of repeating the driver's general message.
    if (tipo_ == TipoBase::SQLite && !QDir(semSeparador(g.PastaBaseDados)).exists())
        throw ErroConexao(QString::fromUtf8(MensagemConexao),
                          QStringLiteral("pasta %1 não encontrada").arg(semSeparador(g.PastaBaseDados)));
    if (!db.open())
        throw ErroConexao(tipo_ == TipoBase::PostgreSQL ? QString::fromUtf8(MensagemConexao) + QStringLiteral("\r\n")
                                  + QString::fromUtf8(OrientacaoConexaoServidor)
                                                        : QString::fromUtf8(MensagemConexao),
                          causaDe(db.lastError()));
    if (tipo_ == TipoBase::PostgreSQL) {
        prepararSessao(db);
        verificarCodificacao(db);
    } else {
        registrarFuncoesUnicode(db);
    }
    // Reached only after the opening and the checks above succeeded; from here on retomarSessao
    // may reopen the connection by itself.
    retomavel_ = true;
}

// Searches compare upper-cased texts: a database that is not UTF-8 loses accented letters, and a character
// classification without them (LC_CTYPE "C") leaves "ação" and "AÇÃO" different.
void TfdmApf::verificarCodificacao(QSqlDatabase& db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT pg_encoding_to_char(encoding), datctype, current_database() FROM pg_database "
                               "WHERE datname = current_database()"))
        || !q.next())
        return;
    const QString codificacao = q.value(0).toString();
    const QString ctype = q.value(1).toString();
    const QString base = q.value(2).toString();
    // The values were copied out above, so the query can be released before the connection is
    // closed or the query is reused.
    q.finish();
    if (codificacao.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) != 0) {
        // Closed before throwing, so that conectado() does not report a database that was refused.
        db.close();
        throw ErroConexao(
            QString::fromUtf8(MensagemConexao),
            QStringLiteral("a base de dados \"%1\" usa a codificação %2; o Medirix exige UTF-8. Crie a base com "
                           "ENCODING 'UTF8' e uma localidade UTF-8 (por exemplo: CREATE DATABASE ... ENCODING 'UTF8' "
                           "LC_COLLATE 'C.UTF-8' LC_CTYPE 'C.UTF-8' TEMPLATE template0) e restaure nela os dados.")
                .arg(base, codificacao));
    }
    // The server itself does the conversion, so the result shows how its locale treats searches.
    // Unlike a wrong encoding, a poor locale only leaves a warning in avisoConexao_ and the
    // connection stays usable.
    if (q.exec(QStringLiteral("SELECT upper('ação') = 'AÇÃO' AND lower('ÉÍ') = 'éí'")) && q.next() && !q.value(0).toBool())
        avisoConexao_ = QStringLiteral("A localidade da base de dados \"%1\" (LC_CTYPE=%2) não converte letras acentuadas "
                                       "entre maiúsculas e minúsculas: pesquisas como \"ação\" não encontrarão "
                                       "\"AÇÃO\". Recrie a base com uma localidade UTF-8 (por exemplo C.UTF-8 ou "
                                       "pt_BR.UTF-8).")
                            .arg(base, ctype);
}

void TfdmApf::Desconectar()
{
    retomavel_ = false;
    semResposta_ = cortadaNaConfirmacao_ = false;
    consultasFalhas_.clear();
    profundidade_ = 0;
    if (QSqlDatabase::contains(NomeBase)) {
        QSqlDatabase db = QSqlDatabase::database(NomeBase, false);
        if (db.isOpen())
            db.close();
    }
}

bool TfdmApf::conectado() const
{
    return QSqlDatabase::contains(NomeBase) && QSqlDatabase::database(NomeBase, false).isOpen();
}

// The false argument keeps Qt from opening the connection as a side effect. A lost session is thus
// reopened only where it is also prepared again.
QSqlDatabase TfdmApf::dbApf() const { return QSqlDatabase::database(NomeBase, false); }

ErroBanco TfdmApf::falha(const QSqlError& erro)
{
    QSqlDatabase db = dbApf();
    if (tipo_ != TipoBase::PostgreSQL)
        return TraduzirErro(erro);
    if (semResposta_) {
        // The socket was shut under the call: the session is over, the next operation opens a new one.
        const bool naConfirmacao = cortadaNaConfirmacao_;
        semResposta_ = cortadaNaConfirmacao_ = false;
        consultasFalhas_.clear();
        profundidade_ = 0;
        db.close();
        return ErroBanco(ErroConexaoPerdida, erro.nativeErrorCode(),
                         naConfirmacao ? MensagemSemRespostaConfirmacao : MensagemSemResposta, causaDe(erro));
    }
    if (!sessaoEncerrada(db, erro))
        return TraduzirErro(erro);
    // Whatever the old session held (an open transaction, failed statements) ended with it.
    const QString causa = causaDe(erro);
    QString causaReabertura;
    if (!reabrirSessao(&causaReabertura))
        return ErroBanco(ErroConexaoPerdida, erro.nativeErrorCode(), MensagemConexaoNaoRestabelecida, causaReabertura);
    return ErroBanco(ErroConexaoPerdida, erro.nativeErrorCode(), MensagemConexaoRestabelecida, causa);
}

// Statements without values run directly: PostgreSQL cannot prepare definitions (CREATE, ALTER).
void TfdmApf::executar(QSqlQuery& q, const QString& sql, const QVariantList& parametros)
{
    for (int tentativa = 0;; ++tentativa) {
        bool ok;
        if (parametros.isEmpty()) {
            ok = vigiar([&] { return q.exec(sql); });
        } else {
            ok = vigiar([&] { return q.prepare(sql); });
            for (int i = 0; ok && i < parametros.size(); ++i)
                q.bindValue(i, parametros.at(i));
            ok = ok && vigiar([&] { return q.exec(); });
        }
        if (ok)
            return;
        const QSqlError sqlErro = q.lastError();
        const bool perdida = tipo_ == TipoBase::PostgreSQL && (semResposta_ || sessaoEncerrada(dbApf(), sqlErro));
        // A session the server ended while nothing of ours was pending in it (a restart between two operations):
        // the statement never ran, so it runs again, once, on a new session.
        if (perdida && !semResposta_ && profundidade_ == 0 && tentativa == 0 && reabrirSessao()) {
            const bool avancar = q.isForwardOnly();
            q = QSqlQuery(dbApf());
            q.setForwardOnly(avancar);
            continue;
        }
        // Inside a failed PostgreSQL transaction a prepared statement cannot be freed until the rollback;
        // the query is kept until then.
        if (tipo_ == TipoBase::PostgreSQL && profundidade_ > 0 && !perdida)
            consultasFalhas_.push_back(std::move(q));
        else
            q = QSqlQuery();
        throw falha(sqlErro);
    }
}

// A server session lost earlier, with no transaction of ours in it, is opened again before the next statement:
// nothing was pending, so the statement simply runs. While the server is still away the statement fails as lost.
void TfdmApf::retomarSessao()
{
    if (tipo_ != TipoBase::PostgreSQL || !retomavel_ || profundidade_ > 0)
        return;
    QSqlDatabase db = dbApf();
    if (db.isOpen() || !db.isValid())
        return;
    if (!db.open())
        throw ErroBanco(ErroConexaoPerdida, db.lastError().nativeErrorCode(), MensagemConexaoNaoRestabelecida,
                        causaDe(db.lastError()));
    prepararSessao(db);
}

QSqlQuery TfdmApf::prepararExecutar(const QString& sql, const QVariantList& parametros)
{
    retomarSessao();
    QSqlQuery q(dbApf());
    // Must be set before the statement runs. Rows are then not cached for moving backwards, so
    // callers can only advance with next().
    q.setForwardOnly(true);
    executar(q, sql, parametros);
    return q;
}

// Expects a query whose first column is the highest code in use: 41 gives 42. No row, or the NULL
// that MAX returns for an empty table, gives 1.
int TfdmApf::ProximoCodigo(const QString& sql, const QVariantList& parametros)
{
    QSqlQuery q = prepararExecutar(sql, parametros);
    if (!q.next() || q.value(0).isNull())
        return 1;
    return q.value(0).toInt() + 1;
}

// Never returns false: a failure leaves as an exception from executar.
bool TfdmApf::ExecutarComando(const QString& sql, const QVariantList& parametros)
{
    prepararExecutar(sql, parametros);
    return true;
}

int TfdmApf::ExecutarAlteracao(const QString& sql, const QVariantList& parametros)
{
    QSqlQuery q = prepararExecutar(sql, parametros);
    return q.numRowsAffected();
}

// Meant for commands whose WHERE names the values read earlier: if another station changed or
// deleted the row, nothing matches, the count is 0 and the exception tells the caller.
void TfdmApf::ExecutarConferido(const QString& sql, const QVariantList& parametros)
{
    if (ExecutarAlteracao(sql, parametros) == 0)
        throw ErroRegistroAlteradoPorOutro();
}

// False means that no row came and valor is untouched; a row holding NULL gives true and an empty
// text. The column name is passed on so that dates stored as text are recognised.
bool TfdmApf::ConsultarValor(const QString& sql, QString& valor, const QVariantList& parametros)
{
    QSqlQuery q = prepararExecutar(sql, parametros);
    if (!q.next())
        return false;
    valor = TextoRegional(q.value(0), q.record().fieldName(0));
    return true;
}

std::unique_ptr<QSqlQuery> TfdmApf::AbrirConsulta(const QString& sql, const QVariantList& parametros, bool somenteAvancar)
{
    retomarSessao();
    auto q = std::make_unique<QSqlQuery>(dbApf());
    q->setForwardOnly(somenteAvancar);
    executar(*q, sql, parametros);
    return q;
}

// The command names no columns, so the values must follow the order of the table's own columns.
// Three values give "VALUES (?,?,?)".
void TfdmApf::InserirLinha(const QString& tabela, const QVariantList& valores)
{
    QStringList marcas;
    for (int i = 0; i < valores.size(); ++i)
        marcas << QStringLiteral("?");
    const Tabela* t = TabelaCatalogo(tabela);
    ExecutarComando(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(t ? t->nome : tabela, marcas.join(QLatin1Char(','))),
                    valores);
}

QSqlQuery TfdmApf::Preparar(const QString& sql)
{
    retomarSessao();
    QSqlQuery q(dbApf());
    q.setForwardOnly(true);
    if (!vigiar([&] { return q.prepare(sql); }))
        throw falha(q.lastError());
    return q;
}

namespace {

// The embedded store's statement behind a prepared query; null for any other driver.
sqlite3_stmt* comandoSqlite(const QSqlQuery& consulta)
{
    const QVariant v = consulta.result() ? consulta.result()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt* const*>(v.constData());
}

bool ligacaoDireta(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::QString:
        return true;
    default:
        return !v.isValid();
    }
}

// Binds and steps the statement through the engine itself: the toolkit's binding formats a placeholder name for
// every value, which costs more than the insert of a long batch. False (statement reset, `erro` set) on failure.
bool executarSqlite(sqlite3_stmt* comando, const QVariantList& valores, int& linhas, QSqlError& erro)
{
    sqlite3_reset(comando);
    sqlite3_clear_bindings(comando);
    if (sqlite3_bind_parameter_count(comando) != valores.size()) {
        erro = QSqlError(QStringLiteral("Parameter count mismatch"), QString(), QSqlError::StatementError);
        return false;
    }
    for (int i = 0; i < valores.size(); ++i) {
        const QVariant& v = valores.at(i);
        int r = SQLITE_OK;
        switch (v.metaType().id()) {
        case QMetaType::Int: r = sqlite3_bind_int(comando, i + 1, v.toInt()); break;
        case QMetaType::LongLong: r = sqlite3_bind_int64(comando, i + 1, v.toLongLong()); break;
        case QMetaType::Double: r = sqlite3_bind_double(comando, i + 1, v.toDouble()); break;
        case QMetaType::QString: {
            const QString& t = *static_cast<const QString*>(v.constData());
            r = t.isNull() ? sqlite3_bind_null(comando, i + 1)
                           : sqlite3_bind_text16(comando, i + 1, t.utf16(), int(t.size() * sizeof(QChar)),
                                                 SQLITE_STATIC);
            break;
        }
        default: r = sqlite3_bind_null(comando, i + 1); break;
        }
        if (r != SQLITE_OK)
            break;
    }
    sqlite3* base = sqlite3_db_handle(comando);
    int r = sqlite3_step(comando);
    while (r == SQLITE_ROW)
        r = sqlite3_step(comando);
    if (r == SQLITE_DONE) {
        linhas = sqlite3_changes(base);
        sqlite3_reset(comando);
        sqlite3_clear_bindings(comando);
        return true;
    }
    const int codigo = sqlite3_reset(comando);
    erro = QSqlError(QStringLiteral("Unable to fetch row"),
                     QString(reinterpret_cast<const QChar*>(sqlite3_errmsg16(base))), QSqlError::ConnectionError,
                     QString::number(codigo));
    sqlite3_clear_bindings(comando);
    return false;
}

} // namespace

int TfdmApf::ExecutarPreparado(QSqlQuery& consulta, const QVariantList& valores)
{
    if (sqlite3_stmt* comando = tipo_ == TipoBase::SQLite ? comandoSqlite(consulta) : nullptr;
        comando && std::all_of(valores.cbegin(), valores.cend(), ligacaoDireta)) {
        int linhas = 0;
        QSqlError erro;
        if (executarSqlite(comando, valores, linhas, erro))
            return linhas;
        consulta = QSqlQuery();
        throw falha(erro);
    }
    for (int i = 0; i < valores.size(); ++i)
        consulta.bindValue(i, valores.at(i));
    if (vigiar([&] { return consulta.exec(); }))
        return consulta.numRowsAffected();
    const QSqlError sqlErro = consulta.lastError();
    const bool perdida = tipo_ == TipoBase::PostgreSQL && (semResposta_ || sessaoEncerrada(dbApf(), sqlErro));
    // As in executar: inside a failed PostgreSQL transaction the statement is freed only after the rollback.
    if (tipo_ == TipoBase::PostgreSQL && profundidade_ > 0 && !perdida)
        consultasFalhas_.push_back(std::move(consulta));
    consulta = QSqlQuery();
    throw falha(sqlErro);
}

QStringList TfdmApf::SessoesServidor()
{
    QStringList sessoes;
    if (tipo_ != TipoBase::PostgreSQL)
        return sessoes;
    auto q = AbrirConsulta(QStringLiteral("SELECT pid, application_name FROM pg_stat_activity WHERE datname = "
                                          "current_database() AND pid <> pg_backend_pid() AND backend_type = "
                                          "'client backend' ORDER BY application_name, pid"));
    while (q->next()) {
        const QString nome = q->value(1).toString();
        const QString sessao = nome.startsWith(PrefixoSessaoServidor)
            ? nome.mid(PrefixoSessaoServidor.size())
            : QStringLiteral("%1 (sessão %2 do servidor)")
                  .arg(nome.isEmpty() ? QStringLiteral("programa sem nome") : nome)
                  .arg(q->value(0).toLongLong());
        if (!sessoes.contains(sessao))
            sessoes << sessao;
    }
    return sessoes;
}

bool TfdmApf::TabelaExiste(const QString& tabela) const
{
    // The comparison ignores case because PostgreSQL stores unquoted names in lower case, so
    // "Fase" has to match "fase".
    const QStringList tabelas = dbApf().tables(QSql::Tables);
    for (const QString& t : tabelas)
        if (t.compare(tabela, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QStringList TfdmApf::ColunasTabela(const QString& tabela) const
{
    // The lookup needs the lower-case name on PostgreSQL, while the result is upper case on both
    // stores, so callers compare one spelling. An unknown table gives an empty list.
    const QSqlRecord r = dbApf().record(tipo_ == TipoBase::PostgreSQL ? tabela.toLower() : tabela);
    QStringList nomes;
    for (int i = 0; i < r.count(); ++i)
        nomes << r.fieldName(i).toUpper();
    return nomes;
}

// The two stores spell types differently: SQLite returns the words of the CREATE TABLE, such as
// "varchar(10)", PostgreSQL its standard name without the length, "character varying". An empty
// text means that the column was not found.
QString TfdmApf::TipoColunaDeclarado(const QString& tabela, const QString& coluna) const
{
    QSqlQuery q(dbApf());
    if (tipo_ == TipoBase::SQLite) {
        // PRAGMA arguments cannot be bound; the name is checked against the existing tables first.
        if (!TabelaExiste(tabela))
            return QString();
        q.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(QString(tabela).remove(QLatin1Char('"'))));
        // In the rows of table_info, column 1 is the name and column 2 the declared type.
        while (q.next())
            if (q.value(1).toString().compare(coluna, Qt::CaseInsensitive) == 0)
                return q.value(2).toString().toLower();
        return QString();
    }
    q.prepare(QStringLiteral("SELECT data_type FROM information_schema.columns "
                             "WHERE table_schema = current_schema() AND table_name = ? AND column_name = ?"));
    q.addBindValue(tabela.toLower());
    q.addBindValue(coluna.toLower());
    if (q.exec() && q.next())
        return q.value(0).toString().toLower();
    return QString();
}

void TfdmApf::CriarTabela(const Tabela& layout, const QString& nomeFisico)
{
    // Both stores can undo table definitions, so a failure in a later command of the layout also
    // removes the table created by an earlier one.
    Transacao t(*this);
    for (const QString& comando : ComandosCriarTabelaCompleta(layout, tipo_, nomeFisico))
        ExecutarComando(comando);
    t.confirmar();
}

void TfdmApf::IniciarTransacao()
{
    retomarSessao();
    QSqlDatabase db = dbApf();
    if (profundidade_ == 0 && tipo_ == TipoBase::SQLite) {
        // The embedded store takes its write lock at the start (waiting out the busy timeout): two stations that
        // read and then write in one deferred transaction would deadlock on the upgrade, and one would fail.
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
            throw falha(q.lastError());
    } else if (profundidade_ == 0) {
        bool ok = vigiar([&] { return db.transaction(); });
        // Nothing was pending on a session the server ended since the last operation: begin on a new one.
        if (!ok && !semResposta_ && sessaoEncerrada(db, db.lastError()) && reabrirSessao()) {
            db = dbApf();
            ok = vigiar([&] { return db.transaction(); });
        }
        if (!ok)
            throw falha(db.lastError());
    } else {
        ExecutarComando(QStringLiteral("SAVEPOINT sp%1").arg(profundidade_));
    }
    ++profundidade_;
}

void TfdmApf::ConfirmarTransacao()
{
    if (profundidade_ <= 0)
        return;
    if (profundidade_ == 1) {
        QSqlDatabase db = dbApf();
        if (!vigiar([&] { return db.commit(); })) {
            cortadaNaConfirmacao_ = semResposta_;
            const QSqlError erro = db.lastError();
            db.rollback();
            consultasFalhas_.clear();
            profundidade_ = 0;
            throw falha(erro);
        }
    } else {
        ExecutarComando(QStringLiteral("RELEASE SAVEPOINT sp%1").arg(profundidade_ - 1));
    }
    --profundidade_;
}

void TfdmApf::DesfazerTransacao()
{
    if (profundidade_ <= 0)
        return;
    // Lowered first, so that the depth equals the number of the savepoint to undo: from 3 it
    // becomes 2 and sp2 is rolled back.
    --profundidade_;
    if (profundidade_ == 0) {
        dbApf().rollback();
        consultasFalhas_.clear();
        return;
    }
    QSqlQuery q(dbApf());
    // Run directly and not through ExecutarComando, because this is called from a destructor and
    // must not throw. Rolling back to a savepoint leaves it defined, so the release removes it
    // before the same name is used again.
    q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT sp%1").arg(profundidade_));
    q.exec(QStringLiteral("RELEASE SAVEPOINT sp%1").arg(profundidade_));
    consultasFalhas_.clear();
}

// ---- EsperaLonga -----------------------------------------------------------

EsperaLonga::EsperaLonga(TfdmApf& dm, int segundos) : dm_(dm), anterior_(dm.prazoSegundos_)
{
    if (dm_.tipoBase() != TipoBase::PostgreSQL)
        return;
    dm_.ExecutarComando(QStringLiteral("SET lock_timeout = '%1s'").arg(segundos));
    dm_.ExecutarComando(QStringLiteral("SET statement_timeout = '%1s'").arg(segundos + 5));
    dm_.prazoSegundos_ = segundos + 5;
}

EsperaLonga::~EsperaLonga()
{
    if (dm_.tipoBase() != TipoBase::PostgreSQL)
        return;
    dm_.prazoSegundos_ = anterior_;
    try {
        dm_.ExecutarComando(QStringLiteral("RESET lock_timeout"));
        dm_.ExecutarComando(QStringLiteral("RESET statement_timeout"));
    } catch (const ErroBanco& e) {
        // a session lost meanwhile starts again with the connection's limit
        qCInfo(LogDados).noquote() << "time limits not reset:" << e.mensagemComCausa();
    }
}

// ---- Transacao -------------------------------------------------------------

Transacao::Transacao(TfdmApf& dm) : dm_(dm) { dm_.IniciarTransacao(); }

// Leaving the scope without confirmar, by an early return or an exception, undoes this level.
Transacao::~Transacao()
{
    if (ativa_)
        dm_.DesfazerTransacao();
}

void Transacao::confirmar()
{
    dm_.ConfirmarTransacao();
    // Cleared only after the commit went through; if releasing a savepoint throws, the destructor
    // still rolls that level back.
    ativa_ = false;
}

QString TextoRegional(const QVariant& valor, const QString& coluna)
{
    if (valor.isNull())
        return QString();
    switch (valor.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // Fifteen significant digits without thousands points, as a number typed in a field reads back.
        QString t = QString::number(valor.toDouble(), 'g', 15);
        t.replace(QLatin1Char('.'), QLatin1Char(','));
        // "e+" is replaced before the lone "e", otherwise the plus sign would remain: 1e+20
        // becomes "1E20" and 1e-07 becomes "1E-07". An ordinary 1234.5 reads "1234,5".
        t.replace(QLatin1String("e+"), QLatin1String("E")).replace(QLatin1Char('e'), QLatin1Char('E'));
        return t;
    }
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return TextoData(LerDataColuna(valor));
    default:
        break;
    }
    // The embedded store hands dates over as ISO text: the catalogue says which columns are dates.
    if (ColunaDeData(coluna))
        return TextoData(LerDataColuna(valor));
    return valor.toString();
}

// Accepts a real date, a date with time, whose time is dropped, or text. NULL gives an invalid
// QDate.
QDate LerDataColuna(const QVariant& valor)
{
    if (valor.isNull())
        return QDate();
    if (valor.metaType().id() == QMetaType::QDate)
        return valor.toDate();
    if (valor.metaType().id() == QMetaType::QDateTime)
        return valor.toDateTime().date();
    const QString texto = valor.toString();
    // Ten characters cover the ISO date and cut off a time: "2000-01-31 08:30:00" is read as
    // "2000-01-31". Text that is not ISO goes whole to LerData.
    QDate d = QDate::fromString(texto.left(10), Qt::ISODate);
    return d.isValid() ? d : LerData(texto);
}
