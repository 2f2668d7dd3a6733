#pragma once
// The help topic that F1 opens while a window is shown, by window name.

#include <QString>

/// Topic shown when no child window is in use.
inline constexpr int TopicoAjudaPrincipal = 10;

/// The window's own topic number; 0 for a window without one.
int TopicoAjudaDaJanela(const QString& nomeJanela);
