#include "TfMain.h"

#include "Acessibilidade.h"
#include "Dialogos.h"
#include "ErrosBanco.h"
#include "Global.h"
#include "Inicio.h"
#include "Icones.h"
#include "LembreteBackup.h"
#include "ListaLateral.h"
#include "LogPrograma.h"
#include "MenuFerramentas.h"
#include "ModuloDados.h"
#include "Projetos.h"
#include "TabelasAcesso.h"
#include "TbsMenu.h"
#include "TeclasTrava.h"
#include "TfFormPadrao.h"
#include "TfPadraoCadastro.h"
#include "Utilitarios.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QShortcut>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QUrl>

#include <algorithm>

namespace {
using C = Comando;

// A command listed here has FecharJanelasFilhas run before its own window or action starts; one
// left out opens with the existing child windows still there.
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

// Returns a reference so that alternarBarra can write the setting and aplicarAparencia can read it
// through the same mapping. Everything unlisted falls to the message bar, so pass only the four
// bar commands.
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

/// Opens the manual at the topic's anchor.
void AbrirManual(int topico)
{
    const QString arquivo = uGlobal.PastaAjuda + QStringLiteral("Medirix.html");
    QUrl url = QUrl::fromLocalFile(arquivo);
    url.setFragment(QString::number(topico));
    // Said in a box over the window in use: F1 gives no other sign.
    if (!QFileInfo::exists(arquivo))
        MensagemErro(QStringLiteral("O manual %1 não foi encontrado.").arg(QDir::toNativeSeparators(arquivo)),
                     QApplication::activeWindow());
    else if (!QDesktopServices::openUrl(url))
        MensagemErro(QStringLiteral("Não foi possível abrir o manual %1: nenhum programa do sistema abriu o "
                                    "documento. Confira o programa padrão para páginas HTML.")
                         .arg(QDir::toNativeSeparators(arquivo)),
                     QApplication::activeWindow());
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
        // The modal window's own topic: a standard window's, or the one a dialog carries; a message box or a file
        // dialog has none and takes the topic of the window it was opened from.
        int proprio = 0;
        for (QWidget* w = modal; w && proprio <= 0; w = w->parentWidget()) {
            const auto* padrao = qobject_cast<TfFormPadrao*>(w);
            proprio = padrao ? padrao->TopicoAjuda() : w->property("topicoAjuda").toInt();
        }
        AbrirManual(proprio > 0 ? proprio : uGlobal.ContextoAjuda);
        return true;
    }
};

} // namespace

// The order matters: criarAcoes fills acoes_, from which the menus, the tool bar and the side bar
// take their entries and icons. The bars, the status labels and menuFerramentas_ must exist before
// the two refresh calls at the end use them.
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
        // Topic 10 applies when no child is active or the active one is not a TfFormPadrao. The
        // same value is set at the end of the constructor, before any activation has happened.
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
    qApp->removeEventFilter(this);
    for (QAction* exibir : {barraPrincipal_->toggleViewAction(), barraAuxiliar_->toggleViewAction(),
                            barraLateral_->toggleViewAction()})
        disconnect(exibir, nullptr, this, nullptr);
    // The child windows go first, while the tab strip and the window table they report to still exist; the strip
    // no longer steers the child area, whose own destructor has run when the last tab goes.
    disconnect(abas_, nullptr, this, nullptr);
    delete mdi_;
    // The rest of the children go in ~QWidget, after this window's own parts.
    for (QObject* filho : findChildren<QObject*>())
        disconnect(filho, nullptr, this, nullptr);
}

QString TfMain::TituloAtual()
{
    const EstadoGlobal& g = uGlobal;
    // The four values are replaced in one pass, so a code that itself contains "%1" is shown as it
    // is.
    return QStringLiteral("%1 - [%2/%3/%4]").arg(g.NomeProduto, g.AplicacaoAtual, g.ProjetoAtual, g.CategoriaAtual);
}

QString TfMain::ChaveJanela(Comando c, char variante)
{
    // Example: a command numbered 12 gives "12", and with variant 'D' it gives "12D". Registration
    // and look-up must use the same variant, or the window is not found.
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
        const C c = d.comando;
        // The desktop's own quit keys (Ctrl+Q) close the program like "Sair".
        if (c == C::Sair)
            a->setShortcuts(QKeySequence::keyBindings(QKeySequence::Quit).isEmpty()
                                ? QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Q)}
                                : QKeySequence::keyBindings(QKeySequence::Quit));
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
        acoes_.value(b.comando)->setIcon(IconeComando(b.icone));
    }
}

