#pragma once
// The reports of an estimate: cost by point and by schedule, the scenario comparison and the cost detail, whose
// builders the report engine is handed at start-up. A request carries the estimate it was made from as an
// `Estimativa` in `PedidoRelatorio::estimativa`.

#include <QStringList>

/// Registers the builders of the estimate's reports with the report engine.
void RegistrarRelatoriosEstimativa();

/// The names of the eleven values of the cost line, in order.
const QStringList& VariaveisCusto();
