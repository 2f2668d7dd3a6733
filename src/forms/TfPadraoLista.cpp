/*
 * Drives a window that lists the rows of one select in a grid and lets the user search, sort, hide
 * columns, move between rows and export to a spreadsheet. The first query waits for the first
 * show, so a derived window must have called DefinirConsulta by then. A load goes through
 * executarConsulta, which joins the select, the text of filtro_ and an order, opens conjunto_ and
 * then puts back widths, hidden columns and the search column. Searching and refreshing only
 * change filtro_ before asking for that load. The grid uses conjunto_ as its model, so a grid row
 * number is also the row number in the set.
 */
#include "TfPadraoLista.h"

#include "ControleCadastro.h"
#include "Cores.h"
#include "ConjuntosCompartilhados.h"
#include "Dialogos.h"
#include "EstiloAbas.h"
#include "Global.h"
#include "Ini.h"
#include "ModuloDados.h"
#include "PerfisJanela.h"
#include "TbsExcel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QUrl>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QSqlRecord>
#include <QSqlQuery>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// The steps depend on their order: the look is applied to widgets that criarLayout creates, and
// the list of hidden columns is refreshed only after ocultas_ has been loaded for this window's
// name. No query runs here.
TfPadraoLista::TfPadraoLista(const QString& nomeJanela, QWidget* pai)
    : TfFormPadrao(nomeJanela, pai), dm_(dmApf), conjunto_(new ConjuntoCache(this))
{
    criarAcoes();
    criarLayout();
    aplicarAparencia();
    setWindowTitle(QString());
    ocultas_.carregar(uGlobal.PastaPerfis, NomeJanela());
    atualizarListaOcultas();
}

TfPadraoLista::~TfPadraoLista() = default;

void TfPadraoLista::criarAcoes()
{
    // The hint serves both as tool tip and as the action's text, which menuTitulos reuses for its
    // sort entries. The window is the parent and so owns the action.
    const auto acao = [this](const char* nome, const QString& dica, QStyle::StandardPixmap icone) {
        auto* a = new QAction(style()->standardIcon(icone), dica, this);
        a->setObjectName(QLatin1String(nome));
        a->setToolTip(dica);
        return a;
    };
    acPrimeiro_ = acao("acPrimeiro", QStringLiteral("Primeiro registro"), QStyle::SP_MediaSkipBackward);
    acAnterior_ = acao("acAnterior", QStringLiteral("Registro anterior"), QStyle::SP_MediaSeekBackward);
    acProximo_ = acao("acProximo", QStringLiteral("Próximo registro"), QStyle::SP_MediaSeekForward);
    acUltimo_ = acao("acUltimo", QStringLiteral("Último registro"), QStyle::SP_MediaSkipForward);
    acAtualizar_ = acao("acAtualizar", QStringLiteral("Atualizar dados"), QStyle::SP_BrowserReload);
    acAscendente_ = acao("acAscendente", QStringLiteral("Ordem ascendente"), QStyle::SP_ArrowUp);
    acDescendente_ = acao("acDescendente", QStringLiteral("Ordem descendente"), QStyle::SP_ArrowDown);
    acExcel_ = acao("acExcel", QStringLiteral("Exportar para o MS Excel"), QStyle::SP_DialogSaveButton);
    acSair_ = acao("acSair", QStringLiteral("Sair da tela"), QStyle::SP_DialogCloseButton);
    // Stays hidden and unconnected until a window that can describe its spreadsheet calls
    // HabilitarPlanilha.
    acExcel_->setVisible(false);
    connect(acPrimeiro_, &QAction::triggered, this, &TfPadraoLista::Primeiro);
    connect(acAnterior_, &QAction::triggered, this, &TfPadraoLista::Anterior);
    connect(acProximo_, &QAction::triggered, this, &TfPadraoLista::Proximo);
    connect(acUltimo_, &QAction::triggered, this, &TfPadraoLista::Ultimo);
    connect(acAtualizar_, &QAction::triggered, this, &TfPadraoLista::AtualizarDados);
    // The argument of Ordenar means descending: false sorts upwards, true downwards.
    connect(acAscendente_, &QAction::triggered, this, [this] { Ordenar(false); });
    connect(acDescendente_, &QAction::triggered, this, [this] { Ordenar(true); });
    connect(acSair_, &QAction::triggered, this, [this] { Fechar(); });
}

