/*
 * Recomputes one finished estimate under the three sets of scenario parameters and lays the
 * outcomes side by side. EstimarCenarios copies the base estimate, overwrites its factors and runs
 * the cost calculation again; its list then feeds LinhasComparacao for the displayed measures and
 * ParametrosCenarios for the parameters behind them. Both table builders put the list item at
 * position i in column i, so the column order comes from Cenarios(). CenarioDosFatores goes the
 * other way, from a set of factors back to the scenario that would produce it.
 */
#include "CenariosEstimativa.h"

#include "Utilitarios.h"

QString NomeCenario(std::optional<Cenario> cenario)
{
    if (!cenario)
        return QStringLiteral("Personalizado");
    switch (*cenario) {
    case Cenario::Pessimista: return QStringLiteral("Pessimista");
    case Cenario::Medio: return QStringLiteral("Médio");
    case Cenario::Otimista: return QStringLiteral("Otimista");
    }
    return {};
}

QString ChaveCenario(Cenario cenario)
{
    switch (cenario) {
    case Cenario::Pessimista: return QStringLiteral("pessimista");
    case Cenario::Medio: return QStringLiteral("medio");
    case Cenario::Otimista: return QStringLiteral("otimista");
    }
    return {};
}

const std::array<Cenario, 3>& Cenarios()
{
    static const std::array<Cenario, 3> c{Cenario::Pessimista, Cenario::Medio, Cenario::Otimista};
    return c;
}

std::optional<Cenario> CenarioDosFatores(const QMap<QString, QString>& fatores, bool regraLinhas)
{
    // A scenario matches when applying it would change no number. Keys it leaves alone are copied
    // from the input, so the keys it sets decide the match. If two scenarios fitted, the first in
    // the order of Cenarios() would win.
    for (Cenario c : Cenarios()) {
        QMap<QString, QString> esperado = fatores;
        AplicarFatoresCenario(c, regraLinhas, esperado);
        bool igual = true;
        for (auto it = esperado.cbegin(); it != esperado.cend() && igual; ++it)
            igual = LerNumeroTolerante(it.value()) == LerNumeroTolerante(fatores.value(it.key()));
        if (igual)
            return c;
    }
    return std::nullopt;
}

QList<EstimativaCenario> EstimarCenarios(const Estimativa& base)
{
    QList<EstimativaCenario> lista;
    for (Cenario c : Cenarios()) {
        Estimativa e = base;
        // The base may carry factors of another scenario or custom ones; they are overwritten in
        // the copy, so base itself stays as it was.
        AplicarFatoresCenario(c, e.entrada.regraLinhas(), e.entrada.fatores);
        // The reduction factor the base calculation settled on, as the window keeps it between calculations.
        if (e.entrada.melhoria && !base.resultado.redutor.isEmpty())
            e.entrada.redutor = base.resultado.redutor;
        // Until this call the copy still holds the result of the base parameters, so the factors
        // and the reduction factor must be set before it.
        e.resultado = CalcularCusto(e.entrada);
        lista.append({c, e});
    }
    return lista;
}

