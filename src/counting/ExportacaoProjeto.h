#pragma once
// The project export file for the outside estimating tool: records "0" to
// "4" and "9", semicolon-separated, Windows-1252, lines ended by CR LF.

#include "CicloVida.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>

class TfdmApf;

/// The text in Windows-1252; a character that code page lacks becomes "?".
QByteArray CodificarWindows1252(const QString& texto);
/// Windows-1252 bytes as text; the five bytes the code page leaves undefined read as U+FFFD.
QString DecodificarWindows1252(const QByteArray& bytes);
/// A stored text as one field: ";" becomes "," and line breaks become blanks, so a record keeps its fields.
QString CampoExportacao(const QString& valor);
/// Default file name: the documents folder + application code + ".txt".
QString ArquivoExportacaoPadrao(const QString& aplicativo);

/// Clock of the header and trailer records (each reads it once).
using RelogioExportacao = std::function<QDateTime()>;

/// Writes the development project's export file, replacing an existing one. Raises ErroContagem for a blank
/// file name, for a field holding ";" or a character Windows-1252 lacks (naming each record and field; nothing is
/// written then), or a file that cannot be written (the lines written so far stay), ErroBanco for the database.
void ExportarProjeto(TfdmApf& dm, const QString& aplicativo, const QString& projeto, const QString& arquivo,
                     const RegistroProgresso& registro = {}, const RelogioExportacao& relogio = {});