void TfPadraoLista::criarLayout()
{
    barra_ = new QToolBar(this);
    barra_->setObjectName(QStringLiteral("tbrFerramentas"));
    barra_->setIconSize(QSize(20, 20));

    paginas_ = new QTabWidget(this);
    paginas_->setObjectName(QStringLiteral("pgcPaginas"));
    paginaLista_ = new QWidget(paginas_);
    paginaLista_->setObjectName(QStringLiteral("tabLista"));

    lblPesquisarPor_ = new QLabel(QStringLiteral("Pesquisar por"), paginaLista_);
    lblColunaPesquisa_ = new QLabel(paginaLista_);
    lblColunaPesquisa_->setObjectName(QStringLiteral("lblColunaPesquisa"));
    lblColunaPesquisa_->setMinimumWidth(90);
    QFont negrito = lblColunaPesquisa_->font();
    negrito.setBold(true);
    lblColunaPesquisa_->setFont(negrito);
    edtPesquisa_ = new QLineEdit(paginaLista_);
    edtPesquisa_->setObjectName(QStringLiteral("edtPesquisa"));
    edtPesquisa_->setMinimumWidth(160);
    lblColunasOcultas_ = new QLabel(QStringLiteral("Colunas ocultas"), paginaLista_);
    lblColunasOcultas_->setObjectName(QStringLiteral("lblColunasOcultas"));
    cbxColunasOcultas_ = new QComboBox(paginaLista_);
    lblColunasOcultas_->setBuddy(cbxColunasOcultas_);
    cbxColunasOcultas_->setObjectName(ColunasOcultas::NomeControle);
    cbxColunasOcultas_->setMinimumWidth(120);

    const auto botao = [this](const char* nome, const QString& texto, const QString& dica) {
        auto* b = new QToolButton(paginaLista_);
        b->setObjectName(QLatin1String(nome));
        b->setText(texto);
        b->setToolTip(dica);
        b->setAutoRaise(true);
        return b;
    };
    btnOcultar_ = botao("btnOcultarColuna", QStringLiteral("Ocultar"), QStringLiteral("Ocultar a coluna da pesquisa"));
    btnExibir_ = botao("btnExibirColuna", QStringLiteral("Exibir"), QStringLiteral("Exibir a coluna selecionada na lista"));
    btnExibirTodas_ = botao("btnExibirTodas", QStringLiteral("Exibir todas"), QStringLiteral("Exibir todas as colunas ocultas"));

    grade_ = new QTableView(paginaLista_);
    grade_->setObjectName(QStringLiteral("grdDados"));
    // Named for a screen reader after what it lists: the window's caption, until the window says better.
    grade_->setAccessibleName(QStringLiteral("Lista"));
    // The grid is the context object of the connection, so the connection ends with the grid and
    // the lambda cannot run on a destroyed one. A title "Clientes" gives the name "Lista -
    // Clientes".
    connect(this, &QWidget::windowTitleChanged, grade_, [this](const QString& titulo) {
        grade_->setAccessibleName(QStringLiteral("Lista - ") + titulo);
    });
    // Setting the model also creates the grid's selection model, which the last connection of this
    // method needs. A later setModel would install another selection model and leave that
    // connection behind on the old one.
    grade_->setModel(conjunto_);
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->setAlternatingRowColors(true);
    grade_->verticalHeader()->setDefaultSectionSize(20);
    grade_->horizontalHeader()->setSectionsClickable(true);
    grade_->horizontalHeader()->setHighlightSections(false);
    grade_->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    grade_->setContextMenuPolicy(Qt::CustomContextMenu);

    // Search on one line, hidden columns on the next: at the default size both keep their full width.
    auto* linhaPesquisa = new QHBoxLayout;
    linhaPesquisa->addWidget(lblPesquisarPor_);
    linhaPesquisa->addWidget(lblColunaPesquisa_);
    linhaPesquisa->addWidget(edtPesquisa_, 1);
    auto* linhaOcultas = new QHBoxLayout;
    linhaOcultas->addWidget(lblColunasOcultas_);
    linhaOcultas->addWidget(cbxColunasOcultas_);
    linhaOcultas->addWidget(btnOcultar_);
    linhaOcultas->addWidget(btnExibir_);
    linhaOcultas->addWidget(btnExibirTodas_);
    linhaOcultas->addStretch(1);
    auto* lista = new QVBoxLayout(paginaLista_);
    lista->setContentsMargins(4, 4, 4, 4);
    lista->addLayout(linhaPesquisa);
    lista->addLayout(linhaOcultas);
    lista->addWidget(grade_, 1);
    paginas_->addTab(paginaLista_, QStringLiteral("Lista"));

    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 0);
    principal->setSpacing(0);
    principal->addWidget(barra_);
    principal->addWidget(paginas_, 1);

    connect(edtPesquisa_, &QLineEdit::returnPressed, this, &TfPadraoLista::PesquisarTexto);
    // A click on a title is ignored while the list has no rows, so the search column stays as it
    // was.
    connect(grade_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        if (!conjunto_->vazio())
            SelecionarColuna(c, true);
    });
    connect(grade_, &QTableView::clicked, this, [this](const QModelIndex& i) { SelecionarColuna(i.column(), false); });
    connect(grade_->horizontalHeader(), &QHeaderView::customContextMenuRequested, this, &TfPadraoLista::menuTitulos);
    connect(grade_, &QTableView::customContextMenuRequested, this, [this](const QPoint& p) {
        QMenu menu(this);
        // The cell is looked up when the entry is chosen, from the point captured at the click. A
        // click on the blank area below the rows gives an invalid index: the search column is then
        // kept and only the focus moves to the search box.
        menu.addAction(QStringLiteral("Pesquisar nesta coluna"), this, [this, p] {
            const QModelIndex i = grade_->indexAt(p);
            if (i.isValid())
                SelecionarColuna(i.column(), false);
            FocarPesquisa();
        });
        menu.exec(grade_->viewport()->mapToGlobal(p));
    });
    edtPesquisa_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edtPesquisa_, &QLineEdit::customContextMenuRequested, this, [this](const QPoint& p) {
        // Qt hands the standard menu over to the caller, so the unique_ptr deletes it once exec
        // has returned.
        std::unique_ptr<QMenu> menu(edtPesquisa_->createStandardContextMenu());
        menu->addSeparator();
        menu->addAction(QStringLiteral("Pesquisar em ordem desta coluna"), this, &TfPadraoLista::PesquisarOrdenando);
        menu->exec(edtPesquisa_->mapToGlobal(p));
    });
    connect(btnOcultar_, &QToolButton::clicked, this, &TfPadraoLista::OcultarColunaPesquisa);
    connect(btnExibir_, &QToolButton::clicked, this, &TfPadraoLista::ExibirColunaOculta);
    connect(btnExibirTodas_, &QToolButton::clicked, this, &TfPadraoLista::ExibirTodasColunas);
    // Moving by mouse or keyboard inside the grid does not pass through irPara, so the commands
    // are refreshed from the selection model as well.
    connect(grade_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { AtualizarComandos(); });
}

