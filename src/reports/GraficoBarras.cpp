#include "GraficoBarras.h"

#include "Utilitarios.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QRectF>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChartView> // QChart, the graphics scene it is drawn in and its text items
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QStackedBarSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

constexpr double AlturaTitulo = 24;
constexpr double LarguraBarras = 0.7; ///< the share of a category the bars of its series take together
constexpr int PixelsValores = 9, PixelsValoresMinimo = 6;
constexpr int MaisSeriesNaLegenda = 12;
constexpr int RotulosLinhas = 8; ///< the most category labels under a line panel

// Where category `c` stands along the bottom of a panel.
double posicao(const PainelGrafico& painel, int c)
{
    return c < painel.posicoes.size() ? painel.posicoes.at(c) : c;
}

QString numero(double v, int decimais)
{
    return FormatarExibicao(QStringLiteral("%.") + QString::number(decimais) + QLatin1Char('n'), v).trimmed();
}

QFont fonte(int pixels, bool negrito = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(negrito);
    return f;
}

// The numbers of the chart as FormatarExibicao writes them: thousands points and the decimal comma.
QLocale localNumeros()
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

// The decimals of a panel's values over the bars: large values without decimals, so that the number stays about
// as wide as its bar.
int decimaisBarras(const PainelGrafico& painel)
{
    return TopoEscala(painel) > 10000 ? 0 : painel.decimais;
}

// The divisions of the scale, so that each step is a round number: 5 for a top of 2.5 or 5 times a power of ten
// (steps of 0.5 or 1), 4 for 1 or 2 times (steps of 0.25 or 0.5).
int divisoes(double topo)
{
    const double mantissa = topo / std::pow(10.0, std::floor(std::log10(topo)));
    return std::abs(mantissa - 2.5) < 1e-9 || std::abs(mantissa - 5) < 1e-9 ? 5 : 4;
}

// The decimals that write every step of the scale exactly (0 to 4).
int decimaisEscala(double topo)
{
    const double passo = topo / divisoes(topo);
    int d = 0;
    while (d < 4 && std::abs(passo * std::pow(10.0, d) - std::round(passo * std::pow(10.0, d))) > 1e-6)
        ++d;
    return d;
}

QValueAxis* eixoValores(double topo)
{
    auto* escala = new QValueAxis;
    escala->setRange(0, topo);
    escala->setTickCount(divisoes(topo) + 1);
    escala->setLabelFormat(QStringLiteral("%.") + QString::number(decimaisEscala(topo)) + QLatin1Char('f'));
    escala->setLabelsFont(fonte(9));
    return escala;
}

// A scatter panel: each series as points, the diagonal as a thin grey line left out of the legend.
void seriesDispersao(QChart* chart, const PainelGrafico& painel)
{
    const double topo = TopoEscala(painel);
    auto* x = eixoValores(topo);
    auto* y = eixoValores(topo);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    auto* diagonal = new QLineSeries;
    diagonal->append(0, 0);
    diagonal->append(topo, topo);
    diagonal->setPen(QPen(QColor(0x88, 0x88, 0x88), 1, Qt::DashLine));
    chart->addSeries(diagonal);
    diagonal->attachAxis(x);
    diagonal->attachAxis(y);
    for (const SerieGrafico& s : painel.series) {
        auto* pontos = new QScatterSeries;
        pontos->setName(s.nome);
        pontos->setColor(s.cor);
        pontos->setBorderColor(s.cor);
        pontos->setMarkerSize(9);
        for (int i = 0; i < s.valores.size() && i < s.abscissas.size(); ++i)
            pontos->append(s.abscissas.at(i), s.valores.at(i));
        chart->addSeries(pontos);
        pontos->attachAxis(x);
        pontos->attachAxis(y);
    }
    chart->legend()->markers(diagonal).value(0)->setVisible(false);
}

