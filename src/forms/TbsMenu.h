#pragma once
// The flat menu look: a painter that a window places on itself so that its
// menu bar and menus are drawn item by item in flat colours.

#include <QColor>
#include <QPalette>
#include <QObject>
#include <QPointer>
#include <QProxyStyle>

class QMenu;
class QPainter;
class QStyleOptionMenuItem;
class QWidget;

/// The colour settings of the painter.
struct CoresMenu {
    QColor BackColor{225, 225, 225};
    QColor IconBackColor{209, 209, 209};
    QColor SelectedBackColor{199, 207, 220};
    QColor FontColor{Qt::black};
    QColor SelectedFontColor{0, 0, 128};
    QColor DisabledFontColor{128, 128, 128};
    QColor SeparatorColor{209, 209, 209};
    QColor CheckedColor{128, 128, 128};
    QColor CheckedSignColor{57, 109, 165};

    /// The settings every window that uses the painter gives it: white text area, button-face icon column.
    static CoresMenu DasJanelas();
    /// The settings as drawn under the palette: themselves in a light one, derived from it in a dark one, every text
    /// readable on its background.
    CoresMenu ParaPaleta(const QPalette& paleta) const;
};

/// Width of the icon column of a menu item.
inline constexpr int LarguraColunaIcone = 20;

/// Draws one menu item (`barra`: an item of the menu bar itself) with the given colours.
void DesenharItemMenu(QPainter* p, const QStyleOptionMenuItem& opcao, const CoresMenu& cores, bool barra);

/// The style that routes menu items to DesenharItemMenu.
class EstiloMenuPlano : public QProxyStyle {
public:
    explicit EstiloMenuPlano(const CoresMenu* cores);
    void drawControl(ControlElement elemento, const QStyleOption* opcao, QPainter* p,
                     const QWidget* w = nullptr) const override;

private:
    const CoresMenu* cores_;
};

/// The painter component: owned by a window, active from creation until destroyed or switched off.
class TbsMenu : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE setActive)
public:
    explicit TbsMenu(QWidget* dono);
    ~TbsMenu() override;

    bool Active() const { return ativo_; }
    /// Switches the owner's menus to the painter (true) or back to the standard drawing (false).
    void setActive(bool ativo);
    /// Re-applies the current state to menus the owner created later.
    void Atualizar();

    CoresMenu cores;

private:
    void aplicar(bool ativo);

    QPointer<QWidget> dono_;
    QList<QPointer<QWidget>> estilizados_; ///< menus drawn by this painter
    EstiloMenuPlano* estilo_;
    bool ativo_ = false;
};
