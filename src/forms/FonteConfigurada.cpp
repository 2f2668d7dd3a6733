/*
 * Moves a window's font between the settings file, four text values and Qt's QFont and QColor.
 * Loading takes LerFonteConfigurada and then AplicarFonteConfigurada; saving takes
 * FonteConfiguradaDe and then GravarFonteConfigurada. A name, size or colour that cannot be used
 * is skipped on applying, so what the caller's font and colour already hold serves as the default.
 */
#include "FonteConfigurada.h"

#include "Ini.h"

namespace {

const QString Secao = QStringLiteral("SETTINGS");

QString Chave(const QString& prefixo, const char* nome) { return prefixo + QLatin1Char(' ') + QLatin1String(nome); }

// Colours are kept as the number of the classic colour type: red in the low byte, blue in the third.
int NumeroDaCor(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }
// The number 33023 is 0x0080FF and gives red 255, green 128, blue 0; alpha is not stored.
QColor CorDoNumero(int n) { return QColor(n & 0xFF, (n >> 8) & 0xFF, (n >> 16) & 0xFF); }

} // namespace

FonteConfigurada LerFonteConfigurada(const QString& arquivoIni, const QString& prefixo)
{
    DocumentoIni ini(arquivoIni);
    ini.carregar();
    return {ini.ler(Secao, Chave(prefixo, "FontName")), ini.ler(Secao, Chave(prefixo, "FontSize")),
            ini.ler(Secao, Chave(prefixo, "FontColor")), ini.ler(Secao, Chave(prefixo, "FontStyle"))};
}

bool GravarFonteConfigurada(const QString& arquivoIni, const QString& prefixo, const FonteConfigurada& f)
{
    DocumentoIni ini(arquivoIni);
    // A failed load ends here, before any value is set.
    if (!ini.carregar())
        return false;
    ini.gravar(Secao, Chave(prefixo, "FontName"), f.nome);
    ini.gravar(Secao, Chave(prefixo, "FontSize"), f.tamanho);
    ini.gravar(Secao, Chave(prefixo, "FontColor"), f.cor);
    ini.gravar(Secao, Chave(prefixo, "FontStyle"), f.estilo);
    return ini.salvar();
}

void AplicarFonteConfigurada(const FonteConfigurada& f, QFont& font, QColor& cor)
{
    if (!f.nome.trimmed().isEmpty())
        font.setFamily(f.nome.trimmed());
    bool ok = false;
    const int tamanho = f.tamanho.trimmed().toInt(&ok);
    if (ok && tamanho > 0)
        font.setPointSize(tamanho);
    // toInt sets ok anew, so an unreadable size does not block the colour.
    const int numero = f.cor.trimmed().toInt(&ok);
    if (ok && numero >= 0 && numero <= 0xFFFFFF)
        cor = CorDoNumero(numero);
    // Unlike the fields above, an empty style is not skipped: it turns all four styles off.
    const QString e = f.estilo.toUpper();
    font.setBold(e.contains(QLatin1Char('B')));
    font.setItalic(e.contains(QLatin1Char('I')));
    font.setUnderline(e.contains(QLatin1Char('U')));
    font.setStrikeOut(e.contains(QLatin1Char('S')));
}

FonteConfigurada FonteConfiguradaDe(const QFont& font, const QColor& cor)
{
    // Bold with italic gives "NB;I;"; the leading N matches none of the letters tested on
    // applying.
    QString estilo = QStringLiteral("N");
    if (font.bold())
        estilo += QStringLiteral("B;");
    if (font.italic())
        estilo += QStringLiteral("I;");
    if (font.underline())
        estilo += QStringLiteral("U;");
    if (font.strikeOut())
        estilo += QStringLiteral("S;");
    // A font sized in pixels has pointSize -1, which AplicarFonteConfigurada ignores when it is
    // read back.
    return {font.family(), QString::number(font.pointSize()), QString::number(NumeroDaCor(cor)), estilo};
}
