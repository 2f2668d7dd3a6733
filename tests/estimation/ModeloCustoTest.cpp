// The cost model on its own: exponents, both effort rules, the time equation, the team calculation and the texts.

#include "ModeloCusto.h"
#include "Utilitarios.h"

#include <gtest/gtest.h>

namespace {

// The braces fill MembroEquipe by position: resource, quantity, a text left empty, daily hours,
// cost per hour. The last two are both doubles, so swapping them compiles and changes the figures
// without any complaint.
MembroEquipe membro(int recurso, int quantidade, double carga, double custo)
{
    return MembroEquipe{recurso, quantidade, QString(), carga, custo};
}

// A development entry with the rate rule: H hours per point, size S, Dm days, one programmer.
EntradaCusto taxa(double horasPorPonto, double tamanho, const char* dias)
{
    EntradaCusto e;
    // The productivity is the rounded inverse of the rate. The tests pass 8 and 16 hours per
    // point, whose inverses 0,125 and 0,0625 fit in four decimals, so the rounding loses nothing
    // here.
    e.ambiente = AmbienteEscolhido{1, QStringLiteral("Java"), horasPorPonto, Arredondar(1 / horasPorPonto, 4), 0};
    // Both sizes start equal, so the effort is the same whichever one a rule reads. RegraDasLinhas
    // later changes usado alone to find out which size the lines rule takes.
    e.naoAjustado = e.usado = tamanho;
    e.diasMes = QString::fromLatin1(dias);
    e.equipe = {membro(1, 1, 8, 10)};
    return e;
}

// Figures compared through this helper may carry padding around them. The texts n, e and c are
// compared without it, so those must come out exactly as written in the tests.
std::string t(const QString& s) { return s.trimmed().toStdString(); }

} // namespace

TEST(ModeloCusto, ExpoentesComOsParametrosPadrao)
{
    // The five scale factors default to 0,03 and add up to 0,15. The schedule exponent is then
    // 0,28 + 0,002 × 0,15 = 0,2803 and the effort exponent 0,91 + 0,01 × 0,15 = 0,9115.
    const QMap<QString, QString> f = FatoresPadrao();
    EXPECT_EQ(FormatarNumero(ExpoentePrazo(f), 4), "0,2803");
    EXPECT_EQ(FormatarNumero(ExpoenteEsforco(f), 4), "0,9115");
    EXPECT_DOUBLE_EQ(ProdutoMultiplicadores(f), 1.0);
    // Five scale factors plus seventeen multipliers. The product above cannot reveal a lost
    // multiplier, because leaving out a factor of 1 still gives 1, so the count is checked on its
    // own.
    EXPECT_EQ(f.size(), 22);
}

TEST(ModeloCusto, ProdutividadeDoAmbiente)
{
    // The result is 1 / effort rounded to four decimals and written without trailing zeros: 1 / 3
    // gives 0,3333 and 1 / 8 gives 0,125. A zero, empty or unreadable effort gives "0" instead of
    // a division by zero.
    const std::pair<const char*, const char*> casos[] = {
        {"0", "0"}, {"", "0"}, {"abc", "0"}, {"8", "0,125"}, {"3", "0,3333"}, {"8,00", "0,125"}, {"0,5", "2"}};
    for (const auto& [esforco, esperado] : casos)
        EXPECT_EQ(ProdutividadeAmbiente(QString::fromUtf8(esforco)), QString::fromUtf8(esperado)) << esforco;
}

TEST(ModeloCusto, RegraDaTaxaEEquacaoDoTempo)
{
    const EntradaCusto e = taxa(8, 100, "20");
    // The reduction factor is handed over as a separate local copy, which lets the entry itself
    // stay const. The effort is 8 × 100 / (20 × 8) = 5 person-months.
    QString redutor = e.redutor;
    EXPECT_DOUBLE_EQ(CalcularEsforco(e, redutor), 5.0);
    const ResultadoCusto r = CalcularCusto(e);
    EXPECT_TRUE(r.mensagem.isEmpty());
    EXPECT_EQ(r.n, "3,67");
    EXPECT_EQ(r.e, "5,00000000");
    EXPECT_EQ(r.c, "0,28030000");
    EXPECT_EQ(t(r.prazoIdeal), "5,7622");  // 3,67 × 5^0,2803
    EXPECT_EQ(t(r.equipeIdeal), "0,8677"); // 5 / 5,7622
    // Five person-months done by a team of one take five months. The ideal schedule above comes
    // from the time equation instead and does not look at the allocated team.
    EXPECT_EQ(t(r.prazoPrevisto), "5,0000");
    EXPECT_EQ(r.foco, FocoCusto::Nenhum);
}

