/*
 * Does nothing with the main window: no window is registered.
 */
#include "RegistroJanelas.h"

#include "TfMain.h"

void RegistrarJanelasRede(TfMain& principal)
{
    (void)principal;
}
