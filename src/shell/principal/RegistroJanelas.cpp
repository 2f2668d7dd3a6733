/*
 * Gives the main window factories for two registration commands and a selector for choosing a
 * project. Each factory makes a new child window and connects its signals to the main window
 * before returning it, so a later save or delete there refreshes the main window. The shared
 * lambdas hold a copy of the main window's pointer, not its ownership.
 */
#include "RegistroJanelas.h"

#include "Projetos.h"
#include "TfAplicativoRegistrar.h"
#include "TfMain.h"
#include "TfProjetoPesquisar.h"
#include "TfProjetoRegistrar.h"

void RegistrarJanelas(TfMain& principal)
{
    TfMain* w = &principal;
    auto atualizar = [w] { w->AtualizarJanelaPrincipal(); };
    // A delete empties the context; the main window shows it at once, with the caption the delete gives.
    auto contextoLimpo = [w](const QString& titulo) {
        w->AtualizarJanelaPrincipal();
        // Set after the refresh, so a caption set by the refresh cannot replace this one.
        w->setWindowTitle(titulo);
    };

    principal.DefinirFabrica(TfMain::ChaveJanela(Comando::RegistrarAplicacao), [w, contextoLimpo] {
        auto* janela = new TfAplicativoRegistrar;
        QObject::connect(janela, &TfAplicativoRegistrar::contextoProjetoLimpo, w, contextoLimpo);
        return janela;
    });
    principal.DefinirFabrica(TfMain::ChaveJanela(Comando::RegistrarProjeto), [w, atualizar, contextoLimpo] {
        auto* janela = new TfProjetoRegistrar;
        QObject::connect(janela, &TfProjetoRegistrar::projetoGravado, w, atualizar);
        QObject::connect(janela, &TfProjetoRegistrar::contextoProjetoLimpo, w, contextoLimpo);
        return janela;
    });
    principal.DefinirSeletorProjeto([w]() -> std::optional<ProjetoEscolhido> {
        Projeto p;
        // A false result becomes an empty optional, so a half-filled p never reaches the main
        // window.
        if (!SelecionarProjeto(w, p))
            return std::nullopt;
        return ProjetoEscolhido{p.aplicativo, p.projeto, p.categoria, p.situacao};
    });
}
