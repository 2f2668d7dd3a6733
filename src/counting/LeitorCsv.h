#pragma once
// Reading a CSV file of a spreadsheet program: UTF-8 with or without its mark,
// else Windows-1252; ";" or "," as separator, decided by the first line;
// quoted fields with doubled quotes and line breaks inside them.

#include "LinhasPlanilha.h"

#include <QByteArray>
#include <QString>

/// The text of the bytes: UTF-8 (its byte order mark dropped) when they are valid UTF-8, Windows-1252 otherwise.
QString TextoCsv(const QByteArray& bytes);
/// The separator of the first line: ";" or ",", whichever occurs more outside quotes (";" on a tie).
QChar SeparadorCsv(const QString& texto);
/// The records of the text, each with the line it begins on; blank lines are left out. Raises ErroContagem, with the
/// line and column where it opens, for a quote that never closes.
LinhasPlanilha LerCsv(const QString& texto);
/// Reads a CSV file; raises ErroContagem when it cannot be read.
LinhasPlanilha LerArquivoCsv(const QString& arquivo);
