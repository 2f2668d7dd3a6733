/*
 * Shows a prepared report one page at a time on a sheet widget that has the document draw itself
 * through the window's printer, so screen and paper share one page layout. The constructor builds
 * the sheet and the toolbar, then a zero-interval timer counts the pages in slices while the
 * window already responds. Page moves and searches end in IrParaPagina, and zooming ends in
 * dimensionarFolha. The document and the printer are the shared state: a new page set-up means
 * resizing the sheet, restarting the count and checking the current page again.
 */
#include "TfVisualizarRelatorio.h"

#include "Dialogos.h"
#include "ExportacaoRelatorio.h"
#include "Global.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPainter>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The extension keeps its leading dot because it is appended directly to file names; the filter is
// UTF-8 text for the save dialog.
struct DadosFormato {
    const char* extensao;
    const char* filtro;
};

DadosFormato dadosFormato(TfVisualizarRelatorio::Formato f)
{
    using F = TfVisualizarRelatorio::Formato;
    switch (f) {
    case F::Pdf: return {".pdf", "Arquivos PDF (*.pdf)"};
    case F::Html: return {".html", "Arquivos HTML (*.html *.htm)"};
    case F::Planilha: return {".xlsx", "Planilhas (*.xlsx)"};
    case F::Rtf: return {".rtf", "Documentos RTF (*.rtf)"};
    }
    // Reached only by a value outside the enumeration; it gives the function a result on every
    // path.
    return {".pdf", ""};
}

// Shared by the previews and read at each timer turn, so a change also reaches a count already
// under way.
int linhasPorPasso = 20000; // rows counted at each turn of the event loop (each turn reads them in one query)

} // namespace

/// One sheet of paper on the screen: the page of the report, drawn as laid out on the printer when painted.
class FolhaPrevia : public QWidget {
public:
    // Keeps references, not copies: the document and the printer belong to the window and must be
    // alive whenever the sheet paints.
    FolhaPrevia(const DocumentoRelatorio& documento, QPrinter& impressora, QWidget* pai)
        : QWidget(pai), documento_(documento), impressora_(impressora)
    {
        // Qt does not erase the background of an opaque widget, so paintEvent has to fill the
        // whole rectangle itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    // Counted from 1. Setting it does not repaint; the caller must also call update().
    int pagina = 1;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter pintor(this);
        pintor.fillRect(rect(), Qt::white);
        pintor.setRenderHint(QPainter::Antialiasing);
        pintor.setRenderHint(QPainter::TextAntialiasing);
        const int dpi = impressora_.logicalDpiX();
        const QPageLayout layout = impressora_.pageLayout();
        const QRect folha = layout.fullRectPixels(dpi);
        const QRect area = layout.paintRectPixels(dpi);
        // Maps printer pixels to the sheet's pixels. An A4 page at 600 dpi is about 4960 pixels
        // wide; on a sheet 630 pixels wide the factor is about 0.127. The max guards against
        // division by zero when the page has no size.
        pintor.scale(width() / double(std::max(1, folha.width())), height() / double(std::max(1, folha.height())));
        // Moves the origin to the printable area, past the margins; as the scale is already set,
        // the offset is given in printer pixels.
        pintor.translate(area.topLeft());
        documento_.DesenharPagina(impressora_, pagina, pintor);
    }

private:
    const DocumentoRelatorio& documento_;
    QPrinter& impressora_;
};

