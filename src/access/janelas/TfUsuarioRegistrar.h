#pragma once
// "Registrar Usuário": the registration window of the users. The password is
// typed in a masked field that no column shows; saving stores its digest and
// a new salt.

#include "TfPadraoCadastro.h"
#include "UsuariosServidor.h"

class QComboBox;
class QLineEdit;

class TfUsuarioRegistrar : public TfPadraoCadastro {
    Q_OBJECT
public:
    static inline const QString PerguntaEliminar = QStringLiteral("Eliminar o registro e todos os dados relacionados?");
    static inline const QString RecusaSupervisor = QStringLiteral("Usuário \"Supervisor\" não pode ser excluído!");
    static inline const QString RecusaAlterarSupervisor =
        QStringLiteral("Usuário \"Supervisor\" não pode ser alterado nesta tela!\n"
                       "O Supervisor troca a própria senha na tela de acesso (\"Trocar Senha\").");

    explicit TfUsuarioRegistrar(QWidget* pai = nullptr);

    void Incluir() override;
    void Alterar() override;
    void Salvar() override;
    void Eliminar() override;
    void CancelarEdicao() override;
    void ExecutarConsulta() override;

private:
    void criarCampos();
    void ocultarColunasSecretas();
    void salvarPorFuncoes(bool inclusao);
    DadosUsuario usuarioLido(int linha) const;

    QLineEdit* edtCodigo_;
    QLineEdit* edtNome_;
    QComboBox* cbxAcesso_;
    QLineEdit* edtSenha_;
    QLineEdit* edtSituacao_;
    bool porFuncoes_ = false;
};
