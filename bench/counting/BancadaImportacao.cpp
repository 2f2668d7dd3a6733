// The function import on the bench base (the development project "D" of 20,000 data and 20,000 transactional
// functions): 20,000 rows of a CSV file (10,000 of each nature) read, checked, rated and saved by ImportarFuncoes,
// beside the sqlite3 shell's ".import" of the same rows, already rated, in one transaction. The shell's time is the
// wall time of a run with the two imports less that of the same run without them (starting the shell and opening
// the file are not counted). Counters: "medirix_ms", "sqlite3_ms" and "razao" (medirix / sqlite3).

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

constexpr int Linhas = 20000; // half data, half transactional functions

TfdmApf* base = nullptr;
QString arquivoBase, arquivoCsv, arquivoTd, arquivoTt;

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
void prepararArquivos(const QString& pasta)
{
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

void importar()
{
    QElapsedTimer relogio;
    relogio.start();
    const LinhasPlanilha linhas = LerArquivoFuncoes(arquivoCsv);
    leitura += segundos(relogio);
    const VerificacaoImportacao v = VerificarImportacao(*base, QStringLiteral("BENCH"), QStringLiteral("D"), linhas);
    verificacao += segundos(relogio);
    if (!v.valida() || v.funcoes.size() != Linhas || !ImportarFuncoes(*base, v))
        std::fprintf(stderr, "a importação falhou: %s\n", qPrintable(v.erros.value(0).texto()));
    gravacao += segundos(relogio);
}

void BM_ImportarFuncoes(benchmark::State& state)
{
    double nosso = 0;
    for (auto _ : state) {
        limparImportadas();
        const auto inicio = std::chrono::steady_clock::now();
        importar();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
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
    state.counters["leitura_ms"] = 1000 * leitura / n;
    state.counters["verificacao_ms"] = 1000 * verificacao / n;
    state.counters["gravacao_ms"] = 1000 * gravacao / n;
}

BENCHMARK(BM_ImportarFuncoes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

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
    prepararArquivos(pasta.path());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
