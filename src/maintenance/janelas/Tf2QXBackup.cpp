/*
 * Builds a form of two tabs, one writing archives and one restoring them, over the single
 * component owned by servico_. Both pages share that component's callbacks, archive name and
 * counters, while andamento_ tells whether a run is going on and the handlers consult it before
 * starting or closing anything. The constructor creates the widgets first, then installs the
 * callbacks, then fills the lists, because the later steps write into the earlier ones. A run goes
 * from the list lines through iniciarAndamento, the service call and encerrarAndamento, and
 * messages are shown only after that.
 */
#include "Tf2QXBackup.h"

#include "Dialogos.h"
#include "EstiloAbas.h"
#include "FonteConfigurada.h"
#include "Global.h"
#include "ModuloDados.h"
#include "Utilitarios.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Used by lerFonte to read and by PodeFechar to write; both must pass the same prefix or a saved
// font is not found again.
const QString PrefixoFonte = QStringLiteral("Backup");
// Indexed by the position of the radio button: rbNiveis_[i] selects Niveis[i]. The order must
// match the captions in criarPaginaBackup, so button 2, "Padrão", gives clDefault.
const TbsCompressionLevel Niveis[] = {clNone, clFastest, clDefault, clMaximum};
} // namespace

// The button comes back without a parent; the caller has to place it in a layout of the page,
// whose widget then owns and deletes it.
QToolButton* Tf2QXBackup::BotaoPasta(const QString& nome)
{
    auto* b = new QToolButton;
    b->setObjectName(nome);
    b->setText(QStringLiteral("..."));
    return b;
}

// Ownership works as in BotaoPasta: the layout that receives the button hands it to the page. The
// object name is set here so that no button is left without one.
QPushButton* Tf2QXBackup::Botao(const QString& texto, const QString& nome)
{
    auto* b = new QPushButton(texto);
    b->setObjectName(nome);
    return b;
}

// andamento_ is built from servico_.Componente(), so servico_ must stay declared before it in the
// class. Its callback writes to lblAndamento_, which exists only after criarLayout, so no progress
// may be reported before then.
Tf2QXBackup::Tf2QXBackup(TfdmApf& dm, QWidget* pai)
    : TfFormPadrao(QStringLiteral("f2QXBackup"), pai)
    , dm_(dm)
    , servico_(dm)
    , andamento_(servico_.Componente(), this, [this](const QString& arquivo, int percentual) {
        // Exactly 100 means finished and anything above it means work without a file to show;
        // below it the label carries the bare file name, so "C:/dados/a.db" at 42 shows "a.db".
        lblAndamento_->setText(percentual == 100  ? QStringLiteral("Processo finalizado...")
                               : percentual > 100 ? QStringLiteral("Processo em andamento...")
                                                  : QFileInfo(arquivo).fileName());
    })
{
    setObjectName(QStringLiteral("f2QXBackup"));
    setWindowTitle(QStringLiteral("Backup / Restore (Avançada)"));
    DefinirTopicoAjuda(300);
    // Files are chosen by the user; the database of a PostgreSQL store lives on the server and is always added.
    servico_.SetIncluirBase(dm.tipoBase() == TipoBase::PostgreSQL);
    // Must come before the rest of the constructor: the widget pointers have no value until here,
    // and ListaPadrao, DefinirLocalArquivos and lerFonte all use them.
    criarLayout();

    TbsBackup& c = servico_.Componente();
    // Adds one row per entry the component reports, which is how listarConteudo fills the grid.
    // The column order is fixed by the header labels of the restore page, and columns 0, 3 and 4
    // are read back by index.
    c.OnGetFileEntry = [this](TbsBackupRestauracao*, const QString& arquivo, const QString& data, const QString& hora,
                              qint64 tamanho, qint64) {
        const QFileInfo info(arquivo);
        auto* linha = new QTreeWidgetItem(grdConteudo_, {info.fileName(), data, hora, QString::number(tamanho),
                                                         QDir::cleanPath(info.path())});
        // The size is also kept as a number, since atualizarSelecao adds sizes up and should not
        // parse the displayed text.
        linha->setData(3, Qt::UserRole, tamanho);
    };
    // With rows selected, only a stored file whose folder and name match a selected row is restored.
    c.OnDecompressFile = [this](TbsBackupRestauracao*, const QString&, const QString& original, bool& acao) {
        // An empty selection leaves acao as it arrived, so nothing is filtered. substituiBase
        // treats an empty selection as all rows too, and the two have to agree.
        const QList<QTreeWidgetItem*> selecionadas = grdConteudo_->selectedItems();
        if (selecionadas.isEmpty())
            return;
        // Starts from refusal and lets one matching row turn it back on. Folder "C:/dados" and
        // name "a.db" are joined to "C:/dados/a.db" and compared exactly, so a file of the same
        // name from another folder is not taken.
        acao = false;
        for (const QTreeWidgetItem* l : selecionadas)
            if (l->text(4) + QLatin1Char('/') + l->text(0) == original)
                acao = true;
    };

    ListaPadrao();
    // ListaPadrao has already put this folder in the field, so this setText changes nothing; the
    // listing comes from the explicit call inside DefinirLocalArquivos.
    DefinirLocalArquivos(uGlobal.PastaBackup);
    lerFonte();
}

