#pragma once
// Writing a project's functions in the columns the import reads, so that a
// file written here and imported into another project gives the same count.
// The rows are built here; the CSV is written here and the workbook by the
// spreadsheet writer of the windows' layer.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class TfdmApf;

/// One column of the function file.
struct ColunaArquivoFuncoes {
    QString titulo;
    bool pontos = false; ///< the points column
};

/// The project's functions as rows of cells: data functions, then transactional ones, each by identifier.
struct ArquivoFuncoes {
    QString aplicativo, projeto, categoria;
    QList<ColunaArquivoFuncoes> colunas;
    QList<QVariantList> linhas; ///< counts and points as numbers, texts as texts, empty cells as null
};

/// Reads the project's functions; raises ErroContagem when the project is not registered.
ArquivoFuncoes MontarArquivoFuncoes(TfdmApf& dm, const QString& aplicativo, const QString& projeto);
/// Writes the rows as CSV: UTF-8 with its byte order mark, ";" between fields, the decimal comma, quotes where a
/// field needs them. Raises ErroContagem when the file cannot be written.
void GravarCsvFuncoes(const ArquivoFuncoes& arquivo, const QString& nome);
