/*
 * Runs an early function point count of the current application and project and shows it, in an
 * indicative or an estimated form fixed by the constructor. The constructor passes the form's
 * names and report to the base window and adds the panels; Calcular then fills one local result
 * and hands its parts to those panels.
 */
#include "TfContagemPrevia.h"

#include "ContagensPrevias.h"
#include "ErrosBanco.h"
#include "Global.h"
#include "LogContagem.h"
#include "RegrasContagem.h"

TfContagemPrevia::TfContagemPrevia(TipoContagemPrevia tipo, QWidget* pai)
    : TfJanelaContagem(tipo == TipoContagemPrevia::Indicativa ? QStringLiteral("fContagemIndicativa")
                                                               : QStringLiteral("fContagemEstimada"),
                       tipo == TipoContagemPrevia::Indicativa ? QStringLiteral("Contagem Indicativa")
                                                               : QStringLiteral("Contagem Estimada"),
                       tipo == TipoContagemPrevia::Indicativa ? 160 : 170,
                       tipo == TipoContagemPrevia::Indicativa ? QStringLiteral("Sai&r") : QStringLiteral("Sair"),
                       tipo == TipoContagemPrevia::Indicativa ? Relatorio::ContagemIndicativa : Relatorio::ContagemEstimada,
                       pai),
      tipo_(tipo)
{
    // The panels are built here, before Calcular has figures to put in them.
    AdicionarFuncoes(tipo_ == TipoContagemPrevia::Indicativa);
    AdicionarDetalhe();
    AdicionarTamanho(QStringLiteral("Pontos de Função (resumo)"), QStringLiteral("Tamanho do Projeto"));
    AdicionarCaracteristicas();
    resize(700, 500);
}

void TfContagemPrevia::Calcular()
{
    const EstadoGlobal& g = uGlobal;
    const bool indicativa = tipo_ == TipoContagemPrevia::Indicativa;
    // Begins as a default result. With no data module, or after a database error, the display
    // calls below still run on whatever it holds by then.
    ContagemPrevia c;
    try {
        if (dm_) {
            if (indicativa)
                CalcularContagemIndicativa(*dm_, g.AplicacaoAtual, g.ProjetoAtual, c);
            else
                CalcularContagemEstimada(*dm_, g.AplicacaoAtual, g.ProjetoAtual, c);
        }
    } catch (const ErroBanco& e) {
        // The figures reached stay on screen, the size class from the adjusted value found so far.
        qCWarning(LogContagem).noquote() << "count not completed:" << e.mensagemComCausa();
    }
    // The indicative count leaves the transactional and conversion lines at their placeholder.
    MostrarTipos(c.pontos, indicativa ? QStringList{Codigos::ALI, Codigos::AIE} : TiposDesenvolvimento());
    // The adjustment factor travels inside the points, between the size before and after it is
    // applied.
    MostrarDetalhe(c.naoAjustados, c.pontos.fatorAjuste, c.ajustados);
    MostrarCaracteristicas(c.itens);
    MostrarTamanho(c.tamanho);
}
