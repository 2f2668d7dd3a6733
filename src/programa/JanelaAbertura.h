#pragma once
// The splash window shown while the program starts, reused as the about window.

#include <QWidget>

class JanelaAbertura : public QWidget {
    Q_OBJECT
public:
    /// `sobre` makes it the modal about window "Sobre o Medirix", closed by a click or Esc.
    explicit JanelaAbertura(bool sobre = false, QWidget* pai = nullptr);

protected:
    void mousePressEvent(class QMouseEvent* e) override;
    void keyPressEvent(class QKeyEvent* e) override;

private:
    bool sobre_;
};
