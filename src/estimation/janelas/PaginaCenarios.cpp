/*
 * Shows one estimate under three scenarios as a table, with a chart beside it. Mostrar computes
 * the scenarios from the estimate it is given and keeps them in cenarios_, from which both the
 * table and the chart are filled, so the two agree. Limpar empties all three together. The preview
 * button only emits VisualizarPedido; producing the preview is left to whoever is connected to
 * that signal.
 */
#include "PaginaCenarios.h"

#include "GraficosEstimativa.h"
#include "QuadroGrafico.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

PaginaCenarios::PaginaCenarios(QWidget* pai) : QWidget(pai)
{
    setObjectName(QStringLiteral("pagCenarios"));
    auto* principal = new QHBoxLayout(this);
    tabela_ = new QTableWidget(0, 3, this);
    tabela_->setObjectName(QStringLiteral("grdCenarios"));
    tabela_->setAccessibleName(QStringLiteral("Comparação de Cenários"));
    tabela_->setHorizontalHeaderLabels({QStringLiteral("Pessimista"), QStringLiteral("Médio"), QStringLiteral("Otimista")});
    tabela_->setWordWrap(true); // a scenario's list of multipliers wraps in its cell
    tabela_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The three columns share the width; a long list wraps and its row grows.
    tabela_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    tabela_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grafico_ = new QuadroGrafico(this);
    auto* visualizar = new QPushButton(QStringLiteral("Visualizar Comparação"), this);
    visualizar->setObjectName(QStringLiteral("btnVisualizarCenarios"));
    // The table and its command on the left, the chart beside them with the page's full height.
    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(tabela_, 1);
    esquerda->addWidget(visualizar, 0, Qt::AlignRight);
    principal->addLayout(esquerda, 1);
    principal->addWidget(grafico_, 1);
    // Signal to signal: the click is passed on, and the page does no printing itself.
    connect(visualizar, &QPushButton::clicked, this, &PaginaCenarios::VisualizarPedido);
}

void PaginaCenarios::Mostrar(const Estimativa& base)
{
    cenarios_ = EstimarCenarios(base);
    // The comparison rows come first and the parameter rows follow them in the same table.
    const QList<LinhaComparacao> linhas = LinhasComparacao(cenarios_) + ParametrosCenarios(cenarios_);
    tabela_->setRowCount(int(linhas.size()));
    QStringList rotulos;
    for (int i = 0; i < linhas.size(); ++i) {
        rotulos << linhas.at(i).rotulo;
        for (int c = 0; c < 3; ++c) {
            // The index into valores is the column, so its order has to be that of the headers: 0
            // Pessimista, 1 Médio, 2 Otimista.
            const QString texto = linhas.at(i).valores[size_t(c)];
            auto* item = new QTableWidgetItem(texto);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            item->setToolTip(texto);
            // The table takes ownership of the item and deletes the one it replaces, so repeated
            // calls do not pile up items.
            tabela_->setItem(i, c, item);
        }
    }
    tabela_->setVerticalHeaderLabels(rotulos);
    grafico_->DefinirGrafico(GraficoCenarios(cenarios_));
}

void PaginaCenarios::Limpar()
{
    cenarios_.clear();
    tabela_->setRowCount(0);
    grafico_->DefinirGrafico(Grafico{});
}
