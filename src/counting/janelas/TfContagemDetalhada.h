#pragma once
// "Contagem Detalhada" of the current project: one window for both
// categories, the development figures by function type or the enhancement
// figures by kind of change, with the characteristics and the size class.

#include "TfJanelaContagem.h"

#include <QDateTime>

class QCheckBox;
class QLineEdit;

class TfContagemDetalhada : public TfJanelaContagem {
    Q_OBJECT
public:
    /// The window of a "DESENVOLVIMENTO" (fContagemDetalhadaD) or "MELHORIA" (fContagemDetalhadaM) project.
    explicit TfContagemDetalhada(const QString& categoria, QWidget* pai = nullptr);

    const QString& Categoria() const { return categoria_; }
    /// Recomputes the totals of the current project and shows them; a database error keeps what was reached. With
    /// "Contagem em" ticked, the project as it stood at the moment chosen (the stored totals are left alone).
    void Calcular() override;

    QCheckBox* MarcaMomento() const { return chkMomento_; }
    /// The moment, "dd/MM/yyyy hh:mm:ss"; the count follows it when editing ends.
    QLineEdit* Momento() const { return edtMomento_; }

protected:
    /// With "Contagem em" ticked, the report is the count as of the moment chosen.
    void CompletarPedido(PedidoRelatorio& pedido) const override;

private:
    bool melhoria() const;
    /// The moment chosen; invalid when "Contagem em" is not ticked or the text is not a moment.
    QDateTime momento() const;

    QString categoria_;
    QCheckBox* chkMomento_;
    QLineEdit* edtMomento_;
};
