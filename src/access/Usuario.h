#pragma once
// TUsuario: one row of the user table, read by code and written back with the
// password kept only as an Argon2id digest and its salt. Created for one task.

#include "Tabelas.h"

#include <QString>

class TUsuario : public TTabelas {
public:
    /// The code of an object with no user loaded.
    static inline const QString SemCodigo = QStringLiteral("null");
    /// Longest password accepted (characters). The digest column does not depend on it; the passwords of up to 10
    /// characters that older tables were limited to keep signing on.
    static constexpr int TamanhoMaximoSenha = 64;

    TUsuario();
    /// Creates the object on the data module's connection.
    explicit TUsuario(TfdmApf& dm);

    /// Code "null" and every other field empty.
    void Limpar();
    /// The code of the row Ler and Atualizar address.
    void DefinirCodigo(const QString& codigo);
    /// Reads the row of the code: true and every field filled, or false and Limpar when there is none (a code
    /// that is not a number reads no row).
    bool Ler();
    /// True when the typed text, with the loaded salt, gives the loaded digest; false with no user loaded and for
    /// a row whose password is not a digest (an older reversible form).
    bool SenhaConfere(const QString& digitada) const;
    /// Records a new password for the next Atualizar (a new salt is drawn then).
    void DefinirSenha(const QString& senha);
    /// Sets the connection mark; empty marks the user as signed off.
    void DefinirConexao(const QString& conexao);
    /// Rewrites name, access level, digest and salt, status and connection mark of the row; writes nothing and
    /// returns false for code "null" or "0" (the supervisor row changes only through GravarSenhaSupervisor).
    bool Atualizar();

    const QString& Codigo() const { return codigo_; }
    const QString& Nome() const { return nome_; }
    const QString& Acesso() const { return acesso_; }
    const QString& Senha() const { return senha_; }
    const QString& Chave() const { return chave_; }
    const QString& Status() const { return status_; }
    const QString& Conexao() const { return conexao_; }
    bool Carregado() const { return codigo_ != SemCodigo; }

private:
    QString codigo_, nome_, acesso_, senha_, chave_, status_, conexao_;
    QString novaSenha_;
    bool temNovaSenha_ = false;
};

/// The connection mark of a sign-on: "dd/MM/yyyy hh:mm:ss" of now.
QString MarcaConexaoAgora();
/// The connection mark of a password change: "dd/MM/yyyy" of today.
QString MarcaConexaoHoje();
