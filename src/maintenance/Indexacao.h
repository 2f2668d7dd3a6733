#pragma once
// Index rebuild: "Indexar" regenerates every index of a table, "Restaurar"
// creates the key and the named indexes of a catalogue table anew. Tables are
// named by their file names ("Fase.db"); the results are the log lines.

#include <QString>
#include <QStringList>

class TfdmApf;

/// The tables the window lists: every table of the database by its file name, sorted (the store's own tables
/// left out).
QStringList TabelasIndexaveis(TfdmApf& dm);

/// Regenerates all indexes of one table, holding it exclusively; the log line of the outcome.
QString IndexarTabela(TfdmApf& dm, const QString& arquivo);
/// Creates the key and then the named indexes of one catalogue table; the log line, or empty for a table the
/// catalogue does not know.
QString RestaurarTabela(TfdmApf& dm, const QString& arquivo);

/// The whole log of "Indexar" over the tables, in order: start line, one line per table, end line.
QStringList IndexarTabelas(TfdmApf& dm, const QStringList& arquivos);
/// The whole log of "Restaurar".
QStringList RestaurarTabelas(TfdmApf& dm, const QStringList& arquivos);
