/*
 * Keeps one MDI frame per key in janelas_ and one tab per frame. Opening looks the key up first
 * and calls the factory only when no frame is registered; the tab and the map entry then follow
 * the frame through its signals. Closing hides a frame at once but deletes it later, so the
 * closing methods drop hidden frames from the map themselves. A property on the frame records the
 * project it belongs to, which lets one project's windows close on their own.
 */
#include "TfMain.h"

#include "Global.h"
#include "RegrasComandos.h"
#include "TfPadraoCadastro.h"
#include "Utilitarios.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>

// The child windows of the main window: opening one under its key, its tab, the project it belongs to, the
// registration menu it lends to the menu bar, closing and arranging them.

using C = Comando;

namespace {
const char* const PropriedadeProjeto = "medirixProjeto";
// Marks a window that closes along with any project, whichever one is named.
const QString TodosOsProjetos = QStringLiteral("*");

QString chaveProjeto(const QString& aplicacao, const QString& projeto) { return aplicacao + QLatin1Char('/') + projeto; }
} // namespace

void TfMain::marcarProjetoDaJanela(Comando c, QWidget* janela)
{
    // A window that shows the current project's data belongs to it; the project list shows every project's state.
    QString projeto;
    // The mark goes on the parent widget, which is the MDI frame, so the window must already have
    // been added to the area. A window that gets no mark is left alone by FecharJanelasDoProjeto:
    // its empty property never equals a key, which contains at least the slash.
    const ContextoProjeto atual = Contexto();
    if (c == C::RegistrarProjeto)
        projeto = TodosOsProjetos;
    else if ((ExigeProjeto(c) != ExigenciaProjeto::Nenhuma || c == C::ItensNaoMensuraveis) && atual.temProjeto())
        projeto = chaveProjeto(atual.AplicacaoAtual, atual.ProjetoAtual);
    if (!projeto.isEmpty() && janela->parentWidget())
        janela->parentWidget()->setProperty(PropriedadeProjeto, projeto);
}

void TfMain::FecharJanelasDoProjeto(const QString& aplicacao, const QString& projeto)
{
    const QString chave = chaveProjeto(aplicacao, projeto);
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
        const QString dono = sub->property(PropriedadeProjeto).toString();
        if (dono == chave || dono == TodosOsProjetos)
            sub->close();
    }
    // A frame that refused to close is still visible and keeps its entry. The others are erased
    // now, so reopening the key creates a new window instead of finding one about to be deleted.
    for (auto it = janelas_.begin(); it != janelas_.end();)
        it = it.value()->isVisible() ? std::next(it) : janelas_.erase(it);
}

void TfMain::DefinirFabrica(const QString& chave, FabricaJanela fabrica) { fabricas_.insert(chave, std::move(fabrica)); }

void TfMain::DefinirFabrica(const QString& chave, FabricaComContexto fabrica)
{
    // The wrapper reads the context when the window is created, not when the factory is
    // registered, so each new window gets the project current at that moment.
    fabricas_.insert(chave, [this, fabrica = std::move(fabrica)] { return fabrica(Contexto()); });
}

void TfMain::DefinirAcao(const QString& chave, AcaoComando acao) { acoesComando_.insert(chave, std::move(acao)); }

QWidget* TfMain::AbrirJanelaFilha(const QString& chave, const FabricaJanela& fabrica)
{
    // Painting is held back until the window is in place; both ways out must switch it on again.
    setUpdatesEnabled(false);
    QMdiSubWindow* sub = janelas_.value(chave);
    if (!sub) {
        QWidget* janela = fabrica();
        if (!janela) {
            setUpdatesEnabled(true);
            return nullptr;
        }
        sub = mdi_->addSubWindow(janela);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        janelas_.insert(chave, sub);
        // The key may already belong to a newer frame when the deferred delete of the old one
        // arrives: close, reopen, then delete. Comparing the pointers keeps the old frame from
        // removing the new entry.
        connect(sub, &QObject::destroyed, this, [this, chave, sub] {
            if (janelas_.value(chave) == sub)
                janelas_.remove(chave);
        });
        registrarAba(sub);
    }
    sub->show();
    sub->widget()->show();
    mdi_->setActiveSubWindow(sub);
    sub->raise();
    setUpdatesEnabled(true);
    return sub->widget();
}

