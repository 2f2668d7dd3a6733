#pragma once
// The project look-up as a window of another subsystem reaches it (the project of a group row): the counting
// windows provide the look-up and the program puts it in place at start-up.

#include <QString>
#include <functional>

class QWidget;

/// Shows the look-up modally; true with the codes of the chosen project when the user confirmed one.
using SelecaoProjeto = std::function<bool(QWidget* pai, QString& aplicativo, QString& projeto)>;

/// Puts the look-up in place (an empty function takes it away).
void DefinirSelecaoProjeto(SelecaoProjeto selecao);
/// Through the look-up in place; a program that never put one in place stops here with a message saying so.
bool SelecionarCodigosProjeto(QWidget* pai, QString& aplicativo, QString& projeto);
