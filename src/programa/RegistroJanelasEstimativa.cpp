// The windows of cost and schedule estimation.
#include "RegistroJanelas.h"

#include "Global.h"
#include "TfAmbienteCalibrar.h"
#include "TfAmbienteRegistrar.h"
#include "TfRealizadoRegistrar.h"
#include "TfCustoProjetoEstimar.h"
#include "TfDetalharCustos.h"
#include "TfDetalharFases.h"
#include "TfEquipeRegistrar.h"
#include "TfFaseRegistrar.h"
#include "TfItensNaoMensuraveisRegistrar.h"
#include "TfMain.h"
#include "TfParametrosRegistrar.h"
#include "TfRecursoRegistrar.h"

void RegistrarJanelasEstimativa(TfMain& principal)
{
    using C = Comando;
    const auto fabrica = [&principal](C c, auto criar) { principal.DefinirFabrica(TfMain::ChaveJanela(c), criar); };
    fabrica(C::RegistrarAmbiente, [] { return new TfAmbienteRegistrar; });
    fabrica(C::RegistrarRecurso, [] { return new TfRecursoRegistrar; });
    fabrica(C::RegistrarEquipe, [] { return new TfEquipeRegistrar; });
    fabrica(C::RegistrarFase, [] { return new TfFaseRegistrar; });
    fabrica(C::RegistrarParametros, [] { return new TfParametrosRegistrar; });
    fabrica(C::ItensNaoMensuraveis, [] { return new TfItensNaoMensuraveisRegistrar; });
    fabrica(C::DetalharFases, [](const ContextoProjeto& projeto) { return new TfDetalharFases(projeto); });
    fabrica(C::DetalharCustos, [](const ContextoProjeto& projeto) { return new TfDetalharCustos(projeto); });
    principal.DefinirFabrica(TfMain::ChaveJanela(C::EstimarCusto, 'D'),
                             [](const ContextoProjeto& projeto) { return new TfCustoProjetoDEstimar(projeto); });
    principal.DefinirFabrica(TfMain::ChaveJanela(C::EstimarCusto, 'M'),
                             [](const ContextoProjeto& projeto) { return new TfCustoProjetoMEstimar(projeto); });
    fabrica(C::RegistrarRealizado, [](const ContextoProjeto& projeto) {
        return new TfRealizadoRegistrar(projeto.AplicacaoAtual, projeto.ProjetoAtual);
    });
    fabrica(C::CalibrarAmbiente, [] { return new TfAmbienteCalibrar; });
}
