/*
 * Paints menus and menu bars flat, with an icon column and colours fitted to the palette. TbsMenu
 * owns an EstiloMenuPlano and, while active, sets it on the menu bars and menus found below its
 * owner; Qt then calls drawControl, which hands each item to DesenharItemMenu. The style holds a
 * pointer to the colours, not a copy, so changed colours show at the next paint. Menus added after
 * a pass get the style only when Atualizar runs another.
 */
#include "TbsMenu.h"

#include "Cores.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionMenuItem>

CoresMenu CoresMenu::DasJanelas()
{
    CoresMenu c;
    c.BackColor = Qt::white;
    // Read from the application palette at the time of the call; a later palette change does not
    // reach this copy.
    c.IconBackColor = QApplication::palette().color(QPalette::Button);
    return c;
}

CoresMenu CoresMenu::ParaPaleta(const QPalette& paleta) const
{
    CoresMenu c = *this;
    // Backgrounds are adapted first, because the text colours below are chosen to be readable on
    // the adapted ones.
    c.BackColor = CorFundoParaPaleta(BackColor, paleta);
    c.IconBackColor = CorFundoParaPaleta(IconBackColor, paleta);
    c.SelectedBackColor = CorFundoParaPaleta(SelectedBackColor, paleta);
    c.SeparatorColor = CorFundoParaPaleta(SeparatorColor, paleta);
    // The text reads both in the text area and on the menu bar, which is filled with the icon column's colour.
    c.FontColor = CorTextoLegivel(CorTextoLegivel(FontColor, c.BackColor), c.IconBackColor);
    c.SelectedFontColor = CorTextoLegivel(SelectedFontColor, c.SelectedBackColor);
    c.DisabledFontColor = PaletaEscura(paleta) ? paleta.color(QPalette::Disabled, QPalette::WindowText) : DisabledFontColor;
    return c;
}

namespace {

void moldura(QPainter* p, const QRect& r, qreal canto, const QColor& cor, const QBrush& fundo = Qt::NoBrush)
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setPen(cor);
    p->setBrush(fundo);
    // canto is the corner's diameter, so 6 gives a radius of 3. Qt draws an outline one pixel
    // beyond the rectangle's size, and the -1 keeps it inside r.
    p->drawRoundedRect(r.adjusted(0, 0, -1, -1), canto / 2, canto / 2);
    p->restore();
}

void desenharMarca(QPainter* p, const QStyleOptionMenuItem& o, const QRect& celula, const CoresMenu& c)
{
    if (!o.checked)
        return;
    // With an icon the mark is a filled frame over the whole cell, which the icon is then painted
    // on. Without one it is a small box: frame 5 pixels in, filling 7 pixels in, one pixel free
    // between them.
    if (!o.icon.isNull()) {
        moldura(p, celula, 3, c.CheckedColor, c.CheckedSignColor);
        return;
    }
    moldura(p, celula.adjusted(5, 5, -5, -5), 3, c.CheckedColor);
    p->fillRect(celula.adjusted(7, 7, -7, -7), c.CheckedSignColor);
}

void desenharTexto(QPainter* p, const QStyleOptionMenuItem& o, const QRect& area, const QColor& cor)
{
    QString legenda = o.text;
    QString atalho;
    // Qt separates caption and shortcut with a tab: "Abrir\tCtrl+A" gives "Abrir" on the left and
    // "Ctrl+A" on the right.
    const int tab = int(legenda.indexOf(QLatin1Char('\t')));
    if (tab >= 0) {
        atalho = legenda.mid(tab + 1);
        legenda = legenda.left(tab);
    }
    // pointSize() is -1 for a font sized in pixels, which a font cannot be built from; 8 takes its
    // place.
    QFont fonte(QStringLiteral("Tahoma"), o.font.pointSize() > 0 ? o.font.pointSize() : 8);
    fonte.setBold(o.menuItemType == QStyleOptionMenuItem::DefaultItem);
    p->save();
    p->setFont(fonte);
    p->setPen(cor);
    const QRect r = area.adjusted(2, 2, 0, 0);
    p->drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, QLatin1Char(' ') + legenda);
    if (!atalho.isEmpty())
        p->drawText(r, Qt::AlignRight | Qt::AlignVCenter, atalho + QLatin1Char(' '));
    p->restore();
}

} // namespace

