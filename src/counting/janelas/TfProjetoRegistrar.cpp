#include "TfProjetoRegistrar.h"

#include "ConjuntosCompartilhados.h"
#include "Dialogos.h"
#include "Global.h"
#include "ModuloDados.h"
#include "Projetos.h"
#include "RegrasContagem.h"
#include "TfAplicativoPesquisar.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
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
    const auto caixa = [this](const char* nome) {
        auto* e = new QLineEdit(AreaCadastro());
        e->setObjectName(QLatin1String(nome));
        return e;
    };
    edtAplicacao_ = caixa("edtAplicacao");
    edtProjeto_ = caixa("edtProjeto");
    edtTitulo_ = caixa("edtTitulo");
    QLineEdit* criacao = caixa("edtCriacao");
    QLineEdit* finalizacao = caixa("edtFinalizacao");
    QLineEdit* situacao = caixa("edtSituacao");
    cbxCategoria_ = new QComboBox(AreaCadastro());
    cbxCategoria_->setObjectName(QStringLiteral("cbxCategoria"));
    cbxCategoria_->addItems({Codigos::Desenvolvimento, Codigos::Melhoria});
    cbxCategoria_->setCurrentIndex(-1);
    btnAplicacao_ = new QToolButton(AreaCadastro());
    btnAplicacao_->setObjectName(QStringLiteral("btnAplicacao"));
    btnAplicacao_->setText(QStringLiteral("..."));
    btnAplicacao_->setToolTip(QStringLiteral("Selecionar Aplicação (F7)"));
    ForcarMaiusculas(edtAplicacao_);
    ForcarMaiusculas(edtProjeto_);

    auto* linhaAplicacao = new QHBoxLayout;
    linhaAplicacao->addWidget(edtAplicacao_, 1);
    linhaAplicacao->addWidget(btnAplicacao_);
    auto* form = new QFormLayout(AreaCadastro());
    form->addRow(QStringLiteral("Código da Aplicação"), linhaAplicacao);
    form->addRow(QStringLiteral("Código do Projeto"), edtProjeto_);
    form->addRow(QStringLiteral("Título"), edtTitulo_);
    form->addRow(QStringLiteral("Categoria"), cbxCategoria_);
    form->addRow(QStringLiteral("Data de Criação"), criacao);
    form->addRow(QStringLiteral("Data de Finalização"), finalizacao);
    form->addRow(QStringLiteral("Situação"), situacao);

    VincularCampo(edtAplicacao_, QStringLiteral("CO_APLICATIVO"), true);
    VincularCampo(edtProjeto_, QStringLiteral("CO_PROJETO"), true);
    VincularCampo(edtTitulo_, QStringLiteral("TITULO"), true);
    VincularCampo(cbxCategoria_, QStringLiteral("CATEGORIA"), true);
    VincularCampo(criacao, QStringLiteral("DT_CRIACAO"), false, true);
    VincularCampo(finalizacao, QStringLiteral("DT_FINALIZACAO"), false, true);
    VincularCampo(situacao, QStringLiteral("SITUACAO"), false, true);
    edtAplicacao_->setEnabled(false);
    edtProjeto_->setEnabled(false);
    btnAplicacao_->setEnabled(false);

    edtAplicacao_->installEventFilter(this);
    connect(btnAplicacao_, &QToolButton::clicked, this, &TfProjetoRegistrar::PesquisarAplicacao);
    connect(edtAplicacao_, &QLineEdit::editingFinished, this, [this] {
        if (incluindo() && edtAplicacao_->hasFocus() == false)
            VerificarAplicacao();
    });
    connect(edtProjeto_, &QLineEdit::editingFinished, this, [this] {
        if (incluindo() && edtProjeto_->hasFocus() == false)
            VerificarProjeto();
    });
}

bool TfProjetoRegistrar::incluindo() const
{
    return EmEdicao() && Conjunto()->edicao() == ConjuntoCache::Edicao::Inclusao;
}

bool TfProjetoRegistrar::eventFilter(QObject* alvo, QEvent* evento)
{
    if (alvo == edtAplicacao_ && evento->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F7) {
        PesquisarAplicacao();
        return true;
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
    edtAplicacao_->setFocus();
}

bool TfProjetoRegistrar::VerificarAplicacao()
{
    const QString codigo = edtAplicacao_->text().trimmed().toUpper();
    if (verificando_ || codigo.isEmpty() || !BaseDados())
        return true;
    edtAplicacao_->setText(codigo);
    Aplicacao aplicacao;
    bool registrada = true;
    try {
        registrada = LerAplicacao(*BaseDados(), codigo, aplicacao);
    } catch (const ErroBanco&) {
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
    } catch (const ErroBanco&) {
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
    if (inclusao && (!VerificarAplicacao() || !VerificarProjeto()))
        return;
    verificando_ = true; // the focus leaves the fields below: no second message
    const QString aplicativo = edtAplicacao_->text().trimmed();
    const QString projeto = edtProjeto_->text().trimmed();
    const QString categoria = cbxCategoria_->currentText();
    try {
        LocalizarProjetoDesenvolvimento(dm, aplicativo);
    } catch (const ErroBanco& e) {
        verificando_ = false;
        TraduzirErroBanco(e);
        return;
    }
    if (inclusao) {
        const QString recusa = RecusaCategoria(categoria, uGlobal.ProjetoBaseAtual, uGlobal.SituacaoBaseAtual);
        if (!recusa.isEmpty()) {
            verificando_ = false;
            MensagemAviso(recusa, this);
            return;
        }
    }
    if (ValorCampo(QStringLiteral("SITUACAO")).toString().trimmed().isEmpty()) {
        DefinirValorCampo(QStringLiteral("DT_CRIACAO"), QDate::currentDate());
        DefinirValorCampo(QStringLiteral("SITUACAO"), Codigos::Ativo);
    }
    const bool vazios = CamposObrigatoriosVazios(PaginaCadastro());
    verificando_ = false;
    if (vazios)
        return;
    const QString projetoBase = uGlobal.ProjetoBaseAtual;
    const auto criarLinhas = [&] {
        if (inclusao)
            CriarLinhasProjeto(dm, aplicativo, projeto, categoria, projetoBase);
    };
    // The project's rows and the project itself are written in one transaction.
    if (!SalvarRegistro(criarLinhas))
        return;
    edtAplicacao_->setEnabled(false);
    btnAplicacao_->setEnabled(false);
    edtProjeto_->setEnabled(false);
    EstadoGlobal& g = uGlobal;
    g.AplicacaoAtual = aplicativo;
    g.ProjetoAtual = projeto;
    g.CategoriaAtual = categoria;
    g.SituacaoAtual = ValorCampo(QStringLiteral("SITUACAO")).toString();
    GravarConfiguracao();
    g.EstadoSeguranca = QStringLiteral("Sem acesso");
    emit projetoGravado();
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
    edtAplicacao_->setEnabled(false);
    btnAplicacao_->setEnabled(false);
    edtProjeto_->setEnabled(false);
}
