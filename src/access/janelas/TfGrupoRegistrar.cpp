/*
 * Edits the rows that give a user a role in a project, on top of TfPadraoCadastro, which holds the
 * row set and the edit state. Incluir opens the key fields and Alterar leaves only the role open;
 * project and user codes are checked in the database when their field loses focus, or filled by a
 * look-up dialog. Salvar writes through the store's functions or through SalvarRegistro, then
 * locks the keys and reruns the query. These steps share conferindo_, which keeps the focus check
 * from starting while a check, dialog, save or reload is already moving the focus.
 */
#include "TfGrupoRegistrar.h"

#include "ConjuntosCompartilhados.h"
#include "Dialogos.h"
#include "ErrosBanco.h"
#include "EstruturaBase.h"
#include "Grupos.h"
#include "ModuloDados.h"
#include "SelecaoProjeto.h"
#include "TfUsuarioPesquisar.h"
#include "UsuariosServidor.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QToolButton>

namespace {
const QString ValorInvalido = QStringLiteral("Valor inválido para o campo!");
}

TfGrupoRegistrar::TfGrupoRegistrar(QWidget* pai) : TfPadraoCadastro(QStringLiteral("fGrupoRegistrar"), pai)
{
    DefinirConsulta(*ConjuntoCompartilhado(QStringLiteral("qryGrupo")));
    // The condition names the alias g, so the query text it joins must define that alias.
    DefinirFiltro(QStringLiteral(" where g.CO_APLICATIVO is not null "));
    Conjunto()->definirTitulo(QStringLiteral("CO_APLICATIVO"), QStringLiteral("Cód. Aplicação"));
    Conjunto()->definirTitulo(QStringLiteral("CO_PROJETO"), QStringLiteral("Cód. Projeto"));
    Conjunto()->definirTitulo(QStringLiteral("CO_USUARIO"), QStringLiteral("Cód. Usuário"));
    Conjunto()->definirTitulo(QStringLiteral("PAPEL"), QStringLiteral("Papel"));
    Conjunto()->definirTitulo(QStringLiteral("NO_USUARIO"), QStringLiteral("Nome Usuário"));
    criarCampos();
    setWindowTitle(QStringLiteral("Registrar Grupo"));
}

void TfGrupoRegistrar::criarCampos()
{
    using C = CampoCadastro;
    // guardarEm and guardarBotaoEm fill the member pointers, which have no initial value, so
    // nothing may use them before this call. CO_APLICATIVO is mandatory but read-only: on a new
    // row, PesquisarProjeto is what supplies it here.
    DeclararCampos({
        C{"edtAplicacao", QStringLiteral("CO_APLICATIVO"), QStringLiteral("Código Aplicação"),
          C::Obrigatorio | C::SomenteLeitura}.guardarEm(edtAplicacao_),
        C{"edtProjeto", QStringLiteral("CO_PROJETO"), QStringLiteral("Código Projeto"), C::Obrigatorio | C::Maiusculas,
          {}, "btnPesquisarProjeto", QStringLiteral("Selecionar projeto")}
            .guardarEm(edtProjeto_).guardarBotaoEm(btnProjeto_),
        C{"edtUsuario", QStringLiteral("CO_USUARIO"), QStringLiteral("Código Usuário"), C::Obrigatorio | C::Codigo, {},
          "btnPesquisarUsuario", QStringLiteral("Selecionar usuário")}
            .guardarEm(edtUsuario_).guardarBotaoEm(btnUsuario_),
        C{"edtNomeUsuario", QStringLiteral("NO_USUARIO"), QStringLiteral("Nome Usuário"), C::SomenteLeitura}
            .guardarEm(edtNomeUsuario_),
        C{"cbxPapel", QStringLiteral("PAPEL"), QStringLiteral("Papel"), C::Obrigatorio | C::Editavel,
          {QStringLiteral("Liderança"), QStringLiteral("Análise")}}.guardarEm(cbxPapel_),
    });
    for (QToolButton* b : {btnProjeto_, btnUsuario_})
        b->setAccessibleName(b->toolTip());
    // Focus loss in these two fields reaches the checks only through this filter.
    edtProjeto_->installEventFilter(this);
    edtUsuario_->installEventFilter(this);
    connect(btnProjeto_, &QToolButton::clicked, this, &TfGrupoRegistrar::PesquisarProjeto);
    connect(btnUsuario_, &QToolButton::clicked, this, &TfGrupoRegistrar::PesquisarUsuario);
    habilitarChaves(false);
}

