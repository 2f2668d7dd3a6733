// Benchmarks of CopiarFuncoesBase, AplicarMelhoria and ContagemDesenvolvimento on a SQLite database of
// 20,000 data and 20,000 transactional functions. Each benchmark also runs the equivalent hand-written SQL
// in one transaction through the sqlite3 shell on the same file and reports the mean of both (counters
// "sqlite3_ms" and "medirix_ms") and their ratio ("razao" = medirix / sqlite3). The shell's time is the sum
// of the "Run Time: real" lines of ".timer on", so starting the shell is not counted.

#include "BaseBancada.h"
#include "CicloVida.h"
#include "Global.h"
#include "ModuloDados.h"
#include "TotaisProjeto.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

constexpr int Funcoes = FuncoesBancada; // of each nature
// Twice this number must not exceed Funcoes, because exclusions and changes take separate ranges
// of the baseline's identifiers.
constexpr int Alteracoes = 5000; // of each kind and nature

// Points to the module that lives in main; it has to be set before sql() or any benchmark runs.
TfdmApf* base = nullptr;
// Path of the same database, for the shell, which opens the file in its own process.
QString arquivoBase;

void sql(const QString& comando) { base->ExecutarComando(comando); }

// ---- The database ---------------------------------------------------------------------------------

// The shared base with "D" finalized, plus two enhancement projects and the characteristics.
void povoarFuncoes()
{
    // Commits its own transaction before the one below starts.
    PovoarBancada(*base, true);
    Transacao t(*base);
    sql("INSERT INTO PROJETO VALUES ('BENCH', 'M', 'Melhoria', 'MELHORIA', '2026-02-02', NULL, 'A')");
    sql("INSERT INTO PROJETO VALUES ('BENCH', 'N', 'Nova', 'MELHORIA', '2026-02-03', NULL, 'A')");
    GarantirPontosMelhoria(*base, "BENCH", "M", "D");
    sql("INSERT INTO ITEM_INF VALUES ('BENCH', 'D', 1,1,1,1,1,1,1,1,1,1,1,1,1,1, '00000000000000000', '00000', "
        "'000000', '00000')");
    sql("INSERT INTO ITEM_INF VALUES ('BENCH', 'M', 3,3,3,3,3,3,3,3,3,3,3,3,3,3, '11111100000000001', '11100', "
        "'011000', '00011')");
    // Works on the row of "M" in PONTOS_M, so it comes after GarantirPontosMelhoria.
    // scriptMelhoria later carries this factor over to "D".
    sql("UPDATE PONTOS_M SET FATOR_AJUSTE_M = 1.07 WHERE CO_PROJETO = 'M'");
    t.confirmar();
}

// The enhancement "M": the whole baseline copied, then 5,000 exclusions, changes and inclusions of each nature.
void prepararMelhoria()
{
    // Comes first because the statements below mark and duplicate the copied rows; without them
    // they would find nothing to change.
    CopiarFuncoesBase(*base, "BENCH", "M", "D");
    Transacao t(*base);
    for (const char* tab : {"FUN_TD_M", "FUN_TT_M"}) {
        const QString id = QLatin1String(tab) == QLatin1String("FUN_TD_M") ? "ID_FTD" : "ID_FTT";
        // The three kinds use separate identifiers. In each table 1 to 5000 become exclusions,
        // 5001 to 10000 changes, and the new rows get 20001 to 25000.
        sql(QStringLiteral("UPDATE %1 SET MELHORIA = 'EXCLUSÃO' WHERE CO_PROJETO = 'M' AND %2 <= %3")
                .arg(tab, id).arg(Alteracoes));
        // Alters the text and the numbers as well as the mark, so that applying the enhancement
        // has different values to write.
        sql(QStringLiteral("UPDATE %1 SET MELHORIA = 'ALTERAÇÃO', DESCRICAO = DESCRICAO || ' alterado', "
                           "ITENS_DADOS = ITENS_DADOS + 1, PONTOS_FUNCAO = PONTOS_FUNCAO + 1 "
                           "WHERE CO_PROJETO = 'M' AND %2 > %3 AND %2 <= %4")
                .arg(tab, id).arg(Alteracoes).arg(2 * Alteracoes));
        // Takes the rows with identifiers up to 5000 as a pattern and adds 20,000 to each, which
        // puts the inclusions past the last identifier of the baseline: 1 becomes 20001.
        sql(QStringLiteral("INSERT INTO %1 SELECT %2 + %3, CO_APLICATIVO, 'M', NULL, FUNCAO, 'Nova ' || DESCRICAO, "
                           "3, 3, COMPLEXIDADE, PONTOS_FUNCAO, 'INCLUSÃO' FROM %1 WHERE CO_PROJETO = 'M' AND %2 <= %4")
                .arg(tab, id).arg(Funcoes).arg(Alteracoes));
    }
    // Snapshots of the baseline, to put it back before each application of the enhancement.
    sql("CREATE TABLE BANCADA_TD AS SELECT * FROM FUN_TD_D");
    sql("CREATE TABLE BANCADA_TT AS SELECT * FROM FUN_TT_D");
    t.confirmar();
}

