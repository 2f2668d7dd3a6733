#pragma once
// A consistent copy of the live database, taken without stopping the workstations that write it: the
// SQLite backup API on the embedded store (one read transaction, so every committed row and no half of a
// transaction), pg_dump on PostgreSQL. The copy lives in a folder of the program's Temp folder (the system's when
// the program folder is unknown) that goes with the object; its name carries the process number, so that the next
// start removes what a killed run left.

#include <QString>
#include <QTemporaryDir>

#include <stdexcept>

class TfdmApf;

/// The copy could not be taken or put back; `what()` is the message for the user.
class ErroSnapshot : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Name under which the PostgreSQL dump is archived, in the database folder.
inline const QString ArquivoDumpPostgres = QStringLiteral("Medirix.pgdump");

class SnapshotBase {
public:
    /// Takes the copy of the database `dm` is connected to; throws ErroSnapshot.
    explicit SnapshotBase(TfdmApf& dm);
    /// Takes the copy of a SQLite database file, archived under that file's name; throws ErroSnapshot.
    explicit SnapshotBase(const QString& arquivoSQLite);

    /// The copy: a SQLite file, or a pg_dump archive in its custom format.
    const QString& Copia() const { return m_copia; }
    /// The path the copy is archived under: the database file itself, or ArquivoDumpPostgres in the database folder.
    const QString& NomeArquivado() const { return m_nomeArquivado; }
    /// What the backup saves of the database, for the windows ("Base de dados: ...").
    static QString Descricao(TfdmApf& dm);

private:
    SnapshotBase();
    QTemporaryDir m_pasta;
    QString m_copia;
    QString m_nomeArquivado;
};

/// Removes the copies that runs killed before they could clean up left in the folder (those of processes still
/// running are kept); returns how many went.
int RemoverCopiasAbandonadas(const QString& pasta);
/// The live SQLite database file of `dm` (empty on PostgreSQL).
QString ArquivoBaseSQLite(TfdmApf& dm);
/// Loads a pg_dump archive into the database `dm` is configured for (the connection must be closed):
/// existing objects are replaced, in one transaction. Throws ErroSnapshot with pg_restore's message.
void RestaurarDumpPostgres(TfdmApf& dm, const QString& dump);
/// The rights on the tables (whole or by column) and the functions of the server database that roles other than
/// their owner hold (an administrator's grants, which the dump does not carry), as the statements that give them;
/// empty on the embedded store.
QStringList DireitosConcedidos(TfdmApf& dm);
/// Gives the rights of `DireitosConcedidos` again after a restore; returns the statements that failed.
QStringList ConcederDireitos(TfdmApf& dm, const QStringList& direitos);
