#pragma once
// "Selecionar Aplicação": the modal look-up of an application (code and name).

#include "TfPadraoPesquisa.h"

class TfAplicativoPesquisar : public TfPadraoPesquisa {
    Q_OBJECT
public:
    explicit TfAplicativoPesquisar(QWidget* pai = nullptr);
    /// Code of the application of the current row; empty when the list is empty.
    QString CodigoEscolhido() const;
};

/// Shows the look-up modally; true with the chosen code unless the user left with Esc or the list was empty.
bool SelecionarAplicacao(QWidget* pai, QString& codigo);
