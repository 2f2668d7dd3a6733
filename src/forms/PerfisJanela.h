#pragma once
// What a window remembers between runs: the column widths of its grids (one
// profile file per grid) and its position and size ("MedirixCfg.ini",
// section window name + "FormState"), and the top-left placement rule.

#include <QList>
#include <QRect>
#include <QString>

/// Width given to a column whose stored width is missing or unreadable.
inline constexpr int LarguraPadraoColuna = 50;

/// Widths of `colunas` columns from a profile line "w1;w2;...;"; missing or non-numeric pieces give 50.
QList<int> LerLarguras(const QString& linha, int colunas);
/// The profile line of the widths: each width followed by ";".
QString LinhaLarguras(const QList<int>& larguras);
/// The profile file of a grid: profile folder + window name + grid name + ".txt".
QString ArquivoPerfilGrade(const QString& pastaPerfis, const QString& janela, const QString& grade);
/// Reads the first line of a grid's profile file; false when the file does not exist or cannot be read.
bool LerPerfilGrade(const QString& arquivo, QString& linha);
/// Writes the profile file anew with one line; false on failure.
bool GravarPerfilGrade(const QString& arquivo, const QString& linha);

/// The window-position file: the program folder + "MedirixCfg.ini".
QString ArquivoPosicoes();

/// A remembered normal rectangle and whether the window was maximised.
struct PosicaoJanela {
    bool salva = false;
    QRect retangulo;
    bool maximizada = false;
};

/// Reads the window's section; `salva` is false when it never stored a position.
PosicaoJanela LerPosicaoJanela(const QString& arquivo, const QString& janela);
/// Stores the rectangle and the maximised flag, with "Saved" true.
bool GravarPosicaoJanela(const QString& arquivo, const QString& janela, const PosicaoJanela& posicao);

/// Reads "Preferences"/"LeftTop" (no default) into `PosicaoFixa`; true when it is "S".
bool PosicaoFixaAtiva();
