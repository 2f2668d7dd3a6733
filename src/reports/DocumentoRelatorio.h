#pragma once
// A rendered report laid out on pages: the header on top of every page, the body flowing over the pages (table
// header rows repeated), the footer with the page number at the bottom. Draws on any paged device: the printer,
// the preview, a PDF file.

#include "ModeloRelatorio.h"

#include <QString>
#include <memory>

class QPagedPaintDevice;
class QTextDocument;

class DocumentoRelatorio {
public:
    DocumentoRelatorio(QString titulo, RelatorioRenderizado renderizado);

    const QString& titulo() const { return titulo_; }
    /// Number of pages on the device's page layout.
    int Paginas(QPagedPaintDevice& dispositivo) const;
    /// Draws every page on the device (a new page between pages).
    void Desenhar(QPagedPaintDevice& dispositivo) const;
    /// Page (from 1) of the first occurrence of the text at or after `aPartirDe`; 0 when absent.
    int PaginaDoTexto(QPagedPaintDevice& dispositivo, const QString& texto, int aPartirDe = 1) const;
    /// The whole report as one HTML page (header, body), for the HTML export.
    QString Html() const;
    /// The header and the body as text documents (not paged), for the spreadsheet and RTF exports.
    std::unique_ptr<QTextDocument> Cabecalho() const;
    std::unique_ptr<QTextDocument> Corpo() const;

private:
    struct Paginacao;
    Paginacao paginar(QPagedPaintDevice& dispositivo) const;

    QString titulo_;
    RelatorioRenderizado r_;
};

/// Sets up an A4 page with the report margins.
void PrepararPagina(QPagedPaintDevice& dispositivo);
/// Writes the report as a PDF file; false with `erro` when the file cannot be written.
bool ExportarPdf(const DocumentoRelatorio& documento, const QString& arquivo, QString& erro);
/// Writes the report as an HTML page (UTF-8).
bool ExportarHtml(const DocumentoRelatorio& documento, const QString& arquivo, QString& erro);
