// Project life cycle: suspend, reactivate, finalize, and the application of an enhancement to the baseline.

#include "CenarioContagem.h"
#include "DiaDaAcao.h"
#include "CicloVida.h"
#include "ErroContagem.h"
#include "EstruturaProcessos.h"
#include "Global.h"
#include "ItensInfluencia.h"
#include "ModuloDados.h"
#include "Projetos.h"
#include "TotaisProjeto.h"

#include <functional>
#include <tuple>

namespace {

// Takes whole counting projects through suspension, reactivation and finalization on a test
// database, then reads the tables back to see what was stored. Many tests build a baseline and an
// enhancement, edit the enhancement and finalize it, so that its exclusions, changes and
// inclusions reach the baseline's rows, totals and characteristics. Two levels are exercised:
// AplicarMelhoria, which reports a failed step in its result and keeps the others, and
// ExecutarOperacaoCiclo, which undoes them all when one fails. Both leave their results in the
// database, while the operation also updates the situation in the shared uGlobal, and only when it
// succeeds.
class CicloVida : public CenarioContagem {};

// D and M without quotes are project categories, while "D", "M" and "M2" in quotes are project
// codes: incluir(D, "A", "D", ...) adds a development function to project D of application A.
// Mixing them up still compiles, as both are strings.
const QString D = Codigos::Desenvolvimento;
const QString M = Codigos::Melhoria;

// The rule needs only the operation and the situation letter, so it is checked without a database.
// The nine rows are all pairings of the three operations with A, S and F. Finalizing is the one
// operation open from two situations, A and S.
TEST(CicloVidaRegras, OperacoesOferecidasPorSituacao)
{
    struct Caso {
        OperacaoCiclo operacao;
        const char* situacao;
        // An empty text means that the operation is allowed. The refusals have accents, so they
        // are kept as UTF-8 and converted with fromUtf8 when compared.
        const char* recusa;
    };
    const Caso casos[] = {
        {OperacaoCiclo::Suspender, "A", ""},
        {OperacaoCiclo::Suspender, "S", "O projeto está suspenso!"},
        {OperacaoCiclo::Suspender, "F", "O projeto já foi finalizado!"},
        {OperacaoCiclo::Reativar, "S", ""},
        {OperacaoCiclo::Reativar, "A", "O projeto está ativo!"},
        {OperacaoCiclo::Reativar, "F", "O projeto já foi finalizado!"},
        {OperacaoCiclo::Finalizar, "A", ""},
        {OperacaoCiclo::Finalizar, "S", ""},
        {OperacaoCiclo::Finalizar, "F", "O projeto já foi finalizado!"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(RecusaOperacaoCiclo(c.operacao, c.situacao), QString::fromUtf8(c.recusa)) << c.situacao;
}

// One project goes through A, S, A, S and F. Each call starts from the situation that the call
// before it stored, so the blocks depend on their order.
TEST_P(CicloVida, SuspenderReativarEFinalizarComProgresso)
{
    const DiaDaAcao hoje; // before the action: a run across midnight passes
    criarAplicacao("A");
    criarProjeto("A", "D", D);
    // All three functions get the lowest rating: 7 points for the ALI, 5 for the AEC and 3 for the
    // EEC. The last two are conversion functions, which the finalization removes.
    incluir(D, "A", "D", "ALI", "Cliente", 1, 10);
    incluir(D, "A", "D", "AEC", "Legado", 1, 10);
    incluir(D, "A", "D", "EEC", "Carga", 1, 10);
    QStringList linhas;
    // Holds the list by reference, so after linhas.clear() it contains just the lines of the next
    // operation.
    const auto registro = [&linhas](const QString& l) { linhas << l; };

    ExecutarOperacaoCiclo(dm(), OperacaoCiclo::Suspender, "A", "D", D, registro);
    EXPECT_EQ(linhas, (QStringList{"Suspendendo Projeto...", "Projeto suspenso!"}));
    EXPECT_EQ(SituacaoProjeto(dm(), "A", "D"), "S");
    EXPECT_EQ(uGlobal.SituacaoAtual, "S");
    // A refused operation throws instead of returning a status. The progress listener can be left
    // out, as it is here.
    EXPECT_THROW(ExecutarOperacaoCiclo(dm(), OperacaoCiclo::Suspender, "A", "D", D), ErroContagem);

    linhas.clear();
    ExecutarOperacaoCiclo(dm(), OperacaoCiclo::Reativar, "A", "D", D, registro);
    EXPECT_EQ(linhas, (QStringList{"Reativando Projeto...", "Projeto reativado!"}));
    EXPECT_EQ(SituacaoProjeto(dm(), "A", "D"), "A");

    ExecutarOperacaoCiclo(dm(), OperacaoCiclo::Suspender, "A", "D", D);
    linhas.clear();
    ExecutarOperacaoCiclo(dm(), OperacaoCiclo::Finalizar, "A", "D", D, registro); // directly from suspended
    // Storing the points has to come before removing the conversions: in the opposite order their
    // rows would be gone when the totals are taken, and AEC and EEC would be stored as 0.
    EXPECT_EQ(linhas, (QStringList{"Atualizando Pontos de Desenvolvimento...", "Eliminando Pontos de Conversão...",
                                   "Finalizando projeto...", "Projeto finalizado!"}));
    Projeto p;
    ASSERT_TRUE(LerProjeto(dm(), "A", "D", p));
    EXPECT_EQ(p.situacao, "F");
    EXPECT_TRUE(hoje.contem(p.finalizacao)) << (p.finalizacao).toString().toStdString();
    EXPECT_EQ(uGlobal.SituacaoAtual, "F");
    // The final totals were stored with the conversions, which then left the baseline.
    PontosDesenvolvimento pd;
    LerPontosDesenvolvimento(dm(), "A", "D", pd);
    EXPECT_DOUBLE_EQ(pd.aec, 5);
    EXPECT_DOUBLE_EQ(pd.eec, 3);
    EXPECT_EQ(contar("FUN_TD_D"), 1);
    EXPECT_EQ(contar("FUN_TT_D"), 0);
    // Only the 7 points of Cliente are counted now, although the stored totals still hold the 5
    // and 3 of the conversions.
    EXPECT_DOUBLE_EQ(ContagemDesenvolvimento(dm(), "A", "D", false), 7);
    EXPECT_THROW(ExecutarOperacaoCiclo(dm(), OperacaoCiclo::Reativar, "A", "D", D), ErroContagem);
}

// Makes one exclusion, one change and one inclusion for each nature of function. The baseline
// starts with data 1 and 2 and transactional 1 and 2, and ends with data 1 and Pedido,
// transactional 2 and Consulta. Application B has the same identifiers, so a statement that did
// not filter by application would show up there.
TEST_P(CicloVida, FinalizarMelhoriaReescreveABase)
{
    criarBaseEMelhoria("A");
    criarBaseEMelhoria("B"); // same identifiers in another application
    // Data: exclude "Banco" (2), change "Cliente" (1), include "Pedido"; transactional the same way.
    Funcao f;
    ASSERT_TRUE(LerFuncao(dm(), NaturezaFuncao::Dados, M, "A", "M", 2, f));
    ExcluirFuncao(dm(), M, f);
    ASSERT_TRUE(LerFuncao(dm(), NaturezaFuncao::Dados, M, "A", "M", 1, f));
    // A change takes three calls: LerFuncao loads the enhancement's copy, PrepararAlteracao
    // readies it before its fields are edited, and SalvarFuncao with false updates the row instead
    // of inserting one. The quotes in the new description must arrive in the baseline intact.
    PrepararAlteracao(f, M);
    f.descricao = "Cliente \"Especial\"";
    // With 3 logical records and 30 data items the ALI rises from 7 points to Média, which is 10.
    f.contagem = 3;
    f.itensDados = 30;
    SalvarFuncao(dm(), M, f, false);
    // A single logical record with 60 data items is also Média, so the baseline's ALI total
    // becomes 10 + 10 = 20.
    const Funcao pedido = incluir(M, "A", "M", "ALI", "Pedido", 1, 60);
    ASSERT_TRUE(LerFuncao(dm(), NaturezaFuncao::Transacao, M, "A", "M", 1, f));
    ExcluirFuncao(dm(), M, f);
    ASSERT_TRUE(LerFuncao(dm(), NaturezaFuncao::Transacao, M, "A", "M", 2, f));
    PrepararAlteracao(f, M);
    f.itensDados = 25;
    SalvarFuncao(dm(), M, f, false);
    const Funcao consulta = incluir(M, "A", "M", "CE", "Consulta", 4, 5);
    ItensInfluencia itens;
    // Fourteen levels of 5 add up to 70, which gives the factor 0.65 + 70 / 100 = 1.35 expected in
    // the baseline at the end.
    itens.niveis.fill(5);
    itens.facilidadeMudancas = "11100";
    GravarItensInfluencia(dm(), "A", "M", itens, M);

    // Table and column names go in through arg because SQL cannot bind them as parameters.
    // pontosBase reads a stored total and somaBase adds up the rows behind it; after the
    // finalization the two have to agree for each type.
    const QString pontosBase = "SELECT %1 FROM PONTOS_D WHERE CO_APLICATIVO = 'A' AND CO_PROJETO = 'D'";
    const QString somaBase = "SELECT SUM(PONTOS_FUNCAO) FROM %1 WHERE CO_APLICATIVO = 'A' AND FUNCAO = '%2'";
    EXPECT_DOUBLE_EQ(valor(pontosBase.arg("PONTOS_AIE")).toDouble(), 7) << "the baseline's total before";

    QStringList linhas;
    ExecutarOperacaoCiclo(dm(), OperacaoCiclo::Finalizar, "A", "M", M, [&linhas](const QString& l) { linhas << l; });
    EXPECT_EQ(linhas, (QStringList{"Atualizando Projeto de Desenvolvimento...", "Atualizando Projeto de Melhoria...",
                                   "Projeto finalizado!"}));
    // The stored totals of the baseline are those of its functions now, as a count would find them.
    for (const auto& [coluna, tabela, tipo] : {std::tuple{"PONTOS_ALI", "FUN_TD_D", "ALI"},
                                               std::tuple{"PONTOS_AIE", "FUN_TD_D", "AIE"},
                                               std::tuple{"PONTOS_EE", "FUN_TT_D", "EE"},
                                               std::tuple{"PONTOS_SE", "FUN_TT_D", "SE"},
                                               std::tuple{"PONTOS_CE", "FUN_TT_D", "CE"}})
        EXPECT_DOUBLE_EQ(valor(pontosBase.arg(coluna)).toDouble(), valor(somaBase.arg(tabela, tipo)).toDouble()) << coluna;
    EXPECT_DOUBLE_EQ(valor(pontosBase.arg("PONTOS_ALI")).toDouble(), 20);
    EXPECT_DOUBLE_EQ(valor(pontosBase.arg("PONTOS_AIE")).toDouble(), 0);
    EXPECT_EQ(SituacaoProjeto(dm(), "A", "M"), "F");

    EXPECT_EQ(contar("FUN_TD_D", "CO_APLICATIVO = 'A' AND ID_FTD = 2"), 0);
    EXPECT_EQ(valor("SELECT DESCRICAO FROM FUN_TD_D WHERE CO_APLICATIVO = 'A' AND ID_FTD = 1"), "Cliente \"Especial\"");
    EXPECT_EQ(valor("SELECT COMPLEXIDADE FROM FUN_TD_D WHERE CO_APLICATIVO = 'A' AND ID_FTD = 1"), "Média");
    EXPECT_DOUBLE_EQ(valor("SELECT PONTOS_FUNCAO FROM FUN_TD_D WHERE CO_APLICATIVO = 'A' AND ID_FTD = 1").toDouble(), 10);
    EXPECT_EQ(valor("SELECT REG_LOGICOS FROM FUN_TD_D WHERE CO_APLICATIVO = 'A' AND ID_FTD = 1"), "3");
    EXPECT_EQ(valor("SELECT FUNCAO FROM FUN_TD_D WHERE CO_APLICATIVO = 'A' AND ID_FTD = 1"), "ALI");
    // The added row has the enhancement's identifier and the development project's code.
    EXPECT_EQ(valor("SELECT CO_PROJETO FROM FUN_TD_D WHERE CO_APLICATIVO = 'A' AND ID_FTD = ?", {pedido.id}), "D");
    EXPECT_EQ(valor("SELECT DESCRICAO FROM FUN_TD_D WHERE CO_APLICATIVO = 'A' AND ID_FTD = ?", {pedido.id}), "Pedido");
    EXPECT_EQ(contar("FUN_TD_D", "CO_APLICATIVO = 'A'"), 2);
    EXPECT_EQ(contar("FUN_TT_D", "CO_APLICATIVO = 'A' AND ID_FTT = 1"), 0);
    EXPECT_EQ(valor("SELECT ITENS_DADOS FROM FUN_TT_D WHERE CO_APLICATIVO = 'A' AND ID_FTT = 2"), "25");
    EXPECT_EQ(valor("SELECT FUNCAO FROM FUN_TT_D WHERE CO_APLICATIVO = 'A' AND ID_FTT = ?", {consulta.id}), "CE");
    EXPECT_EQ(contar("FUN_TT_D", "CO_APLICATIVO = 'A'"), 2);

    // Characteristics and factor follow the enhancement.
    ItensInfluencia base;
    ASSERT_TRUE(LerItensInfluencia(dm(), "A", "D", base));
    EXPECT_EQ(base.niveis, itens.niveis);
    EXPECT_EQ(base.facilidadeMudancas, "11100");
    PontosDesenvolvimento pd;
    LerPontosDesenvolvimento(dm(), "A", "D", pd);
    EXPECT_DOUBLE_EQ(pd.fatorAjuste, 1.35);

    // The other application's baseline is untouched.
    EXPECT_EQ(contar("FUN_TD_D", "CO_APLICATIVO = 'B'"), 2);
    EXPECT_EQ(valor("SELECT DESCRICAO FROM FUN_TD_D WHERE CO_APLICATIVO = 'B' AND ID_FTD = 1"), "Cliente");
    LerPontosDesenvolvimento(dm(), "B", "D", pd);
    // B keeps 0.65, the factor of fourteen levels at zero, so the new factor was written for
    // application A alone.
    EXPECT_DOUBLE_EQ(pd.fatorAjuste, 0.65);
}

// Conversion functions can be entered in an enhancement but stay behind when it is finalized: M
// gains an AEC and an EEC, and the baseline still has two data and two transactional rows.
TEST_P(CicloVida, ConversoesNuncaChegamABase)
{
    criarBaseEMelhoria("A");
    incluir(M, "A", "M", "AEC", "Legado", 1, 10);
    incluir(M, "A", "M", "EEC", "Carga", 1, 10);
    finalizar("A", "M", M);
    EXPECT_EQ(contar("FUN_TD_D"), 2);
    EXPECT_EQ(contar("FUN_TT_D"), 2);
    EXPECT_EQ(contar("FUN_TD_D", "DESCRICAO = 'Legado'") + contar("FUN_TT_D", "DESCRICAO = 'Carga'"), 0);
    // Unchanged copies are not applied either: the baseline rows keep their values.
    EXPECT_EQ(valor("SELECT DESCRICAO FROM FUN_TD_D WHERE ID_FTD = 2"), "Banco");
}

// Calls AplicarMelhoria directly, without the operation around it. Each step succeeds or fails as
// a unit, and a failure appears only in the returned list, so the work of the other steps stays in
// the baseline.
TEST_P(CicloVida, PassoQueFalhaFicaComoEstavaEOProximoRoda)
{
    criarBaseEMelhoria("A");
    // Two inclusions, of which only Nova B will collide. If Nova A were found in the baseline
    // afterwards, step 3 would have been left half done.
    const Funcao a = incluir(M, "A", "M", "ALI", "Nova A", 1, 1);
    const Funcao b = incluir(M, "A", "M", "ALI", "Nova B", 1, 1);
    // Someone already took b's identifier in the baseline: step 3 (data inclusions) fails on its key.
    dm().InserirLinha("FUN_TD_D", {b.id, "A", "D", "AIE", "Intrusa", 1, 1, "Baixa", 5.0});
    Funcao f;
    ASSERT_TRUE(LerFuncao(dm(), NaturezaFuncao::Dados, M, "A", "M", 1, f));
    ExcluirFuncao(dm(), M, f);
    // Along with the exclusion of data 1 and the new characteristics, this gives the other steps
    // something to do, so that their effect can be told apart from that of step 3.
    const Funcao t = incluir(M, "A", "M", "SE", "Saída nova", 1, 1);
    ItensInfluencia itens;
    itens.niveis.fill(1);
    GravarItensInfluencia(dm(), "A", "M", itens, M);

    const QStringList falhas = AplicarMelhoria(dm(), "A", "M", "D");
    ASSERT_EQ(falhas.size(), 1);
    // Only the step number is compared here; the next test also checks the reason, a duplicate
    // record.
    EXPECT_TRUE(falhas.first().startsWith("Passo 3: ")) << falhas.first().toStdString();
    // Step 3 left the baseline as it was: neither inclusion is there, the intruder is untouched.
    EXPECT_EQ(contar("FUN_TD_D", "ID_FTD = ?", {a.id}), 0);
    EXPECT_EQ(valor("SELECT DESCRICAO FROM FUN_TD_D WHERE ID_FTD = ?", {b.id}), "Intrusa");
    // The steps before and after it ran.
    EXPECT_EQ(contar("FUN_TD_D", "ID_FTD = 1"), 0);
    EXPECT_EQ(contar("FUN_TT_D", "ID_FTT = ?", {t.id}), 1);
    PontosDesenvolvimento pd;
    LerPontosDesenvolvimento(dm(), "A", "D", pd);
    // Fourteen levels of 1 give 0.65 + 14 / 100 = 0.79.
    EXPECT_DOUBLE_EQ(pd.fatorAjuste, 0.79);
    EXPECT_EQ(valor("SELECT COMUNICACAO_DADOS FROM ITEM_INF WHERE CO_PROJETO = 'D'"), "1");
}

// Repeats the collision, now through the whole operation. The failed step becomes an ErroContagem
// carrying that step's text, and the baseline, the situation of M and uGlobal must look as if
// nothing had been started. Once the intruding row is deleted the same finalization succeeds, so a
// failed attempt leaves nothing behind that blocks a second one.
TEST_P(CicloVida, PassoQueFalhaEncerraAFinalizacaoSemMudarNada)
{
    criarBaseEMelhoria("A");
    const Funcao nova = incluir(M, "A", "M", "ALI", "Nova", 1, 1);
    Funcao banco;
    ASSERT_TRUE(LerFuncao(dm(), NaturezaFuncao::Dados, M, "A", "M", 2, banco));
    ExcluirFuncao(dm(), M, banco);
    ItensInfluencia itens;
    itens.niveis.fill(1);
    GravarItensInfluencia(dm(), "A", "M", itens, M);
    // Someone took the new function's identifier in the baseline: step 3 (data inclusions) fails on its key.
    dm().InserirLinha("FUN_TD_D", {nova.id, "A", "D", "AIE", "Intrusa", 1, 1, "Baixa", 5.0});
    // Gives the shared situation a known value, so that the comparison after the exception shows
    // whether the failed operation wrote F into it.
    uGlobal.SituacaoAtual = "A";
    QStringList linhas;
    try {
        ExecutarOperacaoCiclo(dm(), OperacaoCiclo::Finalizar, "A", "M", M, [&linhas](const QString& l) { linhas << l; });
        // FAIL returns from the test, so the checks after the try block are reached only when the
        // expected exception was thrown.
        FAIL() << "finalized although a step failed";
    } catch (const ErroContagem& e) {
        EXPECT_TRUE(e.mensagem().contains("Passo 3: Registro duplicado!")) << e.mensagem().toStdString();
    }
    // The line about the enhancement project is missing because the failure came while the
    // baseline was being updated.
    EXPECT_EQ(linhas, QStringList{"Atualizando Projeto de Desenvolvimento..."});
    EXPECT_EQ(SituacaoProjeto(dm(), "A", "M"), "A");
    EXPECT_EQ(uGlobal.SituacaoAtual, "A");
    // The steps that had succeeded were undone with it.
    EXPECT_EQ(valor("SELECT DESCRICAO FROM FUN_TD_D WHERE ID_FTD = 2"), "Banco");
    EXPECT_EQ(valor("SELECT DESCRICAO FROM FUN_TD_D WHERE ID_FTD = ?", {nova.id}), "Intrusa");
    EXPECT_EQ(valor("SELECT COMUNICACAO_DADOS FROM ITEM_INF WHERE CO_PROJETO = 'D'"), "0");
    PontosDesenvolvimento pd;
    LerPontosDesenvolvimento(dm(), "A", "D", pd);
    EXPECT_DOUBLE_EQ(pd.fatorAjuste, 0.65);

    // Mended, the same project is finalized with every step.
    dm().ExecutarComando("DELETE FROM FUN_TD_D WHERE DESCRICAO = 'Intrusa'");
    finalizar("A", "M", M);
    EXPECT_EQ(SituacaoProjeto(dm(), "A", "M"), "F");
    // The exclusion of Banco, undone in the first attempt, is applied this time.
    EXPECT_EQ(contar("FUN_TD_D", "ID_FTD = 2"), 0);
    EXPECT_EQ(valor("SELECT DESCRICAO FROM FUN_TD_D WHERE ID_FTD = ?", {nova.id}), "Nova");
    LerPontosDesenvolvimento(dm(), "A", "D", pd);
    EXPECT_DOUBLE_EQ(pd.fatorAjuste, 0.79);
}

// ESTR_TT_D ties a transactional function to a data function by their identifiers. Removing a
// function has to remove its links as well, because the identifiers are handed out again: a link
// left over from Carga would turn up on Envio, which receives the same number.
TEST_P(CicloVida, LigacoesSaemComAsFuncoesQueAFinalizacaoRemove)
{
    using namespace EstruturaProcessos;
    criarAplicacao("A");
    criarProjeto("A", "D", D);
    const Funcao cliente = incluir(D, "A", "D", "ALI", "Cliente", 1, 10);
    const Funcao incluirCliente = incluir(D, "A", "D", "EE", "Incluir", 1, 5);
    const Funcao legado = incluir(D, "A", "D", "AEC", "Legado", 1, 10);
    const Funcao carga = incluir(D, "A", "D", "EEC", "Carga", 1, 10);
    // One link for each case: the transactional side is a conversion, the data side is a
    // conversion, and neither side is.
    IncluirLigacao(dm(), D, {carga.id, "A", "D", cliente.id, "Lê", {}});
    IncluirLigacao(dm(), D, {incluirCliente.id, "A", "D", legado.id, "Lê", {}});
    IncluirLigacao(dm(), D, {incluirCliente.id, "A", "D", cliente.id, "Grava", {}});
    finalizar("A", "D", D);
    // Only the link between the two functions that stay in the baseline is left.
    EXPECT_EQ(contar("ESTR_TT_D"), 1);
    EXPECT_EQ(contar("ESTR_TT_D", "ID_FTT = ? AND ID_FTD = ?", {incluirCliente.id, cliente.id}), 1);

    // An enhancement's inclusions receive the freed identifiers and bring no link with them; its exclusion takes
    // the baseline function's links away.
    criarProjeto("A", "M", M);
    const Funcao envio = incluir(M, "A", "M", "EE", "Envio", 1, 5);
    const Funcao pedido = incluir(M, "A", "M", "ALI", "Pedido", 1, 10);
    // Carga and Legado had the last numbers of their tables, so the next inclusions take exactly
    // those. Without this reuse, the later check for leftover links would prove little.
    EXPECT_EQ(envio.id, carga.id);
    EXPECT_EQ(pedido.id, legado.id);
    Funcao f;
    ASSERT_TRUE(LerFuncao(dm(), NaturezaFuncao::Transacao, M, "A", "M", incluirCliente.id, f));
    ExcluirFuncao(dm(), M, f);
    finalizar("A", "M", M);
    EXPECT_EQ(valor("SELECT DESCRICAO FROM FUN_TT_D WHERE CO_APLICATIVO = 'A' AND ID_FTT = ?", {envio.id}), "Envio");
    // The remaining link joined Incluir to Cliente. Excluding Incluir is enough to remove it, even
    // though Cliente stays.
    EXPECT_EQ(contar("ESTR_TT_D"), 0);
}

// A new identifier has to be above those of the baseline, not just those of the enhancement rows.
// After M is deleted, the enhancement tables hold only M2's copies 1 and 2 for this application.
// Numbering from those alone would give Fatura an identifier that Pedido already has in the
// baseline, and finalizing M2 would fail on the duplicate key.
TEST_P(CicloVida, InclusaoDeMelhoriaNuncaReusaIdentificadorDaBase)
{
    criarBaseEMelhoria("A"); // baseline data 1 and 2, transactional 1 and 2
    // Created before M is finalized, so M2 has copies of the original functions but none of M's
    // inclusions.
    criarProjeto("A", "M2", M);
    const Funcao pedido = incluir(M, "A", "M", "ALI", "Pedido", 1, 10);
    const Funcao consulta = incluir(M, "A", "M", "CE", "Consulta", 1, 1);
    finalizar("A", "M", M);
    // Deleting the finalized enhancement empties its rows; its inclusions stay in the baseline.
    ExcluirProjeto(dm(), "A", "M");
    const Funcao fatura = incluir(M, "A", "M2", "ALI", "Fatura", 1, 10);
    const Funcao envio = incluir(M, "A", "M2", "EE", "Envio", 1, 1);
    EXPECT_EQ(fatura.id, pedido.id + 1);
    EXPECT_EQ(envio.id, consulta.id + 1);

    finalizar("A", "M2", M);
    EXPECT_EQ(SituacaoProjeto(dm(), "A", "M2"), "F");
    const std::tuple<const char*, const char*, int, const char*> esperados[] = {
        {"FUN_TD_D", "ID_FTD", pedido.id, "Pedido"},   {"FUN_TD_D", "ID_FTD", fatura.id, "Fatura"},
        {"FUN_TT_D", "ID_FTT", consulta.id, "Consulta"}, {"FUN_TT_D", "ID_FTT", envio.id, "Envio"}};
    for (const auto& [tabela, coluna, id, descricao] : esperados)
        EXPECT_EQ(valor(QString("SELECT DESCRICAO FROM %1 WHERE CO_APLICATIVO = 'A' AND %2 = ?").arg(tabela, coluna), {id}),
                  descricao);
    // Two original rows, one from M and one from M2; the transactional table adds up the same way.
    EXPECT_EQ(contar("FUN_TD_D", "CO_APLICATIVO = 'A'"), 4);
    EXPECT_EQ(contar("FUN_TT_D", "CO_APLICATIVO = 'A'"), 4);
}

// The caller's copy says development and active; the stored rows say enhancement, or finalized.
TEST_P(CicloVida, LinhaGravadaDecideCategoriaESituacao)
{
    criarBaseEMelhoria("A"); // "D" finalized, "M" an active enhancement
    // Both globals are wrong for M, and D is also passed as the category to the saves below. If
    // either were believed, the new function would land in FUN_TD_D as a development function.
    uGlobal.SituacaoAtual = "A";
    uGlobal.CategoriaAtual = D;
    Funcao nova = NovaFuncao(NaturezaFuncao::Dados, D, "A", "M", "ALI");
    nova.descricao = "Pedido";
    nova.contagem = 1;
    nova.itensDados = 10;
    SalvarFuncao(dm(), D, nova, true);
    // SalvarFuncao writes back into nova: the kind INCLUSÃO, although nova was prepared for the
    // development category, and the identifier that the next query uses.
    EXPECT_EQ(nova.melhoria, "INCLUSÃO");
    EXPECT_EQ(contar("FUN_TD_M", "CO_PROJETO = 'M' AND ID_FTD = ? AND MELHORIA = ?", {nova.id, "INCLUSÃO"}), 1);
    EXPECT_EQ(contar("FUN_TD_D", "CO_PROJETO = 'M'"), 0);
    ItensInfluencia itens;
    itens.niveis.fill(2);
    GravarItensInfluencia(dm(), "A", "M", itens, D);
    PontosMelhoria pm;
    LerPontosMelhoria(dm(), "A", "M", pm);
    // Fourteen levels of 2 give 0.65 + 28 / 100 = 0.93, the factor that the finalization then
    // carries to the baseline.
    EXPECT_DOUBLE_EQ(pm.fatorDepois, 0.93);

    QStringList linhas;
    ExecutarOperacaoCiclo(dm(), OperacaoCiclo::Finalizar, "A", "M", D, [&linhas](const QString& l) { linhas << l; });
    // These are the progress lines of an enhancement, so the stored category chose the path and
    // not the D in the call.
    EXPECT_EQ(linhas, (QStringList{"Atualizando Projeto de Desenvolvimento...", "Atualizando Projeto de Melhoria...",
                                   "Projeto finalizado!"}));
    EXPECT_EQ(valor("SELECT DESCRICAO FROM FUN_TD_D WHERE CO_PROJETO = 'D' AND ID_FTD = ?", {nova.id}), "Pedido");
    PontosDesenvolvimento pd;
    LerPontosDesenvolvimento(dm(), "A", "D", pd);
    EXPECT_DOUBLE_EQ(pd.fatorAjuste, 0.93);

    // Both projects are finalized now; the caller still believes "A".
    Funcao base;
    ASSERT_TRUE(LerFuncao(dm(), NaturezaFuncao::Dados, D, "A", "D", 1, base));
    Funcao outra = NovaFuncao(NaturezaFuncao::Dados, D, "A", "D", "ALI");
    outra.descricao = "Recusada";
    // Each lambda has a type of its own, so std::function lets them share one array. They cover
    // the three operations, both kinds of save, an exclusion and the characteristics.
    const std::function<void()> tentativas[] = {
        [&] { ExecutarOperacaoCiclo(dm(), OperacaoCiclo::Suspender, "A", "D", D); },
        [&] { ExecutarOperacaoCiclo(dm(), OperacaoCiclo::Reativar, "A", "M", D); },
        [&] { ExecutarOperacaoCiclo(dm(), OperacaoCiclo::Finalizar, "A", "D", D); },
        [&] { SalvarFuncao(dm(), D, outra, true); },
        [&] { SalvarFuncao(dm(), D, base, false); },
        [&] { ExcluirFuncao(dm(), D, base); },
        [&] { GravarItensInfluencia(dm(), "A", "M", itens, D); },
    };
    for (const auto& tentativa : tentativas) {
        // Set again for each attempt, because the one before may have changed it and each has to
        // start from the wrong belief.
        uGlobal.SituacaoAtual = "A";
        try {
            tentativa();
            // ADD_FAILURE lets the loop go on, so one accepted attempt does not hide the result of
            // the others.
            ADD_FAILURE() << "accepted on a finalized project";
        } catch (const ErroContagem& e) {
            EXPECT_EQ(e.mensagem(), "O projeto já foi finalizado!");
        }
    }
    EXPECT_EQ(SituacaoProjeto(dm(), "A", "D") + SituacaoProjeto(dm(), "A", "M"), "FF");
    // Cliente, Banco and Pedido: neither the refused insertion nor the refused exclusion changed
    // the baseline.
    EXPECT_EQ(contar("FUN_TD_D", "CO_APLICATIVO = 'A'"), 3);
}

// An enhancement copies the baseline's functions when it is created, and finalizing another
// enhancement does not refresh them. M2 therefore keeps the old description after M has changed it
// in the baseline.
TEST_P(CicloVida, DuasMelhoriasDaMesmaBase)
{
    criarBaseEMelhoria("A");
    criarProjeto("A", "M2", M);
    EXPECT_EQ(contar("FUN_TD_M", "CO_PROJETO = 'M2' AND ID_FTD IN (1, 2)"), 2);
    Funcao f;
    ASSERT_TRUE(LerFuncao(dm(), NaturezaFuncao::Dados, M, "A", "M", 1, f));
    PrepararAlteracao(f, M);
    f.descricao = "Cliente alterado";
    SalvarFuncao(dm(), M, f, false);
    finalizar("A", "M", M);
    EXPECT_EQ(valor("SELECT DESCRICAO FROM FUN_TD_D WHERE ID_FTD = 1"), "Cliente alterado");
    EXPECT_EQ(valor("SELECT DESCRICAO FROM FUN_TD_M WHERE ID_FTD = 1 AND CO_PROJETO = 'M2'"), "Cliente");
}

// A copy from a project without a characteristics row must still create one for N, with levels at
// zero and the flag strings filled with zeros instead of empty. The second half checks removals by
// resource and by user.
TEST_P(CicloVida, CopiasSemLinhaDeCaracteristicasEEliminacoesAuxiliares)
{
    criarAplicacao("A");
    CopiarItensInfluencia(dm(), "A", "N", "SEM_BASE");
    ItensInfluencia itens;
    ASSERT_TRUE(LerItensInfluencia(dm(), "A", "N", itens));
    EXPECT_EQ(itens.total(), 0);
    EXPECT_EQ(itens.interfaceUsuario, "00000000000000000");
    EXPECT_EQ(itens.facilidadeOperacional, "000000");

    dm().InserirLinha("EQUIPE", {"A", "P", 7, 1});
    dm().InserirLinha("EQUIPE", {"A", "P", 8, 1});
    dm().InserirLinha("GRUPO", {"A", "P", 3, "Análise"});
    dm().InserirLinha("GRUPO", {"A", "Q", 3, "Liderança"});
    dm().InserirLinha("GRUPO", {"A", "Q", 4, "Análise"});
    EliminarEquipeRecurso(dm(), 7);
    // User 3 belongs to groups in both P and Q, and both rows have to go.
    EliminarGruposUsuario(dm(), 3);
    EXPECT_EQ(valor("SELECT CO_RECURSO FROM EQUIPE"), "8");
    EXPECT_EQ(valor("SELECT CO_USUARIO FROM GRUPO"), "4");
    // The reads above compare one value each; this count shows that no other row is left in either
    // table.
    EXPECT_EQ(contar("EQUIPE") + contar("GRUPO"), 2);
}

// The block is built differently for each database. SQLite's ALTER TABLE has long lacked ADD
// CONSTRAINT, so a trigger raises the error there. The other database gets a CHECK, which can be
// added because M is still active and so satisfies it.
TEST_P(CicloVida, FinalizacaoQueFalhaNaoMudaNada)
{
    criarBaseEMelhoria("A");
    incluir(M, "A", "M", "ALI", "Nova", 1, 1);
    // The project row refuses the finalization: the whole finalization is undone.
    dm().ExecutarComando(dm().tipoBase() == TipoBase::SQLite
                             ? "CREATE TRIGGER TRAVA BEFORE UPDATE ON PROJETO WHEN NEW.CO_PROJETO = 'M' AND "
                               "NEW.SITUACAO = 'F' BEGIN SELECT RAISE(ABORT, 'travado'); END"
                             : "ALTER TABLE PROJETO ADD CONSTRAINT TRAVA CHECK (CO_PROJETO <> 'M' OR SITUACAO <> 'F')");
    uGlobal.SituacaoAtual = "A";
    // The refusal comes from the database itself, so it arrives as ErroBanco and not as the
    // ErroContagem of a counting rule.
    EXPECT_THROW(finalizar("A", "M", M), ErroBanco);
    EXPECT_EQ(contar("FUN_TD_D", "DESCRICAO = 'Nova'"), 0);
    EXPECT_EQ(SituacaoProjeto(dm(), "A", "M"), "A");
    EXPECT_EQ(uGlobal.SituacaoAtual, "A");
}

// With the development project deleted, the enhancement has nothing to be applied to. Finalization
// must refuse and leave M active; otherwise M would be closed and its inclusions would never reach
// a baseline.
TEST_P(CicloVida, MelhoriaSemBaseNaoFinaliza)
{
    criarBaseEMelhoria("A");
    incluir(M, "A", "M", "ALI", "Nova", 1, 1);
    ExcluirProjeto(dm(), "A", "D");
    try {
        finalizar("A", "M", M);
        FAIL();
    } catch (const ErroContagem& e) {
        EXPECT_EQ(e.mensagem(), "Não existe projeto de desenvolvimento para a aplicação!");
    }
    EXPECT_EQ(contar("FUN_TD_D"), 0);
    EXPECT_EQ(SituacaoProjeto(dm(), "A", "M"), "A");
}

// TEST_P only defines the tests; this instantiation supplies the databases they run on. A new
// TEST_P on the fixture is picked up by it, and without it none of them would run.
INSTANCIAR_NAS_DUAS_BASES(CicloVida);

} // namespace
