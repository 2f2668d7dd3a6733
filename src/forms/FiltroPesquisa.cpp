/*
 * Builds the where and order by text of a list query, together with the values for its markers.
 * definirFiltro sets the base text, aplicar turns a typed text into a further condition, and texto
 * and valores walk the same condition list, so markers and values stay in step. fixarInicial and
 * restaurarInicial copy the whole filter to and from a saved one; the order text lies outside
 * both. ExpressaoColuna and OrdemNatural search the select text with regular expressions for the
 * qualified names such a query needs.
 */
#include "FiltroPesquisa.h"

#include "Utilitarios.h"

#include <QRegularExpression>

#include <climits>
#include <cmath>

MarcaPesquisa DecodificarMarcaPesquisa(int marca)
{
    const auto letra = [](int codigo) { return (codigo >= 'A' && codigo <= 'Z') || (codigo >= 'a' && codigo <= 'z'); };
    MarcaPesquisa m;
    if (letra(marca)) {
        // The letter test comes first, so 97 gives the prefix "a." and not a minimum of 97.
        m.prefixo = QString(QChar(marca)) + QLatin1Char('.');
    } else if (marca >= 6500 && marca <= 9099) {
        // 6503 splits into 65, the letter A, and 3: prefix "A." and minimum 3. The range ends at
        // 90, the letter Z, so only capitals can carry a minimum.
        if (letra(marca / 100))
            m.prefixo = QString(QChar(marca / 100)) + QLatin1Char('.');
        m.minimo = marca % 100;
    } else if (marca > 0) {
        m.minimo = marca;
    }
    return m;
}

void FiltroPesquisa::definirFiltro(const QString& texto, const QVariantList& valores)
{
    // The empty third member drops the search conditions; the saved initial filter and the order
    // text stay as they are.
    atual_ = {texto, valores, {}};
}

void FiltroPesquisa::fixarInicial() { inicial_ = atual_; }

void FiltroPesquisa::restaurarInicial() { atual_ = inicial_; }

FiltroPesquisa::Resultado FiltroPesquisa::aplicar(const ColunaPesquisa& coluna, const QString& textoDigitado,
                                                  QString* mensagem)
{
    if (coluna.calculada)
        return Resultado::ColunaCalculada;
    const MarcaPesquisa marca = DecodificarMarcaPesquisa(coluna.marca);
    const QString texto = textoDigitado.trimmed();
    // Tested before the empty text: on a column with a minimum of 3 an empty text is too short,
    // while without a minimum it succeeds and adds nothing.
    if (marca.minimo > 0 && texto.size() < marca.minimo) {
        if (mensagem)
            *mensagem = QStringLiteral("Digite no mínimo %1 caracteres!").arg(marca.minimo);
        return Resultado::TextoCurto;
    }
    if (texto.isEmpty())
        return Resultado::Aplicada;

    // The column name becomes part of the SQL text, since a marker can stand only for a value; it
    // must come from the program, not from typing.
    const QString campo = marca.prefixo + coluna.nome;
    Condicao c;
    switch (coluna.tipo) {
    case TipoColuna::Texto:
        c = {QStringLiteral("upper(%1) like ?").arg(campo), QStringLiteral("%") + texto.toUpper() + QStringLiteral("%")};
        break;
    case TipoColuna::Inteiro: {
        static const QRegularExpression inteiro(QStringLiteral("^[-+]?\\d+$"));
        bool ok = false;
        const qlonglong v = texto.toLongLong(&ok);
        // "12,5" fails the pattern, and 3000000000 reads as 64 bits but lies outside the int
        // range, so the cast below cannot overflow.
        if (!inteiro.match(texto).hasMatch() || !ok || v < INT_MIN || v > INT_MAX)
            return Resultado::NumeroInvalido;
        c = {campo + QStringLiteral(" = ?"), QVariant(int(v))};
        break;
    }
    case TipoColuna::Numero:
    case TipoColuna::Moeda: {
        bool ok = false;
        const double v = QString(texto).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (!ok || !std::isfinite(v))
            return Resultado::NumeroInvalido;
        c = {campo + QStringLiteral(" = ?"), QVariant(v)};
        break;
    }
    case TipoColuna::Data: {
        const QDate d = LerData(texto);
        if (!d.isValid()) {
            if (mensagem)
                *mensagem = QStringLiteral("'%1' não é uma data válida.").arg(texto);
            return Resultado::DataInvalida;
        }
        c = {campo + QStringLiteral(" = ?"), QVariant(d)};
        break;
    }
    }
    // Repeating a search with the same column and value leaves the query as it was.
    if (!atual_.condicoes.contains(c))
        atual_.condicoes << c;
    return Resultado::Aplicada;
}

