// The data-function window of a development project with 20,000 data and 20,000 transactional functions,
// under the offscreen platform:
//  - BM_AbrirLista: creating and showing the window until its list holds every row, beside the same select
//    run by the sqlite3 shell in one run ("sqlite3_ms", "razao" = medirix / sqlite3);
//  - BM_PesquisarDescricao: a search by description typed in the list's box;
//  - BM_SalvarFuncao: including one function through the window (F2, fields, F5: rating, totals, list).

#include "EstruturaBase.h"
#include "Global.h"
#include "ModuloDados.h"
#include "TfFuncaoRegistrar.h"
#include "TotaisProjeto.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

constexpr int Funcoes = 20000; // of each nature

TfdmApf* base = nullptr;
QString arquivoBase;

void sql(const QString& comando) { base->ExecutarComando(comando); }

void povoar()
{
    Transacao t(*base);
    sql("INSERT INTO APLICATI VALUES ('BENCH', 'Bancada', 'Gestor', NULL, NULL, '2026-01-01')");
    sql("INSERT INTO PROJETO VALUES ('BENCH', 'D', 'Base', 'DESENVOLVIMENTO', '2026-01-01', NULL, 'A')");
    sql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "INSERT INTO FUN_TD_D SELECT i, 'BENCH', 'D', CASE i % 2 WHEN 0 THEN 'ALI' ELSE 'AIE' END, "
                       "'Arquivo ' || i, 1 + i % 7, i % 60, 'Média', 7 + i % 3 FROM n")
            .arg(Funcoes));
    sql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "INSERT INTO FUN_TT_D SELECT i, 'BENCH', 'D', CASE i % 3 WHEN 0 THEN 'EE' WHEN 1 THEN 'SE' "
                       "ELSE 'CE' END, 'Processo ' || i, i % 5, i % 25, 'Baixa', 3 + i % 4 FROM n")
            .arg(Funcoes));
    GarantirPontosDesenvolvimento(*base, "BENCH", "D");
    t.confirmar();
    EstadoGlobal& g = uGlobal;
    g.AplicacaoAtual = QStringLiteral("BENCH");
    g.ProjetoAtual = QStringLiteral("D");
    g.CategoriaAtual = QStringLiteral("DESENVOLVIMENTO");
    g.SituacaoAtual = QStringLiteral("A");
}

// Runs the statement in the sqlite3 shell; returns its real time in seconds.
double executarShell(const QString& comando)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {arquivoBase});
    if (!p.waitForStarted())
        return -1;
    p.write(QStringLiteral(".timer on\n%1\n").arg(comando).toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(-1);
    static const QRegularExpression real(QStringLiteral("Run Time: real ([0-9.]+)"));
    const auto m = real.match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

double agora()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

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
        const double s = agora() - inicio;
        if (j->Conjunto()->rowCount() != Funcoes)
            state.SkipWithError("the list does not hold every row");
        nosso += s;
        state.SetIterationTime(s);
        j->Fechar();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    double shell = 0;
    for (int i = 0; i < state.iterations(); ++i)
        shell += executarShell(QStringLiteral("SELECT * FROM FUN_TD_D WHERE CO_APLICATIVO = 'BENCH' AND CO_PROJETO = 'D' "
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
        j->findChild<QLineEdit*>(QStringLiteral("edtDescricao"))->setText(QStringLiteral("Nova %1").arg(++n));
        j->findChild<QLineEdit*>(QStringLiteral("edtContagem"))->setText(QStringLiteral("3"));
        j->findChild<QLineEdit*>(QStringLiteral("edtItens"))->setText(QStringLiteral("30"));
        const double inicio = agora();
        teclar(j, Qt::Key_F5);
        const double s = agora() - inicio;
        if (j->EmEdicao())
            state.SkipWithError("the save was refused");
        state.SetIterationTime(s);
    }
    j->Fechar();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

BENCHMARK(BM_AbrirLista)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PesquisarDescricao)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SalvarFuncao)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir pasta;
    LerVersaoPrograma();
    PrepararPastas(pasta.path());
    TfdmApf dm;
    dmApf = &dm;
    base = &dm;
    dm.Conectar();
    CriarTabelasInstalacao(dm);
    arquivoBase = QDir(uGlobal.PastaBaseDados).filePath(TfdmApf::ArquivoBase);
    povoar();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
