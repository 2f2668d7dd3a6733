// The counting rules as tables of cases, the examples of the rules included.

#include "ItensInfluencia.h"
#include "RegrasContagem.h"
#include "Utilitarios.h"

#include <gtest/gtest.h>

namespace {

// Checks the counting arithmetic on plain values: complexity and points of single functions,
// adjustment factors, project totals, size classes, early-count weights and influence levels
// derived from check boxes. Cases sit on both sides of each tested limit, so a shifted limit shows
// up as a particular failing case. Function evaluations are parameterised through CasoAvaliacao,
// while the other tables are looped over inside their tests and print their input on failure. For
// check boxes, strings of marks become lists that feed the level functions, and the last test
// sends a computed text back through the same path.
struct CasoAvaliacao {
    const char* tipo;
    int primeiro, itens;
    const char* complexidade;
    const char* pontos;
};

// GoogleTest finds this operator in the type's namespace and uses it to print the parameter, so a
// failure reads "ALI(1,50)" instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const CasoAvaliacao& c)
{
    return os << c.tipo << '(' << c.primeiro << ',' << c.itens << ')';
}

class Avaliar : public ::testing::TestWithParam<CasoAvaliacao> {};

TEST_P(Avaliar, ComplexidadeEPontosDaMesmaCelula)
{
    const CasoAvaliacao& c = GetParam();
    NaturezaFuncao natureza;
    // An assertion rather than an expectation, because natureza has no initial value and is used
    // in the next call.
    ASSERT_TRUE(NaturezaDoTipo(QString::fromUtf8(c.tipo), natureza));
    const Avaliacao a = AvaliarFuncao(natureza, QString::fromUtf8(c.tipo), c.primeiro, c.itens);
    EXPECT_EQ(a.complexidade, QString::fromUtf8(c.complexidade));
    EXPECT_EQ(a.pontos, QString::fromUtf8(c.pontos));
    // The points exist as text and as a number, and the two must agree: "7" has to give 7.0.
    EXPECT_DOUBLE_EQ(a.valorPontos(), QString::fromUtf8(c.pontos).toDouble());
}

// The pairs straddle the limits: ALI(1,50) is in the middle column and stays "Baixa", ALI(1,51)
// moves to the last and becomes "Média". Zero rows count as the highest band for data functions
// but as the lowest for transactions, so ALI(0,19) is "Média" while EE(0,0) is "Baixa". Negative
// counts fall into the last band: EE(-1,4) is evaluated like EE(3,4).
INSTANTIATE_TEST_SUITE_P(
    Casos, Avaliar,
    ::testing::Values(
        // Data functions: rows 1 | 2-5 | 0, 6+ or negative; columns 0-19 | 20-50 | 51+ or negative.
        CasoAvaliacao{"ALI", 1, 50, "Baixa", "7"}, CasoAvaliacao{"ALI", 1, 51, "Média", "10"},
        CasoAvaliacao{"ALI", 5, 19, "Baixa", "7"}, CasoAvaliacao{"ALI", 6, 19, "Média", "10"},
        CasoAvaliacao{"ALI", 0, 19, "Média", "10"}, CasoAvaliacao{"ALI", 0, 10, "Média", "10"},
        CasoAvaliacao{"ALI", 2, 20, "Média", "10"}, CasoAvaliacao{"ALI", 5, 51, "Alta", "15"},
        CasoAvaliacao{"ALI", 6, 20, "Alta", "15"}, CasoAvaliacao{"ALI", 1, 0, "Baixa", "7"},
        CasoAvaliacao{"ALI", -1, 0, "Média", "10"}, CasoAvaliacao{"ALI", 1, -1, "Média", "10"},
        CasoAvaliacao{"ALI", -3, -3, "Alta", "15"},
        CasoAvaliacao{"AIE", 1, 10, "Baixa", "5"}, CasoAvaliacao{"AIE", 3, 30, "Média", "7"},
        CasoAvaliacao{"AIE", 7, 60, "Alta", "10"}, CasoAvaliacao{"AEC", 3, 30, "Média", "7"},
        CasoAvaliacao{"AEC", 1, 5, "Baixa", "5"},
        // External inputs: rows 0-1 | 2 | 3+; columns 0-4 | 5-15 | 16+.
        CasoAvaliacao{"EE", 1, 15, "Baixa", "3"}, CasoAvaliacao{"EE", 1, 16, "Média", "4"},
        CasoAvaliacao{"EE", 2, 4, "Baixa", "3"}, CasoAvaliacao{"EE", 3, 5, "Alta", "6"},
        CasoAvaliacao{"EE", 0, 0, "Baixa", "3"}, CasoAvaliacao{"EE", 2, 10, "Média", "4"},
        CasoAvaliacao{"EE", 3, 4, "Média", "4"}, CasoAvaliacao{"EE", -1, 4, "Média", "4"},
        CasoAvaliacao{"EE", 0, -2, "Média", "4"},
        CasoAvaliacao{"EEC", 1, 15, "Baixa", "3"}, CasoAvaliacao{"EEC", 1, 16, "Média", "4"},
        CasoAvaliacao{"EEC", 2, 10, "Média", "4"}, CasoAvaliacao{"EEC", 3, 5, "Alta", "6"},
        // Outputs and inquiries: rows 0-1 | 2-3 | 4+; columns 0-5 | 6-19 | 20+.
        CasoAvaliacao{"SE", 3, 5, "Baixa", "4"}, CasoAvaliacao{"SE", 4, 5, "Média", "5"},
        CasoAvaliacao{"SE", 2, 20, "Alta", "7"}, CasoAvaliacao{"SE", 1, 19, "Baixa", "4"},
        CasoAvaliacao{"SE", 1, 20, "Média", "5"}, CasoAvaliacao{"SE", 2, 6, "Média", "5"},
        CasoAvaliacao{"CE", 3, 5, "Baixa", "3"}, CasoAvaliacao{"CE", 4, 5, "Média", "4"},
        CasoAvaliacao{"CE", 2, 20, "Alta", "6"}, CasoAvaliacao{"CE", -1, -1, "Alta", "6"}));

TEST(Avaliacao, DespachoPorCodigo)
{
    EXPECT_EQ(AvaliarFuncaoDados("ALI", 1, 10), AvaliarALI(1, 10));
    // AEC has no table of its own and shares that of AIE, just as EEC shares that of EE.
    EXPECT_EQ(AvaliarFuncaoDados("AEC", 3, 30), AvaliarAIE(3, 30));
    EXPECT_EQ(AvaliarFuncaoTransacao("EEC", 2, 10), AvaliarEE(2, 10));
    EXPECT_EQ(AvaliarFuncaoTransacao("SE", 4, 5), AvaliarSE(4, 5));
    EXPECT_EQ(AvaliarFuncaoTransacao("CE", 4, 5), AvaliarCE(4, 5));
    // "EE" is a valid code, but for transactions, so the data dispatcher must not know it; "ali"
    // shows that case matters. An unknown code gives empty texts rather than an error.
    for (const char* desconhecido : {"XYZ", "", "ali", "EE"}) {
        const Avaliacao a = AvaliarFuncaoDados(desconhecido, 1, 1);
        EXPECT_TRUE(a.complexidade.isEmpty()) << desconhecido;
        EXPECT_TRUE(a.pontos.isEmpty()) << desconhecido;
    }
    EXPECT_FALSE(AvaliarFuncaoTransacao("ALI", 1, 1).valida());
    EXPECT_FALSE(AvaliarFuncaoTransacao("S", 1, 1).valida());
    NaturezaFuncao n;
    EXPECT_FALSE(NaturezaDoTipo("XX", n));
    EXPECT_TRUE(NaturezaDoTipo("EEC", n));
    EXPECT_EQ(n, NaturezaFuncao::Transacao);
}

TEST(Avaliacao, ListasDeTiposEmOrdem)
{
    // List equality includes the position, so moving an entry fails here too.
    EXPECT_EQ(TiposFuncaoDados(), (QStringList{"ALI", "AIE", "AEC"}));
    EXPECT_EQ(TiposFuncaoTransacao(), (QStringList{"EE", "EEC", "SE", "CE"}));
    EXPECT_EQ(TiposMelhoria(), (QStringList{"ALTERAÇÃO", "EXCLUSÃO", "INCLUSÃO", "CONVERSÃO"}));
}

TEST(FatorDeAjuste, TabelaDeTotais)
{
    // The factor is 0.65 plus one hundredth for each point of influence: a total of 37 gives 0.65
    // + 0.37 = 1.02. Totals 0 and 70 are the two ends of the table.
    const std::pair<int, double> casos[] = {{0, 0.65}, {70, 1.35}, {37, 1.02}, {42, 1.07}, {20, 0.85}, {1, 0.66},
                                            {14, 0.79}, {69, 1.34}};
    for (const auto& [total, fator] : casos)
        EXPECT_DOUBLE_EQ(FatorAjuste(total), fator) << total;
}

TEST(Contagens, DesenvolvimentoIncluiConversoes)
{
    PontosDesenvolvimento p;
    p.ali = 7;
    p.aie = 5;
    p.aec = 7;
    p.ee = 3;
    p.eec = 4;
    p.se = 4;
    p.ce = 3;
    p.fatorAjuste = 1.07;
    // The sum 7 + 5 + 7 + 3 + 4 + 4 + 3 includes the conversion types aec and eec. Leaving those
    // out would give 22.
    EXPECT_DOUBLE_EQ(NaoAjustadosDesenvolvimento(p), 33);
    // 33 × 1.07 = 35.31; a tolerance is used because the binary product need not equal the decimal
    // literal.
    EXPECT_NEAR(AjustadosDesenvolvimento(p), 35.31, 1e-9);
    PontosDesenvolvimento umALI;
    umALI.ali = 7;
    umALI.fatorAjuste = 1.07;
    EXPECT_NEAR(AjustadosDesenvolvimento(umALI), 7.49, 1e-9);
    EXPECT_EQ(ClasseTamanho(AjustadosDesenvolvimento(umALI)), "Muito Pequeno");
    // A structure nobody filled in already holds the factor for zero influence.
    EXPECT_EQ(PontosDesenvolvimento{}.fatorAjuste, 0.65);
    // An unknown type gives a null pointer, so a caller has to test the result before going
    // through it.
    EXPECT_EQ(umALI.doTipo("XYZ"), nullptr);
    EXPECT_DOUBLE_EQ(umALI.valorTipo("ALI"), 7);
}

TEST(Contagens, MelhoriaComDoisFatores)
{
    PontosMelhoria p;
    p.inclusao = 10;
    p.alteracao = 20;
    p.conversao = 5;
    p.exclusao = 8;
    p.fatorDepois = 1.10;
    p.fatorAntes = 0.90;
    EXPECT_DOUBLE_EQ(NaoAjustadosMelhoria(p), 43);
    // Excluded points are weighted with the factor before the change and the rest with the one
    // after it: (10 + 20 + 5) × 1.10 + 8 × 0.90 = 38.50 + 7.20. Swapping the factors would give
    // 40.30.
    EXPECT_NEAR(AjustadosMelhoria(p), 45.70, 1e-9);
}

TEST(Contagens, FatorPesoMelhoria)
{
    struct Caso {
        double inc, alt, con, exc, esperado;
    };
    // The weight is the plain total divided by the weighted one, then rounded to two decimals. For
    // the mixed case the divisor is 10 + 20/2 + 5 + 8/4 = 27. With no points the divisor would be
    // zero, and the result is fixed at 1.
    const Caso casos[] = {
        {0, 0, 0, 10, 4.00}, // only exclusions count a quarter
        {10, 0, 0, 0, 1.00}, // only inclusions
        {0, 10, 0, 0, 2.00}, // only changes count half
        {0, 0, 10, 0, 1.00}, // conversions count in full
        {0, 0, 0, 0, 1.00},  // no points at all
        {10, 20, 5, 8, 1.59}, // 43 / 27 = 1.5925...
        {3, 3, 0, 0, 1.33},   // 6 / 4.5 = 1.333...
        {1, 0, 0, 1, 1.60},   // 2 / 1.25
    };
    for (const Caso& c : casos) {
        PontosMelhoria p;
        p.inclusao = c.inc;
        p.alteracao = c.alt;
        p.conversao = c.con;
        p.exclusao = c.exc;
        EXPECT_DOUBLE_EQ(FatorPeso(p), c.esperado) << c.inc << ' ' << c.alt << ' ' << c.con << ' ' << c.exc;
    }
}

TEST(ClasseTamanho, LimitesPertencemAClasseInferior)
{
    // An upper limit still belongs to its class, so 100 is "Muito Pequeno" and 100.01 is the first
    // "Pequeno". Zero has a label of its own, but a negative count falls into the smallest class.
    const std::pair<double, const char*> casos[] = {
        {0, "Sem definição"},      {0.01, "Muito Pequeno"}, {100, "Muito Pequeno"}, {100.01, "Pequeno"},
        {500, "Pequeno"},          {500.01, "Médio"},      {2000, "Médio"},         {2000.5, "Grande"},
        {5000, "Grande"},          {5001, "Muito Grande"}, {20000, "Muito Grande"}, {20000.01, "Gigante"},
        {-5, "Muito Pequeno"},     {135, "Pequeno"},       {7.49, "Muito Pequeno"}};
    for (const auto& [contagem, classe] : casos)
        EXPECT_EQ(ClasseTamanho(contagem), QString::fromUtf8(classe)) << contagem;
}

TEST(ClasseTamanho, ClassificaAContagemComoEExibida)
{
    struct Caso {
        double contagem;
        const char* exibida; ///< "%8.2n", trimmed
        const char* classe;
    };
    // The class follows the count rounded to two decimals, so the label cannot contradict the
    // figure shown. In the first case the floating-point sum lands just above 100 and would
    // otherwise be called "Pequeno" beside "100,00". Likewise 0.004 shows as zero and gets the
    // label for zero.
    const Caso casos[] = {
        {120 * 0.79 + 8 * 0.65, "100,00", "Muito Pequeno"}, // 100.00000000000001
        {100.004, "100,00", "Muito Pequeno"},
        {100.006, "100,01", "Pequeno"},
        {500.0049, "500,00", "Pequeno"},
        {500.0051, "500,01", "Médio"},
        {2000.004, "2.000,00", "Médio"},
        {5000.001, "5.000,00", "Grande"},
        {20000.004, "20.000,00", "Muito Grande"},
        {20000.006, "20.000,01", "Gigante"},
        {0.004, "0,00", "Sem definição"},
        {0.006, "0,01", "Muito Pequeno"},
        {99.996, "100,00", "Muito Pequeno"},
    };
    for (const Caso& c : casos) {
        // The format pads to eight characters, so the blanks are removed before comparing.
        EXPECT_EQ(FormatarExibicao("%8.2n", c.contagem).trimmed(), QString::fromUtf8(c.exibida)) << c.contagem;
        EXPECT_EQ(ClasseTamanho(c.contagem), QString::fromUtf8(c.classe)) << c.exibida;
    }
}

TEST(ContagensPrevias, PesosPorTipo)
{
    EXPECT_EQ(PesoIndicativo("ALI"), 35);
    EXPECT_EQ(PesoIndicativo("AIE"), 15);
    // AEC is evaluated like AIE elsewhere but has no indicative weight; only ALI and AIE do.
    for (const char* t : {"AEC", "EE", "EEC", "SE", "CE"})
        EXPECT_EQ(PesoIndicativo(t), 0) << t;
    // The estimate assumes a fixed complexity: data functions take the points of "Baixa" (7 and
    // 5), transactions those of "Média" (4, 5 and 4). An unknown type weighs nothing.
    const std::pair<const char*, double> estimados[] = {{"ALI", 7}, {"AIE", 5}, {"AEC", 5}, {"EE", 4},
                                                        {"EEC", 4}, {"SE", 5},  {"CE", 4},  {"XX", 0}};
    for (const auto& [tipo, peso] : estimados)
        EXPECT_EQ(PesoEstimado(tipo), peso) << tipo;
}

// ---- Levels of the characteristics computed from check boxes ----------------------------------

QList<bool> caixas(const char* marcas)
{
    // One box for each character, ticked only for '1'. The length of the string therefore sets the
    // number of boxes.
    QList<bool> r;
    for (const char* c = marcas; *c; ++c)
        r << (*c == '1');
    return r;
}

TEST(NiveisCaracteristicas, EficienciaDoUsuarioFinal)
{
    // marcas holds sixteen boxes and opcao the choice passed in; opcaoFinal is the choice that
    // survives, zero when the panel does not apply.
    struct Caso {
        const char* marcas;
        int opcao;
        int nivel;
        bool painel;
        int opcaoFinal;
        const char* texto;
    };
    // Ticks are summed, the last two boxes weighing more than one. A sum of 1 to 3 gives level 1,
    // and 4 or 5 gives level 2. From 6 on the extra panel opens and its option decides: 1, 2 or 3
    // gives level 3, 4 or 5. Only then does the text gain a seventeenth digit, the option.
    const Caso casos[] = {
        {"0000000000000000", 0, 0, false, 0, "0000000000000000"},
        {"1000000000000000", 0, 1, false, 0, "1000000000000000"},
        {"1110000000000000", 2, 1, false, 0, "1110000000000000"}, // an option without the panel is cleared
        {"1111000000000000", 0, 2, false, 0, "1111000000000000"},
        {"1111100000000000", 0, 2, false, 0, "1111100000000000"}, // five boxes: level 2
        {"0000000000000010", 0, 2, false, 0, "0000000000000010"}, // two languages count 4
        {"0000000000000001", 0, 3, true, 1, "00000000000000011"}, // more than two count 6: first option
        {"1111110000000000", 2, 4, true, 2, "11111100000000002"},
        {"1111110000000000", 3, 5, true, 3, "11111100000000003"},
        {"1000000000000010", 1, 2, false, 0, "1000000000000010"}, // 1 + 4 = 5
        {"1100000000000010", 0, 3, true, 1, "11000000000000101"}, // 2 + 4 = 6
    };
    for (const Caso& c : casos) {
        const NivelEficiencia r = CalcularEficienciaUsuario(caixas(c.marcas), c.opcao);
        EXPECT_EQ(r.nivel, c.nivel) << c.marcas;
        EXPECT_EQ(r.painelAdicional, c.painel) << c.marcas;
        EXPECT_EQ(r.opcao, c.opcaoFinal) << c.marcas;
        EXPECT_EQ(r.texto, QString::fromLatin1(c.texto)) << c.marcas;
    }
}

TEST(NiveisCaracteristicas, ProcessamentoComplexoContaAsCaixas)
{
    // Each tick adds one level, whatever its position, and the text repeats the boxes.
    EXPECT_EQ(CalcularProcessamentoComplexo(caixas("00000")), (NivelCalculado{0, "00000"}));
    EXPECT_EQ(CalcularProcessamentoComplexo(caixas("10101")), (NivelCalculado{3, "10101"}));
    EXPECT_EQ(CalcularProcessamentoComplexo(caixas("11111")), (NivelCalculado{5, "11111"}));
}

TEST(NiveisCaracteristicas, FacilidadeDeOperacao)
{
    // A named list is needed because the function changes it. The first box excludes the others:
    // they are cleared, the level is 0, and the returned text is all zeros although the first box
    // stays ticked in the list.
    QList<bool> todas = caixas("111111");
    EXPECT_EQ(CalcularFacilidadeOperacao(todas), (NivelCalculado{0, "000000"}));
    EXPECT_EQ(todas, caixas("100000")); // only the first stays ticked
    QList<bool> ultimas = caixas("011111");
    EXPECT_EQ(CalcularFacilidadeOperacao(ultimas), (NivelCalculado{5, "011111"})); // 1 + 2 + 1 + 1 + 1 capped
    // The third box alone is worth 2, which is where the 2 in the sum above comes from.
    QList<bool> terceira = caixas("001000");
    EXPECT_EQ(CalcularFacilidadeOperacao(terceira), (NivelCalculado{2, "001000"}));
    QList<bool> nenhuma = caixas("000000");
    EXPECT_EQ(CalcularFacilidadeOperacao(nenhuma), (NivelCalculado{0, "000000"}));
}

TEST(NiveisCaracteristicas, ModificacaoFacilitada)
{
    // The boxes do not weigh the same: the second alone gives 2, the last two together 3, and the
    // first three reach 6, beyond the highest level of 5.
    EXPECT_EQ(CalcularModificacaoFacilitada(caixas("11100")), (NivelCalculado{5, "11100"})); // 6 capped
    EXPECT_EQ(CalcularModificacaoFacilitada(caixas("00011")), (NivelCalculado{3, "00011"}));
    EXPECT_EQ(CalcularModificacaoFacilitada(caixas("01000")), (NivelCalculado{2, "01000"}));
    EXPECT_EQ(CalcularModificacaoFacilitada(caixas("00000")), (NivelCalculado{0, "00000"}));
}

TEST(NiveisCaracteristicas, TextosLembradosVoltamAsCaixas)
{
    EXPECT_EQ(CaixasDoTexto("10x0", 4), caixas("1010")); // anything but "0" is ticked
    // A text shorter than the number of boxes leaves the remaining ones clear.
    EXPECT_EQ(CaixasDoTexto("1", 3), caixas("100"));
    // The option is the seventeenth character. A text of sixteen has none and gives 0, as does a
    // digit outside the options, such as 9.
    EXPECT_EQ(OpcaoAdicionalDoTexto("00000000000000012"), 2);
    EXPECT_EQ(OpcaoAdicionalDoTexto("0000000000000001"), 0);
    EXPECT_EQ(OpcaoAdicionalDoTexto("00000000000000019"), 0);
    // A text computed and read back gives the same level.
    const NivelEficiencia r = CalcularEficienciaUsuario(caixas("0000000000000001"), 3);
    // Box sixteen weighs 6, so the panel opens and option 3 gives level 5. Asking for sixteen
    // boxes keeps the trailing option digit from being read as another tick; both parts come back
    // from the text alone.
    const NivelEficiencia relido = CalcularEficienciaUsuario(CaixasDoTexto(r.texto, 16), OpcaoAdicionalDoTexto(r.texto));
    EXPECT_EQ(relido.nivel, 5);
    EXPECT_EQ(relido.texto, r.texto);
}

} // namespace
