/*
 * Asks for a target file and exports one application and project to it, showing the progress in a
 * read-only log. Confirmar checks the input and hands ExportarProjeto a callback, through which
 * each step reaches registrar and the screen while the export is still running. The log is cleared
 * whenever the window becomes active again, which is detected in one of two ways depending on
 * whether it sits in an MDI frame. The connection and clock can be replaced, which has to happen
 * before Confirmar is called.
 */
#include "TfExportarProjeto.h"

#include "Dialogos.h"
#include "ErroContagem.h"
#include "ErrosBanco.h"
#include "ModuloDados.h"
#include "QuadroProjeto.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TfExportarProjeto::TfExportarProjeto(const QString& aplicativo, const QString& projeto, const QString& arquivo,
                                     QWidget* pai)
    : TfFormPadrao(QStringLiteral("fExportarProjeto"), pai), aplicativo_(aplicativo), projeto_(projeto), dm_(dmApf)
{
    setWindowTitle(QStringLiteral("Medirix"));
    DefinirTopicoAjuda(230);

    QGroupBox* grupoProjeto = QuadroProjeto(this, aplicativo_, projeto_);

    auto* grupoArquivo = new QGroupBox(QStringLiteral(" Dados do Arquivo"), this);
    auto* linhaArquivo = new QHBoxLayout(grupoArquivo);
    edtArquivo_ = new QLineEdit(arquivo, grupoArquivo);
    edtArquivo_->setObjectName(QStringLiteral("edtArquivo"));
    edtArquivo_->setAccessibleName(QStringLiteral("Arquivo"));
    btnProcurar_ = new QToolButton(grupoArquivo);
    btnProcurar_->setObjectName(QStringLiteral("btnProcurar"));
    btnProcurar_->setText(QStringLiteral("..."));
    btnProcurar_->setToolTip(QStringLiteral("Selecionar o arquivo"));
    connect(btnProcurar_, &QToolButton::clicked, this, &TfExportarProjeto::ProcurarArquivo);
    linhaArquivo->addWidget(edtArquivo_, 1);
    linhaArquivo->addWidget(btnProcurar_);

    mmoLog_ = new QPlainTextEdit(this);
    mmoLog_->setObjectName(QStringLiteral("mmoLog"));
    mmoLog_->setReadOnly(true);
    mmoLog_->setAccessibleName(QStringLiteral("Progresso"));
    btnConfirmar_ = new QPushButton(QStringLiteral("Confirmar"), this);
    btnConfirmar_->setObjectName(QStringLiteral("btnConfirmar"));
    connect(btnConfirmar_, &QPushButton::clicked, this, &TfExportarProjeto::Confirmar);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grupoProjeto);
    layout->addWidget(grupoArquivo);
    layout->addWidget(mmoLog_, 1);
    layout->addWidget(btnConfirmar_, 0, Qt::AlignRight);
    resize(460, 380);
}

void TfExportarProjeto::showEvent(QShowEvent* e)
{
    TfFormPadrao::showEvent(e);
    // Inside the main window the frame, not this widget, is what becomes active.
    if (QMdiSubWindow* moldura = JanelaFilha(); moldura && !ligadoMoldura_) {
        // A window can be shown many times; the flag keeps this to one connection, where otherwise
        // each show would add another.
        ligadoMoldura_ = true;
        connect(moldura, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates antes, Qt::WindowStates agora) {
            // Reacts only to the change from inactive to active. Maximising a frame that is
            // already active has the flag in both states, so the log is kept.
            if ((agora & Qt::WindowActive) && !(antes & Qt::WindowActive))
                mmoLog_->clear();
        });
    }
}

void TfExportarProjeto::changeEvent(QEvent* e)
{
    TfFormPadrao::changeEvent(e);
    // Covers the window standing on its own. With an MDI frame the handler connected in showEvent
    // does the clearing.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && !JanelaFilha())
        mmoLog_->clear();
}

void TfExportarProjeto::ProcurarArquivo()
{
    const QString escolhido = QFileDialog::getSaveFileName(this, QStringLiteral("Arquivo de exportação"),
                                                           edtArquivo_->text().trimmed(),
                                                           QStringLiteral("Arquivos texto (*.txt);;Todos (*)"));
    // An empty result means the dialog was cancelled, and the name already entered is kept.
    if (!escolhido.isEmpty())
        edtArquivo_->setText(escolhido);
}

// Runs in the middle of the export, on the same thread. User input is held back while events are
// processed, so a click on the confirm button can't start a second export inside the first.
void TfExportarProjeto::registrar(const QString& linha)
{
    mmoLog_->appendPlainText(linha);
    // Each step shows as it begins.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfExportarProjeto::Confirmar()
{
    // The leading :: is required, because the member function of the same name hides the global
    // question dialog.
    if (!::Confirmar(QStringLiteral("Confirma a exportação?"), QStringLiteral("Yes"), this))
        return;
    if (edtArquivo_->text().trimmed().isEmpty()) {
        MensagemAviso(QStringLiteral("O nome do arquivo de exportação deve ser indicado!"), this);
        edtArquivo_->setFocus();
        return;
    }
    try {
        // A missing connection is raised as a database error so that it reaches the user through
        // the same handler as a failure during the export.
        if (!dm_)
            throw ErroBanco(ErroOutro, QString(), QStringLiteral("Não há conexão com a base de dados."), QString());
        // The writer logs every step, down to "Exportação concluída!".
        ExportarProjeto(*dm_, aplicativo_, projeto_, edtArquivo_->text(),
                        [this](const QString& linha) { registrar(linha); }, relogio_);
    } catch (const ErroContagem& e) {
        MensagemErro(e.mensagem(), this);
    } catch (const ErroBanco& e) {
        MensagemErro(e.mensagem(), this);
    }
}