// Context menu of the column titles. logicalIndexAt gives the model's column number, or -1 when
// the point lies beyond the last title, in which case no menu opens.
void TfPadraoLista::menuTitulos(const QPoint& ponto)
{
    const int coluna = grade_->horizontalHeader()->logicalIndexAt(ponto);
    if (coluna < 0)
        return;
    QMenu menu(this);
    menu.addAction(QStringLiteral("Ocultar coluna"), this, [this, coluna] {
        // OcultarColunaPesquisa takes no column and works on the search column, so the clicked
        // column has to become the search column first.
        SelecionarColuna(coluna, false);
        OcultarColunaPesquisa();
    });
    menu.addAction(acAscendente_->text(), this, [this, coluna] {
        SelecionarColuna(coluna, true);
        Ordenar(false);
    });
    menu.addAction(acDescendente_->text(), this, [this, coluna] {
        SelecionarColuna(coluna, true);
        Ordenar(true);
    });
    menu.exec(grade_->horizontalHeader()->mapToGlobal(ponto));
}

void TfPadraoLista::aplicarAparencia()
{
    const EstadoGlobal& g = uGlobal;
    PintarFundo(paginaLista_, g.CorPainel);
    AplicarCoresGrade(grade_);
    AplicarEstiloAbas(paginas_);
}