// Undoes an applied enhancement in the two function tables, so that every run again finds the rows
// to exclude and no inclusion already present. The characteristics and the factor are not reset;
// the shell script assigns them the same values each time.
void restaurarBase()
{
    Transacao t(*base);
    // Deletes before inserting, since the snapshot holds the same identifiers as rows that are
    // still in the table.
    sql("DELETE FROM FUN_TD_D");
    sql("INSERT INTO FUN_TD_D SELECT * FROM BANCADA_TD");
    sql("DELETE FROM FUN_TT_D");
    sql("INSERT INTO FUN_TT_D SELECT * FROM BANCADA_TT");
    t.confirmar();
}

// Empties project "N", the target of the measured copy, so each run starts with no copied rows.
// The functions of "M" stay, as BM_AplicarMelhoria needs them.
void limparCopia()
{
    Transacao t(*base);
    sql("DELETE FROM FUN_TD_M WHERE CO_PROJETO = 'N'");
    sql("DELETE FROM FUN_TT_M WHERE CO_PROJETO = 'N'");
    t.confirmar();
}

// ---- The sqlite3 shell --------------------------------------------------------------------------

const char* const ScriptCopia = R"(
INSERT INTO FUN_TD_M (ID_FTD, FUNCAO, DESCRICAO, REG_LOGICOS, ITENS_DADOS, COMPLEXIDADE, PONTOS_FUNCAO, CO_PROJETO_D,
                      CO_APLICATIVO, CO_PROJETO)
  SELECT d.ID_FTD, d.FUNCAO, d.DESCRICAO, d.REG_LOGICOS, d.ITENS_DADOS, d.COMPLEXIDADE, d.PONTOS_FUNCAO, p.CO_PROJETO,
         d.CO_APLICATIVO, 'N'
  FROM FUN_TD_D d JOIN PROJETO p ON p.CO_APLICATIVO = d.CO_APLICATIVO
  WHERE d.CO_APLICATIVO = 'BENCH' AND p.CATEGORIA = 'DESENVOLVIMENTO';
INSERT INTO FUN_TT_M (ID_FTT, FUNCAO, DESCRICAO, ARQ_LOGICOS, ITENS_DADOS, COMPLEXIDADE, PONTOS_FUNCAO, CO_PROJETO_D,
                      CO_APLICATIVO, CO_PROJETO)
  SELECT d.ID_FTT, d.FUNCAO, d.DESCRICAO, d.ARQ_LOGICOS, d.ITENS_DADOS, d.COMPLEXIDADE, d.PONTOS_FUNCAO, p.CO_PROJETO,
         d.CO_APLICATIVO, 'N'
  FROM FUN_TT_D d JOIN PROJETO p ON p.CO_APLICATIVO = d.CO_APLICATIVO
  WHERE d.CO_APLICATIVO = 'BENCH' AND p.CATEGORIA = 'DESENVOLVIMENTO';
)";

