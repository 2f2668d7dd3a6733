/*
 * Gathers what one cost calculation needs for a saved project, runs it and turns the outcome into
 * captioned rows. EstimarProjeto fills the inputs from the options and the database, in an order
 * where later steps override earlier ones, and then calls CalcularCusto. LinhasEstimativa lists
 * the results and EntradasEstimativa the inputs behind them, both as caption, key and text;
 * LinhaRelatorioCusto picks its fields from the former by key. The row builders work from the
 * Estimativa alone, so they need no database and also accept estimates recomputed by scenario.
 */
#include "EstimativaProjeto.h"

#include "CenariosEstimativa.h"

#include "ModuloDados.h"
#include "RegrasContagem.h"
#include "Utilitarios.h"

Estimativa EstimarProjeto(TfdmApf& dm, const QString& aplicativo, const QString& projeto, bool melhoria,
                          const OpcoesEstimativa& opcoes, bool* ambienteDesconhecido)
{
    Estimativa e;
    e.modo = melhoria ? ModoTamanho::Detalhada : opcoes.modo;
    e.comFator = opcoes.comFator;
    Transacao somenteLeitura(dm); // never confirmed: the refreshed totals are rolled back
    e.tamanho = CalcularTamanho(dm, aplicativo, projeto, melhoria, melhoria ? ModoTamanho::Detalhada : opcoes.modo,
                                opcoes.comFator);
    // A reference into the estimate being returned: what is written through it is what the caller
    // later sees as the inputs used.
    EntradaCusto& in = e.entrada;
    in.melhoria = melhoria;
    in.naoAjustado = e.tamanho.naoAjustado;
    in.usado = e.tamanho.usado;
    in.diasMes = opcoes.diasMes;
    in.custoPF = opcoes.custoPF;
    in.modoLinhas = opcoes.modoLinhas;
    in.utilizarSalvos = opcoes.utilizarSalvos;
    in.nSalvo = opcoes.nSalvo;
    in.cSalvo = opcoes.cSalvo;
    in.fatores = opcoes.fatores;
    in.coeficienteEsforco = opcoes.coeficienteEsforco;
    // Cleared first, so the caller reads false on every path except the one where a lookup finds
    // no such code.
    if (ambienteDesconhecido)
        *ambienteDesconhecido = false;
    // With no code, code 0 or a size in the same class as zero, the environment keeps its defaults
    // and is not looked up; an unknown code then goes unreported too.
    if (opcoes.ambiente && *opcoes.ambiente != 0 && e.tamanho.classe != ClasseTamanho(0)) {
        if (const auto a = LerAmbiente(dm, *opcoes.ambiente)) {
            in.ambiente = *a;
            // The suggestion is made only once an environment was found, so an enhancement without
            // one keeps the default reduction factor unless the options give it.
            if (melhoria)
                in.redutor = SugestaoRedutor(dm, aplicativo, projeto);
        } else if (ambienteDesconhecido) {
            *ambienteDesconhecido = true;
        }
    }
    // Comes after the suggestion so that a factor given by the caller wins, with or without an
    // environment.
    if (opcoes.redutor)
        in.redutor = *opcoes.redutor;
    // The multipliers do not enter the rate rule, so values given for them are put back to the
    // model's defaults. This has to precede the scenario, which then has the last word on the keys
    // it sets.
    if (!in.regraLinhas())
        for (const DefinicaoFator& d : MultiplicadoresEsforco())
            in.fatores.insert(d.chave, d.padrao);
    if (opcoes.cenario)
        AplicarFatoresCenario(*opcoes.cenario, in.regraLinhas(), in.fatores);
    in.equipe = LerEquipeProjeto(dm, aplicativo, projeto);
    in.pontosNaoMensuraveis = PontosNaoMensuraveis(dm, aplicativo, projeto);
    // Reads the whole of the inputs, so the team, the non-measurable points and the final factors
    // must be in place before it.
    e.resultado = CalcularCusto(in);
    // The cost is taken per point when asked for, and also when the cost by schedule comes to zero
    // while the cost by point does not, as 0,00 against 1.500,00. When both are zero the basis
    // stays by schedule.
    e.custoPorPF = opcoes.custoPorPF ||
                   (LerNumeroTolerante(e.resultado.custoPrazo) == 0 && LerNumeroTolerante(e.resultado.custoPF) != 0);
    return e;
}

const QStringList& ChavesLinhaRelatorio()
{
    // The order here is the order of the fields in the report line.
    static const QStringList c{"PontosFuncao", "Ambiente", "PrazoIdealMeses", "EquipeIdealPessoas",
                               "PrazoPrevistoMeses", "EquipePrevistaPessoas", "HorasPrevistas", "CustoPrevisto",
                               "FatorReducaoPrazo", "ItensNaoMensuraveis", "CustoTotal"};
    return c;
}

