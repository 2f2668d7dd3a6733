#include "DadosRelatorios.h"

#include "Catalogo.h"
#include "CenariosEstimativa.h"
#include "FasesCustos.h"
#include "GraficosRelatorio.h"
#include "ContagensPrevias.h"
#include "ErrosBanco.h"
#include "EstimativaProjeto.h"
#include "ItensInfluencia.h"
#include "ModuloDados.h"
#include "Realizado.h"
#include "RegrasContagem.h"
#include "TotaisProjeto.h"
#include "Utilitarios.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>

#include <climits>
#include <limits>
#include <functional>

namespace {

using R = Relatorio;

QString n2(double v) { return FormatarExibicao(QStringLiteral("%8.2n"), v); }
QString n0(double v) { return FormatarExibicao(QStringLiteral("%8.0n"), v); }

// Decimals of a display format such as "#,##0.00" (2 when the column has none).
int decimaisDoFormato(const QString& formato)
{
    const int ponto = formato.indexOf(QLatin1Char('.'));
    return formato.isEmpty() ? 2 : ponto < 0 ? 0 : int(formato.size() - ponto - 1);
}

// Display format of a column of the report's tables, by name.
QString formatoColuna(const QString& coluna, const QStringList& tabelas)
{
    for (const QString& t : tabelas)
        if (const Tabela* tabela = TabelaCatalogo(t))
            if (const Coluna* c = tabela->coluna(coluna); c && !c->formato.isEmpty())
                return c->formato;
    return {};
}

// How the values of a column are shown, found once for all its rows.
struct FormatoCelula {
    QString numero; ///< the display format of a decimal value
    bool data = false;
};

FormatoCelula formatoCelula(const QString& coluna, const QStringList& tabelas)
{
    return {QStringLiteral("%24.%1n").arg(decimaisDoFormato(formatoColuna(coluna, tabelas))), ColunaDeData(coluna)};
}

QString textoCelula(const QVariant& v, const FormatoCelula& f)
{
    if (v.isNull())
        return {};
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return FormatarExibicao(f.numero, v.toDouble()).trimmed();
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return TextoData(v.toDate());
    default:
        break;
    }
    if (f.data)
        return TextoData(LerDataColuna(v));
    return v.toString();
}

/// Reads the rows as display texts; `aoLer` sees each row's stored values first (totals are summed from them).
QList<LinhaDados> lerLinhas(TfdmApf& dm, const QString& sql, const QVariantList& parametros,
                            const QStringList& tabelas, const std::function<void(const QSqlQuery&)>& aoLer = {})
{
    QList<LinhaDados> linhas;
    auto q = dm.AbrirConsulta(sql, parametros);
    const QSqlRecord r = q->record();
    auto colunas = std::make_shared<QStringList>();
    QList<FormatoCelula> formatos;
    for (int i = 0; i < r.count(); ++i) {
        *colunas << r.fieldName(i).toUpper();
        formatos << formatoCelula(colunas->last(), tabelas);
    }
    while (q->next()) {
        if (aoLer)
            aoLer(*q);
        QStringList valores;
        valores.reserve(colunas->size());
        for (int i = 0; i < colunas->size(); ++i)
            valores << textoCelula(q->value(i), formatos.at(i));
        linhas << LinhaDados(colunas, std::move(valores));
    }
    return linhas;
}

QString marcas(const QStringList& valores)
{
    QStringList m;
    for (int i = 0; i < valores.size(); ++i)
        m << QStringLiteral("?");
    return m.join(QLatin1Char(','));
}

/// The points of the listed functions: in all and by enhancement kind.
struct SomaFuncoes {
    double total = 0;
    PontosMelhoria porTipo;
};

