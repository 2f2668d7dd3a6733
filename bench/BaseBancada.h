#pragma once
// What the benchmarks share: a throw-away program folder with its embedded store, the application "BENCH" with
// its development project "D" of 20,000 data and 20,000 transactional functions, and the sqlite3 shell's time
// for the same work.

#include <QString>

class TfdmApf;

/// Functions of each nature in the development project "D".
constexpr int FuncoesBancada = 20000;

/// Prepares the folders below `pasta`, connects `dm` (also as `dmApf`) and creates every table; returns the path
/// of the database file.
QString PrepararBaseBancada(const QString& pasta, TfdmApf& dm);
/// The application "BENCH" and its development project "D", finalized or active, with `funcoes` functions of each
/// nature and its totals row, in one transaction.
void PovoarBancada(TfdmApf& dm, bool finalizada, int funcoes = FuncoesBancada);
/// Runs the script in one transaction in the sqlite3 shell on the file; the sum of its statements' real times
/// in seconds (starting the shell is not counted), or -1 when the shell cannot start.
double TempoShell(const QString& arquivo, const QString& script);
