/*
 * Builds the file list of a backup without duplicates. Coletar splits a specification into folder,
 * pattern and the subfolder option, coletarPasta walks the folders, and each match passes the
 * filter before AdicionarCaminho lists it. The list keeps the collection order, while the set
 * beside it answers whether a path is already there.
 */
#include "ColetaArquivos.h"

#include <QDir>

bool CoincideCuringa(const QString& padrao, const QString& nome)
{
    if (padrao == QLatin1String("*.*") || padrao == QLatin1String("*"))
        return true;
    // Iterative match with one backtrack point for the last '*'.
    qsizetype p = 0, n = 0, estrela = -1, marca = 0;
    while (n < nome.size()) {
        if (p < padrao.size() && (padrao.at(p) == QLatin1Char('?') ||
                                  padrao.at(p).toCaseFolded() == nome.at(n).toCaseFolded())) {
            ++p;
            ++n;
        } else if (p < padrao.size() && padrao.at(p) == QLatin1Char('*')) {
            estrela = p++;
            marca = n;
        } else if (estrela >= 0) {
            // The last '*' takes one more character and the match resumes after it. For "a*c" and
            // "abcc" the star first takes nothing, then "b", then "bc", which lets the final "c"
            // match.
            p = estrela + 1;
            n = ++marca;
        } else {
            return false;
        }
    }
    // Stars left over match nothing, so "a*" accepts "a".
    while (p < padrao.size() && padrao.at(p) == QLatin1Char('*'))
        ++p;
    return p == padrao.size();
}

ColetorArquivos::ColetorArquivos(const QString& arquivoProprio, Filtro filtro)
    : m_arquivoProprio(QDir::cleanPath(QFileInfo(arquivoProprio).absoluteFilePath()))
    , m_filtro(std::move(filtro))
{
}

void ColetorArquivos::AdicionarCaminho(const QString& caminho)
{
    if (caminho.isEmpty() || m_presentes.contains(caminho))
        return;
    m_presentes.insert(caminho);
    m_lista << caminho;
}

void ColetorArquivos::Coletar(const QString& especificacao)
{
    QString padrao = especificacao.trimmed();
    // Only a trailing " /s" is the option: "/s" also starts many folder names here.
    const bool subpastas = padrao.endsWith(QLatin1String(" /s"), Qt::CaseInsensitive);
    if (subpastas)
        padrao = padrao.chopped(3).trimmed();
    if (padrao.isEmpty())
        return;
    const QFileInfo info(padrao);
    // A specification ending in '/' has no file name, so nothing is collected from it.
    coletarPasta(info.absolutePath(), info.fileName(), subpastas);
}

void ColetorArquivos::coletarPasta(const QString& pasta, const QString& padrao, bool subpastas)
{
    if (padrao.isEmpty())
        return;
    const QDir dir(pasta);
    if (subpastas) {
        const QFileInfoList filhas =
            dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
        for (const QFileInfo& filha : filhas)
            coletarPasta(filha.absoluteFilePath(), padrao, true);
    }
    const QFileInfoList arquivos = dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& arquivo : arquivos) {
        if (!CoincideCuringa(padrao, arquivo.fileName()))
            continue;
        // The filter runs before the checks for the own archive and for duplicates, so it may see
        // a file that is not added, or the same file again.
        if (m_filtro && !m_filtro(arquivo))
            continue;
        const QString caminho = QDir::cleanPath(arquivo.absoluteFilePath());
        if (caminho != m_arquivoProprio)
            AdicionarCaminho(caminho);
    }
}
