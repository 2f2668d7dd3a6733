// What the estimation reads and writes, on both stores: sizes, team, non-measurable points, phases, cost items,
// the appropriation and medirix-cli estimate.

#include "CenarioEstimativa.h"
#include "ComandosCli.h"
#include "DadosEstimativa.h"
#include "EstimativaProjeto.h"
#include "ExecucaoComando.h"
#include "FasesCustos.h"
#include "ModuloDados.h"
#include "Utilitarios.h"

#include <QJsonDocument>
#include <QSqlQuery>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTextStream>

namespace {

// Adds direct writers for the tables the estimate reads and a runner for the command. The writers
// use the fixture's connection, so they belong before the first run of the command in a test.
class Estimativa_ : public CenarioEstimativa {
protected:
    /// Runs `estimate` in this program folder and keeps its status and both outputs.
    Execucao estimar(const QStringList& argumentos)
    {
        // The connection is not reopened afterwards. A test has to finish its work through dm()
        // before the first call and look at the database later through a second connection.
        return ExecutarComandoCli(ComandoEstimate, argumentos, base_.pasta());
    }
    void parametro(int id, const char* titulo, double pontos)
    {
        // The title doubles as the description, and the calculation basis is the same for every
        // parameter.
        dm().ExecutarComando("INSERT INTO PARMS_N (ID_PARAMETRO, TITULO, DESCRICAO, BASE_CALCULO, QT_PONTOS_FUNCAO) "
                             "VALUES (?, ?, ?, ?, ?)",
                             {id, QString::fromUtf8(titulo), QString::fromUtf8(titulo), "Tela", pontos});
    }
    void item(int id, const char* app, const char* proj, int quantidade, double pontos)
    {
        // The points are stored as given, not derived from the quantity: the caller passes 4 items
        // of 2,5 points as 10.
        dm().ExecutarComando("INSERT INTO ITENS_N (ID_PARAMETRO, CO_APLICATIVO, CO_PROJETO, QT_ITENS, PONTOS_FUNCAO) "
                             "VALUES (?, ?, ?, ?, ?)",
                             {id, app, proj, quantidade, pontos});
    }
    void fase(const char* app, const char* proj, int numero, double percentual)
    {
        // Only the number and the percentage are filled in; the remaining members of the phase
        // stay empty.
        IncluirFaseProjeto(dm(), app, proj, FaseProjeto{numero, percentual, {}, {}, {}, {}});
    }
    double custo(const char* app, const char* proj, int fase, int item)
    {
        // Item 0 holds the share apportioned to the phase; the detail items typed by the user are
        // numbered from 1.
        return valor("SELECT VALOR FROM CUSTO WHERE CO_APLICATIVO = ? AND CO_PROJETO = ? AND NU_FASE = ? AND ITEM = ?",
                     {app, proj, fase, item})
            .toDouble();
    }
};

} // namespace

// Sizes the same 2 ALI and 1 AIE in three ways. The detailed mode adds the real 7 + 7 + 5 = 19
// points, the indicative one takes 35 per ALI and 15 per AIE, giving 85, and the estimated one
// takes 7 and 5, giving 19.
TEST_P(Estimativa_, TamanhosPorModo)
{
    projetoComEquipe();
    const TamanhoProjeto detalhada = CalcularTamanho(dm(), "APP", "D", false, ModoTamanho::Detalhada, false);
    EXPECT_DOUBLE_EQ(detalhada.naoAjustado, 19);
    EXPECT_EQ(detalhada.texto, "19,00");
    EXPECT_EQ(detalhada.classe, "Muito Pequeno");
    const TamanhoProjeto indicativa = CalcularTamanho(dm(), "APP", "D", false, ModoTamanho::Indicativa, false);
    EXPECT_DOUBLE_EQ(indicativa.usado, 35 * 2 + 15 * 1);
    const TamanhoProjeto estimada = CalcularTamanho(dm(), "APP", "D", false, ModoTamanho::Estimada, true);
    // `naoAjustado` stays at 19 even though the factor was asked for; only `usado` takes it, 19 ×
    // 0,65 = 12,35.
    EXPECT_DOUBLE_EQ(estimada.naoAjustado, 7 * 2 + 5);
    EXPECT_DOUBLE_EQ(estimada.usado, Arredondar(19 * 0.65, 2)) << "factor 0,65 of a project without characteristics";
}

