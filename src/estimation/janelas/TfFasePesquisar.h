#pragma once
// "Selecionar Fase": the modal look-up of a phase.

#include "TfPadraoPesquisa.h"

class TfFasePesquisar : public TfPadraoPesquisa {
    Q_OBJECT
public:
    explicit TfFasePesquisar(QWidget* pai = nullptr);
};

/// Shows the look-up modally (with an extra condition when given); true with the chosen code.
bool SelecionarFase(QWidget* pai, int& codigo, const QString& condicao = QString(),
               const QVariantList& valores = {});
