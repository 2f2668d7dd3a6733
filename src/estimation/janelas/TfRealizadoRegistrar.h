#pragma once
// "Registrar Realizado": what the current project really took (environment, hours, months, days per month, peak
// team, end date), saved in one step and shown again when the window opens.

#include "TfFormPadrao.h"

class QComboBox;
class QLabel;
class QLineEdit;
class TfdmApf;

class TfRealizadoRegistrar : public TfFormPadrao {
    Q_OBJECT
public:
    TfRealizadoRegistrar(const QString& aplicacao, const QString& projeto, QWidget* pai = nullptr);

    /// Reads the fields and saves them; a field that cannot be used is named in a message and nothing is saved.
    bool Salvar();
    /// Shows the project's recorded actuals (the defaults when none).
    void Ler();

private:
    TfdmApf* dm_;
    QString aplicacao_, projeto_;
    QComboBox* cbxAmbiente_;
    QLineEdit* edtHoras_;
    QLineEdit* edtMeses_;
    QComboBox* cbxDias_;
    QLineEdit* edtEquipe_;
    QLineEdit* edtFim_;
    QLabel* lblSituacao_;
};
