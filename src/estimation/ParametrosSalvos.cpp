/*
 * Carries the cost preferences and model parameters between the settings file and memory, as text
 * under two sections. Numeric texts are tested on the way in, and one that fails gives way to a
 * default or to an empty text. Writing does no such test, so whatever was stored meets it at the
 * next read. The value saved by each setter is read back under the same key by its reader here.
 */
#include "ParametrosSalvos.h"

#include "Ini.h"
#include "ModeloCusto.h"
#include "Utilitarios.h"

namespace {
const QString Parametros = QStringLiteral("CurrentParameters");
const QString Preferencias = QStringLiteral("Preferences");
const QString ChaveLinhas = QStringLiteral("Utilizar KSLOC/PF");
const QString ChaveModoPF = QStringLiteral("Utilizar Custo/PF");
const QString ChaveCustoPF = QStringLiteral("Custo/PF");
const QString ChaveFaixa = QStringLiteral("FasesDeAte");

QString umOuZero(bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); }

// A saved text that is not a number a person could have typed there (written by hand, "FLEX=1e309", "12,5%") reads
// as the value's default, so that nothing read from the settings can stop or distort a calculation.
QString legivel(const QString& salvo, const QString& padrao, bool naoNegativo = false)
{
    // The field name stays empty because only the presence of a problem counts here; the message
    // itself is dropped.
    return ProblemaValorCusto(QString(), salvo, naoNegativo).isEmpty() ? salvo.trimmed() : padrao;
}
} // namespace

PreferenciasCusto LerPreferenciasCusto(const QString& arquivoIni)
{
    PreferenciasCusto p;
    p.modoLinhas = LerIni(arquivoIni, Preferencias, ChaveLinhas) == QLatin1String("1");
    p.custoPorPF = LerIni(arquivoIni, Preferencias, ChaveModoPF) == QLatin1String("1");
    const QString custo = LerIni(arquivoIni, Preferencias, ChaveCustoPF);
    // A blank entry leaves the "0,00" the structure starts with, and so does a negative one such
    // as "-5".
    if (!custo.trimmed().isEmpty())
        p.custoPF = legivel(custo, p.custoPF, true);
    p.faixaFases = LerFaixaFases(arquivoIni);
    p.fatores = FatoresPadrao();
    // The default does double duty: it is what the file lookup yields for an absent key and what
    // replaces an unreadable text.
    for (auto it = p.fatores.begin(); it != p.fatores.end(); ++it)
        it.value() = legivel(LerIni(arquivoIni, Parametros, it.key(), it.value()), it.value());
    return p;
}

void GravarPreferenciasCusto(const QString& arquivoIni, const PreferenciasCusto& p)
{
    // The cost per point in `p` is not written here; GravarCustoPF alone saves it.
    GravarIni(arquivoIni, Preferencias, ChaveLinhas, umOuZero(p.modoLinhas));
    GravarIni(arquivoIni, Preferencias, ChaveModoPF, umOuZero(p.custoPorPF));
    GravarFaixaFases(arquivoIni, p.faixaFases);
    for (auto it = p.fatores.cbegin(); it != p.fatores.cend(); ++it)
        GravarIni(arquivoIni, Parametros, it.key(), it.value());
}

QString LerParametroTempo(const QString& arquivoIni, const QString& chave)
{
    const QString salvo = LerIni(arquivoIni, Parametros, chave);
    // An unreadable or negative text comes back empty, so it looks like no saved value.
    return salvo.trimmed().isEmpty() ? salvo : legivel(salvo, QString(), true);
}

void GravarParametroTempo(const QString& arquivoIni, const QString& chave, const QString& valor)
{
    GravarIni(arquivoIni, Parametros, chave, valor);
}

void GravarCustoPF(const QString& arquivoIni, const QString& valor)
{
    GravarIni(arquivoIni, Preferencias, ChaveCustoPF, valor);
}

QString LerFaixaFases(const QString& arquivoIni)
{
    const QString faixa = LerIni(arquivoIni, Preferencias, ChaveFaixa);
    return faixa.trimmed().isEmpty() ? QStringLiteral("1:6") : faixa;
}

void GravarFaixaFases(const QString& arquivoIni, const QString& faixa)
{
    GravarIni(arquivoIni, Preferencias, ChaveFaixa, faixa);
}

double LerCoeficienteEsforco(const QString& arquivoIni)
{
    const QString salvo = LerIni(arquivoIni, Parametros, QStringLiteral("A")).trimmed();
    if (salvo.isEmpty() || !ProblemaValorCusto(QString(), salvo, true).isEmpty())
        return CoeficienteEsforcoPadrao;
    const double a = LerNumeroTolerante(salvo);
    // Zero passes the test for negatives, so it is caught here: a coefficient of 0 would bring the
    // lines rule's effort to nothing.
    return a > 0 ? a : CoeficienteEsforcoPadrao;
}

void GravarCoeficientesCalibrados(const QString& arquivoIni, double coeficienteEsforco, double coeficientePrazo)
{
    GravarIni(arquivoIni, Parametros, QStringLiteral("A"), FormatarNumero(coeficienteEsforco, 4));
    // Same section and key that LerParametroTempo reads for "N", so a calibration replaces the N
    // saved earlier.
    GravarIni(arquivoIni, Parametros, QStringLiteral("N"), FormatarNumero(coeficientePrazo, 4));
}
