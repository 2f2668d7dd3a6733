#pragma once
// The person a change is recorded under: the signed-on user when security is on, otherwise the login of the
// operating system, and the computer the change was made on.

#include <QString>

struct Pessoa {
    int codigo = -1; ///< the user's code when signed on; -1 for an operating-system login
    QString nome;    ///< the user's name, or the operating-system login
    QString computador;
};

/// The operating-system login and the host name (what the command-line tools record).
Pessoa PessoaDoSistema();
