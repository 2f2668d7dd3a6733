/*
 * Holds the rows of one query as a flat table model and turns edits into insert, update and delete
 * statements. abrir describes the columns and reads the rows; an edit then lives in buffer_ until
 * postar moves it into its row and marks that row's state. aplicar writes the marked rows inside
 * one transaction, and only after its commit do the written values become the new originals. Each
 * row keeps those originals beside its current values, because the update and delete conditions
 * are built from what was read, not from what was typed.
 */
#include "ConjuntoCache.h"

#include "ModuloDados.h"
#include "Utilitarios.h"

#include <QBrush>
#include <QSqlField>
#include <QSqlRecord>

namespace {

// "#,##0.00" → "%.2n"; "0.000" → "%.3f".
QString formatoExibicao(const QString& formatoCatalogo)
{
    // The digits after the point give the decimals and a comma asks for thousands separators:
    // "#,##0.00" has its point at 5 of 8 characters, so 8 - 5 - 1 = 2. A format without a point
    // gets none, so "#,##0" becomes "%.0n".
    const int ponto = int(formatoCatalogo.indexOf(QLatin1Char('.')));
    const int decimais = ponto < 0 ? 0 : int(formatoCatalogo.size()) - ponto - 1;
    const bool milhares = formatoCatalogo.contains(QLatin1Char(','));
    return QStringLiteral("%.%1%2").arg(decimais).arg(milhares ? QLatin1Char('n') : QLatin1Char('f'));
}

QString numeroGeral(double v)
{
    // Fifteen significant digits drop the binary rounding noise of a double: 0.1 + 0.2 shows as
    // "0,3".
    return QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Only a fallback for columns the catalogue does not describe. It never yields Moeda, and a type
// not listed here is treated as text.
TipoColuna tipoDoCampo(QMetaType tipo)
{
    switch (tipo.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        return TipoColuna::Inteiro;
    case QMetaType::Double:
    case QMetaType::Float:
        return TipoColuna::Numero;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return TipoColuna::Data;
    default:
        return TipoColuna::Texto;
    }
}

// Two nulls are equal and a null differs from any value. Otherwise equal text is enough, so a
// number 5 read from the store and a typed "5" do not count as a change.
bool iguais(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b || a.toString() == b.toString();
}

} // namespace

QString TextoExibicao(const ColunaConjunto& coluna, const QVariant& valor)
{
    if (valor.isNull())
        return QString();
    switch (coluna.tipo) {
    case TipoColuna::Data:
        return TextoData(LerDataColuna(valor));
    case TipoColuna::Inteiro:
        return FormatarExibicao(QStringLiteral("%0.0n"), double(valor.toLongLong()));
    case TipoColuna::Numero:
        return coluna.formato.isEmpty() ? numeroGeral(valor.toDouble())
                                        : FormatarExibicao(formatoExibicao(coluna.formato), valor.toDouble());
    case TipoColuna::Moeda:
        return coluna.formato.isEmpty() ? FormatarMoeda(valor.toDouble())
                                        : FormatarExibicao(formatoExibicao(coluna.formato), valor.toDouble());
    case TipoColuna::Texto:
        break;
    }
    return valor.toString();
}

ConjuntoCache::ConjuntoCache(QObject* pai) : QAbstractTableModel(pai) {}

// The catalogue tables are consulted only while abrir describes the columns, so they must be set
// before it to affect types, labels and formats.
void ConjuntoCache::definirAtualizacao(const AtualizacaoTabela& atualizacao, const QStringList& tabelasTipos)
{
    atualizacao_ = atualizacao;
    tabelasTipos_ = tabelasTipos;
}

void ConjuntoCache::definirTitulo(const QString& coluna, const QString& titulo)
{
    // Stored under the upper-case name because descreverColuna looks it up by the upper-case field
    // name. A column already open is also changed at once, and its header repainted.
    titulos_.insert(coluna.toUpper(), titulo);
    const int i = indiceColuna(coluna);
    if (i >= 0) {
        colunas_[i].titulo = titulo;
        emit headerDataChanged(Qt::Horizontal, i, i);
    }
}

void ConjuntoCache::definirMarcaPesquisa(const QString& coluna, int marca)
{
    marcas_.insert(coluna.toUpper(), marca);
    const int i = indiceColuna(coluna);
    if (i >= 0)
        colunas_[i].marcaPesquisa = marca;
}

ColunaConjunto ConjuntoCache::descreverColuna(const QString& nome, QMetaType tipoCampo) const
{
    ColunaConjunto c;
    c.nome = nome;
    c.titulo = nome;
    c.tipo = tipoDoCampo(tipoCampo);
    // The first listed table that knows the field wins, so the order of tabelasTipos_ decides
    // between tables sharing a column name.
    for (const QString& t : tabelasTipos_) {
        const Tabela* tabela = TabelaCatalogo(t);
        if (const Coluna* cat = tabela ? tabela->coluna(nome) : nullptr) {
            c.titulo = cat->rotulo;
            c.tipo = cat->tipo;
            c.formato = cat->formato;
            c.largura = cat->largura;
            break;
        }
    }
    // Comes after the catalogue lookup so that a title set by definirTitulo overrides the
    // catalogue label, which in turn overrides the field name.
    c.titulo = titulos_.value(nome, c.titulo);
    c.marcaPesquisa = marcas_.value(nome, 0);
    return c;
}

// The reset brackets both outcomes: the catch closes the set again and ends the reset before
// rethrowing, so views never stay in a half-finished reset or see a partly read result.
void ConjuntoCache::abrir(TfdmApf& dm, const QString& sql, const QVariantList& valores)
{
    beginResetModel();
    fechar();
    try {
        // Every row is read here and now, so the query may be forward-only: large lists open much faster.
        auto q = dm.AbrirConsulta(sql, valores, true);
        const QSqlRecord r = q->record();
        for (int i = 0; i < r.count(); ++i)
            colunas_ << descreverColuna(r.fieldName(i).toUpper(), r.field(i).metaType());
        while (q->next()) {
            Linha l;
            l.id = proximoId_++;
            for (int i = 0; i < r.count(); ++i)
                l.valores << q->value(i);
            l.originais = l.valores;
            linhas_ << l;
        }
        aberto_ = true;
    } catch (...) {
        fechar();
        endResetModel();
        throw;
    }
    endResetModel();
}

// Titles and search marks are kept, being stored by name, and proximoId_ is not restarted, so a
// bookmark from an earlier query cannot match a row of the next one.
void ConjuntoCache::fechar()
{
    colunas_.clear();
    linhas_.clear();
    buffer_.clear();
    edicao_ = Edicao::Nenhuma;
    linhaEditada_ = -1;
    destacada_ = -1;
    aberto_ = false;
}

int ConjuntoCache::indiceColuna(const QString& nome) const
{
    for (int i = 0; i < colunas_.size(); ++i)
        if (colunas_.at(i).nome.compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant ConjuntoCache::valor(int linha, int coluna) const
{
    if (linha < 0 || linha >= linhas_.size() || coluna < 0 || coluna >= colunas_.size())
        return {};
    // The row being edited answers from the buffer, so the grid shows what is typed while the row
    // itself still holds its previous values.
    if (linha == linhaEditada_)
        return buffer_.value(coluna);
    return linhas_.at(linha).valores.value(coluna);
}

QVariant ConjuntoCache::valor(int linha, const QString& coluna) const { return valor(linha, indiceColuna(coluna)); }

QVariant ConjuntoCache::valorLido(int linha, const QString& coluna) const
{
    if (linha < 0 || linha >= linhas_.size())
        return {};
    return linhas_.at(linha).originais.value(indiceColuna(coluna));
}

int ConjuntoCache::incluir()
{
    // Must precede the count below: a previous appended row that was never posted disappears here,
    // which changes the index the new row gets.
    cancelarEdicao();
    const int n = int(linhas_.size());
    beginInsertRows(QModelIndex(), n, n);
    Linha l;
    l.id = proximoId_++;
    for (int i = 0; i < colunas_.size(); ++i) {
        l.valores << QVariant();
        l.originais << QVariant();
    }
    l.nova = true;
    linhas_ << l;
    endInsertRows();
    edicao_ = Edicao::Inclusao;
    linhaEditada_ = n;
    // The buffer needs one entry per column, even if null, because definirValor writes into it by
    // column index.
    buffer_ = l.valores;
    return n;
}

void ConjuntoCache::alterar(int linha)
{
    if (linha < 0 || linha >= linhas_.size())
        return;
    cancelarEdicao();
    edicao_ = Edicao::Alteracao;
    linhaEditada_ = linha;
    buffer_ = linhas_.at(linha).valores;
}

// Touches the buffer only; the row's values change in postar. Outside an edit, or for an unknown
// column, the call is ignored.
void ConjuntoCache::definirValor(const QString& coluna, const QVariant& valor)
{
    const int i = indiceColuna(coluna);
    if (!editando() || i < 0)
        return;
    buffer_[i] = valor;
    emit dataChanged(index(linhaEditada_, i), index(linhaEditada_, i));
}

QVariant ConjuntoCache::valorEditado(const QString& coluna) const { return buffer_.value(indiceColuna(coluna)); }

void ConjuntoCache::cancelarEdicao()
{
    if (!editando())
        return;
    const int linha = linhaEditada_;
    const bool nova = linhas_.at(linha).nova;
    // The edit state is cleared before the model signals go out, so a view that reads the row in
    // response gets its own values and not the dropped buffer.
    edicao_ = Edicao::Nenhuma;
    linhaEditada_ = -1;
    buffer_.clear();
    if (nova) {
        beginRemoveRows(QModelIndex(), linha, linha);
        linhas_.removeAt(linha);
        endRemoveRows();
    } else {
        emit dataChanged(index(linha, 0), index(linha, int(colunas_.size()) - 1));
    }
}

void ConjuntoCache::postar()
{
    if (!editando())
        return;
    // Codes are stored without surrounding blanks, so a search by the code always finds them.
    for (int i = 0; i < buffer_.size() && i < colunas_.size(); ++i)
        if (colunas_.at(i).tipo == TipoColuna::Texto && colunas_.at(i).nome.startsWith(QLatin1String("CO_"))
            && buffer_.at(i).typeId() == QMetaType::QString)
            buffer_[i] = buffer_.at(i).toString().trimmed();
    Linha& l = linhas_[linhaEditada_];
    bool mudou = false;
    // The comparison has to run before the row's values are overwritten. An existing row posted
    // without a real change stays Inalterada and produces no statement.
    for (int i = 0; i < buffer_.size(); ++i)
        mudou = mudou || !iguais(buffer_.at(i), l.valores.value(i));
    l.valores = buffer_;
    // A new row becomes Inserida even if nothing was typed. If it is edited again before being
    // applied it stays Inserida, so it is written by one insert with its latest values.
    if (l.nova) {
        l.nova = false;
        l.estado = Estado::Inserida;
    } else if (mudou && l.estado == Estado::Inalterada) {
        l.estado = Estado::Modificada;
    }
    edicao_ = Edicao::Nenhuma;
    linhaEditada_ = -1;
    buffer_.clear();
}

void ConjuntoCache::fixarLinhaEditada(const QVariantList& valores)
{
    // A list of the wrong length is refused and the edit stays open, since values are matched to
    // columns by position alone.
    if (!editando() || valores.size() != colunas_.size())
        return;
    const int linha = linhaEditada_;
    Linha& l = linhas_[linha];
    l.valores = valores;
    l.originais = valores;
    l.nova = false;
    l.estado = Estado::Inalterada;
    edicao_ = Edicao::Nenhuma;
    linhaEditada_ = -1;
    buffer_.clear();
    emit dataChanged(index(linha, 0), index(linha, int(colunas_.size()) - 1));
}

// An edit still in the buffer does not count, nor does an appended row not yet posted: both are
// still Inalterada.
bool ConjuntoCache::temPendencias() const
{
    for (const Linha& l : linhas_)
        if (l.excluida || l.estado != Estado::Inalterada)
            return true;
    return false;
}

QVariantList ConjuntoCache::valoresDe(const QVariantList& linha, const QStringList& nomes) const
{
    QVariantList r;
    for (const QString& n : nomes) {
        // A name missing from the columns gives index -1 and so a null, which keeps one value per
        // name and the list aligned with the statement's markers.
        QVariant v = linha.value(indiceColuna(n));
        if (v.metaType().id() == QMetaType::QString && v.toString().isEmpty())
            v = QVariant(); // an empty text is stored as null
        r << v;
    }
    return r;
}

ConferenciaOriginais ConjuntoCache::conferencia(TipoBase base) const
{
    ConferenciaOriginais c;
    c.base = base;
    for (const QString& nome : atualizacao_.colunas) {
        const int i = indiceColuna(nome);
        // Key columns are left out because the where part already compares them; calculated
        // columns and those the query did not return have no original value to compare.
        if (i < 0 || colunas_.at(i).calculada || atualizacao_.chave.contains(nome, Qt::CaseInsensitive))
            continue;
        c.colunas << nome;
        if (colunas_.at(i).tipo == TipoColuna::Texto)
            c.textos << nome;
    }
    return c;
}

void ConjuntoCache::executarPendencias(TfdmApf& dm)
{
    const AtualizacaoTabela& a = atualizacao_;
    const ConferenciaOriginais c = conferencia(dm.tipoBase());
    // A statement that finds no row means the row changed or vanished since it was read: the apply stops and its
    // transaction rolls back.
    for (const Linha& l : linhas_)
        if (l.excluida && l.estado != Estado::Inserida)
            dm.ExecutarConferido(a.comandoExcluir(c),
                                 valoresDe(l.originais, a.chave) + valoresDe(l.originais, c.colunas));
    for (const Linha& l : linhas_) {
        if (l.excluida)
            continue;
        // The bound values follow the order of the markers: new values for the set part, then the
        // original key, then the originals to check. Using the original key lets an edit change
        // the key itself.
        if (l.estado == Estado::Modificada)
            dm.ExecutarConferido(a.comandoModificar(c),
                                 valoresDe(l.valores, a.colunasAlteradas) + valoresDe(l.originais, a.chave)
                                     + valoresDe(l.originais, c.colunas));
        else if (l.estado == Estado::Inserida)
            dm.ExecutarComando(a.comandoInserir(), valoresDe(l.valores, a.colunas));
    }
}

void ConjuntoCache::marcarAplicadas()
{
    // An appended row that was not posted is skipped, as it was not written. For the others the
    // written values become the baseline that the next update or delete compares against.
    for (Linha& l : linhas_)
        if (!l.nova) {
            l.originais = l.valores;
            l.estado = Estado::Inalterada;
        }
}

void ConjuntoCache::aplicar(TfdmApf& dm, const std::function<void()>& antes)
{
    {
        Transacao t(dm);
        // `antes` runs even when no row is pending, and its work is then committed alone. An
        // exception from it or from a statement skips both the commit and marcarAplicadas, so the
        // pending states survive.
        if (antes)
            antes();
        if (temPendencias()) {
            if (!atualizacao_.valida())
                throw ErroBanco(ErroOutro, QStringLiteral("sem comandos de atualização"),
                                QStringLiteral("Os dados desta janela não podem ser gravados."), QString());
            executarPendencias(dm);
        }
        t.confirmar();
    }
    marcarAplicadas();
}

void ConjuntoCache::salvarEdicao(TfdmApf& dm, const std::function<void()>& antes)
{
    if (!editando()) {
        aplicar(dm, antes);
        return;
    }
    // Copies are taken before postar, which overwrites the row and clears the buffer. The catch
    // puts them back, so the user can correct the same edit and save again; the index stays valid
    // because aplicar removes no rows.
    const int linha = linhaEditada_;
    const Linha anterior = linhas_.at(linha);
    const Edicao edicao = edicao_;
    const QVariantList buffer = buffer_;
    postar();
    try {
        aplicar(dm, antes);
    } catch (...) {
        linhas_[linha] = anterior;
        edicao_ = edicao;
        linhaEditada_ = linha;
        buffer_ = buffer;
        throw;
    }
    emit dataChanged(index(linha, 0), index(linha, int(colunas_.size()) - 1));
}

void ConjuntoCache::excluir(TfdmApf& dm, int linha, const std::function<void()>& antes)
{
    if (linha < 0 || linha >= linhas_.size())
        return;
    // If the row is itself an unposted appended one, cancelarEdicao removes it. The lookup by
    // identity then gives -1 and the method ends without running `antes` or writing anything.
    const qint64 id = linhas_.at(linha).id;
    cancelarEdicao();
    linha = linhaDoId(id);
    if (linha < 0)
        return;
    // The flag only marks the row for executarPendencias. The row leaves the model after the
    // commit, so a failure just clears the flag and needs no reinsertion. Other pending changes
    // are written in the same apply.
    linhas_[linha].excluida = true;
    try {
        aplicar(dm, antes);
    } catch (...) {
        linhas_[linha].excluida = false;
        throw;
    }
    beginRemoveRows(QModelIndex(), linha, linha);
    linhas_.removeAt(linha);
    endRemoveRows();
}

void ConjuntoCache::descartarPendencias()
{
    beginResetModel();
    cancelarEdicao();
    QList<Linha> restantes;
    for (Linha l : linhas_) {
        // A posted insert that was never applied has no stored values to return to, so the row is
        // dropped. Once applied, its state is Inalterada and it is kept.
        if (l.estado == Estado::Inserida)
            continue;
        l.valores = l.originais;
        l.estado = Estado::Inalterada;
        l.excluida = false;
        restantes << l;
    }
    linhas_ = restantes;
    endResetModel();
}

qint64 ConjuntoCache::idLinha(int linha) const
{
    return linha >= 0 && linha < linhas_.size() ? linhas_.at(linha).id : -1;
}

// Row indexes shift when rows are removed, while ids do not. Ids start at 1, so the -1 that
// idLinha gives for an invalid row is never found.
int ConjuntoCache::linhaDoId(qint64 id) const
{
    for (int i = 0; i < linhas_.size(); ++i)
        if (linhas_.at(i).id == id)
            return i;
    return -1;
}

void ConjuntoCache::definirColunaDestacada(int coluna)
{
    const int anterior = destacada_;
    destacada_ = coluna;
    // Both titles are repainted, the old one to lose the colour and the new one to gain it. The
    // range checks matter because the old index may come from a wider result.
    if (anterior >= 0 && anterior < colunas_.size())
        emit headerDataChanged(Qt::Horizontal, anterior, anterior);
    if (coluna >= 0 && coluna < colunas_.size())
        emit headerDataChanged(Qt::Horizontal, coluna, coluna);
}

// A valid parent is a cell, and cells have no children in a flat table.
int ConjuntoCache::rowCount(const QModelIndex& pai) const { return pai.isValid() ? 0 : int(linhas_.size()); }

int ConjuntoCache::columnCount(const QModelIndex& pai) const { return pai.isValid() ? 0 : int(colunas_.size()); }

QVariant ConjuntoCache::data(const QModelIndex& indice, int papel) const
{
    if (!indice.isValid())
        return {};
    // Tested before the role is looked at, so the edit role is withheld along with the display
    // text; only the alignment is still answered.
    if (sigilosas_.contains(indice.column()) && papel != Qt::TextAlignmentRole)
        return {};
    const QVariant v = valor(indice.row(), indice.column());
    switch (papel) {
    case Qt::DisplayRole:
        return TextoExibicao(colunas_.at(indice.column()), v);
    case Qt::EditRole:
        return v;
    case Qt::TextAlignmentRole: {
        const TipoColuna t = colunas_.at(indice.column()).tipo;
        const bool numero = t == TipoColuna::Inteiro || t == TipoColuna::Numero || t == TipoColuna::Moeda;
        return QVariant::fromValue(Qt::Alignment((numero ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    default:
        return {};
    }
}

// Names are turned into positions among the columns open at the time of the call, and unknown
// names are skipped, so this takes effect only after abrir. Each call replaces the previous list.
void ConjuntoCache::DefinirColunasSigilosas(const QStringList& nomes)
{
    sigilosas_.clear();
    for (const QString& nome : nomes)
        if (const int i = indiceColuna(nome); i >= 0)
            sigilosas_ << i;
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

QVariant ConjuntoCache::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    // Row headers and sections outside the columns go to the base class, which numbers them from
    // 1.
    if (orientacao != Qt::Horizontal || secao < 0 || secao >= colunas_.size())
        return QAbstractTableModel::headerData(secao, orientacao, papel);
    if (papel == Qt::DisplayRole)
        return colunas_.at(secao).titulo;
    if (papel == Qt::BackgroundRole && secao == destacada_)
        return QBrush(CorTituloDestacado());
    // The highlighted title keeps its fixed colour under any palette, so its text is fixed with it.
    if (papel == Qt::ForegroundRole && secao == destacada_)
        return QBrush(Qt::black);
    return {};
}