// The update statement and tables are replaced on every call, but the select is taken only while
// selecao_ is empty: the first non-empty one stays. The first table of the list becomes the main
// table, whose key gives the default order; with no tables the name is empty.
void TfPadraoLista::DefinirConsulta(const DefinicaoConjunto& conjunto)
{
    conjunto_->definirAtualizacao(conjunto.atualizacao, conjunto.tabelas);
    tabelaPrincipal_ = conjunto.tabelas.value(0);
    if (selecao_.isEmpty())
        selecao_ = conjunto.selecao;
}

// Fixes the filter as it stands now as the state that restaurarInicial returns to. Conditions that
// belong to the window's starting list must therefore be in filtro_ before this runs, and
// showEvent calls it just before the first query.
void TfPadraoLista::AtivarBase()
{
    filtro_.fixarInicial();
}

namespace {

// One function object for the whole program, shared by all list windows and created on first use.
// While it is empty, ExportarPlanilha asks for the name with its own input box.
TfPadraoLista::PerguntaArquivoPlanilha& perguntaArquivo()
{
    static TfPadraoLista::PerguntaArquivoPlanilha pergunta;
    return pergunta;
}

// Shared in the same way as the file name question. While it is empty, the exported file is opened
// through QDesktopServices.
TfPadraoLista::AbridorArquivo& abridorArquivo()
{
    static TfPadraoLista::AbridorArquivo abridor;
    return abridor;
}

// Each window name gets its own setting: a window named "fClientes" stores its choice under
// "ExcelfClientes".
QString chavePlanilha(const QString& nomeJanela) { return QStringLiteral("Excel") + nomeJanela; }

} // namespace

void TfPadraoLista::DefinirPerguntaArquivoPlanilha(PerguntaArquivoPlanilha pergunta)
{
    perguntaArquivo() = std::move(pergunta);
}

void TfPadraoLista::DefinirAbridorArquivo(AbridorArquivo abridor) { abridorArquivo() = std::move(abridor); }

// The check box doubles as the mark that the export is already enabled. Without the early return a
// second call would connect the action again, and one click would export twice. The stored choice
// is read in showEvent, so when this is called on a window already shown, the box stays unticked
// until the next show.
void TfPadraoLista::HabilitarPlanilha()
{
    if (chkAbrirPlanilha_)
        return;
    acExcel_->setVisible(true);
    connect(acExcel_, &QAction::triggered, this, &TfPadraoLista::ExportarPlanilha);
    chkAbrirPlanilha_ = new QCheckBox(QStringLiteral("Abrir Excel ao exportar"), paginaLista_);
    chkAbrirPlanilha_->setObjectName(QStringLiteral("chkAbrirExcel"));
    paginaLista_->layout()->addWidget(chkAbrirPlanilha_);
    connect(chkAbrirPlanilha_, &QCheckBox::toggled, this, [this](bool ligado) {
        GravarIni(uGlobal.ArquivoIni, QStringLiteral("Preferences"), chavePlanilha(NomeJanela()),
                  ligado ? QStringLiteral("1") : QStringLiteral("0"));
    });
}

