/*
 * Edits the user rows, password included, on top of TfPadraoCadastro. The constructor picks one of
 * two write paths and keeps the choice in porFuncoes_: either Salvar puts digest and salt into the
 * row set and calls SalvarRegistro, or salvarPorFuncoes and Eliminar go through the store's
 * functions. Incluir and Alterar open the password field, and a completed save or a cancel empties
 * and locks it again. The row with code 0 is refused for alteration and deletion.
 */
#include "TfUsuarioRegistrar.h"

#include "ConjuntosCompartilhados.h"
#include "Dialogos.h"
#include "EstruturaBase.h"
#include "ModuloDados.h"
#include "Senha.h"
#include "TabelasAcesso.h"
#include "Usuario.h"
#include "UsuariosServidor.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>

namespace {
const QString ValorInvalido = QStringLiteral("Valor inválido para o campo!");
}

TfUsuarioRegistrar::TfUsuarioRegistrar(QWidget* pai) : TfPadraoCadastro(QStringLiteral("fUsuarioRegistrar"), pai)
{
    // A role that reaches the user table only through the store's functions reads no digest nor salt, and the
    // window writes through those functions (porFuncoes_).
    porFuncoes_ = BaseDados() && AcessoPorFuncoes(*BaseDados());
    // The NULL aliases keep SENHA and CHAVE as columns of the result, so code that finds columns
    // by name works on this list too.
    if (porFuncoes_)
        DefinirSelecao(QStringLiteral(" select CO_USUARIO, NO_USUARIO, NULL as SENHA, NULL as CHAVE, ACESSO, STATUS, "
                                      "CONEXAO from USUARIO "));
    DefinirConsulta(*ConjuntoCompartilhado(QStringLiteral("qryUsuario")));
    DefinirFiltro(QStringLiteral(" where CO_USUARIO is not null "));
    criarCampos();
    setWindowTitle(QStringLiteral("Registrar Usuário"));
}

void TfUsuarioRegistrar::ExecutarConsulta()
{
    // The base query runs first because the columns are looked up in its result; every rerun hides
    // them again.
    TfPadraoCadastro::ExecutarConsulta();
    ocultarColunasSecretas();
}

// The list shows code, name, level and status; digest, salt and connection mark stay out of it.
void TfUsuarioRegistrar::ocultarColunasSecretas()
{
    const QStringList secretas{QStringLiteral("SENHA"), QStringLiteral("CHAVE"), QStringLiteral("CONEXAO")};
    for (const QString& coluna : secretas) {
        const int i = Conjunto()->indiceColuna(coluna);
        // A negative index means the result has no such column, and there is nothing to hide.
        if (i >= 0)
            Grade()->setColumnHidden(i, true);
    }
    // Hidden columns still reach a screen reader, and "Exibir todas" shows them again: their values are never shown.
    Conjunto()->DefinirColunasSigilosas(secretas);
}

void TfUsuarioRegistrar::criarCampos()
{
    // The password is no column of its own: saving turns it into the digest.
    using C = CampoCadastro;
    // The empty column name of edtSenha ties it to no column, so its text has to be cleared and
    // read by hand throughout this class.
    DeclararCampos({
        C{"edtCodigo", QStringLiteral("CO_USUARIO"), QStringLiteral("Código"),
          CampoCadastro::Obrigatorio | CampoCadastro::Codigo}.guardarEm(edtCodigo_),
        C{"edtNome", QStringLiteral("NO_USUARIO"), QStringLiteral("Nome"), CampoCadastro::Obrigatorio}
            .guardarEm(edtNome_),
        C{"cbxAcesso", QStringLiteral("ACESSO"), QStringLiteral("Nível de Acesso"), CampoCadastro::Obrigatorio,
          {QStringLiteral("Supervisão"), QStringLiteral("Gerência"), QStringLiteral("Técnico")}}.guardarEm(cbxAcesso_),
        C{"edtSenha", QString(), QStringLiteral("Senha")}.guardarEm(edtSenha_),
        C{"edtSituacao", QStringLiteral("STATUS"), QStringLiteral("Situação"), CampoCadastro::Obrigatorio, {}, nullptr,
          {}, {QStringLiteral("<<-- \"A\" para Ativo e \"I\" para Inativo")}}.guardarEm(edtSituacao_),
    });
    edtSenha_->setAccessibleName(QStringLiteral("Senha"));
    edtSenha_->setEchoMode(QLineEdit::Password);
    edtSenha_->setMaxLength(TUsuario::TamanhoMaximoSenha);
    edtSenha_->setEnabled(false);
    edtSituacao_->setMaximumWidth(40);
    edtCodigo_->setEnabled(false);
}

