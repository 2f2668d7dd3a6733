/*
 * Builds a fixed list of dataset definitions and finds one by name, ignoring case. Each definition
 * pairs a select text with update statements derived from one table: the whole table for simple
 * sets, the first table of the list for joins. montar then narrows the updatable columns of two
 * sets before adding them. The list is built on first use and shared by every caller afterwards.
 */
#include "ConjuntosCompartilhados.h"

namespace {

DefinicaoConjunto todaTabela(const char* nome, const char* tabela)
{
    const QString t = QString::fromLatin1(tabela);
    return {QString::fromLatin1(nome), QStringLiteral(" select * from %1 ").arg(t), {t}, AtualizacaoTabela::DaTabela(t)};
}

// A dataset over a join that writes only the columns of its first table.
DefinicaoConjunto juncao(const char* nome, const char* selecao, QStringList tabelas)
{
    // The order of tabelas matters: the first entry is the table written to, so the list must not
    // be empty.
    return {QString::fromLatin1(nome), QString::fromLatin1(selecao), tabelas, AtualizacaoTabela::DaTabela(tabelas.first())};
}

QList<DefinicaoConjunto> montar()
{
    QList<DefinicaoConjunto> d;
    d << todaTabela("qryAplicativo", "APLICATI") << todaTabela("qryProjeto", "PROJETO")
      << todaTabela("qryFunTDd", "FUN_TD_D") << todaTabela("qryFunTDm", "FUN_TD_M")
      << todaTabela("qryFunTTd", "FUN_TT_D") << todaTabela("qryFunTTm", "FUN_TT_M")
      << todaTabela("qryAmbiente", "AMBIENTE") << todaTabela("qryRecurso", "RECURSO");
    // PROJETO supplies no column, yet its inner join leaves out EQUIPE rows that have no matching
    // project.
    d << juncao("qryEquipe",
                " select E.CO_APLICATIVO, E.CO_PROJETO, E.CO_RECURSO, E.QT_RECURSO, R.DESCRICAO from EQUIPE E "
                "inner join PROJETO P on P.CO_APLICATIVO = E.CO_APLICATIVO and P.CO_PROJETO = E.CO_PROJETO "
                "inner join RECURSO R on R.CO_RECURSO = E.CO_RECURSO ",
                {QStringLiteral("EQUIPE"), QStringLiteral("RECURSO")});
    // Nothing here links a, b and c, so the conditions must come from a where part added to this
    // text. Without one the query returns every combination: 10, 5 and 4 rows give 200.
    d << juncao("qryEstrTTd",
                " select a.ID_FTT, a.CO_APLICATIVO, a.ID_FTD, a.OPERACAO, b.CO_PROJETO, b.FUNCAO as FUNCAO_T, "
                "b.DESCRICAO as DESCRICAO_T, c.FUNCAO as FUNCAO_D, c.DESCRICAO as DESCRICAO_D "
                "from ESTR_TT_D a, FUN_TT_D b, FUN_TD_D c ",
                {QStringLiteral("ESTR_TT_D"), QStringLiteral("FUN_TT_D")});
    d << juncao("qryEstrTTm",
                " select a.ID_FTT, a.CO_APLICATIVO, a.CO_PROJETO, a.ID_FTD, a.OPERACAO, b.CO_PROJETO_D, "
                "b.FUNCAO as FUNCAO_T, b.DESCRICAO as DESCRICAO_T, b.MELHORIA as MELHORIA_T, c.FUNCAO as FUNCAO_D, "
                "c.DESCRICAO as DESCRICAO_D, c.MELHORIA as MELHORIA_D from ESTR_TT_M a, FUN_TT_M b, FUN_TD_M c ",
                {QStringLiteral("ESTR_TT_M"), QStringLiteral("FUN_TT_M")});
    DefinicaoConjunto usuario = todaTabela("qryUsuario", "USUARIO");
    // An update leaves the user code as stored; only the list of updated columns changes, not the
    // one used for inserts.
    usuario.atualizacao.colunasAlteradas.removeAll(QStringLiteral("CO_USUARIO"));
    d << usuario;
    DefinicaoConjunto grupo = juncao(
        "qryGrupo",
        " select g.CO_APLICATIVO, g.CO_PROJETO, g.CO_USUARIO, g.PAPEL, u.NO_USUARIO from GRUPO g "
        "inner join USUARIO u on u.CO_USUARIO = g.CO_USUARIO "
        "inner join PROJETO p on p.CO_APLICATIVO = g.CO_APLICATIVO and p.CO_PROJETO = g.CO_PROJETO ",
        {QStringLiteral("GRUPO"), QStringLiteral("USUARIO")});
    // PAPEL is the only column an update writes, so the codes that tie a user to a project stay
    // fixed once inserted.
    grupo.atualizacao.colunasAlteradas = {QStringLiteral("PAPEL")};
    d << grupo;
    d << todaTabela("qryFase", "FASE") << todaTabela("qryParametros", "PARMS_N");
    d << juncao("qryItemN",
                " select A.ID_PARAMETRO, A.CO_APLICATIVO, A.CO_PROJETO, A.QT_ITENS, A.PONTOS_FUNCAO, B.TITULO, "
                "B.DESCRICAO, B.BASE_CALCULO, B.QT_PONTOS_FUNCAO from ITENS_N A "
                "inner join PARMS_N B on B.ID_PARAMETRO = A.ID_PARAMETRO ",
                {QStringLiteral("ITENS_N"), QStringLiteral("PARMS_N")});
    return d;
}

} // namespace

const QList<DefinicaoConjunto>& ConjuntosCompartilhados()
{
    // Built once and not changed afterwards, so the pointers that ConjuntoCompartilhado returns
    // into it stay valid while the program runs.
    static const QList<DefinicaoConjunto> lista = montar();
    return lista;
}

const DefinicaoConjunto* ConjuntoCompartilhado(const QString& nome)
{
    for (const DefinicaoConjunto& d : ConjuntosCompartilhados())
        if (d.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}
