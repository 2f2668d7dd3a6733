/*
 * Builds the data of the counting reports: function lists, processes and counts, with the
 * portfolio and history reports handed on to their own builders. RegistrarRelatoriosContagem ties
 * each report to a builder, and the local builders can be reached only through that registration.
 * A function list goes from consultaFuncoes through funcoes, which gathers rows and sums, to the
 * variables that apply the project's factors. A count goes through contagem to contagemD or
 * contagemM, which write into the caller's variables as they go, so a database error still leaves
 * figures to print beside the warning.
 */
#include "RelatoriosContagem.h"


#include "ConstrutoresRelatorio.h"
#include "ContagemEm.h"
#include "ContagensPrevias.h"
#include "ErroContagem.h"
#include "ErrosBanco.h"
#include "GraficosContagem.h"
#include "ItensInfluencia.h"
#include "ModuloDados.h"
#include "RegrasContagem.h"
#include "RelatorioHistorico.h"
#include "RelatorioPortfolio.h"
#include "TotaisProjeto.h"
#include "Utilitarios.h"

#include <QSqlQuery>

namespace {

using R = Relatorio;

QString n2(double v) { return FormatarExibicao(QStringLiteral("%8.2n"), v); }
QString n0(double v) { return FormatarExibicao(QStringLiteral("%8.0n"), v); }

// Gives one placeholder per value, so three types become "?,?,?" and the codes themselves travel
// as bound parameters. An empty list gives an empty text, which would not fit inside IN (), so the
// caller tests for that first.
QString marcas(const QStringList& valores)
{
    QStringList m;
    for (int i = 0; i < valores.size(); ++i)
        m << QStringLiteral("?");
    return m.join(QLatin1Char(','));
}

/// The points of the listed functions: in all and by enhancement kind.
struct SomaFuncoes {
    // Takes the points of every row, while porTipo takes only those whose kind doTipo recognises;
    // a development list leaves porTipo at zero.
    double total = 0;
    PontosMelhoria porTipo;
};

// The query of the functions of a list; the enhancement lists keep only rows with a kind and of the report's types.
ConsultaLista consultaFuncoes(const QString& tabela, const QStringList& tipos, const PedidoRelatorio& p,
                              const QString& campos)
{
    // The parameters start with application and project; the types appended below must follow
    // them, in the order of the placeholders.
    ConsultaLista c{tabela, QStringLiteral("SELECT %1 FROM %2 WHERE CO_APLICATIVO = ? AND CO_PROJETO = ?").arg(campos, tabela),
                    {p.aplicacao, p.projeto}};
    if (!tipos.isEmpty()) {
        // An empty kind marks a baseline function the enhancement did not touch, so it is left out
        // of the list and therefore of its sums.
        c.sql += QStringLiteral(" AND MELHORIA IS NOT NULL AND MELHORIA <> '' AND FUNCAO IN (%1)").arg(marcas(tipos));
        for (const QString& t : tipos)
            c.parametros << t;
    }
    // The key last: rows of one type and description come in the same order every time the list is read.
    c.sql += QStringLiteral(" ORDER BY FUNCAO, DESCRICAO, %1").arg(tabela.startsWith(QLatin1String("FUN_TD")) ? QStringLiteral("ID_FTD") : QStringLiteral("ID_FTT"));
    return c;
}

// The functions of a list, summed; kept only when `guardar`. `total` counts them.
QList<LinhaDados> funcoes(TfdmApf& dm, const QString& tabela, const QStringList& tipos, const PedidoRelatorio& p,
                          SomaFuncoes& soma, bool guardar, int& total)
{
    // Only the enhancement tables have the kind column: a development list never asks a row for it.
    const bool melhoria = !tipos.isEmpty();
    auto somar = [&soma, &total, melhoria](const QSqlQuery& q) {
        ++total;
        const double pontos = q.value(QStringLiteral("PONTOS_FUNCAO")).toDouble();
        soma.total += pontos;
        if (!melhoria)
            return;
        // doTipo returns null for an unknown kind; such a row still counts in soma.total and in
        // the number of rows.
        if (double* alvo = soma.porTipo.doTipo(q.value(QStringLiteral("MELHORIA")).toString()))
            *alvo += pontos;
    };
    // Both ways apply the same conditions from consultaFuncoes, so the count and sums do not
    // depend on whether the rows are kept.
    if (guardar) {
        const ConsultaLista c = consultaFuncoes(tabela, tipos, p, QStringLiteral("*"));
        return LerLinhasDados(dm, c.sql, c.parametros, {tabela}, somar);
    }
    // Counted and summed by the store, by kind for an enhancement list: no row is read.
    ConsultaLista c = consultaFuncoes(tabela, tipos, p,
                                      melhoria ? QStringLiteral("MELHORIA, COUNT(*), SUM(PONTOS_FUNCAO)")
                                               : QStringLiteral("COUNT(*), SUM(PONTOS_FUNCAO)"));
    // The ordering names columns that an aggregate query does not select, so it is cut off before
    // the grouping is added. An enhancement list ends up as SELECT MELHORIA, COUNT(*),
    // SUM(PONTOS_FUNCAO) ... GROUP BY MELHORIA, and a development list as one ungrouped row.
    c.sql = c.sql.left(c.sql.indexOf(QLatin1String(" ORDER BY"))) + (melhoria ? QStringLiteral(" GROUP BY MELHORIA") : QString());
    auto q = dm.AbrirConsulta(c.sql, c.parametros, true);
    // Position of COUNT(*) in the result: 1 when MELHORIA comes first, otherwise 0, with the sum
    // right after it.
    const int k = melhoria ? 1 : 0;
    while (q->next()) {
        // With no functions, the ungrouped query still returns one row, with count 0 and a null
        // sum that reads as 0; the grouped one returns no row at all.
        const double pontos = q->value(k + 1).toDouble();
        total += q->value(k).toInt();
        soma.total += pontos;
        if (double* alvo = melhoria ? soma.porTipo.doTipo(q->value(0).toString()) : nullptr)
            *alvo += pontos;
    }
    return {};
}

// The empty list returned for the development reports is also the signal by which consultaFuncoes
// and funcoes recognise them: no type filter, no kind column.
QStringList tiposDaLista(Relatorio r)
{
    switch (r) {
    case R::FuncoesDadosM: return {Codigos::ALI, Codigos::AIE, Codigos::AEC};
    case R::FuncoesTransacaoM: return {Codigos::EE, Codigos::EEC, Codigos::SE, Codigos::CE};
    default: return {};
    }
}

// Must agree with tiposDaLista: a table ending in _M needs a type list and one ending in _D an
// empty one. Reports other than the four function lists get an empty name, which cannot form a
// valid query.
QString tabelaDaLista(Relatorio r)
{
    switch (r) {
    case R::FuncoesDadosD: return QStringLiteral("FUN_TD_D");
    case R::FuncoesDadosM: return QStringLiteral("FUN_TD_M");
    case R::FuncoesTransacaoD: return QStringLiteral("FUN_TT_D");
    case R::FuncoesTransacaoM: return QStringLiteral("FUN_TT_M");
    default: return {};
    }
}

void variaveisListaDesenvolvimento(TfdmApf& dm, const PedidoRelatorio& p, double total, DadosRelatorio& d)
{
    PontosDesenvolvimento pd;
    // Without a totals row the factor is 0 rather than the struct's initial 0.65, so the adjusted
    // points come out as 0. Only the factor is taken from that row; the points are the sum of the
    // listed functions, so 100 points at 1.05 give 105.
    const double fator = LerPontosDesenvolvimento(dm, p.aplicacao, p.projeto, pd) ? pd.fatorAjuste : 0;
    d.variaveis.insert(QStringLiteral("TotalPontos"), n2(total));
    d.variaveis.insert(QStringLiteral("FatorAjuste"), n2(fator));
    d.variaveis.insert(QStringLiteral("PontosAjustados"), n2(total * fator));
}

// Joins the sums of the listed functions with the stored factors. The sums are taken by value, so
// the factors can be written into them without touching the caller's copy; without a totals row
// both factors stay 0.
void variaveisListaMelhoria(TfdmApf& dm, const PedidoRelatorio& p, PontosMelhoria soma, DadosRelatorio& d)
{
    PontosMelhoria fatores;
    if (LerPontosMelhoria(dm, p.aplicacao, p.projeto, fatores)) {
        soma.fatorAntes = fatores.fatorAntes;
        soma.fatorDepois = fatores.fatorDepois;
    }
    auto& v = d.variaveis;
    v.insert(QStringLiteral("PontosIncluidos"), n2(soma.inclusao));
    v.insert(QStringLiteral("PontosAlterados"), n2(soma.alteracao));
    v.insert(QStringLiteral("PontosConvertidos"), n2(soma.conversao));
    v.insert(QStringLiteral("PontosExcluidos"), n2(soma.exclusao));
    v.insert(QStringLiteral("PontosBrutos"), n2(NaoAjustadosMelhoria(soma)));
    v.insert(QStringLiteral("FatorAjusteAnterior"), n2(soma.fatorAntes));
    v.insert(QStringLiteral("FatorAjusteAtual"), n2(soma.fatorDepois));
    // Exclusions use the factor before the enhancement and the other kinds the factor after. With
    // 10 included, 4 altered, 6 excluded, 1.10 after and 1.00 before, the gross points are 20 and
    // the adjusted ones 14 × 1.10 + 6 × 1.00 = 21.40.
    v.insert(QStringLiteral("PontosAjustados"), n2(AjustadosMelhoria(soma)));
}

QList<LinhaDados> processos(TfdmApf& dm, const PedidoRelatorio& p, bool melhoria)
{
    // Both joined tables have FUNCAO and DESCRICAO, so the data function's pair is renamed to keep
    // the row's names distinct. DISTINCT folds structure rows that agree in all five columns into
    // one line.
    const QString campos = QStringLiteral(
        "SELECT DISTINCT T.FUNCAO, T.DESCRICAO, D.FUNCAO AS FUNCAO_1, D.DESCRICAO AS DESCRICAO_1, E.OPERACAO ");
    // Enhancement rows are matched by application and project, as several projects of one
    // application can share these tables. The development query below matches by application alone
    // and does not use the requested project.
    if (melhoria)
        return LerLinhasDados(dm, campos + QStringLiteral(
            "FROM ESTR_TT_M E JOIN FUN_TT_M T ON T.ID_FTT = E.ID_FTT AND T.CO_APLICATIVO = E.CO_APLICATIVO "
            "AND T.CO_PROJETO = E.CO_PROJETO JOIN FUN_TD_M D ON D.ID_FTD = E.ID_FTD "
            "AND D.CO_APLICATIVO = E.CO_APLICATIVO AND D.CO_PROJETO = E.CO_PROJETO "
            "WHERE E.CO_APLICATIVO = ? AND E.CO_PROJETO = ? ORDER BY T.FUNCAO, T.DESCRICAO, FUNCAO_1, DESCRICAO_1"),
            {p.aplicacao, p.projeto}, {});
    return LerLinhasDados(dm, campos + QStringLiteral(
        "FROM ESTR_TT_D E JOIN FUN_TT_D T ON T.ID_FTT = E.ID_FTT AND T.CO_APLICATIVO = E.CO_APLICATIVO "
        "JOIN FUN_TD_D D ON D.ID_FTD = E.ID_FTD AND D.CO_APLICATIVO = E.CO_APLICATIVO "
        "WHERE E.CO_APLICATIVO = ? ORDER BY T.FUNCAO, T.DESCRICAO, FUNCAO_1, DESCRICAO_1"),
        {p.aplicacao}, {});
}

void caracteristicas(const ItensInfluencia& itens, QMap<QString, QString>& v)
{
    // The names pair by position with itens.niveis, so their order matters and there must be at
    // least NumeroCaracteristicas of them for at(i) to stay in range.
    static const QStringList nomes{"ComunicacaoDados", "ProcessamentoDistribuido", "Performance",
                                   "ConfiguracaoAltamenteUtilizada", "VolumeTransacoes", "EntradaDadosOnline",
                                   "EficienciaUsuarioFinal", "AtualizacaoOnline", "ProcessamentoComplexo",
                                   "Reusabilidade", "FacilidadeInstalacao", "FacilidadeOperacao", "MultiplosLocais",
                                   "ModificacaoFacilitada"};
    for (int i = 0; i < NumeroCaracteristicas; ++i)
        v.insert(nomes.at(i), n0(itens.niveis.at(i)));
    v.insert(QStringLiteral("TotalCGA"), n0(itens.total()));
}

// Writes the raw and adjusted points of each type, and the chart. The conversion types go under
// other names: eec as Conversao and aec as ConversaoAEC.
void tiposD(const PontosDesenvolvimento& p, QMap<QString, QString>& v)
{
    v.insert(QStringLiteral("ALI"), n0(p.ali));
    v.insert(QStringLiteral("AIE"), n0(p.aie));
    v.insert(QStringLiteral("EE"), n0(p.ee));
    v.insert(QStringLiteral("SE"), n0(p.se));
    v.insert(QStringLiteral("CE"), n0(p.ce));
    v.insert(QStringLiteral("Conversao"), n0(p.eec));
    v.insert(QStringLiteral("ConversaoAEC"), n0(p.aec));
    // Adjusted per type and the chart of both.
    const std::pair<const char*, double> tipos[] = {{"ALI", p.ali}, {"AIE", p.aie}, {"EE", p.ee}, {"SE", p.se},
                                                    {"CE", p.ce}, {"Conversao", p.eec}, {"ConversaoAEC", p.aec}};
    // The key is the type's name plus a suffix: 35 points of ALI at factor 1.05 put 36.75 under
    // ALIAjustado.
    for (const auto& [nome, valor] : tipos)
        v.insert(QLatin1String(nome) + QStringLiteral("Ajustado"), n2(valor * p.fatorAjuste));
    v.insert(QStringLiteral("Grafico"), HtmlGrafico(GraficoContagemDesenvolvimento(p), 620, 250));
}

// The size class comes from the adjusted points, not the raw ones; the zeros written before a
// calculation give "Sem definição".
void resumo(double naoAjustados, double fator, double ajustados, QMap<QString, QString>& v)
{
    v.insert(QStringLiteral("PontosNaoAjustados"), n2(naoAjustados));
    v.insert(QStringLiteral("FatorAjuste"), n2(fator));
    v.insert(QStringLiteral("PontosAjustados"), n2(ajustados));
    v.insert(QStringLiteral("TamanhoProjeto"), ClasseTamanho(ajustados));
}

// Count set D. Every value is set as soon as it is known, so a database error keeps what was reached.
void contagemD(TfdmApf& dm, Relatorio r, const PedidoRelatorio& p, QMap<QString, QString>& v)
{
    // Zeros go in first so that every variable exists even if the update below throws before
    // anything is calculated.
    tiposD(PontosDesenvolvimento{}, v);
    resumo(0, 0, 0, v);
    caracteristicas(ItensInfluencia{}, v);
    // Only the detailed count can be taken as of a moment; the estimated and indicative ones
    // ignore it and use the current data. A past count also skips the update of the stored totals,
    // which belong to the present.
    const bool passado = r == R::ContagemDetalhadaD && p.momento.isValid();
    if (!passado)
        AtualizarPontosDesenvolvimento(dm, p.aplicacao, p.projeto);
    if (r == R::ContagemDetalhadaD) {
        ContagemDetalhada c;
        try {
            if (passado)
                c = CalcularContagemEm(dm, p.aplicacao, p.projeto, p.momento);
            else
                CalcularContagemDetalhada(dm, p.aplicacao, p.projeto, Codigos::Desenvolvimento, c);
        } catch (const ErroBanco&) {
            // CalcularContagemDetalhada fills c by reference, so what it reached before the error
            // is shown here, while the summary keeps its zeros. For a past count the assignment
            // never happened, and c still holds its initial values.
            tiposD(c.desenvolvimento, v);
            caracteristicas(c.itens, v);
            throw;
        }
        tiposD(c.desenvolvimento, v);
        const double nao = NaoAjustadosDesenvolvimento(c.desenvolvimento);
        resumo(nao, c.desenvolvimento.fatorAjuste, nao * c.desenvolvimento.fatorAjuste, v);
        caracteristicas(c.itens, v);
        return;
    }
    ContagemPrevia c;
    // Captures c by reference and reads it when called, so the same lambda shows a partial result
    // after an error and the full one after success.
    auto mostrar = [&] {
        tiposD(c.pontos, v);
        resumo(c.naoAjustados, c.pontos.fatorAjuste, c.ajustados, v);
        caracteristicas(c.itens, v);
    };
    try {
        if (r == R::ContagemEstimada)
            CalcularContagemEstimada(dm, p.aplicacao, p.projeto, c);
        else
            CalcularContagemIndicativa(dm, p.aplicacao, p.projeto, c);
    } catch (const ErroBanco&) {
        mostrar();
        throw;
    }
    mostrar();
}

// The enhancement counterpart of contagemD: shows an empty count, updates the stored totals unless
// a moment is given, calculates, and shows the result again over the same keys.
void contagemM(TfdmApf& dm, const PedidoRelatorio& p, QMap<QString, QString>& v)
{
    auto mostrar = [&v](const ContagemDetalhada& c) {
        const PontosMelhoria& m = c.melhoria;
        v.insert(QStringLiteral("PontosIncluidos"), n0(m.inclusao));
        v.insert(QStringLiteral("PontosAlterados"), n0(m.alteracao));
        v.insert(QStringLiteral("PontosConvertidos"), n0(m.conversao));
        v.insert(QStringLiteral("PontosExcluidos"), n0(m.exclusao));
        v.insert(QStringLiteral("PontosNaoAjustados"), n2(NaoAjustadosMelhoria(m)));
        v.insert(QStringLiteral("FatorAjusteAnterior"), n2(m.fatorAntes));
        v.insert(QStringLiteral("FatorAjusteAtual"), n2(m.fatorDepois));
        v.insert(QStringLiteral("PontosAjustados"), n2(AjustadosMelhoria(m)));
        v.insert(QStringLiteral("TamanhoProjeto"), ClasseTamanho(AjustadosMelhoria(m)));
        // Each kind is adjusted by its own factor, the exclusions by the earlier one, so these
        // four add up to PontosAjustados before rounding. The keys become PontosIncluidosAjustados
        // and so on.
        const std::pair<const char*, double> tipos[] = {{"PontosIncluidos", m.inclusao * m.fatorDepois},
                                                        {"PontosAlterados", m.alteracao * m.fatorDepois},
                                                        {"PontosConvertidos", m.conversao * m.fatorDepois},
                                                        {"PontosExcluidos", m.exclusao * m.fatorAntes}};
        for (const auto& [nome, valor] : tipos)
            v.insert(QLatin1String(nome) + QStringLiteral("Ajustados"), n2(valor));
        v.insert(QStringLiteral("Grafico"), HtmlGrafico(GraficoContagemMelhoria(m), 620, 250));
        caracteristicas(c.itens, v);
    };
    ContagemDetalhada c;
    mostrar(c);
    if (!p.momento.isValid())
        AtualizarPontosMelhoria(dm, p.aplicacao, p.projeto);
    try {
        if (p.momento.isValid())
            c = CalcularContagemEm(dm, p.aplicacao, p.projeto, p.momento);
        else
            CalcularContagemDetalhada(dm, p.aplicacao, p.projeto, Codigos::Melhoria, c);
    } catch (const ErroBanco&) {
        // Shows what was reached and passes the error on, since it is contagem that turns it into
        // the warning.
        mostrar(c);
        throw;
    }
    mostrar(c);
}

QList<ColunaLista> colunasFuncoes(bool transacao, bool melhoria)
{
    // The first count of a function depends on its nature: ARQ_LOGICOS for transactional
    // functions, REG_LOGICOS for data functions. The field names must be columns of the table
    // tabelaDaLista gives.
    QList<ColunaLista> c{{QStringLiteral("Função"), QStringLiteral("FUNCAO"), 0.10, false},
                         {QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), 0, false},
                         transacao ? ColunaLista{QStringLiteral("Arq. Ref."), QStringLiteral("ARQ_LOGICOS"), 0.12, true}
                                   : ColunaLista{QStringLiteral("Tipos Registro"), QStringLiteral("REG_LOGICOS"), 0.12, true},
                         {QStringLiteral("Tipos Dados"), QStringLiteral("ITENS_DADOS"), 0.10, true},
                         {QStringLiteral("Complexidade"), QStringLiteral("COMPLEXIDADE"), 0.16, false}};
    if (melhoria)
        c << ColunaLista{QStringLiteral("Melhoria"), QStringLiteral("MELHORIA"), 0.12, false};
    c << ColunaLista{QStringLiteral("Pontos"), QStringLiteral("PONTOS_FUNCAO"), 0.09, true};
    return c;
}

