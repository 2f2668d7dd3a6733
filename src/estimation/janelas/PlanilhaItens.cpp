/*
 * Describes the sheet purely as data: each column joins a heading and a number to the field name
 * it stands for, and the two columns of points also carry a true flag. No rows are read here.
 */
#include "PlanilhaItens.h"

DefinicaoPlanilha PlanilhaItensNaoMensuraveis()
{
    DefinicaoPlanilha d;
    d.titulo = QStringLiteral("Itens não-mensuráveis");
    d.sufixo = QStringLiteral("_Itens_Nao_Mensuraveis");
    d.somaPontos = true;
    d.colunas = {{QStringLiteral("Parâmetro"), 10, QStringLiteral("ID_PARAMETRO")},
                 {QStringLiteral("Título"), 30, QStringLiteral("TITULO")},
                 {QStringLiteral("Base de Cálculo"), 15, QStringLiteral("BASE_CALCULO")},
                 {QStringLiteral("Qt. Itens"), 10, QStringLiteral("QT_ITENS")},
                 {QStringLiteral("Qt. Pontos Funcao"), 17, QStringLiteral("QT_PONTOS_FUNCAO"), true},
                 {QStringLiteral("Total Pontos de Função"), 22, QStringLiteral("PONTOS_FUNCAO"), true}};
    return d;
}