void Tf2QXBackup::criarLayout()
{
    auto* raiz = new QVBoxLayout(this);
    auto* barra = new QToolBar;
    barra->addAction(QStringLiteral("Alterar fonte"), this, &Tf2QXBackup::alterarFonte)->setObjectName("btnAlterarFonte");
    barra->addAction(QStringLiteral("Sair da tela"), this, [this] { Fechar(); })->setObjectName("btnSair");
    raiz->addWidget(barra);
    paginas_ = new QTabWidget;
    paginas_->addTab(criarPaginaBackup(), QStringLiteral("Fazer Backup"));
    paginas_->addTab(criarPaginaRestauracao(), QStringLiteral("Recuperar Backup"));
    raiz->addWidget(paginas_, 1);
    auto* rodape = new QHBoxLayout;
    lblAndamento_ = new QLabel;
    lblAndamento_->setObjectName(QStringLiteral("lblAndamento"));
    rodape->addWidget(lblAndamento_, 1);
    // The bar belongs to andamento_, which moves it during a run; the form only gives it a place,
    // shared by both tabs.
    rodape->addWidget(andamento_.Barra(), 1);
    raiz->addLayout(rodape);
}

// Creates the widgets first and connects them at the end, so that no handler can run while a field
// it uses is still unset.
QWidget* Tf2QXBackup::criarPaginaBackup()
{
    auto* pagina = new QWidget;
    auto* g = new QGridLayout(pagina);
    g->addWidget(new QLabel(QStringLiteral("Lista de Arquivos")), 0, 0);
    lstArquivos_ = new QListWidget;
    lstArquivos_->setObjectName(QStringLiteral("lstArquivos"));
    lstArquivos_->setAccessibleName(QStringLiteral("Lista de Arquivos"));
    lstArquivos_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // With sorting on, a new line goes to its sorted place whatever row was asked for.
    // moverSelecionado therefore turns it off and adicionarArquivos turns it on again.
    lstArquivos_->setSortingEnabled(true);
    lstArquivos_->setContextMenuPolicy(Qt::CustomContextMenu);
    g->addWidget(lstArquivos_, 1, 0, 6, 1);
    auto* lado = new QVBoxLayout;
    QPushButton* btnCima = Botao(QStringLiteral("Mover para cima"), QStringLiteral("btnMoverCima"));
    QPushButton* btnBaixo = Botao(QStringLiteral("Mover para baixo"), QStringLiteral("btnMoverBaixo"));
    QPushButton* btnLimpar = Botao(QStringLiteral("Limpar lista"), QStringLiteral("btnLimparLista"));
    QPushButton* btnPadrao = Botao(QStringLiteral("Lista padrão"), QStringLiteral("btnListaPadrao"));
    QPushButton* btnLimparSel = Botao(QStringLiteral("Limpar selecionado"), QStringLiteral("btnLimparSelecionado"));
    QPushButton* btnAdicionar = Botao(QStringLiteral("Adicionar &Arquivos"), QStringLiteral("btnAdicionarArquivos"));
    for (QPushButton* b : {btnCima, btnBaixo, btnLimpar, btnPadrao, btnLimparSel, btnAdicionar})
        lado->addWidget(b);
    lado->addStretch();
    g->addLayout(lado, 1, 1, 6, 1);

    auto* linhaCuringa = new QHBoxLayout;
    edtCuringas_ = new QLineEdit;
    edtCuringas_->setObjectName(QStringLiteral("edtCuringas"));
    edtCuringas_->setAccessibleName(QStringLiteral("Pasta de curingas"));
    QToolButton* btnPastaCuringa = BotaoPasta(QStringLiteral("btnPastaCuringas"));
    QPushButton* btnCuringa = Botao(QStringLiteral("Adicionar &Curinga"), QStringLiteral("btnAdicionarCuringa"));
    linhaCuringa->addWidget(new QLabel(QStringLiteral("Pasta de curingas")));
    linhaCuringa->addWidget(edtCuringas_, 1);
    linhaCuringa->addWidget(btnPastaCuringa);
    linhaCuringa->addWidget(btnCuringa);
    g->addLayout(linhaCuringa, 7, 0, 1, 2);

    auto* linhaNome = new QHBoxLayout;
    edtNomeArquivo_ = new QLineEdit;
    edtNomeArquivo_->setObjectName(QStringLiteral("edtNomeArquivo"));
    edtNomeArquivo_->setAccessibleName(QStringLiteral("Nome do arquivo de backup"));
    linhaNome->addWidget(new QLabel(QStringLiteral("Nome do arquivo de backup")));
    linhaNome->addWidget(edtNomeArquivo_, 1);
    g->addLayout(linhaNome, 8, 0, 1, 2);
    auto* linhaDestino = new QHBoxLayout;
    edtDestino_ = new QLineEdit;
    edtDestino_->setObjectName(QStringLiteral("edtDestino"));
    edtDestino_->setAccessibleName(QStringLiteral("Destino do backup"));
    QToolButton* btnPastaDestino = BotaoPasta(QStringLiteral("btnPastaDestino"));
    linhaDestino->addWidget(new QLabel(QStringLiteral("Destino do backup")));
    linhaDestino->addWidget(edtDestino_, 1);
    linhaDestino->addWidget(btnPastaDestino);
    g->addLayout(linhaDestino, 9, 0, 1, 2);

    chkAutoExtrator_ = new QCheckBox(QStringLiteral("Gerar arquivo auto-extrator"));
    chkAutoExtrator_->setObjectName(QStringLiteral("chkAutoExtrator"));
    g->addWidget(chkAutoExtrator_, 10, 0);
    auto* grupoNivel = new QGroupBox(QStringLiteral(" Nível de compressão "));
    auto* ln = new QHBoxLayout(grupoNivel);
    const char* nomes[] = {"Nenhum", "Rápido", "Padrão", "Máximo"};
    // The index ties caption, object name (rbNivel0 to rbNivel3) and entry of Niveis together;
    // reordering one means reordering the others. fromUtf8 is needed for the accented captions.
    for (int i = 0; i < 4; ++i) {
        rbNiveis_[i] = new QRadioButton(QString::fromUtf8(nomes[i]));
        rbNiveis_[i]->setObjectName(QStringLiteral("rbNivel%1").arg(i));
        ln->addWidget(rbNiveis_[i]);
    }
    rbNiveis_[2]->setChecked(true);
    g->addWidget(grupoNivel, 11, 0, 1, 2);
    lblBase_ = new QLabel(servico_.DescricaoBase());
    lblBase_->setObjectName(QStringLiteral("lblBase"));
    lblBase_->setWordWrap(true);
    g->addWidget(lblBase_, 12, 0, 1, 2);
    auto* linhaBotoes = new QHBoxLayout;
    btnIniciar_ = Botao(QStringLiteral("&Iniciar Backup"), QStringLiteral("btnIniciarBackup"));
    btnCancelarBackup_ = Botao(QStringLiteral("&Cancelar"), QStringLiteral("btnCancelarBackup"));
    // Stays off until iniciarAndamento enables it for a backup run.
    btnCancelarBackup_->setEnabled(false);
    linhaBotoes->addStretch();
    linhaBotoes->addWidget(btnIniciar_);
    linhaBotoes->addWidget(btnCancelarBackup_);
    g->addLayout(linhaBotoes, 13, 0, 1, 2);

    connect(btnCima, &QPushButton::clicked, this, [this] { moverSelecionado(-1); });
    connect(btnBaixo, &QPushButton::clicked, this, [this] { moverSelecionado(1); });
    connect(btnLimpar, &QPushButton::clicked, lstArquivos_, &QListWidget::clear);
    connect(btnPadrao, &QPushButton::clicked, this, &Tf2QXBackup::ListaPadrao);
    connect(btnLimparSel, &QPushButton::clicked, this, &Tf2QXBackup::limparSelecionados);
    // No menu is opened: the right click itself asks for the deletion of the selected lines.
    connect(lstArquivos_, &QWidget::customContextMenuRequested, this, &Tf2QXBackup::limparSelecionados);
    auto* atalho = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete), lstArquivos_);
    // Limits Ctrl+Delete to the moments when the list has the focus, so the text fields keep their
    // own use of the key.
    atalho->setContext(Qt::WidgetShortcut);
    connect(atalho, &QShortcut::activated, this, &Tf2QXBackup::limparSelecionados);
    connect(btnAdicionar, &QPushButton::clicked, this, &Tf2QXBackup::adicionarArquivos);
    connect(btnPastaCuringa, &QToolButton::clicked, this, [this] {
        const QString pasta = EscolherPasta(QStringLiteral("Selecione a pasta"), this);
        if (!pasta.isEmpty())
            edtCuringas_->setText(ComBarra(pasta) + QStringLiteral("*.*"));
    });
    connect(btnCuringa, &QPushButton::clicked, this, [this] {
        if (!edtCuringas_->text().trimmed().isEmpty())
            AdicionarLinha(edtCuringas_->text().trimmed());
    });
    connect(btnPastaDestino, &QToolButton::clicked, this, [this] {
        const QString pasta = EscolherPasta(QStringLiteral("Selecione a pasta"), this);
        if (!pasta.isEmpty())
            edtDestino_->setText(ComBarra(pasta));
    });
    connect(btnIniciar_, &QPushButton::clicked, this, &Tf2QXBackup::IniciarBackup);
    connect(btnCancelarBackup_, &QPushButton::clicked, this, &Tf2QXBackup::cancelar);
    // Start is possible only with at least one line and no run in progress. All three signals are
    // needed, because clearing the list arrives as a model reset and not as removed rows.
    auto habilitar = [this] { btnIniciar_->setEnabled(!andamento_.EmAndamento() && lstArquivos_->count() > 0); };
    connect(lstArquivos_->model(), &QAbstractItemModel::rowsInserted, this, habilitar);
    connect(lstArquivos_->model(), &QAbstractItemModel::rowsRemoved, this, habilitar);
    connect(lstArquivos_->model(), &QAbstractItemModel::modelReset, this, habilitar);
    return pagina;
}

