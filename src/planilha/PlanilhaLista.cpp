/*
 * Lays out one list export in a workbook that the caller has already opened and will save itself.
 * The records go in first, then the optional sum row, the header rows and the column titles, so
 * the row numbers all follow from the title row and the record count. Formatting calls overlap on
 * purpose and the later one wins, which makes their order part of the layout. The total of the
 * points is added up along the way and returned, and also serves as the stored result of the sum
 * formula.
 */
#include "PlanilhaLista.h"

#include "TbsExcel.h"

#include <QDir>

namespace PlanilhaLista {

QString NomeProposto(const QString& pastaDocumentos, const QString& aplicativo, const QString& projeto,
                     const QString& sufixo)
{
    // An empty folder stays empty, so the result is a bare file name; otherwise exactly one "/" is
    // ensured. "/docs", "App", "P1" and "_Lista" give "/docs/App_P1_Lista.xlsx".
    QString pasta = QDir::fromNativeSeparators(pastaDocumentos);
    if (!pasta.isEmpty() && !pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('/');
    return pasta + aplicativo + QLatin1Char('_') + projeto + sufixo + QStringLiteral(".xlsx");
}

int LinhaTitulos(const DefinicaoPlanilha& d) { return d.linhaAdicional.isEmpty() ? 6 : 7; }

namespace {

QString celula(int coluna, int linha) { return LetrasColuna(coluna) + QString::number(linha); }

/// A points value as a number; text from a store that returns decimals as text is read with its "." or ",".
double numeroPontos(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString) {
        // "12,5" becomes "12.5" and reads as 12.5; text that is no number counts as 0.
        QString t = v.toString().trimmed();
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        return t.toDouble();
    }
    return v.toDouble();
}

void escreverRegistro(TbsExcel& x, int linha, int coluna, const ColunaPlanilha& c, const QVariant& valor)
{
    // An invalid value still gives the cell its border, colour and number format, which the sum
    // row relies on.
    x.EscreverCelula(linha, coluna, TCellLineStyle::clsContinuous, TCellBorder::cbHairline, TCellStyle::csAutomatic,
                     CoresPlanilha::ccIvory, TFontStyle::fsNormal, 0, 8, FonteTexto,
                     c.pontos ? TCellAlignment::ceaRight : TCellAlignment::ceaLeft, c.pontos ? FormatoPontos : QString(),
                     valor);
}

} // namespace

double Montar(TbsExcel& x, const DefinicaoPlanilha& d, const CabecalhoPlanilha& cab, int quantidade,
              const std::function<QVariant(int, const QString&)>& valor)
{
    const int colunas = int(d.colunas.size());
    // Without columns the last column has no letters and no range address could be built.
    if (colunas == 0)
        return 0;
    const int linhaTitulos = LinhaTitulos(d);
    const int primeira = linhaTitulos + 1;
    const QString ultima = LetrasColuna(colunas);
    // Counted from 1; 0 means that the list has no points column.
    int colunaPontos = 0;
    for (int c = 0; c < colunas; ++c)
        if (d.colunas.at(c).pontos)
            colunaPontos = c + 1; // the last points column holds the sum

    // Records.
    double soma = 0;
    for (int r = 0; r < quantidade; ++r) {
        for (int c = 0; c < colunas; ++c) {
            const ColunaPlanilha& col = d.colunas.at(c);
            QVariant v = valor(r, col.campo);
            if (col.pontos) {
                // A null value adds 0 to the sum but stays an empty cell. Text is turned into a
                // number because SUM skips text cells.
                const double n = v.isNull() ? 0 : numeroPontos(v);
                if (c + 1 == colunaPontos)
                    soma += n;
                v = v.isNull() ? QVariant() : QVariant(n);
            }
            escreverRegistro(x, primeira + r, c + 1, col, v);
        }
    }

    // Sum row.
    if (d.somaPontos && colunaPontos > 0) {
        // With titles in row 6 and three records, the records fill rows 7 to 9, the sum goes to
        // row 10 and column C gets "=SUM(C7:C9)".
        const int linhaSoma = primeira + quantidade;
        const ColunaPlanilha& col = d.colunas.at(colunaPontos - 1);
        escreverRegistro(x, linhaSoma, colunaPontos, col, QVariant());
        // With no records the range would run from row 7 back to row 6 and include the sum cell
        // itself, so a plain 0 is written.
        if (quantidade > 0)
            x.EscreverFormula(linhaSoma, colunaPontos,
                              QStringLiteral("=SUM(%1:%2)").arg(celula(colunaPontos, primeira),
                                                                celula(colunaPontos, linhaSoma - 1)),
                              soma);
        else
            x.EscreverValor(linhaSoma, colunaPontos, 0.0);
        const int vermelho = CoresPlanilha::RgbDeNumero(CoresPlanilha::VermelhoEscuro);
        // Replaces the hairline under the last record, across all columns.
        if (quantidade > 0)
            x.BordaFaixa(TCellBorderItem::cbiEdgeBottom, TCellBorder::cbThin, celula(1, linhaSoma - 1),
                         celula(colunas, linhaSoma - 1), TCellLineStyle::clsContinuous, vermelho);
        x.BordaFaixa(TCellBorderItem::cbiEdgeBottom, TCellBorder::cbThin, celula(1, linhaSoma),
                     celula(colunas, linhaSoma), TCellLineStyle::clsContinuous, vermelho);
    }

    // Header rows.
    x.BordaFaixa(TCellBorderItem::cbiEdgeBottom, TCellBorder::cbMedium, QStringLiteral("A1"), ultima + QLatin1Char('1'));
    x.BordaFaixa(TCellBorderItem::cbiEdgeBottom, TCellBorder::cbThin, QStringLiteral("A2"), ultima + QLatin1Char('2'));
    x.FonteFaixa(FonteTexto, QStringLiteral("A1"), ultima + QLatin1Char('6'));
    x.TamanhoFonteFaixa(8, QStringLiteral("A1"), ultima + QLatin1Char('6'));
    x.PadraoFaixa(TCellStyle::csAutomatic, QStringLiteral("A1"), ultima + QLatin1Char('6'));
    // A1 gets its own font after the general one for rows 1 to 6, which would otherwise overwrite
    // it.
    x.FonteFaixa(FonteTitulo, QStringLiteral("A1"), QStringLiteral("A1"));
    x.TamanhoFonteFaixa(16, QStringLiteral("A1"), QStringLiteral("A1"));
    x.EstiloFonteFaixa(TFontStyle::fsBold, QStringLiteral("A1"), QStringLiteral("A1"));
    // Orange covers rows 1 and 2, then light yellow takes over from row 2, so only row 1 stays
    // orange.
    x.CorFaixa(CoresPlanilha::ccOrange, QStringLiteral("A1"), ultima + QLatin1Char('2'));
    x.CorFaixa(CoresPlanilha::ccLightYellow, QStringLiteral("A2"), ultima + QLatin1Char('6'));
    x.EscreverValor(1, 1, TituloGeral);
    x.EstiloFonteFaixa(TFontStyle::fsBold, QStringLiteral("A2"), QStringLiteral("A2"));
    x.EscreverValor(2, 1, d.titulo);
    x.EscreverValor(2, colunas, cab.momento.date().toString(QStringLiteral("dd/MM/yyyy")));
    x.EscreverValor(3, colunas, cab.momento.time().toString(QStringLiteral("hh:mm:ss")));
    x.EscreverValor(3, 1, QStringLiteral("Aplicativo: ") + cab.aplicativo);
    x.EscreverValor(4, 1, QStringLiteral("Projeto: ") + cab.projeto);
    x.EscreverValor(5, 1, QStringLiteral("Categoria: ") + cab.categoria);
    if (!d.linhaAdicional.isEmpty())
        x.EscreverValor(6, 1, d.linhaAdicional);

    // Column titles and widths.
    for (int c = 0; c < colunas; ++c) {
        const ColunaPlanilha& col = d.colunas.at(c);
        // Comes after the header formatting: without an additional row the titles stand in row 6,
        // which those ranges also cover.
        x.EscreverCelula(linhaTitulos, c + 1, TCellLineStyle::clsContinuous, TCellBorder::cbThin,
                         TCellStyle::csAutomatic, CoresPlanilha::ccIvory, TFontStyle::fsBold,
                         CoresPlanilha::RgbDeNumero(CoresPlanilha::VermelhoEscuro), 8, FonteTexto,
                         col.pontos ? TCellAlignment::ceaRight : TCellAlignment::ceaLeft, QString(), col.titulo);
        x.LarguraColuna(col.largura, celula(c + 1, linhaTitulos), celula(c + 1, linhaTitulos));
    }
    return soma;
}

} // namespace PlanilhaLista
