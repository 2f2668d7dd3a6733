#pragma once
// A rendered report laid out on pages: the header on top of every page, the body flowing over the pages (table
// header rows repeated), the footer with the page number at the bottom. Draws on any paged device: the printer,
// the preview, a PDF file. The body is laid out a bounded block of rows at a time: a first pass finds the pages
// of each block (and so the page count the footers show), the second draws them, so the time per page and the
// memory do not grow with the length of the report. A list report is drawn by its ListaRelatorio instead, and
// its whole HTML page is rendered only when an export asks for it.

#include "BlocosRelatorio.h"
#include "ListaRelatorio.h"
#include "ModeloRelatorio.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class QTextDocument;

/// A text document of report HTML in the report's font, laid out for `dispositivo` (none: not paged) at `largura`
/// (0: as wide as it needs).
std::unique_ptr<QTextDocument> DocumentoHtml(const QString& html, QPaintDevice* dispositivo, double largura);

class DocumentoRelatorio {
public:
    DocumentoRelatorio(QString titulo, RelatorioRenderizado renderizado);
    /// A list report: `moldura` gives the header and footer, `corpo` renders the whole page when an export needs it.
    DocumentoRelatorio(QString titulo, RelatorioRenderizado moldura, std::shared_ptr<const ListaRelatorio> lista,
                       std::function<QString()> corpo);

    /// The list drawn on the pages; null for a report that is not a list.
    const ListaRelatorio* lista() const { return lista_.get(); }

    const QString& titulo() const { return titulo_; }
    /// Number of pages on the device's page layout.
    int Paginas(QPagedPaintDevice& dispositivo) const;
    /// Goes on counting the pages over about `linhas` more rows of a list (a report that is not a list is counted
    /// at once); true once the count is known. DesenharPagina draws a page as soon as it is known.
    bool ContarPaginas(QPagedPaintDevice& dispositivo, int linhas) const;
    /// The page count when it is known.
    std::optional<int> PaginasContadas(QPagedPaintDevice& dispositivo) const;
    /// Whether page `pagina` (from 1) exists, a list counted only as far as it.
    bool PaginaExiste(QPagedPaintDevice& dispositivo, int pagina) const;
    /// Draws every page on the device (a new page between pages).
    void Desenhar(QPagedPaintDevice& dispositivo, const std::function<void(int pagina, int paginas)>& andamento = {}) const;
    /// Draws page `pagina` (from 1) as laid out on the device's page with `pintor`, whose origin is the top left
    /// corner of the printable area (the preview draws one page at a time on the screen).
    void DesenharPagina(QPagedPaintDevice& dispositivo, int pagina, QPainter& pintor) const;
    /// Page (from 1) of the first occurrence of the text at or after `aPartirDe`; 0 when absent.
    int PaginaDoTexto(QPagedPaintDevice& dispositivo, const QString& texto, int aPartirDe = 1) const;
    /// The whole report as one HTML page (header, body), for the HTML export, handed over in slices of a bounded
    /// size.
    void EscreverHtml(const std::function<void(QStringView)>& parte) const;
    /// The header as a text document (not paged), for the spreadsheet and RTF exports.
    std::unique_ptr<QTextDocument> Cabecalho() const;
    /// A part of the body as a text document (not paged), for the spreadsheet and RTF exports.
    struct ParteCorpo {
        const QTextDocument& documento;
        bool continuaAnterior; ///< its first table goes on the table the part before ended with
        bool continuaSeguinte; ///< its last table goes on in the part after
    };
    /// Hands the body over in parts of a bounded size, in order.
    void PercorrerCorpo(const std::function<void(const ParteCorpo&)>& parte) const;

private:
    struct Geometria;
    struct Plano;
    Geometria geometria(QPagedPaintDevice& dispositivo) const;
    const Plano& paginar(QPagedPaintDevice& dispositivo) const;
    std::unique_ptr<QTextDocument> bloco(QPagedPaintDevice& dispositivo, const Geometria& g, int inicio, int fim) const;
    void desenharPagina(QPainter& pintor, QPagedPaintDevice& dispositivo, const Plano& plano,
                        QTextDocument& cabecalho, QTextDocument& corpo, int indice, int pagina) const;
    struct BlocoPagina {
        std::shared_ptr<const Plano> plano;
        size_t bloco;
        std::unique_ptr<QTextDocument> cabecalho, corpo;
    };

    const QString& corpo() const;
    const BlocosRelatorio& blocos() const;

    QString titulo_;
    RelatorioRenderizado r_;
    std::shared_ptr<const ListaRelatorio> lista_;
    mutable std::function<QString()> corpoPendente_; ///< renders the list's whole page on first use
    mutable QString corpoLista_;
    mutable std::unique_ptr<BlocosRelatorio> blocos_;
    mutable std::shared_ptr<Plano> plano_; ///< the pages of the last page layout asked for
    mutable std::shared_ptr<BlocoPagina> pagina_; ///< the block of the page drawn last by DesenharPagina
};

/// Sets up an A4 page with the report margins.
void PrepararPagina(QPagedPaintDevice& dispositivo);
/// Writes the report as a PDF file; false with `erro` when the file cannot be written.
/// `andamento` is told after each page.
bool ExportarPdf(const DocumentoRelatorio& documento, const QString& arquivo, QString& erro,
                 const std::function<void(int pagina, int paginas)>& andamento = {});
/// Writes the report as an HTML page (UTF-8).
bool ExportarHtml(const DocumentoRelatorio& documento, const QString& arquivo, QString& erro);
