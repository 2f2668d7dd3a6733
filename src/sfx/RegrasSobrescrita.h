#pragma once
// The five overwrite rules of the self-extractor, as the drop-down shows them.

#include "TiposArquivo.h"

#include <QString>
#include <QStringList>

/// The five rule texts, in order; the first character of each is its number.
QStringList TextosRegras();
/// The rule chosen by a text's first character ("1" to "5"); any other text keeps `atual`.
TZRestoreOption RegraDoTexto(const QString& texto, TZRestoreOption atual);
