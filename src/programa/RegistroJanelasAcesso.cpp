// The commands of users and access control: activation, "Novo Acesso", the user, group and session windows, and
// the sign-on of the start.

#include "Dialogos.h"
#include "LogPrograma.h"
#include "ErrosBanco.h"
#include "Global.h"
#include "ModuloDados.h"
#include "Projetos.h"
#include "RegistroJanelas.h"
#include "SelecaoProjeto.h"
#include "SessaoAcesso.h"
#include "TabelasAcesso.h"
#include "TfCriarNivelSeguranca.h"
#include "TfGrupoRegistrar.h"
#include "TfMain.h"
#include "TfProjetoPesquisar.h"
#include "TfUsuarioRegistrar.h"
#include "TfUsuariosAtividade.h"

#include <QCoreApplication>

namespace {
// Ends the program through the main window's close path (sign-off, logon row).
void encerrarPrograma(TfMain* w)
{
    w->FecharSemLembrete();
    QCoreApplication::exit(0);
}
} // namespace

bool SolicitarAcessoNaAbertura(TfMain& principal)
{
    if (!dmApf || !dmApf->conectado())
        return true;
    TfMain* w = &principal;
    if (!SolicitarAcesso(*dmApf, w, [w] { w->FecharJanelasFilhas(); })) {
        principal.FecharSemLembrete(); // the close path removes this computer's logon row
        return false;
    }
    principal.AtualizarJanelaPrincipal();
    return true;
}

void RegistrarJanelasAcesso(TfMain& principal)
{
    TfMain* w = &principal;
    const auto fechar = [w] { w->FecharJanelasFilhas(); };

    principal.DefinirFabrica(TfMain::ChaveJanela(Comando::RegistrarUsuario), [w]() -> QWidget* {
        if (!dmApf)
            return nullptr;
        try {
            TabelaUsuarioExiste(*dmApf);
        } catch (const ErroBanco& e) {
            MensagemErro(e.mensagemComCausa(), w);
            return nullptr;
        }
        if (w->Sessao().EstadoSeguranca != Seguranca::TabelaExiste)
            return nullptr;
        return new TfUsuarioRegistrar;
    });
    // A group row's project is chosen in the counting's project look-up.
    DefinirSelecaoProjeto([](QWidget* pai, QString& aplicativo, QString& projeto) {
        Projeto p;
        if (!SelecionarProjeto(pai, p))
            return false;
        aplicativo = p.aplicativo;
        projeto = p.projeto;
        return true;
    });
    principal.DefinirFabrica(TfMain::ChaveJanela(Comando::RegistrarGrupo), [] { return new TfGrupoRegistrar; });
    principal.DefinirFabrica(TfMain::ChaveJanela(Comando::UsuariosAtividade), [] { return new TfUsuariosAtividade; });

    principal.DefinirAcao(TfMain::ChaveJanela(Comando::AtivarSeguranca), [w, fechar] {
        // Only the supervisor, and only while the level is off.
        if (!dmApf || !w->Sessao().supervisor())
            return;
        fechar();
        {
            TfCriarNivelSeguranca janela(*dmApf, w);
            QObject::connect(&janela, &TfCriarNivelSeguranca::ativado, w, [w] { w->AtualizarJanelaPrincipal(); });
            janela.exec();
        }
        bool ativo = true;
        try {
            ativo = NivelSegurancaAtivo(*dmApf);
        } catch (const ErroBanco& e) {
            // an unreadable marker is taken as present: the sign-on is asked for
            qCWarning(LogPrograma).noquote() << "security marker not read, taken as present:" << e.mensagemComCausa();
        }
        if (!ativo) {
            uGlobal.EstadoSeguranca = Seguranca::LiberarOpcoes;
            return;
        }
        if (!SolicitarAcesso(*dmApf, w, fechar)) {
            encerrarPrograma(w);
            return;
        }
        w->AtualizarJanelaPrincipal();
    });

    principal.DefinirAcao(TfMain::ChaveJanela(Comando::NovoAcesso), [w, fechar] {
        if (!dmApf)
            return;
        switch (NovoAcesso(*dmApf, w, fechar)) {
        case DesfechoNovoAcesso::Encerrar:
            encerrarPrograma(w);
            return;
        case DesfechoNovoAcesso::SemMarcador:
            return;
        case DesfechoNovoAcesso::Cancelado:
        case DesfechoNovoAcesso::Trocado:
            w->AtualizarJanelaPrincipal();
            return;
        }
    });
}
