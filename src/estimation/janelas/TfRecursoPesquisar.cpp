/*
 * Prepares a search window over RECURSO from the shared qryRecurso set and runs it once per
 * SelecionarRecurso call, handing back the CO_RECURSO of the chosen row.
 */
#include "TfRecursoPesquisar.h"

#include "ConjuntosCompartilhados.h"

TfRecursoPesquisar::TfRecursoPesquisar(QWidget* pai) : TfPadraoPesquisa(QStringLiteral("fRecursoPesquisar"), pai)
{
    DefinirConsulta(*ConjuntoCompartilhado(QStringLiteral("qryRecurso")));
    DefinirSelecao(QStringLiteral(" select CO_RECURSO, DESCRICAO, CARGA_HORARIA, CUSTO_HORA from RECURSO "));
    DefinirFiltro(QStringLiteral(" where CO_RECURSO is not null "));
    // Two columns get a caption here; the workload and cost columns are selected without one being
    // set in this window.
    Conjunto()->definirTitulo(QStringLiteral("CO_RECURSO"), QStringLiteral("Código"));
    Conjunto()->definirTitulo(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
    setWindowTitle(QStringLiteral("Selecionar Recurso"));
}

bool SelecionarRecurso(QWidget* pai, int& codigo, const QString& condicao, const QVariantList& valores)
{
    TfRecursoPesquisar pesquisa(pai);
    return EscolherCodigo(pesquisa, QStringLiteral("CO_RECURSO"), codigo, condicao, valores);
}