TEST(ModeloCusto, EquipeDeDoisAnalistasETresProgramadores)
{
    EntradaCusto e = taxa(16, 100, "20"); // PM = 16 × 100 / (20 × 8) = 10
    // The schedule is 10 / 5 people = 2 months and the hours are 5 × 8 × 20 × 2 = 1.600. The
    // hourly cost of the team is 2 × 50 + 3 × 40 = 220, and each person works 20 × 8 × 2 = 320
    // hours.
    e.equipe = {membro(1, 2, 8, 50), membro(2, 3, 8, 40)};
    const ResultadoCusto r = CalcularCusto(e);
    EXPECT_EQ(t(r.equipePrevista), "5,0000");
    EXPECT_EQ(t(r.prazoPrevisto), "2,0000");
    EXPECT_EQ(t(r.horasPrevistas), "1.600,0000");
    EXPECT_EQ(t(r.custoPrazo), "70.400,00"); // 220 × 320
    // The totals are sums over the team, so its order must not matter. A calculation that took the
    // cost of the first or last member for everybody would give another figure after the swap.
    std::swap(e.equipe[0], e.equipe[1]);
    const ResultadoCusto invertido = CalcularCusto(e);
    EXPECT_EQ(invertido.custoPrazo, r.custoPrazo);
    EXPECT_EQ(invertido.horasPrevistas, r.horasPrevistas);
}

TEST(ModeloCusto, CargaHorariaEmHorasInteirasComMeioParaOPar)
{
    // Halves go to the even neighbour: 8,5 and 7,5 both become 8, while 9,5 becomes 10. Rounding
    // halves upwards would turn 8,5 into 9 and change the hours and costs of such a resource.
    const std::pair<double, int> casos[] = {{8.5, 8}, {9.5, 10}, {8.49, 8}, {8.51, 9}, {7.5, 8}, {0, 0}};
    for (const auto& [carga, horas] : casos)
        EXPECT_EQ(HorasInteiras(carga), horas) << carga;
    EntradaCusto e = taxa(16, 100, "20");
    e.equipe = {membro(1, 1, 8.5, 1)}; // PM 10, one person for 10 months of 20 days of 8 hours
    EXPECT_EQ(t(CalcularCusto(e).horasPrevistas), "1.600,0000");
    // The load of 9,5 counts as 10 hours, giving 10 × 20 × 10 = 2.000. The effort stays at 10
    // person-months, because its divisor uses a fixed day of 8 hours and not the load of the
    // resource.
    e.equipe = {membro(1, 1, 9.5, 1)};
    EXPECT_EQ(t(CalcularCusto(e).horasPrevistas), "2.000,0000");
}

TEST(ModeloCusto, DiasForaDaFaixaParamComOsCustosDeFora)
{
    for (const char* dias : {"0", "31", "", "-5"}) {
        EntradaCusto e = taxa(8, 100, dias);
        // The cost by point and the unmeasurable items do not depend on the days, so they survive
        // the refusal: 300 × 100 = 30.000 and 300 × 10 = 3.000. The figures based on the schedule
        // fall to zero.
        e.custoPF = QStringLiteral("300,00");
        e.pontosNaoMensuraveis = 10;
        const ResultadoCusto r = CalcularCusto(e);
        EXPECT_EQ(r.mensagem, "A quantidade deve estar entre 1 e 30.") << dias;
        EXPECT_EQ(r.foco, FocoCusto::Dias);
        for (const QString* zero : {&r.prazoIdeal, &r.equipeIdeal, &r.prazoPrevisto, &r.equipePrevista, &r.horasPrevistas})
            EXPECT_EQ(t(*zero), "0,0000");
        EXPECT_EQ(t(r.custoPrazo), "0,00");
        EXPECT_EQ(t(r.custoPF), "30.000,00");
        EXPECT_EQ(t(r.itensNaoMensuraveis), "3.000,00");
        EXPECT_TRUE(r.e.isEmpty());
    }
    // Both ends of the range, 1 and 30, are accepted.
    for (const char* dias : {"1", "30", "19"})
        EXPECT_TRUE(CalcularCusto(taxa(8, 100, dias)).mensagem.isEmpty()) << dias;
}