// The query of the functions of a list; the enhancement lists keep only rows with a kind and of the report's types.
ConsultaLista consultaFuncoes(const QString& tabela, const QStringList& tipos, const PedidoRelatorio& p,
                              const QString& campos)
{
    ConsultaLista c{tabela, QStringLiteral("SELECT %1 FROM %2 WHERE CO_APLICATIVO = ? AND CO_PROJETO = ?").arg(campos, tabela),
                    {p.aplicacao, p.projeto}};
    if (!tipos.isEmpty()) {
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
        if (double* alvo = soma.porTipo.doTipo(q.value(QStringLiteral("MELHORIA")).toString()))
            *alvo += pontos;
    };
    if (guardar) {
        const ConsultaLista c = consultaFuncoes(tabela, tipos, p, QStringLiteral("*"));
        return lerLinhas(dm, c.sql, c.parametros, {tabela}, somar);
    }
    // Counted and summed by the store, by kind for an enhancement list: no row is read.
    ConsultaLista c = consultaFuncoes(tabela, tipos, p,
                                      melhoria ? QStringLiteral("MELHORIA, COUNT(*), SUM(PONTOS_FUNCAO)")
                                               : QStringLiteral("COUNT(*), SUM(PONTOS_FUNCAO)"));
    c.sql = c.sql.left(c.sql.indexOf(QLatin1String(" ORDER BY"))) + (melhoria ? QStringLiteral(" GROUP BY MELHORIA") : QString());
    auto q = dm.AbrirConsulta(c.sql, c.parametros, true);
    const int k = melhoria ? 1 : 0;
    while (q->next()) {
        const double pontos = q->value(k + 1).toDouble();
        total += q->value(k).toInt();
        soma.total += pontos;
        if (double* alvo = melhoria ? soma.porTipo.doTipo(q->value(0).toString()) : nullptr)
            *alvo += pontos;
    }
    return {};
}

QStringList tiposDaLista(Relatorio r)
{
    switch (r) {
    case R::FuncoesDadosM: return {Codigos::ALI, Codigos::AIE, Codigos::AEC};
    case R::FuncoesTransacaoM: return {Codigos::EE, Codigos::EEC, Codigos::SE, Codigos::CE};
    default: return {};
    }
}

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
    const double fator = LerPontosDesenvolvimento(dm, p.aplicacao, p.projeto, pd) ? pd.fatorAjuste : 0;
    d.variaveis.insert(QStringLiteral("TotalPontos"), n2(total));
    d.variaveis.insert(QStringLiteral("FatorAjuste"), n2(fator));
    d.variaveis.insert(QStringLiteral("PontosAjustados"), n2(total * fator));
}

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
    v.insert(QStringLiteral("PontosAjustados"), n2(AjustadosMelhoria(soma)));
}

QList<LinhaDados> processos(TfdmApf& dm, const PedidoRelatorio& p, bool melhoria)
{
    const QString campos = QStringLiteral(
        "SELECT DISTINCT T.FUNCAO, T.DESCRICAO, D.FUNCAO AS FUNCAO_1, D.DESCRICAO AS DESCRICAO_1, E.OPERACAO ");
    if (melhoria)
        return lerLinhas(dm, campos + QStringLiteral(
            "FROM ESTR_TT_M E JOIN FUN_TT_M T ON T.ID_FTT = E.ID_FTT AND T.CO_APLICATIVO = E.CO_APLICATIVO "
            "AND T.CO_PROJETO = E.CO_PROJETO JOIN FUN_TD_M D ON D.ID_FTD = E.ID_FTD "
            "AND D.CO_APLICATIVO = E.CO_APLICATIVO AND D.CO_PROJETO = E.CO_PROJETO "
            "WHERE E.CO_APLICATIVO = ? AND E.CO_PROJETO = ? ORDER BY T.FUNCAO, T.DESCRICAO, FUNCAO_1, DESCRICAO_1"),
            {p.aplicacao, p.projeto}, {});
    return lerLinhas(dm, campos + QStringLiteral(
        "FROM ESTR_TT_D E JOIN FUN_TT_D T ON T.ID_FTT = E.ID_FTT AND T.CO_APLICATIVO = E.CO_APLICATIVO "
        "JOIN FUN_TD_D D ON D.ID_FTD = E.ID_FTD AND D.CO_APLICATIVO = E.CO_APLICATIVO "
        "WHERE E.CO_APLICATIVO = ? ORDER BY T.FUNCAO, T.DESCRICAO, FUNCAO_1, DESCRICAO_1"),
        {p.aplicacao}, {});
}

