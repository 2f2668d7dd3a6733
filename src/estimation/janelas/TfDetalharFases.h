#pragma once
// "Detalhar Fases": the phases of the current project with their share of the cost and their dates.

#include "TfDetalheProjeto.h"

class QCheckBox;
class QLineEdit;
class QToolButton;

class TfDetalharFases : public TfDetalheProjeto {
    Q_OBJECT
public:
    /// The window of the project `projeto` (the current one when it opens).
    explicit TfDetalharFases(const ContextoProjeto& projeto, QWidget* pai = nullptr);

    void Incluir() override;
    void Alterar() override;
    void Excluir() override;
    void Confirmar() override;
    void LerLista() override;
    /// Leaving the phase number: shows its description, or says it is not registered.
    bool VerificarFase();

protected:
    bool PodeFechar() override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    QLineEdit* edtFaixa_;
    QCheckBox* chkConsiderar_;
    QCheckBox* chkSalvar_;
    QLineEdit* edtFase_;
    QToolButton* btnFase_;
    QLineEdit* edtDescricao_;
    QLineEdit* edtPercentual_;
    QLineEdit* edtDatas_[4];
};
