#pragma once
// Who is working at this workstation, for what the windows record.

#include "EstimativasSalvas.h"

/// The signed-on user's code and name when the security level is on, else the operating-system login; and the
/// computer.
PessoaGravacao PessoaDaSessao();