void TfUsuarioRegistrar::Incluir()
{
    TfPadraoCadastro::Incluir();
    if (!EmEdicao())
        return;
    // The code is the key of the row, so it can be typed only while the row is new.
    edtCodigo_->setEnabled(true);
    edtSenha_->clear();
    edtSenha_->setEnabled(true);
    DefinirValorCampo(QStringLiteral("STATUS"), QStringLiteral("A"));
    edtCodigo_->setFocus();
}

void TfUsuarioRegistrar::Alterar()
{
    // An empty code means that no row is current.
    if (edtCodigo_->text().trimmed().isEmpty())
        return;
    // Row 0's password, level and status belong to the supervisor's own sign-on.
    if (edtCodigo_->text().trimmed() == QLatin1String("0")) {
        MensagemAviso(RecusaAlterarSupervisor, this);
        return;
    }
    TfPadraoCadastro::Alterar();
    if (!EmEdicao())
        return;
    edtCodigo_->setEnabled(false);
    // The field must start empty, because Salvar takes any text in it as a new password.
    edtSenha_->clear();
    edtSenha_->setEnabled(true);
    edtNome_->setFocus();
}

void TfUsuarioRegistrar::Salvar()
{
    if (!EmEdicao())
        return;
    if (CamposObrigatoriosVazios(PaginaCadastro()))
        return;
    const bool inclusao = ControleEdicao().estado() == EstadoCadastro::Inclusao;
    // Repeats the refusal of Alterar at the point of writing, before either write path is taken.
    if (!inclusao && edtCodigo_->text().trimmed() == QLatin1String("0")) {
        MensagemAviso(RecusaAlterarSupervisor, this);
        return;
    }
    // A new user needs a password; on alteration an empty field keeps the stored one.
    if (inclusao && edtSenha_->text().isEmpty()) {
        MensagemFormatada(MensagemObrigatorio, QStringLiteral("Senha"));
        edtSenha_->setFocus();
        return;
    }
    // Typing " a " becomes "A". The result goes back into the field because salvarPorFuncoes reads
    // the status from there.
    const QString status = edtSituacao_->text().trimmed().toUpper();
    edtSituacao_->setText(status);
    if (status != QLatin1String("A") && status != QLatin1String("I")) {
        MensagemAviso(ValorInvalido, this);
        edtSituacao_->setFocus();
        return;
    }
    if (porFuncoes_) {
        salvarPorFuncoes(inclusao);
        return;
    }
    // SENHA and CHAVE come from one GerarDigesto call and belong together: a digest can be checked
    // only with its own salt. With an empty field neither column is touched.
    if (!edtSenha_->text().isEmpty()) {
        const DigestoSenha d = GerarDigesto(edtSenha_->text());
        Conjunto()->definirValor(QStringLiteral("SENHA"), d.senha);
        Conjunto()->definirValor(QStringLiteral("CHAVE"), d.chave);
    }
    // After a failed save the password stays typed and the fields stay open for another try.
    if (SalvarRegistro()) {
        edtSenha_->clear();
        edtSenha_->setEnabled(false);
        edtCodigo_->setEnabled(false);
    }
}

