/*
 * Lays the HTML of a report out on pages, draws them on a paged device and writes the PDF and HTML
 * exports. Drawing and searching first go through paginar, which splits the body into blocks and
 * keeps the resulting plan; the blocks are then laid out again from it, one at a time. When
 * `lista_` is set, paging, drawing and searching are handed to it instead. The const methods fill
 * the body, the blocks, the plan and the last block drawn on first use, without a lock, so one
 * object must not be used from two threads at once.
 */
#include "DocumentoRelatorio.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextDocument>

namespace {

constexpr double MargemMm = 15;
constexpr double EspacoMm = 3; // between the header or footer and the body

QFont fontePadrao()
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(9);
    // No ligatures: "fi" stays two letters that a search or a copy of the PDF finds.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

QString mensagemGravacao(const QString& arquivo)
{
    return QStringLiteral("Não foi possível gravar o arquivo %1").arg(arquivo);
}

} // namespace

std::unique_ptr<QTextDocument> DocumentoHtml(const QString& html, QPaintDevice* dispositivo, double largura)
{
    auto d = std::make_unique<QTextDocument>();
    // The device is set before the font and the HTML, so that text is measured at the device's
    // resolution from the start.
    if (dispositivo)
        d->documentLayout()->setPaintDevice(dispositivo);
    d->setDefaultFont(fontePadrao());
    // Lines break between words only: a column is as wide as its longest word.
    QTextOption opcao = d->defaultTextOption();
    opcao.setWrapMode(QTextOption::WordWrap);
    d->setDefaultTextOption(opcao);
    d->setDocumentMargin(0);
    d->setHtml(html);
    if (largura > 0)
        d->setTextWidth(largura);
    return d;
}

namespace {
std::unique_ptr<QTextDocument> documento(const QString& html, QPaintDevice* dispositivo, double largura)
{
    return DocumentoHtml(html, dispositivo, largura);
}
} // namespace

// Rows laid out together: a few pages' worth, so that a block costs little and the last page of each block,
// laid out again at the top of the next one, is a small part of the work.
constexpr int UnidadesPorBloco = 400;
// Rows handed together to the spreadsheet and RTF exports.
constexpr int UnidadesPorParte = 500;
// Characters of the HTML export encoded and written together.
constexpr qsizetype CaracteresPorFatia = 1 << 20;

struct DocumentoRelatorio::Geometria {
    QRectF area; ///< printable area in device pixels, from (0, 0)
    int dpiX = 0, dpiY = 0;
    double alturaCabecalho = 0, alturaRodape = 0, alturaCorpo = 0;
    // Decides whether a kept plan still holds: another printable area, resolution, or header or
    // footer height means other page breaks.
    bool operator==(const Geometria&) const = default;
};

// Neighbouring blocks overlap: one with `fim` 400 may be followed by one with `inicio` 380, since
// the rows from 380 on are drawn by the second. The plan's own `paginas` is the sum over its
// blocks.
struct DocumentoRelatorio::Plano {
    struct Bloco {
        int inicio, fim; ///< units laid out together
        int paginas;     ///< pages of the block that are drawn (all but its last, unless it ends the report)
    };
    Geometria g;
    std::vector<Bloco> blocos;
    int paginas = 0;
};

DocumentoRelatorio::DocumentoRelatorio(QString titulo, RelatorioRenderizado renderizado)
    : titulo_(std::move(titulo)), r_(std::move(renderizado))
{
}

DocumentoRelatorio::DocumentoRelatorio(QString titulo, RelatorioRenderizado moldura,
                                       std::shared_ptr<const ListaRelatorio> lista, std::function<QString()> corpo)
    : titulo_(std::move(titulo)), r_(std::move(moldura)), lista_(std::move(lista)), corpoPendente_(std::move(corpo))
{
}

const QString& DocumentoRelatorio::corpo() const
{
    // The renderer is cleared only after it has succeeded, so if it throws, the next call tries
    // again. Clearing it also frees what it captured.
    if (corpoPendente_) {
        corpoLista_ = corpoPendente_();
        corpoPendente_ = nullptr;
    }
    return lista_ ? corpoLista_ : r_.corpo;
}

const BlocosRelatorio& DocumentoRelatorio::blocos() const
{
    // On a list this renders the whole HTML page, so the paging methods branch to `lista_` before
    // they get here.
    if (!blocos_)
        blocos_ = std::make_unique<BlocosRelatorio>(corpo());
    return *blocos_;
}

