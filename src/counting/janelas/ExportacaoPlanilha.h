#pragma once
// The sheets of the counting lists: data and transactional functions and the
// process structure, in their development and enhancement variants.

#include "PlanilhaLista.h"
#include "RegrasContagem.h"

/// "Funções Dados" or "Funções Transacionais": type, description, counts, complexity, points (and, in an
/// enhancement, the kind), with the sum of the points.
DefinicaoPlanilha PlanilhaFuncoes(NaturezaFuncao natureza, bool melhoria);
/// "Estrutura de Processos": the links with both functions; an enhancement names its development project in
/// row 6. No sum row.
DefinicaoPlanilha PlanilhaEstruturaProcessos(bool melhoria, const QString& projetoDesenvolvimento = QString());
