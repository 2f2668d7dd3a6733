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

std::unique_ptr<QTextDocument> documento(const QString& html, QPaintDevice* dispositivo, double largura)
{
    auto d = std::make_unique<QTextDocument>();
    if (dispositivo)
        d->documentLayout()->setPaintDevice(dispositivo);
    d->setDefaultFont(fontePadrao());
    d->setDocumentMargin(0);
    d->setHtml(html);
    if (largura > 0)
        d->setTextWidth(largura);
    return d;
}

QString mensagemGravacao(const QString& arquivo)
{
    return QStringLiteral("Não foi possível gravar o arquivo %1").arg(arquivo);
}

} // namespace

struct DocumentoRelatorio::Paginacao {
    std::unique_ptr<QTextDocument> cabecalho, corpo;
    QRectF area;         ///< printable area in device pixels, from (0, 0)
    double alturaCabecalho = 0, alturaRodape = 0, alturaCorpo = 0;
    int paginas = 1;
};

DocumentoRelatorio::DocumentoRelatorio(QString titulo, RelatorioRenderizado renderizado)
    : titulo_(std::move(titulo)), r_(std::move(renderizado))
{
}

DocumentoRelatorio::Paginacao DocumentoRelatorio::paginar(QPagedPaintDevice& d) const
{
    Paginacao p;
    const QRect area = d.pageLayout().paintRectPixels(d.logicalDpiX());
    p.area = QRectF(0, 0, area.width(), area.height());
    const double espaco = EspacoMm / 25.4 * d.logicalDpiY();
    p.cabecalho = documento(r_.cabecalho, &d, p.area.width());
    p.alturaCabecalho = p.cabecalho->size().height() + espaco;
    // The footer's height is taken with the widest page numbers it will show.
    p.alturaRodape = documento(r_.rodape(9999, 9999), &d, p.area.width())->size().height() + espaco;
    p.alturaCorpo = std::max(1.0, p.area.height() - p.alturaCabecalho - p.alturaRodape);
    p.corpo = documento(r_.corpo, &d, 0);
    p.corpo->setPageSize(QSizeF(p.area.width(), p.alturaCorpo));
    p.paginas = std::max(1, p.corpo->pageCount());
    return p;
}

int DocumentoRelatorio::Paginas(QPagedPaintDevice& d) const { return paginar(d).paginas; }

void DocumentoRelatorio::Desenhar(QPagedPaintDevice& d) const
{
    const Paginacao p = paginar(d);
    QPainter pintor(&d);
    for (int i = 0; i < p.paginas; ++i) {
        if (i > 0)
            d.newPage();
        p.cabecalho->drawContents(&pintor);
        pintor.save();
        pintor.translate(0, p.alturaCabecalho);
        const QRectF pagina(0, i * p.alturaCorpo, p.area.width(), p.alturaCorpo);
        pintor.setClipRect(QRectF(0, 0, p.area.width(), p.alturaCorpo));
        pintor.translate(0, -pagina.top());
        QAbstractTextDocumentLayout::PaintContext contexto;
        contexto.clip = pagina;
        p.corpo->documentLayout()->draw(&pintor, contexto);
        pintor.restore();
        const auto rodape = documento(r_.rodape(i + 1, p.paginas), &d, p.area.width());
        pintor.save();
        pintor.translate(0, p.area.height() - rodape->size().height());
        rodape->drawContents(&pintor);
        pintor.restore();
    }
}

int DocumentoRelatorio::PaginaDoTexto(QPagedPaintDevice& d, const QString& texto, int aPartirDe) const
{
    if (texto.isEmpty())
        return 0;
    const Paginacao p = paginar(d);
    QTextCursor c(p.corpo.get());
    while (!(c = p.corpo->find(texto, c)).isNull()) {
        const QRectF bloco = p.corpo->documentLayout()->blockBoundingRect(c.block());
        const QTextLine linha = c.block().layout()->lineForTextPosition(c.positionInBlock());
        const double y = bloco.top() + (linha.isValid() ? linha.y() : 0);
        const int pagina = int(y / p.alturaCorpo) + 1;
        if (pagina >= aPartirDe)
            return pagina;
    }
    return 0;
}

QString DocumentoRelatorio::Html() const
{
    QString html = r_.corpo;
    static const QRegularExpression corpo(QStringLiteral("<body[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = corpo.match(html);
    const int pos = m.hasMatch() ? int(m.capturedEnd()) : 0;
    html.insert(pos, r_.cabecalho);
    return html;
}

std::unique_ptr<QTextDocument> DocumentoRelatorio::Cabecalho() const { return documento(r_.cabecalho, nullptr, 0); }
std::unique_ptr<QTextDocument> DocumentoRelatorio::Corpo() const { return documento(r_.corpo, nullptr, 0); }

void PrepararPagina(QPagedPaintDevice& d)
{
    d.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                QMarginsF(MargemMm, MargemMm, MargemMm, MargemMm), QPageLayout::Millimeter));
}

bool ExportarPdf(const DocumentoRelatorio& documento, const QString& arquivo, QString& erro)
{
    // Written beside the target and renamed, so a failed export never leaves half a file.
    QSaveFile saida(arquivo);
    if (!saida.open(QIODevice::WriteOnly)) {
        erro = mensagemGravacao(arquivo);
        return false;
    }
    {
        QPdfWriter pdf(&saida);
        pdf.setResolution(300);
        pdf.setTitle(documento.titulo());
        pdf.setCreator(QStringLiteral("Medirix"));
        PrepararPagina(pdf);
        documento.Desenhar(pdf);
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
    if (!saida.open(QIODevice::WriteOnly) || saida.write(documento.Html().toUtf8()) < 0 || !saida.commit()) {
        erro = mensagemGravacao(arquivo);
        return false;
    }
    return true;
}