QChart* novoPainel(const PainelGrafico& painel)
{
    auto* chart = new QChart;
    chart->setTheme(QChart::ChartThemeLight);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setDropShadowEnabled(false);
    chart->setBackgroundRoundness(0);
    chart->setBackgroundBrush(Qt::white);
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->setLocalizeNumbers(true);
    chart->setLocale(localNumeros());
    chart->setTitle(painel.titulo);
    chart->setTitleFont(fonte(11, true));
    chart->setTitleBrush(QColor(0x1f, 0x3a, 0x5f));
    if (painel.dispersao) {
        seriesDispersao(chart, painel);
        chart->legend()->setAlignment(Qt::AlignBottom);
        chart->legend()->setFont(fonte(9));
        return chart;
    }

    QList<QAbstractSeries*> desenhadas;
    QAbstractBarSeries* series = nullptr;
    if (painel.forma == FormaPainel::Linhas) {
        for (const SerieGrafico& s : painel.series) {
            auto* linha = new QLineSeries;
            linha->setName(s.nome);
            linha->setPen(QPen(s.cor, 2));
            linha->setPointsVisible(true);
            for (int c = 0; c < painel.categorias.size(); ++c)
                if (!std::isnan(s.valores.value(c, std::nan(""))))
                    linha->append(posicao(painel, c), std::max(0.0, s.valores.value(c)));
            desenhadas << linha;
        }
    } else {
        series = painel.forma == FormaPainel::Empilhadas ? static_cast<QAbstractBarSeries*>(new QStackedBarSeries)
                                                          : new QBarSeries;
        desenhadas << series;
    }
    for (const SerieGrafico& s : series ? painel.series : QList<SerieGrafico>()) {
        auto* conjunto = new QBarSet(s.nome);
        // Each bar carries the value written over it (rounded to the decimals shown).
        for (int c = 0; c < painel.categorias.size(); ++c)
            *conjunto << std::max(0.0, Arredondar(s.valores.value(c), decimaisBarras(painel)));
        conjunto->setColor(s.cor);
        conjunto->setBorderColor(s.cor);
        conjunto->setLabelColor(QColor(0x33, 0x33, 0x33));
        conjunto->setLabelFont(fonte(9));
        series->append(conjunto);
    }
    if (series) {
        series->setBarWidth(LarguraBarras);
        // The values over the bars are written by the scene (ValoresSobreBarras): every value of a panel with the
        // same decimals, never two of them on top of each other.
        series->setLabelsVisible(false);
    }
    for (QAbstractSeries* d : desenhadas)
        chart->addSeries(d);

    QAbstractAxis* categorias = nullptr;
    if (painel.forma == FormaPainel::Linhas) {
        // Lines stand on a continuous axis: a point where its category stands, a label at a few of them.
        auto* eixo = new QCategoryAxis;
        eixo->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        const int n = int(painel.categorias.size());
        const double primeiro = n ? posicao(painel, 0) : 0, ultimo = n ? posicao(painel, n - 1) : 1;
        const double margem = std::max(1.0, (ultimo - primeiro) * 0.04);
        eixo->setRange(primeiro - margem, ultimo + margem);
        const int passo = std::max(1, (n + RotulosLinhas - 1) / RotulosLinhas);
        for (int c = 0; c < n; c += passo)
            eixo->append(painel.categorias.at(c), posicao(painel, c));
        categorias = eixo;
    } else {
        auto* eixo = new QBarCategoryAxis;
        eixo->append(painel.categorias);
        categorias = eixo;
    }
    categorias->setLabelsFont(fonte(9));
    categorias->setGridLineVisible(false);
    chart->addAxis(categorias, Qt::AlignBottom);
    for (QAbstractSeries* d : desenhadas)
        d->attachAxis(categorias);

    auto* escala = eixoValores(TopoEscala(painel));
    chart->addAxis(escala, Qt::AlignLeft);
    for (QAbstractSeries* d : desenhadas)
        d->attachAxis(escala);

    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setFont(fonte(9));
    // A legend of more series than it can show legibly is left out; the values table names them.
    chart->legend()->setVisible(!painel.series.isEmpty() && painel.series.size() <= MaisSeriesNaLegenda);
    return chart;
}

