#include "TfContagemDetalhada.h"

#include "ErrosBanco.h"
#include "Global.h"
#include "GraficosRelatorio.h"
#include "LogContagem.h"
#include "RegrasContagem.h"
#include "TotaisProjeto.h"

namespace {
// Value label of each enhancement kind total.
const struct {
    const QString& melhoria;
    const char* nome;
} LinhasMelhorias[] = {{Codigos::Inclusao, "lblIncluidos"},
                       {Codigos::Alteracao, "lblAlterados"},
                       {Codigos::Conversao, "lblConvertidos"},
                       {Codigos::Exclusao, "lblExcluidos"}};
} // namespace

TfContagemDetalhada::TfContagemDetalhada(const QString& categoria, QWidget* pai)
    : TfJanelaContagem(categoria == Codigos::Melhoria ? QStringLiteral("fContagemDetalhadaM")
                                                      : QStringLiteral("fContagemDetalhadaD"),
                       QStringLiteral("Contagem Detalhada"), 180, QStringLiteral("Sair"),
                       categoria == Codigos::Melhoria ? Relatorio::ContagemDetalhadaM : Relatorio::ContagemDetalhadaD, pai),
      categoria_(categoria)
{
    if (melhoria()) {
        AdicionarGrupo(QStringLiteral(" Pontos do Projeto "), {{"Pontos Incluídos", "lblIncluidos"},
                                                                {"Pontos Alterados", "lblAlterados"},
                                                                {"Pontos Convertidos", "lblConvertidos"},
                                                                {"Pontos Excluídos", "lblExcluidos"},
                                                                {"Pontos Não Ajustados", "lblNaoAjustados"},
                                                                {"Fator de Ajuste Anterior", "lblFatorAnterior"},
                                                                {"Fator de Ajuste Atual", "lblFatorAjuste"},
                                                                {"Pontos Ajustados", "lblTotalPontos"}});
        AdicionarTamanho(QStringLiteral("Pontos de Função (resumo)"), QStringLiteral("Tamanho da aplicação"));
    } else {
        AdicionarFuncoes();
        AdicionarDetalhe();
        AdicionarTamanho(QStringLiteral("Pontos de Função (resumo)"), QStringLiteral("Tamanho do Projeto"));
    }
    AdicionarCaracteristicas();
    AdicionarGrafico();
    resize(700, 500);
}

bool TfContagemDetalhada::melhoria() const { return categoria_ == Codigos::Melhoria; }

void TfContagemDetalhada::Calcular()
{
    const EstadoGlobal& g = uGlobal;
    ContagemDetalhada c;
    try {
        if (dm_)
            CalcularContagemDetalhada(*dm_, g.AplicacaoAtual, g.ProjetoAtual, categoria_, c);
    } catch (const ErroBanco& e) {
        // The figures reached stay on screen, the size class from the adjusted points found so far.
        qCWarning(LogContagem).noquote() << "count not completed:" << e.mensagemComCausa();
    }
    if (melhoria()) {
        for (const auto& l : LinhasMelhorias)
            Mostrar(QLatin1String(l.nome), QStringLiteral("%8.0f"), c.melhoria.valorTipo(l.melhoria));
        Mostrar(QStringLiteral("lblFatorAnterior"), QStringLiteral("%8.2n"), c.melhoria.fatorAntes);
        MostrarDetalhe(c.naoAjustados, c.melhoria.fatorDepois, c.ajustados);
        MostrarGrafico(GraficoContagemMelhoria(c.melhoria));
    } else {
        MostrarTipos(c.desenvolvimento, TiposDesenvolvimento());
        MostrarDetalhe(c.naoAjustados, c.desenvolvimento.fatorAjuste, c.ajustados);
        MostrarGrafico(GraficoContagemDesenvolvimento(c.desenvolvimento));
    }
    MostrarCaracteristicas(c.itens);
    MostrarTamanho(c.tamanho);
}
