#pragma once
// "Selecionar Função Tipo Dados" and "Selecionar Função Tipo Transação": the
// modal look-ups of a function of the current project, in the development and
// enhancement variants (used by the process structure).

#include "TfFuncaoRegistrar.h"
#include "TfPadraoPesquisa.h"

class QCheckBox;

class TfFuncaoPesquisar : public TfPadraoPesquisa {
    Q_OBJECT
public:
    explicit TfFuncaoPesquisar(const VarianteFuncao& variante, QWidget* pai = nullptr);

    const VarianteFuncao& Variante() const { return variante_; }
    /// The current project's rows (only the enhancements while that box is ticked) become the initial filter.
    void AtivarBase() override;
    /// The identifier of the current row; 0 when the list is empty.
    int FuncaoEscolhida() const;
    /// "Exibir somente as melhorias" (not remembered); nullptr in the development variant.
    QCheckBox* CaixaSomenteMelhorias() const { return chkSomenteMelhorias_; }

private:
    void aoMarcarSomenteMelhorias();

    VarianteFuncao variante_;
    QCheckBox* chkSomenteMelhorias_ = nullptr;
};

/// Data functions of a development project.
class TfFunTipoDadosDPesquisar : public TfFuncaoPesquisar {
    Q_OBJECT
public:
    explicit TfFunTipoDadosDPesquisar(QWidget* pai = nullptr);
};

/// Data functions of an enhancement project.
class TfFunTipoDadosMPesquisar : public TfFuncaoPesquisar {
    Q_OBJECT
public:
    explicit TfFunTipoDadosMPesquisar(QWidget* pai = nullptr);
};

/// Transactional functions of a development project.
class TfFunTipoTransacaoDPesquisar : public TfFuncaoPesquisar {
    Q_OBJECT
public:
    explicit TfFunTipoTransacaoDPesquisar(QWidget* pai = nullptr);
};

/// Transactional functions of an enhancement project.
class TfFunTipoTransacaoMPesquisar : public TfFuncaoPesquisar {
    Q_OBJECT
public:
    explicit TfFunTipoTransacaoMPesquisar(QWidget* pai = nullptr);
};

/// Shows the look-up of the variant modally; true with the chosen identifier when the user confirmed a row.
bool SelecionarFuncao(QWidget* pai, const VarianteFuncao& variante, int& id);
