#pragma once
// The charts of an estimate, built from the figures they show: the same chart for the window page and for the
// report (preview, PDF, HTML).

#include "GraficoBarras.h"

#include <QList>

struct CustoFase;
struct EstimativaCenario;
struct ResultadoCalibracao;

/// Predicted cost and schedule per scenario.
Grafico GraficoCenarios(const QList<EstimativaCenario>& cenarios);
/// Planned against actual cost per phase.
Grafico GraficoCustosFases(const QList<CustoFase>& fases);
/// The hours estimated before and after a calibration against the actual ones, one point per project, with the
/// diagonal where they would be equal.
Grafico GraficoCalibracao(const ResultadoCalibracao& r);
