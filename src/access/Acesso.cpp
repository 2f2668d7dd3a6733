/*
 * Checks a user's sign-on and carries the result into the global state uGlobal. Iniciar clears
 * what an earlier attempt left, SairDaSenha checks code and password, and only a successful check
 * lets IniciarTroca and Entrar take effect. AvaliarDesfechoAcesso then judges from the session
 * values whether the program ends, and AplicarPapelAposAcesso fits the role and project to the new
 * user.
 */
#include "Acesso.h"

#include "EstruturaBase.h"
#include "Global.h"
#include "TabelasAcesso.h"
#include "Usuario.h"
#include "UsuariosServidor.h"

VerificacaoAcesso::VerificacaoAcesso(TfdmApf& dm) : dm_(dm) {}

void VerificacaoAcesso::Iniciar()
{
    uGlobal.SinalAcesso = false;
    tentativas_ = 0;
    conferido_ = false;
    modoTroca_ = false;
    codigoConferido_.clear();
    senhaConferida_.clear();
    nomeConferido_.clear();
}

VerificacaoAcesso::Resultado VerificacaoAcesso::SairDaSenha(const QString& codigo, const QString& senha)
{
    if (codigo.trimmed().isEmpty())
        return Resultado::FaltaCodigo;
    // An empty password in change mode abandons the change and keeps the sign-on. Neither empty
    // field counts as an attempt, because both return before the counter rises.
    if (senha.trimmed().isEmpty()) {
        if (modoTroca_) {
            modoTroca_ = false;
            return Resultado::TrocaDesfeita;
        }
        return Resultado::FaltaSenha;
    }
    // From here the typed text is a new password, not one to check, so a change does not use up
    // attempts.
    if (modoTroca_ && conferido_) {
        // Through the store's functions the change is proven by the password of the sign-on.
        if (AcessoPorFuncoes(dm_)) {
            if (TrocarSenhaServidor(dm_, codigoConferido_.toInt(), senhaConferida_, senha, MarcaConexaoHoje()))
                senhaConferida_ = senha;
            return Resultado::SenhaAlterada;
        }
        // Row 0 is written only here, by the supervisor who has just signed on as 0 (Atualizar never writes it).
        if (codigoConferido_ == QLatin1String("0")) {
            GravarSenhaSupervisor(dm_, senha, MarcaConexaoHoje());
            senhaConferida_ = senha;
            return Resultado::SenhaAlterada;
        }
        TUsuario u(dm_);
        u.DefinirCodigo(codigoConferido_);
        if (u.Ler()) {
            u.DefinirSenha(senha);
            u.DefinirConexao(MarcaConexaoHoje());
            if (u.Atualizar())
                senhaConferida_ = senha;
        }
        return Resultado::SenhaAlterada;
    }
    // The counter rises before the check: with the limit of 3, the first and second attempts are
    // compared with the store, and the third ends here without a look at the password.
    if (++tentativas_ >= LimiteTentativas) {
        uGlobal.EstadoSeguranca = Seguranca::LimiteEsgotado;
        return Resultado::LimiteEsgotado;
    }
    TUsuario u(dm_);
    u.DefinirCodigo(codigo);
    if (!u.Ler())
        return Resultado::NaoRegistrado;
    // Either the store's function or the local digest decides. An unknown code and a wrong
    // password give the same result, so the message does not tell which one failed.
    if (AcessoPorFuncoes(dm_) ? !ConferirAcessoServidor(dm_, u.Codigo().toInt(), senha) : !u.SenhaConfere(senha))
        return Resultado::NaoRegistrado;
    EstadoGlobal& g = uGlobal;
    g.UsuarioAtual = u.Codigo();
    g.NomeUsuarioAtual = u.Nome();
    g.NivelAcessoAtual = u.Acesso();
    g.StatusUsuarioAtual = u.Status();
    conferido_ = true;
    // The code is kept as the record gives it, since a later change writes to this user whatever
    // the code field then holds.
    codigoConferido_ = u.Codigo();
    senhaConferida_ = senha;
    nomeConferido_ = u.Nome();
    u.DefinirConexao(MarcaConexaoAgora());
    u.Atualizar();
    return Resultado::Conferido;
}

bool VerificacaoAcesso::IniciarTroca()
{
    if (!conferido_)
        return false;
    modoTroca_ = true;
    return true;
}

bool VerificacaoAcesso::Entrar()
{
    if (!conferido_)
        return false;
    uGlobal.SinalAcesso = true;
    return true;
}

void VerificacaoAcesso::Cancelar()
{
    uGlobal.EstadoSeguranca = Seguranca::AcessoCancelado;
    // AvaliarDesfechoAcesso does not test for the cancelled state; the empty name is what makes it
    // refuse the access.
    uGlobal.NomeUsuarioAtual.clear();
}

void VerificacaoAcesso::Sair() { uGlobal.EstadoSeguranca = Seguranca::Sair; }

QString VerificacaoAcesso::Mensagem(Resultado r)
{
    switch (r) {
    case Resultado::FaltaCodigo: return QStringLiteral("Forneça o código de identificação!");
    case Resultado::FaltaSenha: return QStringLiteral("Forneça a senha!");
    case Resultado::SenhaAlterada: return QStringLiteral("Senha alterada!");
    case Resultado::NaoRegistrado: return QStringLiteral("Usuário não registrado!");
    default: return QString();
    }
}

DesfechoAcesso AvaliarDesfechoAcesso(const SessaoUsuario& g)
{
    // Tested first because leaving must stay silent: with no user name, the test further down
    // would show a message.
    if (g.EstadoSeguranca == Seguranca::Sair)
        return {true, QString()};
    if (g.EstadoSeguranca == Seguranca::LimiteEsgotado)
        return {true, QStringLiteral("Limite esgotado!")};
    if (g.NomeUsuarioAtual.isEmpty())
        return {true, QStringLiteral("Acesso não autorizado!")};
    if (g.StatusUsuarioAtual == QLatin1String("I"))
        return {true, QStringLiteral("Usuário não está ativo!")};
    return {};
}

void AplicarPapelAposAcesso(TfdmApf& dm)
{
    if (!SessaoAtual().usuarioComum())
        return;
    EstadoGlobal& g = uGlobal;
    g.PapelAtual = PapelUsuarioProjeto(dm, g.AplicacaoAtual, g.ProjetoAtual, g.UsuarioAtual);
    // Without a role here the user may not stay in the project, so the selection is emptied as a
    // whole.
    if (g.PapelAtual.isEmpty()) {
        g.AplicacaoAtual.clear();
        g.ProjetoAtual.clear();
        g.CategoriaAtual.clear();
        g.SituacaoAtual.clear();
    }
}

UsuarioConectado UsuarioConectado::Atual()
{
    const EstadoGlobal& g = uGlobal;
    // The values fill the struct by position, so their order must follow its declaration.
    return {g.UsuarioAtual, g.NomeUsuarioAtual, g.NivelAcessoAtual, g.StatusUsuarioAtual, g.PapelAtual, g.SinalAcesso};
}

void UsuarioConectado::Restaurar() const
{
    EstadoGlobal& g = uGlobal;
    g.UsuarioAtual = usuario;
    g.NomeUsuarioAtual = nome;
    g.NivelAcessoAtual = nivel;
    g.StatusUsuarioAtual = status;
    g.PapelAtual = papel;
    g.SinalAcesso = sinal;
}