TEST(ModeloCusto, SemEquipeOuSemAmbiente)
{
    EntradaCusto semEquipe = taxa(8, 100, "20");
    // An empty team is a normal state and not an error: the figures are zero, the ideal schedule
    // included, and there is no message.
    semEquipe.equipe.clear();
    const ResultadoCusto r1 = CalcularCusto(semEquipe);
    EXPECT_EQ(t(r1.custoPrazo), "0,00");
    EXPECT_EQ(t(r1.prazoIdeal), "0,0000");
    EXPECT_TRUE(r1.mensagem.isEmpty());

    EntradaCusto semAmbiente = taxa(8, 100, "20");
    // The value-initialised environment stands for "none chosen". The result points the focus at
    // the environment and leaves the effort text empty, unlike a calculated effort of zero, which
    // is written as 0,00000000.
    semAmbiente.ambiente = AmbienteEscolhido{};
    const ResultadoCusto r2 = CalcularCusto(semAmbiente);
    EXPECT_EQ(t(r2.prazoPrevisto), "0,0000");
    EXPECT_EQ(t(r2.horasPrevistas), "0,0000");
    EXPECT_EQ(t(r2.prazoIdeal), "0,0000");
    EXPECT_EQ(r2.foco, FocoCusto::Ambiente);
    EXPECT_TRUE(r2.e.isEmpty()) << "the time equation is not computed without an environment";
}

TEST(ModeloCusto, RegraDasLinhas)
{
    EntradaCusto e = taxa(8, 100, "20");
    e.ambiente.linhas = 50; // T = 100 × 50 / 1000 = 5
    QString redutor;
    // This 5 is 8 × 100 / (20 × 8) and matches the T of the lines rule by coincidence. Filling in
    // linhas has no effect until modoLinhas is switched on.
    EXPECT_DOUBLE_EQ(CalcularEsforco(e, redutor), 5.0) << "lines mode off: the rate rule";
    e.modoLinhas = true;
    EXPECT_NEAR(CalcularEsforco(e, redutor), 12.748482, 1e-6); // 2,94 × 5^0,9115
    // With 130 points T would be 6,5 and the effort would grow. The unchanged result shows that
    // naoAjustado is the size being read.
    e.usado = 130;                                              // the lines rule always takes U
    EXPECT_NEAR(CalcularEsforco(e, redutor), 12.748482, 1e-6);
    e.fatores.insert(QStringLiteral("RELY"), QStringLiteral("1,15"));
    EXPECT_NEAR(CalcularEsforco(e, redutor), 12.748482 * 1.15, 1e-5);
    e.melhoria = true;
    e.redutor = QStringLiteral("2");
    redutor = e.redutor;
    // The reduction factor divides the size before the power is taken. Dividing the finished
    // effort by 2 would give about 6,374 instead of 6,778, so the place of the division matters.
    EXPECT_NEAR(CalcularEsforco(e, redutor), 6.777502 * 1.15, 1e-5); // 2,94 × (5 / 2)^0,9115 × 1,15

    // With no size both the effort and the ideal schedule are zero, and the ideal team would be 0
    // / 0. It has to come out as zero and not as NaN.
    EntradaCusto zero = taxa(8, 0, "20");
    zero.ambiente.linhas = 50;
    zero.modoLinhas = true;
    const ResultadoCusto r = CalcularCusto(zero);
    EXPECT_EQ(r.e, "0,00000000");
    EXPECT_EQ(t(r.prazoPrevisto), "0,0000");
    EXPECT_EQ(t(r.prazoIdeal), "0,0000");
    EXPECT_EQ(t(r.equipeIdeal), "0,0000");
}

