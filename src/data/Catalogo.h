#pragma once
// The one description of every table of the database: columns in order,
// types, widths, key, secondary indexes and display labels. Creation,
// upgrades, verification, index rebuild and the grids all read it.

#include <QList>
#include <QString>
#include <QStringList>

enum class TipoColuna { Texto, Inteiro, Numero, Moeda, Data };

struct Coluna {
    QString nome;
    TipoColuna tipo;
    int largura = 0;       ///< characters, text columns only
    QString rotulo;        ///< grid title and validation label
    QString formato;       ///< display format, e.g. "#,##0.00"; empty when none
};

struct IndiceSecundario {
    QString nome;          ///< name as the screens know it, e.g. "IDX_NO_USUARIO"
    QStringList colunas;
};

struct Tabela {
    QString nome;          ///< SQL name, e.g. "FUN_TD_D"
    QString arquivo;       ///< table file name shown in messages, e.g. "Fun_td_d.db"
    QList<Coluna> colunas; ///< in positional order
    QStringList chave;     ///< primary key columns
    QList<IndiceSecundario> indices;

    /// The column with that name (any case); nullptr when absent.
    const Coluna* coluna(const QString& nomeColuna) const;
    /// Position of the column (any case); -1 when absent.
    int posicao(const QString& nomeColuna) const;
    /// Column names in order.
    QStringList nomesColunas() const;
    /// Store name of the unique index that holds the primary key.
    QString nomeIndiceChave() const;
    /// Store name of a secondary index (index names are unique per database).
    QString nomeIndiceSecundario(const IndiceSecundario& indice) const;
    /// Store name of the width check of a text column.
    QString nomeRestricaoLargura(const Coluna& c) const;
};

/// The 30 tables of the database, in the order the verification lists them.
const QList<Tabela>& Catalogo();
/// The table by SQL name or table file name, in any case; also the transient "EQUIPE2". nullptr when unknown.
const Tabela* TabelaCatalogo(const QString& nomeOuArquivo);
/// True when a column of that name (any case) is a date column of some catalogue table.
bool ColunaDeData(const QString& nomeColuna);
/// Layout of the transient copy used to rebuild the team table.
const Tabela& TabelaEquipe2();
