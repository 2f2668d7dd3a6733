#pragma once
// "Acesso ao Aplicativo": the modal sign-on dialog (code, masked password,
// the checked user's name, Entrar, Trocar Senha, Cancelar, Sair). Leaving the
// password field runs the check; closing it in any way registers this
// computer in the logon table.

#include "Acesso.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TfdmApf;

class TfAcesso : public QDialog {
    Q_OBJECT
public:
    explicit TfAcesso(TfdmApf& dm, QWidget* pai = nullptr);
    ~TfAcesso() override;

    const VerificacaoAcesso& Verificacao() const { return verificacao_; }
    QLineEdit* CampoCodigo() const { return edtCodigo_; }
    QLineEdit* CampoSenha() const { return edtSenha_; }
    /// The check of leaving the password field (Tab, Enter or a click elsewhere in the dialog).
    void SairDaSenha();

public slots:
    void done(int resultado) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void entrar();
    void trocarSenha();
    void aoMudarFoco(QWidget* antes, QWidget* agora);

    TfdmApf& dm_;
    VerificacaoAcesso verificacao_;
    QLineEdit* edtCodigo_;
    QLineEdit* edtSenha_;
    QLabel* pnlNome_;
    QPushButton* btnEntrar_;
    QPushButton* btnTrocarSenha_;
    QPushButton* btnCancelar_;
    QPushButton* btnSair_;
    bool porBotao_ = false;
    bool verificando_ = false;
};
