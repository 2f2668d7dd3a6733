#pragma once
// The data of the report "Histórico de Alterações": the changes of a project that pass the request's filter.

#include "DadosRelatorios.h"

class TfdmApf;

/// The columns of the data set `frxDBHistorico`: a row per changed column of each change, newest change first;
/// the change's own columns only on its first row (a change with no changed column has one row).
const QStringList& CamposHistorico();
/// Fills the data set, `Filtro` (the filter in words) and `TotalRegistros` (the number of changes). The filter is
/// the request's `historico` (a `FiltroHistorico`; the application and project come from the request). Raises
/// ErroBanco.
void DadosHistorico(TfdmApf& dm, const PedidoRelatorio& pedido, DadosRelatorio& dados);
