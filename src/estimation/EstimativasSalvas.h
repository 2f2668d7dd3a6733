#pragma once
// Saved estimates: the whole input set and every output of an estimate, with when, who and a title, kept so that
// the estimate can be shown, compared and printed exactly as it was saved, whatever later happens to the
// environment, the resources, the team or the phases. Also the schedule-compression check of an estimate.

#include "EstimativaProjeto.h"
#include "Pessoa.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

class TfdmApf;

struct EstimativaSalva {
    QString aplicacao, projeto;
    int numero = 0; ///< per project, from 1; 0 for the estimate on screen, never saved
    QString titulo;
    QDateTime quando; ///< to the second
    Pessoa pessoa;
    QString categoria; ///< "DESENVOLVIMENTO" or "MELHORIA"
    Estimativa estimativa; ///< every input and output, as computed then
    QList<LinhaEstimativa> saidas;   ///< the outputs as they were shown (LinhasEstimativa then)
    QList<LinhaEstimativa> entradas; ///< the inputs as they were printed (EntradasEstimativa then)
};

/// The estimate on screen in the form of a saved one (number 0), to set beside a saved one.
EstimativaSalva EstimativaNaoSalva(const QString& aplicacao, const QString& projeto, const Estimativa& e);

/// Refusals of a save, for the user.
inline const QString MensagemSemTitulo = QStringLiteral("Informe o título da estimativa!");
inline const QString MensagemTituloLongo = QStringLiteral("O título da estimativa aceita no máximo 100 caracteres.");
inline const QString MensagemEstimativaIncompleta =
    QStringLiteral("A estimativa não foi calculada: calcule-a antes de gravá-la.");

/// Why this estimate cannot be saved under this title (empty title, too long, a calculation that stopped or has no
/// size); empty when it can.
QString ProblemaGravacao(const Estimativa& e, const QString& titulo);

/// Saves the estimate under the next number of the project and returns the saved record. Throws ErroBanco;
/// std::invalid_argument with the message of ProblemaGravacao when it is refused.
EstimativaSalva GravarEstimativa(TfdmApf& dm, const QString& aplicacao, const QString& projeto,
                                 const QString& categoria, const Estimativa& e, const QString& titulo,
                                 const Pessoa& pessoa, const QDateTime& quando = QDateTime::currentDateTime());

/// The project's saved estimates, newest first (highest number first). Throws ErroBanco.
QList<EstimativaSalva> EstimativasDoProjeto(TfdmApf& dm, const QString& aplicacao, const QString& projeto);
/// One saved estimate; empty when the project has none of that number. Throws ErroBanco.
std::optional<EstimativaSalva> LerEstimativaSalva(TfdmApf& dm, const QString& aplicacao, const QString& projeto,
                                                  int numero);
/// Deletes one saved estimate; false when there was none. Throws ErroBanco.
bool ExcluirEstimativaSalva(TfdmApf& dm, const QString& aplicacao, const QString& projeto, int numero);

/// What another part of the program needs of the last saved estimate of a project.
struct ResumoEstimativaSalva {
    int numero = 0;
    QDateTime quando;
    int ambiente = 0;        ///< environment code; 0 when none was chosen
    double horas = 0;        ///< planned hours
    double prazoMeses = 0;   ///< planned (predicted) schedule in months
    double custoTotal = 0;   ///< planned total cost
};
/// The project's most recent saved estimate; empty when it has none. Throws ErroBanco.
std::optional<ResumoEstimativaSalva> UltimaEstimativaSalva(TfdmApf& dm, const QString& aplicacao,
                                                           const QString& projeto);

/// The saved estimate as one JSON object: `numero`, `titulo`, `quando` ("yyyy-MM-dd HH:mm:ss"), `usuario`,
/// `codigo_usuario` (null for a login), `computador`, `aplicacao`, `projeto`, `categoria`, and `saidas` /
/// `entradas` objects holding the values by key, as `estimate --json` names them.
QJsonObject JsonEstimativaSalva(const EstimativaSalva& s);

/// One line of the side-by-side view of two estimates.
struct LinhaDiferenca {
    QString secao; ///< "Resultados" or "Entradas"
    QString rotulo, chave;
    QString valorA, valorB; ///< empty where an estimate has no such line
    bool difere = false;
};
/// Every output and input of both estimates, in the order of the first (lines only the second has at the end of
/// their section); `difere` marks exactly the lines whose texts differ.
QList<LinhaDiferenca> CompararEstimativas(const EstimativaSalva& a, const EstimativaSalva& b);
/// "Nº 3 - Título (04/01/2027 15:20)", or "Estimativa atual" for an unsaved one.
QString DescricaoEstimativa(const EstimativaSalva& s);

/// The schedule the team compresses below this share of the ideal one draws a warning.
constexpr double LimiteCompressaoPrazo = 0.75;
/// The warning when the predicted schedule is below 75 % of the ideal one (both read back from their texts, both
/// above 0); empty otherwise. Never a reason to stop the calculation.
QString AvisoCompressaoPrazo(const ResultadoCusto& r);

/// The report of a saved estimate, taken only from what was saved: its variables (title, when, who, and the
/// outputs by their report names), the outputs as rows and the inputs as rows, both with the columns ROTULO, VALOR.
struct ConteudoRelatorioEstimativa {
    QMap<QString, QString> variaveis;
    QStringList colunas;
    QList<QStringList> saidas, entradas;
};
/// The name of the inputs' row set in the report.
inline const QString ConjuntoEntradasEstimativa = QStringLiteral("frxDBEntradasEstimativa");
ConteudoRelatorioEstimativa ConteudoRelatorioEstimativaSalva(const EstimativaSalva& s);
