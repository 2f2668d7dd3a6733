/*
 * Runs the cached row set against a real database: rows come in through a select, are edited in
 * memory and go back as inserts, updates or deletes. The fixture seeds two rows, hands the set its
 * update definition from the catalogue and opens it; the tests then compare the set's state with
 * counts taken straight from the table. Two write paths are covered: salvarEdicao writes the open
 * edit at once, while postar collects changes that aplicar sends together. Both must roll back
 * whole on failure and keep what the user typed. The plain TEST cases at either end check display
 * text and generated SQL without a database.
 */
#include "BaseDeTeste.h"
#include "ConjuntoCache.h"
#include "ConjuntosCompartilhados.h"
#include "FiltroPesquisa.h"
#include "ModuloDados.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// The select is ordered by key, so each test starts with CONTAB at row 0 and FOLHA at row 1, and
// the tests address the rows by these indexes.
class ConjuntoCacheTeste : public TesteBase {
protected:
    void SetUp() override
    {
        TesteBase::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the
        // seeding below would still run.
        if (IsSkipped())
            return;
        // CONTAB carries a date and two nulls and FOLHA three nulls, so the later comparisons with
        // old values meet both filled and null columns.
        dm().InserirLinha(QStringLiteral("APLICATI"), {QStringLiteral("CONTAB"), QStringLiteral("Contabilidade"),
                                                       QStringLiteral("Maria"), QVariant(), QVariant(), QDate(2006, 3, 5)});
        dm().InserirLinha(QStringLiteral("APLICATI"), {QStringLiteral("FOLHA"), QStringLiteral("Folha"),
                                                       QStringLiteral("João"), QVariant(), QVariant(), QVariant()});
        const DefinicaoConjunto* d = ConjuntoCompartilhado(QStringLiteral("qryAplicativo"));
        conjunto.definirAtualizacao(d->atualizacao, d->tabelas);
        // The catalogue entry supplies both halves, the select that fills the set and the
        // definition it writes back with. The order by is added here because the row indexes used
        // by the tests depend on it.
        conjunto.abrir(dm(), d->selecao + QStringLiteral(" order by CO_APLICATIVO"));
    }

    // Asks the table itself and not the set, so a test sees what was stored rather than what is
    // cached. The condition is pasted into the statement, with its values bound to the question
    // marks in order; the default condition counts the whole table.
    int contar(const QString& condicao = QStringLiteral("1 = 1"), const QVariantList& valores = {})
    {
        QString n;
        dm().ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM APLICATI WHERE ") + condicao, n, valores);
        return n.toInt();
    }

    // Needs an edit already opened by incluir or alterar, since the values go to the row being
    // edited. The other three columns are left untouched.
    void preencher(const QString& codigo, const QString& nome)
    {
        conjunto.definirValor(QStringLiteral("CO_APLICATIVO"), codigo);
        conjunto.definirValor(QStringLiteral("NO_APLICATIVO"), nome);
        conjunto.definirValor(QStringLiteral("NO_USUARIO"), QStringLiteral("Ana"));
    }

    // The framework builds a new fixture object for each test, so no open edit or pending change
    // carries over from one test to the next.
    ConjuntoCache conjunto;
};

TEST(TextoExibicao, InteirosComSeparadorDeMilhar)
{
    ColunaConjunto inteiro;
    inteiro.tipo = TipoColuna::Inteiro;
    // 999 and 1000 sit on either side of the first separator, and -25000 checks that the sign does
    // not disturb the grouping. A number held as text is grouped like a number, and a null shows
    // as empty text rather than 0.
    const std::pair<QVariant, const char*> casos[] = {
        {0, "0"}, {7, "7"}, {999, "999"}, {1000, "1.000"}, {1234567, "1.234.567"}, {-25000, "-25.000"},
        {QVariant(QStringLiteral("12000")), "12.000"}, {QVariant(), ""}};
    for (const auto& [valor, texto] : casos)
        EXPECT_EQ(TextoExibicao(inteiro, valor), QString::fromLatin1(texto)) << valor.toString().toStdString();
}

