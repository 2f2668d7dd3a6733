#pragma once
// "Registrar Equipe": how many resources of each kind a project uses.

#include "TfPadraoCadastro.h"

class QCheckBox;
class QLineEdit;
class QToolButton;

class TfEquipeRegistrar : public TfPadraoCadastro {
    Q_OBJECT
public:
    static inline const QString ProjetoNaoRegistrado = QStringLiteral("Projeto não registrado!");
    static inline const QString RecursoNaoRegistrado = QStringLiteral("Recurso não registrado!");

    explicit TfEquipeRegistrar(QWidget* pai = nullptr);

    void Incluir() override;
    void Alterar() override;
    void Salvar() override;
    void Eliminar() override;

    /// Leaving the project or resource code while inserting; false (after the message) when it is unknown.
    bool VerificarProjeto();
    bool VerificarRecurso();
    void PesquisarProjeto();
    void PesquisarRecurso();

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    bool incluindo() const;
    void habilitarCodigos(bool sim);

    QCheckBox* chkPermanecer_;
    QCheckBox* chkProjetoCorrente_;
    QLineEdit* edtAplicacao_;
    QLineEdit* edtProjeto_;
    QToolButton* btnProjeto_;
    QLineEdit* edtRecurso_;
    QToolButton* btnRecurso_;
    QLineEdit* edtDescricao_;
    QLineEdit* edtQuantidade_;
    bool verificando_ = false;
};
