#pragma once
// The self-extractor without a window: "--list" and "--extract [--to DIR] [--rule N] [FILE...]".

#include <QString>
#include <QStringList>

class QTextStream;

/// Whether the arguments (without the program name) ask for the command-line mode.
bool PedeLinhaComando(const QStringList& argumentos);

/// Runs the command on the archive appended to `programa`; the exit code (0 ok, 1 failure, 2 wrong usage).
int ExecutarLinhaComando(const QStringList& argumentos, const QString& programa, QTextStream& saida,
                         QTextStream& erros);