void caracteristicas(const ItensInfluencia& itens, QMap<QString, QString>& v)
{
    static const QStringList nomes{"ComunicacaoDados", "ProcessamentoDistribuido", "Performance",
                                   "ConfiguracaoAltamenteUtilizada", "VolumeTransacoes", "EntradaDadosOnline",
                                   "EficienciaUsuarioFinal", "AtualizacaoOnline", "ProcessamentoComplexo",
                                   "Reusabilidade", "FacilidadeInstalacao", "FacilidadeOperacao", "MultiplosLocais",
                                   "ModificacaoFacilitada"};
    for (int i = 0; i < NumeroCaracteristicas; ++i)
        v.insert(nomes.at(i), n0(itens.niveis.at(i)));
    v.insert(QStringLiteral("TotalCGA"), n0(itens.total()));
}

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
    for (const auto& [nome, valor] : tipos)
        v.insert(QLatin1String(nome) + QStringLiteral("Ajustado"), n2(valor * p.fatorAjuste));
    v.insert(QStringLiteral("Grafico"), HtmlGrafico(GraficoContagemDesenvolvimento(p), 620, 250));
}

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
    tiposD(PontosDesenvolvimento{}, v);
    resumo(0, 0, 0, v);
    caracteristicas(ItensInfluencia{}, v);
    AtualizarPontosDesenvolvimento(dm, p.aplicacao, p.projeto);
    if (r == R::ContagemDetalhadaD) {
        ContagemDetalhada c;
        try {
            CalcularContagemDetalhada(dm, p.aplicacao, p.projeto, Codigos::Desenvolvimento, c);
        } catch (const ErroBanco&) {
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
    AtualizarPontosMelhoria(dm, p.aplicacao, p.projeto);
    try {
        CalcularContagemDetalhada(dm, p.aplicacao, p.projeto, Codigos::Melhoria, c);
    } catch (const ErroBanco&) {
        mostrar(c);
        throw;
    }
    mostrar(c);
}

// The inputs of the estimate a cost report was made from.
void entradas(const PedidoRelatorio& p, QMap<QString, QString>& v)
{
    if (!p.estimativa)
        return;
    for (const LinhaEstimativa& l : EntradasEstimativa(*p.estimativa))
        v.insert(l.chave, l.valor);
}

LinhaDados linha(const std::shared_ptr<const QStringList>& colunas, QStringList valores)
{
    return LinhaDados(colunas, std::move(valores));
}

// The three scenarios side by side: one row per measure, a column per scenario, and their chart; each scenario's
// own lists of scale factors and multipliers in a table of their own, one row per scenario.
QList<LinhaDados> cenarios(const PedidoRelatorio& p, DadosRelatorio& d)
{
    if (!p.estimativa)
        return {};
    QMap<QString, QString>& v = d.variaveis;
    v.insert(QStringLiteral("Cenario"), QStringLiteral("Pessimista, Médio e Otimista, lado a lado"));
    const QList<EstimativaCenario> lista = EstimarCenarios(*p.estimativa);
    v.insert(QStringLiteral("Grafico"), HtmlGrafico(GraficoCenarios(lista)));
    static const auto colunas =
        std::make_shared<const QStringList>(QStringList{"MEDIDA", "PESSIMISTA", "MEDIO", "OTIMISTA"});
    const QList<LinhaComparacao> parametros = ParametrosCenarios(lista);
    QList<LinhaDados> linhas;
    for (const LinhaComparacao& l : LinhasComparacao(lista))
        linhas << linha(colunas, {l.rotulo, l.valores[0], l.valores[1], l.valores[2]});
    for (const LinhaComparacao& l : parametros)
        if (l.chave == QLatin1String("ExpoenteEsforco") || l.chave == QLatin1String("ProdutoMultiplicadores"))
            linhas << linha(colunas, {l.rotulo, l.valores[0], l.valores[1], l.valores[2]});
    static const auto colunasParametros =
        std::make_shared<const QStringList>(QStringList{"CENARIO", "FATORES_ESCALA", "MULTIPLICADORES"});
    QList<LinhaDados> porCenario;
    for (int i = 0; i < lista.size() && i < 3; ++i) {
        QString fatores, multiplicadores;
        for (const LinhaComparacao& l : parametros) {
            if (l.chave == QLatin1String("FatoresEscala"))
                fatores = l.valores[size_t(i)];
            else if (l.chave == QLatin1String("MultiplicadoresEsforco"))
                multiplicadores = l.valores[size_t(i)];
        }
        porCenario << linha(colunasParametros, {NomeCenario(lista.at(i).cenario), fatores, multiplicadores});
    }
    d.listas.insert(QStringLiteral("frxDBParametrosCenarios"), porCenario);
    // Each scenario's own parameters are in the tables; the inputs list only what the scenarios share.
    for (const QString& chave : ChavesEntradasDoCenario())
        if (chave != QLatin1String("Cenario"))
            v.insert(chave, QStringLiteral("Por cenário, nas tabelas acima"));
    return linhas;
}

QString percentual(std::optional<double> v)
{
    return v ? FormatarExibicao(QStringLiteral("%0.2n"), *v).trimmed() + QStringLiteral(" %") : QStringLiteral("-");
}

// Planned against actual per phase, the project's totals and deviation, and the chart.
void custosPorFase(TfdmApf& dm, const PedidoRelatorio& p, DadosRelatorio& d)
{
    const QList<CustoFase> fases = CustosPorFase(dm, p.aplicacao, p.projeto, p.fase);
    static const auto colunas = std::make_shared<const QStringList>(
        QStringList{"NU_FASE", "DESCRICAO", "PREVISTO", "EFETIVO", "DESVIO", "DESVIO_PERCENTUAL"});
    QList<LinhaDados> linhas;
    CustoFase total;
    for (const CustoFase& f : fases) {
        linhas << linha(colunas, {QString::number(f.fase), f.descricao, n2(f.previsto).trimmed(),
                                  n2(f.efetivo).trimmed(), n2(f.desvio()).trimmed(), percentual(f.desvioPercentual())});
        total.previsto += f.previsto;
        total.efetivo += f.efetivo;
    }
    d.listas.insert(QStringLiteral("frxDBCustosFase"), linhas);
    d.variaveis.insert(QStringLiteral("TotalPrevisto"), n2(total.previsto));
    d.variaveis.insert(QStringLiteral("TotalEfetivo"), n2(total.efetivo));
    d.variaveis.insert(QStringLiteral("TotalDesvio"), n2(total.desvio()));
    d.variaveis.insert(QStringLiteral("TotalDesvioPercentual"), percentual(total.desvioPercentual()));
    if (!fases.isEmpty())
        d.variaveis.insert(QStringLiteral("Grafico"), HtmlGrafico(GraficoCustosFases(fases)));
    // What the project really took, when it was recorded.
    if (const std::optional<Realizado> r = LerRealizado(dm, p.aplicacao, p.projeto)) {
        d.variaveis.insert(QStringLiteral("RealizadoAmbiente"), QString::number(r->ambiente));
        d.variaveis.insert(QStringLiteral("RealizadoHoras"), n2(r->horas).trimmed());
        d.variaveis.insert(QStringLiteral("RealizadoMeses"), n2(r->meses).trimmed());
        d.variaveis.insert(QStringLiteral("RealizadoDiasMes"), FormatarGeral(r->diasMes));
        d.variaveis.insert(QStringLiteral("RealizadoEquipe"), r->equipe > 0 ? QString::number(r->equipe) : QStringLiteral("-"));
        d.variaveis.insert(QStringLiteral("RealizadoFim"), r->fim.isValid() ? r->fim.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("-"));
    }
}

// The projects of a calibration with their actuals and estimates, the fitted values, both accuracies and the chart.
void calibracao(const PedidoRelatorio& p, DadosRelatorio& d)
{
    QMap<QString, QString>& v = d.variaveis;
    v.insert(QStringLiteral("subtitulo"), QStringLiteral("Ambiente: %1").arg(p.ambiente));
    v.insert(QStringLiteral("Ambiente"), p.ambiente);
    if (!p.calibracao || !p.calibracao->valido())
        return;
    const ResultadoCalibracao& r = *p.calibracao;
    const auto n4 = [](double x) { return FormatarNumero(Arredondar(x, 4), 4); };
    static const auto colunas = std::make_shared<const QStringList>(
        QStringList{"APLICACAO", "PROJETO", "PONTOS", "REDUTOR", "HORAS", "MESES", "DIAS_MES", "EQUIPE",
                    "ESTIMADAS_ANTES", "ESTIMADAS_DEPOIS"});
    for (qsizetype i = 0; i < r.projetos.size(); ++i) {
        const ProjetoCalibracao& x = r.projetos.at(i);
        d.linhas << linha(colunas, {x.aplicativo, x.projeto, n2(x.tamanho).trimmed(), n2(x.redutor).trimmed(),
                                    n2(x.horas).trimmed(), n2(x.meses).trimmed(), FormatarGeral(x.diasMes),
                                    x.equipe > 0 ? QString::number(x.equipe) : QStringLiteral("-"),
                                    n2(r.taxa.estimadasAntes.value(i)).trimmed(),
                                    n2(r.taxa.estimadasDepois.value(i)).trimmed()});
    }
    v.insert(QStringLiteral("HorasPorPonto"), n4(r.horasPorPonto));
    v.insert(QStringLiteral("CoeficienteEsforco"), r.regraLinhas ? n4(r.coeficienteEsforco) : QStringLiteral("-"));
    v.insert(QStringLiteral("CoeficientePrazo"), n4(r.coeficientePrazo));
    v.insert(QStringLiteral("MmreAntes"), n4(r.taxa.mmreAntes));
    v.insert(QStringLiteral("MmreDepois"), n4(r.taxa.mmreDepois));
    v.insert(QStringLiteral("Pred25Antes"), n4(r.taxa.pred25Antes));
    v.insert(QStringLiteral("Pred25Depois"), n4(r.taxa.pred25Depois));
    v.insert(QStringLiteral("MmreValidacaoCruzada"), n4(r.taxa.mmreValidacaoCruzada));
    v.insert(QStringLiteral("FaixaTamanhos"),
             QStringLiteral("%1 a %2").arg(n2(r.tamanhoMinimo).trimmed(), n2(r.tamanhoMaximo).trimmed()));
    v.insert(QStringLiteral("Grafico"), HtmlGrafico(GraficoCalibracao(r)));
}

void variaveisCusto(Relatorio r, const PedidoRelatorio& p, QMap<QString, QString>& v)
{
    const QStringList valores = p.linhaCusto.split(QLatin1Char(';'));
    for (int i = 0; i < VariaveisCusto().size(); ++i)
        v.insert(VariaveisCusto().at(i), i < valores.size() ? valores.at(i) : QString());
    if (r == R::CustoPontoFuncao)
        v.insert(QStringLiteral("CustoPontoFuncao"), FormatarExibicao(QStringLiteral("%10.2n"), LerNumeroTolerante(QString(p.custoPontoFuncao).remove(QLatin1Char('.')))));
    entradas(p, v);
}

QList<LinhaDados> equipe(TfdmApf& dm, const PedidoRelatorio& p)
{
    return lerLinhas(dm, QStringLiteral(
        "SELECT E.CO_APLICATIVO, E.CO_PROJETO, E.CO_RECURSO, E.QT_RECURSO, P.TITULO, P.CATEGORIA, "
        "R.DESCRICAO AS DESC_RECURSO, R.CARGA_HORARIA, R.CUSTO_HORA FROM EQUIPE E "
        "JOIN PROJETO P ON P.CO_APLICATIVO = E.CO_APLICATIVO AND P.CO_PROJETO = E.CO_PROJETO "
        "LEFT JOIN RECURSO R ON R.CO_RECURSO = E.CO_RECURSO "
        "WHERE E.CO_APLICATIVO = ? AND E.CO_PROJETO = ? ORDER BY E.CO_RECURSO"),
        {p.aplicacao, p.projeto}, {QStringLiteral("RECURSO")});
}

QList<LinhaDados> custos(TfdmApf& dm, const PedidoRelatorio& p)
{
    QString sql = QStringLiteral(
        "SELECT C.CO_APLICATIVO, C.CO_PROJETO, C.NU_FASE, C.ITEM, F.DESCRICAO, C.DESCRICAO AS DESCRICAO_1, "
        "C.VALOR, C.VALOR_EFETIVO FROM CUSTO C LEFT JOIN FASE F ON F.NU_FASE = C.NU_FASE "
        "WHERE C.CO_APLICATIVO = ? AND C.CO_PROJETO = ?");
    QVariantList parametros{p.aplicacao, p.projeto};
    if (p.fase) {
        sql += QStringLiteral(" AND C.NU_FASE = ?");
        parametros << *p.fase;
    }
    return lerLinhas(dm, sql + QStringLiteral(" ORDER BY C.NU_FASE, C.ITEM"), parametros, {});
}

} // namespace

