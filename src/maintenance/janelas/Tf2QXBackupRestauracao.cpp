// The "Recuperar Backup" page of Tf2QXBackup: the archives of a folder, the files of the chosen one and the
// restore to their original folders or to one chosen folder.

#include "Tf2QXBackup.h"
#include "ConfirmacaoRestauracao.h"

#include "Dialogos.h"
#include "Global.h"
#include "ModuloDados.h"
#include "Utilitarios.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

// Follows the same pattern as the backup page: widgets first, connections last. Its fields also
// hold state, since the archive to restore is read from edtArquivoBackup_ and the files from the
// grid's selection.
QWidget* Tf2QXBackup::criarPaginaRestauracao()
{
    auto* pagina = new QWidget;
    auto* g = new QGridLayout(pagina);
    auto* linhaLocal = new QHBoxLayout;
    edtLocal_ = new QLineEdit;
    edtLocal_->setObjectName(QStringLiteral("edtLocal"));
    edtLocal_->setAccessibleName(QStringLiteral("Localização dos arquivos de backup"));
    QToolButton* btnLocal = BotaoPasta(QStringLiteral("btnPastaLocal"));
    linhaLocal->addWidget(new QLabel(QStringLiteral("Localização dos arquivos de backup")));
    linhaLocal->addWidget(edtLocal_, 1);
    linhaLocal->addWidget(btnLocal);
    g->addLayout(linhaLocal, 0, 0, 1, 2);
    lstBackups_ = new QListWidget;
    lstBackups_->setObjectName(QStringLiteral("lstBackups"));
    lstBackups_->setAccessibleName(QStringLiteral("Arquivos de backup encontrados"));
    lstBackups_->setContextMenuPolicy(Qt::CustomContextMenu);
    g->addWidget(lstBackups_, 1, 0, 3, 1);
    auto* campos = new QGridLayout;
    edtArquivoBackup_ = new QLineEdit;
    edtArquivoBackup_->setObjectName(QStringLiteral("edtArquivoBackup"));
    edtArquivoBackup_->setAccessibleName(QStringLiteral("Arquivo de backup"));
    // Read-only because its text is the path RecuperarBackup uses; it is filled from the list by
    // clicarArquivo, together with the matching contents.
    edtArquivoBackup_->setReadOnly(true);
    edtConteudo_ = new QLineEdit;
    edtConteudo_->setObjectName(QStringLiteral("edtConteudo"));
    edtConteudo_->setAccessibleName(QStringLiteral("Conteúdo"));
    edtConteudo_->setReadOnly(true);
    campos->addWidget(new QLabel(QStringLiteral("Arquivo de backup")), 0, 0);
    campos->addWidget(edtArquivoBackup_, 0, 1);
    campos->addWidget(new QLabel(QStringLiteral("Conteúdo")), 1, 0);
    campos->addWidget(edtConteudo_, 1, 1);
    g->addLayout(campos, 1, 1);
    grdConteudo_ = new QTreeWidget;
    grdConteudo_->setObjectName(QStringLiteral("grdConteudo"));
    grdConteudo_->setAccessibleName(QStringLiteral("Arquivos do backup"));
    grdConteudo_->setRootIsDecorated(false);
    // Several rows may be chosen, and the selection limits what is restored; with none chosen the
    // whole archive is meant.
    grdConteudo_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Must keep the order in which the constructor's OnGetFileEntry callback fills a row. Other
    // code reads name, size and folder as columns 0, 3 and 4.
    grdConteudo_->setHeaderLabels({QStringLiteral("Arquivo"), QStringLiteral("Data"), QStringLiteral("Hora"),
                                   QStringLiteral("Tamanho"), QStringLiteral("Pasta original")});
    g->addWidget(grdConteudo_, 2, 1);
    lblSelecao_ = new QLabel;
    lblSelecao_->setObjectName(QStringLiteral("lblSelecao"));
    g->addWidget(lblSelecao_, 3, 1);

    auto* destino = new QHBoxLayout;
    rbPastaOriginal_ = new QRadioButton(QStringLiteral("Pasta original"));
    rbPastaOriginal_->setObjectName(QStringLiteral("rbPastaOriginal"));
    rbPastaIndicada_ = new QRadioButton(QStringLiteral("Pasta indicada abaixo"));
    rbPastaIndicada_->setObjectName(QStringLiteral("rbPastaIndicada"));
    rbPastaRelativa_ = new QRadioButton(QStringLiteral("Pasta relativa"));
    rbPastaRelativa_->hide();
    // Checked before the toggled signals are connected, so opcaoDestinoMudou does not run while
    // the folder field and its button are still missing.
    rbPastaOriginal_->setChecked(true);
    destino->addWidget(rbPastaOriginal_);
    destino->addWidget(rbPastaIndicada_);
    destino->addWidget(rbPastaRelativa_);
    edtPastaAlternativa_ = new QLineEdit;
    edtPastaAlternativa_->setObjectName(QStringLiteral("edtPastaAlternativa"));
    edtPastaAlternativa_->setAccessibleName(QStringLiteral("Pasta indicada"));
    edtPastaAlternativa_->setEnabled(false);
    btnPastaAlternativa_ = new QPushButton(QStringLiteral("..."));
    btnPastaAlternativa_->setObjectName(QStringLiteral("btnPastaAlternativa"));
    btnPastaAlternativa_->setEnabled(false);
    destino->addWidget(edtPastaAlternativa_, 1);
    destino->addWidget(btnPastaAlternativa_);
    g->addLayout(destino, 4, 0, 1, 2);
    auto* botoes = new QHBoxLayout;
    btnRecuperar_ = Botao(QStringLiteral("&Recuperar Backup"), QStringLiteral("btnRecuperarBackup"));
    btnRecuperar_->setEnabled(false);
    btnCancelarRestauracao_ = Botao(QStringLiteral("&Cancelar"), QStringLiteral("btnCancelarRestauracao"));
    btnCancelarRestauracao_->setEnabled(false);
    botoes->addStretch();
    botoes->addWidget(btnRecuperar_);
    botoes->addWidget(btnCancelarRestauracao_);
    g->addLayout(botoes, 5, 0, 1, 2);

    // Fires on every edit, so the archive list follows a path while it is being typed.
    connect(edtLocal_, &QLineEdit::textChanged, this, &Tf2QXBackup::preencherArquivos);
    connect(btnLocal, &QToolButton::clicked, this, [this] {
        const QString pasta = EscolherPasta(QStringLiteral("Selecione a pasta"), this);
        if (!pasta.isEmpty())
            edtLocal_->setText(ComBarra(pasta));
    });
    connect(lstBackups_, &QListWidget::itemClicked, this, &Tf2QXBackup::clicarArquivo);
    connect(lstBackups_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // A double click hands a self-extracting program to the system to open; for other archives
        // it does nothing beyond the single click.
        if (EhAutoExtrator(item->text()))
            QDesktopServices::openUrl(QUrl::fromLocalFile(QDir(edtLocal_->text()).filePath(item->text())));
    });
    connect(lstBackups_, &QWidget::customContextMenuRequested, this, &Tf2QXBackup::excluirArquivo);
    connect(grdConteudo_, &QTreeWidget::itemSelectionChanged, this, &Tf2QXBackup::atualizarSelecao);
    // Switching between these two buttons calls the handler for each of them. It reads the current
    // state instead of the signal's value, so the second call gives the same result.
    connect(rbPastaOriginal_, &QRadioButton::toggled, this, &Tf2QXBackup::opcaoDestinoMudou);
    connect(rbPastaIndicada_, &QRadioButton::toggled, this, &Tf2QXBackup::opcaoDestinoMudou);
    connect(btnPastaAlternativa_, &QPushButton::clicked, this, [this] {
        const QString pasta = EscolherPasta(QStringLiteral("Selecione a pasta"), this);
        if (!pasta.isEmpty())
            edtPastaAlternativa_->setText(ComBarra(pasta));
    });
    // Every change of the chosen archive passes here, so clearing the field elsewhere is enough to
    // switch the restore button off.
    connect(edtArquivoBackup_, &QLineEdit::textChanged, this,
            [this](const QString& t) { btnRecuperar_->setEnabled(!andamento_.EmAndamento() && !t.isEmpty()); });
    connect(btnRecuperar_, &QPushButton::clicked, this, &Tf2QXBackup::RecuperarBackup);
    connect(btnCancelarRestauracao_, &QPushButton::clicked, this, &Tf2QXBackup::cancelar);
    return pagina;
}

