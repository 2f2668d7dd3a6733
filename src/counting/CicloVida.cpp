/*
 * Moves a project through suspension, reactivation and finalization, and carries functions and
 * characteristics between a development project, which serves as the baseline, and its enhancement
 * projects. ExecutarOperacaoCiclo is the way in: it reads the stored project row, refuses or runs
 * the operation inside a transaction, records the history and then updates the global situation
 * and the settings. Finalizing a development project refreshes its points and drops its conversion
 * functions; finalizing an enhancement applies its rows to the baseline through AplicarMelhoria.
 * The copy procedures work in the other direction and fill a new enhancement project from the
 * baseline. Transactions nest here, so an inner failure can be undone alone while the outermost
 * one decides what stays.
 */
#include "CicloVida.h"

#include "ErroContagem.h"
#include "Global.h"
#include "Historico.h"
#include "ItensInfluencia.h"
#include "LogContagem.h"
#include "ModuloDados.h"
#include "Projetos.h"
#include "RegrasContagem.h"
#include "ServicoFuncoes.h"
#include "TotaisProjeto.h"
#include "Utilitarios.h"

namespace {

// The two placeholders fix the binding order: wherever this text is inserted, the application and
// then the project must follow one another at that point of the value list.
const QString DoProjeto = QStringLiteral("CO_APLICATIVO = ? AND CO_PROJETO = ?");

void registrar(const RegistroProgresso& registro, const QString& linha)
{
    // The callback is optional, and calling an empty std::function would throw, so an absent log
    // simply drops the line.
    if (registro)
        registro(linha);
}

void definirSituacao(TfdmApf& dm, const QString& aplicativo, const QString& projeto, const QString& situacao)
{
    dm.ExecutarComando(QStringLiteral("UPDATE PROJETO SET SITUACAO = ? WHERE %1").arg(DoProjeto),
                       {situacao, aplicativo, projeto});
}

// The enhancement rows of one kind, as the subquery that selects their identifiers.
QString idsDaMelhoria(const TabelasFuncao& t)
{
    // Binds three values in this order: application, enhancement project, kind of change.
    // Statements that embed it must supply them where the subquery stands.
    return QStringLiteral("SELECT %1 FROM %2 WHERE CO_APLICATIVO = ? AND CO_PROJETO = ? AND MELHORIA = ?")
        .arg(t.colunaId, t.melhoria);
}

void aplicarExclusoes(TfdmApf& dm, const TabelasFuncao& t, const QString& app, const QString& projM)
{
    // The links of the baseline functions go with them: a later function that receives a freed identifier
    // starts with no link.
    dm.ExecutarComando(QStringLiteral("DELETE FROM ESTR_TT_D WHERE CO_APLICATIVO = ? AND %1 IN (%2)")
                           .arg(t.colunaId, idsDaMelhoria(t)),
                       {app, app, projM, Codigos::Exclusao});
    // The identifiers come from the enhancement rows and not from the baseline, so the links
    // deleted above and the functions deleted here are chosen by the same subquery. The first
    // application binds the outer condition, the other three values the subquery.
    dm.ExecutarComando(QStringLiteral("DELETE FROM %1 WHERE CO_APLICATIVO = ? AND %2 IN (%3)")
                           .arg(t.desenvolvimento, t.colunaId, idsDaMelhoria(t)),
                       {app, app, projM, Codigos::Exclusao});
}

void aplicarAlteracoes(TfdmApf& dm, const TabelasFuncao& t, const QString& app, const QString& projM)
{
    // The type of a baseline function never changes; everything the rating depends on does.
    QStringList atribuicoes;
    // Each name becomes an assignment from the enhancement row, for example "ITENS_DADOS =
    // m.ITENS_DADOS". FUNCAO is left out on purpose of the rule above, so a changed type in the
    // enhancement does not reach the baseline.
    for (const QString& c : {QStringLiteral("DESCRICAO"), t.colunaContagem, QStringLiteral("ITENS_DADOS"),
                             QStringLiteral("COMPLEXIDADE"), QStringLiteral("PONTOS_FUNCAO")})
        atribuicoes << QStringLiteral("%1 = m.%1").arg(c);
    // Rows pair up by identifier within the same application. An enhancement row whose identifier
    // has no baseline counterpart updates nothing and raises no error.
    dm.ExecutarComando(QStringLiteral("UPDATE %1 SET %2 FROM %3 m WHERE m.%4 = %1.%4 AND m.CO_APLICATIVO = %1.CO_APLICATIVO "
                                      "AND %1.CO_APLICATIVO = ? AND m.CO_PROJETO = ? AND m.MELHORIA = ?")
                           .arg(t.desenvolvimento, atribuicoes.join(QStringLiteral(", ")), t.melhoria, t.colunaId),
                       {app, projM, Codigos::Alteracao});
}

void aplicarInclusoes(TfdmApf& dm, const TabelasFuncao& t, const QString& app, const QString& projM,
                      const QString& projD)
{
    const QString colunas = QStringLiteral("FUNCAO, DESCRICAO, %1, ITENS_DADOS, COMPLEXIDADE, PONTOS_FUNCAO")
                                .arg(t.colunaContagem);
    // The identifier is carried over unchanged, which is what lets later enhancements match the
    // function again. The baseline project replaces the enhancement's own code through the
    // parameter in the select list; that parameter comes first in the text, so projD is bound
    // first, and the cast gives it an explicit type.
    dm.ExecutarComando(QStringLiteral("INSERT INTO %1 (%2, CO_APLICATIVO, CO_PROJETO, %3) "
                                      "SELECT %2, CO_APLICATIVO, CAST(? AS VARCHAR(10)), %3 FROM %4 "
                                      "WHERE CO_APLICATIVO = ? AND CO_PROJETO = ? AND MELHORIA = ?")
                           .arg(t.desenvolvimento, t.colunaId, colunas, t.melhoria),
                       {projD, app, projM, Codigos::Inclusao});
}

void aplicarItensInfluencia(TfdmApf& dm, const QString& app, const QString& projM, const QString& projD)
{
    ItensInfluencia itens;
    // An enhancement without a characteristics row leaves the baseline's characteristics as they
    // are, and the step still counts as applied.
    if (!LerItensInfluencia(dm, app, projM, itens))
        return;
    QStringList atribuicoes;
    QVariantList valores;
    for (int i = 0; i < NumeroCaracteristicas; ++i) {
        atribuicoes << ColunasCaracteristicas().at(i) + QStringLiteral(" = ?");
        valores << itens.niveis[i];
    }
    // Assignments and values are two parallel lists matched by position: the levels in column
    // order, then these four flags, then application and project for the condition. A column added
    // to one list needs its value at the same place in the other.
    atribuicoes << QStringLiteral("INTERFACE_USUARIO_MP = ?") << QStringLiteral("PROCESSAMENTO_COMPLEXO_MP = ?")
                << QStringLiteral("FACILIDADE_OPERACIONAL_MP = ?") << QStringLiteral("FACILIDADE_MUDANCAS_MP = ?");
    valores << itens.interfaceUsuario << itens.processamentoComplexo << itens.facilidadeOperacional
            << itens.facilidadeMudancas;
    dm.ExecutarComando(QStringLiteral("UPDATE ITEM_INF SET %1 WHERE %2").arg(atribuicoes.join(QStringLiteral(", ")), DoProjeto),
                       valores + QVariantList{app, projD});
}

void aplicarFator(TfdmApf& dm, const QString& app, const QString& projM, const QString& projD)
{
    PontosMelhoria p;
    // With no points to read for the enhancement, the baseline keeps its current factor and the
    // step is not reported as failed.
    if (!LerPontosMelhoria(dm, app, projM, p))
        return;
    // The baseline takes the factor that holds after the enhancement, rounded to two decimals
    // before it is stored.
    dm.ExecutarComando(QStringLiteral("UPDATE PONTOS_D SET FATOR_AJUSTE = ? WHERE %1").arg(DoProjeto),
                       {Arredondar(p.fatorDepois, 2), app, projD});
}

// Runs one step in its own savepoint: a failure undoes only this step and is returned as a line.
template <typename Passo>
void passoGuardado(TfdmApf& dm, int numero, QStringList& falhas, Passo passo)
{
    try {
        // An exception leaves this block before confirmar, so the step's work is undone before the
        // handler runs, and the enclosing transaction can go on with the next step.
        Transacao t(dm);
        passo();
        t.confirmar();
    } catch (const std::exception& e) {
        // The number tells which step failed: a failure in step 3 gives a line starting with
        // "Passo 3:".
        falhas << QStringLiteral("Passo %1: %2").arg(numero).arg(QString::fromUtf8(e.what()));
    }
}

// The project's situation as a history row of the project itself.
Alteracao alteracaoSituacao(const QString& app, const QString& proj, const QString& operacao, const QString& antes,
                            const QString& depois)
{
    Alteracao a;
    a.aplicativo = app;
    a.projeto = proj;
    a.tabela = QStringLiteral("PROJETO");
    a.operacao = operacao;
    // Holds just the one column that changes, so the history row shows the old and new situation
    // and nothing else of the project.
    a.antes = QJsonObject{{QStringLiteral("SITUACAO"), antes}};
    a.depois = QJsonObject{{QStringLiteral("SITUACAO"), depois}};
    return a;
}

// The changes a finalization made to a development project's functions and characteristics.
QList<Alteracao> mudancasFinalizacao(TfdmApf& dm, const QString& app, const QString& projD,
                                     const EstadoFuncoes& antes, const ItensInfluencia* itensAntes)
{
    // The state after is read here, so this must be called once the finalization has written its
    // changes, with a state taken before the first of them.
    QList<Alteracao> r = DiferencasFuncoes(app, projD, antes, LerEstadoFuncoes(dm, app, projD, false),
                                           OperacoesHistorico::FinalizacaoInclusao,
                                           OperacoesHistorico::FinalizacaoAlteracao,
                                           OperacoesHistorico::FinalizacaoExclusao);
    ItensInfluencia depois;
    // A null itensAntes means the characteristics are not compared: either the finalization does
    // not touch them or there was no row beforehand.
    if (itensAntes && LerItensInfluencia(dm, app, projD, depois)) {
        Alteracao a;
        a.aplicativo = app;
        a.projeto = projD;
        a.tabela = QStringLiteral("ITEM_INF");
        a.operacao = OperacoesHistorico::FinalizacaoAlteracao;
        a.antes = ValoresItensInfluencia(*itensAntes);
        a.depois = ValoresItensInfluencia(depois);
        // Identical values before and after add no history row.
        if (a.antes != a.depois)
            r << a;
    }
    return r;
}

void finalizarDesenvolvimento(TfdmApf& dm, const QString& app, const QString& proj, const RegistroProgresso& r,
                              const Pessoa& quem)
{
    // Taken before anything is written; read later, the deleted conversion functions would be
    // missing from both states and leave no trace in the history.
    const EstadoFuncoes antes = LerEstadoFuncoes(dm, app, proj, false);
    registrar(r, QStringLiteral("Atualizando Pontos de Desenvolvimento..."));
    // Runs while the conversion functions are still stored; moving it below the deletion would
    // make it work on a different set of functions.
    AtualizarPontosDesenvolvimento(dm, app, proj);
    registrar(r, QStringLiteral("Eliminando Pontos de Conversão..."));
    EliminarFuncoesConversao(dm, app, proj);
    registrar(r, QStringLiteral("Finalizando projeto..."));
    MarcarProjetoFinalizado(dm, app, proj);
    RegistrarAlteracoes(dm, quem, mudancasFinalizacao(dm, app, proj, antes, nullptr));
}

void finalizarMelhoria(TfdmApf& dm, const QString& app, const QString& proj, const RegistroProgresso& r,
                       const Pessoa& quem)
{
    registrar(r, QStringLiteral("Atualizando Projeto de Desenvolvimento..."));
    // Without a baseline the inclusions would land under an empty project code.
    if (!LocalizarProjetoDesenvolvimento(dm, app))
        throw ErroContagem(QStringLiteral("Não existe projeto de desenvolvimento para a aplicação!"));
    // The lookup above leaves the project it found in the global state. The local copy keeps the
    // same baseline for the remaining steps.
    const QString projD = uGlobal.ProjetoBaseAtual;
    const EstadoFuncoes antes = LerEstadoFuncoes(dm, app, projD, false);
    ItensInfluencia itensAntes;
    // Remembers whether a row existed, because an untouched itensAntes must not be compared as if
    // it had been read.
    const bool comItens = LerItensInfluencia(dm, app, projD, itensAntes);
    // A step that fails ends the finalization: the caller's transaction undoes every step and the project stays open.
    const QStringList falhas = AplicarMelhoria(dm, app, proj, projD);
    if (!falhas.isEmpty())
        throw ErroContagem(QStringLiteral("A melhoria não pôde ser aplicada ao projeto de desenvolvimento.\n")
                           + falhas.join(QLatin1Char('\n')));
    // The baseline's stored totals follow its functions as the enhancement left them, in the same transaction.
    AtualizarPontosDesenvolvimento(dm, app, projD);
    registrar(r, QStringLiteral("Atualizando Projeto de Melhoria..."));
    MarcarProjetoFinalizado(dm, app, proj);
    // These differences belong to the baseline project, not to the enhancement; the enhancement's
    // own change of situation is recorded by ExecutarOperacaoCiclo.
    RegistrarAlteracoes(dm, quem, mudancasFinalizacao(dm, app, projD, antes, comItens ? &itensAntes : nullptr));
}

} // namespace

