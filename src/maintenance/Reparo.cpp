/*
 * Inspects, checks, repairs, compacts and resizes tables on SQLite or PostgreSQL, branching on
 * postgres() where the two differ. A table name from a caller is first matched by nomeNaBase with
 * the store's own list, then quoted by identificador for use in statement text. Repair saves the
 * rows to an auxiliary SQLite file, drops the table, creates it anew from the catalogue and
 * inserts the rows one by one, all inside one outer transaction. Errors travel as ErroBanco:
 * repair and compaction turn them into result text, while checking and resizing let them reach the
 * caller.
 */
#include "Reparo.h"

#include "Catalogo.h"
#include "LogManutencao.h"
#include "ModuloDados.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

bool postgres(TfdmApf& dm) { return dm.tipoBase() == TipoBase::PostgreSQL; }

ErroBanco erroSimples(const QString& mensagem) { return ErroBanco(ErroOutro, QString(), mensagem, mensagem); }

// The table's name as the store spells it; only such a name ever stands in statement text.
QString nomeNaBase(TfdmApf& dm, const QString& tabela)
{
    // Table names cannot be bound as parameters, so the caller's text serves only for the
    // comparison and the spelling read from the database is returned. Each call queries the table
    // list again, so a table dropped or created meanwhile is noticed.
    for (const QString& t : TabelasDaBase(dm))
        if (t.compare(tabela.trimmed(), Qt::CaseInsensitive) == 0)
            return t;
    throw erroSimples(QStringLiteral("Tabela %1 não encontrada!").arg(tabela));
}

// Quoted identifier of an existing table (PostgreSQL keeps the names of our tables in lower case).
QString identificador(TfdmApf& dm, const QString& nome)
{
    // TabelasDaBase hands out PostgreSQL names in upper case, and a quoted identifier is
    // case-sensitive there, so the name must go back to lower case: FASE becomes "fase". SQLite
    // names keep their spelling. A quote inside the name is doubled so that it cannot end the
    // identifier.
    QString n = postgres(dm) ? nome.toLower() : nome;
    return QLatin1Char('"') + n.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString valorTexto(TfdmApf& dm, const QString& sql, const QVariantList& parametros = {})
{
    // Starts empty, and callers that need a number convert the text with toInt or toLongLong,
    // which read an empty text as 0.
    QString v;
    dm.ConsultarValor(sql, v, parametros);
    return v;
}

int linhasDe(TfdmApf& dm, const QString& sql)
{
    auto q = dm.AbrirConsulta(sql);
    int n = 0;
    while (q->next())
        ++n;
    return n;
}

// The schema format number of an SQLite file (bytes 44 to 47 of its header, big-endian).
QString formatoArquivoSqlite(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("-");
    // Reads just up to the end of the wanted field. A shorter file, such as a database still
    // empty, has no format number and gives "-", as does one that cannot be opened.
    const QByteArray cabecalho = f.read(48);
    if (cabecalho.size() < 48)
        return QStringLiteral("-");
    quint32 v = 0;
    // Each step moves the earlier bytes up by eight bits and adds the next one, so the bytes 0, 0,
    // 0, 4 give 4 whatever the byte order of the machine. The cast to quint8 keeps a byte above
    // 127 from being extended with its sign.
    for (int i = 44; i < 48; ++i)
        v = (v << 8) | quint8(cabecalho.at(i));
    return QString::number(v);
}

QStringList colunasChave(TfdmApf& dm, const Tabela& layout)
{
    QStringList r;
    for (const QString& c : layout.chave)
        r << (postgres(dm) ? c.toLower() : c);
    return r;
}

bool indiceExiste(TfdmApf& dm, const QString& tabela, const QString& indice)
{
    // The index name is compared without case on both stores. The table name is lowered for
    // PostgreSQL but compared exactly on SQLite, so it must come from nomeNaBase.
    if (postgres(dm))
        return valorTexto(dm, QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE schemaname = current_schema() "
                                             "AND tablename = ? AND lower(indexname) = lower(?)"),
                          {tabela.toLower(), indice})
                   .toInt()
            > 0;
    return valorTexto(dm, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = ? "
                                         "AND name = ? COLLATE NOCASE"),
                      {tabela, indice})
               .toInt()
        > 0;
}

