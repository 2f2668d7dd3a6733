/*
 * Builds one page per characteristic, either a radio group whose chosen button is the level or a
 * set of check boxes from which the level is computed. Carregar puts the stored row into the
 * controls, recalcular turns the controls into itens_, mostrarFator shows the totals, and Salvar
 * recalculates and writes itens_. While carregando_ is true the control handlers stay quiet, so
 * loading does not count as an edit. The modificado_ mark holds back the reload on activation and
 * triggers the question on closing, and lidos_ keeps the row as last read or saved for the next
 * save to receive.
 */
#include "TfItensInfluenciaRegistrar.h"
#include "AvisoFuncoes.h"

#include "Dialogos.h"
#include "ErroContagem.h"
#include "ErrosBanco.h"
#include "Global.h"
#include "Ini.h"
#include "ModuloDados.h"
#include "PessoaDaSessao.h"
#include "TfHistorico.h"
#include "RegrasContagem.h"
#include "ServicoFuncoes.h"
#include "TextosItensInfluencia.h"
#include "Utilitarios.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Section and key of the ini entry that AlternarAbas reads and flips: "S" selects the strip of
// buttons, any other value the plain tab bar.
const QString SecaoPreferencias = QStringLiteral("Preferences");
const QString ChaveVariasLinhas = QStringLiteral("MultiLine");
/// Tabs per line of the strip in several lines.
constexpr int AbasPorLinha = 5;
/// The property that links a caption label to its option.
const char* const BotaoDoRotulo = "botaoDoRotulo";

// The result keeps the order of the boxes, because the calculation rules know a box only by its
// position in the list.
QList<bool> estados(const QList<QCheckBox*>& caixas)
{
    QList<bool> r;
    for (const QCheckBox* c : caixas)
        r << c->isChecked();
    return r;
}

// Signals are blocked so that setting a box from code neither marks the window modified nor starts
// another recalculation. A list shorter than the boxes clears the rest: with five boxes and three
// states, boxes 3 and 4 end up unchecked.
void aplicarEstados(const QList<QCheckBox*>& caixas, const QList<bool>& marcadas)
{
    for (int i = 0; i < caixas.size(); ++i) {
        const QSignalBlocker bloqueio(caixas.at(i));
        caixas.at(i)->setChecked(i < marcadas.size() && marcadas.at(i));
    }
}

} // namespace

// The order of the steps matters: criarAcoes hangs the menu bar on the layout created just before
// it, criarFaixaAbas makes a button for each tab that criarPaginas added, and recalcular writes to
// the two footer labels, so it comes last.
TfItensInfluenciaRegistrar::TfItensInfluenciaRegistrar(QWidget* pai)
    : TfFormPadrao(QStringLiteral("fItensInfluenciaRegistrar"), pai), dm_(dmApf)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Registrar Itens de Influência"));
    DefinirTopicoAjuda(120);

    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 0);
    principal->setSpacing(2);
    criarAcoes();
    principal->addWidget(barra_);
    criarPaginas();
    criarFaixaAbas();
    principal->addWidget(pnlAbas_);
    principal->addWidget(paginas_, 1);

    auto* rodape = new QWidget(this);
    rodape->setObjectName(QStringLiteral("pnlFator"));
    auto* l = new QHBoxLayout(rodape);
    l->setContentsMargins(6, 2, 6, 4);
    lblTotal_ = new QLabel(rodape);
    lblTotal_->setObjectName(QStringLiteral("lblTotal"));
    lblFator_ = new QLabel(rodape);
    lblFator_->setObjectName(QStringLiteral("lblFator"));
    l->addWidget(lblTotal_);
    l->addStretch(1);
    l->addWidget(lblFator_);
    principal->addWidget(rodape);

    AlternarAbas();
    paginas_->setCurrentIndex(0);
    recalcular();
}

TfItensInfluenciaRegistrar::~TfItensInfluenciaRegistrar() = default;

