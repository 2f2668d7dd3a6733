/*
 * Drives the simplified backup window: it writes the database folder to an archive under a title,
 * and lists, restores or deletes the archives of one folder. Each showing outside a run refills
 * the fields through preparar, and pastaBackup_ then holds the folder that the title list, the
 * restore and the deletion work on. Gravar and Recuperar run the service inside the call, between
 * iniciarAndamento and encerrarAndamento, while pending events keep the window answering. That is
 * why both refuse to start during a run and why the window cannot close before it ends. The
 * selected title field controls whether a restore can be started.
 */
#include "TfBackupRestore.h"

#include "Cores.h"
#include "ConfirmacaoRestauracao.h"
#include "Dialogos.h"
#include "EstruturaBase.h"
#include "Global.h"
#include "ModuloDados.h"
#include "Utilitarios.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// Without auto-fill, Qt does not paint a child widget's background from its palette. The group has
// no parent yet; the layout that receives it gives it one, and with that an owner.
QGroupBox* Grupo(const QString& titulo, const QColor& cor)
{
    auto* g = new QGroupBox(titulo);
    g->setAutoFillBackground(true);
    PintarFundo(g, cor);
    return g;
}

QLineEdit* SomenteLeitura()
{
    auto* e = new QLineEdit;
    e->setReadOnly(true);
    return e;
}
} // namespace

// andamento_ keeps a reference to the component inside servico_, so servico_ must be constructed
// before it and outlive it. The layout comes last because it places the bar that andamento_
// created.
TfBackupRestore::TfBackupRestore(TfdmApf& dm, QWidget* pai)
    : TfFormPadrao(QStringLiteral("fBackupRestore"), pai)
    , dm_(dm)
    , servico_(dm)
    , andamento_(servico_.Componente(), this)
{
    setObjectName(QStringLiteral("fBackupRestore"));
    setWindowTitle(QStringLiteral("Backup / Restore (Simplificada)"));
    DefinirTopicoAjuda(302);
    criarLayout();
}

