/*
 * Builds a window of two read-only text panes on tabs, with a toolbar that changes the font,
 * prints either pane or closes. Both panes share one font and one colour, which pass through
 * aplicar whether they come from the settings file or from the user. The flag fonteAlterada_ ties
 * the steps together: a new choice raises it, showEvent then leaves the settings unread, and
 * PodeFechar offers to save the choice and lowers it again.
 */
#include "TfHistoricoVersao.h"

#include "Dialogos.h"
#include "DocumentosInformacao.h"
#include "FonteConfigurada.h"
#include "Global.h"
#include "ImpressaoDocumento.h"

#include <QAction>
#include <QFontDialog>
#include <QIcon>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Reading and saving use this same prefix, so a font saved at closing is the one found at the next
// show.
const QString PrefixoFonte = QStringLiteral("History");

// The pane is created without a parent and belongs to nobody until addTab hands it to the tab
// widget. The text goes in as plain text, so any markup characters in it show literally, and long
// lines scroll instead of wrapping.
QTextEdit* Painel(const QString& texto, const QString& nome, const QString& titulo)
{
    auto* painel = new QTextEdit;
    painel->setObjectName(nome);
    painel->setReadOnly(true);
    painel->setAcceptRichText(false);
    painel->setLineWrapMode(QTextEdit::NoWrap);
    painel->setAccessibleName(titulo);
    painel->setPlainText(texto);
    return painel;
}

} // namespace

TfHistoricoVersao::TfHistoricoVersao(QWidget* pai) : TfFormPadrao(QStringLiteral("fHistoricoVersao"), pai)
{
    setWindowTitle(QStringLiteral("Histórico de Versões"));

    auto* barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("tbrHistorico"));
    barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto acao = [this, barra](const char* icone, const QString& texto, const char* nome, void (TfHistoricoVersao::*metodo)()) {
        QAction* a = barra->addAction(QIcon::fromTheme(QLatin1String(icone)), texto);
        a->setObjectName(QLatin1String(nome));
        connect(a, &QAction::triggered, this, metodo);
        return a;
    };
    acao("preferences-desktop-font", QStringLiteral("Alterar fonte"), "actFonte", &TfHistoricoVersao::AlterarFonte);
    acao("document-print", QStringLiteral("Imprimir histórico"), "actImprimirHistorico", &TfHistoricoVersao::ImprimirHistorico);
    acao("document-print", QStringLiteral("Imprimir notas"), "actImprimirNotas", &TfHistoricoVersao::ImprimirNotas);
    QAction* sair = barra->addAction(QIcon::fromTheme(QStringLiteral("application-exit")), QStringLiteral("Sair da tela"));
    sair->setObjectName(QStringLiteral("actSair"));
    connect(sair, &QAction::triggered, this, [this] { Fechar(); });

    redHistorico_ = Painel(TextoHistoricoVersoes(), QStringLiteral("redHistorico"), QStringLiteral("Histórico"));
    redNotas_ = Painel(TextoNotasVersoes(), QStringLiteral("redNotas"), QStringLiteral("Notas"));
    paineis_ = new QTabWidget(this);
    paineis_->setObjectName(QStringLiteral("pgcHistorico"));
    paineis_->addTab(redHistorico_, QStringLiteral("Histórico"));
    paineis_->addTab(redNotas_, QStringLiteral("Notas"));
    // Must be set before the first show, because carregarFonte starts from this colour.
    cor_ = redHistorico_->palette().color(QPalette::Text);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(barra);
    layout->addWidget(paineis_, 1);
}

void TfHistoricoVersao::showEvent(QShowEvent* e)
{
    TfFormPadrao::showEvent(e);
    // A font chosen and not yet saved stays while the window is shown again.
    if (!fonteAlterada_)
        carregarFonte();
}

// Starts from the font and colour in use and lets the settings change them. It calls aplicar, not
// AplicarFonte, so loading does not count as a change and closing asks nothing.
void TfHistoricoVersao::carregarFonte()
{
    QFont font = redHistorico_->font();
    QColor cor = cor_;
    AplicarFonteConfigurada(LerFonteConfigurada(uGlobal.ArquivoIni, PrefixoFonte), font, cor);
    aplicar(font, cor);
}

void TfHistoricoVersao::aplicar(const QFont& font, const QColor& cor)
{
    cor_ = cor;
    for (QTextEdit* painel : {redHistorico_, redNotas_}) {
        painel->setFont(font);
        // Printing receives the document and not the widget, so the document must carry the font
        // itself.
        painel->document()->setDefaultFont(font);
        // Only the text role is replaced in a copy of the palette; the pane keeps its other
        // colours.
        QPalette p = painel->palette();
        p.setColor(QPalette::Text, cor);
        painel->setPalette(p);
        painel->moveCursor(QTextCursor::Start);
        painel->verticalScrollBar()->setValue(0);
    }
}

void TfHistoricoVersao::AplicarFonte(const QFont& font, const QColor& cor)
{
    aplicar(font, cor);
    fonteAlterada_ = true;
}

// The dialog chooses a font only, so the current colour is passed on unchanged. After a cancel ok
// is false, and neither the panes nor the flag are touched.
void TfHistoricoVersao::AlterarFonte()
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, redHistorico_->font(), this, QStringLiteral("Alterar fonte"));
    if (ok)
        AplicarFonte(font, cor_);
}

void TfHistoricoVersao::ImprimirHistorico() { ImprimirDocumento(*redHistorico_->document(), TituloImpressaoHistorico, this); }

void TfHistoricoVersao::ImprimirNotas() { ImprimirDocumento(*redNotas_->document(), TituloImpressaoNotas, this); }

bool TfHistoricoVersao::ImprimirHistoricoEm(QPrinter& impressora)
{
    return ImprimirDocumentoEm(*redHistorico_->document(), TituloImpressaoHistorico, impressora, this);
}

bool TfHistoricoVersao::ImprimirNotasEm(QPrinter& impressora)
{
    return ImprimirDocumentoEm(*redNotas_->document(), TituloImpressaoNotas, impressora, this);
}

// The conditions run in order: with no change nothing is asked, a refusal skips the writing, and
// the message appears only when the writing fails. Closing is allowed in every case.
bool TfHistoricoVersao::PodeFechar()
{
    if (fonteAlterada_
        && Confirmar(QStringLiteral("As configurações da fonte foram alteradas.\nSalvar as novas configurações?"),
                     QStringLiteral("yes"), this)
        && !GravarFonteConfigurada(uGlobal.ArquivoIni, PrefixoFonte, FonteConfiguradaDe(redHistorico_->font(), cor_)))
        MensagemErro(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(uGlobal.ArquivoIni), this);
    // Lowered even when the user declined, so the next show reads the settings again and the
    // unsaved font is dropped.
    fonteAlterada_ = false;
    return true;
}