// The set also serves as a table model: column 5 is typed as a date, so the seeded QDate(2006, 3,
// 5) is displayed as 05/03/2006, and the headers show the titles instead of the column names.
TEST_P(ConjuntoCacheTeste, ColunasDoCatalogoComTiposETitulos)
{
    ASSERT_EQ(conjunto.quantidadeColunas(), 6);
    EXPECT_EQ(conjunto.coluna(0).nome, QStringLiteral("CO_APLICATIVO"));
    EXPECT_EQ(conjunto.coluna(0).titulo, QStringLiteral("Cód. Aplicação"));
    EXPECT_EQ(conjunto.coluna(5).tipo, TipoColuna::Data);
    EXPECT_EQ(conjunto.rowCount(), 2);
    EXPECT_EQ(conjunto.data(conjunto.index(0, 5)).toString(), QStringLiteral("05/03/2006"));
    EXPECT_EQ(conjunto.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome Aplicação"));
}

TEST_P(ConjuntoCacheTeste, InclusaoAlteracaoEExclusaoGravamPelosComandos)
{
    conjunto.incluir();
    preencher(QStringLiteral("RH"), QStringLiteral("Recursos"));
    conjunto.salvarEdicao(dm());
    EXPECT_FALSE(conjunto.temPendencias());
    EXPECT_EQ(contar(QStringLiteral("CO_APLICATIVO = ? AND NO_APLICATIVO = ?"), {QStringLiteral("RH"), QStringLiteral("Recursos")}), 1);

    // The modify finds the row by its old key even when the key itself changes.
    conjunto.alterar(0);
    conjunto.definirValor(QStringLiteral("CO_APLICATIVO"), QStringLiteral("CONT2"));
    conjunto.salvarEdicao(dm());
    EXPECT_EQ(contar(QStringLiteral("CO_APLICATIVO = ?"), {QStringLiteral("CONTAB")}), 0);
    // NO_USUARIO was not edited, so finding Maria under the new key shows that the stored row was
    // updated and kept its other columns.
    EXPECT_EQ(contar(QStringLiteral("CO_APLICATIVO = ? AND NO_USUARIO = ?"), {QStringLiteral("CONT2"), QStringLiteral("Maria")}), 1);

    // Row 1 is still FOLHA, because the insert went to the end and the changed key did not re-sort
    // the cache. The delete is written at once, with no postar or aplicar, leaving CONT2 and RH in
    // both the set and the table.
    conjunto.excluir(dm(), 1);
    EXPECT_EQ(contar(QStringLiteral("CO_APLICATIVO = ?"), {QStringLiteral("FOLHA")}), 0);
    EXPECT_EQ(conjunto.rowCount(), 2);
    EXPECT_EQ(contar(), 2);
}

TEST_P(ConjuntoCacheTeste, ChaveDuplicadaDesfazTudoEMantemAEdicao)
{
    conjunto.incluir();
    preencher(QStringLiteral("FOLHA"), QStringLiteral("Outra folha"));
    bool antesRodou = false;
    try {
        // The callback runs inside the save's transaction and ahead of the row's own insert: if it
        // came later, the duplicate key would throw first and antesRodou would stay false. Its
        // insert into PONTOS_D must vanish together with the refused row.
        conjunto.salvarEdicao(dm(), [&] {
            antesRodou = true;
            dm().ExecutarComando(QStringLiteral("INSERT INTO PONTOS_D (CO_APLICATIVO, CO_PROJETO) VALUES (?, ?)"),
                                 {QStringLiteral("FOLHA"), QStringLiteral("P1")});
        });
        FAIL() << "a chave duplicada foi aceita";
    } catch (const ErroBanco& e) {
        EXPECT_EQ(e.codigo(), ErroChaveDuplicada);
        EXPECT_EQ(e.mensagem(), QStringLiteral("Registro duplicado!"));
    }
    EXPECT_TRUE(antesRodou);
    QString n;
    dm().ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM PONTOS_D"), n);
    EXPECT_EQ(n, QStringLiteral("0")) << "the work done inside the same transaction must roll back";
    EXPECT_EQ(contar(), 2);
    // The rollback concerns the database only. The edit stays open as an inclusion with the typed
    // name, and it does not count as a pending change, so the user can correct the key and save
    // again.
    EXPECT_EQ(conjunto.edicao(), ConjuntoCache::Edicao::Inclusao);
    EXPECT_EQ(conjunto.valorEditado(QStringLiteral("NO_APLICATIVO")).toString(), QStringLiteral("Outra folha"));
    EXPECT_FALSE(conjunto.temPendencias());

    // Corrected, the same edit saves.
    conjunto.definirValor(QStringLiteral("CO_APLICATIVO"), QStringLiteral("FOLHA2"));
    conjunto.salvarEdicao(dm());
    EXPECT_EQ(contar(), 3);
    EXPECT_EQ(conjunto.edicao(), ConjuntoCache::Edicao::Nenhuma);
}

TEST_P(ConjuntoCacheTeste, PendenciasAplicadasNumaSoTransacao)
{
    conjunto.incluir();
    preencher(QStringLiteral("A1"), QStringLiteral("Um"));
    // postar ends the edit without writing, which lets a second inclusion start. The clash of
    // CONTAB with the seeded row therefore shows up only when aplicar reaches the database.
    conjunto.postar();
    conjunto.incluir();
    preencher(QStringLiteral("CONTAB"), QStringLiteral("Repetida"));
    conjunto.postar();
    EXPECT_TRUE(conjunto.temPendencias());
    EXPECT_THROW(conjunto.aplicar(dm()), ErroBanco);
    EXPECT_EQ(contar(), 2) << "the first insert must not stay when the second fails";
    EXPECT_TRUE(conjunto.temPendencias());
    // The failed apply keeps the posted rows for another attempt. Discarding them takes both added
    // rows out of the set and leaves the 2 that were read.
    conjunto.descartarPendencias();
    EXPECT_FALSE(conjunto.temPendencias());
    EXPECT_EQ(conjunto.rowCount(), 2);
}

// An inclusion adds its row to the set at once, so cancelling must remove it. A change is visible
// through valor() while it is being typed, so cancelling must bring back the value that was read.
TEST_P(ConjuntoCacheTeste, CancelarInclusaoRemoveALinhaEAlteracaoVolta)
{
    conjunto.incluir();
    EXPECT_EQ(conjunto.rowCount(), 3);
    conjunto.cancelarEdicao();
    EXPECT_EQ(conjunto.rowCount(), 2);
    conjunto.alterar(1);
    conjunto.definirValor(QStringLiteral("NO_APLICATIVO"), QStringLiteral("Mudou"));
    EXPECT_EQ(conjunto.valor(1, QStringLiteral("NO_APLICATIVO")).toString(), QStringLiteral("Mudou"));
    conjunto.cancelarEdicao();
    EXPECT_EQ(conjunto.valor(1, QStringLiteral("NO_APLICATIVO")).toString(), QStringLiteral("Folha"));
    EXPECT_FALSE(conjunto.temPendencias());
}

TEST_P(ConjuntoCacheTeste, ExclusaoQueFalhaMantemALinha)
{
    // The id is taken before the attempt, so finding it at row 0 afterwards shows that the same
    // row kept its place, which the row count alone would not.
    const qint64 id = conjunto.idLinha(0);
    // The thrown error stands for a foreign key refusal, so the test needs no dependent rows.
    // excluir must let it pass to the caller and may drop the row from the set only after the
    // delete has succeeded.
    EXPECT_THROW(conjunto.excluir(dm(), 0, [] { throw ErroBanco(ErroIntegridadeReferencial, QStringLiteral("787"),
                                                                QStringLiteral("Integridade referencial violada!"), {}); }),
                 ErroBanco);
    EXPECT_EQ(conjunto.linhaDoId(id), 0);
    EXPECT_EQ(conjunto.rowCount(), 2);
    EXPECT_FALSE(conjunto.temPendencias());
    EXPECT_EQ(contar(), 2);
}

TEST_P(ConjuntoCacheTeste, FiltroDaPesquisaComValoresVinculados)
{
    dm().InserirLinha(QStringLiteral("AMBIENTE"), {7, QStringLiteral("Java"), 12.5, 0.08, 0});
    dm().InserirLinha(QStringLiteral("AMBIENTE"), {8, QStringLiteral("Cobol"), 10.0, 0.1, 0});
    // Each case goes from typed text to matched rows. "abil" finds Contabilidade despite the
    // capital letters used in the search, "12,5" becomes 12.5 and finds the Java row, and the text
    // with the quote is compared as plain data and matches nothing.
    struct Caso {
        const char* conjunto;
        ColunaPesquisa coluna;
        const char* digitado;
        int linhas;
    } casos[] = {
        {"qryAplicativo", {QStringLiteral("NO_APLICATIVO"), TipoColuna::Texto}, "abil", 1},
        {"qryAplicativo", {QStringLiteral("NO_APLICATIVO"), TipoColuna::Texto}, "o'; drop table APLICATI; --", 0},
        {"qryAplicativo", {QStringLiteral("DT_REGISTRO"), TipoColuna::Data}, "05/03/2006", 1},
        {"qryAmbiente", {QStringLiteral("ESFORCO"), TipoColuna::Numero}, "12,5", 1},
        {"qryAmbiente", {QStringLiteral("CO_AMBIENTE"), TipoColuna::Inteiro}, "8", 1},
    };
    for (const Caso& c : casos) {
        const DefinicaoConjunto* d = ConjuntoCompartilhado(QLatin1String(c.conjunto));
        ASSERT_NE(d, nullptr) << c.conjunto;
        // The key's first column is read below, which needs a list that is not empty.
        ASSERT_FALSE(d->atualizacao.chave.isEmpty()) << c.conjunto;
        FiltroPesquisa f;
        // Every seeded row has a key, so this starting clause removes none of them and the row
        // count depends on the searched condition alone.
        f.definirFiltro(QStringLiteral(" where %1 is not null ").arg(d->atualizacao.chave.first()));
        ASSERT_EQ(f.aplicar(c.coluna, QString::fromUtf8(c.digitado)), FiltroPesquisa::Resultado::Aplicada) << c.digitado;
        ConjuntoCache lista;
        lista.definirAtualizacao(d->atualizacao, d->tabelas);
        lista.abrir(dm(), d->selecao + f.texto(), f.valores());
        EXPECT_EQ(lista.rowCount(), c.linhas) << c.digitado;
    }
    // Both rows are still there, so the typed "drop table" was compared as a value and not run.
    EXPECT_EQ(contar(), 2);
}

// Another workstation writes the same table through a connection of its own between our read and our save.
TEST_P(ConjuntoCacheTeste, LinhaMudadaPorOutroUsuarioNaoEhSobrescrita)
{
    enum class Nosso { Alterar, Excluir };
    // Each case pairs a statement of the other workstation with our own action on the same row, 0
    // for CONTAB and 1 for FOLHA. Together they cover a column we do not edit, a null gaining a
    // value, a value becoming null, a vanished row, and a row changed before we delete it.
    struct Caso {
        const char* nome;
        const char* outro; ///< statement of the other workstation (values bound below)
        QVariantList valores;
        Nosso nosso;
        int linha;
    } casos[] = {
        {"outra coluna alterada", "UPDATE APLICATI SET NO_USUARIO = ? WHERE CO_APLICATIVO = ?", {QStringLiteral("Pedro"), QStringLiteral("CONTAB")}, Nosso::Alterar, 0},
        {"nulo passou a ter valor", "UPDATE APLICATI SET TELEFONES = ? WHERE CO_APLICATIVO = ?", {QStringLiteral("555"), QStringLiteral("FOLHA")}, Nosso::Alterar, 1},
        {"data apagada", "UPDATE APLICATI SET DT_REGISTRO = NULL WHERE CO_APLICATIVO = ?", {QStringLiteral("CONTAB")}, Nosso::Alterar, 0},
        {"linha excluída", "DELETE FROM APLICATI WHERE CO_APLICATIVO = ?", {QStringLiteral("FOLHA")}, Nosso::Alterar, 1},
        {"exclusão de linha alterada", "UPDATE APLICATI SET NO_APLICATIVO = ? WHERE CO_APLICATIVO = ?", {QStringLiteral("Contábil"), QStringLiteral("CONTAB")}, Nosso::Excluir, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The previous case left the other workstation's change in the table, so the rows are
        // seeded anew. The set is reopened before the other connection writes, so that it holds
        // values that are out of date by the time we save.
        dm().ExecutarComando(QStringLiteral("DELETE FROM APLICATI"));
        dm().InserirLinha(QStringLiteral("APLICATI"), {QStringLiteral("CONTAB"), QStringLiteral("Contabilidade"),
                                                       QStringLiteral("Maria"), QVariant(), QVariant(), QDate(2006, 3, 5)});
        dm().InserirLinha(QStringLiteral("APLICATI"), {QStringLiteral("FOLHA"), QStringLiteral("Folha"),
                                                       QStringLiteral("João"), QVariant(), QVariant(), QVariant()});
        conjunto.abrir(dm(), ConjuntoCompartilhado(QStringLiteral("qryAplicativo"))->selecao
                                 + QStringLiteral(" order by CO_APLICATIVO"));
        {
            // The inner block destroys the query and the connection handle before removeDatabase
            // is called, because Qt requires that nothing still uses a connection when it is
            // removed.
            QSqlDatabase outra = base_.segundaConexao(QStringLiteral("outra_estacao"));
            ASSERT_TRUE(outra.isOpen()) << outra.lastError().text().toStdString();
            QSqlQuery q(outra);
            ASSERT_TRUE(q.prepare(QLatin1String(c.outro)));
            for (const QVariant& v : c.valores)
                q.addBindValue(v);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
            q.finish();
            outra.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("outra_estacao"));
        // The key is read from the cache, since the row may already be gone from the table. The
        // count before our attempt is 0 for the deleted FOLHA and 1 in the other cases, and a
        // refused write must leave it the same.
        const QString codigo = conjunto.valor(c.linha, QStringLiteral("CO_APLICATIVO")).toString();
        const int antes = contar(QStringLiteral("CO_APLICATIVO = ?"), {codigo});
        try {
            if (c.nosso == Nosso::Alterar) {
                conjunto.alterar(c.linha);
                conjunto.definirValor(QStringLiteral("NO_APLICATIVO"), QStringLiteral("Nossa mudança"));
                conjunto.salvarEdicao(dm());
            } else {
                conjunto.excluir(dm(), c.linha);
            }
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "a linha de outro usuário foi sobrescrita";
        } catch (const ErroBanco& e) {
            EXPECT_EQ(e.codigo(), ErroRegistroAlterado);
            EXPECT_EQ(e.mensagem(), MensagemRegistroAlterado);
        }
        EXPECT_EQ(contar(QStringLiteral("NO_APLICATIVO = ?"), {QStringLiteral("Nossa mudança")}), 0);
        EXPECT_EQ(contar(QStringLiteral("CO_APLICATIVO = ?"), {codigo}), antes) << "nothing deleted";
        EXPECT_EQ(conjunto.rowCount(), 2);
        if (c.nosso == Nosso::Alterar) {
            EXPECT_EQ(conjunto.edicao(), ConjuntoCache::Edicao::Alteracao) << "the window stays in edit";
            EXPECT_EQ(conjunto.valorEditado(QStringLiteral("NO_APLICATIVO")).toString(), QStringLiteral("Nossa mudança"));
            // Closes the edit that the refusal left open, because the next case opens the same set
            // again.
            conjunto.cancelarEdicao();
        }
    }
}

TEST_P(ConjuntoCacheTeste, SemConcorrenciaAsGravacoesSeguidasPassam)
{
    // Nulls, dates and an emptied text compare equal to what was stored, save after save, and a refused row in a
    // batch rolls the whole apply back.
    for (int vez = 0; vez < 2; ++vez) {
        // Each save must also refresh the old values kept for comparison. In the second round row
        // 1 is checked against "Folha 0" and the date stored by the first; with stale values the
        // set would take its own save for someone else's change.
        conjunto.alterar(1);
        conjunto.definirValor(QStringLiteral("NO_APLICATIVO"), QStringLiteral("Folha %1").arg(vez));
        conjunto.definirValor(QStringLiteral("NO_USUARIO"), QString());
        conjunto.definirValor(QStringLiteral("DT_REGISTRO"), QDate(2020, 1, 2 + vez));
        ASSERT_NO_THROW(conjunto.salvarEdicao(dm())) << vez;
        conjunto.alterar(0);
        // The first round fills E_MAIL of row 0 and the second empties it. The emptied text must
        // be stored as null, so the count of nulls goes from 1, row 1 alone, to 2.
        conjunto.definirValor(QStringLiteral("E_MAIL"), vez ? QString() : QStringLiteral("m@x.br"));
        ASSERT_NO_THROW(conjunto.salvarEdicao(dm())) << vez;
        EXPECT_EQ(contar(QStringLiteral("E_MAIL = ?"), {QStringLiteral("m@x.br")}), vez ? 0 : 1) << vez;
        EXPECT_EQ(contar(QStringLiteral("E_MAIL IS NULL")), vez ? 2 : 1) << vez;
    }
    EXPECT_EQ(contar(QStringLiteral("NO_APLICATIVO = ? AND NO_USUARIO IS NULL"), {QStringLiteral("Folha 1")}), 1);

    conjunto.alterar(0);
    conjunto.definirValor(QStringLiteral("NO_APLICATIVO"), QStringLiteral("Primeira"));
    conjunto.postar();
    conjunto.alterar(1);
    conjunto.definirValor(QStringLiteral("NO_APLICATIVO"), QStringLiteral("Segunda"));
    conjunto.postar();
    // This goes to the table behind the set's back: the set still holds a null NO_USUARIO for
    // FOLHA, as saved above, while the table now has "Outro". The change to row 1 is refused, and
    // the one to row 0, valid by itself, must be undone with it.
    dm().ExecutarComando(QStringLiteral("UPDATE APLICATI SET NO_USUARIO = ? WHERE CO_APLICATIVO = ?"),
                         {QStringLiteral("Outro"), QStringLiteral("FOLHA")});
    EXPECT_THROW(conjunto.aplicar(dm()), ErroBanco);
    EXPECT_EQ(contar(QStringLiteral("NO_APLICATIVO = ?"), {QStringLiteral("Primeira")}), 0) << "the batch rolls back";
    EXPECT_TRUE(conjunto.temPendencias());
}

TEST_P(ConjuntoCacheTeste, NumerosLidosEGravadosDeVoltaNaoParecemAlterados)
{
    // Values with no short decimal form must compare equal to themselves after the round trip through the driver.
    dm().InserirLinha(QStringLiteral("AMBIENTE"), {1, QStringLiteral("Java"), 1.0 / 3.0, 0.1 + 0.2, 0});
    dm().InserirLinha(QStringLiteral("AMBIENTE"), {2, QStringLiteral("Cobol"), 1e-17, 123456789.123456789, 0});
    ConjuntoCache ambientes;
    const DefinicaoConjunto* d = ConjuntoCompartilhado(QStringLiteral("qryAmbiente"));
    ambientes.definirAtualizacao(d->atualizacao, d->tabelas);
    ambientes.abrir(dm(), d->selecao + QStringLiteral(" order by CO_AMBIENTE"));
    for (int linha : {0, 1}) {
        ambientes.alterar(linha);
        // Only the description is edited, so a refusal here would come from the untouched numbers
        // failing to match their own stored values. Comparing through text rounded to six digits,
        // for example, would turn 123456789.123456789 into 1.23457e+08.
        ambientes.definirValor(QStringLiteral("DESCRICAO"), QStringLiteral("Outra %1").arg(linha));
        EXPECT_NO_THROW(ambientes.salvarEdicao(dm())) << linha;
    }
    QString n;
    dm().ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM AMBIENTE WHERE DESCRICAO LIKE ?"), n, {QStringLiteral("Outra%")});
    EXPECT_EQ(n, QStringLiteral("2"));
}

// The TEST_P cases run only through this instantiation; the TEST below needs none.
INSTANCIAR_NAS_DUAS_BASES(ConjuntoCacheTeste);

// The commands are compared as exact text because values are bound by position: a column that
// moved in the text without its value would receive the wrong one.
TEST(ConjuntosCompartilhados, ComandosDeAtualizacaoDoCatalogo)
{
    const DefinicaoConjunto* projeto = ConjuntoCompartilhado(QStringLiteral("qryProjeto"));
    ASSERT_NE(projeto, nullptr);
    // The key has two columns and both must be in the where clause; with CO_APLICATIVO alone the
    // delete would take every project that shares it.
    EXPECT_EQ(projeto->atualizacao.comandoExcluir(),
              QStringLiteral("DELETE FROM PROJETO WHERE CO_APLICATIVO = ? AND CO_PROJETO = ?"));
    EXPECT_EQ(projeto->atualizacao.comandoInserir(),
              QStringLiteral("INSERT INTO PROJETO (CO_APLICATIVO, CO_PROJETO, TITULO, CATEGORIA, DT_CRIACAO, "
                             "DT_FINALIZACAO, SITUACAO) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    const DefinicaoConjunto* grupo = ConjuntoCompartilhado(QStringLiteral("qryGrupo"));
    ASSERT_NE(grupo, nullptr);
    // PAPEL is the only column outside the key, so it alone is set, and its value is bound before
    // the three key values.
    EXPECT_EQ(grupo->atualizacao.comandoModificar(),
              QStringLiteral("UPDATE GRUPO SET PAPEL = ? WHERE CO_APLICATIVO = ? AND CO_PROJETO = ? AND CO_USUARIO = ?"));
    const DefinicaoConjunto* usuario = ConjuntoCompartilhado(QStringLiteral("qryUsuario"));
    ASSERT_NE(usuario, nullptr);
    EXPECT_FALSE(usuario->atualizacao.colunasAlteradas.contains(QStringLiteral("CO_USUARIO")));
    // Old values compared after the key: texts with empty equal to null, other columns null-safely per store.
    const ConferenciaOriginais sqlite{TipoBase::SQLite, {QStringLiteral("PAPEL"), QStringLiteral("N")}, {QStringLiteral("PAPEL")}};
    // PAPEL is in both lists, so it is compared as text, with null and empty made equal by
    // COALESCE. N is only in the first and gets IS, which in SQLite also matches null with null,
    // where = would not be true. The old values are bound last, after the new value and the key.
    EXPECT_EQ(grupo->atualizacao.comandoModificar(sqlite),
              QStringLiteral("UPDATE GRUPO SET PAPEL = ? WHERE CO_APLICATIVO = ? AND CO_PROJETO = ? AND CO_USUARIO = ? "
                             "AND COALESCE(PAPEL, '') = COALESCE(?, '') AND N IS ?"));
    // PostgreSQL does not accept a bound value after IS, so the same null-safe comparison is
    // written as IS NOT DISTINCT FROM.
    const ConferenciaOriginais pg{TipoBase::PostgreSQL, {QStringLiteral("N")}, {}};
    EXPECT_EQ(projeto->atualizacao.comandoExcluir(pg),
              QStringLiteral("DELETE FROM PROJETO WHERE CO_APLICATIVO = ? AND CO_PROJETO = ? AND N IS NOT DISTINCT FROM ?"));
    // This number has to change together with the catalogue whenever an entry is added or removed.
    EXPECT_EQ(ConjuntosCompartilhados().size(), 16);
    // An unknown name gives a null pointer, so a caller must check the result before using it.
    EXPECT_EQ(ConjuntoCompartilhado(QStringLiteral("qryNada")), nullptr);
}

} // namespace