void SuspenderProjeto(TfdmApf& dm, const QString& aplicativo, const QString& projeto)
{
    definirSituacao(dm, aplicativo, projeto, Codigos::Suspenso);
}

void ReativarProjeto(TfdmApf& dm, const QString& aplicativo, const QString& projeto)
{
    definirSituacao(dm, aplicativo, projeto, Codigos::Ativo);
}

void MarcarProjetoFinalizado(TfdmApf& dm, const QString& aplicativo, const QString& projeto)
{
    const QDate hoje = QDate::currentDate();
    // An invalid system date is stored as null, and the project is still marked as finalized.
    dm.ExecutarComando(QStringLiteral("UPDATE PROJETO SET DT_FINALIZACAO = ?, SITUACAO = ? WHERE %1").arg(DoProjeto),
                       {hoje.isValid() ? QVariant(hoje) : QVariant(), Codigos::Finalizado, aplicativo, projeto});
}

void EliminarFuncoesConversao(TfdmApf& dm, const QString& aplicativo, const QString& projeto)
{
    // The transaction is opened inside the try, so a failure undoes its own deletions before the
    // handler logs it, and a caller already in a transaction can continue.
    try {
        Transacao t(dm);
        // The links of the conversion functions go first, while their identifiers can still be found.
        for (const auto& [natureza, tipo] : {std::pair{NaturezaFuncao::Dados, Codigos::AEC},
                                             std::pair{NaturezaFuncao::Transacao, Codigos::EEC}}) {
            const TabelasFuncao& tab = TabelasDaNatureza(natureza);
            // Each type is looked up in the table of its own nature: AEC among the data functions,
            // EEC among the transactional ones. The application is bound twice, once for the links
            // and once for the subquery.
            dm.ExecutarComando(QStringLiteral("DELETE FROM ESTR_TT_D WHERE CO_APLICATIVO = ? AND %1 IN "
                                              "(SELECT %1 FROM %2 WHERE %3 AND FUNCAO = ?)")
                                   .arg(tab.colunaId, tab.desenvolvimento, DoProjeto),
                               {aplicativo, aplicativo, projeto, tipo});
        }
        dm.ExecutarComando(QStringLiteral("DELETE FROM FUN_TD_D WHERE %1 AND FUNCAO = ?").arg(DoProjeto),
                           {aplicativo, projeto, Codigos::AEC});
        dm.ExecutarComando(QStringLiteral("DELETE FROM FUN_TT_D WHERE %1 AND FUNCAO = ?").arg(DoProjeto),
                           {aplicativo, projeto, Codigos::EEC});
        t.confirmar();
    } catch (const std::exception& e) {
        // Conversion functions that stay behind are excluded from nothing else; finalization goes on.
        qCWarning(LogContagem) << "conversion functions not deleted:" << e.what();
    }
}

