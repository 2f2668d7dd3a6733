/*
 * Lays out a report made of one long list of rows and draws it on a paged device, searches it for
 * a text, or writes it as HTML. The rows come from a source function and are read again in each
 * pass: once to measure the columns, once to split the pages, and once more for each drawing or
 * search. The layout is kept in a Plano for one page size and resolution, built by plano and moved
 * forward by avancar, as far as a caller needs. Drawing then replays it, so the heights used for
 * splitting and for drawing have to agree.
 */
#include "ListaRelatorio.h"

#include "ConstrutoresRelatorio.h"
#include "DocumentoRelatorio.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>
#include <climits>

namespace {

// Added to the height of both the header and the footer, so the body loses this much at each end.
constexpr double EspacoMm = 3;
constexpr int LetrasSemQuebra = 21; // the longest run of letters a cell keeps on one line // between the header or footer and the body, as on the other reports

const QColor CorTitulos(0x1f, 0x3a, 0x5f);
const QColor CorBordaTabela(0x80, 0x96, 0xb0);
const QColor CorBordaCelula(0xc5, 0xd0, 0xdc);
const QColor CorTexto(0x1a, 0x1a, 0x1a);
const QColor CorRotulo(0x3c, 0x4a, 0x5c);
const QColor CorVazio(0x66, 0x66, 0x66);

QFont fonteRelatorio(double pontos, bool negrito = false, bool italico = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    f.setItalic(italico);
    f.setStyleStrategy(QFont::PreferNoShaping); // no ligatures: what the PDF shows is what a search finds
    return f;
}

// A font on a device with the advance of each character measured once.
class Letra {
public:
    Letra(const QFont& f, QPaintDevice* d) : fonte_(f), m_(f, d) {}
    const QFont& fonte() const { return fonte_; }
    double linha() const { return m_.lineSpacing(); }
    double ascendente() const { return m_.ascent(); }
    double largura(QStringView s) const
    {
        // A sum of single advances, without kerning or shaping, which suits a font that asks for
        // no shaping. Measuring, breaking and right alignment all use this sum, so they agree with
        // one another.
        double w = 0;
        for (const QChar c : s) {
            auto it = avancos_.constFind(c.unicode());
            if (it == avancos_.cend())
                it = avancos_.insert(c.unicode(), m_.horizontalAdvance(c));
            w += *it;
        }
        return w;
    }
    /// The lines of a text in `largura`: broken between words, a word wider than the line between its letters.
    QStringList quebrar(const QString& texto, double largura) const
    {
        // Fills each line greedily. In a width of 100 with a blank of 5, words of 40, 50 and 30
        // give one line of 95 and a second of 30. Runs of blanks collapse to one.
        QStringList linhas;
        QString atual;
        double wAtual = 0;
        const double espaco = this->largura(u" ");
        auto porLetras = [&](QStringView palavra) {
            for (const QChar c : palavra) {
                const double w = this->largura(QStringView(&c, 1));
                // A letter wider than the whole line is still placed when the line is empty, so no
                // empty lines are produced and the loop moves on.
                if (!atual.isEmpty() && wAtual + w > largura) {
                    linhas << atual;
                    atual.clear();
                    wAtual = 0;
                }
                atual += c;
                wAtual += w;
            }
        };
        for (const QStringView palavra : QStringView(texto).split(u' ', Qt::SkipEmptyParts)) {
            const double w = this->largura(palavra);
            if (atual.isEmpty() && w <= largura) {
                atual = palavra.toString();
                wAtual = w;
            } else if (!atual.isEmpty() && wAtual + espaco + w <= largura) {
                atual += QLatin1Char(' ');
                atual += palavra;
                wAtual += espaco + w;
            } else {
                if (!atual.isEmpty())
                    linhas << atual;
                atual.clear();
                wAtual = 0;
                if (w <= largura) {
                    atual = palavra.toString();
                    wAtual = w;
                } else {
                    // The last piece of the broken word stays in atual, so the next word may
                    // follow it on the same line.
                    porLetras(palavra);
                }
            }
        }
        // An empty text still gives one empty line, so a cell counts for at least one line of
        // height.
        if (!atual.isEmpty() || linhas.isEmpty())
            linhas << atual;
        return linhas;
    }

private:
    QFont fonte_;
    QFontMetricsF m_;
    // Filled by the const measuring methods, so even a const Letra changes while it is used and
    // cannot be shared between threads without a lock.
    mutable QHash<char16_t, double> avancos_;
};

QString limpo(QString s)
{
    // Measuring, drawing and searching pass cell texts through here. If one of them skipped it,
    // widths, line counts or matches would no longer fit what is drawn.
    return s.remove(QChar(QuebraOpcional)).replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QChar::LineSeparator, QLatin1Char(' '));
}