void TfItensInfluenciaRegistrar::criarAcoes()
{
    const auto acao = [this](const char* nome, const QString& dica, QStyle::StandardPixmap icone) {
        auto* a = new QAction(style()->standardIcon(icone), dica, this);
        a->setObjectName(QLatin1String(nome));
        a->setToolTip(dica);
        return a;
    };
    acSalvar_ = acao("acSalvar", QStringLiteral("Salvar"), QStyle::SP_DialogSaveButton);
    acSair_ = acao("acSair", QStringLiteral("Sair da tela"), QStyle::SP_DialogCloseButton);
    acAlternarAbas_ = acao("acAlternarAbas", QStringLiteral("Alterna abas"), QStyle::SP_FileDialogListView);
    connect(acSalvar_, &QAction::triggered, this, [this] { Salvar(); });
    connect(acSair_, &QAction::triggered, this, [this] { Fechar(); });
    connect(acAlternarAbas_, &QAction::triggered, this, [this] { AlternarAbas(); });

    barra_ = new QToolBar(this);
    barra_->setObjectName(QStringLiteral("tbrItens"));
    barra_->addActions({acSalvar_, acAlternarAbas_});
    QAction* historico = acao("acHistorico", QStringLiteral("Histórico das características"),
                              QStyle::SP_FileDialogDetailedView);
    connect(historico, &QAction::triggered, this, [this] {
        // The project is looked up when the action is triggered, not when the window is built, so
        // the history follows the current application and project.
        const EstadoGlobal& g = uGlobal;
        AbrirHistorico(this, g.AplicacaoAtual, g.ProjetoAtual, QStringLiteral("ITEM_INF"));
    });
    barra_->addAction(historico);
    barra_->addSeparator();
    barra_->addAction(acSair_);

    auto* barraMenu = new QMenuBar(this);
    barraMenu->setObjectName(QStringLiteral("mnuPrincipal"));
    menuRegistro_ = barraMenu->addMenu(QStringLiteral("&Registro"));
    menuRegistro_->setObjectName(QStringLiteral("mnuRegistro"));
    const auto& textos = TextosCaracteristicas();
    for (int i = 0; i < NumeroCaracteristicas; ++i) {
        QAction* a = menuRegistro_->addAction(textos[i].menu);
        a->setObjectName(QStringLiteral("mnuCaracteristica%1").arg(i + 1));
        // The menu position is also the page index, so the entries must be added in the same order
        // as the tabs.
        connect(a, &QAction::triggered, this, [this, i] { paginas_->setCurrentIndex(i); });
    }
    menuRegistro_->addSeparator();
    QAction* sair = menuRegistro_->addAction(QStringLiteral("Sai&r"));
    sair->setObjectName(QStringLiteral("mnuSair"));
    sair->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    // Limits Alt+F4 to the moments when the focus is inside this window. The context is judged by
    // the widgets the action belongs to, so the action is added to the window itself as well as to
    // the menu.
    sair->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(sair);
    connect(sair, &QAction::triggered, this, [this] { Fechar(); });
    layout()->setMenuBar(barraMenu);
}

// The tab index equals the characteristic index, and grupos_, caixas_, rotulosNivel_ and
// itens_.niveis use that same index. Moving a tab would break the match.
void TfItensInfluenciaRegistrar::criarPaginas()
{
    paginas_ = new QTabWidget(this);
    paginas_->setObjectName(QStringLiteral("pgcItens"));
    const auto& textos = TextosCaracteristicas();
    for (int i = 0; i < NumeroCaracteristicas; ++i)
        paginas_->addTab(criarPagina(i), textos[i].aba);
}

// Puts the option beside a separate label, because the text of a radio button or check box does
// not wrap. The button is given the caption as its accessible name, and the label carries a
// pointer to the button in a property, which eventFilter reads to pass the click on.
QWidget* TfItensInfluenciaRegistrar::opcaoComTexto(QAbstractButton* botao, const QString& texto, QWidget* pai)
{
    auto* linha = new QWidget(pai);
    auto* l = new QHBoxLayout(linha);
    l->setContentsMargins(0, 0, 0, 0);
    botao->setAccessibleName(texto);
    auto* rotulo = new QLabel(texto, linha);
    rotulo->setWordWrap(true);
    rotulo->setBuddy(botao);
    rotulo->setProperty(BotaoDoRotulo, QVariant::fromValue<QObject*>(botao));
    rotulo->installEventFilter(this);
    l->addWidget(botao, 0, Qt::AlignTop);
    l->addWidget(rotulo, 1);
    return linha;
}

