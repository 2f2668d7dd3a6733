#include "TfParametrosRegistrar.h"

#include "CamposNumericos.h"
#include "ConjuntosCompartilhados.h"
#include "Dialogos.h"
#include "ErrosBanco.h"
#include "FasesCustos.h"

#include <QLineEdit>

const QStringList& TfParametrosRegistrar::BasesCalculo()
{
    static const QStringList b{"Campo", "Dado", "Elemento", "Funcionalidade", "Item", "Hora", "Mensagem", "Tabela", "Tela"};
    return b;
}

TfParametrosRegistrar::TfParametrosRegistrar(QWidget* pai) : TfPadraoCadastro(QStringLiteral("fParametrosRegistrar"), pai)
{
    DefinirConsulta(*ConjuntoCompartilhado(QStringLiteral("qryParametros")));
    DefinirFiltro(QStringLiteral(" where ID_PARAMETRO is not null "));
    setWindowTitle(QStringLiteral("Registrar Parâmetros"));
    DefinirTopicoAjuda(75);
    DeclararCampos({
        {"edtId", QStringLiteral("ID_PARAMETRO"), QStringLiteral("ID"), CampoCadastro::Obrigatorio},
        {"edtTitulo", QStringLiteral("TITULO"), QStringLiteral("Título"), CampoCadastro::Obrigatorio},
        {"edtDescricao", QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), CampoCadastro::Obrigatorio},
        {"cbxBaseCalculo", QStringLiteral("BASE_CALCULO"), QStringLiteral("Base de Cálculo"), CampoCadastro::Obrigatorio,
         BasesCalculo()},
        {"edtPontos", QStringLiteral("QT_PONTOS_FUNCAO"), QStringLiteral("Qt. Pontos de Função"),
         CampoCadastro::Obrigatorio},
    });
    edtId_ = Campo<QLineEdit>("edtId");
    edtTitulo_ = Campo<QLineEdit>("edtTitulo");
    // Tab goes from the description to the points and then to the base.
    setTabOrder(Campo<QLineEdit>("edtPontos"), Campo<QWidget>("cbxBaseCalculo"));
    DefinirCampoChave(edtId_, edtTitulo_);
    if (BaseDados()) {
        try {
            GarantirFasesPadrao(*BaseDados());
        } catch (const ErroBanco& erro) {
            TraduzirErroBanco(erro);
        }
    }
}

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
        || CampoNumericoRecusado(this, {{Campo<QLineEdit>("edtPontos"), QStringLiteral("Qt. Pontos de Função")}}))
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
    ExcluirRegistro([&] { EliminarItensParametro(dm, id); });
}

