#pragma once
// The update statements of a cached row set: insert, modify and delete of one
// table, with "?" markers for every value. Keys and columns come from the
// table catalogue; values are always bound by the caller.

#include <QString>
#include <QStringList>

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
    /// "UPDATE T SET c1 = ?, c2 = ? WHERE k1 = ? AND k2 = ?".
    QString comandoModificar() const;
    /// "DELETE FROM T WHERE k1 = ? AND k2 = ?".
    QString comandoExcluir() const;
};
