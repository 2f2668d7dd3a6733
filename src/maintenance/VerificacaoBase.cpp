/*
 * Checks a database against the table catalogue and can rebuild its structure from a generated
 * script. AnalisarBase gathers the location, the missing tables, the two adjustments and the
 * findings of ProblemasIntegridade into one report, adding to a single error count as it goes.
 * ScriptCriacao and DividirScript are two ends of one format: the first writes statements that end
 * in ";" at a line end, the second cuts them apart again for RecriarBase. Both runs carry on after
 * a failed step, so the report covers the whole database. The window gets plain text lines and a
 * count, with no state kept between runs.
 */
#include "VerificacaoBase.h"

#include "EstruturaBase.h"
#include "Global.h"
#include "ModuloDados.h"
#include "Reparo.h"
#include "Utilitarios.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace {

// The store's own words for a refusal, on one line, without the driver's note.
QString mensagemMotor(const QSqlError& e)
{
    QString m = e.databaseText().trimmed();
    // A driver may leave the database text empty, as when the failure arose in the driver itself;
    // the general text then stands in for it.
    if (m.isEmpty())
        m = e.text();
    return m.simplified();
}

} // namespace

QColor CorRelatorio(int erros) { return erros > 0 ? QColor(0, 255, 255) : QColor(255, 251, 240); }

