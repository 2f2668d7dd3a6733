#include "Icones.h"

#include "Cores.h"
#include "Utilitarios.h"

#include <QApplication>
#include <QDir>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOption>

namespace {

QColor CorMediaVisivel(const QImage& figura)
{
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = 0; y < figura.height(); ++y)
        for (int x = 0; x < figura.width(); ++x) {
            const QColor c = QColor::fromRgba(figura.pixel(x, y));
            if (c.alpha() < 128)
                continue;
            r += c.redF();
            g += c.greenF();
            b += c.blueF();
            ++n;
        }
    return n ? QColor::fromRgbF(float(r / n), float(g / n), float(b / n)) : QColor();
}

QImage Recolorida(QImage figura, const QColor& cor)
{
    QPainter p(&figura);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(figura.rect(), cor);
    p.end();
    return figura;
}

// Whether the picture is grey: hardly any visible pixel (under one in twenty) has a colour.
bool FiguraCinza(const QImage& figura)
{
    int visiveis = 0, coloridos = 0;
    for (int y = 0; y < figura.height(); ++y)
        for (int x = 0; x < figura.width(); ++x) {
            const QColor c = QColor::fromRgba(figura.pixel(x, y));
            if (c.alpha() < 128)
                continue;
            ++visiveis;
            if (c.hslSaturation() > 40)
                ++coloridos;
        }
    return visiveis > 0 && coloridos * 20 < visiveis;
}

// A pale grey picture with its shades spread from near black to a middle grey: outlines dark, fills lighter, so
// that it reads like the coloured pictures beside it.
QImage Contrastada(QImage figura)
{
    int menor = 255, maior = 0;
    for (int y = 0; y < figura.height(); ++y)
        for (int x = 0; x < figura.width(); ++x) {
            const QRgb c = figura.pixel(x, y);
            if (qAlpha(c) < 128)
                continue;
            menor = std::min(menor, qGray(c));
            maior = std::max(maior, qGray(c));
        }
    const int faixa = std::max(1, maior - menor);
    for (int y = 0; y < figura.height(); ++y) {
        auto* linha = reinterpret_cast<QRgb*>(figura.scanLine(y));
        for (int x = 0; x < figura.width(); ++x) {
            const QRgb c = linha[x];
            const int v = 20 + (std::clamp(qGray(c), menor, maior) - menor) * 130 / faixa;
            linha[x] = qRgba(v, v, v, qAlpha(c));
        }
    }
    return figura;
}

// Draws the theme's picture for an enabled command in the palette of the moment: a one-colour picture in the
// palette's text colour; a picture as pale as the bar it stands on (light grey on a light bar) by the theme's
// symbolic picture of the same name in that colour, or, a grey one without it, with its shades spread wider. A
// coloured picture is drawn as the theme gives it.
class MotorIconeComando : public QIconEngine {
public:
    MotorIconeComando(QIcon origem, QIcon simbolica) : origem_(std::move(origem)), simbolica_(std::move(simbolica)) {}
    QIconEngine* clone() const override { return new MotorIconeComando(origem_, simbolica_); }
    QString key() const override { return QStringLiteral("MotorIconeComando"); }
    QString iconName() override { return origem_.name(); }
    bool isNull() override { return origem_.isNull(); }
    QSize actualSize(const QSize& tamanho, QIcon::Mode modo, QIcon::State estado) override
    {
        return origem_.actualSize(tamanho, modo, estado);
    }
    QList<QSize> availableSizes(QIcon::Mode modo, QIcon::State estado) override
    {
        return origem_.availableSizes(modo, estado);
    }
    void paint(QPainter* p, const QRect& r, QIcon::Mode modo, QIcon::State estado) override
    {
        const qreal escala = p->device() ? p->device()->devicePixelRatioF() : 1.0;
        p->drawPixmap(r, scaledPixmap(r.size(), modo, estado, escala));
    }
    QPixmap pixmap(const QSize& tamanho, QIcon::Mode modo, QIcon::State estado) override
    {
        return scaledPixmap(tamanho, modo, estado, 1.0);
    }
    QPixmap scaledPixmap(const QSize& tamanho, QIcon::Mode modo, QIcon::State estado, qreal escala) override
    {
        const QPalette paleta = QApplication::palette();
        const QColor texto = paleta.color(QPalette::WindowText);
        QImage figura = origem_.pixmap(tamanho, escala, QIcon::Normal, estado).toImage().convertToFormat(QImage::Format_ARGB32);
        if (!figura.isNull()) {
            if (FiguraMonocromatica(figura)) {
                figura = Recolorida(figura, texto);
            } else if (Contraste(CorMediaVisivel(figura), paleta.color(QPalette::Button)) < 3.0) {
                const QImage s = simbolica_.isNull() ? QImage()
                    : simbolica_.pixmap(tamanho, escala, QIcon::Normal, estado).toImage().convertToFormat(QImage::Format_ARGB32);
                if (!s.isNull())
                    figura = Recolorida(s, texto);
                else if (FiguraCinza(figura))
                    figura = Contrastada(figura);
            }
        }
        QPixmap normal = QPixmap::fromImage(figura);
        normal.setDevicePixelRatio(escala);
        if (modo == QIcon::Normal || modo == QIcon::Active)
            return normal;
        QStyleOption opcao;
        opcao.palette = paleta;
        return QApplication::style()->generatedIconPixmap(modo, normal, &opcao);
    }

private:
    QIcon origem_, simbolica_;
};

} // namespace

bool FiguraMonocromatica(const QImage& figura)
{
    int visiveis = 0;
    int menor = 255, maior = 0;
    const QImage img = figura.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = QColor::fromRgba(img.pixel(x, y));
            if (c.alpha() < 128)
                continue;
            ++visiveis;
            if (c.hslSaturation() > 40)
                return false;
            menor = std::min(menor, c.lightness());
            maior = std::max(maior, c.lightness());
        }
    return visiveis > 0 && maior - menor <= 40;
}

QIcon IconeComando(const QString& nome)
{
    const QIcon tema = QIcon::fromTheme(nome);
    if (tema.isNull())
        return tema;
    const QString nomeSimbolico = nome + QStringLiteral("-symbolic");
    return QIcon(new MotorIconeComando(tema, QIcon::hasThemeIcon(nomeSimbolico) ? QIcon::fromTheme(nomeSimbolico) : QIcon()));
}

void PrepararIcones()
{
    // Some platform plugins (a virtual display, offscreen) search only the resources: add the desktop's folders,
    // and the icons a build keeps beside its programs (installed, they are in the desktop's hicolor folder).
    QStringList caminhos = QIcon::themeSearchPaths();
    QStringList pastas =
        QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory);
    const QString proprias = QDir(PastaArquivosDistribuidos()).filePath(QStringLiteral("icons"));
    if (QDir(proprias).exists())
        pastas << proprias;
    for (const QString& pasta : pastas)
        if (!caminhos.contains(pasta))
            caminhos << pasta;
    QIcon::setThemeSearchPaths(caminhos);
    QIcon::setFallbackThemeName(TemaIcones);
    // Without a desktop session Qt reports the bare "hicolor" theme, which holds none of our pictures.
    const QString tema = QIcon::themeName();
    if (tema.isEmpty() || tema == QLatin1String("hicolor"))
        QIcon::setThemeName(TemaIcones);
    QApplication::setWindowIcon(QIcon::fromTheme(IconePrograma));
}
