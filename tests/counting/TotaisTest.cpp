// Project totals, the detailed count, the indicative and estimated counts, and the characteristics row.

#include "CenarioContagem.h"
#include "CicloVida.h"
#include "ContagensPrevias.h"
#include "ErroContagem.h"
#include "ItensInfluencia.h"
#include "ModuloDados.h"
#include "TotaisProjeto.h"
#include "Utilitarios.h"

#include <tuple>

namespace {

// Exercises the chain that turns rated functions into project totals. Saving a function does not
// refresh the stored totals; the Atualizar and Contagem calls recompute them from the function
// rows and keep them in PONTOS_D or PONTOS_M. GravarItensInfluencia supplies the other half,
// storing fourteen levels and the adjustment factor they give, 0.65 plus a hundredth of their sum.
// The detailed, indicative and estimated counts then combine points and factor and choose a size
// label. Tests check returned results against stored columns, because the two can differ.
class Totais : public CenarioContagem {};

// Category codes. The strings "D" and "M" in the calls are project codes that merely look alike.
const QString D = Codigos::Desenvolvimento;
const QString M = Codigos::Melhoria;

// The Garantir calls create a points row if none exists and otherwise leave it alone, so repeating
// them cannot erase totals or a factor already computed.
TEST_P(Totais, GarantirDuasVezesMantemAPrimeiraLinha)
{
    GarantirPontosDesenvolvimento(dm(), "A", "D");
    EXPECT_EQ(valor("SELECT PONTOS_II FROM PONTOS_D"), "0");
    dm().ExecutarComando("UPDATE PONTOS_D SET FATOR_AJUSTE = 1.2");
    GarantirPontosDesenvolvimento(dm(), "A", "D");
    EXPECT_EQ(contar("PONTOS_D"), 1);
    EXPECT_DOUBLE_EQ(valor("SELECT FATOR_AJUSTE FROM PONTOS_D").toDouble(), 1.2);

    GarantirPontosMelhoria(dm(), "A", "M", "D");
    GarantirPontosMelhoria(dm(), "A", "M2", "NAO_EXISTE");
    PontosMelhoria p;
    ASSERT_TRUE(LerPontosMelhoria(dm(), "A", "M", p));
    // A new enhancement row takes the baseline's factor for both before and after, here 1.2. A
    // baseline without a points row gives 0, as for M2.
    EXPECT_DOUBLE_EQ(p.fatorAntes, 1.2);
    EXPECT_DOUBLE_EQ(p.fatorDepois, 1.2);
    ASSERT_TRUE(LerPontosMelhoria(dm(), "A", "M2", p));
    EXPECT_DOUBLE_EQ(p.fatorAntes, 0);
    dm().ExecutarComando("UPDATE PONTOS_M SET PONTOS_INC_M = 9");
    GarantirPontosMelhoria(dm(), "A", "M", "D");
    EXPECT_EQ(contar("PONTOS_M"), 2);
    // Both rows were set to 9 beforehand; a 9 lost here would mean the repeated call had rewritten
    // its row.
    EXPECT_EQ(contar("PONTOS_M", "PONTOS_INC_M = 9"), 2);
}

// The totals are kept per type, with conversions in their own columns: 17 + 5 + 5 + 6 + 4 + 5 + 4
// = 46.
TEST_P(Totais, DesenvolvimentoPorTipoComConversoes)
{
    criarAplicacao("A");
    criarProjeto("A", "D", D);
    EXPECT_DOUBLE_EQ(ContagemDesenvolvimento(dm(), "A", "D", true), 0);
    incluir(D, "A", "D", "ALI", "Cliente", 1, 10);  // 7
    incluir(D, "A", "D", "ALI", "Pedido", 2, 20);   // 10
    incluir(D, "A", "D", "AIE", "Banco", 1, 10);    // 5
    incluir(D, "A", "D", "AEC", "Legado", 1, 10);   // 5
    incluir(D, "A", "D", "EE", "Incluir", 3, 16);   // 6
    incluir(D, "A", "D", "EEC", "Carga", 2, 10);    // 4
    incluir(D, "A", "D", "SE", "Relatório", 4, 5);  // 5
    incluir(D, "A", "D", "CE", "Consulta", 4, 5);   // 4
    // Same project code in another application does not count here.
    criarAplicacao("B");
    criarProjeto("B", "D", D);
    incluir(D, "B", "D", "ALI", "Outro", 1, 10);

    // Recomputes a single column, 7 + 10 = 17, and leaves the others at their old values until the
    // full count below.
    AtualizarPontosTipoDesenvolvimento(dm(), "A", "D", "ALI");
    PontosDesenvolvimento p;
    LerPontosDesenvolvimento(dm(), "A", "D", p);
    EXPECT_DOUBLE_EQ(p.ali, 17);
    EXPECT_DOUBLE_EQ(p.aie, 0); // not yet recomputed
    // An unknown type is accepted without an error and must not disturb the totals.
    AtualizarPontosTipoDesenvolvimento(dm(), "A", "D", "XYZ");

    EXPECT_DOUBLE_EQ(ContagemDesenvolvimento(dm(), "A", "D", false), 46);
    LerPontosDesenvolvimento(dm(), "A", "D", p);
    const std::pair<const char*, double> esperados[] = {{"ALI", 17}, {"AIE", 5}, {"AEC", 5}, {"EE", 6},
                                                        {"EEC", 4},  {"SE", 5},  {"CE", 4}};
    for (const auto& [tipo, pontos] : esperados)
        EXPECT_DOUBLE_EQ(p.valorTipo(tipo), pontos) << tipo;
    EXPECT_EQ(valor("SELECT PONTOS_II FROM PONTOS_D WHERE CO_APLICATIVO = 'A'"), "0");
    // No characteristics were saved, so the level sum is 0 and the factor is 0.65, giving 29.9.
    EXPECT_NEAR(ContagemDesenvolvimento(dm(), "A", "D", true), 46 * 0.65, 1e-9);
}

// An empty project is a valid input: it yields 0 points, the lowest factor and the label "Sem
// definição" instead of an error.
TEST_P(Totais, DetalhadaDeDesenvolvimento)
{
    criarAplicacao("A");
    criarProjeto("A", "D", D);
    ContagemDetalhada vazia;
    CalcularContagemDetalhada(dm(), "A", "D", D, vazia);
    EXPECT_DOUBLE_EQ(vazia.naoAjustados, 0);
    EXPECT_DOUBLE_EQ(vazia.desenvolvimento.fatorAjuste, 0.65);
    EXPECT_EQ(vazia.tamanho, "Sem definição");

    incluir(D, "A", "D", "ALI", "Cliente", 1, 10);
    ItensInfluencia itens;
    itens.niveis.fill(3);
    GravarItensInfluencia(dm(), "A", "D", itens, D);
    ContagemDetalhada c;
    CalcularContagemDetalhada(dm(), "A", "D", D, c);
    // Fourteen levels of 3 add up to 42, the factor is 0.65 + 0.42 = 1.07, and 7 points become
    // 7.49.
    EXPECT_EQ(c.itens.total(), 42);
    EXPECT_DOUBLE_EQ(c.naoAjustados, 7);
    EXPECT_DOUBLE_EQ(c.desenvolvimento.fatorAjuste, 1.07);
    EXPECT_NEAR(c.ajustados, 7.49, 1e-9);
    EXPECT_EQ(c.tamanho, "Muito Pequeno");
}

// First isolates the weight for each kind of change, then mixes all kinds to check the totals and
// which factor applies to them.
TEST_P(Totais, MelhoriaPorTipoEFatorDePeso)
{
    criarBaseEMelhoria("A");
    EXPECT_DOUBLE_EQ(FatorPesoMelhoria(dm(), "A", "M"), 1); // unchanged copies count nowhere
    EXPECT_DOUBLE_EQ(ContagemMelhoria(dm(), "A", "M", false), 0);
    Funcao f;
    ASSERT_TRUE(LerFuncao(dm(), NaturezaFuncao::Dados, M, "A", "M", 2, f)); // AIE Banco, 7 points
    ExcluirFuncao(dm(), M, f);
    EXPECT_DOUBLE_EQ(FatorPesoMelhoria(dm(), "A", "M"), 4.00);
    // Clears the marks directly in the table so that the next weight is measured with one kind of
    // change present: 4.00 for an exclusion, 2.00 for a change, 1.00 for an inclusion.
    dm().ExecutarComando("UPDATE FUN_TD_M SET MELHORIA = NULL WHERE CO_PROJETO = 'M'");
    ASSERT_TRUE(LerFuncao(dm(), NaturezaFuncao::Transacao, M, "A", "M", 1, f)); // EE Incluir, 3 points
    PrepararAlteracao(f, M);
    SalvarFuncao(dm(), M, f, false);
    EXPECT_DOUBLE_EQ(FatorPesoMelhoria(dm(), "A", "M"), 2.00);
    dm().ExecutarComando("UPDATE FUN_TT_M SET MELHORIA = NULL WHERE CO_PROJETO = 'M'");
    incluir(M, "A", "M", "ALI", "Novo", 1, 10);
    EXPECT_DOUBLE_EQ(FatorPesoMelhoria(dm(), "A", "M"), 1.00);

    // 7 included + 7 conversion (data) + 4 conversion (transactional) + 3 changed + 7 excluded.
    incluir(M, "A", "M", "AEC", "Legado", 3, 30);
    incluir(M, "A", "M", "EEC", "Carga", 2, 10);
    // The earlier change to this function was wiped by the reset above, so it is made again to
    // contribute its 3 points.
    ASSERT_TRUE(LerFuncao(dm(), NaturezaFuncao::Transacao, M, "A", "M", 1, f));
    PrepararAlteracao(f, M);
    SalvarFuncao(dm(), M, f, false);
    ASSERT_TRUE(LerFuncao(dm(), NaturezaFuncao::Dados, M, "A", "M", 2, f));
    ExcluirFuncao(dm(), M, f);
    ItensInfluencia itens;
    itens.niveis.fill(5);
    GravarItensInfluencia(dm(), "A", "M", itens, M); // factor after 1.35; before stays 0.65
    AtualizarPontosTipoMelhoria(dm(), "A", "M", "CONVERSÃO");
    PontosMelhoria p;
    LerPontosMelhoria(dm(), "A", "M", p);
    // Conversions of both natures share one total: 7 from the AEC and 4 from the EEC.
    EXPECT_DOUBLE_EQ(p.conversao, 11);
    EXPECT_DOUBLE_EQ(ContagemMelhoria(dm(), "A", "M", false), 28);
    LerPontosMelhoria(dm(), "A", "M", p);
    EXPECT_DOUBLE_EQ(p.inclusao, 7);
    EXPECT_DOUBLE_EQ(p.alteracao, 3);
    EXPECT_DOUBLE_EQ(p.exclusao, 7);
    // Excluded points use the factor before the enhancement and the rest the factor after it: 7 +
    // 11 + 3 = 21 at 1.35 is 28.35, plus 7 at 0.65 is 4.55, together 32.9.
    EXPECT_NEAR(ContagemMelhoria(dm(), "A", "M", true), 21 * 1.35 + 7 * 0.65, 1e-9);
    ContagemDetalhada c;
    CalcularContagemDetalhada(dm(), "A", "M", M, c);
    EXPECT_NEAR(c.ajustados, 32.9, 1e-9);
    EXPECT_DOUBLE_EQ(c.naoAjustados, 28);
    EXPECT_EQ(c.tamanho, "Muito Pequeno");
    EXPECT_EQ(c.itens.total(), 70);
}

// Holds the size label to the figure the user sees, at the exact edge of a size range.
TEST_P(Totais, TamanhoDaContagemComoExibida)
{
    criarBaseEMelhoria("A"); // baseline EE "Incluir" 3 and SE "Relatório" 5, factor 0.65
    for (int id : {1, 2}) {
        Funcao f;
        ASSERT_TRUE(LerFuncao(dm(), NaturezaFuncao::Transacao, M, "A", "M", id, f));
        ExcluirFuncao(dm(), M, f); // 8 points excluded, at the factor before
    }
    for (int i = 0; i < 8; ++i)
        incluir(M, "A", "M", "ALI", QString("Novo %1").arg(i), 2, 60); // 8 × 15 = 120 points included
    ItensInfluencia itens;
    itens.niveis.fill(1);
    GravarItensInfluencia(dm(), "A", "M", itens, M); // factor after 0.79
    ContagemDetalhada c;
    CalcularContagemDetalhada(dm(), "A", "M", M, c);
    // 120 × 0.79 = 94.8 and 8 × 0.65 = 5.2 make 100. Binary arithmetic may land slightly beside
    // it, so a label chosen from the raw sum could contradict the displayed "100,00", which still
    // belongs to "Muito Pequeno".
    EXPECT_EQ(FormatarExibicao("%8.2n", c.ajustados).trimmed(), "100,00");
    EXPECT_EQ(c.tamanho, "Muito Pequeno");
}

// One level outside 0 to 5 rejects the whole set, and the message names the characteristic at that
// index.
TEST_P(Totais, NivelForaDaEscalaNaoGravaNada)
{
    criarAplicacao("A");
    criarProjeto("A", "D", D);
    ItensInfluencia itens;
    itens.niveis.fill(3);
    GravarItensInfluencia(dm(), "A", "D", itens, D);
    const std::tuple<int, int, const char*> recusados[] = {
        {0, -1, "O nível de \"Comunicação de Dados\" deve estar entre 0 e 5!"},
        {2, 6, "O nível de \"Performance\" deve estar entre 0 e 5!"},
        {13, 100, "O nível de \"Modificação Facilitada\" deve estar entre 0 e 5!"}};
    for (const auto& [indice, nivel, mensagem] : recusados) {
        ItensInfluencia errado;
        // The other levels are valid but differ from the stored 3s, so a write that stopped at the
        // bad level would be noticed when reading back.
        errado.niveis.fill(4);
        errado.niveis[indice] = nivel;
        try {
            GravarItensInfluencia(dm(), "A", "D", errado, D);
            ADD_FAILURE() << nivel;
        } catch (const ErroContagem& e) {
            EXPECT_EQ(e.mensagem(), QString::fromUtf8(mensagem));
        }
    }
    ItensInfluencia lidos;
    ASSERT_TRUE(LerItensInfluencia(dm(), "A", "D", lidos));
    EXPECT_EQ(lidos.niveis, itens.niveis);
    EXPECT_DOUBLE_EQ(valor("SELECT FATOR_AJUSTE FROM PONTOS_D").toDouble(), 1.07);

    // The ends of the scale are levels like any other.
    itens.niveis = {0, 5, 0, 5, 0, 5, 0, 5, 0, 5, 0, 5, 0, 5};
    GravarItensInfluencia(dm(), "A", "D", itens, D);
    // Seven levels of 5 sum to 35, and 0.65 + 0.35 = 1.0.
    EXPECT_DOUBLE_EQ(valor("SELECT FATOR_AJUSTE FROM PONTOS_D").toDouble(), 1.0);
}

// Compares two early counts on the same functions: the indicative one uses data functions only,
// the estimated one uses all types with a fixed value for each.
TEST_P(Totais, ContagensIndicativaEEstimada)
{
    criarAplicacao("A");
    criarProjeto("A", "D", D);
    ContagemPrevia vazia;
    CalcularContagemIndicativa(dm(), "A", "D", vazia);
    EXPECT_DOUBLE_EQ(vazia.naoAjustados, 0);
    EXPECT_EQ(vazia.tamanho, "Sem definição");

    for (int i = 0; i < 3; ++i)
        incluir(D, "A", "D", "ALI", QString("ALI %1").arg(i), 1, 10);
    for (int i = 0; i < 2; ++i)
        incluir(D, "A", "D", "AIE", QString("AIE %1").arg(i), 1, 10);
    ItensInfluencia itens;
    itens.niveis.fill(0);
    // Seven levels of 5 give a factor of exactly 1.00, so adjusted and unadjusted results can be
    // compared directly.
    itens.niveis[0] = 5;
    itens.niveis[1] = 5;
    itens.niveis[2] = 5;
    itens.niveis[3] = 5;
    itens.niveis[4] = 5;
    itens.niveis[5] = 5;
    itens.niveis[6] = 5; // 35: factor 1.00
    GravarItensInfluencia(dm(), "A", "D", itens, D);

    ContagemPrevia indicativa;
    CalcularContagemIndicativa(dm(), "A", "D", indicativa);
    // Each ALI counts 35 and each AIE 15 whatever its own rating: 3 × 35 + 2 × 15 = 135.
    EXPECT_DOUBLE_EQ(indicativa.naoAjustados, 135);
    EXPECT_DOUBLE_EQ(indicativa.ajustados, 135);
    EXPECT_EQ(indicativa.tamanho, "Pequeno");
    EXPECT_DOUBLE_EQ(indicativa.pontos.ali, 105);
    EXPECT_DOUBLE_EQ(indicativa.pontos.aie, 30);

    for (int i = 0; i < 4; ++i)
        incluir(D, "A", "D", "EE", QString("EE %1").arg(i), 1, 1);
    for (int i = 0; i < 2; ++i)
        incluir(D, "A", "D", "SE", QString("SE %1").arg(i), 1, 1);
    incluir(D, "A", "D", "CE", "CE", 1, 1);
    CalcularContagemIndicativa(dm(), "A", "D", indicativa);
    EXPECT_DOUBLE_EQ(indicativa.naoAjustados, 135); // transactional functions do not change it

    ContagemPrevia estimada;
    CalcularContagemEstimada(dm(), "A", "D", estimada);
    // Data functions count as low and transactional ones as average: 3 × 7 + 2 × 5 + 4 × 4 + 2 × 5
    // + 1 × 4 = 61.
    EXPECT_DOUBLE_EQ(estimada.naoAjustados, 61);
    EXPECT_EQ(estimada.quantidades.value("EE"), 4);
    EXPECT_DOUBLE_EQ(estimada.pontos.ee, 16);
    EXPECT_DOUBLE_EQ(estimada.ajustados, 61);
    // The estimated count refreshed every stored total; the indicative count only ALI and AIE.
    PontosDesenvolvimento p;
    LerPontosDesenvolvimento(dm(), "A", "D", p);
    // The stored total keeps the real ratings, 4 × 3 = 12, while the estimate above holds 16 for
    // the same functions. The estimate must not be written over it.
    EXPECT_DOUBLE_EQ(p.ee, 12);

    // A factor of 0.79 rounds the adjusted count to two decimals.
    itens.niveis.fill(1);
    GravarItensInfluencia(dm(), "A", "D", itens, D);
    CalcularContagemEstimada(dm(), "A", "D", estimada);
    EXPECT_DOUBLE_EQ(estimada.ajustados, 48.19);
}

// Results are filled through a reference argument, so the parts computed before an exception
// remain readable by the caller. Returning the result by value would lose them.
TEST_P(Totais, ErroNoCalculoGuardaOQueFoiAlcancado)
{
    criarAplicacao("A");
    criarProjeto("A", "D", D);
    incluir(D, "A", "D", "ALI", "Cliente", 1, 10);
    // Removing this table makes the reading of the characteristics fail, which comes after the
    // points and quantities have been obtained.
    dm().ExecutarComando("DROP TABLE ITEM_INF");
    ContagemDetalhada c;
    EXPECT_THROW(CalcularContagemDetalhada(dm(), "A", "D", D, c), ErroBanco);
    EXPECT_DOUBLE_EQ(c.desenvolvimento.ali, 7); // read before the failure
    EXPECT_DOUBLE_EQ(c.ajustados, 0);
    // The size keeps its initial label because the failure comes before it is chosen.
    EXPECT_EQ(c.tamanho, "Sem definição");
    ContagemPrevia e;
    EXPECT_THROW(CalcularContagemEstimada(dm(), "A", "D", e), ErroBanco);
    EXPECT_EQ(e.quantidades.value("ALI"), 1);
    EXPECT_EQ(e.tamanho, "Sem definição");
}

// Saving the characteristics also updates the factor of the project's points row, and the category
// decides which table and column receive it.
TEST_P(Totais, CaracteristicasGravamFatorPorCategoria)
{
    criarAplicacao("A");
    criarProjeto("A", "D", D);
    ItensInfluencia itens;
    itens.niveis = {5, 5, 5, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; // 20
    itens.interfaceUsuario = "00000000000000011";
    GravarItensInfluencia(dm(), "A", "D", itens, D);
    ItensInfluencia lidos;
    ASSERT_TRUE(LerItensInfluencia(dm(), "A", "D", lidos));
    EXPECT_EQ(lidos.niveis, itens.niveis);
    // The value is kept as text; as a number it would lose its leading zeros.
    EXPECT_EQ(lidos.interfaceUsuario, "00000000000000011");
    EXPECT_DOUBLE_EQ(valor("SELECT FATOR_AJUSTE FROM PONTOS_D").toDouble(), 0.85);
    itens.niveis.fill(5);
    GravarItensInfluencia(dm(), "A", "D", itens, D);
    EXPECT_DOUBLE_EQ(valor("SELECT FATOR_AJUSTE FROM PONTOS_D").toDouble(), 1.35);
    // The second save replaced the project's row instead of adding another.
    EXPECT_EQ(contar("ITEM_INF"), 1);

    // A project without a row gets one inserted; another category writes no factor.
    dm().InserirLinha("PONTOS_M", {"A", "M", 0, 0, 0, 0, 0.7, 0.7});
    dm().InserirLinha("PROJETO", {"A", "M", "Melhoria", M, QDate::currentDate(), QVariant(), "A"});
    GravarItensInfluencia(dm(), "A", "M", itens, M);
    EXPECT_DOUBLE_EQ(valor("SELECT FATOR_AJUSTE_M FROM PONTOS_M").toDouble(), 1.35);
    EXPECT_DOUBLE_EQ(valor("SELECT FATOR_AJUSTE_D FROM PONTOS_M").toDouble(), 0.7);
    GravarFatorAjuste(dm(), "A", "D", 0, "OUTRA");
    EXPECT_DOUBLE_EQ(valor("SELECT FATOR_AJUSTE FROM PONTOS_D").toDouble(), 1.35);

    ExecutarOperacaoCiclo(dm(), OperacaoCiclo::Finalizar, "A", "D", D);
    // Levels of 0 would give 0.65, so the 1.35 still stored at the end shows that the finished
    // project refused the write before touching the factor.
    itens.niveis.fill(0);
    try {
        GravarItensInfluencia(dm(), "A", "D", itens, D);
        FAIL();
    } catch (const ErroContagem& e) {
        EXPECT_EQ(e.mensagem(), "O projeto já foi finalizado!");
    }
    EXPECT_DOUBLE_EQ(valor("SELECT FATOR_AJUSTE FROM PONTOS_D").toDouble(), 1.35);
}

INSTANCIAR_NAS_DUAS_BASES(Totais);

} // namespace
