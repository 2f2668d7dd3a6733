#pragma once
// "Reparar Tabelas": the properties of one table of the database, its
// verification and rebuild, the change of block size and packing.

#include "Reparo.h"
#include "TfFormPadrao.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TfdmApf;

class TfRepair : public TfFormPadrao {
    Q_OBJECT
public:
    explicit TfRepair(QWidget* pai = nullptr);
    /// The connection it works on (the data module of the run by default).
    void DefinirBaseDados(TfdmApf* dm) { dm_ = dm; }

    /// Chooses a table of the list: shows its place and properties and enables the actions.
    void SelecionarTabela(const QString& tabela);
    void Verificar();
    void Reparar();
    void Redimensionar();
    void Compactar();

    QComboBox* Tabelas() const { return cbTabelas_; }
    QTabWidget* Paginas() const { return paginas_; }
    QLabel* Mensagem() const { return lblMensagem_; }
    QLabel* TamanhoMaximo() const { return lblMaximo_; }
    /// The value label of a property ("Campos:", "Índices:", ...).
    QLabel* Propriedade(const QString& rotulo) const;
    QRadioButton* OpcaoTamanho(int i) const { return rbTamanhos_[i]; }
    QCheckBox* CompactarTodas() const { return chkTodas_; }
    QPlainTextEdit* RelatorioCompactacao() const { return mmoCompactacao_; }
    QPushButton* BotaoVerificar() const { return btnVerificar_; }
    QPushButton* BotaoReparar() const { return btnReparar_; }
    QPushButton* BotaoRedimensionar() const { return btnRedimensionar_; }
    QPushButton* BotaoCompactar() const { return btnCompactar_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void preencher();
    void lerPropriedades();
    void zerar();
    void prepararRedimensionar();
    void habilitarAcoes(bool sim);

    TfdmApf* dm_;
    QString tabela_;
    PropriedadesTabela propriedades_;
    QComboBox* cbTabelas_;
    QLineEdit* edtSelecionada_;
    QTabWidget* paginas_;
    QList<QPair<QString, QLabel*>> valores_;
    QLabel* lblMaximo_;
    QProgressBar* barras_[4];
    QLabel* lblMensagem_;
    QPushButton* btnVerificar_;
    QPushButton* btnReparar_;
    QLabel* lblMaximoRedimensionar_;
    QRadioButton* rbTamanhos_[4];
    QLabel* lblMensagemRedimensionar_;
    QPushButton* btnRedimensionar_;
    QPlainTextEdit* mmoCompactacao_;
    QCheckBox* chkTodas_;
    QPushButton* btnCompactar_;
    bool preenchida_ = false;
};
