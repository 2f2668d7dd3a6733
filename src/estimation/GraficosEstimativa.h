#pragma once
// The charts of an estimate, built from the figures they show: the same chart for the window page and for the
// report (preview, PDF, HTML).

#include "GraficoBarras.h"

#include <QList>

struct CustoFase;
struct EstimativaCenario;

/// Predicted cost and schedule per scenario.
Grafico GraficoCenarios(const QList<EstimativaCenario>& cenarios);
/// Planned against actual cost per phase.
Grafico GraficoCustosFases(const QList<CustoFase>& fases);