// Takes the rows from conjunto_, so the spreadsheet holds what the current search loaded, not the
// whole table. An empty description, a cancelled question or a blank file name ends the export
// without a message.
void TfPadraoLista::ExportarPlanilha()
{
    const DefinicaoPlanilha d = DescreverPlanilha();
    if (d.vazia())
        return;
    QString nome = PlanilhaLista::NomeProposto(uGlobal.PastaDocumentos, uGlobal.AplicacaoAtual, uGlobal.ProjetoAtual,
                                               d.sufixo);
    if (perguntaArquivo()) {
        // The installed question receives the proposed name and answers false to cancel. What nome
        // holds afterwards is the file that gets written.
        if (!perguntaArquivo()(this, nome))
            return;
    } else {
        bool ok = false;
        // The name is shown with the separators of the platform and turned back to Qt's forward
        // slashes before it is used.
        nome = QInputDialog::getText(this, QStringLiteral("Medirix"), QStringLiteral("Nome do arquivo"),
                                     QLineEdit::Normal, QDir::toNativeSeparators(nome), &ok);
        if (!ok)
            return;
    }
    if (nome.trimmed().isEmpty())
        return;
    nome = NomeArquivoPlanilha(QDir::fromNativeSeparators(nome.trimmed()));
    if (QFile::exists(nome))
        QFile::remove(nome);

    TbsExcel excel;
    excel.AbrirPlanilha();
    const CabecalhoPlanilha cabecalho{uGlobal.AplicacaoAtual, uGlobal.ProjetoAtual, uGlobal.CategoriaAtual,
                                      QDateTime::currentDateTime()};
    QString erro;
    // Repainting is off while the rows are read. The exception is caught and kept as text so that
    // updates are always switched on again and the workbook is closed before a message box
    // appears.
    grade_->setUpdatesEnabled(false);
    try {
        PlanilhaLista::Montar(excel, d, cabecalho, conjunto_->rowCount(),
                              [this](int linha, const QString& campo) { return conjunto_->valor(linha, campo); });
    } catch (const std::exception& e) {
        erro = QString::fromUtf8(e.what());
    }
    grade_->setUpdatesEnabled(true);
    // Saved and closed also after an error while writing.
    const bool salvo = excel.SalvarPlanilha(nome);
    const QString erroGravacao = excel.UltimoErro();
    excel.FecharPlanilha();
    if (!erro.isEmpty())
        MensagemErro(erro, this);
    if (!salvo) {
        // Nothing was written: no success message, no file to open.
        MensagemErro(erroGravacao, this);
        return;
    }
    if (chkAbrirPlanilha_ && chkAbrirPlanilha_->isChecked()) {
        const bool aberto = abridorArquivo() ? abridorArquivo()(nome)
                                             : QDesktopServices::openUrl(QUrl::fromLocalFile(nome));
        if (!aberto)
            MensagemErro(QStringLiteral("Não foi possível abrir o arquivo!"), this);
    } else {
        MensagemInformacao(QStringLiteral("Exportação concluída!"), this);
    }
}

void TfPadraoLista::showEvent(QShowEvent* e)
{
    if (chkAbrirPlanilha_) {
        // setChecked would emit toggled, whose handler writes the ini file. The blocker keeps the
        // reading of the setting from writing it straight back.
        QSignalBlocker bloqueio(chkAbrirPlanilha_);
        chkAbrirPlanilha_->setChecked(LerIni(uGlobal.ArquivoIni, QStringLiteral("Preferences"),
                                             chavePlanilha(NomeJanela()), QStringLiteral("0")) == QLatin1String("1"));
    }
    TfFormPadrao::showEvent(e);
    // Only the first show activates the window; hiding and showing it again keeps the list as it
    // was. The flag is set before the query, so a show event arriving while the query runs does
    // not start another one.
    if (!ativada_) {
        ativada_ = true;
        AtivarBase();
        ExecutarConsulta();
    }
}

