/*
 * Registers development environments on top of the generic registration form, adding a
 * productivity derived from the effort. The constructor binds the window to the shared data set
 * qryAmbiente and declares its fields; the base class is then asked to save and delete.
 * Productivity is read-only and follows the effort while the user types, and Salvar derives it
 * once more before storing the record.
 */
#include "TfAmbienteRegistrar.h"

#include "CamposNumericos.h"
#include "ConjuntosCompartilhados.h"
#include "Dialogos.h"
#include "ModeloCusto.h"
#include "Utilitarios.h"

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
    using C = CampoCadastro;
    DeclararCampos({
        C{"edtCodigo", QStringLiteral("CO_AMBIENTE"), QStringLiteral("Código"), CampoCadastro::Obrigatorio}
            .guardarEm(edtCodigo_),
        C{"edtDescricao", QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), CampoCadastro::Obrigatorio}
            .guardarEm(edtDescricao_),
        C{"edtEsforco", QStringLiteral("ESFORCO"), QStringLiteral("Esforço (h/pf)"), CampoCadastro::Obrigatorio}
            .guardarEm(edtEsforco_),
        C{"edtProdutividade", QStringLiteral("PRODUTIVIDADE"), QStringLiteral("Produtividade (pf/h)"),
          CampoCadastro::SomenteLeitura}.guardarEm(edtProdutividade_),
        C{"edtLinhas", QStringLiteral("SLOC"), QStringLiteral("KSLOC/PF (Backfiring)")}.guardarEm(edtLinhas_),
    });
    // Comes after DeclararCampos, because guardarEm is what fills the field pointers used here and
    // in the connections below.
    DefinirCampoChave(edtCodigo_, edtDescricao_);
    // textEdited fires on typing only, not on setText, so filling the fields from a record does
    // not trigger the derivation.
    connect(edtEsforco_, &QLineEdit::textEdited, this, &TfAmbienteRegistrar::derivarProdutividade);
    connect(edtLinhas_, &QLineEdit::textEdited, this, &TfAmbienteRegistrar::derivarProdutividade);
}

// Updates both the record's field and the text on screen from one computed string, so the two
// agree. Outside editing it does nothing, leaving a record that is only being viewed unchanged.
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
    // The checks run left to right and stop at the first failure, so missing required fields are
    // dealt with before malformed numbers.
    if (!EmEdicao() || CamposObrigatoriosVazios(PaginaCadastro())
        || CampoNumericoRecusado(this, {{edtEsforco_, QStringLiteral("Esforço (h/pf)")},
                                        {edtLinhas_, QStringLiteral("KSLOC/PF (Backfiring)")}}))
        return;
    // Covers an effort that was set without typing, for which textEdited did not fire.
    derivarProdutividade();
    SalvarRegistro();
}

void TfAmbienteRegistrar::Eliminar()
{
    // Nothing is deleted in the middle of an edit or when no record is shown, which a blank code
    // indicates.
    if (EmEdicao() || edtCodigo_->text().trimmed().isEmpty())
        return;
    if (Confirmar(PerguntaEliminar, QStringLiteral("Yes"), this))
        ExcluirRegistro();
}

