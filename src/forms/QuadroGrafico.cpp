/*
 * Shows one chart on a white panel: DefinirGrafico keeps a copy and asks for a repaint, and
 * paintEvent draws that copy at the widget's current size.
 */
#include "QuadroGrafico.h"

#include <QPainter>

QuadroGrafico::QuadroGrafico(QWidget* pai) : QWidget(pai)
{
    setObjectName(QStringLiteral("grfGrafico"));
    setMinimumSize(320, 180);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void QuadroGrafico::DefinirGrafico(const Grafico& grafico)
{
    grafico_ = grafico;
    setAccessibleName(grafico.titulo);
    update();
}

void QuadroGrafico::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    DesenharGrafico(p, QRectF(rect()).adjusted(6, 6, -6, -6), grafico_);
}
