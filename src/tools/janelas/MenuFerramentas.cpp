/*
 * Rebuilds the tool entries that follow a fixed menu action and starts the tool behind the chosen
 * one. An entry carries only the title; AbrirFerramenta looks up the path when the entry is
 * triggered.
 */
#include "MenuFerramentas.h"

#include "Dialogos.h"
#include "FerramentasExternas.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

void AtualizarEntradasFerramentas(QMenu* menu, QAction* configurar, QWidget* pai)
{
    if (!menu || !configurar)
        return;
    // This list is a copy, so removing actions from the menu does not shift the loop's indexes.
    const QList<QAction*> acoes = menu->actions();
    const qsizetype posicao = acoes.indexOf(configurar);
    if (posicao < 0)
        return;
    for (qsizetype i = posicao + 1; i < acoes.size(); ++i) {
        menu->removeAction(acoes.at(i));
        // Later: the entry being chosen may be the one that led here.
        if (acoes.at(i)->parent() == menu)
            acoes.at(i)->deleteLater();
    }
    menu->addSeparator()->setObjectName(QStringLiteral("mnuSeparadorFerramentas"));
    // Becomes null if the window is destroyed before an entry is used.
    const QPointer<QWidget> janela(pai);
    for (const FerramentaExterna& f : ListarFerramentas()) {
        // The caption shows the title as it is; an ampersand in it is not an access key.
        QString legenda = f.titulo;
        // "R&D" becomes "R&&D", which the menu draws as "R&D"; the entry's data keeps the plain
        // title.
        legenda.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* entrada = menu->addAction(legenda);
        entrada->setObjectName(QStringLiteral("mnuFerramenta%1").arg(f.slot));
        entrada->setData(f.titulo);
        QObject::connect(entrada, &QAction::triggered, menu, [janela, titulo = f.titulo] { AbrirFerramenta(titulo, janela); });
    }
}

bool AbrirFerramenta(const QString& titulo, QWidget* pai)
{
    const std::optional<FerramentaExterna> f = LocalizarFerramenta(titulo);
    if (f && ExecutarFerramenta(f->caminho))
        return true;
    MensagemErro(QStringLiteral("Não foi possível executar o arquivo!"), pai);
    return false;
}
