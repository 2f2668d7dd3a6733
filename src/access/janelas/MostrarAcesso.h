#pragma once
// The seam of the sign-on procedures for automated checks: what stands in for
// the modal run of the sign-on dialog.

#include <functional>

class QWidget;
class TfdmApf;

/// Shows the sign-on dialog modally.
using MostrarAcesso = std::function<void(TfdmApf&, QWidget*)>;
/// Replaces the dialog's modal run (for automated checks); an empty function restores it.
void DefinirMostrarAcesso(MostrarAcesso mostrar);
