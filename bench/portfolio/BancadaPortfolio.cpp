// The portfolio at scale, under the offscreen platform: 200 applications, each with a finalized development
// project of 25 data and 25 transactional functions (10,000 in all) and 10 finalized enhancements (2,000 in all)
// of four changed functions each, finalized over five years.
//  - BM_AbrirJanela: creating and showing "Portfólio" until its table and charts are filled (goal: 1 s);
//  - BM_PrimeiraPaginaRelatorio: the report gathered, laid out and its first page shown in the preview (goal: 2 s).

#include "BaseBancada.h"
#include "GraficoBarras.h"
#include "GraficosPortfolio.h"
#include "ModuloDados.h"
#include "Portfolio.h"
#include "QuadroGrafico.h"
#include "ServicoRelatorios.h"
#include "TfPortfolio.h"
#include "TfVisualizarRelatorio.h"
#include "Utilitarios.h"

#include <QApplication>
#include <QDate>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// The loops in povoar rely on MelhoriasPorAplicacao not exceeding FuncoesPorNatureza: enhancement
// m alters baseline function m, so that number has to exist. It must also stay below 100, or the
// blocks of new function numbers starting at 100, 200 and 300 would run into each other.
constexpr int Aplicacoes = 200, FuncoesPorNatureza = 25, MelhoriasPorAplicacao = 10;

// Benchmark functions receive only a State, so main hands them the data module and the output
// folder through these two globals. Both are set before the benchmarks run, and base points to a
// local of main.
TfdmApf* base = nullptr;
QString pastaSaida;

// Seconds as a double, the unit SetIterationTime expects, from a clock that never goes backwards.
double agora()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void povoar(TfdmApf& dm)
{
    // One transaction covers all 22,600 inserts (113 per application), so they are committed once,
    // by confirmar at the end.
    Transacao t(dm);
    for (int a = 1; a <= Aplicacoes; ++a) {
        // Padding to three digits (APP001 to APP200) makes text order equal numeric order.
        const QString app = QStringLiteral("APP%1").arg(a, 3, 10, QLatin1Char('0'));
        dm.ExecutarComando("INSERT INTO APLICATI VALUES (?, ?, 'Gestor', NULL, NULL, ?)",
                           {app, QStringLiteral("Aplicação %1").arg(a), QDate(2020, 1, 1)});
        dm.ExecutarComando("INSERT INTO PROJETO VALUES (?, 'D', 'Base', 'DESENVOLVIMENTO', ?, ?, 'F')",
                           {app, QDate(2020, 1, 1), QDate(2020, 6, 1)});
        dm.ExecutarComando("INSERT INTO PONTOS_D VALUES (?, 'D', 0, 0, 0, 0, 0, 0, 0, 1.05, 0)", {app});
        for (int f = 1; f <= FuncoesPorNatureza; ++f) {
            dm.ExecutarComando("INSERT INTO FUN_TD_D VALUES (?, ?, 'D', 'ALI', ?, 1, 10, 'Baixa', 7)",
                               {f, app, QStringLiteral("Arquivo %1").arg(f)});
            dm.ExecutarComando("INSERT INTO FUN_TT_D VALUES (?, ?, 'D', 'EE', ?, 1, 5, 'Baixa', 3)",
                               {f, app, QStringLiteral("Processo %1").arg(f)});
        }
        for (int m = 1; m <= MelhoriasPorAplicacao; ++m) {
            const QString proj = QStringLiteral("M%1").arg(m);
            // Spreads the end dates: enhancements of one application end 170 days apart, and the
            // application number shifts them by a day each. The first ends on 2021-06-21 (m = 1, a
            // = 1) and the last on 2026-03-16 (m = 10, a = 200), all starting after the base
            // project ended.
            const QDate fim = QDate(2021, 1, 1).addDays(m * 170 + a);
            dm.ExecutarComando("INSERT INTO PROJETO VALUES (?, ?, 'Melhoria', 'MELHORIA', ?, ?, 'F')",
                               {app, proj, fim.addMonths(-2), fim});
            dm.ExecutarComando("INSERT INTO PONTOS_M VALUES (?, ?, 0, 0, 0, 0, 1.05, 1.05)", {app, proj});
            // For m = 3 the functions are 103, 203, 3 and 303: only the altered one reuses a
            // number from the baseline's 1 to 25.
            const std::pair<int, const char*> linhas[] = {
                {100 + m, "INCLUSÃO"}, {200 + m, "INCLUSÃO"}, {m, "ALTERAÇÃO"}, {300 + m, "CONVERSÃO"}};
            for (const auto& [id, tipo] : linhas)
                dm.ExecutarComando("INSERT INTO FUN_TD_M VALUES (?, ?, ?, NULL, 'ALI', 'Nova', 1, 10, 'Baixa', 7, ?)",
                                   {id, app, proj, QString::fromUtf8(tipo)});
        }
    }
    t.confirmar();
}

