/*
 * Turns size, environment, team and factor texts into effort, schedule, hours and cost, returned
 * as formatted text. CalcularCusto drives the work: it prices the points, checks the days per
 * month, gets the effort in person-months from CalcularEsforco, spreads it over the team and then
 * asks CalcularPrazoIdeal for the ideal schedule. Factors travel as a map from key to
 * decimal-comma text; the two factor tables supply keys, options and defaults, and a key absent
 * from the map counts as its default. Nothing mutable is shared except through arguments: the
 * reducer text is corrected in place and returned in the result.
 */
#include "ModeloCusto.h"

#include "Utilitarios.h"

#include <algorithm>
#include <cmath>

namespace {

const QString FormatoPrazo = QStringLiteral("%10.4n");
const QString FormatoCusto = QStringLiteral("%16.2n");

QList<DefinicaoFator> escala()
{
    const QStringList opcoes{"0,05", "0,04", "0,03", "0,02", "0,01", "0,00"};
    const QString padrao = QStringLiteral("0,03");
    return {{"PREC", opcoes, "Grau de familiaridade", padrao},
            {"FLEX", opcoes, "Flexibilidade do desenvolvimento", padrao},
            {"RESL", opcoes, "Arquitetura e resolução de risco", padrao},
            {"TEAM", opcoes, "Coesão da equipe", padrao},
            {"PMAT", opcoes, "Maturidade do processo", padrao}};
}

// The row order is binding: AplicarFatoresCenario reads Pessimistas and Otimistas by the same
// index, so a row added, removed or moved here needs the same change in both lists. Options may
// ascend or descend; ACAP falls from 1,50 to 0,67.
QList<DefinicaoFator> multiplicadores()
{
    const QString um = QStringLiteral("1,00");
    return {{"RELY", {"0,75", "0,88", "1,00", "1,15", "1,40"}, "Grau de confiabilidade requerido para o aplicativo", um},
            {"DATA", {"0,94", "1,00", "1,08", "1,16"}, "Tamanho da base de dados", um},
            {"CPLX", {"0,75", "0,88", "1,00", "1,15", "1,30", "1,65"}, "Complexidade do produto", um},
            {"RUSE", {"0,89", "1,00", "1,16", "1,34", "1,56"}, "Grau de utilização de código requerido para o produto", um},
            {"DOCU", {"0,85", "0,93", "1,00", "1,08", "1,17"}, "Nível de documentação exigida para o produto", um},
            {"TIME", {"1,00", "1,11", "1,30", "1,66"}, "Restrição de tempo", um},
            {"STOR", {"1,00", "1,06", "1,21", "1,56"}, "Restrição de uso da memória principal", um},
            {"PVOL", {"0,87", "1,00", "1,15", "1,30"}, "Volatilidade da plataforma", um},
            {"ACAP", {"1,50", "1,22", "1,00", "0,83", "0,67"}, "Capacidade dos analistas", um},
            {"PCAP", {"1,37", "1,16", "1,00", "0,87", "0,74"}, "Capacidade dos programadores", um},
            {"AEXP", {"1,23", "1,10", "1,00", "0,88", "0,80"}, "Experiência na aplicação", um},
            {"PEXP", {"1,26", "1,12", "1,00", "0,88", "0,80"}, "Experiência na plataforma", um},
            {"LTEX", {"1,24", "1,11", "1,00", "0,90", "0,82"}, "Experiência na linguagem e nas ferramentas", um},
            {"PCON", {"1,26", "1,11", "1,00", "0,91", "0,83"}, "Continuidade do pessoal", um},
            {"TOOL", {"1,20", "1,10", "1,00", "0,88", "0,75"}, "Utilização de ferramentas", um},
            {"SITE", {"1,24", "1,10", "1,00", "0,92", "0,85", "0,79"}, "Desenvolvimento distribuído", um},
            {"SCED", {"1,23", "1,08", "1,00", "1,04", "1,10"}, "Imposição de prazo de desenvolvimento", um}};
}

// Multipliers of the pessimistic and optimistic scenarios, in the order of MultiplicadoresEsforco().
const QStringList Pessimistas{"1,15", "1,08", "1,15", "1,16", "1,08", "1,11", "1,06", "1,15", "1,22",
                              "1,16", "1,10", "1,12", "1,11", "1,11", "1,10", "1,10", "1,08"};
// Each entry is the option next to 1,00 on the side opposite the pessimistic one. TIME and STOR
// have no option below 1,00 and stay there; both neighbours of SCED are above it, hence 1,04.
const QStringList Otimistas{"0,88", "0,94", "0,88", "0,89", "0,93", "1,00", "1,00", "0,87", "0,83",
                            "0,87", "0,88", "0,88", "0,90", "0,91", "0,88", "0,92", "1,04"};

double somaEscala(const QMap<QString, QString>& fatores)
{
    double soma = 0;
    for (const DefinicaoFator& f : FatoresEscala())
        soma += LerNumeroTolerante(fatores.value(f.chave, f.padrao));
    return soma;
}

QString zeroPrazo() { return FormatarExibicao(FormatoPrazo, 0); }

} // namespace

