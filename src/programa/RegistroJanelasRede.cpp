// The document centre (a child window) and the update check (modal over the main window).

#include "RegistroJanelas.h"

#include "TfAtualizarVersao.h"
#include "TfCentralDocumentos.h"
#include "TfMain.h"

void RegistrarJanelasRede(TfMain& principal)
{
    TfMain* w = &principal;
    principal.DefinirFabrica(TfMain::ChaveJanela(Comando::CentralDocumentos), [] { return new TfCentralDocumentos; });
    principal.DefinirAcao(TfMain::ChaveJanela(Comando::AtualizarVersao), [w] {
        auto* janela = new TfAtualizarVersao;
        janela->setParent(w, Qt::Dialog);
        janela->setAttribute(Qt::WA_DeleteOnClose);
        janela->setWindowModality(Qt::ApplicationModal);
        janela->show();
    });
}
