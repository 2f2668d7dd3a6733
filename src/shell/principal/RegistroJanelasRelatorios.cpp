/*
 * Leaves the main window as it is and registers nothing.
 */
#include "RegistroJanelas.h"

#include "TfMain.h"

void RegistrarJanelasRelatorios(TfMain& principal)
{
    (void)principal;
}
