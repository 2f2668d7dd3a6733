#include "TfMain.h"

#include "Acessibilidade.h"
#include "Dialogos.h"
#include "ErrosBanco.h"
#include "Global.h"
#include "Inicio.h"
#include "JanelaAbertura.h"
#include "LembreteBackup.h"
#include "MenuFerramentas.h"
#include "ModuloDados.h"
#include "Projetos.h"
#include "TabelasAcesso.h"
#include "TbsMenu.h"
#include "TfFormPadrao.h"
#include "TfPadraoCadastro.h"
#include "Utilitarios.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QProcess>
#include <QShortcut>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QUrl>

#include <algorithm>

namespace {
using C = Comando;

const QString NaoDisponivel = QStringLiteral("A opção \"%1\" ainda não está disponível nesta versão.");

bool fechaFilhasAntes(C c)
{
    switch (c) {
    case C::IndexarTabelas: case C::BackupAvancado: case C::BackupSimplificado: case C::RepararTabelas:
    case C::VerificarBase: case C::Preferencias: case C::ArquivoConfiguracao:
        return true;
    default:
        return false;
    }
}

QString legendaDe(C c)
{
    for (const DefinicaoComando& d : ComandosMenu())
        if (d.comando == c)
            return QString(d.legenda).remove(QLatin1Char('&'));
    return QString();
}

QString& valorDaBarra(C c)
{
    EstadoGlobal& g = uGlobal;
    switch (c) {
    case C::VerBarraPrincipal: return g.VerBarraPrincipal;
    case C::VerBarraAuxiliar: return g.VerBarraAuxiliar;
    case C::VerBarraLateral: return g.VerBarraLateral;
    default: return g.VerBarraMensagens;
    }
}
} // namespace

namespace {

/// Opens the manual at the topic's anchor.
void AbrirManual(int topico)
{
    const QString arquivo = uGlobal.PastaAjuda + QStringLiteral("Medirix.html");
    QUrl url = QUrl::fromLocalFile(arquivo);
    url.setFragment(QString::number(topico));
    if (QFileInfo::exists(arquivo))
        QDesktopServices::openUrl(url);
}

/// F1 in a modal window: a modal window blocks the application's shortcuts, so the key is caught on its way there.
class FiltroAjudaModal : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || !objeto->isWidgetType())
            return false;
        const auto* tecla = static_cast<QKeyEvent*>(e);
        QWidget* modal = QApplication::activeModalWidget();
        if (tecla->key() != Qt::Key_F1 || tecla->modifiers() != Qt::NoModifier || !modal
            || static_cast<QWidget*>(objeto)->window() != modal)
            return false;
        // The modal window's own topic: a standard window's, or the one a dialog carries; a message box has none
        // and keeps the topic of the window under it.
        const auto* padrao = qobject_cast<TfFormPadrao*>(modal);
        const int proprio = padrao ? padrao->TopicoAjuda() : modal->property("topicoAjuda").toInt();
        AbrirManual(proprio > 0 ? proprio : uGlobal.ContextoAjuda);
        return true;
    }
};

} // namespace