// The second text of each entry is a key written by variaveisListaDesenvolvimento; renaming one
// side alone leaves the total without its value.
QList<TotalLista> totaisDesenvolvimento()
{
    return {{QStringLiteral("Total de pontos"), QStringLiteral("TotalPontos"), false},
            {QStringLiteral("Fator de ajuste"), QStringLiteral("FatorAjuste"), false},
            {QStringLiteral("Pontos ajustados"), QStringLiteral("PontosAjustados"), true}};
}

// These keys are the ones variaveisListaMelhoria writes, and must be renamed together with it.
QList<TotalLista> totaisMelhoria()
{
    return {{QStringLiteral("Pontos incluídos"), QStringLiteral("PontosIncluidos"), false},
            {QStringLiteral("Pontos alterados"), QStringLiteral("PontosAlterados"), false},
            {QStringLiteral("Pontos convertidos"), QStringLiteral("PontosConvertidos"), false},
            {QStringLiteral("Pontos excluídos"), QStringLiteral("PontosExcluidos"), false},
            {QStringLiteral("Pontos brutos"), QStringLiteral("PontosBrutos"), true},
            {QStringLiteral("Fator de ajuste anterior"), QStringLiteral("FatorAjusteAnterior"), false},
            {QStringLiteral("Fator de ajuste atual"), QStringLiteral("FatorAjusteAtual"), false},
            {QStringLiteral("Pontos ajustados"), QStringLiteral("PontosAjustados"), true}};
}

