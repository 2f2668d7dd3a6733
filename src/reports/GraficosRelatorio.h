#pragma once
// The charts of the workstation, built from the figures they show: the same chart for the window page and for
// the report (preview, PDF, HTML).

#include "GraficoBarras.h"

#include <QList>

struct CustoFase;
struct EstimativaCenario;
struct PontosDesenvolvimento;
struct PontosMelhoria;
struct ResultadoCalibracao;

/// Points per function type of a development count, unadjusted against adjusted (× the factor).
Grafico GraficoContagemDesenvolvimento(const PontosDesenvolvimento& pontos);
/// Points per kind of change of an enhancement count, unadjusted against adjusted (inclusions, changes and
/// conversions × the factor after, exclusions × the factor before).
Grafico GraficoContagemMelhoria(const PontosMelhoria& pontos);
/// Predicted cost and schedule per scenario.
Grafico GraficoCenarios(const QList<EstimativaCenario>& cenarios);
/// Planned against actual cost per phase.
Grafico GraficoCustosFases(const QList<CustoFase>& fases);
/// The hours estimated before and after a calibration against the actual ones, one point per project, with the
/// diagonal where they would be equal.
Grafico GraficoCalibracao(const ResultadoCalibracao& r);
