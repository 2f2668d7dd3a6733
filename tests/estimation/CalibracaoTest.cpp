// Actuals of finished projects and the calibration of an environment, on both stores: the formulas against an
// independent computation, the refusal with fewer than 3 projects, medirix-cli actuals / calibrate, and the
// estimate after the calibration was applied.

#include "CenarioEstimativa.h"
#include "Calibracao.h"
#include "ComandosCli.h"
#include "EstimativaProjeto.h"
#include "EstruturaBase.h"
#include "ExecucaoComando.h"
#include "Global.h"
#include "Ini.h"
#include "ParametrosSalvos.h"
#include "Realizado.h"
#include "Utilitarios.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <vector>

namespace {

/// A project of the table: its size and reduction factor as the count gives them, and its actuals.
struct Caso {
    // Also serves as the application code, except for the enhancement, which lives in application
    // B. Names must stay unique, since the results are matched back to the table by this text.
    const char* projeto;
    bool melhoria;
    // A development project has S = U and R = 1. For "M" the deleted points weigh a quarter in the
    // divisor, 14 / (7 + 7 / 4) = 1,6, so it counts 14 points but is expected to cost only the
    // effort of 8,75.
    double s, u, r; ///< expected S, U and R
    // Total hours, elapsed months and working days per month. Hours become person-months through
    // days × 8, so a project with 22 days spreads the same hours over a longer month than one with
    // 19.
    double horas, meses, dias;
};

// Environment 20 "Calibrado": 10 h/pf and 50 lines per point. Development projects of 7-point files and the
// enhancement "M" of application B (7 points added, 7 deleted: S = U = 14, R = 14 / 8,75 = 1,6). The hours are
// those of about 12 h/pf with noise of -15 % to +30 %, the months about 3,2 × PM^0,2803 with noise.
const std::vector<Caso> Casos = {
    {"P1", false, 21, 21, 1, 21 * 12 * 1.10, 3.1, 19},
    {"P2", false, 35, 35, 1, 35 * 12 * 0.95, 3.9, 20},
    {"P3", false, 56, 56, 1, 56 * 12 * 1.30, 5.2, 22},
    {"P4", false, 14, 14, 1, 14 * 12 * 0.85, 2.4, 21},
    {"M", true, 14, 14, 1.6, 14 * 12 / 1.6 * 1.20, 2.0, 19},
};

// Feeds both the environment that projetosDaTabela creates and the expected values; changing it in
// only one of the two would make the coefficient A disagree.
constexpr double L = 50;
// Five scale factors of 0,03 each give 0,91 + 0,01 × 0,15 = 0,9115.
const double E = 0.91 + 0.01 * 5 * 0.03; // default scale factors
// The same sum of factors gives the schedule exponent 0,28 + 0,002 × 0,15 = 0,2803.
const double F = 0.28 + 0.002 * 5 * 0.03;

// Person-months from the actual hours: P1 has 277,2 hours at 19 days of 8 hours, so 277,2 / 152 is
// about 1,82.
double pm(const Caso& c) { return c.horas / (c.dias * 8); }

// The expected values, computed straight from the definitions over the table.
struct Esperado {
    // The first line holds the fitted values and the errors of the rate rule; `loo` is the error
    // when each project is estimated by a value fitted without it. The fields that start with `a`
    // hold the same errors for the lines rule.
    double h, a, n, mmreAntes, mmreDepois, predAntes, predDepois, loo;
    double aMmreAntes, aMmreDepois, aLoo;
};

// Geometric mean of values given as logarithms, optionally leaving one index out. The default
// `fora` is the largest size_t, which no index reaches, so nothing is skipped. At least one value
// must remain, because the sum is divided by the number taken.
double geo(const std::vector<double>& logs, size_t fora = size_t(-1))
{
    double s = 0;
    int n = 0;
    for (size_t i = 0; i < logs.size(); ++i)
        if (i != fora) {
            s += logs[i];
            ++n;
        }
    return std::exp(s / n);
}

// Recomputes the calibration from the table alone, without the database or the production
// formulas, so that an error in either side shows up as a difference. `hAtual` is the
// environment's rate before the calibration and only affects the "antes" figures of the rate rule.
Esperado esperado(const std::vector<Caso>& casos, double hAtual)
{
    std::vector<double> lh, la, ln;
    for (const Caso& c : casos) {
        // Hours per point of one project, corrected by the reduction factor. P1 gives 277,2 / 21 =
        // 13,2 and "M" gives 126 × 1,6 / 14 = 14,4; the geometric mean of the five is about 12,81.
        lh.push_back(std::log(c.horas * c.r / c.s));
        // Solves PM = A × KSLOC^E for ln A, with the thousands of lines divided by R. P1 has 21 ×
        // 50 / 1000 = 1,05 thousand lines.
        la.push_back(std::log(pm(c)) - E * std::log(c.u * L / 1000 / c.r));
        // Solves months = N × PM^F for ln N, using the actual months and the actual effort of the
        // project.
        ln.push_back(std::log(c.meses) - F * std::log(pm(c)));
    }
    Esperado x{};
    x.h = geo(lh);
    x.a = geo(la);
    x.n = geo(ln);
    // Both estimates are in hours, so they can be compared directly with the actuals; the lines
    // rule yields person-months and is turned into hours with the project's own days per month.
    const auto estTaxa = [](double h, const Caso& c) { return h * c.s / c.r; };
    const auto estLinhas = [](double a, const Caso& c) { return a * std::pow(c.u * L / 1000 / c.r, E) * c.dias * 8; };
    // Kept as a double so that the hit counts below are divided as fractions: 3 / 5 must give 0,6
    // and not 0.
    const double n = double(casos.size());
    int dentroAntes = 0, dentroDepois = 0;
    for (size_t i = 0; i < casos.size(); ++i) {
        const Caso& c = casos[i];
        // Errors are relative to the actual hours, not to the estimate. At 10 h/pf project P3 is
        // estimated at 560 hours against 873,6, an error of about 0,36.
        const double antes = std::fabs(estTaxa(hAtual, c) - c.horas) / c.horas;
        const double depois = std::fabs(estTaxa(x.h, c) - c.horas) / c.horas;
        x.mmreAntes += antes / n;
        x.mmreDepois += depois / n;
        // Each comparison adds 1 or 0, and exactly 25 % counts as a hit. Before the calibration P3
        // and "M" miss, giving 0,6; afterwards only P4 misses, at about 0,256, giving 0,8.
        dentroAntes += antes <= 0.25;
        dentroDepois += depois <= 0.25;
        // Refits the rate without project i and then estimates that project. For P4 the other four
        // give about 13,56 instead of 12,81, so its error rises from about 0,26 to 0,33.
        x.loo += std::fabs(estTaxa(geo(lh, i), c) - c.horas) / c.horas / n;
        // 2,94 is the coefficient in force before any calibration, the counterpart of `hAtual` for
        // the lines rule.
        x.aMmreAntes += std::fabs(estLinhas(2.94, c) - c.horas) / c.horas / n;
        x.aMmreDepois += std::fabs(estLinhas(x.a, c) - c.horas) / c.horas / n;
        x.aLoo += std::fabs(estLinhas(geo(la, i), c) - c.horas) / c.horas / n;
    }
    x.predAntes = dentroAntes / n;
    x.predDepois = dentroDepois / n;
    return x;
}

// Counts enter through the fixture's calls and actuals through medirix-cli, so the tests that use
// the table depend on the actuals command working before the calibration reads anything.
class Calibracao_ : public CenarioEstimativa {
protected:
    /// Runs a command in this program folder; the command's own connection closes the fixture's, which is opened
    /// again.
    Execucao cli(FuncaoComando comando, const QStringList& argumentos)
    {
        Execucao e = ExecutarComandoCli(comando, argumentos, base_.pasta());
        // Drops the connection the command has closed before opening it again; without this pair
        // the next query of the test through dm() would fail. `dmApf` is then set to the same
        // module, so code that goes through the pointer uses the reopened connection.
        dm().Desconectar();
        dm().Conectar();
        dmApf = &dm();
        return e;
    }
    /// Application `app` with its development project `proj` of `arquivos` internal logical files of 7 points each.
    void projeto(const QString& app, const char* proj, int arquivos)
    {
        criarAplicacao(app);
        criarProjeto(app, proj, Codigos::Desenvolvimento);
        // The running number keeps the function names distinct within the project; the size is 7 ×
        // `arquivos` points.
        for (int i = 0; i < arquivos; ++i)
            incluir(Codigos::Desenvolvimento, app, proj, "ALI", QStringLiteral("Arquivo %1").arg(i), 1, 10);
    }
    /// The projects of the table with their actuals typed through `actuals`; the first `quantos` only.
    void projetosDaTabela(size_t quantos = Casos.size())
    {
        // `quantos` must not exceed the size of the table, as the index is not checked. The rate
        // of 10 has to match the `hAtual` the tests give to `esperado`. The ASSERTs in this method
        // end the method only, so the calling test goes on after a failure here.
        ambiente(20, "Calibrado", 10, L);
        for (size_t i = 0; i < quantos; ++i) {
            const Caso& c = Casos[i];
            QString app = QString::fromLatin1(c.projeto); // one development project per application
            if (c.melhoria) {
                app = "B";
                // Relies on the enhancement starting with a 7-point data function numbered 1.
                // Deleting that function and including a new one of 7 points produces the S = U =
                // 14 and R = 1,6 of the table.
                criarBaseEMelhoria("B");
                Funcao f;
                ASSERT_TRUE(LerFuncao(dm(), NaturezaFuncao::Dados, Codigos::Melhoria, "B", "M", 1, f));
                ExcluirFuncao(dm(), Codigos::Melhoria, f);
                incluir(Codigos::Melhoria, "B", "M", "ALI", "Novo", 1, 10);
            } else {
                // One file per 7 points: 21 gives 3 files and 56 gives 8. A size in the table that
                // is not a multiple of 7 would be cut down here and no longer match S.
                projeto(app, c.projeto, int(c.s / 7));
            }
            // The actuals pass through text, so the table must fit the decimals kept here: six for
            // hours, two for months and none for days. A month value such as 3,125 would be stored
            // differently from what `esperado` uses.
            const Execucao r = cli(ComandoActuals, {app, c.projeto, "--environment", "20", "--hours",
                                                    FormatarNumero(c.horas, 6), "--months", FormatarNumero(c.meses, 2),
                                                    "--days", FormatarNumero(c.dias, 0), "--team", "3"});
            ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
        }
    }
    // Reads a calibrated time parameter from the settings file; the tests take an empty text to
    // mean that nothing was saved under the key.
    QString ini(const char* chave) { return LerIni(uGlobal.ArquivoIni, "CurrentParameters", chave); }
};

} // namespace

