/*
 * Builds the INSERT, UPDATE and DELETE text for one table from lists of column names. DaTabela
 * fills those lists from the catalogue, and the modify and delete share one WHERE builder. No
 * value enters the text, so the caller must bind values in the order the markers appear.
 */
#include "ComandosAtualizacao.h"

#include "Catalogo.h"

namespace {
// Key markers come first, then one per compared column. The key uses a plain =, so a null key
// value matches no row.
QString condicaoChave(const QStringList& chave, const ConferenciaOriginais& conferencia)
{
    QStringList partes;
    for (const QString& c : chave)
        partes << c + QStringLiteral(" = ?");
    for (const QString& c : conferencia.colunas)
        partes << CondicaoIgualLido(c, conferencia.textos.contains(c), conferencia.base);
    return partes.join(QStringLiteral(" AND "));
}
} // namespace

AtualizacaoTabela AtualizacaoTabela::DaTabela(const QString& tabela)
{
    const Tabela* t = TabelaCatalogo(tabela);
    if (!t)
        return {};
    return {t->nome, t->nomesColunas(), t->nomesColunas(), t->chave};
}

QString AtualizacaoTabela::comandoInserir() const
{
    QStringList marcas;
    for (int i = 0; i < colunas.size(); ++i)
        marcas << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(tabela, colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
}

// Bind the new values of colunasAlteradas first, then the old key values, then the old compared
// values.
QString AtualizacaoTabela::comandoModificar(const ConferenciaOriginais& conferencia) const
{
    QStringList atribuicoes;
    for (const QString& c : colunasAlteradas)
        atribuicoes << c + QStringLiteral(" = ?");
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3")
        .arg(tabela, atribuicoes.join(QStringLiteral(", ")), condicaoChave(chave, conferencia));
}

QString AtualizacaoTabela::comandoExcluir(const ConferenciaOriginais& conferencia) const
{
    return QStringLiteral("DELETE FROM %1 WHERE %2").arg(tabela, condicaoChave(chave, conferencia));
}
