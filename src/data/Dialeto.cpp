/*
 * Turns catalogue layouts into table, index and comparison text for SQLite or PostgreSQL; it
 * returns statements and runs none. Column definitions feed CREATE TABLE, which the full list puts
 * ahead of the indexes that depend on it. A physical name lets a layout be built as a copy: it
 * changes the table and index names, while the width checks keep the layout's name.
 */
#include "Dialeto.h"

namespace {
QString fisico(const Tabela& layout, const QString& nomeFisico)
{
    return nomeFisico.isEmpty() ? layout.nome : nomeFisico;
}

QString tipoSql(const Coluna& c, TipoBase base)
{
    switch (c.tipo) {
    case TipoColuna::Texto:
        // PostgreSQL checks a VARCHAR(n) before any named check and would not say which column overflowed.
        return base == TipoBase::SQLite ? QStringLiteral("VARCHAR(%1)").arg(c.largura) : QStringLiteral("VARCHAR");
    case TipoColuna::Inteiro:
        return QStringLiteral("INTEGER");
    case TipoColuna::Numero:
    case TipoColuna::Moeda:
        return QStringLiteral("DOUBLE PRECISION");
    case TipoColuna::Data:
        return QStringLiteral("DATE");
    }
    // Reached only by a value outside the enum, since each listed type returns inside the switch.
    return QStringLiteral("VARCHAR");
}
} // namespace

QString DefinicaoColuna(const Tabela& layout, const Coluna& c, TipoBase base)
{
    QString def = c.nome + QLatin1Char(' ') + tipoSql(c, base);
    // A text column NOME of width 10 becomes, on SQLite, NOME VARCHAR(10) plus a named check
    // length(NOME) <= 10. SQLite does not enforce the declared length, so the check is what holds
    // the limit on both stores.
    if (c.tipo == TipoColuna::Texto) {
        const QString tamanho = base == TipoBase::SQLite ? QStringLiteral("length") : QStringLiteral("char_length");
        def += QStringLiteral(" CONSTRAINT %1 CHECK (%2(%3) <= %4)")
                   .arg(layout.nomeRestricaoLargura(c), tamanho, c.nome)
                   .arg(c.largura);
    }
    return def;
}

QString ComandoCriarTabela(const Tabela& layout, TipoBase base, const QString& nomeFisico)
{
    QStringList defs;
    for (const Coluna& c : layout.colunas)
        defs << DefinicaoColuna(layout, c, base);
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(fisico(layout, nomeFisico), defs.join(QStringLiteral(", ")));
}

QString ComandoCriarIndiceChave(const Tabela& layout, const QString& nomeFisico)
{
    const QString t = fisico(layout, nomeFisico);
    return QStringLiteral("CREATE UNIQUE INDEX PK_%1 ON %1 (%2)").arg(t, layout.chave.join(QStringLiteral(", ")));
}

QStringList ComandosCriarIndicesSecundarios(const Tabela& layout, TipoBase base, const QString& nomeFisico)
{
    const QString t = fisico(layout, nomeFisico);
    QStringList r;
    for (const IndiceSecundario& i : layout.indices) {
        QStringList cols;
        // A query profits from the index only when it folds case the same way: NOCASE on SQLite,
        // lower(column) on PostgreSQL.
        for (const QString& c : i.colunas)
            cols << (base == TipoBase::SQLite ? c + QStringLiteral(" COLLATE NOCASE") : QStringLiteral("lower(%1)").arg(c));
        r << QStringLiteral("CREATE INDEX %1_%2 ON %1 (%3)").arg(t, i.nome, cols.join(QStringLiteral(", ")));
    }
    return r;
}

QStringList ComandosCriarTabelaCompleta(const Tabela& layout, TipoBase base, const QString& nomeFisico)
{
    return QStringList{ComandoCriarTabela(layout, base, nomeFisico), ComandoCriarIndiceChave(layout, nomeFisico)}
        + ComandosCriarIndicesSecundarios(layout, base, nomeFisico);
}

bool TipoNumericoDecimal(const QString& tipoDeclarado)
{
    // Matches part of the name, so "DOUBLE PRECISION" and "float8" both count, while "INTEGER"
    // does not.
    const QString t = tipoDeclarado.toLower();
    for (const char* n : {"double", "real", "float", "numeric", "decimal"})
        if (t.contains(QLatin1String(n)))
            return true;
    return false;
}

QString CondicaoIgualLido(const QString& coluna, bool texto, TipoBase base)
{
    // A plain = is never true against null, so an unchanged row holding null would look changed.
    // Here a stored null and a bound empty text both become '' and match. Each form holds exactly
    // one marker.
    if (texto)
        return QStringLiteral("COALESCE(%1, '') = COALESCE(?, '')").arg(coluna);
    if (base == TipoBase::PostgreSQL)
        return coluna + QStringLiteral(" IS NOT DISTINCT FROM ?");
    return coluna + QStringLiteral(" IS ?");
}
