/*
 * Runs the commands that need no child window of their own. Choosing a project fills uGlobal,
 * saves it and then refreshes the main window; the life-cycle commands check that same state
 * before they call the window registered for them. The others hand a file, an address or a
 * settings panel to the desktop, show the about box, or lift the security level in the database
 * and then in uGlobal.
 */
#include "TfMain.h"

#include "Dialogos.h"
#include "ErrosBanco.h"
#include "Global.h"
#include "Inicio.h"
#include "JanelaAbertura.h"
#include "ModuloDados.h"
#include "Projetos.h"
#include "TabelasAcesso.h"
#include "Utilitarios.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

// The commands the main window runs itself: choosing the project and its life cycle, the bars, documents and
// manuals, the author's site, the about box, the security marker and the desktop's settings panels.

namespace {
using C = Comando;

// The %1 takes the caption of the command, so "Selecionar" gives: A opção "Selecionar" ainda não
// está disponível nesta versão.
const QString NaoDisponivel = QStringLiteral("A opção \"%1\" ainda não está disponível nesta versão.");
} // namespace

void TfMain::selecionarProjeto()
{
    // The child windows close before the look-up opens, so they are gone even when the user
    // cancels; the current project stays as it was in that case.
    FecharJanelasFilhas();
    if (!seletorProjeto_) {
        naoDisponivel(QStringLiteral("Selecionar"));
        return;
    }
    const std::optional<ProjetoEscolhido> escolha = seletorProjeto_();
    if (!escolha)
        return;
    // The role and the marker are read before anything changes: a database error refuses the selection.
    EstadoGlobal& g = uGlobal;
    // Only a common user has a role looked up per project; for anyone else papel stays empty and
    // PapelAtual keeps its value.
    const bool comPapel = Sessao().usuarioComum();
    QString papel;
    bool marcador = false;
    if (dmApf && dmApf->conectado()) {
        try {
            if (comPapel)
                papel = PapelUsuarioProjeto(*dmApf, escolha->aplicacao, escolha->projeto, g.UsuarioAtual);
            marcador = NivelSegurancaAtivo(*dmApf);
        } catch (const ErroBanco& e) {
            MensagemErro(e.mensagem(), this);
            return;
        }
    }
    g.AplicacaoAtual = escolha->aplicacao;
    g.ProjetoAtual = escolha->projeto;
    g.CategoriaAtual = escolha->categoria;
    g.SituacaoAtual = escolha->situacao;
    if (comPapel) {
        g.PapelAtual = papel;
        // An empty role means the project is not assigned to this user. The four fields set just
        // above are cleared again, so what is saved below is an empty selection and not the
        // refused project.
        if (papel.isEmpty()) {
            MensagemInformacao(QStringLiteral("Projeto não designado ao usuário!"), this);
            g.AplicacaoAtual.clear();
            g.ProjetoAtual.clear();
            g.CategoriaAtual.clear();
            g.SituacaoAtual.clear();
        }
    }
    // Saving comes before AtualizarJanelaPrincipal because that method reloads the settings and
    // re-reads the current project; in the other order the stored project could replace the new
    // choice.
    GravarConfiguracao();
    if (!marcador)
        g.EstadoSeguranca = Seguranca::LiberarOpcoes;
    AtualizarJanelaPrincipal();
}

void TfMain::comandoCicloVida(Comando c)
{
    // The windows of the project close when the life-cycle window makes the change (FecharJanelasDoProjeto there);
    // a window left with Esc leaves them open. Other projects' windows stay as they are.
    if (!guardaProjeto(c))
        return;
    // The answer is the reason for refusing the command in the project's present situation; an
    // empty text lets it go on.
    const QString recusa = RecusaCicloVida(c, Contexto().SituacaoAtual);
    if (!recusa.isEmpty()) {
        MensagemInformacao(recusa, this);
        return;
    }
    if (!janelaCicloVida_) {
        naoDisponivel(LegendaComando(c));
        return;
    }
    janelaCicloVida_(c);
    // Finalizar is the one life-cycle command that refreshes the main window from here.
    if (c == C::Finalizar)
        AtualizarJanelaPrincipal();
}

