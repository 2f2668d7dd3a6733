#include "SelecaoProjeto.h"

#include <QtGlobal>

namespace {

// Set once at start-up, on the windows' thread, before any window opens.
SelecaoProjeto& selecaoAtual()
{
    static SelecaoProjeto s;
    return s;
}

} // namespace

void DefinirSelecaoProjeto(SelecaoProjeto selecao) { selecaoAtual() = std::move(selecao); }

bool SelecionarCodigosProjeto(QWidget* pai, QString& aplicativo, QString& projeto)
{
    const SelecaoProjeto& s = selecaoAtual();
    if (!s)
        qFatal("nenhuma pesquisa de projeto foi definida (DefinirSelecaoProjeto)");
    return s(pai, aplicativo, projeto);
}
