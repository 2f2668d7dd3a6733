// The data-function window of a development project with 20,000 data and 20,000 transactional functions,
// under the offscreen platform:
//  - BM_AbrirLista: creating and showing the window until its list holds every row, beside the same select
//    run by the sqlite3 shell in one run ("sqlite3_ms", "razao" = medirix / sqlite3);
//  - BM_PesquisarDescricao: a search by description typed in the list's box;
//  - BM_SalvarFuncao: including one function through the window (F2, fields, F5: rating, totals, list).

#include "BaseBancada.h"
#include "Global.h"
#include "ModuloDados.h"
#include "TfFuncaoRegistrar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int Funcoes = FuncoesBancada; // of each nature

QString arquivoBase;

// The shared base with "D" active, as the current project.
void povoar(TfdmApf& dm)
{
    // The codes set below must match the WHERE of the select that BM_AbrirLista gives to the
    // shell, or the two timings would cover different rows.
    PovoarBancada(dm, false);
    EstadoGlobal& g = uGlobal;
    g.AplicacaoAtual = QStringLiteral("BENCH");
    g.ProjetoAtual = QStringLiteral("D");
    g.CategoriaAtual = QStringLiteral("DESENVOLVIMENTO");
    g.SituacaoAtual = QStringLiteral("A");
}

// Seconds on a monotonic clock, so a change of the system time cannot distort an interval; only
// the difference of two calls has a meaning.
double agora()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The target is chosen once, so the release goes to the widget that got the press even if the
// press moves the focus. sendEvent returns after the handlers have run, which lets BM_SalvarFuncao
// time a key by timing this call.
void teclar(QWidget* janela, int tecla)
{
    QWidget* alvo = janela->focusWidget() ? janela->focusWidget() : janela;
    QKeyEvent aperto(QEvent::KeyPress, tecla, Qt::NoModifier);
    QKeyEvent solta(QEvent::KeyRelease, tecla, Qt::NoModifier);
    QApplication::sendEvent(alvo, &aperto);
    QApplication::sendEvent(alvo, &solta);
}

void BM_AbrirLista(benchmark::State& state)
{
    double nosso = 0;
    for (auto _ : state) {
        const double inicio = agora();
        auto* j = new TfFuncaoTipoDadosDRegistrar;
        j->show();
        QApplication::processEvents();
        // Taken before the row check and the closing, so neither counts in the time.
        const double s = agora() - inicio;
        if (j->Conjunto()->rowCount() != Funcoes)
            state.SkipWithError("the list does not hold every row");
        nosso += s;
        state.SetIterationTime(s);
        j->Fechar();
        // processEvents does not carry out deferred deletions. This call does, so a window that
        // closing has scheduled for deletion is gone before the next one is opened and timed.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The shell runs as often as the window was opened, after the timed loop, so the totals
    // compare directly: 900 ms against 300 ms gives a "razao" of 3.
    double shell = 0;
    for (int i = 0; i < state.iterations(); ++i)
        shell += TempoShell(arquivoBase, QStringLiteral("SELECT * FROM FUN_TD_D WHERE CO_APLICATIVO = 'BENCH' AND CO_PROJETO = 'D' "
                                              "ORDER BY ID_FTD, CO_APLICATIVO;"));
    const auto n = static_cast<double>(state.iterations());
    state.counters["medirix_ms"] = 1000 * nosso / n;
    state.counters["sqlite3_ms"] = 1000 * shell / n;
    state.counters["razao"] = shell > 0 ? nosso / shell : 0;
}

void BM_PesquisarDescricao(benchmark::State& state)
{
    auto* j = new TfFuncaoTipoDadosDRegistrar;
    j->show();
    QApplication::processEvents();
    j->SelecionarColuna(j->Conjunto()->indiceColuna(QStringLiteral("DESCRICAO")), true);
    int linhas = 0;
    for (auto _ : state) {
        const double inicio = agora();
        j->CaixaPesquisa()->setText(QStringLiteral("Arquivo 1999"));
        j->PesquisarTexto();
        const double s = agora() - inicio;
        linhas = j->Conjunto()->rowCount();
        state.SetIterationTime(s);
        state.PauseTiming();
        // Already outside the manual time, because s was taken above; the pause also keeps it out
        // of the CPU time.
        j->AtualizarDados();
        state.ResumeTiming();
    }
    state.counters["linhas"] = linhas;
    j->Fechar();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_SalvarFuncao(benchmark::State& state)
{
    auto* j = new TfFuncaoTipoDadosDRegistrar;
    j->show();
    QApplication::processEvents();
    int n = 0;
    for (auto _ : state) {
        teclar(j, Qt::Key_F2);
        // The counter gives each function its own description, "Nova 1", "Nova 2" and so on. The
        // fields are found by object name and used without a null check, so renaming one in the
        // window breaks this run.
        j->findChild<QLineEdit*>(QStringLiteral("edtDescricao"))->setText(QStringLiteral("Nova %1").arg(++n));
        j->findChild<QLineEdit*>(QStringLiteral("edtContagem"))->setText(QStringLiteral("3"));
        j->findChild<QLineEdit*>(QStringLiteral("edtItens"))->setText(QStringLiteral("30"));
        const double inicio = agora();
        teclar(j, Qt::Key_F5);
        const double s = agora() - inicio;
        // A window still in edit mode after F5 means that the function was not saved.
        if (j->EmEdicao())
            state.SkipWithError("the save was refused");
        state.SetIterationTime(s);
    }
    j->Fechar();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Benchmarks run in the order registered here. BM_SalvarFuncao adds functions to the shared base,
// so it must stay after BM_AbrirLista, which demands exactly Funcoes rows. UseManualTime makes the
// values given to SetIterationTime the reported ones.
BENCHMARK(BM_AbrirLista)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PesquisarDescricao)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SalvarFuncao)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which loads the platform plugin in its constructor.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir pasta;
    // Declared after pasta and so destroyed before it: the data module goes first, then the folder
    // that holds its base.
    TfdmApf dm;
    arquivoBase = PrepararBaseBancada(pasta.path(), dm);
    povoar(dm);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
