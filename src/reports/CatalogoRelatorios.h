#pragma once
// The reports of the workstation: title, template, data set and default export name of each.

#include <QList>
#include <QString>

enum class Relatorio {
    FuncoesDadosD, FuncoesDadosM, FuncoesTransacaoD, FuncoesTransacaoM, Processos,
    ContagemDetalhadaD, ContagemDetalhadaM, ContagemEstimada, ContagemIndicativa,
    CustoPontoFuncao, CustoPrazo, DetalhamentoCustos, ComparacaoCenarios, EstimativaGravada,
    Portfolio, Calibracao, HistoricoAlteracoes
};

struct DefinicaoRelatorio {
    Relatorio id;
    QString titulo;   ///< the report variable `titulo`
    QString modelo;   ///< template base name in the Reports folder
    QString conjunto; ///< data set name; empty when the report has none
    QString exportacao; ///< default export base name, before the codes
    bool comCodigos;  ///< the default name ends with "_" + application + "_" + project
};

const QList<DefinicaoRelatorio>& DefinicoesRelatorios();
/// The definition of a report; throws std::invalid_argument for a value the catalogue does not hold.
const DefinicaoRelatorio& DefinicaoDe(Relatorio r);
/// Default export base name (without folder and extension).
QString BaseExportacaoPadrao(Relatorio r, const QString& aplicacao, const QString& projeto);
/// The template file of a report: folder + base name + ".html".
QString ArquivoModelo(const QString& pastaRelatorios, const QString& modelo);
