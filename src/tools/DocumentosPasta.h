#pragma once
// The documents folder as the document centre sees it: the listing under a
// filter, the list of documents picked for a message, the move to the trash.

#include <QString>
#include <QStringList>

/// The filter entries of "Filtrar"; "Todos" is the preset.
QStringList FiltrosDocumentos();
/// The mask of a filter text: "*." + the text; "Todos" (any case) or blank: every file.
QString MascaraFiltro(const QString& filtro);
/// The names of the files of the folder matching the filter (any case), sorted by name.
QStringList ListarDocumentos(const QString& pasta, const QString& filtro);
/// Appends the names that the list does not hold yet, in their order; returns how many were added.
int AcrescentarDocumentos(QStringList& lista, const QStringList& nomes);
/// The full paths of the names in the folder, in the names' order.
QStringList CaminhosDocumentos(const QString& pasta, const QStringList& nomes);
/// Moves the named files of the folder to the trash; returns the names that could not be moved, and in `motivo`
/// why the first of them was not.
QStringList EnviarDocumentosLixeira(const QString& pasta, const QStringList& nomes, QString* motivo = nullptr);
