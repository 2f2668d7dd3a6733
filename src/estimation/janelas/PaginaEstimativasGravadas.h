#pragma once
// The page "Estimativas Gravadas" of the cost estimation window: the title for saving the estimate on screen, the
// project's saved estimates, and two of them (or one and the estimate on screen) side by side with the
// differences marked.

#include "EstimativasSalvas.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QTableWidget;

class PaginaEstimativasGravadas : public QWidget {
    Q_OBJECT
public:
    explicit PaginaEstimativasGravadas(QWidget* pai = nullptr);

    /// Shows the saved estimates, newest first; the comparison is emptied.
    void Mostrar(const QList<EstimativaSalva>& lista);
    const QList<EstimativaSalva>& Lista() const { return lista_; }
    /// The saved estimates selected in the list, in list order.
    QList<EstimativaSalva> Selecionadas() const;
    /// Shows `a` and `b` side by side; the lines that differ are marked.
    void MostrarComparacao(const EstimativaSalva& a, const EstimativaSalva& b);
    QString Titulo() const;
    QLineEdit* CampoTitulo() const { return edtTitulo_; }
    QTableWidget* Tabela() const { return grdEstimativas_; }
    QTableWidget* Comparacao() const { return grdComparacao_; }

    /// The column of the comparison that marks a difference, and its mark.
    static constexpr int ColunaMarca = 4;
    static inline const QString Marca = QStringLiteral("≠");

signals:
    void GravarPedido();
    void CompararPedido();
    void VisualizarPedido();
    void ExcluirPedido();

private:
    QList<EstimativaSalva> lista_;
    QLineEdit* edtTitulo_;
    QTableWidget* grdEstimativas_;
    QTableWidget* grdComparacao_;
    QLabel* lblComparacao_;
};
