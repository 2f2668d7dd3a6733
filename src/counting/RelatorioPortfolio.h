#pragma once
// The data of the report "Portfólio": the portfolio of the request's period as the window shows it.

#include "DadosRelatorios.h"

class TfdmApf;

/// Fills the report's variables (the period, the totals of the work and the three charts), its data set
/// `frxDBPortfolio` (a row per application, the window's columns) and its list `frxDBPortfolioAnos` (a row per
/// year). Raises ErroBanco.
void DadosPortfolio(TfdmApf& dm, const PedidoRelatorio& pedido, DadosRelatorio& dados);
/// The names of the data set's columns, in the order of the window's columns.
const QStringList& CamposPortfolio();
