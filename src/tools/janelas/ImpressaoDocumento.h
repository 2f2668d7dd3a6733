#pragma once
// Printing of a rich-text document through the print dialog, under a print title (the job's name).

#include <QString>

class QPrinter;
class QTextDocument;
class QWidget;

/// Prints the document on the printer under `titulo`; false (after the message "Erro durante a impressão") when
/// the printer fails.
bool ImprimirDocumentoEm(const QTextDocument& documento, const QString& titulo, QPrinter& impressora,
                         QWidget* pai = nullptr);
/// Shows the print dialog and prints the document when it is confirmed.
void ImprimirDocumento(const QTextDocument& documento, const QString& titulo, QWidget* pai = nullptr);
