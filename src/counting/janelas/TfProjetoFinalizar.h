#pragma once
// "Medirix" life-cycle window: suspends, reactivates or finalizes the current project, one operation per
// opening, with the progress of each step written into its log.

#include "CicloVida.h"
#include "Contexto.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TfdmApf;

class TfProjetoFinalizar : public QDialog {
    Q_OBJECT
public:
    /// The window for the project `projeto` (the current one) with only `operacao` offered and selected.
    TfProjetoFinalizar(OperacaoCiclo operacao, const ContextoProjeto& projeto, QWidget* pai = nullptr);
    /// The connection the operation uses (the data module of the run by default).
    void DefinirBaseDados(TfdmApf* dm) { dm_ = dm; }
    /// Runs once the operation is confirmed, just before it starts (the main window closes the project's windows
    /// there); a window left without confirming never runs it.
    void DefinirAntesDaOperacao(std::function<void()> antes) { antes_ = std::move(antes); }

    /// "Confirmar": asks "Confirma a operação?", runs the operation, logs each step and serves no second one.
    void Confirmar();

    QPlainTextEdit* Progresso() const { return mmoProgresso_; }
    QPushButton* BotaoConfirmar() const { return btnConfirmar_; }

private:
    void registrar(const QString& linha);

    OperacaoCiclo operacao_;
    ContextoProjeto projeto_;
    TfdmApf* dm_;
    std::function<void()> antes_;
    QPlainTextEdit* mmoProgresso_;
    QPushButton* btnConfirmar_;
};
