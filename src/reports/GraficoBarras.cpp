#include "GraficoBarras.h"

#include "Utilitarios.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRectF>

#include <algorithm>
#include <cmath>

namespace {

constexpr int Divisoes = 4;
constexpr double MargemTitulo = 26;
constexpr double MargemLegenda = 22;
constexpr double MargemEixo = 40; // least room for the scale's numbers
constexpr double MargemCategorias = 34;
constexpr double MargemTopo = 18; // room for the value over the highest bar

QString numero(double v, int decimais)
{
    return FormatarExibicao(QStringLiteral("%.") + QString::number(decimais) + QLatin1Char('n'), v).trimmed();
}

// The value over a bar: large values without decimals, so that the number stays about as wide as its bar.
QString numeroBarra(double v, int decimais) { return numero(v, std::abs(v) >= 10000 ? 0 : decimais); }

// The numbers of the scale: whole numbers from 4 up, two decimals below.
QString numeroEscala(double v, double topo) { return numero(v, topo < Divisoes ? 2 : 0); }

QFont fonte(double pontos, bool negrito = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(std::max(8, int(pontos)));
    f.setBold(negrito);
    return f;
}

// The chart's own sizes grow with the area, so that a picture drawn at twice the size for print looks the same.
double escala(const QRectF& area) { return std::clamp(area.height() / 250.0, 0.6, 4.0); }

QRectF areaPaineis(const Grafico& g, const QRectF& area)
{
    const double e = escala(area);
    return area.adjusted(0, g.titulo.isEmpty() ? 4 * e : MargemTitulo * e, 0, -MargemLegenda * e);
}

void desenharPainel(QPainter& p, const PainelGrafico& painel, const QRectF& caixa, const QRectF& barras, double e)
{
    const double topo = TopoEscala(painel);
    p.setFont(fonte(11 * e, true));
    p.setPen(QColor(0x1f, 0x3a, 0x5f));
    p.drawText(QRectF(caixa.left(), caixa.top(), caixa.width(), 18 * e), Qt::AlignCenter, painel.titulo);
    // Scale: lines and numbers.
    p.setFont(fonte(9 * e));
    for (int i = 0; i <= Divisoes; ++i) {
        const double y = barras.bottom() - barras.height() * i / Divisoes;
        p.setPen(QPen(i == 0 ? QColor(0x55, 0x55, 0x55) : QColor(0xdd, 0xdd, 0xdd), std::max(1.0, e)));
        p.drawLine(QPointF(barras.left(), y), QPointF(barras.right(), y));
        p.setPen(QColor(0x44, 0x44, 0x44));
        p.drawText(QRectF(caixa.left(), y - 8 * e, barras.left() - caixa.left() - 4 * e, 16 * e),
                   Qt::AlignRight | Qt::AlignVCenter, numeroEscala(topo * i / Divisoes, topo));
    }
    const int categorias = int(painel.categorias.size());
    const int series = std::max<int>(1, int(painel.series.size()));
    if (categorias == 0)
        return;
    const double faixa = barras.width() / categorias;
    const double largura = std::max(1.0, std::floor(faixa * 0.7 / series));
    for (int c = 0; c < categorias; ++c) {
        const double inicio = barras.left() + faixa * c + (faixa - largura * series) / 2;
        for (int s = 0; s < painel.series.size(); ++s) {
            const SerieGrafico& serie = painel.series.at(s);
            const double v = std::max(0.0, serie.valores.value(c));
            const double altura = std::round(barras.height() * v / topo);
            // Whole pixels and no smoothing: the bar is exactly its colour, its height exactly in proportion.
            const QRectF barra(std::round(inicio + largura * s), std::round(barras.bottom()) - altura, largura, altura);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.fillRect(barra, serie.cor);
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(QColor(0x33, 0x33, 0x33));
            p.setFont(fonte(8 * e));
            p.drawText(QRectF(barra.center().x() - faixa / 2, barra.top() - 15 * e, faixa, 14 * e), Qt::AlignCenter,
                       numeroBarra(serie.valores.value(c), painel.decimais));
        }
        p.setFont(fonte(9 * e));
        p.setPen(QColor(0x22, 0x22, 0x22));
        p.drawText(QRectF(barras.left() + faixa * c, barras.bottom() + 3 * e, faixa, MargemCategorias * e - 4 * e),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, painel.categorias.at(c));
    }
}

QString htmlValores(const Grafico& g)
{
    QString h;
    for (const PainelGrafico& painel : g.paineis) {
        h += QStringLiteral("<table class=\"lista\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><thead><tr>"
                            "<th align=\"left\">%1</th>").arg(painel.titulo.toHtmlEscaped());
        for (const SerieGrafico& s : painel.series)
            h += QStringLiteral("<th class=\"num\">%1</th>").arg(s.nome.toHtmlEscaped());
        h += QStringLiteral("</tr></thead>");
        for (int c = 0; c < painel.categorias.size(); ++c) {
            h += QStringLiteral("<tr><td>%1</td>").arg(painel.categorias.at(c).toHtmlEscaped());
            for (const SerieGrafico& s : painel.series)
                h += QStringLiteral("<td class=\"num\">%1</td>").arg(numero(s.valores.value(c), painel.decimais));
            h += QStringLiteral("</tr>");
        }
        h += QStringLiteral("</table>");
    }
    return h;
}

} // namespace

