/*
 * Maintains the resources with their daily workload and hourly cost, and removes one together with
 * its team rows in every project. Saving needs edit mode, the required fields filled and the
 * numeric fields accepted, in that order, before the base class writes the record. Deleting reads
 * the shown code, asks for confirmation and leaves the deletion to the base class, with the team
 * rows as an extra step.
 */
#include "TfRecursoRegistrar.h"

#include "CamposNumericos.h"
#include "CicloVida.h"
#include "ConjuntosCompartilhados.h"
#include "Dialogos.h"

#include <QLineEdit>

namespace {
const QString PerguntaEliminar = QStringLiteral("Eliminar o registro e todos os dados relacionados?");
}

TfRecursoRegistrar::TfRecursoRegistrar(QWidget* pai) : TfPadraoCadastro(QStringLiteral("fRecursoRegistrar"), pai)
{
    DefinirConsulta(*ConjuntoCompartilhado(QStringLiteral("qryRecurso")));
    DefinirFiltro(QStringLiteral(" where CO_RECURSO is not null "));
    setWindowTitle(QStringLiteral("Registrar Recurso"));
    DefinirTopicoAjuda(60);
    using C = CampoCadastro;
    DeclararCampos({
        C{"edtCodigo", QStringLiteral("CO_RECURSO"), QStringLiteral("Código"), CampoCadastro::Obrigatorio}
            .guardarEm(edtCodigo_),
        C{"edtDescricao", QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), CampoCadastro::Obrigatorio}
            .guardarEm(edtDescricao_),
        C{"edtCargaHoraria", QStringLiteral("CARGA_HORARIA"), QStringLiteral("Carga Horária/Dia"),
          CampoCadastro::Obrigatorio}
            .guardarEm(edtCargaHoraria_),
        C{"edtCustoHora", QStringLiteral("CUSTO_HORA"), QStringLiteral("Custo/Hora")}.guardarEm(edtCustoHora_),
    });
    DefinirCampoChave(edtCodigo_, edtDescricao_);
}



void TfRecursoRegistrar::Salvar()
{
    // The hourly cost is not a required field, yet it still goes through the numeric check.
    if (!EmEdicao() || CamposObrigatoriosVazios(PaginaCadastro())
        || CampoNumericoRecusado(this, {{edtCargaHoraria_, QStringLiteral("Carga Horária/Dia")},
                                        {edtCustoHora_, QStringLiteral("Custo/Hora")}}))
        return;
    SalvarRegistro();
}

void TfRecursoRegistrar::Eliminar()
{
    bool ok = false;
    const int codigo = edtCodigo_->text().trimmed().toInt(&ok);
    // A blank or non-numeric code stops here, before the question, and the database is tested
    // because it is dereferenced below.
    if (EmEdicao() || !ok || !BaseDados())
        return;
    if (!Confirmar(PerguntaEliminar, QStringLiteral("Yes"), this))
        return;
    // The team rows of every project go first, in the same transaction as the resource.
    TfdmApf& dm = *BaseDados();
    ExcluirRegistro([&] { EliminarEquipeRecurso(dm, codigo); });
}

