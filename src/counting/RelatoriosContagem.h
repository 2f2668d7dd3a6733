#pragma once
// The reports of a count: the function lists, the processes and the counts (detailed, estimated, indicative), whose
// builders the report engine is handed at start-up.

#include "CatalogoRelatorios.h"

#include <QString>
#include <optional>

/// Registers the builders of the count's reports with the report engine.
void RegistrarRelatoriosContagem();

/// The development or enhancement variant of a list or count report for a project category; nothing for any
/// other category.
std::optional<Relatorio> VarianteDaCategoria(Relatorio desenvolvimento, const QString& categoria);