// Compares the library result and then the JSON of the command with the same independent figures,
// over all five projects.
TEST_P(Calibracao_, FormulasIguaisAoCalculoIndependente)
{
    projetosDaTabela();
    // A stale total that any recomputation would overwrite: the calibration reads the fresh size and leaves it.
    dm().ExecutarComando("UPDATE PONTOS_D SET PONTOS_ALI = 1 WHERE CO_APLICATIVO = 'P1' AND CO_PROJETO = 'P1'");
    // The 10 is the rate the environment was created with, which the "antes" errors are measured
    // against.
    const Esperado x = esperado(Casos, 10);
    const ResultadoCalibracao r = CalibrarAmbiente(dm(), 20, false, ParametrosCalibracao{});
    ASSERT_TRUE(r.valido()) << r.mensagem.toStdString();
    ASSERT_EQ(r.projetos.size(), qsizetype(Casos.size()));
    for (const ProjetoCalibracao& p : r.projetos) {
        // Matches by name, so the test does not depend on the order in which the calibration
        // returns the projects. The ASSERT stops before a null pointer is used if a project is not
        // in the table.
        const Caso* c = nullptr;
        for (const Caso& k : Casos)
            if (p.projeto == k.projeto)
                c = &k;
        ASSERT_NE(c, nullptr) << p.projeto.toStdString();
        EXPECT_NEAR(p.tamanho, c->s, 1e-9) << c->projeto;
        EXPECT_NEAR(p.naoAjustado, c->u, 1e-9) << c->projeto;
        EXPECT_NEAR(p.redutor, c->r, 1e-9) << c->projeto;
        EXPECT_EQ(p.melhoria, c->melhoria) << c->projeto;
    }
    // The tolerance is half a unit of the fourth decimal, so these checks hold for a result
    // rounded to four decimals as well as for an unrounded one.
    EXPECT_NEAR(r.horasPorPonto, x.h, 5e-5);
    EXPECT_NEAR(r.coeficienteEsforco, x.a, 5e-5);
    EXPECT_NEAR(r.coeficientePrazo, x.n, 5e-5);
    EXPECT_NEAR(r.taxa.mmreAntes, x.mmreAntes, 5e-5);
    EXPECT_NEAR(r.taxa.mmreDepois, x.mmreDepois, 5e-5);
    EXPECT_NEAR(r.taxa.pred25Antes, x.predAntes, 5e-5);
    EXPECT_NEAR(r.taxa.pred25Depois, x.predDepois, 5e-5);
    EXPECT_NEAR(r.taxa.mmreValidacaoCruzada, x.loo, 5e-5);
    EXPECT_NEAR(r.linhas.mmreAntes, x.aMmreAntes, 5e-5);
    EXPECT_NEAR(r.linhas.mmreDepois, x.aMmreDepois, 5e-5);
    EXPECT_NEAR(r.linhas.mmreValidacaoCruzada, x.aLoo, 5e-5);
    EXPECT_GT(r.taxa.mmreValidacaoCruzada, r.taxa.mmreDepois) << "a value fitted without the project fits it worse";
    // The range is taken over S: P4 and "M" are the smallest with 14 and P3 the largest with 56.
    // Applying the calibration stores it for the later size warning.
    EXPECT_DOUBLE_EQ(r.tamanhoMinimo, 14);
    EXPECT_DOUBLE_EQ(r.tamanhoMaximo, 56);
    EXPECT_EQ(valor("SELECT PONTOS_ALI FROM PONTOS_D WHERE CO_APLICATIVO = 'P1' AND CO_PROJETO = 'P1'").toDouble(), 1)
        << "the totals the sizes refreshed are rolled back";

    // The command gives the same figures as JSON numbers.
    const Execucao j = cli(ComandoCalibrate, {"--environment", "20", "--json"});
    ASSERT_EQ(j.codigo, 0) << j.erros.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(j.saida.toUtf8()).object();
    struct Chave {
        const char* nome;
        double valor;
    };
    // The first element names its type, which is what lets the compiler read the remaining braces
    // as Chave.
    for (const Chave& k : {Chave{"horas_por_ponto", x.h}, {"coeficiente_esforco", x.a}, {"coeficiente_prazo", x.n},
                           {"mmre_antes", x.mmreAntes}, {"mmre_depois", x.mmreDepois}, {"pred25_antes", x.predAntes},
                           {"pred25_depois", x.predDepois}, {"mmre_validacao_cruzada", x.loo}}) {
        ASSERT_TRUE(o[k.nome].isDouble()) << k.nome;
        EXPECT_NEAR(o[k.nome].toDouble(), k.valor, 1e-4) << k.nome;
    }
    EXPECT_EQ(o["ambiente"].toInt(), 20);
    EXPECT_EQ(o["projetos"].toInt(), int(Casos.size()));
}

