#pragma once
// The spreadsheet and RTF exports of a report, written from its laid-out text: every table becomes a block of
// rows (the header row in the house style, numbers as numbers), every paragraph a row or a paragraph.

#include <QString>

class DocumentoRelatorio;
class QTextDocument;

/// Writes the report as a workbook (".xlsx" rules of the spreadsheet writer); false with `erro` on failure.
bool ExportarPlanilha(const DocumentoRelatorio& documento, const QString& arquivo, QString& erro);
/// Writes the report as an RTF document; false with `erro` on failure.
bool ExportarRtf(const DocumentoRelatorio& documento, const QString& arquivo, QString& erro);
/// The RTF text of a document (paragraphs with bold, italic, underline, sizes and alignment; tables as rows).
QString RtfDoDocumento(const QList<const QTextDocument*>& documentos);
/// A number in the Brazilian display form ("1.234,50", "-3", "12,0000"): true with its value and decimals.
bool NumeroExibido(const QString& texto, double& valor, int& decimais);
