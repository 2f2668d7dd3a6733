// The Relatórios menu: the function lists and the process list of the current project, previewed in the variant of
// its category.

#include "RegistroJanelas.h"

#include "Dialogos.h"
#include "Global.h"
#include "ModuloDados.h"
#include "RelatoriosContagem.h"
#include "RelatoriosEstimativa.h"
#include "TfMain.h"
#include "TfPortfolio.h"
#include "TfdmReports.h"

void RegistrarRelatorios()
{
    RegistrarRelatoriosContagem();
    RegistrarRelatoriosEstimativa();
    InstalarImpressaoJanelas();
}

namespace {

void previsualizar(TfMain* principal, Relatorio desenvolvimento, const QString& semRelatorio)
{
    const std::optional<Relatorio> r = VarianteDaCategoria(desenvolvimento, TextoCategoria(principal->Contexto().CategoriaAtual));
    if (!r || !dmApf) {
        MensagemInformacao(semRelatorio, principal);
        return;
    }
    SaidasJanela saidas;
    saidas.visualizar = true;
    TfdmReports(*dmApf, principal).Emitir(*r, TfdmReports::PedidoAtual(), saidas);
}

} // namespace

void RegistrarJanelasRelatorios(TfMain& principal)
{
    TfMain* w = &principal;
    principal.DefinirAcao(TfMain::ChaveJanela(Comando::RelatorioDados), [w] {
        previsualizar(w, Relatorio::FuncoesDadosD, QStringLiteral("Não há funções do tipo Dados para o projeto!"));
    });
    principal.DefinirAcao(TfMain::ChaveJanela(Comando::RelatorioTransacao), [w] {
        previsualizar(w, Relatorio::FuncoesTransacaoD,
                      QStringLiteral("Não há funções do tipo Transação para o projeto!"));
    });
    principal.DefinirAcao(TfMain::ChaveJanela(Comando::RelatorioProcessos), [w] {
        previsualizar(w, Relatorio::Processos, QStringLiteral("Não há processos registrados para o projeto!"));
    });
    principal.DefinirFabrica(TfMain::ChaveJanela(Comando::Portfolio), [] { return new TfPortfolio; });
}
