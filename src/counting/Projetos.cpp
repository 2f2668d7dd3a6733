/*
 * Reads, saves and deletes applications and projects, and keeps the global context of the current
 * project in step with them. A save normalizes the codes, checks the fields and the category
 * rules, and writes inside a transaction; a new project also gets its totals, characteristics and,
 * for an enhancement, copies of the baseline functions. The category check looks up the
 * application's development project and leaves it in uGlobal, where the next step of the creation
 * takes it from. Saves and deletions touch the current context only after their transaction is
 * confirmed.
 */
#include "Projetos.h"

#include "AuxiliaresBanco.h"
#include "ErroContagem.h"
#include "Global.h"
#include "ItensInfluencia.h"
#include "CicloVida.h"
#include "Dialeto.h"
#include "ModuloDados.h"
#include "RegrasContagem.h"
#include "TotaisProjeto.h"

using namespace contagem;

namespace {

const QString MensagemCampoVazio = QStringLiteral("O campo \"%1\" deve conter valor!");

// Text made only of blanks counts as empty. The exception stops the save at the first empty field,
// so the order of the calls decides which message the user sees.
void exigirPreenchido(const QString& valor, const char* coluna)
{
    if (valor.trimmed().isEmpty())
        throw ErroContagem(MensagemCampoVazio.arg(QLatin1String(coluna)));
}

// " abc " becomes "ABC". Saves pass their codes through here before any lookup, so codes typed in
// different case do not become separate records.
QString codigoDigitado(const QString& texto) { return texto.trimmed().toUpper(); }

bool aplicacaoExiste(TfdmApf& dm, const QString& aplicativo)
{
    QString achado;
    return dm.ConsultarValor(QStringLiteral("SELECT CO_APLICATIVO FROM APLICATI WHERE CO_APLICATIVO = ?"), achado,
                             {aplicativo});
}

// The values go without column names, so their order has to be that of the table. A project not
// yet finalized stores a null date.
void inserirProjeto(TfdmApf& dm, const Projeto& p)
{
    dm.InserirLinha(QStringLiteral("PROJETO"), {p.aplicativo, p.projeto, p.titulo, p.categoria, p.criacao,
                                                p.finalizacao.isValid() ? QVariant(p.finalizacao) : QVariant(),
                                                nuloSeVazio(p.situacao)});
}

// The checks of a project save that need no other row.
void validarProjeto(const Projeto& p)
{
    exigirPreenchido(p.aplicativo, "CO_APLICATIVO");
    exigirPreenchido(p.projeto, "CO_PROJETO");
    exigirPreenchido(p.titulo, "TITULO");
    exigirPreenchido(p.categoria, "CATEGORIA");
    if (p.categoria != Codigos::Desenvolvimento && p.categoria != Codigos::Melhoria)
        throw ErroContagem(QStringLiteral("Valor inválido para o campo!"));
}

// Sets the dates and the situation itself, whatever the caller passed: a new project starts active
// and without a finalization date.
void incluirProjeto(TfdmApf& dm, Projeto& p, const Pessoa& quem)
{
    p.criacao = QDate::currentDate();
    p.finalizacao = QDate();
    p.situacao = Codigos::Ativo;
    if (!aplicacaoExiste(dm, p.aplicativo))
        throw ErroContagem(QStringLiteral("Aplicação não registrada!"));
    Projeto existente;
    if (LerProjeto(dm, p.aplicativo, p.projeto, existente))
        throw ErroContagem(QStringLiteral("Projeto já registrado!"));
    // Must come before the next line: it also stores the development project's code in
    // uGlobal.ProjetoBaseAtual, which is then passed on as the base to copy from. In the other
    // order, the base of a previously used application could be taken.
    VerificarRegrasCategoria(dm, p.aplicativo, p.categoria);
    CriarLinhasProjeto(dm, p.aplicativo, p.projeto, p.categoria, uGlobal.ProjetoBaseAtual, quem);
    inserirProjeto(dm, p);
}

// Only the title is the caller's: situation and dates belong to the life cycle, which may have moved them since
// the caller read the row.
void alterarProjeto(TfdmApf& dm, Projeto& p, const std::optional<QString>& tituloLido)
{
    // Raises an error when the project is not stored, so an alteration never creates one.
    Projeto existente = ProjetoGravado(dm, p.aplicativo, p.projeto);
    // The totals and characteristics rows of a project belong to its category: changing it would orphan them.
    if (existente.categoria != p.categoria)
        throw ErroContagem(QStringLiteral("A categoria de um projeto registrado não pode ser alterada!"));
    // With the title the caller had read, the update also demands that the stored title is still
    // that one, so a change made meanwhile by someone else matches no row. Without it, the last
    // save wins.
    if (tituloLido)
        dm.ExecutarConferido(QStringLiteral("UPDATE PROJETO SET TITULO = ? WHERE CO_APLICATIVO = ? AND CO_PROJETO = ? AND ")
                                 + CondicaoIgualLido(QStringLiteral("TITULO"), true, dm.tipoBase()),
                             {p.titulo, p.aplicativo, p.projeto, nuloSeVazio(*tituloLido)});
    else
        dm.ExecutarComando(QStringLiteral("UPDATE PROJETO SET TITULO = ? WHERE CO_APLICATIVO = ? AND CO_PROJETO = ?"),
                           {p.titulo, p.aplicativo, p.projeto});
    // Hands back the stored row with the new title, so the caller receives the situation and dates
    // as they are in the database and not those it sent.
    existente.titulo = p.titulo;
    p = existente;
}

// Table and condition become part of the SQL text and come from fixed strings in the callers;
// codes belong in the bound values, in the order of the question marks.
void eliminarLinhas(TfdmApf& dm, const QString& tabela, const QString& condicao, const QVariantList& valores)
{
    dm.ExecutarComando(QStringLiteral("DELETE FROM %1 WHERE %2").arg(tabela, condicao), valores);
}

} // namespace

