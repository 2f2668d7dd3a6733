/*
 * Lists the tables of a connection and runs one operation over the selected rows, writing the
 * returned lines to a log. List and font are loaded on the first show, so the connection must be
 * set before it. executar is the common loop: Indexar hands it IndexarTabela, and a derived window
 * can hand it another function and add an action that is enabled together with Indexar. The
 * tooltip of actMarcar_ doubles as the state of the mark toggle, so code that changes the
 * selection has to update it.
 */
#include "TfPadraoIndex.h"

#include "Dialogos.h"
#include "Global.h"
#include "Indexacao.h"
#include "ModuloDados.h"

#include <QApplication>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString Marcar = QStringLiteral("Marcar todas");
const QString Desmarcar = QStringLiteral("Desmarcar todas");

} // namespace

// Derived constructors may call AcrescentarAcaoTabelas, which uses barra_, actFonte_ and
// actIndexar_, so all three must exist when this constructor ends.
TfPadraoIndex::TfPadraoIndex(QWidget* pai)
    : TfFormPadrao(QStringLiteral("fIndexar"), pai), dm_(dmApf), nomeBase_(TfdmApf::NomeBase)
{
    setWindowTitle(QStringLiteral("Indexar Tabelas"));
    DefinirTopicoAjuda(290);
    setMinimumSize(600, 420);

    auto* barra = barra_ = new QToolBar(this);
    auto acao = [barra](const char* icone, const QString& dica, const char* nome) {
        QAction* a = barra->addAction(QIcon::fromTheme(QLatin1String(icone)), dica);
        a->setToolTip(dica);
        a->setObjectName(QLatin1String(nome));
        return a;
    };
    actMarcar_ = acao("edit-select-all", Marcar, "actMarcar");
    actIndexar_ = acao("view-refresh", QStringLiteral("Indexar"), "actIndexar");
    actFonte_ = acao("preferences-desktop-font", QStringLiteral("Alterar fonte"), "actFonte");
    actSair_ = acao("application-exit", QStringLiteral("Sair da tela"), "actSair");
    connect(actMarcar_, &QAction::triggered, this, &TfPadraoIndex::MarcarTodas);
    connect(actIndexar_, &QAction::triggered, this, &TfPadraoIndex::Indexar);
    connect(actFonte_, &QAction::triggered, this, &TfPadraoIndex::AlterarFonte);
    connect(actSair_, &QAction::triggered, this, [this] { Fechar(); });

    auto* divisor = new QSplitter(Qt::Horizontal, this);
    lstTabelas_ = new QListWidget(divisor);
    lstTabelas_->setObjectName(QStringLiteral("lstTabelas"));
    lstTabelas_->setSelectionMode(QAbstractItemView::MultiSelection);
    lstTabelas_->setAccessibleName(QStringLiteral("Tabelas"));
    mmoLog_ = new QPlainTextEdit(divisor);
    mmoLog_->setObjectName(QStringLiteral("mmoLog"));
    mmoLog_->setReadOnly(true);
    mmoLog_->setAccessibleName(QStringLiteral("Log"));
    divisor->setStretchFactor(1, 1);
    // itemClicked comes from the mouse and not from selectAll or clearSelection, which is why
    // MarcarTodas sets the actions and caption itself.
    connect(lstTabelas_, &QListWidget::itemClicked, this, &TfPadraoIndex::aoSelecionar);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(barra);
    layout->addWidget(divisor, 1);
    habilitar(false);
    resize(640, 440);
}

void TfPadraoIndex::showEvent(QShowEvent* e)
{
    TfFormPadrao::showEvent(e);
    if (preenchida_)
        return;
    // Set before the reading, so a failed read is reported once and not repeated on the next show.
    preenchida_ = true;
    preencher();
    carregarFonte();
}

void TfPadraoIndex::preencher()
{
    lstTabelas_->clear();
    if (!dm_)
        return;
    try {
        lstTabelas_->addItems(TabelasIndexaveis(*dm_));
    } catch (const ErroBanco& e) {
        MensagemErro(e.mensagemComCausa(), this);
    }
}

void TfPadraoIndex::carregarFonte()
{
    QFont font = lstTabelas_->font();
    // cor_ is invalid until aplicar has run once; until then the list's own text colour is the
    // starting value.
    QColor cor = cor_.isValid() ? cor_ : lstTabelas_->palette().color(QPalette::Text);
    AplicarFonteConfigurada(LerFonteIndice(uGlobal.ArquivoIni), font, cor);
    aplicar(font, cor);
}

