#pragma once
// "Histórico de Versões": the built-in version history and release notes in two panes, printed each under its
// own title, with a font of the reader's choice kept in the settings file ("History FontName" ...).

#include "TfFormPadrao.h"

#include <QColor>

class QAction;
class QPrinter;
class QTabWidget;
class QTextEdit;

class TfHistoricoVersao : public TfFormPadrao {
    Q_OBJECT
public:
    explicit TfHistoricoVersao(QWidget* pai = nullptr);

    QTextEdit* Historico() const { return redHistorico_; }
    QTextEdit* Notas() const { return redNotas_; }
    QTabWidget* Paineis() const { return paineis_; }

    /// "Alterar fonte": the font dialog.
    void AlterarFonte();
    /// Applies a font and colour to both panes (the text is kept and shown from the top); the font counts as changed.
    void AplicarFonte(const QFont& font, const QColor& cor);
    /// "Imprimir histórico" and "Imprimir notas".
    void ImprimirHistorico();
    void ImprimirNotas();
    /// Prints a pane on a printer already set up; false when the printer fails.
    bool ImprimirHistoricoEm(QPrinter& impressora);
    bool ImprimirNotasEm(QPrinter& impressora);

protected:
    void showEvent(QShowEvent* e) override;
    bool PodeFechar() override;

private:
    void carregarFonte();
    void aplicar(const QFont& font, const QColor& cor);

    QTabWidget* paineis_;
    QTextEdit* redHistorico_;
    QTextEdit* redNotas_;
    QColor cor_;
    bool fonteAlterada_ = false;
};