// Fills the table of a new auxiliary file; the failed step's error, or an invalid error when all went well.
QSqlError preencherAuxiliar(QSqlDatabase& db, const QString& tabela, const QStringList& colunas,
                            const std::vector<QVariantList>& linhas)
{
    if (!db.open())
        return db.lastError();
    QSqlQuery q(db);
    QStringList defs, marcas;
    for (const QString& c : colunas) {
        // Columns are declared without a type, so SQLite applies no conversion and stores each
        // value as it was bound. There are no keys or constraints either, which lets repeated and
        // refused rows go in.
        defs << QLatin1Char('"') + c + QLatin1Char('"');
        marcas << QStringLiteral("?");
    }
    // One transaction for the table and all its rows avoids a disk synchronisation per insert. On
    // an early return the caller rolls it back.
    if (!db.transaction())
        return db.lastError();
    if (!q.exec(QStringLiteral("CREATE TABLE \"%1\" (%2)").arg(tabela, defs.join(QStringLiteral(", ")))))
        return q.lastError();
    if (!q.prepare(QStringLiteral("INSERT INTO \"%1\" VALUES (%2)").arg(tabela, marcas.join(QLatin1Char(',')))))
        return q.lastError();
    for (const QVariantList& linha : linhas) {
        // Values are bound by position, so a row must hold them in the order of `colunas`. The
        // statement is prepared once and run again for each row.
        for (int i = 0; i < linha.size(); ++i)
            q.bindValue(i, linha.at(i));
        if (!q.exec())
            return q.lastError();
    }
    if (!db.commit())
        return db.lastError();
    return QSqlError();
}

// Writes rows into a fresh SQLite file of the temporary folder, in a table of the layout's name whose columns
// take any value (a refused row keeps what it had). Throws ErroBanco when the file cannot be written.
void gravarAuxiliar(const QString& arquivo, const QString& tabela, const QStringList& colunas,
                    const std::vector<QVariantList>& linhas)
{
    QFile::remove(arquivo);
    // A random connection name keeps this connection apart from the program's others, since
    // addDatabase replaces an existing connection of the same name.
    const QString conexao = QStringLiteral("reparo-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QSqlError erro;
    {
        // The inner block destroys the QSqlDatabase handle before removeDatabase, which needs that
        // no handle or query still uses the connection. The error is kept in `erro` and thrown
        // only after this cleanup, so a failed write does not leave the connection registered.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexao);
        db.setDatabaseName(arquivo);
        erro = preencherAuxiliar(db, tabela, colunas, linhas);
        if (erro.isValid())
            db.rollback();
        db.close();
    }
    QSqlDatabase::removeDatabase(conexao);
    if (erro.isValid())
        throw TraduzirErro(erro);
}

// The file of one auxiliary table for one run, in the temporary folder: its base name, the table and the time of
// the run, never the name of an earlier file ("KEYVIOL_FASE_20261215_215300.DB", else "..._2.DB").
QString arquivoDaExecucao(const QDir& pasta, const char* base, const QString& tabela, const QDateTime& quando)
{
    // completeBaseName drops the extension of the constant, which is added again after the table
    // and the time. The files of one repair share the same `quando`, so their names show that they
    // belong together.
    const QString raiz = QFileInfo(QLatin1String(base)).completeBaseName() + QLatin1Char('_') + tabela + QLatin1Char('_')
        + quando.toString(QStringLiteral("yyyyMMdd_hhmmss"));
    const QString extensao = QStringLiteral(".DB");
    QString nome = raiz + extensao;
    // Numbering starts at 2 because the name without a number counts as the first, and it rises
    // until no file of that name exists.
    for (int n = 2; QFileInfo::exists(pasta.filePath(nome)); ++n)
        nome = raiz + QLatin1Char('_') + QString::number(n) + extensao;
    return pasta.filePath(nome);
}

// "1 registro <singular> movido para ..." / "2 registros <plural> movidos para ...".
QString registrosMovidos(int quantos, const QString& singular, const QString& plural, const QString& arquivo)
{
    const bool um = quantos == 1;
    // The count is filled in first and the four texts in a single call, so a percent sign followed
    // by a digit in the file path is not taken for a placeholder.
    return QStringLiteral("%1 %2 %3 %4 para %5")
        .arg(quantos)
        .arg(um ? QStringLiteral("registro") : QStringLiteral("registros"), um ? singular : plural,
             um ? QStringLiteral("movido") : QStringLiteral("movidos"), QDir::toNativeSeparators(arquivo));
}

} // namespace

