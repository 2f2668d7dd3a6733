#include "PessoaSessao.h"

#include "Global.h"
#include "Utilitarios.h"

PessoaGravacao PessoaDaSessao()
{
    const EstadoGlobal& g = uGlobal;
    // Security off (or nobody signed on yet): the operating-system login names the person.
    if (g.EstadoSeguranca == QStringLiteral("Liberar opções") || g.NomeUsuarioAtual.trimmed().isEmpty())
        return PessoaDoSistema();
    bool ok = false;
    const int codigo = g.UsuarioAtual.trimmed().toInt(&ok);
    return {ok ? std::optional<int>(codigo) : std::nullopt, g.NomeUsuarioAtual.trimmed(), NomeComputador()};
}
