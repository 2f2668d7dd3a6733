#include "PessoaDaSessao.h"

#include "Global.h"
#include "Utilitarios.h"

Pessoa PessoaDaSessao(const SessaoUsuario& sessao)
{
    // Security off (or nobody signed on yet): the operating-system login names the person.
    if (sessao.EstadoSeguranca == Seguranca::LiberarOpcoes || sessao.NomeUsuarioAtual.trimmed().isEmpty())
        return PessoaDoSistema();
    bool numero = false;
    const int codigo = sessao.UsuarioAtual.trimmed().toInt(&numero);
    return Pessoa{numero ? codigo : -1, sessao.NomeUsuarioAtual.trimmed(), NomeComputador()};
}

Pessoa PessoaDaSessao() { return PessoaDaSessao(SessaoAtual()); }
