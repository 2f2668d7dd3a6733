/*
 * Runs the queries behind a report and turns their values into the texts it prints. ColetarDados
 * starts from the common variables, then lets the registered builder fill in the rest.
 * LerLinhasDados returns all the rows of a query, while LerLinhasLista passes them one at a time
 * to a callback and keeps none. Both work out the format of each column once per query and send
 * values through textoCelula, so both show a value by the same rules.
 */
#include "DadosRelatorios.h"

#include "Catalogo.h"
#include "ConstrutoresRelatorio.h"
#include "ModuloDados.h"
#include "Utilitarios.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

#include <bit>
#include <climits>
#include <limits>
#include <functional>
#include <vector>

namespace {

// Decimals of a display format such as "#,##0.00" (2 when the column has none).
int decimaisDoFormato(const QString& formato)
{
    // "#,##0.00" has its point at index 5 of 8 characters, which gives 8 - 5 - 1 = 2 decimals;
    // "#,##0" has no point and gives 0.
    const int ponto = formato.indexOf(QLatin1Char('.'));
    return formato.isEmpty() ? 2 : ponto < 0 ? 0 : int(formato.size() - ponto - 1);
}

// Display format of a column of the report's tables, by name.
QString formatoColuna(const QString& coluna, const QStringList& tabelas)
{
    // The first table that gives the column a format wins, so the order of `tabelas` matters when
    // two tables share a column name.
    for (const QString& t : tabelas)
        if (const Tabela* tabela = TabelaCatalogo(t))
            if (const Coluna* c = tabela->coluna(coluna); c && !c->formato.isEmpty())
                return c->formato;
    return {};
}

// How the values of a column are shown, found once for all its rows.
struct FormatoCelula {
    QString numero; ///< the display format of a decimal value
    bool data = false;
};

FormatoCelula formatoCelula(const QString& coluna, const QStringList& tabelas)
{
    // `arg` fills the lowest-numbered marker, here %1, so "%24" survives as the field width: two
    // decimals give "%24.2n". textoCelula trims the padding that the width adds.
    return {QStringLiteral("%24.%1n").arg(decimaisDoFormato(formatoColuna(coluna, tabelas))), ColunaDeData(coluna)};
}

QString textoCelula(const QVariant& v, const FormatoCelula& f)
{
    // Tested before the type, since a null double would otherwise be shown as zero.
    if (v.isNull())
        return {};
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return FormatarExibicao(f.numero, v.toDouble()).trimmed();
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return TextoData(v.toDate());
    default:
        break;
    }
    if (f.data)
        return TextoData(LerDataColuna(v));
    return v.toString();
}

} // namespace

QList<LinhaDados> LerLinhasDados(TfdmApf& dm, const QString& sql, const QVariantList& parametros,
                                 const QStringList& tabelas, const std::function<void(const QSqlQuery&)>& aoLer)
{
    QList<LinhaDados> linhas;
    auto q = dm.AbrirConsulta(sql, parametros);
    const QSqlRecord r = q->record();
    // One list of names serves all the rows. The names are upper case and LinhaDados::value
    // compares exactly, so a column has to be asked for in upper case.
    auto colunas = std::make_shared<QStringList>();
    QList<FormatoCelula> formatos;
    for (int i = 0; i < r.count(); ++i) {
        *colunas << r.fieldName(i).toUpper();
        formatos << formatoCelula(colunas->last(), tabelas);
    }
    while (q->next()) {
        if (aoLer)
            aoLer(*q);
        QStringList valores;
        valores.reserve(colunas->size());
        for (int i = 0; i < colunas->size(); ++i)
            valores << textoCelula(q->value(i), formatos.at(i));
        linhas << LinhaDados(colunas, std::move(valores));
    }
    return linhas;
}

QMap<QString, QString> VariaveisComuns(Relatorio r, const PedidoRelatorio& p)
{
    return {{QStringLiteral("titulo"), DefinicaoDe(r).titulo},
            {QStringLiteral("subtitulo"), QStringLiteral("Aplicação: %1 - Projeto: %2 - Categoria: %3")
                                              .arg(p.aplicacao, p.projeto, p.categoria)},
            {QStringLiteral("dtEmissao"), p.dataEmissao}};
}

