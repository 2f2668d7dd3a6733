/*
 * Lets the user include, change, save and delete projects, adding the project rules to the generic
 * editing of TfPadraoCadastro. Rows are read through the shared qryProjeto set, while
 * SalvarProjeto and EliminarDadosProjeto do the writing on the data module. The code fields are
 * enabled by Incluir and disabled again by Alterar, a cancel or a finished save, and their checks
 * run both on leaving a field and again in Salvar. The verificando_ flag, shared by the checks and
 * Salvar, keeps a check from starting while a message or a save moves the focus.
 */
#include "TfProjetoRegistrar.h"

#include "ConjuntosCompartilhados.h"
#include "Dialogos.h"
#include "Global.h"
#include "LogContagem.h"
#include "ModuloDados.h"
#include "OperacaoNaJanela.h"
#include "PessoaDaSessao.h"
#include "Projetos.h"
#include "RegrasContagem.h"
#include "TfAplicativoPesquisar.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

TfProjetoRegistrar::TfProjetoRegistrar(QWidget* pai) : TfPadraoCadastro(QStringLiteral("fProjetoRegistrar"), pai)
{
    DefinirConsulta(*ConjuntoCompartilhado(QStringLiteral("qryProjeto")));
    DefinirFiltro(QStringLiteral(" where CO_APLICATIVO is not null "));
    criarCampos();
    setWindowTitle(QStringLiteral("Registrar Projeto"));
}

void TfProjetoRegistrar::criarCampos()
{
    using C = CampoCadastro;
    // This call fills the member pointers through guardarEm and guardarBotaoEm. They have no
    // initial value, so nothing may touch them before it.
    DeclararCampos({
        C{"edtAplicacao", QStringLiteral("CO_APLICATIVO"), QStringLiteral("Código da Aplicação"),
          C::Obrigatorio | C::Maiusculas, {}, "btnAplicacao", QStringLiteral("Selecionar Aplicação (F7)")}
            .guardarEm(edtAplicacao_).guardarBotaoEm(btnAplicacao_),
        C{"edtProjeto", QStringLiteral("CO_PROJETO"), QStringLiteral("Código do Projeto"),
          C::Obrigatorio | C::Maiusculas}
            .guardarEm(edtProjeto_),
        C{"edtTitulo", QStringLiteral("TITULO"), QStringLiteral("Título"), C::Obrigatorio}.guardarEm(edtTitulo_),
        C{"cbxCategoria", QStringLiteral("CATEGORIA"), QStringLiteral("Categoria"), C::Obrigatorio,
          {Codigos::Desenvolvimento, Codigos::Melhoria}}.guardarEm(cbxCategoria_),
        {"edtCriacao", QStringLiteral("DT_CRIACAO"), QStringLiteral("Data de Criação"), C::SomenteLeitura},
        {"edtFinalizacao", QStringLiteral("DT_FINALIZACAO"), QStringLiteral("Data de Finalização"), C::SomenteLeitura},
        {"edtSituacao", QStringLiteral("SITUACAO"), QStringLiteral("Situação"), C::SomenteLeitura},
    });
    edtAplicacao_->setEnabled(false);
    edtProjeto_->setEnabled(false);
    btnAplicacao_->setEnabled(false);

    edtAplicacao_->installEventFilter(this);
    edtProjeto_->installEventFilter(this);
    connect(btnAplicacao_, &QToolButton::clicked, this, &TfProjetoRegistrar::PesquisarAplicacao);
}

bool TfProjetoRegistrar::focoEmOutroCampo(const QWidget* campo) const
{
    // Qt has already moved the focus when it sends FocusOut, so this is the receiving control, or
    // null when the application loses the focus. isAncestorOf is false for a control of another
    // window, even a dialog opened over this one.
    const QWidget* foco = QApplication::focusWidget();
    return foco && foco != campo && isAncestorOf(foco);
}

bool TfProjetoRegistrar::incluindo() const
{
    // An alteration is an edit too, so EmEdicao alone would let the duplicate check refuse an
    // existing project's own code.
    return EmEdicao() && Conjunto()->edicao() == ConjuntoCache::Edicao::Inclusao;
}

