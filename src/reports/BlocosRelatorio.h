#pragma once
// A rendered report body cut into units that can be laid out a bounded block at a time: every row of a plain
// top-level table is a unit of its own, everything else (text, headings, other tables) stays in segments. A block
// of consecutive units becomes a small HTML page of its own: the page's head, the segments as written and, around
// rows, their table's opening tag and column titles.

#include <QString>
#include <QStringView>
#include <vector>

class QTextDocument;
class QTextTable;

class BlocosRelatorio {
public:
    explicit BlocosRelatorio(QString corpo);

    int Unidades() const { return int(unidades_.size()); }
    /// The HTML page of the units [inicio, fim).
    QString Html(int inicio, int fim) const;
    /// True when the unit continues the table of the unit before it (a row after a row of the same table).
    bool ContinuaTabela(int unidade) const;
    /// The top (document coordinates) of the row `unidade` in the laid-out block [inicio, fim); negative when the
    /// unit is not a row or the document does not hold the tables the block was written with.
    double TopoDaLinha(const QTextDocument& bloco, int inicio, int fim, int unidade) const;

private:
    struct Tabela {
        QString abertura;  ///< the opening tag
        QString titulos;   ///< the column titles (<thead>...</thead>), possibly empty
    };
    struct Unidade {
        qsizetype inicio = 0, fim = 0; ///< in corpo_
        int tabela = -1;               ///< the table of a row; -1 for a segment
        int tabelasTopo = 0;           ///< top-level tables a segment holds
    };
    void dividir();
    void segmento(qsizetype inicio, qsizetype fim);
    QStringView texto(const Unidade& u) const { return QStringView(corpo_).mid(u.inicio, u.fim - u.inicio); }
    QTextTable* tabelaNoBloco(const QTextDocument& bloco, int inicio, int unidade) const;

    QString corpo_;
    QString cabeca_; ///< everything up to the body's opening tag
    std::vector<Tabela> tabelas_;
    std::vector<Unidade> unidades_;
};