QStringList AplicarMelhoria(TfdmApf& dm, const QString& aplicativo, const QString& projetoMelhoria,
                            const QString& projetoDesenvolvimento)
{
    QStringList falhas;
    try {
        Transacao t(dm);
        int numero = 0;
        // Steps 1 to 3 handle data functions and 4 to 6 transactional ones, so "Passo 6" is the
        // inclusion of transactional functions; 7 is the characteristics and 8 the factor.
        for (NaturezaFuncao natureza : {NaturezaFuncao::Dados, NaturezaFuncao::Transacao}) {
            const TabelasFuncao& tab = TabelasDaNatureza(natureza);
            passoGuardado(dm, ++numero, falhas, [&] { aplicarExclusoes(dm, tab, aplicativo, projetoMelhoria); });
            passoGuardado(dm, ++numero, falhas, [&] { aplicarAlteracoes(dm, tab, aplicativo, projetoMelhoria); });
            passoGuardado(dm, ++numero, falhas,
                          [&] { aplicarInclusoes(dm, tab, aplicativo, projetoMelhoria, projetoDesenvolvimento); });
        }
        passoGuardado(dm, ++numero, falhas,
                      [&] { aplicarItensInfluencia(dm, aplicativo, projetoMelhoria, projetoDesenvolvimento); });
        passoGuardado(dm, ++numero, falhas,
                      [&] { aplicarFator(dm, aplicativo, projetoMelhoria, projetoDesenvolvimento); });
        // Confirms the steps that succeeded even when others failed. A caller that wants all or
        // nothing must check the returned list and undo its own transaction, as finalizarMelhoria
        // does by throwing.
        t.confirmar();
    } catch (const std::exception& e) {
        // Reached when the enclosing transaction itself fails, so the line carries no step number.
        falhas << QString::fromUtf8(e.what());
    }
    return falhas;
}