// The field announces only a text that differs, so the list is filled explicitly as well; without
// that, giving the same folder again would not refresh it.
void Tf2QXBackup::DefinirLocalArquivos(const QString& pasta)
{
    edtLocal_->setText(ComBarra(pasta));
    preencherArquivos();
}

void Tf2QXBackup::preencherArquivos()
{
    // Emptied before the drive is checked, so a drive that is not ready leaves an empty list and
    // not the previous folder's names. The chosen archive and its contents are left alone.
    lstBackups_->clear();
    if (UnidadePronta(edtLocal_->text()))
        lstBackups_->addItems(TitulosDisponiveis(edtLocal_->text()));
}

void Tf2QXBackup::EscolherArquivo(const QString& nome)
{
    // The name must equal a listed one exactly; an unknown name leaves the current choice as it
    // is.
    const QList<QListWidgetItem*> achados = lstBackups_->findItems(nome, Qt::MatchExactly);
    if (achados.isEmpty())
        return;
    lstBackups_->setCurrentItem(achados.first());
    // Changing the current item from code does not emit itemClicked, so the handler is called
    // directly.
    clicarArquivo();
}

void Tf2QXBackup::clicarArquivo()
{
    QListWidgetItem* item = lstBackups_->currentItem();
    if (!item)
        return;
    // A self-extracting program is not listed here. Clearing the archive field also disables the
    // restore button through its textChanged handler.
    if (EhAutoExtrator(item->text())) {
        edtArquivoBackup_->clear();
        edtConteudo_->clear();
        grdConteudo_->clear();
        return;
    }
    edtArquivoBackup_->setText(ComBarra(edtLocal_->text()) + item->text());
    listarConteudo();
}