// The least room of a panel before the chart is laid out larger and drawn scaled down (so that a small window
// page shows smaller letters rather than cut ones).
constexpr double LarguraMinimaPainel = 280;
constexpr double AlturaMinima = 220;

// The chart laid out in a scene: its title on top, then its panels side by side, each a QChart. The scene has the
// size of `area`, or a larger one of the same shape when `area` is too small for the panels; it is drawn scaled
// into `area`.
class Cena {
public:
    Cena(const Grafico& g, const QRectF& area) : area_(area)
    {
        const int n = std::max<int>(1, int(g.paineis.size()));
        fator_ = std::max({1.0, LarguraMinimaPainel * n / std::max(1.0, area.width()),
                           AlturaMinima / std::max(1.0, area.height())});
        const QSizeF tamanho = area.size() * fator_;
        cena_.setSceneRect(QRectF(QPointF(0, 0), tamanho));
        double topo = 0;
        if (!g.titulo.isEmpty()) {
            auto* titulo = cena_.addSimpleText(g.titulo, fonte(14, true));
            titulo->setBrush(QColor(0x1a, 0x1a, 0x1a));
            titulo->setPos((tamanho.width() - titulo->boundingRect().width()) / 2, 3);
            topo = AlturaTitulo;
        }
        const double largura = tamanho.width() / n;
        for (int i = 0; i < g.paineis.size(); ++i) {
            QChart* chart = novoPainel(g.paineis.at(i));
            cena_.addItem(chart);
            chart->setGeometry(QRectF(largura * i, topo, largura, std::max(1.0, tamanho.height() - topo)));
            // The chart lays itself out on the layout request it posted: now, not at the next turn of the loop.
            QCoreApplication::sendPostedEvents(chart, QEvent::LayoutRequest);
            quebrarCategorias(chart, g.paineis.at(i));
            escreverValores(chart, g.paineis.at(i));
            // The legend's squares a shade lighter than the bars: only a bar is drawn in exactly its series' colour.
            for (QLegendMarker* marca : chart->legend()->markers()) {
                const QColor cor = marca->brush().color().lighter(115);
                marca->setBrush(cor);
                marca->setPen(QPen(cor));
            }
            paineis_ << chart;
        }
    }

    /// Where the bars of panel `indice` stand, in the coordinates of `area`.
    QRectF barras(int indice) const
    {
        if (indice < 0 || indice >= paineis_.size())
            return {};
        const QRectF r = paineis_.at(indice)->mapRectToScene(paineis_.at(indice)->plotArea());
        return QRectF(area_.topLeft() + r.topLeft() / fator_, r.size() / fator_);
    }

    void desenhar(QPainter& p)
    {
        p.save();
        // Bars and lines on whole pixels, each bar exactly its colour; text smoothed.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        cena_.render(&p, area_, cena_.sceneRect(), Qt::IgnoreAspectRatio);
        p.restore();
    }

    /// Every text the drawing shows: titles, category labels (as shown, line breaks as blanks) and values.
    QList<TextoGrafico> textos() const
    {
        QList<TextoGrafico> t;
        for (QGraphicsItem* item : cena_.items(Qt::AscendingOrder)) {
            if (!item->isVisible())
                continue;
            const QRectF caixa = item->mapRectToScene(item->boundingRect());
            const QRectF naArea(area_.topLeft() + caixa.topLeft() / fator_, caixa.size() / fator_);
            if (auto* simples = dynamic_cast<QGraphicsSimpleTextItem*>(item))
                t.append({simples->text(), naArea});
            else if (auto* rico = dynamic_cast<QGraphicsTextItem*>(item))
                t.append({rico->toPlainText().replace(QChar::LineSeparator, QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' ')),
                          naArea});
        }
        return t;
    }

