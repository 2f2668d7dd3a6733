#pragma once
// The person the windows record their changes under.

#include "Pessoa.h"

/// The signed-on user (code and name) when security is on, otherwise the operating-system login; with this
/// computer's name.
Pessoa PessoaDaSessao();
