#pragma once
// "Registrar Recurso": the kinds of professional, with their daily workload and hourly cost.

#include "TfPadraoCadastro.h"

class QLineEdit;

class TfRecursoRegistrar : public TfPadraoCadastro {
    Q_OBJECT
public:
    explicit TfRecursoRegistrar(QWidget* pai = nullptr);

    void Salvar() override;
    void Eliminar() override;

private:
    QLineEdit* edtCodigo_;
    QLineEdit* edtDescricao_;
    QLineEdit* edtCargaHoraria_ = nullptr;
    QLineEdit* edtCustoHora_ = nullptr;
};
