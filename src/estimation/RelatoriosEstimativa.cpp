/*
 * Registers the builders of the estimation reports, each of which turns a request into report
 * data: variables by name, main rows, and named lists of further rows. The cost and scenario
 * reports share one builder, where the variables are filled first and the rows after. Team, phase
 * costs and actuals are read from the database, while the estimate, the calibration and a saved
 * estimate's content travel inside the request. When one of those is absent, the parts that depend
 * on it are left out and the rest is still built.
 */
#include "RelatoriosEstimativa.h"

#include "Calibracao.h"
#include "CenariosEstimativa.h"
#include "ConstrutoresRelatorio.h"
#include "EstimativaProjeto.h"
#include "FasesCustos.h"
#include "GraficosEstimativa.h"
#include "ModuloDados.h"
#include "Realizado.h"
#include "Utilitarios.h"

namespace {

using R = Relatorio;

// The width in the format can leave leading blanks, so texts meant for table cells are trimmed by
// the callers.
QString n2(double v) { return FormatarExibicao(QStringLiteral("%8.2n"), v); }

// The estimate a request carries; nothing when it carries none.
const Estimativa* estimativaDo(const PedidoRelatorio& p) { return std::any_cast<Estimativa>(&p.estimativa); }

// The inputs of the estimate a cost report was made from.
void entradas(const PedidoRelatorio& p, QMap<QString, QString>& v)
{
    // The pointer form of any_cast behind this gives null, not an exception, when the request is
    // empty or holds another type.
    const Estimativa* e = estimativaDo(p);
    if (!e)
        return;
    // Inserting replaces a variable of the same name, so the estimate's own inputs win over what
    // was there before.
    for (const LinhaEstimativa& l : EntradasEstimativa(*e))
        v.insert(l.chave, l.valor);
}

// Values pair with column names by position, so callers must list them in the order of `colunas`.
// The name list is shared by all rows of a table instead of copied into each.
LinhaDados linha(const std::shared_ptr<const QStringList>& colunas, QStringList valores)
{
    return LinhaDados(colunas, std::move(valores));
}

// The three scenarios side by side: one row per measure, a column per scenario, and their chart; each scenario's
// own lists of scale factors and multipliers in a table of their own, one row per scenario.
QList<LinhaDados> cenarios(const PedidoRelatorio& p, DadosRelatorio& d)
{
    const Estimativa* e = estimativaDo(p);
    if (!e)
        return {};
    QMap<QString, QString>& v = d.variaveis;
    // Must come after variaveisCusto, which may have put a single scenario's name under this key;
    // this insert replaces it.
    v.insert(QStringLiteral("Cenario"), QStringLiteral("Pessimista, Médio e Otimista, lado a lado"));
    // Estimated once, and the chart, the comparison and the parameters all draw on this list, so
    // their figures agree.
    const QList<EstimativaCenario> lista = EstimarCenarios(*e);
    v.insert(QStringLiteral("Grafico"), HtmlGrafico(GraficoCenarios(lista)));
    static const auto colunas =
        std::make_shared<const QStringList>(QStringList{"MEDIDA", "PESSIMISTA", "MEDIO", "OTIMISTA"});
    const QList<LinhaComparacao> parametros = ParametrosCenarios(lista);
    QList<LinhaDados> linhas;
    // Positions 0, 1 and 2 have to match the pessimistic, medium and optimistic columns declared
    // above.
    for (const LinhaComparacao& l : LinhasComparacao(lista))
        linhas << linha(colunas, {l.rotulo, l.valores[0], l.valores[1], l.valores[2]});
    // Only these two parameters join the main table, since each is one figure per scenario; the
    // long lists of factors go to the separate table below.
    for (const LinhaComparacao& l : parametros)
        if (l.chave == QLatin1String("ExpoenteEsforco") || l.chave == QLatin1String("ProdutoMultiplicadores"))
            linhas << linha(colunas, {l.rotulo, l.valores[0], l.valores[1], l.valores[2]});
    static const auto colunasParametros =
        std::make_shared<const QStringList>(QStringList{"CENARIO", "FATORES_ESCALA", "MULTIPLICADORES"});
    QList<LinhaDados> porCenario;
    // Turns the table on its side: `parametros` has one entry per measure with three values, and
    // here each scenario gets one row. For i = 1, both texts are taken from valores[1]. The limit
    // of 3 keeps the index within the three values used above.
    for (int i = 0; i < lista.size() && i < 3; ++i) {
        QString fatores, multiplicadores;
        for (const LinhaComparacao& l : parametros) {
            if (l.chave == QLatin1String("FatoresEscala"))
                fatores = l.valores[size_t(i)];
            else if (l.chave == QLatin1String("MultiplicadoresEsforco"))
                multiplicadores = l.valores[size_t(i)];
        }
        porCenario << linha(colunasParametros, {NomeCenario(lista.at(i).cenario), fatores, multiplicadores});
    }
    d.listas.insert(QStringLiteral("frxDBParametrosCenarios"), porCenario);
    // Each scenario's own parameters are in the tables; the inputs list only what the scenarios share.
    for (const QString& chave : ChavesEntradasDoCenario())
        if (chave != QLatin1String("Cenario"))
            v.insert(chave, QStringLiteral("Por cenário, nas tabelas acima"));
    // The caller stores these as the main rows; everything else was already put into `d`.
    return linhas;
}

QString percentual(std::optional<double> v)
{
    return v ? FormatarExibicao(QStringLiteral("%0.2n"), *v).trimmed() + QStringLiteral(" %") : QStringLiteral("-");
}

// Planned against actual per phase, the project's totals and deviation, and the chart.
void custosPorFase(TfdmApf& dm, const PedidoRelatorio& p, DadosRelatorio& d)
{
    // With a phase in the request only that phase is loaded, so the totals and the chart cover it
    // alone.
    const QList<CustoFase> fases = CustosPorFase(dm, p.aplicacao, p.projeto, p.fase);
    static const auto colunas = std::make_shared<const QStringList>(
        QStringList{"NU_FASE", "DESCRICAO", "PREVISTO", "EFETIVO", "DESVIO", "DESVIO_PERCENTUAL"});
    QList<LinhaDados> linhas;
    // Holding the sums in a CustoFase lets the total use the same deviation methods as a phase.
    // With 100 planned and 150 actual in one phase and 300 and 300 in another, it holds 400 and
    // 450, and the percentage comes from these sums, not from an average of the phases'
    // percentages.
    CustoFase total;
    for (const CustoFase& f : fases) {
        linhas << linha(colunas, {QString::number(f.fase), f.descricao, n2(f.previsto).trimmed(),
                                  n2(f.efetivo).trimmed(), n2(f.desvio()).trimmed(), percentual(f.desvioPercentual())});
        total.previsto += f.previsto;
        total.efetivo += f.efetivo;
    }
    d.listas.insert(QStringLiteral("frxDBCustosFase"), linhas);
    d.variaveis.insert(QStringLiteral("TotalPrevisto"), n2(total.previsto));
    d.variaveis.insert(QStringLiteral("TotalEfetivo"), n2(total.efetivo));
    d.variaveis.insert(QStringLiteral("TotalDesvio"), n2(total.desvio()));
    d.variaveis.insert(QStringLiteral("TotalDesvioPercentual"), percentual(total.desvioPercentual()));
    // Without phases the chart variable is not set at all.
    if (!fases.isEmpty())
        d.variaveis.insert(QStringLiteral("Grafico"), HtmlGrafico(GraficoCustosFases(fases)));
    // What the project really took, when it was recorded.
    if (const std::optional<Realizado> r = LerRealizado(dm, p.aplicacao, p.projeto)) {
        // The actuals are those of the whole project, even when the request limits the costs above
        // to one phase. Without a recorded row, none of these variables exist.
        d.variaveis.insert(QStringLiteral("RealizadoAmbiente"), QString::number(r->ambiente));
        d.variaveis.insert(QStringLiteral("RealizadoHoras"), n2(r->horas).trimmed());
        d.variaveis.insert(QStringLiteral("RealizadoMeses"), n2(r->meses).trimmed());
        d.variaveis.insert(QStringLiteral("RealizadoDiasMes"), FormatarGeral(r->diasMes));
        d.variaveis.insert(QStringLiteral("RealizadoEquipe"), r->equipe > 0 ? QString::number(r->equipe) : QStringLiteral("-"));
        d.variaveis.insert(QStringLiteral("RealizadoFim"), r->fim.isValid() ? r->fim.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("-"));
    }
}

void variaveisCusto(Relatorio r, const PedidoRelatorio& p, QMap<QString, QString>& v)
{
    // The cost line carries its values separated by semicolons, matched by position with the names
    // of VariaveisCusto. A line that is too short still defines every name, the last ones with
    // empty text; surplus values are ignored.
    const QStringList valores = p.linhaCusto.split(QLatin1Char(';'));
    for (int i = 0; i < VariaveisCusto().size(); ++i)
        v.insert(VariaveisCusto().at(i), i < valores.size() ? valores.at(i) : QString());
    // The thousands points are taken out before reading, so "1.234,56" is read from "1234,56". The
    // removal works on a copy because the request is constant.
    if (r == R::CustoPontoFuncao)
        v.insert(QStringLiteral("CustoPontoFuncao"), FormatarExibicao(QStringLiteral("%10.2n"), LerNumeroTolerante(QString(p.custoPontoFuncao).remove(QLatin1Char('.')))));
    // Kept last so that the estimate's inputs override values of the same name from the line.
    entradas(p, v);
}

QList<LinhaDados> equipe(TfdmApf& dm, const PedidoRelatorio& p)
{
    // The left join keeps a team member whose resource is no longer registered, with null
    // description, workload and cost; the plain join needs the project to exist.
    return LerLinhasDados(dm, QStringLiteral(
        "SELECT E.CO_APLICATIVO, E.CO_PROJETO, E.CO_RECURSO, E.QT_RECURSO, P.TITULO, P.CATEGORIA, "
        "R.DESCRICAO AS DESC_RECURSO, R.CARGA_HORARIA, R.CUSTO_HORA FROM EQUIPE E "
        "JOIN PROJETO P ON P.CO_APLICATIVO = E.CO_APLICATIVO AND P.CO_PROJETO = E.CO_PROJETO "
        "LEFT JOIN RECURSO R ON R.CO_RECURSO = E.CO_RECURSO "
        "WHERE E.CO_APLICATIVO = ? AND E.CO_PROJETO = ? ORDER BY E.CO_RECURSO"),
        {p.aplicacao, p.projeto}, {QStringLiteral("RECURSO")});
}

QList<LinhaDados> custos(TfdmApf& dm, const PedidoRelatorio& p)
{
    // A cost whose phase is not registered still appears, with a null phase description. The
    // item's own description gets an alias to tell the two apart.
    QString sql = QStringLiteral(
        "SELECT C.CO_APLICATIVO, C.CO_PROJETO, C.NU_FASE, C.ITEM, F.DESCRICAO, C.DESCRICAO AS DESCRICAO_1, "
        "C.VALOR, C.VALOR_EFETIVO FROM CUSTO C LEFT JOIN FASE F ON F.NU_FASE = C.NU_FASE "
        "WHERE C.CO_APLICATIVO = ? AND C.CO_PROJETO = ?");
    QVariantList parametros{p.aplicacao, p.projeto};
    // The condition and its value are added together, keeping placeholders and parameters in step;
    // the ordering can be appended only after this.
    if (p.fase) {
        sql += QStringLiteral(" AND C.NU_FASE = ?");
        parametros << *p.fase;
    }
    return LerLinhasDados(dm, sql + QStringLiteral(" ORDER BY C.NU_FASE, C.ITEM"), parametros, {});
}

// The projects of a calibration with their actuals and estimates, the fitted values, both accuracies and the chart.
void calibracao(const PedidoRelatorio& p, DadosRelatorio& d)
{
    QMap<QString, QString>& v = d.variaveis;
    v.insert(QStringLiteral("subtitulo"), QStringLiteral("Ambiente: %1").arg(p.ambiente));
    v.insert(QStringLiteral("Ambiente"), p.ambiente);
    // The environment is set before this test, so a report without a valid calibration still names
    // it, but has no rows, figures or chart.
    const auto* resultado = std::any_cast<ResultadoCalibracao>(&p.calibracao);
    if (!resultado || !resultado->valido())
        return;
    const ResultadoCalibracao& r = *resultado;
    const auto n4 = [](double x) { return FormatarNumero(Arredondar(x, 4), 4); };
    static const auto colunas = std::make_shared<const QStringList>(
        QStringList{"APLICACAO", "PROJETO", "PONTOS", "REDUTOR", "HORAS", "MESES", "DIAS_MES", "EQUIPE",
                    "ESTIMADAS_ANTES", "ESTIMADAS_DEPOIS"});
    // The estimates before and after are lists parallel to the projects, joined by index. Reading
    // them with value() gives 0 for a position beyond their end instead of failing.
    for (qsizetype i = 0; i < r.projetos.size(); ++i) {
        const ProjetoCalibracao& x = r.projetos.at(i);
        d.linhas << linha(colunas, {x.aplicativo, x.projeto, n2(x.tamanho).trimmed(), n2(x.redutor).trimmed(),
                                    n2(x.horas).trimmed(), n2(x.meses).trimmed(), FormatarGeral(x.diasMes),
                                    x.equipe > 0 ? QString::number(x.equipe) : QStringLiteral("-"),
                                    n2(r.taxa.estimadasAntes.value(i)).trimmed(),
                                    n2(r.taxa.estimadasDepois.value(i)).trimmed()});
    }
    v.insert(QStringLiteral("HorasPorPonto"), n4(r.horasPorPonto));
    // A dash marks a calibration that did not use the lines rule and so has no such coefficient to
    // show.
    v.insert(QStringLiteral("CoeficienteEsforco"), r.regraLinhas ? n4(r.coeficienteEsforco) : QStringLiteral("-"));
    v.insert(QStringLiteral("CoeficientePrazo"), n4(r.coeficientePrazo));
    // These accuracy figures belong to the hours-per-point rate, also when the lines rule was
    // calibrated.
    v.insert(QStringLiteral("MmreAntes"), n4(r.taxa.mmreAntes));
    v.insert(QStringLiteral("MmreDepois"), n4(r.taxa.mmreDepois));
    v.insert(QStringLiteral("Pred25Antes"), n4(r.taxa.pred25Antes));
    v.insert(QStringLiteral("Pred25Depois"), n4(r.taxa.pred25Depois));
    v.insert(QStringLiteral("MmreValidacaoCruzada"), n4(r.taxa.mmreValidacaoCruzada));
    v.insert(QStringLiteral("FaixaTamanhos"),
             QStringLiteral("%1 a %2").arg(n2(r.tamanhoMinimo).trimmed(), n2(r.tamanhoMaximo).trimmed()));
    v.insert(QStringLiteral("Grafico"), HtmlGrafico(GraficoCalibracao(r)));
}

} // namespace

