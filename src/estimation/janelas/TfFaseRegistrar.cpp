#include "TfFaseRegistrar.h"

#include "ConjuntosCompartilhados.h"
#include "Dialogos.h"
#include "ErrosBanco.h"
#include "FasesCustos.h"

#include <QFormLayout>
#include <QLineEdit>

TfFaseRegistrar::TfFaseRegistrar(QWidget* pai) : TfPadraoCadastro(QStringLiteral("fFaseRegistrar"), pai)
{
    DefinirConsulta(*ConjuntoCompartilhado(QStringLiteral("qryFase")));
    DefinirFiltro(QStringLiteral(" where NU_FASE is not null "));
    setWindowTitle(QStringLiteral("Registrar Fase"));
    DefinirTopicoAjuda(40);
    edtNumero_ = new QLineEdit(AreaCadastro());
    edtNumero_->setObjectName(QStringLiteral("edtNumero"));
    edtDescricao_ = new QLineEdit(AreaCadastro());
    edtDescricao_->setObjectName(QStringLiteral("edtDescricao"));
    auto* form = new QFormLayout(AreaCadastro());
    form->addRow(QStringLiteral("Número"), edtNumero_);
    form->addRow(QStringLiteral("Descrição"), edtDescricao_);
    VincularCampo(edtNumero_, QStringLiteral("NU_FASE"), true);
    VincularCampo(edtDescricao_, QStringLiteral("DESCRICAO"), true);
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
    if (numero <= UltimaFasePadrao) {
        MensagemAviso(MensagemFasePadrao, this);
        return;
    }
    if (Confirmar(QStringLiteral("Eliminar o registro e todos os dados relacionados?"), QStringLiteral("Yes"), this))
        ExcluirRegistro();
}

