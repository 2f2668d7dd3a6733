/*
 * Draws the tabs of page controls in a configured shape and colours grid rows, both from settings
 * in uGlobal. AplicarEstiloAbas turns the setting's word into a FormaAba and puts an EstiloPaginas
 * on the tab bar; Qt then calls its drawControl, which fills and strokes the path built by
 * ContornoAba. The settings are read when the two Aplicar functions run, so a later change shows
 * only after another call.
 */
#include "EstiloAbas.h"

#include "Cores.h"
#include "Global.h"

#include <QAbstractItemView>
#include <QTabBar>
#include <QTabWidget>

#include <QPainter>
#include <QStyleOptionTab>

FormaAba FormaAbaDaPalavra(const QString& palavra)
{
    if (palavra == QLatin1String("SingleSlant"))
        return FormaAba::Inclinada;
    if (palavra == QLatin1String("RoundCorners"))
        return FormaAba::CantosRedondos;
    if (palavra == QLatin1String("SquareCorners"))
        return FormaAba::CantosRetos;
    return FormaAba::CantosCortados;
}

QPainterPath ContornoAba(const QRect& r, FormaAba forma)
{
    // The half-pixel inset centres a one-pixel pen on the pixels, which keeps antialiased straight
    // lines sharp. The bottom is not inset: a 100 by 24 rectangle at the origin gives 0.5 to 99.5
    // across and 0.5 to 24 down.
    const QRectF f = QRectF(r).adjusted(0.5, 0.5, -0.5, 0);
    QPainterPath c;
    switch (forma) {
    case FormaAba::Inclinada: {
        const qreal inclinacao = f.height() / 2;
        c.moveTo(f.bottomLeft());
        c.lineTo(f.topLeft());
        c.lineTo(f.right() - inclinacao, f.top());
        c.lineTo(f.bottomRight());
        break;
    }
    case FormaAba::CantosCortados: {
        const qreal corte = 4;
        c.moveTo(f.bottomLeft());
        c.lineTo(f.left(), f.top() + corte);
        c.lineTo(f.left() + corte, f.top());
        c.lineTo(f.right() - corte, f.top());
        c.lineTo(f.right(), f.top() + corte);
        c.lineTo(f.bottomRight());
        break;
    }
    case FormaAba::CantosRedondos: {
        const qreal raio = 6;
        c.moveTo(f.bottomLeft());
        c.lineTo(f.left(), f.top() + raio);
        // Angles run counter-clockwise from three o'clock, so 180 with a sweep of -90 goes from
        // the left side up to the top; the 12 by 12 square gives the radius of 6.
        c.arcTo(QRectF(f.left(), f.top(), 2 * raio, 2 * raio), 180, -90);
        c.lineTo(f.right() - raio, f.top());
        c.arcTo(QRectF(f.right() - 2 * raio, f.top(), 2 * raio, 2 * raio), 90, -90);
        c.lineTo(f.bottomRight());
        break;
    }
    case FormaAba::CantosRetos:
        c.moveTo(f.bottomLeft());
        c.lineTo(f.topLeft());
        c.lineTo(f.topRight());
        c.lineTo(f.bottomRight());
        break;
    }
    return c;
}

EstiloPaginas::EstiloPaginas(FormaAba forma) : forma_(forma) {}

void EstiloPaginas::drawControl(ControlElement elemento, const QStyleOption* opcao, QPainter* p, const QWidget* w) const
{
    const auto* aba = qstyleoption_cast<const QStyleOptionTab*>(opcao);
    // The outlines are open at the bottom, which fits only tabs above their page; tabs on other
    // sides keep the base style's drawing.
    if (elemento != CE_TabBarTabShape || !aba
        || (aba->shape != QTabBar::RoundedNorth && aba->shape != QTabBar::TriangularNorth)) {
        QProxyStyle::drawControl(elemento, opcao, p, w);
        return;
    }
    const bool selecionada = aba->state & State_Selected;
    // Unselected tabs start 2 pixels lower, so the selected one stands out above them.
    const QRect r = selecionada ? aba->rect : aba->rect.adjusted(0, 2, 0, 0);
    const QPainterPath contorno = ContornoAba(r, forma_);
    p->save();
    p->setRenderHint(QPainter::Antialiasing, true);
    // Filling closes the open path by itself, while drawPath below leaves the bottom edge without
    // a line, so the tab runs into its page.
    p->fillPath(contorno, aba->palette.brush(selecionada ? QPalette::Window : QPalette::Button));
    p->setPen(aba->palette.color(QPalette::Dark));
    p->drawPath(contorno);
    p->restore();
}

void AplicarEstiloAbas(QTabWidget* paginas)
{
    auto* estilo = new EstiloPaginas(FormaAbaDaPalavra(uGlobal.EstiloAbas));
    // A widget does not take ownership of the style set on it; the parent deletes it along with
    // the page control.
    estilo->setParent(paginas);
    paginas->tabBar()->setStyle(estilo);
}

void AplicarCoresGrade(QAbstractItemView* grade)
{
    PintarLinhas(grade, uGlobal.CorGrade, uGlobal.CorGradeAlternada);
}
