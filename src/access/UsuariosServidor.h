#pragma once
// The access tables on a server store whose role may not write them itself (AcessoPorFuncoes): every read of a
// password and every write of a user goes through the store's access functions, which check the password, or the
// signed-on supervisor's proof, that the action needs. The proof is the digest of the password typed at sign-on,
// kept in memory for the run; the typed text is never kept.

#include "Senha.h"

#include <QString>

class TfdmApf;

/// Records the signed-on user's code and password digest as the proof of the server's checks; an empty digest
/// forgets it.
void DefinirProvaAcesso(const QString& codigo, const QString& digesto);
/// The digest of a typed password with the user's stored salt, asked from the store; empty without the user.
QString DigestoServidor(TfdmApf& dm, int codigo, const QString& senha);
/// True when the typed password is the user's (the store compares the digests).
bool SenhaConfereServidor(TfdmApf& dm, int codigo, const QString& senha);
/// Sign-on: checks the password and keeps the proof; false for an unknown code or a wrong password.
bool ConferirAcessoServidor(TfdmApf& dm, int codigo, const QString& senha);
/// Sets the connection mark of a user other than the supervisor.
void MarcarConexaoServidor(TfdmApf& dm, int codigo, const QString& conexao);
/// A user's password change, proven by the current one; keeps the new proof. False when the current one is wrong.
bool TrocarSenhaServidor(TfdmApf& dm, int codigo, const QString& atual, const QString& nova, const QString& conexao);
/// Rewrites the supervisor's row (name, level, status, mark); the digest given is stored only while the row holds none.
void PrepararSupervisorServidor(TfdmApf& dm, const DigestoSenha& digesto, const QString& conexao);
/// Inserts the security marker row when absent.
void InserirMarcadorServidor(TfdmApf& dm);
/// Deletes the security marker row; only the supervisor signed on this run may (false otherwise).
bool RemoverMarcadorServidor(TfdmApf& dm);

/// A user row without its password, as the registration window holds it.
struct DadosUsuario {
    int codigo = 0;
    QString nome, acesso, status, conexao;
};
/// Includes (`lido` null) or changes a user, as the signed-on supervisor; `novaSenha` empty keeps the stored one on
/// a change. Throws ErroBanco: "Registro duplicado!" for a code in use, the refusal of a stale write when the row
/// changed since `lido` was read, a permission error without a supervisor's proof.
void GravarUsuarioServidor(TfdmApf& dm, const DadosUsuario& usuario, const QString& novaSenha, const DadosUsuario* lido);
/// Includes (`papelLido` null) or changes the role of a user in a project, as the signed-on supervisor. Throws
/// ErroBanco as GravarUsuarioServidor does.
void GravarGrupoServidor(TfdmApf& dm, const QString& aplicacao, const QString& projeto, int usuario,
                         const QString& papel, const QString* papelLido);
/// Deletes a user and the user's group rows, as the signed-on supervisor; the stale write's refusal when the row
/// changed since it was read. Throws ErroBanco.
void ExcluirUsuarioServidor(TfdmApf& dm, const DadosUsuario& lido);
