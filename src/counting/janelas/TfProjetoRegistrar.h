#pragma once
// "Registrar Projeto": the registration window of the projects, with the
// category rules of a new project and the rows created with it.

#include "TfPadraoCadastro.h"

struct Projeto;
class QComboBox;
class QLineEdit;
class QToolButton;

class TfProjetoRegistrar : public TfPadraoCadastro {
    Q_OBJECT
public:
    static inline const QString PerguntaEliminar = QStringLiteral("Eliminar o registro e todos os dados relacionados?");

    explicit TfProjetoRegistrar(QWidget* pai = nullptr);

    void Incluir() override;
    void Alterar() override;
    void Salvar() override;
    void Eliminar() override;
    void CancelarEdicao() override;

    /// F7 on the application code: the application look-up; its choice goes into the field unless left with Esc.
    void PesquisarAplicacao();
    /// Leaving the application code while including; false (after the message) when it is not registered.
    bool VerificarAplicacao();
    /// Leaving the project code while including; false (after the message) when the application already has it.
    bool VerificarProjeto();

signals:
    /// A project was saved and is now the current project: the main window refreshes.
    void projetoGravado();
    /// The current project was cleared by a deletion; `titulo` is the caption the main window takes.
    void contextoProjetoLimpo(const QString& titulo);

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void criarCampos();
    bool incluindo() const;
    /// The focus went from `campo` to another control of this window.
    bool focoEmOutroCampo(const QWidget* campo) const;
    /// Leaves the edit and lists the rows again, on the saved project, as the database now holds them.
    void mostrarGravado(const Projeto& projeto);

    QLineEdit* edtAplicacao_;
    QToolButton* btnAplicacao_;
    QLineEdit* edtProjeto_;
    QLineEdit* edtTitulo_;
    QComboBox* cbxCategoria_;
    bool verificando_ = false;
};
