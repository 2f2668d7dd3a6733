#include "TfCentralDocumentos.h"

#include "Dialogos.h"
#include "DocumentosPasta.h"
#include "Global.h"
#include "Utilitarios.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDropEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// AlternarSelecao compares the button's tooltip with this text to know what the next click does,
// so it works as state as well as caption.
const QString TextoSelecionar = QStringLiteral("Selecionar todos");
const QString TextoDesmarcar = QStringLiteral("Desmarcar todos");
const QString PerguntaLixeira = QStringLiteral("Confirma envio do(s) documento(s) selecionado(s) para a lixeira?");

QPushButton* Botao(const QString& texto, const char* nome, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    return b;
}

template <class W>
W* Nomeado(W* w, const QString& nome)
{
    // The control comes back with its own type, so it can be created, named and assigned in one
    // expression.
    w->setObjectName(nome);
    return w;
}

/// A label that names a control: on this desktop assistive technology reads a combo by the label that leads to it
/// (its own name is the value it shows).
QLabel* Rotulo(const QString& texto, QWidget* controle, QWidget* pai)
{
    auto* rotulo = new QLabel(texto, pai);
    rotulo->setBuddy(controle);
    return rotulo;
}

/// The name assistive technology reads for a control, also shown as its hint.
template <class W>
W* Falado(W* w, const QString& nome)
{
    w->setAccessibleName(nome);
    w->setToolTip(nome);
    return w;
}

// Takes the rows in list order, selected or not.
QStringList TodosTextos(const QListWidget* lista)
{
    QStringList r;
    for (int i = 0; i < lista->count(); ++i)
        r << lista->item(i)->text();
    return r;
}

} // namespace

