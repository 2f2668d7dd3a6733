/*
 * Runs the sign-on dialog on top of VerificacaoAcesso, which decides every outcome while this
 * class shows it. showEvent starts a new round; leaving the password field, by key or by focus,
 * leads to SairDaSenha, and a checked user unlocks Entrar and Trocar Senha. Every way of closing
 * ends in done, which registers the logon. Two flags steer this: verificando_ blocks a nested
 * check, and porBotao_ tells done that the outcome is already recorded.
 */
#include "TfAcesso.h"

#include "Dialogos.h"
#include "ErrosBanco.h"
#include "Global.h"
#include "LogAcesso.h"
#include "ModuloDados.h"
#include "TabelasAcesso.h"
#include "Usuario.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using R = VerificacaoAcesso::Resultado;

TfAcesso::TfAcesso(TfdmApf& dm, QWidget* pai) : QDialog(pai), dm_(dm), verificacao_(dm)
{
    setObjectName(QStringLiteral("fAcesso"));
    setWindowTitle(QStringLiteral("Acesso ao Aplicativo"));
    setModal(true);
    auto* produto = new QLabel(QStringLiteral("Medirix - Análise de Pontos de Função"), this);
    produto->setObjectName(QStringLiteral("lblProduto"));
    QFont f = produto->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    produto->setFont(f);
    edtCodigo_ = new QLineEdit(this);
    edtCodigo_->setObjectName(QStringLiteral("edtCodigo"));
    edtCodigo_->setAccessibleName(QStringLiteral("Código"));
    edtSenha_ = new QLineEdit(this);
    edtSenha_->setObjectName(QStringLiteral("edtSenha"));
    edtSenha_->setAccessibleName(QStringLiteral("Senha"));
    edtSenha_->setEchoMode(QLineEdit::Password);
    edtSenha_->setMaxLength(TUsuario::TamanhoMaximoSenha);
    // The filter sees Tab and Enter before the line edit and the dialog handle them.
    edtSenha_->installEventFilter(this);
    pnlNome_ = new QLabel(this);
    pnlNome_->setObjectName(QStringLiteral("pnlNome"));
    pnlNome_->setAccessibleName(QStringLiteral("Usuário conferido"));
    pnlNome_->setFrameShape(QFrame::Panel);
    pnlNome_->setFrameShadow(QFrame::Sunken);
    pnlNome_->setMinimumHeight(24);
    const auto botao = [this](const QString& texto, const char* nome) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nome));
        // Auto-default buttons would let Enter in the code field press one of them.
        b->setAutoDefault(false);
        return b;
    };
    btnEntrar_ = botao(QStringLiteral("Entrar"), "btnEntrar");
    btnTrocarSenha_ = botao(QStringLiteral("Trocar Senha"), "btnTrocarSenha");
    btnCancelar_ = botao(QStringLiteral("Cancelar"), "btnCancelar");
    btnSair_ = botao(QStringLiteral("Sair"), "btnSair");

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Código"), edtCodigo_);
    campos->addRow(QStringLiteral("Senha"), edtSenha_);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {btnEntrar_, btnTrocarSenha_, btnCancelar_, btnSair_})
        botoes->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(produto);
    layout->addLayout(campos);
    layout->addWidget(pnlNome_);
    layout->addLayout(botoes);

    connect(btnEntrar_, &QPushButton::clicked, this, &TfAcesso::entrar);
    connect(btnTrocarSenha_, &QPushButton::clicked, this, &TfAcesso::trocarSenha);
    connect(btnCancelar_, &QPushButton::clicked, this, [this] {
        verificacao_.Cancelar();
        // Set before reject, which runs done at once; otherwise done would call Cancelar again.
        porBotao_ = true;
        reject();
    });
    connect(btnSair_, &QPushButton::clicked, this, [this] {
        verificacao_.Sair();
        // Here the flag also keeps done from recording Cancelar over Sair.
        porBotao_ = true;
        reject();
    });
    // The signal covers the whole application, so aoMudarFoco has to filter out changes that do
    // not concern this dialog.
    connect(qApp, &QApplication::focusChanged, this, &TfAcesso::aoMudarFoco);
}

TfAcesso::~TfAcesso()
{
    // The focus leaves the fields as they are destroyed, after this dialog's own parts.
    disconnect(qApp, nullptr, this, nullptr);
}

