#pragma once
// Where a stored file goes on restore, and whether the overwrite rule lets it go there.
// Pure functions: they look at no file.

#include "TiposArquivo.h"

#include <QString>
#include <QtGlobal>

/// Whether the rule extracts a stored file, given whether the target exists and both DOS date-times.
bool DecidirRestauracao(TZRestoreOption regra, bool destinoExiste, quint32 dataDestino, quint32 dataArmazenada);

/// The target path of a stored name under the restore path mode; `pastaDestino` is empty or ends with '/'.
/// Empty when the name is unusable: blank, holding a NUL, naming no file, or holding a ".." component
/// where it would leave its folder; the stored path itself (rpOriginal, or no folder) must also be absolute.
QString CaminhoDestino(TZRestorePath modo, const QString& pastaDestino, const QString& nomeArmazenado);

/// The stored name without its root: a drive ("c:\"), the "\\" of a network name or leading '/'.
QString SemRaiz(const QString& nomeArmazenado);