private:
    // A category label wider than its share of the axis goes on two or more lines at its blanks (the axis
    // would cut it short with "…" although the height has room).
    static void quebrarCategorias(QChart* chart, const PainelGrafico& painel)
    {
        auto* eixo = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).value(0));
        if (!eixo || painel.categorias.isEmpty())
            return;
        // The axis keeps a margin of its own around each label: wrap before it would cut. A word wider than that
        // takes a smaller font for the axis, down to a legible least.
        const double largura = chart->plotArea().width() / painel.categorias.size() * 0.75 - 4;
        int pixels = PixelsValores;
        for (; pixels > PixelsValoresMinimo; --pixels) {
            const QFontMetricsF m(fonte(pixels));
            bool cabe = true;
            for (const QString& categoria : painel.categorias)
                for (const QString& palavra : categoria.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    cabe = cabe && m.horizontalAdvance(palavra) <= largura;
            if (cabe)
                break;
        }
        bool mudou = pixels != PixelsValores;
        if (mudou)
            eixo->setLabelsFont(fonte(pixels));
        const QFontMetricsF medida(eixo->labelsFont());
        QStringList rotulos;
        for (const QString& categoria : painel.categorias) {
            if (medida.horizontalAdvance(categoria) <= largura) {
                rotulos << categoria.toHtmlEscaped();
                continue;
            }
            QStringList linhas;
            for (const QString& palavra : categoria.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                if (!linhas.isEmpty() && medida.horizontalAdvance(linhas.last() + QLatin1Char(' ') + palavra) <= largura)
                    linhas.last() += QLatin1Char(' ') + palavra;
                else
                    linhas << palavra;
            }
            for (QString& l : linhas)
                l = l.toHtmlEscaped();
            rotulos << linhas.join(QStringLiteral("<br>"));
            mudou = true;
        }
        if (!mudou)
            return;
        eixo->setCategories(rotulos);
        QCoreApplication::sendPostedEvents(chart, QEvent::LayoutRequest);
    }

    // The values over the bars, each as the panel's decimals write it, centred on its bar. Labels wider than their
    // bar's room get a smaller font, down to a legible least; if they still overlap, every other label (left to
    // right) stands one line higher.
    static void escreverValores(QChart* chart, const PainelGrafico& painel)
    {
        auto* series = qobject_cast<QBarSeries*>(chart->series().value(0));
        const int n = int(painel.series.size()), categorias = int(painel.categorias.size());
        if (!series || n == 0 || categorias == 0)
            return;
        const int decimais = decimaisBarras(painel);
        const double vaga = chart->plotArea().width() / categorias * LarguraBarras / n - 2;
        double maisLargo = 0;
        QList<QStringList> textos;
        for (const SerieGrafico& serie : painel.series) {
            QStringList t;
            for (int c = 0; c < categorias; ++c)
                t << numero(std::max(0.0, serie.valores.value(c)), decimais);
            textos << t;
        }
        int pixels = PixelsValores;
        for (; pixels >= PixelsValoresMinimo; --pixels) {
            maisLargo = 0;
            const QFontMetricsF medida(fonte(pixels));
            for (const QStringList& t : textos)
                for (const QString& texto : t)
                    maisLargo = std::max(maisLargo, medida.horizontalAdvance(texto));
            if (maisLargo <= vaga)
                break;
        }
        pixels = std::max(pixels, PixelsValoresMinimo);
        const bool alternar = maisLargo > vaga;
        const QFont f = fonte(pixels);
        const double altura = QFontMetricsF(f).height();
        for (int s = 0; s < n; ++s)
            for (int c = 0; c < categorias; ++c) {
                const double valor = Arredondar(std::max(0.0, painel.series.at(s).valores.value(c)), decimais);
                const double x = c - LarguraBarras / 2 + (s + 0.5) * LarguraBarras / n;
                const QPointF topo = chart->mapToScene(chart->mapToPosition(QPointF(x, valor), series));
                auto* rotulo = new QGraphicsSimpleTextItem(textos.at(s).at(c), chart);
                rotulo->setFont(f);
                rotulo->setBrush(QColor(0x33, 0x33, 0x33));
                const double largura = rotulo->boundingRect().width();
                const double acima = altura * (1 + (alternar && (c * n + s) % 2 == 1 ? 1 : 0));
                rotulo->setPos(chart->mapFromScene(QPointF(topo.x() - largura / 2, topo.y() - acima)));
            }
    }

    QRectF area_;
    double fator_ = 1; // scene size / area size
    QGraphicsScene cena_; // owns the charts
    QList<QChart*> paineis_;
};

