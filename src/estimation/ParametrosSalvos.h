#pragma once
// The estimation preferences and model parameters kept in the settings file:
// scale factors, multipliers, N and C under "CurrentParameters"; the lines
// mode, the cost-per-point mode and value and the phase range under "Preferences".

#include <QMap>
#include <QString>

struct PreferenciasCusto {
    bool modoLinhas = false;
    bool custoPorPF = false;
    QString custoPF = QStringLiteral("0,00");
    QString faixaFases = QStringLiteral("1:6");
    QMap<QString, QString> fatores; ///< the twenty-two parameters (defaults where none is saved)
};

/// Reads the preferences and parameters of the settings file.
PreferenciasCusto LerPreferenciasCusto(const QString& arquivoIni);
/// Writes what the estimation window saves on close (N and C are written apart).
void GravarPreferenciasCusto(const QString& arquivoIni, const PreferenciasCusto& p);
/// The saved "N" or "C" text of the time equation; empty when none.
QString LerParametroTempo(const QString& arquivoIni, const QString& chave);
void GravarParametroTempo(const QString& arquivoIni, const QString& chave, const QString& valor);
/// The coefficient of the lines rule a calibration saved ("A"); 2,94 when none or unreadable or not above 0.
double LerCoeficienteEsforco(const QString& arquivoIni);
/// Saves the calibrated coefficients: "A" of the lines rule and "N" of the time equation, 4 decimals each.
void GravarCoeficientesCalibrados(const QString& arquivoIni, double coeficienteEsforco, double coeficientePrazo);
/// The saved cost per point ("0,00" when empty), and its write on leaving the field.
void GravarCustoPF(const QString& arquivoIni, const QString& valor);
/// The saved phase range ("1:6" when empty), and its write.
QString LerFaixaFases(const QString& arquivoIni);
void GravarFaixaFases(const QString& arquivoIni, const QString& faixa);