void TfBackupRestore::criarLayout()
{
    auto* raiz = new QVBoxLayout(this);

    QGroupBox* gravar = Grupo(QStringLiteral(" Gravar Backup "), uGlobal.CorDestaque1);
    auto* fg = new QFormLayout(gravar);
    edtOrigem_ = SomenteLeitura();
    edtOrigem_->setObjectName(QStringLiteral("edtOrigem"));
    fg->addRow(QStringLiteral("Origem"), edtOrigem_);
    lblBase_ = new QLabel;
    lblBase_->setObjectName(QStringLiteral("lblBase"));
    lblBase_->setWordWrap(true);
    fg->addRow(QString(), lblBase_);
    edtTitulo_ = new QLineEdit;
    edtTitulo_->setObjectName(QStringLiteral("edtTitulo"));
    fg->addRow(QStringLiteral("Título"), edtTitulo_);
    auto* linhaDestino = new QHBoxLayout;
    edtDestino_ = new QLineEdit;
    edtDestino_->setObjectName(QStringLiteral("edtDestino"));
    auto* btnPasta = new QToolButton;
    btnPasta->setObjectName(QStringLiteral("btnPastaDestino"));
    btnPasta->setText(QStringLiteral("..."));
    linhaDestino->addWidget(edtDestino_);
    linhaDestino->addWidget(btnPasta);
    fg->addRow(QStringLiteral("Destino do backup"), linhaDestino);
    chkAutoExtrator_ = new QCheckBox(QStringLiteral("Gerar arquivo auto-extrator"));
    chkAutoExtrator_->setObjectName(QStringLiteral("chkAutoExtrator"));
    btnGravar_ = new QPushButton(QStringLiteral("Gravar"));
    btnGravar_->setObjectName(QStringLiteral("btnGravar"));
    auto* linhaGravar = new QHBoxLayout;
    linhaGravar->addWidget(chkAutoExtrator_);
    linhaGravar->addStretch();
    linhaGravar->addWidget(btnGravar_);
    fg->addRow(linhaGravar);
    raiz->addWidget(gravar);

    QGroupBox* recuperar = Grupo(QStringLiteral(" Recuperar Backup "), uGlobal.CorDestaque2);
    auto* fr = new QFormLayout(recuperar);
    lstTitulos_ = new QListWidget;
    lstTitulos_->setObjectName(QStringLiteral("lstTitulos"));
    lstTitulos_->setAccessibleName(QStringLiteral("Títulos disponíveis"));
    lstTitulos_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // This policy makes a right click emit customContextMenuRequested, which is connected below to
    // EliminarTitulo: the click leads straight to the deletion question instead of a menu.
    lstTitulos_->setContextMenuPolicy(Qt::CustomContextMenu);
    fr->addRow(QStringLiteral("Títulos disponíveis"), lstTitulos_);
    edtTituloSelecionado_ = SomenteLeitura();
    edtTituloSelecionado_->setObjectName(QStringLiteral("edtTituloSelecionado"));
    fr->addRow(QStringLiteral("Título selecionado"), edtTituloSelecionado_);
    edtDestinoRestore_ = SomenteLeitura();
    edtDestinoRestore_->setObjectName(QStringLiteral("edtDestinoRestore"));
    fr->addRow(QStringLiteral("Destino do restore"), edtDestinoRestore_);
    btnRecuperar_ = new QPushButton(QStringLiteral("Recuperar"));
    btnRecuperar_->setObjectName(QStringLiteral("btnRecuperar"));
    btnSelecionarTitulo_ = new QPushButton(QStringLiteral("Selecionar título"));
    btnSelecionarTitulo_->setObjectName(QStringLiteral("btnSelecionarTitulo"));
    btnEliminarTitulo_ = new QPushButton(QStringLiteral("Eliminar título"));
    btnEliminarTitulo_->setObjectName(QStringLiteral("btnEliminarTitulo"));
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnSelecionarTitulo_);
    botoes->addWidget(btnEliminarTitulo_);
    botoes->addStretch();
    botoes->addWidget(btnRecuperar_);
    fr->addRow(botoes);
    raiz->addWidget(recuperar);

    auto* rodape = new QHBoxLayout;
    btnCancelar_ = new QPushButton(QStringLiteral("Cancelar"));
    btnCancelar_->setObjectName(QStringLiteral("btnCancelar"));
    // Shown by iniciarAndamento and hidden again by encerrarAndamento, so it is on screen only
    // while there is a run to cancel.
    btnCancelar_->hide();
    rodape->addWidget(andamento_.Barra(), 1);
    rodape->addWidget(btnCancelar_);
    raiz->addLayout(rodape);

    connect(btnGravar_, &QPushButton::clicked, this, &TfBackupRestore::Gravar);
    connect(btnRecuperar_, &QPushButton::clicked, this, &TfBackupRestore::Recuperar);
    connect(btnEliminarTitulo_, &QPushButton::clicked, this, &TfBackupRestore::EliminarTitulo);
    connect(lstTitulos_, &QWidget::customContextMenuRequested, this, &TfBackupRestore::EliminarTitulo);
    // Both folder buttons share one method; the flag tells them apart when the chosen folder's
    // drive is not ready.
    connect(btnSelecionarTitulo_, &QPushButton::clicked, this, [this] { selecionarTitulo(true); });
    connect(btnPasta, &QToolButton::clicked, this, [this] { selecionarTitulo(false); });
    connect(lstTitulos_, &QListWidget::itemClicked, this, &TfBackupRestore::escolherTitulo);
    connect(lstTitulos_, &QListWidget::itemDoubleClicked, this, &TfBackupRestore::abrirAutoExtrator);
    // textChanged also fires for text set by code, unlike textEdited. Choosing a title, clearing
    // it or deleting it therefore updates the button without further calls.
    connect(edtTituloSelecionado_, &QLineEdit::textChanged, this,
            [this](const QString& t) { btnRecuperar_->setEnabled(!t.isEmpty()); });
    connect(btnCancelar_, &QPushButton::clicked, this, [this] { andamento_.Cancelar(); });
}

// Show events can come again during the window's life, so the fields are refilled each time.
// During a run this is skipped, because preparar would clear the selected title and reload the
// list under the running archive.
void TfBackupRestore::showEvent(QShowEvent* e)
{
    TfFormPadrao::showEvent(e);
    if (!andamento_.EmAndamento())
        preparar();
}

