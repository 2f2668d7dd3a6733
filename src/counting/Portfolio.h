#pragma once
// The portfolio: every application of the store at a glance. Its baseline size and size class, its enhancement
// projects by situation, the work of its finalized enhancements per year and kind of change, its size after each
// finalization, the hours per point where actual hours are known, and its last change. Computed from a handful of
// grouped reads, whatever the number of applications.

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <optional>

class QJsonObject;
class TfdmApf;

/// The period of the work figures, on the finalization date; an empty end is open.
struct PeriodoPortfolio {
    QDate desde, ate;
    bool contem(const QDate& data) const
    {
        return data.isValid() && (!desde.isValid() || data >= desde) && (!ate.isValid() || data <= ate);
    }
};

/// What the portfolio takes from outside the counting tables: the actual hours of finished projects and the last
/// change of each application where a record of changes knows it. Both may be empty.
struct EntradasPortfolio {
    /// Actual hours per (application, project).
    QHash<QPair<QString, QString>, double> horasRealizadas;
    /// The last recorded change per application; the later of it and the dates the rows hold is shown.
    QHash<QString, QDate> ultimaAlteracao;
};

/// Points of the four kinds of change.
struct TrabalhoMelhoria {
    double incluidos = 0, alterados = 0, excluidos = 0, convertidos = 0;
    double total() const { return incluidos + alterados + excluidos + convertidos; }
    TrabalhoMelhoria& operator+=(const TrabalhoMelhoria& o);
};

/// The baseline's size after one finalization: the development project's, then each enhancement's.
struct PontoEvolucao {
    QDate data;
    QString projeto;
    double naoAjustados = 0, ajustados = 0;
};

struct AplicacaoPortfolio {
    QString aplicativo, nome;
    QString projetoDesenvolvimento; ///< empty when the application has none
    QString situacaoDesenvolvimento;
    double naoAjustados = 0, ajustados = 0, fatorAjuste = 0;
    QString tamanho; ///< size class of the adjusted baseline
    int melhoriasAtivas = 0, melhoriasSuspensas = 0, melhoriasFinalizadas = 0;
    TrabalhoMelhoria trabalho;           ///< finalized enhancements of the period
    QMap<int, TrabalhoMelhoria> porAno;  ///< the same per year of finalization
    QList<PontoEvolucao> evolucao;       ///< finalizations of the period, oldest first
    std::optional<double> horasPorPonto; ///< actual hours ÷ adjusted points of the projects with actuals
    QDate ultimaAlteracao;
};

struct Portfolio {
    PeriodoPortfolio periodo;
    QList<AplicacaoPortfolio> aplicacoes; ///< by application code
    QMap<int, TrabalhoMelhoria> porAno;   ///< every application's work per year
    TrabalhoMelhoria trabalho;
};

/// The inputs the store holds beside the counting tables, for the window, the report and the command line; empty
/// while none of them is kept.
EntradasPortfolio LerEntradasPortfolio(TfdmApf& dm);

/// Computes the portfolio of the store. Raises ErroBanco on a database error.
Portfolio CalcularPortfolio(TfdmApf& dm, const PeriodoPortfolio& periodo = {}, const EntradasPortfolio& entradas = {});

/// The portfolio as the JSON object of `medirix-cli portfolio --json` (dates "yyyy-MM-dd", points as numbers).
QJsonObject PortfolioJson(const Portfolio& portfolio);

/// The captions of the portfolio table's columns, in order; window, report and command line share them.
const QStringList& ColunasPortfolio();
/// The cells of one application's line, as displayed (decimal comma, "dd/MM/yyyy"); one per column.
QStringList LinhaPortfolio(const AplicacaoPortfolio& aplicacao);
/// The captions of the work-per-year table: the year, the four kinds of change and their total.
const QStringList& ColunasAnosPortfolio();
/// The cells of one year's line, as displayed.
QStringList LinhaAnoPortfolio(int ano, const TrabalhoMelhoria& trabalho);