TEST(ModeloCusto, RedutorForaDaFaixaViraQuatro)
{
    // The range is 1 to 5 with both ends included. An accepted text comes back as it was typed, so
    // "1,60" keeps its last zero, while an empty or outside value is replaced by "4".
    const std::pair<const char*, const char*> casos[] = {
        {"7", "4"}, {"", "4"}, {"0,5", "4"}, {"5,01", "4"}, {"1", "1"}, {"5", "5"}, {"1,60", "1,60"}};
    for (const auto& [digitado, efetivo] : casos) {
        EntradaCusto e = taxa(8, 100, "20");
        e.melhoria = true;
        e.redutor = QString::fromUtf8(digitado);
        EXPECT_EQ(CalcularCusto(e).redutor, QString::fromUtf8(efetivo)) << digitado;
    }
    EntradaCusto e = taxa(8, 100, "20");
    e.melhoria = true;
    e.redutor = QStringLiteral("7");
    // Had the 7 been used, the schedule would be 800 / 7 / 160, about 0,71 months.
    EXPECT_EQ(t(CalcularCusto(e).prazoPrevisto), "1,2500") << "PM = 8 × 100 / 4 / 160";
}

TEST(ModeloCusto, ParametrosSalvosDoTempo)
{
    EntradaCusto e = taxa(8, 100, "20");
    e.utilizarSalvos = true;
    e.nSalvo = QStringLiteral("4");
    e.cSalvo = QStringLiteral("0,3");
    const ResultadoCusto r = CalcularCusto(e);
    EXPECT_EQ(r.n, "4,00");
    EXPECT_EQ(r.c, "0,30000000");
    EXPECT_EQ(r.prazoIdeal.trimmed(), FormatarNumero(Arredondar(4 * std::pow(5.0, 0.3), 4), 4));
    // A saved N of zero and an empty C count as not saved: N goes back to 3,67 and C to the
    // exponent calculated from the scale factors.
    e.nSalvo = QStringLiteral("0");
    e.cSalvo.clear();
    const ResultadoCusto padrao = CalcularCusto(e);
    EXPECT_EQ(padrao.n, "3,67");
    EXPECT_EQ(padrao.c, "0,28030000");

    QString n, c;
    // The same fallback serves the two texts shown on screen, and usable values are brought to two
    // decimals for N and eight for C.
    TextosUtilizar(QString(), QString(), n, c);
    EXPECT_EQ(n, "3,67");
    EXPECT_EQ(c, "0,28030000");
    TextosUtilizar(QStringLiteral("3,5"), QStringLiteral("0,31"), n, c);
    EXPECT_EQ(n, "3,50");
    EXPECT_EQ(c, "0,31000000");
}

TEST(ModeloCusto, Cenarios)
{
    struct Caso {
        Cenario cenario;
        bool linhas;
        const char* escala;
        const char* rely;
        const char* sced;
    };
    const Caso casos[] = {{Cenario::Pessimista, true, "0,04", "1,15", "1,08"},
                          {Cenario::Pessimista, false, "0,04", "1,00", "1,00"},
                          {Cenario::Otimista, true, "0,02", "0,88", "1,04"},
                          {Cenario::Otimista, false, "0,02", "1,00", "1,00"},
                          {Cenario::Medio, true, "0,03", "1,00", "1,00"}};
    for (const Caso& c : casos) {
        QMap<QString, QString> f = FatoresPadrao();
        // The map starts with values that none of the scenarios uses, so the checks prove that
        // applying a scenario overwrites earlier choices. Without the lines rule the multipliers
        // go back to 1,00 and do not keep the 1,40.
        f.insert(QStringLiteral("PMAT"), QStringLiteral("0,05"));
        f.insert(QStringLiteral("RELY"), QStringLiteral("1,40"));
        AplicarFatoresCenario(c.cenario, c.linhas, f);
        for (const DefinicaoFator& d : FatoresEscala())
            EXPECT_EQ(f.value(d.chave), c.escala);
        EXPECT_EQ(f.value("RELY"), c.rely);
        EXPECT_EQ(f.value("SCED"), c.sced);
    }
    QMap<QString, QString> pessimista = FatoresPadrao();
    AplicarFatoresCenario(Cenario::Pessimista, true, pessimista);
    // Five factors of 0,04 add up to 0,20, so the exponent is 0,28 + 0,002 × 0,20 = 0,2804.
    EXPECT_EQ(FormatarNumero(ExpoentePrazo(pessimista), 4), "0,2804");
    EXPECT_NEAR(ProdutoMultiplicadores(pessimista),
                1.15 * 1.08 * 1.15 * 1.16 * 1.08 * 1.11 * 1.06 * 1.15 * 1.22 * 1.16 * 1.10 * 1.12 * 1.11 * 1.11 *
                    1.10 * 1.10 * 1.08,
                1e-9);
}

