#pragma once
// The page "Comparação de Cenários" of the cost estimation window: the estimate shown under the pessimistic,
// the medium and the optimistic parameters side by side, and their chart.

#include "CenariosEstimativa.h"

#include <QWidget>

class QTableWidget;
class QuadroGrafico;

class PaginaCenarios : public QWidget {
    Q_OBJECT
public:
    explicit PaginaCenarios(QWidget* pai = nullptr);

    /// Recomputes the three scenarios from the estimate and shows them.
    void Mostrar(const Estimativa& base);
    /// No figure: the calculation could not run.
    void Limpar();
    QTableWidget* Tabela() const { return tabela_; }
    QuadroGrafico* Quadro() const { return grafico_; }
    const QList<EstimativaCenario>& Cenarios() const { return cenarios_; }

signals:
    /// "Visualizar Comparação" was pressed.
    void VisualizarPedido();

private:
    QTableWidget* tabela_;
    QuadroGrafico* grafico_;
    QList<EstimativaCenario> cenarios_;
};