void Tf2QXBackup::showEvent(QShowEvent* e)
{
    TfFormPadrao::showEvent(e);
    AplicarEstiloAbas(paginas_);
    // Each showing starts on the backup tab with an empty status, except during a run, whose tab
    // and text must stay visible.
    if (!andamento_.EmAndamento()) {
        paginas_->setCurrentIndex(0);
        lblAndamento_->clear();
    }
}

bool Tf2QXBackup::PodeFechar()
{
    // A run works on this form's widgets and component, so closing is refused until it ends.
    if (andamento_.EmAndamento())
        return false;
    if (fonteAlterada_ &&
        Confirmar(QStringLiteral("As configurações da fonte foram alteradas.\nSalvar as novas configurações?"),
                  QStringLiteral("yes"), this)) {
        // Font and colour are taken from lstArquivos_ alone, which is enough because aplicarFonte
        // gives the three lists the same ones. A failed write is reported but does not hold the
        // form open.
        const FonteConfigurada f =
            FonteConfiguradaDe(lstArquivos_->font(), lstArquivos_->palette().color(QPalette::Text));
        if (!GravarFonteConfigurada(uGlobal.ArquivoIni, PrefixoFonte, f))
            MensagemErro(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(uGlobal.ArquivoIni), this);
    }
    // Cleared whatever the answer was, so the same change is not asked about at the next closing.
    fonteAlterada_ = false;
    return true;
}