TEST(ModeloCusto, ItensNaoMensuraveisECustoTotal)
{
    EntradaCusto e = taxa(16, 100, "20");
    e.equipe = {membro(1, 2, 8, 50), membro(2, 3, 8, 40)};
    e.custoPF = QStringLiteral("300,00");
    e.pontosNaoMensuraveis = 10; // a "Tela" of 2,5 points × 4 screens
    const ResultadoCusto r = CalcularCusto(e);
    EXPECT_EQ(t(r.itensNaoMensuraveis), "3.000,00");
    EXPECT_EQ(t(r.custoPF), "30.000,00");
    // The argument chooses the cost by point. The unmeasurable items, valued at the cost per
    // point, are added either way: 70.400 + 3.000 by schedule and 30.000 + 3.000 by point.
    EXPECT_EQ(t(r.custoTotal(false)), "73.400,00");
    EXPECT_EQ(t(r.custoTotal(true)), "33.000,00");
    EXPECT_EQ(TextoTamanho(1234.5), "1.234,50");
}

TEST(ModeloCusto, ValoresDigitadosQueNaoSaoNumeroOuSaoNegativos)
{
    // Readability is judged before the sign: "1-2" is reported as not a number, while "-1E3" reads
    // as -1000 and is refused for being negative. An empty text is accepted, and 1e309 fails
    // because it exceeds the range of a double.
    struct Caso {
        const char* texto;
        bool naoNegativo;
        const char* problema; ///< empty: accepted
    } casos[] = {
        {"10,00", true, ""},         {"1.234,50", true, ""},       {"0", true, ""},  {"", true, ""},
        {"-3", false, ""},           {"1e309", false, "não é um número válido"},
        {"12,5%", false, "não é um número válido"},                {"1-2", true, "não é um número válido"},
        {"-0,01", true, "não pode ser negativo"},                  {"-1E3", true, "não pode ser negativo"},
    };
    for (const Caso& c : casos) {
        const QString problema = ProblemaValorCusto(QStringLiteral("Custo/PF"), QString::fromUtf8(c.texto), c.naoNegativo);
        if (*c.problema == '\0') {
            EXPECT_TRUE(problema.isEmpty()) << c.texto << ": " << problema.toStdString();
        } else {
            EXPECT_TRUE(problema.contains(QString::fromUtf8(c.problema))) << c.texto << ": " << problema.toStdString();
            EXPECT_TRUE(problema.contains("\"Custo/PF\"")) << "the field is named";
        }
    }
    // The environment's productivity is 1 / effort only for an effort that is a number.
    for (const char* esforco : {"1e309", "12,5%", "8 h"})
        EXPECT_EQ(ProdutividadeAmbiente(QString::fromUtf8(esforco)), "0") << esforco;
    // The dot separates thousands, so this is 1 / 1000. Read as a decimal point it would give 1.
    EXPECT_EQ(ProdutividadeAmbiente("1.000"), "0,001");
}

