#pragma once
// "Importar Funções": brings the functions of a CSV file or a workbook into
// the current project. The check comes first (counts by type, unadjusted
// points, every error with its line and column); the import then saves every
// row in one transaction, with a progress bar and a cancel that undoes it all.

#include "ImportacaoFuncoes.h"
#include "TfFormPadrao.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QToolButton;
class TfdmApf;

class TfImportarFuncoes : public TfFormPadrao {
    Q_OBJECT
public:
    /// The window for an application and project.
    TfImportarFuncoes(const QString& aplicativo, const QString& projeto, QWidget* pai = nullptr);
    /// The connection the import works on (the data module of the run by default).
    void DefinirBaseDados(TfdmApf* dm) { dm_ = dm; }

    /// Reads the file chosen, lists its sheets (workbooks) and checks every row: the summary and the errors show.
    /// False when the file cannot be read or the project refuses it (with its message box) or rows have errors.
    bool Verificar();
    /// Saves the checked rows, after the question; the bar advances and "Cancelar" undoes everything.
    void Importar();
    /// Asks the running check or import to stop; nothing the import saved stays.
    void Cancelar();
    /// Opens the file selection dialog and copies the chosen path into the file name.
    void ProcurarArquivo();

    QLineEdit* Arquivo() const { return edtArquivo_; }
    QComboBox* Planilha() const { return cmbPlanilha_; }
    QTableWidget* Resumo() const { return grdResumo_; }
    QTableWidget* Erros() const { return grdErros_; }
    QLabel* Situacao() const { return lblSituacao_; }
    QProgressBar* Progresso() const { return barProgresso_; }
    QPushButton* BotaoVerificar() const { return btnVerificar_; }
    QPushButton* BotaoImportar() const { return btnImportar_; }
    QPushButton* BotaoCancelar() const { return btnCancelar_; }

signals:
    /// The functions were saved.
    void funcoesImportadas();

protected:
    bool PodeFechar() override;

private:
    void arquivoMudou();
    void listarPlanilhas();
    void mostrarVerificacao(const ContagemDetalhada* depois);
    void limpar();
    /// While a check runs: the buttons that would start another step are off and "Cancelar" is on.
    void ocupar(bool ocupada);
    /// The progress of a long step; false once "Cancelar" was pressed.
    bool andamento(int feitas, int total);

    QString aplicativo_, projeto_;
    TfdmApf* dm_;
    VerificacaoImportacao verificacao_;
    bool verificada_ = false;
    bool importando_ = false;
    bool cancelar_ = false;
    QLineEdit* edtArquivo_;
    QToolButton* btnProcurar_;
    QComboBox* cmbPlanilha_;
    QPushButton* btnVerificar_;
    QTableWidget* grdResumo_;
    QTableWidget* grdErros_;
    QLabel* lblSituacao_;
    QProgressBar* barProgresso_;
    QPushButton* btnImportar_;
    QPushButton* btnCancelar_;
};