QString LinhaRelatorioCusto(const Estimativa& e)
{
    const QList<LinhaEstimativa> linhas = LinhasEstimativa(e);
    QStringList valores;
    // The outer loop runs over the keys, so the fields follow ChavesLinhaRelatorio and not the
    // order of the rows. A key listed there must exist in LinhasEstimativa: one without a row
    // would add no field at all and shift those after it to the left.
    for (const QString& chave : ChavesLinhaRelatorio())
        for (const LinhaEstimativa& l : linhas)
            if (l.chave == chave)
                valores << l.valor;
    return valores.join(QLatin1Char(';'));
}

QList<LinhaEstimativa> LinhasEstimativa(const Estimativa& e)
{
    const ResultadoCusto& r = e.resultado;
    // Development has no reduction factor, so its row shows a fixed 0,00 instead of disappearing;
    // LinhaRelatorioCusto depends on the row being there.
    const QString redutor = e.entrada.melhoria ? r.redutor : QStringLiteral("0,00");
    // Both costs by basis are listed, followed by the chosen one. The predicted and the total cost
    // are picked with the same flag, so they cannot end up on different bases.
    return {{"Pontos de Função:", "PontosFuncao", e.tamanho.texto},
            {"Definição do Projeto:", "DefinicaoProjeto", e.tamanho.classe},
            {"Ambiente:", "Ambiente", e.entrada.ambiente.descricao},
            {"E:", "Esforco", r.e},
            {"C:", "Expoente", r.c},
            {"Prazo Ideal (meses)", "PrazoIdealMeses", r.prazoIdeal.trimmed()},
            {"Equipe Ideal (pessoas)", "EquipeIdealPessoas", r.equipeIdeal.trimmed()},
            {"Prazo Previsto (meses)", "PrazoPrevistoMeses", r.prazoPrevisto.trimmed()},
            {"Equipe Prevista (pessoas)", "EquipePrevistaPessoas", r.equipePrevista.trimmed()},
            {"Horas Previstas", "HorasPrevistas", r.horasPrevistas.trimmed()},
            {"Custo Previsto (por prazo)", "CustoPrevistoPrazo", r.custoPrazo.trimmed()},
            {"Custo Previsto (por PF)", "CustoPrevistoPF", r.custoPF.trimmed()},
            {"Custo Previsto", "CustoPrevisto", r.custoEscolhido(e.custoPorPF).trimmed()},
            {"Redutor", "FatorReducaoPrazo", redutor},
            {"Itens não-mensuráveis", "ItensNaoMensuraveis", r.itensNaoMensuraveis.trimmed()},
            {"Custo Total", "CustoTotal", r.custoTotal(e.custoPorPF).trimmed()}};
}

namespace {

QString textoModo(ModoTamanho modo, bool comFator)
{
    // The detailed count is the fallback wording, used for any mode that is neither indicative nor
    // estimated.
    const QString m = modo == ModoTamanho::Indicativa ? QStringLiteral("Contagem indicativa")
                      : modo == ModoTamanho::Estimada ? QStringLiteral("Contagem estimada")
                                                      : QStringLiteral("Contagem detalhada");
    return m + (comFator ? QStringLiteral(", com fator de ajuste") : QStringLiteral(", sem fator de ajuste"));
}

// "PREC 0,03; FLEX 0,03; ..." in screen order.
QString listaFatores(const QList<DefinicaoFator>& definicoes, const QMap<QString, QString>& fatores)
{
    // A factor absent from the map is shown with the model's default, so the list names all the
    // definitions even when the caller set just a few.
    QStringList partes;
    for (const DefinicaoFator& d : definicoes)
        partes << d.chave + QLatin1Char(' ') + fatores.value(d.chave, d.padrao).trimmed();
    return partes.join(QStringLiteral("; "));
}

QString n(const QString& formato, double v) { return FormatarExibicao(formato, v).trimmed(); }

} // namespace

QString ListaFatores(const QList<DefinicaoFator>& definicoes, const QMap<QString, QString>& fatores)
{
    // Gives other sources access to the helper above, which is local to this one;
    // ParametrosCenarios uses it for its two list rows.
    return listaFatores(definicoes, fatores);
}

QString TextoEquipe(const QList<MembroEquipe>& equipe)
{
    if (equipe.isEmpty())
        return QStringLiteral("Nenhum recurso alocado");
    QStringList partes;
    // Two units of resource 5 read as "2 × 5 - Analista (8,00 h/dia, 50,00/hora)". The three texts
    // go into a single arg call, which substitutes them together; a description that itself
    // contains %4 is therefore printed as it is.
    for (const MembroEquipe& m : equipe)
        partes << QStringLiteral("%1 × %2 - %3 (%4 h/dia, %5/hora)")
                      .arg(m.quantidade)
                      .arg(m.recurso)
                      .arg(m.descricao, n(QStringLiteral("%0.2n"), m.cargaHoraria), n(QStringLiteral("%0.2n"), m.custoHora));
    return partes.join(QStringLiteral("; "));
}