TfMain::TfMain(QWidget* pai) : QMainWindow(pai)
{
    InstalarAcessibilidade();
    setObjectName(QStringLiteral("fMain"));
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("mdiFilhas"));
    setCentralWidget(mdi_);
    criarAcoes();
    criarMenus();
    criarBarraPrincipal();
    criarBarraAuxiliar();
    criarBarraLateral();
    criarBarraStatus();
    // The toolkit's overflow buttons of the menu bar and the tool bars have no text of their own.
    for (auto* b : findChildren<QToolButton*>(QStringLiteral("qt_menubar_ext_button")))
        b->setAccessibleName(QStringLiteral("Mais menus"));
    for (auto* b : findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        b->setAccessibleName(QStringLiteral("Mais botões"));
    auto* menuPlano = new TbsMenu(this);
    menuPlano->setActive(true);
    // The help topic follows the child window in use.
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        const auto* janela = sub ? qobject_cast<TfFormPadrao*>(sub->widget()) : nullptr;
        uGlobal.ContextoAjuda = janela ? janela->TopicoAjuda() : 10;
        fundirMenuCadastro(sub ? qobject_cast<TfPadraoCadastro*>(sub->widget()) : nullptr);
    });
    // F1 anywhere opens the help at the topic of the window in use.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this, [this] { abrirAjuda(); });
    f1->setContext(Qt::ApplicationShortcut);
    // A modal window blocks the application's shortcuts: there F1 is caught on its way to the window.
    qApp->installEventFilter(new FiltroAjudaModal(this));
    uGlobal.ContextoAjuda = 10;
    AtualizarJanelaPrincipal();
    AtualizarMenuFerramentas();
}

TfMain::~TfMain()
{
    // The child windows go first, while the tab strip and the window table they report to still exist.
    delete mdi_;
}

QString TfMain::TituloAtual()
{
    const EstadoGlobal& g = uGlobal;
    return QStringLiteral("%1 - [%2/%3/%4]").arg(g.NomeProduto, g.AplicacaoAtual, g.ProjetoAtual, g.CategoriaAtual);
}

QString TfMain::ChaveJanela(Comando c, char variante)
{
    QString chave = QString::number(int(c));
    if (variante)
        chave += QLatin1Char(variante);
    return chave;
}

// ---- Construction -----------------------------------------------------------

void TfMain::criarAcoes()
{
    for (const DefinicaoComando& d : ComandosMenu()) {
        auto* a = new QAction(d.legenda, this);
        a->setObjectName(QStringLiteral("mnu%1").arg(int(d.comando)));
        if (!d.atalho.isEmpty())
            a->setShortcut(QKeySequence(d.atalho));
        a->setIconVisibleInMenu(false);
        const C c = d.comando;
        if (c == C::VerBarraPrincipal || c == C::VerBarraAuxiliar || c == C::VerBarraLateral || c == C::VerBarraMensagens) {
            a->setCheckable(true);
            connect(a, &QAction::triggered, this, [this, c](bool marcado) { alternarBarra(c, marcado); });
        } else {
            connect(a, &QAction::triggered, this, [this, c] { Executar(c); });
        }
        acoes_.insert(c, a);
    }
    for (const BotaoFerramenta& b : BotoesFerramentas()) {
        acoes_.value(b.comando)->setToolTip(b.dica);
        acoes_.value(b.comando)->setIcon(QIcon::fromTheme(b.icone));
    }
}

void TfMain::criarMenus()
{
    QHash<QString, QMenu*> menus;
    for (const QString& m : MenusPrincipais())
        menus.insert(m, menuBar()->addMenu(m));
    for (const DefinicaoComando& d : ComandosMenu()) {
        QMenu* menu = menus.value(d.menu);
        if (d.separadorAntes)
            menu->addSeparator();
        menu->addAction(acoes_.value(d.comando));
    }
    menuFerramentas_ = menus.value(QStringLiteral("&Ferramentas"));
}

void TfMain::criarBarraPrincipal()
{
    barraPrincipal_ = addToolBar(QStringLiteral("Barra Principal"));
    barraPrincipal_->setObjectName(QStringLiteral("tbPrincipal"));
    barraPrincipal_->setMovable(false);
    for (const BotaoFerramenta& b : BotoesFerramentas()) {
        if (b.separadorAntes)
            barraPrincipal_->addSeparator();
        barraPrincipal_->addAction(acoes_.value(b.comando));
    }
}

