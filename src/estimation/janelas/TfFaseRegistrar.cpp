/*
 * Lets the user insert, change and delete phases, with TfPadraoCadastro supplying the record
 * handling. The constructor binds the window to the shared query, declares the two required fields
 * and, when a database is present, has the standard phases ensured. Saving and deleting first
 * check the editing state here and then hand the record to the base class.
 */
#include "TfFaseRegistrar.h"

#include "ConjuntosCompartilhados.h"
#include "Dialogos.h"
#include "ErrosBanco.h"
#include "FasesCustos.h"

#include <QLineEdit>

TfFaseRegistrar::TfFaseRegistrar(QWidget* pai) : TfPadraoCadastro(QStringLiteral("fFaseRegistrar"), pai)
{
    DefinirConsulta(*ConjuntoCompartilhado(QStringLiteral("qryFase")));
    DefinirFiltro(QStringLiteral(" where NU_FASE is not null "));
    setWindowTitle(QStringLiteral("Registrar Fase"));
    DefinirTopicoAjuda(40);
    using C = CampoCadastro;
    DeclararCampos({
        C{"edtNumero", QStringLiteral("NU_FASE"), QStringLiteral("Número"), CampoCadastro::Obrigatorio}
            .guardarEm(edtNumero_),
        C{"edtDescricao", QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), CampoCadastro::Obrigatorio}
            .guardarEm(edtDescricao_),
    });
    DefinirCampoChave(edtNumero_, edtDescricao_);
    if (BaseDados()) {
        try {
            GarantirFasesPadrao(*BaseDados());
        } catch (const ErroBanco& erro) {
            TraduzirErroBanco(erro);
        }
    }
}



void TfFaseRegistrar::Salvar()
{
    if (!EmEdicao() || CamposObrigatoriosVazios(PaginaCadastro()))
        return;
    SalvarRegistro();
}

void TfFaseRegistrar::Eliminar()
{
    bool ok = false;
    const int numero = edtNumero_->text().trimmed().toInt(&ok);
    if (EmEdicao() || !ok)
        return;
    // The bound is inclusive: the number UltimaFasePadrao itself is still refused, the next one
    // reaches the question, and zero or negative numbers are refused too.
    if (numero <= UltimaFasePadrao) {
        MensagemAviso(MensagemFasePadrao, this);
        return;
    }
    if (Confirmar(QStringLiteral("Eliminar o registro e todos os dados relacionados?"), QStringLiteral("Yes"), this))
        ExcluirRegistro();
}

