#pragma once
// Reads a written .xlsx back for the tests: the cells of the first sheet (text, formula, style), the column
// widths and the cell formats, through `unzip -p`.

#include <QMap>
#include <QString>
#include <QStringList>

struct EstiloLido {
    QString fonte, corFonte, formato, padrao, corFundo, alinhamento;
    double tamanho = 0;
    bool negrito = false, italico = false;
    /// Edge ("top", "bottom", "left", "right") -> "style color", e.g. "thin FF800000".
    QMap<QString, QString> bordas;
    QString borda(const QString& lado) const { return bordas.value(lado); }
};

struct CelulaLida {
    QString texto;   ///< the shown value (shared strings resolved, text kept in the cell read)
    QString formula; ///< without "="
    QString tipo;    ///< "s" (shared text), "inlineStr" (text kept in the cell), "n" (number), "b", "str"
    int estilo = 0;
};

class PlanilhaLida {
public:
    /// False with the reason when the file is not a readable workbook.
    bool abrir(const QString& arquivo, QString& erro);

    bool existe(const QString& ref) const { return celulas_.contains(ref); }
    CelulaLida celula(const QString& ref) const { return celulas_.value(ref); }
    QString texto(const QString& ref) const { return celulas_.value(ref).texto; }
    EstiloLido estilo(const QString& ref) const;
    /// Width of a column (1 = "A"); 0 when not set.
    double largura(int coluna) const { return larguras_.value(coluna); }
    /// The highest row that holds a cell.
    int ultimaLinha() const;
    /// The texts of one row from column A to the last column `ate` ("F").
    QStringList linha(int numero, const QString& ate) const;

private:
    QMap<QString, CelulaLida> celulas_;
    QList<EstiloLido> estilos_;
    QMap<int, double> larguras_;
};
