/*
 * Restricts a list to one project's rows by appending bound application and project codes to the
 * caller's opening condition.
 */
#include "FiltroProjetoAtual.h"

#include "FiltroPesquisa.h"

void RestringirAoProjeto(FiltroPesquisa& filtro, const QString& texto, const QString& aplicativo,
                         const QString& projeto)
{
    const QString app = aplicativo.trimmed();
    const QString prj = projeto.trimmed();
    if (app.isEmpty() || prj.isEmpty()) {
        // A condition no row meets, so a blank code cannot list other projects.
        filtro.definirFiltro(QStringLiteral(" where 1 = 0 "));
        return;
    }
    filtro.definirFiltro(texto + QStringLiteral(" and CO_APLICATIVO = ? and CO_PROJETO = ? "), {app, prj});
}
