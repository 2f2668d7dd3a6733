#pragma once
// The start-up steps that need no window: folders and settings, the database
// connection, the version check of the window profiles and the preparation
// of the database. The windows call them in order and show what they report.

#include <QString>

class TfdmApf;

/// Version texts, folders, settings and removal of the installation placeholders ("dummy.txt").
void PrepararAbertura(const QString& pastaPrograma);
/// The line of version texts shown by the splash and about windows.
QString TextoVersao();
/// When the product version changed since the last run, deletes every "f*.txt" profile; then records this version.
bool VerificarMudancaVersao();
/// Access tables, missing tables, structure upgrades and complexity words; true when an upgrade changed a table.
bool PrepararBaseNaAbertura(TfdmApf& dm);