// The base class decides whether the window may close. The hidden columns are stored only once the
// event is accepted, so a refused close writes nothing.
void TfPadraoLista::closeEvent(QCloseEvent* e)
{
    TfFormPadrao::closeEvent(e);
    if (e->isAccepted())
        ocultas_.gravar(uGlobal.PastaPerfis, NomeJanela());
}

// Qt reports width 0 for a hidden column, and saving that would lose its real width. The width
// remembered in ocultas_ is given instead, or the default when the title has no entry there. Other
// grids and visible columns follow the base class.
int TfPadraoLista::LarguraParaSalvar(QTableView* grade, int coluna) const
{
    if (grade == grade_ && grade_->isColumnHidden(coluna)) {
        const ColunaOculta c = ocultas_.entrada(TituloColuna(coluna));
        return c.indice >= 0 ? c.largura : LarguraPadraoColuna;
    }
    return TfFormPadrao::LarguraParaSalvar(grade, coluna);
}

// ---- query -------------------------------------------------------------

void TfPadraoLista::ExecutarConsulta() { executarConsulta(false); }

// Loads the list. The parameter repetida marks the second attempt made after a database error,
// which limits the recursion to one retry. On success the current row is the first one; a caller
// that wants to stay on its row must find it again.
void TfPadraoLista::executarConsulta(bool repetida)
{
    // Read before the set is reopened, because it tells whether there was a list whose search
    // column is worth keeping. It is also true on the very first query.
    const bool estavaVazio = !conjunto_->aberto() || conjunto_->vazio();
    // Widths the user has dragged are kept by column name, so they still fit if the next query
    // returns the columns in another order. Hidden columns are skipped, as their width reads as 0.
    for (int i = 0; i < conjunto_->quantidadeColunas(); ++i)
        if (!grade_->isColumnHidden(i))
            larguras_.insert(conjunto_->coluna(i).nome, grade_->columnWidth(i));
    conjunto_->definirColunaDestacada(-1);
    // Without an order chosen for this query the list comes in the order of its table's key.
    const QString ordem = filtro_.ordem().isEmpty() ? OrdemNatural(selecao_, tabelaPrincipal_) : filtro_.ordem();
    const QString sql = selecao_ + filtro_.texto() + ordem;
    try {
        // A missing connection is raised as a database error so that it takes the same path as a
        // failed query. The retry fails the same way and is the one that shows the message.
        if (!dm_)
            throw ErroBanco(ErroOutro, QString(), QStringLiteral("Não há conexão com a base de dados."), QString());
        conjunto_->abrir(*dm_, sql, filtro_.valores());
    } catch (const ErroBanco& e) {
        filtro_.limparOrdem();
        if (!repetida) {
            // A search the store refused is said, then the list comes back as the window first showed it.
            const bool pesquisa = filtro_.quantidadeCondicoes() > 0;
            filtro_.restaurarInicial();
            edtPesquisa_->clear();
            executarConsulta(true);
            if (pesquisa)
                MostrarErroBanco(QStringLiteral("A pesquisa não pôde ser feita.\r\n") + e.mensagem());
        } else {
            MostrarErroBanco(e.mensagem());
            AtualizarComandos();
        }
        return;
    }

    colunasLista_.clear();
    for (int i = 0; i < conjunto_->quantidadeColunas(); ++i)
        colunasLista_ << qMakePair(conjunto_->coluna(i).nome, conjunto_->coluna(i).titulo);
    // The widths stored for the window are read once, after the first query that returns columns.
    // Later queries use the widths gathered at the top of this method, so a width changed by the
    // user survives a search.
    if (!largurasLidas_ && conjunto_->quantidadeColunas() > 0) {
        largurasLidas_ = true;
        RestaurarLargurasGrades();
    } else {
        for (int i = 0; i < conjunto_->quantidadeColunas(); ++i) {
            const auto w = larguras_.constFind(conjunto_->coluna(i).nome);
            if (w != larguras_.constEnd())
                grade_->setColumnWidth(i, *w);
        }
    }
    // The hidden columns are settled before the search column is chosen, because
    // primeiraColunaVisivel depends on them.
    reocultarColunas();
    // The search column survives a new query only if its number still exists and the previous list
    // had rows; otherwise the search starts again at the first visible column.
    if (colunaPesquisa_ >= conjunto_->quantidadeColunas() || colunaPesquisa_ < 0 || estavaVazio) {
        colunaPesquisa_ = primeiraColunaVisivel();
        conjunto_->definirColunaDestacada(colunaPesquisa_);
        mostrarTituloPesquisa();
    }
    // An order applies to the one query it was chosen for. The next load falls back to the key
    // order unless Ordenar or a search sets one again.
    filtro_.limparOrdem();
    // colunaPesquisa_ can be -1 when there is no column to search, and qMax turns that into column
    // 0 so the index stays valid.
    if (!conjunto_->vazio())
        grade_->setCurrentIndex(conjunto_->index(0, qMax(0, colunaPesquisa_)));
    // The focus is taken only when the list page is in front of a visible window, so a reload does
    // not pull the keyboard away from another page.
    if (paginas_->currentWidget() == paginaLista_ && isVisible())
        grade_->setFocus();
    AtualizarComandos();
}

