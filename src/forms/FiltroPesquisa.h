#pragma once
// The where part of a list query and the incremental search that narrows
// it. The filter is the derived window's text (no user values in it) plus
// one condition per search; every typed value travels as a bound parameter.

#include "Catalogo.h"

#include <QList>
#include <QString>
#include <QVariantList>

/// Search settings of a column: table prefix ("a.") and minimum length of the typed text.
struct MarcaPesquisa {
    QString prefixo;
    int minimo = 0;
};

/// Decodes a column's search number: "A".."Z"/"a".."z" codes give a prefix, 6500..9099 a prefix letter
/// (first two digits) and a minimum (last two), any other positive number a minimum length.
MarcaPesquisa DecodificarMarcaPesquisa(int marca);

/// What the search needs to know of its column.
struct ColunaPesquisa {
    QString nome;
    TipoColuna tipo = TipoColuna::Texto;
    bool calculada = false;
    int marca = 0;
};

/// The natural order of a list: " order by " + the key columns of `tabela`, qualified with the alias the
/// selection gives that table (e.g. " from ESTR_TT_D a, ..." gives "a."); empty when the table has no key.
QString OrdemNatural(const QString& selecao, const QString& tabela);

/// The expression of a result column in the select list of `selecao` ("E.CO_APLICATIVO" for "select
/// E.CO_APLICATIVO, ...", "b.FUNCAO" for "b.FUNCAO as FUNCAO_T"), so that a condition on it is never ambiguous
/// in a join; the bare name when the list does not name it (a "select *" of one table).
QString ExpressaoColuna(const QString& selecao, const QString& coluna);

class FiltroPesquisa {
public:
    enum class Resultado {
        Aplicada,        ///< the filter holds the condition (added now or already there), or the text was empty
        ColunaCalculada, ///< the column cannot be searched
        TextoCurto,      ///< shorter than the column's minimum: `mensagem` says so
        NumeroInvalido,  ///< the text does not read as a number of the column's kind
        DataInvalida,    ///< the text does not read as "dd/MM/yyyy": `mensagem` says so
    };

    /// Replaces the filter with the window's own text (conditions dropped), e.g. " where X is not null "; its
    /// "?" markers take `valores`, bound ahead of the search values.
    void definirFiltro(const QString& texto, const QVariantList& valores = {});
    /// The filter becomes the initial filter (first activation of the window).
    void fixarInicial();
    /// The filter returns to the initial filter.
    void restaurarInicial();

    /// Adds the condition for the typed text on the column, unless it is already there.
    Resultado aplicar(const ColunaPesquisa& coluna, const QString& texto, QString* mensagem = nullptr);

    /// The where part with "?" markers.
    QString texto() const;
    /// The values of the markers, in order.
    QVariantList valores() const;
    /// Number of search conditions on top of the window's text.
    int quantidadeCondicoes() const { return int(atual_.condicoes.size()); }

    /// The order part for the next query only: " order by " + column (+ " desc ").
    void definirOrdem(const QString& coluna, bool descendente);
    const QString& ordem() const { return ordem_; }
    void limparOrdem() { ordem_.clear(); }

private:
    struct Condicao {
        QString sql;
        QVariant valor;
        bool operator==(const Condicao& o) const { return sql == o.sql && valor == o.valor; }
    };
    struct Estado {
        QString base;
        QVariantList valoresBase;
        QList<Condicao> condicoes;
    };
    Estado atual_, inicial_;
    QString ordem_;
};