// ---- The backup page --------------------------------------------------------------------

QStringList Tf2QXBackup::ListaArquivos() const
{
    QStringList linhas;
    // Reads from top to bottom, so the order set with the move buttons is the order handed to
    // Gravar.
    for (int i = 0; i < lstArquivos_->count(); ++i)
        linhas << lstArquivos_->item(i)->text();
    return linhas;
}

void Tf2QXBackup::AdicionarLinha(const QString& linha)
{
    // Compares whole lines, case included. A wildcard line is not expanded here, so a file it
    // covers can still be added on its own.
    if (!lstArquivos_->findItems(linha, Qt::MatchExactly).isEmpty())
        return;
    lstArquivos_->addItem(linha);
}

void Tf2QXBackup::ListaPadrao()
{
    edtNomeArquivo_->setText(TituloPadraoBackup(QDate::currentDate()));
    edtDestino_->setText(ComBarra(uGlobal.PastaBackup));
    // A different text here fires textChanged, which lists the archives on the restore tab again.
    edtLocal_->setText(ComBarra(uGlobal.PastaBackup));
    lstArquivos_->clear();
    for (const QString& especificacao : EspecificacoesBase(PastaArquivosBase())) {
        const QFileInfo info(especificacao);
        for (const QFileInfo& f : QDir(info.path()).entryInfoList({info.fileName()}, QDir::Files | QDir::Hidden | QDir::System))
            if (!ArquivoDeTrava(f.filePath()))
                AdicionarLinha(QDir::cleanPath(f.absoluteFilePath()));
    }
}

