/*
 * Adapts fixed colours to a palette and keeps text readable on them, measured by WCAG contrast.
 * Luminance is the base of it: it tells a dark palette from a light one and gives the contrast
 * ratio. The painting functions first settle the background with CorFundoParaPaleta and only then
 * fit the text to it with CorTextoLegivel, since the text depends on the final background. The
 * document function leaves backgrounds alone and corrects text colours only.
 */
#include "Cores.h"

#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

double Canal(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The three weights add up to 1, so the result runs from 0 for black to 1 for white.
double Luminancia(const QColor& c)
{
    const QColor r = c.toRgb();
    return 0.2126 * Canal(r.redF()) + 0.7152 * Canal(r.greenF()) + 0.0722 * Canal(r.blueF());
}

QPalette::ColorRole PapelTexto(QPalette::ColorRole fundo)
{
    switch (fundo) {
    case QPalette::Base: case QPalette::AlternateBase: return QPalette::Text;
    case QPalette::Button: return QPalette::ButtonText;
    default: return QPalette::WindowText;
    }
}

} // namespace

// The swap makes the order of the arguments irrelevant. The 0.05 terms keep the divisor above
// zero: white and black give 1.05 / 0.05 = 21.
double Contraste(const QColor& a, const QColor& b)
{
    double la = Luminancia(a), lb = Luminancia(b);
    if (la < lb)
        std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

bool PaletaEscura(const QPalette& p)
{
    return Luminancia(p.color(QPalette::Window)) < Luminancia(p.color(QPalette::WindowText));
}

QColor CorFundoParaPaleta(const QColor& fixa, const QPalette& p)
{
    // A fixed colour that is already dark (HSL lightness under 0.5) is kept even in a dark
    // palette.
    if (!fixa.isValid() || !PaletaEscura(p) || fixa.toHsl().lightnessF() < 0.5)
        return fixa;
    // Mirror the colour's lightness: white becomes the palette's base, a pale tint a dark tint of the same hue.
    const QColor base = p.color(QPalette::Base).toHsl();
    const QColor h = fixa.toHsl();
    // With a base lightness of 0.12, white gives 0.12 + 0 = 0.12, and a tint of lightness 0.9
    // gives 0.12 + 0.1 * 0.6 = 0.18.
    const double claridade = std::clamp(double(base.lightnessF()) + (1.0 - h.lightnessF()) * 0.6, 0.0, 1.0);
    const double saturacao = std::min(double(h.hslSaturationF()), 0.45);
    // Greys report a hue of -1, which is outside the range fromHslF accepts; 0 does no harm there
    // because their saturation is 0.
    QColor derivada = QColor::fromHslF(h.hslHueF() < 0 ? 0 : h.hslHueF(), saturacao, claridade);
    // Darker still while the palette's text would not read on it.
    for (int i = 0; i < 20 && Contraste(derivada, p.color(QPalette::Text)) < ContrasteMinimo; ++i)
        derivada = derivada.darker(110);
    return derivada.toRgb();
}

// The 0.18 threshold picks a direction that can succeed: at that luminance white gives 1.05 /
// 0.23, about 4.57, and black 0.23 / 0.05 = 4.6, both above ContrasteMinimo.
QColor CorTextoLegivel(const QColor& preferida, const QColor& fundo)
{
    if (!preferida.isValid() || Contraste(preferida, fundo) >= ContrasteMinimo)
        return preferida;
    // Move the lightness away from the background's, keeping the hue.
    const bool clarear = Luminancia(fundo) < 0.18;
    QColor h = preferida.toHsl();
    for (int passo = 1; passo <= 20; ++passo) {
        // Walks in twentieths towards white or black. From lightness 0.4, step 5 gives 0.55 when
        // lightening and 0.3 when darkening; step 20 reaches 1 or 0.
        const double l = clarear ? h.lightnessF() + (1.0 - h.lightnessF()) * passo / 20.0
                                 : h.lightnessF() * (1.0 - passo / 20.0);
        const QColor c = QColor::fromHslF(h.hslHueF() < 0 ? 0 : h.hslHueF(), h.hslSaturationF(), l).toRgb();
        if (Contraste(c, fundo) >= ContrasteMinimo)
            return c;
    }
    return Contraste(Qt::white, fundo) > Contraste(Qt::black, fundo) ? QColor(Qt::white) : QColor(Qt::black);
}

void PintarFundo(QWidget* w, const QColor& fixa, QPalette::ColorRole fundo)
{
    if (!w || !fixa.isValid())
        return;
    QPalette p = w->palette();
    // Derived while p still holds the widget's own colours, because CorFundoParaPaleta judges
    // darkness by Window and WindowText.
    const QColor cor = CorFundoParaPaleta(fixa, p);
    p.setColor(fundo, cor);
    const QPalette::ColorRole texto = PapelTexto(fundo);
    p.setColor(texto, CorTextoLegivel(p.color(texto), cor));
    if (fundo == QPalette::Window) {
        // Labels and check boxes on the panel draw with the window's text; both stay readable.
        p.setColor(QPalette::WindowText, CorTextoLegivel(p.color(QPalette::WindowText), cor));
        p.setColor(QPalette::Disabled, QPalette::WindowText,
                   CorTextoLegivel(p.color(QPalette::Disabled, QPalette::WindowText), cor));
    }
    w->setPalette(p);
    // A child widget does not normally fill its own background, so without this the new Window
    // colour would not show.
    if (fundo == QPalette::Window)
        w->setAutoFillBackground(true);
}

void PintarLinhas(QWidget* lista, const QColor& linha, const QColor& alternada)
{
    if (!lista)
        return;
    QPalette p = lista->palette();
    const QColor texto = p.color(QPalette::Text);
    QColor corTexto = texto;
    if (linha.isValid()) {
        // Base changes before the alternate colour is derived, so in a dark palette the
        // alternate's lightness is counted from the new row colour.
        p.setColor(QPalette::Base, CorFundoParaPaleta(linha, p));
        corTexto = CorTextoLegivel(corTexto, p.color(QPalette::Base));
    }
    if (alternada.isValid()) {
        p.setColor(QPalette::AlternateBase, CorFundoParaPaleta(alternada, p));
        corTexto = CorTextoLegivel(corTexto, p.color(QPalette::AlternateBase));
    }
    p.setColor(QPalette::Text, corTexto);
    lista->setPalette(p);
}

// Works in two passes: it collects the changes first and applies them afterwards, because changing
// formats while walking the fragments could split or merge them under the iterator. The stored
// positions stay valid, since no text is inserted or removed.
void AjustarCoresDocumento(QTextDocument& documento, const QColor& fundo)
{
    struct Troca {
        int inicio, fim;
        QTextCharFormat formato;
    };
    QList<Troca> trocas;
    for (QTextBlock bloco = documento.begin(); bloco.isValid(); bloco = bloco.next())
        for (auto it = bloco.begin(); !it.atEnd(); ++it) {
            const QTextFragment pedaco = it.fragment();
            QTextCharFormat formato = pedaco.charFormat();
            if (!formato.hasProperty(QTextFormat::ForegroundBrush))
                continue;
            // A run with its own background is measured against that, not against the page.
            const QColor atras = formato.hasProperty(QTextFormat::BackgroundBrush) ? formato.background().color() : fundo;
            const QColor cor = formato.foreground().color();
            const QColor legivel = CorTextoLegivel(cor, atras);
            if (legivel == cor)
                continue;
            formato.setForeground(legivel);
            trocas.append({pedaco.position(), pedaco.position() + pedaco.length(), formato});
        }
    QTextCursor cursor(&documento);
    for (const Troca& t : trocas) {
        cursor.setPosition(t.inicio);
        cursor.setPosition(t.fim, QTextCursor::KeepAnchor);
        // Replaces the whole format of the selection. Bold, font and the rest survive because
        // t.formato is a copy of the run's own format with just the foreground changed.
        cursor.setCharFormat(t.formato);
    }
}