void maisLonga(const Letra& l, const QString& texto, double& maior)
{
    // Raises maior to the widest word, counting only the first 21 letters of each. A word of 30
    // letters asks for the room of 21, and quebrar splits it between letters where the column is
    // too narrow.
    for (const QStringView palavra : QStringView(texto).split(u' ', Qt::SkipEmptyParts))
        maior = std::max(maior, l.largura(palavra.left(LetrasSemQuebra)));
}

/// Appends the text with the characters QString::toHtmlEscaped replaces replaced, without a copy of its own.
void anexarEscapado(QString& s, QStringView t)
{
    // Copies the stretches between special characters in one go; de marks where the uncopied text
    // begins. For a<b it appends a, then the entity, sets de to 2, and the last line adds b.
    qsizetype de = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        // The four characters replaced all lie at or below this one, so letters leave the loop
        // after a single comparison.
        if (c > u'>')
            continue;
        const char* e = c == u'<' ? "&lt;" : c == u'>' ? "&gt;" : c == u'&' ? "&amp;" : c == u'"' ? "&quot;" : nullptr;
        if (!e)
            continue;
        s += t.mid(de, i - de);
        s += QLatin1StringView(e);
        de = i + 1;
    }
    s += t.mid(de);
}

} // namespace

std::optional<DefinicaoLista> DefinicaoListaDe(Relatorio r)
{
    const ListaDeRelatorio* lista = ListaRegistrada(r);
    return lista ? std::optional<DefinicaoLista>(lista->definicao) : std::nullopt;
}

// The sizes for one device, in its pixels. The constructor only binds the fonts; plano sets the
// area, the resolution, the first column widths and the room for header, body and footer, while x,
// titulos and the heights of the titles and totals wait for fixarLarguras.
struct ListaRelatorio::Medidas {
    Medidas(QPagedPaintDevice& d)
        : corpo(fonteRelatorio(9), &d), titulo(fonteRelatorio(8, true), &d), secao(fonteRelatorio(11, true), &d),
          vazio(fonteRelatorio(9, false, true), &d),
          destaque(fonteRelatorio(9, true), &d)
    {
    }
    Letra corpo, titulo, secao, vazio, destaque;
    QRectF area;
    int dpiX = 0, dpiY = 0;
    double px = 1; ///< a CSS pixel in device pixels
    double alturaCabecalho = 0, alturaRodape = 0, alturaCorpo = 0;
    std::vector<double> x, w; ///< column left edges and widths
    QList<QStringList> titulos;
    double alturaTitulos = 0;
    double alturaTotais = 0, alturaVazio = 0;
    double larguraRotulo = 0, larguraValor = 0;

    double padding() const { return 3 * px; }
    /// A row of `n` lines: the padding and its borders (the rows as high as the rich-text tables made them).
    double alturaDe(int n) const { return n * corpo.linha() + 2 * padding() + 1.5 * px; }
    // Only text columns can wrap; a number stays on one line whatever its width. desenharLinha
    // works out its height by the same rule, and a difference between the two would push rows past
    // the end of the body.
    double alturaLinha(const DefinicaoLista& def, const QStringList& valores) const
    {
        int n = 1;
        for (qsizetype c = 0; c < def.colunas.size(); ++c)
            if (!def.colunas[c].numero)
                n = std::max<int>(n, int(corpo.quebrar(limpo(valores.value(c)), w[size_t(c)] - 2 * padding()).size()));
        return alturaDe(n);
    }
};

