#pragma once
// The seam of the message boxes for automated checks: an observer that sees
// every message of `Dialogos.h` before its box and may answer it instead.

#include <QString>

#include <functional>

/// Kind of a message box, for the observer below.
enum class TipoMensagem { Informacao, Aviso, Erro };
/// Receives every message before its box; returning true means it was handled and no box is shown.
using ObservadorMensagens = std::function<bool(TipoMensagem, const QString&)>;
/// Installs (or, with an empty function, removes) the observer; automated checks use it.
void DefinirObservadorMensagens(ObservadorMensagens observador);