// The statements for one nature, where `d` is the baseline table, `m` the enhancement table, `id`
// their key and `contagem` the count column that differs between natures. With the bench data it
// deletes 5,000 rows, updates 5,000 and inserts 5,000, so the baseline keeps 20,000.
QString scriptMelhoriaNatureza(const QString& d, const QString& m, const QString& id, const QString& contagem)
{
    return QStringLiteral(R"(
DELETE FROM %1 WHERE CO_APLICATIVO = 'BENCH' AND %3 IN
  (SELECT %3 FROM %2 WHERE CO_APLICATIVO = 'BENCH' AND CO_PROJETO = 'M' AND MELHORIA = 'EXCLUSÃO');
UPDATE %1 SET DESCRICAO = m.DESCRICAO, %4 = m.%4, ITENS_DADOS = m.ITENS_DADOS, COMPLEXIDADE = m.COMPLEXIDADE,
              PONTOS_FUNCAO = m.PONTOS_FUNCAO
  FROM %2 m WHERE m.%3 = %1.%3 AND m.CO_APLICATIVO = %1.CO_APLICATIVO AND m.CO_PROJETO = 'M'
            AND m.MELHORIA = 'ALTERAÇÃO';
INSERT INTO %1 (%3, CO_APLICATIVO, CO_PROJETO, FUNCAO, DESCRICAO, %4, ITENS_DADOS, COMPLEXIDADE, PONTOS_FUNCAO)
  SELECT %3, CO_APLICATIVO, 'D', FUNCAO, DESCRICAO, %4, ITENS_DADOS, COMPLEXIDADE, PONTOS_FUNCAO FROM %2
  WHERE CO_APLICATIVO = 'BENCH' AND CO_PROJETO = 'M' AND MELHORIA = 'INCLUSÃO';
)")
        .arg(d, m, id, contagem);
}

// Both natures, then the characteristics and the adjustment factor of "M" written over those of
// "D". All of it runs in the single transaction that TempoShell wraps around the script.
QString scriptMelhoria()
{
    return scriptMelhoriaNatureza("FUN_TD_D", "FUN_TD_M", "ID_FTD", "REG_LOGICOS")
        + scriptMelhoriaNatureza("FUN_TT_D", "FUN_TT_M", "ID_FTT", "ARQ_LOGICOS") + QStringLiteral(R"(
UPDATE ITEM_INF SET (COMUNICACAO_DADOS, FUNCOES_DISTRIBUIDAS, PERFORMANCE, UTILIZACAO_EQUIPAMENTO, VOLUME_TRANSACOES,
  ENTRADA_DADOS_ONLINE, INTERFACE_USUARIO, ATUALIZACOES_ONLINE, PROCESSAMENTO_COMPLEXO, REUSABILIDADE,
  FACILIDADE_IMPLANTACAO, FACILIDADE_OPERACIONAL, MULTIPLOS_LOCAIS, FACILIDADE_MUDANCAS, INTERFACE_USUARIO_MP,
  PROCESSAMENTO_COMPLEXO_MP, FACILIDADE_OPERACIONAL_MP, FACILIDADE_MUDANCAS_MP) =
  (SELECT COMUNICACAO_DADOS, FUNCOES_DISTRIBUIDAS, PERFORMANCE, UTILIZACAO_EQUIPAMENTO, VOLUME_TRANSACOES,
  ENTRADA_DADOS_ONLINE, INTERFACE_USUARIO, ATUALIZACOES_ONLINE, PROCESSAMENTO_COMPLEXO, REUSABILIDADE,
  FACILIDADE_IMPLANTACAO, FACILIDADE_OPERACIONAL, MULTIPLOS_LOCAIS, FACILIDADE_MUDANCAS, INTERFACE_USUARIO_MP,
  PROCESSAMENTO_COMPLEXO_MP, FACILIDADE_OPERACIONAL_MP, FACILIDADE_MUDANCAS_MP
   FROM ITEM_INF WHERE CO_APLICATIVO = 'BENCH' AND CO_PROJETO = 'M')
  WHERE CO_APLICATIVO = 'BENCH' AND CO_PROJETO = 'D';
UPDATE PONTOS_D SET FATOR_AJUSTE =
  ROUND((SELECT FATOR_AJUSTE_M FROM PONTOS_M WHERE CO_APLICATIVO = 'BENCH' AND CO_PROJETO = 'M'), 2)
  WHERE CO_APLICATIVO = 'BENCH' AND CO_PROJETO = 'D';
)");
}