// The layout and how far it has come. It goes through three states: measuring words while larguras
// is false, splitting rows into pages once it is true, and finished when pronto is set. inicios is
// empty during the first state; with {0, 40, 78} page 2 holds rows 40 to 77.
struct ListaRelatorio::Plano {
    std::unique_ptr<Medidas> m;
    std::unique_ptr<QTextDocument> cabecalho;
    QString textoCabecalho;
    std::vector<double> minimo; ///< the longest word of each column among the rows read
    bool larguras = false;      ///< the columns have their widths: the rows are being split into pages
    bool pronto = false;        ///< every page is known
    int lidas = 0;              ///< rows read by the pass under way
    double y = 0;               ///< where the page being filled has come to
    std::vector<int> inicios; ///< the first row of each page that has rows (every page but a last one of totals)
    int paginas = 1;
    int paginaTotais = 1;
    double yTotais = 0; ///< below the body's top
};

// Nothing is measured until a device is given. The source has to deliver the same rows in the same
// order each time it is called, since page starts found in one pass are used as row numbers in
// later ones.
ListaRelatorio::ListaRelatorio(DefinicaoLista definicao, int linhas, FonteLinhas fonte, QMap<QString, QString> variaveis,
                               RelatorioRenderizado moldura)
    : def_(std::move(definicao)), linhas_(linhas), fonte_(std::move(fonte)), variaveis_(std::move(variaveis)),
      moldura_(std::move(moldura))
{
}

ListaRelatorio::~ListaRelatorio() = default;

// Returns the stored layout while the printable area and both resolutions are unchanged, otherwise
// replaces it with a new one that has read no rows. The reference is good only until such a
// replacement, so the methods that draw hold the shared pointer as well.
ListaRelatorio::Plano& ListaRelatorio::plano(QPagedPaintDevice& d) const
{
    const QRect paginaPx = d.pageLayout().paintRectPixels(d.logicalDpiX());
    const QRectF area(0, 0, paginaPx.width(), paginaPx.height());
    if (plano_ && plano_->m->area == area && plano_->m->dpiX == d.logicalDpiX() && plano_->m->dpiY == d.logicalDpiY())
        return *plano_;
    auto p = std::make_shared<Plano>();
    p->m = std::make_unique<Medidas>(d);
    Medidas& m = *p->m;
    m.area = area;
    m.dpiX = d.logicalDpiX();
    m.dpiY = d.logicalDpiY();
    m.px = m.dpiY / 96.0;
    // Millimetres to device pixels: 3 / 25.4 * 96 is about 11.3 at 96 dpi.
    const double espaco = EspacoMm / 25.4 * m.dpiY;
    p->cabecalho = DocumentoHtml(moldura_.cabecalho, &d, area.width());
    p->textoCabecalho = p->cabecalho->toPlainText();
    m.alturaCabecalho = p->cabecalho->size().height() + espaco;
    // The footer is measured once with wide page numbers, since the real count is not known yet
    // and the body height must not change later.
    m.alturaRodape = DocumentoHtml(moldura_.rodape(9999, 9999), &d, area.width())->size().height() + espaco;
    m.alturaCorpo = std::max(1.0, area.height() - m.alturaCabecalho - m.alturaRodape);

    double resto = area.width(), livres = 0;
    for (const ColunaLista& c : def_.colunas) {
        resto -= c.largura * area.width();
        livres += c.largura > 0 ? 0 : 1;
    }
    // Columns without a width share what the others leave. On 1000 pixels with fixed shares of 0.2
    // and 0.3, two free columns get 250 each. Neither divisor nor remainder can go below its
    // limit, so there is no division by zero and no negative width.
    for (const ColunaLista& c : def_.colunas)
        m.w.push_back(c.largura > 0 ? c.largura * area.width() : std::max(0.0, resto) / std::max(1.0, livres));
    p->minimo.assign(size_t(def_.colunas.size()), 0);
    for (size_t c = 0; c < p->minimo.size(); ++c)
        maisLonga(m.titulo, def_.colunas[qsizetype(c)].titulo, p->minimo[c]);
    plano_ = std::move(p);
    return *plano_;
}

