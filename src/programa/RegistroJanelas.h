#pragma once
// Tells the main window which window each command opens.

class TfMain;

/// Hands the report engine the builders of every subsystem's reports and puts the windows' print service in place.
/// Called first by RegistrarJanelas; a new subsystem's reports are registered here.
void RegistrarRelatorios();
/// Registers the child windows, the project look-up and the window hooks of every subsystem built so far.
void RegistrarJanelas(TfMain& principal);
/// Registers the windows of cost and schedule estimation.
void RegistrarJanelasEstimativa(TfMain& principal);
/// Registers the commands and windows of users and access control.
void RegistrarJanelasAcesso(TfMain& principal);
/// Registers the maintenance windows: index rebuild, table repair, database verification.
void RegistrarJanelasManutencao(TfMain& principal);
/// Registers the two backup windows.
void RegistrarJanelasBackup(TfMain& principal);
/// Registers the report commands and the printing of the count and estimation windows.
void RegistrarJanelasRelatorios(TfMain& principal);
/// Registers the document centre and the update check.
void RegistrarJanelasRede(TfMain& principal);
/// Registers the external tools, the preferences and the settings file editor.
void RegistrarJanelasFerramentas(TfMain& principal);
/// Registers the information documents and the version history.
void RegistrarJanelasInformacao(TfMain& principal);
/// The sign-on of the start (when the security level is on); false when the program must end.
bool SolicitarAcessoNaAbertura(TfMain& principal);