QList<LinhaEstimativa> EntradasEstimativa(const Estimativa& e)
{
    const EntradaCusto& in = e.entrada;
    const ResultadoCusto& r = e.resultado;
    const AmbienteEscolhido& a = in.ambiente;
    // The rule in force decides three things below: the wording of the rule, the note on the
    // multipliers and which scenario the factors are matched against.
    const bool linhas = in.regraLinhas();
    // Under the lines rule E and M are computed again from the factors in the inputs, so the text
    // agrees with the factor lists printed next to it; under the rate rule the hours per point of
    // the environment are enough.
    const QString regra = linhas ? QStringLiteral("Linhas de código (KSLOC/PF %1): E = %2, M = %3")
                                       .arg(n(QStringLiteral("%0.0n"), a.linhas),
                                            n(QStringLiteral("%0.4n"), ExpoenteEsforco(in.fatores)),
                                            n(QStringLiteral("%0.4n"), ProdutoMultiplicadores(in.fatores)))
                                 : QStringLiteral("Taxa de esforço (%1 h/pf)").arg(n(QStringLiteral("%0.2n"), a.esforco));
    const QString multiplicadores = listaFatores(MultiplicadoresEsforco(), in.fatores)
                                    + (linhas ? QString() : QStringLiteral(" (não entram na regra da taxa)"));
    const QString ambiente = a.codigo == 0 ? QStringLiteral("Nenhum")
                                           : QStringLiteral("%1 - %2").arg(a.codigo).arg(a.descricao);
    const QString cpf = n(QStringLiteral("%0.2n"), LerNumeroTolerante(in.custoPF));
    const QString base = e.custoPorPF ? QStringLiteral("Por ponto de função (Custo/PF %1)").arg(cpf)
                                      : QStringLiteral("Por prazo (equipe alocada)");
    // Empty when the size calculation could not read the project's points.
    const QString fator = e.tamanho.fatorAjuste.isEmpty() ? QStringLiteral("não calculado") : e.tamanho.fatorAjuste;
    // Productivity gets four decimals because it is a small number: 12 hours per point is 0,0833
    // points per hour, which two decimals would cut to 0,08. The keys that vary by scenario are
    // repeated in ChavesEntradasDoCenario, so renaming one here means renaming it there.
    QList<LinhaEstimativa> l{
        {"Tamanho utilizado", "TamanhoUtilizado", textoModo(e.modo, e.comFator)},
        {"Fator de ajuste", "FatorAjusteUtilizado", fator + (e.comFator ? QString() : QStringLiteral(" (não utilizado)"))},
        {"Pontos não ajustados", "PontosNaoAjustadosUsados", n(QStringLiteral("%0.2n"), in.naoAjustado)},
        {"Pontos utilizados", "PontosUtilizados", n(QStringLiteral("%0.2n"), in.usado)},
        {"Ambiente utilizado", "AmbienteUtilizado", ambiente},
        {"Esforço (h/pf)", "EsforcoHoraPF", n(QStringLiteral("%0.2n"), a.esforco)},
        {"Produtividade (pf/h)", "ProdutividadePFHora", n(QStringLiteral("%0.4n"), a.produtividade)},
        {"Dias no mês", "DiasMes", in.diasMes.trimmed()},
        {"Regra de esforço", "RegraEsforco", regra},
        {"Fatores de escala", "FatoresEscala", listaFatores(FatoresEscala(), in.fatores)},
        {"Multiplicadores de esforço", "MultiplicadoresEsforco", multiplicadores},
        {"Cenário", "Cenario", NomeCenario(CenarioDosFatores(in.fatores, linhas))},
    };
    // From here on rows are appended one by one, since some depend on the estimate: this one is
    // for enhancements alone, unlike the reduction row of LinhasEstimativa, which is present in
    // both cases.
    if (in.melhoria)
        l.append({"Fator de redução", "Redutor", r.redutor});
    l.append({"N da equação de tempo", "EquacaoTempoN", r.n});
    // An empty C means the time equation gave no exponent, and the row says so rather than showing
    // a blank.
    l.append({"C da equação de tempo", "EquacaoTempoC", r.c.isEmpty() ? QStringLiteral("não calculado") : r.c});
    l.append({"Base de custo", "BaseCusto", base});
    // The cost per point prices the non-measurable items whatever the basis.
    l.append({"Custo por ponto de função", "CustoPorPonto", cpf});
    l.append({"Pontos não-mensuráveis", "PontosNaoMensuraveis", n(QStringLiteral("%0.2n"), in.pontosNaoMensuraveis)});
    l.append({"Equipe", "Equipe", TextoEquipe(in.equipe)});
    // Warnings are joined with spaces into one row, and the row is left out when there are none,
    // so readers of the list must not count on finding its key.
    if (!r.avisos.isEmpty())
        l.append({"Avisos", "Avisos", r.avisos.join(QStringLiteral(" "))});
    return l;
}
