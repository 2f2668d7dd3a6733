#pragma once
// The sign-on procedures of the main window: the sign-on at start and after
// an activation, and "Novo Acesso". Each shows the sign-on dialog and the
// message that ends the program; the caller ends it when told to.

#include <QString>
#include <functional>

class QWidget;
class TfdmApf;

/// The sign-on at start: asks when the marker exists (or right after an activation) unless someone is already
/// signed on; then the role in the current project and the settings. False when the program must end (the
/// message was shown). `fecharJanelas` closes every child window before the dialog.
bool SolicitarAcesso(TfdmApf& dm, QWidget* pai, const std::function<void()>& fecharJanelas);

enum class DesfechoNovoAcesso { SemMarcador, Cancelado, Trocado, Encerrar };
/// "Novo Acesso": signs another user on; the previous one is signed off. Encerrar when the program must end;
/// Cancelado leaves the previous user, level and role exactly as they were.
DesfechoNovoAcesso NovoAcesso(TfdmApf& dm, QWidget* pai, const std::function<void()>& fecharJanelas);
