#pragma once
// "Verificar Base de Dados": the analysis of the database and the re-creation
// of its missing tables, each with its report.

#include "TfFormPadrao.h"

class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TfdmApf;

class TfVerificarBaseDados : public TfFormPadrao {
    Q_OBJECT
public:
    explicit TfVerificarBaseDados(QWidget* pai = nullptr);
    /// The connection it works on (the data module of the run by default).
    void DefinirBaseDados(TfdmApf* dm) { dm_ = dm; }

    /// "Analisar": the report of the database's place, its tables and the two adjustments.
    void Analisar();
    /// "Recriar": runs the creation script statement by statement.
    void Recriar();

    QTabWidget* Paginas() const { return paginas_; }
    QPlainTextEdit* RelatorioAnalise() const { return mmoAnalise_; }
    QPlainTextEdit* RelatorioRecriacao() const { return mmoRecriacao_; }

signals:
    /// The database was restructured: the index rebuild window is to be opened.
    void indexacaoPedida();

protected:
    void showEvent(QShowEvent* e) override;

private:
    static void mostrar(QPlainTextEdit* relatorio, const QString& texto, int erros);

    TfdmApf* dm_;
    QTabWidget* paginas_;
    QPlainTextEdit* mmoAnalise_;
    QPlainTextEdit* mmoRecriacao_;
    QPushButton* btnAnalisar_;
    QPushButton* btnRecriar_;
    bool avisoMostrado_ = false;
};
