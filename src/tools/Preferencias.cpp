/*
 * Carries the preferences between the settings file, the shared uGlobal and the Preferencias
 * structure. Reading loads the configuration first, then takes some values from uGlobal and the
 * rest from the "Preferences" group. Applying goes the other way: it updates uGlobal, writes that
 * group, then calls GravarConfiguracao. Both directions normalise the tab style and limit the
 * backup days.
 */
#include "Preferencias.h"

#include "Global.h"
#include "Ini.h"
#include "LogFerramentas.h"
#include "Utilitarios.h"

#include <algorithm>
#include <cmath>

namespace {
const QString Preferences = QStringLiteral("Preferences");
const QString FasesDeAte = QStringLiteral("FasesDeAte");
const QString LeftTop = QStringLiteral("LeftTop");
const QString PageControlStyle = QStringLiteral("PageControlStyle");
const QString EstiloPadrao = QStringLiteral("CutCorner");

// Rounds, then limits: 7.6 gives 8, 250 gives 100 and -3 gives 0. Text that is not a number is
// logged and means no reminder.
int diasDoTexto(const QString& texto)
{
    double dias = 0;
    try {
        dias = LerNumero(texto);
    } catch (const ErroConversao& e) {
        qCInfo(LogFerramentas) << "backup interval" << texto << "not a number, taken as 0:" << e.what();
        dias = 0;
    }
    return std::clamp(int(std::lround(dias)), 0, MaximoDiasBackup);
}
} // namespace

const QStringList& PalavrasEstiloAbas()
{
    static const QStringList p{QStringLiteral("SingleSlant"), QStringLiteral("CutCorner"), QStringLiteral("RoundCorners"),
                               QStringLiteral("SquareCorners")};
    return p;
}

// Matched to PalavrasEstiloAbas by position, so both lists must change together.
const QStringList& LegendasEstiloAbas()
{
    static const QStringList l{QStringLiteral("Inclinado"), QStringLiteral("Recortado"), QStringLiteral("Arredondado"),
                               QStringLiteral("Quadrado")};
    return l;
}

// Returns the list's own spelling: " roundcorners " gives "RoundCorners".
QString PalavraEstiloAbas(const QString& valor)
{
    for (const QString& p : PalavrasEstiloAbas())
        if (p.compare(valor.trimmed(), Qt::CaseInsensitive) == 0)
            return p;
    return EstiloPadrao;
}

QString EstiloAbasConfigurado()
{
    return PalavraEstiloAbas(LerIni(uGlobal.ArquivoIni, Preferences, PageControlStyle, EstiloPadrao));
}

Preferencias LerPreferencias()
{
    CarregarConfiguracao();
    EstadoGlobal& g = uGlobal;
    Preferencias p;
    p.site = g.SiteInicial;
    p.pastaBackup = g.PastaBackup;
    p.pastaDocumentos = g.PastaDocumentos;
    p.diasBackup = diasDoTexto(g.DiasBackup);
    DocumentoIni ini(g.ArquivoIni);
    ini.carregar();
    p.fasesDeAte = ini.ler(Preferences, FasesDeAte, QStringLiteral("1:6"));
    // Only an exact "S" means fixed.
    p.posicaoFixa = ini.ler(Preferences, LeftTop) == QLatin1String("S");
    p.estiloAbas = PalavraEstiloAbas(ini.ler(Preferences, PageControlStyle, EstiloPadrao));
    g.EstiloAbas = p.estiloAbas;
    return p;
}

// The globals are set before the file is written and keep the new values even when false is
// returned.
bool AplicarPreferencias(const Preferencias& p, const QDate& hoje)
{
    EstadoGlobal& g = uGlobal;
    g.SiteInicial = p.site;
    g.PastaBackup = p.pastaBackup;
    g.PastaDocumentos = p.pastaDocumentos;
    const int dias = std::clamp(p.diasBackup, 0, MaximoDiasBackup);
    g.DiasBackup = QString::number(dias);
    // Zero days cancels the reminder. A valid due date already set is kept, even when the interval
    // changes.
    if (dias == 0)
        g.ProximoBackup = QStringLiteral("0");
    else if (!LerData(g.ProximoBackup).isValid())
        g.ProximoBackup = TextoData(hoje.addDays(dias)); // the first reminder, when none is due yet
    g.PosicaoFixa = p.posicaoFixa ? QStringLiteral("S") : QStringLiteral("N");
    g.EstiloAbas = PalavraEstiloAbas(p.estiloAbas);

    DocumentoIni ini(g.ArquivoIni);
    // Stops at the first failure, so salvar runs only after the load and all three values
    // succeeded.
    const bool gravado = ini.carregar() && ini.gravar(Preferences, FasesDeAte, p.fasesDeAte)
        && ini.gravar(Preferences, LeftTop, g.PosicaoFixa) && ini.gravar(Preferences, PageControlStyle, g.EstiloAbas)
        && ini.salvar();
    return gravado && GravarConfiguracao();
}

QString PastaSemBarra(const QString& pasta)
{
    const QString texto = pasta.trimmed();
    QString p = texto;
    // "C:\Apps\" becomes "C:\Apps". A lone "/" never enters the loop, while "C:\" is cut to "C:"
    // and restored below from the trimmed text.
    while (p.size() > 1 && (p.endsWith(QLatin1Char('/')) || p.endsWith(QLatin1Char('\\'))))
        p.chop(1);
    // "C:\" and "/" keep their separator: without it they name another place.
    if (p.size() == 2 && p.at(1) == QLatin1Char(':'))
        return texto.left(3);
    return p;
}
