#pragma once
// "Selecionar Recurso": the modal look-up of a resource.

#include "TfPadraoPesquisa.h"

class TfRecursoPesquisar : public TfPadraoPesquisa {
    Q_OBJECT
public:
    explicit TfRecursoPesquisar(QWidget* pai = nullptr);
};

/// Shows the look-up modally (with an extra condition when given); true with the chosen code.
bool SelecionarRecurso(QWidget* pai, int& codigo, const QString& condicao = QString(),
               const QVariantList& valores = {});
