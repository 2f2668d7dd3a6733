#pragma once
// The access tables and the supervisor account, prepared at every start.

#include <QList>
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
/// The supervisor's initial password: an installation setting ("CurrentVersion"/"SupervisorPassword"), drawn once
/// when the installation has none; the settings file holding it is made readable by its owner only.
QString SenhaInicialSupervisor();
/// Checks the database folder, creates the logon, user and group tables and rewrites the supervisor account; a
/// supervisor row that already has a digest keeps it (another workstation of a shared database set it), a row
/// without one (none, or the reversible form of an older table) takes the installation's password.
void PrepararTabelasAcesso(TfdmApf& dm);
/// True when the logon table holds the security marker row.
bool NivelSegurancaAtivo(TfdmApf& dm);
/// The role of a user in a project ("Liderança", "Análise"); empty when the user has none there.
QString PapelUsuarioProjeto(TfdmApf& dm, const QString& aplicacao, const QString& projeto, const QString& usuario);
/// Deletes the security marker row (and no other logon row).
void RemoverMarcadorSeguranca(TfdmApf& dm);
/// Inserts the security marker row when the logon table exists and holds none.
void InserirMarcadorSeguranca(TfdmApf& dm);
/// True for the marker's computer name, which no list or deletion of sessions shows or touches.
bool EhMarcadorSeguranca(const QString& computador);
/// Inserts or updates this computer's logon row (log-on name, now, NomeUsuarioAtual); does nothing without the
/// database folder, the logon table or a computer name.
void RegistrarLogon(TfdmApf& dm);
/// RegistrarLogon for a given computer and log-on name (a computer named as the marker is never written).
void RegistrarLogon(TfdmApf& dm, const QString& computador, const QString& usuarioSistema);
/// Deletes this computer's logon row, when the logon table exists and the computer has a name.
void RemoverLogon(TfdmApf& dm);
/// RemoverLogon for a given computer name.
void RemoverLogon(TfdmApf& dm, const QString& computador);
/// Deletes the logon row of a computer (never the marker); true when a row was deleted.
bool ExcluirLogon(TfdmApf& dm, const QString& computador);
/// One logon row as the session list shows it.
struct SessaoLogon {
    QString computador, usuarioSistema, conexao, usuario;
};
/// Every logon row but the marker, by computer name.
QList<SessaoLogon> ListarLogons(TfdmApf& dm);
/// EstadoSeguranca := "Tabela existe" when the user table exists and holds a row, "Liberar opções" otherwise.
void TabelaUsuarioExiste(TfdmApf& dm);
/// Deletes every group row of a user.
void EliminarGruposUsuario(TfdmApf& dm, const QString& usuario);
/// Signs the current user off: empties the connection mark of a user other than the supervisor.
void EncerrarAcessoUsuario(TfdmApf& dm);
/// Signs a user off (Ler, empty connection mark, Atualizar); the supervisor row is never written.
void EncerrarAcessoUsuario(TfdmApf& dm, const QString& usuario);
