#pragma once
// A Qt message handler for the programs and tests: drops the one platform warning that headless runs
// repeat for every window ("This plugin does not support propagateSizeHints()") and passes every other
// message on to the handler that was installed before.

#include <QString>

/// True for the messages the filter drops.
bool MensagemQtDescartada(const QString& mensagem);
/// Installs the filter in front of the current handler (once per process).
void InstalarFiltroMensagensQt();