bool TfProjetoRegistrar::eventFilter(QObject* alvo, QEvent* evento)
{
    if (alvo == edtAplicacao_ && evento->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F7) {
        PesquisarAplicacao();
        return true;
    }
    // The leave checks run when the focus goes to another field of this window, not to a look-up or elsewhere.
    if (evento->type() == QEvent::FocusOut && incluindo()) {
        if (alvo == edtAplicacao_ && focoEmOutroCampo(edtAplicacao_))
            VerificarAplicacao();
        else if (alvo == edtProjeto_ && focoEmOutroCampo(edtProjeto_))
            VerificarProjeto();
    }
    return TfPadraoCadastro::eventFilter(alvo, evento);
}

void TfProjetoRegistrar::PesquisarAplicacao()
{
    if (!edtAplicacao_->isEnabled())
        return;
    QString codigo;
    if (SelecionarAplicacao(this, codigo))
        edtAplicacao_->setText(codigo);
    // The focus returns here even after a cancelled look-up, so leaving the field later still runs
    // VerificarAplicacao on its code.
    edtAplicacao_->setFocus();
}

bool TfProjetoRegistrar::VerificarAplicacao()
{
    const QString codigo = edtAplicacao_->text().trimmed().toUpper();
    // An empty code passes, because the required-field check in Salvar is the one that refuses it.
    if (verificando_ || codigo.isEmpty() || !BaseDados())
        return true;
    edtAplicacao_->setText(codigo);
    Aplicacao aplicacao;
    bool registrada = true;
    try {
        registrada = LerAplicacao(*BaseDados(), codigo, aplicacao);
    } catch (const ErroBanco& e) {
        qCInfo(LogContagem).noquote() << "application look-up failed:" << e.mensagemComCausa();
        return true; // a failed look-up does not stop the typing; the save reports database errors
    }
    if (registrada) {
        DefinirValorCampo(QStringLiteral("CO_APLICATIVO"), aplicacao.codigo);
        return true;
    }
    verificando_ = true;
    MensagemAviso(QStringLiteral("Aplicação não registrada!"), this);
    verificando_ = false;
    edtAplicacao_->setFocus();
    return false;
}

// Looks the project up under the application typed, so two applications may use the same project
// code. With application ABC, typing " p1 " becomes P1, and a stored ABC/P1 gives the message and
// false. A failed look-up returns true, as in VerificarAplicacao.
bool TfProjetoRegistrar::VerificarProjeto()
{
    const QString projeto = edtProjeto_->text().trimmed().toUpper();
    if (verificando_ || projeto.isEmpty() || !BaseDados())
        return true;
    edtProjeto_->setText(projeto);
    Projeto existente;
    bool registrado = false;
    try {
        registrado = LerProjeto(*BaseDados(), edtAplicacao_->text().trimmed(), projeto, existente);
    } catch (const ErroBanco& e) {
        qCInfo(LogContagem).noquote() << "project look-up failed:" << e.mensagemComCausa();
        return true;
    }
    if (!registrado)
        return true;
    verificando_ = true;
    MensagemAviso(QStringLiteral("Projeto já registrado!"), this);
    verificando_ = false;
    edtProjeto_->setFocus();
    return false;
}

void TfProjetoRegistrar::Incluir()
{
    TfPadraoCadastro::Incluir();
    edtAplicacao_->setEnabled(true);
    btnAplicacao_->setEnabled(true);
    edtProjeto_->setEnabled(true);
    cbxCategoria_->setEnabled(true);
    edtAplicacao_->setFocus();
}

void TfProjetoRegistrar::Alterar()
{
    if (edtProjeto_->text().trimmed().isEmpty())
        return;
    TfPadraoCadastro::Alterar();
    edtAplicacao_->setEnabled(false);
    btnAplicacao_->setEnabled(false);
    edtProjeto_->setEnabled(false);
    // The totals and characteristics rows belong to the category the project was created with.
    cbxCategoria_->setEnabled(false);
    edtTitulo_->setFocus();
}

