/*
 * Accepts the main window and leaves it unchanged, registering nothing.
 */
#include "RegistroJanelas.h"

#include "TfMain.h"

void RegistrarJanelasFerramentas(TfMain& principal)
{
    (void)principal;
}