const QList<DefinicaoFator>& FatoresEscala()
{
    static const QList<DefinicaoFator> f = escala();
    return f;
}

const QList<DefinicaoFator>& MultiplicadoresEsforco()
{
    static const QList<DefinicaoFator> m = multiplicadores();
    return m;
}

QMap<QString, QString> FatoresPadrao()
{
    QMap<QString, QString> f = MultiplicadoresNeutros();
    for (const DefinicaoFator& d : FatoresEscala())
        f.insert(d.chave, d.padrao);
    return f;
}

QMap<QString, QString> MultiplicadoresNeutros()
{
    QMap<QString, QString> m;
    for (const DefinicaoFator& d : MultiplicadoresEsforco())
        m.insert(d.chave, d.padrao);
    return m;
}

// Overwrites every known factor in the map, so values typed earlier are lost. Without regraLinhas
// the multipliers return to 1,00 even in the pessimistic and optimistic scenarios, and only the
// scale factors vary.
void AplicarFatoresCenario(Cenario cenario, bool regraLinhas, QMap<QString, QString>& fatores)
{
    const QString fatorEscala = cenario == Cenario::Pessimista ? QStringLiteral("0,04")
                                : cenario == Cenario::Otimista ? QStringLiteral("0,02")
                                                               : QStringLiteral("0,03");
    for (const DefinicaoFator& d : FatoresEscala())
        fatores.insert(d.chave, fatorEscala);
    const QList<DefinicaoFator>& m = MultiplicadoresEsforco();
    for (int i = 0; i < m.size(); ++i) {
        QString valor = m.at(i).padrao;
        if (regraLinhas && cenario == Cenario::Pessimista)
            valor = Pessimistas.at(i);
        else if (regraLinhas && cenario == Cenario::Otimista)
            valor = Otimistas.at(i);
        fatores.insert(m.at(i).chave, valor);
    }
}

// In the default rounding mode halves go to the even neighbour: 7.5 gives 8, but 6.5 gives 6.
int HorasInteiras(double cargaHoraria) { return int(std::nearbyint(cargaHoraria)); }

QString FormatarGeral(double valor)
{
    QString texto = QString::number(valor, 'g', 15);
    texto.replace(QLatin1Char('.'), QLatin1Char(','));
    return texto;
}

// The inverse of the effort rate, to 4 decimals: "8" gives "0,125" and "3" gives "0,3333".
// Unreadable text and a zero rate both give "0", which avoids dividing by zero.
QString ProdutividadeAmbiente(const QString& esforco)
{
    if (!NumeroEstritoLegivel(esforco))
        return QStringLiteral("0");
    const double taxa = LerNumeroEstrito(esforco);
    if (taxa == 0)
        return QStringLiteral("0");
    return FormatarGeral(Arredondar(1.0 / taxa, 4));
}

QString ProblemaValorCusto(const QString& campo, const QString& texto, bool naoNegativo)
{
    if (!NumeroEstritoLegivel(texto))
        return MensagemNumeroInvalido(campo, texto.trimmed());
    // The sign is tested only once the text is known to be readable.
    if (naoNegativo && LerNumeroEstrito(texto) < 0)
        return QStringLiteral("O valor \"%1\" do campo \"%2\" não pode ser negativo.").arg(texto.trimmed(), campo);
    return {};
}

QString AvisoFatorForaDaTabela(const DefinicaoFator& d, const QString& texto)
{
    if (!NumeroEstritoLegivel(texto) || d.opcoes.isEmpty())
        return {};
    // The extremes are searched for because the options are not always in ascending order.
    double menor = LerNumeroEstrito(d.opcoes.first()), maior = menor;
    for (const QString& o : d.opcoes) {
        menor = std::min(menor, LerNumeroEstrito(o));
        maior = std::max(maior, LerNumeroEstrito(o));
    }
    const double v = LerNumeroEstrito(texto);
    // The tolerated band runs from half the smallest option to twice the largest, both included:
    // for RELY, 0,75 to 1,40 accepts 0.375 to 2.8.
    if (v >= menor / 2 && v <= maior * 2)
        return {};
    return QStringLiteral("%1 %2 está muito fora da tabela (%3 a %4).")
        .arg(d.chave, texto.trimmed(), FormatarNumero(menor, 2), FormatarNumero(maior, 2));
}