void TfMain::criarBarraAuxiliar()
{
    addToolBarBreak();
    barraAuxiliar_ = addToolBar(QStringLiteral("Barra Auxiliar"));
    barraAuxiliar_->setObjectName(QStringLiteral("tbAuxiliar"));
    barraAuxiliar_->setMovable(false);
    abas_ = new QTabBar(barraAuxiliar_);
    abas_->setAccessibleName(QStringLiteral("Janelas abertas"));
    abas_->setObjectName(QStringLiteral("tabJanelas"));
    abas_->setExpanding(false);
    abas_->setDocumentMode(true);
    abas_->setUsesScrollButtons(true);
    abas_->setElideMode(Qt::ElideRight);
    // The strip takes the width its bar has; with scroll buttons its minimum is small, so the window can shrink.
    abas_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The strip keeps from the start the height it has with tabs: otherwise the child area shrinks when the first
    // window opens, after that window was sized to fit it.
    abas_->addTab(QStringLiteral("X"));
    abas_->setMinimumHeight(abas_->sizeHint().height());
    abas_->removeTab(0);
    barraAuxiliar_->addWidget(abas_);
    connect(abas_, &QTabBar::currentChanged, this, [this](int i) {
        if (auto* sub = abas_->tabData(i).value<QMdiSubWindow*>())
            mdi_->setActiveSubWindow(sub);
    });
}

void TfMain::criarBarraLateral()
{
    barraLateral_ = new QDockWidget(QStringLiteral("Barra Lateral"), this);
    barraLateral_->setObjectName(QStringLiteral("dkLateral"));
    barraLateral_->setFeatures(QDockWidget::NoDockWidgetFeatures);
    barraLateral_->setMaximumWidth(210);
    auto* grupos = new QToolBox(barraLateral_);
    grupos->setObjectName(QStringLiteral("tbxGrupos"));
    for (const GrupoLateral& g : GruposLaterais()) {
        auto* lista = new QListWidget(grupos);
        lista->setAccessibleName(g.titulo);
        lista->setIconSize(QSize(24, 24));
        QList<QListWidgetItem*> itens;
        for (const ItemLateral& i : g.itens) {
            auto* item = new QListWidgetItem(acoes_.value(i.comando)->icon(), i.legenda, lista);
            item->setData(Qt::UserRole, int(i.comando));
            itens << item;
        }
        connect(lista, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
            if (item->flags() & Qt::ItemIsEnabled)
                Executar(Comando(item->data(Qt::UserRole).toInt()));
        });
        itensLaterais_ << itens;
        grupos->addItem(lista, g.titulo);
    }
    barraLateral_->setWidget(grupos);
    addDockWidget(Qt::LeftDockWidgetArea, barraLateral_);
}

void TfMain::criarBarraStatus()
{
    painelVersao_ = new QLabel(this);
    painelProduto_ = new QLabel(this);
    painelUsuario_ = new QLabel(this);
    painelVersao_->setObjectName(QStringLiteral("pnlVersao"));
    painelProduto_->setObjectName(QStringLiteral("pnlProduto"));
    painelUsuario_->setObjectName(QStringLiteral("pnlUsuario"));
    statusBar()->addWidget(painelVersao_);
    statusBar()->addWidget(painelProduto_, 1);
    statusBar()->addWidget(painelUsuario_);
}

// ---- Refresh ---------------------------------------------------------------

void TfMain::AtualizarJanelaPrincipal()
{
    CarregarConfiguracao();
    if (dmApf && dmApf->conectado()) {
        try {
            LocalizarProjeto(*dmApf, uGlobal.AplicacaoAtual, uGlobal.ProjetoAtual);
        } catch (const ErroBanco&) {
            // the title keeps the stored codes; the screens report the database error when used
        }
    }
    setWindowTitle(TituloAtual());
    aplicarAparencia();
    aplicarRegras();
}

