#pragma once
// The base of every screen but the main window: help topic while shown,
// remembered position and size, remembered grid column widths, Esc closes.
// Works as a child of the main window's child area or as a window of its own.

#include <QWidget>

class QMdiSubWindow;
class QTableView;

/// Widest a column gets when it is sized to its title and contents.
inline constexpr int LarguraMaximaAjustada = 320;
/// Sizes every column of the grid to its title and contents, up to LarguraMaximaAjustada.
void AjustarColunasAoConteudo(QTableView* grade);

class TfFormPadrao : public QWidget {
    Q_OBJECT
public:
    /// `nomeJanela` keys the position and profile files (e.g. "fAplicativoRegistrar").
    explicit TfFormPadrao(const QString& nomeJanela, QWidget* pai = nullptr);
    ~TfFormPadrao() override;

    const QString& NomeJanela() const { return nome_; }
    /// The topic F1 opens while this window is shown.
    int TopicoAjuda() const { return topico_; }
    void DefinirTopicoAjuda(int topico) { topico_ = topico; }

    /// The frame that holds the window in the main window's child area; nullptr when it has none.
    QMdiSubWindow* JanelaFilha() const;
    /// The frame when there is one, otherwise this window.
    QWidget* JanelaExterna();
    /// Closes the window (through its frame when it has one); false when the close was refused.
    bool Fechar();

    /// Reads every grid's profile file and sets its column widths; a grid without one is sized to its contents.
    void RestaurarLargurasGrades();
    /// Writes every grid's profile file with its column widths.
    void SalvarLargurasGrades();
    /// Places the window at the top-left corner when "LeftTop" is "S".
    void AplicarPosicaoFixa();
    /// The size a window without a saved profile opens at: its fields at their natural size and the columns of
    /// its lists whole, within the area that holds it.
    QSize TamanhoInicial() const;
    /// True once the window holds the size it opens at (a saved one, or TamanhoInicial after its lists filled).
    bool TamanhoInicialAplicado() const { return tamanhoInicialAplicado_; }

signals:
    /// The window accepted a close (it may be freed afterwards).
    void fechada();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

    /// Called before the close is accepted; false keeps the window open.
    virtual bool PodeFechar() { return true; }
    /// What Esc does; the base closes the window.
    virtual void AoPressionarEsc();
    /// The width a grid column is saved with (hidden columns keep their width elsewhere).
    virtual int LarguraParaSalvar(QTableView* grade, int coluna) const;

private:
    void restaurarPosicao();
    void salvarPosicao();
    void aplicarTamanhoInicial();

    QString nome_;
    int topico_;
    bool posicaoRestaurada_ = false;
    bool tamanhoInicialAplicado_ = false;
};
