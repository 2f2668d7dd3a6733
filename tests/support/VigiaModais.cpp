/*
 * A 50 ms timer looks at the application's active modal window and measures how long the same one
 * stays on top. Past its ceiling the window is reported as a test failure and dismissed. The timer
 * also fires inside the nested event loop of a dialog's exec, which is what lets it end one.
 */
#include "VigiaModais.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
int prazoCaixaMs = 10000;
int prazoDialogoMs = 120000;

// The modal window on top and since when; a window that stays on top past its ceiling fails the test.
class Vigia : public QObject {
public:
    explicit Vigia(QObject* pai) : QObject(pai)
    {
        connect(&timer_, &QTimer::timeout, this, &Vigia::verificar);
        timer_.start(50);
    }

private:
    void verificar()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) {
            atual_ = nullptr;
            return;
        }
        if (modal != atual_) {
            atual_ = modal;
            desde_.start();
            return;
        }
        auto* caixa = qobject_cast<QMessageBox*>(modal);
        if (!desde_.hasExpired(caixa ? prazoCaixaMs : prazoDialogoMs))
            return;
        if (caixa)
            ADD_FAILURE() << "Caixa de mensagem sem resposta (falta RespostaCaixas no teste?): \""
                          << caixa->text().toStdString() << "\"";
        else
            ADD_FAILURE() << "Janela modal sem resposta: " << modal->metaObject()->className() << " \""
                          << modal->windowTitle().toStdString() << "\"";
        // Forgetting the window gives it a whole new ceiling, from the next tick, should it
        // survive the dismissal.
        atual_ = nullptr;
        if (auto* dialogo = qobject_cast<QDialog*>(modal))
            dialogo->done(QDialog::Rejected);
        else
            modal->close();
    }

    QTimer timer_;
    // Turns null when the window is destroyed, so another one at the same address is timed afresh.
    QPointer<QWidget> atual_;
    QElapsedTimer desde_;
};
} // namespace

void VigiarJanelasModais()
{
    new Vigia(qApp);
}

void DefinirPrazosModais(int caixaMs, int dialogoMs)
{
    prazoCaixaMs = caixaMs;
    prazoDialogoMs = dialogoMs;
}