DadosRelatorio ColetarDados(TfdmApf& dm, Relatorio r, const PedidoRelatorio& p, bool semLinhasDaLista)
{
    const ConstrutorRelatorio construtor = ConstrutorDe(r);
    DadosRelatorio d;
    d.variaveis = VariaveisComuns(r, p);
    d.conjunto = DefinicaoDe(r).conjunto;
    construtor(ContextoRelatorio{dm, r, p, semLinhasDaLista}, d);
    // A builder that leaves the rows out because of `semLinhasDaLista` has to set the count
    // itself, or this would print 0.
    if (!d.variaveis.contains(QStringLiteral("TotalRegistros")))
        d.variaveis.insert(QStringLiteral("TotalRegistros"), QString::number(d.linhas.size()));
    return d;
}

std::optional<ConsultaLista> ConsultaDaLista(Relatorio r, const PedidoRelatorio& p, const QStringList& campos)
{
    const ListaDeRelatorio* lista = ListaRegistrada(r);
    if (!lista)
        return std::nullopt;
    return lista->consulta(p, campos);
}

void LerLinhasLista(TfdmApf& dm, const ConsultaLista& c, int inicio, int fim,
                    const std::function<bool(const QStringList&)>& linha)
{
    // The embedded store steps through one query row by row; the server's client library would hold the whole
    // result, so there the rows come in ranges of a bounded size.
    const qint64 porConsulta = dm.tipoBase() == TipoBase::PostgreSQL ? 5000 : std::numeric_limits<qint64>::max();
    for (qint64 a = inicio; a < fim;) {
        // Compared by subtraction because a + porConsulta would overflow with the unlimited size
        // once a is above 0. Rows [0, 12000) on PostgreSQL are read as [0, 5000), [5000, 10000)
        // and [10000, 12000).
        const qint64 b = porConsulta > fim - a ? qint64(fim) : a + porConsulta;
        QString sql = c.sql;
        QVariantList parametros = c.parametros;
        // A read from 0 to INT_MAX in one query needs no range. The two values go last, matching
        // the placeholders added at the end: [10000, 12000) binds 2000 and then 10000.
        if (a > 0 || b < INT_MAX) {
            sql += QStringLiteral(" LIMIT ? OFFSET ?");
            parametros << b - a << a;
        }
        auto q = dm.AbrirConsulta(sql, parametros, true);
        const QSqlRecord registro = q->record();
        QList<FormatoCelula> formatos;
        for (int i = 0; i < registro.count(); ++i)
            formatos << formatoCelula(registro.fieldName(i).toUpper(), {c.tabela});
        // A list repeats few numbers in a column: each is formatted once (by its bits, so -0 keeps its sign).
        constexpr qsizetype MaisNumeros = 4096;
        // One cache per column, since the same number may have another format in the next column.
        std::vector<QHash<quint64, QString>> numeros(size_t(formatos.size()));
        QStringList valores;
        qint64 lidas = 0;
        while (q->next()) {
            ++lidas;
            valores.clear();
            for (int i = 0; i < formatos.size(); ++i) {
                const QVariant v = q->value(i);
                const int tipo = v.metaType().id();
                if (v.isNull() || (tipo != QMetaType::Double && tipo != QMetaType::Float)) {
                    valores << textoCelula(v, formatos.at(i));
                    continue;
                }
                QHash<quint64, QString>& vistos = numeros[size_t(i)];
                const quint64 bits = std::bit_cast<quint64>(v.toDouble());
                auto achado = vistos.constFind(bits);
                if (achado == vistos.cend()) {
                    QString texto = textoCelula(v, formatos.at(i));
                    if (vistos.size() >= MaisNumeros) {
                        valores << texto;
                        continue;
                    }
                    achado = vistos.insert(bits, std::move(texto));
                }
                valores << *achado;
            }
            if (!linha(valores))
                return;
        }
        // Ends an open-ended read: on PostgreSQL, 10000 rows with `fim` at INT_MAX take a third
        // query, which returns 0 of the 5000 rows asked for and stops here.
        if (lidas < b - a)
            return; // the end of the list
        a = b;
    }
}