const QStringList& VariaveisCusto() { return ChavesLinhaRelatorio(); }

QMap<QString, QString> VariaveisComuns(Relatorio r, const PedidoRelatorio& p)
{
    return {{QStringLiteral("titulo"), DefinicaoDe(r).titulo},
            {QStringLiteral("subtitulo"), QStringLiteral("Aplicação: %1 - Projeto: %2 - Categoria: %3")
                                              .arg(p.aplicacao, p.projeto, p.categoria)},
            {QStringLiteral("dtEmissao"), p.dataEmissao}};
}

DadosRelatorio ColetarDados(TfdmApf& dm, Relatorio r, const PedidoRelatorio& p, bool semLinhasDaLista)
{
    DadosRelatorio d;
    d.variaveis = VariaveisComuns(r, p);
    d.conjunto = DefinicaoDe(r).conjunto;
    SomaFuncoes soma;
    int registros = -1;
    switch (r) {
    case R::FuncoesDadosD:
    case R::FuncoesTransacaoD:
    case R::FuncoesDadosM:
    case R::FuncoesTransacaoM:
        registros = 0;
        d.linhas = funcoes(dm, tabelaDaLista(r), tiposDaLista(r), p, soma, !semLinhasDaLista, registros);
        if (r == R::FuncoesDadosD || r == R::FuncoesTransacaoD)
            variaveisListaDesenvolvimento(dm, p, soma.total, d);
        else
            variaveisListaMelhoria(dm, p, soma.porTipo, d);
        break;
    case R::Processos: {
        QString categoria;
        dm.ConsultarValor(QStringLiteral("SELECT CATEGORIA FROM PROJETO WHERE CO_APLICATIVO = ? AND CO_PROJETO = ?"),
                          categoria, {p.aplicacao, p.projeto});
        d.linhas = processos(dm, p, categoria == Codigos::Melhoria);
        break;
    }
    case R::ContagemDetalhadaD: case R::ContagemEstimada: case R::ContagemIndicativa:
    case R::ContagemDetalhadaM:
        try {
            if (r == R::ContagemDetalhadaM)
                contagemM(dm, p, d.variaveis);
            else
                contagemD(dm, r, p, d.variaveis);
        } catch (const ErroBanco& erro) {
            d.aviso = erro.mensagem();
        }
        break;
    case R::CustoPontoFuncao:
        variaveisCusto(r, p, d.variaveis);
        break;
    case R::CustoPrazo:
        variaveisCusto(r, p, d.variaveis);
        d.linhas = equipe(dm, p);
        break;
    case R::DetalhamentoCustos:
        d.linhas = custos(dm, p);
        custosPorFase(dm, p, d);
        break;
    case R::ComparacaoCenarios:
        variaveisCusto(r, p, d.variaveis);
        d.linhas = cenarios(p, d);
        break;
    case R::Calibracao:
        calibracao(p, d);
        break;
    }
    d.variaveis.insert(QStringLiteral("TotalRegistros"), QString::number(registros >= 0 ? registros : d.linhas.size()));
    return d;
}

