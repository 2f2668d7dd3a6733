/*
 * Prepares a search window over PARMS_N from the shared qryParametros set and runs it once per
 * SelecionarParametro call, handing back the ID_PARAMETRO of the chosen row.
 */
#include "TfParametrosPesquisar.h"

#include "ConjuntosCompartilhados.h"

TfParametrosPesquisar::TfParametrosPesquisar(QWidget* pai) : TfPadraoPesquisa(QStringLiteral("fParametrosPesquisar"), pai)
{
    DefinirConsulta(*ConjuntoCompartilhado(QStringLiteral("qryParametros")));
    // The columns after the title are the same details that the item window displays, so the user
    // can compare parameters before choosing.
    DefinirSelecao(QStringLiteral(" select ID_PARAMETRO, TITULO, DESCRICAO, BASE_CALCULO, QT_PONTOS_FUNCAO from PARMS_N "));
    DefinirFiltro(QStringLiteral(" where ID_PARAMETRO is not null "));
    Conjunto()->definirTitulo(QStringLiteral("ID_PARAMETRO"), QStringLiteral("ID Parâmetro"));
    setWindowTitle(QStringLiteral("Selecionar Parâmetros"));
}

bool SelecionarParametro(QWidget* pai, int& codigo, const QString& condicao, const QVariantList& valores)
{
    TfParametrosPesquisar pesquisa(pai);
    return EscolherCodigo(pesquisa, QStringLiteral("ID_PARAMETRO"), codigo, condicao, valores);
}