TEST_P(Estimativa_, EquipeAlocadaTrocaQuantidadeERemove)
{
    projetoComEquipe();
    // Positions are used below because the team comes in the order of the resource codes: the
    // analyst is 1 and the programmer is 2.
    QList<MembroEquipe> equipe = LerEquipeProjeto(dm(), "APP", "D");
    ASSERT_EQ(equipe.size(), 2);
    EXPECT_EQ(equipe.at(0).descricao, "Analista");
    EXPECT_EQ(equipe.at(1).quantidade, 3);
    AlocarRecurso(dm(), "APP", "D", 2, 5);
    EXPECT_EQ(contar("EQUIPE"), 2) << "an allocated resource replaces its quantity";
    EXPECT_EQ(LerEquipeProjeto(dm(), "APP", "D").at(1).quantidade, 5);
    // Only the allocation goes: resource 2 remains on the team, and the check of RecursoExiste is
    // about the register of resources, not about the team.
    RemoverRecurso(dm(), "APP", "D", 1);
    equipe = LerEquipeProjeto(dm(), "APP", "D");
    ASSERT_EQ(equipe.size(), 1);
    EXPECT_EQ(equipe.at(0).recurso, 2);
    EXPECT_TRUE(RecursoExiste(dm(), 2));
    EXPECT_FALSE(RecursoExiste(dm(), 99));
}

TEST_P(Estimativa_, SugestaoDoRedutorDaMelhoria)
{
    criarBaseEMelhoria("B");
    Funcao f;
    ASSERT_TRUE(LerFuncao(dm(), NaturezaFuncao::Dados, Codigos::Melhoria, "B", "M", 1, f));
    ExcluirFuncao(dm(), Codigos::Melhoria, f);                   // 7 deleted points
    incluir(Codigos::Melhoria, "B", "M", "ALI", "Novo", 1, 10); // 7 added points
    EXPECT_EQ(SugestaoRedutor(dm(), "B", "M"), "1,60");           // 14 / (7 + 7 / 4)
}

TEST_P(Estimativa_, ParametroEliminadoLevaOsItensDeTodosOsProjetos)
{
    projetoComEquipe();
    criarAplicacao("OUT");
    criarProjeto("OUT", "E", Codigos::Desenvolvimento);
    // Parameter 1 is used by two projects and parameter 2 by one, so the deletion can be seen both
    // to cross projects and to spare the other parameter.
    parametro(1, "Tela", 2.5);
    parametro(2, "Tabela", 1);
    item(1, "APP", "D", 4, 10);
    item(1, "OUT", "E", 2, 5);
    item(2, "APP", "D", 3, 3);
    // The total is the sum of the stored points of the project, 10 + 3, whatever the parameter;
    // the 5 points of OUT/E are left out.
    EXPECT_DOUBLE_EQ(PontosNaoMensuraveis(dm(), "APP", "D"), 13);
    EXPECT_EQ(ValorParametro(dm(), 1, "QT_PONTOS_FUNCAO"), "2,5");
    // The column name is matched without regard to case, and an unknown parameter gives an empty
    // text rather than an error.
    EXPECT_EQ(ValorParametro(dm(), 1, "titulo"), "Tela");
    EXPECT_EQ(ValorParametro(dm(), 9, "TITULO"), "");
    EXPECT_EQ(ValorParametro(dm(), 1, "TITULO; DROP TABLE PARMS_N"), "") << "only catalogue columns";
    EliminarParametro(dm(), 1);
    // Of the three items only the one of parameter 2 survives. APP/D drops from 13 to 3 points and
    // OUT/E, which had nothing else, to 0.
    EXPECT_EQ(contar("ITENS_N"), 1);
    EXPECT_EQ(contar("PARMS_N"), 1);
    EXPECT_DOUBLE_EQ(PontosNaoMensuraveis(dm(), "APP", "D"), 3);
    EXPECT_DOUBLE_EQ(PontosNaoMensuraveis(dm(), "OUT", "E"), 0);
}

