/*
 * Sets up the general look-up form for the AMBIENTE table and offers it as one call,
 * SelecionarAmbiente, which leaves the modal work to EscolherCodigo.
 */
#include "TfAmbientePesquisar.h"

#include "ConjuntosCompartilhados.h"

TfAmbientePesquisar::TfAmbientePesquisar(QWidget* pai) : TfPadraoPesquisa(QStringLiteral("fAmbientePesquisar"), pai)
{
    DefinirConsulta(*ConjuntoCompartilhado(QStringLiteral("qryAmbiente")));
    DefinirSelecao(QStringLiteral(" select CO_AMBIENTE, DESCRICAO, ESFORCO, PRODUTIVIDADE, SLOC from AMBIENTE "));
    DefinirFiltro(QStringLiteral(" where CO_AMBIENTE is not null "));
    Conjunto()->definirTitulo(QStringLiteral("CO_AMBIENTE"), QStringLiteral("Código"));
    Conjunto()->definirTitulo(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
    setWindowTitle(QStringLiteral("Selecionar Ambiente"));
}

bool SelecionarAmbiente(QWidget* pai, int& codigo, const QString& condicao, const QVariantList& valores)
{
    // The window lives on the stack, so it is gone on return and only codigo carries the choice
    // out.
    TfAmbientePesquisar pesquisa(pai);
    return EscolherCodigo(pesquisa, QStringLiteral("CO_AMBIENTE"), codigo, condicao, valores);
}
