/*
 * Edits the applications on top of the base registration window: the constructor binds the shared
 * query and declares the fields, and each command adds this table's rules around the base one. The
 * code identifies the record, so its field opens only for a new one and is locked again by a
 * change, a successful save or a cancel. A deletion takes the application's counting data with it
 * and then clears the current project.
 */
#include "TfAplicativoRegistrar.h"

#include "ConjuntosCompartilhados.h"
#include "Dialogos.h"
#include "Projetos.h"

#include <QDate>
#include <QLineEdit>

TfAplicativoRegistrar::TfAplicativoRegistrar(QWidget* pai) : TfPadraoCadastro(QStringLiteral("fAplicativoRegistrar"), pai)
{
    DefinirConsulta(*ConjuntoCompartilhado(QStringLiteral("qryAplicativo")));
    DefinirFiltro(QStringLiteral(" where CO_APLICATIVO is not null "));
    criarCampos();
    setWindowTitle(QStringLiteral("Registrar Aplicação"));
}

// guardarEm stores the created edits in edtCodigo_ and edtNome_, which point to nothing usable
// until DeclararCampos has run; no earlier line may touch them.
void TfAplicativoRegistrar::criarCampos()
{
    using C = CampoCadastro;
    DeclararCampos({
        C{"edtCodigo", QStringLiteral("CO_APLICATIVO"), QStringLiteral("Código"),
          CampoCadastro::Obrigatorio | CampoCadastro::Maiusculas}.guardarEm(edtCodigo_),
        C{"edtNome", QStringLiteral("NO_APLICATIVO"), QStringLiteral("Nome da Aplicação"), CampoCadastro::Obrigatorio}
            .guardarEm(edtNome_),
        {"edtUsuario", QStringLiteral("NO_USUARIO"), QStringLiteral("Nome do Usuário (Gestor)"),
         CampoCadastro::Obrigatorio},
        {"edtTelefones", QStringLiteral("TELEFONES"), QStringLiteral("Telefones")},
        {"edtEmail", QStringLiteral("E_MAIL"), QStringLiteral("Email")},
        {"edtRegistro", QStringLiteral("DT_REGISTRO"), QStringLiteral("Dt. Registro"), CampoCadastro::SomenteLeitura},
    });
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
    // An empty code means no record is on screen, so there is nothing to change.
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
    // Set on every save that gets this far, so changing an old record also moves its date to
    // today.
    DefinirValorCampo(QStringLiteral("DT_REGISTRO"), QDate::currentDate());
    // An empty required field ends the save here with the edit still open.
    if (CamposObrigatoriosVazios(PaginaCadastro()))
        return;
    if (SalvarRegistro())
        edtCodigo_->setEnabled(false);
}

void TfAplicativoRegistrar::Eliminar()
{
    // Taken before the delete because the cascade selects its rows by this code.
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
