/*
 * Connects an archive component to a backup window, so that its messages, progress and pending
 * events reach the user during a run. Iniciar and Encerrar must be called in pairs, because Qt
 * stacks override cursors and each restore removes just one. The callbacks keep `this` and the
 * window, so both must outlive the component's runs.
 */
#include "AndamentoBackup.h"

#include "Dialogos.h"
#include "TbsBackup.h"

#include <QApplication>
#include <QProgressBar>

AndamentoBackup::AndamentoBackup(TbsBackup& componente, QWidget* janela,
                                 std::function<void(const QString& arquivo, int percentual)> aoProgredir)
    : componente_(componente)
    , barra_(new QProgressBar(janela))
{
    barra_->setObjectName(QStringLiteral("prgProgresso"));
    barra_->setRange(0, 100);
    barra_->hide();
    componente_.ProcessarEventos = [] { QApplication::processEvents(); };
    componente_.OnDisplayMessage = [janela](TbsBackupRestauracao*, const QString& msg, TZOperation, bool&) {
        MensagemErro(msg, janela);
    };
    componente_.OnFileProgress = [this, aoProgredir = std::move(aoProgredir)](
                                     TbsBackupRestauracao*, const QString& arquivo, int percentual, TZOperation, bool&) {
        // The bar is held to its range, so 104 shows as 100, while aoProgredir receives the
        // percentage unchanged.
        barra_->setValue(qBound(0, percentual, 100));
        if (aoProgredir)
            aoProgredir(arquivo, percentual);
    };
}

void AndamentoBackup::Iniciar()
{
    emAndamento_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    barra_->setValue(0);
    barra_->show();
}

void AndamentoBackup::Encerrar()
{
    barra_->hide();
    QApplication::restoreOverrideCursor();
    emAndamento_ = false;
}

void AndamentoBackup::Cancelar() { componente_.Cancel(); }
