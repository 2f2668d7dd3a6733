/*
 * Turns the change history of one project into report rows and variables. DadosHistorico takes the
 * filter from the request, fixes its application and project, reads the changes and spreads each
 * over one row per changed column. Each row pairs its values by position with the names in
 * CamposHistorico, so names and values must keep one order. The same filter is then put into words
 * by descricaoFiltro.
 */
#include "RelatorioHistorico.h"

#include "Historico.h"

const QStringList& CamposHistorico()
{
    static const QStringList c{"QUANDO", "QUEM", "COMPUTADOR", "ITEM", "OPERACAO", "COLUNA", "ANTES", "DEPOIS"};
    return c;
}

namespace {

const QString FormaMomento = QStringLiteral("dd/MM/yyyy HH:mm:ss");

QString descricaoFiltro(const FiltroHistorico& f)
{
    QStringList partes;
    // With an item but no table the text falls back to "Função" and the item, since ItemAlteracao
    // is given a change whose table is known.
    if (!f.tabela.isEmpty() || !f.item.isEmpty()) {
        Alteracao a;
        a.tabela = f.tabela;
        a.item = f.item;
        partes << QStringLiteral("Item: %1").arg(f.tabela.isEmpty() ? QStringLiteral("Função %1").arg(f.item)
                                                                     : ItemAlteracao(a));
    }
    if (f.desde.isValid() && f.ate.isValid())
        partes << QStringLiteral("Período: de %1 a %2").arg(f.desde.toString(FormaMomento), f.ate.toString(FormaMomento));
    else if (f.desde.isValid())
        partes << QStringLiteral("Período: desde %1").arg(f.desde.toString(FormaMomento));
    else if (f.ate.isValid())
        partes << QStringLiteral("Período: até %1").arg(f.ate.toString(FormaMomento));
    if (!f.pessoa.trimmed().isEmpty())
        partes << QStringLiteral("Usuário: %1").arg(f.pessoa.trimmed());
    return partes.isEmpty() ? QStringLiteral("Todas as alterações") : partes.join(QStringLiteral(" - "));
}

} // namespace

void DadosHistorico(TfdmApf& dm, const PedidoRelatorio& pedido, DadosRelatorio& d)
{
    FiltroHistorico f;
    // The pointer form of any_cast gives null when the request holds no filter, so an unfiltered
    // report lists the whole project instead of throwing.
    if (const auto* filtro = std::any_cast<FiltroHistorico>(&pedido.historico))
        f = *filtro;
    f.aplicativo = pedido.aplicacao;
    f.projeto = pedido.projeto;
    const QList<Alteracao> alteracoes = LerHistorico(dm, f);
    static const auto campos = std::make_shared<const QStringList>(CamposHistorico());
    for (const Alteracao& a : alteracoes) {
        const QStringList cabeca{a.quando.toString(FormaMomento), a.quem.nome, a.quem.computador, ItemAlteracao(a),
                                 a.operacao};
        const QList<ColunaAlteracao> colunas = ColunasAlteracao(a, true);
        if (colunas.isEmpty())
            d.linhas << LinhaDados(campos, cabeca + QStringList{QString(), QString(), QString()});
        for (qsizetype i = 0; i < colunas.size(); ++i) {
            const ColunaAlteracao& c = colunas.at(i);
            // A side the item did not have (before an inclusion, after a deletion) shows as "-".
            const QStringList valores{c.coluna, a.antes.isEmpty() ? QStringLiteral("-") : c.antes,
                                      a.depois.isEmpty() ? QStringLiteral("-") : c.depois};
            // A change of three columns gives three rows, the last two opening with five empty
            // texts.
            d.linhas << LinhaDados(campos, (i == 0 ? cabeca : QStringList(cabeca.size(), QString())) + valores);
        }
    }
    d.variaveis.insert(QStringLiteral("Filtro"), descricaoFiltro(f));
    // Counts changes, not rows.
    d.variaveis.insert(QStringLiteral("TotalRegistros"), QString::number(alteracoes.size()));
}