std::optional<ConsultaLista> ConsultaDaLista(Relatorio r, const PedidoRelatorio& p, const QStringList& campos)
{
    const QString tabela = tabelaDaLista(r);
    if (tabela.isEmpty())
        return std::nullopt;
    return consultaFuncoes(tabela, tiposDaLista(r), p, campos.join(QStringLiteral(", ")));
}

void LerLinhasLista(TfdmApf& dm, const ConsultaLista& c, int inicio, int fim,
                    const std::function<bool(const QStringList&)>& linha)
{
    // The embedded store steps through one query row by row; the server's client library would hold the whole
    // result, so there the rows come in ranges of a bounded size.
    const qint64 porConsulta = dm.tipoBase() == TipoBase::PostgreSQL ? 5000 : std::numeric_limits<qint64>::max();
    for (qint64 a = inicio; a < fim;) {
        const qint64 b = porConsulta > fim - a ? qint64(fim) : a + porConsulta;
        QString sql = c.sql;
        QVariantList parametros = c.parametros;
        if (a > 0 || b < INT_MAX) {
            sql += QStringLiteral(" LIMIT ? OFFSET ?");
            parametros << b - a << a;
        }
        auto q = dm.AbrirConsulta(sql, parametros, true);
        const QSqlRecord registro = q->record();
        QList<FormatoCelula> formatos;
        for (int i = 0; i < registro.count(); ++i)
            formatos << formatoCelula(registro.fieldName(i).toUpper(), {c.tabela});
        QStringList valores;
        qint64 lidas = 0;
        while (q->next()) {
            ++lidas;
            valores.clear();
            for (int i = 0; i < formatos.size(); ++i)
                valores << textoCelula(q->value(i), formatos.at(i));
            if (!linha(valores))
                return;
        }
        if (lidas < b - a)
            return; // the end of the list
        a = b;
    }
}
