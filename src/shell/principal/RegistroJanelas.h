#pragma once
// Tells the main window which window each command opens.

class TfMain;

/// Registers the child windows, the project look-up and the window hooks of every subsystem built so far.
void RegistrarJanelas(TfMain& principal);
/// Registers the windows of cost and schedule estimation.
void RegistrarJanelasEstimativa(TfMain& principal);