void CopiarFuncoesBase(TfdmApf& dm, const QString& aplicativo, const QString& projetoNovo,
                       const QString& /*projetoDesenvolvimento: the copy follows the application's development row*/,
                       const Pessoa& quem)
{
    Transacao t(dm);
    const EstadoFuncoes antes = LerEstadoFuncoes(dm, aplicativo, projetoNovo, true);
    for (NaturezaFuncao natureza : {NaturezaFuncao::Dados, NaturezaFuncao::Transacao}) {
        const TabelasFuncao& tab = TabelasDaNatureza(natureza);
        // The join takes CO_PROJETO_D from the application's development project. Without such a
        // project nothing is copied, and the statement relies on there being just one, since each
        // further match would repeat every function. MELHORIA is not listed, so the new rows take
        // that column's default.
        dm.ExecutarComando(
            QStringLiteral("INSERT INTO %1 (%2, FUNCAO, DESCRICAO, %3, ITENS_DADOS, COMPLEXIDADE, PONTOS_FUNCAO, "
                           "CO_PROJETO_D, CO_APLICATIVO, CO_PROJETO) "
                           "SELECT d.%2, d.FUNCAO, d.DESCRICAO, d.%3, d.ITENS_DADOS, d.COMPLEXIDADE, d.PONTOS_FUNCAO, "
                           "p.CO_PROJETO, d.CO_APLICATIVO, CAST(? AS VARCHAR(10)) FROM %4 d, PROJETO p "
                           "WHERE d.CO_APLICATIVO = ? AND p.CO_APLICATIVO = d.CO_APLICATIVO AND p.CATEGORIA = ?")
                .arg(tab.melhoria, tab.colunaId, tab.colunaContagem, tab.desenvolvimento),
            {projetoNovo, aplicativo, Codigos::Desenvolvimento});
    }
    // The same operation code is passed for all three kinds of difference, so whatever the
    // comparison finds is recorded as a copy of the baseline.
    RegistrarAlteracoes(dm, quem,
                        DiferencasFuncoes(aplicativo, projetoNovo, antes,
                                          LerEstadoFuncoes(dm, aplicativo, projetoNovo, true),
                                          OperacoesHistorico::CopiaBase, OperacoesHistorico::CopiaBase,
                                          OperacoesHistorico::CopiaBase));
    t.confirmar();
}