void TfMain::aplicarAparencia()
{
    const EstadoGlobal& g = uGlobal;
    mdi_->setBackground(g.CorFundoPrincipal);
    const struct {
        C comando;
        QWidget* barra;
    } barras[] = {{C::VerBarraPrincipal, barraPrincipal_}, {C::VerBarraAuxiliar, barraAuxiliar_},
                  {C::VerBarraLateral, barraLateral_}, {C::VerBarraMensagens, statusBar()}};
    for (const auto& b : barras) {
        const bool visivel = valorDaBarra(b.comando) == QLatin1String("1");
        b.barra->setVisible(visivel);
        acoes_.value(b.comando)->setChecked(visivel);
    }
    painelVersao_->setText(QStringLiteral(" Versão ") + g.VersaoArquivo);
    painelProduto_->setText(QStringLiteral(" ") + g.NomeProduto + QStringLiteral(" --- ") + g.TextoDireitos);
    painelUsuario_->setText(QStringLiteral(" Usuário: ") + (g.NomeUsuarioAtual.isEmpty() ? QStringLiteral(" ") : g.NomeUsuarioAtual));
}

void TfMain::aplicarRegras()
{
    ContextoComandos x;
    x.usuario = uGlobal.UsuarioAtual;
    x.nivelAcesso = uGlobal.NivelAcessoAtual;
    x.estadoSeguranca = uGlobal.EstadoSeguranca;
    x.papel = uGlobal.PapelAtual;
    x.categoria = uGlobal.CategoriaAtual;
    if (dmApf && dmApf->conectado()) {
        try {
            x.marcador = NivelSegurancaAtivo(*dmApf);
        } catch (const ErroBanco&) {
            x.marcador = true; // an unreadable marker never lifts the restrictions
        }
    }
    const EstadoComandos e = AvaliarComandos(x);
    uGlobal.EstadoSeguranca = e.estadoSeguranca;
    for (auto it = acoes_.cbegin(); it != acoes_.cend(); ++it)
        it.value()->setEnabled(e.habilitado(it.key()));
    for (const auto& grupo : itensLaterais_)
        for (QListWidgetItem* item : grupo) {
            const bool habilitado = e.habilitado(Comando(item->data(Qt::UserRole).toInt()));
            item->setFlags(habilitado ? item->flags() | Qt::ItemIsEnabled : item->flags() & ~Qt::ItemIsEnabled);
        }
}

bool TfMain::itemLateralHabilitado(int grupo, int item) const
{
    return itensLaterais_.value(grupo).value(item) && (itensLaterais_.at(grupo).at(item)->flags() & Qt::ItemIsEnabled);
}

void TfMain::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (primeiraExibicao_) {
        primeiraExibicao_ = false;
        AtualizarJanelaPrincipal();
    }
}

bool TfMain::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        AtualizarMenuFerramentas();
    return QMainWindow::event(e);
}

void TfMain::AtualizarMenuFerramentas()
{
    AtualizarEntradasFerramentas(menuFerramentas_, acoes_.value(C::ConfigurarFerramentas), this);
}

// ---- Commands --------------------------------------------------------------

void TfMain::Executar(Comando c)
{
    // A shortcut may fire while its entry is disabled by the rules; the guards below decide. What the access level
    // or the security state closes stays closed, however the command is reached.
    if (RegidoPeloAcesso(c) && !acoes_.value(c)->isEnabled())
        return;
    switch (c) {
    case C::Sair: close(); return;
    case C::Selecionar: selecionarProjeto(); return;
    case C::Suspender: case C::Reativar: case C::Finalizar: comandoCicloVida(c); return;
    case C::VerBarraPrincipal: case C::VerBarraAuxiliar: case C::VerBarraLateral: case C::VerBarraMensagens:
        acoes_.value(c)->toggle();
        alternarBarra(c, acoes_.value(c)->isChecked());
        return;
    case C::FiltroPdf: case C::FiltroHtml: case C::FiltroXls: case C::FiltroDoc: case C::FiltroTxt: case C::FiltroTodos:
        abrirDocumentos(c); return;
    case C::DesativarSeguranca: desativarSeguranca(); return;
    case C::Sobre: mostrarSobre(); return;
    case C::ManualHlp: abrirManual(QStringLiteral("Medirix.hlp"), true); return;
    case C::ManualRtf: abrirManual(QStringLiteral("Medirix.rtf"), false); return;
    case C::ManualHtml: abrirManual(QStringLiteral("Medirix.html"), false); return;
    case C::SiteAutor: abrirSiteAutor(); return;
    case C::ConfiguracoesRegionais: case C::DataHora: case C::PropriedadesVideo: iniciarPainelSistema(c); return;
    case C::ArranjoCascata: case C::ArranjoHorizontal: case C::ArranjoVertical: arranjar(c); return;
    default: abrirJanelaDoComando(c); return;
    }
}

