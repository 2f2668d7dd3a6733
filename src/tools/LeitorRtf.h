#pragma once
// A reader of rich-text (RTF) documents into a QTextDocument: groups, paragraphs, bold, italic, underline,
// strike-out, sizes, colours and fonts of the tables, alignment and indents, "\'hh" in Windows-1252,
// "\uN" with its fallback, tabs and line breaks. Destinations that hold no text (font and
// colour tables, style sheet, document information, pictures, "\*" groups) are skipped. Damaged input (braces
// out of balance, a truncated file, garbage) never stops the reading: what was read is kept.

#include <QByteArray>
#include <QString>

class QTextDocument;

/// How a reading went.
struct LeituraRtf {
    bool rtf = false;     ///< the text began with "{\rtf"; otherwise it was read as plain text
    bool integra = false; ///< every group was closed and nothing followed the document
};

/// Replaces the contents of `documento` with the RTF text (plain text when it is not RTF).
LeituraRtf LerRtf(const QByteArray& texto, QTextDocument& documento);

/// Reads a file with LerRtf; false (and the document untouched) when the file cannot be read.
bool CarregarArquivoRtf(const QString& caminho, QTextDocument& documento, LeituraRtf* leitura = nullptr);