TEST_P(Estimativa_, FasesPadraoDoProjeto)
{
    for (const char* p : {"A", "B", "C"}) {
        criarAplicacao(p);
        criarProjeto(p, p, Codigos::Desenvolvimento);
    }
    GarantirFasesPadrao(dm());
    // The second call must add nothing: the count below is still the six standard phases.
    GarantirFasesPadrao(dm());
    EXPECT_EQ(contar("FASE"), 6);
    EXPECT_EQ(DescricaoFase(dm(), 4), "Construção");
    // A phase outside the standard six, needed to see how the user's own phases are treated below.
    dm().ExecutarComando("INSERT INTO FASE (NU_FASE, DESCRICAO) VALUES (7, 'Homologação')");

    // Returns whether the standard phases were added. The second call for the same project
    // therefore gives false.
    EXPECT_TRUE(GarantirFasesProjeto(dm(), "A", "A"));
    // The text starts with the number of phases and a "#", then gives phase and percentage joined
    // by ";" and closed by "#". The defaults 5, 15, 30, 30, 15 and 5 add up to 100.
    EXPECT_EQ(PercentuaisDasFases(dm(), "A", "A", "percentual", "1:6"), "6#1;5#2;15#3;30#4;30#5;15#6;5#");
    EXPECT_EQ(valor("SELECT SUM(PERCENTUAL) FROM FASE_PRJ WHERE CO_PROJETO = 'A'").toDouble(), 100);
    EXPECT_FALSE(GarantirFasesProjeto(dm(), "A", "A"));
    fase("B", "B", 7, 10);
    EXPECT_TRUE(GarantirFasesProjeto(dm(), "B", "B")) << "a user phase alone does not count";
    // A single phase among the standard six is enough to leave the project alone, so the user's
    // division is not mixed with the defaults.
    fase("C", "C", 3, 50);
    EXPECT_FALSE(GarantirFasesProjeto(dm(), "C", "C"));
    EXPECT_EQ(contar("FASE_PRJ", "CO_PROJETO = 'C'"), 1);

    // Project B now has the six defaults and its own phase 7, and the range picks phases 6 and 7.
    // The leading count is that of the phases in the range, not of the project.
    EXPECT_EQ(PercentuaisDasFases(dm(), "B", "B", "PERCENTUAL", "6:7"), "2#6;5#7;10#");
    EXPECT_EQ(PercentuaisDasFases(dm(), "B", "B", "NAO_EXISTE", "1:6"), "");
    EXPECT_EQ(ColunasDaFase(dm(), 7, "NU_FASE;DESCRICAO"), "7;Homologação;");
    EXPECT_EQ(ColunasDaFase(dm(), 70, "DESCRICAO"), "");
    // Zero is refused and 100 is accepted, so the valid range is above 0 and up to 100. The first
    // pair names its type so that the others can be written as plain braces.
    for (const auto& [p, ok] : {std::pair{0.0, false}, {100.01, false}, {1.0, true}, {100.0, true}})
        EXPECT_EQ(PercentualValido(p), ok) << p;
}

TEST_P(Estimativa_, ApropriacaoDaUltimaFaseLevaOResto)
{
    criarAplicacao("APP");
    criarProjeto("APP", "D", Codigos::Desenvolvimento);
    GarantirFasesPadrao(dm());
    fase("APP", "D", 1, 10);
    fase("APP", "D", 2, 20);
    fase("APP", "D", 3, 30);
    // Phases 1 and 2 take 10 % and 20 % of 1000. Phase 3 takes what is left, 700, although its
    // percentage is 30, so the parts add up to the total for any set of percentages.
    EXPECT_EQ(ApropriarCustos(dm(), "APP", "D", 1000, "1:3"), 3);
    EXPECT_DOUBLE_EQ(custo("APP", "D", 1, 0), 100);
    EXPECT_DOUBLE_EQ(custo("APP", "D", 2, 0), 200);
    EXPECT_DOUBLE_EQ(custo("APP", "D", 3, 0), 700);
    EXPECT_EQ(valor("SELECT DESCRICAO FROM CUSTO WHERE NU_FASE = 2 AND ITEM = 0"), "Requerimentos");

    // Range 2:4: phases 1, 5 and 6 and the detail items stay as they were.
    fase("APP", "D", 4, 40);
    fase("APP", "D", 5, 50);
    // Spreads the cost again, now up to phase 5, to give every phase an item 0 before the partial
    // range. The 10, 20, 30 and 40 % use up the whole 1000, so phase 5 is left with 0.
    ApropriarCustos(dm(), "APP", "D", 1000, "1:5");
    // Item number 0 in the argument asks for the next free number, which is returned. The value is
    // stored rounded to cents, 55,555 as 55,56.
    const int detalhe = IncluirItemCusto(dm(), "APP", "D", ItemCusto{3, 0, "Licenças", 55.555, 0});
    EXPECT_EQ(detalhe, 1) << "the first detail item after item 0";
    EXPECT_EQ(IncluirItemCusto(dm(), "APP", "D", ItemCusto{3, 0, "Viagens", 10, 2}), 2);
    EXPECT_DOUBLE_EQ(custo("APP", "D", 3, 1), 55.56);
    // Kept to show that the next apportionment leaves the phases outside its range alone.
    const double fase1 = custo("APP", "D", 1, 0), fase5 = custo("APP", "D", 5, 0);
    // Each share is rounded before the remainder is taken: 66,67 and 100,00 leave 333,33 − 166,67
    // = 166,66 for phase 4. Giving that phase its own 40 % would lose the difference to the total.
    EXPECT_EQ(ApropriarCustos(dm(), "APP", "D", 333.33, "2:4"), 3);
    EXPECT_DOUBLE_EQ(custo("APP", "D", 1, 0), fase1);
    EXPECT_DOUBLE_EQ(custo("APP", "D", 5, 0), fase5);
    EXPECT_DOUBLE_EQ(custo("APP", "D", 2, 0), 66.67);
    EXPECT_DOUBLE_EQ(custo("APP", "D", 3, 0), 100);
    EXPECT_DOUBLE_EQ(custo("APP", "D", 4, 0), 166.66);
    EXPECT_DOUBLE_EQ(custo("APP", "D", 3, 1), 55.56);
    // Five apportioned items and two detail items: apportioning again updated the existing rows
    // instead of adding new ones.
    EXPECT_EQ(contar("CUSTO"), 7);
    // A readable range without phases gives 0, unlike an unreadable one, which gives -1.
    EXPECT_EQ(ApropriarCustos(dm(), "APP", "D", 10, "8:9"), 0);
    // The last argument limits the totals to phase 3. The planned total adds its apportioned share
    // and both detail items, 165,56; the actual total comes from the trip alone.
    const auto [previsto, efetivo] = TotaisCustos(dm(), "APP", "D", "1:6", 3);
    EXPECT_DOUBLE_EQ(previsto, 100 + 55.56 + 10);
    EXPECT_DOUBLE_EQ(efetivo, 2);
}

