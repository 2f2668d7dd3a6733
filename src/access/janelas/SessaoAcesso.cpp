#include "SessaoAcesso.h"

#include "Acesso.h"
#include "Dialogos.h"
#include "ErrosBanco.h"
#include "Global.h"
#include "ModuloDados.h"
#include "MostrarAcesso.h"
#include "TabelasAcesso.h"
#include "TfAcesso.h"

namespace {
MostrarAcesso& mostrador()
{
    static MostrarAcesso m;
    return m;
}

void mostrar(TfdmApf& dm, QWidget* pai)
{
    if (mostrador()) {
        mostrador()(dm, pai);
        return;
    }
    TfAcesso dialogo(dm, pai);
    dialogo.exec();
}

// Shows the message of an outcome that ends the program; true when it ends.
bool encerra(QWidget* pai)
{
    const DesfechoAcesso d = AvaliarDesfechoAcesso(SessaoAtual());
    if (d.encerrar && !d.mensagem.isEmpty())
        MensagemErro(d.mensagem, pai);
    return d.encerrar;
}
} // namespace

void DefinirMostrarAcesso(MostrarAcesso m) { mostrador() = std::move(m); }

bool SolicitarAcesso(TfdmApf& dm, QWidget* pai, const std::function<void()>& fecharJanelas)
{
    EstadoGlobal& g = uGlobal;
    try {
        if (g.EstadoSeguranca != Seguranca::Acesso && !NivelSegurancaAtivo(dm)) {
            g.EstadoSeguranca = Seguranca::LiberarOpcoes;
            // With security off too, this program's row tells a restore that it has the database open.
            RegistrarLogon(dm);
            return true;
        }
        if (g.SinalAcesso || g.EstadoSeguranca == Seguranca::SemAcesso)
            return true;
        if (fecharJanelas)
            fecharJanelas();
        mostrar(dm, pai);
        if (encerra(pai))
            return false;
        AplicarPapelAposAcesso(dm);
    } catch (const ErroBanco& e) {
        // Fails closed: a sign-on that cannot be checked ends the program.
        MensagemErro(e.mensagem(), pai);
        return false;
    }
    GravarConfiguracao();
    return true;
}

DesfechoNovoAcesso NovoAcesso(TfdmApf& dm, QWidget* pai, const std::function<void()>& fecharJanelas)
{
    EstadoGlobal& g = uGlobal;
    try {
        if (!NivelSegurancaAtivo(dm)) {
            g.EstadoSeguranca = Seguranca::LiberarOpcoes;
            return DesfechoNovoAcesso::SemMarcador;
        }
        const UsuarioConectado previo = UsuarioConectado::Atual();
        const QString anterior = previo.usuario;
        if (fecharJanelas)
            fecharJanelas();
        mostrar(dm, pai);
        if (g.EstadoSeguranca == Seguranca::AcessoCancelado) {
            // The user checked in the dialog (active or not) never takes effect: the previous one stays as it was,
            // the checked one is signed off again and this program's logon row names the previous one.
            const QString conferido = g.UsuarioAtual;
            previo.Restaurar();
            g.EstadoSeguranca = Seguranca::Vazio;
            if (conferido != anterior)
                EncerrarAcessoUsuario(dm, conferido);
            RegistrarLogon(dm);
            return DesfechoNovoAcesso::Cancelado;
        }
        if (encerra(pai))
            return DesfechoNovoAcesso::Encerrar;
        // The previous user is signed off, unless the same user signed on again.
        if (!anterior.isEmpty() && anterior != g.UsuarioAtual)
            EncerrarAcessoUsuario(dm, anterior);
        AplicarPapelAposAcesso(dm);
    } catch (const ErroBanco& e) {
        MensagemErro(e.mensagem(), pai);
        return DesfechoNovoAcesso::Encerrar;
    }
    GravarConfiguracao();
    g.EstadoSeguranca = Seguranca::SemAcesso;
    return DesfechoNovoAcesso::Trocado;
}
