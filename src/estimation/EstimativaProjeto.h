#pragma once
// A whole estimate of a saved project, as the estimation window computes it
// from the same choices: size mode and factor, environment, days, cost per
// point, lines mode, reduction factor, N and C, parameters and scenario.

#include "DadosEstimativa.h"
#include "ModeloCusto.h"

#include <QString>
#include <optional>

class TfdmApf;

struct OpcoesEstimativa {
    ModoTamanho modo = ModoTamanho::Detalhada;
    bool comFator = false;
    std::optional<int> ambiente;
    QString diasMes = QStringLiteral("19");
    QString custoPF = QStringLiteral("0,00");
    bool modoLinhas = false;
    std::optional<QString> redutor; ///< typed after the environment's suggestion
    bool utilizarSalvos = false;
    bool lerSalvos = false; ///< N and C not given are read from the settings file, as "Utilizar" does
    QString nSalvo, cSalvo;
    QMap<QString, QString> fatores = FatoresPadrao();
    QStringList fatoresDados; ///< the keys of the parameters given one by one (the others keep their defaults)
    std::optional<Cenario> cenario;
    bool custoPorPF = false;
    double coeficienteEsforco = CoeficienteEsforcoPadrao; ///< A of the lines rule (the saved calibration's)
};

struct Estimativa {
    ModoTamanho modo = ModoTamanho::Detalhada;
    bool comFator = false;
    TamanhoProjeto tamanho;
    EntradaCusto entrada;
    ResultadoCusto resultado;
    bool custoPorPF = false; ///< after the report's rule: a cost by point and none by schedule reports by point
};

/// Reads the project's size, environment, team and non-measurable points and runs the calculation. Every
/// recomputation of totals is rolled back, so the database is left as it was. Throws ErroBanco; an unknown
/// environment code is reported as std::nullopt in `ambienteDesconhecido`.
Estimativa EstimarProjeto(TfdmApf& dm, const QString& aplicativo, const QString& projeto, bool melhoria,
                          const OpcoesEstimativa& opcoes, bool* ambienteDesconhecido = nullptr);

/// One output as the window labels it.
struct LinhaEstimativa {
    QString rotulo;
    QString chave; ///< report variable name (or the extra key) used by the JSON form
    QString valor;
};
/// The outputs in the order of the report line, with the size class, E, C and both predicted costs.
QList<LinhaEstimativa> LinhasEstimativa(const Estimativa& e);
/// The inputs the estimate used, as the cost reports and `estimate` print them: the size and its mode, the
/// environment with its rates, days per month, the effort rule with the scale factors and multipliers, the
/// scenario, the reduction factor (enhancement only), N and C of the time equation, the cost basis, the cost per
/// point (it prices the non-measurable items under either basis), the non-measurable points, the team and, when
/// there are any, the warnings about parameters far outside their tables.
QList<LinhaEstimativa> EntradasEstimativa(const Estimativa& e);
/// "PREC 0,03; FLEX 0,03; ..." of the given definitions, in screen order.
QString ListaFatores(const QList<DefinicaoFator>& definicoes, const QMap<QString, QString>& fatores);
/// The team as printed: "2 × 1 - Analista (8,00 h/dia, 50,00/hora); ...".
QString TextoEquipe(const QList<MembroEquipe>& equipe);
/// The keys of the eleven values of the cost report line, in order.
const QStringList& ChavesLinhaRelatorio();
/// The cost report line: the eleven values separated by ";".
QString LinhaRelatorioCusto(const Estimativa& e);