// Serves two kinds of watched object: the strip, whose resize redistributes its buttons, and the
// captions made by opcaoComTexto. An object without the caption property yields a null button and
// falls through to the base class.
bool TfItensInfluenciaRegistrar::eventFilter(QObject* objeto, QEvent* e)
{
    if (objeto == pnlAbas_ && e->type() == QEvent::Resize)
        distribuirAbas();
    // A click on the long caption beside an option acts as a click on the option.
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
        if (auto* botao = qobject_cast<QAbstractButton*>(objeto->property(BotaoDoRotulo).value<QObject*>()))
            if (botao->isEnabled()) {
                // click() acts like the user's own click, so the usual toggle handlers run.
                // Returning true ends the event here; the caption of a disabled option is left to
                // the base class.
                botao->click();
                return true;
            }
    return TfFormPadrao::eventFilter(objeto, e);
}

// Builds the page of characteristic i. A page with a direct choice fills grupos_[i] and leaves
// caixas_[i] empty; a computed page does the opposite and adds a label for the level. Other
// methods tell the two kinds apart by these null or empty entries.
QWidget* TfItensInfluenciaRegistrar::criarPagina(int i)
{
    const TextoCaracteristica& texto = TextosCaracteristicas()[i];
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tab%1").arg(ColunasCaracteristicas().at(i)));
    auto* l = new QVBoxLayout(pagina);

    auto* orientacao = new QPlainTextEdit(texto.orientacao, pagina);
    orientacao->setObjectName(QStringLiteral("mmoOrientacao"));
    orientacao->setAccessibleName(QStringLiteral("Orientação: ") + RotulosCaracteristicas().at(i));
    orientacao->setReadOnly(true);
    orientacao->setMinimumHeight(90);
    l->addWidget(orientacao, 2);

    auto* rolagem = new QScrollArea(pagina);
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    auto* conteudo = new QWidget(rolagem);
    auto* lc = new QVBoxLayout(conteudo);
    lc->setContentsMargins(0, 0, 0, 0);
    auto* grupo = new QGroupBox(texto.calculada() ? QStringLiteral(" Itens ") : QStringLiteral(" Nível "), conteudo);
    auto* lg = new QVBoxLayout(grupo);
    lc->addWidget(grupo);

    if (!texto.calculada()) {
        // Each radio button ends up inside its own row widget, so Qt's automatic exclusion among
        // siblings does not apply. The button group is what keeps a single level chosen.
        grupos_[i] = new QButtonGroup(this);
        for (int n = 0; n < texto.niveis.size(); ++n) {
            auto* b = new QRadioButton(QString::number(n), grupo);
            b->setObjectName(QStringLiteral("rbNivel%1_%2").arg(i + 1).arg(n));
            // The button id is the level itself, so checkedId() can be stored directly in
            // itens_.niveis.
            grupos_[i]->addButton(b, n);
            lg->addWidget(opcaoComTexto(b, texto.niveis.at(n), grupo));
        }
        // Level 0 is chosen before the handler is connected. Otherwise recalcular would run while
        // the remaining pages and the footer labels do not exist yet.
        grupos_[i]->button(0)->setChecked(true);
        // A change from level 2 to level 4 reports both the button released and the button chosen;
        // acting only on the chosen one gives a single recalculation.
        connect(grupos_[i], &QButtonGroup::idToggled, this, [this](int, bool marcado) {
            if (marcado && !carregando_) {
                marcarModificado();
                recalcular();
            }
        });
    } else {
        for (int n = 0; n < texto.caixas.size(); ++n) {
            auto* c = new QCheckBox(grupo);
            c->setObjectName(QStringLiteral("chkItem%1_%2").arg(i + 1).arg(n + 1));
            caixas_[i] << c;
            lg->addWidget(opcaoComTexto(c, texto.caixas.at(n), grupo));
            connect(c, &QCheckBox::toggled, this, [this] {
                if (carregando_)
                    return;
                marcarModificado();
                recalcular();
            });
        }
        rotulosNivel_[i] = new QLabel(conteudo);
        rotulosNivel_[i]->setObjectName(QStringLiteral("lblNivel%1").arg(i + 1));
        if (i == AbaEficienciaUsuario) {
            pnlAdicional_ = new QGroupBox(QStringLiteral(" Opções adicionais "), conteudo);
            pnlAdicional_->setObjectName(QStringLiteral("pnlAdicional"));
            auto* la = new QVBoxLayout(pnlAdicional_);
            grupoAdicional_ = new QButtonGroup(this);
            const QStringList& opcoes = OpcoesAdicionaisEficiencia();
            for (int n = 0; n < opcoes.size(); ++n) {
                auto* b = new QRadioButton(pnlAdicional_);
                b->setObjectName(QStringLiteral("rbAdicional%1").arg(n + 1));
                // Ids start at 1 because 0 stands for no additional option, both in the stored
                // text and in the calculation.
                grupoAdicional_->addButton(b, n + 1);
                la->addWidget(opcaoComTexto(b, opcoes.at(n), pnlAdicional_));
            }
            pnlAdicional_->hide();
            lc->addWidget(pnlAdicional_);
            // The additional option sets the level but does not mark the window modified.
            connect(grupoAdicional_, &QButtonGroup::idToggled, this, [this](int, bool marcado) {
                if (marcado && !carregando_)
                    recalcular();
            });
        }
        lc->addWidget(rotulosNivel_[i]);
    }
    lc->addStretch(1);
    rolagem->setWidget(conteudo);
    l->addWidget(rolagem, 3);
    return pagina;
}