void TfMain::criarMenus()
{
    QHash<QString, QMenu*> menus;
    for (const QString& m : MenusPrincipais())
        menus.insert(m, menuBar()->addMenu(m));
    for (const DefinicaoComando& d : ComandosMenu()) {
        // The menu text of a command must match an entry of MenusPrincipais exactly, including the
        // '&', because that text is the key.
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
    seguirBarra(C::VerBarraPrincipal, barraPrincipal_->toggleViewAction());
}

void TfMain::seguirBarra(Comando c, QAction* exibir)
{
    // A bar hidden or shown by its own controls (its close button, the bars' context menu) moves its Visualizar
    // entry and its setting with it.
    connect(exibir, &QAction::toggled, this, [this, c](bool visivel) {
        // The bars are hidden with the main window itself as it closes: that changes no setting.
        if (isHidden())
            return;
        if ((valorDaBarra(c) == QLatin1String("1")) != visivel)
            alternarBarra(c, visivel);
        else
            acoes_.value(c)->setChecked(visivel);
    });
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
    seguirBarra(C::VerBarraAuxiliar, barraAuxiliar_->toggleViewAction());
    connect(abas_, &QTabBar::currentChanged, this, [this](int i) {
        if (auto* sub = abas_->tabData(i).value<QMdiSubWindow*>())
            mdi_->setActiveSubWindow(sub);
    });
}

void TfMain::criarBarraLateral()
{
    barraLateral_ = new QDockWidget(QStringLiteral("Barra Lateral"), this);
    barraLateral_->setObjectName(QStringLiteral("dkLateral"));
    barraLateral_->setFeatures(QDockWidget::DockWidgetClosable);
    barraLateral_->setMaximumWidth(210);
    auto* grupos = new QToolBox(barraLateral_);
    grupos->setObjectName(QStringLiteral("tbxGrupos"));
    for (const GrupoLateral& g : GruposLaterais()) {
        auto* lista = new ListaLateral(grupos);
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
    seguirBarra(C::VerBarraLateral, barraLateral_->toggleViewAction());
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
    for (QLabel** painel : {&painelMaiusculas_, &painelNumeros_}) {
        *painel = new QLabel(this);
        (*painel)->setAlignment(Qt::AlignCenter);
        (*painel)->setMinimumWidth((*painel)->fontMetrics().horizontalAdvance(QStringLiteral(" CAPS ")));
        statusBar()->addPermanentWidget(*painel);
    }
    painelMaiusculas_->setObjectName(QStringLiteral("pnlCapsLock"));
    painelNumeros_->setObjectName(QStringLiteral("pnlNumLock"));
    // The lock keys are read again after each key press; where the display server cannot be asked, a press of
    // the key itself flips the pane.
    qApp->installEventFilter(this);
    if (const auto lido = LerTravasTeclado())
        travas_ = *lido;
    mostrarTravas();
}

void TfMain::mostrarTravas()
{
    painelMaiusculas_->setText(travas_.maiusculas ? QStringLiteral("CAPS") : QString());
    painelNumeros_->setText(travas_.numeros ? QStringLiteral("NUM") : QString());
    painelMaiusculas_->setAccessibleName(travas_.maiusculas ? QStringLiteral("Caps Lock ligado") : QStringLiteral("Caps Lock desligado"));
    painelNumeros_->setAccessibleName(travas_.numeros ? QStringLiteral("Num Lock ligado") : QStringLiteral("Num Lock desligado"));
}

bool TfMain::eventFilter(QObject* objeto, QEvent* e)
{
    if (e->type() == QEvent::KeyPress)
        teclaContada_ = nullptr;
    if ((e->type() == QEvent::KeyRelease && objeto->isWidgetType() && e != teclaContada_)
        || (e->type() == QEvent::WindowActivate && objeto == this)) {
        // A release travels up the widgets that ignore it, as one event: it counts once.
        const auto* tecla = e->type() == QEvent::KeyRelease ? static_cast<QKeyEvent*>(e) : nullptr;
        teclaContada_ = tecla;
        if (const auto lido = LerTravasTeclado())
            travas_ = *lido;
        else if (tecla && !tecla->isAutoRepeat() && tecla->key() == Qt::Key_CapsLock)
            travas_.maiusculas = !travas_.maiusculas;
        else if (tecla && !tecla->isAutoRepeat() && tecla->key() == Qt::Key_NumLock)
            travas_.numeros = !travas_.numeros;
        mostrarTravas();
    }
    return QMainWindow::eventFilter(objeto, e);
}

// ---- Refresh ---------------------------------------------------------------

void TfMain::AtualizarJanelaPrincipal()
{
    CarregarConfiguracao();
    if (dmApf && dmApf->conectado()) {
        try {
            LocalizarProjeto(*dmApf, uGlobal.AplicacaoAtual, uGlobal.ProjetoAtual);
        } catch (const ErroBanco& e) {
            // the title keeps the stored codes; the screens report the database error when used
            qCInfo(LogPrograma).noquote() << "current project not located:" << e.mensagemComCausa();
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
        // Only "1" shows a bar; an empty or any other stored value hides it.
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
    x.sessao = Sessao();
    x.projeto = Contexto();
    if (dmApf && dmApf->conectado()) {
        try {
            x.marcador = NivelSegurancaAtivo(*dmApf);
        } catch (const ErroBanco& e) {
            x.marcador = true; // an unreadable marker never lifts the restrictions
            qCWarning(LogPrograma).noquote() << "security marker not read, taken as present:" << e.mensagemComCausa();
        }
    }
    const EstadoComandos e = AvaliarComandos(x);
    uGlobal.EstadoSeguranca = e.estadoSeguranca;
    for (auto it = acoes_.cbegin(); it != acoes_.cend(); ++it)
        it.value()->setEnabled(e.habilitado(it.key()));
    for (const auto& grupo : itensLaterais_)
        for (QListWidgetItem* item : grupo) {
            static_cast<ListaLateral*>(item->listWidget())
                ->DefinirHabilitado(item, e.habilitado(Comando(item->data(Qt::UserRole).toInt())));
        }
}

bool TfMain::itemLateralHabilitado(int grupo, int item) const
{
    // value() returns an empty list or a null pointer for an index out of range, so at() is
    // reached only for an item that exists.
    return itensLaterais_.value(grupo).value(item) && (itensLaterais_.at(grupo).at(item)->flags() & Qt::ItemIsEnabled);
}

void TfMain::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // A window gets a show event each time it is shown, so the flag limits this refresh to the
    // first. It repeats the constructor's refresh with the global and database state of that
    // moment.
    if (primeiraExibicao_) {
        primeiraExibicao_ = false;
        AtualizarJanelaPrincipal();
    }
}

bool TfMain::event(QEvent* e)
{
    // The entries are rebuilt whenever the window becomes active, so changes made in another
    // window appear on return. The event still goes on to the base class.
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
        // toggle() changes the check mark without emitting triggered, so alternarBarra has to be
        // called here; a click in the menu reaches it through the signal instead.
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

// True lets the command go on. With no current application, cancelling the selection stops
// FuncoesDados but lets DetalharCustos continue, and choosing a project lets both continue.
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
    const QString recusa = RecusaSomenteDesenvolvimento(c, Contexto().CategoriaAtual);
    if (!recusa.isEmpty()) {
        MensagemInformacao(recusa, this);
        return;
    }
    char variante = '\0';
    if (RoteadoPorCategoria(c)) {
        variante = VarianteCategoria(Contexto().CategoriaAtual);
        if (!variante)
            return; // no window for a project without a known category
    }
    const QString chave = ChaveJanela(c, variante);
    if (const AcaoComando acao = acoesComando_.value(chave)) {
        acao();
        return;
    }
    if (!fabricas_.contains(chave)) {
        naoDisponivel(LegendaComando(c));
        return;
    }
    if (QWidget* janela = AbrirJanelaFilha(chave, fabricas_.value(chave)))
        marcarProjetoDaJanela(c, janela);
}

void TfMain::alternarBarra(Comando c, bool visivel)
{
    // The setting is changed first, because both saving and aplicarAparencia work from the global
    // value rather than from the argument.
    valorDaBarra(c) = visivel ? QStringLiteral("1") : QStringLiteral("0");
    GravarConfiguracao();
    aplicarAparencia();
}

void TfMain::abrirAjuda() { AbrirManual(uGlobal.ContextoAjuda); }

// ---- Close -------------------------------------------------------------------

// The due backup reminder; whatever the answer the date moves forward. Yes stops the close and opens the
// simplified backup window, so the backup is made before the program ends (the next close does not ask again).
void TfMain::FecharSemLembrete()
{
    // Set before close(), which calls closeEvent at once, where lembrarBackup reads the flag.
    semLembrete_ = true;
    close();
}

bool TfMain::lembrarBackup()
{
    // One date serves both the test and the advance, so a question left open past midnight does
    // not mix two days.
    const QDate hoje = QDate::currentDate();
    if (semLembrete_ || !LembreteBackupDevido(hoje))
        return false;
    // Returns true only when the backup window is opened, which tells closeEvent to cancel the
    // close. A "no", a disabled command or a missing factory lets the program end.
    const bool fazer = Confirmar(PerguntaLembreteBackup(), QStringLiteral("yes"), this);
    // A failed save is only reported; the answer given is still acted on below.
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
    } catch (const ErroBanco& e) {
        // closing goes on: the next start rewrites what it needs
        qCWarning(LogPrograma).noquote() << "sign-off not written:" << e.mensagemComCausa();
    }
    const QString letra = uGlobal.LetraMapeada;
    if (!letra.isEmpty() && letra != QLatin1String("0") && !DesmapearUnidade(letra))
        MensagemErro(QStringLiteral("Erro ao desfazer mapeamento de rede!"), this);
    try {
        if (conectado)
            RemoverLogon(*dmApf);
    } catch (const ErroBanco& e) {
        qCWarning(LogPrograma).noquote() << "logon row not removed:" << e.mensagemComCausa();
    }
    e->accept();
}
