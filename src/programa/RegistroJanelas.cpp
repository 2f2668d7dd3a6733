#include "RegistroJanelas.h"

#include "ExportacaoProjeto.h"
#include "Global.h"
#include "Projetos.h"
#include "RegrasContagem.h"
#include "TfContagemDetalhada.h"
#include "TfContagemPrevia.h"
#include "TfEstruturaProcessos.h"
#include "TfExportarProjeto.h"
#include "TfHistorico.h"
#include "TfImportarFuncoes.h"
#include "TfItensInfluenciaRegistrar.h"
#include "TfAplicativoRegistrar.h"
#include "TfFuncaoRegistrar.h"
#include "TfMain.h"
#include "TfProjetoFinalizar.h"
#include "TfProjetoPesquisar.h"
#include "TfProjetoRegistrar.h"

void RegistrarJanelas(TfMain& principal)
{
    RegistrarRelatorios();
    TfMain* w = &principal;
    RegistrarJanelasEstimativa(principal);
    RegistrarJanelasAcesso(principal);
    RegistrarJanelasManutencao(principal);
    RegistrarJanelasBackup(principal);
    RegistrarJanelasRelatorios(principal);
    RegistrarJanelasRede(principal);
    RegistrarJanelasFerramentas(principal);
    RegistrarJanelasInformacao(principal);
    auto atualizar = [w] { w->AtualizarJanelaPrincipal(); };
    // A delete empties the context; the main window shows it at once, with the caption the delete gives.
    auto contextoLimpo = [w](const QString& titulo) {
        w->AtualizarJanelaPrincipal();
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
    // The function windows by the project's category: 'D' development, 'M' enhancement.
    principal.DefinirFabrica(TfMain::ChaveJanela(Comando::FuncoesDados, 'D'), [] { return new TfFuncaoTipoDadosDRegistrar; });
    principal.DefinirFabrica(TfMain::ChaveJanela(Comando::FuncoesDados, 'M'), [] { return new TfFuncaoTipoDadosMRegistrar; });
    principal.DefinirFabrica(TfMain::ChaveJanela(Comando::FuncoesTransacao, 'D'),
                             [] { return new TfFuncaoTipoTransacaoDRegistrar; });
    principal.DefinirFabrica(TfMain::ChaveJanela(Comando::FuncoesTransacao, 'M'),
                             [] { return new TfFuncaoTipoTransacaoMRegistrar; });
    principal.DefinirFabrica(TfMain::ChaveJanela(Comando::EstruturarProcessos, 'D'), [] { return new TfEstruturaProcessosD; });
    principal.DefinirFabrica(TfMain::ChaveJanela(Comando::EstruturarProcessos, 'M'), [] { return new TfEstruturaProcessosM; });
    principal.DefinirFabrica(TfMain::ChaveJanela(Comando::ItensInfluencia), [] { return new TfItensInfluenciaRegistrar; });
    principal.DefinirFabrica(TfMain::ChaveJanela(Comando::ContagemDetalhada, 'D'),
                             [] { return new TfContagemDetalhada(Codigos::Desenvolvimento); });
    principal.DefinirFabrica(TfMain::ChaveJanela(Comando::ContagemDetalhada, 'M'),
                             [] { return new TfContagemDetalhada(Codigos::Melhoria); });
    principal.DefinirFabrica(TfMain::ChaveJanela(Comando::ContagemIndicativa),
                             [] { return new TfContagemPrevia(TipoContagemPrevia::Indicativa); });
    principal.DefinirFabrica(TfMain::ChaveJanela(Comando::ContagemEstimada),
                             [] { return new TfContagemPrevia(TipoContagemPrevia::Estimada); });
    principal.DefinirFabrica(TfMain::ChaveJanela(Comando::ExportarProjeto), [](const ContextoProjeto& c) {
        return new TfExportarProjeto(c.AplicacaoAtual, c.ProjetoAtual, ArquivoExportacaoPadrao(c.AplicacaoAtual));
    });
    principal.DefinirFabrica(TfMain::ChaveJanela(Comando::ImportarFuncoes), [](const ContextoProjeto& c) {
        return new TfImportarFuncoes(c.AplicacaoAtual, c.ProjetoAtual);
    });
    principal.DefinirFabrica(TfMain::ChaveJanela(Comando::HistoricoProjeto), [] {
        const EstadoGlobal& g = uGlobal;
        return new TfHistorico(g.AplicacaoAtual, g.ProjetoAtual);
    });
    principal.DefinirJanelaCicloVida([w](Comando c) {
        const OperacaoCiclo operacao = c == Comando::Suspender  ? OperacaoCiclo::Suspender
                                       : c == Comando::Reativar ? OperacaoCiclo::Reativar
                                                                : OperacaoCiclo::Finalizar;
        TfProjetoFinalizar janela(operacao, w->Contexto(), w);
        // The project's windows (and their pending edits) close when the change is confirmed, not before.
        janela.DefinirAntesDaOperacao([w] {
            const ContextoProjeto c = w->Contexto();
            w->FecharJanelasDoProjeto(c.AplicacaoAtual, c.ProjetoAtual);
        });
        janela.exec();
        w->AtualizarJanelaPrincipal();
    });
    principal.DefinirSeletorProjeto([w]() -> std::optional<ProjetoEscolhido> {
        Projeto p;
        if (!SelecionarProjeto(w, p))
            return std::nullopt;
        return ProjetoEscolhido{p.aplicativo, p.projeto, p.categoria, p.situacao};
    });
}