bool TfBackupRestore::PodeFechar()
{
    // The archive run owns the connection while it lasts: the window stays until it ends or is cancelled.
    return !andamento_.EmAndamento();
}

void TfBackupRestore::preparar()
{
    // Recuperar and EliminarTitulo append the title directly to this folder, with no separator of
    // their own, so it must be stored with the trailing one.
    pastaBackup_ = ComBarra(uGlobal.PastaBackup);
    edtOrigem_->setText(PastaArquivosBase());
    edtDestinoRestore_->setText(PastaArquivosBase());
    edtTitulo_->setText(TituloPadraoBackup(QDate::currentDate()));
    edtDestino_->setText(pastaBackup_);
    edtTituloSelecionado_->clear();
    // Needed besides the textChanged connection: on the first showing the field is already empty,
    // clear() changes nothing and emits no signal, and the button would stay enabled.
    btnRecuperar_->setEnabled(false);
    lblBase_->setText(servico_.DescricaoBase());
    if (UnidadePronta(pastaBackup_))
        preencherTitulos();
}

void TfBackupRestore::preencherTitulos()
{
    lstTitulos_->clear();
    lstTitulos_->addItems(TitulosDisponiveis(pastaBackup_));
}

// Sets the same state as a choice in the folder dialog, for callers that already know the folder.
// The field and pastaBackup_ are updated together so that the window shows the folder it works on.
void TfBackupRestore::DefinirPastaBackup(const QString& pasta)
{
    pastaBackup_ = ComBarra(pasta);
    edtDestino_->setText(pastaBackup_);
    if (UnidadePronta(pastaBackup_))
        preencherTitulos();
}

void TfBackupRestore::escolherTitulo()
{
    QListWidgetItem* item = lstTitulos_->currentItem();
    if (!item)
        return;
    // A self-extractor is not restored from here. Choosing one empties the field, which disables
    // the restore button through textChanged and drops any title chosen before.
    edtTituloSelecionado_->setText(EhAutoExtrator(item->text()) ? QString() : item->text());
}

void TfBackupRestore::abrirAutoExtrator()
{
    QListWidgetItem* item = lstTitulos_->currentItem();
    // Double-clicking an ordinary title does nothing more than select it; a self-extractor is
    // handed to the desktop, which opens it as a file manager would.
    if (item && EhAutoExtrator(item->text()))
        QDesktopServices::openUrl(QUrl::fromLocalFile(QDir(edtDestino_->text()).filePath(item->text())));
}

void TfBackupRestore::selecionarTitulo(bool preencher)
{
    const QString escolhida = EscolherPasta(QStringLiteral("Selecione a pasta"), this);
    // A cancelled dialog returns an empty path and keeps the current folder; the configured one
    // steps in only when there was none.
    if (!escolhida.isEmpty())
        pastaBackup_ = ComBarra(escolhida);
    else if (pastaBackup_.isEmpty())
        pastaBackup_ = ComBarra(uGlobal.PastaBackup);
    // From the destination button, a folder that is not ready leaves the field as it was. From the
    // title button the field changes anyway, and just the listing waits for a ready folder.
    if (!preencher && !UnidadePronta(pastaBackup_))
        return;
    edtDestino_->setText(pastaBackup_);
    if (UnidadePronta(pastaBackup_))
        preencherTitulos();
}

// Both action buttons are disabled because the window goes on handling clicks while the archive is
// processed. Every call needs a matching encerrarAndamento, or the window stays unable to close.
void TfBackupRestore::iniciarAndamento()
{
    andamento_.Iniciar();
    btnCancelar_->show();
    btnGravar_->setEnabled(false);
    btnRecuperar_->setEnabled(false);
}

void TfBackupRestore::encerrarAndamento()
{
    andamento_.Encerrar();
    btnCancelar_->hide();
    btnGravar_->setEnabled(true);
    // The restore button returns only if a title is still selected, the same rule the textChanged
    // connection applies; enabling it outright would allow a restore with no title.
    btnRecuperar_->setEnabled(!edtTituloSelecionado_->text().isEmpty());
}

