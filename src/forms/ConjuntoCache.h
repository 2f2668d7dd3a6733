#pragma once
// A cached-update row set: the rows of one query held in memory, edited one
// row at a time through an edit buffer, and written back through its update
// statements in one transaction. A failed write rolls back and leaves the
// rows (and an edit in progress) exactly as they were.

#include "Catalogo.h"
#include "ComandosAtualizacao.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QStringList>
#include <QVariantList>
#include <functional>

class TfdmApf;

/// One column of the row set, as the grid, the search and the edit controls see it.
struct ColunaConjunto {
    QString nome;        ///< field name, upper case
    QString titulo;      ///< grid title
    TipoColuna tipo = TipoColuna::Texto;
    QString formato;     ///< display format of the catalogue, e.g. "#,##0.00"
    int largura = 0;     ///< text width of the catalogue (0 when unknown)
    bool calculada = false;
    int marcaPesquisa = 0; ///< search settings: table prefix letter and/or minimum length
};

/// Display text of a value: dates "dd/MM/yyyy", whole numbers with the thousands point, numbers with the decimal
/// comma and the column's format.
QString TextoExibicao(const ColunaConjunto& coluna, const QVariant& valor);

class ConjuntoCache : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Edicao { Nenhuma, Alteracao, Inclusao };

    explicit ConjuntoCache(QObject* pai = nullptr);

    /// Update statements and the catalogue tables that give types and labels.
    void definirAtualizacao(const AtualizacaoTabela& atualizacao, const QStringList& tabelasTipos);
    const AtualizacaoTabela& atualizacao() const { return atualizacao_; }
    /// A title that replaces the catalogue label of a column (kept across queries).
    void definirTitulo(const QString& coluna, const QString& titulo);
    /// Search settings of a column (see DecodificarMarcaPesquisa).
    void definirMarcaPesquisa(const QString& coluna, int marca);

    /// Replaces the rows with the result of the query; throws ErroBanco and leaves the set closed on failure.
    void abrir(TfdmApf& dm, const QString& sql, const QVariantList& valores = {});
    /// Drops rows and columns.
    void fechar();
    bool aberto() const { return aberto_; }
    bool vazio() const { return linhas_.isEmpty(); }

    int quantidadeColunas() const { return int(colunas_.size()); }
    const ColunaConjunto& coluna(int i) const { return colunas_.at(i); }
    /// Index of a column by name (any case); -1 when absent.
    int indiceColuna(const QString& nome) const;

    /// The value shown for a row (the edit buffer for the row being edited).
    QVariant valor(int linha, const QString& coluna) const;
    QVariant valor(int linha, int coluna) const;
    /// The value as last read from (or written to) the store, whatever an edit or a pending change holds.
    QVariant valorLido(int linha, const QString& coluna) const;

    // ---- edit buffer ----
    Edicao edicao() const { return edicao_; }
    bool editando() const { return edicao_ != Edicao::Nenhuma; }
    /// Row being edited or appended; -1 when none.
    int linhaEditada() const { return linhaEditada_; }
    /// Appends an empty row and starts editing it; returns its index.
    int incluir();
    /// Starts editing an existing row.
    void alterar(int linha);
    /// Sets a column of the edit buffer.
    void definirValor(const QString& coluna, const QVariant& valor);
    /// A column of the edit buffer.
    QVariant valorEditado(const QString& coluna) const;
    /// Drops the edit buffer; an appended row disappears.
    void cancelarEdicao();
    /// Moves the edit buffer into its row as a pending change (not yet written).
    void postar();
    /// Ends the edit with the row as the store now holds it (written by a domain operation, not by this set):
    /// `valores` in column order become its values and originals, with nothing pending.
    void fixarLinhaEditada(const QVariantList& valores);

    // ---- pending changes ----
    bool temPendencias() const;
    /// Writes every pending change in one transaction (`antes` runs first, inside it); throws ErroBanco.
    void aplicar(TfdmApf& dm, const std::function<void()>& antes = {});
    /// Posts the edit buffer and applies; on failure the edit is back in progress as it was and the error passes on.
    void salvarEdicao(TfdmApf& dm, const std::function<void()>& antes = {});
    /// Deletes a row and applies at once; on failure the row stays and the error passes on.
    void excluir(TfdmApf& dm, int linha, const std::function<void()>& antes = {});
    /// Forgets every pending change: rows return to their stored values.
    void descartarPendencias();

    /// Stable identity of a row (a bookmark); -1 for an invalid row.
    qint64 idLinha(int linha) const;
    /// The row of a bookmark; -1 when it no longer exists.
    int linhaDoId(qint64 id) const;

    /// Column whose title is highlighted; -1 for none.
    void definirColunaDestacada(int coluna);
    int colunaDestacada() const { return destacada_; }
    /// Columns whose values the model never shows (display text empty for the grid and the accessibility tree alike);
    /// the values themselves stay readable through valor().
    void DefinirColunasSigilosas(const QStringList& nomes);
    static QColor CorTituloDestacado() { return QColor(165, 187, 228); }

    int rowCount(const QModelIndex& pai = QModelIndex()) const override;
    int columnCount(const QModelIndex& pai = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

private:
    enum class Estado { Inalterada, Inserida, Modificada };
    struct Linha {
        qint64 id = 0;
        QVariantList valores;
        QVariantList originais;
        Estado estado = Estado::Inalterada;
        bool nova = false;     ///< appended and never posted
        bool excluida = false; ///< being deleted by the apply in progress
    };

    ColunaConjunto descreverColuna(const QString& nome, QMetaType tipoCampo) const;
    QVariantList valoresDe(const QVariantList& linha, const QStringList& nomes) const;
    ConferenciaOriginais conferencia(TipoBase base) const;
    void executarPendencias(TfdmApf& dm);
    void marcarAplicadas();

    AtualizacaoTabela atualizacao_;
    QStringList tabelasTipos_;
    QHash<QString, QString> titulos_;
    QHash<QString, int> marcas_;
    QList<ColunaConjunto> colunas_;
    QList<Linha> linhas_;
    bool aberto_ = false;
    qint64 proximoId_ = 1;
    Edicao edicao_ = Edicao::Nenhuma;
    int linhaEditada_ = -1;
    QVariantList buffer_;
    int destacada_ = -1;
    QList<int> sigilosas_;
};
