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
/// Checks the database folder, creates the logon, user and group tables and rewrites the supervisor account; a
/// supervisor row that already has a password keeps it (another workstation of a shared database set it).
void PrepararTabelasAcesso(TfdmApf& dm);
/// True when the logon table holds the security marker row.
bool NivelSegurancaAtivo(TfdmApf& dm);
/// The role of a user in a project ("Liderança", "Análise"); empty when the user has none there.
QString PapelUsuarioProjeto(TfdmApf& dm, const QString& aplicacao, const QString& projeto, const QString& usuario);
/// Deletes the security marker row (and no other logon row).
void RemoverMarcadorSeguranca(TfdmApf& dm);
/// Deletes this computer's logon row, when the logon table exists and the computer has a name.
void RemoverLogon(TfdmApf& dm);
/// Signs the current user off: empties the connection mark of a user other than the supervisor.
void EncerrarAcessoUsuario(TfdmApf& dm);
