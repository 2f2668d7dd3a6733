/*
 * Maintains the parameters and removes one together with the items that use it. The constructor
 * ties the form to the shared query and names the id as key field; the shown id then decides
 * whether a record can be changed. Saving runs the required-field check before the numeric one,
 * and both must pass before the base class writes the record.
 */
#include "TfParametrosRegistrar.h"

#include "CamposNumericos.h"
#include "ConjuntosCompartilhados.h"
#include "Dialogos.h"
#include "ErrosBanco.h"
#include "FasesCustos.h"

#include <QComboBox>
#include <QLineEdit>

const QStringList& TfParametrosRegistrar::BasesCalculo()
{
    // Built once, on the first call, and shared by reference afterwards.
    static const QStringList b{"Campo", "Dado", "Elemento", "Funcionalidade", "Item", "Hora", "Mensagem", "Tabela", "Tela"};
    return b;
}

TfParametrosRegistrar::TfParametrosRegistrar(QWidget* pai) : TfPadraoCadastro(QStringLiteral("fParametrosRegistrar"), pai)
{
    DefinirConsulta(*ConjuntoCompartilhado(QStringLiteral("qryParametros")));
    DefinirFiltro(QStringLiteral(" where ID_PARAMETRO is not null "));
    setWindowTitle(QStringLiteral("Registrar Parâmetros"));
    DefinirTopicoAjuda(75);
    using C = CampoCadastro;
    DeclararCampos({
        C{"edtId", QStringLiteral("ID_PARAMETRO"), QStringLiteral("ID"), CampoCadastro::Obrigatorio}.guardarEm(edtId_),
        C{"edtTitulo", QStringLiteral("TITULO"), QStringLiteral("Título"), CampoCadastro::Obrigatorio}
            .guardarEm(edtTitulo_),
        {"edtDescricao", QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), CampoCadastro::Obrigatorio},
        C{"cbxBaseCalculo", QStringLiteral("BASE_CALCULO"), QStringLiteral("Base de Cálculo"),
          CampoCadastro::Obrigatorio, BasesCalculo()}
            .guardarEm(cbxBaseCalculo_),
        C{"edtPontos", QStringLiteral("QT_PONTOS_FUNCAO"), QStringLiteral("Qt. Pontos de Função"),
          CampoCadastro::Obrigatorio}
            .guardarEm(edtPontos_),
    });
    // Tab goes from the description to the points and then to the base.
    setTabOrder(edtPontos_, cbxBaseCalculo_);
    // edtId_ has no value until DeclararCampos has filled it, so the key field is named
    // afterwards.
    DefinirCampoChave(edtId_, edtTitulo_);
    if (BaseDados()) {
        try {
            GarantirFasesPadrao(*BaseDados());
        } catch (const ErroBanco& erro) {
            TraduzirErroBanco(erro);
        }
    }
}

// Gives 0 for a blank or non-numeric id: "12" yields 12, "abc" yields 0. Alterar relies on this to
// refuse when there is no usable id.
int TfParametrosRegistrar::idMostrado() const
{
    bool ok = false;
    const int id = edtId_->text().trimmed().toInt(&ok);
    return ok ? id : 0;
}


void TfParametrosRegistrar::Alterar()
{
    if (idMostrado() != 0)
        TfPadraoCadastro::Alterar();
}

void TfParametrosRegistrar::Salvar()
{
    if (!EmEdicao() || CamposObrigatoriosVazios(PaginaCadastro())
        || CampoNumericoRecusado(this, {{edtPontos_, QStringLiteral("Qt. Pontos de Função")}}))
        return;
    SalvarRegistro();
}

void TfParametrosRegistrar::Eliminar()
{
    const int id = idMostrado();
    if (EmEdicao() || edtId_->text().trimmed().isEmpty() || !BaseDados())
        return;
    if (!Confirmar(QStringLiteral("Eliminar o registro e todos os dados relacionados?"), QStringLiteral("Yes"), this))
        return;
    // Every project's items of the parameter go in the same transaction as the parameter.
    TfdmApf& dm = *BaseDados();
    // The lambda holds id and dm by reference, so it may run only while this method is active.
    ExcluirRegistro([&] { EliminarItensParametro(dm, id); });
}

