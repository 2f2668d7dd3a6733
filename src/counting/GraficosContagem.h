#pragma once
// The charts of a count, built from the figures they show: the same chart for the window page and for the report
// (preview, PDF, HTML).

#include "GraficoBarras.h"

#include <QList>

struct PontosDesenvolvimento;
struct PontosMelhoria;
struct ResultadoCalibracao;

/// Points per function type of a development count, unadjusted against adjusted (× the factor).
Grafico GraficoContagemDesenvolvimento(const PontosDesenvolvimento& pontos);
/// Points per kind of change of an enhancement count, unadjusted against adjusted (inclusions, changes and
/// conversions × the factor after, exclusions × the factor before).
Grafico GraficoContagemMelhoria(const PontosMelhoria& pontos);
