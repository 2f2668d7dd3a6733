#pragma once
// Runs a program on a pseudo-terminal, as a person at a terminal would: its output and error output both go there.

#include <QString>
#include <QStringList>

struct SaidaTerminal {
    int codigo = -1; // exit code; -2 when the program did not exit normally
    QString texto;   // everything written to the terminal
};

/// Runs `programa` with `argumentos` and the extra environment `ambiente` ("NOME=valor") until it ends.
SaidaTerminal ExecutarEmTerminal(const QString& programa, const QStringList& argumentos,
                                 const QStringList& ambiente = {});
