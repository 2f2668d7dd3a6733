#pragma once
// "Contagem Indicativa" and "Contagem Estimada": the early sizes of the
// current development project from the number of its functions.

#include "TfJanelaContagem.h"

enum class TipoContagemPrevia { Indicativa, Estimada };

class TfContagemPrevia : public TfJanelaContagem {
    Q_OBJECT
public:
    /// fContagemIndicativa or fContagemEstimada.
    explicit TfContagemPrevia(TipoContagemPrevia tipo, QWidget* pai = nullptr);

    TipoContagemPrevia Tipo() const { return tipo_; }
    /// Recomputes the count of the current project and shows it; a database error keeps what was reached.
    void Calcular() override;

private:
    TipoContagemPrevia tipo_;
};