void Tf2QXBackup::moverSelecionado(int passo)
{
    // The list is kept sorted while items are added; moving a line takes it out of that order.
    lstArquivos_->setSortingEnabled(false);
    int linha = lstArquivos_->currentRow();
    // With no current line, moving down selects the first one and moving up does nothing; no line
    // changes place in either case.
    if (linha < 0) {
        if (passo > 0 && lstArquivos_->count() > 0)
            lstArquivos_->setCurrentRow(0);
        return;
    }
    const int destino = linha + passo;
    if (destino < 0 || destino >= lstArquivos_->count())
        return;
    // takeItem gives up ownership without deleting, and insertItem takes it back. The target needs
    // no correction for the gap: moving row 1 down takes it out, old row 2 becomes row 1, and
    // inserting at 2 lands just after it.
    QListWidgetItem* item = lstArquivos_->takeItem(linha);
    lstArquivos_->insertItem(destino, item);
    lstArquivos_->setCurrentRow(destino);
}

void Tf2QXBackup::limparSelecionados()
{
    const QList<QListWidgetItem*> selecionados = lstArquivos_->selectedItems();
    if (selecionados.isEmpty() || !Confirmar(QStringLiteral("Excluir os itens selecionados?"), QStringLiteral("yes"), this))
        return;
    // Deleting an item also removes it from the list, which fires rowsRemoved and switches Start
    // off once no line is left.
    qDeleteAll(selecionados);
}

void Tf2QXBackup::adicionarArquivos()
{
    const QStringList arquivos = QFileDialog::getOpenFileNames(this, QString(), PastaArquivosBase(),
                                                               QStringLiteral("Arquivos (*)"));
    // Lines added from now on are placed in sorted order again after a manual move. This happens
    // even if the dialog was cancelled and returned no files.
    lstArquivos_->setSortingEnabled(true);
    // Paths take the same cleaned form as in ListaPadrao, so the exact comparison in
    // AdicionarLinha recognises a file already listed.
    for (const QString& a : arquivos)
        AdicionarLinha(QDir::cleanPath(a));
}