// Reads one row back with the window's own select and puts it in the place of the row being
// edited, so columns filled by the database or by joins show their stored values. The word where
// is added here: condicao comes without it, and selecao_ must end where a where clause can follow.
// Returns false, without a message, when there is no connection, no edit in progress, no matching
// row, a different number of columns or a database error.
bool TfPadraoLista::FixarLinhaGravada(const QString& condicao, const QVariantList& valores)
{
    if (!dm_ || !conjunto_->editando())
        return false;
    try {
        auto q = dm_->AbrirConsulta(selecao_ + QStringLiteral(" where ") + condicao, valores);
        if (!q->next() || q->record().count() != conjunto_->quantidadeColunas())
            return false;
        QVariantList linha;
        for (int i = 0; i < conjunto_->quantidadeColunas(); ++i)
            linha << q->value(i);
        conjunto_->fixarLinhaEditada(linha);
    } catch (const ErroBanco&) {
        return false;
    }
    AtualizarComandos();
    return true;
}

// Turns the text of the search box into a condition on the search column. True means that the
// caller should run the query, which includes the case of an unreadable number, where the filter
// has gone back to its initial state. False means that the list stays as it is: a calculated
// column is refused silently, while a short text or a bad date is explained and the focus returns
// to the box.
bool TfPadraoLista::AplicarPesquisa()
{
    if (colunaPesquisa_ < 0 || colunaPesquisa_ >= conjunto_->quantidadeColunas())
        return false;
    const ColunaConjunto& c = conjunto_->coluna(colunaPesquisa_);
    // In a join the column is named with its table, as the select list names it.
    const QString nome = DecodificarMarcaPesquisa(c.marcaPesquisa).prefixo.isEmpty() ? ExpressaoColuna(selecao_, c.nome)
                                                                                    : c.nome;
    QString mensagem;
    switch (filtro_.aplicar({nome, c.tipo, c.calculada, c.marcaPesquisa}, edtPesquisa_->text(), &mensagem)) {
    case FiltroPesquisa::Resultado::Aplicada:
        mostrarTituloPesquisa();
        return true;
    case FiltroPesquisa::Resultado::ColunaCalculada:
        return false;
    case FiltroPesquisa::Resultado::TextoCurto:
        QApplication::beep();
        MensagemAviso(mensagem, this);
        edtPesquisa_->setFocus();
        return false;
    case FiltroPesquisa::Resultado::NumeroInvalido:
        // Treated as a query that cannot run: the initial list comes back with an empty box.
        filtro_.restaurarInicial();
        edtPesquisa_->clear();
        return true;
    case FiltroPesquisa::Resultado::DataInvalida:
        MensagemErro(mensagem, this);
        edtPesquisa_->setFocus();
        return false;
    }
    return false;
}

