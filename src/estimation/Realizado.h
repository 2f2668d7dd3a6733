#pragma once
// What a finished project really took: the environment it was built in, the actual effort in hours and duration
// in months, the days per month the organisation works, the peak team and the end date. One row per project.

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class TfdmApf;

/// The actuals of one project.
struct Realizado {
    QString aplicativo, projeto;
    int ambiente = 0;
    double horas = 0;    ///< actual effort, hours
    double meses = 0;    ///< actual duration, months
    double diasMes = 19; ///< working days per month
    int equipe = 0;      ///< peak team, persons; 0 when not given
    QDate fim;           ///< end date; invalid when not given
};

/// The actuals as typed (window fields or command options).
struct TextosRealizado {
    QString ambiente, horas, meses;
    QString diasMes = QStringLiteral("19");
    QString equipe, fim; ///< optional; the date as "dd/MM/yyyy" (or "yyyy-MM-dd")
};

/// Reads the typed texts into `r` (application and project untouched): only numbers stand in the numeric fields,
/// the environment and the team are whole numbers, hours and months above 0, days between 1 and 30. Empty when
/// they can be used, else the message naming the first field that cannot.
QString LerTextosRealizado(const TextosRealizado& t, Realizado& r);
/// Why the actuals cannot be saved in this database (unknown project or environment); empty when they can.
/// Throws ErroBanco.
QString ProblemaRealizado(TfdmApf& dm, const Realizado& r);
/// Saves the actuals of the project, replacing those it had, in one transaction. Throws ErroBanco.
void GravarRealizado(TfdmApf& dm, const Realizado& r);
/// The actuals of the project; empty when none were recorded. Throws ErroBanco.
std::optional<Realizado> LerRealizado(TfdmApf& dm, const QString& aplicativo, const QString& projeto);
/// The actuals of every project built in the environment, by application and project. Throws ErroBanco.
QList<Realizado> RealizadosDoAmbiente(TfdmApf& dm, int ambiente);
/// The environment the actuals of a project start with: the one of its last saved estimate; empty when there is
/// none, and the environment must then be chosen.
std::optional<int> AmbientePadraoRealizado(TfdmApf& dm, const QString& aplicativo, const QString& projeto);
