#pragma once
// Statement text that differs between the embedded store (SQLite) and the
// client-server store (PostgreSQL): column types, width checks and indexes.

#include "Catalogo.h"

enum class TipoBase { SQLite, PostgreSQL };

/// Column definition: name, type and, for text, the named width check.
QString DefinicaoColuna(const Tabela& layout, const Coluna& coluna, TipoBase base);
/// CREATE TABLE for a layout under a physical name (the layout's own name when empty).
QString ComandoCriarTabela(const Tabela& layout, TipoBase base, const QString& nomeFisico = QString());
/// The unique index that holds the primary key.
QString ComandoCriarIndiceChave(const Tabela& layout, const QString& nomeFisico = QString());
/// The case-insensitive secondary indexes.
QStringList ComandosCriarIndicesSecundarios(const Tabela& layout, TipoBase base, const QString& nomeFisico = QString());
/// Table, key index and secondary indexes, in that order.
QStringList ComandosCriarTabelaCompleta(const Tabela& layout, TipoBase base, const QString& nomeFisico = QString());
/// "column equals the bound value read before", null-safe; for a text column an empty text equals null.
QString CondicaoIgualLido(const QString& coluna, bool texto, TipoBase base);
/// True when a declared column type is a floating-point one.
bool TipoNumericoDecimal(const QString& tipoDeclarado);
