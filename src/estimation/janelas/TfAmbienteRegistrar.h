#pragma once
// "Registrar Ambiente": development environments, with the productivity derived from the effort rate.

#include "TfPadraoCadastro.h"

class QLineEdit;

class TfAmbienteRegistrar : public TfPadraoCadastro {
    Q_OBJECT
public:
    explicit TfAmbienteRegistrar(QWidget* pai = nullptr);

    void Salvar() override;
    void Eliminar() override;

private:
    void derivarProdutividade();

    QLineEdit* edtCodigo_;
    QLineEdit* edtDescricao_;
    QLineEdit* edtEsforco_;
    QLineEdit* edtProdutividade_;
    QLineEdit* edtLinhas_;
};
