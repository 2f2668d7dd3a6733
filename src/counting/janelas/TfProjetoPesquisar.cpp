/*
 * Runs the project look-up over the shared project row set and hands the chosen row back as a
 * Projeto. The check box decides whether finalized projects are listed; its state is read from the
 * settings file on opening and written back at each click. SelecionarProjeto() wraps the whole
 * exchange for callers.
 */
#include "TfProjetoPesquisar.h"

#include "ConjuntosCompartilhados.h"
#include "Global.h"
#include "Ini.h"
#include "ModuloDados.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QVBoxLayout>

TfProjetoPesquisar::TfProjetoPesquisar(QWidget* pai) : TfPadraoPesquisa(QStringLiteral("fProjetoPesquisar"), pai)
{
    DefinirConsulta(*ConjuntoCompartilhado(QStringLiteral("qryProjeto")));
    chkPendentes_ = new QCheckBox(QStringLiteral("Exibir somente não finalizados"), PaginaLista());
    chkPendentes_->setObjectName(QStringLiteral("chkPendentes"));
    PaginaLista()->layout()->addWidget(chkPendentes_);
    const bool pendentes = LerIni(uGlobal.ArquivoIni, QStringLiteral("Preferences"), chavePendentes(), QStringLiteral("0"))
        == QLatin1String("1");
    chkPendentes_->setChecked(pendentes);
    // CondicaoPendentes starts with "and", so it can only follow CondicaoLista, which supplies the
    // "where".
    DefinirFiltro(CondicaoLista + (pendentes ? CondicaoPendentes : QString()));
    // clicked is not emitted by setChecked(), so restoring the state in code neither writes the
    // settings nor runs the query.
    connect(chkPendentes_, &QCheckBox::clicked, this, &TfProjetoPesquisar::aoMarcarPendentes);
    setWindowTitle(QStringLiteral("Selecionar Projeto"));
}

QString TfProjetoPesquisar::chavePendentes() { return QStringLiteral("Pendentes") + QStringLiteral("fProjetoPesquisar"); }

void TfProjetoPesquisar::aoMarcarPendentes(bool marcado)
{
    GravarIni(uGlobal.ArquivoIni, QStringLiteral("Preferences"), chavePendentes(),
              marcado ? QStringLiteral("1") : QStringLiteral("0"));
    DefinirFiltro(CondicaoLista + (marcado ? CondicaoPendentes : QString()));
    AtivarBase();
    CaixaPesquisa()->clear();
    ExecutarConsulta();
}

// Null columns become empty strings. The result is also false when the row has no application
// code, and by then the other fields of p are already filled.
bool TfProjetoPesquisar::ProjetoEscolhido(Projeto& p) const
{
    if (LinhaAtual() < 0)
        return false;
    const auto texto = [this](const char* coluna) {
        const QVariant v = ValorEscolhido(QLatin1String(coluna));
        return v.isNull() ? QString() : v.toString();
    };
    p.aplicativo = texto("CO_APLICATIVO");
    p.projeto = texto("CO_PROJETO");
    p.titulo = texto("TITULO");
    p.categoria = texto("CATEGORIA");
    p.criacao = LerDataColuna(ValorEscolhido(QStringLiteral("DT_CRIACAO")));
    p.finalizacao = LerDataColuna(ValorEscolhido(QStringLiteral("DT_FINALIZACAO")));
    p.situacao = texto("SITUACAO");
    return !p.aplicativo.isEmpty();
}

bool SelecionarProjeto(QWidget* pai, Projeto& escolhido)
{
    TfProjetoPesquisar pesquisa(pai);
    // The row is read only after a confirmed look-up; otherwise the caller's project stays
    // untouched.
    return pesquisa.Executar() == TfPadraoPesquisa::Confirmado && pesquisa.ProjetoEscolhido(escolhido);
}