void TfGrupoRegistrar::habilitarChaves(bool habilitar)
{
    // The casts give the braced list one element type; line edits and tool buttons together would
    // not deduce.
    for (QWidget* w : {static_cast<QWidget*>(edtProjeto_), static_cast<QWidget*>(edtUsuario_),
                       static_cast<QWidget*>(btnProjeto_), static_cast<QWidget*>(btnUsuario_)})
        w->setEnabled(habilitar);
}

bool TfGrupoRegistrar::eventFilter(QObject* objeto, QEvent* evento)
{
    // Outside an edit the fields only display a row, so leaving them checks nothing. The event
    // still goes on to the base, because the field needs its own focus handling.
    if (evento->type() == QEvent::FocusOut && EmEdicao() && !conferindo_) {
        if (objeto == edtProjeto_)
            ConferirProjeto();
        else if (objeto == edtUsuario_)
            ConferirUsuario();
    }
    return TfPadraoCadastro::eventFilter(objeto, evento);
}

bool TfGrupoRegistrar::ConferirProjeto()
{
    // An empty code passes here, so the user can leave the field; Salvar refuses it later as a
    // missing mandatory field.
    const QString projeto = edtProjeto_->text().trimmed();
    if (projeto.isEmpty() || !BaseDados())
        return true;
    // Set before the query and the message: a message box takes the focus, and that would start a
    // second check inside this one.
    conferindo_ = true;
    bool existe = false;
    try {
        existe = ProjetoRegistrado(*BaseDados(), edtAplicacao_->text().trimmed(), projeto);
    } catch (const ErroBanco& e) {
        TraduzirErroBanco(e);
    }
    if (!existe) {
        MensagemAviso(QStringLiteral("Projeto não registrado"), this);
        edtProjeto_->setFocus();
    }
    // Cleared only after setFocus. When the user tabs from project to user, sending the focus back
    // makes the user field lose it, which would otherwise run ConferirUsuario as well.
    conferindo_ = false;
    return existe;
}

bool TfGrupoRegistrar::ConferirUsuario()
{
    const QString codigo = edtUsuario_->text().trimmed();
    if (codigo.isEmpty() || !BaseDados())
        return true;
    conferindo_ = true;
    QString nome;
    bool existe = false;
    try {
        existe = LocalizarUsuario(*BaseDados(), codigo, nome);
    } catch (const ErroBanco& e) {
        TraduzirErroBanco(e);
    }
    if (existe) {
        // The name field is read-only, so a typed code gets its name from this look-up.
        DefinirValorCampo(QStringLiteral("NO_USUARIO"), nome);
    } else {
        MensagemAviso(QStringLiteral("Usuário não registrado"), this);
        edtUsuario_->setFocus();
    }
    conferindo_ = false;
    return existe;
}

void TfGrupoRegistrar::PesquisarProjeto()
{
    QString aplicativo, projeto;
    conferindo_ = true;
    const bool escolhido = SelecionarCodigosProjeto(this, aplicativo, projeto);
    conferindo_ = false;
    if (!escolhido || !EmEdicao())
        return;
    // Both codes come from the same choice and are set together, because ConferirProjeto looks the
    // project up under its application.
    DefinirValorCampo(QStringLiteral("CO_APLICATIVO"), aplicativo);
    DefinirValorCampo(QStringLiteral("CO_PROJETO"), projeto);
}

