/*
 * Reads the counting tables in a few grouped queries, joins the rows in memory by application and
 * project, and derives each application's size, workload, history and hours per point. The caller
 * may first collect recorded hours and change dates with LerEntradasPortfolio and hand them to
 * CalcularPortfolio, which works without them too. The calculation starts from the baseline as it
 * stands and undoes the finalized enhancements one by one, latest first, to find the earlier
 * sizes. The result is plain data: the JSON and table functions at the end only format it and
 * touch no database.
 */
#include "Portfolio.h"

#include "Historico.h"

#include "AuxiliaresBanco.h"
#include "ModuloDados.h"
#include "RegrasContagem.h"
#include "Utilitarios.h"

#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>
#include <utility>

using namespace contagem;

// Adds kind by kind, so the same operator serves the totals per application, per year and for the
// whole portfolio. It returns the left side, as a compound assignment is expected to.
TrabalhoMelhoria& TrabalhoMelhoria::operator+=(const TrabalhoMelhoria& o)
{
    incluidos += o.incluidos;
    alterados += o.alterados;
    excluidos += o.excluidos;
    convertidos += o.convertidos;
    return *this;
}

namespace {

using Chave = QPair<QString, QString>;

// One project row, completed by later reads: the points per kind of change come from the function
// tables and the two factors from PONTOS_M. Until those reads find something, the numbers stay
// zero.
struct ProjetoLido {
    QString aplicativo, projeto, categoria, situacao;
    QDate criacao, finalizacao;
    TrabalhoMelhoria trabalho;
    double fatorDepois = 0, fatorAntes = 0;
    // Tells a project without a PONTOS_M row from one whose stored factor is 0; the size history
    // falls back to the application's factor only in the first case.
    bool temPontosM = false;
};

// Adds instead of assigning because a project can have one sum from the data functions and another
// from the transactional ones for the same kind. A kind outside the four codes adds nothing.
void somarTipo(TrabalhoMelhoria& t, const QString& melhoria, double pontos)
{
    if (melhoria == Codigos::Inclusao)
        t.incluidos += pontos;
    else if (melhoria == Codigos::Alteracao)
        t.alterados += pontos;
    else if (melhoria == Codigos::Exclusao)
        t.excluidos += pontos;
    else if (melhoria == Codigos::Conversao)
        t.convertidos += pontos;
}

// The later of two dates, where an invalid date counts as unknown and loses to a valid one. The
// result is invalid only when both are, so calls can be chained over dates that may be missing.
QDate maisRecente(const QDate& a, const QDate& b)
{
    if (!a.isValid())
        return b;
    return b.isValid() && b > a ? b : a;
}

// The adjusted points of an enhancement: changes of the baseline at the factor after it, exclusions at the one
// before.
double ajustadosMelhoria(const ProjetoLido& p)
{
    // With 10 points included, 5 changed and 2 converted at a factor after of 1.10, and 4 excluded
    // at a factor before of 1.00, the result is 17 × 1.10 + 4 × 1.00 = 22.70.
    const TrabalhoMelhoria& t = p.trabalho;
    return (t.incluidos + t.alterados + t.convertidos) * p.fatorDepois + t.excluidos * p.fatorAntes;
}

// Shared by the table cells, so that points and hours per point are shown alike; blanks around the
// formatted number are cut off.
QString decimais(double v) { return FormatarExibicao(QStringLiteral("%.2n"), v).trimmed(); }

// What each enhancement's changes (kind "ALTERAÇÃO") do to the points of the baseline functions they change, by
// (application, enhancement): the changed row now against the baseline copy the history kept when the enhancement
// was created (an enhancement older than the history moves nothing by them).
QHash<QPair<QString, QString>, double> AlteracoesNaBase(TfdmApf& dm)
{
    // Both function tables add to the same entry, so an enhancement that changed data and
    // transactional functions gets one net figure. An enhancement without copies has no entry, and
    // looking it up later gives 0.
    QHash<QPair<QString, QString>, double> delta;
    for (const auto& [tabela, id] : {std::pair{QStringLiteral("FUN_TD_M"), QStringLiteral("ID_FTD")},
                                     std::pair{QStringLiteral("FUN_TT_M"), QStringLiteral("ID_FTT")}}) {
        // Table and column names cannot be bound as parameters, so they are placed in the text
        // from the fixed pairs above, while the values are bound. The function's id is cast to
        // text to be compared with the history's ITEM column.
        auto q = dm.AbrirConsulta(
            QStringLiteral("SELECT F.CO_APLICATIVO, F.CO_PROJETO, F.PONTOS_FUNCAO, H.DEPOIS FROM %1 F JOIN HISTORICO H "
                           "ON H.CO_APLICATIVO = F.CO_APLICATIVO AND H.CO_PROJETO = F.CO_PROJETO AND H.TABELA = ? "
                           "AND H.ITEM = CAST(F.%2 AS VARCHAR(30)) AND H.OPERACAO = ? WHERE F.MELHORIA = ?")
                .arg(tabela, id),
            {tabela, OperacoesHistorico::CopiaBase, Codigos::Alteracao});
        while (q->next()) {
            // The copy is a JSON object of the old row. If the text does not parse or lacks the
            // field, the old points read as 0.
            const double copia = QJsonDocument::fromJson(q->value(3).toString().toUtf8())
                                     .object()
                                     .value(QStringLiteral("PONTOS_FUNCAO"))
                                     .toDouble();
            // A function now at 7 points whose copy had 4 adds +3; one that went from 7 to 4 adds
            // -3. The sum is signed, and the backward walk in CalcularPortfolio subtracts it.
            delta[{q->value(0).toString().trimmed(), q->value(1).toString().trimmed()}] += q->value(2).toDouble() - copia;
        }
    }
    return delta;
}

} // namespace

