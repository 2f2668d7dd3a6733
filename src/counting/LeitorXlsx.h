#pragma once
// Reading the sheets of an Office Open XML workbook (".xlsx"): the zip parts
// are opened with LeitorZip and the workbook, its relations, the shared
// strings and the sheet are read with QXmlStreamReader. Cells come back as text:
// shared and inline strings as they are, numbers with the decimal comma.

#include "LinhasPlanilha.h"

#include <QString>
#include <QStringList>

/// The names of the workbook's sheets in their order; raises ErroContagem for a file that is not a readable
/// workbook.
QStringList PlanilhasXlsx(const QString& arquivo);
/// The rows of the sheet named `planilha` (the first sheet when blank), empty rows left out; raises ErroContagem
/// for a damaged workbook or a sheet that does not exist.
LinhasPlanilha LerXlsx(const QString& arquivo, const QString& planilha = QString());