// Ends the measuring pass and starts the splitting pass. It has to run once per layout, as it adds
// the padding onto minimo and appends to x and titulos.
void ListaRelatorio::fixarLarguras(Plano& p) const
{
    // A column is at least as wide as its longest word (a word longer than a few dozen letters excepted, which
    // breaks between letters), taken from the other columns, the free ones first, down to their own longest words.
    Medidas& m = *p.m;
    const size_t n = size_t(def_.colunas.size());
    std::vector<double>& minimo = p.minimo;
    double falta = 0;
    for (size_t c = 0; c < n; ++c) {
        minimo[c] += 2 * m.padding() + 1;
        if (m.w[c] < minimo[c]) {
            falta += minimo[c] - m.w[c];
            m.w[c] = minimo[c];
        }
    }
    // The first round takes from the free columns, the second from those with a set width. Widths
    // of 100 and 300 with minimums of 140 and 200 lack 40: they become 140 and 260, and the sum
    // stays 400.
    for (const bool livre : {true, false})
        for (size_t c = 0; c < n && falta > 0; ++c)
            if ((def_.colunas[qsizetype(c)].largura <= 0) == livre && m.w[c] > minimo[c]) {
                const double tirar = std::min(falta, m.w[c] - minimo[c]);
                m.w[c] -= tirar;
                falta -= tirar;
            }
    double x = 0;
    for (size_t c = 0; c < n; ++c) {
        m.x.push_back(x);
        x += m.w[c];
    }
    int linhasTitulo = 1;
    for (qsizetype c = 0; c < def_.colunas.size(); ++c) {
        m.titulos << m.titulo.quebrar(def_.colunas[c].titulo, m.w[size_t(c)] - 2 * m.padding());
        linhasTitulo = std::max<int>(linhasTitulo, int(m.titulos.last().size()));
    }
    m.alturaTitulos = linhasTitulo * m.titulo.linha() + 2 * m.padding() + m.px;
    m.alturaVazio = 6 * m.px + m.vazio.linha();
    for (const TotalLista& t : def_.totais) {
        const Letra& l = t.destaque ? m.destaque : m.corpo;
        // The 12 pixels are 6 of blank on each side; terminarPagina starts the label at 6 and ends
        // the value 6 before the right edge.
        m.larguraRotulo = std::max(m.larguraRotulo, l.largura(t.rotulo) + 12 * m.px);
        m.larguraValor = std::max(m.larguraValor, l.largura(valorTotal(t)) + 12 * m.px);
    }
    // Has to match the steps terminarPagina takes: 10 pixels above the heading, 4 below it, and 4
    // more than a body line for each total.
    m.alturaTotais = (10 + 4) * m.px + m.secao.linha() + def_.totais.size() * (m.corpo.linha() + 4 * m.px);
    p.larguras = true;
    // The same counter now starts over for the second reading of the rows. Page 1 is entered at
    // once, so it exists even for an empty list.
    p.lidas = 0;
    p.y = m.alturaTitulos;
    p.inicios.push_back(0);
}

