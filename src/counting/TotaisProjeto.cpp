/*
 * Keeps a project's stored totals in step with its functions and turns them into counts. The
 * database sums the points per type or per enhancement kind; the sums are rounded to two places
 * and written over the project's PONTOS_D or PONTOS_M row, which the counting functions then read
 * back and pass to the counting rules. Asking for a count therefore also writes to the database.
 * The refreshes only UPDATE, so a Garantir function must have created the row first: without it
 * the write matches nothing and the read that follows returns false with default figures.
 */
#include "TotaisProjeto.h"

#include "AuxiliaresBanco.h"
#include "ModuloDados.h"
#include "ServicoFuncoes.h"
#include "Utilitarios.h"

#include <QHash>

using namespace contagem;

namespace {

// Holds two positional placeholders, so a statement that splices it in binds the application and
// then the project at the point where the fragment stands.
const QString DoProjeto = QStringLiteral("CO_APLICATIVO = ? AND CO_PROJETO = ?");

// The PONTOS_D column of a type code: "PONTOS_" followed by the code.
QString colunaTipo(const QString& tipo) { return QStringLiteral("PONTOS_") + tipo; }

// The PONTOS_M column of an enhancement kind.
QString colunaMelhoria(const QString& melhoria)
{
    // A kind outside these four gives an empty string, which AtualizarPontosTipoMelhoria takes as
    // its signal to stop.
    static const QHash<QString, QString> colunas{{Codigos::Alteracao, QStringLiteral("PONTOS_ALT_M")},
                                                 {Codigos::Exclusao, QStringLiteral("PONTOS_EXC_M")},
                                                 {Codigos::Inclusao, QStringLiteral("PONTOS_INC_M")},
                                                 {Codigos::Conversao, QStringLiteral("PONTOS_CON_M")}};
    return colunas.value(melhoria);
}

// Adds the points of the project's functions grouped by `grupo` (FUNCAO or MELHORIA) into `somas`.
void somarPorGrupo(TfdmApf& dm, const QString& tabela, const QString& grupo, const QString& aplicativo,
                   const QString& projeto, QHash<QString, double>& somas)
{
    // Adding with += lets one map collect two tables: 7 points of a kind in FUN_TD_M and 4 in
    // FUN_TT_M end as 11. Rows with a NULL group are left out, since no total column belongs to
    // them.
    auto q = dm.AbrirConsulta(QStringLiteral("SELECT %1, SUM(PONTOS_FUNCAO) FROM %2 WHERE %3 AND %1 IS NOT NULL "
                                             "GROUP BY %1")
                                  .arg(grupo, tabela, DoProjeto),
                              {aplicativo, projeto});
    while (q->next())
        somas[texto(*q, 0)] += numero(*q, 1);
}

// The sum of the points of the project's functions whose `grupo` column equals `valor`.
double somarGrupo(TfdmApf& dm, const QString& tabela, const QString& grupo, const QString& valor,
                  const QString& aplicativo, const QString& projeto)
{
    auto q = dm.AbrirConsulta(
        QStringLiteral("SELECT SUM(PONTOS_FUNCAO) FROM %1 WHERE %2 AND %3 = ?").arg(tabela, DoProjeto, grupo),
        {aplicativo, projeto, valor});
    // SUM without GROUP BY yields one row holding NULL even when no function matches, so the 0.0
    // branch covers only a query that gives no row.
    return q->next() ? numero(*q, 0) : 0.0;
}

// The two lists run in parallel: each value goes to the column at the same position. Names cannot
// be bound as parameters, so they are spliced into the text and have to come from known codes.
void gravarColunas(TfdmApf& dm, const QString& tabela, const QStringList& colunas, const QVariantList& valores,
                   const QString& aplicativo, const QString& projeto)
{
    QStringList atribuicoes;
    for (const QString& c : colunas)
        atribuicoes << c + QStringLiteral(" = ?");
    // Placeholders are filled from left to right, so the SET values go before the two keys of the
    // WHERE clause.
    dm.ExecutarComando(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(tabela, atribuicoes.join(QStringLiteral(", ")),
                                                                        DoProjeto),
                       valores + QVariantList{aplicativo, projeto});
}

const QString& tabelaDoTipo(const QString& tipo)
{
    NaturezaFuncao natureza = NaturezaFuncao::Dados;
    NaturezaDoTipo(tipo, natureza);
    return TabelasDaNatureza(natureza).desenvolvimento;
}

} // namespace

void GarantirPontosDesenvolvimento(TfdmApf& dm, const QString& aplicativo, const QString& projeto)
{
    QString achado;
    if (dm.ConsultarValor(QStringLiteral("SELECT CO_APLICATIVO FROM PONTOS_D WHERE %1").arg(DoProjeto), achado,
                          {aplicativo, projeto}))
        return;
    // The values carry no column names and must follow the table's column order: two keys, seven
    // totals, the factor, then a last 0.
    dm.InserirLinha(QStringLiteral("PONTOS_D"), {aplicativo, projeto, 0, 0, 0, 0, 0, 0, 0, 0.65, 0});
}