TfCentralDocumentos::TfCentralDocumentos(QWidget* pai) : TfFormPadrao(QStringLiteral("fCentralDocumentos"), pai)
{
    setWindowTitle(QStringLiteral("Central de Documentos"));
    DefinirTopicoAjuda(260);
    // AbrirSelecionados opens files through this member and reports a false result to the user.
    abridor_ = [](const QString& caminho) { return QDesktopServices::openUrl(QUrl::fromLocalFile(caminho)); };

    auto* barra = new QToolBar(this);
    QAction* sair = barra->addAction(QIcon::fromTheme(QStringLiteral("application-exit")), QStringLiteral("Sair"));
    sair->setObjectName(QStringLiteral("actSair"));
    connect(sair, &QAction::triggered, this, [this] { Fechar(); });

    // Header: the sending account and the priority.
    auto* cabecalho = new QWidget(this);
    auto* formConta = new QFormLayout;
    cbOrigem_ = Nomeado(new QComboBox(cabecalho), QStringLiteral("cbOrigem"));
    // Keeps the combo wide enough for an address even while it has no entries.
    cbOrigem_->setMinimumContentsLength(30);
    cbOrigem_->setAccessibleName(QStringLiteral("E-mail de origem"));
    edtSenha_ = Nomeado(new QLineEdit(cabecalho), QStringLiteral("edtSenha"));
    edtSenha_->setEchoMode(QLineEdit::Password);
    edtSenha_->setAccessibleName(QStringLiteral("Senha"));
    // With no account the list is empty and cannot be typed in: the button beside it leads where accounts are made.
    cbOrigem_->setToolTip(QStringLiteral("As contas de envio são cadastradas na página \"E-mails alternativos\" "
                                         "(botão Contas...)"));
    auto* contas = Falado(Botao(QStringLiteral("Contas..."), "btnContas", cabecalho),
                          QStringLiteral("Cadastrar contas na página E-mails alternativos"));
    auto* linhaOrigem = new QHBoxLayout;
    linhaOrigem->addWidget(cbOrigem_, 1);
    linhaOrigem->addWidget(contas);
    formConta->addRow(Rotulo(QStringLiteral("E-mail de origem"), cbOrigem_, cabecalho), linhaOrigem);
    formConta->addRow(QStringLiteral("Senha"), edtSenha_);
    chkAlternativos_ = Nomeado(new QCheckBox(QStringLiteral("Trabalhar com e-mails alternativos"), cabecalho),
                               QStringLiteral("chkAlternativos"));
    chkAutenticacao_ = Nomeado(new QCheckBox(QStringLiteral("Requer autenticação"), cabecalho),
                               QStringLiteral("chkAutenticacao"));
    formConta->addRow(chkAlternativos_);
    formConta->addRow(chkAutenticacao_);
    auto* prioridade = new QGroupBox(QStringLiteral("Prioridade"), cabecalho);
    auto* lp = new QVBoxLayout(prioridade);
    // The position here is also the index in rbPrioridade_, so 1 is "Normal", checked below. The
    // caption ends the object name, as in "rbPrioridadeAlta". QLatin1String reads one byte per
    // character, so an accented caption would need fromUtf8, as on the accounts page.
    const char* prioridades[] = {"Alta", "Normal", "Baixa"};
    for (int i = 0; i < 3; ++i) {
        rbPrioridade_[i] = Nomeado(new QRadioButton(QLatin1String(prioridades[i]), prioridade),
                                   QStringLiteral("rbPrioridade") + QLatin1String(prioridades[i]));
        lp->addWidget(rbPrioridade_[i]);
    }
    rbPrioridade_[1]->setChecked(true);
    auto* lc = new QHBoxLayout(cabecalho);
    lc->addLayout(formConta, 1);
    lc->addWidget(prioridade);

    // This signal also comes when code changes the index, which is why CarregarModoConta blocks it
    // and calls escolherOrigem itself.
    connect(cbOrigem_, &QComboBox::currentIndexChanged, this, &TfCentralDocumentos::escolherOrigem);
    connect(chkAlternativos_, &QCheckBox::toggled, this, [this](bool marcado) {
        // The mode is stored first because CarregarModoConta reads it back from the file; in the
        // other order the old mode would be loaded again.
        GravarUsarContasAlternativas(uGlobal.ArquivoIni, marcado);
        CarregarModoConta();
    });

    paginas_ = Nomeado(new QTabWidget(this), QStringLiteral("pgcCentral"));
    connect(contas, &QPushButton::clicked, this, &TfCentralDocumentos::IrParaContas);
    paginas_->addTab(criarPaginaArquivos(), QStringLiteral("Arquivos"));
    paginas_->addTab(criarPaginaMensagem(), QStringLiteral("Mensagem"));
    // The index is 2, and IrParaContas uses that number directly: a page added before this one
    // must be matched there.
    const int alternativos = paginas_->addTab(criarPaginaAlternativos(), QStringLiteral("E-mails alternativos"));
    // Connected after the pages are added, so the first page becoming current does not trigger it.
    // Each visit to the accounts page reads the file again, which drops edits that were not
    // applied.
    connect(paginas_, &QTabWidget::currentChanged, this, [this, alternativos](int i) {
        if (i == alternativos)
            MostrarContasAlternativas();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(barra);
    layout->addWidget(cabecalho);
    layout->addWidget(paginas_, 1);

    // The first fill comes last because it writes into widgets made above: listar into the files
    // page, CarregarModoConta into the header and the account rows of the third page.
    listar(QString());
    CarregarModoConta();
}

// A window can be destroyed without being asked to close, so the sending is stopped here too.
// CancelarEnvio may thus run twice, here and from PodeFechar, and has to allow for it.
TfCentralDocumentos::~TfCentralDocumentos() { CancelarEnvio(); }

QWidget* TfCentralDocumentos::criarPaginaArquivos()
{
    // Made without a parent: addTab hands the page to the tab widget, which then owns it and its
    // controls.
    auto* p = new QWidget;
    lstDocumentos_ = Nomeado(new QListWidget(p), QStringLiteral("lstDocumentos"));
    lstDocumentos_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstDocumentos_->setAccessibleName(QStringLiteral("Lista de documentos"));
    lstDocumentos_->setDragEnabled(true);
    // Documents can be dragged out of this list, but nothing can be dropped into it.
    lstDocumentos_->setDragDropMode(QAbstractItemView::DragOnly);
    // A right click opens no menu: the signal leads straight to EnviarSelecionadosLixeira, which
    // asks before it acts.
    lstDocumentos_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lstDocumentos_, &QListWidget::itemDoubleClicked, this, &TfCentralDocumentos::AbrirSelecionados);
    connect(lstDocumentos_, &QListWidget::customContextMenuRequested, this,
            &TfCentralDocumentos::EnviarSelecionadosLixeira);

    lstSelecionados_ = Nomeado(new QListWidget(p), QStringLiteral("lstSelecionados"));
    lstSelecionados_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstSelecionados_->setAccessibleName(QStringLiteral("Lista de documentos selecionados"));
    lstSelecionados_->setAcceptDrops(true);
    // An item view gets its drag events on the viewport, so the filter is installed there, and
    // eventFilter compares with the viewport and not with the list.
    lstSelecionados_->viewport()->installEventFilter(this);

    cbFiltro_ = Nomeado(new QComboBox(p), QStringLiteral("cbFiltro"));
    cbFiltro_->setEditable(true);
    cbFiltro_->setAccessibleName(QStringLiteral("Filtrar"));
    // A typed filter is applied without being added to the combo's entries.
    cbFiltro_->setInsertPolicy(QComboBox::NoInsert);
    cbFiltro_->addItems(FiltrosDocumentos());
    // Connected after addItems, which makes the first entry current: filling the combo does not
    // list the folder. The constructor does the first listing with an empty filter.
    connect(cbFiltro_, &QComboBox::currentIndexChanged, this, [this] { Filtrar(cbFiltro_->currentText()); });
    // Covers typed text, on Enter or when the field loses focus; the connection above covers a
    // pick from the entries.
    connect(cbFiltro_->lineEdit(), &QLineEdit::editingFinished, this, [this] { Filtrar(cbFiltro_->currentText()); });

    btnSelecionar_ = Botao(TextoSelecionar, "btnSelecionar", p);
    btnSelecionar_->setToolTip(TextoSelecionar);
    connect(btnSelecionar_, &QPushButton::clicked, this, &TfCentralDocumentos::AlternarSelecao);
    auto* atualizar = Botao(QString(), "btnAtualizar", p);
    atualizar->setIcon(QIcon::fromTheme(QStringLiteral("view-refresh")));
    atualizar->setToolTip(QStringLiteral("Atualizar lista de documentos"));
    // The button shows only an icon, so assistive technology needs a name from somewhere else.
    atualizar->setAccessibleName(atualizar->toolTip());
    connect(atualizar, &QPushButton::clicked, this, &TfCentralDocumentos::AtualizarLista);

    lblLixeira_ = Nomeado(new QLabel(QStringLiteral("Lixeira"), p), QStringLiteral("lblLixeira"));
    lblLixeira_->setFrameShape(QFrame::StyledPanel);
    lblLixeira_->setAlignment(Qt::AlignCenter);
    lblLixeira_->setMinimumHeight(48);
    lblLixeira_->setToolTip(QStringLiteral("Arraste os documentos para cá para enviá-los à lixeira"));
    // Without this the label gets no drag events, and eventFilter would have nothing to handle.
    lblLixeira_->setAcceptDrops(true);
    lblLixeira_->installEventFilter(this);

    auto* incluir = Falado(Botao(QStringLiteral(">"), "btnIncluir", p),
                           QStringLiteral("Incluir os documentos marcados na lista de selecionados"));
    auto* incluirTodos = Falado(Botao(QStringLiteral(">>"), "btnIncluirTodos", p),
                                QStringLiteral("Incluir todos os documentos na lista de selecionados"));
    auto* limpar = Falado(Botao(QStringLiteral("[*]"), "btnLimpar", p),
                          QStringLiteral("Esvaziar a lista de documentos selecionados"));
    auto* remover = Falado(Botao(QStringLiteral("[x]"), "btnRemover", p),
                           QStringLiteral("Retirar os documentos marcados da lista de selecionados"));
    connect(incluir, &QPushButton::clicked, this, &TfCentralDocumentos::IncluirSelecionados);
    connect(incluirTodos, &QPushButton::clicked, this, &TfCentralDocumentos::IncluirTodos);
    connect(limpar, &QPushButton::clicked, this, &TfCentralDocumentos::LimparSelecionados);
    connect(remover, &QPushButton::clicked, this, &TfCentralDocumentos::RemoverSelecionados);

    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(new QLabel(QStringLiteral("Lista de documentos (duplo clique para visualizar)"), p));
    esquerda->addWidget(lstDocumentos_, 1);
    auto* filtro = new QHBoxLayout;
    filtro->addWidget(Rotulo(QStringLiteral("Filtrar"), cbFiltro_, p));
    filtro->addWidget(cbFiltro_, 1);
    filtro->addWidget(btnSelecionar_);
    filtro->addWidget(atualizar);
    esquerda->addLayout(filtro);

    auto* meio = new QVBoxLayout;
    meio->addStretch();
    for (QPushButton* b : {incluir, incluirTodos, limpar, remover})
        meio->addWidget(b);
    meio->addStretch();
    meio->addWidget(lblLixeira_);

    auto* direita = new QVBoxLayout;
    direita->addWidget(new QLabel(QStringLiteral("Lista de documentos selecionados"), p));
    direita->addWidget(lstSelecionados_, 1);

    auto* l = new QHBoxLayout(p);
    l->addLayout(esquerda, 1);
    l->addLayout(meio);
    l->addLayout(direita, 1);
    return p;
}

QWidget* TfCentralDocumentos::criarPaginaMensagem()
{
    auto* p = new QWidget;
    edtAssunto_ = Nomeado(new QLineEdit(AssuntoPadrao, p), QStringLiteral("edtAssunto"));
    edtAssunto_->setAccessibleName(QStringLiteral("Assunto"));
    edtDestinatario_ = Nomeado(new QLineEdit(p), QStringLiteral("edtDestinatario"));
    edtDestinatario_->setAccessibleName(QStringLiteral("Email do destinatário"));
    edtCopia_ = Nomeado(new QLineEdit(p), QStringLiteral("edtCopia"));
    edtCopia_->setAccessibleName(QStringLiteral("Cópia para"));
    mmoTexto_ = Nomeado(new QPlainTextEdit(p), QStringLiteral("mmoTexto"));
    mmoTexto_->setAccessibleName(QStringLiteral("Texto da mensagem"));
    btnEnviar_ = Botao(QStringLiteral("Enviar"), "btnEnviar", p);
    btnCancelar_ = Botao(QStringLiteral("Cancelar"), "btnCancelar", p);
    // Nothing is being sent yet, so there is nothing to cancel.
    btnCancelar_->setEnabled(false);
    lblStatus_ = Nomeado(new QLabel(p), QStringLiteral("lblStatus"));
    // Lets the user copy the text of a failure.
    lblStatus_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblStatus_->setAccessibleName(QStringLiteral("Situação do envio"));
    // A long failure wraps instead of being cut.
    lblStatus_->setWordWrap(true);
    connect(btnEnviar_, &QPushButton::clicked, this, &TfCentralDocumentos::Enviar);
    connect(btnCancelar_, &QPushButton::clicked, this, &TfCentralDocumentos::CancelarEnvio);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Assunto"), edtAssunto_);
    form->addRow(QStringLiteral("Email do destinatário"), edtDestinatario_);
    form->addRow(QStringLiteral("Cópia para:"), edtCopia_);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(lblStatus_, 1);
    botoes->addWidget(btnCancelar_);
    botoes->addWidget(btnEnviar_);
    auto* l = new QVBoxLayout(p);
    l->addLayout(form);
    l->addWidget(mmoTexto_, 1);
    l->addLayout(botoes);
    return p;
}

QWidget* TfCentralDocumentos::criarPaginaAlternativos()
{
    auto* p = new QWidget;
    auto* grade = new QGridLayout;
    // Column titles fill row 0 of the grid, and the first is empty because the column below it
    // holds the account numbers. The accented text needs fromUtf8.
    const char* titulos[] = {"", "Servidor (Host)", "Conta (E-mail)", "Porta", "Requer autenticação"};
    for (int c = 0; c < 5; ++c)
        grade->addWidget(new QLabel(QString::fromUtf8(titulos[c]), p), 0, c);
    for (int i = 0; i < NumeroContasAlternativas; ++i) {
        // Arrays count from 0, but names and captions from 1: edtServidor_[0] is named
        // "edtServidor1" and stands in row 1 of the grid, under the titles.
        const QString n = QString::number(i + 1);
        edtServidor_[i] = Nomeado(new QLineEdit(p), QStringLiteral("edtServidor") + n);
        edtConta_[i] = Nomeado(new QLineEdit(p), QStringLiteral("edtConta") + n);
        // Only a starting value: preencherLinhas replaces it with the stored port when the
        // constructor loads the accounts.
        edtPorta_[i] = Nomeado(new QLineEdit(QStringLiteral("25"), p), QStringLiteral("edtPorta") + n);
        cbAutenticacao_[i] = Nomeado(new QComboBox(p), QStringLiteral("cbAutenticacao") + n);
        cbAutenticacao_[i]->addItems({AutenticacaoNao, AutenticacaoSim});
        const QString daConta = QStringLiteral(" da conta ") + n;
        edtServidor_[i]->setAccessibleName(QStringLiteral("Servidor (Host)") + daConta);
        edtConta_[i]->setAccessibleName(QStringLiteral("Conta (E-mail)") + daConta);
        edtPorta_[i]->setAccessibleName(QStringLiteral("Porta") + daConta);
        cbAutenticacao_[i]->setAccessibleName(QStringLiteral("Requer autenticação") + daConta);
        // The column's title names the combo for sight; for assistive technology a label of its own.
        Rotulo(cbAutenticacao_[i]->accessibleName(), cbAutenticacao_[i], p)->hide();
        grade->addWidget(new QLabel(n, p), i + 1, 0);
        grade->addWidget(edtServidor_[i], i + 1, 1);
        grade->addWidget(edtConta_[i], i + 1, 2);
        grade->addWidget(edtPorta_[i], i + 1, 3);
        grade->addWidget(cbAutenticacao_[i], i + 1, 4);
    }
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(2, 1);
    auto* aplicar = Botao(QStringLiteral("Aplicar"), "btnAplicar", p);
    auto* cancelar = Botao(QStringLiteral("Cancelar"), "btnCancelarContas", p);
    connect(aplicar, &QPushButton::clicked, this, &TfCentralDocumentos::AplicarContasAlternativas);
    // Cancelling means reading the stored accounts again over whatever was typed.
    connect(cancelar, &QPushButton::clicked, this, &TfCentralDocumentos::MostrarContasAlternativas);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(aplicar);
    botoes->addWidget(cancelar);
    auto* l = new QVBoxLayout(p);
    l->addLayout(grade);
    l->addStretch();
    l->addLayout(botoes);
    return p;
}

void TfCentralDocumentos::showEvent(QShowEvent* e)
{
    // Each show brings the standard subject back, so one typed before the window was hidden does
    // not last.
    edtAssunto_->setText(AssuntoPadrao);
    TfFormPadrao::showEvent(e);
}

bool TfCentralDocumentos::PodeFechar()
{
    // A sending still running is stopped; its thread ends by itself, the window never waits for the network.
    CancelarEnvio();
    return true;
}

bool TfCentralDocumentos::eventFilter(QObject* objeto, QEvent* evento)
{
    const bool alvo = objeto == lblLixeira_ || objeto == lstSelecionados_->viewport();
    const QEvent::Type t = evento->type();
    if (alvo && (t == QEvent::DragEnter || t == QEvent::DragMove || t == QEvent::Drop)) {
        // Drag enter and drag move events derive from QDropEvent, so one cast serves the three
        // types tested above.
        auto* soltura = static_cast<QDropEvent*>(evento);
        // Only drags that start in the documents list count. The dropped data is never read: both
        // actions work on that list's current selection, which would have nothing to do with a
        // drag from elsewhere.
        if (soltura->source() != lstDocumentos_) {
            soltura->ignore();
            return true;
        }
        // Enter and move must be accepted too, otherwise Qt delivers no drop.
        soltura->acceptProposedAction();
        if (t == QEvent::Drop) {
            if (objeto == lblLixeira_)
                EnviarSelecionadosLixeira();
            else
                IncluirSelecionados();
        }
        // Stops the event here; the chosen list would otherwise handle the drop itself, besides
        // the names added above.
        return true;
    }
    return TfFormPadrao::eventFilter(objeto, evento);
}

// ---- Accounts ------------------------------------------------------------------

void TfCentralDocumentos::preencherLinhas(const ContasAlternativas& contas)
{
    for (int i = 0; i < NumeroContasAlternativas; ++i) {
        const ContaAlternativa& c = contas[size_t(i)];
        edtServidor_[i]->setText(c.servidor);
        edtConta_[i]->setText(c.conta);
        edtPorta_[i]->setText(c.porta);
        const int aut = cbAutenticacao_[i]->findText(c.autenticacao);
        if (aut >= 0)
            cbAutenticacao_[i]->setCurrentIndex(aut);
        else
            cbAutenticacao_[i]->setCurrentText(c.autenticacao);
    }
}

void TfCentralDocumentos::CarregarModoConta()
{
    // The rows of the accounts page are refilled in both modes, as that page shows the stored
    // accounts whether or not they are in use.
    const ContasAlternativas contas = LerContasAlternativas(uGlobal.ArquivoIni);
    preencherLinhas(contas);
    const bool alternativas = UsarContasAlternativas(uGlobal.ArquivoIni);
    {
        // With its signal free, setChecked could run the toggled handler, which writes the mode
        // and calls this function again. The combo is blocked because clearing and filling it
        // change the index several times.
        const QSignalBlocker b1(cbOrigem_), b2(chkAlternativos_);
        cbOrigem_->clear();
        chkAlternativos_->setChecked(alternativas);
        if (alternativas) {
            cbOrigem_->addItems(EntradasOrigemAlternativas(contas));
        } else {
            // Entry i of the combo is element i of contasCliente_, and escolherOrigem relies on
            // that. The other mode leaves the member as it was, so it may be read only while
            // chkAlternativos_ is off.
            contasCliente_ = AnalisarContasCliente(ContasEmail());
            for (const ContaCliente& c : std::as_const(contasCliente_))
                cbOrigem_->addItem(c.endereco);
        }
    }
    // Starts at the first entry, or at -1 when there is none. In client mode an account marked as
    // default takes its place: with three accounts and the third marked, inicial goes from 0 to 2.
    // If several are marked, the last one wins.
    int inicial = cbOrigem_->count() > 0 ? 0 : -1;
    if (!alternativas)
        for (int i = 0; i < contasCliente_.size(); ++i)
            if (contasCliente_.at(i).padrao)
                inicial = i;
    {
        const QSignalBlocker b(cbOrigem_);
        cbOrigem_->setCurrentIndex(inicial);
    }
    // Called directly because the signal is blocked, and because an index that does not change
    // would send none: a freshly filled combo may already stand at 0.
    escolherOrigem(inicial);
}

void TfCentralDocumentos::escolherOrigem(int indice)
{
    // Another account: the password typed for the previous one goes.
    edtSenha_->clear();
    // Emptied before anything is read, so data of the previous account cannot survive when the new
    // one has none or cannot be analysed.
    contaCliente_ = ContaEnvio();
    // No account to choose: the authentication box is cleared and contaCliente_ stays empty.
    if (indice < 0) {
        chkAutenticacao_->setChecked(false);
        return;
    }
    // In this mode the account is worked out from the entry's text, and contaCliente_ stays empty.
    if (chkAlternativos_->isChecked()) {
        chkAutenticacao_->setChecked(ContaDeEntradaAlternativa(cbOrigem_->itemText(indice)).requerAutenticacao());
        return;
    }
    const ContaCliente& c = contasCliente_.at(indice);
    // When the account's data cannot be analysed, contaCliente_ keeps its default values, and the
    // box below follows them.
    if (const auto dados = AnalisarDadosContaCliente(DadosContaEmail(c.chave), c.endereco))
        contaCliente_ = *dados;
    chkAutenticacao_->setChecked(contaCliente_.requerAutenticacao());
}

void TfCentralDocumentos::IrParaContas()
{
    // If another page was showing, the change of page runs MostrarContasAlternativas first, so the
    // focus lands on rows already filled.
    paginas_->setCurrentIndex(2);
    edtServidor_[0]->setFocus();
}

void TfCentralDocumentos::MostrarContasAlternativas()
{
    for (int i = 0; i < NumeroContasAlternativas; ++i) {
        edtServidor_[i]->clear();
        edtConta_[i]->clear();
    }
    {
        // Showing the stored mode is not a choice by the user. Unblocked, a change here would
        // write the file and reload the accounts, which also clears the typed password.
        const QSignalBlocker b(chkAlternativos_);
        chkAlternativos_->setChecked(UsarContasAlternativas(uGlobal.ArquivoIni));
    }
    preencherLinhas(LerContasAlternativas(uGlobal.ArquivoIni));
}

void TfCentralDocumentos::AplicarContasAlternativas()
{
    ContasAlternativas contas;
    for (int i = 0; i < NumeroContasAlternativas; ++i) {
        ContaAlternativa& c = contas[size_t(i)];
        c.servidor = edtServidor_[i]->text();
        c.conta = edtConta_[i]->text();
        c.porta = edtPorta_[i]->text();
        c.autenticacao = cbAutenticacao_[i]->currentText();
    }
    if (const auto falha = VerificarContasAlternativas(contas)) {
        MensagemErro(falha->mensagem, this);
        using Campo = FalhaContaAlternativa::Campo;
        QLineEdit* campo = falha->campo == Campo::Servidor ? edtServidor_[falha->linha]
            : falha->campo == Campo::Conta                 ? edtConta_[falha->linha]
                                                           : edtPorta_[falha->linha];
        campo->setFocus();
        campo->selectAll();
        return;
    }
    if (!GravarContasAlternativas(uGlobal.ArquivoIni, chkAlternativos_->isChecked(), contas))
        MensagemErro(QStringLiteral("Não foi possível gravar as contas no arquivo de configuração!"), this);
    CarregarModoConta();
    MostrarContasAlternativas();
}

// ---- Documents -----------------------------------------------------------------

void TfCentralDocumentos::listar(const QString& filtro)
{
    // Clearing the list drops its selection too, so names needed later must be taken before this
    // call.
    lstDocumentos_->clear();
    lstDocumentos_->addItems(ListarDocumentos(uGlobal.PastaDocumentos, filtro));
}

void TfCentralDocumentos::Filtrar(const QString& filtro) { listar(filtro); }

// Lists with an empty filter, whatever text cbFiltro_ shows.
void TfCentralDocumentos::AtualizarLista() { listar(QString()); }

void TfCentralDocumentos::AlternarSelecao()
{
    const bool selecionar = btnSelecionar_->toolTip() == TextoSelecionar;
    if (selecionar)
        lstDocumentos_->selectAll();
    else
        lstDocumentos_->clearSelection();
    const QString proximo = selecionar ? TextoDesmarcar : TextoSelecionar;
    btnSelecionar_->setToolTip(proximo);
    btnSelecionar_->setText(proximo);
}

QStringList TfCentralDocumentos::documentosEscolhidos() const { return TodosTextos(lstSelecionados_); }

QStringList TfCentralDocumentos::nomesSelecionados() const
{
    // In list order, whatever order the user picked them in.
    QStringList nomes;
    for (int i = 0; i < lstDocumentos_->count(); ++i)
        if (lstDocumentos_->item(i)->isSelected())
            nomes << lstDocumentos_->item(i)->text();
    return nomes;
}

void TfCentralDocumentos::IncluirSelecionados()
{
    QStringList lista = documentosEscolhidos();
    // AcrescentarDocumentos extends the list in place, so what lies past the old size is new. With
    // 2 names before and 5 after, mid(2) gives the 3 to show. This holds only while new names go
    // to the end.
    const int antes = lista.size();
    AcrescentarDocumentos(lista, nomesSelecionados());
    lstSelecionados_->addItems(lista.mid(antes));
}

void TfCentralDocumentos::IncluirTodos()
{
    // Replaces the chosen names instead of adding to them, so names picked earlier under another
    // filter are gone.
    lstSelecionados_->clear();
    lstSelecionados_->addItems(TodosTextos(lstDocumentos_));
}

void TfCentralDocumentos::LimparSelecionados() { lstSelecionados_->clear(); }

// Deleting an item also takes it out of its list widget. selectedItems returns a separate list, so
// the deletions do not disturb the loop over it.
void TfCentralDocumentos::RemoverSelecionados() { qDeleteAll(lstSelecionados_->selectedItems()); }

void TfCentralDocumentos::AbrirSelecionados()
{
    // A double click arrives here too, and opens the whole selection, not just the item under the
    // pointer. Each file that fails gives its own message, and the loop goes on with the next.
    for (const QString& caminho : CaminhosDocumentos(uGlobal.PastaDocumentos, nomesSelecionados()))
        if (!abridor_(caminho))
            MensagemErro(QStringLiteral("Não foi possível abrir o arquivo!"), this);
}

void TfCentralDocumentos::EnviarSelecionadosLixeira()
{
    const QStringList nomes = nomesSelecionados();
    // An empty selection ends here without a question, which matters for a right click on an empty
    // list.
    if (nomes.isEmpty() || !Confirmar(PerguntaLixeira, QStringLiteral("Yes"), this))
        return;
    QString motivo;
    const QStringList falhas = EnviarDocumentosLixeira(uGlobal.PastaDocumentos, nomes, &motivo);
    // The folder is read again before any error is shown, so the list behind the message is
    // already up to date. The current filter is kept.
    listar(cbFiltro_->currentText());
    // All the names that failed share one message, with a single reason below them.
    if (!falhas.isEmpty())
        MensagemErro(QStringLiteral("Não foi possível enviar para a lixeira:\n") + falhas.join(QLatin1Char('\n'))
                         + QStringLiteral("\n\nMotivo: ") + motivo + QLatin1Char('.'),
                     this);
}
