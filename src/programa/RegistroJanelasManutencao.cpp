// The maintenance commands: index rebuild, table repair and database verification.

#include "RegistroJanelas.h"

#include "Acessibilidade.h"
#include "ModuloDados.h"
#include "TfIndexar.h"
#include "TfMain.h"
#include "TfRepair.h"
#include "TfVerificarBaseDados.h"

namespace {

TfIndexar* novaJanelaIndices()
{
    auto* janela = new TfIndexar;
    janela->DefinirBaseIndices(TfdmApf::NomeBase);
    return janela;
}

} // namespace

void RegistrarJanelasManutencao(TfMain& principal)
{
    TfMain* w = &principal;
    // "Indexar Tabelas" is modal over the main window.
    principal.DefinirAcao(TfMain::ChaveJanela(Comando::IndexarTabelas), [w] {
        TfIndexar* janela = novaJanelaIndices();
        janela->setParent(w, Qt::Dialog);
        ExporComoDialogo(janela);
        janela->setAttribute(Qt::WA_DeleteOnClose);
        janela->setWindowModality(Qt::ApplicationModal);
        janela->show();
    });
    principal.DefinirFabrica(TfMain::ChaveJanela(Comando::RepararTabelas), [] { return new TfRepair; });
    principal.DefinirFabrica(TfMain::ChaveJanela(Comando::VerificarBase), [w] {
        auto* janela = new TfVerificarBaseDados;
        // After a restructuring the index window opens beside it, as a child window.
        QObject::connect(janela, &TfVerificarBaseDados::indexacaoPedida, w, [w] {
            w->AbrirJanelaFilha(TfMain::ChaveJanela(Comando::IndexarTabelas) + QStringLiteral("/filha"),
                                [] { return novaJanelaIndices(); });
        });
        return janela;
    });
}