QStringList AvisosFatores(const QMap<QString, QString>& fatores, bool regraLinhas)
{
    QStringList avisos;
    QList<DefinicaoFator> emVigor = FatoresEscala();
    // The multipliers enter the effort only under the line rule, so otherwise they raise no
    // warning.
    if (regraLinhas)
        emVigor += MultiplicadoresEsforco();
    for (const DefinicaoFator& d : emVigor) {
        const QString aviso = AvisoFatorForaDaTabela(d, fatores.value(d.chave, d.padrao));
        if (!aviso.isEmpty())
            avisos << aviso;
    }
    return avisos;
}

double ExpoenteEsforco(const QMap<QString, QString>& fatores) { return 0.91 + 0.01 * somaEscala(fatores); }

double ExpoentePrazo(const QMap<QString, QString>& fatores) { return 0.28 + 0.002 * somaEscala(fatores); }

double ProdutoMultiplicadores(const QMap<QString, QString>& fatores)
{
    double produto = 1;
    for (const DefinicaoFator& d : MultiplicadoresEsforco())
        produto *= LerNumeroTolerante(fatores.value(d.chave, d.padrao));
    return produto;
}

QString ResultadoCusto::custoTotal(bool porPF) const
{
    // Adds the figures as displayed, already rounded to 2 decimals, so the total agrees with the
    // parts the user sees.
    return FormatarExibicao(FormatoCusto, LerNumeroTolerante(custoEscolhido(porPF)) + LerNumeroTolerante(itensNaoMensuraveis));
}

QString TextoTamanho(double usado) { return FormatarExibicao(QStringLiteral("%10.2n"), usado).trimmed(); }

// Accepts 1 to 5, both included. Anything else becomes 4, and the caller's text is rewritten too,
// so that the shown reducer matches the one used.
double RedutorEfetivo(QString& redutor)
{
    const double r = LerNumeroTolerante(redutor);
    if (r >= 1 && r <= 5)
        return r;
    redutor = QStringLiteral("4");
    return 4;
}

double CalcularEsforco(const EntradaCusto& entrada, QString& redutor)
{
    const double r = entrada.melhoria ? RedutorEfetivo(redutor) : 1.0;
    if (entrada.regraLinhas()) {
        // With 200 unadjusted points at 50 lines each this is 10 thousand lines. For an
        // enhancement with reducer 4 the base drops to 2.5 before the exponent is applied, so the
        // effort does not fall by exactly 4.
        const double milharesLinhas = entrada.naoAjustado * entrada.ambiente.linhas / 1000.0;
        const double base = entrada.melhoria ? milharesLinhas / r : milharesLinhas;
        return entrada.coeficienteEsforco * std::pow(base, ExpoenteEsforco(entrada.fatores)) * ProdutoMultiplicadores(entrada.fatores);
    }
    const double dias = LerNumeroTolerante(entrada.diasMes);
    if (dias == 0)
        return 0;
    // Dividing by the days times 8 hours gives person-months: a rate of 8 for 200 points over 20
    // days is 1600 / 160 = 10. Here the reducer acts linearly.
    return entrada.ambiente.esforco * entrada.usado / r / (dias * 8);
}

void TextosUtilizar(const QString& nSalvo, const QString& cSalvo, QString& n, QString& c)
{
    n = nSalvo.trimmed().isEmpty() ? QStringLiteral("3,67") : FormatarNumero(LerNumeroTolerante(nSalvo), 2);
    // The fallback comes from the default factors, not the project's: five times 0,03 gives 0.28 +
    // 0.002 * 0.15 = 0.2803.
    c = cSalvo.trimmed().isEmpty() ? FormatarNumero(ExpoentePrazo(FatoresPadrao()), 8)
                                   : FormatarNumero(LerNumeroTolerante(cSalvo), 8);
}

double CalcularPrazoIdeal(const EntradaCusto& entrada, ResultadoCusto& resultado)
{
    double n = CoeficientePrazoPadrao;
    double f = ExpoentePrazo(entrada.fatores);
    resultado.n = QStringLiteral("3,67");
    if (entrada.utilizarSalvos) {
        const double nSalvo = LerNumeroTolerante(entrada.nSalvo);
        const double cSalvo = LerNumeroTolerante(entrada.cSalvo);
        // Each saved value replaces its default independently; a zero counts as not saved.
        if (nSalvo != 0) {
            n = nSalvo;
            resultado.n = FormatarNumero(nSalvo, 2);
        }
        if (cSalvo != 0)
            f = cSalvo;
    }
    // CalcularCusto has already corrected the reducer by now, so this second calculation yields
    // the same effort as its own.
    const double pm = CalcularEsforco(entrada, resultado.redutor);
    resultado.e = FormatarNumero(pm, 8);
    resultado.c = FormatarNumero(f, 8);
    return n * std::pow(pm, f);
}