void GarantirPontosMelhoria(TfdmApf& dm, const QString& aplicativo, const QString& projeto,
                            const QString& projetoDesenvolvimento)
{
    double fator = 0;
    auto q = dm.AbrirConsulta(QStringLiteral("SELECT FATOR_AJUSTE FROM PONTOS_D WHERE %1").arg(DoProjeto),
                              {aplicativo, projetoDesenvolvimento});
    if (q->next()) {
        // The value is taken before the second next(), which moves the cursor off the row. That
        // second call only tests for another row: with two baseline rows the factor stays 0.
        const double lido = numero(*q, 0);
        if (!q->next())
            fator = lido;
    }
    QString achado;
    if (dm.ConsultarValor(QStringLiteral("SELECT CO_APLICATIVO FROM PONTOS_M WHERE %1").arg(DoProjeto), achado,
                          {aplicativo, projeto}))
        return;
    // Both factors start equal, so the enhancement begins with no difference between before and
    // after.
    dm.InserirLinha(QStringLiteral("PONTOS_M"), {aplicativo, projeto, 0, 0, 0, 0, fator, fator});
}

void AtualizarPontosDesenvolvimento(TfdmApf& dm, const QString& aplicativo, const QString& projeto)
{
    QHash<QString, double> somas;
    // Opened ahead of the sums, and confirmed only after the row is written; an exception in
    // between skips the confirmation.
    Transacao t(dm);
    somarPorGrupo(dm, QStringLiteral("FUN_TD_D"), QStringLiteral("FUNCAO"), aplicativo, projeto, somas);
    QHash<QString, double> transacoes;
    somarPorGrupo(dm, QStringLiteral("FUN_TT_D"), QStringLiteral("FUNCAO"), aplicativo, projeto, transacoes);
    QStringList colunas;
    QVariantList valores;
    for (const QString& tipo : TiposDesenvolvimento()) {
        // Each type is summed over its own table only: data codes in FUN_TD_D, transactional codes in FUN_TT_D.
        const bool dados = TiposFuncaoDados().contains(tipo);
        colunas << colunaTipo(tipo);
        // A type without functions is missing from the map and gives 0, so deleting the last
        // function of a type also clears its old total.
        valores << Arredondar(dados ? somas.value(tipo) : transacoes.value(tipo), 2);
    }
    gravarColunas(dm, QStringLiteral("PONTOS_D"), colunas, valores, aplicativo, projeto);
    t.confirmar();
}

void AtualizarPontosTipoDesenvolvimento(TfdmApf& dm, const QString& aplicativo, const QString& projeto,
                                        const QString& tipo)
{
    // Checked first because the code becomes part of a column name in the UPDATE.
    if (!TiposDesenvolvimento().contains(tipo))
        return;
    const double soma = somarGrupo(dm, tabelaDoTipo(tipo), QStringLiteral("FUNCAO"), tipo, aplicativo, projeto);
    gravarColunas(dm, QStringLiteral("PONTOS_D"), {colunaTipo(tipo)}, {Arredondar(soma, 2)}, aplicativo, projeto);
}

void AtualizarPontosMelhoria(TfdmApf& dm, const QString& aplicativo, const QString& projeto)
{
    QHash<QString, double> somas;
    Transacao t(dm);
    // Both natures add into the same map, unlike the development totals, because a kind applies to
    // data and transactional functions alike.
    somarPorGrupo(dm, QStringLiteral("FUN_TD_M"), QStringLiteral("MELHORIA"), aplicativo, projeto, somas);
    somarPorGrupo(dm, QStringLiteral("FUN_TT_M"), QStringLiteral("MELHORIA"), aplicativo, projeto, somas);
    QStringList colunas;
    QVariantList valores;
    for (const QString& melhoria : TiposMelhoria()) {
        colunas << colunaMelhoria(melhoria);
        valores << Arredondar(somas.value(melhoria), 2);
    }
    gravarColunas(dm, QStringLiteral("PONTOS_M"), colunas, valores, aplicativo, projeto);
    t.confirmar();
}

void AtualizarPontosTipoMelhoria(TfdmApf& dm, const QString& aplicativo, const QString& projeto,
                                 const QString& melhoria)
{
    const QString coluna = colunaMelhoria(melhoria);
    if (coluna.isEmpty())
        return;
    const QString grupo = QStringLiteral("MELHORIA");
    // The tables are added before rounding: 1.004 and 1.004 give 2.008 and are stored as 2.01,
    // while rounding each first would give 2.00. This matches what the full refresh stores.
    const double soma = somarGrupo(dm, QStringLiteral("FUN_TD_M"), grupo, melhoria, aplicativo, projeto)
        + somarGrupo(dm, QStringLiteral("FUN_TT_M"), grupo, melhoria, aplicativo, projeto);
    gravarColunas(dm, QStringLiteral("PONTOS_M"), {coluna}, {Arredondar(soma, 2)}, aplicativo, projeto);
}