QList<LinhaComparacao> LinhasComparacao(const QList<EstimativaCenario>& cenarios)
{
    struct Medida {
        const char* rotulo;
        const char* chave;
        QString (*valor)(const Estimativa&);
    };
    // The lambdas capture nothing, which lets them be stored as plain function pointers. Captions
    // hold accented letters and are decoded as UTF-8; the keys are plain ASCII.
    static const Medida medidas[] = {
        {"Esforço (pessoas-mês)", "Esforco",
         [](const Estimativa& e) {
             // The effort is reformatted to four decimals here, and an empty one is shown as a
             // formatted zero, while the other measures reuse the text already in the result.
             return e.resultado.e.isEmpty() ? FormatarExibicao(QStringLiteral("%0.4n"), 0).trimmed()
                                            : FormatarExibicao(QStringLiteral("%0.4n"), LerNumeroTolerante(e.resultado.e)).trimmed();
         }},
        {"Prazo Ideal (meses)", "PrazoIdealMeses", [](const Estimativa& e) { return e.resultado.prazoIdeal.trimmed(); }},
        {"Equipe Ideal (pessoas)", "EquipeIdealPessoas", [](const Estimativa& e) { return e.resultado.equipeIdeal.trimmed(); }},
        {"Prazo Previsto (meses)", "PrazoPrevistoMeses", [](const Estimativa& e) { return e.resultado.prazoPrevisto.trimmed(); }},
        {"Equipe Prevista (pessoas)", "EquipePrevistaPessoas", [](const Estimativa& e) { return e.resultado.equipePrevista.trimmed(); }},
        {"Horas Previstas", "HorasPrevistas", [](const Estimativa& e) { return e.resultado.horasPrevistas.trimmed(); }},
        {"Custo Previsto (por prazo)", "CustoPrevistoPrazo", [](const Estimativa& e) { return e.resultado.custoPrazo.trimmed(); }},
        {"Custo Previsto (por PF)", "CustoPrevistoPF", [](const Estimativa& e) { return e.resultado.custoPF.trimmed(); }},
    };
    QList<LinhaComparacao> linhas;
    for (const Medida& m : medidas) {
        LinhaComparacao l{QString::fromUtf8(m.rotulo), QString::fromLatin1(m.chave), {}, {}};
        // The arrays have three places, so further scenarios are ignored; with fewer, the
        // remaining columns keep an empty text and the number 0.
        for (int i = 0; i < 3 && i < cenarios.size(); ++i) {
            QString v = m.valor(cenarios.at(i).estimativa);
            if (v.isEmpty())
                v = QStringLiteral("0");
            l.valores[size_t(i)] = v;
            // The number is read back from the displayed text and so carries its rounding: an
            // effort of 12,34567 shown as 12,3457 is compared as 12,3457.
            l.numeros[size_t(i)] = LerNumeroTolerante(v);
        }
        linhas << l;
    }
    return linhas;
}

QList<LinhaComparacao> ParametrosCenarios(const QList<EstimativaCenario>& cenarios)
{
    const auto n4 = [](double v) { return FormatarExibicao(QStringLiteral("%0.4n"), v).trimmed(); };
    QList<LinhaComparacao> linhas{{QStringLiteral("Fatores de escala"), QStringLiteral("FatoresEscala"), {}, {}},
                                  {QStringLiteral("E (expoente de esforço)"), QStringLiteral("ExpoenteEsforco"), {}, {}},
                                  {QStringLiteral("Multiplicadores de esforço"), QStringLiteral("MultiplicadoresEsforco"), {}, {}},
                                  {QStringLiteral("M (produto dos multiplicadores)"), QStringLiteral("ProdutoMultiplicadores"), {}, {}}};
    // Rows are addressed by position, so the indexes below must follow the order of the
    // initializer above. Rows 0 and 2 are text lists and their numbers stay 0; rows 1 and 3 keep
    // the unrounded E and M beside the four-decimal text.
    for (int i = 0; i < 3 && i < cenarios.size(); ++i) {
        const EntradaCusto& in = cenarios.at(i).estimativa.entrada;
        const double e = ExpoenteEsforco(in.fatores), m = ProdutoMultiplicadores(in.fatores);
        linhas[0].valores[size_t(i)] = ListaFatores(FatoresEscala(), in.fatores);
        linhas[1].valores[size_t(i)] = n4(e);
        linhas[1].numeros[size_t(i)] = e;
        linhas[2].valores[size_t(i)] = ListaFatores(MultiplicadoresEsforco(), in.fatores)
                                       + (in.regraLinhas() ? QString() : QStringLiteral(" (não entram na regra da taxa)"));
        linhas[3].valores[size_t(i)] = n4(m);
        linhas[3].numeros[size_t(i)] = m;
    }
    return linhas;
}

const QStringList& ChavesEntradasDoCenario()
{
    // These must stay equal to the keys EntradasEstimativa gives the same rows, since the rows are
    // recognised by key.
    static const QStringList c{"FatoresEscala", "MultiplicadoresEsforco", "Cenario", "RegraEsforco"};
    return c;
}
