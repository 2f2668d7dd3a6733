/*
 * Holds the fixed table that ties each report to its title, template, data set and export name.
 * DefinicaoDe searches that table by report, and BaseExportacaoPadrao builds the default file name
 * from the row it finds. ArquivoModelo does not consult the table: its caller passes the
 * template's base name.
 */
#include "CatalogoRelatorios.h"

#include <QDir>

#include <stdexcept>
#include <string>

const QList<DefinicaoRelatorio>& DefinicoesRelatorios()
{
    using R = Relatorio;
    // Built on the first call and kept until the program ends, so references to its rows stay
    // valid. Every value of Relatorio has one row here, and a new value needs its own or
    // DefinicaoDe throws. Templates may be shared: ContagemEstimada and ContagemIndicativa use
    // ContagemDetalhadaD and differ from it in title and export name.
    static const QList<DefinicaoRelatorio> d{
        {R::FuncoesDadosD, "Lista de Funções Dados", "FuncoesDadosDesenvolvimento", "frxDBFunTdD",
         "Lista_Funcoes_Dados_Desenvolvimento", false},
        {R::FuncoesDadosM, "Lista de Funções Dados", "FuncoesDadosMelhoria", "frxDBFunTdM",
         "Lista_Funcoes_Dados_Melhoria", false},
        {R::FuncoesTransacaoD, "Lista de Funções Transação", "FuncoesTransacaoDesenvolvimento", "frxDBFunTtD",
         "Lista_Funcoes_Transacao_Desenvolvimento", false},
        {R::FuncoesTransacaoM, "Lista de Funções Transação", "FuncoesTransacaoMelhoria", "frxDBFunTtM",
         "Lista_Funcoes_Transacao_Melhoria", false},
        {R::Processos, "Processos", "Processos", "frxDBProcessos", "Lista_Processos", false},
        {R::ContagemDetalhadaD, "Contagem Detalhada", "ContagemDetalhadaD", "", "Contagem_Detalhada", true},
        {R::ContagemDetalhadaM, "Contagem Detalhada", "ContagemDetalhadaM", "", "Contagem_Detalhada", true},
        {R::ContagemEstimada, "Contagem Estimada", "ContagemDetalhadaD", "", "Contagem_Estimada", true},
        {R::ContagemIndicativa, "Contagem Indicativa", "ContagemDetalhadaD", "", "Contagem_Indicativa", true},
        {R::CustoPontoFuncao, "Custo Previsto por Ponto de Função", "CustoPrevistoPorPontoFuncao", "",
         "Custo_Previsto_Pontos_Funcao", true},
        {R::CustoPrazo, "Custo Previsto por Prazo", "CustoPrevistoPorPrazo", "frxDBEquipe", "Custo_Previsto_Prazo",
         true},
        {R::DetalhamentoCustos, "Detalhamento de Custos", "DetalhamentoCustos", "frxDBCustos", "Detalhamento_Custos",
         true},
        {R::ComparacaoCenarios, "Comparação de Cenários", "ComparacaoCenarios", "frxDBCenarios", "Comparacao_Cenarios",
         true},
        {R::EstimativaGravada, "Estimativa Gravada", "EstimativaGravada", "frxDBEstimativa", "Estimativa_Gravada", true},
        {R::Portfolio, "Portfólio", "Portfolio", "frxDBPortfolio", "Portfolio", false},
        {R::Calibracao, "Calibração", "Calibracao", "frxDBCalibracao", "Calibracao", false},
        {R::HistoricoAlteracoes, "Histórico de Alterações", "HistoricoAlteracoes", "frxDBHistorico",
         "Historico_Alteracoes", true},
    };
    return d;
}

const DefinicaoRelatorio& DefinicaoDe(Relatorio r)
{
    // Returns a reference into the static table, not a copy, so callers may keep it.
    for (const DefinicaoRelatorio& d : DefinicoesRelatorios())
        if (d.id == r)
            return d;
    // Never another report's template in its place.
    throw std::invalid_argument("relatório sem definição no catálogo: " + std::to_string(int(r)));
}

QString BaseExportacaoPadrao(Relatorio r, const QString& aplicacao, const QString& projeto)
{
    const DefinicaoRelatorio& d = DefinicaoDe(r);
    // With codes "APP" and "P1", ContagemEstimada gives "Contagem_Estimada_APP_P1", while
    // Processos gives "Lista_Processos" and ignores both. The codes go in as they are, without
    // replacing characters.
    return d.comCodigos ? d.exportacao + QLatin1Char('_') + aplicacao + QLatin1Char('_') + projeto : d.exportacao;
}

QString ArquivoModelo(const QString& pastaRelatorios, const QString& modelo)
{
    // filePath adds the separator when the folder lacks one: "Reports" and "Processos" give
    // "Reports/Processos.html". Whether the file exists is not checked here.
    return QDir(pastaRelatorios).filePath(modelo + QStringLiteral(".html"));
}
