#pragma once
// The cost and schedule model: effort by a rate of hours per point or by the
// lines equation with five scale factors and seventeen effort multipliers,
// the time equation, the ideal and predicted schedule and team, hours and
// costs. Pure arithmetic over texts in the Brazilian form: every output is
// the text the window shows, and later uses read the number back from it.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

/// One scale factor or effort multiplier: its key, the values offered and the hint shown with the focus.
struct DefinicaoFator {
    QString chave;
    QStringList opcoes;
    QString dica;
    QString padrao;
};

/// The five scale factors (PREC ... PMAT), in screen order.
const QList<DefinicaoFator>& FatoresEscala();
/// The seventeen effort multipliers (RELY ... SCED), in screen order.
const QList<DefinicaoFator>& MultiplicadoresEsforco();
/// Keys and default texts of the twenty-two parameters.
QMap<QString, QString> FatoresPadrao();
/// The multipliers only, all "1,00".
QMap<QString, QString> MultiplicadoresNeutros();

enum class Cenario { Pessimista, Medio, Otimista };
/// Sets the parameters of a scenario; the multipliers change only when the lines rule is effective.
void AplicarFatoresCenario(Cenario cenario, bool regraLinhas, QMap<QString, QString>& fatores);

/// Whole-number hours of a daily workload: nearest whole hour, halves to the even neighbour (8,5 → 8; 9,5 → 10).
int HorasInteiras(double cargaHoraria);
/// A number in the shortest general form with the decimal comma ("0,125", "0,3333", "8").
QString FormatarGeral(double valor);
/// Productivity text of an environment from its effort rate text: 1 / rate to 4 decimals, "0" when not computable.
QString ProdutividadeAmbiente(const QString& esforco);

/// Why a typed input of the calculation cannot be used, naming its field: not a number ("12,5%"), beyond what the
/// calculation holds ("1e309"), or negative where only 0 or more means something (cost per point, N, C). Empty when
/// it can be used.
QString ProblemaValorCusto(const QString& campo, const QString& texto, bool naoNegativo = false);
/// The warning for a scale factor or multiplier typed far outside the values its table offers (below half the
/// smallest or above twice the largest); empty otherwise.
QString AvisoFatorForaDaTabela(const DefinicaoFator& d, const QString& texto);
/// The warnings of the parameters in effect: the scale factors always, the multipliers under the lines rule.
QStringList AvisosFatores(const QMap<QString, QString>& fatores, bool regraLinhas);

/// Effort exponent E = 0,91 + 0,01 × sum of the scale factors.
double ExpoenteEsforco(const QMap<QString, QString>& fatores);
/// Time exponent F = 0,28 + 0,002 × sum of the scale factors.
double ExpoentePrazo(const QMap<QString, QString>& fatores);
/// Product of the seventeen multipliers.
double ProdutoMultiplicadores(const QMap<QString, QString>& fatores);

/// One resource of the project's team.
struct MembroEquipe {
    int recurso = 0;
    int quantidade = 0;
    QString descricao;
    double cargaHoraria = 0; ///< hours per day
    double custoHora = 0;
};

/// The environment chosen by code; all zero when none.
struct AmbienteEscolhido {
    int codigo = 0;
    QString descricao;
    double esforco = 0;       ///< H, hours per point
    double produtividade = 0; ///< P, points per hour
    double linhas = 0;        ///< L, lines per point
};

/// The coefficient of the lines rule and of the time equation when no calibration replaced them.
inline constexpr double CoeficienteEsforcoPadrao = 2.94;
inline constexpr double CoeficientePrazoPadrao = 3.67;

/// Everything one calculation reads. Texts are as typed in the window.
struct EntradaCusto {
    bool melhoria = false;
    double naoAjustado = 0; ///< U
    double usado = 0;       ///< S
    AmbienteEscolhido ambiente;
    QString diasMes = QStringLiteral("19");
    QString custoPF = QStringLiteral("0,00");
    bool modoLinhas = false;
    bool utilizarSalvos = false; ///< "Utilizar": N and C come from the saved texts
    QString nSalvo, cSalvo;
    QMap<QString, QString> fatores = FatoresPadrao();
    QString redutor = QStringLiteral("1");
    double coeficienteEsforco = CoeficienteEsforcoPadrao; ///< A of the lines rule; a calibration may replace it
    QList<MembroEquipe> equipe;
    double pontosNaoMensuraveis = 0;

    /// The lines rule applies: the environment gives lines per point and the lines mode is on.
    bool regraLinhas() const { return ambiente.linhas != 0 && modoLinhas; }
};

/// Where the window puts the focus after a calculation.
enum class FocoCusto { Nenhum, Dias, Ambiente };

/// The texts one calculation shows.
struct ResultadoCusto {
    QString n = QStringLiteral("3,67"); ///< N of the time equation
    QString e, c;                       ///< E (effort) and C (exponent), fixed with 8 decimals; empty until computed
    QString redutor;                    ///< the reduction factor text, "4" when it was out of range
    QString prazoIdeal, equipeIdeal, prazoPrevisto, equipePrevista, horasPrevistas;
    QString custoPrazo, custoPF, itensNaoMensuraveis;
    QString mensagem; ///< why the calculation stopped early; empty otherwise
    QStringList avisos; ///< parameters typed far outside their tables; the figures are still computed
    FocoCusto foco = FocoCusto::Nenhum;

    /// The predicted cost that is reported and appropriated.
    QString custoEscolhido(bool porPF) const { return porPF ? custoPF : custoPrazo; }
    /// "%16.2n" of the chosen cost plus the non-measurable cost, both read back from their texts.
    QString custoTotal(bool porPF) const;
};

inline const QString MensagemDiasMes = QStringLiteral("A quantidade deve estar entre 1 e 30.");
/// The calculation stopped because an output would leave the range of numbers; %1 is the output's label.
inline const QString MensagemForaDoAlcance =
    QStringLiteral("O valor de \"%1\" sai do alcance do cálculo com os valores informados. Reveja o Custo/PF, N, C, "
                   "os fatores de escala e os multiplicadores de esforço.");

/// The size text, "%10.2n" of S trimmed.
QString TextoTamanho(double usado);
/// The reduction factor read from its text; outside 1..5 (empty reads 0) it becomes 4 and the text "4".
double RedutorEfetivo(QString& redutor);
/// Person-months by the lines rule or the rate rule; in an enhancement it may rewrite `redutor`.
double CalcularEsforco(const EntradaCusto& entrada, QString& redutor);
/// The ideal schedule; fills N, E and C of the result as the time equation shows them.
double CalcularPrazoIdeal(const EntradaCusto& entrada, ResultadoCusto& resultado);
/// The whole calculation, ending with the cost of the non-measurable items.
ResultadoCusto CalcularCusto(const EntradaCusto& entrada);
/// The N and C texts that "Utilizar" shows when switched on.
void TextosUtilizar(const QString& nSalvo, const QString& cSalvo, QString& n, QString& c);