// Shortens the SQLite lock wait to 1000 ms while the object lives, so that maintenance fails soon
// when another program holds the database. On PostgreSQL nothing is changed and `anterior_` stays
// empty, which tells the destructor that there is nothing to restore.
EsperaCurta::EsperaCurta(TfdmApf& dm) : dm_(dm)
{
    if (postgres(dm_))
        return;
    try {
        // The old value must be read before the new one is set. If either step fails, the
        // operation goes on with the wait it has, and clearing `anterior_` keeps the destructor
        // from acting.
        anterior_ = valorTexto(dm_, QStringLiteral("PRAGMA busy_timeout"));
        dm_.ExecutarComando(QStringLiteral("PRAGMA busy_timeout = 1000"));
    } catch (const ErroBanco& e) {
        qCInfo(LogManutencao).noquote() << "busy timeout not set:" << e.mensagemComCausa();
        anterior_.clear();
    }
}

EsperaCurta::~EsperaCurta()
{
    bool ok = false;
    const int ms = anterior_.toInt(&ok);
    if (!ok)
        return;
    // A destructor must not let an exception out, least of all while another error is already
    // unwinding the stack, so a failed restore is only logged.
    try {
        dm_.ExecutarComando(QStringLiteral("PRAGMA busy_timeout = %1").arg(ms));
    } catch (const ErroBanco& e) {
        qCInfo(LogManutencao).noquote() << "busy timeout not restored:" << e.mensagemComCausa();
    }
}

bool JaExisteNaBase(const ErroBanco& erro)
{
    // 42P07 is the PostgreSQL code for a relation that already exists, and it holds even when the
    // server words its messages in another language. SQLite has no such specific code, so there
    // the message text decides.
    return erro.codigoNativo() == QLatin1String("42P07") || erro.detalhe().contains(QLatin1String("already exists"), Qt::CaseInsensitive);
}

// Gives the quoted name for use in statement text, and throws ErroBanco when the database has no
// such table.
QString IdentificadorTabela(TfdmApf& dm, const QString& tabela) { return identificador(dm, nomeNaBase(dm, tabela)); }

