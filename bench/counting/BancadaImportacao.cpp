// The function import on the bench base (the development project "D" of 20,000 data and 20,000 transactional
// functions): 20,000 and 200,000 rows of a CSV file (half of each nature) read, checked, rated and saved, beside the
// sqlite3 shell's ".import" of the same rows, already rated, in one transaction. The shell's time is the wall time
// of a run with the two imports less that of the same run without them (starting the shell and opening the file are
// not counted). BM_ImportarArquivo is the one pass medirix-cli makes (ImportarArquivoFuncoes, with the count after
// it); BM_VerificarSimularImportar the window's steps (read, check, a simulation rolled back, then the save).
// Counters: "medirix_ms", "sqlite3_ms", "razao" (medirix / sqlite3) and "pico_mb", the process's peak resident
// memory (VmHWM, reset before each run through /proc/self/clear_refs) less what it held before the run.

#include "BaseBancada.h"
#include "ImportacaoFuncoes.h"
#include "ModuloDados.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

TfdmApf* base = nullptr;
QString pastaBancada, arquivoBase, arquivoCsv, arquivoTd, arquivoTt;
int linhasPreparadas = 0;

const char* const TiposDados[] = {"ALI", "AIE"};
const char* const TiposTransacao[] = {"EE", "SE", "CE"};

void gravar(const QString& nome, const QStringList& linhas)
{
    QFile f(nome);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    f.write((linhas.join(QStringLiteral("\n")) + QStringLiteral("\n")).toUtf8());
}

// The import file, and the same rows in the tables' layout (identifiers after the bench's, rating done) for the shell.
void prepararArquivos(const QString& pasta, int Linhas)
{
    if (linhasPreparadas == Linhas)
        return;
    linhasPreparadas = Linhas;
    QStringList csv{QStringLiteral("Função;Descrição;Tipos de Registro;Arquivos Referenciados;Tipos de Dados")};
    QStringList td{QStringLiteral("ID;APP;PROJ;FUNCAO;DESCRICAO;REG;ITENS;COMPLEXIDADE;PONTOS")}, tt = td;
    for (int i = 1; i <= Linhas / 2; ++i) {
        const QString tipoD = QString::fromLatin1(TiposDados[i % 2]);
        const int reg = 1 + i % 7, itensD = i % 60;
        csv << QStringLiteral("%1;Arquivo importado %2;%3;;%4").arg(tipoD).arg(i).arg(reg).arg(itensD);
        const Avaliacao a = AvaliarFuncaoDados(tipoD, reg, itensD);
        td << QStringLiteral("%1;BENCH;D;%2;Arquivo importado %3;%4;%5;%6;%7")
                  .arg(FuncoesBancada + i).arg(tipoD).arg(i).arg(reg).arg(itensD).arg(a.complexidade, a.pontos);
        const QString tipoT = QString::fromLatin1(TiposTransacao[i % 3]);
        const int arq = i % 5, itensT = i % 25;
        csv << QStringLiteral("%1;Processo importado %2;;%3;%4").arg(tipoT).arg(i).arg(arq).arg(itensT);
        const Avaliacao b = AvaliarFuncaoTransacao(tipoT, arq, itensT);
        tt << QStringLiteral("%1;BENCH;D;%2;Processo importado %3;%4;%5;%6;%7")
                  .arg(FuncoesBancada + i).arg(tipoT).arg(i).arg(arq).arg(itensT).arg(b.complexidade, b.pontos);
    }
    arquivoCsv = pasta + QStringLiteral("/funcoes.csv");
    arquivoTd = pasta + QStringLiteral("/fun_td_d.csv");
    arquivoTt = pasta + QStringLiteral("/fun_tt_d.csv");
    gravar(arquivoCsv, csv);
    gravar(arquivoTd, td);
    gravar(arquivoTt, tt);
}

void limparImportadas()
{
    Transacao t(*base);
    base->ExecutarComando(QStringLiteral("DELETE FROM FUN_TD_D WHERE ID_FTD > %1").arg(FuncoesBancada));
    base->ExecutarComando(QStringLiteral("DELETE FROM FUN_TT_D WHERE ID_FTT > %1").arg(FuncoesBancada));
    t.confirmar();
}

double cronometrarShell(const QString& script)
{
    QElapsedTimer relogio;
    relogio.start();
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {arquivoBase});
    if (!p.waitForStarted())
        return -1;
    p.write(script.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(-1);
    const QString erros = QString::fromUtf8(p.readAllStandardError());
    if (!erros.trimmed().isEmpty())
        std::fprintf(stderr, "sqlite3: %s\n", qPrintable(erros));
    return relogio.nsecsElapsed() / 1e9;
}

