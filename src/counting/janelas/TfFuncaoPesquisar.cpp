/*
 * Offers a modal list of the current project's data or transactional functions and returns the
 * identifier of the chosen one. A VarianteFuncao determines the window name, table, columns and
 * title, so the four subclasses merely fix its two values. SelecionarFuncao is the entry point for
 * callers: it builds the window, runs it and reads the choice while the window still exists.
 */
#include "TfFuncaoPesquisar.h"

#include "ConjuntosCompartilhados.h"
#include "FiltroProjetoAtual.h"
#include "Global.h"

#include <QCheckBox>
#include <QLayout>
#include <QLineEdit>

namespace {

// Data functions of an enhancement give "fFunTipoDadosMPesquisar"; transactional ones of a
// development project give "fFunTipoTransacaoDPesquisar".
QString nomeJanela(const VarianteFuncao& v)
{
    return QStringLiteral("fFunTipo%1%2Pesquisar")
        .arg(v.natureza == NaturezaFuncao::Dados ? QStringLiteral("Dados") : QStringLiteral("Transacao"),
             v.melhoria ? QStringLiteral("M") : QStringLiteral("D"));
}

// The look-up's own query: identifier, (baseline project,) type, description (, kind).
DefinicaoConjunto consulta(const VarianteFuncao& v)
{
    const QString& tabela = v.tabela();
    // The %1 left in this text is the identifier column, which differs by kind of function. It is
    // filled in before the whole list is placed into the select statement below.
    const QString colunas = v.melhoria ? QStringLiteral("%1, CO_PROJETO_D, FUNCAO, DESCRICAO, MELHORIA")
                                       : QStringLiteral("%1, FUNCAO, DESCRICAO");
    return {QStringLiteral("qryPesquisa") + tabela,
            QStringLiteral(" select %1 from %2 ").arg(colunas.arg(TabelasDaNatureza(v.natureza).colunaId), tabela),
            {tabela},
            AtualizacaoTabela::DaTabela(tabela)};
}

} // namespace

TfFuncaoPesquisar::TfFuncaoPesquisar(const VarianteFuncao& variante, QWidget* pai)
    : TfPadraoPesquisa(nomeJanela(variante), pai), variante_(variante)
{
    const DefinicaoConjunto c = consulta(variante_);
    DefinirSelecao(c.selecao);
    DefinirConsulta(c);
    if (variante_.melhoria) {
        chkSomenteMelhorias_ = new QCheckBox(QStringLiteral("Exibir somente as melhorias"), PaginaLista());
        chkSomenteMelhorias_->setObjectName(QStringLiteral("chkSomenteMelhorias"));
        PaginaLista()->layout()->addWidget(chkSomenteMelhorias_);
        // The clicked signal comes from user action only, so setting the box from code doesn't run
        // the query.
        connect(chkSomenteMelhorias_, &QCheckBox::clicked, this, &TfFuncaoPesquisar::aoMarcarSomenteMelhorias);
    }
    setWindowTitle(variante_.natureza == NaturezaFuncao::Dados ? QStringLiteral("Selecionar Função Tipo Dados")
                                                               : QStringLiteral("Selecionar Função Tipo Transação"));
}

void TfFuncaoPesquisar::AtivarBase()
{
    // The box doesn't exist in the development variant, so the pointer is tested before its state.
    const bool somenteMelhorias = chkSomenteMelhorias_ && chkSomenteMelhorias_->isChecked();
    RestringirAoProjeto(Filtro(),
                        TfFuncaoRegistrar::CondicaoLista
                            + (somenteMelhorias ? TfFuncaoRegistrar::CondicaoMelhorias : QString()),
                        uGlobal.AplicacaoAtual, uGlobal.ProjetoAtual);
    TfPadraoPesquisa::AtivarBase();
}

void TfFuncaoPesquisar::aoMarcarSomenteMelhorias()
{
    // The filter is rebuilt first, then the search text typed against the old list is dropped, and
    // only then does the query run.
    AtivarBase();
    CaixaPesquisa()->clear();
    ExecutarConsulta();
}

int TfFuncaoPesquisar::FuncaoEscolhida() const
{
    return ValorEscolhido(TabelasDaNatureza(variante_.natureza).colunaId).toInt();
}

TfFunTipoDadosDPesquisar::TfFunTipoDadosDPesquisar(QWidget* pai) : TfFuncaoPesquisar({NaturezaFuncao::Dados, false}, pai) {}

TfFunTipoDadosMPesquisar::TfFunTipoDadosMPesquisar(QWidget* pai) : TfFuncaoPesquisar({NaturezaFuncao::Dados, true}, pai) {}

TfFunTipoTransacaoDPesquisar::TfFunTipoTransacaoDPesquisar(QWidget* pai)
    : TfFuncaoPesquisar({NaturezaFuncao::Transacao, false}, pai)
{
}

TfFunTipoTransacaoMPesquisar::TfFunTipoTransacaoMPesquisar(QWidget* pai)
    : TfFuncaoPesquisar({NaturezaFuncao::Transacao, true}, pai)
{
}

bool SelecionarFuncao(QWidget* pai, const VarianteFuncao& variante, int& id)
{
    TfFuncaoPesquisar pesquisa(variante, pai);
    // On cancel id keeps the caller's value. Confirming with an empty list sets it to 0 and also
    // returns false, so id is meaningful only when the result is true.
    if (pesquisa.Executar() != TfPadraoPesquisa::Confirmado)
        return false;
    id = pesquisa.FuncaoEscolhida();
    return id != 0;
}