void TfMain::abrirDocumentos(Comando c)
{
    static const QHash<C, QString> filtros{
        {C::FiltroPdf, QStringLiteral("Arquivos PDF (*.pdf *.PDF)")},
        {C::FiltroHtml, QStringLiteral("Arquivos HTML (*.html *.HTML)")},
        {C::FiltroXls, QStringLiteral("Arquivos XLS (*.xls *.XLS *.xlsx *.XLSX)")},
        {C::FiltroDoc, QStringLiteral("Arquivos Word (*.doc *.rtf)")},
        {C::FiltroTxt, QStringLiteral("Arquivos TXT (*.txt *.TXT)")},
        {C::FiltroTodos, QStringLiteral("Todos (*)")}};
    // The caption of the command is the dialog's title. Cancelling returns an empty name, which
    // ends the command without a message.
    const QString arquivo = QFileDialog::getOpenFileName(this, LegendaComando(c), uGlobal.PastaDocumentos, filtros.value(c));
    if (arquivo.isEmpty())
        return;
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo)))
        MensagemErro(QStringLiteral("Não foi possível abrir o arquivo!"), this);
}

void TfMain::abrirManual(const QString& nome, bool silencioso)
{
    // Folder and name are joined without a separator, so PastaAjuda has to end with one.
    const QString arquivo = uGlobal.PastaAjuda + nome;
    if (!QFileInfo::exists(arquivo)) {
        // With silencioso set, neither a missing file nor a failed opening is reported.
        if (!silencioso)
            MensagemInformacao(QStringLiteral("Arquivo não encontrado!"), this);
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo)) && !silencioso)
        MensagemErro(QStringLiteral("Erro ao abrir o arquivo!"), this);
}

void TfMain::abrirSiteAutor()
{
    // The settings are read again first, so the address used is the one stored now and not the one
    // from an earlier load.
    CarregarConfiguracao();
    if (uGlobal.SiteInicial.trimmed().isEmpty()) {
        MensagemInformacao(QStringLiteral("Endereço não encontrado! Verifique a opção Ferramentas | Preferências"), this);
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromUserInput(uGlobal.SiteInicial)))
        MensagemErro(QStringLiteral("Não foi possível abrir o endereço %1: nenhum programa do sistema abriu a página.")
                         .arg(uGlobal.SiteInicial.trimmed()),
                     this);
}

void TfMain::mostrarSobre()
{
    PrepararAbertura(uGlobal.PastaAplicacao);
    JanelaAbertura sobre(true, this);
    sobre.setWindowFlag(Qt::Dialog);
    sobre.show();
    // The window lives on the stack, so this loop keeps the method from returning, and the window
    // from being destroyed, while it is visible. WaitForMoreEvents sleeps until something happens
    // instead of spinning.
    while (sobre.isVisible())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void TfMain::desativarSeguranca()
{
    if (!Sessao().supervisor())
        return; // the supervisor's command only
    if (!Confirmar(QStringLiteral("Desativar nível de segurança?"), QStringLiteral("Yes"), this))
        return;
    if (!dmApf || !dmApf->TabelaExiste(QStringLiteral("LOGON")))
        return;
    // The windows close before the database is touched; if removing the marker then fails, they
    // stay closed but the state in uGlobal is unchanged.
    FecharJanelasFilhas();
    try {
        RemoverMarcadorSeguranca(*dmApf);
    } catch (const ErroBanco& e) {
        MensagemErro(e.mensagem(), this);
        return;
    }
    uGlobal.EstadoSeguranca = Seguranca::LiberarOpcoes;
    uGlobal.NomeUsuarioAtual.clear();
    AtualizarJanelaPrincipal();
}

void TfMain::iniciarPainelSistema(Comando c)
{
    // The desktop's own settings tool, when one is installed.
    static const QHash<C, QString> paineis{{C::ConfiguracoesRegionais, QStringLiteral("region")},
                                           {C::DataHora, QStringLiteral("datetime")},
                                           {C::PropriedadesVideo, QStringLiteral("display")}};
    // The tools are tried in this order and the search ends at the first one found on the path.
    for (const char* programa : {"gnome-control-center", "systemsettings", "xfce4-settings-manager"}) {
        const QString caminho = QStandardPaths::findExecutable(QString::fromLatin1(programa));
        if (!caminho.isEmpty()) {
            // Only gnome-control-center receives the name of a panel: DataHora starts it with
            // "datetime", while the other two open without arguments.
            const QStringList args = QString::fromLatin1(programa) == QLatin1String("gnome-control-center")
                ? QStringList{paineis.value(c)}
                : QStringList{};
            QProcess::startDetached(caminho, args);
            return;
        }
    }
    MensagemInformacao(QStringLiteral("Nenhuma ferramenta de configuração do sistema foi encontrada."), this);
}

void TfMain::naoDisponivel(const QString& nome)
{
    MensagemInformacao(NaoDisponivel.arg(nome), this);
}
