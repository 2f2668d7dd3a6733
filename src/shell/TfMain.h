#pragma once
// The main window: the frame that holds every screen as a child window.

#include <QMainWindow>

class QLabel;
class QMdiArea;

class TfMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfMain(QWidget* pai = nullptr);

    /// The title for the current context: product - [application/project/category].
    static QString TituloAtual();
    /// Reloads the settings and applies title, colours, bars and status panes.
    void AtualizarJanelaPrincipal();
    QMdiArea* areaFilhas() const { return mdi_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void criarBarraStatus();
    void abrirAjuda();

    QMdiArea* mdi_;
    QLabel* painelVersao_;
    QLabel* painelProduto_;
    QLabel* painelUsuario_;
    bool primeiraExibicao_ = true;
};