// The strip and the pages drive each other: a click on a button selects the page, and a page
// change checks its button. This does not loop, since checking a button from code emits no click.
void TfItensInfluenciaRegistrar::criarFaixaAbas()
{
    pnlAbas_ = new QWidget(this);
    pnlAbas_->setObjectName(QStringLiteral("pnlAbas"));
    auto* l = new QGridLayout(pnlAbas_);
    l->setContentsMargins(4, 2, 4, 0);
    l->setSpacing(1);
    grupoAbas_ = new QButtonGroup(this);
    for (int i = 0; i < paginas_->count(); ++i) {
        auto* b = new QToolButton(pnlAbas_);
        b->setObjectName(QStringLiteral("btnAba%1").arg(i + 1));
        b->setText(paginas_->tabText(i));
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The strip asks for its lines of five at their natural width but may get less: it then puts fewer
        // buttons on each line (distribuirAbas) rather than cut their captions.
        b->setMinimumWidth(1);
        grupoAbas_->addButton(b, i);
    }
    pnlAbas_->installEventFilter(this);
    distribuirAbas();
    connect(grupoAbas_, &QButtonGroup::idClicked, paginas_, &QTabWidget::setCurrentIndex);
    connect(paginas_, &QTabWidget::currentChanged, this, [this](int i) {
        if (QAbstractButton* b = grupoAbas_->button(i))
            b->setChecked(true);
    });
    // Page 0 became current before the connection above existed, so its button has to be checked
    // by hand.
    grupoAbas_->button(0)->setChecked(true);
}

