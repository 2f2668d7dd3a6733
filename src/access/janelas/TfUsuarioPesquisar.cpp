/*
 * Lets the user pick a row from the user table in a modal window built on TfPadraoPesquisa.
 * SelecionarUsuario is the way in for other windows: it runs the look-up and copies code and name
 * out before the window is destroyed.
 */
#include "TfUsuarioPesquisar.h"

#include "ConjuntosCompartilhados.h"

TfUsuarioPesquisar::TfUsuarioPesquisar(QWidget* pai) : TfPadraoPesquisa(QStringLiteral("fUsuarioPesquisar"), pai)
{
    DefinirConsulta(*ConjuntoCompartilhado(QStringLiteral("qryUsuario")));
    // Names its columns instead of taking all of them, so the password digest and its salt are not
    // fetched for a mere look-up.
    DefinirSelecao(QStringLiteral(" select CO_USUARIO, NO_USUARIO, ACESSO, CONEXAO from USUARIO "));
    DefinirFiltro(QStringLiteral(" where CO_USUARIO is not null "));
    Conjunto()->definirTitulo(QStringLiteral("CO_USUARIO"), QStringLiteral("Código"));
    Conjunto()->definirTitulo(QStringLiteral("NO_USUARIO"), QStringLiteral("Nome"));
    Conjunto()->definirTitulo(QStringLiteral("ACESSO"), QStringLiteral("Acesso"));
    Conjunto()->definirTitulo(QStringLiteral("CONEXAO"), QStringLiteral("Conexão"));
    setWindowTitle(QStringLiteral("Selecionar Usuário"));
}

QString TfUsuarioPesquisar::CodigoEscolhido() const
{
    const QVariant v = ValorEscolhido(QStringLiteral("CO_USUARIO"));
    // No current value gives an empty text, while code 0 gives "0"; SelecionarUsuario can thus
    // tell an empty list from the supervisor.
    return v.isNull() ? QString() : v.toString();
}

QString TfUsuarioPesquisar::NomeEscolhido() const { return ValorEscolhido(QStringLiteral("NO_USUARIO")).toString(); }

bool SelecionarUsuario(QWidget* pai, QString& codigo, QString& nome)
{
    TfUsuarioPesquisar pesquisa(pai);
    // Both conditions are needed, as a confirmation can also come with no row to choose. On false,
    // codigo and nome keep the values the caller gave them.
    if (pesquisa.Executar() != TfPadraoPesquisa::Confirmado || pesquisa.CodigoEscolhido().isEmpty())
        return false;
    codigo = pesquisa.CodigoEscolhido();
    nome = pesquisa.NomeEscolhido();
    return true;
}
