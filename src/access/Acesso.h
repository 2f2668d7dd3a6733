#pragma once
// The sign-on check of the "Acesso ao Aplicativo" dialog, apart from the
// dialog: the attempt counter, the password check, the password change, and
// the outcome the main window reads once the dialog has closed.

#include "Contexto.h"

#include <QString>

class TfdmApf;

class VerificacaoAcesso {
public:
    /// What leaving the password field did; the dialog shows Mensagem() and moves the focus by it.
    enum class Resultado {
        FaltaCodigo,     ///< "Forneça o código de identificação!", focus on the code
        FaltaSenha,      ///< "Forneça a senha!", focus on the password
        TrocaDesfeita,   ///< change mode off, the password field gets the checked password back
        SenhaAlterada,   ///< "Senha alterada!", focus on "Entrar"
        LimiteEsgotado,  ///< the dialog ends with EstadoSeguranca Seguranca::LimiteEsgotado
        NaoRegistrado,   ///< "Usuário não registrado!", focus on the code
        Conferido,       ///< signed on; "Entrar" and "Trocar Senha" enabled, focus on "Entrar"
    };
    static constexpr int LimiteTentativas = 3;

    explicit VerificacaoAcesso(TfdmApf& dm);

    /// The dialog was activated: SinalAcesso off, counter 0, nothing checked, change mode off.
    void Iniciar();
    /// The check run when the password field is left.
    Resultado SairDaSenha(const QString& codigo, const QString& senha);
    /// "Trocar Senha": the change mode goes on; false (nothing changes) before a successful check.
    bool IniciarTroca();
    /// "Entrar": SinalAcesso on; false (nothing changes) before a successful check.
    bool Entrar();
    /// "Cancelar": EstadoSeguranca := "Acesso cancelado", NomeUsuarioAtual := empty.
    void Cancelar();
    /// "Sair": EstadoSeguranca := "Sair".
    void Sair();

    bool Conferido() const { return conferido_; }
    bool ModoTroca() const { return modoTroca_; }
    int Tentativas() const { return tentativas_; }
    /// The password of the last successful check (put back when a change is abandoned); kept in memory only.
    const QString& SenhaConferida() const { return senhaConferida_; }
    /// Name of the user of the last successful check.
    const QString& NomeConferido() const { return nomeConferido_; }

    /// The message a result shows; empty for those that show none.
    static QString Mensagem(Resultado r);

private:
    TfdmApf& dm_;
    int tentativas_ = 0;
    bool conferido_ = false;
    bool modoTroca_ = false;
    QString codigoConferido_, senhaConferida_, nomeConferido_;
};

/// What the main window does after the sign-on dialog (checked in this order: "Sair", "Limite esgotado", no
/// user name, inactive user).
struct DesfechoAcesso {
    bool encerrar = false; ///< the program ends
    QString mensagem;      ///< shown before it ends; empty for "Sair"
};
DesfechoAcesso AvaliarDesfechoAcesso(const SessaoUsuario& sessao);

/// The signed-on user as the global state holds it, kept across a new sign-on so that a cancelled one leaves
/// everything exactly as it was.
struct UsuarioConectado {
    QString usuario, nome, nivel, status, papel;
    bool sinal = false;
    /// The values of the global state now.
    static UsuarioConectado Atual();
    /// Puts these values back into the global state.
    void Restaurar() const;
};

/// Step after a sign-on: for a user other than the supervisor, PapelAtual := the role in the current project; no
/// role empties the current application, project, category and situation.
void AplicarPapelAposAcesso(TfdmApf& dm);
