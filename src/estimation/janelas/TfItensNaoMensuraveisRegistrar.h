#pragma once
// "Itens não-mensuráveis": how many units of each parameter the current project has; the points are computed
// when the item is saved.

#include "TfPadraoCadastro.h"

class QCheckBox;
class QLineEdit;
class QToolButton;

class TfItensNaoMensuraveisRegistrar : public TfPadraoCadastro {
    Q_OBJECT
public:
    explicit TfItensNaoMensuraveisRegistrar(QWidget* pai = nullptr);

    void AtivarBase() override;
    void Incluir() override;
    void Alterar() override;
    void Salvar() override;
    void Eliminar() override;

    /// Leaving the parameter field: shows the parameter or says it is not registered.
    bool VerificarParametro();
    void PesquisarParametro();

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;
    DefinicaoPlanilha DescreverPlanilha() const override;

private:
    /// The refusal without a current project or of a finalized or suspended one; empty when editing is allowed.
    QString recusaSituacao() const;
    bool podeEditar();

    QCheckBox* chkPermanecer_;
    QLineEdit* edtParametro_;
    QToolButton* btnParametro_;
    QLineEdit* edtQuantidade_;
    QLineEdit* edtPontosUnidade_;
    bool verificando_ = false;
};
