/*
 * Keeps a window's hidden columns as text entries, in memory and in a profile file. ColunaOculta
 * converts between an entry and its parts, and ColunasOcultas parses the entries again whenever it
 * looks for a title. Additions go through acrescentar, also while loading, which keeps titles
 * unique.
 */
#include "ColunasOcultas.h"

#include "Utilitarios.h"

QString ColunaOculta::texto() const
{
    return QStringLiteral("%1:%2:%3").arg(titulo).arg(indice).arg(largura);
}

// "A:B:3:80" gives title "A:B", index 3 and width 80; "Valor:3" gives index 3 and the default
// width 50; "Valor" alone keeps index -1.
ColunaOculta ColunaOculta::Ler(const QString& entrada)
{
    ColunaOculta c;
    QStringList partes = entrada.split(QLatin1Char(':'));
    // Titles may hold ":"; index and width are always the last two pieces.
    if (partes.size() >= 3) {
        bool okLargura = false;
        const int largura = partes.takeLast().trimmed().toInt(&okLargura);
        // A zero, negative or unreadable width becomes 50, so a column shown again is never
        // invisible.
        c.largura = okLargura && largura > 0 ? largura : 50;
        bool okIndice = false;
        const int indice = partes.takeLast().trimmed().toInt(&okIndice);
        c.indice = okIndice ? indice : -1;
    } else if (partes.size() == 2) {
        bool okIndice = false;
        const int indice = partes.takeLast().trimmed().toInt(&okIndice);
        c.indice = okIndice ? indice : -1;
    }
    c.titulo = partes.join(QLatin1Char(':'));
    return c;
}

void ColunasOcultas::carregar(const QString& pastaPerfis, const QString& janela)
{
    QStringList lidas;
    entradas_.clear();
    if (!CarregarListaCombo(pastaPerfis, janela, NomeControle, lidas))
        return;
    // Blank lines are skipped, and if a title occurs twice the later line wins.
    for (const QString& l : lidas)
        if (!l.trimmed().isEmpty())
            acrescentar(ColunaOculta::Ler(l));
}

bool ColunasOcultas::gravar(const QString& pastaPerfis, const QString& janela) const
{
    return GravarListaCombo(pastaPerfis, janela, NomeControle, entradas_);
}

void ColunasOcultas::acrescentar(const ColunaOculta& c)
{
    // Removing first also moves a replaced entry to the end of the list.
    remover(c.titulo);
    entradas_ << c.texto();
}

bool ColunasOcultas::remover(const QString& titulo)
{
    // The parsed title must match exactly, including case. Stopping at the first match is enough
    // because titles are unique.
    for (int i = 0; i < entradas_.size(); ++i)
        if (ColunaOculta::Ler(entradas_.at(i)).titulo == titulo) {
            entradas_.removeAt(i);
            return true;
        }
    return false;
}

bool ColunasOcultas::contem(const QString& titulo) const
{
    for (const QString& e : entradas_)
        if (ColunaOculta::Ler(e).titulo == titulo)
            return true;
    return false;
}

ColunaOculta ColunasOcultas::entrada(const QString& titulo) const
{
    for (const QString& e : entradas_) {
        const ColunaOculta c = ColunaOculta::Ler(e);
        if (c.titulo == titulo)
            return c;
    }
    // The default entry has index -1, but so does a stored entry with an unreadable index; contem
    // tells the two apart.
    return {};
}
