/*
 * Turns the figures of a portfolio into chart descriptions; nothing is drawn here. Each chart
 * function fills one panel, with the categories and the values of each series in the same order,
 * because a value belongs to its category only by position. Colours come from cor by series index.
 */
#include "GraficosPortfolio.h"

#include "Portfolio.h"
#include "Utilitarios.h"

#include <QSet>

#include <algorithm>

#include <cmath>

namespace {

// A colour per series beyond the three of the house: hues spread around the circle.
QColor cor(int i)
{
    const QList<QColor>& casa = CoresSeries();
    // Past the list the hue moves 47 degrees per index: 8 gives 376 % 360 = 16. As 47 and 360
    // share no factor, hues repeat only after 360 indices.
    return i < casa.size() ? casa.at(i) : QColor::fromHsv((i * 47) % 360, 170, 170);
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
    std::sort(datas.begin(), datas.end());
    // unique drops only equal neighbours, hence the sort before it.
    datas.erase(std::unique(datas.begin(), datas.end()), datas.end());

    PainelGrafico painel;
    painel.titulo = QStringLiteral("Pontos ajustados após cada finalização");
    painel.decimais = 2;
    painel.forma = FormaPainel::Linhas;
    for (const QDate& d : datas)
        painel.categorias << TextoData(d);
    for (const AplicacaoPortfolio& a : portfolio.aplicacoes) {
        if (a.evolucao.isEmpty())
            continue;
        // Numbered by the series already added, so an application without history uses up no
        // colour.
        SerieGrafico s{a.aplicativo, cor(int(painel.series.size())), {}};
        int proximo = 0;
        double valor = std::nan("");
        for (const QDate& d : datas) {
            // Carries the last size forward and relies on evolucao being in date order; of several
            // entries on one date the last counts. With 10 on day 1 and 14 on day 3, days 1, 2 and
            // 3 give 10, 10, 14. Dates before the first entry stay NaN.
            while (proximo < a.evolucao.size() && a.evolucao.at(proximo).data <= d)
                valor = a.evolucao.at(proximo++).ajustados;
            s.valores << valor;
        }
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