void CopiarItensInfluencia(TfdmApf& dm, const QString& aplicativo, const QString& projetoNovo,
                           const QString& projetoDesenvolvimento)
{
    ItensInfluencia itens;
    if (!LerItensInfluencia(dm, aplicativo, projetoDesenvolvimento, itens)) {
        // The new project still needs a characteristics row of its own; returning here keeps the
        // insert below from running with values that were never read.
        GarantirItensInfluencia(dm, aplicativo, projetoNovo);
        return;
    }
    // No column names go with the insert, so position decides where each value lands: application,
    // project, the levels, then the four flags.
    QVariantList linha{aplicativo, projetoNovo};
    for (int n : itens.niveis)
        linha << n;
    linha << itens.interfaceUsuario << itens.processamentoComplexo << itens.facilidadeOperacional
          << itens.facilidadeMudancas;
    dm.InserirLinha(QStringLiteral("ITEM_INF"), linha);
}

void EliminarEquipeRecurso(TfdmApf& dm, int recurso)
{
    dm.ExecutarComando(QStringLiteral("DELETE FROM EQUIPE WHERE CO_RECURSO = ?"), {recurso});
}

void EliminarGruposUsuario(TfdmApf& dm, int usuario)
{
    dm.ExecutarComando(QStringLiteral("DELETE FROM GRUPO WHERE CO_USUARIO = ?"), {usuario});
}