bool TfMain::guardaProjeto(Comando c)
{
    const ExigenciaProjeto exigencia = ExigeProjeto(c);
    if (exigencia == ExigenciaProjeto::Nenhuma || !uGlobal.AplicacaoAtual.isEmpty())
        return true;
    MensagemInformacao(MensagemSemProjeto(c), this);
    selecionarProjeto();
    return exigencia == ExigenciaProjeto::SegueSemProjeto || !uGlobal.AplicacaoAtual.isEmpty();
}

void TfMain::abrirJanelaDoComando(Comando c)
{
    if (fechaFilhasAntes(c))
        FecharJanelasFilhas();
    if (!guardaProjeto(c))
        return;
    const QString recusa = RecusaSomenteDesenvolvimento(c, uGlobal.CategoriaAtual);
    if (!recusa.isEmpty()) {
        MensagemInformacao(recusa, this);
        return;
    }
    char variante = '\0';
    if (RoteadoPorCategoria(c)) {
        variante = VarianteCategoria(uGlobal.CategoriaAtual);
        if (!variante)
            return; // no window for a project without a known category
    }
    const QString chave = ChaveJanela(c, variante);
    if (const AcaoComando acao = acoesComando_.value(chave)) {
        acao();
        return;
    }
    if (!fabricas_.contains(chave)) {
        naoDisponivel(legendaDe(c));
        return;
    }
    if (QWidget* janela = AbrirJanelaFilha(chave, fabricas_.value(chave)))
        marcarProjetoDaJanela(c, janela);
}

namespace {
const char* const PropriedadeProjeto = "medirixProjeto";
const QString TodosOsProjetos = QStringLiteral("*");

QString chaveProjeto(const QString& aplicacao, const QString& projeto) { return aplicacao + QLatin1Char('/') + projeto; }
} // namespace

void TfMain::marcarProjetoDaJanela(Comando c, QWidget* janela)
{
    // A window that shows the current project's data belongs to it; the project list shows every project's state.
    QString projeto;
    if (c == C::RegistrarProjeto)
        projeto = TodosOsProjetos;
    else if ((ExigeProjeto(c) != ExigenciaProjeto::Nenhuma || c == C::ItensNaoMensuraveis)
             && !uGlobal.AplicacaoAtual.isEmpty())
        projeto = chaveProjeto(uGlobal.AplicacaoAtual, uGlobal.ProjetoAtual);
    if (!projeto.isEmpty() && janela->parentWidget())
        janela->parentWidget()->setProperty(PropriedadeProjeto, projeto);
}

void TfMain::FecharJanelasDoProjeto(const QString& aplicacao, const QString& projeto)
{
    const QString chave = chaveProjeto(aplicacao, projeto);
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
        const QString dono = sub->property(PropriedadeProjeto).toString();
        if (dono == chave || dono == TodosOsProjetos)
            sub->close();
    }
    for (auto it = janelas_.begin(); it != janelas_.end();)
        it = it.value()->isVisible() ? std::next(it) : janelas_.erase(it);
}

