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
/// Makes the settings file readable by its owner only when it holds the supervisor's initial password; the warning
/// for the user when that fails, empty otherwise (also when the file holds no password).
QString ProtegerArquivoSenhaSupervisor(const QString& arquivo);
/// Keeps a program folder that is not the build folder beside the programs (the user's own, as installed) private to
/// its user: everything this process creates from now on is readable by its owner alone (0700 folders, 0600 files),
/// and the folder, its database folder, the database's files and the settings file are made so when they are not.
/// Returns the paths whose permissions could not be narrowed (empty when all could).
QStringList ProtegerPastaPrograma(const QString& pasta);
/// Checks the database folder, creates the logon, user and group tables and rewrites the supervisor account; a
/// supervisor row that already has a digest keeps it (another workstation of a shared database set it), a row
/// without one (none, or the reversible form of an older table) takes the installation's password.
void PrepararTabelasAcesso(TfdmApf& dm);
/// Gives the supervisor account (row 0) a new password with its name, level "Supervisão" and status "A"; creates
/// the access tables first when missing. Only the supervisor's own password change and the store's administrator
/// (medirix-cli reset-supervisor) call it.
void GravarSenhaSupervisor(TfdmApf& dm, const QString& senha, const QString& conexao);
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
/// Inserts or updates the logon row of this running program (NomeSessao: computer and process; log-on name, now,
/// NomeUsuarioAtual), then removes the rows of this computer's programs that no longer run; does nothing without
/// the database folder, the logon table or a computer name.
void RegistrarLogon(TfdmApf& dm);
/// RegistrarLogon for a given session (computer) name and log-on name (the marker's name is never written).
void RegistrarLogon(TfdmApf& dm, const QString& computador, const QString& usuarioSistema);
/// Deletes the logon row of this running program only (another program on this computer keeps its own).
void RemoverLogon(TfdmApf& dm);
/// True for the session name of another program of this computer that no longer runs.
bool SessaoDesteComputadorEncerrada(const QString& sessao);
/// Deletes the logon rows left by programs of this computer that stopped without closing.
void RemoverSessoesEncerradas(TfdmApf& dm);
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
