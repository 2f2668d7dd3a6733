#pragma once
// "Funções Tipo Dados" and "Funções Tipo Transação": one registration window
// for the data and transactional functions of the current project, in its
// development and enhancement variants. The rules (guards, identifiers,
// rating, enhancement kinds, "Dados Originais") are those of ServicoFuncoes.

#include "RegrasContagem.h"
#include "ServicoFuncoes.h"
#include "TfPadraoCadastro.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

/// What sets one variant apart: the kind of function and the project category.
struct VarianteFuncao {
    NaturezaFuncao natureza = NaturezaFuncao::Dados;
    bool melhoria = false;

    QString categoria() const { return melhoria ? Codigos::Melhoria : Codigos::Desenvolvimento; }
    /// "fFuncaoTipoDadosDRegistrar" and its three siblings.
    QString nomeJanela() const;
    /// "Funções Tipo Dados" or "Funções Tipo Transação".
    QString titulo() const;
    /// The shared dataset of the variant's table ("qryFunTDd", ...).
    QString conjunto() const;
    /// FUN_TD_D, FUN_TD_M, FUN_TT_D or FUN_TT_M.
    const QString& tabela() const;
};

class TfFuncaoRegistrar : public TfPadraoCadastro {
    Q_OBJECT
public:
    static inline const QString PerguntaEliminar = QStringLiteral("Eliminar o registro e todos os dados relacionados?");
    static inline const QString CondicaoLista = QStringLiteral(" where CO_APLICATIVO is not null ");
    static inline const QString CondicaoMelhorias = QStringLiteral(" and MELHORIA is not null ");

    explicit TfFuncaoRegistrar(const VarianteFuncao& variante, QWidget* pai = nullptr);

    const VarianteFuncao& Variante() const { return variante_; }

    void Incluir() override;
    void Alterar() override;
    void Eliminar() override;
    void Salvar() override;
    /// The filter of the current project's rows (only the enhancements while that box is ticked) becomes initial.
    void AtivarBase() override;

    /// "Dados Originais": the baseline's description, counts and complexity, with the kind emptied.
    void RestaurarDadosOriginais();
    /// Lists the current project's rows again (not while a row is edited), staying on the same function.
    void RecarregarLista();

    QCheckBox* CaixaPermanecer() const { return chkPermanecer_; }
    /// "Exibir somente as melhorias"; nullptr in the development variant.
    QCheckBox* CaixaSomenteMelhorias() const { return chkSomenteMelhorias_; }
    /// "Dados Originais"; nullptr in the development variant.
    QPushButton* BotaoDadosOriginais() const { return btnDadosOriginais_; }

protected:
    void showEvent(QShowEvent* e) override;
    DefinicaoPlanilha DescreverPlanilha() const override;

private:
    void criarCampos();
    void criarOpcoesLista();
    /// Shows the refusal of a suspended or finalized project; false when refused.
    bool projetoEditavel();
    /// Include with the type given (the first type when empty).
    void iniciarInclusao(const QString& tipo);
    void mostrarFuncao(const Funcao& funcao);
    /// The function of a listed row (the row being edited shows its edit buffer).
    Funcao funcaoDaLinha(int linha) const;
    /// The function of a listed row as last read from the store.
    Funcao funcaoLida(int linha) const;
    /// The function being edited, with what is typed in the edit controls.
    Funcao funcaoEditada() const;
    void selecionarFuncao(int id);
    void aoMarcarSomenteMelhorias(bool marcado);
    QString chaveSomenteMelhorias() const;

    VarianteFuncao variante_;
    const TabelasFuncao& tabelas_;
    QLineEdit* edtIdentificador_ = nullptr;
    QComboBox* cbxFuncao_ = nullptr;
    QLineEdit* edtDescricao_ = nullptr;
    QCheckBox* chkPermanecer_ = nullptr;
    QCheckBox* chkSomenteMelhorias_ = nullptr;
    QPushButton* btnDadosOriginais_ = nullptr;
    bool ativacaoConectada_ = false;
};

/// Data functions of a development project (FUN_TD_D).
class TfFuncaoTipoDadosDRegistrar : public TfFuncaoRegistrar {
    Q_OBJECT
public:
    explicit TfFuncaoTipoDadosDRegistrar(QWidget* pai = nullptr);
};

/// Data functions of an enhancement project (FUN_TD_M).
class TfFuncaoTipoDadosMRegistrar : public TfFuncaoRegistrar {
    Q_OBJECT
public:
    explicit TfFuncaoTipoDadosMRegistrar(QWidget* pai = nullptr);
};

/// Transactional functions of a development project (FUN_TT_D).
class TfFuncaoTipoTransacaoDRegistrar : public TfFuncaoRegistrar {
    Q_OBJECT
public:
    explicit TfFuncaoTipoTransacaoDRegistrar(QWidget* pai = nullptr);
};

/// Transactional functions of an enhancement project (FUN_TT_M).
class TfFuncaoTipoTransacaoMRegistrar : public TfFuncaoRegistrar {
    Q_OBJECT
public:
    explicit TfFuncaoTipoTransacaoMRegistrar(QWidget* pai = nullptr);
};
