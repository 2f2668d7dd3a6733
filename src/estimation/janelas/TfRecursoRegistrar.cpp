#include "TfRecursoRegistrar.h"

#include "CicloVida.h"
#include "ConjuntosCompartilhados.h"
#include "Dialogos.h"

#include <QFormLayout>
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
    const auto caixa = [this](const char* nome) {
        auto* e = new QLineEdit(AreaCadastro());
        e->setObjectName(QLatin1String(nome));
        return e;
    };
    edtCodigo_ = caixa("edtCodigo");
    edtDescricao_ = caixa("edtDescricao");
    QLineEdit* carga = caixa("edtCargaHoraria");
    QLineEdit* custo = caixa("edtCustoHora");
    auto* form = new QFormLayout(AreaCadastro());
    form->addRow(QStringLiteral("Código"), edtCodigo_);
    form->addRow(QStringLiteral("Descrição"), edtDescricao_);
    form->addRow(QStringLiteral("Carga Horária/Dia"), carga);
    form->addRow(QStringLiteral("Custo/Hora"), custo);
    VincularCampo(edtCodigo_, QStringLiteral("CO_RECURSO"), true);
    VincularCampo(edtDescricao_, QStringLiteral("DESCRICAO"), true);
    VincularCampo(carga, QStringLiteral("CARGA_HORARIA"), true);
    VincularCampo(custo, QStringLiteral("CUSTO_HORA"));
    DefinirCampoChave(edtCodigo_, edtDescricao_);
}



void TfRecursoRegistrar::Salvar()
{
    if (!EmEdicao() || CamposObrigatoriosVazios(PaginaCadastro()))
        return;
    SalvarRegistro();
}

void TfRecursoRegistrar::Eliminar()
{
    bool ok = false;
    const int codigo = edtCodigo_->text().trimmed().toInt(&ok);
    if (EmEdicao() || !ok || !BaseDados())
        return;
    if (!Confirmar(PerguntaEliminar, QStringLiteral("Yes"), this))
        return;
    // The team rows of every project go first, in the same transaction as the resource.
    TfdmApf& dm = *BaseDados();
    ExcluirRegistro([&] { EliminarEquipeRecurso(dm, codigo); });
}

