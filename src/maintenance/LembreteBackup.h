#pragma once
// The backup reminder: a number of days (DiasBackup) and the date of the next reminder (ProximoBackup),
// both settings of the run; "0" switches either off.

#include <QDate>
#include <QString>

/// True when DiasBackup is a positive number of days and ProximoBackup holds a date.
bool LembreteBackupLigado();
/// True when the reminder is on and `hoje` is on or after ProximoBackup: the close of the program asks.
bool LembreteBackupDevido(const QDate& hoje);
/// The question asked on close: "Backup agendado para " + ProximoBackup + ". Deseja realizar a operação?".
QString PerguntaLembreteBackup();
/// When the reminder is on, ProximoBackup := `hoje` + DiasBackup days and the settings are saved; a reminder that
/// is off stays untouched. Runs after every backup and after the question on close, whatever its answer.
/// False only when the settings file could not be written.
bool AvancarLembreteBackup(const QDate& hoje);
