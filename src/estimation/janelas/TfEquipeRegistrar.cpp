/*
 * Edits the rows that assign a quantity of a resource to a project, on top of the record form of
 * TfPadraoCadastro. The fields are tied to columns of the qryEquipe row set, and the code puts
 * values into the row through DefinirValorCampo. Application, project and resource can be typed
 * only while a row is being included; afterwards the quantity is what remains editable. Leaving
 * the project or resource field during an inclusion looks the code up and warns if it is unknown.
 * Salvar stores the row, runs the query again and can start the next inclusion at once.
 */
#include "TfEquipeRegistrar.h"

#include "ConjuntosCompartilhados.h"
#include "DadosEstimativa.h"
#include "Dialogos.h"
#include "ErrosBanco.h"
#include "Global.h"
#include "LogEstimativa.h"
#include "ModuloDados.h"
#include "Projetos.h"
#include "TfProjetoPesquisar.h"
#include "TfRecursoPesquisar.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QToolButton>

TfEquipeRegistrar::TfEquipeRegistrar(QWidget* pai) : TfPadraoCadastro(QStringLiteral("fEquipeRegistrar"), pai)
{
    DefinirConsulta(*ConjuntoCompartilhado(QStringLiteral("qryEquipe")));
    // Keeps out rows without an application code. The condition uses the alias E, so the query has
    // to define it.
    DefinirFiltro(QStringLiteral(" where E.CO_APLICATIVO is not null "));
    setWindowTitle(QStringLiteral("Registrar Equipe"));
    DefinirTopicoAjuda(70);
    Conjunto()->definirTitulo(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
    chkPermanecer_ = new QCheckBox(QStringLiteral("Permanecer em inclusão"), AreaCadastro());
    chkPermanecer_->setObjectName(QStringLiteral("chkPermanecer"));
    chkProjetoCorrente_ = new QCheckBox(QStringLiteral("Utilizar valores do projeto corrente"), AreaCadastro());
    chkProjetoCorrente_->setObjectName(QStringLiteral("chkProjetoCorrente"));
    // Ticked from the start, so that Incluir proposes the current project unless the user clears
    // it.
    chkProjetoCorrente_->setChecked(true);
    using C = CampoCadastro;
    // The guardarEm and guardarBotaoEm calls deliver the created widgets to the members, so
    // everything below that uses edtProjeto_, btnRecurso_ and the others must stay after this
    // statement.
    QFormLayout* form = DeclararCampos({
        C{"edtAplicacao", QStringLiteral("CO_APLICATIVO"), QStringLiteral("Código da Aplicação"),
          C::Obrigatorio | C::Maiusculas}.guardarEm(edtAplicacao_),
        C{"edtProjeto", QStringLiteral("CO_PROJETO"), QStringLiteral("Código do Projeto"),
          C::Obrigatorio | C::Maiusculas, {}, "btnProjeto", QStringLiteral("Selecionar Projeto")}
            .guardarEm(edtProjeto_)
            .guardarBotaoEm(btnProjeto_),
        C{"edtRecurso", QStringLiteral("CO_RECURSO"), QStringLiteral("Código do Recurso"), C::Obrigatorio, {},
          "btnRecurso", QStringLiteral("Selecionar Recurso")}.guardarEm(edtRecurso_).guardarBotaoEm(btnRecurso_),
        C{"edtDescricao", QStringLiteral("DESCRICAO"), QString(), C::SomenteLeitura | C::AoLado}
            .guardarEm(edtDescricao_),
        C{"edtQuantidade", QStringLiteral("QT_RECURSO"), QStringLiteral("Quantidade de Recursos"), C::Obrigatorio}
            .guardarEm(edtQuantidade_),
    });
    // Inserted at rows 0 and 1, which puts both options above the declared fields.
    form->insertRow(0, chkPermanecer_);
    form->insertRow(1, chkProjetoCorrente_);
    // Sets the locked state for the opening, before any EstadoAlterado signal has arrived.
    habilitarCodigos(false);
    // The codes and their look-ups are typed only while a row is included.
    connect(this, &TfPadraoCadastro::EstadoAlterado, this,
            [this] { habilitarCodigos(ControleEdicao().estado() == EstadoCadastro::Inclusao); });
    // Only these two fields are checked on leaving. The application has no check of its own; it is
    // looked up together with the project.
    edtProjeto_->installEventFilter(this);
    edtRecurso_->installEventFilter(this);
    connect(btnProjeto_, &QToolButton::clicked, this, &TfEquipeRegistrar::PesquisarProjeto);
    connect(btnRecurso_, &QToolButton::clicked, this, &TfEquipeRegistrar::PesquisarRecurso);
}

void TfEquipeRegistrar::habilitarCodigos(bool sim)
{
    // The casts give the list a single element type; line edits and tool buttons mixed would not
    // compile in this loop.
    for (QWidget* w : {static_cast<QWidget*>(edtAplicacao_), static_cast<QWidget*>(edtProjeto_),
                       static_cast<QWidget*>(btnProjeto_), static_cast<QWidget*>(edtRecurso_),
                       static_cast<QWidget*>(btnRecurso_)})
        w->setEnabled(sim);
}

// Asks the row set for the kind of edit, so changing an existing row gives false even though the
// form is in edit.
bool TfEquipeRegistrar::incluindo() const
{
    return EmEdicao() && Conjunto()->edicao() == ConjuntoCache::Edicao::Inclusao;
}

bool TfEquipeRegistrar::eventFilter(QObject* alvo, QEvent* evento)
{
    if (evento->type() == QEvent::FocusOut && incluindo()) {
        const QWidget* foco = QApplication::focusWidget();
        // A check is wanted only when the focus moves to another widget of this window. Without
        // this test, changing to another application or opening a dialog would bring up a warning.
        const bool outroCampo = foco && foco != alvo && isAncestorOf(foco);
        if (alvo == edtProjeto_ && outroCampo)
            VerificarProjeto();
        else if (alvo == edtRecurso_ && outroCampo)
            VerificarRecurso();
    }
    return TfPadraoCadastro::eventFilter(alvo, evento);
}

void TfEquipeRegistrar::Incluir()
{
    TfPadraoCadastro::Incluir();
    // The base class may not have entered the edit state; then there is no new row to fill.
    if (!EmEdicao())
        return;
    const EstadoGlobal& g = uGlobal;
    // Application and project are set as a pair, and only if a current application exists.
    if (chkProjetoCorrente_->isChecked() && !g.AplicacaoAtual.isEmpty()) {
        DefinirValorCampo(QStringLiteral("CO_APLICATIVO"), g.AplicacaoAtual);
        DefinirValorCampo(QStringLiteral("CO_PROJETO"), g.ProjetoAtual);
    }
    (chkProjetoCorrente_->isChecked() ? edtRecurso_ : edtAplicacao_)->setFocus();
}

void TfEquipeRegistrar::Alterar()
{
    // An empty project field is taken as no row to change.
    if (edtProjeto_->text().trimmed().isEmpty())
        return;
    TfPadraoCadastro::Alterar();
    // The codes are locked outside an inclusion, so the quantity is where typing starts.
    edtQuantidade_->setFocus();
}

void TfEquipeRegistrar::Salvar()
{
    // Nothing is saved outside an edit, without a database or while a required field is empty.
    if (!EmEdicao() || !BaseDados() || CamposObrigatoriosVazios(PaginaCadastro()))
        return;
    // Read before saving, because a successful save ends the edit and incluindo() would no longer
    // tell that the row was new.
    const bool inclusao = incluindo();
    // The one checked save of the row set: a row another station changed or deleted since is not written over.
    if (!SalvarRegistro())
        return; // the window stays in its edit state with what was typed
    ExecutarConsulta();
    // The next inclusion starts only after a new row, not after a change, and not while the window
    // is closing, where it would open another edit.
    if (inclusao && chkPermanecer_->isChecked() && !Fechando()) {
        Incluir();
        MarcarInclusaoAutomatica();
    }
}

void TfEquipeRegistrar::Eliminar()
{
    // Refused while a row is being edited, so an unfinished inclusion or change is not mixed with
    // a deletion.
    if (EmEdicao() || edtProjeto_->text().trimmed().isEmpty() || !BaseDados())
        return;
    if (!Confirmar(QStringLiteral("Eliminar o registro?"), QStringLiteral("Yes"), this))
        return;
    ExcluirRegistro();
}

void TfEquipeRegistrar::PesquisarProjeto()
{
    if (!edtProjeto_->isEnabled())
        return;
    Projeto p;
    // Both codes are taken from the chosen project, since VerificarProjeto looks it up by
    // application and project together.
    if (SelecionarProjeto(this, p)) {
        DefinirValorCampo(QStringLiteral("CO_APLICATIVO"), p.aplicativo);
        DefinirValorCampo(QStringLiteral("CO_PROJETO"), p.projeto);
    }
    // Also runs after a cancelled search, so a code typed earlier is still checked.
    VerificarProjeto();
}

void TfEquipeRegistrar::PesquisarRecurso()
{
    if (!edtRecurso_->isEnabled())
        return;
    int codigo = 0;
    if (SelecionarRecurso(this, codigo))
        DefinirValorCampo(QStringLiteral("CO_RECURSO"), codigo);
    VerificarRecurso();
}

// Returns false only after warning about an unknown project; an empty field, no database or a
// failed look-up gives true.
bool TfEquipeRegistrar::VerificarProjeto()
{
    const QString projeto = edtProjeto_->text().trimmed().toUpper();
    if (verificando_ || projeto.isEmpty() || !BaseDados())
        return true;
    // Writes the normalised code back to the row, so typing " abc " stores ABC, the same text that
    // is looked up.
    DefinirValorCampo(QStringLiteral("CO_PROJETO"), projeto);
    Projeto p;
    try {
        if (LerProjeto(*BaseDados(), edtAplicacao_->text().trimmed().toUpper(), projeto, p))
            return true;
    } catch (const ErroBanco& e) {
        qCInfo(LogEstimativa).noquote() << "project look-up failed:" << e.mensagemComCausa();
        return true; // a failed look-up is silent
    }
    // The warning takes the focus and can set off another check; the flag makes that one return at
    // once instead of opening a second message.
    verificando_ = true;
    MensagemAviso(ProjetoNaoRegistrado, this);
    verificando_ = false;
    edtProjeto_->setFocus();
    return false;
}

bool TfEquipeRegistrar::VerificarRecurso()
{
    const QString texto = edtRecurso_->text().trimmed();
    if (verificando_ || texto.isEmpty() || !BaseDados())
        return true;
    QString descricao;
    try {
        // The code is passed as a bound number; text that is not a number becomes 0.
        BaseDados()->ConsultarValor(QStringLiteral("SELECT DESCRICAO FROM RECURSO WHERE CO_RECURSO = ?"), descricao,
                                    {texto.toInt()});
    } catch (const ErroBanco& e) {
        qCInfo(LogEstimativa).noquote() << "resource look-up failed:" << e.mensagemComCausa();
        // Leaves before DESCRICAO is written, so after a failed look-up the description stays as
        // it was.
        return true;
    }
    // Written even when empty, so the description of an earlier resource does not remain beside an
    // unknown code.
    DefinirValorCampo(QStringLiteral("DESCRICAO"), descricao);
    if (!descricao.isEmpty())
        return true;
    verificando_ = true;
    MensagemAviso(RecursoNaoRegistrado, this);
    verificando_ = false;
    // Brings the user back to the code once the message is closed.
    edtRecurso_->setFocus();
    return false;
}
