/*
 * Builds the main window around an MDI area and a status bar, then fills the title, background and
 * panes from the shared uGlobal. The constructor creates the widgets first and refreshes last,
 * because the refresh writes to them; the first show refreshes once more. F1 joins the help folder
 * and the context number held in uGlobal into the address of a local page.
 */
#include "TfMain.h"

#include "Global.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QShortcut>
#include <QStatusBar>
#include <QUrl>

TfMain::TfMain(QWidget* pai) : QMainWindow(pai)
{
    setObjectName(QStringLiteral("fMain"));
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("mdiFilhas"));
    setCentralWidget(mdi_);
    criarBarraStatus();
    // F1 anywhere opens the help at the topic of the window in use.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this, [this] { abrirAjuda(); });
    f1->setContext(Qt::ApplicationShortcut);
    uGlobal.ContextoAjuda = 10;
    AtualizarJanelaPrincipal();
}

QString TfMain::TituloAtual()
{
    const EstadoGlobal& g = uGlobal;
    // All four texts go in through one arg() call, so a "%2" inside a name stays as typed instead
    // of being filled in.
    return QStringLiteral("%1 - [%2/%3/%4]").arg(g.NomeProduto, g.AplicacaoAtual, g.ProjetoAtual, g.CategoriaAtual);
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
    // Stretch 1 gives this pane the spare width of the bar.
    statusBar()->addWidget(painelProduto_, 1);
    statusBar()->addWidget(painelUsuario_);
}

void TfMain::AtualizarJanelaPrincipal()
{
    // Comes before the reads below, so that they see the reloaded settings.
    CarregarConfiguracao();
    const EstadoGlobal& g = uGlobal;
    setWindowTitle(TituloAtual());
    mdi_->setBackground(g.CorFundoPrincipal);
    statusBar()->setVisible(g.VerBarraMensagens == QLatin1String("1"));
    painelVersao_->setText(QStringLiteral(" Versão ") + g.VersaoArquivo);
    painelProduto_->setText(QStringLiteral(" ") + g.NomeProduto + QStringLiteral(" --- ") + g.TextoDireitos);
    painelUsuario_->setText(QStringLiteral(" Usuário: ") + (g.NomeUsuarioAtual.isEmpty() ? QStringLiteral(" ") : g.NomeUsuarioAtual));
}

void TfMain::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (primeiraExibicao_) {
        primeiraExibicao_ = false;
        AtualizarJanelaPrincipal();
    }
}

void TfMain::abrirAjuda()
{
    const QString arquivo = uGlobal.PastaAjuda + QStringLiteral("Medirix.html");
    QUrl url = QUrl::fromLocalFile(arquivo);
    // Context 10 gives an address ending in "Medirix.html#10"; the existence test uses the plain
    // path, without the fragment.
    url.setFragment(QString::number(uGlobal.ContextoAjuda));
    if (QFileInfo::exists(arquivo))
        QDesktopServices::openUrl(url);
}