QStringList TabelasDaBase(TfdmApf& dm)
{
    QStringList nomes;
    auto q = postgres(dm)
        ? dm.AbrirConsulta(QStringLiteral("SELECT table_name FROM information_schema.tables "
                                          "WHERE table_schema = current_schema() AND table_type = 'BASE TABLE'"))
        : dm.AbrirConsulta(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    // PostgreSQL names are raised to upper case to look like those of the catalogue; identificador
    // lowers them again. Code that compares one with the server's own catalogues must lower it
    // too.
    while (q->next())
        nomes << (postgres(dm) ? q->value(0).toString().toUpper() : q->value(0).toString());
    std::sort(nomes.begin(), nomes.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return nomes;
}

PropriedadesTabela LerPropriedades(TfdmApf& dm, const QString& tabela)
{
    const QString nome = nomeNaBase(dm, tabela);
    const QString id = identificador(dm, nome);
    PropriedadesTabela p;
    if (postgres(dm)) {
        p.campos = valorTexto(dm, QStringLiteral("SELECT COUNT(*) FROM information_schema.columns "
                                                 "WHERE table_schema = current_schema() AND table_name = ?"),
                              {nome.toLower()});
        // The average stored size of a whole row. AVG is null for an empty table, and COALESCE
        // turns that into 0.
        p.tamanhoRegistro = valorTexto(dm, QStringLiteral("SELECT COALESCE(ROUND(AVG(pg_column_size(t.*))), 0) FROM %1 t").arg(id));
        p.paginaCodigo = valorTexto(dm, QStringLiteral("SELECT pg_encoding_to_char(encoding) FROM pg_database "
                                                       "WHERE datname = current_database()"));
        const qint64 bloco = valorTexto(dm, QStringLiteral("SELECT current_setting('block_size')")).toLongLong();
        p.blocoKb = int(bloco / 1024);
        p.tamanhoBloco = QString::number(p.blocoKb);
        // server_version_num holds the major version times 10000 plus the minor one, so 150004
        // divided as an integer gives 15.
        p.nivel = QString::number(valorTexto(dm, QStringLiteral("SELECT current_setting('server_version_num')")).toInt() / 10000);
        p.versaoEstrutura = QStringLiteral("-");
        p.indices = valorTexto(dm, QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE schemaname = current_schema() "
                                                  "AND tablename = ?"),
                               {nome.toLower()});
        p.linguagem = valorTexto(dm, QStringLiteral("SELECT datcollate FROM pg_database WHERE datname = current_database()")).left(32);
        p.integridadeRestrita = QStringLiteral("True");
        // A table is kept in at most 2^32 blocks.
        p.tamanhoMaximo = bloco * (qint64(1) << 32);
        return p;
    }
    p.campos = QString::number(linhasDe(dm, QStringLiteral("PRAGMA table_info(%1)").arg(id)));
    try {
        // Averages the payload per cell over the leaf pages. The factor 1.0 forces a real
        // division, so 1000 bytes in 3 cells give 333.33 and then 333, and the CASE avoids
        // dividing by zero for a table without rows.
        const QString media = valorTexto(dm, QStringLiteral("SELECT CASE WHEN SUM(ncell) > 0 THEN ROUND(1.0 * SUM(payload) / SUM(ncell)) "
                                                            "ELSE 0 END FROM dbstat WHERE name = ? AND pagetype = 'leaf'"),
                                         {nome});
        p.tamanhoRegistro = QString::number(qRound64(media.toDouble()));
    } catch (const ErroBanco& e) {
        p.tamanhoRegistro = QStringLiteral("-"); // a library built without the page statistics
        qCInfo(LogManutencao).noquote() << "record size not read:" << e.mensagemComCausa();
    }
    p.paginaCodigo = valorTexto(dm, QStringLiteral("PRAGMA encoding"));
    const qint64 pagina = valorTexto(dm, QStringLiteral("PRAGMA page_size")).toLongLong();
    p.blocoKb = int(pagina / 1024);
    p.tamanhoBloco = QString::number(p.blocoKb);
    p.nivel = formatoArquivoSqlite(dm.dbApf().databaseName());
    p.versaoEstrutura = valorTexto(dm, QStringLiteral("PRAGMA schema_version"));
    p.indices = QString::number(linhasDe(dm, QStringLiteral("PRAGMA index_list(%1)").arg(id)));
    p.linguagem = QStringLiteral("BINARY");
    p.integridadeRestrita = valorTexto(dm, QStringLiteral("PRAGMA ignore_check_constraints")).toInt() == 0
        ? QStringLiteral("True")
        : QStringLiteral("False");
    p.tamanhoMaximo = pagina * valorTexto(dm, QStringLiteral("PRAGMA max_page_count")).toLongLong();
    return p;
}

QString TextoTamanhoMaximo(qint64 bytes)
{
    static const char* unidades[] = {"MB", "GB", "TB", "PB"};
    double valor = double(bytes) / (1024.0 * 1024.0);
    int u = 0;
    // The rounded value is compared, not the exact one, so 1023.6 MB becomes 1 GB instead of
    // showing as 1024 MB. The limit on `u` stops at PB, the last unit of the array. For 2^45 bytes
    // the value goes from 33554432 MB to 32768 GB to 32 TB.
    while (std::llround(valor) >= 1024 && u < 3) {
        valor /= 1024.0;
        ++u;
    }
    return QStringLiteral("Tamanho máximo atual da tabela:%1 %2")
        .arg(std::llround(valor), 4, 10, QLatin1Char(' '))
        .arg(QLatin1String(unidades[u]));
}

ResultadoVerificacao VerificarTabela(TfdmApf& dm, const QString& tabela)
{
    const QString nome = nomeNaBase(dm, tabela);
    const QString id = identificador(dm, nome);
    ResultadoVerificacao r;
    if (!postgres(dm)) {
        // SQLite answers with a single row "ok" for a sound table and otherwise with one row per
        // problem, so every other text is collected.
        auto q = dm.AbrirConsulta(QStringLiteral("PRAGMA integrity_check(%1)").arg(id));
        while (q->next())
            if (q->value(0).toString() != QLatin1String("ok"))
                r.problemas << q->value(0).toString();
    } else {
        // to_regclass parses its text as an identifier, so it gets the quoted name. An index that
        // is not valid or not ready, such as one left by a failed concurrent build, is reported.
        auto q = dm.AbrirConsulta(QStringLiteral("SELECT c.relname FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid "
                                                 "WHERE i.indrelid = to_regclass(?) AND NOT (i.indisvalid AND i.indisready)"),
                                  {id});
        while (q->next())
            r.problemas << QStringLiteral("Índice %1 inválido").arg(q->value(0).toString().toUpper());
    }
    const Tabela* layout = TabelaCatalogo(nome);
    // The name is compared again because a layout counts only when it is for exactly this table.
    // Otherwise the key checks are skipped and `layout` is cleared, which decides the status
    // below.
    if (layout && layout->nome.compare(nome, Qt::CaseInsensitive) == 0) {
        if (!indiceExiste(dm, nome, layout->nomeIndiceChave()))
            r.problemas << QStringLiteral("Índice da chave %1 ausente").arg(layout->nomeIndiceChave());
        const QString chave = colunasChave(dm, *layout).join(QStringLiteral(", "));
        // Counts the keys that occur more than once, not the surplus rows: the keys 5, 5, 5, 8, 8,
        // 9 give 2. The query reads the table itself, so repeated keys show up even when the key
        // index is absent.
        const int duplicadas = valorTexto(dm, QStringLiteral("SELECT COUNT(*) FROM (SELECT %1 FROM %2 GROUP BY %1 HAVING COUNT(*) > 1) d")
                                                  .arg(chave, id))
                                   .toInt();
        if (duplicadas > 0)
            r.problemas << QStringLiteral("%1 chave(s) repetida(s)").arg(duplicadas);
    } else {
        layout = nullptr;
    }
    // Status 1 stands for problems in a catalogue table, which RepararTabela can rebuild, and 3
    // for problems in a table without a known layout. Without problems the status keeps its
    // initial value.
    if (!r.problemas.isEmpty())
        r.status = layout ? 1 : 3;
    return r;
}

QString MensagemVerificacao(int status)
{
    switch (status) {
    case 0:
        return QStringLiteral("Verificação concluída: tabela sem erros.");
    case 1:
        return QStringLiteral("Verificação concluída: verificação completa.");
    case 2:
        return QStringLiteral("Verificação concluída: verificação incompleta.");
    case 3:
        return QStringLiteral("Verificação concluída: a tabela deve ser reparada manualmente.");
    case 4:
        return QStringLiteral("Verificação concluída: a tabela não pode ser reparada.");
    default:
        return QStringLiteral("Erro na verificação.");
    }
}

QString MensagemVerificacao(const ResultadoVerificacao& r)
{
    const int n = int(r.problemas.size());
    const QString quantos = n == 1 ? QStringLiteral("1 problema encontrado") : QStringLiteral("%1 problemas encontrados").arg(n);
    // VerificarTabela sets status 1 only along with at least one problem, so the count is not
    // tested here. The other cases use the fixed text of the status.
    if (r.status == 1)
        return QStringLiteral("Verificação concluída: %1. Use \"Reparar\" para corrigir.").arg(quantos);
    if (r.status == 3 && n > 0)
        return QStringLiteral("Verificação concluída: %1; a tabela deve ser reparada manualmente.").arg(quantos);
    return MensagemVerificacao(r.status);
}

ResultadoReparo RepararTabela(TfdmApf& dm, const QString& tabela, const QString& pastaTemp)
{
    ResultadoReparo r;
    const Tabela* layout = TabelaCatalogo(tabela);
    // Rebuilding needs the catalogue's layout, so a table without one of exactly this name is
    // refused before any file or table is touched.
    if (!layout || layout->nome.compare(tabela.trimmed(), Qt::CaseInsensitive) != 0) {
        r.erro = QStringLiteral("A tabela %1 não tem estrutura conhecida pelo sistema.").arg(tabela);
        return r;
    }
    const QDir pasta(pastaTemp);
    if (!pasta.exists() && !QDir().mkpath(pastaTemp)) {
        r.erro = QStringLiteral("Pasta temporária indisponível: %1").arg(QDir::toNativeSeparators(pastaTemp));
        return r;
    }
    try {
        const QString nome = nomeNaBase(dm, layout->nome);
        const QString id = identificador(dm, nome);
        // Declared before the transaction so that it is destroyed after it: the usual lock wait
        // comes back only once the transaction has ended, on success and on failure alike.
        EsperaCurta espera(dm);
        Transacao tr(dm);
        // NOWAIT makes the repair fail at once when another session uses the table. The lock keeps
        // others from reading or changing rows between the copy and the commit.
        if (postgres(dm))
            dm.ExecutarComando(QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE NOWAIT").arg(id));

        // Every row as it stands, and the same rows laid out as the catalogue orders the columns.
        QStringList colunas;
        std::vector<QVariantList> todas, linhas;
        {
            // The inner block ends the query before DROP TABLE, which SQLite refuses while a
            // statement is still reading the table.
            auto q = dm.AbrirConsulta(QStringLiteral("SELECT * FROM %1").arg(id));
            const QSqlRecord rec = q->record();
            QList<int> posicoes;
            for (int i = 0; i < rec.count(); ++i)
                colunas << rec.fieldName(i).toUpper();
            // For each catalogue column, its position in the stored table, or -1 when the table
            // lacks it. With stored columns B, A and catalogue columns A, B, C the positions are
            // 1, 0, -1, and the row (7, x) becomes (x, 7, null). A stored column unknown to the
            // catalogue stays only in `todas`, and so in the backup file.
            for (const Coluna& c : layout->colunas)
                posicoes << int(colunas.indexOf(c.nome));
            while (q->next()) {
                QVariantList tudo, linha;
                for (int i = 0; i < rec.count(); ++i)
                    tudo << q->value(i);
                for (int p : posicoes)
                    linha << (p >= 0 ? tudo.at(p) : QVariant());
                todas.push_back(tudo);
                linhas.push_back(linha);
            }
        }
        const QDateTime quando = QDateTime::currentDateTime();
        // The path is recorded before writing, so that the handler below can delete even a
        // half-written file. The backup must be complete before the DROP: if it cannot be written,
        // the exception leaves the table untouched.
        r.arquivoBackup = arquivoDaExecucao(pasta, ArquivoBackupReparo, layout->nome, quando);
        gravarAuxiliar(r.arquivoBackup, layout->nome, colunas, todas);

        // Both stores can undo DROP and CREATE inside a transaction, so the old table returns if a
        // later step fails before `tr` is confirmed.
        dm.ExecutarComando(QStringLiteral("DROP TABLE %1").arg(id));
        dm.CriarTabela(*layout);
        std::vector<QVariantList> duplicadas, problemas;
        for (const QVariantList& linha : linhas) {
            try {
                // Each row has a transaction of its own within the outer one, so a refused row
                // does not end the repair. It is sorted by error code: among rows with the same
                // key the first one inserted stays and the later ones are duplicates, so three
                // rows with key 5 give one kept and two moved.
                Transacao umaLinha(dm);
                dm.InserirLinha(layout->nome, linha);
                umaLinha.confirmar();
                ++r.mantidos;
            } catch (const ErroBanco& e) {
                (e.codigo() == ErroChaveDuplicada ? duplicadas : problemas).push_back(linha);
            }
        }
        // Only the tables that received rows are written, each under a name of its own.
        const QStringList nomes = layout->nomesColunas();
        if (!duplicadas.empty()) {
            r.arquivoDuplicados = arquivoDaExecucao(pasta, ArquivoChavesVioladas, layout->nome, quando);
            gravarAuxiliar(r.arquivoDuplicados, layout->nome, nomes, duplicadas);
        }
        if (!problemas.empty()) {
            r.arquivoProblemas = arquivoDaExecucao(pasta, ArquivoProblemas, layout->nome, quando);
            gravarAuxiliar(r.arquivoProblemas, layout->nome, nomes, problemas);
        }
        // The files of moved rows are written before this confirmation, so rows leave the table
        // for good only once they are on disk. If one of those writes fails, the whole repair is
        // given up.
        tr.confirmar();
        r.duplicados = int(duplicadas.size());
        r.problemas = int(problemas.size());
        r.sucesso = true;
    } catch (const ErroBanco& e) {
        // The table is as it was: the files of this run hold nothing anyone needs.
        for (const QString& arquivo : {r.arquivoBackup, r.arquivoDuplicados, r.arquivoProblemas})
            if (!arquivo.isEmpty())
                QFile::remove(arquivo);
        // Clears the counts and paths gathered so far, so that a failed result names no deleted
        // file and carries only its error.
        r = ResultadoReparo{};
        r.erro = e.mensagemComCausa();
    }
    return r;
}

QString MensagemReparo(const ResultadoReparo& r)
{
    if (!r.sucesso) {
        if (r.erro.trimmed().isEmpty())
            return QStringLiteral("Falha na reparação da tabela!");
        // The store refused to read or write the table: say why, and what is left to do.
        return QStringLiteral("Falha na reparação da tabela!\nMotivo: %1\nA tabela ficou como estava. Se a base de "
                              "dados está danificada, faça primeiro um backup dela (o que ainda pode ser lido fica "
                              "guardado) e restaure o último backup bom em \"Backup / Restore\".")
            .arg(r.erro.simplified());
    }
    QStringList linhas{QStringLiteral("Tabela reparada com sucesso!")};
    if (r.duplicados > 0)
        linhas << registrosMovidos(r.duplicados, QStringLiteral("com chave repetida"), QStringLiteral("com chave repetida"),
                                   r.arquivoDuplicados);
    if (r.problemas > 0)
        linhas << registrosMovidos(r.problemas, QStringLiteral("recusado pela estrutura da tabela"),
                                   QStringLiteral("recusados pela estrutura da tabela"), r.arquivoProblemas);
    // More than one line means that rows were moved; only then is the path of the earlier copy
    // worth showing.
    if (linhas.size() > 1)
        linhas << QStringLiteral("Cópia da tabela antes da reparação: %1").arg(QDir::toNativeSeparators(r.arquivoBackup));
    return linhas.join(QLatin1Char('\n'));
}

QStringList CompactarTabelas(TfdmApf& dm, const QStringList& tabelas)
{
    // Holds exactly one line per requested table, in the given order. A failure becomes part of
    // its line and does not stop the tables that follow.
    QStringList relatorio;
    EsperaCurta espera(dm);
    // The embedded store packs its one file once; its failure is the failure of every table.
    bool arquivoCompactado = false;
    QString causaArquivo;
    const auto causa = [](const ErroBanco& e) { return e.mensagemComCausa().replace(QStringLiteral("\r\n"), QStringLiteral(" ")); };
    for (const QString& t : tabelas) {
        QString falha;
        try {
            const QString nome = nomeNaBase(dm, t);
            if (postgres(dm)) {
                // A table in use elsewhere fails after a short wait instead of holding the run.
                dm.ExecutarComando(QStringLiteral("SET lock_timeout = 3000"));
                // The inner handler catches a failed VACUUM so that RESET still runs; otherwise
                // the 3000 ms limit would stay on the session for later statements. VACUUM cannot
                // run inside a transaction, so the caller must not have one open.
                try {
                    dm.ExecutarComando(QStringLiteral("VACUUM FULL %1").arg(identificador(dm, nome)));
                } catch (const ErroBanco& e) {
                    falha = causa(e);
                }
                dm.ExecutarComando(QStringLiteral("RESET lock_timeout"));
            } else {
                // Runs at the first table found and never again, whether it worked or failed:
                // either the flag is set or the cause is no longer empty. With three tables and a
                // locked file, VACUUM is tried once and all three lines give the same cause.
                if (!arquivoCompactado && causaArquivo.isEmpty()) {
                    try {
                        dm.ExecutarComando(QStringLiteral("VACUUM"));
                        arquivoCompactado = true;
                    } catch (const ErroBanco& e) {
                        causaArquivo = causa(e);
                    }
                }
                falha = causaArquivo;
            }
        } catch (const ErroBanco& e) {
            falha = causa(e);
        }
        relatorio << (falha.isEmpty() ? QStringLiteral("Compactada: ") + t
                                      : QStringLiteral("Erro ao compactar: ") + t + QStringLiteral(" (") + falha + QLatin1Char(')'));
    }
    return relatorio;
}

OpcoesRedimensionar OpcoesDeRedimensionamento(int blocoKb)
{
    // The positions of `habilitadas` and the value of `escolhida` are the choices that
    // BytesDoBloco turns into bytes. From 2 KB up the choice made beforehand is the next larger
    // size: 2 KB proposes 1 (4096 bytes), 4 KB proposes 2 (16384) and 16 KB proposes 3 (32768).
    // Any size not listed, such as the 8 KB usual on PostgreSQL, keeps the initial values.
    OpcoesRedimensionar o;
    switch (blocoKb) {
    case 1:
        std::fill(std::begin(o.habilitadas), std::end(o.habilitadas), true);
        break;
    case 2:
        std::fill(std::begin(o.habilitadas), std::end(o.habilitadas), true);
        o.escolhida = 1;
        break;
    case 4:
        o.habilitadas[2] = o.habilitadas[3] = true;
        o.escolhida = 2;
        break;
    case 16:
        o.habilitadas[3] = true;
        o.escolhida = 3;
        break;
    default:
        break;
    }
    return o;
}

int BytesDoBloco(int escolha)
{
    static const int bytes[] = {2048, 4096, 16384, 32768};
    // A choice outside 0 to 3 gives 0, which RedimensionarBase refuses as an invalid size.
    return escolha >= 0 && escolha < 4 ? bytes[escolha] : 0;
}

void RedimensionarBase(TfdmApf& dm, int bytesBloco)
{
    if (postgres(dm))
        throw erroSimples(QStringLiteral("O tamanho de bloco do servidor PostgreSQL é fixado na sua instalação."));
    // SQLite accepts only powers of two from 512 to 65536. A power of two has a single bit set, so
    // it shares none with the number below it: 4096 & 4095 is 0, while 3000 & 2999 is not. The
    // check matters because SQLite ignores an invalid page size without an error.
    if (bytesBloco < 512 || bytesBloco > 65536 || (bytesBloco & (bytesBloco - 1)) != 0)
        throw erroSimples(QStringLiteral("Tamanho de bloco inválido: %1").arg(bytesBloco));
    // On an existing database the new page size is only noted here; the VACUUM that follows
    // rewrites the whole file with it. Both must run on the same connection, in this order and
    // outside a transaction.
    dm.ExecutarComando(QStringLiteral("PRAGMA page_size = %1").arg(bytesBloco));
    dm.ExecutarComando(QStringLiteral("VACUUM"));
}
