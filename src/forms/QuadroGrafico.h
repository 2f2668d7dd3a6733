#pragma once
// A window's chart page: draws its chart with the same drawing as the reports, at the widget's size.

#include "GraficoBarras.h"

#include <QWidget>

class QuadroGrafico : public QWidget {
    Q_OBJECT
public:
    explicit QuadroGrafico(QWidget* pai = nullptr);

    /// Shows a chart (repainted at once).
    void DefinirGrafico(const Grafico& grafico);
    const Grafico& grafico() const { return grafico_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    Grafico grafico_;
};
