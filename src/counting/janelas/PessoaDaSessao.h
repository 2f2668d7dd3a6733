#pragma once
// The person the windows record their changes under.

#include "Contexto.h"
#include "Pessoa.h"

/// The signed-on user (code and name) of `sessao` when security is on, otherwise the operating-system login; with
/// this computer's name.
Pessoa PessoaDaSessao(const SessaoUsuario& sessao);
/// The same for the session signed on now.
Pessoa PessoaDaSessao();
