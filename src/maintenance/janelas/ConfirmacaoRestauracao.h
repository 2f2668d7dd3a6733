#pragma once
// The questions a restore that replaces the live database asks before it runs.

class QString;
class QWidget;
class TfdmApf;

/// Asks "Substituir a base de dados atual pelo backup de <data>?"; while other sessions use the database, names
/// them and refuses, except to the supervisor (code 0), who may go on after a second, explicit question. True when
/// the restore may run.
bool ConfirmarSubstituicaoBase(TfdmApf& dm, const QString& arquivo, QWidget* pai);
