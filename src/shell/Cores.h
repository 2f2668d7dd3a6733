#pragma once
// The fixed colours of the palette (grids, highlighted panels, documents) drawn
// so that they read under the desktop's palette: as they are in a light one,
// derived from the palette in a dark one, with text that keeps a contrast of
// at least 4.5:1.

#include <QColor>
#include <QPalette>

class QTextDocument;
class QWidget;

/// Least contrast between a text and its background.
inline constexpr double ContrasteMinimo = 4.5;

/// Contrast ratio of two colours as WCAG counts it: 1 (the same) to 21 (black on white).
double Contraste(const QColor& a, const QColor& b);
/// Whether the palette draws light text on dark windows.
bool PaletaEscura(const QPalette& p);
/// The fixed colour as drawn under the palette: itself in a light palette; in a dark one a dark colour of the same
/// hue, as far from the palette's base as the fixed colour is from white.
QColor CorFundoParaPaleta(const QColor& fixa, const QPalette& p);
/// A text colour that reads on the background: the preferred one when it keeps the least contrast, else the same
/// hue made lighter or darker until it does (black or white at the end).
QColor CorTextoLegivel(const QColor& preferida, const QColor& fundo);

/// Paints the widget's background role with the fixed colour (derived for its palette) and gives the role's text a
/// colour that reads on it. Nothing when the colour is not valid.
void PintarFundo(QWidget* w, const QColor& fixa, QPalette::ColorRole fundo = QPalette::Window);
/// Gives a list the fixed row colours (derived for its palette) and a text that reads on both.
void PintarLinhas(QWidget* lista, const QColor& linha, const QColor& alternada);
/// Makes every coloured run of the document read on the background; runs without a colour of their own are left.
void AjustarCoresDocumento(QTextDocument& documento, const QColor& fundo);