void TfItensInfluenciaRegistrar::distribuirAbas()
{
    auto* l = static_cast<QGridLayout*>(pnlAbas_->layout());
    const QList<QAbstractButton*> botoes = grupoAbas_->buttons();
    int maior = 0;
    for (const QAbstractButton* b : botoes)
        maior = qMax(maior, b->sizeHint().width());
    const QMargins m = l->contentsMargins();
    const int espaco = qMax(0, l->horizontalSpacing());
    const int largura = pnlAbas_->width() - m.left() - m.right();
    // Until the strip is given a width of its own it takes the lines of five it asks for.
    const int colunas = colunasAbas_ == 0 ? AbasPorLinha : std::clamp((largura + espaco) / (maior + espaco), 1, AbasPorLinha);
    // Most resizes do not change the column count and need no new layout. This also ends the chain
    // when moving the buttons changes the height of the strip and so causes another resize.
    if (colunas == colunasAbas_)
        return;
    colunasAbas_ = colunas;
    for (QAbstractButton* b : botoes)
        l->removeWidget(b);
    // The grid remembers the stretch of a column even when it is empty, so columns no longer in
    // use go back to 0 and take no share of the width.
    for (int c = 0; c < AbasPorLinha; ++c)
        l->setColumnStretch(c, c < colunas ? 1 : 0);
    for (int i = 0; i < botoes.size(); ++i)
        l->addWidget(grupoAbas_->button(i), i / colunas, i % colunas);
}

void TfItensInfluenciaRegistrar::definirVariasLinhas(bool sim)
{
    // A tab bar has one line; several lines are the strip of tab buttons above the pages.
    variasLinhas_ = sim;
    paginas_->tabBar()->setVisible(!sim);
    pnlAbas_->setVisible(sim);
}

// The ini holds what the next call will show. A stored "S", or no entry, shows the strip and
// stores "N"; the next call then shows the tab bar and stores "S". The constructor runs this too,
// so opening the window also advances the preference.
void TfItensInfluenciaRegistrar::AlternarAbas()
{
    const bool variasLinhas =
        LerIni(uGlobal.ArquivoIni, SecaoPreferencias, ChaveVariasLinhas, QStringLiteral("S")) == QLatin1String("S");
    definirVariasLinhas(variasLinhas);
    GravarIni(uGlobal.ArquivoIni, SecaoPreferencias, ChaveVariasLinhas,
              variasLinhas ? QStringLiteral("N") : QStringLiteral("S"));
}

// A computed characteristic has no group and a level without a button has no match, and both give
// nullptr. Carregar relies on this to skip such levels.
QRadioButton* TfItensInfluenciaRegistrar::BotaoNivel(int caracteristica, int nivel) const
{
    if (caracteristica < 0 || caracteristica >= NumeroCaracteristicas || !grupos_[caracteristica])
        return nullptr;
    return qobject_cast<QRadioButton*>(grupos_[caracteristica]->button(nivel));
}

QCheckBox* TfItensInfluenciaRegistrar::Caixa(int caracteristica, int caixa) const
{
    if (caracteristica < 0 || caracteristica >= NumeroCaracteristicas)
        return nullptr;
    const QList<QCheckBox*>& l = caixas_[caracteristica];
    return caixa >= 0 && caixa < l.size() ? l.at(caixa) : nullptr;
}

QRadioButton* TfItensInfluenciaRegistrar::OpcaoAdicional(int opcao) const
{
    return qobject_cast<QRadioButton*>(grupoAdicional_->button(opcao));
}

void TfItensInfluenciaRegistrar::showEvent(QShowEvent* e)
{
    TfFormPadrao::showEvent(e);
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored, and must not trigger a load.
    if (e->spontaneous())
        return;
    if (!carregado_) {
        paginas_->setCurrentIndex(0);
        Carregar();
    }
    // Inside the main window the row is read again each time this child becomes the active one.
    if (!conectadaAtivacao_)
        if (QMdiSubWindow* moldura = JanelaFilha())
            if (QMdiArea* area = moldura->mdiArea()) {
                // The connection waits for a show because the window needs its frame in the MDI
                // area first. The flag prevents a second connection, which would read the row
                // twice on each activation.
                conectadaAtivacao_ = true;
                // Levels chosen and not yet saved are kept: the save tells when another user changed the row.
                connect(area, &QMdiArea::subWindowActivated, this, [this, moldura](QMdiSubWindow* ativa) {
                    if (ativa == moldura && carregado_ && !modificado_)
                        Carregar();
                });
            }
}

