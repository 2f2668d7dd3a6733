#pragma once
// What the readers of CSV files and workbooks give the function import: the
// rows of one sheet, each with the line (CSV) or row number (workbook) it
// came from and its cells as text, numbers written with the decimal comma.

#include <QList>
#include <QString>
#include <QStringList>

struct LinhaPlanilha {
    int numero = 0;       ///< line of the file (where the record begins) or row of the sheet, from 1
    QStringList celulas;  ///< from the first column; a missing cell is an empty text
    /// The cell of a column (from 0), empty beyond the last.
    QString celula(int coluna) const { return coluna >= 0 && coluna < celulas.size() ? celulas.at(coluna) : QString(); }
};
using LinhasPlanilha = QList<LinhaPlanilha>;

/// The column as a spreadsheet names it ("A" ... "Z", "AA"), from 1.
inline QString LetrasColuna(int coluna)
{
    QString letras;
    for (int n = coluna; n > 0; n = (n - 1) / 26)
        letras.prepend(QChar(u'A' + (n - 1) % 26));
    return letras;
}
