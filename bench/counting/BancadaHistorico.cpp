// Benchmarks of the history of changes on a SQLite database of 5,000 data and 5,000 transactional functions
// with 10 recorded changes each (100,000 rows): the whole history of the project read newest first, the count
// of the project as of a moment half-way through the changes, and the save of a function through the service
// beside the same statements without the history row (counter "razao" = with / without).

#include "BaseBancada.h"
#include "ContagemEm.h"
#include "Historico.h"
#include "ModuloDados.h"
#include "Projetos.h"
#include "ServicoFuncoes.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

constexpr int Funcoes = 5000;   // of each nature
constexpr int Mudancas = 10;    // recorded per function
TfdmApf* base = nullptr;
const QDateTime Inicio(QDate(2026, 1, 1), QTime(8, 0, 0));

template <typename F>
double cronometrar(F&& f)
{
    const auto inicio = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
}

// Ten changes of every function, one round of all functions a minute, each change raising the data items by one.
void povoarHistorico()
{
    QDateTime agora = Inicio;
    DefinirRelogioHistorico([&agora] { return agora; });
    const Pessoa quem{1, QStringLiteral("Bancada"), QStringLiteral("estacao")};
    Transacao t(*base);
    for (int rodada = 0; rodada < Mudancas; ++rodada) {
        agora = Inicio.addSecs(60 * rodada);
        QList<Alteracao> lote;
        for (NaturezaFuncao n : {NaturezaFuncao::Dados, NaturezaFuncao::Transacao})
            for (const Funcao& atual : LerFuncoesProjeto(*base, n, Codigos::Desenvolvimento, "BENCH", "D")) {
                Funcao antes = atual, depois = atual;
                antes.itensDados = atual.itensDados + rodada - Mudancas;
                depois.itensDados = antes.itensDados + 1;
                lote << AlteracaoFuncao(OperacoesHistorico::Alteracao, false, rodada == 0 ? nullptr : &antes, &depois);
                if (lote.size() == 1000) {
                    RegistrarAlteracoes(*base, quem, lote);
                    lote.clear();
                }
            }
        RegistrarAlteracoes(*base, quem, lote);
    }
    t.confirmar();
    DefinirRelogioHistorico({});
}

void BM_AbrirHistorico(benchmark::State& state)
{
    FiltroHistorico filtro;
    filtro.aplicativo = QStringLiteral("BENCH");
    filtro.projeto = QStringLiteral("D");
    qsizetype linhas = 0;
    for (auto _ : state)
        state.SetIterationTime(cronometrar([&] { linhas = LerHistorico(*base, filtro).size(); }));
    state.counters["linhas"] = double(linhas);
}

void BM_HistoricoDeUmaFuncao(benchmark::State& state)
{
    FiltroHistorico filtro;
    filtro.aplicativo = QStringLiteral("BENCH");
    filtro.projeto = QStringLiteral("D");
    filtro.tabela = QStringLiteral("FUN_TD_D");
    filtro.item = QString::number(Funcoes / 2);
    qsizetype linhas = 0;
    for (auto _ : state)
        state.SetIterationTime(cronometrar([&] { linhas = LerHistorico(*base, filtro).size(); }));
    state.counters["linhas"] = double(linhas);
}

void BM_ContagemEm(benchmark::State& state)
{
    const QDateTime meio = Inicio.addSecs(60 * (Mudancas / 2) - 1);
    double pontos = 0;
    for (auto _ : state)
        state.SetIterationTime(cronometrar([&] { pontos = CalcularContagemEm(*base, "BENCH", "D", meio).naoAjustados; }));
    state.counters["pontos"] = pontos;
}

// The save of one function: through the service (with its history row), and the statements the same save ran
// before the history existed (project row, checked update, one transaction).
void BM_SalvarFuncao(benchmark::State& state)
{
    double com = 0, sem = 0;
    int volta = 0;
    for (auto _ : state) {
        Funcao f;
        LerFuncao(*base, NaturezaFuncao::Dados, Codigos::Desenvolvimento, "BENCH", "D", 1 + volta % Funcoes, f);
        const Funcao lida = f;
        f.itensDados = 1 + (f.itensDados + 1) % 60;
        const double s = cronometrar([&] { SalvarFuncao(*base, Codigos::Desenvolvimento, f, false, &lida); });
        com += s;
        state.SetIterationTime(s);
        Funcao g = f;
        const Funcao lidaG = g;
        g.itensDados = 1 + (g.itensDados + 1) % 60;
        sem += cronometrar([&] {
            Transacao t(*base);
            ProjetoGravado(*base, "BENCH", "D");
            AplicarRegrasGravacao(g, false);
            base->ExecutarConferido(
                "UPDATE FUN_TD_D SET FUNCAO = ?, DESCRICAO = ?, REG_LOGICOS = ?, ITENS_DADOS = ?, COMPLEXIDADE = ?, "
                "PONTOS_FUNCAO = ? WHERE ID_FTD = ? AND CO_APLICATIVO = ? AND COALESCE(FUNCAO, '') = COALESCE(?, '') "
                "AND TRIM(COALESCE(DESCRICAO, '')) = TRIM(COALESCE(?, '')) AND REG_LOGICOS IS ? AND ITENS_DADOS IS ?",
                {g.tipo, g.descricao, g.contagem, g.itensDados, g.complexidade, g.pontos, g.id, g.aplicativo,
                 lidaG.tipo, lidaG.descricao, lidaG.contagem, lidaG.itensDados});
            t.confirmar();
        });
        ++volta;
    }
    const auto n = double(state.iterations());
    state.counters["com_historico_ms"] = 1000 * com / n;
    state.counters["sem_historico_ms"] = 1000 * sem / n;
    state.counters["razao"] = sem > 0 ? com / sem : 0;
}

BENCHMARK(BM_AbrirHistorico)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_HistoricoDeUmaFuncao)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ContagemEm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SalvarFuncao)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir pasta;
    TfdmApf dm;
    base = &dm;
    PrepararBaseBancada(pasta.path(), dm);
    PovoarBancada(dm, false, Funcoes);
    povoarHistorico();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