// Charts are graphics widgets: without a QApplication nothing is drawn (rather than the program ending).
bool podeDesenhar()
{
    return QCoreApplication::instance() && QCoreApplication::instance()->inherits("QApplication");
}

QImage imagem(const Grafico& g, const QSize& tamanho, qreal razao)
{
    QImage imagem(tamanho * razao, QImage::Format_RGB32);
    imagem.setDevicePixelRatio(razao);
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    DesenharGrafico(p, QRectF(QPointF(0, 0), QSizeF(tamanho)), g);
    p.end();
    return imagem;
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
                h += QStringLiteral("<td class=\"num\">%1</td>")
                         .arg(std::isnan(s.valores.value(c)) ? QString() : numero(s.valores.value(c), painel.decimais));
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
    if (painel.forma == FormaPainel::Empilhadas) {
        for (int c = 0; c < painel.categorias.size(); ++c) {
            double pilha = 0;
            for (const SerieGrafico& s : painel.series)
                pilha += std::max(0.0, s.valores.value(c));
            maior = std::max(maior, pilha);
        }
    } else {
        for (const SerieGrafico& s : painel.series) {
            for (double v : s.valores)
                if (!std::isnan(v))
                    maior = std::max(maior, v);
            if (painel.dispersao)
                for (double v : s.abscissas)
                    maior = std::max(maior, v);
        }
    }
    if (maior <= 0)
        return 1;
    // 1, 2, 2.5 or 5 times a power of ten, at or above the highest value.
    const double potencia = std::pow(10.0, std::floor(std::log10(maior)));
    for (double passo : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (passo * potencia >= maior * (1 - 1e-12))
            return passo * potencia;
    return 10 * potencia;
}

QList<TextoGrafico> TextosGrafico(const Grafico& g, const QSize& tamanho)
{
    return podeDesenhar() ? Cena(g, QRectF(QPointF(0, 0), QSizeF(tamanho))).textos() : QList<TextoGrafico>();
}

QRectF AreaBarras(const Grafico& g, const QRectF& area, int indice)
{
    return podeDesenhar() ? Cena(g, area).barras(indice) : QRectF();
}

void DesenharGrafico(QPainter& p, const QRectF& area, const Grafico& g)
{
    if (podeDesenhar())
        Cena(g, area).desenhar(p);
}

QImage ImagemGrafico(const Grafico& g, const QSize& tamanho)
{
    return imagem(g, tamanho, 1);
}

QString HtmlGrafico(const Grafico& g, int largura, int altura, bool comValores)
{
    if (g.vazio() || !podeDesenhar())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    imagem(g, QSize(largura, altura), 2).save(&buffer, "PNG");
    QString h = QStringLiteral("<p><img src=\"data:image/png;base64,%1\" width=\"%2\" height=\"%3\" alt=\"%4\"/></p>")
                    .arg(QString::fromLatin1(png.toBase64()))
                    .arg(largura)
                    .arg(altura)
                    .arg(g.titulo.toHtmlEscaped());
    if (comValores)
        h += htmlValores(g);
    return h;
}
