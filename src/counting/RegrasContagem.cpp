/*
 * Rates a function by crossing two counts in a complexity matrix, and turns totals per type or
 * kind into adjusted points, a weighting factor and a size word. AvaliarFuncao picks the data or
 * transactional dispatcher, which picks the rule for the type code, and that rule hands its bands
 * and points to avaliar. The totals structures find a member by the position of its code in a
 * list, so list order and member order must agree. Nothing here writes shared state; the static
 * lists are built on first use and then only read.
 */
#include "RegrasContagem.h"

#include "Utilitarios.h"

#include <array>

namespace {

// One band of a rating matrix: [minimo, limite0] is the first, (limite0, limite1] the second, anything
// else (larger, smaller or negative) the last.
struct Faixas {
    int minimo, limite0, limite1;
    int de(int valor) const
    {
        if (valor >= minimo && valor <= limite0)
            return 0;
        if (valor > limite0 && valor <= limite1)
            return 1;
        return 2;
    }
};

// The minimum is 1, so 0 record types misses the first band and falls in the last. An ALI with 0
// record types and 10 items reads Matriz[2][0], which is 1: "Média", 10 points.
constexpr Faixas RegistrosDados{1, 1, 5};
constexpr Faixas ItensDados{0, 19, 50};
constexpr Faixas ArquivosEntrada{0, 1, 2};
constexpr Faixas ItensEntrada{0, 4, 15};
constexpr Faixas ArquivosSaida{0, 1, 3};
constexpr Faixas ItensSaida{0, 5, 19};

// Complexity of each cell: 0 Baixa, 1 Média, 2 Alta; the same shape for every matrix.
constexpr int Matriz[3][3] = {{0, 0, 1}, {0, 1, 2}, {1, 2, 2}};

using Pontos = std::array<int, 3>;
constexpr Pontos PontosALI{7, 10, 15};
constexpr Pontos PontosAIE{5, 7, 10};
constexpr Pontos PontosEE{3, 4, 6};
constexpr Pontos PontosSE{4, 5, 7};
constexpr Pontos PontosCE{3, 4, 6};

// Both band look-ups give 0 to 2, so the matrix and the two arrays are never read out of range.
// For AvaliarEE(2, 5), 2 files and 5 items both fall in the second band, Matriz[1][1] is 1, and
// the result is "Média" with "4".
Avaliacao avaliar(const Faixas& linhas, const Faixas& colunas, const Pontos& pontos, int primeiro, int itens)
{
    const int nivel = Matriz[linhas.de(primeiro)][colunas.de(itens)];
    static const QString palavras[3] = {Codigos::Baixa, Codigos::Media, Codigos::Alta};
    return {palavras[nivel], QString::number(pontos[nivel])};
}

} // namespace

const QStringList& TiposFuncaoDados()
{
    static const QStringList t{Codigos::ALI, Codigos::AIE, Codigos::AEC};
    return t;
}

const QStringList& TiposFuncaoTransacao()
{
    static const QStringList t{Codigos::EE, Codigos::EEC, Codigos::SE, Codigos::CE};
    return t;
}

const QStringList& TiposFuncao(NaturezaFuncao natureza)
{
    return natureza == NaturezaFuncao::Dados ? TiposFuncaoDados() : TiposFuncaoTransacao();
}

const QStringList& TiposDesenvolvimento()
{
    // PontosDesenvolvimento::doTipo and PesoEstimado index their own arrays by position in this
    // list, so a change of order here must be repeated in both.
    static const QStringList t{Codigos::ALI, Codigos::AIE, Codigos::AEC, Codigos::EE,
                               Codigos::EEC, Codigos::SE,  Codigos::CE};
    return t;
}

const QStringList& TiposMelhoria()
{
    // PontosMelhoria::doTipo relies on this order in the same way.
    static const QStringList t{Codigos::Alteracao, Codigos::Exclusao, Codigos::Inclusao, Codigos::Conversao};
    return t;
}

Avaliacao AvaliarALI(int registros, int itensDados)
{
    return avaliar(RegistrosDados, ItensDados, PontosALI, registros, itensDados);
}

Avaliacao AvaliarAIE(int registros, int itensDados)
{
    return avaliar(RegistrosDados, ItensDados, PontosAIE, registros, itensDados);
}

Avaliacao AvaliarEE(int arquivos, int itensDados)
{
    return avaliar(ArquivosEntrada, ItensEntrada, PontosEE, arquivos, itensDados);
}

Avaliacao AvaliarSE(int arquivos, int itensDados)
{
    return avaliar(ArquivosSaida, ItensSaida, PontosSE, arquivos, itensDados);
}

Avaliacao AvaliarCE(int arquivos, int itensDados)
{
    return avaliar(ArquivosSaida, ItensSaida, PontosCE, arquivos, itensDados);
}

Avaliacao AvaliarFuncaoDados(const QString& tipo, int registros, int itensDados)
{
    if (tipo == Codigos::ALI)
        return AvaliarALI(registros, itensDados);
    if (tipo == Codigos::AIE || tipo == Codigos::AEC)
        return AvaliarAIE(registros, itensDados);
    return {};
}

