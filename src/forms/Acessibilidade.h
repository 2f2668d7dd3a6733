#pragma once
// How windows built on a plain widget present themselves to assistive technology.

#include <QString>

class QComboBox;
class QLabel;
class QWidget;

/// Shows a status text in a label named for what it reports ("Situação do envio"): assistive technology reads the
/// name and, as its description, the text now shown (never an old one).
void MostrarSituacao(QLabel* rotulo, const QString& texto);

/// The text of the label whose buddy the control is ("&Filtrar:" gives "Filtrar"); empty when it has none.
QString NomeDoRotulo(const QWidget* controle);
/// The name for an editable combo's text field: the combo's accessible name, else its label's text.
QString NomeDoCampo(const QComboBox* combo);
/// Names a combo that has no name after its label, and the text field of an editable one after the combo.
void NomearCombo(QComboBox* combo);
/// NomearCombo for every combo below `raiz`. The installed accessibility does it for each combo as it is first
/// shown; a window that makes a combo editable after that calls this again.
void NomearCamposDosCombos(QWidget* raiz);

/// Installs, once, what the program adds to the toolkit's accessibility (dialog roles, names of the toolkit's own
/// unnamed buttons, combos and their text fields named after their labels).
void InstalarAcessibilidade();
/// Gives the window the dialog role for assistive technology, whatever class it is built on, so that a screen
/// reader announces it as a window of its own.
void ExporComoDialogo(QWidget* janela);
