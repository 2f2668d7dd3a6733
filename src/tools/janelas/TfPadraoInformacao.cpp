/*
 * Shows one document in a read-only view and prints it under its own title. The constructor loads
 * the document once and fits its colours to the view's background. Both print calls work on a
 * recoloured clone, so printing leaves the text on the screen as it was.
 */
#include "TfPadraoInformacao.h"

#include "Cores.h"
#include "ImpressaoDocumento.h"

#include <QAction>
#include <QIcon>
#include <QTextEdit>
#include <QToolBar>
#include <QTextDocument>
#include <QVBoxLayout>

#include <memory>

TfPadraoInformacao::TfPadraoInformacao(DocumentoInformacao documento, QWidget* pai)
    : TfFormPadrao(NomeJanelaDocumento(documento), pai), documento_(documento)
{
    // Must precede the text view below, which takes its accessible name from windowTitle().
    setWindowTitle(TituloDocumento(documento));

    auto* barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("tbrInformacao"));
    barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    actImprimir_ = barra->addAction(QIcon::fromTheme(QStringLiteral("document-print")), QStringLiteral("Imprimir"));
    actImprimir_->setObjectName(QStringLiteral("actImprimir"));
    actSair_ = barra->addAction(QIcon::fromTheme(QStringLiteral("application-exit")), QStringLiteral("Sair da tela"));
    actSair_->setObjectName(QStringLiteral("actSair"));
    connect(actImprimir_, &QAction::triggered, this, &TfPadraoInformacao::Imprimir);
    connect(actSair_, &QAction::triggered, this, [this] { Fechar(); });

    redTexto_ = new QTextEdit(this);
    redTexto_->setObjectName(QStringLiteral("redTexto"));
    redTexto_->setReadOnly(true);
    redTexto_->setAccessibleName(windowTitle());
    // Loading fills the view's own document in place, so the colours can only be adjusted after
    // it.
    origem_ = CarregarDocumento(documento, *redTexto_->document());
    AjustarCoresDocumento(*redTexto_->document(), redTexto_->palette().color(QPalette::Base));
    redTexto_->moveCursor(QTextCursor::Start);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(barra);
    layout->addWidget(redTexto_, 1);
}

QString TfPadraoInformacao::TituloImpressao() const { return TituloImpressaoDocumento(documento_); }

namespace {
// The document as it goes on paper: its colours read on white, whatever the screen's palette made of them.
std::unique_ptr<QTextDocument> ParaPapel(const QTextDocument& tela)
{
    // clone() without a parent hands over ownership, hence the unique_ptr.
    std::unique_ptr<QTextDocument> copia(tela.clone());
    AjustarCoresDocumento(*copia, Qt::white);
    return copia;
}
} // namespace

// The temporary copy lives until the end of this full expression, so the reference holds during
// the call but not after it.
void TfPadraoInformacao::Imprimir() { ImprimirDocumento(*ParaPapel(*redTexto_->document()), TituloImpressao(), this); }

bool TfPadraoInformacao::ImprimirEm(QPrinter& impressora)
{
    return ImprimirDocumentoEm(*ParaPapel(*redTexto_->document()), TituloImpressao(), impressora, this);
}