bool LerPontosDesenvolvimento(TfdmApf& dm, const QString& aplicativo, const QString& projeto,
                              PontosDesenvolvimento& saida)
{
    // Reset before the query, so a missing row leaves defaults and not the figures of an earlier
    // call.
    saida = PontosDesenvolvimento{};
    QStringList colunas;
    for (const QString& tipo : TiposDesenvolvimento())
        colunas << colunaTipo(tipo);
    auto q = dm.AbrirConsulta(QStringLiteral("SELECT %1, FATOR_AJUSTE FROM PONTOS_D WHERE %2")
                                  .arg(colunas.join(QStringLiteral(", ")), DoProjeto),
                              {aplicativo, projeto});
    if (!q->next())
        return false;
    // The SELECT was built from this same list, so position i holds the total of type i. The
    // factor follows the seven totals, at index 7.
    for (int i = 0; i < TiposDesenvolvimento().size(); ++i)
        *saida.doTipo(TiposDesenvolvimento().at(i)) = numero(*q, i);
    saida.fatorAjuste = numero(*q, static_cast<int>(TiposDesenvolvimento().size()));
    return true;
}

bool LerPontosMelhoria(TfdmApf& dm, const QString& aplicativo, const QString& projeto, PontosMelhoria& saida)
{
    saida = PontosMelhoria{};
    QStringList colunas;
    for (const QString& melhoria : TiposMelhoria())
        colunas << colunaMelhoria(melhoria);
    auto q = dm.AbrirConsulta(QStringLiteral("SELECT %1, FATOR_AJUSTE_M, FATOR_AJUSTE_D FROM PONTOS_M WHERE %2")
                                  .arg(colunas.join(QStringLiteral(", ")), DoProjeto),
                              {aplicativo, projeto});
    if (!q->next())
        return false;
    for (int i = 0; i < TiposMelhoria().size(); ++i)
        *saida.doTipo(TiposMelhoria().at(i)) = numero(*q, i);
    // With four kinds, index 4 is FATOR_AJUSTE_M, the factor after the enhancement, and index 5 is
    // FATOR_AJUSTE_D, the one before it. Swapping the two columns in the SELECT would swap the
    // factors.
    const int n = static_cast<int>(TiposMelhoria().size());
    saida.fatorDepois = numero(*q, n);
    saida.fatorAntes = numero(*q, n + 1);
    return true;
}

double ContagemDesenvolvimento(TfdmApf& dm, const QString& aplicativo, const QString& projeto, bool ajustada)
{
    AtualizarPontosDesenvolvimento(dm, aplicativo, projeto);
    PontosDesenvolvimento p;
    if (!LerPontosDesenvolvimento(dm, aplicativo, projeto, p))
        return 0;
    return ajustada ? AjustadosDesenvolvimento(p) : NaoAjustadosDesenvolvimento(p);
}

double ContagemMelhoria(TfdmApf& dm, const QString& aplicativo, const QString& projeto, bool ajustada)
{
    AtualizarPontosMelhoria(dm, aplicativo, projeto);
    PontosMelhoria p;
    // The result is not tested: without a row the rules work on the zeros that the read left in
    // place.
    LerPontosMelhoria(dm, aplicativo, projeto, p);
    return ajustada ? AjustadosMelhoria(p) : NaoAjustadosMelhoria(p);
}

double FatorPesoMelhoria(TfdmApf& dm, const QString& aplicativo, const QString& projeto)
{
    AtualizarPontosMelhoria(dm, aplicativo, projeto);
    PontosMelhoria p;
    LerPontosMelhoria(dm, aplicativo, projeto, p);
    return FatorPeso(p);
}

void CalcularContagemDetalhada(TfdmApf& dm, const QString& aplicativo, const QString& projeto,
                               const QString& categoria, ContagemDetalhada& saida)
{
    saida = ContagemDetalhada{};
    saida.categoria = categoria;
    try {
        // Any category other than the enhancement code is counted as development.
        if (categoria == Codigos::Melhoria) {
            AtualizarPontosMelhoria(dm, aplicativo, projeto);
            LerPontosMelhoria(dm, aplicativo, projeto, saida.melhoria);
            saida.naoAjustados = NaoAjustadosMelhoria(saida.melhoria);
            saida.ajustados = AjustadosMelhoria(saida.melhoria);
            LerItensInfluencia(dm, aplicativo, projeto, saida.itens);
        } else {
            AtualizarPontosDesenvolvimento(dm, aplicativo, projeto);
            LerPontosDesenvolvimento(dm, aplicativo, projeto, saida.desenvolvimento);
            // Read before the development counts are computed, so a failure here leaves both
            // counts at 0. In the enhancement branch the items come last, and a failure there
            // keeps the counts already reached.
            LerItensInfluencia(dm, aplicativo, projeto, saida.itens);
            saida.naoAjustados = NaoAjustadosDesenvolvimento(saida.desenvolvimento);
            saida.ajustados = AjustadosDesenvolvimento(saida.desenvolvimento);
        }
    } catch (...) {
        // Sets the size class to agree with the adjusted points reached so far, then passes the
        // same exception on to the caller.
        saida.tamanho = ClasseTamanho(saida.ajustados);
        throw;
    }
    saida.tamanho = ClasseTamanho(saida.ajustados);
}
