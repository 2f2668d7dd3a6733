#pragma once
// Project life cycle: suspend, reactivate and finalize, the application of an
// enhancement to the baseline, the copy of the baseline into a new
// enhancement project, and two small cascades used by other subsystems.

#include "Pessoa.h"

#include <QString>
#include <QStringList>
#include <functional>

class TfdmApf;

/// Receives each progress line of a life-cycle procedure, for the window's log.
using RegistroProgresso = std::function<void(const QString&)>;

/// Sets the project's situation to "S".
void SuspenderProjeto(TfdmApf& dm, const QString& aplicativo, const QString& projeto);
/// Sets the project's situation to "A".
void ReativarProjeto(TfdmApf& dm, const QString& aplicativo, const QString& projeto);
/// Sets the finalization date to today and the situation to "F".
void MarcarProjetoFinalizado(TfdmApf& dm, const QString& aplicativo, const QString& projeto);
/// Deletes the project's "AEC" data and "EEC" transactional functions; never raises (a failure changes nothing).
void EliminarFuncoesConversao(TfdmApf& dm, const QString& aplicativo, const QString& projeto);

/// Applies an enhancement to the baseline in eight steps (exclusions, changes, inclusions of data and then of
/// transactional functions, characteristics, factor), each set-based and alone rolled back when it fails, so the
/// next step still runs. Never raises; returns one line per failed step (empty when all were applied).
QStringList AplicarMelhoria(TfdmApf& dm, const QString& aplicativo, const QString& projetoMelhoria,
                            const QString& projetoDesenvolvimento);
/// Copies every baseline function of the application into the new enhancement project as unchanged functions,
/// each recorded in the history of the new project under `quem`.
void CopiarFuncoesBase(TfdmApf& dm, const QString& aplicativo, const QString& projetoNovo,
                       const QString& projetoDesenvolvimento, const Pessoa& quem = PessoaDoSistema());
/// Copies the development project's characteristics row to the new enhancement project (a zero row when none).
void CopiarItensInfluencia(TfdmApf& dm, const QString& aplicativo, const QString& projetoNovo,
                           const QString& projetoDesenvolvimento);

/// Deletes the team rows that use a resource.
void EliminarEquipeRecurso(TfdmApf& dm, int recurso);
/// Deletes the project-role rows of a user.
void EliminarGruposUsuario(TfdmApf& dm, int usuario);

enum class OperacaoCiclo { Suspender, Reativar, Finalizar };
/// Why the operation cannot be offered for a project in that situation; empty when it can.
QString RecusaOperacaoCiclo(OperacaoCiclo operacao, const QString& situacao);
/// Runs "Confirmar" of the life-cycle window for a project: the chosen procedure with its progress lines, the new
/// `SituacaoAtual` and the settings file. The stored project row decides: its situation what is allowed (refusals
/// raise ErroContagem), its category which finalization runs (`categoria`, the caller's view, is not trusted). A
/// finalization runs in one transaction: any failure, a failed step of `AplicarMelhoria` included (ErroContagem
/// with the step's message), leaves the project open and the baseline as they were. The event, and every function
/// and characteristics row the finalization changes in the project and in the baseline, are recorded in the history
/// under `quem`, in the same transaction.
void ExecutarOperacaoCiclo(TfdmApf& dm, OperacaoCiclo operacao, const QString& aplicativo, const QString& projeto,
                           const QString& categoria, const RegistroProgresso& registro = {},
                           const Pessoa& quem = PessoaDoSistema());
