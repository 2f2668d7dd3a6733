#pragma once
// The charts of the portfolio, the same for its window and its report.

#include "GraficoBarras.h"

struct Portfolio;

/// Baseline points per application, unadjusted against adjusted.
Grafico GraficoTamanhoPortfolio(const Portfolio& portfolio);
/// Adjusted baseline points of each application after every finalization of the period: the categories are the
/// finalization dates of all applications, standing at their day; a line per application that has any, with a
/// value at each of its own finalizations and none at the others'.
Grafico GraficoEvolucaoPortfolio(const Portfolio& portfolio);
/// Points of the finalized enhancements per year, stacked by kind of change.
Grafico GraficoTrabalhoPortfolio(const Portfolio& portfolio);
