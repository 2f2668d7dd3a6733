#pragma once
// What the cost model reads from the database and the team allocation: the
// project's size by mode, the environment, the team joined with its
// resources, the points of the non-measurable items, and the gathering of a
// whole calculation for a saved project (the window and medirix-cli share it).

#include "ModeloCusto.h"

#include <QString>
#include <optional>

class TfdmApf;

enum class ModoTamanho { Detalhada, Indicativa, Estimada };

/// U and S of a project, with the size text and class.
struct TamanhoProjeto {
    double naoAjustado = 0;
    double usado = 0;
    QString texto;
    QString classe;
    QString fatorAjuste; ///< the project's adjustment factor as printed ("1,10"; "antes 1,10, depois 1,20")
};

/// U and S by mode (indicative and estimated only for development); the factor when `comFator`. Throws ErroBanco.
TamanhoProjeto CalcularTamanho(TfdmApf& dm, const QString& aplicativo, const QString& projeto, bool melhoria,
                               ModoTamanho modo, bool comFator);
/// The environment with that code; empty when there is none. Throws ErroBanco.
std::optional<AmbienteEscolhido> LerAmbiente(TfdmApf& dm, int codigo);
/// The project's team joined with its resources, by resource code. Throws ErroBanco.
QList<MembroEquipe> LerEquipeProjeto(TfdmApf& dm, const QString& aplicativo, const QString& projeto);
/// Sum of the stored points of the project's non-measurable items (0 without items). Throws ErroBanco.
double PontosNaoMensuraveis(TfdmApf& dm, const QString& aplicativo, const QString& projeto);
/// The reduction factor suggested for an enhancement, fixed with 2 decimals.
QString SugestaoRedutor(TfdmApf& dm, const QString& aplicativo, const QString& projeto);
/// True when a resource has that code.
bool RecursoExiste(TfdmApf& dm, int recurso);
/// Replaces the quantity of a resource already in the team, or adds it. Throws ErroBanco.
void AlocarRecurso(TfdmApf& dm, const QString& aplicativo, const QString& projeto, int recurso, int quantidade);
/// Deletes the project's team row of that resource. Throws ErroBanco.
void RemoverRecurso(TfdmApf& dm, const QString& aplicativo, const QString& projeto, int recurso);
