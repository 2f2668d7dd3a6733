/*
 * Keeps the single notice object and emits its signal from a static call.
 */
#include "AvisoFuncoes.h"

AvisoFuncoes& AvisoFuncoes::instancia()
{
    static AvisoFuncoes aviso;
    return aviso;
}

void AvisoFuncoes::Avisar(const QString& aplicativo, const QString& projeto)
{
    emit instancia().FuncoesAlteradas(aplicativo, projeto);
}
