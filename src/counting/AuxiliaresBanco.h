#pragma once
// Small helpers the counting operations share for values that cross the
// data module: empty texts stored as null, nulls read back as empty or 0.

#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace contagem {

/// The advisory lock class of the numbering of the functions of an application ("MDRF").
constexpr int ChaveNumeracaoFuncoes = 0x4D445246;
/// The advisory lock class of the numbering of the history rows of a project ("MDRH").
constexpr int ChaveNumeracaoHistorico = 0x4D445248;

/// Null for an empty text, the text otherwise.
inline QVariant nuloSeVazio(const QString& texto)
{
    return texto.isEmpty() ? QVariant() : QVariant(texto);
}

/// The column of the current row as text (null reads as empty).
inline QString texto(const QSqlQuery& q, int coluna)
{
    const QVariant v = q.value(coluna);
    return v.isNull() ? QString() : v.toString();
}

/// The column of the current row as a number (null reads as 0).
inline double numero(const QSqlQuery& q, int coluna)
{
    return q.value(coluna).toDouble();
}

/// The column of the current row as an integer (null reads as 0).
inline int inteiro(const QSqlQuery& q, int coluna)
{
    return q.value(coluna).toInt();
}

} // namespace contagem
