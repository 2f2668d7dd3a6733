#include "ParametrosSalvos.h"

#include "Ini.h"
#include "ModeloCusto.h"

namespace {
const QString Parametros = QStringLiteral("CurrentParameters");
const QString Preferencias = QStringLiteral("Preferences");
const QString ChaveLinhas = QStringLiteral("Utilizar KSLOC/PF");
const QString ChaveModoPF = QStringLiteral("Utilizar Custo/PF");
const QString ChaveCustoPF = QStringLiteral("Custo/PF");
const QString ChaveFaixa = QStringLiteral("FasesDeAte");

QString umOuZero(bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); }
} // namespace

PreferenciasCusto LerPreferenciasCusto(const QString& arquivoIni)
{
    PreferenciasCusto p;
    p.modoLinhas = LerIni(arquivoIni, Preferencias, ChaveLinhas) == QLatin1String("1");
    p.custoPorPF = LerIni(arquivoIni, Preferencias, ChaveModoPF) == QLatin1String("1");
    const QString custo = LerIni(arquivoIni, Preferencias, ChaveCustoPF);
    if (!custo.trimmed().isEmpty())
        p.custoPF = custo;
    p.faixaFases = LerFaixaFases(arquivoIni);
    p.fatores = FatoresPadrao();
    for (auto it = p.fatores.begin(); it != p.fatores.end(); ++it)
        it.value() = LerIni(arquivoIni, Parametros, it.key(), it.value());
    return p;
}

void GravarPreferenciasCusto(const QString& arquivoIni, const PreferenciasCusto& p)
{
    GravarIni(arquivoIni, Preferencias, ChaveLinhas, umOuZero(p.modoLinhas));
    GravarIni(arquivoIni, Preferencias, ChaveModoPF, umOuZero(p.custoPorPF));
    GravarFaixaFases(arquivoIni, p.faixaFases);
    for (auto it = p.fatores.cbegin(); it != p.fatores.cend(); ++it)
        GravarIni(arquivoIni, Parametros, it.key(), it.value());
}

QString LerParametroTempo(const QString& arquivoIni, const QString& chave)
{
    return LerIni(arquivoIni, Parametros, chave);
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