double tempoShellImport()
{
    const QString inicio = QStringLiteral(".mode csv\n.separator ;\nBEGIN;\n");
    const QString importar = QStringLiteral(".import --skip 1 %1 FUN_TD_D\n.import --skip 1 %2 FUN_TT_D\n")
                                 .arg(arquivoTd, arquivoTt);
    double vazio = 1e9;
    for (int i = 0; i < 3; ++i)
        vazio = std::min(vazio, cronometrarShell(inicio + QStringLiteral("COMMIT;\n")));
    const double cheio = cronometrarShell(inicio + importar + QStringLiteral("COMMIT;\n"));
    return cheio - vazio;
}

// Seconds spent reading the file, checking the rows and saving them, over every run.
double leitura = 0, verificacao = 0, gravacao = 0;

double segundos(QElapsedTimer& relogio)
{
    const double s = relogio.nsecsElapsed() / 1e9;
    relogio.restart();
    return s;
}

void verificarSimularImportar(int Linhas)
{
    QElapsedTimer relogio;
    relogio.start();
    const LinhasPlanilha linhas = LerArquivoFuncoes(arquivoCsv);
    leitura += segundos(relogio);
    const VerificacaoImportacao v = VerificarImportacao(*base, QStringLiteral("BENCH"), QStringLiteral("D"), linhas);
    verificacao += segundos(relogio);
    ContagemDetalhada depois;
    if (!v.valida() || v.funcoes.size() != Linhas || !SimularImportacao(*base, v, depois, ProgressoImportacao())
        || !ImportarFuncoes(*base, v))
        std::fprintf(stderr, "a importação falhou: %s\n", qPrintable(v.erros.value(0).texto()));
    gravacao += segundos(relogio);
}

void importarArquivo(int Linhas)
{
    const ResultadoImportacao r = ImportarArquivoFuncoes(*base, QStringLiteral("BENCH"), QStringLiteral("D"),
                                                         arquivoCsv, QString(), true);
    if (!r.gravada || r.alteracoes != Linhas)
        std::fprintf(stderr, "a importação falhou: %s\n", qPrintable(r.verificacao.erros.value(0).texto()));
}

// A field of /proc/self/status in kB.
double statusKb(const char* campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (linha.startsWith(campo))
            return linha.mid(qstrlen(campo)).trimmed().split(' ').value(0).toDouble();
    return 0;
}

void zerarPico()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

void medir(benchmark::State& state, void (*passo)(int))
{
    const int Linhas = int(state.range(0));
    prepararArquivos(pastaBancada, Linhas);
    leitura = verificacao = gravacao = 0;
    double nosso = 0, pico = 0;
    for (auto _ : state) {
        limparImportadas();
        zerarPico();
        const double antes = statusKb("VmRSS:");
        const auto inicio = std::chrono::steady_clock::now();
        passo(Linhas);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        pico = std::max(pico, (statusKb("VmHWM:") - antes) / 1024);
        nosso += s;
        state.SetIterationTime(s);
    }
    double shell = 0;
    for (int i = 0; i < state.iterations(); ++i) {
        limparImportadas();
        shell += tempoShellImport();
    }
    limparImportadas();
    const auto n = static_cast<double>(state.iterations());
    state.counters["medirix_ms"] = 1000 * nosso / n;
    state.counters["sqlite3_ms"] = 1000 * shell / n;
    state.counters["razao"] = shell > 0 ? nosso / shell : 0;
    if (leitura > 0) { // the steps of the window's path
        state.counters["leitura_ms"] = 1000 * leitura / n;
        state.counters["verificacao_ms"] = 1000 * verificacao / n;
        state.counters["gravacao_ms"] = 1000 * gravacao / n;
    }
    state.counters["pico_mb"] = pico;
    state.counters["pico_total_mb"] = statusKb("VmHWM:") / 1024;
}

void BM_ImportarArquivo(benchmark::State& state) { medir(state, importarArquivo); }
void BM_VerificarSimularImportar(benchmark::State& state) { medir(state, verificarSimularImportar); }

BENCHMARK(BM_ImportarArquivo)->UseManualTime()->Unit(benchmark::kMillisecond)->Arg(20000)->Iterations(10);
BENCHMARK(BM_ImportarArquivo)->UseManualTime()->Unit(benchmark::kMillisecond)->Arg(200000)->Iterations(3);
BENCHMARK(BM_VerificarSimularImportar)->UseManualTime()->Unit(benchmark::kMillisecond)->Arg(20000)->Iterations(10);
BENCHMARK(BM_VerificarSimularImportar)->UseManualTime()->Unit(benchmark::kMillisecond)->Arg(200000)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir pasta;
    TfdmApf dm;
    base = &dm;
    arquivoBase = PrepararBaseBancada(pasta.path(), dm);
    PovoarBancada(dm, false);
    pastaBancada = pasta.path();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