void TfProjetoRegistrar::Salvar()
{
    if (!EmEdicao() || !BaseDados())
        return;
    TfdmApf& dm = *BaseDados();
    const bool inclusao = incluindo();
    // The checks of leaving the code fields also hold when the user saves from inside them.
    verificando_ = false;
    // The application goes first because the project is looked up under it, and the first refusal
    // ends the save, so the user gets one message at a time.
    if (inclusao && (!VerificarAplicacao() || !VerificarProjeto()))
        return;
    verificando_ = true; // the focus leaves the fields below: no second message
    // The dates and the situation stay null because this window only displays them.
    Projeto projeto{edtAplicacao_->text().trimmed(), edtProjeto_->text().trimmed(), edtTitulo_->text(),
                    cbxCategoria_->currentText(), QDate(), QDate(), QString()};
    // From here on, each early return must first reset verificando_, or the leave checks would
    // stay switched off.
    try {
        LocalizarProjetoDesenvolvimento(dm, projeto.aplicativo);
    } catch (const ErroBanco& e) {
        verificando_ = false;
        TraduzirErroBanco(e);
        return;
    }
    // Only a new project is judged by the category rule, since Alterar keeps the category box
    // disabled.
    if (inclusao) {
        const QString recusa = RecusaCategoria(projeto.categoria, uGlobal.ProjetoBaseAtual, uGlobal.SituacaoBaseAtual);
        if (!recusa.isEmpty()) {
            verificando_ = false;
            MensagemAviso(recusa, this);
            return;
        }
    }
    const bool vazios = CamposObrigatoriosVazios(PaginaCadastro());
    verificando_ = false;
    if (vazios)
        return;
    // The project is written by the one project save, not by the row set's update statements: those would write
    // back situation and dates from the row as the list read it, undoing a life-cycle change made since.
    std::optional<QString> tituloLido;
    // Only a change carries the title as it was read. An inclusion passes an optional without a
    // value, which is not the same as one holding an empty title.
    if (!inclusao)
        tituloLido = Conjunto()->valorLido(Conjunto()->linhaEditada(), QStringLiteral("TITULO")).toString();
    // When this returns false the method ends without leaving the edit or emitting projetoGravado.
    if (!ExecutarNaJanela(*this, [&] { SalvarProjeto(dm, projeto, inclusao, tituloLido, PessoaDaSessao()); }))
        return;
    mostrarGravado(projeto);
    emit projetoGravado();
}

void TfProjetoRegistrar::mostrarGravado(const Projeto& projeto)
{
    // The row edit is cancelled rather than posted because SalvarProjeto has already written the
    // project; the query below then reads the stored row.
    Conjunto()->cancelarEdicao();
    ModoConsulta();
    edtAplicacao_->setEnabled(false);
    btnAplicacao_->setEnabled(false);
    edtProjeto_->setEnabled(false);
    ExecutarConsulta();
    // Both codes must match, since either one alone can occur in several rows. If the saved
    // project is not listed, the current row stays where the query left it.
    for (int linha = 0; linha < Conjunto()->rowCount(); ++linha)
        if (Conjunto()->valor(linha, QStringLiteral("CO_APLICATIVO")).toString() == projeto.aplicativo
            && Conjunto()->valor(linha, QStringLiteral("CO_PROJETO")).toString() == projeto.projeto) {
            DefinirLinhaAtual(linha);
            break;
        }
}

void TfProjetoRegistrar::Eliminar()
{
    const QString aplicativo = edtAplicacao_->text().trimmed();
    const QString projeto = edtProjeto_->text().trimmed();
    if (EmEdicao() || projeto.isEmpty() || !BaseDados())
        return;
    if (!Confirmar(PerguntaEliminar, QStringLiteral("Yes"), this))
        return;
    TfdmApf& dm = *BaseDados();
    if (ExcluirRegistro([&] { EliminarDadosProjeto(dm, aplicativo, projeto, false); })) {
        LimparContextoProjeto(); // only once the delete is committed
        emit contextoProjetoLimpo(TituloContextoProjeto());
    }
}

void TfProjetoRegistrar::CancelarEdicao()
{
    TfPadraoCadastro::CancelarEdicao();
    // Locks again what Incluir opened, as the two codes form the key of the project.
    edtAplicacao_->setEnabled(false);
    btnAplicacao_->setEnabled(false);
    edtProjeto_->setEnabled(false);
}
