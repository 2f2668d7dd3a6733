#pragma once
// The external tool entries of the "&Ferramentas" menu, after its "Configurar..." entry.

#include <QString>

class QAction;
class QMenu;
class QWidget;

/// Removes every entry after `configurar` and appends a separator and one entry per tool, in slot order; an entry
/// opens its tool and shows "Não foi possível executar o arquivo!" (over `pai`) when it cannot.
void AtualizarEntradasFerramentas(QMenu* menu, QAction* configurar, QWidget* pai);
/// Opens the tool with that title; false (after the message over `pai`) when it could not be started.
bool AbrirFerramenta(const QString& titulo, QWidget* pai);
