#pragma once
// Collecting the file list of a backup from specifications: a path or a wildcard pattern,
// optionally followed by " /s" to search the subfolders too.

#include <QFileInfo>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

/// Whether a file name matches a pattern of '*' and '?' (case ignored); "*.*" matches every name.
bool CoincideCuringa(const QString& padrao, const QString& nome);

class ColetorArquivos {
public:
    /// Decides whether a file found is collected.
    using Filtro = std::function<bool(const QFileInfo& arquivo)>;

    /// `arquivoProprio` is the archive being written: it is never collected.
    ColetorArquivos(const QString& arquivoProprio, Filtro filtro);

    /// Adds a path as it stands (no search), unless it is already listed.
    void AdicionarCaminho(const QString& caminho);
    /// Collects every regular file (hidden ones included) matching the pattern (a path or a wildcard); subfolders
    /// first and in name order when it ends in " /s". Folder links are not followed.
    void Coletar(const QString& especificacao);
    /// The full paths collected, in collection order.
    const QStringList& Lista() const { return m_lista; }

private:
    void coletarPasta(const QString& pasta, const QString& padrao, bool subpastas);

    QString m_arquivoProprio;
    Filtro m_filtro;
    QStringList m_lista;
    QSet<QString> m_presentes;
};
