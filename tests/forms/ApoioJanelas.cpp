/*
 * Lets a test go through windows that block on message boxes. A timer looks for the active modal
 * box, records its text and clicks a button, taking queued answers in order; what does not match
 * the queue becomes a test failure. The free functions activate windows and send keys, running
 * pending events before they return so that the test sees their effects.
 */
#include "ApoioJanelas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

RespostaCaixas::RespostaCaixas()
{
    // A modal box runs its own event loop, which still fires this timer; that is how a box gets
    // answered while the call that opened it is blocked.
    connect(&timer_, &QTimer::timeout, this, &RespostaCaixas::verificar);
    timer_.start(10);
}

RespostaCaixas::~RespostaCaixas()
{
    timer_.stop();
    verificarUsadas();
}

void RespostaCaixas::verificarUsadas()
{
    for (QMessageBox::StandardButton b : respostas_)
        ADD_FAILURE() << "Resposta de caixa de mensagem não usada: botão " << int(b) << " (caixas vistas: "
                      << textos.join(QStringLiteral(" | ")).toStdString() << ")";
    // Emptied so that the destructor does not report the same answers again after an explicit
    // check.
    respostas_.clear();
}

void RespostaCaixas::proximas(std::initializer_list<QMessageBox::StandardButton> botoes)
{
    respostas_.insert(respostas_.end(), botoes);
}

void RespostaCaixas::verificar()
{
    auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // A box still closing at the next tick must not use up a second answer. The QPointer turns
    // null when the box is destroyed, so a later box at the same address counts as new.
    if (!caixa || caixa == atendida_ || !caixa->isVisible())
        return;
    atendida_ = caixa;
    textos << caixa->text();
    QAbstractButton* botao = nullptr;
    const bool pergunta = caixa->buttons().size() > 1;
    if (!respostas_.empty() && (pergunta || caixa->button(respostas_.front()))) {
        botao = caixa->button(respostas_.front());
        if (!botao)
            ADD_FAILURE() << "A caixa \"" << caixa->text().toStdString() << "\" não tem o botão " << int(respostas_.front());
        respostas_.pop_front();
    } else if (pergunta) {
        ADD_FAILURE() << "Pergunta inesperada: \"" << caixa->text().toStdString() << "\"";
    }
    // Reached after a recorded failure too: some button has to be clicked, or the box would keep
    // the test blocked.
    if (!botao)
        botao = caixa->defaultButton();
    if (!botao && !caixa->buttons().isEmpty())
        botao = caixa->buttons().first();
    if (botao)
        botao->click();
}

void Ativar(QWidget* janela)
{
    janela->show();
    QWidget* topo = janela->window();
    topo->activateWindow();
    QApplication::setActiveWindow(topo);
    (void)QTest::qWaitForWindowActive(topo, 2000);
    QApplication::processEvents();
}

JanelaEOutra AtivarComOutra(QMdiArea& area, QWidget* janela)
{
    JanelaEOutra j{area.addSubWindow(janela), area.addSubWindow(new QWidget)};
    Ativar(&area);
    j.janela->show();
    j.outra->show();
    area.setActiveSubWindow(j.janela);
    return j;
}

void Teclar(QWidget* janela, int tecla, Qt::KeyboardModifiers modificadores)
{
    // A message box that just closed may have left no window active; shortcuts need one.
    if (QApplication::activeWindow() != janela->window()) {
        janela->window()->activateWindow();
        QApplication::setActiveWindow(janela->window());
    }
    QWidget* foco = QApplication::focusWidget();
    // Focus in another window is ignored, so the key cannot land outside the window under test.
    QWidget* alvo = foco && (foco == janela || janela->isAncestorOf(foco)) ? foco : janela;
    QTest::keyClick(alvo, Qt::Key(tecla), modificadores);
    QApplication::processEvents();
}

void DigitarEnter(QWidget* controle, const QString& texto)
{
    if (auto* e = qobject_cast<QLineEdit*>(controle))
        e->clear();
    controle->setFocus();
    QTest::keyClicks(controle, texto);
    QTest::keyClick(controle, Qt::Key_Return);
    QApplication::processEvents();
}
