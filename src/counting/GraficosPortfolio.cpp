/*
 * Turns the figures of a Portfolio into three one-panel charts: points per application, adjusted
 * points over time and enhancement points per year. Each function fills the categories and the
 * series values in step, so a value belongs to the category at the same index. Series colours come
 * from cor, by the index of the series in its panel.
 */
#include "GraficosPortfolio.h"

#include "Portfolio.h"
#include "Utilitarios.h"

#include <QSet>

#include <algorithm>

#include <cmath>

namespace {

// The house colours, then a few of clearly other hues, then hues spread around the circle.
QColor cor(int i)
{
    const QList<QColor>& casa = CoresSeries();
    static const QList<QColor> outras{QColor(0x8e, 0x44, 0xad), QColor(0xc0, 0x39, 0x2b), QColor(0x16, 0xa0, 0x85),
                                      QColor(0x7f, 0x5a, 0x3c)};
    if (i < casa.size())
        return casa.at(i);
    if (i - casa.size() < outras.size())
        return outras.at(i - casa.size());
    // Past both lists the hue moves by 47 degrees per index, so neighbours stay apart: index 10
    // gives 470 % 360 = 110, index 11 gives 157.
    return QColor::fromHsv((i * 47) % 360, 170, 170);
}

} // namespace

Grafico GraficoTamanhoPortfolio(const Portfolio& portfolio)
{
    PainelGrafico painel;
    painel.titulo = QStringLiteral("Pontos de função por aplicação");
    painel.decimais = 2;
    SerieGrafico nao{QStringLiteral("Não Ajustados"), cor(0), {}}, aj{QStringLiteral("Ajustados"), cor(1), {}};
    for (const AplicacaoPortfolio& a : portfolio.aplicacoes) {
        painel.categorias << a.aplicativo;
        nao.valores << a.naoAjustados;
        aj.valores << a.ajustados;
    }
    painel.series << nao << aj;
    return {QStringLiteral("Tamanho da baseline"), {painel}};
}

Grafico GraficoEvolucaoPortfolio(const Portfolio& portfolio)
{
    QList<QDate> datas;
    for (const AplicacaoPortfolio& a : portfolio.aplicacoes)
        for (const PontoEvolucao& p : a.evolucao)
            datas << p.data;
    // Sorting must come first: unique drops only adjacent duplicates, and the lower_bound search
    // below needs ascending dates.
    std::sort(datas.begin(), datas.end());
    datas.erase(std::unique(datas.begin(), datas.end()), datas.end());

    PainelGrafico painel;
    painel.titulo = QStringLiteral("Pontos ajustados após cada finalização");
    painel.decimais = 2;
    painel.forma = FormaPainel::Linhas;
    for (const QDate& d : datas) {
        painel.categorias << TextoData(d);
        // The day number is the position of the date, so gaps between dates keep their length in
        // days.
        painel.posicoes << double(d.toJulianDay());
    }
    for (const AplicacaoPortfolio& a : portfolio.aplicacoes) {
        if (a.evolucao.isEmpty())
            continue;
        // The colour index counts the series added so far, so an application without finalizations
        // uses up no colour.
        SerieGrafico s{a.aplicativo, cor(int(painel.series.size())), {}};
        // A value at each of its own finalizations, none elsewhere: its line runs from one to the next.
        s.valores = QList<double>(datas.size(), std::nan(""));
        // The dates of each application were put in datas above, so lower_bound finds them
        // exactly. With dates 10, 20 and 30 May and finalizations on the first and last, the
        // values are a number, NaN and a number. Of two on one day, the later entry in the list
        // stays.
        for (const PontoEvolucao& p : a.evolucao)
            s.valores[std::lower_bound(datas.cbegin(), datas.cend(), p.data) - datas.cbegin()] = p.ajustados;
        painel.series << s;
    }
    return {QStringLiteral("Tamanho ao longo do tempo"), {painel}};
}

Grafico GraficoTrabalhoPortfolio(const Portfolio& portfolio)
{
    PainelGrafico painel;
    painel.titulo = QStringLiteral("Pontos por ano e tipo de alteração");
    painel.decimais = 2;
    painel.forma = FormaPainel::Empilhadas;
    SerieGrafico inc{QStringLiteral("Incluídos"), cor(0), {}}, alt{QStringLiteral("Alterados"), cor(1), {}},
        exc{QStringLiteral("Excluídos"), cor(2), {}}, con{QStringLiteral("Convertidos"), cor(3), {}};
    for (auto it = portfolio.porAno.cbegin(); it != portfolio.porAno.cend(); ++it) {
        painel.categorias << QString::number(it.key());
        inc.valores << it->incluidos;
        alt.valores << it->alterados;
        exc.valores << it->excluidos;
        con.valores << it->convertidos;
    }
    painel.series << inc << alt << exc << con;
    return {QStringLiteral("Trabalho das melhorias"), {painel}};
}