DocumentoRelatorio::Geometria DocumentoRelatorio::geometria(QPagedPaintDevice& d) const
{
    Geometria g;
    const QRect area = d.pageLayout().paintRectPixels(d.logicalDpiX());
    g.area = QRectF(0, 0, area.width(), area.height());
    g.dpiX = d.logicalDpiX();
    g.dpiY = d.logicalDpiY();
    // At 300 dpi the 3 mm gap is 3 / 25.4 * 300, about 35 pixels.
    const double espaco = EspacoMm / 25.4 * d.logicalDpiY();
    g.alturaCabecalho = documento(r_.cabecalho, &d, g.area.width())->size().height() + espaco;
    // The footer's height is taken with the widest page numbers it will show.
    g.alturaRodape = documento(r_.rodape(9999, 9999), &d, g.area.width())->size().height() + espaco;
    // Kept at 1 or more, even when the header and footer fill the page, because PaginaDoTexto
    // divides by it.
    g.alturaCorpo = std::max(1.0, g.area.height() - g.alturaCabecalho - g.alturaRodape);
    return g;
}

std::unique_ptr<QTextDocument> DocumentoRelatorio::bloco(QPagedPaintDevice& d, const Geometria& g, int inicio,
                                                         int fim) const
{
    auto corpo = documento(blocos().Html(inicio, fim), &d, 0);
    // The page size sets both the text width and the height at which pages break, so page i of the
    // block starts at i * alturaCorpo. The drawing and the search rely on that.
    corpo->setPageSize(QSizeF(g.area.width(), g.alturaCorpo));
    return corpo;
}

const DocumentoRelatorio::Plano& DocumentoRelatorio::paginar(QPagedPaintDevice& d) const
{
    const Geometria g = geometria(d);
    if (plano_ && plano_->g == g)
        return *plano_;
    auto p = std::make_shared<Plano>();
    p->g = g;
    const int n = blocos().Unidades();
    // The first row on the last page of a block [a, b): the next block starts there, on a page of its own.
    auto corte = [this](const QTextDocument& corpo, int a, int b, double topoUltima) {
        int c = -1;
        for (int u = b - 1; u > a && blocos().ContinuaTabela(u); --u) {
            const double y = blocos().TopoDaLinha(corpo, a, b, u);
            if (y < 0)
                return -1;
            if (y < topoUltima)
                break;
            c = u;
        }
        return c;
    };
    int a = 0;
    do {
        // Grows from the same start, with 400, 800, then 1600 units, until a cut is found or the
        // end of the report is reached, which ends the loop at the latest.
        for (int tamanho = UnidadesPorBloco;; tamanho *= 2) {
            const int b = int(std::min<qint64>(n, qint64(a) + tamanho));
            const auto corpo = bloco(d, g, a, b);
            // An empty body still counts as one page, and the outer loop runs at least once, so
            // the header and footer are printed.
            const int paginas = std::max(1, corpo->pageCount());
            if (b == n) {
                p->blocos.push_back({a, b, paginas});
                a = n;
                break;
            }
            // Without a row to cut at on its last page (a block of text, a table starting there), the block grows.
            const int c = paginas > 1 ? corte(*corpo, a, b, (paginas - 1) * g.alturaCorpo) : -1;
            // With 9 pages and a cut at row 380 of [0, 400), 8 pages are counted and the next
            // block starts at row 380. A cut needs at least two pages, so each block counts at
            // least one.
            if (c > a) {
                p->blocos.push_back({a, b, paginas - 1});
                a = c;
                break;
            }
        }
    } while (a < n);
    for (const Plano::Bloco& b : p->blocos)
        p->paginas += b.paginas;
    plano_ = std::move(p);
    return *plano_;
}

int DocumentoRelatorio::Paginas(QPagedPaintDevice& d) const
{
    return lista_ ? lista_->Paginas(d) : paginar(d).paginas;
}

bool DocumentoRelatorio::ContarPaginas(QPagedPaintDevice& d, int linhas) const
{
    if (lista_)
        return lista_->ContarPaginas(d, linhas);
    paginar(d);
    return true;
}

bool DocumentoRelatorio::PaginaExiste(QPagedPaintDevice& d, int pagina) const
{
    return lista_ ? lista_->PaginaExiste(d, pagina) : pagina >= 1 && pagina <= paginar(d).paginas;
}

std::optional<int> DocumentoRelatorio::PaginasContadas(QPagedPaintDevice& d) const
{
    return lista_ ? lista_->PaginasContadas(d) : std::optional<int>(paginar(d).paginas);
}

