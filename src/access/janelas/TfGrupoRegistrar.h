#pragma once
// "Registrar Grupo": the registration window of the group rows (a user's
// role in a project). The window writes the rows itself and re-reads the list.

#include "TfPadraoCadastro.h"

class QComboBox;
class QLineEdit;
class QToolButton;

class TfGrupoRegistrar : public TfPadraoCadastro {
    Q_OBJECT
public:
    explicit TfGrupoRegistrar(QWidget* pai = nullptr);

    void Incluir() override;
    void Alterar() override;
    void Salvar() override;
    void Eliminar() override;
    void CancelarEdicao() override;

    /// The check of leaving "Código Projeto"; false (focus kept) when the project is not registered.
    bool ConferirProjeto();
    /// The check of leaving "Código Usuário"; false (focus kept) when the user is not registered.
    bool ConferirUsuario();
    /// The look-up buttons.
    void PesquisarProjeto();
    void PesquisarUsuario();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void criarCampos();
    void habilitarChaves(bool habilitar);

    QLineEdit* edtAplicacao_;
    QLineEdit* edtProjeto_;
    QLineEdit* edtUsuario_;
    QLineEdit* edtNomeUsuario_;
    QComboBox* cbxPapel_;
    QToolButton* btnProjeto_;
    QToolButton* btnUsuario_;
    bool conferindo_ = false;
};
