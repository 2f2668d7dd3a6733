#include "TfParametrosRegistrar.h"

#include "ConjuntosCompartilhados.h"
#include "Dialogos.h"
#include "ErrosBanco.h"
#include "FasesCustos.h"

#include <QComboBox>
#include <QFormLayout>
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
    const auto caixa = [this](const char* nome) {
        auto* e = new QLineEdit(AreaCadastro());
        e->setObjectName(QLatin1String(nome));
        return e;
    };
    edtId_ = caixa("edtId");
    edtTitulo_ = caixa("edtTitulo");
    QLineEdit* descricao = caixa("edtDescricao");
    QLineEdit* pontos = caixa("edtPontos");
    auto* base = new QComboBox(AreaCadastro());
    base->setObjectName(QStringLiteral("cbxBaseCalculo"));
    base->addItems(BasesCalculo());
    base->setCurrentIndex(-1);
    auto* form = new QFormLayout(AreaCadastro());
    form->addRow(QStringLiteral("ID"), edtId_);
    form->addRow(QStringLiteral("Título"), edtTitulo_);
    form->addRow(QStringLiteral("Descrição"), descricao);
    form->addRow(QStringLiteral("Base de Cálculo"), base);
    form->addRow(QStringLiteral("Qt. Pontos de Função"), pontos);
    VincularCampo(edtId_, QStringLiteral("ID_PARAMETRO"), true);
    VincularCampo(edtTitulo_, QStringLiteral("TITULO"), true);
    VincularCampo(descricao, QStringLiteral("DESCRICAO"), true);
    VincularCampo(base, QStringLiteral("BASE_CALCULO"), true);
    VincularCampo(pontos, QStringLiteral("QT_PONTOS_FUNCAO"), true);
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
    if (!EmEdicao() || CamposObrigatoriosVazios(PaginaCadastro()))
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

