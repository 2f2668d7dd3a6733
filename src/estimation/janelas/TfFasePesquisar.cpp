/*
 * Prepares a search window over FASE from the shared qryFase set and runs it once per
 * SelecionarFase call, handing back the NU_FASE of the chosen row.
 */
#include "TfFasePesquisar.h"

#include "ConjuntosCompartilhados.h"

TfFasePesquisar::TfFasePesquisar(QWidget* pai) : TfPadraoPesquisa(QStringLiteral("fFasePesquisar"), pai)
{
    DefinirConsulta(*ConjuntoCompartilhado(QStringLiteral("qryFase")));
    DefinirSelecao(QStringLiteral(" select NU_FASE, DESCRICAO from FASE "));
    DefinirFiltro(QStringLiteral(" where NU_FASE is not null "));
    Conjunto()->definirTitulo(QStringLiteral("NU_FASE"), QStringLiteral("Número"));
    Conjunto()->definirTitulo(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
    setWindowTitle(QStringLiteral("Selecionar Fase"));
}

bool SelecionarFase(QWidget* pai, int& codigo, const QString& condicao, const QVariantList& valores)
{
    // The window is a local object, so it is already destroyed when the caller reads codigo.
    TfFasePesquisar pesquisa(pai);
    return EscolherCodigo(pesquisa, QStringLiteral("NU_FASE"), codigo, condicao, valores);
}
