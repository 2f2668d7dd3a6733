#pragma once
// "Detalhar Custos": the cost items of the current project by phase, with the planned and actual totals.

#include "FasesCustos.h"
#include "TfDetalheProjeto.h"

#include <QList>

class QLabel;
class QLineEdit;
class QToolButton;

class TfDetalharCustos : public TfDetalheProjeto {
    Q_OBJECT
public:
    /// The window of the project `projeto` (the current one when it opens).
    explicit TfDetalharCustos(const ContextoProjeto& projeto, QWidget* pai = nullptr);

    void Incluir() override;
    void Alterar() override;
    void Excluir() override;
    void Confirmar() override;
    void LerLista() override;
    /// "Listar": the cost detail report of the project (and of the filter's phase).
    void Listar();
    /// Leaving the phase filter: its description, then the list again.
    void AoSairFiltro();

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    QLineEdit* edtFiltro_;
    QLineEdit* edtFiltroDescricao_;
    QLineEdit* edtTotalPrevisto_;
    QLineEdit* edtTotalEfetivo_;
    QLineEdit* edtFase_;
    QToolButton* btnFase_;
    QLineEdit* edtFaseDescricao_;
    QLineEdit* edtItem_;
    QLineEdit* edtDescricao_;
    QLineEdit* edtValor_;
    QLineEdit* edtValorEfetivo_;
    QList<LinhaCusto> itens_;
};
