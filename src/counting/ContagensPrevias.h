#pragma once
// Early sizes of a development project from the number of its functions:
// the indicative count (data functions only) and the estimated count
// (fixed points per type), both adjusted by the project's factor.

#include "ItensInfluencia.h"
#include "RegrasContagem.h"

#include <QHash>
#include <QString>

class TfdmApf;

struct ContagemPrevia {
    QHash<QString, int> quantidades; ///< number of functions by type code
    PontosDesenvolvimento pontos;    ///< points by type (count × weight) and the project's factor
    ItensInfluencia itens;
    double naoAjustados = 0; ///< two decimals
    double ajustados = 0;    ///< two decimals
    QString tamanho = ClasseTamanho(0);
};

/// Indicative count: 35 points per "ALI" and 15 per "AIE". On a database error the figures reached stay in
/// `saida` (with the size class of the adjusted points reached) and the error is raised.
void CalcularContagemIndicativa(TfdmApf& dm, const QString& aplicativo, const QString& projeto,
                                ContagemPrevia& saida);
/// Estimated count: the fixed points of each of the seven types; same error behaviour.
void CalcularContagemEstimada(TfdmApf& dm, const QString& aplicativo, const QString& projeto,
                              ContagemPrevia& saida);