TEST_P(Estimativa_, EstimativaCompletaComoAJanela)
{
    // The team costs 2 × 50 + 3 × 40 = 220 per hour, which is where the cost by schedule below
    // starts.
    projetoComEquipe();
    OpcoesEstimativa o;
    o.ambiente = 10;
    o.diasMes = QStringLiteral("20");
    // Gives the cost by points, 19 × 100, beside the cost by schedule. Filling it in does not
    // choose the basis, so `custoPorPF` stays false.
    o.custoPF = QStringLiteral("100,00");
    const Estimativa e = EstimarProjeto(dm(), "APP", "D", false, o);
    // PM = 16 × 19 / 160 = 1,9; team 5; schedule 0,38; hours 20 × 8 × 5 × 0,38
    EXPECT_EQ(e.resultado.e, "1,90000000");
    EXPECT_EQ(e.resultado.prazoPrevisto.trimmed(), "0,3800");
    EXPECT_EQ(e.resultado.horasPrevistas.trimmed(), "304,0000");
    EXPECT_EQ(e.resultado.custoPrazo.trimmed(), "13.376,00"); // 220 × 20 × 8 × 0,38
    EXPECT_EQ(e.resultado.custoPF.trimmed(), "1.900,00");
    EXPECT_FALSE(e.custoPorPF);
    EXPECT_EQ(contar("PONTOS_D"), 1) << "the totals the estimate refreshed are rolled back";
}