void Tf2QXBackup::IniciarBackup()
{
    // Repeated here although the button is disabled in these cases, because the method is public
    // and can be called without it.
    if (andamento_.EmAndamento() || lstArquivos_->count() == 0)
        return;
    const QString titulo = AjustarTituloBackup(edtNomeArquivo_->text(), QDate::currentDate());
    // The adjusted title goes back into the field, so the user sees the name really passed to
    // Gravar.
    edtNomeArquivo_->setText(titulo);
    if (edtDestino_->text().trimmed().isEmpty())
        edtDestino_->setText(ComBarra(uGlobal.PastaBackup));
    const QString destino = edtDestino_->text().trimmed();
    // Creates every missing level of the folder; an existing one is left as it is.
    QDir().mkpath(destino);
    TbsBackup& c = servico_.Componente();
    // The radio buttons share one group box and exclude each other, so one level is set. It must
    // be set before Gravar runs.
    for (int i = 0; i < 4; ++i)
        if (rbNiveis_[i]->isChecked())
            c.SetCompressionLevel(Niveis[i]);
    iniciarAndamento(true);
    QString caminho, erro;
    const bool ok = servico_.Gravar(ListaArquivos(), destino, titulo, chkAutoExtrator_->isChecked(), caminho, erro);
    // Ends the run before any message appears and whatever the result was, so the controls are
    // usable again. The component's counters are still read afterwards for the closing text.
    encerrarAndamento();
    if (ok)
        MensagemInformacao(TextoFimBackup(c.FileCount(), c.FilesProcessed(), c.CompressionRatio()), this);
    if (!erro.isEmpty())
        MensagemErro(erro, this);
    // Lists the archives again, as the new one may lie in the folder shown on the restore tab.
    preencherArquivos();
}

// ---- Runs and fonts -------------------------------------------------------------------------

void Tf2QXBackup::cancelar()
{
    // Serves the cancel buttons of both tabs. It only requests the stop; the controls come back
    // when the running service call returns and encerrarAndamento is reached.
    if (andamento_.EmAndamento() && Confirmar(QStringLiteral("Cancelar a operação?"), QStringLiteral("no"), this))
        andamento_.Cancelar();
}

// Opens a run and must be paired with encerrarAndamento. Both start buttons go off, since the two
// tabs share one component, and `backup` decides which cancel button goes on.
void Tf2QXBackup::iniciarAndamento(bool backup)
{
    andamento_.Iniciar();
    btnIniciar_->setEnabled(false);
    btnRecuperar_->setEnabled(false);
    btnCancelarBackup_->setEnabled(backup);
    btnCancelarRestauracao_->setEnabled(!backup);
    edtPastaAlternativa_->setEnabled(false);
}

void Tf2QXBackup::encerrarAndamento()
{
    // Has to come first: opcaoDestinoMudou, called at the end, enables the folder field only if
    // EmAndamento() is already false.
    andamento_.Encerrar();
    btnIniciar_->setEnabled(lstArquivos_->count() > 0);
    // Restoring needs a chosen archive, so an empty field keeps the button off, the same rule the
    // field's textChanged handler applies.
    btnRecuperar_->setEnabled(!edtArquivoBackup_->text().isEmpty());
    btnCancelarBackup_->setEnabled(false);
    btnCancelarRestauracao_->setEnabled(false);
    lblAndamento_->clear();
    opcaoDestinoMudou();
}

void Tf2QXBackup::alterarFonte()
{
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, lstArquivos_->font(), this);
    if (!ok)
        return;
    // The dialog changes only the font; the current text colour is passed on unchanged. The flag
    // set next makes PodeFechar offer to save.
    aplicarFonte(f, lstArquivos_->palette().color(QPalette::Text));
    fonteAlterada_ = true;
}

void Tf2QXBackup::aplicarFonte(const QFont& fonte, const QColor& cor)
{
    for (QWidget* w : {static_cast<QWidget*>(lstArquivos_), static_cast<QWidget*>(lstBackups_),
                       static_cast<QWidget*>(grdConteudo_)}) {
        w->setFont(fonte);
        // Works on a copy of each widget's palette and replaces only the text role, so its other
        // colours survive.
        QPalette p = w->palette();
        p.setColor(QPalette::Text, cor);
        w->setPalette(p);
    }
}

void Tf2QXBackup::lerFonte()
{
    // The list's present font and colour are the starting values handed over with the stored
    // settings. fonteAlterada_ is not touched, so loading does not lead to the question in
    // PodeFechar.
    QFont f = lstArquivos_->font();
    QColor cor = lstArquivos_->palette().color(QPalette::Text);
    AplicarFonteConfigurada(LerFonteConfigurada(uGlobal.ArquivoIni, PrefixoFonte), f, cor);
    aplicarFonte(f, cor);
}
