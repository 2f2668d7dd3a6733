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

// The picture drawn most of the way towards the colour, its shading kept: a pale picture reads on a pale bar.
QImage Escurecida(QImage figura, const QColor& cor)
{
    for (int y = 0; y < figura.height(); ++y) {
        auto* linha = reinterpret_cast<QRgb*>(figura.scanLine(y));
        for (int x = 0; x < figura.width(); ++x) {
            const QRgb c = linha[x];
            auto mistura = [](int a, int b) { return (a * 35 + b * 65) / 100; };
            linha[x] = qRgba(mistura(qRed(c), cor.red()), mistura(qGreen(c), cor.green()), mistura(qBlue(c), cor.blue()),
                             qAlpha(c));
        }
    }
    return figura;
}

// Draws the theme's picture for an enabled command in the palette of the moment: a one-colour picture in the
// palette's text colour; a picture as pale as the bar it stands on (light grey on a light bar) by the theme's
// symbolic picture of the same name in that colour, or, without one, drawn most of the way towards that colour.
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
                figura = s.isNull() ? Escurecida(figura, texto) : Recolorida(s, texto);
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