// Moves the layout on by at most quantas rows, counting both passes, and tells whether it is
// finished. With 250 rows in steps of 100 it takes five calls; the third measures the last 50 rows
// and splits the first 50. A positive pagina also stops it once the start of the following page is
// known, which is where that page ends.
bool ListaRelatorio::avancar(Plano& p, int quantas, int pagina) const
{
    Medidas& m = *p.m;
    const size_t n = size_t(def_.colunas.size());
    while (!p.pronto && quantas > 0 && (pagina <= 0 || int(p.inicios.size()) <= pagina)) {
        // Added in 64 bits because callers pass INT_MAX, which would overflow an int as soon as
        // lidas is above 0.
        const int fim = int(std::min<qint64>(linhas_, qint64(p.lidas) + quantas));
        if (!p.larguras) { // the longest word of each column
            fonte_(p.lidas, fim, [&](const QStringList& valores) {
                for (size_t c = 0; c < n; ++c)
                    maisLonga(m.corpo, limpo(valores.value(qsizetype(c))), p.minimo[c]);
                ++p.lidas;
                --quantas;
                return true;
            });
            if (p.lidas < fim) // the rows ended early
                quantas = 0, p.lidas = linhas_;
            if (p.lidas >= linhas_)
                fixarLarguras(p);
            continue;
        }
        // The pages: as many rows as fit below the column titles, at least one.
        fonte_(p.lidas, fim, [&](const QStringList& valores) {
            const double h = m.alturaLinha(def_, valores);
            // The second condition keeps a row taller than the body from leaving an empty page
            // behind it: it stays on the page it opens. With a body of 700, titles of 20 and rows
            // of 30, 22 rows reach 680 and the 23rd starts a new page.
            if (p.y + h > m.alturaCorpo && p.y > m.alturaTitulos) {
                p.inicios.push_back(p.lidas);
                p.y = m.alturaTitulos;
            }
            p.y += h;
            ++p.lidas;
            --quantas;
            // Checked after the row is counted, so the row that opened the next page is already
            // placed there and a later call resumes with the one after it.
            return pagina <= 0 || int(p.inicios.size()) <= pagina;
        });
        // Tells a stop asked for by this method from a source that ran out of rows; only the
        // second is taken as the end of the list.
        const bool parou = pagina > 0 && int(p.inicios.size()) > pagina;
        if (p.lidas < fim && !parou)
            p.lidas = linhas_;
        if (p.lidas >= linhas_) {
            if (linhas_ == 0)
                p.y += m.alturaVazio;
            p.paginas = int(p.inicios.size());
            p.paginaTotais = p.paginas;
            p.yTotais = p.y;
            // If the rows end at 650 and the totals need 80 in a body of 700, the totals move to a
            // further page, which has no entry in inicios.
            if (p.y + m.alturaTotais > m.alturaCorpo) { // the totals, kept together, on a page of their own
                p.paginaTotais = ++p.paginas;
                p.yTotais = 0;
            }
            p.pronto = true;
        }
    }
    return p.pronto;
}

const ListaRelatorio::Plano& ListaRelatorio::paginar(QPagedPaintDevice& d) const
{
    Plano& p = plano(d);
    avancar(p, INT_MAX, 0);
    return p;
}

// Meant to be called repeatedly, a slice of rows at a time, until it returns true. The minimum of
// 1 makes a call with 0 or less still move on.
bool ListaRelatorio::ContarPaginas(QPagedPaintDevice& d, int linhas) const { return avancar(plano(d), std::max(1, linhas), 0); }

bool ListaRelatorio::PaginaExiste(QPagedPaintDevice& d, int pagina) const
{
    Plano& p = plano(d);
    avancar(p, INT_MAX, std::max(1, pagina));
    // While the count is open, the page is taken to exist, because avancar stops early once a page
    // after it has begun.
    return pagina >= 1 && (!p.pronto || pagina <= p.paginas);
}

std::optional<int> ListaRelatorio::PaginasContadas(QPagedPaintDevice& d) const
{
    const Plano& p = plano(d);
    return p.pronto ? std::optional<int>(p.paginas) : std::nullopt;
}

int ListaRelatorio::Paginas(QPagedPaintDevice& d) const { return paginar(d).paginas; }

// Draws the header and moves the origin to the top of the body. The save here is undone by the
// restore in terminarPagina, so the two must be called in pairs, also for a page that returns
// early below because it has no rows.
void ListaRelatorio::comecarPagina(QPainter& pintor, const Plano& plano, int pagina) const
{
    const Medidas& m = *plano.m;
    const double pad = m.padding();
    pintor.save();
    plano.cabecalho->drawContents(&pintor);
    pintor.translate(0, m.alturaCabecalho);
    if (pagina > int(plano.inicios.size()))
        return;
    pintor.fillRect(QRectF(0, 0, m.area.width(), m.alturaTitulos), CorTitulos);
    pintor.setFont(m.titulo.fonte());
    pintor.setPen(Qt::white);
    for (qsizetype c = 0; c < def_.colunas.size(); ++c) {
        const QStringList& linhas = m.titulos[c];
        for (qsizetype l = 0; l < linhas.size(); ++l) {
            // drawText takes the left end of the baseline, so a right-aligned title has its
            // measured width subtracted, and the ascent is added to come down from the top of the
            // line.
            const double xt = def_.colunas[c].numero ? m.x[size_t(c)] + m.w[size_t(c)] - pad - m.titulo.largura(linhas[l])
                                                     : m.x[size_t(c)] + pad;
            pintor.drawText(QPointF(xt, pad + m.titulo.ascendente() + l * m.titulo.linha()), linhas[l]);
        }
    }
}

