/*
 * Makes a consistent copy of the database in a temporary folder of its own, through the SQLite
 * backup interface or by running pg_dump, according to the store in use. A constructor creates the
 * folder and then fills it, or throws ErroSnapshot. The folder's name carries the process id,
 * which the clean-up reads back to tell a dead run's copies from those in use. Restoring a
 * PostgreSQL dump takes three calls in order: DireitosConcedidos before RestaurarDumpPostgres,
 * since the restore drops objects and brings no rights back, then ConcederDireitos with the list
 * read earlier.
 */
#include "SnapshotBase.h"

#include "Global.h"
#include "ModuloDados.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QThread>

#include <sqlite3.h>

#include <cerrno>
#include <csignal>

namespace {

// Copies the whole database in one backup step, so the copy is one consistent state of the file. A writer
// holding the lock makes the step answer busy; it is retried for as long as the connection would wait.
void CopiarSQLite(const QString& origem, const QString& destino)
{
    sqlite3* fonte = nullptr;
    sqlite3* copia = nullptr;
    // SQLite can hand back a handle even when opening fails, so both are closed on every path;
    // closing a null one does nothing. An error text belongs to its handle and must be copied
    // before this runs.
    const auto fechar = [&] {
        sqlite3_close(fonte);
        sqlite3_close(copia);
    };
    // Opened for writing, though only read: a journal left by a crashed writer must be rolled back first.
    if (sqlite3_open_v2(origem.toUtf8().constData(), &fonte, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_open_v2(destino.toUtf8().constData(), &copia, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK) {
        const QString causa = QString::fromUtf8(sqlite3_errmsg(fonte ? fonte : copia));
        fechar();
        throw ErroSnapshot(QStringLiteral("Erro ao copiar a base de dados %1: %2").arg(origem, causa).toStdString());
    }
    sqlite3_busy_timeout(fonte, 10000);
    // The copy is a scratch file that lives for one backup: no journal, no waiting for the disk.
    sqlite3_exec(copia, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    int resultado = SQLITE_BUSY;
    // Up to 200 tries with 50 ms between them, so at most 10 s of pauses besides the waits inside
    // SQLite itself. Any result other than busy or locked ends the loop.
    for (int tentativa = 0; tentativa < 200 && (resultado == SQLITE_BUSY || resultado == SQLITE_LOCKED); ++tentativa) {
        sqlite3_backup* backup = sqlite3_backup_init(copia, "main", fonte, "main");
        if (!backup)
            break;
        // -1 asks for all the pages in a single call; a complete copy answers SQLITE_DONE, not
        // SQLITE_OK.
        resultado = sqlite3_backup_step(backup, -1);
        // Must come before the connections are closed, and on each try, because the next round
        // begins a new backup from the first page.
        sqlite3_backup_finish(backup);
        if (resultado == SQLITE_BUSY || resultado == SQLITE_LOCKED)
            QThread::msleep(50);
    }
    // The backup interface leaves its errors on the destination connection, hence the copy's
    // handle and not the source's.
    const QString causa = QString::fromUtf8(sqlite3_errmsg(copia));
    fechar();
    // A full disk is the copy's folder's, not the database's.
    if (resultado == SQLITE_FULL) {
        const QString pasta = QDir::toNativeSeparators(QFileInfo(destino).absoluteDir().absolutePath());
        // The partial file goes first, giving back the space it took; both connections are already
        // closed by now.
        QFile::remove(destino);
        throw ErroSnapshot(QStringLiteral("Disco cheio: não há espaço em %1 para a cópia da base de dados que o backup "
                                          "guarda. Libere espaço nessa pasta e tente de novo.")
                               .arg(pasta).toStdString());
    }
    // Also reached when the backup could not be started: the result then still says busy or
    // locked, never done.
    if (resultado != SQLITE_DONE)
        throw ErroSnapshot(QStringLiteral("Erro ao copiar a base de dados %1: %2").arg(origem, causa).toStdString());
}

// Looks in the PATH first, then in the bin folder of each installed version in descending name
// order, so 16 is tried before 15. When nothing is found the bare name is returned, and it is
// Executar that reports the failure to start.
QString ProgramaPostgres(const QString& nome)
{
    const QString noCaminho = QStandardPaths::findExecutable(nome);
    if (!noCaminho.isEmpty())
        return noCaminho;
    const QFileInfoList versoes = QDir(QStringLiteral("/usr/lib/postgresql")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot,
                                                                                           QDir::Name | QDir::Reversed);
    for (const QFileInfo& v : versoes)
        if (QFileInfo(v.filePath() + QStringLiteral("/bin/") + nome).isExecutable())
            return v.filePath() + QStringLiteral("/bin/") + nome;
    return nome;
}

// Server, port, user and database of the connection; the password comes from libpq's own sources.
QStringList ArgumentosConexao(TfdmApf& dm)
{
    const QSqlDatabase db = dm.dbApf();
    QStringList args;
    if (!db.hostName().isEmpty())
        args << QStringLiteral("--host=") + db.hostName();
    if (db.port() > 0)
        args << QStringLiteral("--port=") + QString::number(db.port());
    if (!db.userName().isEmpty())
        args << QStringLiteral("--username=") + db.userName();
    // Nobody can answer a prompt here, and Executar waits without limit: a missing password has to
    // fail at once instead of hanging.
    args << QStringLiteral("--no-password");
    return args;
}

// Runs a PostgreSQL tool to its end and throws ErroSnapshot unless it exits normally with code 0.
// The message is the action followed by the tool's own error output, or by the program's name when
// it printed nothing.
void Executar(const QString& programa, const QStringList& argumentos, const QString& acao)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(ProgramaPostgres(programa), argumentos);
    if (!p.waitForStarted())
        throw ErroSnapshot(QStringLiteral("%1: não foi possível executar %2.").arg(acao, programa).toStdString());
    // No time limit, since a dump or restore lasts as long as the database is large.
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        const QString erros = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        throw ErroSnapshot(QStringLiteral("%1: %2").arg(acao, erros.isEmpty() ? programa : erros).toStdString());
    }
}

// Shared by the constructor, which names the folders, and the clean-up, which finds them; what
// follows it must be the process id and a hyphen.
const QString PrefixoCopia = QStringLiteral("medirix-copia-");

// The folder the copies go to: the program's Temp folder, or the system's when the program folder is unknown.
QString pastaDasCopias()
{
    const QString temp = uGlobal.PastaTemp;
    if (!temp.trimmed().isEmpty() && (QDir(temp).exists() || QDir().mkpath(temp)))
        return QDir::cleanPath(temp);
    return QDir::tempPath();
}

// Signal 0 delivers nothing and only tests that the process exists; EPERM means it exists but
// belongs to another user, so it counts as running.
bool processoAtivo(qint64 processo)
{
    return processo > 0 && (::kill(pid_t(processo), 0) == 0 || errno == EPERM);
}

} // namespace

// Removes the copy folders whose process no longer runs and returns how many went. A folder that
// cannot be removed completely is not counted.
int RemoverCopiasAbandonadas(const QString& pasta)
{
    int removidas = 0;
    const QFileInfoList pastas = QDir(pasta).entryInfoList({PrefixoCopia + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& p : pastas) {
        const QString resto = p.fileName().mid(PrefixoCopia.size());
        bool numero = false;
        // For "medirix-copia-4321-AbCdEf" the rest is "4321-AbCdEf" and the id 4321. A name
        // without a number in that place is left alone.
        const qint64 processo = resto.left(resto.indexOf(QLatin1Char('-'))).toLongLong(&numero);
        if (numero && !processoAtivo(processo) && QDir(p.filePath()).removeRecursively())
            ++removidas;
    }
    return removidas;
}

SnapshotBase::SnapshotBase()
    : m_pasta(pastaDasCopias() + QLatin1Char('/') + PrefixoCopia + QString::number(QCoreApplication::applicationPid())
              + QStringLiteral("-XXXXXX"))
{
}

// Absolute path of the database file, or an empty string when the store is not SQLite.
QString ArquivoBaseSQLite(TfdmApf& dm)
{
    if (dm.tipoBase() != TipoBase::SQLite)
        return QString();
    return QDir::cleanPath(QFileInfo(dm.dbApf().databaseName()).absoluteFilePath());
}

// The delegated constructor has already completed the object, so a throw from here on still runs
// the destructor and the folder member is destroyed with it.
SnapshotBase::SnapshotBase(TfdmApf& dm)
    : SnapshotBase()
{
    if (!m_pasta.isValid())
        throw ErroSnapshot(QStringLiteral("Erro ao criar a pasta temporária do backup.").toStdString());
    if (dm.tipoBase() == TipoBase::SQLite) {
        // Two paths are kept apart: m_nomeArquivado is where the live database is, m_copia the
        // file just made in the temporary folder under the same file name.
        m_nomeArquivado = ArquivoBaseSQLite(dm);
        m_copia = m_pasta.filePath(QFileInfo(m_nomeArquivado).fileName());
        CopiarSQLite(m_nomeArquivado, m_copia);
        return;
    }
    // The dump is not written at this path; it only gives the dump a place among the database's
    // files, while pg_dump writes to m_copia.
    m_nomeArquivado = QDir::cleanPath(QDir(PastaArquivosBase()).absoluteFilePath(ArquivoDumpPostgres));
    m_copia = m_pasta.filePath(ArquivoDumpPostgres);
    // Uncompressed custom format: the archive engine compresses it on every core.
    Executar(QStringLiteral("pg_dump"),
             ArgumentosConexao(dm) << QStringLiteral("--format=custom") << QStringLiteral("--compress=0")
                                   << QStringLiteral("--file=") + m_copia
                                   << QStringLiteral("--dbname=") + dm.dbApf().databaseName(),
             QStringLiteral("Erro ao copiar a base de dados %1").arg(dm.dbApf().databaseName()));
}

// Copies a SQLite file given by path, with no need of an open data module.
SnapshotBase::SnapshotBase(const QString& arquivoSQLite)
    : SnapshotBase()
{
    if (!m_pasta.isValid())
        throw ErroSnapshot(QStringLiteral("Erro ao criar a pasta temporária do backup.").toStdString());
    m_nomeArquivado = QDir::cleanPath(QFileInfo(arquivoSQLite).absoluteFilePath());
    m_copia = m_pasta.filePath(QFileInfo(m_nomeArquivado).fileName());
    CopiarSQLite(m_nomeArquivado, m_copia);
}

QString SnapshotBase::Descricao(TfdmApf& dm)
{
    if (dm.tipoBase() == TipoBase::SQLite)
        return QStringLiteral("Base de dados: %1 (cópia consistente da base em uso)").arg(ArquivoBaseSQLite(dm));
    const QSqlDatabase db = dm.dbApf();
    return QStringLiteral("Base de dados PostgreSQL \"%1\" em %2: salva com pg_dump como %3")
        .arg(db.databaseName(), db.hostName(), ArquivoDumpPostgres);
}

// Everything runs in one transaction that stops at the first error, so a failed restore leaves the
// database as it was. Existing objects are dropped before being created again, and owners and
// rights in the dump are ignored.
void RestaurarDumpPostgres(TfdmApf& dm, const QString& dump)
{
    Executar(QStringLiteral("pg_restore"),
             ArgumentosConexao(dm) << QStringLiteral("--clean") << QStringLiteral("--if-exists")
                                   << QStringLiteral("--no-owner") << QStringLiteral("--no-privileges")
                                   << QStringLiteral("--single-transaction") << QStringLiteral("--exit-on-error")
                                   << QStringLiteral("--dbname=") + dm.dbApf().databaseName() << dump,
             QStringLiteral("Erro ao restaurar a base de dados %1").arg(dm.dbApf().databaseName()));
}

// Returns the rights granted in the current schema as ready GRANT statements, sorted by text;
// empty for SQLite. Grantee 0 is PUBLIC, which has no role row, hence the left joins. The owner's
// own rights are left out, and objects still on their default rights give no rows.
QStringList DireitosConcedidos(TfdmApf& dm)
{
    QStringList direitos;
    if (dm.tipoBase() != TipoBase::PostgreSQL)
        return direitos;
    auto q = dm.AbrirConsulta(QStringLiteral(
        "SELECT format('GRANT %s ON TABLE %I TO %s%s', a.privilege_type, c.relname, "
        "CASE WHEN a.grantee = 0 THEN 'PUBLIC' ELSE quote_ident(r.rolname) END, "
        "CASE WHEN a.is_grantable THEN ' WITH GRANT OPTION' ELSE '' END) "
        "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace CROSS JOIN LATERAL aclexplode(c.relacl) a "
        "LEFT JOIN pg_roles r ON r.oid = a.grantee "
        "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'v') AND a.grantee <> c.relowner "
        // Rights on single columns (the user table's readable columns) and on the access functions.
        "UNION ALL SELECT format('GRANT %s (%I) ON TABLE %I TO %s%s', a.privilege_type, t.attname, c.relname, "
        "CASE WHEN a.grantee = 0 THEN 'PUBLIC' ELSE quote_ident(r.rolname) END, "
        "CASE WHEN a.is_grantable THEN ' WITH GRANT OPTION' ELSE '' END) "
        "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "JOIN pg_attribute t ON t.attrelid = c.oid AND t.attnum > 0 AND NOT t.attisdropped "
        "CROSS JOIN LATERAL aclexplode(t.attacl) a LEFT JOIN pg_roles r ON r.oid = a.grantee "
        "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'v') AND a.grantee <> c.relowner "
        "UNION ALL SELECT format('GRANT %s ON FUNCTION %I.%I(%s) TO %s%s', a.privilege_type, n.nspname, p.proname, "
        "pg_get_function_identity_arguments(p.oid), "
        "CASE WHEN a.grantee = 0 THEN 'PUBLIC' ELSE quote_ident(r.rolname) END, "
        "CASE WHEN a.is_grantable THEN ' WITH GRANT OPTION' ELSE '' END) "
        "FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace CROSS JOIN LATERAL aclexplode(p.proacl) a "
        "LEFT JOIN pg_roles r ON r.oid = a.grantee "
        "WHERE n.nspname = current_schema() AND a.grantee <> p.proowner ORDER BY 1"));
    while (q->next())
        direitos << q->value(0).toString();
    return direitos;
}

// Each statement runs by itself, so one that fails, for instance because its role is gone, does
// not stop the others. Returns the statements that failed, empty when all were granted.
QStringList ConcederDireitos(TfdmApf& dm, const QStringList& direitos)
{
    QStringList falhas;
    for (const QString& d : direitos) {
        try {
            dm.ExecutarComando(d); // made by the server from the catalogue's names, quoted there
        } catch (const ErroBanco&) {
            falhas << d;
        }
    }
    return falhas;
}