// Gathers the optional inputs in two reads. Applications and projects without a row simply get no
// entry, which CalcularPortfolio takes as "not known" and not as zero.
EntradasPortfolio LerEntradasPortfolio(TfdmApf& dm)
{
    EntradasPortfolio e;
    // The moment of the latest recorded change of each application.
    auto q = dm.AbrirConsulta(QStringLiteral("SELECT CO_APLICATIVO, MAX(QUANDO) FROM HISTORICO GROUP BY CO_APLICATIVO"));
    while (q->next()) {
        // Only the first ten characters, the day, matter here; the time of the change is dropped.
        // A text that does not begin with a day in this form gives an invalid date and is left
        // out.
        const QDate dia = QDate::fromString(q->value(1).toString().left(10), QStringLiteral("yyyy-MM-dd"));
        if (dia.isValid())
            e.ultimaAlteracao.insert(q->value(0).toString().trimmed(), dia);
    }
    // What the projects really took, where their actuals were recorded.
    auto r = dm.AbrirConsulta(QStringLiteral("SELECT CO_APLICATIVO, CO_PROJETO, NU_HORAS FROM REALIZADO"));
    while (r->next())
        e.horasRealizadas.insert({r->value(0).toString().trimmed(), r->value(1).toString().trimmed()},
                                 r->value(2).toDouble());
    return e;
}