QStringList TabelasEsperadas()
{
    QStringList nomes;
    for (const Tabela& t : Catalogo())
        nomes << t.arquivo;
    // The catalogue has its own order, so the names are sorted here; ignoring case keeps names
    // that differ in capitals from falling into separate blocks.
    std::sort(nomes.begin(), nomes.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return nomes;
}

QString ScriptCriacao(TipoBase base)
{
    QStringList linhas;
    for (const Tabela& t : Catalogo()) {
        linhas << QStringLiteral("CREATE TABLE %1 (").arg(t.nome);
        // The comma goes after each column but the last: with three columns, the lines for i = 0
        // and 1 get one and the line for i = 2 does not, since 2 + 1 is not below 3.
        for (int i = 0; i < t.colunas.size(); ++i)
            linhas << QStringLiteral("  ") + DefinicaoColuna(t, t.colunas.at(i), base)
                    + (i + 1 < t.colunas.size() ? QStringLiteral(",") : QString());
        linhas << QStringLiteral(");");
        linhas << ComandoCriarIndiceChave(t) + QLatin1Char(';');
        linhas << QString();
    }
    // Secondary indexes come in a second pass, after the last table, so each of these statements
    // finds its table already created when the script runs in order.
    for (const Tabela& t : Catalogo())
        for (const QString& c : ComandosCriarIndicesSecundarios(t, base))
            linhas << c + QLatin1Char(';');
    return linhas.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Cuts by lines, not by SQL grammar, and keeps the line breaks as list entries so that the report
// can show a statement as it was written. For example, "CREATE TABLE X (", "  A INT" and ");" give
// one statement of three lines, the last being ")".
QList<QStringList> DividirScript(const QString& script)
{
    QList<QStringList> comandos;
    QStringList atual;
    const QStringList linhas = script.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (const QString& linha : linhas) {
        const qsizetype fim = linha.lastIndexOf(QLatin1Char(';'));
        if (fim >= 0) {
            const QString parte = linha.left(fim);
            // A line with nothing but ";" adds no text of its own, yet still closes the lines
            // gathered so far; when none are pending, no empty statement is produced.
            if (!parte.trimmed().isEmpty())
                atual << parte;
            if (!atual.isEmpty())
                comandos << atual;
            atual.clear();
        } else if (!linha.trimmed().isEmpty()) {
            atual << linha;
        }
    }
    if (!atual.isEmpty())
        comandos << atual;
    return comandos;
}

QString LocalizacaoBase(TfdmApf& dm)
{
    if (dm.tipoBase() == TipoBase::PostgreSQL) {
        const QSqlDatabase db = dm.dbApf();
        QString servidor = db.hostName();
        // Qt reports a negative port when none was set, so the number is shown just for a
        // configured port.
        if (db.port() > 0)
            servidor += QLatin1Char(':') + QString::number(db.port());
        return QStringLiteral("servidor %1, base %2").arg(servidor, db.databaseName());
    }
    return QDir::toNativeSeparators(uGlobal.PastaBaseDados);
}

namespace {
// Runs a query that yields one number. The value travels as text, and text that is empty or not a
// number converts to 0, which the callers read as "nothing found".
qint64 Contar(TfdmApf& dm, const QString& sql, const QVariantList& parametros = {})
{
    QString valor;
    dm.ConsultarValor(sql, valor, parametros);
    return valor.toLongLong();
}

bool IndiceExiste(TfdmApf& dm, const QString& indice)
{
    // Each store lists its indexes in its own system table. Both sides are upper-cased because
    // PostgreSQL folds unquoted names to lower case, and current_schema() keeps an index of the
    // same name in another schema from counting.
    const QString sql = dm.tipoBase() == TipoBase::SQLite
        ? QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND UPPER(name) = UPPER(?)")
        : QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE schemaname = current_schema() AND UPPER(indexname) = UPPER(?)");
    return Contar(dm, sql, {indice}) > 0;
}
} // namespace

QStringList ProblemasIntegridade(TfdmApf& dm)
{
    QStringList problemas;
    if (dm.tipoBase() == TipoBase::SQLite) {
        QSqlQuery q(dm.dbApf());
        // The argument makes SQLite stop after 20 findings, which bounds the report on a badly
        // damaged file. A sound file gives the single row "ok", filtered out below.
        if (!q.exec(QStringLiteral("PRAGMA integrity_check(20)"))) {
            problemas << QStringLiteral("A base de dados está danificada: %1").arg(mensagemMotor(q.lastError()));
            return problemas; // nothing else can be read from it
        }
        while (q.next()) {
            const QString linha = q.value(0).toString();
            if (linha != QLatin1String("ok"))
                problemas << QStringLiteral("Armazenamento danificado: %1").arg(linha.simplified());
        }
    }
    // Tables that do not exist are left out here, since AnalisarBase reports them itself; querying
    // them would only add a second error for the same cause. The pointers refer to catalogue
    // entries, so the catalogue must outlive this list.
    QList<const Tabela*> existentes;
    for (const Tabela& t : Catalogo())
        if (dm.TabelaExiste(t.nome))
            existentes << &t;
    for (const Tabela* t : existentes) {
        // The try block sits inside the loop so that one unreadable table costs one line in the
        // report and the remaining tables are still checked.
        try {
            const QString chave = t->chave.join(QStringLiteral(", "));
            if (!t->chave.isEmpty()) {
                // Counts the distinct keys that repeat, not the rows: if key 7 appears three times
                // and key 9 twice, the inner query gives two rows and the result is 2.
                const qint64 repetidas = Contar(dm, QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM %1 GROUP BY %2 "
                                                                   "HAVING COUNT(*) > 1) r").arg(t->nome, chave));
                if (repetidas > 0)
                    problemas << QStringLiteral("Tabela %1: %2 chave(s) repetida(s) em %3").arg(t->arquivo).arg(repetidas).arg(chave);
                if (!IndiceExiste(dm, t->nomeIndiceChave()))
                    problemas << QStringLiteral("Tabela %1: falta o índice da chave (%2)").arg(t->arquivo, chave);
            }
            for (const Coluna& c : t->colunas) {
                if (c.tipo != TipoColuna::Texto || c.largura <= 0)
                    continue;
                // SQLite does not enforce a declared text width, so longer values can be stored
                // there. LENGTH of a null is null, which fails the comparison, so nulls are not
                // counted.
                const qint64 largos = Contar(dm, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE LENGTH(%2) > ?")
                                                     .arg(t->nome, c.nome), {c.largura});
                if (largos > 0)
                    problemas << QStringLiteral("Tabela %1: %2 valor(es) de %3 com mais de %4 caracteres")
                                     .arg(t->arquivo).arg(largos).arg(c.nome).arg(c.largura);
            }
            // The master of a detail table is the table with the longest key that is a part of the detail's key.
            QList<const Tabela*> mestres;
            for (const Tabela* m : existentes) {
                // A master needs a key strictly shorter than the detail's, which also rules out
                // tables with an equal key. A table without a key thus gets no master at all.
                if (m == t || m->chave.isEmpty() || m->chave.size() >= t->chave.size())
                    continue;
                bool parte = true;
                for (const QString& k : m->chave)
                    parte = parte && t->chave.contains(k, Qt::CaseInsensitive);
                // The masters held so far share one key length, so the first stands for them all.
                // For a detail keyed (A, B, C), a candidate (A) is kept until (A, B) arrives and
                // clears it; (A, C) then ties and joins, and a later (B) is passed over.
                if (!parte || (!mestres.isEmpty() && mestres.first()->chave.size() > m->chave.size()))
                    continue;
                if (!mestres.isEmpty() && mestres.first()->chave.size() < m->chave.size())
                    mestres.clear();
                mestres << m;
            }
            for (const Tabela* mestre : mestres) {
                QStringList iguais;
                // The single arg fills both places, so the join relies on master and detail using
                // the same name for a key column.
                for (const QString& k : mestre->chave)
                    iguais << QStringLiteral("m.%1 = d.%1").arg(k);
                // With more than one master, each is checked separately, so one detail row can
                // appear in several findings. A null in the shared key columns never equals
                // anything, so such a row counts as having no master.
                const qint64 orfas = Contar(dm, QStringLiteral("SELECT COUNT(*) FROM %1 d WHERE NOT EXISTS "
                                                               "(SELECT 1 FROM %2 m WHERE %3)")
                                                    .arg(t->nome, mestre->nome, iguais.join(QStringLiteral(" AND "))));
                if (orfas > 0)
                    problemas << QStringLiteral("Tabela %1: %2 linha(s) sem a linha correspondente em %3")
                                     .arg(t->arquivo).arg(orfas).arg(mestre->arquivo);
            }
        } catch (const ErroBanco& e) {
            problemas << QStringLiteral("Tabela %1: não pôde ser lida (%2)").arg(t->arquivo, e.mensagemComCausa().simplified());
        }
    }
    return problemas;
}

RelatorioVerificacao AnalisarBase(TfdmApf& dm)
{
    RelatorioVerificacao r;
    r.linhas << QStringLiteral("1) LOCALIZAÇÃO DA BASE DE DADOS:") << QStringLiteral("   - ") + LocalizacaoBase(dm)
             << QString();

    r.linhas << QStringLiteral("2) VERIFICAÇÃO DE TABELAS:");
    for (const QString& nome : TabelasEsperadas()) {
        // The lookup result is dereferenced directly; this relies on the names having come from
        // the catalogue through TabelasEsperadas.
        if (dm.TabelaExiste(TabelaCatalogo(nome)->nome)) {
            r.linhas << QStringLiteral("   - OK: Tabela %1 encontrada!").arg(nome);
        } else {
            r.linhas << QStringLiteral("   - Erro: Tabela %1 não encontrada!").arg(nome);
            ++r.erros;
        }
    }
    r.linhas << QStringLiteral("   ! Operação concluída!") << QString();

    r.linhas << QStringLiteral("3) AJUSTE DE TABELAS:");
    for (auto ajuste : {AjustarTabelaEquipe, AjustarTabelaAmbiente}) {
        QString mensagem;
        try {
            mensagem = ajuste(dm);
        } catch (const ErroBanco& e) {
            // the adjustment leaves the table as it was; its failure is reported like the others
            mensagem = QStringLiteral("Erro: ") + e.mensagemComCausa().simplified();
        }
        // The error count depends on the wording: a message returned by an adjustment counts when
        // it contains "Erro:", just like the one built in the catch above. Changing that word in
        // either place changes the total.
        if (mensagem.contains(QLatin1String("Erro:")))
            ++r.erros;
        r.linhas << QStringLiteral("   - OK: ") + mensagem;
    }
    r.linhas << QStringLiteral("   ! Operação concluída!") << QString();

    r.linhas << QStringLiteral("4) INTEGRIDADE DOS DADOS:");
    // Runs after the adjustments, so the data is judged in the layout they leave behind.
    const QStringList problemas = ProblemasIntegridade(dm);
    for (const QString& p : problemas)
        r.linhas << QStringLiteral("   - Erro: ") + p;
    // Each finding counts as one error whatever number of rows it covers: one missing table plus
    // two findings gives 3, even if a finding speaks of 50 rows.
    r.erros += int(problemas.size());
    if (problemas.isEmpty())
        r.linhas << QStringLiteral("   - OK: armazenamento, chaves, larguras e referências conferidos.");
    else
        r.linhas << QStringLiteral("   ! Restaure o último backup (\"Backup / Restore\") ou use \"Reparar Tabelas\" na tabela "
                                   "indicada; faça antes um backup da base atual.");
    r.linhas << QStringLiteral("   ! Operação concluída!") << QString() << TextoProblemasEncontrados(r.erros);
    return r;
}

RelatorioVerificacao RecriarBase(TfdmApf& dm, const QString& script)
{
    RelatorioVerificacao r;
    r.linhas << QStringLiteral("RECRIAÇÃO DE TABELAS:") << QString();
    // Statements name tables of the store, never files: the current folder plays no part.
    for (const QStringList& comando : DividirScript(script)) {
        r.linhas << comando << QString();
        const QString sql = comando.join(QLatin1Char('\n'));
        // The script's own statements, run as written; the refusal is reported in the store's words.
        QSqlQuery q(dm.dbApf());
        if (!q.exec(sql)) {
            const QSqlError erro = q.lastError();
            const bool tabela = sql.trimmed().startsWith(QLatin1String("CREATE TABLE"), Qt::CaseInsensitive);
            // A table, key or index that is already there is kept, not counted as an error.
            if (JaExisteNaBase(TraduzirErro(erro))) {
                r.linhas << QStringLiteral("- %1 %2").arg(tabela ? QStringLiteral("Tabela mantida:") : QStringLiteral("Índice mantido:"),
                                                          mensagemMotor(erro));
            } else {
                ++r.erros;
                // The running total doubles as the number of the error, so the second refusal is
                // listed as "- 2:"; it must be incremented before the line is built.
                r.linhas << QStringLiteral("- %1: %2").arg(r.erros).arg(mensagemMotor(erro));
            }
            r.linhas << QString();
        }
    }
    r.linhas << QStringLiteral("! Operação concluída!") << QString() << TextoProblemasEncontrados(r.erros);
    return r;
}

QString TextoProblemasEncontrados(int problemas)
{
    if (problemas == 0)
        return QStringLiteral("Nenhum problema encontrado.");
    return problemas == 1 ? QStringLiteral("1 problema encontrado.")
                          : QStringLiteral("%1 problemas encontrados.").arg(problemas);
}
