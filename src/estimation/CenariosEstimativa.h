#pragma once
// The three scenarios side by side: the same estimate under the pessimistic, the medium and the optimistic
// parameters, and the measures a manager compares.

#include "EstimativaProjeto.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

/// "Pessimista", "Médio", "Otimista"; "Personalizado" for parameters of no scenario.
QString NomeCenario(std::optional<Cenario> cenario);
/// "pessimista", "medio", "otimista": the scenario's name on the command line and in JSON.
QString ChaveCenario(Cenario cenario);
/// The three scenarios in the order they are shown.
const std::array<Cenario, 3>& Cenarios();
/// The scenario whose parameters these are (values compared as numbers), or none.
std::optional<Cenario> CenarioDosFatores(const QMap<QString, QString>& fatores, bool regraLinhas);

struct EstimativaCenario {
    Cenario cenario;
    Estimativa estimativa;
};
/// The estimate recomputed under each scenario from the same inputs (size, environment, team, days, costs, N and
/// C); nothing is read from the database.
QList<EstimativaCenario> EstimarCenarios(const Estimativa& base);

/// One measure of the comparison: caption, key and the value under each scenario, as displayed.
struct LinhaComparacao {
    QString rotulo;
    QString chave;
    std::array<QString, 3> valores;
    std::array<double, 3> numeros;
};
/// Effort, ideal and predicted schedule and team, hours, cost by schedule and by point.
QList<LinhaComparacao> LinhasComparacao(const QList<EstimativaCenario>& cenarios);
/// The parameters each scenario used: its scale factors, its multipliers, E and M.
QList<LinhaComparacao> ParametrosCenarios(const QList<EstimativaCenario>& cenarios);
/// The keys of the inputs that differ by scenario (printed per scenario, not once for all).
const QStringList& ChavesEntradasDoCenario();