// Does all its database reads first and then computes in one pass over the applications, so the
// number of queries does not grow with them. Rows whose application or project is not in the
// tables read first do not appear in the result.
Portfolio CalcularPortfolio(TfdmApf& dm, const PeriodoPortfolio& periodo, const EntradasPortfolio& entradas)
{
    Portfolio portfolio;
    portfolio.periodo = periodo;
    const QHash<QPair<QString, QString>, double> alteracoesNaBase = AlteracoesNaBase(dm);

    // A sorted map, because the order of its keys becomes the order of the applications in the
    // result.
    QMap<QString, AplicacaoPortfolio> apps;
    {
        auto q = dm.AbrirConsulta(QStringLiteral("SELECT CO_APLICATIVO, NO_APLICATIVO, DT_REGISTRO FROM APLICATI"));
        while (q->next()) {
            AplicacaoPortfolio a;
            a.aplicativo = texto(*q, 0);
            a.nome = texto(*q, 1);
            // The registration date is only the starting value; project dates and the recorded
            // changes can move it later, never earlier.
            a.ultimaAlteracao = q->value(2).toDate();
            a.tamanho = ClasseTamanho(0);
            apps.insert(a.aplicativo, a);
        }
    }

    QHash<Chave, ProjetoLido> projetos;
    {
        auto q = dm.AbrirConsulta(QStringLiteral(
            "SELECT CO_APLICATIVO, CO_PROJETO, CATEGORIA, SITUACAO, DT_CRIACAO, DT_FINALIZACAO FROM PROJETO"));
        while (q->next()) {
            ProjetoLido p;
            p.aplicativo = texto(*q, 0);
            p.projeto = texto(*q, 1);
            p.categoria = texto(*q, 2);
            p.situacao = texto(*q, 3);
            p.criacao = q->value(4).toDate();
            p.finalizacao = q->value(5).toDate();
            projetos.insert({p.aplicativo, p.projeto}, p);
        }
    }

    // The points of every enhancement project per kind of change, data and transactional functions together.
    {
        // UNION ALL is needed: a plain UNION would merge two equal rows, so an enhancement with 12
        // included points in each table would count 12 instead of 24.
        auto q = dm.AbrirConsulta(QStringLiteral(
            "SELECT CO_APLICATIVO, CO_PROJETO, MELHORIA, SUM(PONTOS_FUNCAO) FROM FUN_TD_M "
            "WHERE MELHORIA IS NOT NULL GROUP BY CO_APLICATIVO, CO_PROJETO, MELHORIA "
            "UNION ALL "
            "SELECT CO_APLICATIVO, CO_PROJETO, MELHORIA, SUM(PONTOS_FUNCAO) FROM FUN_TT_M "
            "WHERE MELHORIA IS NOT NULL GROUP BY CO_APLICATIVO, CO_PROJETO, MELHORIA"));
        while (q->next()) {
            auto it = projetos.find({texto(*q, 0), texto(*q, 1)});
            if (it != projetos.end())
                somarTipo(it->trabalho, texto(*q, 2), numero(*q, 3));
        }
    }
    {
        auto q = dm.AbrirConsulta(
            QStringLiteral("SELECT CO_APLICATIVO, CO_PROJETO, FATOR_AJUSTE_M, FATOR_AJUSTE_D FROM PONTOS_M"));
        while (q->next()) {
            auto it = projetos.find({texto(*q, 0), texto(*q, 1)});
            if (it == projetos.end())
                continue;
            // The column ending in M holds the factor after the enhancement, the one ending in D
            // the factor before it. Swapping them would price exclusions at the new factor.
            it->fatorDepois = numero(*q, 2);
            it->fatorAntes = numero(*q, 3);
            it->temPontosM = true;
        }
    }

    // The baseline as it stands: every development function row of the application.
    QHash<QString, double> base;
    {
        // Here too UNION ALL keeps equal sums apart. An application with 120 points of data
        // functions and 80 of transactional ones arrives as two rows and is added up to 200.
        auto q = dm.AbrirConsulta(QStringLiteral(
            "SELECT CO_APLICATIVO, SUM(PONTOS_FUNCAO) FROM FUN_TD_D GROUP BY CO_APLICATIVO "
            "UNION ALL SELECT CO_APLICATIVO, SUM(PONTOS_FUNCAO) FROM FUN_TT_D GROUP BY CO_APLICATIVO"));
        while (q->next())
            base[texto(*q, 0)] += numero(*q, 1);
    }
    QHash<Chave, double> fatorDesenvolvimento;
    {
        auto q = dm.AbrirConsulta(QStringLiteral("SELECT CO_APLICATIVO, CO_PROJETO, FATOR_AJUSTE FROM PONTOS_D"));
        while (q->next())
            fatorDesenvolvimento.insert({texto(*q, 0), texto(*q, 1)}, numero(*q, 2));
    }

    // Projects per application, enhancements in the order of their finalization.
    QHash<QString, QList<const ProjetoLido*>> porAplicacao;
    // The lists hold pointers into the hash, so nothing may be inserted into or removed from it
    // from here on: a rehash would leave them dangling.
    for (const ProjetoLido& p : std::as_const(projetos))
        porAplicacao[p.aplicativo] << &p;

    for (AplicacaoPortfolio& a : apps) {
        QList<const ProjetoLido*> lista = porAplicacao.value(a.aplicativo);
        // The hash gives the projects in no fixed order, so the project code settles equal dates
        // and keeps the result the same from run to run. The backward walk below relies on this
        // order.
        std::sort(lista.begin(), lista.end(), [](const ProjetoLido* x, const ProjetoLido* y) {
            if (x->finalizacao != y->finalizacao)
                return x->finalizacao < y->finalizacao;
            return x->projeto < y->projeto;
        });
        const ProjetoLido* desenvolvimento = nullptr;
        QList<const ProjetoLido*> finalizadas;
        for (const ProjetoLido* p : lista) {
            a.ultimaAlteracao = maisRecente(maisRecente(a.ultimaAlteracao, p->criacao), p->finalizacao);
            if (p->categoria == Codigos::Desenvolvimento) {
                desenvolvimento = p;
                continue;
            }
            // A project of another category has already contributed its dates to the last change,
            // but counts in none of the situations.
            if (p->categoria != Codigos::Melhoria)
                continue;
            if (p->situacao == QLatin1String("A"))
                ++a.melhoriasAtivas;
            else if (p->situacao == QLatin1String("S"))
                ++a.melhoriasSuspensas;
            else if (p->situacao == QLatin1String("F")) {
                // A finalized enhancement without a valid date is still counted, but it has no
                // place in time, so it enters neither the work figures nor the size history.
                ++a.melhoriasFinalizadas;
                if (p->finalizacao.isValid())
                    finalizadas << p;
            }
        }
        if (entradas.ultimaAlteracao.contains(a.aplicativo))
            a.ultimaAlteracao = maisRecente(a.ultimaAlteracao, entradas.ultimaAlteracao.value(a.aplicativo));

        // An application without function rows gets 0 here.
        a.naoAjustados = base.value(a.aplicativo);
        if (desenvolvimento) {
            a.projetoDesenvolvimento = desenvolvimento->projeto;
            a.situacaoDesenvolvimento = desenvolvimento->situacao;
            // Stays 0 when there is no development project or no factor row for it, and the
            // adjusted size is then 0 as well.
            a.fatorAjuste = fatorDesenvolvimento.value({a.aplicativo, desenvolvimento->projeto});
        }
        a.ajustados = Arredondar(a.naoAjustados * a.fatorAjuste, 2);
        a.tamanho = ClasseTamanho(a.ajustados);

        // The period limits the work figures only. The list itself stays whole, since the walk
        // below must undo every dated finalization, even those outside the period.
        for (const ProjetoLido* p : finalizadas) {
            if (!periodo.contem(p->finalizacao))
                continue;
            a.trabalho += p->trabalho;
            a.porAno[p->finalizacao.year()] += p->trabalho;
        }

        // The size after each finalization, walked back from the baseline as it stands: before an enhancement the
        // baseline lacked its inclusions, still held its exclusions and had its changed functions' points as they
        // were copied into the enhancement.
        QList<PontoEvolucao> pontos;
        double naoAjustados = a.naoAjustados;
        for (auto it = finalizadas.crbegin(); it != finalizadas.crend(); ++it) {
            const ProjetoLido* p = *it;
            // The point is taken before the enhancement is undone, so it shows the size right
            // after that finalization. Prepending turns the backward walk into a list with the
            // oldest first.
            pontos.prepend({p->finalizacao, p->projeto, naoAjustados,
                            Arredondar(naoAjustados * (p->temPontosM ? p->fatorDepois : a.fatorAjuste), 2)});
            // From 100 points, an enhancement that included 20, excluded 5 and raised changed
            // functions by 3 leads back to 100 + 5 - 20 - 3 = 82. Converted points do not move the
            // size.
            naoAjustados += p->trabalho.excluidos - p->trabalho.incluidos -
                            alteracoesNaBase.value({a.aplicativo, p->projeto});
        }
        // The first enhancement finalized took the development project's final factor as its factor before.
        const double fatorInicial = !finalizadas.isEmpty() && finalizadas.first()->temPontosM
                                        ? finalizadas.first()->fatorAntes
                                        : a.fatorAjuste;
        // After the walk the running figure is the size before the first finalized enhancement, in
        // other words what development delivered. With no finalized enhancement it is still the
        // present baseline.
        const double ajustadosDesenvolvimento = Arredondar(naoAjustados * fatorInicial, 2);
        if (desenvolvimento && desenvolvimento->situacao == QLatin1String("F") &&
            desenvolvimento->finalizacao.isValid())
            pontos.prepend({desenvolvimento->finalizacao, desenvolvimento->projeto, naoAjustados,
                            ajustadosDesenvolvimento});
        // Filtering comes last, so that a point inside the period is computed from the complete
        // chain of finalizations.
        for (const PontoEvolucao& ponto : pontos)
            if (periodo.contem(ponto.data))
                a.evolucao << ponto;

        // Hours per point over the projects whose actual hours are known: an enhancement by its adjusted count,
        // the development project by the baseline it left at its finalization (the baseline as it stands while
        // it is open).
        double horas = 0, pontosComHoras = 0;
        for (const ProjetoLido* p : lista) {
            const auto h = entradas.horasRealizadas.constFind({a.aplicativo, p->projeto});
            // Without recorded hours the project's points are left out too; counting them would
            // make the hours per point look lower.
            if (h == entradas.horasRealizadas.cend())
                continue;
            double pts = 0;
            if (p == desenvolvimento)
                pts = ajustadosDesenvolvimento;
            else if (p->categoria == Codigos::Melhoria)
                pts = ajustadosMelhoria(*p);
            horas += h.value();
            pontosComHoras += pts;
        }
        // 300 hours on 120 points and 100 hours on 40 give 400 / 160 = 2.50, a weighted figure and
        // not the mean of the projects' ratios. With no points the value stays unset, which also
        // avoids a division by zero.
        if (pontosComHoras > 0)
            a.horasPorPonto = Arredondar(horas / pontosComHoras, 2);

        // Adds figures already limited to the period, so the portfolio's totals follow the same
        // limits as the applications'.
        portfolio.trabalho += a.trabalho;
        for (auto it = a.porAno.cbegin(); it != a.porAno.cend(); ++it)
            portfolio.porAno[it.key()] += it.value();
        portfolio.aplicacoes << a;
    }
    return portfolio;
}