// Returns false and leaves the output untouched when there is no such application. The code is
// compared as given, without the normalization a save applies.
bool LerAplicacao(TfdmApf& dm, const QString& aplicativo, Aplicacao& saida)
{
    auto q = dm.AbrirConsulta(QStringLiteral("SELECT CO_APLICATIVO, NO_APLICATIVO, NO_USUARIO, TELEFONES, E_MAIL, "
                                             "DT_REGISTRO FROM APLICATI WHERE CO_APLICATIVO = ?"),
                              {aplicativo});
    if (!q->next())
        return false;
    // Filled by position: the order of the selected columns must follow that of the structure's
    // fields.
    saida = {texto(*q, 0), texto(*q, 1), texto(*q, 2), texto(*q, 3), texto(*q, 4), LerDataColuna(q->value(5))};
    return true;
}

bool LerProjeto(TfdmApf& dm, const QString& aplicativo, const QString& projeto, Projeto& saida)
{
    auto q = dm.AbrirConsulta(QStringLiteral("SELECT CO_APLICATIVO, CO_PROJETO, TITULO, CATEGORIA, DT_CRIACAO, "
                                             "DT_FINALIZACAO, SITUACAO FROM PROJETO "
                                             "WHERE CO_APLICATIVO = ? AND CO_PROJETO = ?"),
                              {aplicativo, projeto});
    if (!q->next())
        return false;
    saida = {texto(*q, 0), texto(*q, 1), texto(*q, 2), texto(*q, 3),
             LerDataColuna(q->value(4)), LerDataColuna(q->value(5)), texto(*q, 6)};
    return true;
}

// Empty text stands both for a project that does not exist and for one stored without a situation;
// callers that must tell them apart need LerProjeto.
QString SituacaoProjeto(TfdmApf& dm, const QString& aplicativo, const QString& projeto)
{
    Projeto p;
    return LerProjeto(dm, aplicativo, projeto, p) ? p.situacao : QString();
}

// For callers that cannot go on without the project: absence becomes an error here instead of a
// false they would have to test.
Projeto ProjetoGravado(TfdmApf& dm, const QString& aplicativo, const QString& projeto)
{
    Projeto p;
    if (!LerProjeto(dm, aplicativo, projeto, p))
        throw ErroContagem(QStringLiteral("Projeto não registrado!"));
    return p;
}

// Sets the current project and its situation together. When nothing is found both are emptied, so
// no earlier project remains as current; the current application and category are left alone.
bool LocalizarProjeto(TfdmApf& dm, const QString& aplicativo, const QString& projeto)
{
    Projeto p;
    const bool achado = LerProjeto(dm, aplicativo, projeto, p);
    uGlobal.ProjetoAtual = achado ? p.projeto : QString();
    uGlobal.SituacaoAtual = achado ? p.situacao : QString();
    return achado;
}

// Should several rows match, the lowest project code is taken, so the choice is stable. A failed
// search empties both base fields, which RecusaCategoria reads as "no development project".
bool LocalizarProjetoDesenvolvimento(TfdmApf& dm, const QString& aplicativo)
{
    auto q = dm.AbrirConsulta(QStringLiteral("SELECT CO_PROJETO, SITUACAO FROM PROJETO "
                                             "WHERE CO_APLICATIVO = ? AND CATEGORIA = ? ORDER BY CO_PROJETO"),
                              {aplicativo, Codigos::Desenvolvimento});
    const bool achado = q->next();
    uGlobal.ProjetoBaseAtual = achado ? texto(*q, 0) : QString();
    uGlobal.SituacaoBaseAtual = achado ? texto(*q, 1) : QString();
    return achado;
}

