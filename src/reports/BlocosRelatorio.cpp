/*
 * Cuts a report's HTML into units and writes any run of them back as a complete page. The
 * constructor calls dividir, which scans the body with proximaMarca and fills unidades_ and
 * tabelas_; the units hold offsets into corpo_, so that text must not change afterwards. Html
 * joins the units of a block, opening and closing tables at the block's edges. TopoDaLinha goes
 * the other way: it finds a unit's row in the document laid out from such a page, so it must be
 * given the same inicio and fim that Html received.
 */
#include "BlocosRelatorio.h"

#include <QAbstractTextDocumentLayout>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace {

// A default Marca has inicio at -1, which is how proximaMarca reports that no tag is left.
struct Marca {
    qsizetype inicio = -1, fim = -1; ///< from '<' to after '>'
    QString nome;                    ///< lower case
    bool fecha = false;
    bool valida() const { return inicio >= 0; }
};

// The next tag at or after `de` and before `ate`, comments skipped.
Marca proximaMarca(const QString& s, qsizetype de, qsizetype ate)
{
    while (true) {
        const qsizetype i = s.indexOf(QLatin1Char('<'), de);
        if (i < 0 || i >= ate)
            return {};
        // Comments are skipped whole, so a tag written inside one is not seen. A comment that is
        // not closed ends the search.
        if (QStringView(s).mid(i, 4) == QLatin1String("<!--")) {
            const qsizetype f = s.indexOf(QLatin1String("-->"), i + 4);
            if (f < 0)
                return {};
            de = f + 3;
            continue;
        }
        qsizetype j = i + 1;
        const bool fecha = j < s.size() && s[j] == QLatin1Char('/');
        if (fecha)
            ++j;
        qsizetype k = j;
        while (k < s.size() && s[k].isLetterOrNumber())
            ++k;
        // The name must have at least one letter or digit, so "<!DOCTYPE" or a bare '<' is stepped
        // over by one character. For "<TR class=x>" at offset 10 the name runs from 11 to 13, '>'
        // is at 21, and the result is {10, 22, "tr", false}.
        const qsizetype f = k > j ? s.indexOf(QLatin1Char('>'), k) : -1;
        if (f < 0 || f >= ate) {
            de = i + 1;
            continue;
        }
        return {i, f + 1, s.mid(j, k - j).toLower(), fecha};
    }
}

// An empty text counts as blank.
bool emBranco(QStringView s)
{
    for (const QChar c : s)
        if (!c.isSpace())
            return false;
    return true;
}

} // namespace

BlocosRelatorio::BlocosRelatorio(QString corpo) : corpo_(std::move(corpo)) { dividir(); }

