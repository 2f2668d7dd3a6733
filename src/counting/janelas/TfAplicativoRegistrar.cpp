#include "TfAplicativoRegistrar.h"

#include "ConjuntosCompartilhados.h"
#include "Dialogos.h"
#include "Projetos.h"

#include <QDate>
#include <QFormLayout>
#include <QLineEdit>

TfAplicativoRegistrar::TfAplicativoRegistrar(QWidget* pai) : TfPadraoCadastro(QStringLiteral("fAplicativoRegistrar"), pai)
{
    DefinirConsulta(*ConjuntoCompartilhado(QStringLiteral("qryAplicativo")));
    DefinirFiltro(QStringLiteral(" where CO_APLICATIVO is not null "));
    criarCampos();
    setWindowTitle(QStringLiteral("Registrar Aplicação"));
}

void TfAplicativoRegistrar::criarCampos()
{
    const auto caixa = [this](const char* nome) {
        auto* e = new QLineEdit(AreaCadastro());
        e->setObjectName(QLatin1String(nome));
        return e;
    };
    edtCodigo_ = caixa("edtCodigo");
    edtNome_ = caixa("edtNome");
    QLineEdit* usuario = caixa("edtUsuario");
    QLineEdit* telefones = caixa("edtTelefones");
    QLineEdit* email = caixa("edtEmail");
    QLineEdit* registro = caixa("edtRegistro");
    ForcarMaiusculas(edtCodigo_);
    auto* form = new QFormLayout(AreaCadastro());
    form->addRow(QStringLiteral("Código"), edtCodigo_);
    form->addRow(QStringLiteral("Nome da Aplicação"), edtNome_);
    form->addRow(QStringLiteral("Nome do Usuário (Gestor)"), usuario);
    form->addRow(QStringLiteral("Telefones"), telefones);
    form->addRow(QStringLiteral("Email"), email);
    form->addRow(QStringLiteral("Dt. Registro"), registro);
    VincularCampo(edtCodigo_, QStringLiteral("CO_APLICATIVO"), true);
    VincularCampo(edtNome_, QStringLiteral("NO_APLICATIVO"), true);
    VincularCampo(usuario, QStringLiteral("NO_USUARIO"), true);
    VincularCampo(telefones, QStringLiteral("TELEFONES"));
    VincularCampo(email, QStringLiteral("E_MAIL"));
    VincularCampo(registro, QStringLiteral("DT_REGISTRO"), false, true);
    edtCodigo_->setEnabled(false);
}

void TfAplicativoRegistrar::Incluir()
{
    TfPadraoCadastro::Incluir();
    edtCodigo_->setEnabled(true);
    edtCodigo_->setFocus();
}

void TfAplicativoRegistrar::Alterar()
{
    if (edtCodigo_->text().trimmed().isEmpty())
        return;
    TfPadraoCadastro::Alterar();
    edtCodigo_->setEnabled(false);
    edtNome_->setFocus();
}

void TfAplicativoRegistrar::Salvar()
{
    if (!EmEdicao())
        return;
    DefinirValorCampo(QStringLiteral("DT_REGISTRO"), QDate::currentDate());
    if (CamposObrigatoriosVazios(PaginaCadastro()))
        return;
    if (SalvarRegistro())
        edtCodigo_->setEnabled(false);
}

void TfAplicativoRegistrar::Eliminar()
{
    const QString codigo = edtCodigo_->text().trimmed();
    if (EmEdicao() || codigo.isEmpty() || !BaseDados())
        return;
    if (!Confirmar(PerguntaEliminar, QStringLiteral("Yes"), this))
        return;
    // The cascade and the row go in one transaction: a failed delete keeps the counting data.
    TfdmApf& dm = *BaseDados();
    if (ExcluirRegistro([&] { EliminarDadosAplicacao(dm, codigo, false); })) {
        LimparContextoProjeto(); // only once the delete is committed
        emit contextoProjetoLimpo(TituloContextoProjeto());
    }
}

void TfAplicativoRegistrar::CancelarEdicao()
{
    TfPadraoCadastro::CancelarEdicao();
    edtCodigo_->setEnabled(false);
}
