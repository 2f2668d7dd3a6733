#pragma once
// A Qt message handler for the programs and tests: drops the one platform warning that headless runs
// repeat for every window ("This plugin does not support propagateSizeHints()") and passes every other
// message on to the handler that was installed before.

#include <QString>
#include <QtGlobal>

/// True for the messages the filter drops.
bool MensagemQtDescartada(const QString& mensagem);
/// True for a debug, information or warning message of the toolkit (any category but the program's "medirix.*").
bool MensagemDoToolkit(QtMsgType tipo, const char* categoria);
/// Installs the filter in front of the current handler (once per process). A program a person runs passes
/// `silenciarDoToolkit`: the toolkit's own debug, information and warning messages stay off the terminal, unless
/// QT_LOGGING_RULES or MEDIRIX_MENSAGENS_QT=1 asks for them.
void InstalarFiltroMensagensQt(bool silenciarDoToolkit = false);