// Uses the first three projects, the smallest number that is accepted. Their rates of 13,2, 11,4
// and 15,6 have a geometric mean of about 13,29 h/pf, which becomes about 20,45 with the factor.
TEST_P(Calibracao_, AjusteComFatorUsaOTamanhoAjustado)
{
    projetosDaTabela(3);
    const ResultadoCalibracao sem = CalibrarAmbiente(dm(), 20, false, ParametrosCalibracao{});
    const ResultadoCalibracao com = CalibrarAmbiente(dm(), 20, true, ParametrosCalibracao{});
    ASSERT_TRUE(sem.valido());
    ASSERT_TRUE(com.valido());
    // Projects without characteristics have the factor 0,65: S shrinks, H* grows by 1 / 0,65; U and A* stay.
    EXPECT_NEAR(com.horasPorPonto, sem.horasPorPonto / 0.65, 1e-3);
    // A is fitted on the unadjusted points U, so the factor must not touch it and the tolerance is
    // that of rounding noise only.
    EXPECT_NEAR(com.coeficienteEsforco, sem.coeficienteEsforco, 1e-12);
}

TEST_P(Calibracao_, MenosDeTresProjetosNadaMuda)
{
    projetosDaTabela(2);
    const QString antes = valor("SELECT ESFORCO FROM AMBIENTE WHERE CO_AMBIENTE = 20");
    const ResultadoCalibracao r = CalibrarAmbiente(dm(), 20, false, ParametrosCalibracao{});
    EXPECT_FALSE(r.valido());
    EXPECT_TRUE(r.mensagem.contains("pelo menos 3 projetos")) << r.mensagem.toStdString();
    // Applying a refused result returns the refusal's own message and writes nothing, so a caller
    // may pass the result on without testing it first.
    EXPECT_EQ(AplicarCalibracao(dm(), uGlobal.ArquivoIni, 20, r), r.mensagem);
    const Execucao c = cli(ComandoCalibrate, {"--environment", "20", "--apply", "--json"});
    // Status 1 reports a calibration that was understood but could not be made; the unknown
    // environment further down gives status 2.
    EXPECT_EQ(c.codigo, 1);
    EXPECT_TRUE(c.saida.isEmpty()) << c.saida.toStdString();
    EXPECT_TRUE(c.erros.contains("Nada foi alterado")) << c.erros.toStdString();
    // The rate, the CALIBRACAO table and the settings file are checked separately, because
    // applying a calibration writes to each of them.
    EXPECT_EQ(valor("SELECT ESFORCO FROM AMBIENTE WHERE CO_AMBIENTE = 20"), antes);
    EXPECT_EQ(contar("CALIBRACAO"), 0);
    EXPECT_TRUE(ini("A").isEmpty());
    EXPECT_TRUE(ini("N").isEmpty());
    // A project without a count does not count toward the three.
    criarAplicacao("VAZIA");
    criarProjeto("VAZIA", "D", Codigos::Desenvolvimento);
    // VAZIA has valid actuals and would be the third project, but without counted functions it has
    // no size to divide the hours by.
    ASSERT_EQ(cli(ComandoActuals, {"VAZIA", "D", "--environment", "20", "--hours", "100", "--months", "2"}).codigo, 0);
    EXPECT_FALSE(CalibrarAmbiente(dm(), 20, false, ParametrosCalibracao{}).valido());
    EXPECT_EQ(cli(ComandoCalibrate, {"--environment", "99"}).codigo, 2) << "unknown environment";
}