// A function list: its rows (or only their count and sum), the points listed and the project's factors.
void listaFuncoes(const ContextoRelatorio& c, DadosRelatorio& d)
{
    const Relatorio r = c.relatorio;
    SomaFuncoes soma;
    int registros = 0;
    // With semLinhasDaLista the rows stay empty, yet soma and registros are still filled, so the
    // variables below are the same either way.
    d.linhas = funcoes(c.dm, tabelaDaLista(r), tiposDaLista(r), c.pedido, soma, !c.semLinhasDaLista, registros);
    if (r == R::FuncoesDadosD || r == R::FuncoesTransacaoD)
        variaveisListaDesenvolvimento(c.dm, c.pedido, soma.total, d);
    else
        variaveisListaMelhoria(c.dm, c.pedido, soma.porTipo, d);
    d.variaveis.insert(QStringLiteral("TotalRegistros"), QString::number(registros));
}

// Describes a function list together with the query that reads it. The query comes from the same
// consultaFuncoes as the builder's, so both see the same functions in the same order. The report
// is captured by value because the lambda outlives this call.
ListaDeRelatorio listaDe(Relatorio r, bool transacao, bool melhoria)
{
    return {DefinicaoLista{colunasFuncoes(transacao, melhoria), melhoria ? totaisMelhoria() : totaisDesenvolvimento(),
                           QStringLiteral("Não há funções registradas para o projeto.")},
            [r](const PedidoRelatorio& p, const QStringList& campos) {
                return consultaFuncoes(tabelaDaLista(r), tiposDaLista(r), p, campos.join(QStringLiteral(", ")));
            }};
}

