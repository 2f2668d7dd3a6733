#pragma once
// "Portfólio": every application of the store in a sortable table, the work per year, and the three charts of the
// portfolio, for a period of finalization dates; previews and prints the report of the same figures.

#include "Portfolio.h"
#include "TfFormPadrao.h"

class QCheckBox;
class QDateEdit;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QuadroGrafico;
class TfdmApf;

class TfPortfolio : public TfFormPadrao {
    Q_OBJECT
public:
    explicit TfPortfolio(QWidget* pai = nullptr);

    /// The connection the portfolio reads (the data module of the run by default).
    void DefinirBaseDados(TfdmApf* dm) { dm_ = dm; }
    /// The period of the filter (an empty end is open); shown at once in the filter's fields.
    void DefinirPeriodo(const PeriodoPortfolio& periodo);
    PeriodoPortfolio Periodo() const;

    /// Reads the portfolio of the period and shows it.
    void Calcular();
    void Imprimir();
    void Visualizar();

    const Portfolio& portfolio() const { return portfolio_; }
    QTableView* Tabela() const { return tabela_; }
    QTableView* TabelaAnos() const { return anos_; }
    QuadroGrafico* GraficoTamanho() const { return tamanho_; }
    QuadroGrafico* GraficoEvolucao() const { return evolucao_; }
    QuadroGrafico* GraficoTrabalho() const { return trabalho_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void relatorio(bool imprimir);

    TfdmApf* dm_;
    Portfolio portfolio_;
    bool calculado_ = false;
    QCheckBox* chkDesde_ = nullptr;
    QCheckBox* chkAte_ = nullptr;
    QDateEdit* edtDesde_ = nullptr;
    QDateEdit* edtAte_ = nullptr;
    QTabWidget* paginas_ = nullptr;
    QTableView* tabela_ = nullptr;
    QTableView* anos_ = nullptr;
    QStandardItemModel* modelo_ = nullptr;
    QStandardItemModel* modeloAnos_ = nullptr;
    QuadroGrafico* tamanho_ = nullptr;
    QuadroGrafico* evolucao_ = nullptr;
    QuadroGrafico* trabalho_ = nullptr;
};