// Builds one UPDATE with a sum per function type, then a SELECT that multiplies the total by the
// adjustment factor.
QString scriptContagem()
{
    QStringList somas;
    for (const auto& [tipo, tabela] : {std::pair{"ALI", "FUN_TD_D"}, {"AIE", "FUN_TD_D"}, {"AEC", "FUN_TD_D"},
                                        {"EE", "FUN_TT_D"}, {"EEC", "FUN_TT_D"}, {"SE", "FUN_TT_D"}, {"CE", "FUN_TT_D"}})
        somas << QStringLiteral("PONTOS_%1 = ROUND(COALESCE((SELECT SUM(PONTOS_FUNCAO) FROM %2 WHERE CO_APLICATIVO = "
                                "'BENCH' AND CO_PROJETO = 'D' AND FUNCAO = '%1'), 0), 2)")
                     .arg(tipo, tabela);
    return QStringLiteral("UPDATE PONTOS_D SET %1 WHERE CO_APLICATIVO = 'BENCH' AND CO_PROJETO = 'D';\n"
                          "SELECT (PONTOS_ALI + PONTOS_AIE + PONTOS_AEC + PONTOS_EE + PONTOS_SE + PONTOS_CE + "
                          "PONTOS_EEC) * FATOR_AJUSTE FROM PONTOS_D WHERE CO_APLICATIVO = 'BENCH' AND CO_PROJETO = 'D';")
        .arg(somas.join(QStringLiteral(",\n  ")));
}

// ---- Benchmarks -------------------------------------------------------------------------------------

template <typename Funcao>
double cronometrar(Funcao f)
{
    // steady_clock does not jump when the system time is adjusted.
    const auto inicio = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
}

// Times `operacao` (after `preparar`, untimed) in every iteration, then the shell script as many times.
template <typename Preparar, typename Operacao>
void comparar(benchmark::State& state, Preparar preparar, Operacao operacao, const QString& script)
{
    double nosso = 0;
    for (auto _ : state) {
        // Runs before every measurement on both sides, so the program and the shell start from the
        // same state; only what follows is timed.
        preparar();
        const double s = cronometrar(operacao);
        nosso += s;
        state.SetIterationTime(s);
    }
    const auto n = static_cast<double>(state.iterations());
    double shell = 0;
    // Outside the benchmark loop, so the shell's runs do not enter the time the library reports.
    for (int i = 0; i < state.iterations(); ++i) {
        preparar();
        shell += TempoShell(arquivoBase, script);
    }
    state.counters["medirix_ms"] = 1000 * nosso / n;
    state.counters["sqlite3_ms"] = 1000 * shell / n;
    // Both sums cover the same number of runs, so their ratio equals that of the means: 300 ms
    // against 200 ms gives 1.5, and below 1 the program is faster. When the shell cannot start,
    // TempoShell returns -1, the sum is not positive and the ratio is given as 0.
    state.counters["razao"] = shell > 0 ? nosso / shell : 0;
}

void BM_CopiarFuncoesBase(benchmark::State& state)
{
    // Copies into "N", the same project the script fills, so one preparation serves both sides.
    comparar(state, limparCopia, [] { CopiarFuncoesBase(*base, "BENCH", "N", "D"); }, QString::fromUtf8(ScriptCopia));
}

void BM_AplicarMelhoria(benchmark::State& state)
{
    comparar(
        state, restaurarBase,
        [] {
            // Failures are printed and the run goes on, so a figure is valid only when nothing
            // appeared on the error output.
            const QStringList falhas = AplicarMelhoria(*base, "BENCH", "M", "D");
            if (!falhas.isEmpty())
                std::fprintf(stderr, "%s\n", qPrintable(falhas.join('\n')));
        },
        scriptMelhoria());
}

void BM_ContagemDesenvolvimento(benchmark::State& state)
{
    double contagem = 0;
    // Needs no preparation, because the script sets the same columns to the same sums on each run.
    // When BM_AplicarMelhoria ran before, "D" is counted as that benchmark left it, with the
    // enhancement applied.
    comparar(state, [] {}, [&contagem] { contagem = ContagemDesenvolvimento(*base, "BENCH", "D", true); },
             scriptContagem());
    // Shows the result of the last run beside the times, so a change in the count itself is
    // noticed.
    state.counters["contagem"] = contagem;
}

// Ten iterations here also mean ten runs of the shell, because comparar repeats the script as
// often as the operation.
BENCHMARK(BM_CopiarFuncoesBase)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_AplicarMelhoria)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ContagemDesenvolvimento)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Declared before `dm`, so the folder is deleted only after the module has been destroyed.
    QTemporaryDir pasta;
    TfdmApf dm;
    base = &dm;
    arquivoBase = PrepararBaseBancada(pasta.path(), dm);
    // The order is fixed: this creates the functions of "D" and the project "M", which
    // prepararMelhoria then copies and alters.
    povoarFuncoes();
    prepararMelhoria();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