namespace {

QJsonObject trabalhoJson(const TrabalhoMelhoria& t)
{
    return QJsonObject{{"incluidos", t.incluidos},
                       {"alterados", t.alterados},
                       {"excluidos", t.excluidos},
                       {"convertidos", t.convertidos}};
}

// The map's order makes the years ascend. Each element is the object of the four kinds with the
// year added, so years without finalized work are absent.
QJsonArray porAnoJson(const QMap<int, TrabalhoMelhoria>& porAno)
{
    QJsonArray anos;
    for (auto it = porAno.cbegin(); it != porAno.cend(); ++it) {
        QJsonObject o = trabalhoJson(it.value());
        o.insert("ano", it.key());
        anos << o;
    }
    return anos;
}

// An invalid date becomes JSON null, so a reader can tell an open period end or an unknown change
// from a real day.
QJsonValue dataJson(const QDate& d) { return d.isValid() ? QJsonValue(d.toString(Qt::ISODate)) : QJsonValue(); }

} // namespace

// Unknown hours per point are written as null, never as 0, and numbers go out unformatted, unlike
// in the table cells.
QJsonObject PortfolioJson(const Portfolio& portfolio)
{
    QJsonArray aplicacoes;
    for (const AplicacaoPortfolio& a : portfolio.aplicacoes) {
        QJsonArray evolucao;
        for (const PontoEvolucao& p : a.evolucao)
            evolucao << QJsonObject{{"data", dataJson(p.data)},
                                    {"projeto", p.projeto},
                                    {"nao_ajustados", p.naoAjustados},
                                    {"ajustados", p.ajustados}};
        aplicacoes << QJsonObject{
            {"aplicacao", a.aplicativo},
            {"nome", a.nome},
            {"projeto_desenvolvimento", a.projetoDesenvolvimento},
            {"nao_ajustados", a.naoAjustados},
            {"fator_ajuste", a.fatorAjuste},
            {"ajustados", a.ajustados},
            {"tamanho", a.tamanho},
            {"melhorias", QJsonObject{{"A", a.melhoriasAtivas}, {"S", a.melhoriasSuspensas},
                                      {"F", a.melhoriasFinalizadas}}},
            {"trabalho", trabalhoJson(a.trabalho)},
            {"por_ano", porAnoJson(a.porAno)},
            {"evolucao", evolucao},
            {"horas_por_ponto", a.horasPorPonto ? QJsonValue(*a.horasPorPonto) : QJsonValue()},
            {"ultima_alteracao", dataJson(a.ultimaAlteracao)}};
    }
    return QJsonObject{{"desde", dataJson(portfolio.periodo.desde)},
                       {"ate", dataJson(portfolio.periodo.ate)},
                       {"aplicacoes", aplicacoes},
                       {"trabalho", trabalhoJson(portfolio.trabalho)},
                       {"por_ano", porAnoJson(portfolio.porAno)}};
}

