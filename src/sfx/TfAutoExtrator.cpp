/*
 * Shows the files of the archive attached to a program and extracts the marked ones, or all when
 * none is marked. The first show event opens the stream and lists the archive, with a component
 * callback adding one row per file; extrair later reuses that open stream from the same offset.
 * The component works inside the call but pumps the event loop, so buttons and closing stay active
 * meanwhile. For that reason extrair refuses to start twice, and closeEvent cancels the run and
 * leaves the actual closing to extrair.
 */
#include "TfAutoExtrator.h"

#include "ArquivoAnexado.h"
#include "FormatoArquivo.h"
#include "MensagensArquivo.h"
#include "RegrasSobrescrita.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QShortcut>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Row data: the stored path and the size, beside the texts shown.
constexpr int PapelCaminho = Qt::UserRole;
// Kept as a number so that the selection total need not parse the displayed text.
constexpr int PapelTamanho = Qt::UserRole + 1;

// The order must match the header labels given to lvArquivos.
enum Coluna { ColArquivo, ColData, ColHora, ColTamanho, ColPasta };

// Returns the widget with its own type, so creating, naming and assigning it fit in one
// expression.
template <typename T>
T* Nomeado(T* widget, const char* nome)
{
    widget->setObjectName(QLatin1String(nome));
    return widget;
}
} // namespace

TfAutoExtrator::TfAutoExtrator(const QString& programa, QWidget* pai)
    : QMainWindow(pai)
    , m_programa(programa)
{
    // A replaceable function, by default a message box; the window's notices and the component's
    // messages both pass through it.
    ExibirMensagem = [this](const QString& mensagem) {
        QMessageBox::information(this, windowTitle(), mensagem);
    };
    // The widgets must exist before the component's callbacks, which use them, can run.
    criarLayout();
    ligarComponente();
}

TfAutoExtrator::~TfAutoExtrator()
{
    // The children go after this (in ~QWidget): what they send while going must not reach this window.
    for (QObject* filho : findChildren<QObject*>())
        disconnect(filho, nullptr, this, nullptr);
}

// ---- Layout -------------------------------------------------------------------