const QList<QColor>& CoresSeries()
{
    static const QList<QColor> cores{QColor(0x1f, 0x5f, 0xa8), QColor(0xe0, 0x7b, 0x39), QColor(0x3a, 0x9a, 0x5b)};
    return cores;
}

double TopoEscala(const PainelGrafico& painel)
{
    double maior = 0;
    for (const SerieGrafico& s : painel.series)
        for (double v : s.valores)
            maior = std::max(maior, v);
    if (maior <= 0)
        return 1;
    // 1, 2, 2.5 or 5 times a power of ten, at or above the highest value.
    const double potencia = std::pow(10.0, std::floor(std::log10(maior)));
    for (double passo : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (passo * potencia >= maior * (1 - 1e-12))
            return passo * potencia;
    return 10 * potencia;
}

QRectF AreaBarras(const Grafico& g, const QRectF& area, int indice)
{
    const double e = escala(area);
    const QRectF r = areaPaineis(g, area);
    const int n = std::max<int>(1, int(g.paineis.size()));
    const double largura = r.width() / n;
    const QRectF caixa(r.left() + largura * indice, r.top(), largura, r.height());
    // Room for the widest number of the scale.
    const double topo = indice < g.paineis.size() ? TopoEscala(g.paineis.at(indice)) : 1;
    const double eixo = std::max(MargemEixo * e, QFontMetricsF(fonte(9 * e)).horizontalAdvance(numeroEscala(topo, topo)) + 10 * e);
    return QRectF(std::round(caixa.left() + eixo), std::round(caixa.top() + (18 + MargemTopo) * e),
                  std::floor(caixa.width() - eixo - 10 * e),
                  std::floor(caixa.height() - (18 + MargemTopo + MargemCategorias) * e));
}

void DesenharGrafico(QPainter& p, const QRectF& area, const Grafico& g)
{
    p.save();
    const double e = escala(area);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    if (!g.titulo.isEmpty()) {
        p.setFont(fonte(13 * e, true));
        p.setPen(QColor(0x1a, 0x1a, 0x1a));
        p.drawText(QRectF(area.left(), area.top(), area.width(), MargemTitulo * e), Qt::AlignCenter, g.titulo);
    }
    const QRectF r = areaPaineis(g, area);
    const int n = std::max<int>(1, int(g.paineis.size()));
    for (int i = 0; i < g.paineis.size(); ++i)
        desenharPainel(p, g.paineis.at(i), QRectF(r.left() + r.width() / n * i, r.top(), r.width() / n, r.height()),
                       AreaBarras(g, area, i), e);
    // Legend: the series of the first panel (every panel uses the same colours in the same order).
    QStringList nomes;
    QList<QColor> cores;
    for (const PainelGrafico& painel : g.paineis)
        for (const SerieGrafico& s : painel.series)
            if (!nomes.contains(s.nome)) {
                nomes << s.nome;
                cores << s.cor;
            }
    p.setFont(fonte(9 * e));
    const QFontMetricsF medida(p.font());
    double largura = 0;
    for (const QString& nome : nomes)
        largura += 16 * e + medida.horizontalAdvance(nome) + 18 * e;
    double x = area.center().x() - largura / 2;
    const double y = area.bottom() - MargemLegenda * e + 5 * e;
    for (int i = 0; i < nomes.size(); ++i) {
        p.fillRect(QRectF(x, y + 2 * e, 11 * e, 11 * e), cores.at(i).lighter(115));
        p.setPen(QColor(0x22, 0x22, 0x22));
        p.drawText(QPointF(x + 16 * e, y + 12 * e), nomes.at(i));
        x += 16 * e + medida.horizontalAdvance(nomes.at(i)) + 18 * e;
    }
    p.restore();
}

QImage ImagemGrafico(const Grafico& g, const QSize& tamanho)
{
    QImage imagem(tamanho, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    DesenharGrafico(p, QRectF(QPointF(0, 0), QSizeF(tamanho)), g);
    p.end();
    return imagem;
}

QString HtmlGrafico(const Grafico& g, int largura, int altura, bool comValores)
{
    if (g.vazio())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ImagemGrafico(g, QSize(2 * largura, 2 * altura)).save(&buffer, "PNG");
    QString h = QStringLiteral("<p><img src=\"data:image/png;base64,%1\" width=\"%2\" height=\"%3\" alt=\"%4\"/></p>")
                    .arg(QString::fromLatin1(png.toBase64()))
                    .arg(largura)
                    .arg(altura)
                    .arg(g.titulo.toHtmlEscaped());
    if (comValores)
        h += htmlValores(g);
    return h;
}