void TfUsuarioRegistrar::Eliminar()
{
    const QString codigo = edtCodigo_->text().trimmed();
    if (EmEdicao() || codigo.isEmpty() || !BaseDados())
        return;
    if (codigo == QLatin1String("0")) {
        MensagemAviso(RecusaSupervisor, this);
        return;
    }
    if (!Confirmar(PerguntaEliminar, QStringLiteral("Yes"), this))
        return;
    TfdmApf& dm = *BaseDados();
    if (porFuncoes_) {
        try {
            Transacao t(dm);
            // Passes the whole row as it was read, not just its code.
            ExcluirUsuarioServidor(dm, usuarioLido(LinhaAtual()));
            t.confirmar();
        } catch (const ErroBanco& e) {
            TraduzirErroBanco(e);
            return;
        }
        ExecutarConsulta();
        return;
    }
    // The group rows of the user go with the user. The lambda holds dm and codigo by reference, so
    // it must run before ExcluirRegistro returns.
    ExcluirRegistro([&] { EliminarGruposUsuario(dm, codigo); });
}

DadosUsuario TfUsuarioRegistrar::usuarioLido(int linha) const
{
    const auto texto = [&](const char* coluna) { return Conjunto()->valorLido(linha, QLatin1String(coluna)).toString(); };
    // The values fill DadosUsuario by position: code, name, level, status, connection mark.
    // salvarPorFuncoes builds its record in the same order, so a change to the struct affects
    // both.
    return {Conjunto()->valorLido(linha, QStringLiteral("CO_USUARIO")).toInt(), texto("NO_USUARIO"), texto("ACESSO"),
            texto("STATUS"), texto("CONEXAO")};
}

void TfUsuarioRegistrar::salvarPorFuncoes(bool inclusao)
{
    const int linha = Conjunto()->linhaEditada();
    bool numero = false;
    // toInt reports failure through numero: "12" gives 12, while "12a" or a number too large for
    // an int is refused. Without the flag both would pass as code 0.
    const int codigo = edtCodigo_->text().trimmed().toInt(&numero);
    if (!numero) {
        MensagemAviso(ValorInvalido, this);
        edtCodigo_->setFocus();
        return;
    }
    const DadosUsuario novo{codigo, edtNome_->text(), cbxAcesso_->currentText(), edtSituacao_->text(), QString()};
    // On alteration the row as read goes along with the new values; on inclusion the call below
    // gets a null pointer, which marks the row as new.
    const DadosUsuario lido = inclusao ? DadosUsuario{} : usuarioLido(linha);
    try {
        Transacao t(*BaseDados());
        GravarUsuarioServidor(*BaseDados(), novo, edtSenha_->text(), inclusao ? nullptr : &lido);
        t.confirmar();
    } catch (const ErroBanco& e) {
        TraduzirErroBanco(e);
        // Nothing has been cleared yet, so the edit continues with the typed values and password.
        return;
    }
    edtSenha_->clear();
    edtSenha_->setEnabled(false);
    edtCodigo_->setEnabled(false);
    // Tries to settle the list on the row just written, found by its code. If that fails, the
    // pending edit is dropped and the whole list is read again; otherwise the row stays current
    // and is shown.
    if (!FixarLinhaGravada(QStringLiteral("CO_USUARIO = ?"), {codigo})) {
        Conjunto()->cancelarEdicao();
        ModoConsulta();
        ExecutarConsulta();
        return;
    }
    ModoConsulta();
    MostrarLinhaAtual();
}

void TfUsuarioRegistrar::CancelarEdicao()
{
    TfPadraoCadastro::CancelarEdicao();
    // The base knows no column for the password, so its text would outlive the cancelled edit if
    // it were not cleared here.
    edtSenha_->clear();
    edtSenha_->setEnabled(false);
    edtCodigo_->setEnabled(false);
}
