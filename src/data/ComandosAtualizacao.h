#pragma once
// The update statements of a cached row set: insert, modify and delete of one
// table, with "?" markers for every value. Keys and columns come from the
// table catalogue; values are always bound by the caller.

#include "Dialeto.h"

#include <QString>
#include <QStringList>

/// Old values that the modify and delete compare besides the key, so that a row changed or deleted by someone
/// else since it was read is not written over: every column null-safely, texts with an empty text equal to null.
struct ConferenciaOriginais {
    TipoBase base = TipoBase::SQLite;
    QStringList colunas; ///< compared after the key columns, in this order
    QStringList textos;  ///< those of `colunas` that hold text
};

struct AtualizacaoTabela {
    QString tabela;              ///< table written, e.g. "APLICATI"
    QStringList colunas;         ///< columns of the insert, in order
    QStringList colunasAlteradas;///< columns the modify sets (usually all of `colunas`)
    QStringList chave;           ///< columns of the where part of modify and delete (old values)

    /// All columns of a catalogue table, its primary key as the where part; empty when the table is unknown.
    static AtualizacaoTabela DaTabela(const QString& tabela);
    /// True when the statements can be built.
    bool valida() const { return !tabela.isEmpty() && !colunas.isEmpty() && !chave.isEmpty(); }

    /// "INSERT INTO T (c1, c2) VALUES (?, ?)".
    QString comandoInserir() const;
    /// "UPDATE T SET c1 = ?, c2 = ? WHERE k1 = ? AND k2 = ?", then one condition per compared old value.
    QString comandoModificar(const ConferenciaOriginais& conferencia = {}) const;
    /// "DELETE FROM T WHERE k1 = ? AND k2 = ?", then one condition per compared old value.
    QString comandoExcluir(const ConferenciaOriginais& conferencia = {}) const;
};
