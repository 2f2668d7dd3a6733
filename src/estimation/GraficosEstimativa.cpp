/*
 * Turns calculated figures into Grafico values, ready to draw. Each builder follows the same path:
 * it prepares empty panels and series, walks its input once while appending a label and the
 * matching values, then puts the finished series into the panel and returns the chart. Labels and
 * values are matched by position alone, so they must grow together. The builders keep no state and
 * leave their input untouched.
 */
#include "GraficosEstimativa.h"

#include "Calibracao.h"

#include "CenariosEstimativa.h"
#include "FasesCustos.h"
#include "Utilitarios.h"

Grafico GraficoCenarios(const QList<EstimativaCenario>& cenarios)
{
    PainelGrafico custo{QStringLiteral("Custo previsto"), {}, {}, 2};
    PainelGrafico prazo{QStringLiteral("Prazo (meses)"), {}, {}, 2};
    SerieGrafico custos{QStringLiteral("Custo previsto"), CoresSeries().at(0), {}};
    SerieGrafico previsto{QStringLiteral("Prazo previsto"), CoresSeries().at(1), {}};
    SerieGrafico ideal{QStringLiteral("Prazo ideal"), CoresSeries().at(2), {}};
    for (const EstimativaCenario& c : cenarios) {
        const Estimativa& e = c.estimativa;
        custo.categorias << NomeCenario(c.cenario);
        prazo.categorias << NomeCenario(c.cenario);
        // The results hold formatted text, so it is read back into a number and the bar shows the
        // rounded figure. The estimate's own custoPorPF flag picks the cost basis, so scenarios
        // may differ in it.
        custos.valores << LerNumeroTolerante(e.resultado.custoEscolhido(e.custoPorPF));
        previsto.valores << LerNumeroTolerante(e.resultado.prazoPrevisto);
        ideal.valores << LerNumeroTolerante(e.resultado.prazoIdeal);
    }
    // The series are copied here, so values appended after this point would not reach the panel.
    custo.series = {custos};
    prazo.series = {previsto, ideal};
    return Grafico{QStringLiteral("Comparação de cenários"), {custo, prazo}};
}

Grafico GraficoCustosFases(const QList<CustoFase>& fases)
{
    PainelGrafico painel{QStringLiteral("Custo por fase"), {}, {}, 2};
    SerieGrafico previsto{QStringLiteral("Previsto"), CoresSeries().at(0), {}};
    SerieGrafico efetivo{QStringLiteral("Efetivo"), CoresSeries().at(1), {}};
    for (const CustoFase& f : fases) {
        painel.categorias << QStringLiteral("%1 %2").arg(f.fase).arg(f.descricao);
        previsto.valores << f.previsto;
        efetivo.valores << f.efetivo;
    }
    painel.series = {previsto, efetivo};
    return Grafico{QStringLiteral("Custo previsto e efetivo por fase"), {painel}};
}

Grafico GraficoCalibracao(const ResultadoCalibracao& r)
{
    PainelGrafico painel{QStringLiteral("Horas estimadas (vertical) contra realizadas (horizontal)"), {}, {}, 0};
    painel.dispersao = true;
    SerieGrafico antes{QStringLiteral("Antes da calibração"), CoresSeries().at(1), {}};
    SerieGrafico depois{QStringLiteral("Depois da calibração"), CoresSeries().at(0), {}};
    for (qsizetype i = 0; i < r.projetos.size(); ++i) {
        painel.categorias << r.projetos.at(i).aplicativo + QLatin1Char('/') + r.projetos.at(i).projeto;
        // Both series share the actual hours as abscissa, so a project's two points differ only in
        // height.
        antes.abscissas << r.projetos.at(i).horas;
        depois.abscissas << r.projetos.at(i).horas;
        // value(i) yields 0 instead of failing when there are fewer estimates than projects.
        antes.valores << r.taxa.estimadasAntes.value(i);
        depois.valores << r.taxa.estimadasDepois.value(i);
    }
    painel.series = {antes, depois};
    return Grafico{QStringLiteral("Calibração: horas estimadas e realizadas"), {painel}};
}