// Draws one row with its top at y and returns its bottom, which the caller passes as the top of
// the next. The cells are broken first, since the tallest of them sets the height of the whole
// row.
double ListaRelatorio::desenharLinha(QPainter& pintor, const Plano& plano, const QStringList& valores, double y) const
{
    const Medidas& m = *plano.m;
    const double pad = m.padding();
    int n = 1;
    QList<QStringList> celulas;
    for (qsizetype c = 0; c < def_.colunas.size(); ++c) {
        const QString texto = limpo(valores.value(c));
        celulas << (def_.colunas[c].numero ? QStringList{texto.trimmed()} : m.corpo.quebrar(texto, m.w[size_t(c)] - 2 * pad));
        n = std::max<int>(n, int(celulas.last().size()));
    }
    const double h = m.alturaDe(n);
    pintor.setFont(m.corpo.fonte());
    pintor.setPen(CorTexto);
    for (qsizetype c = 0; c < celulas.size(); ++c)
        for (qsizetype l = 0; l < celulas[c].size(); ++l) {
            const QString& t = celulas[c][l];
            const double xt = def_.colunas[c].numero ? m.x[size_t(c)] + m.w[size_t(c)] - pad - m.corpo.largura(t)
                                                     : m.x[size_t(c)] + pad;
            pintor.drawText(QPointF(xt, y + pad + m.corpo.ascendente() + l * m.corpo.linha()), t);
        }
    QPen borda(CorBordaCelula);
    borda.setWidthF(m.px);
    pintor.setPen(borda);
    pintor.drawLine(QPointF(0, y + h), QPointF(m.area.width(), y + h));
    // Starts at the second column; the left edge belongs to the outline terminarPagina draws
    // around the table.
    for (size_t c = 1; c < m.x.size(); ++c)
        pintor.drawLine(QPointF(m.x[c], y), QPointF(m.x[c], y + h));
    return y + h;
}

void ListaRelatorio::terminarPagina(QPainter& pintor, QPagedPaintDevice& d, const Plano& plano, int pagina, double y) const
{
    const Medidas& m = *plano.m;
    if (pagina <= int(plano.inicios.size())) {
        if (linhas_ == 0 && pagina == 1) {
            pintor.setFont(m.vazio.fonte());
            pintor.setPen(CorVazio);
            pintor.drawText(QPointF(0, y + 6 * m.px + m.vazio.ascendente()), textoVazio());
        }
        QPen contorno(CorBordaTabela);
        contorno.setWidthF(m.px);
        pintor.setPen(contorno);
        pintor.setBrush(Qt::NoBrush);
        // A row taller than the body would carry y past it, so the outline is cut at the body's
        // height.
        pintor.drawRect(QRectF(0, 0, m.area.width(), std::min(y, m.alturaCorpo)));
    }
    if (pagina == plano.paginaTotais) {
        double yt = plano.yTotais + 10 * m.px;
        pintor.setFont(m.secao.fonte());
        pintor.setPen(CorTitulos);
        pintor.drawText(QPointF(0, yt + m.secao.ascendente()), QStringLiteral("Totais"));
        yt += m.secao.linha() + 4 * m.px;
        for (const TotalLista& t : def_.totais) {
            const Letra& l = t.destaque ? m.destaque : m.corpo;
            pintor.setFont(l.fonte());
            const double base = yt + 2 * m.px + l.ascendente();
            pintor.setPen(CorRotulo);
            pintor.drawText(QPointF(6 * m.px, base), t.rotulo);
            pintor.setPen(CorTexto);
            const QString valor = valorTotal(t);
            pintor.drawText(QPointF(m.larguraRotulo + m.larguraValor - 6 * m.px - l.largura(valor), base), valor);
            yt += m.corpo.linha() + 4 * m.px;
        }
    }
    // Back to page coordinates, which the footer needs because it is placed from the bottom of the
    // whole area.
    pintor.restore();
    if (!plano.pronto)
        return; // the footer shows the page count, not known yet

    const auto rodape = DocumentoHtml(moldura_.rodape(pagina, plano.paginas), &d, m.area.width());
    pintor.save();
    pintor.translate(0, m.area.height() - rodape->size().height());
    rodape->drawContents(&pintor);
    pintor.restore();
}

