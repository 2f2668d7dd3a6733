#pragma once
// "Registrar Aplicação": the registration window of the applications.

#include "TfPadraoCadastro.h"

class QLineEdit;

class TfAplicativoRegistrar : public TfPadraoCadastro {
    Q_OBJECT
public:
    static inline const QString PerguntaEliminar = QStringLiteral("Eliminar o registro e todos os dados relacionados?");

    explicit TfAplicativoRegistrar(QWidget* pai = nullptr);

    void Incluir() override;
    void Alterar() override;
    void Salvar() override;
    void Eliminar() override;
    void CancelarEdicao() override;

signals:
    /// The current project was cleared by a deletion; `titulo` is the caption the main window takes.
    void contextoProjetoLimpo(const QString& titulo);

private:
    void criarCampos();

    QLineEdit* edtCodigo_;
    QLineEdit* edtNome_;
};