QString FiltroPesquisa::texto() const
{
    QString t = atual_.base;
    // A base that is not blank must bring its own where, because conditions are joined to it with
    // "and".
    bool temWhere = !t.trimmed().isEmpty();
    for (const Condicao& c : atual_.condicoes) {
        // A window without a filter of its own starts the where part with the first condition.
        t += temWhere ? QStringLiteral(" and ") : QStringLiteral(" where ");
        t += c.sql;
        temWhere = true;
    }
    return t;
}

QVariantList FiltroPesquisa::valores() const
{
    // The base values go first because the base text, with its markers, precedes the conditions in
    // texto.
    QVariantList v = atual_.valoresBase;
    for (const Condicao& c : atual_.condicoes)
        v << c.valor;
    return v;
}

void FiltroPesquisa::definirOrdem(const QString& coluna, bool descendente)
{
    ordem_ = QStringLiteral(" order by ") + coluna + (descendente ? QStringLiteral(" desc ") : QString());
}

QString ExpressaoColuna(const QString& selecao, const QString& coluna)
{
    // The lazy group ends the list at the first "from" with white space around it, and the dot
    // also matches line breaks, so a select over several lines works.
    static const QRegularExpression lista(QStringLiteral("^\\s*select\\s+(.*?)\\s+from\\s"),
                                          QRegularExpression::CaseInsensitiveOption
                                              | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = lista.match(selecao);
    if (!m.hasMatch())
        return coluna;
    // Accepts a plain or qualified name with an optional alias. Commas inside a call split it too:
    // "coalesce(a.X, 0) as Y" becomes two pieces that both fail to match and are skipped.
    static const QRegularExpression item(
        QStringLiteral("^\\s*((?:[A-Za-z_]\\w*\\.)?[A-Za-z_]\\w*)(?:\\s+(?:as\\s+)?([A-Za-z_]\\w*))?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString& parte : m.captured(1).split(QLatin1Char(','))) {
        const QRegularExpressionMatch i = item.match(parte);
        if (!i.hasMatch())
            continue;
        const QString expressao = i.captured(1);
        // An alias hides the column's own name: "b.FUNCAO as FUNCAO_T" answers only to FUNCAO_T,
        // while "E.CO_APLICATIVO" answers to CO_APLICATIVO.
        const QString nome = i.captured(2).isEmpty() ? expressao.section(QLatin1Char('.'), -1) : i.captured(2);
        if (nome.compare(coluna, Qt::CaseInsensitive) == 0)
            return expressao;
    }
    return coluna;
}

QString OrdemNatural(const QString& selecao, const QString& tabela)
{
    const Tabela* t = TabelaCatalogo(tabela);
    if (!t || t->chave.isEmpty())
        return QString();
    // The word after the table name is its alias unless it is a keyword of the statement.
    static const QStringList palavras{QStringLiteral("where"), QStringLiteral("order"), QStringLiteral("group"),
                                      QStringLiteral("inner"), QStringLiteral("left"), QStringLiteral("right"),
                                      QStringLiteral("join"), QStringLiteral("on"), QStringLiteral("as")};
    // Finds the table only directly after "from"; one reached through a comma or a join gives no
    // match, and its key columns stay unqualified.
    const QRegularExpression exp(QStringLiteral("\\bfrom\\s+%1\\b(?:\\s+(?:as\\s+)?([A-Za-z_]\\w*))?")
                                     .arg(QRegularExpression::escape(t->nome)),
                                 QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = exp.match(selecao);
    QString prefixo;
    if (m.hasMatch() && !m.captured(1).isEmpty() && !palavras.contains(m.captured(1), Qt::CaseInsensitive))
        prefixo = m.captured(1) + QLatin1Char('.');
    QStringList colunas;
    for (const QString& c : t->chave)
        colunas << prefixo + c;
    return QStringLiteral(" order by ") + colunas.join(QStringLiteral(", ")) + QLatin1Char(' ');
}
