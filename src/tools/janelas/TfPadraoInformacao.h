#pragma once
// The base of the information windows: a read-only rich-text view of one shipped document (its file when
// present, otherwise the built-in copy), with "Imprimir" and "Sair da tela".

#include "DocumentosInformacao.h"
#include "TfFormPadrao.h"

class QAction;
class QPrinter;
class QTextEdit;

class TfPadraoInformacao : public TfFormPadrao {
    Q_OBJECT
public:
    explicit TfPadraoInformacao(DocumentoInformacao documento, QWidget* pai = nullptr);

    /// The view of the document.
    QTextEdit* Texto() const { return redTexto_; }
    /// Whether the text came from the document's file or from the built-in copy.
    OrigemDocumento Origem() const { return origem_; }
    /// The title the document is printed under.
    QString TituloImpressao() const;

    /// "Imprimir": the print dialog, then the document.
    void Imprimir();
    /// Prints the document on a printer already set up; false when the printer fails.
    bool ImprimirEm(QPrinter& impressora);

private:
    DocumentoInformacao documento_;
    OrigemDocumento origem_;
    QTextEdit* redTexto_;
    QAction* actImprimir_;
    QAction* actSair_;
};
