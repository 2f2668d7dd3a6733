/*
 * Gives the main window two window factories and a project selector. A factory builds a new window
 * on each call and connects its signals to one shared refresh of the main window.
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
    // Deleting the current application or project empties the context; the main window shows it at once.
    auto atualizar = [w] { w->AtualizarJanelaPrincipal(); };

    principal.DefinirFabrica(TfMain::ChaveJanela(Comando::RegistrarAplicacao), [w, atualizar] {
        auto* janela = new TfAplicativoRegistrar;
        // With w as context object, Qt drops the connection when either window is destroyed.
        QObject::connect(janela, &TfAplicativoRegistrar::contextoProjetoLimpo, w, atualizar);
        return janela;
    });
    principal.DefinirFabrica(TfMain::ChaveJanela(Comando::RegistrarProjeto), [w, atualizar] {
        auto* janela = new TfProjetoRegistrar;
        QObject::connect(janela, &TfProjetoRegistrar::projetoGravado, w, atualizar);
        QObject::connect(janela, &TfProjetoRegistrar::contextoProjetoLimpo, w, atualizar);
        return janela;
    });
    principal.DefinirSeletorProjeto([w]() -> std::optional<ProjetoEscolhido> {
        Projeto p;
        // A false result becomes nullopt, so the caller can tell no choice from a project with
        // empty fields.
        if (!SelecionarProjeto(w, p))
            return std::nullopt;
        return ProjetoEscolhido{p.aplicativo, p.projeto, p.categoria, p.situacao};
    });
}
