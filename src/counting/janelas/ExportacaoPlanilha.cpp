/*
 * Describes the list sheets as data: a title, a file suffix and an ordered set of columns, each
 * tying a heading to the field it shows. Two flags, nature and enhancement, select the variant,
 * and nothing is read or written here.
 */
#include "ExportacaoPlanilha.h"

DefinicaoPlanilha PlanilhaFuncoes(NaturezaFuncao natureza, bool melhoria)
{
    const bool dados = natureza == NaturezaFuncao::Dados;
    DefinicaoPlanilha d;
    d.titulo = dados ? QStringLiteral("Funções Dados") : QStringLiteral("Funções Transacionais");
    d.sufixo = dados ? QStringLiteral("_Funcoes_Dados") : QStringLiteral("_Funcoes_Transacionais");
    d.somaPontos = true;
    // The third column names its type in both branches because a bare braced list cannot be an
    // operand of the conditional operator. Its field differs by nature, so the list being exported
    // must supply REG_LOGICOS or ARQ_LOGICOS to match.
    d.colunas = {{QStringLiteral("Função"), 10, QStringLiteral("FUNCAO")},
                 {QStringLiteral("Descrição"), dados ? 25.0 : 30.0, QStringLiteral("DESCRICAO")},
                 dados ? ColunaPlanilha{QStringLiteral("Tipos de Registro"), 15, QStringLiteral("REG_LOGICOS")}
                       : ColunaPlanilha{QStringLiteral("Arquivos Referenciados"), 20, QStringLiteral("ARQ_LOGICOS")},
                 {QStringLiteral("Tipos de Dados"), 15, QStringLiteral("ITENS_DADOS")},
                 {QStringLiteral("Complexidade"), 15, QStringLiteral("COMPLEXIDADE")},
                 {QStringLiteral("Pontos de Função"), 15, QStringLiteral("PONTOS_FUNCAO"), true}};
    // Appended last, so the first six columns keep their positions in both variants.
    if (melhoria)
        d.colunas << ColunaPlanilha{QStringLiteral("Melhoria"), 10, QStringLiteral("MELHORIA")};
    return d;
}

DefinicaoPlanilha PlanilhaEstruturaProcessos(bool melhoria, const QString& projetoDesenvolvimento)
{
    DefinicaoPlanilha d;
    d.titulo = QStringLiteral("Estrutura de Processos");
    d.sufixo = QStringLiteral("_Processos");
    // The development variant returns early with five columns and no additional line, so a
    // development project passed in is ignored.
    if (!melhoria) {
        d.colunas = {{QStringLiteral("Função Transação"), 10, QStringLiteral("FUNCAO_T")},
                     {QStringLiteral("Descrição"), 30, QStringLiteral("DESCRICAO_T")},
                     {QStringLiteral("Função Dados"), 10, QStringLiteral("FUNCAO_D")},
                     {QStringLiteral("Descrição"), 30, QStringLiteral("DESCRICAO_D")},
                     {QStringLiteral("Operação"), 15, QStringLiteral("OPERACAO")}};
        return d;
    }
    d.linhaAdicional = QStringLiteral("Projeto de Desenvolvimento: ") + projetoDesenvolvimento;
    // Headings such as Descrição and Melhoria appear twice; the field suffix tells them apart, _T
    // for the transactional function and _D for the data function.
    d.colunas = {{QStringLiteral("Função Transação"), 15, QStringLiteral("FUNCAO_T")},
                 {QStringLiteral("Descrição"), 25, QStringLiteral("DESCRICAO_T")},
                 {QStringLiteral("Melhoria"), 15, QStringLiteral("MELHORIA_T")},
                 {QStringLiteral("Função Dados"), 15, QStringLiteral("FUNCAO_D")},
                 {QStringLiteral("Descrição"), 25, QStringLiteral("DESCRICAO_D")},
                 {QStringLiteral("Melhoria"), 15, QStringLiteral("MELHORIA_D")},
                 {QStringLiteral("Operação"), 15, QStringLiteral("OPERACAO")}};
    return d;
}
