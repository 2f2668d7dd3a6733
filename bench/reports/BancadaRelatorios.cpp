// "Lista de Funções Dados" of development projects of 1,000, 10,000 and 100,000 data functions, from the
// database to the file (gathering, template, layout, writing), under the offscreen platform:
//  - BM_Pdf, BM_Html, BM_Planilha, BM_Rtf: the export of that format;
//  - BM_Previa: opening the preview until it shows its first page (contagem_s: until the count ends and the last
//    page is drawn).
// Counters: "paginas" (of the PDF; of the printer for the preview), "ms_pagina" (time over those pages) and "pico_MB" (the process's peak
// resident memory during the run, reset before it). Run one size with --benchmark_filter=/100000.

#include "BaseBancada.h"
#include "Global.h"
#include "ModuloDados.h"
#include "ServicoRelatorios.h"
#include "TfVisualizarRelatorio.h"
#include "TotaisProjeto.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <map>
#include <malloc.h>
#include <string>

namespace {

TfdmApf* base = nullptr;
QString pastaSaida;
std::map<int, int> paginasPorTamanho; // filled by BM_Pdf, which runs first

QString projeto(int linhas) { return QStringLiteral("R%1").arg(linhas); }

void povoar(TfdmApf& dm)
{
    Transacao t(dm);
    for (int linhas : {1000, 10000, 100000}) { // an application of its own for each size
        dm.ExecutarComando("INSERT INTO APLICATI VALUES (?, 'Bancada', 'Gestor', NULL, NULL, '2026-01-01')",
                           {projeto(linhas)});
        dm.ExecutarComando("INSERT INTO PROJETO VALUES (?, 'D', 'Base', 'DESENVOLVIMENTO', '2026-01-01', NULL, 'A')",
                           {projeto(linhas)});
        dm.ExecutarComando(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                          "INSERT INTO FUN_TD_D SELECT i, '%2', 'D', CASE i % 2 WHEN 0 THEN 'ALI' "
                                          "ELSE 'AIE' END, 'Cadastro de clientes e contratos ' || i, 1 + i % 7, "
                                          "i % 60, 'Média', 7 + i % 3 FROM n")
                               .arg(linhas)
                               .arg(projeto(linhas)));
        GarantirPontosDesenvolvimento(dm, projeto(linhas), "D");
    }
    t.confirmar();
}

double agora()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Gives freed memory back and restarts the peak ("VmHWM") from the current resident size.
void zerarPico()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

double picoMb()
{
    std::ifstream status("/proc/self/status");
    std::string linha;
    while (std::getline(status, linha))
        if (linha.rfind("VmHWM:", 0) == 0)
            return std::stod(linha.substr(6)) / 1024;
    return 0;
}

int paginasPdf(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return int(f.readAll().count("/Type /Page\n") + 0);
}

RelatorioPreparado preparar(int linhas)
{
    PedidoRelatorio p;
    p.aplicacao = projeto(linhas);
    p.projeto = QStringLiteral("D");
    p.categoria = QStringLiteral("DESENVOLVIMENTO");
    p.dataEmissao = QStringLiteral("15/12/2026");
    p.baseExportacao = QDir(pastaSaida).filePath(projeto(linhas));
    return PrepararRelatorio(*base, Relatorio::FuncoesDadosD, p, QStringLiteral(MEDIRIX_MODELOS), pastaSaida);
}

void contadores(benchmark::State& state, double segundos, int paginas)
{
    state.counters["paginas"] = paginas;
    state.counters["ms_pagina"] = paginas > 0 ? 1000 * segundos / paginas : 0;
    state.counters["pico_MB"] = picoMb();
}

void exportar(benchmark::State& state, SaidasRelatorio saidas, const char* extensao)
{
    const int linhas = int(state.range(0));
    double segundos = 0;
    for (auto _ : state) {
        zerarPico();
        const double inicio = agora();
        QStringList arquivos;
        QString erro;
        {
            const RelatorioPreparado r = preparar(linhas);
            if (!ExportarRelatorio(r, saidas, arquivos, erro))
                state.SkipWithError(erro.toStdString().c_str());
        }
        segundos = agora() - inicio;
        state.SetIterationTime(segundos);
    }
    const QString arquivo = QDir(pastaSaida).filePath(projeto(linhas)) + QLatin1String(extensao);
    if (saidas.pdf)
        paginasPorTamanho[linhas] = paginasPdf(arquivo);
    contadores(state, segundos, paginasPorTamanho[linhas]);
    state.counters["arquivo_MB"] = double(QFileInfo(arquivo).size()) / (1024 * 1024);
}

void BM_Pdf(benchmark::State& state) { exportar(state, {true, false, false, false}, ".pdf"); }
void BM_Html(benchmark::State& state) { exportar(state, {false, true, false, false}, ".html"); }
void BM_Planilha(benchmark::State& state) { exportar(state, {false, false, true, false}, ".xlsx"); }
void BM_Rtf(benchmark::State& state) { exportar(state, {false, false, false, true}, ".rtf"); }

void BM_Previa(benchmark::State& state)
{
    const int linhas = int(state.range(0));
    double segundos = 0, contagem = 0;
    int paginas = 0;
    for (auto _ : state) {
        zerarPico();
        const double inicio = agora();
        auto* v = new TfVisualizarRelatorio(preparar(linhas));
        v->show();
        QApplication::processEvents(); // the first page drawn
        segundos = agora() - inicio;
        while (v->Contando())
            QApplication::processEvents();
        paginas = v->TotalPaginas();
        v->IrParaPagina(paginas); // the last page drawn
        QApplication::processEvents();
        contagem = agora() - inicio;
        state.SetIterationTime(segundos);
        v->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    contadores(state, segundos, paginas); // the printer's pages, which may differ from the PDF's by its resolution
    state.counters["contagem_s"] = contagem; // until every page is counted and the last one drawn
}

#define TAMANHOS ->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond)
BENCHMARK(BM_Pdf) TAMANHOS;
BENCHMARK(BM_Previa) TAMANHOS;
BENCHMARK(BM_Html) TAMANHOS;
BENCHMARK(BM_Planilha) TAMANHOS;
BENCHMARK(BM_Rtf) TAMANHOS;

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir pasta;
    TfdmApf dm;
    base = &dm;
    PrepararBaseBancada(pasta.path(), dm);
    pastaSaida = pasta.filePath(QStringLiteral("saida"));
    QDir().mkpath(pastaSaida);
    povoar(dm);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
