/*
 * Turns the points of a detailed count into a one-panel chart with two series, unadjusted and
 * adjusted. Both functions fill the category names and the two value lists in the same loop turn,
 * so a given position in each list belongs to the same category. The series are copied into the
 * panel only after the loop, when their values are complete.
 */
#include "GraficosContagem.h"

#include "RegrasContagem.h"
#include "Utilitarios.h"

namespace {

QString naoAjustados() { return QStringLiteral("Não ajustados"); }
QString ajustados() { return QStringLiteral("Ajustados"); }

} // namespace

Grafico GraficoContagemDesenvolvimento(const PontosDesenvolvimento& p)
{
    PainelGrafico painel{QStringLiteral("Pontos por tipo de função"), {}, {}, 2};
    SerieGrafico brutos{naoAjustados(), CoresSeries().at(0), {}};
    SerieGrafico finais{ajustados(), CoresSeries().at(1), {}};
    // In the order of the count's table and window: the functions, then the conversion.
    for (const QString& tipo : {Codigos::ALI, Codigos::AIE, Codigos::EE, Codigos::SE, Codigos::CE, Codigos::EEC,
                                Codigos::AEC}) {
        painel.categorias << tipo;
        brutos.valores << p.valorTipo(tipo);
        // Each value is rounded by itself to two decimals: 12 points with a factor of 1.07 give
        // 12.84. The sum of the bars can therefore differ by hundredths from a total rounded once.
        finais.valores << Arredondar(p.valorTipo(tipo) * p.fatorAjuste, 2);
    }
    painel.series = {brutos, finais};
    return Grafico{QStringLiteral("Contagem detalhada: não ajustados e ajustados"), {painel}};
}

Grafico GraficoContagemMelhoria(const PontosMelhoria& p)
{
    PainelGrafico painel{QStringLiteral("Pontos por tipo de melhoria"), {}, {}, 2};
    SerieGrafico brutos{naoAjustados(), CoresSeries().at(0), {}};
    SerieGrafico finais{ajustados(), CoresSeries().at(1), {}};
    const std::pair<const char*, const QString&> tipos[] = {{"Incluídos", Codigos::Inclusao},
                                                            {"Alterados", Codigos::Alteracao},
                                                            {"Convertidos", Codigos::Conversao},
                                                            {"Excluídos", Codigos::Exclusao}};
    for (const auto& [legenda, tipo] : tipos) {
        const double v = p.valorTipo(tipo);
        painel.categorias << QString::fromUtf8(legenda);
        brutos.valores << v;
        // With a factor of 0.9 before and 1.1 after, 10 excluded points give 9 and 10 included
        // ones give 11.
        finais.valores << Arredondar(v * (tipo == Codigos::Exclusao ? p.fatorAntes : p.fatorDepois), 2);
    }
    painel.series = {brutos, finais};
    return Grafico{QStringLiteral("Contagem detalhada: não ajustados e ajustados"), {painel}};
}