void Tf2QXBackup::listarConteudo()
{
    // The grid must be empty before ListEntries, because the rows are appended by the component's
    // OnGetFileEntry callback while it runs.
    grdConteudo_->clear();
    TbsBackup& c = servico_.Componente();
    const QFileInfo info(edtArquivoBackup_->text());
    // The component takes name and folder apart, so the path is split; this also replaces the
    // archive name it held before.
    c.SetArchiveName(info.fileName());
    c.SetArchivePath(info.absolutePath());
    QStringList linhas;
    const qint64 total = c.ListEntries(linhas);
    // Starts from the whole archive as the expected count; selecting rows later lowers it to the
    // number selected.
    previstos_ = c.FileCount();
    edtConteudo_->setText(QStringLiteral("Total: %1 arquivos, %2 bytes").arg(c.FileCount()).arg(total));
    // Besides the totals, this also moves the destination choice to the indicated folder.
    atualizarSelecao();
}

void Tf2QXBackup::atualizarSelecao()
{
    const QList<QTreeWidgetItem*> selecionadas = grdConteudo_->selectedItems();
    qint64 soma = 0;
    // Adds the numbers stored behind column 3: two selected rows of 1000 and 250 bytes give
    // "Selecionados: 2 arquivos, 1250 bytes".
    for (const QTreeWidgetItem* l : selecionadas)
        soma += l->data(3, Qt::UserRole).toLongLong();
    if (!selecionadas.isEmpty())
        previstos_ = int(selecionadas.size());
    lblSelecao_->setText(QStringLiteral("Selecionados: %1 arquivos, %2 bytes").arg(selecionadas.size()).arg(soma));
    // Listing an archive or changing the selection turns the destination to the indicated folder,
    // so a restore to the original folders has to be chosen after that. The check avoids taking
    // the focus again when it is already set.
    if (!rbPastaIndicada_->isChecked()) {
        rbPastaIndicada_->setChecked(true);
        edtPastaAlternativa_->setFocus();
    }
}

void Tf2QXBackup::opcaoDestinoMudou()
{
    const bool indicada = rbPastaIndicada_->isChecked();
    // Field and button need both conditions: the option chosen and no run in progress.
    // encerrarAndamento calls this method to bring them back after a run.
    edtPastaAlternativa_->setEnabled(indicada && !andamento_.EmAndamento());
    btnPastaAlternativa_->setEnabled(indicada && !andamento_.EmAndamento());
    if (indicada) {
        // Only an empty field receives the database folder, so a path already entered survives
        // repeated calls. Choosing another destination clears it.
        if (edtPastaAlternativa_->text().isEmpty())
            edtPastaAlternativa_->setText(PastaArquivosBase());
    } else {
        edtPastaAlternativa_->clear();
    }
}