void TfMain::selecionarProjeto()
{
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
    const bool comPapel = !g.UsuarioAtual.isEmpty() && g.UsuarioAtual != QLatin1String("0");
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
        if (papel.isEmpty()) {
            MensagemInformacao(QStringLiteral("Projeto não designado ao usuário!"), this);
            g.AplicacaoAtual.clear();
            g.ProjetoAtual.clear();
            g.CategoriaAtual.clear();
            g.SituacaoAtual.clear();
        }
    }
    GravarConfiguracao();
    if (!marcador)
        g.EstadoSeguranca = QStringLiteral("Liberar opções");
    AtualizarJanelaPrincipal();
}

void TfMain::comandoCicloVida(Comando c)
{
    // Only the windows of the project the command changes close; the others stay as they are.
    if (c != C::Finalizar)
        FecharJanelasDoProjeto(uGlobal.AplicacaoAtual, uGlobal.ProjetoAtual);
    if (!guardaProjeto(c))
        return;
    const QString recusa = RecusaCicloVida(c, uGlobal.SituacaoAtual);
    if (!recusa.isEmpty()) {
        MensagemInformacao(recusa, this);
        return;
    }
    if (c == C::Finalizar)
        FecharJanelasDoProjeto(uGlobal.AplicacaoAtual, uGlobal.ProjetoAtual);
    if (!janelaCicloVida_) {
        naoDisponivel(legendaDe(c));
        return;
    }
    janelaCicloVida_(c);
    if (c == C::Finalizar)
        AtualizarJanelaPrincipal();
}

void TfMain::alternarBarra(Comando c, bool visivel)
{
    valorDaBarra(c) = visivel ? QStringLiteral("1") : QStringLiteral("0");
    GravarConfiguracao();
    aplicarAparencia();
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
    const QString arquivo = QFileDialog::getOpenFileName(this, legendaDe(c), uGlobal.PastaDocumentos, filtros.value(c));
    if (arquivo.isEmpty())
        return;
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo)))
        MensagemErro(QStringLiteral("Não foi possível abrir o arquivo!"), this);
}

void TfMain::abrirManual(const QString& nome, bool silencioso)
{
    const QString arquivo = uGlobal.PastaAjuda + nome;
    if (!QFileInfo::exists(arquivo)) {
        if (!silencioso)
            MensagemInformacao(QStringLiteral("Arquivo não encontrado!"), this);
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo)) && !silencioso)
        MensagemErro(QStringLiteral("Erro ao abrir o arquivo!"), this);
}

void TfMain::abrirSiteAutor()
{
    CarregarConfiguracao();
    if (uGlobal.SiteInicial.trimmed().isEmpty()) {
        MensagemInformacao(QStringLiteral("Endereço não encontrado! Verifique a opção Ferramentas | Preferências"), this);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromUserInput(uGlobal.SiteInicial));
}