TEST_P(Estimativa_, ComandoEstimate)
{
    projetoComEquipe();
    // A stale total that any recomputation would overwrite: the command must leave it.
    dm().ExecutarComando("UPDATE PONTOS_D SET PONTOS_ALI = 1 WHERE CO_APLICATIVO = 'APP'");
    // Lower-case codes must find APP/D, and the figures must come out as formatted text with a
    // decimal comma, not as JSON numbers.
    const Execucao json = estimar({"app", "d", "--environment", "10", "--days", "20", "--json"});
    ASSERT_EQ(json.codigo, 0) << json.erros.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(json.saida.toUtf8()).object();
    EXPECT_EQ(o["PontosFuncao"].toString(), "19,00");
    EXPECT_EQ(o["DefinicaoProjeto"].toString(), "Muito Pequeno");
    EXPECT_EQ(o["Esforco"].toString(), "1,90000000");
    EXPECT_EQ(o["Expoente"].toString(), "0,28030000");
    EXPECT_EQ(o["CustoPrevisto"].toString(), "13.376,00");
    // Without --cost-per-point the cost by points is zero, and the total equals the cost by
    // schedule.
    EXPECT_EQ(o["CustoPrevistoPF"].toString(), "0,00");
    EXPECT_EQ(o["FatorReducaoPrazo"].toString(), "0,00");
    EXPECT_EQ(o["CustoTotal"].toString(), "13.376,00");
    for (const char* chave : {"PrazoIdealMeses", "EquipeIdealPessoas", "PrazoPrevistoMeses", "EquipePrevistaPessoas",
                              "HorasPrevistas", "ItensNaoMensuraveis", "CustoPrevistoPrazo", "Ambiente"})
        EXPECT_TRUE(o.contains(chave)) << chave;

    // The inputs are reported beside the figures, including those not used: the factor 0,65
    // appears with the note that it was not applied.
    const QJsonObject entradas = o["Entradas"].toObject();
    EXPECT_EQ(entradas["AmbienteUtilizado"].toString(), "10 - Java");
    EXPECT_EQ(entradas["DiasMes"].toString(), "20");
    EXPECT_EQ(entradas["PontosUtilizados"].toString(), "19,00");
    EXPECT_EQ(entradas["RegraEsforco"].toString(), "Taxa de esforço (16,00 h/pf)");
    EXPECT_EQ(entradas["Cenario"].toString(), "Médio");
    EXPECT_EQ(entradas["EquacaoTempoN"].toString(), "3,67");
    EXPECT_EQ(entradas["BaseCusto"].toString(), "Por prazo (equipe alocada)");
    EXPECT_EQ(entradas["CustoPorPonto"].toString(), "0,00");
    EXPECT_EQ(entradas["FatorAjusteUtilizado"].toString(), "0,65 (não utilizado)");
    EXPECT_EQ(entradas["PontosNaoMensuraveis"].toString(), "0,00");
    EXPECT_EQ(entradas["Equipe"].toString(),
              "2 × 1 - Analista (8,00 h/dia, 50,00/hora); 3 × 2 - Programador (8,00 h/dia, 40,00/hora)");
    EXPECT_FALSE(entradas.contains("Redutor")) << "a development project has no reduction factor";

    // With the basis "pf" the forecast cost changes from the schedule to the points: 19 × 100,00.
    // No environment is given, so this path must work without one.
    const Execucao porPonto = estimar({"APP", "D", "--cost-per-point", "100,00", "--cost-basis", "pf", "--json"});
    EXPECT_EQ(QJsonDocument::fromJson(porPonto.saida.toUtf8()).object()["CustoPrevisto"].toString(), "1.900,00");

    const Execucao texto = estimar({"APP", "D", "--environment", "10", "--days", "20", "--scenario", "pessimista"});
    ASSERT_EQ(texto.codigo, 0);
    // The pessimistic scenario sets the five scale factors to 0,04, so the exponent is 0,28 +
    // 0,002 × 0,20 = 0,2804 against 0,2803 for the medium one.
    EXPECT_TRUE(texto.saida.contains("C:                          0,28040000\n")) << texto.saida.toStdString();
    EXPECT_TRUE(texto.saida.contains("Custo Previsto (por prazo)  13.376,00\n"));

    struct Caso {
        QStringList argumentos;
        int codigo;
        const char* mensagem;
    };
    // Status 1 is for an unregistered application or project and for days the calculation refuses;
    // the wrong options give 2. An unknown environment counts as a wrong option here, while the
    // actuals command gives 1 for it.
    const Caso erros[] = {
        {{"APP", "D", "--days", "31"}, 1, "A quantidade deve estar entre 1 e 30."},
        {{"APP", "D", "--days", "0"}, 1, "A quantidade deve estar entre 1 e 30."},
        {{"XXX", "D"}, 1, "Aplicação não registrada: XXX"},
        {{"APP", "X"}, 1, "Projeto não registrado: APP/X"},
        {{"APP", "D", "--environment", "77"}, 2, "Ambiente não registrado: 77"},
        {{"APP", "D", "--bogus"}, 2, "Opção desconhecida: --bogus"},
        {{"APP", "D", "--scale", "RELY=1,15"}, 2, "Parâmetro desconhecido"},
        {{"APP", "D", "--scenario", "ruim"}, 2, "Cenário desconhecido"},
        {{"APP"}, 2, "Informe a aplicação e o projeto."},
    };
    for (const Caso& c : erros) {
        const Execucao r = estimar(c.argumentos);
        EXPECT_EQ(r.codigo, c.codigo) << c.argumentos.join(' ').toStdString();
        EXPECT_TRUE(r.erros.contains(QString::fromUtf8(c.mensagem))) << r.erros.toStdString();
    }
    // The command's own data module took over the test's connection; read through another one.
    QSqlDatabase outra = base_.segundaConexao(QStringLiteral("verificacao"));
    // The estimate read 19 points, yet the stored total must still be the 1 written at the start:
    // its refreshed totals may not reach the table.
    QSqlQuery q(outra);
    ASSERT_TRUE(q.exec("SELECT PONTOS_ALI FROM PONTOS_D WHERE CO_APLICATIVO = 'APP'") && q.next());
    EXPECT_EQ(q.value(0).toDouble(), 1);
}