TfVisualizarRelatorio::TfVisualizarRelatorio(RelatorioPreparado relatorio, QWidget* pai)
    : QDialog(pai), relatorio_(std::move(relatorio)), impressora_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("TfVisualizarRelatorio"));
    setWindowTitle(QStringLiteral("Visualizar - %1").arg(relatorio_.documento->titulo()));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    // The window deletes itself when closed, so it must be created with new and not kept on the
    // stack.
    setAttribute(Qt::WA_DeleteOnClose);
    // The page must be set before the sheet is sized or the pages are counted, since both read the
    // printer's layout.
    PrepararPagina(*impressora_);
    impressora_->setDocName(relatorio_.documento->titulo());
    previa_ = new QScrollArea(this);
    previa_->setObjectName(QStringLiteral("pnlPrevia"));
    previa_->setAlignment(Qt::AlignCenter);
    previa_->setBackgroundRole(QPalette::Dark);
    folha_ = new FolhaPrevia(*relatorio_.documento, *impressora_, previa_);
    previa_->setWidget(folha_);
    // Watches the viewport and not the dialog, because the fit depends on the space left after the
    // toolbar and the frame. Installed once folha_ exists, as the filter resizes it.
    previa_->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Needs the layout created above, to which it adds the bar; called before the preview is added
    // so that the bar stays on top.
    criarBarra();
    layout->addWidget(previa_, 1);
    resize(900, 700);
    contagem_ = new QTimer(this);
    connect(contagem_, &QTimer::timeout, this, [this] {
        // One slice per turn: a false result leaves the timer running, and the event loop handles
        // input and painting before the next slice.
        if (!relatorio_.documento->ContarPaginas(*impressora_, linhasPorPasso))
            return;
        contagem_->stop();
        atualizarPagina();
        folha_->update(); // the footer now has the count
        emit PaginasContadas(TotalPaginas());
    });
    dimensionarFolha();
    contarPaginas();
    atualizarPagina();
}

void TfVisualizarRelatorio::contarPaginas()
{
    // When the count is already known the timer does not start, and PaginasContadas is then not
    // emitted.
    if (!relatorio_.documento->PaginasContadas(*impressora_))
        contagem_->start(0);
}

// At least one row per turn, otherwise a count could never advance.
void TfVisualizarRelatorio::DefinirLinhasPorPasso(int linhas) { linhasPorPasso = std::max(1, linhas); }

bool TfVisualizarRelatorio::Contando() const { return !relatorio_.documento->PaginasContadas(*impressora_); }

bool TfVisualizarRelatorio::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == previa_->viewport() && evento->type() == QEvent::Resize && ajustar_)
        dimensionarFolha();
    return QDialog::eventFilter(objeto, evento);
}

void TfVisualizarRelatorio::dimensionarFolha()
{
    // The paper is measured in millimetres, which zoom_ turns into screen pixels.
    const QSizeF papel = impressora_->pageLayout().fullRect(QPageLayout::Millimeter).size();
    // An empty size would make the divisions below divide by zero.
    if (papel.isEmpty())
        return;
    if (ajustar_) {
        const QSize vista = previa_->viewport()->size() - QSize(16, 16);
        // The tighter side decides. A4 (210 x 297) in a view of 864 x 624 gives 4.11 and 2.10, so
        // the zoom is 2.10 and the sheet about 441 x 624. The floor of 0.2 also covers a view
        // smaller than the 16-pixel margin.
        zoom_ = std::max(0.2, std::min(vista.width() / papel.width(), vista.height() / papel.height()));
    }
    folha_->resize(qRound(papel.width() * zoom_), qRound(papel.height() * zoom_));
    folha_->update();
}

// Defined here, where QPrinter is complete; the header only declares it, and unique_ptr needs the
// full type to delete it.
TfVisualizarRelatorio::~TfVisualizarRelatorio() = default;

