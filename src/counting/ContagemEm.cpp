/*
 * Rebuilds a project's state at a past moment by undoing later changes, then counts that state.
 * LerEstadoEm starts from the functions and characteristics stored now and puts back the values
 * that HISTORICO rows after the moment hold in ANTES. CalcularContagemEm sums the points of that
 * state by type, lays the sums over the stored figures and derives the totals and the size class.
 * The function map is keyed by history table name, a slash and the identifier, so the keys built
 * here must match those of LerEstadoFuncoes.
 */
#include "ContagemEm.h"

#include "AuxiliaresBanco.h"
#include "ModuloDados.h"
#include "Projetos.h"
#include "RegrasContagem.h"
#include "Utilitarios.h"

#include <QHash>
#include <QJsonDocument>
#include <QSet>

using namespace contagem;

EstadoProjetoEm LerEstadoEm(TfdmApf& dm, const QString& aplicativo, const QString& projeto, bool melhoria,
                            const QDateTime& momento)
{
    EstadoProjetoEm e;
    e.funcoes = LerEstadoFuncoes(dm, aplicativo, projeto, melhoria);
    LerItensInfluencia(dm, aplicativo, projeto, e.itens);
    const QString dados = TabelaHistoricoFuncao(NaturezaFuncao::Dados, melhoria);
    const QString transacoes = TabelaHistoricoFuncao(NaturezaFuncao::Transacao, melhoria);
    // Undo, item by item, what was done after the moment: the first later change of an item holds in its values
    // before what the item was at the moment (nothing, when it did not exist yet).
    auto q = dm.AbrirConsulta(QStringLiteral("SELECT TABELA, ITEM, ANTES FROM HISTORICO WHERE CO_APLICATIVO = ? "
                                             "AND CO_PROJETO = ? AND QUANDO > ? AND TABELA IN (?, ?, ?) "
                                             "ORDER BY ID_HISTORICO"),
                              {aplicativo, projeto, TextoMomento(momento), dados, transacoes,
                               QStringLiteral("ITEM_INF")},
                              true);
    // Keys already undone. Rows come in ascending ID_HISTORICO, so the first row of a key wins:
    // for a function that went from 5 to 7 and then to 9 points after the moment, the first row
    // restores 5 and the second, holding 7, is skipped.
    QSet<QString> vistos;
    while (q->next()) {
        const QString tabela = texto(*q, 0);
        const QString chave = tabela + QLatin1Char('/') + texto(*q, 1);
        if (vistos.contains(chave))
            continue;
        vistos.insert(chave);
        const QString antesTexto = texto(*q, 2);
        const QJsonObject antes =
            antesTexto.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(antesTexto.toUtf8()).object();
        if (tabela == QLatin1String("ITEM_INF")) {
            e.itens = ItensDosValores(antes);
            e.itensMudaram = true;
        } else if (antes.isEmpty()) {
            // No earlier values means the function was included after the moment, so it leaves the
            // state. One deleted since is the opposite case: the stored rows lack it and the
            // insert below brings it back.
            e.funcoes.remove(chave);
        } else {
            e.funcoes.insert(chave, antes);
        }
    }
    return e;
}

ContagemDetalhada CalcularContagemEm(TfdmApf& dm, const QString& aplicativo, const QString& projeto,
                                     const QDateTime& momento)
{
    const Projeto p = ProjetoGravado(dm, aplicativo, projeto);
    const bool melhoria = p.categoria == Codigos::Melhoria;
    const EstadoProjetoEm e = LerEstadoEm(dm, aplicativo, projeto, melhoria, momento);
    ContagemDetalhada c;
    c.categoria = p.categoria;
    c.itens = e.itens;
    const QString dados = TabelaHistoricoFuncao(NaturezaFuncao::Dados, melhoria) + QLatin1Char('/');
    QHash<QString, double> somasDados, somasTransacoes;
    for (auto i = e.funcoes.cbegin(); i != e.funcoes.cend(); ++i) {
        const QJsonObject& f = i.value();
        // An enhancement groups by kind of change, a development by function type. A function
        // without a group adds to no sum.
        const QString grupo = f.value(melhoria ? QStringLiteral("MELHORIA") : QStringLiteral("FUNCAO")).toString();
        if (grupo.isEmpty())
            continue;
        (i.key().startsWith(dados) ? somasDados : somasTransacoes)[grupo] += f.value(QStringLiteral("PONTOS_FUNCAO")).toDouble();
    }
    // The factor as stored, or as the characteristics of the moment give it when they changed since.
    const double fatorDoMomento = FatorAjuste(e.itens.total());
    if (melhoria) {
        LerPontosMelhoria(dm, aplicativo, projeto, c.melhoria);
        // Each type is overwritten, also with 0 when no function of the moment has it, so today's
        // points do not linger. An enhancement type joins data and transactional functions, hence
        // the two sums.
        for (const QString& m : TiposMelhoria())
            *c.melhoria.doTipo(m) = Arredondar(somasDados.value(m) + somasTransacoes.value(m), 2);
        if (e.itensMudaram)
            c.melhoria.fatorDepois = fatorDoMomento;
        c.naoAjustados = NaoAjustadosMelhoria(c.melhoria);
        c.ajustados = AjustadosMelhoria(c.melhoria);
    } else {
        LerPontosDesenvolvimento(dm, aplicativo, projeto, c.desenvolvimento);
        for (const QString& tipo : TiposDesenvolvimento())
            *c.desenvolvimento.doTipo(tipo) =
                Arredondar(TiposFuncaoDados().contains(tipo) ? somasDados.value(tipo) : somasTransacoes.value(tipo), 2);
        // Set before the totals below, which are taken from this structure.
        if (e.itensMudaram)
            c.desenvolvimento.fatorAjuste = fatorDoMomento;
        c.naoAjustados = NaoAjustadosDesenvolvimento(c.desenvolvimento);
        c.ajustados = AjustadosDesenvolvimento(c.desenvolvimento);
    }
    c.tamanho = ClasseTamanho(c.ajustados);
    return c;
}