// Decides from its arguments alone, without database or global state. An enhancement needs a
// finalized development project, and development needs that none exists yet; an empty answer means
// the category is accepted.
QString RecusaCategoria(const QString& categoria, const QString& projetoBase, const QString& situacaoBase)
{
    if (categoria == Codigos::Melhoria) {
        if (projetoBase.isEmpty())
            return QStringLiteral("Não existe projeto de desenvolvimento para a aplicação!");
        // Tested before the general case below, since a suspended project is not finalized either
        // and would otherwise get the less exact message.
        if (situacaoBase == Codigos::Suspenso)
            return QStringLiteral("O projeto está suspenso!");
        if (situacaoBase != Codigos::Finalizado)
            return QStringLiteral("O projeto de desenvolvimento ainda não foi finalizado!");
    } else if (categoria == Codigos::Desenvolvimento && !projetoBase.isEmpty()) {
        return QStringLiteral("Já existe um projeto de desenvolvimento para a aplicação: ") + projetoBase;
    }
    return QString();
}

void VerificarRegrasCategoria(TfdmApf& dm, const QString& aplicativo, const QString& categoria)
{
    LocalizarProjetoDesenvolvimento(dm, aplicativo);
    const QString recusa = RecusaCategoria(categoria, uGlobal.ProjetoBaseAtual, uGlobal.SituacaoBaseAtual);
    if (!recusa.isEmpty())
        throw ErroContagem(recusa);
}

// Creates the rows a project needs beside its own. All steps share one transaction, so a project
// cannot end up with its totals but without its functions or characteristics.
void CriarLinhasProjeto(TfdmApf& dm, const QString& aplicativo, const QString& projeto, const QString& categoria,
                        const QString& projetoBase, const Pessoa& quem)
{
    Transacao t(dm);
    // An enhancement starts as a copy of the base project's functions and characteristics, while
    // development has nothing to copy and gets its own starting rows. Any category other than
    // development takes the first way.
    if (categoria != Codigos::Desenvolvimento) {
        GarantirPontosMelhoria(dm, aplicativo, projeto, projetoBase);
        CopiarFuncoesBase(dm, aplicativo, projeto, projetoBase, quem);
        CopiarItensInfluencia(dm, aplicativo, projeto, projetoBase);
    } else {
        GarantirPontosDesenvolvimento(dm, aplicativo, projeto);
        GarantirItensInfluencia(dm, aplicativo, projeto);
    }
    t.confirmar();
}

// Changes the caller's structure before checking it: the code is normalized and the registration
// date becomes today, even if a check then raises an error. An update renews that date too.
void SalvarAplicacao(TfdmApf& dm, Aplicacao& a, bool inclusao)
{
    a.codigo = codigoDigitado(a.codigo);
    a.registro = QDate::currentDate();
    exigirPreenchido(a.codigo, "CO_APLICATIVO");
    exigirPreenchido(a.nome, "NO_APLICATIVO");
    exigirPreenchido(a.usuario, "NO_USUARIO");
    // Shared by both statements, leaving out the code: the insert needs it first, as the first
    // column, and the update needs it last, for the WHERE clause.
    const QVariantList valores{a.nome, a.usuario, nuloSeVazio(a.telefones), nuloSeVazio(a.email), a.registro};
    if (inclusao) {
        dm.InserirLinha(QStringLiteral("APLICATI"), QVariantList{a.codigo} + valores);
        return;
    }
    dm.ExecutarComando(QStringLiteral("UPDATE APLICATI SET NO_APLICATIVO = ?, NO_USUARIO = ?, TELEFONES = ?, "
                                      "E_MAIL = ?, DT_REGISTRO = ? WHERE CO_APLICATIVO = ?"),
                       valores + QVariantList{a.codigo});
}

void SalvarProjeto(TfdmApf& dm, Projeto& p, bool inclusao, const std::optional<QString>& tituloLido,
                   const Pessoa& quem)
{
    // Works on a copy, so that a failed check or write leaves the caller's project as it was.
    Projeto gravado = p;
    gravado.aplicativo = codigoDigitado(gravado.aplicativo);
    gravado.projeto = codigoDigitado(gravado.projeto);
    validarProjeto(gravado);
    {
        Transacao t(dm);
        if (inclusao)
            incluirProjeto(dm, gravado, quem);
        else
            alterarProjeto(dm, gravado, tituloLido);
        t.confirmar();
    }
    // Reached only after the transaction is confirmed, so neither the caller nor the global
    // context takes on a project that was not stored.
    p = gravado;
    EstadoGlobal& g = uGlobal;
    g.AplicacaoAtual = p.aplicativo;
    g.ProjetoAtual = p.projeto;
    g.CategoriaAtual = p.categoria;
    g.SituacaoAtual = p.situacao;
    GravarConfiguracao();
    g.EstadoSeguranca = Seguranca::SemAcesso;
}

