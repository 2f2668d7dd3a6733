/*
 * Turns a stored name into the path to restore it to and decides whether an existing target may be
 * replaced. CaminhoDestino refuses unusable names, unifies the separators, then keeps the stored
 * path or joins its relative part to the target folder. An empty path is the refusal, so callers
 * must test for it.
 */
#include "CaminhosRestauracao.h"

#include <QDir>
#include <QStringList>

namespace {
// Stored names may come from archives written with '\' separators; both mean a folder here.
QString ComBarrasNormais(QString nome)
{
    return nome.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

bool TemUnidade(const QString& nome)
{
    // The separator is required: "c:\dados" has a drive, "c:dados" does not.
    return nome.size() >= 3 && nome.at(0).isLetter() && nome.at(1) == QLatin1Char(':') &&
           (nome.at(2) == QLatin1Char('/') || nome.at(2) == QLatin1Char('\\'));
}

bool SaiDaPasta(const QString& relativo)
{
    // Whole components are compared, so "a..b" passes and "x/../y" is refused.
    const QStringList partes = relativo.split(QLatin1Char('/'));
    return partes.contains(QStringLiteral(".."));
}

bool NomeiaArquivo(const QString& caminho)
{
    const QString arquivo = caminho.mid(caminho.lastIndexOf(QLatin1Char('/')) + 1);
    return !arquivo.isEmpty() && arquivo != QLatin1String(".");
}
} // namespace

bool DecidirRestauracao(TZRestoreOption regra, bool destinoExiste, quint32 dataDestino, quint32 dataArmazenada)
{
    // DOS date-times compare as unsigned numbers: the year sits in the top bits.
    const bool maisAntigo = dataDestino < dataArmazenada;
    switch (regra) {
    case roOverride:
        return true;
    case roUpdate:
        return destinoExiste;
    case roNoOverwrite:
        return !destinoExiste;
    case roNewer:
        // Equal date-times do not count as older, so an existing target with the same date-time is
        // kept.
        return !destinoExiste || maisAntigo;
    case roExistingNewer:
        return destinoExiste && maisAntigo;
    }
    return false;
}

QString SemRaiz(const QString& nomeArmazenado)
{
    QString nome = nomeArmazenado;
    if (TemUnidade(nome))
        nome = nome.mid(3);
    // Every leading separator goes, not just one: "\\srv\x" becomes "srv\x", and "c:\\a" becomes
    // "a".
    int i = 0;
    while (i < nome.size() && (nome.at(i) == QLatin1Char('/') || nome.at(i) == QLatin1Char('\\')))
        ++i;
    return nome.mid(i);
}

QString CaminhoDestino(TZRestorePath modo, const QString& pastaDestino, const QString& nomeArmazenado)
{
    if (nomeArmazenado.trimmed().isEmpty() || nomeArmazenado.contains(QChar(0)))
        return QString();
    const QString nome = ComBarrasNormais(nomeArmazenado);
    if (modo == rpOriginal || pastaDestino.isEmpty()) {
        // The stored path as it stands: a relative one would be resolved against the current folder.
        if (!QDir::isAbsolutePath(nome) || SaiDaPasta(nome) || !NomeiaArquivo(nome))
            return QString();
        return nome;
    }
    QString relativo;
    if (modo == rpRelative)
        relativo = ComBarrasNormais(SemRaiz(nomeArmazenado));
    else
        relativo = nome.mid(nome.lastIndexOf(QLatin1Char('/')) + 1);
    // Tested after the root is removed, since that can leave nothing: "c:\" ends up empty.
    if (!NomeiaArquivo(relativo) || SaiDaPasta(relativo))
        return QString();
    return pastaDestino + relativo;
}
