#pragma once
// Helpers of the window tests: answering the message boxes a window opens,
// activating a window and pressing keys in it as a user would.

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <deque>

/// Answers every message box that becomes the active modal window and records its text.
/// A box with one button (a notice) is closed with it. A box that asks (two buttons or more) takes the next
/// queued answer; one that arrives with none queued fails the test, as does an answer still queued when the
/// helper goes, so that a test never passes on a question it did not expect or a question that never came.
/// A modal window that is no message box is left to the test; the test main fails and closes one nobody answers.
class RespostaCaixas : public QObject {
public:
    RespostaCaixas();
    ~RespostaCaixas() override;
    /// The buttons for the next boxes, in order. A notice takes the next one only when it is its own button
    /// (an answer queued for a notice); otherwise it leaves the answer to the question it was queued for.
    void proximas(std::initializer_list<QMessageBox::StandardButton> botoes);
    /// Fails the test for every answer still queued, and forgets them.
    void verificarUsadas();
    QStringList textos;

private:
    void verificar();
    QTimer timer_;
    std::deque<QMessageBox::StandardButton> respostas_;
    QPointer<QMessageBox> atendida_;
};

/// Shows the window and waits until it is the active window.
void Ativar(QWidget* janela);

class QMdiArea;
class QMdiSubWindow;
/// A window and a plain one beside it in an MDI area, so that a test can move the activation between them.
struct JanelaEOutra {
    QMdiSubWindow* janela;
    QMdiSubWindow* outra;
};
/// Puts `janela` and an empty window in the area, shows the area and makes `janela` the active one.
JanelaEOutra AtivarComOutra(QMdiArea& area, QWidget* janela);
/// Presses a key in the focused control of the window (the window itself when none has the focus).
void Teclar(QWidget* janela, int tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier);
/// Types the text in a control and presses Enter.
void DigitarEnter(QWidget* controle, const QString& texto);
