#pragma once
// "Registrar Fase": the phases shared by all projects; the six standard phases cannot be deleted.

#include "TfPadraoCadastro.h"

class QLineEdit;

class TfFaseRegistrar : public TfPadraoCadastro {
    Q_OBJECT
public:
    explicit TfFaseRegistrar(QWidget* pai = nullptr);

    void Salvar() override;
    void Eliminar() override;

private:
    QLineEdit* edtNumero_;
    QLineEdit* edtDescricao_;
};