// Reads into a local value first, so a failed read leaves the controls and lidos_ as they were.
// Only a row that was found touches the controls; the recalculation runs in either case.
void TfItensInfluenciaRegistrar::Carregar()
{
    const EstadoGlobal& g = uGlobal;
    ItensInfluencia lidos;
    bool achou = false;
    try {
        if (dm_) {
            achou = LerItensInfluencia(*dm_, g.AplicacaoAtual, g.ProjetoAtual, lidos);
            lidos_ = achou ? std::optional(lidos) : std::nullopt;
        }
    } catch (const ErroBanco& e) {
        MensagemErro(e.mensagem(), this);
    }
    if (achou) {
        // Without this flag each radio button set below would mark the window modified and
        // recalculate from controls that are only partly loaded.
        carregando_ = true;
        for (int i = 0; i < NumeroCaracteristicas; ++i)
            if (QRadioButton* b = BotaoNivel(i, lidos.niveis[i]))
                b->setChecked(true);
        const std::pair<int, const QString*> textos[] = {{AbaEficienciaUsuario, &lidos.interfaceUsuario},
                                                         {AbaProcessamentoComplexo, &lidos.processamentoComplexo},
                                                         {AbaFacilidadeOperacao, &lidos.facilidadeOperacional},
                                                         {AbaModificacaoFacilitada, &lidos.facilidadeMudancas}};
        // The boxes are restored from the stored texts, not from the stored levels. The computed
        // levels are then derived again by recalcular.
        for (const auto& [aba, texto] : textos)
            aplicarEstados(caixas_[aba], CaixasDoTexto(*texto, caixas_[aba].size()));
        const int opcao = OpcaoAdicionalDoTexto(lidos.interfaceUsuario);
        {
            const QSignalBlocker bloqueio(grupoAdicional_);
            // An exclusive group refuses to uncheck its checked button. If option 2 is checked and
            // the row has none, it could not be cleared, so exclusivity is lifted for the loop and
            // put back afterwards.
            grupoAdicional_->setExclusive(false);
            for (QAbstractButton* b : grupoAdicional_->buttons())
                b->setChecked(grupoAdicional_->id(b) == opcao);
            grupoAdicional_->setExclusive(true);
        }
        pnlAdicional_->setVisible(opcao != 0);
        carregando_ = false;
    }
    recalcular();
    if (!carregado_) {
        carregado_ = true;
        modificado_ = false;
    }
}

// In any situation other than active, changes still show and recalculate, but closing the window
// does not offer to save them.
void TfItensInfluenciaRegistrar::marcarModificado()
{
    if (uGlobal.SituacaoAtual == Codigos::Ativo)
        modificado_ = true;
}

