#include "RelatoriosEstimativa.h"

#include "CenariosEstimativa.h"
#include "ConstrutoresRelatorio.h"
#include "EstimativaProjeto.h"
#include "FasesCustos.h"
#include "GraficosEstimativa.h"
#include "ModuloDados.h"
#include "Utilitarios.h"

namespace {

using R = Relatorio;

QString n2(double v) { return FormatarExibicao(QStringLiteral("%8.2n"), v); }

// The estimate a request carries; nothing when it carries none.
const Estimativa* estimativaDo(const PedidoRelatorio& p) { return std::any_cast<Estimativa>(&p.estimativa); }

// The inputs of the estimate a cost report was made from.
void entradas(const PedidoRelatorio& p, QMap<QString, QString>& v)
{
    const Estimativa* e = estimativaDo(p);
    if (!e)
        return;
    for (const LinhaEstimativa& l : EntradasEstimativa(*e))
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
    const Estimativa* e = estimativaDo(p);
    if (!e)
        return {};
    QMap<QString, QString>& v = d.variaveis;
    v.insert(QStringLiteral("Cenario"), QStringLiteral("Pessimista, Médio e Otimista, lado a lado"));
    const QList<EstimativaCenario> lista = EstimarCenarios(*e);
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
    return LerLinhasDados(dm, QStringLiteral(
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
    return LerLinhasDados(dm, sql + QStringLiteral(" ORDER BY C.NU_FASE, C.ITEM"), parametros, {});
}

} // namespace

const QStringList& VariaveisCusto() { return ChavesLinhaRelatorio(); }

void RegistrarRelatoriosEstimativa()
{
    for (const Relatorio r : {R::CustoPontoFuncao, R::CustoPrazo, R::ComparacaoCenarios})
        RegistrarConstrutorRelatorio(r, [](const ContextoRelatorio& c, DadosRelatorio& d) {
            variaveisCusto(c.relatorio, c.pedido, d.variaveis);
            if (c.relatorio == R::CustoPrazo)
                d.linhas = equipe(c.dm, c.pedido);
            else if (c.relatorio == R::ComparacaoCenarios)
                d.linhas = cenarios(c.pedido, d);
        });
    RegistrarConstrutorRelatorio(R::DetalhamentoCustos, [](const ContextoRelatorio& c, DadosRelatorio& d) {
        d.linhas = custos(c.dm, c.pedido);
        custosPorFase(c.dm, c.pedido, d);
    });
    // A saved estimate prints what was saved, which its caller hands over whole.
    RegistrarConstrutorRelatorio(R::EstimativaGravada, [](const ContextoRelatorio& c, DadosRelatorio& d) {
        if (!c.pedido.conteudo)
            return;
        const ConteudoPronto& conteudo = *c.pedido.conteudo;
        const auto colunas = std::make_shared<const QStringList>(conteudo.colunas);
        for (auto it = conteudo.variaveis.cbegin(); it != conteudo.variaveis.cend(); ++it)
            d.variaveis.insert(it.key(), it.value());
        for (const QStringList& l : conteudo.linhas)
            d.linhas << LinhaDados(colunas, l);
        for (auto it = conteudo.listas.cbegin(); it != conteudo.listas.cend(); ++it) {
            QList<LinhaDados>& lista = d.listas[it.key()];
            for (const QStringList& l : it.value())
                lista << LinhaDados(colunas, l);
        }
    });
}
