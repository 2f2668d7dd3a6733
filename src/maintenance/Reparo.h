#pragma once
// Table verification and repair over the store of the data module: the real
// properties of a table, an integrity check, a rebuild that copies the rows
// into a fresh table of the catalogue layout (rows refused for a duplicate key
// or any other reason are kept apart in auxiliary tables in the temporary
// folder), the change of block size and packing. No windows here; failures
// raise ErroBanco.

#include <QString>
#include <QStringList>

class ErroBanco;

class TfdmApf;

/// The physical properties of a table as the store reports them; "-" where the store keeps no such figure.
struct PropriedadesTabela {
    QString campos = QStringLiteral("0"), tamanhoRegistro = QStringLiteral("0"), paginaCodigo = QStringLiteral("0"),
            tamanhoBloco = QStringLiteral("0"), nivel = QStringLiteral("0"), versaoEstrutura = QStringLiteral("0"),
            indices = QStringLiteral("0"), linguagem = QStringLiteral("-"), integridadeRestrita = QStringLiteral("False");
    int blocoKb = 0;          ///< block (page) size in kilobytes
    qint64 tamanhoMaximo = 0; ///< largest size the store allows the table, in bytes
};

/// The auxiliary tables of a rebuild, in the temporary folder.
inline constexpr const char* ArquivoBackupReparo = "BACKUP.DB";
inline constexpr const char* ArquivoChavesVioladas = "KEYVIOL.DB";
inline constexpr const char* ArquivoProblemas = "PROBLEM.DB";

/// Every table of the database (the store's own tables included), by name, sorted.
QStringList TabelasDaBase(TfdmApf& dm);

/// The table's name quoted as statement text, checked against the tables of the database; throws ErroBanco for
/// a name that is not one of them.
QString IdentificadorTabela(TfdmApf& dm, const QString& tabela);

/// While it lives, a table held by another connection makes the embedded store fail after a short wait instead of
/// its usual busy time-out ("cannot be opened exclusively"); the server side uses NOWAIT locks instead.
class EsperaCurta {
public:
    explicit EsperaCurta(TfdmApf& dm);
    ~EsperaCurta();
    EsperaCurta(const EsperaCurta&) = delete;
    EsperaCurta& operator=(const EsperaCurta&) = delete;

private:
    TfdmApf& dm_;
    QString anterior_;
};

/// True when the store refused to create a table or an index because one of that name exists.
bool JaExisteNaBase(const ErroBanco& erro);

/// The table's properties; throws ErroBanco when it is not a table of the database.
PropriedadesTabela LerPropriedades(TfdmApf& dm, const QString& tabela);

/// "Tamanho máximo atual da tabela:" followed by the size, the number right-aligned in three places ("  64 MB").
QString TextoTamanhoMaximo(qint64 bytes);

/// Verification statuses: 0 no errors; 1 errors that a rebuild mends; 3 errors in a table the program has no
/// layout for (to be mended by hand).
struct ResultadoVerificacao {
    int status = 0;
    QStringList problemas; ///< one line per problem found, in the store's words where it gives them
};

/// Integrity check of one table: the store's own check, the key index and duplicate keys. Throws ErroBanco when
/// the check cannot run (e.g. the table is busy).
ResultadoVerificacao VerificarTabela(TfdmApf& dm, const QString& tabela);
/// The message line for a verification status.
QString MensagemVerificacao(int status);
/// The message line of a verification: the status's, with the number of problems found when there are any.
QString MensagemVerificacao(const ResultadoVerificacao& r);

struct ResultadoReparo {
    bool sucesso = false;
    int mantidos = 0;   ///< rows in the rebuilt table
    int duplicados = 0; ///< rows moved to KEYVIOL.DB
    int problemas = 0;  ///< rows moved to PROBLEM.DB
    QString erro;       ///< why the rebuild failed (the table is then as it was)
    QString arquivoBackup, arquivoDuplicados, arquivoProblemas; ///< the files of this run (empty: none written)
};

/// Rebuilds a catalogue table in one transaction: the BACKUP file receives every row first; the table is created
/// anew with its layout, key and indexes, and the rows go back one by one. The auxiliary tables are SQLite files in
/// `pastaTemp`, each holding one table of the rebuilt table's name, named for the run ("KEYVIOL_FASE_<date>_<time>.DB")
/// so that no run overwrites another's; KEYVIOL and PROBLEM files are written only when rows went there.
ResultadoReparo RepararTabela(TfdmApf& dm, const QString& tabela, const QString& pastaTemp);
/// "Tabela reparada com sucesso!" (followed, when rows were moved, by how many went to which file and where the copy
/// of the table is) or "Falha na reparação da tabela!".
QString MensagemReparo(const ResultadoReparo& r);

/// Packs tables: one line per table, "Compactada: " + name or "Erro ao compactar: " + name + " (cause)". The embedded store
/// packs its one file once for all the tables named; the server packs table by table.
QStringList CompactarTabelas(TfdmApf& dm, const QStringList& tabelas);

/// Block sizes offered by the resize page, by the current block size in kilobytes: the choices enabled (of "128
/// MB", "256 MB", "1 GB", "4 GB", in that order) and the one preselected (-1 for none).
struct OpcoesRedimensionar {
    bool habilitadas[4] = {false, false, false, false};
    int escolhida = -1;
};
OpcoesRedimensionar OpcoesDeRedimensionamento(int blocoKb);
/// Block size in bytes of a choice (0 "128 MB" ... 3 "4 GB").
int BytesDoBloco(int escolha);
/// Changes the block size of the database file and rewrites it. The server's block size is fixed when it is
/// built: on PostgreSQL this raises ErroBanco with that reason.
void RedimensionarBase(TfdmApf& dm, int bytesBloco);
