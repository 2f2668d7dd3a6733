#pragma once
// Phases shared by all projects, the phases of a project with their share of
// the cost, the cost items of each phase, the appropriation of an estimated
// cost to the phases, and the parameters of the non-measurable items.

#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

class TfdmApf;

/// A standard phase and the share a project receives when it has none.
struct FasePadrao {
    int numero;
    QString descricao;
    double percentual;
};
/// Phases 1 to 6.
const QList<FasePadrao>& FasesPadrao();
/// Phases up to this number cannot be deleted.
inline constexpr int UltimaFasePadrao = 6;

inline const QString MensagemFasePadrao = QStringLiteral("Não é possível eliminar uma fase padrão!");
inline const QString MensagemPercentual = QStringLiteral("O percentual deve estar entre 1 e 100!");
inline const QString FaixaFasesPadrao = QStringLiteral("1:6");
/// The largest money value a cost item keeps to the cent (a double holds 15 significant digits).
inline constexpr double MaiorValorCusto = 9999999999999.99;
/// Why a typed money value of a cost item cannot be stored (not a number, or beyond MaiorValorCusto); empty when it can.
QString ProblemaValorCustoItem(const QString& campo, const QString& texto);
/// Said when a phase range cannot be read; %1 is the text.
inline const QString MensagemFaixaFasesInvalida =
    QStringLiteral("A faixa de fases \"%1\" não é válida. Informe a primeira e a última fase separadas por "
                   "dois-pontos, como 1:6.");

/// Inserts the standard phases missing from the phase table.
void GarantirFasesPadrao(TfdmApf& dm);
/// Gives a project the six standard phases with their default shares when it has none of phases 1 to 6.
/// Returns true when it inserted them.
bool GarantirFasesProjeto(TfdmApf& dm, const QString& aplicativo, const QString& projeto);
/// The two numbers of a range text "first:last"; empty when either is missing or not a whole number.
std::optional<std::pair<int, int>> FaixaFases(const QString& texto);
/// "count#" then "phase;value#" for each project phase in the range; empty on a database error or an unknown column.
QString PercentuaisDasFases(TfdmApf& dm, const QString& aplicativo, const QString& projeto, const QString& coluna,
                            const QString& faixa);
/// The listed columns ("A;B") of a phase, each followed by ";"; empty on error.
QString ColunasDaFase(TfdmApf& dm, int fase, const QString& colunas);
/// The description of a phase; empty when there is no such phase or on error.
QString DescricaoFase(TfdmApf& dm, int fase);

/// A share is accepted from 1 to 100, both included.
bool PercentualValido(double percentual);
/// One project phase as the phase detail window edits it; invalid dates are stored empty.
struct FaseProjeto {
    int fase = 0;
    double percentual = 0;
    QDate inicio, fim, inicioEfetivo, fimEfetivo;
};
/// The project's phases with their descriptions, by number; only those of the range when one is given.
struct LinhaFaseProjeto {
    FaseProjeto fase;
    QString descricao;
};
QList<LinhaFaseProjeto> LerFasesProjeto(TfdmApf& dm, const QString& aplicativo, const QString& projeto,
                                        std::optional<std::pair<int, int>> faixa);
void IncluirFaseProjeto(TfdmApf& dm, const QString& aplicativo, const QString& projeto, const FaseProjeto& f);
void AlterarFaseProjeto(TfdmApf& dm, const QString& aplicativo, const QString& projeto, const FaseProjeto& f);
void ExcluirFaseProjeto(TfdmApf& dm, const QString& aplicativo, const QString& projeto, int fase);

/// One cost item of a project phase.
struct ItemCusto {
    int fase = 0;
    int item = 0;
    QString descricao;
    double valor = 0;
    double valorEfetivo = 0;
};
/// A cost item with its phase's description, as the cost detail window lists it.
struct LinhaCusto {
    ItemCusto custo;
    QString descricaoFase;
};
/// The project's items of the phases in the range (and of one phase when `fase` is not 0), by phase and item.
QList<LinhaCusto> LerItensCusto(TfdmApf& dm, const QString& aplicativo, const QString& projeto, const QString& faixa,
                                int fase);
/// Inserts a detail item numbered one more than the phase's highest (1 for the first); returns its number.
int IncluirItemCusto(TfdmApf& dm, const QString& aplicativo, const QString& projeto, const ItemCusto& c);
void AlterarItemCusto(TfdmApf& dm, const QString& aplicativo, const QString& projeto, const ItemCusto& c);
void ExcluirItemCusto(TfdmApf& dm, const QString& aplicativo, const QString& projeto, int fase, int item);
/// Sums of the planned and actual values of the items in the range (and of one phase when `fase` is not 0).
std::pair<double, double> TotaisCustos(TfdmApf& dm, const QString& aplicativo, const QString& projeto,
                                       const QString& faixa, int fase);

/// Planned against actual cost of one phase of a project: the sums of its cost items.
struct CustoFase {
    int fase = 0;
    QString descricao; ///< the phase's description
    double previsto = 0, efetivo = 0;
    /// Actual minus planned.
    double desvio() const { return efetivo - previsto; }
    /// The deviation in per cent of the planned cost; none when nothing was planned.
    std::optional<double> desvioPercentual() const;
};
/// Planned and actual sums per phase of the project's cost items (of one phase only when given), by phase.
QList<CustoFase> CustosPorFase(TfdmApf& dm, const QString& aplicativo, const QString& projeto,
                               std::optional<int> fase = std::nullopt);

/// Replaces item 0 of every project phase in the range by its share of `base` (2 decimals); the last phase takes
/// what is left. Returns how many phases received a share; -1, changing nothing, when the range cannot be read
/// (FaixaFases) or the phases could not be read. Throws ErroBanco
/// when a delete or insert fails (nothing is changed then).
int ApropriarCustos(TfdmApf& dm, const QString& aplicativo, const QString& projeto, double base,
                    const QString& faixa);

/// A column of a non-measurable parameter as text; empty when there is no such parameter.
QString ValorParametro(TfdmApf& dm, int parametro, const QString& coluna);
/// Deletes every project's items of a parameter. Throws ErroBanco.
void EliminarItensParametro(TfdmApf& dm, int parametro);
/// Deletes a parameter and every project's items of it, in one transaction. Throws ErroBanco.
void EliminarParametro(TfdmApf& dm, int parametro);
