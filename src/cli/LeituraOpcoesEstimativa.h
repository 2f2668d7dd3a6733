#pragma once
// The estimation options and checks shared by the estimate and report commands.

#include "EstimativaProjeto.h"

#include <QStringList>

class QTextStream;
class TfdmApf;

/// Reads the estimation option at `argumentos[i]` (and its value, moving `i`): false when it is not one; a bad
/// value leaves the message in `problema`.
bool LerOpcaoEstimativa(const QStringList& argumentos, int& i, OpcoesEstimativa& o, QString& problema);
/// The options that contradict each other: a multiplier without the lines rule, a scale factor or multiplier
/// beside a scenario (`todosCenarios`: the three scenarios are run) that sets them all. Empty when none.
QString ConflitoOpcoesEstimativa(const OpcoesEstimativa& o, bool todosCenarios);
/// Estimates a saved project of `categoria` for a command after its common checks: an enhancement takes the
/// detailed size only, the environment must exist and, when multipliers were given, have lines per point. Returns 0 with the estimate in `e`; refused, the message
/// goes to `erros` and the exit code (2) is returned. Throws ErroBanco.
int EstimarParaComando(TfdmApf& dm, const QString& aplicacao, const QString& projeto, const QString& categoria,
                       const OpcoesEstimativa& opcoes, QTextStream& erros, Estimativa& e);
