#pragma once
// "Selecionar Usuário": the modal look-up of a user (code, name, level, connection mark).

#include "TfPadraoPesquisa.h"

class TfUsuarioPesquisar : public TfPadraoPesquisa {
    Q_OBJECT
public:
    explicit TfUsuarioPesquisar(QWidget* pai = nullptr);
    /// Code of the current row; empty when the list is empty.
    QString CodigoEscolhido() const;
    /// Name of the current row.
    QString NomeEscolhido() const;
};

/// Shows the look-up modally; true with code and name unless it was left with Esc or the list was empty.
bool SelecionarUsuario(QWidget* pai, QString& codigo, QString& nome);
