/*
 * Counts a development project's functions by type and turns each count into points with a fixed
 * weight per type. Both entry points pass their steps as a lambda to `calcular`, which clears the
 * result, runs them and sets the size class whether they finish or throw. Within the steps, the
 * counts and the adjustment factor must be in `saida` before `pontuar` runs, because it reads both
 * from there. The two counts differ in the natures they count and in the weight function they
 * pass.
 */
#include "ContagensPrevias.h"

#include "AuxiliaresBanco.h"
#include "ModuloDados.h"
#include "ServicoFuncoes.h"
#include "TotaisProjeto.h"
#include "Utilitarios.h"

using namespace contagem;

namespace {

// Adds to `quantidades` without clearing it, so a call for each nature builds up one shared hash.
void contarPorTipo(TfdmApf& dm, NaturezaFuncao natureza, const QString& aplicativo, const QString& projeto,
                   QHash<QString, int>& quantidades)
{
    auto q = dm.AbrirConsulta(QStringLiteral("SELECT FUNCAO, COUNT(*) FROM %1 WHERE CO_APLICATIVO = ? AND "
                                             "CO_PROJETO = ? GROUP BY FUNCAO")
                                  .arg(TabelasDaNatureza(natureza).desenvolvimento),
                              {aplicativo, projeto});
    while (q->next()) {
        const QString tipo = texto(*q, 0);
        // A stored type outside the nature's own list is left out, so it gets no entry in the
        // result.
        if (TiposFuncao(natureza).contains(tipo))
            quantidades[tipo] += inteiro(*q, 1);
    }
}

using Peso = double (*)(const QString&);

// Points per type, both totals and the size class, from the counts already in `saida`.
void pontuar(ContagemPrevia& saida, Peso peso)
{
    double soma = 0;
    for (const QString& tipo : TiposDesenvolvimento()) {
        // A type with no functions has no entry and reads as 0, so its points are still written,
        // as 0.
        const double pontos = saida.quantidades.value(tipo) * peso(tipo);
        *saida.pontos.doTipo(tipo) = pontos;
        soma += pontos;
    }
    saida.naoAjustados = Arredondar(soma, 2);
    // Starts from the rounded total, so the two figures agree: 2 ALI and 1 AIE give 2 × 35 + 15 =
    // 85, and a factor of 1.07 gives 90.95.
    saida.ajustados = Arredondar(saida.naoAjustados * saida.pontos.fatorAjuste, 2);
}

// Runs the steps of a count, leaving the size class of what was reached when one of them fails.
template <typename Passos>
void calcular(ContagemPrevia& saida, Passos passos)
{
    // Needed when the caller reuses `saida`: the counting steps add to what they find there.
    saida = ContagemPrevia{};
    try {
        passos();
    } catch (...) {
        // When a step fails before the points are worked out, `ajustados` is still 0 and the class
        // is that of zero points.
        saida.tamanho = ClasseTamanho(saida.ajustados);
        throw;
    }
    saida.tamanho = ClasseTamanho(saida.ajustados);
}

double fatorDoProjeto(TfdmApf& dm, const QString& aplicativo, const QString& projeto)
{
    // Read into a local, so the project's stored points don't overwrite those in `saida`; only the
    // factor is taken.
    PontosDesenvolvimento p;
    LerPontosDesenvolvimento(dm, aplicativo, projeto, p);
    return p.fatorAjuste;
}

} // namespace

void CalcularContagemIndicativa(TfdmApf& dm, const QString& aplicativo, const QString& projeto,
                                ContagemPrevia& saida)
{
    calcular(saida, [&] {
        AtualizarPontosTipoDesenvolvimento(dm, aplicativo, projeto, Codigos::ALI);
        AtualizarPontosTipoDesenvolvimento(dm, aplicativo, projeto, Codigos::AIE);
        contarPorTipo(dm, NaturezaFuncao::Dados, aplicativo, projeto, saida.quantidades);
        saida.quantidades.remove(Codigos::AEC); // the indicative count looks at "ALI" and "AIE" only
        saida.pontos.fatorAjuste = fatorDoProjeto(dm, aplicativo, projeto);
        LerItensInfluencia(dm, aplicativo, projeto, saida.itens);
        pontuar(saida, PesoIndicativo);
    });
}

void CalcularContagemEstimada(TfdmApf& dm, const QString& aplicativo, const QString& projeto,
                              ContagemPrevia& saida)
{
    calcular(saida, [&] {
        AtualizarPontosDesenvolvimento(dm, aplicativo, projeto);
        contarPorTipo(dm, NaturezaFuncao::Dados, aplicativo, projeto, saida.quantidades);
        contarPorTipo(dm, NaturezaFuncao::Transacao, aplicativo, projeto, saida.quantidades);
        saida.pontos.fatorAjuste = fatorDoProjeto(dm, aplicativo, projeto);
        LerItensInfluencia(dm, aplicativo, projeto, saida.itens);
        pontuar(saida, PesoEstimado);
    });
}
