/*
 * Takes the main window without using it; nothing is registered.
 */
#include "RegistroJanelas.h"

#include "TfMain.h"

void RegistrarJanelasInformacao(TfMain& principal)
{
    (void)principal;
}