// Hands out the key list of the report line itself, so names and positions have a single source
// for variaveisCusto.
const QStringList& VariaveisCusto() { return ChavesLinhaRelatorio(); }

void RegistrarRelatoriosEstimativa()
{
    for (const Relatorio r : {R::CustoPontoFuncao, R::CustoPrazo, R::ComparacaoCenarios})
        RegistrarConstrutorRelatorio(r, [](const ContextoRelatorio& c, DadosRelatorio& d) {
            // Runs before the rows are built, because cenarios overwrites some of these variables.
            // The cost-per-point report needs nothing more and keeps its rows empty.
            variaveisCusto(c.relatorio, c.pedido, d.variaveis);
            if (c.relatorio == R::CustoPrazo)
                d.linhas = equipe(c.dm, c.pedido);
            else if (c.relatorio == R::ComparacaoCenarios)
                d.linhas = cenarios(c.pedido, d);
        });
    RegistrarConstrutorRelatorio(R::DetalhamentoCustos, [](const ContextoRelatorio& c, DadosRelatorio& d) {
        // The main rows are the single cost items; the call after it adds the sums per phase as a
        // separate list.
        d.linhas = custos(c.dm, c.pedido);
        custosPorFase(c.dm, c.pedido, d);
    });
    RegistrarConstrutorRelatorio(R::Calibracao, [](const ContextoRelatorio& c, DadosRelatorio& d) { calibracao(c.pedido, d); });
    // A saved estimate prints what was saved, which its caller hands over whole.
    RegistrarConstrutorRelatorio(R::EstimativaGravada, [](const ContextoRelatorio& c, DadosRelatorio& d) {
        // Without content the report data stays as it was received.
        if (!c.pedido.conteudo)
            return;
        const ConteudoPronto& conteudo = *c.pedido.conteudo;
        // Not static, unlike the column lists above: the names come with each request, and a
        // static list would freeze those of the first.
        const auto colunas = std::make_shared<const QStringList>(conteudo.colunas);
        for (auto it = conteudo.variaveis.cbegin(); it != conteudo.variaveis.cend(); ++it)
            d.variaveis.insert(it.key(), it.value());
        for (const QStringList& l : conteudo.linhas)
            d.linhas << LinhaDados(colunas, l);
        for (auto it = conteudo.listas.cbegin(); it != conteudo.listas.cend(); ++it) {
            // Looking the list up by key creates it, so a list without rows still exists under its
            // name. Its rows are read with the same columns as the main ones and must follow that
            // layout.
            QList<LinhaDados>& lista = d.listas[it.key()];
            for (const QStringList& l : it.value())
                lista << LinhaDados(colunas, l);
        }
    });
}
