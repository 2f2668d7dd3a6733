#pragma once
// How windows built on a plain widget present themselves to assistive technology.

class QWidget;

/// Installs, once, what the program adds to the toolkit's accessibility (dialog roles, names of the toolkit's own
/// unnamed buttons).
void InstalarAcessibilidade();
/// Gives the window the dialog role for assistive technology, whatever class it is built on, so that a screen
/// reader announces it as a window of its own.
void ExporComoDialogo(QWidget* janela);
