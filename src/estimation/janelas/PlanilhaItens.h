#pragma once
// The sheet of the non-measurable items of a project.

#include "PlanilhaLista.h"

/// "Itens não-mensuráveis": parameter, title, unit, quantity, points per unit and points, with their sum.
DefinicaoPlanilha PlanilhaItensNaoMensuraveis();
