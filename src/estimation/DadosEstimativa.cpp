/*
 * Reads the size, environment, team and non-measurable points that the cost model takes as input,
 * and maintains the team allocation. CalcularTamanho leaves the counting to the counting rules and
 * chooses which of their results become U and S; the other functions are short queries on the
 * connection module they receive. No state is kept between calls. EstimarProjeto calls the reading
 * functions inside a transaction it rolls back, whereas AlocarRecurso confirms its own.
 */
#include "DadosEstimativa.h"

#include "ContagensPrevias.h"
#include "ModuloDados.h"
#include "RegrasContagem.h"
#include "TotaisProjeto.h"
#include "Utilitarios.h"

#include <QSqlQuery>

TamanhoProjeto CalcularTamanho(TfdmApf& dm, const QString& aplicativo, const QString& projeto, bool melhoria,
                               ModoTamanho modo, bool comFator)
{
    TamanhoProjeto t;
    // This step fills in just the printed factor. When the points cannot be read the text stays
    // empty, which EntradasEstimativa shows as "não calculado".
    if (melhoria) {
        PontosMelhoria m;
        if (LerPontosMelhoria(dm, aplicativo, projeto, m))
            t.fatorAjuste = QStringLiteral("antes %1, depois %2")
                                .arg(FormatarNumero(m.fatorAntes, 2), FormatarNumero(m.fatorDepois, 2));
    } else {
        PontosDesenvolvimento d;
        if (LerPontosDesenvolvimento(dm, aplicativo, projeto, d))
            t.fatorAjuste = FormatarNumero(d.fatorAjuste, 2);
    }
    // An enhancement takes this branch whatever modo says, as the indicative and estimated counts
    // serve development alone.
    if (melhoria || modo == ModoTamanho::Detalhada) {
        const auto contagem = melhoria ? ContagemMelhoria : ContagemDesenvolvimento;
        t.naoAjustado = contagem(dm, aplicativo, projeto, false);
        // The last argument asks for the adjusted count. Without the factor, S is simply U and no
        // second count is made.
        t.usado = comFator ? contagem(dm, aplicativo, projeto, true) : t.naoAjustado;
    } else {
        ContagemPrevia previa;
        if (modo == ModoTamanho::Indicativa)
            CalcularContagemIndicativa(dm, aplicativo, projeto, previa);
        else
            CalcularContagemEstimada(dm, aplicativo, projeto, previa);
        t.naoAjustado = previa.naoAjustados;
        t.usado = comFator ? previa.ajustados : previa.naoAjustados;
        // Replaces the text set above, so that the printed factor is the one belonging to this
        // preliminary count.
        t.fatorAjuste = FormatarNumero(previa.pontos.fatorAjuste, 2);
    }
    // Text and class follow S, not U, so turning the factor on or off can move a project to
    // another class.
    t.texto = TextoTamanho(t.usado);
    t.classe = ClasseTamanho(t.usado);
    return t;
}

std::optional<AmbienteEscolhido> LerAmbiente(TfdmApf& dm, int codigo)
{
    auto q = dm.AbrirConsulta(
        QStringLiteral("SELECT DESCRICAO, ESFORCO, PRODUTIVIDADE, SLOC FROM AMBIENTE WHERE CO_AMBIENTE = ?"), {codigo});
    if (!q->next())
        return std::nullopt;
    AmbienteEscolhido a;
    // Code 0 is how the rest of the estimate recognises that no environment was chosen, so the
    // code must be filled in along with the values.
    a.codigo = codigo;
    a.descricao = q->value(0).toString();
    a.esforco = q->value(1).toDouble();
    a.produtividade = q->value(2).toDouble();
    a.linhas = q->value(3).toDouble();
    return a;
}

QList<MembroEquipe> LerEquipeProjeto(TfdmApf& dm, const QString& aplicativo, const QString& projeto)
{
    // The inner join leaves out a team row whose resource code has no match in RECURSO.
    auto q = dm.AbrirConsulta(QStringLiteral("SELECT E.CO_RECURSO, E.QT_RECURSO, R.DESCRICAO, R.CARGA_HORARIA, "
                                             "R.CUSTO_HORA FROM EQUIPE E INNER JOIN RECURSO R ON R.CO_RECURSO = "
                                             "E.CO_RECURSO WHERE E.CO_APLICATIVO = ? AND E.CO_PROJETO = ? "
                                             "ORDER BY E.CO_RECURSO"),
                              {aplicativo, projeto});
    QList<MembroEquipe> equipe;
    while (q->next())
        equipe << MembroEquipe{q->value(0).toInt(), q->value(1).toInt(), q->value(2).toString(),
                               q->value(3).toDouble(), q->value(4).toDouble()};
    return equipe;
}

double PontosNaoMensuraveis(TfdmApf& dm, const QString& aplicativo, const QString& projeto)
{
    auto q = dm.AbrirConsulta(
        QStringLiteral("SELECT SUM(PONTOS_FUNCAO) FROM ITENS_N WHERE CO_APLICATIVO = ? AND CO_PROJETO = ?"),
        {aplicativo, projeto});
    return q->next() ? q->value(0).toDouble() : 0;
}

QString SugestaoRedutor(TfdmApf& dm, const QString& aplicativo, const QString& projeto)
{
    return FormatarNumero(FatorPesoMelhoria(dm, aplicativo, projeto), 2);
}

bool RecursoExiste(TfdmApf& dm, int recurso)
{
    QString descricao;
    return dm.ConsultarValor(QStringLiteral("SELECT CO_RECURSO FROM RECURSO WHERE CO_RECURSO = ?"), descricao,
                             {recurso}) &&
           !descricao.isEmpty();
}

void AlocarRecurso(TfdmApf& dm, const QString& aplicativo, const QString& projeto, int recurso, int quantidade)
{
    // Keeps the update and the possible insert together: if either throws, the transaction is left
    // unconfirmed.
    Transacao t(dm);
    const int alterados = dm.ExecutarAlteracao(QStringLiteral("UPDATE EQUIPE SET QT_RECURSO = ? WHERE CO_APLICATIVO = ? "
                                                              "AND CO_PROJETO = ? AND CO_RECURSO = ?"),
                                               {quantidade, aplicativo, projeto, recurso});
    // No row changed means the resource is not in the team yet. The quantity replaces the old one
    // and is not added to it: allocating 3 where 2 are stored leaves 3, not 5.
    if (alterados == 0)
        dm.ExecutarComando(QStringLiteral("INSERT INTO EQUIPE (CO_APLICATIVO, CO_PROJETO, CO_RECURSO, QT_RECURSO) "
                                          "VALUES (?, ?, ?, ?)"),
                           {aplicativo, projeto, recurso, quantidade});
    t.confirmar();
}

void RemoverRecurso(TfdmApf& dm, const QString& aplicativo, const QString& projeto, int recurso)
{
    // Removing a resource that is not in the team matches no row and changes nothing.
    dm.ExecutarComando(
        QStringLiteral("DELETE FROM EQUIPE WHERE CO_APLICATIVO = ? AND CO_PROJETO = ? AND CO_RECURSO = ?"),
        {aplicativo, projeto, recurso});
}
