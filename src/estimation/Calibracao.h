#pragma once
// Calibration of an environment from the actuals of its projects: the hours per point of the rate rule (the
// geometric mean of hours × R / S), the coefficient of the lines rule and the coefficient of the time equation,
// each the exponential of a mean of logarithms, and the accuracy of the effort before and after (MMRE, PRED(25),
// the leave-one-out MMRE of the fitted value).

#include "Pessoa.h"

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

class TfdmApf;

/// One project of the calibration: its size as the estimate takes it and its actuals.
struct ProjetoCalibracao {
    QString aplicativo, projeto;
    bool melhoria = false;
    double tamanho = 0;     ///< S, the detailed count (adjusted when the factor is used)
    double naoAjustado = 0; ///< U
    double redutor = 1;     ///< R: 1 for development, the suggested reduction factor for an enhancement
    double horas = 0, meses = 0, diasMes = 19;
    int equipe = 0;
    /// Actual person-months: hours / (days per month × 8).
    double pessoasMes() const { return horas / (diasMes * 8); }
};

/// What the calibration reads beside the projects.
struct ParametrosCalibracao {
    double horasAtuais = 0;  ///< the environment's current hours per point
    double linhas = 0;       ///< lines per point; the lines rule is fitted only when not 0
    double coeficienteAtual; ///< the lines rule's current coefficient (2,94 unless a calibration replaced it)
    QMap<QString, QString> fatores; ///< scale factors and multipliers (the model's defaults when none given)
    ParametrosCalibracao();
};

/// The accuracy of one effort rule: estimated hours before and after, MMRE and PRED(25) of both, and the
/// leave-one-out MMRE of the fitted value.
struct AcuraciaEsforco {
    QList<double> estimadasAntes, estimadasDepois;
    double mmreAntes = 0, mmreDepois = 0, pred25Antes = 0, pred25Depois = 0, mmreValidacaoCruzada = 0;
};

struct ResultadoCalibracao {
    QString mensagem; ///< why there is no calibration (fewer than 3 projects); the figures are then not set
    QList<ProjetoCalibracao> projetos;
    double horasPorPonto = 0; ///< H*
    bool regraLinhas = false;
    double coeficienteEsforco = 0; ///< A*, only under the lines rule
    double coeficientePrazo = 0;   ///< N*
    double expoenteEsforco = 0, multiplicadores = 1, expoentePrazo = 0; ///< E, M and F used
    AcuraciaEsforco taxa;   ///< the rate rule
    AcuraciaEsforco linhas; ///< the lines rule, when fitted
    double tamanhoMinimo = 0, tamanhoMaximo = 0; ///< the range of S the values were fitted on
    bool valido() const { return mensagem.isEmpty(); }
};

/// The least number of projects a calibration is made from.
inline constexpr int MinimoProjetosCalibracao = 3;

/// MMRE of estimates against actuals: the mean of |estimated − actual| / actual.
double Mmre(const QList<double>& estimadas, const QList<double>& reais);
/// PRED(25): the share (0 to 1) of the estimates within 25 % of their actuals.
double Pred25(const QList<double>& estimadas, const QList<double>& reais);

/// Fits the values on the projects (those with no size are left out by the caller).
ResultadoCalibracao CalibrarProjetos(const QList<ProjetoCalibracao>& projetos, const ParametrosCalibracao& p);

/// The environment's calibration from the projects built in it that have actuals and a count. Every
/// recomputation of totals is rolled back. `ambienteDesconhecido` is set when no environment has that code.
/// Throws ErroBanco.
ResultadoCalibracao CalibrarAmbiente(TfdmApf& dm, int ambiente, bool comFator, ParametrosCalibracao p,
                                     bool* ambienteDesconhecido = nullptr);

/// The calibration stored when it was applied: the values and the range of sizes they were fitted on.
struct CalibracaoAplicada {
    int ambiente = 0;
    int projetos = 0;
    double horasPorPonto = 0, coeficienteEsforco = 0, coeficientePrazo = 0;
    double tamanhoMinimo = 0, tamanhoMaximo = 0;
};

/// Writes H* (and the productivity 1/H*, 4 decimals) to the environment and the stored calibration with its range
/// of sizes, and A* (under the lines rule) and N* to the saved parameters of `arquivoIni`, all or nothing: empty
/// when written, else why nothing was (the settings file cannot be written; a calibration that is not valid).
/// Throws ErroBanco, with the saved parameters put back.
QString AplicarCalibracao(TfdmApf& dm, const QString& arquivoIni, int ambiente, const ResultadoCalibracao& r,
                          const Pessoa& quem = PessoaDoSistema());
/// The calibration applied to the environment; empty when none. Throws ErroBanco.
std::optional<CalibracaoAplicada> LerCalibracaoAplicada(TfdmApf& dm, int ambiente);
/// The warning for an estimate of size `tamanho` in a calibrated environment whose calibration did not cover that
/// size; empty when it did, or when the environment was never calibrated.
QString AvisoForaDaCalibracao(const std::optional<CalibracaoAplicada>& c, double tamanho);