void DocumentoRelatorio::desenharPagina(QPainter& pintor, QPagedPaintDevice& d, const Plano& plano,
                                        QTextDocument& cabecalho, QTextDocument& corpo, int indice,
                                        int pagina) const
{
    const Geometria& g = plano.g;
    pintor.save();
    cabecalho.drawContents(&pintor);
    pintor.translate(0, g.alturaCabecalho);
    // Page `indice` of the block is lifted to just under the header: with index 2 and a body
    // height of 900, the area starts at 1800 and the painter moves up by 1800.
    const QRectF area(0, indice * g.alturaCorpo, g.area.width(), g.alturaCorpo);
    // Hides the neighbouring pages of the same block. It is intersected with the clip already set,
    // so a caller that draws only part of a page keeps its limits.
    pintor.setClipRect(QRectF(0, 0, g.area.width(), g.alturaCorpo), Qt::IntersectClip);
    pintor.translate(0, -area.top());
    QAbstractTextDocumentLayout::PaintContext contexto;
    contexto.clip = area;
    corpo.documentLayout()->draw(&pintor, contexto);
    // The footer lies outside the body's clip and offset, so both have to be undone before it is
    // drawn.
    pintor.restore();
    const auto rodape = documento(r_.rodape(pagina, plano.paginas), &d, g.area.width());
    pintor.save();
    pintor.translate(0, g.area.height() - rodape->size().height());
    rodape->drawContents(&pintor);
    pintor.restore();
}

void DocumentoRelatorio::Desenhar(QPagedPaintDevice& d, const std::function<void(int, int)>& andamento) const
{
    if (lista_)
        return lista_->Desenhar(d, andamento);
    paginar(d);
    // Holds the plan for the whole drawing, as `andamento` may lead to another call that replaces
    // `plano_`.
    const std::shared_ptr<const Plano> plano = plano_;
    const auto cabecalho = documento(r_.cabecalho, &d, plano->g.area.width());
    QPainter pintor(&d);
    int pagina = 0;
    for (const Plano::Bloco& b : plano->blocos) {
        const auto corpo = bloco(d, plano->g, b.inicio, b.fim);
        for (int i = 0; i < b.paginas; ++i) {
            if (pagina++ > 0)
                d.newPage();
            desenharPagina(pintor, d, *plano, *cabecalho, *corpo, i, pagina);
            if (andamento)
                andamento(pagina, plano->paginas);
        }
    }
}

void DocumentoRelatorio::DesenharPagina(QPagedPaintDevice& d, int pagina, QPainter& pintor) const
{
    if (lista_)
        return lista_->DesenharPagina(d, pagina, pintor);
    paginar(d);
    // Compared by address with the plan of the kept block. That block keeps its own plan alive, so
    // a new plan cannot turn up at the same address.
    const std::shared_ptr<const Plano> plano = plano_;
    int primeira = 1;
    for (size_t i = 0; i < plano->blocos.size(); ++i) {
        const Plano::Bloco& b = plano->blocos[i];
        // Blocks of 8, 8 and 3 pages start at pages 1, 9 and 17, so page 10 is index 1 of the
        // second block. A page past the end draws nothing.
        if (pagina < primeira + b.paginas) {
            // The block of the page drawn last is kept: the pages of a block are usually seen one after another.
            if (!pagina_ || pagina_->plano != plano || pagina_->bloco != i)
                pagina_ = std::make_shared<BlocoPagina>(BlocoPagina{plano, i, documento(r_.cabecalho, &d, plano->g.area.width()),
                                                                    bloco(d, plano->g, b.inicio, b.fim)});
            desenharPagina(pintor, d, *plano, *pagina_->cabecalho, *pagina_->corpo, pagina - primeira, pagina);
            return;
        }
        primeira += b.paginas;
    }
}

int DocumentoRelatorio::PaginaDoTexto(QPagedPaintDevice& d, const QString& texto, int aPartirDe) const
{
    if (texto.isEmpty())
        return 0;
    if (lista_)
        return lista_->PaginaDoTexto(d, texto, aPartirDe);
    paginar(d);
    const std::shared_ptr<const Plano> plano = plano_;
    int primeira = 1;
    for (const Plano::Bloco& b : plano->blocos) {
        if (primeira + b.paginas > aPartirDe) {
            const auto corpo = bloco(d, plano->g, b.inicio, b.fim);
            QTextCursor c(corpo.get());
            while (!(c = corpo->find(texto, c)).isNull()) {
                const QRectF r = corpo->documentLayout()->blockBoundingRect(c.block());
                const QTextLine linha = c.block().layout()->lineForTextPosition(c.positionInBlock());
                // The top of the paragraph plus the offset of the line in it, divided by the page
                // height: a line at 1850 on pages of 900 has index 2.
                const int i = int((r.top() + (linha.isValid() ? linha.y() : 0)) / plano->g.alturaCorpo);
                if (i >= b.paginas)
                    break; // on the page the next block lays out again
                if (primeira + i >= aPartirDe)
                    return primeira + i;
            }
        }
        primeira += b.paginas;
    }
    return 0;
}