void BM_AbrirJanela(benchmark::State& state)
{
    int linhas = 0;
    for (auto _ : state) {
        const double inicio = agora();
        auto* j = new TfPortfolio;
        j->show();
        // No event loop runs here, so the pending show and paint work has to be processed by hand
        // before the clock is read.
        QApplication::processEvents();
        const double s = agora() - inicio;
        linhas = j->Tabela()->model()->rowCount();
        // An empty window would open quickly and pass for a good time. SkipWithError does not
        // leave the scope, so the window is still closed below.
        if (linhas != Aplicacoes || j->GraficoEvolucao()->grafico().vazio())
            state.SkipWithError("the window does not show every application");
        state.SetIterationTime(s);
        j->Fechar();
        // Deferred deletions wait for an event loop that this program never enters; sending them
        // here, after the time is taken, keeps closed windows from piling up between iterations.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["aplicacoes"] = linhas;
}

void BM_PrimeiraPaginaRelatorio(benchmark::State& state)
{
    int paginas = 0;
    for (auto _ : state) {
        // The clock starts before PrepararRelatorio, so gathering the data counts as well as
        // drawing the page.
        const double inicio = agora();
        PedidoRelatorio p;
        p.dataEmissao = TextoData(QDate::currentDate());
        auto* v = new TfVisualizarRelatorio(
            PrepararRelatorio(*base, Relatorio::Portfolio, p, QStringLiteral(MEDIRIX_MODELOS), pastaSaida));
        v->show();
        QApplication::processEvents();
        const double s = agora() - inicio;
        paginas = v->TotalPaginas();
        state.SetIterationTime(s);
        v->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["paginas"] = paginas;
}

// Each chart drawn as the report's picture, to see which one the report's time goes to.
void BM_GraficoDoRelatorio(benchmark::State& state)
{
    // Computed outside the loop, so only HtmlGrafico is timed.
    const Portfolio p = CalcularPortfolio(*base);
    const Grafico g = state.range(0) == 0   ? GraficoTamanhoPortfolio(p)
                      : state.range(0) == 1 ? GraficoEvolucaoPortfolio(p)
                                            : GraficoTrabalhoPortfolio(p);
    for (auto _ : state) {
        const double inicio = agora();
        benchmark::DoNotOptimize(HtmlGrafico(g));
        state.SetIterationTime(agora() - inicio);
    }
    // value(0) yields an empty panel when there is none, giving 0 categories instead of an invalid
    // access.
    state.counters["categorias"] = g.paineis.value(0).categorias.size();
}

// The range 0 to 2 selects the chart in BM_GraficoDoRelatorio. Manual time makes the reported
// figure the one given to SetIterationTime, leaving out checks and closing.
BENCHMARK(BM_GraficoDoRelatorio)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_AbrirJanela)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PrimeiraPaginaRelatorio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // Must precede QApplication, which picks its platform plugin when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Declared before dm so that it is destroyed after it: the folder is removed only once the
    // data module is gone.
    QTemporaryDir pasta;
    TfdmApf dm;
    PrepararBaseBancada(pasta.path(), dm);
    base = &dm;
    pastaSaida = pasta.path();
    povoar(dm);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
