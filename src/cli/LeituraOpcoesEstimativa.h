#pragma once
// The estimation options shared by the estimate and report commands.

#include "EstimativaProjeto.h"

#include <QStringList>

/// Reads the estimation option at `argumentos[i]` (and its value, moving `i`): false when it is not one; a bad
/// value leaves the message in `problema`.
bool LerOpcaoEstimativa(const QStringList& argumentos, int& i, OpcoesEstimativa& o, QString& problema);
