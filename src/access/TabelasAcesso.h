#pragma once
// The access tables and the supervisor account, prepared at every start.

#include <QString>
#include <stdexcept>

class TfdmApf;

/// The database folder is missing; `what()` is the message that ends the program.
class ErroPastaBase : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Throws ErroPastaBase when the database folder of the embedded store does not exist.
void VerificarPastaBase();
/// The supervisor's initial password: an installation setting, drawn once when the installation has none.
QString SenhaInicialSupervisor();
/// Checks the database folder, creates the logon, user and group tables and rewrites the supervisor account.
void PrepararTabelasAcesso(TfdmApf& dm);
/// True when the logon table holds the security marker row.
bool NivelSegurancaAtivo(TfdmApf& dm);
