/*
 * Turns the security level on from a small dialog. Ativar prepares the access tables, inserts the
 * marker, and shows the supervisor's sign-on data if the initial password still matches the stored
 * digest. It then empties the current project, saves the settings and sets the global state so
 * that the next SolicitarAcesso asks for a sign-on. A failure in the first two steps leaves
 * button, settings and state untouched, so the user can try again.
 */
#include "TfCriarNivelSeguranca.h"

#include "Dialogos.h"
#include "ErrosBanco.h"
#include "Global.h"
#include "LogAcesso.h"
#include "ModuloDados.h"
#include "Senha.h"
#include "TabelasAcesso.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfCriarNivelSeguranca::TfCriarNivelSeguranca(TfdmApf& dm, QWidget* pai) : QDialog(pai), dm_(dm)
{
    setObjectName(QStringLiteral("fCriarNivelSeguranca"));
    setWindowTitle(QStringLiteral("Ativar Nível de Segurança"));
    txtMensagem_ = new QPlainTextEdit(this);
    txtMensagem_->setObjectName(QStringLiteral("txtMensagem"));
    txtMensagem_->setAccessibleName(QStringLiteral("Mensagem"));
    txtMensagem_->setReadOnly(true);
    btnAtivar_ = new QPushButton(QStringLiteral("Ativar"), this);
    btnAtivar_->setObjectName(QStringLiteral("btnAtivar"));
    btnFechar_ = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar_->setObjectName(QStringLiteral("btnFechar"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnAtivar_);
    botoes->addWidget(btnFechar_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtMensagem_);
    layout->addLayout(botoes);
    resize(460, 240);
    connect(btnAtivar_, &QPushButton::clicked, this, &TfCriarNivelSeguranca::Ativar);
    // Closing has no effect of its own; whatever was activated is already in force.
    connect(btnFechar_, &QPushButton::clicked, this, &QDialog::accept);
}

bool TfCriarNivelSeguranca::Ativar()
{
    try {
        // The marker goes in only after the tables were prepared without an exception, so sign-on
        // is not demanded on tables that are not ready.
        PrepararTabelasAcesso(dm_);
        InserirMarcadorSeguranca(dm_);
    } catch (const ErroBanco& e) {
        MensagemErro(e.mensagem(), this);
        return false;
    } catch (const ErroPastaBase& e) {
        MensagemErro(QString::fromUtf8(e.what()), this);
        return false;
    }
    // The one place the initial password is shown, and only while it is still the supervisor's.
    const QString inicial = SenhaInicialSupervisor();
    // Both start empty and stay so if the first query fails; the row read is code 0, the
    // supervisor's.
    QString senha, chave;
    try {
        dm_.ConsultarValor(QStringLiteral("SELECT SENHA FROM USUARIO WHERE CO_USUARIO = ?"), senha, {0});
        dm_.ConsultarValor(QStringLiteral("SELECT CHAVE FROM USUARIO WHERE CO_USUARIO = ?"), chave, {0});
    } catch (const ErroBanco& e) {
        // an unreadable supervisor row shows no password
        qCWarning(LogAcesso).noquote() << "supervisor row not read:" << e.mensagemComCausa();
    }
    // The initial password is tested against the stored digest and salt, so it is shown only while
    // it still signs the supervisor on.
    if (SenhaConfere(inicial, senha, chave))
        txtMensagem_->setPlainText(QStringLiteral("Criado usuário padrão. Anote e use os seguintes dados na tela de "
                                                  "acesso:\n\nCódigo: 0\nSenha: ")
                                   + inicial);
    else
        txtMensagem_->setPlainText(QStringLiteral("A senha do Supervisor já foi alterada. Na tela de acesso, use o "
                                                  "código 0 e a senha atual do Supervisor (a senha inicial do arquivo "
                                                  "de configuração não vale mais).\nQuem a esqueceu pode redefini-la "
                                                  "com medirix-cli reset-supervisor."));
    // One activation per dialog; the window stays open so the message can be read.
    btnAtivar_->setEnabled(false);
    // Directly connected slots run here, before the project is emptied and the state below is set.
    emit ativado();
    EstadoGlobal& g = uGlobal;
    g.AplicacaoAtual.clear();
    g.ProjetoAtual.clear();
    g.CategoriaAtual.clear();
    GravarConfiguracao(); // the sign-on dialog reloads the settings: the emptied project must not come back from them
    // With this state SolicitarAcesso skips its marker test and goes on to the sign-on.
    g.EstadoSeguranca = Seguranca::Acesso;
    // SolicitarAcesso returns early while this is true, so a user already signed on would
    // otherwise not be asked again.
    g.SinalAcesso = false;
    return true;
}