void TfBackupRestore::Gravar()
{
    // The disabled button stops clicks, but the method is also reachable by a direct call while
    // events are being handled; a second run on the same component must not start.
    if (andamento_.EmAndamento())
        return;
    const QString titulo = AjustarTituloBackup(edtTitulo_->text(), QDate::currentDate());
    // The adjusted title is written back so that the user sees the name the archive really gets.
    edtTitulo_->setText(titulo);
    if (edtDestino_->text().trimmed().isEmpty())
        edtDestino_->setText(ComBarra(uGlobal.PastaBackup));
    const QString destino = edtDestino_->text().trimmed();
    // mkpath creates the missing parent folders too and succeeds when the folder already exists,
    // so a repeated backup passes through unchanged.
    QDir().mkpath(destino);
    iniciarAndamento();
    QString caminho, erro;
    const bool ok = servico_.Gravar(EspecificacoesBase(PastaArquivosBase()), destino, titulo,
                                    chkAutoExtrator_->isChecked(), caminho, erro);
    // Comes before the message boxes, which would otherwise open under the wait cursor with the
    // cancel button still showing.
    encerrarAndamento();
    if (UnidadePronta(pastaBackup_))
        preencherTitulos();
    const TbsBackup& c = servico_.Componente();
    // The counters belong to the component and describe its latest run, so they are read before
    // another one starts. A failure with no error text ends without a message.
    if (ok)
        MensagemInformacao(TextoFimBackup(c.FileCount(), c.FilesProcessed(), c.CompressionRatio()), this);
    if (!erro.isEmpty())
        MensagemErro(erro, this);
}

void TfBackupRestore::Recuperar()
{
    if (andamento_.EmAndamento())
        return;
    const QString titulo = edtTituloSelecionado_->text();
    if (titulo.isEmpty()) {
        MensagemAviso(QStringLiteral("O título deve ser selecionado!"), this);
        edtTituloSelecionado_->setFocus();
        return;
    }
    // Asked before the progress starts, so a refusal leaves nothing to undo. The path is the same
    // one passed to Restaurar below, so the question names the archive that is really restored.
    if (!ConfirmarSubstituicaoBase(dm_, pastaBackup_ + titulo, this))
        return;
    iniciarAndamento();
    QString erro;
    servico_.SetExigirBase(true);
    const bool ok = servico_.Restaurar(pastaBackup_ + titulo, PastaArquivosBase(), rpAbsolute, erro);
    encerrarAndamento();
    const TbsBackup& c = servico_.Componente();
    if (ok)
        MensagemInformacao(TextoFimRestauracao(c.FileCount(), c.Contagem()), this);
    if (!erro.isEmpty())
        MensagemErro(erro, this);
    // Checked whatever the outcome of the restore, but only with the connection open again. The
    // callback is optional, and calling an empty std::function would throw.
    if (dm_.conectado() && uGlobal.BaseReestruturada && AoReestruturar)
        AoReestruturar();
}

void TfBackupRestore::EliminarTitulo()
{
    const QList<QListWidgetItem*> selecionados = lstTitulos_->selectedItems();
    // A right click or the button may come with no selection, and the current item is used then.
    // With several titles selected, one is taken: the last of the list that Qt returns.
    QListWidgetItem* item = selecionados.isEmpty() ? lstTitulos_->currentItem() : selecionados.last();
    if (!item)
        return;
    if (!Confirmar(QStringLiteral("Enviar o arquivo selecionado para a lixeira?"), QStringLiteral("yes"), this))
        return;
    // The list entry is removed only after the file has gone; on failure the title stays, so the
    // list still matches the folder.
    if (!EnviarLixeira(pastaBackup_ + item->text())) {
        MensagemErro(QStringLiteral("Não foi possível enviar o arquivo %1 para a lixeira.").arg(item->text()), this);
        return;
    }
    // Deleting a QListWidgetItem also takes it out of its list, so the folder need not be read
    // again.
    delete item;
    // The deleted title may be the one chosen for the restore; emptying the field also disables
    // the restore button.
    edtTituloSelecionado_->clear();
}
