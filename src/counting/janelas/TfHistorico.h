#pragma once
// "Histórico": the recorded changes of a project, of one function or of its characteristics, newest first,
// filtered by period and person, with the values before and after of the chosen change side by side.

#include "Historico.h"
#include "TfFormPadrao.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;
class ModeloAlteracoes;
class TfdmApf;

/// Opens the history of the project, or of one of its items, in a window of its own over `origem`, deleted when
/// closed; returns it.
class TfHistorico;
TfHistorico* AbrirHistorico(QWidget* origem, const QString& aplicativo, const QString& projeto,
                            const QString& tabela = QString(), const QString& item = QString());

class TfHistorico : public TfFormPadrao {
    Q_OBJECT
public:
    /// The changes of the project, or of one of its items (`tabela` and `item` as the history names them).
    TfHistorico(const QString& aplicativo, const QString& projeto, const QString& tabela = QString(),
                const QString& item = QString(), QWidget* pai = nullptr);

    /// The connection the list is read from (the data module of the run by default).
    void DefinirBaseDados(TfdmApf* dm) { dm_ = dm; }
    /// Reads the changes that pass the filter again.
    void Filtrar();
    /// The report "Histórico de Alterações" of the changes the list shows (the filter of the last reading), printed
    /// or previewed.
    void Imprimir();
    void Visualizar();

    /// The changes, one row each: "Data e Hora", "Usuário", "Computador", "Operação", "Tabela", "Item".
    QTableView* Lista() const { return lista_; }
    QTableWidget* Valores() const { return valores_; }
    QCheckBox* MarcaPeriodo() const { return chkPeriodo_; }
    /// The period's first and last day, "dd/MM/yyyy".
    QLineEdit* Desde() const { return edtDesde_; }
    QLineEdit* Ate() const { return edtAte_; }
    QLineEdit* Usuario() const { return edtUsuario_; }
    const QList<Alteracao>& Alteracoes() const { return alteracoes_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void mostrarValores(int linha);
    void relatorio(bool imprimir);

    QString aplicativo_, projeto_, tabela_, item_;
    TfdmApf* dm_;
    QCheckBox* chkPeriodo_;
    QLineEdit* edtDesde_;
    QLineEdit* edtAte_;
    QLineEdit* edtUsuario_;
    QPushButton* btnFiltrar_;
    QPushButton* btnImprimir_;
    QPushButton* btnVisualizar_;
    QTableView* lista_;
    ModeloAlteracoes* modelo_;
    QTableWidget* valores_;
    QList<Alteracao> alteracoes_;
    FiltroHistorico filtro_; ///< the one the list was read with
    bool lida_ = false;
};
