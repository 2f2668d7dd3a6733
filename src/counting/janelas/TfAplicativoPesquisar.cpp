/*
 * Looks up an application over the shared application query and hands its code back to the caller.
 * The constructor sets the query before its selection, filter and column titles; the free function
 * runs the window and reads the choice while it still exists.
 */
#include "TfAplicativoPesquisar.h"

#include "ConjuntosCompartilhados.h"

TfAplicativoPesquisar::TfAplicativoPesquisar(QWidget* pai) : TfPadraoPesquisa(QStringLiteral("fAplicativoPesquisar"), pai)
{
    DefinirConsulta(*ConjuntoCompartilhado(QStringLiteral("qryAplicativo")));
    DefinirSelecao(QStringLiteral(" select CO_APLICATIVO, NO_APLICATIVO from APLICATI "));
    DefinirFiltro(QStringLiteral(" where CO_APLICATIVO is not null "));
    Conjunto()->definirTitulo(QStringLiteral("CO_APLICATIVO"), QStringLiteral("Código"));
    Conjunto()->definirTitulo(QStringLiteral("NO_APLICATIVO"), QStringLiteral("Nome"));
    setWindowTitle(QStringLiteral("Selecionar Aplicação"));
}

QString TfAplicativoPesquisar::CodigoEscolhido() const { return ValorEscolhido(QStringLiteral("CO_APLICATIVO")).toString(); }

bool SelecionarAplicacao(QWidget* pai, QString& codigo)
{
    TfAplicativoPesquisar pesquisa(pai);
    // Confirming is not enough: an empty list can also be confirmed, with no code. On either
    // refusal the caller's variable keeps its old value.
    if (pesquisa.Executar() != TfPadraoPesquisa::Confirmado || pesquisa.CodigoEscolhido().isEmpty())
        return false;
    codigo = pesquisa.CodigoEscolhido();
    return true;
}