TEST_P(Estimativa_, NumerosMalFormadosNasOpcoesDoEstimate)
{
    projetoComEquipe();
    // Every numeric option with every malformed text: a message and status 2, never an abort.
    for (const char* opcao : {"--days", "--cost-per-point", "--reduction", "--n", "--c"}) {
        // Each text looks partly numeric: a doubled comma, a minus sign in the middle, a bare
        // exponent letter. The message must name both the option and the text, so the user can
        // find the mistake.
        for (const char* texto : {"350,,50", "1-2", "E", "2,,0"}) {
            const Execucao r = estimar({"APP", "D", "--environment", "10", opcao, texto});
            EXPECT_EQ(r.codigo, 2) << opcao << ' ' << texto;
            EXPECT_TRUE(r.erros.contains(QString::fromUtf8(texto)) && r.erros.contains(QLatin1String(opcao)))
                << r.erros.toStdString();
        }
        // A following option is not swallowed as the value: "--days --json" reports the missing
        // value of --days.
        for (const QStringList& faltando : {QStringList{"APP", "D", opcao}, QStringList{"APP", "D", opcao, "--json"}}) {
            const Execucao r = estimar(faltando);
            EXPECT_EQ(r.codigo, 2) << faltando.join(' ').toStdString();
            EXPECT_TRUE(r.erros.contains(QStringLiteral("Falta o valor de %1.").arg(opcao))) << r.erros.toStdString();
        }
    }
    for (const char* opcao : {"--scale", "--multiplier"}) {
        // These options take NAME=value, with scale factors under --scale and multipliers under
        // --multiplier; here the name is valid and only the number is wrong.
        const Execucao r = estimar({"APP", "D", opcao, QString::fromLatin1(opcao) == "--scale" ? "PREC=1-2" : "RELY=E"});
        EXPECT_EQ(r.codigo, 2) << opcao;
        EXPECT_TRUE(r.erros.contains("não é um número")) << r.erros.toStdString();
    }
    // An empty days value reads as 0: the calculation's own message, status 1.
    const Execucao vazio = estimar({"APP", "D", "--environment", "10", "--days", ""});
    EXPECT_EQ(vazio.codigo, 1);
    EXPECT_TRUE(vazio.erros.contains("A quantidade deve estar entre 1 e 30.")) << vazio.erros.toStdString();
}

// --all-scenarios --json gives, per scenario, exactly what the single-scenario run of the same options gives.
TEST_P(Estimativa_, TodosOsCenariosComoTresExecucoes)
{
    projetoComEquipe();
    // One set uses the effort rate and the other the lines rule with the adjustment factor and a
    // cost per point, so both ways of computing the effort are compared.
    for (const QStringList& opcoes : {QStringList{"--environment", "10", "--days", "20"},
                                      QStringList{"--environment", "10", "--lines", "--factor", "--cost-per-point", "50"}}) {
        const Execucao todos = estimar(QStringList{"APP", "D", "--all-scenarios", "--json"} + opcoes);
        ASSERT_EQ(todos.codigo, 0) << todos.erros.toStdString();
        const QJsonObject objeto = QJsonDocument::fromJson(todos.saida.toUtf8()).object();
        // QJsonObject returns its keys in alphabetical order, which is why the expected list is
        // not in the order of the scenarios.
        EXPECT_EQ(objeto.keys(), QStringList({"medio", "otimista", "pessimista"}));
        QStringList custos;
        for (const char* cenario : {"pessimista", "medio", "otimista"}) {
            const Execucao um = estimar(QStringList{"APP", "D", "--scenario", cenario, "--json"} + opcoes);
            ASSERT_EQ(um.codigo, 0) << um.erros.toStdString();
            const QJsonObject esperado = QJsonDocument::fromJson(um.saida.toUtf8()).object();
            ASSERT_FALSE(esperado.isEmpty());
            // Comparing the whole object covers the inputs too, so a value carried over from one
            // scenario to the next would be noticed.
            EXPECT_EQ(objeto[cenario].toObject(), esperado) << cenario << "\n" << todos.saida.toStdString();
            custos << esperado["CustoPrevistoPrazo"].toString();
        }
        EXPECT_EQ(objeto["pessimista"].toObject()["Entradas"].toObject()["Cenario"].toString(), "Pessimista");
        if (opcoes.contains("--lines")) {
            // Positions 0 and 2 are the pessimistic and the optimistic run, in the order of the
            // loop above.
            EXPECT_NE(custos.at(0), custos.at(2)) << "the lines rule makes the scenarios differ";
        }
    }
    // As text: the measures side by side and the inputs.
    const Execucao texto = estimar({"APP", "D", "--environment", "10", "--all-scenarios"});
    ASSERT_EQ(texto.codigo, 0);
    EXPECT_TRUE(texto.saida.contains(QRegularExpression("Pessimista\\s+Médio\\s+Otimista"))) << texto.saida.toStdString();
    EXPECT_TRUE(texto.saida.contains("Entradas\n"));
    EXPECT_TRUE(texto.saida.contains("Ambiente utilizado          10 - Java"));
    // Each scenario's own scale factors, multipliers, E and M; the shared inputs do not repeat one of them.
    const Execucao linhas = estimar({"APP", "D", "--environment", "10", "--lines", "--all-scenarios"});
    ASSERT_EQ(linhas.codigo, 0) << linhas.erros.toStdString();
    // The exponents follow from five equal factors: 0,91 + 0,01 × 0,20 = 0,9120, then 0,9115 with
    // 0,03 and 0,9110 with 0,02. Only fragments are compared, so the rest of the listing may
    // change without breaking the test.
    for (const char* esperado : {"\nFatores de escala\n  Pessimista  PREC 0,04; FLEX 0,04; RESL 0,04; TEAM 0,04; PMAT 0,04\n"
                                 "  Médio       PREC 0,03;",
                                 "  Otimista    PREC 0,02;", "\nE (expoente de esforço)\n  Pessimista  0,9120\n  Médio       0,9115\n"
                                 "  Otimista    0,9110\n",
                                 "\nMultiplicadores de esforço\n  Pessimista  RELY 1,15; DATA 1,08;",
                                 "  Otimista    RELY 0,88; DATA 0,94;", "\nM (produto dos multiplicadores)\n",
                                 "  Médio       1,0000\n", "Fatores de escala           por cenário, acima\n"})
        EXPECT_TRUE(linhas.saida.contains(QString::fromUtf8(esperado))) << esperado << "\n" << linhas.saida.toStdString();
}

