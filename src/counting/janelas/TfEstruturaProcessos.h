#pragma once
// "Estruturar Processos": one registration window for the links between the
// transactional and data functions of the current project, in its
// development (ESTR_TT_D) and enhancement (ESTR_TT_M) variants. The links are
// written by the statements of EstruturaProcessos, not by the base save.

#include "TfPadraoCadastro.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class TfEstruturaProcessos : public TfPadraoCadastro {
    Q_OBJECT
public:
    static inline const QString PerguntaEliminar = QStringLiteral("Eliminar o registro?");

    /// `melhoria` selects the enhancement variant.
    TfEstruturaProcessos(bool melhoria, QWidget* pai = nullptr);

    bool Melhoria() const { return melhoria_; }
    /// "DESENVOLVIMENTO" or "MELHORIA".
    QString Categoria() const;

    void Incluir() override;
    void Alterar() override;
    void Eliminar() override;
    void Salvar() override;
    void CancelarEdicao() override;
    /// The links of the current application (and project, in an enhancement) become the initial filter.
    void AtivarBase() override;

    /// Opens the transactional look-up and copies the chosen function into the form.
    void PesquisarFuncaoTransacao();
    /// Opens the data look-up and copies the chosen function into the form.
    void PesquisarFuncaoDados();
    /// Copies a function of the current project into the form; false when it does not exist.
    bool MostrarFuncaoTransacao(int id);
    bool MostrarFuncaoDados(int id);

    QPushButton* BotaoFuncaoTransacao() const { return btnTransacao_; }
    QPushButton* BotaoFuncaoDados() const { return btnDados_; }
    QComboBox* CaixaOperacao() const { return cbxOperacao_; }
    QCheckBox* CaixaPermanecer() const { return chkPermanecer_; }

protected:
    DefinicaoPlanilha DescreverPlanilha() const override;

private:
    void criarCampos();
    /// Enables or disables both identifier fields and their look-up buttons.
    void habilitarIdentificadores(bool habilitar);
    void iniciarInclusao();
    void selecionarLigacao(int idTransacao, int idDados);

    bool melhoria_;
    QLineEdit* edtIdTransacao_ = nullptr;
    QLineEdit* edtIdDados_ = nullptr;
    QPushButton* btnTransacao_ = nullptr;
    QPushButton* btnDados_ = nullptr;
    QComboBox* cbxOperacao_ = nullptr;
    QCheckBox* chkPermanecer_ = nullptr;
};

/// Links of a development project (ESTR_TT_D).
class TfEstruturaProcessosD : public TfEstruturaProcessos {
    Q_OBJECT
public:
    explicit TfEstruturaProcessosD(QWidget* pai = nullptr);
};

/// Links of an enhancement project (ESTR_TT_M).
class TfEstruturaProcessosM : public TfEstruturaProcessos {
    Q_OBJECT
public:
    explicit TfEstruturaProcessosM(QWidget* pai = nullptr);
};
