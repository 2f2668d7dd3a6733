#pragma once
// The counting rules: type codes, enhancement kinds, the rating of one
// function, the adjustment factor, the count formulas and the size class.
// Pure computations: no storage, no window.

#include <QString>
#include <QStringList>

namespace Codigos {
// Function types.
inline const QString ALI = QStringLiteral("ALI");
inline const QString AIE = QStringLiteral("AIE");
inline const QString AEC = QStringLiteral("AEC");
inline const QString EE = QStringLiteral("EE");
inline const QString EEC = QStringLiteral("EEC");
inline const QString SE = QStringLiteral("SE");
inline const QString CE = QStringLiteral("CE");
// Complexity words.
inline const QString Baixa = QStringLiteral("Baixa");
inline const QString Media = QStringLiteral("Média");
inline const QString Alta = QStringLiteral("Alta");
// Enhancement kinds (empty: an unchanged baseline function).
inline const QString Inclusao = QStringLiteral("INCLUSÃO");
inline const QString Alteracao = QStringLiteral("ALTERAÇÃO");
inline const QString Exclusao = QStringLiteral("EXCLUSÃO");
inline const QString Conversao = QStringLiteral("CONVERSÃO");
// Project categories and situations.
inline const QString Desenvolvimento = QStringLiteral("DESENVOLVIMENTO");
inline const QString Melhoria = QStringLiteral("MELHORIA");
inline const QString Ativo = QStringLiteral("A");
inline const QString Suspenso = QStringLiteral("S");
inline const QString Finalizado = QStringLiteral("F");
} // namespace Codigos

/// Data functions (record types) or transactional functions (files referenced).
enum class NaturezaFuncao { Dados, Transacao };

/// Data function codes in list order: "ALI", "AIE", "AEC".
const QStringList& TiposFuncaoDados();
/// Transactional function codes in list order: "EE", "EEC", "SE", "CE".
const QStringList& TiposFuncaoTransacao();
/// The codes a function of that nature may take, in list order.
const QStringList& TiposFuncao(NaturezaFuncao natureza);
/// The seven development totals in the order they are recomputed: "ALI", "AIE", "AEC", "EE", "EEC", "SE", "CE".
const QStringList& TiposDesenvolvimento();
/// The four enhancement kinds in the order they are recomputed: alteração, exclusão, inclusão, conversão.
const QStringList& TiposMelhoria();

/// The complexity word and the points of one rated function; both empty for an unknown type.
struct Avaliacao {
    QString complexidade;
    QString pontos; ///< decimal digits, "3" to "15"
    /// The points as a number (0 when empty).
    double valorPontos() const
    {
        // Decimal digits only: read them straight, as every row of an import asks.
        if (pontos.size() > 6)
            return pontos.toDouble();
        int n = 0;
        for (QChar c : pontos) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return pontos.toDouble();
            n = n * 10 + (c.unicode() - u'0');
        }
        return n;
    }
    bool valida() const { return !complexidade.isEmpty(); }
    bool operator==(const Avaliacao&) const = default;
};

/// Internal logical file, from record types and data items.
Avaliacao AvaliarALI(int registros, int itensDados);
/// External interface file (also conversion data), from record types and data items.
Avaliacao AvaliarAIE(int registros, int itensDados);
/// External input (also conversion input), from files referenced and data items.
Avaliacao AvaliarEE(int arquivos, int itensDados);
/// External output, from files referenced and data items.
Avaliacao AvaliarSE(int arquivos, int itensDados);
/// External inquiry, from files referenced and data items.
Avaliacao AvaliarCE(int arquivos, int itensDados);
/// Rates a data function by type code ("ALI"; "AIE" and "AEC"); empty for any other code.
Avaliacao AvaliarFuncaoDados(const QString& tipo, int registros, int itensDados);
/// Rates a transactional function by type code ("EE"/"EEC" by their first two letters, "SE", "CE"); empty otherwise.
Avaliacao AvaliarFuncaoTransacao(const QString& tipo, int arquivos, int itensDados);
/// Rates a function of either nature.
Avaliacao AvaliarFuncao(NaturezaFuncao natureza, const QString& tipo, int primeiro, int itensDados);
/// The nature of a type code; false when the code is none of the seven.
bool NaturezaDoTipo(const QString& tipo, NaturezaFuncao& natureza);

/// Value adjustment factor of a total degree of influence: 0.65 + 0.01 × total, with two decimals.
double FatorAjuste(int totalInfluencia);

/// Per-type totals of a development project and its adjustment factor.
struct PontosDesenvolvimento {
    double ali = 0, aie = 0, aec = 0, ee = 0, eec = 0, se = 0, ce = 0;
    double fatorAjuste = 0.65;
    /// The total of one type code (nullptr for a code outside the seven).
    double* doTipo(const QString& tipo);
    double valorTipo(const QString& tipo) const;
};
/// Sum of the seven type totals (conversion functions included).
double NaoAjustadosDesenvolvimento(const PontosDesenvolvimento& p);
/// Unadjusted points × the adjustment factor.
double AjustadosDesenvolvimento(const PontosDesenvolvimento& p);

/// Per-kind totals of an enhancement project and its two factors.
struct PontosMelhoria {
    double inclusao = 0, alteracao = 0, conversao = 0, exclusao = 0;
    double fatorDepois = 0; ///< FATOR_AJUSTE_M
    double fatorAntes = 0;  ///< FATOR_AJUSTE_D
    /// The total of one kind (nullptr for any other text).
    double* doTipo(const QString& melhoria);
    double valorTipo(const QString& melhoria) const;
};
/// INCLUSÃO + ALTERAÇÃO + CONVERSÃO + EXCLUSÃO.
double NaoAjustadosMelhoria(const PontosMelhoria& p);
/// (INCLUSÃO + ALTERAÇÃO + CONVERSÃO) × factor after + EXCLUSÃO × factor before.
double AjustadosMelhoria(const PontosMelhoria& p);
/// Total over weighted points (changes count half, exclusions a quarter), two decimals; 1 without points.
double FatorPeso(const PontosMelhoria& p);

/// Size class word of a count as displayed with two decimals ("Sem definição" for 0,00; each boundary belongs to
/// the lower class).
QString ClasseTamanho(double contagem);

/// Points per function of the indicative count (0 for the types it does not count).
double PesoIndicativo(const QString& tipo);
/// Points per function of the estimated count.
double PesoEstimado(const QString& tipo);