void ListaRelatorio::Desenhar(QPagedPaintDevice& d, const std::function<void(int, int)>& andamento) const
{
    // The comma finishes the layout first and only then copies the pointer. The copy keeps this
    // layout alive if a callback leads to another one being stored meanwhile.
    const std::shared_ptr<const Plano> plano = (paginar(d), plano_);
    const Plano& p = *plano;
    QPainter pintor(&d);
    // One reading of the rows: a page ends where the next one's first row comes.
    int pagina = 1, i = 0;
    double y = p.m->alturaTitulos;
    auto terminar = [&] {
        terminarPagina(pintor, d, p, pagina, y);
        if (andamento)
            andamento(pagina, p.paginas);
    };
    comecarPagina(pintor, p, pagina);
    fonte_(0, linhas_, [&](const QStringList& valores) {
        // Pages count from 1 and inicios from 0, so inicios[pagina] is the first row of the next
        // page. With {0, 40}, page 1 is closed when i reaches 40. The page has to be finished
        // before newPage, after which nothing more can be painted on it.
        if (pagina < int(p.inicios.size()) && i >= p.inicios[size_t(pagina)]) {
            terminar();
            d.newPage();
            comecarPagina(pintor, p, ++pagina);
            y = p.m->alturaTitulos;
        }
        y = desenharLinha(pintor, p, valores, y);
        ++i;
        return true;
    });
    terminar();
    while (pagina < p.paginas) { // a page of totals
        d.newPage();
        comecarPagina(pintor, p, ++pagina);
        y = 0;
        terminar();
    }
}

void ListaRelatorio::DesenharPagina(QPagedPaintDevice& d, int pagina, QPainter& pintor) const
{
    // Laid out only as far as the page (the rest of the count may go on afterwards).
    avancar(plano(d), INT_MAX, pagina);
    const std::shared_ptr<const Plano> guardado = plano_;
    const Plano& p = *guardado;
    if (pagina < 1 || (p.pronto && pagina > p.paginas))
        return;
    comecarPagina(pintor, p, pagina);
    double y = 0;
    if (pagina <= int(p.inicios.size())) {
        y = p.m->alturaTitulos;
        const int inicio = p.inicios[size_t(pagina - 1)];
        // avancar has gone on until the next page start is known or the list has ended, so linhas_
        // is used only for the last page that has rows.
        const int fim = pagina < int(p.inicios.size()) ? p.inicios[size_t(pagina)] : linhas_;
        fonte_(inicio, fim, [&](const QStringList& valores) {
            y = desenharLinha(pintor, p, valores, y);
            return true;
        });
    }
    terminarPagina(pintor, d, p, pagina, y);
}