QString RecusaOperacaoCiclo(OperacaoCiclo operacao, const QString& situacao)
{
    // Checked first because a finalized project accepts no operation, not even a second
    // finalization.
    if (situacao == Codigos::Finalizado)
        return QStringLiteral("O projeto já foi finalizado!");
    // Only repeating the current state is refused. A suspended project can therefore be
    // reactivated or finalized, and an active one suspended or finalized.
    if (operacao == OperacaoCiclo::Suspender && situacao == Codigos::Suspenso)
        return QStringLiteral("O projeto está suspenso!");
    if (operacao == OperacaoCiclo::Reativar && situacao == Codigos::Ativo)
        return QStringLiteral("O projeto está ativo!");
    return QString();
}

void ExecutarOperacaoCiclo(TfdmApf& dm, OperacaoCiclo operacao, const QString& aplicativo, const QString& projeto,
                           const QString& /*categoria: the stored row decides*/, const RegistroProgresso& registro,
                           const Pessoa& quem)
{
    // Read once before any change: its situation decides on the refusal and later serves as the
    // old value in the history row.
    const Projeto p = ProjetoGravado(dm, aplicativo, projeto);
    const QString& categoria = p.categoria;
    const QString recusa = RecusaOperacaoCiclo(operacao, p.situacao);
    if (!recusa.isEmpty())
        throw ErroContagem(recusa);

    switch (operacao) {
    case OperacaoCiclo::Suspender:
        registrar(registro, QStringLiteral("Suspendendo Projeto..."));
        {
            // The new situation and its history row are confirmed together, so neither is stored
            // without the other.
            Transacao t(dm);
            SuspenderProjeto(dm, aplicativo, projeto);
            RegistrarAlteracao(dm, quem, alteracaoSituacao(aplicativo, projeto, OperacoesHistorico::Suspensao,
                                                           p.situacao, Codigos::Suspenso));
            t.confirmar();
        }
        // Set after the confirmation, so that a failed operation, which leaves by exception, does
        // not change the situation held in memory.
        uGlobal.SituacaoAtual = Codigos::Suspenso;
        registrar(registro, QStringLiteral("Projeto suspenso!"));
        break;
    case OperacaoCiclo::Reativar:
        registrar(registro, QStringLiteral("Reativando Projeto..."));
        {
            Transacao t(dm);
            ReativarProjeto(dm, aplicativo, projeto);
            RegistrarAlteracao(dm, quem, alteracaoSituacao(aplicativo, projeto, OperacoesHistorico::Reativacao,
                                                           p.situacao, Codigos::Ativo));
            t.confirmar();
        }
        uGlobal.SituacaoAtual = Codigos::Ativo;
        registrar(registro, QStringLiteral("Projeto reativado!"));
        break;
    case OperacaoCiclo::Finalizar: {
        // For other categories finalizing does nothing: no write, no progress line and no saving
        // of the settings.
        if (categoria != Codigos::Desenvolvimento && categoria != Codigos::Melhoria)
            return;
        // The outermost transaction of the finalization. Those opened by the called procedures
        // nest in it, so an exception from here on also undoes what they had confirmed.
        Transacao t(dm);
        if (categoria == Codigos::Desenvolvimento)
            finalizarDesenvolvimento(dm, aplicativo, projeto, registro, quem);
        else
            finalizarMelhoria(dm, aplicativo, projeto, registro, quem);
        RegistrarAlteracao(dm, quem, alteracaoSituacao(aplicativo, projeto, OperacoesHistorico::Finalizacao,
                                                       p.situacao, Codigos::Finalizado));
        t.confirmar();
        registrar(registro, QStringLiteral("Projeto finalizado!"));
        uGlobal.SituacaoAtual = Codigos::Finalizado;
        break;
    }
    }
    // Reached after a completed operation; refusals, failures and the early return above leave the
    // settings file untouched.
    GravarConfiguracao();
}