// The order here must match the cells LinhaPortfolio returns: a column added, moved or removed in
// one has to be changed in the other. The list is built on the first call and lives until the
// program ends, so the reference stays valid.
const QStringList& ColunasPortfolio()
{
    static const QStringList c{QStringLiteral("Aplicação"),   QStringLiteral("Nome"),
                               QStringLiteral("Não Ajustados"), QStringLiteral("Ajustados"),
                               QStringLiteral("Tamanho"),      QStringLiteral("Melhorias Ativas"),
                               QStringLiteral("Suspensas"),    QStringLiteral("Finalizadas"),
                               QStringLiteral("Incluídos"),    QStringLiteral("Alterados"),
                               QStringLiteral("Excluídos"),    QStringLiteral("Convertidos"),
                               QStringLiteral("Horas/PF"),     QStringLiteral("Última Alteração")};
    return c;
}

// Fourteen cells, one for each caption. Unknown hours or an unknown last change give an empty
// cell, which keeps the later columns in place.
QStringList LinhaPortfolio(const AplicacaoPortfolio& a)
{
    return {a.aplicativo,
            a.nome,
            decimais(a.naoAjustados),
            decimais(a.ajustados),
            a.tamanho,
            QString::number(a.melhoriasAtivas),
            QString::number(a.melhoriasSuspensas),
            QString::number(a.melhoriasFinalizadas),
            decimais(a.trabalho.incluidos),
            decimais(a.trabalho.alterados),
            decimais(a.trabalho.excluidos),
            decimais(a.trabalho.convertidos),
            a.horasPorPonto ? decimais(*a.horasPorPonto) : QString(),
            a.ultimaAlteracao.isValid() ? TextoData(a.ultimaAlteracao) : QString()};
}

// Paired by position with LinhaAnoPortfolio, six entries in each.
const QStringList& ColunasAnosPortfolio()
{
    static const QStringList c{QStringLiteral("Ano"),       QStringLiteral("Incluídos"),   QStringLiteral("Alterados"),
                               QStringLiteral("Excluídos"), QStringLiteral("Convertidos"), QStringLiteral("Total")};
    return c;
}

// The total is summed from the stored amounts and not from the displayed cells, so it can differ
// from them in the last decimal.
QStringList LinhaAnoPortfolio(int ano, const TrabalhoMelhoria& t)
{
    return {QString::number(ano), decimais(t.incluidos), decimais(t.alterados), decimais(t.excluidos),
            decimais(t.convertidos), decimais(t.total())};
}