void listaProcessos(const ContextoRelatorio& c, DadosRelatorio& d)
{
    QString categoria;
    c.dm.ConsultarValor(QStringLiteral("SELECT CATEGORIA FROM PROJETO WHERE CO_APLICATIVO = ? AND CO_PROJETO = ?"),
                        categoria, {c.pedido.aplicacao, c.pedido.projeto});
    // Any category other than MELHORIA, an empty one included, is read from the development
    // tables.
    d.linhas = processos(c.dm, c.pedido, categoria == Codigos::Melhoria);
}

// A count prints the figures it reached before a database error, and the error above them.
void contagem(const ContextoRelatorio& c, DadosRelatorio& d)
{
    // The moment is added to the subtitle only for the two detailed counts, the only ones that
    // honour it.
    if (c.pedido.momento.isValid() && (c.relatorio == R::ContagemDetalhadaD || c.relatorio == R::ContagemDetalhadaM))
        d.variaveis.insert(QStringLiteral("subtitulo"),
                           d.variaveis.value(QStringLiteral("subtitulo"))
                               + QStringLiteral(" - em %1").arg(c.pedido.momento.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))));
    // The variables are passed by reference, so those written before an exception remain in the
    // report. An ErroContagem can leave only the initial zeros, as the count functions do not
    // catch it to show partial figures.
    try {
        if (c.relatorio == R::ContagemDetalhadaM)
            contagemM(c.dm, c.pedido, d.variaveis);
        else
            contagemD(c.dm, c.relatorio, c.pedido, d.variaveis);
    } catch (const ErroBanco& erro) {
        d.aviso = erro.mensagem();
    } catch (const ErroContagem& erro) {
        // A count as of a moment of a project no longer registered.
        d.aviso = erro.mensagem();
    }
}

} // namespace

