#pragma once
// "Medirix - Usuários em Atividade": the logon rows of the workstations that
// use the database (never the security marker); the supervisor may delete
// the row a stopped workstation left behind.

#include "TfFormPadrao.h"

class QPushButton;
class QStandardItemModel;
class QTableView;
class QToolButton;

class TfUsuariosAtividade : public TfFormPadrao {
    Q_OBJECT
public:
    explicit TfUsuariosAtividade(QWidget* pai = nullptr);

    /// "Atualizar": reruns the query.
    void Atualizar();
    /// "Excluir": deletes the current row (the supervisor only).
    void Excluir();
    QTableView* Grade() const { return grade_; }
    QStandardItemModel* Modelo() const { return modelo_; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void mover(int linha);

    QTableView* grade_;
    QStandardItemModel* modelo_;
    bool aberta_ = false;
};