void DocumentoRelatorio::EscreverHtml(const std::function<void(QStringView)>& parte) const
{
    auto fatiar = [&parte](QStringView texto) {
        for (qsizetype i = 0, n = 0; i < texto.size(); i += n) {
            n = std::min(CaracteresPorFatia, texto.size() - i);
            if (i + n < texto.size() && texto[i + n - 1].isHighSurrogate())
                ++n; // a character outside the basic plane stays whole
            parte(texto.mid(i, n));
        }
    };
    static const QRegularExpression corpo(QStringLiteral("<body[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    // Reads the frame in `r_` and not corpo(), which would first render the list's whole page in
    // memory.
    if (lista_) {
        // The page's head from the template, then the header, the rows and the totals written straight.
        const QRegularExpressionMatch m = corpo.match(r_.corpo);
        fatiar(m.hasMatch() ? QStringView(r_.corpo).left(m.capturedEnd()) : QStringView(u"<html><body>"));
        fatiar(r_.cabecalho);
        lista_->EscreverHtml(parte);
        return;
    }
    const QString& pagina = this->corpo();
    const QRegularExpressionMatch m = corpo.match(pagina);
    const qsizetype pos = m.hasMatch() ? m.capturedEnd() : 0;
    fatiar(QStringView(pagina).left(pos));
    fatiar(r_.cabecalho);
    fatiar(QStringView(pagina).mid(pos));
}

std::unique_ptr<QTextDocument> DocumentoRelatorio::Cabecalho() const { return documento(r_.cabecalho, nullptr, 0); }

void DocumentoRelatorio::PercorrerCorpo(const std::function<void(const ParteCorpo&)>& parte) const
{
    const int n = blocos().Unidades();
    for (int a = 0;;) {
        // 1200 units make the parts [0, 500), [500, 1000) and [1000, 1200); an empty body gives
        // one empty part.
        const int b = std::min(n, a + UnidadesPorParte);
        const auto corpo = documento(blocos().Html(a, b), nullptr, 0);
        // The document lives only until the next turn of the loop, so the callback must not keep
        // the reference.
        parte({*corpo, blocos().ContinuaTabela(a), b < n && blocos().ContinuaTabela(b)});
        if (b >= n)
            break;
        a = b;
    }
}

void PrepararPagina(QPagedPaintDevice& d)
{
    d.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                QMarginsF(MargemMm, MargemMm, MargemMm, MargemMm), QPageLayout::Millimeter));
}

bool ExportarPdf(const DocumentoRelatorio& documento, const QString& arquivo, QString& erro,
                 const std::function<void(int, int)>& andamento)
{
    // Written beside the target and renamed, so a failed export never leaves half a file.
    QSaveFile saida(arquivo);
    if (!saida.open(QIODevice::WriteOnly)) {
        erro = mensagemGravacao(arquivo);
        return false;
    }
    {
        // The inner scope destroys the writer before the commit, so that it cannot write to a file
        // already closed.
        QPdfWriter pdf(&saida);
        pdf.setResolution(300);
        pdf.setTitle(documento.titulo());
        pdf.setCreator(QStringLiteral("Medirix"));
        PrepararPagina(pdf);
        documento.Desenhar(pdf, andamento);
    }
    if (!saida.commit()) {
        erro = mensagemGravacao(arquivo);
        return false;
    }
    return true;
}

bool ExportarHtml(const DocumentoRelatorio& documento, const QString& arquivo, QString& erro)
{
    QSaveFile saida(arquivo);
    bool ok = saida.open(QIODevice::WriteOnly);
    // After the first failure `ok` stays false and further writes are skipped, though the report
    // is still walked to its end. Without a commit the target file is left as it was.
    documento.EscreverHtml([&saida, &ok](QStringView parte) { ok = ok && saida.write(parte.toUtf8()) >= 0; });
    if (!ok || !saida.commit()) {
        erro = mensagemGravacao(arquivo);
        return false;
    }
    return true;
}
