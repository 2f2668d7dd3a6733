/*
 * Adds a restore action to the index window and runs RestaurarTabela over the selected tables
 * through the inherited executar loop.
 */
#include "TfIndexar.h"

#include "Indexacao.h"

#include <QAction>

TfIndexar::TfIndexar(QWidget* pai) : TfPadraoIndex(pai)
{
    actRestaurar_ = AcrescentarAcaoTabelas("document-revert", QStringLiteral("Restaurar"), "actRestaurar");
    connect(actRestaurar_, &QAction::triggered, this, &TfIndexar::Restaurar);
}

void TfIndexar::Restaurar()
{
    executar(QStringLiteral("Restauração iniciada..."), QStringLiteral("Restauração concluída..."), RestaurarTabela);
}