void TfMain::mostrarSobre()
{
    PrepararAbertura(uGlobal.PastaAplicacao);
    JanelaAbertura sobre(true, this);
    sobre.setWindowFlag(Qt::Dialog);
    sobre.show();
    while (sobre.isVisible())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void TfMain::desativarSeguranca()
{
    if (uGlobal.UsuarioAtual != QLatin1String("0"))
        return; // the supervisor's command only
    if (!Confirmar(QStringLiteral("Desativar nível de segurança?"), QStringLiteral("Yes"), this))
        return;
    if (!dmApf || !dmApf->TabelaExiste(QStringLiteral("LOGON")))
        return;
    FecharJanelasFilhas();
    try {
        RemoverMarcadorSeguranca(*dmApf);
    } catch (const ErroBanco& e) {
        MensagemErro(e.mensagem(), this);
        return;
    }
    uGlobal.EstadoSeguranca = QStringLiteral("Liberar opções");
    uGlobal.NomeUsuarioAtual.clear();
    AtualizarJanelaPrincipal();
}

void TfMain::iniciarPainelSistema(Comando c)
{
    // The desktop's own settings tool, when one is installed.
    static const QHash<C, QString> paineis{{C::ConfiguracoesRegionais, QStringLiteral("region")},
                                           {C::DataHora, QStringLiteral("datetime")},
                                           {C::PropriedadesVideo, QStringLiteral("display")}};
    for (const char* programa : {"gnome-control-center", "systemsettings", "xfce4-settings-manager"}) {
        const QString caminho = QStandardPaths::findExecutable(QString::fromLatin1(programa));
        if (!caminho.isEmpty()) {
            const QStringList args = QString::fromLatin1(programa) == QLatin1String("gnome-control-center")
                ? QStringList{paineis.value(c)}
                : QStringList{};
            QProcess::startDetached(caminho, args);
            return;
        }
    }
    MensagemInformacao(QStringLiteral("Nenhuma ferramenta de configuração do sistema foi encontrada."), this);
}

void TfMain::arranjar(Comando c)
{
    if (c == C::ArranjoCascata) {
        mdi_->cascadeSubWindows();
        return;
    }
    QList<QMdiSubWindow*> visiveis;
    for (QMdiSubWindow* s : mdi_->subWindowList())
        if (s->isVisible() && !s->isMinimized())
            visiveis << s;
    if (visiveis.isEmpty())
        return;
    const QRect area = mdi_->viewport()->rect();
    const int n = int(visiveis.size());
    for (int i = 0; i < n; ++i) {
        visiveis[i]->showNormal();
        if (c == C::ArranjoHorizontal) // stacked one above another, each as wide as the area
            visiveis[i]->setGeometry(0, area.height() * i / n, area.width(), area.height() / n);
        else // side by side, each as tall as the area
            visiveis[i]->setGeometry(area.width() * i / n, 0, area.width() / n, area.height());
    }
}

void TfMain::naoDisponivel(const QString& nome)
{
    MensagemInformacao(NaoDisponivel.arg(nome), this);
}

// ---- Child windows ---------------------------------------------------------

void TfMain::DefinirFabrica(const QString& chave, FabricaJanela fabrica) { fabricas_.insert(chave, std::move(fabrica)); }

void TfMain::DefinirAcao(const QString& chave, AcaoComando acao) { acoesComando_.insert(chave, std::move(acao)); }

QWidget* TfMain::AbrirJanelaFilha(const QString& chave, const FabricaJanela& fabrica)
{
    setUpdatesEnabled(false);
    QMdiSubWindow* sub = janelas_.value(chave);
    if (!sub) {
        QWidget* janela = fabrica();
        if (!janela) {
            setUpdatesEnabled(true);
            return nullptr;
        }
        sub = mdi_->addSubWindow(janela);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        janelas_.insert(chave, sub);
        connect(sub, &QObject::destroyed, this, [this, chave, sub] {
            if (janelas_.value(chave) == sub)
                janelas_.remove(chave);
        });
        registrarAba(sub);
    }
    sub->show();
    sub->widget()->show();
    mdi_->setActiveSubWindow(sub);
    sub->raise();
    setUpdatesEnabled(true);
    return sub->widget();
}

void TfMain::registrarAba(QMdiSubWindow* sub)
{
    const int i = abas_->addTab(sub->widget()->windowTitle());
    abas_->setTabData(i, QVariant::fromValue(sub));
    abas_->setCurrentIndex(i);
    auto indiceDe = [this, sub] {
        for (int k = 0; k < abas_->count(); ++k)
            if (abas_->tabData(k).value<QMdiSubWindow*>() == sub)
                return k;
        return -1;
    };
    connect(sub->widget(), &QWidget::windowTitleChanged, this, [this, indiceDe](const QString& t) {
        if (const int k = indiceDe(); k >= 0)
            abas_->setTabText(k, t);
    });
    connect(sub, &QObject::destroyed, this, [this, indiceDe] {
        if (const int k = indiceDe(); k >= 0)
            abas_->removeTab(k);
    });
    connect(mdi_, &QMdiArea::subWindowActivated, abas_, [this, sub, indiceDe](QMdiSubWindow* ativa) {
        if (ativa == sub)
            if (const int k = indiceDe(); k >= 0)
                abas_->setCurrentIndex(k);
    });
}

void TfMain::fundirMenuCadastro(TfPadraoCadastro* janela)
{
    // The active registration window's "Cadastro" menu joins the main menu bar, before "Janelas".
    if (menuFundido_)
        menuBar()->removeAction(menuFundido_);
    menuFundido_ = nullptr;
    if (!janela || !janela->MenuCadastro())
        return;
    janela->BarraMenu()->hide();
    menuFundido_ = janela->MenuCadastro()->menuAction();
    const QList<QAction*> menus = menuBar()->actions();
    menuBar()->insertAction(menus.isEmpty() ? nullptr : menus.last(), menuFundido_);
}

void TfMain::FecharJanelasFilhas()
{
    mdi_->closeAllSubWindows();
    // A closed frame waits for its deferred delete; a command that opens its window again gets a new one.
    for (auto it = janelas_.begin(); it != janelas_.end();)
        it = it.value()->isVisible() ? std::next(it) : janelas_.erase(it);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && w->isWindow() && !w->windowFlags().testFlag(Qt::Popup)
            && qobject_cast<QMainWindow*>(w) == nullptr)
            w->close();
}

