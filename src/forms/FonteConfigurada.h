#pragma once
// The font a window keeps in section "SETTINGS" of the settings file, under four keys that share a prefix
// ("Index FontName", "Index FontSize", "Index FontColor", "Index FontStyle"; "Backup ...", "History ...").

#include <QColor>
#include <QFont>
#include <QString>

/// The four stored values, as text.
struct FonteConfigurada {
    QString nome;
    QString tamanho; ///< points
    QString cor;     ///< decimal colour, red in the low byte
    QString estilo;  ///< "N" then "B;", "I;", "U;", "S;" for each style on
};

/// Reads the four keys `prefixo` + " FontName" ... of section "SETTINGS"; absent keys read as empty.
FonteConfigurada LerFonteConfigurada(const QString& arquivoIni, const QString& prefixo);
/// Writes the four keys; false when the file cannot be written.
bool GravarFonteConfigurada(const QString& arquivoIni, const QString& prefixo, const FonteConfigurada& fonte);
/// Applies stored values to a font and colour: a non-empty name, a positive size and a valid colour are taken;
/// the styles become exactly those whose letters (B, I, U, S) the style text holds.
void AplicarFonteConfigurada(const FonteConfigurada& fonte, QFont& font, QColor& cor);
/// The values that store a font and colour.
FonteConfigurada FonteConfiguradaDe(const QFont& font, const QColor& cor);
