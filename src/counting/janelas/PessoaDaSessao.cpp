#include "PessoaDaSessao.h"

#include "Global.h"
#include "Utilitarios.h"

Pessoa PessoaDaSessao()
{
    const EstadoGlobal& g = uGlobal;
    if (g.EstadoSeguranca == QStringLiteral("Liberar opções") || g.NomeUsuarioAtual.trimmed().isEmpty())
        return PessoaDoSistema();
    bool numero = false;
    const int codigo = g.UsuarioAtual.trimmed().toInt(&numero);
    return Pessoa{numero ? codigo : -1, g.NomeUsuarioAtual.trimmed(), NomeComputador()};
}