void TfGrupoRegistrar::PesquisarUsuario()
{
    QString codigo, nome;
    conferindo_ = true;
    const bool escolhido = SelecionarUsuario(this, codigo, nome);
    conferindo_ = false;
    if (!escolhido || !EmEdicao())
        return;
    // The look-up returns text and the row takes a number: "17" is stored as 17.
    DefinirValorCampo(QStringLiteral("CO_USUARIO"), codigo.toInt());
    DefinirValorCampo(QStringLiteral("NO_USUARIO"), nome);
    ConferirUsuario();
}

void TfGrupoRegistrar::Incluir()
{
    TfPadraoCadastro::Incluir();
    if (!EmEdicao())
        return;
    // The base may decline to open the edit, so the keys open only once EmEdicao confirms it.
    habilitarChaves(true);
    edtProjeto_->setFocus();
}

void TfGrupoRegistrar::Alterar()
{
    if (edtAplicacao_->text().trimmed().isEmpty())
        return;
    TfPadraoCadastro::Alterar();
    if (!EmEdicao())
        return;
    // Project and user say which row this is; an alteration changes only the role.
    habilitarChaves(false);
    cbxPapel_->setFocus();
}

void TfGrupoRegistrar::Salvar()
{
    if (!EmEdicao() || !BaseDados())
        return;
    if (CamposObrigatoriosVazios(PaginaCadastro()))
        return;
    const QString papel = cbxPapel_->currentText();
    // The combo box is editable, so its text can be something other than the two listed roles.
    if (!PapelValido(papel)) {
        MensagemAviso(ValorInvalido, this);
        cbxPapel_->setFocus();
        return;
    }
    // A role that may not add group rows itself writes through the store's functions, as the signed-on supervisor.
    if (AcessoPorFuncoes(*BaseDados())) {
        const bool inclusao = ControleEdicao().estado() == EstadoCadastro::Inclusao;
        // The role as it was read, not as edited. Changing "Análise" to "Liderança" sends
        // "Liderança" as papel and "Análise" as lido; an inclusion sends a null pointer instead.
        const QString lido = inclusao ? QString()
                                      : Conjunto()->valorLido(Conjunto()->linhaEditada(), QStringLiteral("PAPEL")).toString();
        try {
            Transacao t(*BaseDados());
            GravarGrupoServidor(*BaseDados(), edtAplicacao_->text().trimmed(), edtProjeto_->text().trimmed(),
                                edtUsuario_->text().trimmed().toInt(), papel, inclusao ? nullptr : &lido);
            t.confirmar();
        } catch (const ErroBanco& e) {
            TraduzirErroBanco(e);
            // Leaves the edit open with the typed values, so the user can correct them and save
            // again.
            return;
        }
        // The function has already written the row, so the pending edit is dropped, not saved a
        // second time; the query below brings the stored values back.
        Conjunto()->cancelarEdicao();
        ModoConsulta();
        conferindo_ = true;
        habilitarChaves(false);
        ExecutarConsulta();
        conferindo_ = false;
        return;
    }
    // The one checked save of the row set: a row another station changed or deleted since is not written over.
    conferindo_ = true;
    const bool gravado = SalvarRegistro();
    conferindo_ = false;
    if (!gravado)
        return;
    conferindo_ = true;
    habilitarChaves(false);
    ExecutarConsulta();
    conferindo_ = false;
}

void TfGrupoRegistrar::Eliminar()
{
    if (EmEdicao() || !BaseDados() || edtProjeto_->text().trimmed().isEmpty())
        return;
    if (!Confirmar(QStringLiteral("Eliminar o registro?"), QStringLiteral("Yes"), this))
        return;
    ExcluirRegistro();
}

void TfGrupoRegistrar::CancelarEdicao()
{
    // Cancelling may take the focus from a half-typed code, which must not be checked while it is
    // being discarded.
    conferindo_ = true;
    TfPadraoCadastro::CancelarEdicao();
    conferindo_ = false;
    habilitarChaves(false);
}