void TfAcesso::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    CarregarConfiguracao();
    // The dialog may be shown more than once, so check, flag, buttons and fields all go back to
    // their starting state here.
    verificacao_.Iniciar();
    porBotao_ = false;
    btnEntrar_->setEnabled(false);
    btnTrocarSenha_->setEnabled(false);
    edtCodigo_->clear();
    edtSenha_->clear();
    pnlNome_->clear();
    edtCodigo_->setFocus();
}

bool TfAcesso::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == edtSenha_ && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Tab || tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            SairDaSenha();
            // The key is consumed: SairDaSenha has already placed the focus according to the
            // result, and normal Tab handling would move it on.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// A null agora means the focus left the application, and isAncestorOf rejects widgets of other
// windows, such as message boxes; neither counts as leaving the field.
void TfAcesso::aoMudarFoco(QWidget* antes, QWidget* agora)
{
    // A click elsewhere in the dialog leaves the field too; Cancelar and Sair go without a check.
    if (antes == edtSenha_ && agora && agora != btnCancelar_ && agora != btnSair_ && isAncestorOf(agora) && isVisible())
        SairDaSenha();
}

void TfAcesso::SairDaSenha()
{
    // Moving the focus inside a check comes back through aoMudarFoco. After Tab with a correct
    // password, for example, setFocus on btnEntrar_ reports a change from edtSenha_ and would
    // start a second check.
    if (verificando_ || !isVisible())
        return;
    verificando_ = true;
    pnlNome_->clear();
    R r = R::NaoRegistrado;
    try {
        r = verificacao_.SairDaSenha(edtCodigo_->text(), edtSenha_->text());
    } catch (const ErroBanco& e) {
        MensagemErro(e.mensagem(), this);
        // The focus moves while verificando_ is still true, so the change does not repeat the
        // failed check.
        edtCodigo_->setFocus();
        verificando_ = false;
        return;
    }
    switch (r) {
    case R::FaltaCodigo:
    case R::NaoRegistrado:
        MensagemAviso(VerificacaoAcesso::Mensagem(r), this);
        edtCodigo_->setFocus();
        break;
    case R::FaltaSenha:
        MensagemAviso(VerificacaoAcesso::Mensagem(r), this);
        edtSenha_->setFocus();
        break;
    case R::TrocaDesfeita:
        // The password checked earlier returns to the field in place of the abandoned new one.
        edtSenha_->setText(verificacao_.SenhaConferida());
        break;
    case R::SenhaAlterada:
        MensagemInformacao(VerificacaoAcesso::Mensagem(r), this);
        btnEntrar_->setFocus();
        break;
    case R::LimiteEsgotado:
        // Ends the dialog as its own outcome, not as Cancelar. The guard is lowered first because
        // this path returns before the common reset below.
        porBotao_ = true;
        verificando_ = false;
        reject();
        return;
    case R::Conferido:
        // The only outcome that enables these two buttons.
        btnEntrar_->setEnabled(true);
        btnTrocarSenha_->setEnabled(true);
        pnlNome_->setText(verificacao_.NomeConferido());
        btnEntrar_->setFocus();
        break;
    }
    verificando_ = false;
}

void TfAcesso::entrar()
{
    // A refusal leaves the dialog open with its fields as they are.
    if (!verificacao_.Entrar())
        return;
    porBotao_ = true;
    accept();
}

void TfAcesso::trocarSenha()
{
    // Once the change has started, the next time the field is left its text is taken as the new
    // password, so the old text is cleared below.
    if (!verificacao_.IniciarTroca())
        return;
    MensagemInformacao(QStringLiteral("Forneça a nova senha!"), this);
    edtSenha_->clear();
    edtSenha_->setFocus();
}

void TfAcesso::done(int resultado)
{
    // Escape or the window's close button count as Cancelar.
    if (!porBotao_)
        verificacao_.Cancelar();
    porBotao_ = false;
    // The typed password does not stay in the field after closing.
    edtSenha_->clear();
    try {
        // Runs after the outcome is settled, and a failure is only logged, so the base done below
        // still closes the dialog.
        RegistrarLogon(dm_);
    } catch (const ErroBanco& e) {
        // the session list only loses this computer's row; the sign-on outcome stands
        qCWarning(LogAcesso).noquote() << "logon row not registered:" << e.mensagemComCausa();
    }
    QDialog::done(resultado);
}