// Only a number a person could have typed stands in a numeric option; options that contradict each other are refused;
// an estimate that fails prints no figure, only why.
TEST_P(Estimativa_, OpcoesQueNaoSaoNumeroOuSeContradizem)
{
    projetoComEquipe();
    // An environment with zero lines per point, used further down to provoke the refusal of the
    // lines rule. It is inserted here because the commands that follow take over the connection.
    ambiente(11, "Cobol", 8, 0);
    for (const char* opcao : {"--days", "--cost-per-point", "--reduction", "--n", "--c"})
        for (const char* texto : {"1e309", "12,5%", "-1e309"}) {
            // 1e309 is beyond the range of a double and would become infinity, so it is refused
            // like any text that is not a number.
            const Execucao r = estimar({"APP", "D", "--environment", "10", opcao, texto});
            EXPECT_EQ(r.codigo, 2) << opcao << ' ' << texto;
            EXPECT_TRUE(r.erros.contains(QStringLiteral("Valor inválido em %1: \"%2\" não é um número.")
                                             .arg(opcao, texto)))
                << r.erros.toStdString();
            EXPECT_TRUE(r.saida.isEmpty()) << r.saida.toStdString();
        }
    for (const char* opcao : {"--cost-per-point", "--n", "--c"}) {
        const Execucao r = estimar({"APP", "D", "--environment", "10", opcao, "-0,5"});
        EXPECT_EQ(r.codigo, 2) << opcao;
        EXPECT_TRUE(r.erros.contains(QStringLiteral("Valor inválido em %1: \"-0,5\" não pode ser negativo.").arg(opcao)))
            << r.erros.toStdString();
    }
    struct Caso {
        QStringList argumentos;
        int codigo;
        const char* mensagem;
    };
    // Contradictory options give status 2 before anything is calculated, while a result too large
    // for the calculation gives 1. A multiplier needs --lines, and a scenario cannot be combined
    // with single factors because it sets them all.
    const Caso casos[] = {
        {{"--scale", "FLEX=1e309"}, 2, "Valor inválido em --scale: \"1e309\" não é um número."},
        {{"--multiplier", "RELY=1,15"}, 2, "use --multiplier com --lines"},
        {{"--lines", "--scenario", "pessimista", "--multiplier", "RELY=1,15"}, 2, "--scenario define todos"},
        {{"--scale", "PREC=0,01", "--scenario", "otimista"}, 2, "--scenario define todos"},
        {{"--all-scenarios", "--scale", "PREC=0,01"}, 2, "Cada cenário define todos"},
        {{"--c", "99999999999999"}, 1, "O valor de \"Prazo Ideal (meses)\" sai do alcance do cálculo"},
        {{"--cost-per-point", "1e308", "--json"}, 1, "O valor de \"Custo Previsto (por PF)\" sai do alcance"},
        {{"--days", "31"}, 1, "A quantidade deve estar entre 1 e 30."},
        {{"--days", "31", "--json"}, 1, "A quantidade deve estar entre 1 e 30."},
        {{"--days", "31", "--all-scenarios"}, 1, "A quantidade deve estar entre 1 e 30."},
    };
    for (const Caso& c : casos) {
        // The case's options come last, so its "--days 31" takes the place of the 20 given here.
        const Execucao r = estimar(QStringList{"APP", "D", "--environment", "10", "--days", "20"} + c.argumentos);
        SCOPED_TRACE(c.argumentos.join(' ').toStdString());
        EXPECT_EQ(r.codigo, c.codigo);
        EXPECT_TRUE(r.erros.contains(QString::fromUtf8(c.mensagem))) << r.erros.toStdString();
        EXPECT_TRUE(r.saida.isEmpty()) << "no figure of a refused or failed estimate: " << r.saida.toStdString();
        // The word boundaries keep the check to a printed infinity or not-a-number, so words that
        // merely contain those letters do not fail it.
        EXPECT_FALSE(r.erros.contains(QRegularExpression("\\b(inf|nan)\\b"))) << r.erros.toStdString();
    }
    // The lines rule asked for with an environment that has no lines per point would drop the multipliers.
    const Execucao semLinhas =
        estimar({"APP", "D", "--environment", "11", "--lines", "--multiplier", "RELY=1,15"});
    EXPECT_EQ(semLinhas.codigo, 2);
    EXPECT_TRUE(semLinhas.erros.contains("o ambiente escolhido não tem KSLOC/PF")) << semLinhas.erros.toStdString();
    EXPECT_TRUE(semLinhas.saida.isEmpty());
    // A scale factor far outside its table is used, with a warning beside the figures.
    const Execucao foraDaTabela = estimar({"APP", "D", "--environment", "10", "--scale", "FLEX=0,5"});
    EXPECT_EQ(foraDaTabela.codigo, 0);
    EXPECT_TRUE(foraDaTabela.erros.contains("Aviso: FLEX 0,5 está muito fora da tabela (0,00 a 0,05)."))
        << foraDaTabela.erros.toStdString();
    // FLEX enters with its full value and is not limited to the table: four factors of 0,03 plus
    // 0,5 make 0,62, and 0,28 + 0,002 × 0,62 = 0,28124.
    EXPECT_TRUE(foraDaTabela.saida.contains("C:                          0,28124000")) << foraDaTabela.saida.toStdString();
    EXPECT_TRUE(foraDaTabela.saida.contains("Avisos                      FLEX 0,5 está muito fora da tabela"))
        << "and among the printed inputs";
    const Execucao emJson = estimar({"APP", "D", "--environment", "10", "--scale", "FLEX=0,5", "--json"});
    // The JSON carries the warning among the inputs, so a program that reads only the standard
    // output still receives it.
    EXPECT_EQ(QJsonDocument::fromJson(emJson.saida.toUtf8()).object()["Entradas"].toObject()["Avisos"].toString(),
              "FLEX 0,5 está muito fora da tabela (0,00 a 0,05).");
    // A multiplier with the lines rule in effect is taken.
    EXPECT_EQ(estimar({"APP", "D", "--environment", "10", "--lines", "--multiplier", "RELY=1,15"}).codigo, 0);
}