void RegistrarRelatoriosContagem()
{
    RegistrarConstrutorRelatorio(R::FuncoesDadosD, listaFuncoes, listaDe(R::FuncoesDadosD, false, false));
    RegistrarConstrutorRelatorio(R::FuncoesDadosM, listaFuncoes, listaDe(R::FuncoesDadosM, false, true));
    RegistrarConstrutorRelatorio(R::FuncoesTransacaoD, listaFuncoes, listaDe(R::FuncoesTransacaoD, true, false));
    RegistrarConstrutorRelatorio(R::FuncoesTransacaoM, listaFuncoes, listaDe(R::FuncoesTransacaoM, true, true));
    RegistrarConstrutorRelatorio(R::Portfolio, [](const ContextoRelatorio& c, DadosRelatorio& d) {
        DadosPortfolio(c.dm, c.pedido, d);
    });
    RegistrarConstrutorRelatorio(R::HistoricoAlteracoes, [](const ContextoRelatorio& c, DadosRelatorio& d) {
        DadosHistorico(c.dm, c.pedido, d);
    });
    RegistrarConstrutorRelatorio(R::Processos, listaProcessos);
    // One builder serves the four counts and tells them apart by the report in its context.
    for (const Relatorio r : {R::ContagemDetalhadaD, R::ContagemDetalhadaM, R::ContagemEstimada, R::ContagemIndicativa})
        RegistrarConstrutorRelatorio(r, contagem);
}

// Expects the development variant and picks the one that fits the category: FuncoesDadosD with
// MELHORIA gives FuncoesDadosM. A category that is neither of the two, such as an empty one, gives
// no report.
std::optional<Relatorio> VarianteDaCategoria(Relatorio desenvolvimento, const QString& categoria)
{
    const bool d = categoria == Codigos::Desenvolvimento, m = categoria == Codigos::Melhoria;
    if (!d && !m)
        return std::nullopt;
    switch (desenvolvimento) {
    case Relatorio::FuncoesDadosD: return d ? Relatorio::FuncoesDadosD : Relatorio::FuncoesDadosM;
    case Relatorio::FuncoesTransacaoD: return d ? Relatorio::FuncoesTransacaoD : Relatorio::FuncoesTransacaoM;
    case Relatorio::ContagemDetalhadaD: return d ? Relatorio::ContagemDetalhadaD : Relatorio::ContagemDetalhadaM;
    // Reports without a pair of variants, such as Processos, serve both categories and come back
    // unchanged; so does an enhancement variant passed in by itself.
    default: return desenvolvimento;
    }
}
