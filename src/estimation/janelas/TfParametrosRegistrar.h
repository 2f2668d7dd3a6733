#pragma once
// "Registrar Parâmetros": the parameters that turn units of non-measurable work into function points.

#include "TfPadraoCadastro.h"

class QComboBox;
class QLineEdit;

class TfParametrosRegistrar : public TfPadraoCadastro {
    Q_OBJECT
public:
    explicit TfParametrosRegistrar(QWidget* pai = nullptr);

    /// The units a parameter may count.
    static const QStringList& BasesCalculo();

    void Alterar() override;
    void Salvar() override;
    void Eliminar() override;

private:
    int idMostrado() const;

    QLineEdit* edtId_;
    QLineEdit* edtTitulo_;
    QComboBox* cbxBaseCalculo_ = nullptr;
    QLineEdit* edtPontos_ = nullptr;
};