void DesenharItemMenu(QPainter* p, const QStyleOptionMenuItem& o, const CoresMenu& cores, bool barra)
{
    // Adapted anew at each paint from the item's own palette, so a switch between light and dark
    // needs no further call.
    const CoresMenu c = cores.ParaPaleta(o.palette);
    const QRect item = o.rect;
    const bool direitaEsquerda = o.direction == Qt::RightToLeft;
    QRect icone(item.left(), item.top(), LarguraColunaIcone, item.height());
    if (direitaEsquerda)
        icone.moveRight(item.right());
    QRect texto = direitaEsquerda ? item.adjusted(0, 0, -LarguraColunaIcone, 0) : item.adjusted(LarguraColunaIcone, 0, 0, 0);

    const bool habilitado = o.state & QStyle::State_Enabled;
    // On a menu bar, the item whose menu is open arrives as sunken and is shown as selected.
    const bool selecionado = (o.state & QStyle::State_Selected) || (barra && (o.state & QStyle::State_Sunken));

    if (barra) {
        p->fillRect(item, c.IconBackColor);
        // A bar item without an icon gives its whole width to the text; in a drop-down menu the
        // icon column always stays, so the captions line up.
        if (o.icon.isNull())
            texto = item;
    } else {
        p->fillRect(texto, c.BackColor);
        p->fillRect(icone, c.IconBackColor);
    }

    // Separators end here, before the highlight, mark and text steps, which apply only to real
    // items.
    if (o.menuItemType == QStyleOptionMenuItem::Separator) {
        const int y = item.top() + item.height() / 2;
        p->save();
        p->setPen(c.SeparatorColor);
        p->drawLine(item.left() + 10, y, item.right() - 2, y);
        p->restore();
        return;
    }

    QColor corTexto = habilitado ? c.FontColor : c.DisabledFontColor;
    if (selecionado) {
        p->fillRect(texto, c.SelectedBackColor);
        moldura(p, texto, 6, c.SelectedFontColor);
        // A disabled item under the cursor gets the highlight but keeps its disabled text colour.
        if (habilitado)
            corTexto = c.SelectedFontColor;
    }
    // Drawn before the icon, since the mark's filling would otherwise cover it.
    if (!barra)
        desenharMarca(p, o, icone, c);
    if (!o.icon.isNull()) {
        const QPixmap pm = o.icon.pixmap(16, 16, habilitado ? QIcon::Normal : QIcon::Disabled);
        p->drawPixmap(icone.left() + 2, icone.top() + 1, pm);
    }
    desenharTexto(p, o, texto, corTexto);
}

EstiloMenuPlano::EstiloMenuPlano(const CoresMenu* cores) : cores_(cores) {}

void EstiloMenuPlano::drawControl(ControlElement elemento, const QStyleOption* opcao, QPainter* p, const QWidget* w) const
{
    if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(opcao)) {
        if (elemento == CE_MenuItem) {
            DesenharItemMenu(p, *item, *cores_, false);
            return;
        }
        if (elemento == CE_MenuBarItem) {
            DesenharItemMenu(p, *item, *cores_, true);
            return;
        }
    }
    QProxyStyle::drawControl(elemento, opcao, p, w);
}

TbsMenu::TbsMenu(QWidget* dono) : QObject(dono), dono_(dono), estilo_(new EstiloMenuPlano(&cores))
{
    setObjectName(QStringLiteral("bsMenu"));
    // Setting a style on a widget does not hand over ownership, so this object is its parent.
    // Children are deleted after the destructor body, by which time the menus have let go of the
    // style.
    estilo_->setParent(this);
    setActive(true);
}

TbsMenu::~TbsMenu()
{
    // The owner may be half destroyed here (this is one of its children): touch only the menus
    // this painter styled that still exist, never the owner's child list.
    for (const QPointer<QWidget>& w : estilizados_)
        if (w)
            w->setStyle(nullptr);
}

void TbsMenu::setActive(bool ativo)
{
    // Asking for the current state again does nothing; Atualizar is the way to repeat the pass.
    if (ativo == ativo_)
        return;
    ativo_ = ativo;
    aplicar(ativo);
}

void TbsMenu::Atualizar() { aplicar(ativo_); }

void TbsMenu::aplicar(bool ativo)
{
    if (!dono_)
        return;
    QList<QWidget*> alvos;
    for (QMenuBar* barra : dono_->findChildren<QMenuBar*>())
        alvos << barra;
    for (QMenu* menu : dono_->findChildren<QMenu*>())
        alvos << menu;
    // Rebuilt on each pass, so after switching off it is empty and the destructor has no styles to
    // take back.
    estilizados_.clear();
    for (QWidget* w : alvos) {
        // A null style returns the widget to the one it would otherwise use.
        w->setStyle(ativo ? estilo_ : nullptr);
        if (ativo)
            estilizados_ << w;
    }
    // Hiding and showing the visible top-level items makes the menu bar redraw at once.
    for (QMenuBar* barra : dono_->findChildren<QMenuBar*>())
        for (QAction* a : barra->actions())
            if (a->isVisible()) {
                // Only actions already visible are toggled, so hidden ones stay hidden.
                a->setVisible(false);
                a->setVisible(true);
            }
}
