/*
 * Gives a test a temporary program folder and a connected TfdmApf, on SQLite or on a PostgreSQL
 * database. abrir works in a fixed order: reset uGlobal, prepare the folders, write the settings
 * file, connect, create the tables. usarBaseDe, usarServidor and acrescentarIni only store what
 * abrir will read, so they must be called before it.
 */
#include "BaseDeTeste.h"

#include "EstruturaBase.h"
#include "Global.h"
#include "ModuloDados.h"
#include "ServidorPostgres.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

BaseDeTeste::BaseDeTeste() = default;

BaseDeTeste::~BaseDeTeste()
{
    // The data module goes first, because PostgreSQL refuses to drop a database that still has
    // connections.
    dm_.reset();
    if (!basePg_.isEmpty())
        if (ServidorPostgres* pg = servidor())
            pg->executar(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(basePg_));
}

ServidorPostgres* BaseDeTeste::servidor(QString* motivo) const
{
    // A server given through usarServidor wins, and motivo is then left as it was.
    return servidor_ ? servidor_ : ServidorPostgres::instancia(motivo);
}

QString BaseDeTeste::pasta() const { return dir_.path() + QLatin1Char('/'); }

bool BaseDeTeste::abrir(TipoBase tipo, QString& motivo, bool criarTabelas)
{
    uGlobal = EstadoGlobal{};
    LerVersaoPrograma();
    PrepararPastas(dir_.path());
    QByteArray ini;
    if (tipo == TipoBase::PostgreSQL) {
        ServidorPostgres* pg = servidor(&motivo);
        if (!pg)
            return false;
        // basePg_ is set only for a database created here. A borrowed name stays in
        // baseCompartilhada_, so the destructor does not drop it.
        const QString base = baseCompartilhada_.isEmpty() ? (basePg_ = pg->novaBase()) : baseCompartilhada_;
        if (base.isEmpty()) {
            motivo = QStringLiteral("não foi possível criar a base de teste");
            return false;
        }
        qputenv("PGUSER", "postgres");
        ini = QStringLiteral("[CurrentVersion]\nAliasType=INTRBASE\nIPServer=%1:%2\nServerName=%3\n")
                  .arg(pg->host())
                  .arg(pg->porta())
                  .arg(base)
                  .toUtf8();
    } else if (!pastaCompartilhada_.isEmpty()) {
        ini = QStringLiteral("[CurrentVersion]\nServerName=%1\n").arg(pastaCompartilhada_).toUtf8();
    }
    // Follows any [CurrentVersion] lines, so extra text needs its own section header to land
    // elsewhere.
    ini += iniExtra_;
    if (!ini.isEmpty()) {
        QFile f(uGlobal.ArquivoIni);
        if (!f.open(QIODevice::WriteOnly)) {
            motivo = QStringLiteral("não foi possível gravar o arquivo de configuração");
            return false;
        }
        f.write(ini);
    }
    dm_ = std::make_unique<TfdmApf>();
    dmApf = dm_.get();
    dm_->Conectar();
    if (criarTabelas)
        CriarTabelasInstalacao(*dm_);
    return true;
}

void BaseDeTeste::usarBaseDe(const BaseDeTeste& outra)
{
    // Copies names only. For PostgreSQL, outra must already be open, since its basePg_ is empty
    // until then.
    baseCompartilhada_ = outra.basePg_;
    pastaCompartilhada_ = outra.pasta() + QStringLiteral("Database");
}

QSqlDatabase BaseDeTeste::segundaConexao(const QString& nome) const
{
    const bool pg = !basePg_.isEmpty() || !baseCompartilhada_.isEmpty();
    QSqlDatabase db = QSqlDatabase::addDatabase(pg ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), nome);
    if (pg) {
        const ServidorPostgres* pg = servidor();
        db.setHostName(pg->host());
        db.setPort(pg->porta());
        db.setUserName(QStringLiteral("postgres"));
        db.setDatabaseName(basePg_.isEmpty() ? baseCompartilhada_ : basePg_);
    } else {
        db.setDatabaseName((pastaCompartilhada_.isEmpty() ? pasta() + QStringLiteral("Database") : pastaCompartilhada_)
                           + QStringLiteral("/Medirix.db"));
        // Waits up to ten seconds for a lock held by the other connection before failing.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    }
    db.open();
    return db;
}

QString BaseDeTeste::executarEmOutraEstacao(const QStringList& comandos) const
{
    const QString nome = QStringLiteral("outra_estacao");
    QString falha;
    {
        // The handle and the query live in this block so that both are gone before removeDatabase.
        QSqlDatabase outra = segundaConexao(nome);
        if (!outra.isOpen())
            falha = outra.lastError().text();
        QSqlQuery q(outra);
        // After the first failure the remaining statements are skipped, and falha keeps that first
        // reason.
        for (const QString& c : comandos)
            if (falha.isEmpty() && !q.exec(c))
                falha = c + QStringLiteral(": ") + q.lastError().text();
    }
    QSqlDatabase::removeDatabase(nome);
    return falha;
}

std::string NomeBase(const ::testing::TestParamInfo<TipoBase>& info)
{
    return info.param == TipoBase::SQLite ? "SQLite" : "PostgreSQL";
}

void TesteBase::SetUp()
{
    QString motivo;
    // The macro returns from SetUp after a skip or a fatal failure, and GoogleTest then does not
    // run the test body.
    if (!base_.abrir(GetParam(), motivo))
        SEM_BASE_DISPONIVEL(motivo);
}
