#pragma once
// "Medirix" export window: writes the current development project to the
// text file of the outside estimating tool, logging each step.

#include "ExportacaoProjeto.h"
#include "TfFormPadrao.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TfdmApf;

class TfExportarProjeto : public TfFormPadrao {
    Q_OBJECT
public:
    /// The window for an application and project, proposing `arquivo` as the file name.
    TfExportarProjeto(const QString& aplicativo, const QString& projeto, const QString& arquivo, QWidget* pai = nullptr);
    /// The connection the export reads (the data module of the run by default).
    void DefinirBaseDados(TfdmApf* dm) { dm_ = dm; }
    /// The clock of the header and trailer records (the system clock by default).
    void DefinirRelogio(RelogioExportacao relogio) { relogio_ = std::move(relogio); }

    /// "Confirmar": asks "Confirma a exportação?", checks the file name and writes the file, replacing it.
    void Confirmar();
    /// Opens the file selection dialog and copies the chosen path into the file name.
    void ProcurarArquivo();

    QLineEdit* Arquivo() const { return edtArquivo_; }
    QPlainTextEdit* Log() const { return mmoLog_; }
    QPushButton* BotaoConfirmar() const { return btnConfirmar_; }

protected:
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void registrar(const QString& linha);

    QString aplicativo_, projeto_;
    TfdmApf* dm_;
    RelogioExportacao relogio_;
    QLineEdit* edtArquivo_;
    QToolButton* btnProcurar_;
    QPlainTextEdit* mmoLog_;
    QPushButton* btnConfirmar_;
    bool ligadoMoldura_ = false;
};