ResultadoCusto CalcularCusto(const EntradaCusto& entrada)
{
    ResultadoCusto r;
    r.redutor = entrada.redutor;
    r.avisos = AvisosFatores(entrada.fatores, entrada.regraLinhas());
    // An output that leaves the range of numbers stops the calculation with every figure at 0, naming it.
    QString foraDoAlcance;
    const auto texto = [&foraDoAlcance](const QString& formato, double valor, const char* rotulo) {
        if (!std::isfinite(valor)) {
            // Several outputs are formatted before each check, so only the first failing label is
            // kept for the message.
            if (foraDoAlcance.isEmpty())
                foraDoAlcance = QString::fromUtf8(rotulo);
            valor = 0;
        }
        return FormatarExibicao(formato, valor);
    };
    const auto parar = [&r, &foraDoAlcance]() {
        r.prazoIdeal = r.equipeIdeal = r.prazoPrevisto = r.equipePrevista = r.horasPrevistas = zeroPrazo();
        r.custoPrazo = r.custoPF = r.itensNaoMensuraveis = FormatarExibicao(FormatoCusto, 0);
        r.e.clear();
        r.c.clear();
        r.mensagem = MensagemForaDoAlcance.arg(foraDoAlcance);
        r.foco = FocoCusto::Nenhum;
        return r;
    };
    const double custoPonto = LerNumeroTolerante(entrada.custoPF);
    // Both point-based costs are computed before the days and team checks, so they remain in the
    // result when either check ends the calculation early.
    r.custoPF = texto(FormatoCusto, custoPonto * entrada.usado, "Custo Previsto (por PF)");
    r.prazoIdeal = r.equipeIdeal = r.prazoPrevisto = r.equipePrevista = r.horasPrevistas = zeroPrazo();
    r.custoPrazo = FormatarExibicao(FormatoCusto, 0);
    r.itensNaoMensuraveis = texto(FormatoCusto, custoPonto * entrada.pontosNaoMensuraveis, "Itens não-mensuráveis");
    if (!foraDoAlcance.isEmpty())
        return parar();

    const double dias = LerNumeroTolerante(entrada.diasMes);
    if (dias < 1 || dias > 30) {
        r.mensagem = MensagemDiasMes;
        r.foco = FocoCusto::Dias;
        return r;
    }
    // An empty team is not an error: the result carries no message and the schedule figures stay
    // at 0.
    if (entrada.equipe.isEmpty())
        return r;

    const double pm = CalcularEsforco(entrada, r.redutor);
    int equipe = 0;
    for (const MembroEquipe& m : entrada.equipe)
        equipe += m.quantidade;
    const double prazo = equipe == 0 ? 0 : pm / equipe;
    double horas = 0, custo = 0;
    for (const MembroEquipe& m : entrada.equipe) {
        // Every member works the whole schedule. With 12 person-months and 3 people, prazo is 4;
        // two of them at 8 hours for 20 days give 20 * 8 * 2 * 4 = 1280 hours, costing 64000 at 50
        // an hour.
        const double horasMembro = dias * HorasInteiras(m.cargaHoraria) * m.quantidade * prazo;
        horas += horasMembro;
        custo += m.custoHora * horasMembro;
    }
    r.prazoPrevisto = texto(FormatoPrazo, prazo, "Prazo Previsto (meses)");
    r.equipePrevista = texto(FormatoPrazo, equipe, "Equipe Prevista (pessoas)");
    r.horasPrevistas = texto(FormatoPrazo, horas, "Horas Previstas");
    r.custoPrazo = texto(FormatoCusto, custo, "Custo Previsto (por prazo)");
    if (!foraDoAlcance.isEmpty())
        return parar();

    // Without productivity or lines the ideal figures stay at 0 and the focus points to the
    // environment; the predicted figures above are kept.
    if (entrada.ambiente.produtividade != 0 || entrada.ambiente.linhas != 0) {
        const double ideal = CalcularPrazoIdeal(entrada, r);
        r.prazoIdeal = texto(FormatoPrazo, ideal, "Prazo Ideal (meses)");
        // Zero effort can give a zero ideal schedule, which must not become a divisor.
        r.equipeIdeal = texto(FormatoPrazo, ideal == 0 ? 0 : pm / ideal, "Equipe Ideal (pessoas)");
        if (!foraDoAlcance.isEmpty())
            return parar();
    } else {
        r.foco = FocoCusto::Ambiente;
    }
    return r;
}
