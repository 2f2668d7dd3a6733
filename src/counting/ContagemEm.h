#pragma once
// A project's count as of a past moment: its functions and characteristics rebuilt from the rows stored now and
// the history of the changes made since, counted with the rules of the detailed count. A row the history never
// saw change is taken to have stood as it is since before the moment.

#include "Historico.h"
#include "ItensInfluencia.h"
#include "TotaisProjeto.h"

#include <QDateTime>
#include <QString>

class TfdmApf;

/// The functions (keyed as `LerEstadoFuncoes` keys them) and the characteristics of a project at `momento`.
struct EstadoProjetoEm {
    EstadoFuncoes funcoes;
    ItensInfluencia itens;
    bool itensMudaram = false; ///< the characteristics changed after the moment
};
EstadoProjetoEm LerEstadoEm(TfdmApf& dm, const QString& aplicativo, const QString& projeto, bool melhoria,
                            const QDateTime& momento);

/// The detailed count of the project as it stood at `momento` (the stored category decides the rules). Reads only:
/// the stored totals are left as they are. Raises ErroContagem for a project not registered, ErroBanco.
ContagemDetalhada CalcularContagemEm(TfdmApf& dm, const QString& aplicativo, const QString& projeto,
                                     const QDateTime& momento);
