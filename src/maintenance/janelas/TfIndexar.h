#pragma once
// "Indexar Tabelas": the index window with the restore of the key and the
// named indexes of the catalogue tables.

#include "TfPadraoIndex.h"

class TfIndexar : public TfPadraoIndex {
    Q_OBJECT
public:
    explicit TfIndexar(QWidget* pai = nullptr);

    /// "Restaurar": creates the key and named indexes of each selected catalogue table.
    void Restaurar();
    QAction* AcaoRestaurar() const { return actRestaurar_; }

private:
    QAction* actRestaurar_;
};
