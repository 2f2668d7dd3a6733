#pragma once
// The preferences the "Preferências" window edits: the site, the backup and documents folders, the backup
// reminder, the phase range, the fixed position of child windows and the tab style, read from and written to the
// settings file through the global state.

#include <QDate>
#include <QString>
#include <QStringList>

struct Preferencias {
    QString site;
    QString pastaBackup;
    QString pastaDocumentos;
    int diasBackup = 0;      ///< 0 to 100; 0 = no reminder
    QString fasesDeAte;      ///< "first:last"
    bool posicaoFixa = false;
    QString estiloAbas;      ///< one of PalavrasEstiloAbas()
};

/// Most days the reminder interval takes.
inline constexpr int MaximoDiasBackup = 100;

/// The tab style words in option order: "SingleSlant", "CutCorner", "RoundCorners", "SquareCorners".
const QStringList& PalavrasEstiloAbas();
/// The option captions in the same order: "Inclinado", "Recortado", "Arredondado", "Quadrado".
const QStringList& LegendasEstiloAbas();
/// The style word as stored, compared without regard to case; anything else is "CutCorner".
QString PalavraEstiloAbas(const QString& valor);
/// The tab style stored in the settings file ("Preferences"/"PageControlStyle").
QString EstiloAbasConfigurado();

/// Loads the settings (CarregarConfiguracao) and returns what the window shows; sets `EstiloAbas` to the stored style.
Preferencias LerPreferencias();
/// Sets the globals and writes the settings file; `hoje` dates the first reminder when days are set while none
/// is due. False when the settings file could not be written.
bool AplicarPreferencias(const Preferencias& p, const QDate& hoje);
/// A folder as the folder button puts it in its field: without its trailing separator (a root stays whole).
QString PastaSemBarra(const QString& pasta);