// Returns the first page from aPartirDe on that shows the text, ignoring case, or 0. Texts with a
// known place are tried before the rows. Cells are compared whole, so a match may run over a line
// break of the drawn cell.
int ListaRelatorio::PaginaDoTexto(QPagedPaintDevice& d, const QString& texto, int aPartirDe) const
{
    if (texto.isEmpty())
        return 0;
    const std::shared_ptr<const Plano> plano = (paginar(d), plano_);
    aPartirDe = std::max(1, aPartirDe);
    if (aPartirDe > plano->paginas)
        return 0;
    auto tem = [&texto](const QString& s) { return s.contains(texto, Qt::CaseInsensitive); };
    // The header stands on each page, so the page the search starts from is already the answer;
    // column titles do the same for pages with rows.
    if (tem(plano->textoCabecalho))
        return aPartirDe;
    int achada = INT_MAX;
    const int comLinhas = int(plano->inicios.size());
    for (const ColunaLista& c : def_.colunas)
        if (tem(c.titulo) && aPartirDe <= comLinhas)
            return aPartirDe;
    bool nosTotais = tem(QStringLiteral("Totais"));
    for (const TotalLista& t : def_.totais)
        nosTotais = nosTotais || tem(t.rotulo) || tem(valorTotal(t));
    if (nosTotais)
        achada = plano->paginaTotais;
    if (linhas_ == 0 && tem(textoVazio()))
        achada = std::min(achada, 1);
    if (aPartirDe <= comLinhas) {
        int pagina = aPartirDe;
        int i = plano->inicios[size_t(aPartirDe - 1)];
        fonte_(i, linhas_, [&](const QStringList& valores) {
            while (pagina < comLinhas && i >= plano->inicios[size_t(pagina)])
                ++pagina;
            // A match already found in the totals limits the reading: rows on that page or later
            // cannot give an earlier one.
            if (pagina >= achada)
                return false;
            for (const QString& v : valores)
                if (tem(limpo(v))) {
                    achada = pagina;
                    return false;
                }
            ++i;
            return true;
        });
    }
    return achada >= aPartirDe && achada != INT_MAX ? achada : 0;
}

// Hands the document over in slices, so a long list is not held in memory as one string. It begins
// with the table and ends by closing body and html, so the caller has to write the opening part
// first.
void ListaRelatorio::EscreverHtml(const std::function<void(QStringView)>& parte) const
{
    QString s = QStringLiteral("\n<table class=\"lista\" width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n  <thead><tr>");
    for (const ColunaLista& c : def_.colunas) {
        s += c.numero ? QStringLiteral("<th class=\"num\"") : QStringLiteral("<th align=\"left\"");
        if (c.largura > 0)
            s += QStringLiteral(" width=\"%1%\"").arg(qRound(c.largura * 100));
        s += QLatin1Char('>') + c.titulo.toHtmlEscaped() + QStringLiteral("</th>");
    }
    s += QStringLiteral("</tr></thead>\n");
    constexpr qsizetype Fatia = 1 << 20;
    // Room beyond the slice limit, because a slice is checked only after a whole row is added and
    // so ends somewhat over it.
    s.reserve(Fatia + (64 << 10));
    std::vector<bool> numeros;
    for (const ColunaLista& c : def_.colunas)
        numeros.push_back(c.numero);
    fonte_(0, linhas_, [&](const QStringList& valores) {
        s += QLatin1StringView("  <tr>");
        // Goes by the columns, not the values: a short row gets empty cells and surplus values are
        // left out, which keeps the table regular.
        for (size_t c = 0; c < numeros.size(); ++c) {
            s += numeros[c] ? QLatin1StringView("<td class=\"num\">") : QLatin1StringView("<td>");
            if (qsizetype(c) < valores.size())
                anexarEscapado(s, valores[qsizetype(c)]);
            s += QLatin1StringView("</td>");
        }
        s += QLatin1StringView("</tr>\n");
        if (s.size() >= Fatia) {
            // The view points into s, which is emptied and filled again right after, so the
            // receiver has to use or copy it before returning.
            parte(s);
            s.resize(0); // the capacity kept for the next slice
        }
        return true;
    });
    s += QStringLiteral("</table>\n");
    if (linhas_ == 0)
        s += QStringLiteral("<p class=\"vazio\">") + textoVazio().toHtmlEscaped() + QStringLiteral("</p>\n");
    s += QStringLiteral("<h2>Totais</h2>\n<table class=\"totais\" cellspacing=\"0\">\n");
    for (const TotalLista& t : def_.totais) {
        const QString destaque = t.destaque ? QStringLiteral(" destaque") : QString();
        // One arg call with all three texts replaces them together, so a label that itself
        // contains something like %3 is left as it is.
        s += QStringLiteral("  <tr><td class=\"rotulo%1\">%2</td><td class=\"num%1\">%3</td></tr>\n")
                 .arg(destaque, t.rotulo.toHtmlEscaped(), valorTotal(t).toHtmlEscaped());
    }
    s += QStringLiteral("</table>\n</body></html>\n");
    parte(s);
}
