#pragma once
// Reading a CSV file of a spreadsheet program: UTF-8 with or without its mark,
// else Windows-1252; ";" or "," as separator, decided by the first line;
// quoted fields with doubled quotes and line breaks inside them.

#include "LinhasPlanilha.h"

#include <QByteArray>
#include <QString>

#include <functional>

/// The text of the bytes: UTF-8 (its byte order mark dropped) when they are valid UTF-8, Windows-1252 otherwise.
QString TextoCsv(const QByteArray& bytes);
/// The separator of the first line: ";" or ",", whichever occurs more outside quotes (";" on a tie).
QChar SeparadorCsv(const QString& texto);
/// The records of the text, each with the line it begins on; blank lines are left out. Raises ErroContagem, with the
/// line and column where it opens, for a quote that never closes.
LinhasPlanilha LerCsv(const QString& texto);
/// The same records handed one by one to `registro` (which may take the row's cells), none of them kept.
void PercorrerCsv(const QString& texto, const std::function<void(LinhaPlanilha&)>& registro);
/// Reads a CSV file; raises ErroContagem when it cannot be read.
LinhasPlanilha LerArquivoCsv(const QString& arquivo);
/// Reads a CSV file record by record; raises ErroContagem when it cannot be read.
void PercorrerArquivoCsv(const QString& arquivo, const std::function<void(LinhaPlanilha&)>& registro);
