// The main window's commands "Documentos" > "Central" (one child window) and "Atualizar Versão" (modal).

#include "ApoioJanelas.h"
#include "BaseDeTeste.h"
#include "RegistroJanelas.h"
#include "TfAtualizarVersao.h"
#include "TfCentralDocumentos.h"
#include "TfMain.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {

// Runs two commands on a real main window, once for each database of the parameterised fixture.
// Both tests register the windows, show the main window and refresh it before executing a command,
// then inspect which child or modal window exists.
class ComandosRede : public TesteBase {
protected:
    RespostaCaixas caixas_;
};

QList<TfCentralDocumentos*> Centrais(TfMain& w)
{
    QList<TfCentralDocumentos*> r;
    // qobject_cast gives null for other kinds of child window, so those are not counted.
    for (QMdiSubWindow* sub : w.areaFilhas()->subWindowList())
        if (auto* j = qobject_cast<TfCentralDocumentos*>(sub->widget()))
            r << j;
    return r;
}

TEST_P(ComandosRede, CentralEUmaJanelaFilhaUnica)
{
    TfMain w;
    RegistrarJanelas(w);
    w.show();
    w.AtualizarJanelaPrincipal();
    w.Executar(Comando::CentralDocumentos);
    ASSERT_EQ(Centrais(w).size(), 1);
    TfCentralDocumentos* primeira = Centrais(w).first();
    w.Executar(Comando::CentralDocumentos);
    ASSERT_EQ(Centrais(w).size(), 1);
    EXPECT_EQ(Centrais(w).first(), primeira) << "the open window comes forward";
    w.FecharJanelasFilhas();
    // Deferred deletions wait for an event loop, which the test does not run; sending them by hand
    // destroys the closed windows now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Centrais(w).isEmpty());
}

TEST_P(ComandosRede, AtualizarVersaoEModal)
{
    TfMain w;
    RegistrarJanelas(w);
    w.show();
    w.AtualizarJanelaPrincipal();
    w.Executar(Comando::AtualizarVersao);
    // Executar has returned while the dialog is still open, so the test itself can find it and
    // press its button.
    QApplication::processEvents();
    auto* janela = qobject_cast<TfAtualizarVersao*>(QApplication::activeModalWidget());
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->parentWidget(), &w);
    janela->BotaoSair()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

INSTANCIAR_NAS_DUAS_BASES(ComandosRede);

} // namespace
