/*
 * Builds the portfolio report from a single calculation over the request's period. DadosPortfolio
 * computes the portfolio once, then draws the total variables, the three charts, the application
 * rows and the year rows from that same result, so they agree with each other. Rows are matched to
 * column names by position: CamposPortfolio must follow the order of LinhaPortfolio, and the year
 * names that of LinhaAnoPortfolio.
 */
#include "RelatorioPortfolio.h"

#include "GraficosPortfolio.h"
#include "Portfolio.h"
#include "Utilitarios.h"

const QStringList& CamposPortfolio()
{
    static const QStringList c{"APLICACAO", "NOME",      "NAO_AJUSTADOS", "AJUSTADOS",   "TAMANHO",
                               "ATIVAS",    "SUSPENSAS", "FINALIZADAS",   "INCLUIDOS",   "ALTERADOS",
                               "EXCLUIDOS", "CONVERTIDOS", "HORAS_PF",    "ULTIMA_ALTERACAO"};
    return c;
}

namespace {

QString periodo(const PeriodoPortfolio& p)
{
    // Both ends must be tested first, as either single test below would also accept a full period
    // and drop its other end.
    if (p.desde.isValid() && p.ate.isValid())
        return QStringLiteral("Finalizadas de %1 a %2").arg(TextoData(p.desde), TextoData(p.ate));
    if (p.desde.isValid())
        return QStringLiteral("Finalizadas desde %1").arg(TextoData(p.desde));
    if (p.ate.isValid())
        return QStringLiteral("Finalizadas até %1").arg(TextoData(p.ate));
    return QStringLiteral("Todas as finalizações");
}

} // namespace

void DadosPortfolio(TfdmApf& dm, const PedidoRelatorio& pedido, DadosRelatorio& d)
{
    const PeriodoPortfolio p{pedido.periodoDesde, pedido.periodoAte};
    const Portfolio portfolio = CalcularPortfolio(dm, p, LerEntradasPortfolio(dm));
    QMap<QString, QString>& v = d.variaveis;
    v.insert(QStringLiteral("subtitulo"), periodo(p));
    v.insert(QStringLiteral("Periodo"), periodo(p));
    // The total reuses the year-row layout with 0 as the year; position 0 is skipped and positions
    // 1 to 5 hold the four kinds and their sum.
    const QStringList total = LinhaAnoPortfolio(0, portfolio.trabalho);
    v.insert(QStringLiteral("TotalIncluidos"), total.at(1));
    v.insert(QStringLiteral("TotalAlterados"), total.at(2));
    v.insert(QStringLiteral("TotalExcluidos"), total.at(3));
    v.insert(QStringLiteral("TotalConvertidos"), total.at(4));
    v.insert(QStringLiteral("TotalTrabalho"), total.at(5));
    v.insert(QStringLiteral("GraficoTamanho"), HtmlGrafico(GraficoTamanhoPortfolio(portfolio)));
    v.insert(QStringLiteral("GraficoEvolucao"), HtmlGrafico(GraficoEvolucaoPortfolio(portfolio)));
    v.insert(QStringLiteral("GraficoTrabalho"), HtmlGrafico(GraficoTrabalhoPortfolio(portfolio)));

    static const auto campos = std::make_shared<const QStringList>(CamposPortfolio());
    for (const AplicacaoPortfolio& a : portfolio.aplicacoes)
        d.linhas << LinhaDados(campos, LinhaPortfolio(a));
    static const auto camposAnos = std::make_shared<const QStringList>(
        QStringList{"ANO", "INCLUIDOS", "ALTERADOS", "EXCLUIDOS", "CONVERTIDOS", "TOTAL"});
    QList<LinhaDados> anos;
    // Rows come out in the key order of porAno.
    for (auto it = portfolio.porAno.cbegin(); it != portfolio.porAno.cend(); ++it)
        anos << LinhaDados(camposAnos, LinhaAnoPortfolio(it.key(), it.value()));
    d.listas.insert(QStringLiteral("frxDBPortfolioAnos"), anos);
}
