// The help menu's information documents and the version history.

#include "RegistroJanelas.h"

#include "TfHistoricoVersao.h"
#include "TfLeiame.h"
#include "TfLicenca.h"
#include "TfMain.h"
#include "TfMedirixEmRede.h"
#include "TfSolucionandoProblemas.h"

// Links the help menu's document commands to factories, so that each window is built on request
// rather than at start-up.
void RegistrarJanelasInformacao(TfMain& principal)
{
    // These lambdas capture nothing: the windows take no project or main-window state and send no
    // signals back from here.
    principal.DefinirFabrica(TfMain::ChaveJanela(Comando::InformacoesGerais), [] { return new TfLeiame; });
    principal.DefinirFabrica(TfMain::ChaveJanela(Comando::TermoLicenciamento), [] { return new TfLicenca; });
    principal.DefinirFabrica(TfMain::ChaveJanela(Comando::SolucionandoProblemas), [] { return new TfSolucionandoProblemas; });
    principal.DefinirFabrica(TfMain::ChaveJanela(Comando::InstalacaoRede), [] { return new TfMedirixEmRede; });
    principal.DefinirFabrica(TfMain::ChaveJanela(Comando::HistoricoVersoes), [] { return new TfHistoricoVersao; });
}
