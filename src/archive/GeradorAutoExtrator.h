#pragma once
// Building a self-extracting program: a copy of the self-extractor with an archive appended
// in stream mode and the self-extractor's length in the last 4 bytes.

#include <QString>
#include <QStringList>

class TbsBackup;

/// Writes `saida` from the self-extractor `programaBase` and the files of the specifications,
/// with the component's level and events (its ArchiveName and ArchivePath become the output's).
/// On failure nothing is left at `saida` and `erro` holds a message (empty when the component
/// already showed its own).
bool GerarAutoExtrator(TbsBackup& componente, const QString& programaBase, const QString& saida,
                       const QStringList& especificacoes, QString* erro = nullptr);
