#pragma once
// Reading the sheets of an Office Open XML workbook (".xlsx"): the zip parts
// are opened with LeitorZip and the workbook, its relations, the shared
// strings and the sheet are read with QXmlStreamReader, the large parts as
// streams inflated piece by piece, so that memory stays bounded whatever the
// file. Cells come back as text: shared and inline strings as they are,
// numbers with the decimal comma, numbers shown as dates as the date seen.

#include "LinhasPlanilha.h"

#include <QString>
#include <QStringList>

/// The names of the workbook's sheets in their order; raises ErroContagem for a file that is not a readable
/// workbook.
QStringList PlanilhasXlsx(const QString& arquivo);
/// The rows of the sheet named `planilha` (the first sheet when blank), empty rows left out; raises ErroContagem
/// for a damaged workbook, a sheet that does not exist or one whose cells would not fit the memory set aside.
LinhasPlanilha LerXlsx(const QString& arquivo, const QString& planilha = QString());
