// The maintenance commands of the main window open their windows; the verification after a restructuring opens
// the index window beside it.

#include "ApoioJanelas.h"
#include "BaseDeTeste.h"
#include "Global.h"
#include "RegistroJanelas.h"
#include "TfIndexar.h"
#include "TfMain.h"
#include "TfRepair.h"
#include "TfVerificarBaseDados.h"

#include <QApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

class ComandosManutencao : public TesteBase {
protected:
    // The mark is a global, so it outlives the window that would clear it. A test that stops at a
    // failed ASSERT would otherwise leave it set, and the next verification would ask for indexing
    // as well.
    void TearDown() override { uGlobal.BaseReestruturada = false; }
    RespostaCaixas caixas_;
};

// Picks the child windows by the type of the widget inside each subwindow, since the subwindow
// itself is a plain QMdiSubWindow. Visibility is not looked at.
template <class Janela>
QList<Janela*> filhas(TfMain& w)
{
    QList<Janela*> r;
    for (QMdiSubWindow* sub : w.areaFilhas()->subWindowList())
        if (auto* j = qobject_cast<Janela*>(sub->widget()))
            r << j;
    return r;
}

TEST_P(ComandosManutencao, CadaComandoAbreSuaJanela)
{
    TfMain w;
    RegistrarJanelas(w);
    w.show();
    w.AtualizarJanelaPrincipal();

    w.Executar(Comando::RepararTabelas);
    ASSERT_EQ(filhas<TfRepair>(w).size(), 1);
    w.Executar(Comando::VerificarBase);
    EXPECT_EQ(filhas<TfRepair>(w).size(), 0) << "the other child windows close first";
    // No event loop runs between the steps, so the deferred deletions of the windows just closed
    // are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(filhas<TfVerificarBaseDados>(w).size(), 1);

    w.Executar(Comando::IndexarTabelas);
    QApplication::processEvents();
    // From the menu command the index window is modal and not an MDI child, so it is found through
    // QApplication and not through filhas. Executar returns while it is still open.
    auto* indices = qobject_cast<TfIndexar*>(QApplication::activeModalWidget());
    ASSERT_NE(indices, nullptr);
    EXPECT_EQ(indices->Tabelas()->count(), 28);
    indices->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w.FecharJanelasFilhas();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_P(ComandosManutencao, BaseReestruturadaAbreAIndexacaoComoFilha)
{
    TfMain w;
    RegistrarJanelas(w);
    w.show();
    w.AtualizarJanelaPrincipal();
    uGlobal.BaseReestruturada = true;
    w.Executar(Comando::VerificarBase);
    // The index window arrives through the event queue after Executar has returned. A hundred
    // passes of up to 20 ms bound the wait at about two seconds.
    for (int i = 0; i < 100 && filhas<TfIndexar>(w).isEmpty(); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(filhas<TfIndexar>(w).size(), 1);
    EXPECT_EQ(filhas<TfVerificarBaseDados>(w).size(), 1);
    EXPECT_EQ(caixas_.textos.size(), 1);
    // Closing the index window clears the mark.
    filhas<TfIndexar>(w).first()->Fechar();
    EXPECT_FALSE(uGlobal.BaseReestruturada);
    w.FecharJanelasFilhas();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

INSTANCIAR_NAS_DUAS_BASES(ComandosManutencao);

} // namespace
