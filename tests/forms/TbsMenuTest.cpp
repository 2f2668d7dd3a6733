/*
 * Checks the flat menu drawing at two levels. The first tests paint a single item into a small
 * image through DesenharItemMenu and compare chosen pixels with the colours of a CoresMenu, so no
 * window is needed. The later ones attach a TbsMenu to a real owner and check that its menus and
 * menu bar get the EstiloMenuPlano style while the painter is active, and the standard style again
 * once it is switched off or destroyed. The order in which owner, menus and painter are destroyed
 * matters, and has tests of its own.
 */
#include "TbsMenu.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QStyleOptionMenuItem>
#include <gtest/gtest.h>

namespace {

// Paints one item on a 200 by 24 canvas. The magenta ground is none of the expected colours, so a
// pixel the painter missed makes the comparison fail.
QImage desenhar(QStyleOptionMenuItem o, const CoresMenu& cores, bool barra = false)
{
    QImage img(200, 24, QImage::Format_RGB32);
    img.fill(Qt::magenta);
    o.rect = QRect(0, 0, 200, 24);
    QPainter p(&img);
    DesenharItemMenu(&p, o, cores, barra);
    return img;
}

// The smallest option the painter needs: text, state and type. The tests add the check mark or the
// separator type themselves.
QStyleOptionMenuItem item(const QString& texto, QStyle::State estado = QStyle::State_Enabled)
{
    QStyleOptionMenuItem o;
    o.text = texto;
    o.state = estado;
    o.menuItemType = QStyleOptionMenuItem::Normal;
    return o;
}

TEST(TbsMenu, CoresDeCriacaoEDasJanelas)
{
    const CoresMenu criacao;
    EXPECT_EQ(criacao.BackColor, QColor(225, 225, 225));
    EXPECT_EQ(criacao.IconBackColor, QColor(209, 209, 209));
    EXPECT_EQ(criacao.SelectedBackColor, QColor(199, 207, 220));
    EXPECT_EQ(criacao.SelectedFontColor, QColor(0, 0, 128));
    EXPECT_EQ(criacao.CheckedSignColor, QColor(57, 109, 165));
    // The palette for windows has a white background but the same selection colour as the default
    // one.
    const CoresMenu janelas = CoresMenu::DasJanelas();
    EXPECT_EQ(janelas.BackColor, QColor(Qt::white));
    EXPECT_EQ(janelas.SelectedBackColor, QColor(199, 207, 220));
}

TEST(TbsMenu, ColunaDoIconeEAreaDoTexto)
{
    const CoresMenu c;
    const QImage img = desenhar(item(QStringLiteral("Abrir")), c);
    EXPECT_EQ(QColor(img.pixel(3, 12)), c.IconBackColor);
    // The column ends at LarguraColunaIcone: one pixel before it still has the icon colour and one
    // pixel after it the background. Row 22 is near the bottom edge, away from the text.
    EXPECT_EQ(QColor(img.pixel(LarguraColunaIcone - 1, 22)), c.IconBackColor);
    EXPECT_EQ(QColor(img.pixel(LarguraColunaIcone + 1, 22)), c.BackColor);
    EXPECT_EQ(QColor(img.pixel(190, 12)), c.BackColor);
}

TEST(TbsMenu, ItemSelecionadoPreencheEEmoldura)
{
    const CoresMenu c;
    const QImage img = desenhar(item(QStringLiteral("Abrir"), QStyle::State_Enabled | QStyle::State_Selected), c);
    EXPECT_EQ(QColor(img.pixel(150, 12)), c.SelectedBackColor);
    // The frame runs along the top edge of the text area in the selected font colour.
    EXPECT_EQ(QColor(img.pixel(100, 0)), c.SelectedFontColor);
    // The selection covers the text area only; the icon column keeps its colour.
    EXPECT_EQ(QColor(img.pixel(3, 12)), c.IconBackColor);
}

TEST(TbsMenu, MarcaDeItemSemIcone)
{
    const CoresMenu c;
    QStyleOptionMenuItem o = item(QStringLiteral("Barra"));
    o.checkType = QStyleOptionMenuItem::NonExclusive;
    o.checked = true;
    const QImage img = desenhar(o, c);
    // The square inset by 7 pixels in the 20-pixel cell.
    EXPECT_EQ(QColor(img.pixel(10, 12)), c.CheckedSignColor);
    // Three zones from the inside out: x = 10 falls in the sign, x = 5 in the cell around it and x
    // = 2 outside the cell, on the icon column.
    EXPECT_EQ(QColor(img.pixel(5, 12)), c.CheckedColor);
    EXPECT_EQ(QColor(img.pixel(2, 12)), c.IconBackColor);
}

TEST(TbsMenu, SeparadorNoMeioDaAltura)
{
    CoresMenu c;
    c.SeparatorColor = QColor(10, 200, 30);
    QStyleOptionMenuItem o = item(QString());
    o.menuItemType = QStyleOptionMenuItem::Separator;
    const QImage img = desenhar(o, c);
    EXPECT_EQ(QColor(img.pixel(100, 12)), c.SeparatorColor);
    // The line starts exactly at x = 10 and stops before the last pixel, 199; at height 5 there is
    // none, so it is a line and not a fill.
    EXPECT_EQ(QColor(img.pixel(9, 12)), c.IconBackColor);
    EXPECT_EQ(QColor(img.pixel(10, 12)), c.SeparatorColor);
    EXPECT_EQ(QColor(img.pixel(199, 12)), c.BackColor);
    EXPECT_NE(QColor(img.pixel(100, 5)), c.SeparatorColor);
}

TEST(TbsMenu, ItemDaBarraTodoNaCorDoIcone)
{
    const CoresMenu c;
    const QImage img = desenhar(item(QStringLiteral("Arquivo")), c, true);
    EXPECT_EQ(QColor(img.pixel(3, 12)), c.IconBackColor);
    EXPECT_EQ(QColor(img.pixel(190, 12)), c.IconBackColor);
}

TEST(TbsMenu, AtivoTrocaOEstiloDosMenusDoDono)
{
    QMainWindow janela;
    QMenu* menu = janela.menuBar()->addMenu(QStringLiteral("Arquivo"));
    menu->addAction(QStringLiteral("Sair"));
    // Kept before the painter exists, to compare with the style after switching off and after
    // destruction.
    QStyle* padrao = menu->style();
    {
        TbsMenu pintor(&janela);
        EXPECT_TRUE(pintor.Active());
        EXPECT_NE(dynamic_cast<EstiloMenuPlano*>(menu->style()), nullptr);
        EXPECT_NE(dynamic_cast<EstiloMenuPlano*>(janela.menuBar()->style()), nullptr);
        pintor.setActive(false);
        EXPECT_EQ(menu->style(), padrao);
        pintor.setActive(true);
        EXPECT_NE(dynamic_cast<EstiloMenuPlano*>(menu->style()), nullptr);
    }
    // Destroying the painter gives the menus back to the standard drawing.
    EXPECT_EQ(menu->style(), padrao);
}

TEST(TbsMenu, MenuPintadoUsaAsCoresDoPintor)
{
    QMainWindow janela;
    QMenu* menu = janela.menuBar()->addMenu(QStringLiteral("Arquivo"));
    menu->addAction(QStringLiteral("Abrir"));
    TbsMenu pintor(&janela);
    // The colours are changed after the painter was attached, so the drawing must read them when
    // it paints and not keep a copy from its creation.
    pintor.cores.BackColor = QColor(1, 2, 3);
    pintor.cores.IconBackColor = QColor(4, 5, 6);
    // The menu is never shown, so it has to be polished and sized by hand before the grab and the
    // geometry of its action are of use.
    menu->ensurePolished();
    menu->adjustSize();
    const QImage img = menu->grab().toImage();
    const QRect r = menu->actionGeometry(menu->actions().first());
    EXPECT_EQ(QColor(img.pixel(r.left() + 3, r.center().y())), QColor(4, 5, 6));
    EXPECT_EQ(QColor(img.pixel(r.right() - 3, r.center().y())), QColor(1, 2, 3));
}

TEST(TbsMenu, DonoDestruidoComMenusCriadosAntes)
{
    // The owner deletes its menus before the painter (creation order); the painter must not walk them.
    auto* dono = new QWidget;
    auto* barra = new QMenuBar(dono);
    QMenu* menu = barra->addMenu(QStringLiteral("&Arquivos"));
    auto* pintor = new TbsMenu(dono);
    EXPECT_TRUE(pintor->Active());
    EXPECT_NE(menu->style(), QApplication::style());
    delete dono; // would crash if the painter walked the owner's children while they are being deleted
    SUCCEED();
}

TEST(TbsMenu, DesligadoDevolveOEstiloPadrao)
{
    QWidget dono;
    auto* barra = new QMenuBar(&dono);
    QMenu* menu = barra->addMenu(QStringLiteral("&Arquivos"));
    auto* pintor = new TbsMenu(&dono);
    // The reverse order of the previous test: the painter goes first while owner and menus live
    // on, so it must restore their style. Deleting it also takes it off the owner's children, so
    // it is not deleted twice.
    delete pintor;
    EXPECT_EQ(menu->style(), QApplication::style());
}

} // namespace