// Leaves fonteAlterada_ alone, so loading the stored font does not raise the save question on
// closing. AplicarFonte adds the flag for a font the user chose.
void TfPadraoIndex::aplicar(const QFont& font, const QColor& cor)
{
    cor_ = cor;
    for (QWidget* w : {static_cast<QWidget*>(lstTabelas_), static_cast<QWidget*>(mmoLog_)}) {
        w->setFont(font);
        QPalette p = w->palette();
        p.setColor(QPalette::Text, cor);
        w->setPalette(p);
    }
}

void TfPadraoIndex::AplicarFonte(const QFont& font, const QColor& cor)
{
    aplicar(font, cor);
    fonteAlterada_ = true;
}

void TfPadraoIndex::AlterarFonte()
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, lstTabelas_->font(), this, QStringLiteral("Alterar fonte"));
    if (ok)
        AplicarFonte(font, cor_);
}

void TfPadraoIndex::habilitar(bool sim)
{
    actIndexar_->setEnabled(sim);
    for (QAction* a : acoesTabelas_)
        a->setEnabled(sim);
}

QAction* TfPadraoIndex::AcrescentarAcaoTabelas(const char* icone, const QString& dica, const char* nome)
{
    auto* a = new QAction(QIcon::fromTheme(QLatin1String(icone)), dica, this);
    a->setToolTip(dica);
    a->setObjectName(QLatin1String(nome));
    barra_->insertAction(actFonte_, a);
    acoesTabelas_ << a;
    // The new action starts in the state Indexar has now; from then on habilitar switches both.
    a->setEnabled(actIndexar_->isEnabled());
    return a;
}

void TfPadraoIndex::aoSelecionar()
{
    mmoLog_->clear();
    // If the click removed the last selected row, only the log is cleared and the actions keep
    // their state.
    if (!lstTabelas_->selectedItems().isEmpty()) {
        habilitar(true);
        actMarcar_->setToolTip(Desmarcar);
        actMarcar_->setText(Desmarcar);
    }
}

void TfPadraoIndex::MarcarTodas()
{
    mmoLog_->clear();
    // The tooltip decides the direction: while it reads "Marcar todas" the rows are selected, the
    // actions enabled and the caption turned to "Desmarcar todas"; the next call does the reverse.
    const bool marcar = actMarcar_->toolTip() != Desmarcar;
    if (marcar)
        lstTabelas_->selectAll();
    else
        lstTabelas_->clearSelection();
    habilitar(marcar);
    actMarcar_->setToolTip(marcar ? Desmarcar : Marcar);
    actMarcar_->setText(actMarcar_->toolTip());
}

void TfPadraoIndex::executar(const QString& inicio, const QString& fim, QString (*operacao)(TfdmApf&, const QString&))
{
    mmoLog_->clear();
    mmoLog_->appendPlainText(inicio + QStringLiteral("\n"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (int i = 0; i < lstTabelas_->count(); ++i) {
        QListWidgetItem* item = lstTabelas_->item(i);
        if (!item->isSelected())
            continue;
        if (dm_) {
            const QString linha = operacao(*dm_, item->text());
            if (!linha.isEmpty())
                mmoLog_->appendPlainText(linha);
        }
        // Each finished row is unselected, which shows progress and leaves the list without a
        // selection at the end, matching the disabled actions and the "Marcar todas" caption set
        // below.
        item->setSelected(false);
        // Lets the window repaint between tables, while excluding user input keeps a click from
        // starting a second run inside this loop.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    QApplication::restoreOverrideCursor();
    habilitar(false);
    actMarcar_->setToolTip(Marcar);
    actMarcar_->setText(Marcar);
    mmoLog_->appendPlainText(QStringLiteral("\n") + fim);
}

void TfPadraoIndex::Indexar()
{
    // The stored font is read again before a run, unless the user changed it here, since reloading
    // would discard the unsaved choice.
    if (!fonteAlterada_)
        carregarFonte();
    executar(QStringLiteral("Indexação iniciada..."), QStringLiteral("Indexação concluída..."), IndexarTabela);
}

bool TfPadraoIndex::PodeFechar()
{
    if (fonteAlterada_
        && Confirmar(QStringLiteral("As configurações da fonte foram alteradas.\r\nSalvar as novas configurações?"),
                     QStringLiteral("yes"), this)) {
        if (!GravarFonteIndice(uGlobal.ArquivoIni, FonteConfiguradaDe(lstTabelas_->font(), cor_)))
            MensagemErro(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(uGlobal.ArquivoIni), this);
    }
    // Cleared whether the font was saved, declined or could not be written, so the question is
    // asked once per change and closing is never refused. The flag lowered next is the one
    // TfBackupRestore::Recuperar tests after a restore.
    fonteAlterada_ = false;
    uGlobal.BaseReestruturada = false;
    return true;
}