// The tables emptied for an application, each by its CO_APLICATIVO column; a table added here
// needs that column. APLICATI is not among them, so the application's own row survives.
const QStringList& TabelasDadosAplicacao()
{
    static const QStringList t{QStringLiteral("PROJETO"),  QStringLiteral("FUN_TD_D"), QStringLiteral("FUN_TD_M"),
                               QStringLiteral("FUN_TT_D"), QStringLiteral("FUN_TT_M"), QStringLiteral("ITEM_INF"),
                               QStringLiteral("PONTOS_D"), QStringLiteral("PONTOS_M"), QStringLiteral("ESTR_TT_D"),
                               QStringLiteral("ESTR_TT_M")};
    return t;
}

// With limparContexto false the current context is kept, which a caller with its own surrounding
// transaction needs until that one is confirmed.
void EliminarDadosAplicacao(TfdmApf& dm, const QString& aplicativo, bool limparContexto)
{
    {
        Transacao t(dm);
        for (const QString& tabela : TabelasDadosAplicacao())
            eliminarLinhas(dm, tabela, QStringLiteral("CO_APLICATIVO = ?"), {aplicativo});
        t.confirmar();
    }
    if (limparContexto)
        LimparContextoProjeto();
}

// Removes what hangs on a project but keeps its PROJETO row; ExcluirProjeto deletes that
// afterwards.
void EliminarDadosProjeto(TfdmApf& dm, const QString& aplicativo, const QString& projeto, bool limparContexto)
{
    {
        Transacao t(dm);
        Projeto p;
        // A project that is not found counts as not being development, so the links of the
        // application's baseline are then left in place.
        const bool desenvolvimento =
            LerProjeto(dm, aplicativo, projeto, p) && p.categoria == Codigos::Desenvolvimento;
        const QString doProjeto = QStringLiteral("CO_APLICATIVO = ? AND CO_PROJETO = ?");
        for (const char* tabela : {"FUN_TD_D", "FUN_TD_M", "FUN_TT_D", "FUN_TT_M", "ITEM_INF", "PONTOS_D", "PONTOS_M"})
            eliminarLinhas(dm, QLatin1String(tabela), doProjeto, {aplicativo, projeto});
        // The development links have no project column: they belong to the application's baseline.
        if (desenvolvimento)
            eliminarLinhas(dm, QStringLiteral("ESTR_TT_D"), QStringLiteral("CO_APLICATIVO = ?"), {aplicativo});
        eliminarLinhas(dm, QStringLiteral("ESTR_TT_M"), doProjeto, {aplicativo, projeto});
        t.confirmar();
    }
    if (limparContexto)
        LimparContextoProjeto();
}

// The data and the application's row go in one transaction. The inner call is told not to clear
// the context, because the outer transaction could still fail after it.
void ExcluirAplicacao(TfdmApf& dm, const QString& aplicativo)
{
    Transacao t(dm);
    EliminarDadosAplicacao(dm, aplicativo, false);
    eliminarLinhas(dm, QStringLiteral("APLICATI"), QStringLiteral("CO_APLICATIVO = ?"), {aplicativo});
    t.confirmar();
    LimparContextoProjeto();
}

void ExcluirProjeto(TfdmApf& dm, const QString& aplicativo, const QString& projeto)
{
    Transacao t(dm);
    EliminarDadosProjeto(dm, aplicativo, projeto, false);
    // Has to follow the deletion of the data, which reads this row to learn the category and
    // decide about the development links.
    eliminarLinhas(dm, QStringLiteral("PROJETO"), QStringLiteral("CO_APLICATIVO = ? AND CO_PROJETO = ?"),
                   {aplicativo, projeto});
    t.confirmar();
    LimparContextoProjeto();
}

// Empties the current application, project, category and situation and saves the configuration.
// The base project's fields are not touched; LocalizarProjetoDesenvolvimento sets them anew.
void LimparContextoProjeto()
{
    EstadoGlobal& g = uGlobal;
    g.AplicacaoAtual.clear();
    g.ProjetoAtual.clear();
    g.CategoriaAtual.clear();
    g.SituacaoAtual.clear();
    GravarConfiguracao();
}

QString TituloContextoProjeto()
{
    const EstadoGlobal& g = uGlobal;
    // One call with three arguments replaces the markers in a single pass, so a code that itself
    // contains "%2" is not replaced again. With an empty context the brackets hold only the two
    // slashes.
    return QStringLiteral("Análise de Pontos de Função- [%1/%2/%3]").arg(g.AplicacaoAtual, g.ProjetoAtual, g.CategoriaAtual);
}
