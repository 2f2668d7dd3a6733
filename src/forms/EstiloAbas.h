#pragma once
// The tab look of the page controls of list windows, chosen by the word in
// `EstiloAbas`: slanted, cut corners, round corners or square corners.

#include <QPainterPath>
#include <QProxyStyle>

class QAbstractItemView;
class QTabWidget;

enum class FormaAba { Inclinada, CantosCortados, CantosRedondos, CantosRetos };

/// "SingleSlant", "CutCorner", "RoundCorners", "SquareCorners"; anything else is cut corners.
FormaAba FormaAbaDaPalavra(const QString& palavra);
/// Outline of a top tab in the rectangle.
QPainterPath ContornoAba(const QRect& r, FormaAba forma);

/// Draws the tabs of the page controls it is set on with the chosen outline.
class EstiloPaginas : public QProxyStyle {
public:
    explicit EstiloPaginas(FormaAba forma);
    FormaAba forma() const { return forma_; }
    void drawControl(ControlElement elemento, const QStyleOption* opcao, QPainter* p,
                     const QWidget* w = nullptr) const override;

private:
    FormaAba forma_;
};

/// Gives the page control the tab look of `EstiloAbas`.
void AplicarEstiloAbas(QTabWidget* paginas);
/// Gives a grid the colours `CorGrade` and `CorGradeAlternada`.
void AplicarCoresGrade(QAbstractItemView* grade);