// A phase range that cannot be read replaces nothing (never the widest range in its place).
TEST_P(Estimativa_, FaixaDeFasesIlegivelNadaApropria)
{
    criarAplicacao("APP");
    criarProjeto("APP", "D", Codigos::Desenvolvimento);
    GarantirFasesPadrao(dm());
    for (int f = 1; f <= 6; ++f)
        fase("APP", "D", f, 10);
    // Six phases of 10 % share 600: the first five get 60 each and phase 6 takes the remaining
    // 300.
    ASSERT_EQ(ApropriarCustos(dm(), "APP", "D", 600, "1:6"), 6);
    // Covers text that is no number, a missing end, a third part, a fraction and a number too
    // large for a 32-bit integer. Had any of them been accepted as 1:6, the 1200 would have turned
    // the shares of 60 into 120.
    for (const char* faixa : {"350,,50", "1e309", "a:b", "1:", ":6", "1:2:3", "1,5:6", "99999999999:1"}) {
        EXPECT_FALSE(FaixaFases(QString::fromUtf8(faixa))) << faixa;
        EXPECT_EQ(ApropriarCustos(dm(), "APP", "D", 1200, QString::fromUtf8(faixa)), -1) << faixa;
    }
    // Stops at phase 5 because phase 6 holds the remainder and not 60.
    for (int f = 1; f <= 5; ++f)
        EXPECT_DOUBLE_EQ(custo("APP", "D", f, 0), 60) << f;
    EXPECT_EQ(contar("CUSTO"), 6);
}

// Fifteen digits including the cents stay below 2^53, so a double can still tell neighbouring
// cents apart at this limit. An empty text is accepted, sixty digits are a number but too large,
// and a percent sign makes the text no number at all.
TEST(ValorItemCusto, NumeroAteOMaiorValorGuardadoAoCentavo)
{
    EXPECT_TRUE(ProblemaValorCustoItem("Valor Previsto", "9.999.999.999.999,99").isEmpty());
    EXPECT_TRUE(ProblemaValorCustoItem("Valor Previsto", "").isEmpty());
    EXPECT_TRUE(ProblemaValorCustoItem("Valor Previsto", QString(60, QLatin1Char('9')))
                    .contains("passa do maior valor aceito, 9.999.999.999.999,99"));
    EXPECT_TRUE(ProblemaValorCustoItem("Valor Efetivo", "12,5%").contains("\"Valor Efetivo\" não é um número válido"));
}

// Runs the fixture's tests on each store; the plain TEST above needs no database and runs once.
INSTANCIAR_NAS_DUAS_BASES(Estimativa_);