TEST(ModeloCusto, FatorMuitoForaDaTabelaDaUmAvisoEOCalculoSegue)
{
    EntradaCusto e = taxa(8, 100, "20");
    e.fatores.insert("FLEX", "0,5");
    e.fatores.insert("RELY", "40"); // a multiplier only counts under the lines rule
    ResultadoCusto r = CalcularCusto(e);
    EXPECT_EQ(r.avisos, QStringList{"FLEX 0,5 está muito fora da tabela (0,00 a 0,05)."});
    EXPECT_TRUE(r.mensagem.isEmpty());
    EXPECT_EQ(r.c, "0,28124000") << "the typed value is still used: 0,28 + 0,002 × 0,62";
    e.ambiente.linhas = 50;
    e.modoLinhas = true;
    // The same entry now reports RELY as well, since the lines rule uses it. The warnings list the
    // scale factor before the multiplier.
    r = CalcularCusto(e);
    EXPECT_EQ(r.avisos, QStringList({"FLEX 0,5 está muito fora da tabela (0,00 a 0,05).",
                                     "RELY 40 está muito fora da tabela (0,75 a 1,40)."}));
    // Values between or near the table's own draw nothing.
    for (const char* v : {"0,06", "0,10", "0,00"})
        EXPECT_TRUE(AvisoFatorForaDaTabela(FatoresEscala().at(0), QString::fromUtf8(v)).isEmpty()) << v;
    for (const char* v : {"1,05", "0,40", "2,80"})
        EXPECT_TRUE(AvisoFatorForaDaTabela(MultiplicadoresEsforco().at(0), QString::fromUtf8(v)).isEmpty()) << v;
    // The table ends at 0,05, yet 0,10 passes and 0,11 warns, so the tolerance above the table is
    // wide but limited. Below zero even -0,01 draws a warning.
    for (const char* v : {"0,11", "-0,01"})
        EXPECT_FALSE(AvisoFatorForaDaTabela(FatoresEscala().at(0), QString::fromUtf8(v)).isEmpty()) << v;
}

// A value beyond the range of numbers never reaches a figure: the calculation stops and names the output.
TEST(ModeloCusto, NuncaUmValorNaoFinito)
{
    struct Caso {
        const char* custoPF;
        const char* c;
        const char* multiplicador;
        const char* saida;
    } casos[] = {
        {"0,00", "99999999999999", "1,00", "Prazo Ideal (meses)"},
        {"1e308", "", "1,00", "Custo Previsto (por PF)"},
        {"0,00", "", "1e308", "Prazo Previsto (meses)"},
    };
    // A different step overflows in each case: 10 raised to the huge C, 1e308 × 100 points, and
    // the product of multipliers of 1e308. A double ends near 1,8e308.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.saida);
        EntradaCusto e = taxa(16, 100, "20"); // PM 10
        e.ambiente.linhas = 50;
        // The multipliers are ignored by the rate rule, so the lines rule is switched on just for
        // the case that needs them.
        e.modoLinhas = QString::fromUtf8(c.multiplicador) != "1,00";
        e.custoPF = QString::fromUtf8(c.custoPF);
        e.utilizarSalvos = *c.c != '\0';
        e.cSalvo = QString::fromUtf8(c.c);
        for (const DefinicaoFator& d : MultiplicadoresEsforco())
            e.fatores.insert(d.chave, QString::fromUtf8(c.multiplicador));
        const ResultadoCusto r = CalcularCusto(e);
        EXPECT_EQ(r.mensagem, MensagemForaDoAlcance.arg(QString::fromUtf8(c.saida)));
        for (const QString* v : {&r.prazoIdeal, &r.equipeIdeal, &r.prazoPrevisto, &r.equipePrevista, &r.horasPrevistas,
                                 &r.custoPrazo, &r.custoPF, &r.itensNaoMensuraveis, &r.e, &r.c}) {
            EXPECT_FALSE(v->contains("inf", Qt::CaseInsensitive) || v->contains("nan", Qt::CaseInsensitive))
                << v->toStdString();
            EXPECT_TRUE(v->isEmpty() || LerNumero(*v) == 0) << v->toStdString();
        }
        EXPECT_FALSE(r.custoTotal(false).contains("inf"));
    }
}