void TfVisualizarRelatorio::criarBarra()
{
    // Paging and zoom show their icons only (the captions are their hints); the main commands also show text.
    auto* barra = new QToolBar(this);
    barra->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Adds one toolbar action; the object name lets it be found by findChild, and the returned
    // action gives access to its button.
    auto acao = [this, barra](const QString& nome, const QString& texto, const QString& icone, auto funcao) {
        QAction* a = barra->addAction(QIcon::fromTheme(icone), texto);
        a->setObjectName(nome);
        connect(a, &QAction::triggered, this, funcao);
        return a;
    };
    QAction* imprimir = acao(QStringLiteral("actImprimir"), QStringLiteral("Imprimir"), QStringLiteral("document-print"),
                             [this] { this->imprimir(); });
    if (auto* b = qobject_cast<QToolButton*>(barra->widgetForAction(imprimir)))
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto* exportar = new QToolButton(barra);
    exportar->setObjectName(QStringLiteral("btnExportar"));
    exportar->setText(QStringLiteral("Exportar"));
    exportar->setIcon(QIcon::fromTheme(QStringLiteral("document-save-as")));
    exportar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    exportar->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(exportar);
    const std::pair<Formato, const char*> formatos[] = {{Formato::Pdf, "PDF"},
                                                        {Formato::Html, "HTML"},
                                                        {Formato::Planilha, "Planilha (XLSX)"},
                                                        {Formato::Rtf, "RTF"}};
    for (const auto& [formato, texto] : formatos)
        menu->addAction(QString::fromUtf8(texto), this, [this, f = formato] { exportarComDialogo(f); });
    exportar->setMenu(menu);
    barra->addWidget(exportar);
    barra->addSeparator();
    acao(QStringLiteral("actPrimeira"), QStringLiteral("Primeira"), QStringLiteral("go-first"), [this] { IrParaPagina(1); });
    acao(QStringLiteral("actAnterior"), QStringLiteral("Anterior"), QStringLiteral("go-previous"),
         [this] { IrParaPagina(PaginaAtual() - 1); });
    lblPagina_ = new QLabel(barra);
    lblPagina_->setObjectName(QStringLiteral("lblPagina"));
    lblPagina_->setContentsMargins(6, 0, 6, 0);
    barra->addWidget(lblPagina_);
    acao(QStringLiteral("actProxima"), QStringLiteral("Próxima"), QStringLiteral("go-next"),
         [this] { IrParaPagina(PaginaAtual() + 1); });
    acao(QStringLiteral("actUltima"), QStringLiteral("Última"), QStringLiteral("go-last"), [this] { IrParaPagina(TotalPaginas()); });
    barra->addSeparator();
    auto ampliar = [this](double fator) {
        // Fitting must be switched off first, or dimensionarFolha would replace the zoom just
        // chosen.
        ajustar_ = false;
        // The two factors cancel out: 2.0 enlarged by 1.25 is 2.5, and reduced by 0.8 is 2.0
        // again, unless a limit was reached between them.
        zoom_ = std::clamp(zoom_ * fator, 0.2, 20.0);
        dimensionarFolha();
    };
    acao(QStringLiteral("actAmpliar"), QStringLiteral("Ampliar"), QStringLiteral("zoom-in"), [ampliar] { ampliar(1.25); });
    acao(QStringLiteral("actReduzir"), QStringLiteral("Reduzir"), QStringLiteral("zoom-out"), [ampliar] { ampliar(0.8); });
    acao(QStringLiteral("actPaginaInteira"), QStringLiteral("Página inteira"), QStringLiteral("zoom-fit-best"), [this] {
        ajustar_ = true;
        dimensionarFolha();
    });
    acao(QStringLiteral("actConfigurarPagina"), QStringLiteral("Configurar página"), QStringLiteral("document-properties"),
         [this] { configurarPagina(); });
    barra->addSeparator();
    edtLocalizar_ = new QLineEdit(barra);
    edtLocalizar_->setObjectName(QStringLiteral("edtLocalizar"));
    edtLocalizar_->setPlaceholderText(QStringLiteral("Localizar"));
    edtLocalizar_->setAccessibleName(QStringLiteral("Localizar no relatório"));
    edtLocalizar_->setMinimumWidth(160);
    edtLocalizar_->setMaximumWidth(220);
    barra->addWidget(edtLocalizar_);
    // Serves both the Enter key and the button. Blank text also ends in the message, since
    // Localizar returns false for it.
    auto localizar = [this] {
        if (!Localizar(edtLocalizar_->text()))
            MensagemInformacao(QStringLiteral("Texto não encontrado!"), this);
    };
    connect(edtLocalizar_, &QLineEdit::returnPressed, this, localizar);
    acao(QStringLiteral("actLocalizar"), QStringLiteral("Localizar"), QStringLiteral("edit-find"), localizar);
    barra->addSeparator();
    QAction* fechar = acao(QStringLiteral("actFechar"), QStringLiteral("Fechar"), QStringLiteral("window-close"), [this] { close(); });
    if (auto* b = qobject_cast<QToolButton*>(barra->widgetForAction(fechar)))
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout()->addWidget(barra);
}

int TfVisualizarRelatorio::PaginaAtual() const { return folha_->pagina; }
int TfVisualizarRelatorio::TotalPaginas() const { return relatorio_.documento->Paginas(*impressora_); }