void TfMain::registrarAba(QMdiSubWindow* sub)
{
    const int i = abas_->addTab(sub->widget()->windowTitle());
    abas_->setTabData(i, QVariant::fromValue(sub));
    abas_->setCurrentIndex(i);
    // The tab is searched by its frame every time because positions shift: when tab 0 closes, tab
    // 2 becomes tab 1. The result is -1 once the tab is gone.
    auto indiceDe = [this, sub] {
        for (int k = 0; k < abas_->count(); ++k)
            if (abas_->tabData(k).value<QMdiSubWindow*>() == sub)
                return k;
        return -1;
    };
    connect(sub->widget(), &QWidget::windowTitleChanged, this, [this, indiceDe](const QString& t) {
        if (const int k = indiceDe(); k >= 0)
            abas_->setTabText(k, t);
    });
    connect(sub, &QObject::destroyed, this, [this, indiceDe] {
        if (const int k = indiceDe(); k >= 0)
            abas_->removeTab(k);
    });
    // The signal also arrives with null when no window is active; that matches no frame, so the
    // current tab stays.
    connect(mdi_, &QMdiArea::subWindowActivated, abas_, [this, sub, indiceDe](QMdiSubWindow* ativa) {
        if (ativa == sub)
            if (const int k = indiceDe(); k >= 0)
                abas_->setCurrentIndex(k);
    });
}

void TfMain::fundirMenuCadastro(TfPadraoCadastro* janela)
{
    // The active registration window's "Cadastro" menu joins the main menu bar, before "Janelas".
    if (menuFundido_)
        menuBar()->removeAction(menuFundido_);
    menuFundido_ = nullptr;
    if (!janela || !janela->MenuCadastro())
        return;
    janela->BarraMenu()->hide();
    menuFundido_ = janela->MenuCadastro()->menuAction();
    const QList<QAction*> menus = menuBar()->actions();
    menuBar()->insertAction(menus.isEmpty() ? nullptr : menus.last(), menuFundido_);
}

void TfMain::FecharJanelasFilhas()
{
    mdi_->closeAllSubWindows();
    // A closed frame waits for its deferred delete; a command that opens its window again gets a new one.
    for (auto it = janelas_.begin(); it != janelas_.end();)
        it = it.value()->isVisible() ? std::next(it) : janelas_.erase(it);
    // Dialogs and other top-level windows close too, except popups and any QMainWindow.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && w->isWindow() && !w->windowFlags().testFlag(Qt::Popup)
            && qobject_cast<QMainWindow*>(w) == nullptr)
            w->close();
}

void TfMain::arranjar(Comando c)
{
    if (c == C::ArranjoCascata) {
        mdi_->cascadeSubWindows();
        return;
    }
    QList<QMdiSubWindow*> visiveis;
    for (QMdiSubWindow* s : mdi_->subWindowList())
        if (s->isVisible() && !s->isMinimized())
            visiveis << s;
    if (visiveis.isEmpty())
        return;
    // Multiplying before dividing spreads the rounding: for a height of 700 and three windows the
    // tops are 0, 233 and 466, each window 233 high, with one pixel left over.
    const QRect area = mdi_->viewport()->rect();
    const int n = int(visiveis.size());
    for (int i = 0; i < n; ++i) {
        // Leaves the maximized state first, so that the geometry set next takes effect.
        visiveis[i]->showNormal();
        if (c == C::ArranjoHorizontal) // stacked one above another, each as wide as the area
            visiveis[i]->setGeometry(0, area.height() * i / n, area.width(), area.height() / n);
        else // side by side, each as tall as the area
            visiveis[i]->setGeometry(area.width() * i / n, 0, area.width() / n, area.height());
    }
}
