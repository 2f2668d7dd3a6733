/*
 * Lists the files of a documents folder under a filter, keeps a list of picked names, turns names
 * into paths and moves files to the trash. Names travel without their folder, which is joined to
 * them only when a path is needed. No state is kept between calls: the folder and the lists come
 * from the caller each time.
 */
#include "DocumentosPasta.h"

#include "Lixeira.h"

#include "Utilitarios.h"

#include <QDir>

#include <algorithm>

namespace {
/// A bare file name: no folder part, so a name can never reach outside the documents folder.
bool NomeSimples(const QString& nome)
{
    return !nome.isEmpty() && nome != QLatin1String(".") && nome != QLatin1String("..")
        && !nome.contains(QLatin1Char('/')) && !nome.contains(QLatin1Char('\\'));
}
} // namespace

QStringList FiltrosDocumentos()
{
    return {QStringLiteral("Todos"), QStringLiteral("PDF"), QStringLiteral("HTML"),
            QStringLiteral("DOC"),   QStringLiteral("XLS"), QStringLiteral("TXT")};
}

QString MascaraFiltro(const QString& filtro)
{
    const QString f = filtro.trimmed();
    if (f.isEmpty() || f.compare(QLatin1String("Todos"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("*.*");
    // The text is used as typed, apart from outer blanks: " pdf " gives "*.pdf".
    return QStringLiteral("*.") + f;
}

QStringList ListarDocumentos(const QString& pasta, const QString& filtro)
{
    QStringList nomes;
    // Without a folder there is nothing to list, so the result is empty.
    if (pasta.trimmed().isEmpty())
        return nomes;
    ListarArquivos(pasta, MascaraFiltro(filtro), nomes, false);
    // The workstation writes its workbooks as ".xlsx", so the XLS filter shows them too.
    if (filtro.trimmed().compare(QLatin1String("XLS"), Qt::CaseInsensitive) == 0) {
        QStringList planilhas;
        ListarArquivos(pasta, QStringLiteral("*.xlsx"), planilhas, false);
        nomes << planilhas;
        // Two listings were joined, so the whole is sorted again; otherwise "a.xlsx" would stand
        // after "z.xls".
        std::sort(nomes.begin(), nomes.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    }
    return nomes;
}

int AcrescentarDocumentos(QStringList& lista, const QStringList& nomes)
{
    int novos = 0;
    // The test runs against the growing list, so a name repeated within `nomes` is also added
    // once. It is case-sensitive: "A.pdf" and "a.pdf" both enter.
    for (const QString& nome : nomes)
        if (!lista.contains(nome)) {
            lista << nome;
            ++novos;
        }
    return novos;
}

QStringList CaminhosDocumentos(const QString& pasta, const QStringList& nomes)
{
    QStringList caminhos;
    const QDir dir(pasta);
    for (const QString& nome : nomes)
        caminhos << dir.filePath(nome);
    return caminhos;
}

QStringList EnviarDocumentosLixeira(const QString& pasta, const QStringList& nomes, QString* motivo)
{
    QStringList falhas;
    const QDir dir(pasta);
    for (const QString& nome : nomes) {
        // A name with a folder part is never passed to the trash; it becomes a failure with its
        // own reason, and the loop goes on.
        const ResultadoLixeira r = NomeSimples(nome)
            ? MoverParaLixeira(dir.filePath(nome))
            : ResultadoLixeira{false, QStringLiteral("o nome não é de um documento da pasta"), QString()};
        if (r.movido)
            continue;
        // Must come before the append below: `falhas` is empty only at the first failure, so later
        // reasons do not replace the first.
        if (motivo && falhas.isEmpty())
            *motivo = r.motivo;
        falhas << nome;
    }
    return falhas;
}
