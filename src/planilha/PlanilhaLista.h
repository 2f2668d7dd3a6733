#pragma once
// The house style of the list exports: the header rows (title, list name, date
// and time, application, project, category), the column titles, one row per
// listed record and, for lists with points, the sum row.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class TbsExcel;

struct ColunaPlanilha {
    QString titulo;
    double largura = 10;
    QString campo;       ///< column of the listed record
    bool pontos = false; ///< a points value: right-aligned, "#,##0.00"
};

/// What a window exports: the list name of row 2, the file name suffix and the columns.
struct DefinicaoPlanilha {
    QString titulo;
    QString sufixo;            ///< e.g. "_Funcoes_Dados"
    QList<ColunaPlanilha> colunas;
    bool somaPontos = false;   ///< a sum row under the records, in the points column
    QString linhaAdicional;    ///< when set, row 6 holds it and the column titles move to row 7

    bool vazia() const { return colunas.isEmpty(); }
};

/// The project the list belongs to and the moment of the export.
struct CabecalhoPlanilha {
    QString aplicativo, projeto, categoria;
    QDateTime momento;
};

namespace PlanilhaLista {
inline const QString TituloGeral = QStringLiteral("Medirix - Análise de Pontos de Função");
inline const QString FormatoPontos = QStringLiteral("#,##0.00");
inline const QString FonteTexto = QStringLiteral("Arial");
inline const QString FonteTitulo = QStringLiteral("Times New Roman");

/// Documents folder + application + "_" + project + suffix + ".xlsx".
QString NomeProposto(const QString& pastaDocumentos, const QString& aplicativo, const QString& projeto,
                     const QString& sufixo);
/// The row of the column titles (6, or 7 with an additional row).
int LinhaTitulos(const DefinicaoPlanilha& d);

/// Fills an open workbook: `quantidade` records, `valor` gives a record's column. Returns the sum of the
/// points written (0 for a list without points).
double Montar(TbsExcel& excel, const DefinicaoPlanilha& d, const CabecalhoPlanilha& cabecalho, int quantidade,
              const std::function<QVariant(int registro, const QString& campo)>& valor);
} // namespace PlanilhaLista
