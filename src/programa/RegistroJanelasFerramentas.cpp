// The external tools, the preferences and the settings file editor.

#include "RegistroJanelas.h"

#include "Global.h"
#include "Preferencias.h"
#include "TfAddTools.h"
#include "TfConfig.h"
#include "TfMain.h"
#include "TfPreferencias.h"

void RegistrarJanelasFerramentas(TfMain& principal)
{
    TfMain* w = &principal;
    // The tab style chosen in the preferences holds from the start, not only after the window was opened.
    uGlobal.EstiloAbas = EstiloAbasConfigurado();

    principal.DefinirAcao(TfMain::ChaveJanela(Comando::ConfigurarFerramentas), [w] {
        TfAddTools janela(w);
        janela.exec();
        w->AtualizarMenuFerramentas();
    });
    principal.DefinirFabrica(TfMain::ChaveJanela(Comando::Preferencias), [w] {
        auto* janela = new TfPreferencias;
        QObject::connect(janela, &TfPreferencias::aplicadas, w, [w] { w->AtualizarJanelaPrincipal(); });
        return janela;
    });
    principal.DefinirFabrica(TfMain::ChaveJanela(Comando::ArquivoConfiguracao), [] { return new TfConfig; });
}