void TfAutoExtrator::criarLayout()
{
    setWindowTitle(QStringLiteral("Tarvok Auto-extrator"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    // The widgets are created without a parent; placing them in the central widget's layout gives
    // them one, which then deletes them.
    auto* botoes = new QHBoxLayout;
    btnMarcarTodos = Nomeado(new QPushButton(QStringLiteral("Marcar todos")), "btnMarcarTodos");
    btnDesmarcarTodos = Nomeado(new QPushButton(QStringLiteral("Desmarcar Todos")), "btnDesmarcarTodos");
    btnExtrair = Nomeado(new QPushButton(QStringLiteral("Extrair")), "btnExtrair");
    btnSair = Nomeado(new QPushButton(QStringLiteral("Sair")), "btnSair");
    for (QPushButton* b : {btnMarcarTodos, btnDesmarcarTodos, btnExtrair, btnSair})
        botoes->addWidget(b);
    botoes->addStretch();
    layout->addLayout(botoes);

    lvArquivos = Nomeado(new QTreeWidget, "lvArquivos");
    lvArquivos->setHeaderLabels({QStringLiteral("Arquivo"), QStringLiteral("Data"), QStringLiteral("Hora"),
                                 QStringLiteral("Tamanho"), QStringLiteral("Pasta original")});
    lvArquivos->setRootIsDecorated(false);
    lvArquivos->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvArquivos->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvArquivos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvArquivos->setSortingEnabled(true);
    lvArquivos->sortByColumn(ColArquivo, Qt::AscendingOrder);
    layout->addWidget(lvArquivos, 1);
    layout->addWidget(criarOpcoes());

    pbProgresso = Nomeado(new QProgressBar, "pbProgresso");
    // The same scale as the percentage reported by OnFileProgress.
    pbProgresso->setRange(0, 100);
    pbProgresso->setVisible(false);
    layout->addWidget(pbProgresso);
    // What the last extraction wrote, overwrote and left out, one count a line.
    lblContagem = Nomeado(new QLabel, "lblContagem");
    layout->addWidget(lblContagem);
    setCentralWidget(central);

    lblSelecao = Nomeado(new QLabel, "lblSelecao");
    lblTotais = Nomeado(new QLabel, "lblTotais");
    lblResultado = Nomeado(new QLabel, "lblResultado");
    statusBar()->addWidget(lblSelecao, 1);
    statusBar()->addWidget(lblTotais, 1);
    statusBar()->addWidget(lblResultado, 1);
    resize(720, 480);

    connect(btnMarcarTodos, &QPushButton::clicked, this, [this] {
        lvArquivos->selectAll();
        atualizarSelecao();
    });
    connect(btnDesmarcarTodos, &QPushButton::clicked, this, [this] {
        lvArquivos->clearSelection();
        atualizarSelecao();
    });
    connect(btnExtrair, &QPushButton::clicked, this, &TfAutoExtrator::extrair);
    connect(btnSair, &QPushButton::clicked, this, &QWidget::close);
    connect(lvArquivos, &QTreeWidget::itemSelectionChanged, this, &TfAutoExtrator::atualizarSelecao);
    // Escape goes through close(), so during an extraction it cancels just as the close button
    // does.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &QWidget::close);
}

QWidget* TfAutoExtrator::criarOpcoes()
{
    auto* grupo = new QGroupBox(QStringLiteral(" Opções de extração "));
    auto* layout = new QVBoxLayout(grupo);
    rbPastaOriginal = Nomeado(new QRadioButton(QStringLiteral("Pasta original do arquivo")), "rbPastaOriginal");
    rbPastaIndicada = Nomeado(new QRadioButton(QStringLiteral("Pasta indicada ao lado")), "rbPastaIndicada");
    edPasta = Nomeado(new QLineEdit, "edPasta");
    btnPasta = Nomeado(new QPushButton(QStringLiteral("...")), "btnPasta");
    cbRegra = Nomeado(new QComboBox, "cbRegra");
    // Text may be typed as well as chosen; only its first character counts, so typing "3" selects
    // rule 3.
    cbRegra->setEditable(true);
    cbRegra->addItems(TextosRegras());
    cbRegra->setCurrentIndex(0);

    auto* linhaPasta = new QHBoxLayout;
    linhaPasta->addWidget(rbPastaIndicada);
    linhaPasta->addWidget(edPasta, 1);
    linhaPasta->addWidget(btnPasta);
    layout->addWidget(rbPastaOriginal);
    layout->addLayout(linhaPasta);
    layout->addWidget(cbRegra);

    rbPastaOriginal->setChecked(true);
    // Called once by hand because the signal is not connected yet, so that the folder field starts
    // out matching the checked button.
    escolherPasta();
    // One connection is enough: the two buttons exclude each other within the group, so choosing
    // either toggles this one.
    connect(rbPastaOriginal, &QRadioButton::toggled, this, &TfAutoExtrator::escolherPasta);
    connect(btnPasta, &QPushButton::clicked, this, &TfAutoExtrator::procurarPasta);
    return grupo;
}

// ---- Component events ----------------------------------------------------------

void TfAutoExtrator::ligarComponente()
{
    // Also the starting fallback: extrair keeps the component's current rule when the typed text
    // names none.
    m_componente.SetRestoreOption(roOverride);
    m_componente.SetRestorePath(rpOriginal);
    m_componente.SetFileEntry(feCreate);
    m_componente.SetLanguage(lgPortuguese);
    m_componente.OnDisplayMessage = [this](TbsBackupRestauracao*, const QString& msg, TZOperation, bool&) {
        ExibirMensagem(msg);
    };
    // Keeps the window painting and answering during a long run. It also lets clicks and close
    // requests arrive in the middle of RestoreFromStream, which is why Operation() is checked
    // before acting on them.
    m_componente.ProcessarEventos = [] { QCoreApplication::processEvents(); };
    // Called for each entry while ListEntries runs. The full stored path goes into the row's data,
    // because the name and the folder are shown in separate columns.
    m_componente.OnGetFileEntry = [this](TbsBackupRestauracao*, const QString& arquivo, const QString& data,
                                         const QString& hora, qint64 tamanho, qint64) {
        auto* item = new QTreeWidgetItem;
        item->setText(ColArquivo, formato::NomeArmazenadoArquivo(arquivo));
        item->setText(ColData, data);
        item->setText(ColHora, hora);
        item->setText(ColTamanho, QString::number(tamanho));
        item->setTextAlignment(ColTamanho, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(ColPasta, formato::PastaArmazenada(arquivo));
        item->setData(ColArquivo, PapelCaminho, arquivo);
        item->setData(ColArquivo, PapelTamanho, tamanho);
        // Added only when filled, since sorting is on and the row takes its place by its text; the
        // tree then owns the item.
        lvArquivos->addTopLevelItem(item);
    };
    m_componente.OnStartRestore = [this](TbsBackupRestauracao*, const QString&, const QString&, bool&) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Records that one override cursor was pushed, for terminarEspera to remove exactly once.
        m_emEspera = true;
        pbProgresso->setValue(0);
        pbProgresso->setVisible(true);
    };
    m_componente.OnFileProgress = [this](TbsBackupRestauracao*, const QString&, int percentual, TZOperation, bool&) {
        // Clamped because QProgressBar ignores values outside its range.
        pbProgresso->setValue(qBound(0, percentual, 100));
    };
    m_componente.OnFinishRestore = [this](TbsBackupRestauracao*, const QString&, const QString&) {
        btnPasta->setEnabled(rbPastaIndicada->isChecked());
        terminarEspera();
    };
    m_componente.OnDecompressFile = [this](TbsBackupRestauracao*, const QString&, const QString& original,
                                           bool& acao) {
        const QList<QTreeWidgetItem*> selecionados = lvArquivos->selectedItems();
        // With nothing marked the component's decision stands, so every file it accepts is
        // extracted; a refused file is not turned back on.
        if (!acao || selecionados.isEmpty())
            return;
        // Compares the full stored path, not the name shown, so two files with the same name in
        // different folders stay distinct.
        acao = std::any_of(selecionados.begin(), selecionados.end(), [&](QTreeWidgetItem* item) {
            return item->data(ColArquivo, PapelCaminho).toString() == original;
        });
    };
}

void TfAutoExtrator::terminarEspera()
{
    // May be called twice for one run, by OnFinishRestore and again by extrair; the flag keeps the
    // second call from removing a cursor it did not set.
    if (!m_emEspera)
        return;
    m_emEspera = false;
    pbProgresso->setVisible(false);
    QApplication::restoreOverrideCursor();
}

// ---- Behaviour -----------------------------------------------------------------

void TfAutoExtrator::showEvent(QShowEvent* evento)
{
    QMainWindow::showEvent(evento);
    // Later show events, such as after minimising, must neither move the window nor list the
    // archive again.
    if (m_carregado)
        return;
    m_carregado = true;
    if (QScreen* tela = screen())
        move(tela->availableGeometry().center() - rect().center());
    carregar();
}

void TfAutoExtrator::carregar()
{
    lvArquivos->clear();
    m_fluxo.setFileName(m_programa);
    // On success the stream stays open and m_deslocamento marks where the archive begins; extrair
    // depends on both.
    if (m_fluxo.open(QIODevice::ReadOnly) && LocalizarArquivoAnexado(m_fluxo, m_deslocamento)) {
        const QFileInfo info(m_programa);
        m_componente.SetArchiveName(info.fileName());
        m_componente.SetArchivePath(info.absolutePath());
        QStringList lista;
        const qint64 total = m_componente.ListEntries(lista, &m_fluxo);
        // An archive found damaged or untrue partway shows none of the rows read before the damage.
        if (m_componente.ErrorCode() != 0)
            lvArquivos->clear();
        lblTotais->setText(QStringLiteral("Total: %1 arquivos, %2 bytes").arg(lvArquivos->topLevelItemCount()).arg(total));
    } else {
        // A closed stream is how extrair knows that there is nothing to extract.
        m_fluxo.close();
        lblTotais->setText(QStringLiteral("Total: 0 arquivos, 0 bytes"));
    }
    atualizarSelecao();
}

void TfAutoExtrator::atualizarSelecao()
{
    const QList<QTreeWidgetItem*> selecionados = lvArquivos->selectedItems();
    qint64 soma = 0;
    // Uses the exact sizes from the row data: files of 1200 and 300 bytes give "Marcados: 2
    // arquivos, 1500 bytes".
    for (QTreeWidgetItem* item : selecionados)
        soma += item->data(ColArquivo, PapelTamanho).toLongLong();
    lblSelecao->setText(QStringLiteral("Marcados: %1 arquivos, %2 bytes").arg(selecionados.size()).arg(soma));
}

void TfAutoExtrator::escolherPasta()
{
    const bool indicada = rbPastaIndicada->isChecked();
    edPasta->setEnabled(indicada);
    btnPasta->setEnabled(indicada);
    QPalette paleta = edPasta->palette();
    paleta.setColor(QPalette::Base, indicada ? Qt::white : Qt::lightGray);
    edPasta->setPalette(paleta);
    // Going back to the original folder empties the field, so no stale path is passed on to the
    // extraction.
    if (indicada)
        edPasta->setFocus();
    else
        edPasta->clear();
}

void TfAutoExtrator::procurarPasta()
{
    const QString pasta = QFileDialog::getExistingDirectory(this, QStringLiteral("Selecione a pasta"), edPasta->text(),
                                                            QFileDialog::ShowDirsOnly);
    // A cancelled dialog returns an empty string and leaves the field as it was.
    if (!pasta.isEmpty())
        edPasta->setText(pasta.endsWith(QLatin1Char('/')) ? pasta : pasta + QLatin1Char('/'));
}

void TfAutoExtrator::extrair()
{
    // A second click can arrive while the first extraction is pumping events; it must not start
    // another on the same stream.
    if (m_componente.Operation() != opNone)
        return;
    lblResultado->clear();
    lblContagem->clear();
    const bool indicada = rbPastaIndicada->isChecked();
    QString pasta = edPasta->text().trimmed();
    // An empty folder is an error only for the indicated-folder choice; the original-folder choice
    // passes it on empty.
    if (indicada && pasta.isEmpty()) {
        ExibirMensagem(QStringLiteral("Indique a pasta para restauração!"));
        edPasta->setFocus();
        return;
    }
    if (!m_fluxo.isOpen()) {
        ExibirMensagem(MensagemArquivo(msgLerArquivo, lgPortuguese, m_programa));
        return;
    }
    // Text that does not begin with 1 to 5 keeps the rule already in the component.
    m_componente.SetRestoreOption(RegraDoTexto(cbRegra->currentText(), m_componente.RestoreOption()));
    m_componente.SetRestorePath(indicada ? rpAbsolute : rpOriginal);
    if (!pasta.isEmpty() && !pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('/');
    btnExtrair->setEnabled(false);
    // Listing or an earlier extraction has moved the stream, so each run goes back to the start of
    // the archive.
    m_fluxo.seek(m_deslocamento);
    const bool ok = m_componente.RestoreFromStream(pasta, &m_fluxo);
    // Covers a run that ended without OnFinishRestore, so the wait cursor and the progress bar do
    // not remain.
    terminarEspera();
    btnExtrair->setEnabled(true);
    // A run that stopped on an error (already shown by the engine) is not reported as done.
    lblResultado->setText(ok ? QStringLiteral("Extração concluída!") : QStringLiteral("Extração interrompida."));
    lblContagem->setText(TextoContagemRestauracao(m_componente.Contagem(), QStringLiteral("extraídos")));
    // Carries out a close requested during the run, now that the component has returned and the
    // stream is no longer in use.
    if (m_fecharAoTerminar)
        close();
}

void TfAutoExtrator::closeEvent(QCloseEvent* evento)
{
    // Closing while an extraction runs stops it first; the window closes when it returns.
    if (m_componente.Operation() != opNone) {
        // Only records the wish and cancels: destroying the window here would pull the component
        // and the stream from under the RestoreFromStream call still on the stack.
        m_fecharAoTerminar = true;
        m_componente.Cancel();
        evento->ignore();
        return;
    }
    m_fluxo.close();
    QMainWindow::closeEvent(evento);
}