// Rebuilds itens_ from the controls: first the directly chosen levels, then the computed ones with
// their texts. A group with nothing checked reports -1, which counts as 0. Some results go back to
// the controls, always with signals blocked, so the method does not call itself again.
void TfItensInfluenciaRegistrar::recalcular()
{
    for (int i = 0; i < NumeroCaracteristicas; ++i)
        if (grupos_[i])
            itens_.niveis[i] = std::max(0, grupos_[i]->checkedId());

    const NivelEficiencia eficiencia =
        CalcularEficienciaUsuario(estados(caixas_[AbaEficienciaUsuario]), std::max(0, grupoAdicional_->checkedId()));
    {
        // The calculation decides which additional option remains, so its answer is written back
        // to the buttons. The group is blocked because its idToggled handler calls this method,
        // and exclusivity is lifted so that an answer of 0 can clear them all.
        const QSignalBlocker bloqueio(grupoAdicional_);
        grupoAdicional_->setExclusive(false);
        for (QAbstractButton* b : grupoAdicional_->buttons()) {
            const QSignalBlocker bloqueioBotao(b);
            b->setChecked(grupoAdicional_->id(b) == eficiencia.opcao);
        }
        grupoAdicional_->setExclusive(true);
    }
    pnlAdicional_->setVisible(eficiencia.painelAdicional);
    itens_.niveis[AbaEficienciaUsuario] = eficiencia.nivel;
    // The text and the level must come from the same calculation: the level enters the total,
    // while the text is what Carregar later decodes to tick the boxes again.
    itens_.interfaceUsuario = eficiencia.texto;

    const NivelCalculado complexo = CalcularProcessamentoComplexo(estados(caixas_[AbaProcessamentoComplexo]));
    itens_.niveis[AbaProcessamentoComplexo] = complexo.nivel;
    itens_.processamentoComplexo = complexo.texto;

    QList<bool> operacao = estados(caixas_[AbaFacilidadeOperacao]);
    const NivelCalculado facilidade = CalcularFacilidadeOperacao(operacao);
    // The list given to the calculation is written back to the boxes, so a tick changed there also
    // shows on screen.
    aplicarEstados(caixas_[AbaFacilidadeOperacao], operacao);
    itens_.niveis[AbaFacilidadeOperacao] = facilidade.nivel;
    itens_.facilidadeOperacional = facilidade.texto;

    const NivelCalculado mudancas = CalcularModificacaoFacilitada(estados(caixas_[AbaModificacaoFacilitada]));
    itens_.niveis[AbaModificacaoFacilitada] = mudancas.nivel;
    itens_.facilidadeMudancas = mudancas.texto;

    for (int i = 0; i < NumeroCaracteristicas; ++i)
        if (rotulosNivel_[i])
            rotulosNivel_[i]->setText(QStringLiteral("Nível calculado: %1").arg(itens_.niveis[i]));
    mostrarFator();
}

// Works from itens_ and not from the controls, so it has to follow the recalculation.
void TfItensInfluenciaRegistrar::mostrarFator()
{
    const int total = itens_.total();
    lblTotal_->setText(QStringLiteral("Total de influência: %1").arg(total));
    lblFator_->setText(QStringLiteral("Fator de ajuste: ") + FormatarNumero(FatorAjuste(total), 2));
}

// Checks the situation of the project before anything else, then recalculates so that what is
// written matches the controls. When the save is refused or fails, modificado_ and lidos_ stay as
// they were, so the user can try again and closing still asks.
bool TfItensInfluenciaRegistrar::Salvar()
{
    const EstadoGlobal& g = uGlobal;
    const QString recusa = MensagemSituacao(g.SituacaoAtual);
    if (!recusa.isEmpty()) {
        MensagemAviso(recusa, this);
        return false;
    }
    recalcular();
    try {
        // A missing connection is raised as a database error so that it takes the same path as a
        // failed write: message shown, false returned.
        if (!dm_)
            throw ErroBanco(ErroOutro, QString(), QStringLiteral("Não há conexão com a base de dados."), QString());
        // The row as last read goes along for comparison with the stored one; nullptr says that no
        // row was read.
        GravarItensInfluencia(*dm_, g.AplicacaoAtual, g.ProjetoAtual, itens_, g.CategoriaAtual,
                              lidos_ ? &*lidos_ : nullptr, PessoaDaSessao());
    } catch (const ErroContagem& e) {
        MensagemAviso(e.mensagem(), this);
        return false;
    } catch (const ErroBanco& e) {
        MensagemErro(e.mensagem(), this);
        return false;
    }
    modificado_ = false;
    // The row just written becomes the new basis for comparison. With the old one kept, a second
    // save from this window would be compared with values it had itself replaced.
    lidos_ = itens_;
    AvisoFuncoes::Avisar(g.AplicacaoAtual, g.ProjetoAtual);
    return true;
}

// Declining the question closes the window and drops the changes. Accepting it makes closing
// depend on the save, so a refused or failed save keeps the window open with the edits in place.
bool TfItensInfluenciaRegistrar::PodeFechar()
{
    if (modificado_ && Confirmar(QStringLiteral("Os dados foram modificados. Salvar alterações?"), QStringLiteral("Yes"), this))
        return Salvar();
    return true;
}
