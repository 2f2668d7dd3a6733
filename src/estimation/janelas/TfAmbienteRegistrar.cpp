#include "TfAmbienteRegistrar.h"

#include "ConjuntosCompartilhados.h"
#include "Dialogos.h"
#include "ModeloCusto.h"
#include "Utilitarios.h"

#include <QFormLayout>
#include <QLineEdit>

namespace {
const QString PerguntaEliminar = QStringLiteral("Eliminar o registro e todos os dados relacionados?");
}

TfAmbienteRegistrar::TfAmbienteRegistrar(QWidget* pai) : TfPadraoCadastro(QStringLiteral("fAmbienteRegistrar"), pai)
{
    DefinirConsulta(*ConjuntoCompartilhado(QStringLiteral("qryAmbiente")));
    DefinirFiltro(QStringLiteral(" where CO_AMBIENTE is not null "));
    Conjunto()->definirTitulo(QStringLiteral("SLOC"), QStringLiteral("KSLOC"));
    setWindowTitle(QStringLiteral("Registrar Ambiente"));
    DefinirTopicoAjuda(50);
    const auto caixa = [this](const char* nome) {
        auto* e = new QLineEdit(AreaCadastro());
        e->setObjectName(QLatin1String(nome));
        return e;
    };
    edtCodigo_ = caixa("edtCodigo");
    edtDescricao_ = caixa("edtDescricao");
    edtEsforco_ = caixa("edtEsforco");
    edtProdutividade_ = caixa("edtProdutividade");
    edtLinhas_ = caixa("edtLinhas");
    auto* form = new QFormLayout(AreaCadastro());
    form->addRow(QStringLiteral("Código"), edtCodigo_);
    form->addRow(QStringLiteral("Descrição"), edtDescricao_);
    form->addRow(QStringLiteral("Esforço (h/pf)"), edtEsforco_);
    form->addRow(QStringLiteral("Produtividade (pf/h)"), edtProdutividade_);
    form->addRow(QStringLiteral("KSLOC/PF (Backfiring)"), edtLinhas_);
    VincularCampo(edtCodigo_, QStringLiteral("CO_AMBIENTE"), true);
    VincularCampo(edtDescricao_, QStringLiteral("DESCRICAO"), true);
    VincularCampo(edtEsforco_, QStringLiteral("ESFORCO"), true);
    VincularCampo(edtProdutividade_, QStringLiteral("PRODUTIVIDADE"), false, true);
    VincularCampo(edtLinhas_, QStringLiteral("SLOC"));
    DefinirCampoChave(edtCodigo_, edtDescricao_);
    connect(edtEsforco_, &QLineEdit::textEdited, this, &TfAmbienteRegistrar::derivarProdutividade);
    connect(edtLinhas_, &QLineEdit::textEdited, this, &TfAmbienteRegistrar::derivarProdutividade);
}

void TfAmbienteRegistrar::derivarProdutividade()
{
    if (!EmEdicao())
        return;
    const QString produtividade = ProdutividadeAmbiente(edtEsforco_->text());
    DefinirValorCampo(QStringLiteral("PRODUTIVIDADE"), LerNumeroTolerante(produtividade));
    edtProdutividade_->setText(produtividade);
}



void TfAmbienteRegistrar::Salvar()
{
    if (!EmEdicao() || CamposObrigatoriosVazios(PaginaCadastro()))
        return;
    derivarProdutividade();
    SalvarRegistro();
}

void TfAmbienteRegistrar::Eliminar()
{
    if (EmEdicao() || edtCodigo_->text().trimmed().isEmpty())
        return;
    if (Confirmar(PerguntaEliminar, QStringLiteral("Yes"), this))
        ExcluirRegistro();
}