void Tf2QXBackup::DefinirPastaAlternativa(const QString& pasta)
{
    // Checking comes first because it may fill in the database folder through opcaoDestinoMudou.
    // The text set afterwards replaces it, so even an empty `pasta` stands and RecuperarBackup
    // then warns.
    rbPastaIndicada_->setChecked(true);
    edtPastaAlternativa_->setText(pasta);
}

void Tf2QXBackup::excluirArquivo()
{
    QListWidgetItem* item = lstBackups_->currentItem();
    if (!item || !Confirmar(QStringLiteral("Excluir o item selecionado?"), QStringLiteral("yes"), this))
        return;
    // When the file cannot be moved to the recycle bin, the item and the fields stay, as the
    // archive is still there.
    if (!EnviarLixeira(ComBarra(edtLocal_->text()) + item->text())) {
        MensagemErro(QStringLiteral("Não foi possível enviar o arquivo %1 para a lixeira.").arg(item->text()), this);
        return;
    }
    // Deleting the item takes its line out of lstBackups_. The fields are then emptied so that the
    // restore page does not keep pointing at the removed file.
    delete item;
    edtArquivoBackup_->clear();
    edtConteudo_->clear();
    grdConteudo_->clear();
}

void Tf2QXBackup::RecuperarBackup()
{
    if (andamento_.EmAndamento() || edtArquivoBackup_->text().isEmpty())
        return;
    const bool original = rbPastaOriginal_->isChecked();
    // Checked before the replacement questions, so nobody confirms a restore that has no
    // destination. Blanks alone count as empty.
    if (!original && edtPastaAlternativa_->text().trimmed().isEmpty()) {
        MensagemAviso(QStringLiteral("Indique a pasta de destino..."), this);
        edtPastaAlternativa_->setFocus();
        return;
    }
    const TZRestorePath caminhos = original ? rpOriginal : rbPastaRelativa_->isChecked() ? rpRelative : rpAbsolute;
    // The questions come up only when a file to be written would land on the live database; other
    // restores start at once. A refusal leaves everything untouched, since the run has not begun.
    if (substituiBase(caminhos) && !ConfirmarSubstituicaoBase(dm_, edtArquivoBackup_->text(), this))
        return;
    // Copied before the run, because a change of selection meanwhile would alter previstos_ and
    // with it the expected count in the closing message.
    const int previstos = previstos_;
    iniciarAndamento(false);
    QString erro;
    // For the original folders an empty destination is passed, and `caminhos` tells the service
    // how to place the files.
    const bool ok = servico_.Restaurar(edtArquivoBackup_->text(), original ? QString() : edtPastaAlternativa_->text(),
                                       caminhos, erro);
    // Frees the controls before the messages, on success and failure alike. The success text and
    // the error text are decided separately.
    encerrarAndamento();
    if (ok)
        MensagemInformacao(TextoFimRestauracao(previstos, servico_.Componente().Contagem()), this);
    if (!erro.isEmpty())
        MensagemErro(erro, this);
    // The callback is optional: calling an empty std::function would throw, so it is tested along
    // with the connection and the flag for a changed layout.
    if (dm_.conectado() && uGlobal.BaseReestruturada && AoReestruturar)
        AoReestruturar();
}

// Whether the files to restore (the selected rows, or all) include the live database going to its own folder.
bool Tf2QXBackup::substituiBase(TZRestorePath caminhos) const
{
    // Follows the rule of the OnDecompressFile callback: selected rows only, or all rows when none
    // is selected. If the two differed, the question would be about other files than those
    // written.
    QList<QTreeWidgetItem*> linhas = grdConteudo_->selectedItems();
    if (linhas.isEmpty())
        for (int i = 0; i < grdConteudo_->topLevelItemCount(); ++i)
            linhas << grdConteudo_->topLevelItem(i);
    for (const QTreeWidgetItem* l : linhas) {
        // The folder tested is the one the file will go to. A row from "C:/dados" is checked there
        // for rpOriginal, but against "D:/copia" if that is the indicated folder under rpAbsolute.
        const QString pasta = caminhos == rpOriginal   ? l->text(4)
                              : caminhos == rpAbsolute ? edtPastaAlternativa_->text()
                                                       : PastaArquivosBase(); // relative: asked whenever the name matches
        // One file that hits the live database is enough to require the questions, so the search
        // ends there.
        if (EscreveBaseAtual(dm_, l->text(0), pasta))
            return true;
    }
    return false;
}
