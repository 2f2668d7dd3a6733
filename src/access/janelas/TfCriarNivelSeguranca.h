#pragma once
// "Ativar Nível de Segurança": prepares the access tables, inserts the
// security marker and shows the supervisor's code and initial password.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class TfdmApf;

class TfCriarNivelSeguranca : public QDialog {
    Q_OBJECT
public:
    explicit TfCriarNivelSeguranca(TfdmApf& dm, QWidget* pai = nullptr);
    /// "Ativar"; false (after the message) when the database refused.
    bool Ativar();

signals:
    /// The marker is in place: the main window enables the user, group and "Novo Acesso" commands.
    void ativado();

private:
    TfdmApf& dm_;
    QPlainTextEdit* txtMensagem_;
    QPushButton* btnAtivar_;
    QPushButton* btnFechar_;
};