void TfMain::abrirAjuda() { AbrirManual(uGlobal.ContextoAjuda); }

// ---- Close -------------------------------------------------------------------

// The due backup reminder; whatever the answer the date moves forward. Yes stops the close and opens the
// simplified backup window, so the backup is made before the program ends (the next close does not ask again).
void TfMain::FecharSemLembrete()
{
    semLembrete_ = true;
    close();
}

bool TfMain::lembrarBackup()
{
    const QDate hoje = QDate::currentDate();
    if (semLembrete_ || !LembreteBackupDevido(hoje))
        return false;
    const bool fazer = Confirmar(PerguntaLembreteBackup(), QStringLiteral("yes"), this);
    if (!AvancarLembreteBackup(hoje))
        MensagemErro(QStringLiteral("Erro ao gravar o arquivo de configuração."), this);
    // A user whose level closes the backup command gets the question but not the window.
    const QAction* backup = acoes_.value(Comando::BackupSimplificado);
    if (!fazer || !backup || !backup->isEnabled() || !fabricas_.contains(ChaveJanela(Comando::BackupSimplificado)))
        return false;
    AbrirJanelaFilha(ChaveJanela(Comando::BackupSimplificado), fabricas_.value(ChaveJanela(Comando::BackupSimplificado)));
    return true;
}

void TfMain::closeEvent(QCloseEvent* e)
{
    // Every child window closes through its own path (pending rows, profiles); one that refuses keeps us open.
    FecharJanelasFilhas();
    const QList<QMdiSubWindow*> abertas = mdi_->subWindowList();
    if (std::any_of(abertas.cbegin(), abertas.cend(), [](QMdiSubWindow* s) { return s->isVisible(); })) {
        e->ignore();
        return;
    }
    LimparEstadoAntigo(QStringLiteral("Medirix"), QStringLiteral("Tarvok"));
    if (lembrarBackup()) {
        e->ignore();
        return;
    }
    const bool conectado = dmApf && dmApf->conectado();
    try {
        if (conectado)
            EncerrarAcessoUsuario(*dmApf);
    } catch (const ErroBanco&) {
        // closing goes on: the next start rewrites what it needs
    }
    const QString letra = uGlobal.LetraMapeada;
    if (!letra.isEmpty() && letra != QLatin1String("0") && !DesmapearUnidade(letra))
        MensagemErro(QStringLiteral("Erro ao desfazer mapeamento de rede!"), this);
    try {
        if (conectado)
            RemoverLogon(*dmApf);
    } catch (const ErroBanco&) {
    }
    e->accept();
}
