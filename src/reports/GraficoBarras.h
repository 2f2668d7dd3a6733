#pragma once
// Bar charts drawn with Qt Charts into a painter, the same drawing for a window page, the report preview, the
// PDF and the HTML export (as a PNG picture). It draws on any paint device, headless included, but a chart is a
// graphics widget: drawing needs a QApplication (the program, the tests and medirix-cli's report commands make
// one); without one nothing is drawn.

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

class QImage;
class QPainter;
class QSize;

/// One series of bars: a value per category, drawn in one colour.
struct SerieGrafico {
    QString nome;
    QColor cor;
    QList<double> valores; ///< one per category of the panel
    QList<double> abscissas = {}; ///< scatter panels: the x of each value (same order)
};

/// How a panel draws its series: bars side by side (with their values over them), bars stacked in each
/// category, or a line per series through its values (a NaN value leaves that category out of the line).
enum class FormaPainel { Barras, Empilhadas, Linhas };

/// One plot with its own scale: categories along the bottom, the series side by side in each category.
struct PainelGrafico {
    QString titulo;
    QStringList categorias;
    QList<SerieGrafico> series;
    int decimais = 0; ///< decimals of the values written over the bars
    FormaPainel forma = FormaPainel::Barras;
    /// Lines: where each category stands along the bottom (a date as its day, say); empty: evenly, in order.
    /// A few of the categories are written under the axis.
    QList<double> posicoes = {};
    /// Drawn as points (abscissa, value) on equal scales from 0, with the diagonal where the two are equal
    /// (estimates against actuals), instead of bars.
    bool dispersao = false;
};

/// A chart: its title and one or more panels side by side.
struct Grafico {
    QString titulo;
    QList<PainelGrafico> paineis;
    bool vazio() const { return paineis.isEmpty(); }
};

/// The colours of the series, in order (the first series of every chart is drawn in the first colour).
const QList<QColor>& CoresSeries();
/// The highest value of the scale of a panel (of the stacks, for stacked bars; of both axes in a scatter panel): the highest value rounded up to a round number (1 without values
/// above 0). Bars stand on 0 and their height is value / top of the scale.
double TopoEscala(const PainelGrafico& painel);
/// The plotting area of panel `indice` of the chart drawn in `area` (where the bars stand: 0 at its bottom, the
/// top of the scale at its top): the plot area of that panel's QChart, in the painter's coordinates.
QRectF AreaBarras(const Grafico& grafico, const QRectF& area, int indice);
/// One text of a drawn chart and where it stands.
struct TextoGrafico {
    QString texto;
    QRectF caixa;
};
/// Every text the chart drawn at that size shows: titles, legend, axis and category labels (as shown, cut short
/// when the axis cuts them, lines joined by blanks) and the values over the bars.
QList<TextoGrafico> TextosGrafico(const Grafico& grafico, const QSize& tamanho);
/// Draws the chart in `area` of the painter.
void DesenharGrafico(QPainter& pintor, const QRectF& area, const Grafico& grafico);
/// The chart drawn on a white picture of that size.
QImage ImagemGrafico(const Grafico& grafico, const QSize& tamanho);
/// The chart as an HTML picture (a PNG inside a data: address) of `largura` x `altura` pixels, drawn at twice
/// that size for print; with `comValores`, followed by a table of the numbers it shows.
QString HtmlGrafico(const Grafico& grafico, int largura = 620, int altura = 280, bool comValores = false);
