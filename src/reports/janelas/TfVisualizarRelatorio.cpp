#include "TfVisualizarRelatorio.h"

#include "Dialogos.h"
#include "ExportacaoRelatorio.h"
#include "Global.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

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
    return {".pdf", ""};
}

} // namespace

TfVisualizarRelatorio::TfVisualizarRelatorio(RelatorioPreparado relatorio, QWidget* pai)
    : QDialog(pai), relatorio_(std::move(relatorio)), impressora_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("TfVisualizarRelatorio"));
    setWindowTitle(QStringLiteral("Visualizar - %1").arg(relatorio_.documento->titulo()));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setAttribute(Qt::WA_DeleteOnClose);
    PrepararPagina(*impressora_);
    impressora_->setDocName(relatorio_.documento->titulo());
    previa_ = new QPrintPreviewWidget(impressora_.get(), this);
    previa_->setObjectName(QStringLiteral("pnlPrevia"));
    connect(previa_, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* p) { relatorio_.documento->Desenhar(*p); });
    connect(previa_, &QPrintPreviewWidget::previewChanged, this, &TfVisualizarRelatorio::atualizarPagina);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    criarBarra();
    layout->addWidget(previa_, 1);
    previa_->fitInView();
    resize(900, 700);
}

TfVisualizarRelatorio::~TfVisualizarRelatorio() = default;

void TfVisualizarRelatorio::criarBarra()
{
    // Paging and zoom show their icons only (the captions are their hints); the main commands also show text.
    auto* barra = new QToolBar(this);
    barra->setToolButtonStyle(Qt::ToolButtonIconOnly);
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
    acao(QStringLiteral("actAmpliar"), QStringLiteral("Ampliar"), QStringLiteral("zoom-in"), [this] { previa_->zoomIn(); });
    acao(QStringLiteral("actReduzir"), QStringLiteral("Reduzir"), QStringLiteral("zoom-out"), [this] { previa_->zoomOut(); });
    acao(QStringLiteral("actPaginaInteira"), QStringLiteral("Página inteira"), QStringLiteral("zoom-fit-best"),
         [this] { previa_->fitInView(); });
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

int TfVisualizarRelatorio::PaginaAtual() const { return previa_->currentPage(); }
int TfVisualizarRelatorio::TotalPaginas() const { return previa_->pageCount(); }

void TfVisualizarRelatorio::IrParaPagina(int pagina)
{
    previa_->setCurrentPage(std::clamp(pagina, 1, std::max(1, TotalPaginas())));
    atualizarPagina();
}

void TfVisualizarRelatorio::atualizarPagina()
{
    lblPagina_->setText(QStringLiteral("Página %1 de %2").arg(PaginaAtual()).arg(TotalPaginas()));
}

bool TfVisualizarRelatorio::Localizar(const QString& texto)
{
    if (texto.trimmed().isEmpty())
        return false;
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
    QDir().mkpath(QFileInfo(proposto).absolutePath());
    QString arquivo = QFileDialog::getSaveFileName(this, QStringLiteral("Exportar"), proposto,
                                                   QString::fromUtf8(dadosFormato(formato).filtro));
    if (arquivo.isEmpty())
        return;
    if (QFileInfo(arquivo).suffix().isEmpty())
        arquivo += QLatin1String(dadosFormato(formato).extensao);
    Exportar(formato, arquivo);
}

void TfVisualizarRelatorio::imprimir()
{
    QPrintDialog dialogo(impressora_.get(), this);
    dialogo.setWindowTitle(QStringLiteral("Imprimir"));
    if (dialogo.exec() == QDialog::Accepted)
        relatorio_.documento->Desenhar(*impressora_);
}

void TfVisualizarRelatorio::configurarPagina()
{
    QPageSetupDialog dialogo(impressora_.get(), this);
    if (dialogo.exec() == QDialog::Accepted)
        previa_->updatePreview();
}
