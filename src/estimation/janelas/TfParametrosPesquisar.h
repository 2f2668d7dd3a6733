#pragma once
// "Selecionar Parâmetros": the modal look-up of a non-measurable parameter.

#include "TfPadraoPesquisa.h"

class TfParametrosPesquisar : public TfPadraoPesquisa {
    Q_OBJECT
public:
    explicit TfParametrosPesquisar(QWidget* pai = nullptr);
};

/// Shows the look-up modally (with an extra condition when given); true with the chosen code.
bool SelecionarParametro(QWidget* pai, int& codigo, const QString& condicao = QString(),
               const QVariantList& valores = {});