// The actuals of a project start with the environment of its last saved estimate.
TEST_P(Calibracao_, RealizadoComecaNoAmbienteDaUltimaEstimativaGravada)
{
    ambiente(20, "Calibrado", 10, L);
    projeto("P1", "P1", 2);
    // With no saved estimate there is no default, and the command must then ask for --environment
    // instead of choosing one.
    EXPECT_FALSE(AmbientePadraoRealizado(dm(), "P1", "P1").has_value());
    const Execucao semAmbiente = cli(ComandoActuals, {"P1", "P1", "--hours", "100", "--months", "2"});
    EXPECT_EQ(semAmbiente.codigo, 2);
    EXPECT_TRUE(semAmbiente.erros.contains("Falta a opção --environment")) << semAmbiente.erros.toStdString();
    EXPECT_EQ(contar("REALIZADO"), 0);
    const QString gravar = QStringLiteral("INSERT INTO ESTIMATIVA (CO_APLICATIVO, CO_PROJETO, NU_ESTIMATIVA, TITULO, "
                                          "DT_GRAVACAO, NO_USUARIO, CO_AMBIENTE, ENTRADAS, SAIDAS) "
                                          "VALUES ('P1', 'P1', ?, ?, ?, 'ana', ?, '{}', '{}')");
    // The second estimate is later both in number and in date, so the expected default is its
    // environment 20 and not the 10 of the first.
    dm().ExecutarComando(gravar, {1, QStringLiteral("Primeira"), QStringLiteral("2026-05-01 10:00:00"), 10});
    dm().ExecutarComando(gravar, {2, QStringLiteral("Revista"), QStringLiteral("2026-06-01 10:00:00"), 20});
    EXPECT_EQ(AmbientePadraoRealizado(dm(), "P1", "P1"), std::optional<int>(20));
    EXPECT_FALSE(AmbientePadraoRealizado(dm(), "P1", "OUTRO").has_value());
    const Execucao padrao = cli(ComandoActuals, {"P1", "P1", "--hours", "100", "--months", "2"});
    ASSERT_EQ(padrao.codigo, 0) << padrao.erros.toStdString();
    EXPECT_EQ(valor("SELECT CO_AMBIENTE FROM REALIZADO WHERE CO_APLICATIVO = 'P1' AND CO_PROJETO = 'P1'"), "20");
}