void BlocosRelatorio::dividir()
{
    static const QRegularExpression corpoAbre(QStringLiteral("<body[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = corpoAbre.match(corpo_);
    if (!m.hasMatch()) { // a fragment: laid out whole
        unidades_.push_back({0, corpo_.size(), -1, 0});
        return;
    }
    // The head includes the body tag itself, so cabeca_ is not empty once a body was found; Html
    // relies on that to tell a page from a fragment.
    cabeca_ = corpo_.left(m.capturedEnd());
    const qsizetype inicio = m.capturedEnd();
    qsizetype fim = corpo_.indexOf(QLatin1String("</body"), inicio, Qt::CaseInsensitive);
    if (fim < 0)
        fim = corpo_.size();

    // pos is how far the scan has come, while inicioSegmento is where the text not yet given to a
    // unit begins.
    qsizetype pos = inicio, inicioSegmento = inicio;
    for (Marca t = proximaMarca(corpo_, pos, fim); t.valida(); t = proximaMarca(corpo_, pos, fim)) {
        pos = t.fim;
        if (t.nome != QLatin1String("table") || t.fecha)
            continue;
        // A top-level table: its rows become units when it holds only column titles and rows.
        Tabela tabela{corpo_.mid(t.inicio, t.fim - t.inicio), {}};
        std::vector<Unidade> linhas;
        bool simples = true;
        int profundidade = 1;
        qsizetype inicioLinha = -1, fimTabela = -1;
        for (Marca d = proximaMarca(corpo_, pos, fim); d.valida(); d = proximaMarca(corpo_, pos, fim)) {
            // Text directly inside the table but outside a row could not be kept in a row unit, so
            // such a table is not split.
            if (profundidade == 1 && inicioLinha < 0 && !emBranco(QStringView(corpo_).mid(pos, d.inicio - pos)))
                simples = false;
            pos = d.fim;
            if (d.nome == QLatin1String("table")) {
                // Nested tables raise the depth and their closing tags lower it, so only the
                // closing tag that brings it to 0 ends the outer table.
                profundidade += d.fecha ? -1 : 1;
                if (profundidade == 0) {
                    // A row without its own closing tag ends where the table closes.
                    if (inicioLinha >= 0)
                        linhas.push_back({inicioLinha, d.inicio, 0, 0});
                    fimTabela = d.fim;
                    break;
                }
            } else if (profundidade > 1) {
                // Tags inside a nested table belong to the row around it.
                continue;
            } else if (d.nome == QLatin1String("thead") && !d.fecha && linhas.empty() && inicioLinha < 0
                       && tabela.titulos.isEmpty()) {
                const qsizetype f = corpo_.indexOf(QLatin1String("</thead>"), pos, Qt::CaseInsensitive);
                if (f < 0 || f >= fim)
                    break;
                // The titles are copied whole, including the 8 characters of "</thead>", and the
                // scan jumps past them. Their rows thus do not become units, and Html can repeat
                // them in each block.
                tabela.titulos = corpo_.mid(d.inicio, f + 8 - d.inicio);
                pos = f + 8;
            } else if (d.nome == QLatin1String("tr")) {
                if (!d.fecha) {
                    // A new row also ends a previous one that was left open.
                    if (inicioLinha >= 0)
                        linhas.push_back({inicioLinha, d.inicio, 0, 0});
                    inicioLinha = d.inicio;
                } else if (inicioLinha >= 0) {
                    linhas.push_back({inicioLinha, d.fim, 0, 0});
                    inicioLinha = -1;
                }
            } else if (d.nome != QLatin1String("tbody") && inicioLinha < 0) {
                simples = false; // a caption, a footer, a cell outside a row
            }
        }
        if (fimTabela < 0) // not closed: what is left stays one segment
            break;
        // inicioSegmento is not moved here, so a table that cannot be split stays in the segment
        // around it.
        if (!simples || linhas.empty())
            continue;
        // The text before the table goes in first, which keeps the units in document order.
        segmento(inicioSegmento, t.inicio);
        const int indice = int(tabelas_.size());
        tabelas_.push_back(std::move(tabela));
        for (Unidade& l : linhas) {
            // The rows get their table's index only now, because a table that is turned down takes
            // no place in tabelas_.
            l.tabela = indice;
            unidades_.push_back(l);
        }
        inicioSegmento = fimTabela;
    }
    segmento(inicioSegmento, fim);
}

void BlocosRelatorio::segmento(qsizetype inicio, qsizetype fim)
{
    if (emBranco(QStringView(corpo_).mid(inicio, fim - inicio)))
        return;
    int tabelas = 0, profundidade = 0;
    for (Marca t = proximaMarca(corpo_, inicio, fim); t.valida(); t = proximaMarca(corpo_, t.fim, fim)) {
        if (t.nome != QLatin1String("table"))
            continue;
        // The increment runs for nested tables too, but only an opening at depth 0 is counted. A
        // table holding another, followed by a third, gives 2.
        if (!t.fecha && profundidade++ == 0)
            ++tabelas;
        else if (t.fecha)
            profundidade = std::max(0, profundidade - 1);
    }
    unidades_.push_back({inicio, fim, -1, tabelas});
}

QString BlocosRelatorio::Html(int inicio, int fim) const
{
    // A fragment has no head and is a single unit, so it goes back as it came, whatever range is
    // asked for.
    if (cabeca_.isEmpty() && unidades_.size() == 1)
        return corpo_;
    QString s = cabeca_;
    for (int u = inicio; u < fim; ++u) {
        const Unidade& un = unidades_[size_t(u)];
        // A table opens at its first row in the block, even when it began in an earlier one. With
        // units 5 to 7 as rows of one table, Html(6, 8) writes the opening tag and titles before
        // unit 6 and "</table>" after unit 7.
        if (un.tabela >= 0 && (u == inicio || unidades_[size_t(u - 1)].tabela != un.tabela))
            s += tabelas_[size_t(un.tabela)].abertura + tabelas_[size_t(un.tabela)].titulos;
        s += texto(un);
        if (un.tabela >= 0 && (u + 1 == fim || unidades_[size_t(u + 1)].tabela != un.tabela))
            s += QLatin1String("</table>");
    }
    return s + QLatin1String("</body></html>");
}

bool BlocosRelatorio::ContinuaTabela(int unidade) const
{
    return unidade > 0 && unidade < Unidades() && unidades_[size_t(unidade)].tabela >= 0
           && unidades_[size_t(unidade - 1)].tabela == unidades_[size_t(unidade)].tabela;
}

// Finds the table by its position among the block's top-level tables, which Qt keeps as child
// frames of the root frame. After a segment holding 2 tables, a row that opens its table gives 3,
// so quadros[2] is taken.
QTextTable* BlocosRelatorio::tabelaNoBloco(const QTextDocument& bloco, int inicio, int unidade) const
{
    int anteriores = 0; // top-level tables of the block before the unit's
    for (int u = inicio; u < unidade; ++u) {
        const Unidade& un = unidades_[size_t(u)];
        if (un.tabela < 0)
            anteriores += un.tabelasTopo;
        else if (u == inicio || unidades_[size_t(u - 1)].tabela != un.tabela)
            ++anteriores;
    }
    if (!ContinuaTabela(unidade) || unidade == inicio)
        ++anteriores; // the unit opens its table
    const QList<QTextFrame*> quadros = bloco.rootFrame()->childFrames();
    // Too few frames, or a frame that is not a table, gives nullptr, which TopoDaLinha turns into
    // -1.
    return anteriores <= quadros.size() ? qobject_cast<QTextTable*>(quadros[anteriores - 1]) : nullptr;
}

double BlocosRelatorio::TopoDaLinha(const QTextDocument& bloco, int inicio, int fim, int unidade) const
{
    if (unidade < inicio || unidade >= fim || unidades_[size_t(unidade)].tabela < 0)
        return -1;
    QTextTable* t = tabelaNoBloco(bloco, inicio, unidade);
    if (!t)
        return -1;
    // The row number is the count of title rows plus the rows of the same table before the unit in
    // this block. With 1 title row, a block starting at unit 4 and units 4 to 6 in one table, unit
    // 6 is row 3.
    int linha = t->format().headerRowCount();
    for (int u = unidade; u > inicio && ContinuaTabela(u); --u)
        ++linha;
    if (linha >= t->rows())
        return -1;
    const QTextBlock b = t->cellAt(linha, 0).firstCursorPosition().block();
    return bloco.documentLayout()->blockBoundingRect(b).top();
}