void TfVisualizarRelatorio::IrParaPagina(int pagina)
{
    pagina = std::max(1, pagina);
    // Asks about the one page first; TotalPaginas would finish a running count on the spot, so it
    // is called only when the page is missing. In a report of 12 pages, 15 becomes 12 and 0
    // becomes 1; with no pages the result is still 1.
    if (!relatorio_.documento->PaginaExiste(*impressora_, pagina))
        pagina = std::max(1, TotalPaginas());
    folha_->pagina = pagina;
    previa_->verticalScrollBar()->setValue(0);
    folha_->update();
    atualizarPagina();
}

void TfVisualizarRelatorio::atualizarPagina()
{
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    // Reads the count without forcing it, so the label shows "..." until it ends. Numbers use
    // Brazilian grouping: 1234 appears as 1.234.
    const std::optional<int> total = relatorio_.documento->PaginasContadas(*impressora_);
    lblPagina_->setText(QStringLiteral("Página %1 de %2")
                            .arg(brasil.toString(PaginaAtual()), total ? brasil.toString(*total) : QStringLiteral("...")));
}

bool TfVisualizarRelatorio::Localizar(const QString& texto)
{
    if (texto.trimmed().isEmpty())
        return false;
    // Starting after the current page makes repeated searches advance. From page 4 the search
    // begins at 5; if that finds nothing, it restarts at 1 and can land on page 4 again. Zero
    // means not found.
    int pagina = relatorio_.documento->PaginaDoTexto(*impressora_, texto, PaginaAtual() + 1);
    if (pagina == 0)
        pagina = relatorio_.documento->PaginaDoTexto(*impressora_, texto, 1);
    if (pagina == 0)
        return false;
    IrParaPagina(pagina);
    return true;
}

QString TfVisualizarRelatorio::ArquivoProposto(Formato formato) const
{
    // Only the file name of the base is used; its folder gives way to Work. PastaAplicacao must
    // end with a separator, as "Work" is joined to it directly.
    return QDir(uGlobal.PastaAplicacao + QStringLiteral("Work"))
        .filePath(QFileInfo(relatorio_.base).fileName() + QLatin1String(dadosFormato(formato).extensao));
}

bool TfVisualizarRelatorio::Exportar(Formato formato, const QString& arquivo)
{
    QString erro;
    bool ok = false;
    switch (formato) {
    case Formato::Pdf: ok = ExportarPdf(*relatorio_.documento, arquivo, erro); break;
    case Formato::Html: ok = ExportarHtml(*relatorio_.documento, arquivo, erro); break;
    case Formato::Planilha: ok = ExportarPlanilha(*relatorio_.documento, arquivo, erro); break;
    case Formato::Rtf: ok = ExportarRtf(*relatorio_.documento, arquivo, erro); break;
    }
    if (!ok)
        MensagemErro(erro, this);
    return ok;
}

void TfVisualizarRelatorio::exportarComDialogo(Formato formato)
{
    const QString proposto = ArquivoProposto(formato);
    // Created beforehand so that the dialog can open in the proposed folder.
    QDir().mkpath(QFileInfo(proposto).absolutePath());
    QString arquivo = QFileDialog::getSaveFileName(this, QStringLiteral("Exportar"), proposto,
                                                   QString::fromUtf8(dadosFormato(formato).filtro));
    if (arquivo.isEmpty())
        return;
    // A name typed without a suffix gets the format's own: "lista" becomes "lista.pdf" for PDF. A
    // suffix already typed is kept.
    if (QFileInfo(arquivo).suffix().isEmpty())
        arquivo += QLatin1String(dadosFormato(formato).extensao);
    Exportar(formato, arquivo);
}

void TfVisualizarRelatorio::imprimir()
{
    // Works on the preview's own printer, so the choices made in the dialog are in force when the
    // document is drawn.
    QPrintDialog dialogo(impressora_.get(), this);
    dialogo.setWindowTitle(QStringLiteral("Imprimir"));
    if (dialogo.exec() == QDialog::Accepted)
        relatorio_.documento->Desenhar(*impressora_);
}

void TfVisualizarRelatorio::configurarPagina()
{
    QPageSetupDialog dialogo(impressora_.get(), this);
    if (dialogo.exec() == QDialog::Accepted) {
        // The paper or its orientation may have changed, so the sheet is resized and the count
        // restarted before the page is checked. If page 12 was shown and only 9 pages remain,
        // IrParaPagina moves to 9.
        dimensionarFolha();
        contarPaginas();
        IrParaPagina(PaginaAtual());
    }
}