Avaliacao AvaliarFuncaoTransacao(const QString& tipo, int arquivos, int itensDados)
{
    if (tipo.left(2) == Codigos::EE)
        return AvaliarEE(arquivos, itensDados);
    if (tipo == Codigos::SE)
        return AvaliarSE(arquivos, itensDados);
    if (tipo == Codigos::CE)
        return AvaliarCE(arquivos, itensDados);
    return {};
}

Avaliacao AvaliarFuncao(NaturezaFuncao natureza, const QString& tipo, int primeiro, int itensDados)
{
    return natureza == NaturezaFuncao::Dados ? AvaliarFuncaoDados(tipo, primeiro, itensDados)
                                             : AvaliarFuncaoTransacao(tipo, primeiro, itensDados);
}

bool NaturezaDoTipo(const QString& tipo, NaturezaFuncao& natureza)
{
    // The caller's `natureza` is written only on a match and keeps its earlier value otherwise.
    for (NaturezaFuncao n : {NaturezaFuncao::Dados, NaturezaFuncao::Transacao})
        if (TiposFuncao(n).contains(tipo)) {
            natureza = n;
            return true;
        }
    return false;
}

double FatorAjuste(int totalInfluencia)
{
    return Arredondar(0.65 + 0.01 * totalInfluencia, 2);
}

double* PontosDesenvolvimento::doTipo(const QString& tipo)
{
    // The pointer returned leads into this object, so a caller can add to the total through it,
    // but only while the object lives.
    double* membros[] = {&ali, &aie, &aec, &ee, &eec, &se, &ce};
    const qsizetype i = TiposDesenvolvimento().indexOf(tipo);
    return i < 0 ? nullptr : membros[i];
}

double PontosDesenvolvimento::valorTipo(const QString& tipo) const
{
    // doTipo is not const because it hands out a writable pointer; reading through a copy keeps
    // this method const. An unknown code reads as 0.
    PontosDesenvolvimento copia = *this;
    const double* p = copia.doTipo(tipo);
    return p ? *p : 0.0;
}

double NaoAjustadosDesenvolvimento(const PontosDesenvolvimento& p)
{
    return p.ali + p.aie + p.aec + p.ee + p.se + p.ce + p.eec;
}

double AjustadosDesenvolvimento(const PontosDesenvolvimento& p)
{
    return NaoAjustadosDesenvolvimento(p) * p.fatorAjuste;
}

double* PontosMelhoria::doTipo(const QString& melhoria)
{
    double* membros[] = {&alteracao, &exclusao, &inclusao, &conversao};
    const qsizetype i = TiposMelhoria().indexOf(melhoria);
    return i < 0 ? nullptr : membros[i];
}

double PontosMelhoria::valorTipo(const QString& melhoria) const
{
    PontosMelhoria copia = *this;
    const double* p = copia.doTipo(melhoria);
    return p ? *p : 0.0;
}

double NaoAjustadosMelhoria(const PontosMelhoria& p)
{
    return p.inclusao + p.alteracao + p.conversao + p.exclusao;
}

double AjustadosMelhoria(const PontosMelhoria& p)
{
    // Excluded points take the factor from before the enhancement, the rest the one after. With 10
    // included, 4 excluded, 1.10 after and 1.00 before, the result is 11 + 4 = 15.
    return (p.inclusao + p.alteracao + p.conversao) * p.fatorDepois + p.exclusao * p.fatorAntes;
}

double FatorPeso(const PontosMelhoria& p)
{
    const double total = NaoAjustadosMelhoria(p);
    // With 6 included, 10 changed and 4 excluded the total is 20 and the weighted sum 6 + 5 + 1 =
    // 12, which gives 1.67.
    const double ponderado = p.inclusao + p.conversao + p.alteracao / 2 + p.exclusao / 4;
    // Without points (or with a weighted sum that is not positive) the weighting is neutral.
    if (total <= 0 || ponderado <= 0)
        return 1.0;
    return Arredondar(total / ponderado, 2);
}

QString ClasseTamanho(double contagem)
{
    // The class of the figure the screens show ("%8.2n"): 100.00000000000001 reads "100,00", so "Muito Pequeno".
    contagem = FormatarNumeroSQL(contagem, 2).toDouble();
    // The exact comparison with zero works because the value has just been cut to two decimals:
    // 0.001 arrives here as 0.
    if (contagem == 0)
        return QStringLiteral("Sem definição");
    if (contagem <= 100)
        return QStringLiteral("Muito Pequeno");
    if (contagem <= 500)
        return QStringLiteral("Pequeno");
    if (contagem <= 2000)
        return QStringLiteral("Médio");
    if (contagem <= 5000)
        return QStringLiteral("Grande");
    if (contagem <= 20000)
        return QStringLiteral("Muito Grande");
    return QStringLiteral("Gigante");
}

double PesoIndicativo(const QString& tipo)
{
    if (tipo == Codigos::ALI)
        return 35;
    if (tipo == Codigos::AIE)
        return 15;
    return 0;
}

double PesoEstimado(const QString& tipo)
{
    static const double pesos[] = {7, 5, 5, 4, 4, 5, 4}; // in TiposDesenvolvimento() order
    const qsizetype i = TiposDesenvolvimento().indexOf(tipo);
    // The index is tested first, since indexOf gives -1 for an unknown code. "SE" is at position 5
    // and weighs 5.
    return i < 0 ? 0.0 : pesos[i];
}
