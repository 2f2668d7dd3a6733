#pragma once
// "Selecionar Ambiente": the modal look-up of a development environment.

#include "TfPadraoPesquisa.h"

class TfAmbientePesquisar : public TfPadraoPesquisa {
    Q_OBJECT
public:
    explicit TfAmbientePesquisar(QWidget* pai = nullptr);
};

/// Shows the look-up modally (with an extra condition when given); true with the chosen code.
bool SelecionarAmbiente(QWidget* pai, int& codigo, const QString& condicao = QString(),
               const QVariantList& valores = {});
