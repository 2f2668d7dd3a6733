/*
 * Prints a text document on a given printer, or first lets the user choose one in the print dialog
 * and then takes the same path.
 */
#include "ImpressaoDocumento.h"

#include "Dialogos.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>

bool ImprimirDocumentoEm(const QTextDocument& documento, const QString& titulo, QPrinter& impressora, QWidget* pai)
{
    impressora.setDocName(titulo);
    documento.print(&impressora);
    // The print call returns nothing, so a failure is read from the printer's state afterwards.
    if (impressora.printerState() == QPrinter::Error) {
        MensagemErro(QStringLiteral("Erro durante a impressão"), pai);
        return false;
    }
    return true;
}

void ImprimirDocumento(const QTextDocument& documento, const QString& titulo, QWidget* pai)
{
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setDocName(titulo);
    QPrintDialog dialogo(&impressora, pai);
    dialogo.setWindowTitle(titulo);
    if (dialogo.exec() == QDialog::Accepted)
        ImprimirDocumentoEm(documento, titulo, impressora, pai);
}
