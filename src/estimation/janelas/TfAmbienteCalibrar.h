#pragma once
// "Calibrar Ambiente": the calibration of an environment from the actuals of its projects, with the projects, the
// fitted values, the accuracy before and after, the chart of actual against estimated hours, and "Aplicar".

#include "Calibracao.h"
#include "TfFormPadrao.h"

#include <QMap>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QuadroGrafico;
class TfdmApf;

class TfAmbienteCalibrar : public TfFormPadrao {
    Q_OBJECT
public:
    explicit TfAmbienteCalibrar(QWidget* pai = nullptr);

    /// Calibrates the chosen environment and shows the result; with fewer than 3 projects, the message only.
    void Calibrar();
    /// Writes the shown calibration after the user's confirmation; true when it was written.
    bool Aplicar();
    /// Previews the report "Calibração" of the shown calibration.
    void Visualizar();
    /// The text of a result field by its key ("horas_por_ponto", "mmre_antes", ...), as shown.
    QString Valor(const QString& chave) const;
    const ResultadoCalibracao& Resultado() const { return resultado_; }

private:
    void lerAmbientes();
    void mostrar();

    TfdmApf* dm_;
    ResultadoCalibracao resultado_;
    int ambienteCalibrado_ = 0;
    QComboBox* cbxAmbiente_;
    QCheckBox* chkFator_;
    QPushButton* btnAplicar_;
    QPushButton* btnVisualizar_;
    QTableWidget* grdProjetos_;
    QMap<QString, QLineEdit*> valores_;
    QLabel* lblMensagem_;
    QuadroGrafico* grafico_;
};