// With an empty box the earlier search conditions are dropped first, so pressing Enter there
// brings the initial list back instead of adding to the last search.
void TfPadraoLista::PesquisarTexto()
{
    if (edtPesquisa_->text().trimmed().isEmpty())
        filtro_.restaurarInicial();
    if (AplicarPesquisa())
        ExecutarConsulta();
}

// ---- navigation --------------------------------------------------------

int TfPadraoLista::LinhaAtual() const
{
    // Rows without a current cell count as standing on row 0, and an empty list gives -1, so
    // callers can tell the two apart.
    const QModelIndex i = grade_->currentIndex();
    return i.isValid() ? i.row() : (conjunto_->vazio() ? -1 : 0);
}

// Moves without calling AoNavegar, unlike the four movement commands.
void TfPadraoLista::DefinirLinhaAtual(int linha) { irPara(linha); }

// Ignores an empty list and rows outside it, so callers may pass -1. The current column is kept,
// or the search column is used when no cell is current. The commands are refreshed here too,
// because Qt sends no row change when the target is already the current row.
void TfPadraoLista::irPara(int linha)
{
    if (conjunto_->vazio() || linha < 0 || linha >= conjunto_->rowCount())
        return;
    const int coluna = grade_->currentIndex().isValid() ? grade_->currentIndex().column() : qMax(0, colunaPesquisa_);
    grade_->setCurrentIndex(conjunto_->index(linha, coluna));
    grade_->scrollTo(grade_->currentIndex());
    AtualizarComandos();
}

void TfPadraoLista::Primeiro()
{
    // AoNavegar runs before the move in all four commands, so an override acts while the old row
    // is still current.
    AoNavegar();
    irPara(0);
}

void TfPadraoLista::Anterior()
{
    AoNavegar();
    // The row is read after AoNavegar, so a row change made there counts. From row 0 the sum gives
    // -1 and qMax holds it at 0.
    irPara(qMax(0, LinhaAtual() - 1));
}

void TfPadraoLista::Proximo()
{
    AoNavegar();
    // With 10 rows and row 9 current, qMin(9, 10) stays on the last row. With no rows it gives -1,
    // which irPara ignores.
    irPara(qMin(conjunto_->rowCount() - 1, LinhaAtual() + 1));
}

void TfPadraoLista::Ultimo()
{
    AoNavegar();
    irPara(conjunto_->rowCount() - 1);
}

void TfPadraoLista::AtualizarDados()
{
    filtro_.restaurarInicial();
    edtPesquisa_->clear();
    ExecutarConsulta();
    filtro_.restaurarInicial();
    // The query clears the highlight and sets it again only when it picks a new search column. A
    // column that was kept has to be marked again here.
    conjunto_->definirColunaDestacada(colunaPesquisa_);
}

// Only the movement and sort commands are set from here, using the number of rows and the current
// row; an empty list passes 0 and -1. TfPadraoCadastro overrides this to handle its edit commands.
void TfPadraoLista::AtualizarComandos()
{
    HabilitacaoCadastro h;
    HabilitarMovimento(h, {conjunto_->rowCount(), LinhaAtual()});
    const std::pair<QAction*, bool> movimento[] = {{acPrimeiro_, h.primeiro}, {acAnterior_, h.anterior},
                                                   {acProximo_, h.proximo},   {acUltimo_, h.ultimo},
                                                   {acAscendente_, h.ascendente}, {acDescendente_, h.descendente}};
    for (const auto& [acao, ligada] : movimento)
        acao->setEnabled(ligada);
}

void TfPadraoLista::MostrarErroBanco(const QString& mensagem)
{
    QApplication::beep();
    MensagemErro(mensagem, this);
}

// Fills a "%s" template, which QString::arg would not recognise: "O campo \"%s\" deve conter
// valor!" with Nome gives O campo "Nome" deve conter valor! The template is copied first because
// replace changes the string it is called on, and shared constants are passed in.
void TfPadraoLista::MensagemFormatada(const QString& modelo, const QString& argumento)
{
    QApplication::beep();
    MensagemAviso(QString(modelo).replace(QStringLiteral("%s"), argumento), this);
}