// Follows one calibration through the refused write, the database, the history, the settings file
// and finally the estimates that use the new values. The refused attempt must come first, since it
// is checked against a database no calibration has touched.
TEST_P(Calibracao_, AplicarEAEstimativaUsaOsNovosValores)
{
    projetosDaTabela();
    // P1 gets a team because it is estimated later in this test.
    recurso(1, "Analista", 8, 50);
    AlocarRecurso(dm(), "P1", "P1", 1, 2);
    const Esperado x = esperado(Casos, 10);
    // A settings file that cannot be written: nothing is applied, the database included.
    const ResultadoCalibracao calibrado = CalibrarAmbiente(dm(), 20, false, ParametrosCalibracao{});
    // The folder does not exist, so the settings file cannot be created there.
    const QString semPasta = base_.pasta() + "nao-existe/Medirix.ini";
    EXPECT_TRUE(AplicarCalibracao(dm(), semPasta, 20, calibrado).contains("Nada foi alterado"));
    EXPECT_EQ(valor("SELECT ESFORCO FROM AMBIENTE WHERE CO_AMBIENTE = 20").toDouble(), 10);
    EXPECT_EQ(contar("CALIBRACAO"), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM HISTORICO WHERE TABELA = 'AMBIENTE'").toInt(), 0);
    const Execucao c = cli(ComandoCalibrate, {"--environment", "20", "--apply"});
    ASSERT_EQ(c.codigo, 0) << c.erros.toStdString();
    // Every project the calibration was fitted on has it in its history, with the rate before and after.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM HISTORICO WHERE TABELA = 'AMBIENTE' AND ITEM = '20'").toInt(), int(Casos.size()));
    const QJsonObject antes = QJsonDocument::fromJson(
        valor("SELECT ANTES FROM HISTORICO WHERE TABELA = 'AMBIENTE' AND CO_PROJETO = 'P1'").toUtf8()).object();
    const QJsonObject depois = QJsonDocument::fromJson(
        valor("SELECT DEPOIS FROM HISTORICO WHERE TABELA = 'AMBIENTE' AND CO_PROJETO = 'P1'").toUtf8()).object();
    EXPECT_EQ(antes.value("ESFORCO").toDouble(), 10);
    // The history holds the rate as rounded for storage, hence the comparison with four decimals
    // and not with the raw fit.
    EXPECT_NEAR(depois.value("ESFORCO").toDouble(), Arredondar(x.h, 4), 1e-9);
    EXPECT_EQ(depois.value("N").toString(), FormatarNumero(x.n, 4));
    EXPECT_EQ(valor("SELECT OPERACAO FROM HISTORICO WHERE TABELA = 'AMBIENTE' AND CO_PROJETO = 'P1'"),
              QStringLiteral("Calibração"));
    // About 12,81 h/pf. The productivity is the inverse of this already rounded rate, about
    // 0,0781, and is rounded in turn.
    const double h = Arredondar(x.h, 4);
    EXPECT_NEAR(valor("SELECT ESFORCO FROM AMBIENTE WHERE CO_AMBIENTE = 20").toDouble(), h, 1e-9);
    EXPECT_NEAR(valor("SELECT PRODUTIVIDADE FROM AMBIENTE WHERE CO_AMBIENTE = 20").toDouble(), Arredondar(1 / h, 4),
                1e-9);
    const std::optional<CalibracaoAplicada> aplicada = LerCalibracaoAplicada(dm(), 20);
    ASSERT_TRUE(aplicada);
    EXPECT_EQ(aplicada->projetos, int(Casos.size()));
    EXPECT_DOUBLE_EQ(aplicada->tamanhoMinimo, 14);
    EXPECT_DOUBLE_EQ(aplicada->tamanhoMaximo, 56);
    EXPECT_EQ(ini("A"), FormatarNumero(x.a, 4));
    EXPECT_EQ(ini("N"), FormatarNumero(x.n, 4));

    // Rate rule: the environment's new hours per point.
    const Execucao taxa = cli(ComandoEstimate, {"P1", "P1", "--environment", "20", "--days", "20", "--json"});
    ASSERT_EQ(taxa.codigo, 0) << taxa.erros.toStdString();
    const QJsonObject t = QJsonDocument::fromJson(taxa.saida.toUtf8()).object();
    // Effort in person-months for the 21 points of P1 at 20 days of 8 hours: h × 21 / 160, about
    // 1,68 with the calibrated rate against 1,31 with the old 10.
    EXPECT_EQ(t["Esforco"].toString(), FormatarNumero(h * 21 / (20 * 8), 8));
    // Lines rule with the saved time parameters: A* for 2,94 and N* for 3,67.
    const Execucao linhas =
        cli(ComandoEstimate, {"P1", "P1", "--environment", "20", "--days", "20", "--lines", "--saved-time", "--json"});
    ASSERT_EQ(linhas.codigo, 0) << linhas.erros.toStdString();
    const QJsonObject l = QJsonDocument::fromJson(linhas.saida.toUtf8()).object();
    // The estimate works with the four-decimal texts of the settings file. Rounding here in the
    // same way matters, as the effort is compared to eight decimals.
    const double a = LerNumero(FormatarNumero(x.a, 4)), n = LerNumero(FormatarNumero(x.n, 4));
    const double pmLinhas = a * std::pow(21 * L / 1000, E);
    EXPECT_EQ(l["Esforco"].toString(), FormatarNumero(pmLinhas, 8));
    EXPECT_EQ(l["PrazoIdealMeses"].toString(), FormatarExibicao("%10.4n", n * std::pow(pmLinhas, F)).trimmed());
    // The inputs show N with two decimals, while the calculation above uses the four saved ones.
    EXPECT_EQ(l["Entradas"].toObject()["EquacaoTempoN"].toString(), FormatarNumero(n, 2));
    EXPECT_FALSE(linhas.erros.contains("fora dessa faixa")) << "21 points lie inside the calibrated range";
    // A size outside the range is estimated all the same, with the warning.
    projeto("GRANDE", "G", 10);
    // Ten files make 70 points, above the maximum of 56; the warning must not change the exit
    // status.
    const Execucao fora = cli(ComandoEstimate, {"GRANDE", "G", "--environment", "20", "--json"});
    ASSERT_EQ(fora.codigo, 0) << fora.erros.toStdString();
    EXPECT_TRUE(fora.erros.contains("Aviso: O ambiente foi calibrado com projetos de 14,00 a 56,00 pontos de função"))
        << fora.erros.toStdString();
    EXPECT_TRUE(QJsonDocument::fromJson(fora.saida.toUtf8()).object()["Entradas"].toObject()["Avisos"].toString()
                    .contains("70,00"));

    // The warning for a size outside the calibrated range, and none inside it.
    EXPECT_TRUE(AvisoForaDaCalibracao(aplicada, 21).isEmpty());
    EXPECT_TRUE(AvisoForaDaCalibracao(aplicada, 60).contains("fora dessa faixa"));
    EXPECT_TRUE(AvisoForaDaCalibracao(aplicada, 10).contains("14,00 a 56,00"));
    // An environment that was never calibrated has no range, so even 1000 points bring no warning.
    EXPECT_TRUE(AvisoForaDaCalibracao(std::nullopt, 1000).isEmpty());
}

TEST_P(Calibracao_, ComandoActualsLeSoNumeros)
{
    ambiente(20, "Calibrado", 10, L);
    projeto("APP", "P1", 3);
    // The codes are typed in lower case and still find APP/P1. The dot is read as the thousands
    // separator and the comma as the decimal one, so "1.250,5" is 1250.5.
    const Execucao ok = cli(ComandoActuals, {"app", "p1", "--environment", "20", "--hours", "1.250,5", "--months",
                                             "4,5", "--team", "6", "--end", "30/11/2026"});
    ASSERT_EQ(ok.codigo, 0) << ok.erros.toStdString();
    std::optional<Realizado> r = LerRealizado(dm(), "APP", "P1");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->ambiente, 20);
    EXPECT_DOUBLE_EQ(r->horas, 1250.5);
    EXPECT_DOUBLE_EQ(r->meses, 4.5);
    EXPECT_DOUBLE_EQ(r->diasMes, 19) << "the default days per month";
    EXPECT_EQ(r->equipe, 6);
    EXPECT_EQ(r->fim, QDate(2026, 11, 30));
    // Typed again: replaced, not added.
    ASSERT_EQ(cli(ComandoActuals, {"APP", "P1", "--environment", "20", "--hours", "900", "--months", "3", "--days",
                                   "21"})
                  .codigo,
              0);
    EXPECT_EQ(contar("REALIZADO"), 1);
    r = LerRealizado(dm(), "APP", "P1");
    EXPECT_DOUBLE_EQ(r->horas, 900);
    EXPECT_DOUBLE_EQ(r->diasMes, 21);
    // The second run left out --team and --end, and both went back to empty: a run replaces the
    // whole row and keeps nothing from the previous one.
    EXPECT_EQ(r->equipe, 0);
    EXPECT_FALSE(r->fim.isValid());

    struct Recusa {
        QStringList opcoes;
        int codigo;
        const char* mensagem;
    };
    const QStringList base{"--environment", "20", "--hours", "100", "--months", "2"};
    // Status 2 covers options that are missing, unknown or unreadable and values out of range;
    // status 1 is for well-formed input that names an unregistered environment. "31/02/2026" has
    // the right shape but is no calendar date.
    const Recusa recusas[] = {
        {{"--environment", "20", "--hours", "1e309", "--months", "2"}, 2, "\"Horas realizadas\" não é um número"},
        {{"--environment", "20", "--hours", "12,5%", "--months", "2"}, 2, "\"Horas realizadas\" não é um número"},
        {base + QStringList{"--team", "2,5"}, 2, "\"Equipe máxima\" deve ser um número inteiro"},
        {{"--environment", "2,5", "--hours", "100", "--months", "2"}, 2, "\"Ambiente\" deve ser um número inteiro"},
        {base + QStringList{"--days", "31"}, 2, "A quantidade deve estar entre 1 e 30."},
        {{"--environment", "20", "--hours", "100", "--months", "0"}, 2, "meses realizados devem ser maiores que zero"},
        {{"--environment", "20", "--hours", "-5", "--months", "2"}, 2, "horas realizadas devem ser maiores que zero"},
        {base + QStringList{"--end", "31/02/2026"}, 2, "Data de término inválida"},
        {{"--hours", "100", "--months", "2"}, 2, "Falta a opção --environment: o projeto não tem estimativa gravada com ambiente."},
        {{"--environment", "20", "--months", "2"}, 2, "Falta a opção --hours."},
        {base + QStringList{"--team"}, 2, "Falta o valor de --team."},
        {base + QStringList{"--tema", "3"}, 2, "Opção desconhecida: --tema"},
        {{"--environment", "21", "--hours", "100", "--months", "2"}, 1, "Ambiente não registrado: 21"},
    };
    // The cases run after the accepted 900 hours, so the final check can show that none of them
    // altered that row.
    for (const Recusa& c : recusas) {
        const Execucao e = cli(ComandoActuals, QStringList{"APP", "P1"} + c.opcoes);
        EXPECT_EQ(e.codigo, c.codigo) << c.opcoes.join(' ').toStdString();
        EXPECT_TRUE(e.erros.contains(QString::fromUtf8(c.mensagem)))
            << c.opcoes.join(' ').toStdString() << ": " << e.erros.toStdString();
    }
    const Execucao semProjeto = cli(ComandoActuals, QStringList{"APP", "P9"} + base);
    EXPECT_EQ(semProjeto.codigo, 1);
    EXPECT_TRUE(semProjeto.erros.contains("Projeto não registrado: APP/P9"));
    EXPECT_DOUBLE_EQ(LerRealizado(dm(), "APP", "P1")->horas, 900) << "no refused run changed the row";
}

TEST_P(Calibracao_, EstruturaCriaAsTabelasNumaBaseAntiga)
{
    dm().ExecutarComando("DROP TABLE REALIZADO");
    dm().ExecutarComando("DROP TABLE CALIBRACAO");
    ASSERT_FALSE(dm().TabelaExiste("REALIZADO"));
    VerificarEstrutura(dm());
    EXPECT_TRUE(dm().TabelaExiste("REALIZADO"));
    EXPECT_TRUE(dm().TabelaExiste("CALIBRACAO"));
    // Compares the number of columns with the catalogue, so a table created with a column left out
    // is noticed.
    EXPECT_EQ(dm().ColunasTabela("REALIZADO").size(), TabelaCatalogo("REALIZADO")->colunas.size());
}

// A TEST_P body runs only for the values it is instantiated with; this line supplies the stores
// for the whole suite.
INSTANCIAR_NAS_DUAS_BASES(Calibracao_);
