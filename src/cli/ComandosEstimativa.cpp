// estimate: the cost estimation window's calculation for a saved project, with its choices as options.
#include "ComandosCli.h"
#include "ComandosContagem.h"
#include "LeituraOpcoesEstimativa.h"
#include "Calibracao.h"
#include "CenariosEstimativa.h"
#include "EstimativaProjeto.h"
#include "EstimativasSalvas.h"
#include "EstruturaBase.h"
#include "Global.h"
#include "ModuloDados.h"
#include "ParametrosSalvos.h"
#include "Projetos.h"
#include "RegrasContagem.h"
#include "Utilitarios.h"

#include <QJsonArray>
#include <algorithm>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

// UsoErrado can still come back after the database is open, because some options can only be
// judged against the project's category or the chosen environment. Parou is for well-formed
// requests that cannot be fulfilled: an application or project that is not registered, or a
// calculation that ends with a message.
constexpr int Feito = 0, Parou = 1, UsoErrado = 2;
// One text serves both the usage line printed on a wrong call and the exported FormaEstimate, so a
// new option has to be added here as well as in the parser.
constexpr const char* Forma =
    "estimate APLICACAO PROJETO [--size detailed|indicative|estimated] [--factor] [--environment CODIGO] [--days N] "
    "[--cost-per-point VALOR] [--lines] [--reduction FATOR] [--n VALOR] [--c VALOR] [--saved-time] [--scale CHAVE=VALOR]... "
    "[--multiplier CHAVE=VALOR]... [--scenario pessimista|medio|otimista] [--all-scenarios] [--cost-basis prazo|pf] "
    "[--json] [--save TITULO]";

// Filled by lerPedido and only read afterwards by ComandoEstimate. Once lerPedido returns an empty
// text, `posicionais` holds exactly the application and the project, in that order, and `titulo`,
// when set, is not blank and is not combined with `cenarios`.
struct Pedido {
    QString pasta;
    QStringList posicionais;
    OpcoesEstimativa opcoes;
    bool json = false;
    bool cenarios = false; ///< --all-scenarios
    std::optional<QString> titulo; ///< --save: the estimate is saved under this title
};

// The comparison is exact, including case, so callers pass keys already in upper case:
// LerOpcaoEstimativa converts them before looking them up and before storing them in
// `fatoresDados`.
bool chaveDe(const QList<DefinicaoFator>& lista, const QString& chave)
{
    for (const DefinicaoFator& d : lista)
        if (d.chave == chave)
            return true;
    return false;
}

// Reads the options; empty when they are all understood, the problem otherwise.
QString lerPedido(QStringList argumentos, Pedido& p)
{
    // The folder is taken out before the loop, otherwise DIR would be counted as a third
    // positional argument.
    if (!ExtrairPastaInicial(argumentos, p.pasta))
        return QStringLiteral("Falta o valor de --home.");
    // `i` is shared with LerOpcaoEstimativa, which moves it onto the value it consumes; the loop's
    // own increment then steps to the next option. For "--days 20 --json", `i` goes from 0 to 1
    // inside the call and the loop goes on at 2.
    for (int i = 0; i < argumentos.size(); ++i) {
        const QString a = argumentos.at(i);
        if (!a.startsWith(QLatin1String("--"))) {
            p.posicionais << a;
            continue;
        }
        if (a == QLatin1String("--json")) { p.json = true; continue; }
        if (a == QLatin1String("--all-scenarios")) { p.cenarios = true; continue; }
        if (a == QLatin1String("--save")) {
            // A following word that begins with "--" counts as the next option, so "--save --json"
            // is refused instead of saving an estimate titled "--json".
            if (i + 1 >= argumentos.size() || argumentos.at(i + 1).startsWith(QLatin1String("--")))
                return QStringLiteral("Falta o valor de --save.");
            p.titulo = argumentos.at(++i);
            continue;
        }
        QString problema;
        // The two outcomes are separate: false means the option does not exist, while true with
        // `problema` filled means a known option with a missing or unacceptable value.
        if (!LerOpcaoEstimativa(argumentos, i, p.opcoes, problema))
            return QStringLiteral("Opção desconhecida: %1").arg(a);
        if (!problema.isEmpty())
            return problema;
    }
    if (p.posicionais.size() != 2)
        return QStringLiteral("Informe a aplicação e o projeto.");
    // The title is checked here, before the database is opened, so a refused title costs no
    // calculation and leaves nothing saved.
    if (p.titulo) {
        if (p.cenarios)
            return QStringLiteral("--save grava uma estimativa: não o combine com --all-scenarios.");
        if (p.titulo->trimmed().isEmpty())
            return MensagemSemTitulo;
        // The limit applies to the trimmed title: 100 characters pass and 101 are refused,
        // whatever blanks surround them.
        if (p.titulo->trimmed().size() > 100)
            return MensagemTituloLongo;
    }
    // Conflicts are looked for only after the whole command line is read, so the order of the
    // options makes no difference: "--multiplier" may come before the "--lines" it needs.
    return ConflitoOpcoesEstimativa(p.opcoes, p.cenarios);
}

// The outputs by key, and the inputs under "Entradas"; `gravada`: the number it was saved under.
QJsonObject objetoJson(const Estimativa& e, int gravada = 0)
{
    // The measures go in as the same formatted texts the plain output shows, not as JSON numbers;
    // only EstimativaGravada is a number. Inputs have their own nested object, so an input and an
    // output with the same key do not overwrite each other.
    QJsonObject objeto, entradas;
    for (const LinhaEstimativa& l : LinhasEstimativa(e))
        objeto.insert(l.chave, l.valor);
    for (const LinhaEstimativa& l : EntradasEstimativa(e))
        entradas.insert(l.chave, l.valor);
    objeto.insert(QStringLiteral("Entradas"), entradas);
    // Zero stands for an estimate that was not saved, and then the key is absent rather than
    // present with 0.
    if (gravada > 0)
        objeto.insert(QStringLiteral("EstimativaGravada"), gravada);
    return objeto;
}

void escreverLinhas(const QList<LinhaEstimativa>& linhas, QTextStream& saida)
{
    for (const LinhaEstimativa& l : linhas)
        saida << l.rotulo.leftJustified(28) << l.valor << '\n';
}

// `gravada` is null when nothing was saved; otherwise its number goes into the JSON object, or its
// description is added as the last line of the text.
void escrever(const Estimativa& e, bool json, QTextStream& saida, const EstimativaSalva* gravada = nullptr)
{
    if (json) {
        saida << QJsonDocument(objetoJson(e, gravada ? gravada->numero : 0)).toJson(QJsonDocument::Indented);
    } else {
        escreverLinhas(LinhasEstimativa(e), saida);
        saida << "\nEntradas\n";
        escreverLinhas(EntradasEstimativa(e), saida);
        if (gravada)
            saida << "\nEstimativa gravada: " << DescricaoEstimativa(*gravada) << '\n';
    }
    saida.flush();
}

// --all-scenarios: an object per scenario in JSON, each as `--scenario` gives it; as text, the measures side by
// side and the inputs.
void escreverCenarios(const Estimativa& base, bool json, QTextStream& saida)
{
    // The scenarios are calculated again from the base estimate; ComandoEstimate has already gone
    // through the same calculation and stopped if one of them ended with a message.
    const QList<EstimativaCenario> cenarios = EstimarCenarios(base);
    if (json) {
        QJsonObject objeto;
        for (const EstimativaCenario& c : cenarios)
            objeto.insert(ChaveCenario(c.cenario), objetoJson(c.estimativa));
        saida << QJsonDocument(objeto).toJson(QJsonDocument::Indented);
    } else {
        // A blank cell of 28 characters stands above the row labels, so that each scenario name
        // falls over its own column of 18. The widths here and in the rows below must change
        // together.
        saida << QString().leftJustified(28);
        for (const EstimativaCenario& c : cenarios)
            saida << NomeCenario(c.cenario).rightJustified(18);
        saida << '\n';
        for (const LinhaComparacao& l : LinhasComparacao(cenarios)) {
            saida << l.rotulo.leftJustified(28);
            for (const QString& v : l.valores)
                saida << v.rightJustified(18);
            saida << '\n';
        }
        // Each scenario's own parameters, one block per parameter.
        for (const LinhaComparacao& l : ParametrosCenarios(cenarios)) {
            saida << '\n' << l.rotulo << '\n';
            // The index is held to both the number of scenarios and 3, so `valores` is not read
            // past its third entry even if the list of scenarios grows.
            for (int i = 0; i < cenarios.size() && i < 3; ++i)
                saida << "  " << NomeCenario(cenarios.at(i).cenario).leftJustified(12) << l.valores[size_t(i)] << '\n';
        }
        saida << "\nEntradas\n";
        // These lines are a copy for display. The scenario and the inputs that vary with it would
        // show only the base estimate's values here, so their texts are replaced with a pointer to
        // the blocks above; the other inputs are common to all the columns.
        QList<LinhaEstimativa> entradas = EntradasEstimativa(base);
        for (LinhaEstimativa& l : entradas)
            if (l.chave == QLatin1String("Cenario"))
                l.valor = QStringLiteral("Pessimista, Médio e Otimista, lado a lado");
            else if (ChavesEntradasDoCenario().contains(l.chave))
                l.valor = QStringLiteral("por cenário, acima");
        escreverLinhas(entradas, saida);
    }
    saida.flush();
}

} // namespace

const char* const FormaEstimate = Forma;

// Returns false only for an option it does not know, leaving `i` and `problema` alone. For a known
// one it returns true, reports a bad value through `problema`, and leaves `i` on the last argument
// consumed, so the caller must start with an empty `problema` and test it after each call.
bool LerOpcaoEstimativa(const QStringList& argumentos, int& i, OpcoesEstimativa& o, QString& problema)
{
    const QString a = argumentos.at(i);
    if (a == QLatin1String("--factor")) { o.comFator = true; return true; }
    if (a == QLatin1String("--lines")) { o.modoLinhas = true; return true; }
    // Two flags are set: `utilizarSalvos` turns on the use of N and C, and `lerSalvos` makes
    // EstimarParaComando fetch from the settings file those that were not typed.
    if (a == QLatin1String("--saved-time")) { o.utilizarSalvos = o.lerSalvos = true; return true; }
    static const QStringList comValor{"--size", "--environment", "--days", "--cost-per-point", "--reduction", "--n",
                                      "--c", "--scale", "--multiplier", "--scenario", "--cost-basis"};
    if (!comValor.contains(a))
        return false;
    // The next option is not a value: "--days --json" misses the number of days.
    if (i + 1 >= argumentos.size() || argumentos.at(i + 1).startsWith(QLatin1String("--"))) {
        problema = QStringLiteral("Falta o valor de %1.").arg(a);
        return true;
    }
    const QString v = argumentos.at(++i);
    static const QStringList numericas{"--days", "--cost-per-point", "--reduction", "--n", "--c"};
    // For the KEY=VALUE options only the part after the first "=" has to be a number: "CHAVE=1,5"
    // is checked as "1,5". The purely numeric options are checked whole.
    const QString numero = numericas.contains(a) ? v : v.section(QLatin1Char('='), 1);
    // Only a number stands here; the cost per point and the time equation's N and C are never negative.
    static const QStringList naoNegativas{"--cost-per-point", "--n", "--c"};
    // The number is checked before the key, so when both are wrong the message is about the
    // number.
    if (numericas.contains(a) || a == QLatin1String("--scale") || a == QLatin1String("--multiplier")) {
        if (!NumeroEstritoLegivel(numero)) {
            problema = QStringLiteral("Valor inválido em %1: \"%2\" não é um número.").arg(a, numero);
            return true;
        }
        // Zero is accepted; only values below it are refused. --days, --reduction, --scale and
        // --multiplier get no sign check here.
        if (naoNegativas.contains(a) && LerNumeroEstrito(numero) < 0) {
            problema = QStringLiteral("Valor inválido em %1: \"%2\" não pode ser negativo.").arg(a, numero);
            return true;
        }
    }
    if (a == QLatin1String("--size")) {
        if (v == QLatin1String("detailed")) o.modo = ModoTamanho::Detalhada;
        else if (v == QLatin1String("indicative")) o.modo = ModoTamanho::Indicativa;
        else if (v == QLatin1String("estimated")) o.modo = ModoTamanho::Estimada;
        else problema = QStringLiteral("Tamanho desconhecido: %1").arg(v);
    } else if (a == QLatin1String("--environment")) {
        bool ok = false;
        // Only the form of the code is checked here. Whether such an environment is registered is
        // found out later, in EstimarParaComando, where the database is available.
        o.ambiente = v.trimmed().toInt(&ok);
        if (!ok) problema = QStringLiteral("Código de ambiente inválido: %1").arg(v);
    } else if (a == QLatin1String("--days")) {
        o.diasMes = v;
    } else if (a == QLatin1String("--cost-per-point")) {
        o.custoPF = v;
    } else if (a == QLatin1String("--reduction")) {
        o.redutor = v;
    } else if (a == QLatin1String("--n")) {
        // Giving N or C by hand turns on their use but not `lerSalvos`, so "--n" alone does not
        // bring in the saved C. Together with --saved-time the typed one stays and only the other
        // is read from the settings file.
        o.utilizarSalvos = true;
        o.nSalvo = v;
    } else if (a == QLatin1String("--c")) {
        o.utilizarSalvos = true;
        o.cSalvo = v;
    } else if (a == QLatin1String("--scale") || a == QLatin1String("--multiplier")) {
        // The key is trimmed and put in upper case, so "chave = 1,5" is looked up as "CHAVE" and
        // its value stored as "1,5".
        const QString chave = v.section(QLatin1Char('='), 0, 0).trimmed().toUpper();
        const auto& lista = a == QLatin1String("--scale") ? FatoresEscala() : MultiplicadoresEsforco();
        // Each option accepts only keys from its own list: a scale factor given to --multiplier is
        // refused as unknown, as is a text without "=".
        if (!v.contains(QLatin1Char('=')) || !chaveDe(lista, chave))
            problema = QStringLiteral("Parâmetro desconhecido em %1: %2").arg(a, v);
        else {
            o.fatores.insert(chave, v.section(QLatin1Char('='), 1).trimmed());
            // Besides the value, the key itself is recorded as typed by the user;
            // ConflitoOpcoesEstimativa and EstimarParaComando rely on this list to tell given
            // factors from the others.
            o.fatoresDados << chave;
        }
    } else if (a == QLatin1String("--scenario")) {
        if (v == QLatin1String("pessimista")) o.cenario = Cenario::Pessimista;
        else if (v == QLatin1String("medio")) o.cenario = Cenario::Medio;
        else if (v == QLatin1String("otimista")) o.cenario = Cenario::Otimista;
        else problema = QStringLiteral("Cenário desconhecido: %1").arg(v);
    } else if (a == QLatin1String("--cost-basis")) {
        if (v != QLatin1String("prazo") && v != QLatin1String("pf"))
            problema = QStringLiteral("Base de custo desconhecida: %1").arg(v);
        else
            o.custoPorPF = v == QLatin1String("pf");
    }
    return true;
}

// Returns an empty text when the options agree, otherwise the message for the user. It needs the
// complete set of options, so it is called after the last one is read.
QString ConflitoOpcoesEstimativa(const OpcoesEstimativa& o, bool todosCenarios)
{
    bool escala = false, multiplicador = false;
    for (const QString& chave : o.fatoresDados) {
        escala = escala || chaveDe(FatoresEscala(), chave);
        multiplicador = multiplicador || chaveDe(MultiplicadoresEsforco(), chave);
    }
    // A scenario sets these factors itself, so a value typed for one of them would compete with
    // it. When both forms of scenario are given, the message speaks of --all-scenarios.
    if ((escala || multiplicador) && (o.cenario || todosCenarios))
        return QStringLiteral("%1 define todos os fatores de escala e multiplicadores de esforço: não o combine com "
                              "--scale ou --multiplier.")
            .arg(todosCenarios ? QStringLiteral("Cada cenário") : QStringLiteral("--scenario"));
    // This covers only the missing --lines. That the chosen environment really allows the lines
    // rule is tested in EstimarParaComando, after the estimate is made.
    if (multiplicador && !o.modoLinhas)
        return QStringLiteral("Os multiplicadores de esforço só entram na regra das linhas de código: use --multiplier "
                              "com --lines.");
    return {};
}

// Feito means only that the request could be applied: a calculation that failed still returns it,
// with the reason in `e.resultado.mensagem`, which the caller must test before using the figures.
// For other codes the message has already been written to `erros`.
int EstimarParaComando(TfdmApf& dm, const QString& aplicacao, const QString& projeto, const QString& categoria,
                       const OpcoesEstimativa& opcoes, QTextStream& erros, Estimativa& e)
{
    const bool melhoria = categoria == Codigos::Melhoria;
    if (melhoria && opcoes.modo != ModoTamanho::Detalhada) {
        erros << "O projeto de MELHORIA usa somente a contagem detalhada." << Qt::endl;
        return UsoErrado;
    }
    bool ambienteDesconhecido = false;
    // The saved calibration's coefficient of the lines rule, and with --saved-time the saved N and C.
    OpcoesEstimativa comSalvos = opcoes;
    // The coefficient always comes from the settings file, replacing whatever `opcoes` held; the
    // work is done on a copy because the caller's options are const.
    comSalvos.coeficienteEsforco = LerCoeficienteEsforco(uGlobal.ArquivoIni);
    if (opcoes.lerSalvos) {
        // Only empty values are filled in, so an N or C typed on the command line wins over the
        // saved one.
        if (comSalvos.nSalvo.isEmpty())
            comSalvos.nSalvo = LerParametroTempo(uGlobal.ArquivoIni, QStringLiteral("N"));
        if (comSalvos.cSalvo.isEmpty())
            comSalvos.cSalvo = LerParametroTempo(uGlobal.ArquivoIni, QStringLiteral("C"));
    }
    e = EstimarProjeto(dm, aplicacao, projeto, melhoria, comSalvos, &ambienteDesconhecido);
    if (ambienteDesconhecido) {
        erros << "Ambiente não registrado: " << *opcoes.ambiente << Qt::endl;
        return UsoErrado;
    }
    // An environment code of 0 has no calibration to look up. The warning joins the result's own
    // list, so it is shown with the others and does not stop the estimate.
    if (e.entrada.ambiente.codigo != 0)
        if (const QString aviso = AvisoForaDaCalibracao(LerCalibracaoAplicada(dm, e.entrada.ambiente.codigo),
                                                        e.tamanho.usado);
            !aviso.isEmpty())
            e.resultado.avisos << aviso;
    // Even with --lines, the lines rule is off for an environment without KSLOC/PF. Going on would
    // give a figure that ignores the multipliers the user typed, so the command stops instead.
    const bool multiplicadores = std::any_of(opcoes.fatoresDados.cbegin(), opcoes.fatoresDados.cend(),
                                             [](const QString& c) { return chaveDe(MultiplicadoresEsforco(), c); });
    if (multiplicadores && !e.entrada.regraLinhas()) {
        erros << "Os multiplicadores de esforço não entram no cálculo: o ambiente escolhido não tem KSLOC/PF."
              << Qt::endl;
        return UsoErrado;
    }
    return Feito;
}

// Arguments are settled first, then the project is found, the estimate made, and only at the end
// is anything saved or written to `saida`. Messages and warnings go to `erros` throughout.
int ComandoEstimate(const QStringList& argumentos, ContextoComando& contexto)
{
    Pedido p;
    QStringList todos = argumentos;
    // The context's folder is added as an ordinary --home, so lerPedido has a single way of
    // receiving it.
    if (!contexto.pastaInicial.isEmpty())
        todos << QStringLiteral("--home") << contexto.pastaInicial;
    const QString problema = lerPedido(todos, p);
    if (!problema.isEmpty()) {
        contexto.erros << problema << '\n' << "Uso: medirix-cli " << Forma << Qt::endl;
        return UsoErrado;
    }
    const QString app = p.posicionais.at(0).trimmed().toUpper(), proj = p.posicionais.at(1).trimmed().toUpper();
    return ExecutarComBase(p.pasta, contexto.erros, [&](TfdmApf& dm) {
        QString aplicacao;
        // The application is looked up on its own so that the message can tell an unregistered
        // application from an unregistered project.
        dm.ConsultarValor(QStringLiteral("SELECT CO_APLICATIVO FROM APLICATI WHERE CO_APLICATIVO = ?"), aplicacao, {app});
        if (aplicacao.isEmpty()) {
            // Well written, but it names no application or project: failed, as every command says it.
            contexto.erros << "Aplicação não registrada: " << app << Qt::endl;
            return Parou;
        }
        Projeto projeto;
        if (!LerProjeto(dm, app, proj, projeto)) {
            contexto.erros << "Projeto não registrado: " << app << '/' << proj << Qt::endl;
            return Parou;
        }
        Estimativa e;
        if (const int codigo = EstimarParaComando(dm, app, proj, projeto.categoria, p.opcoes, contexto.erros, e))
            return codigo;
        // A failed estimate prints no figure a script could take for it, only why it failed.
        if (!e.resultado.mensagem.isEmpty()) {
            contexto.erros << e.resultado.mensagem << Qt::endl;
            return Parou;
        }
        if (p.cenarios) {
            // Every scenario is tested before the first one is written, so a failure in the last
            // does not leave half a comparison in the output.
            for (const EstimativaCenario& c : EstimarCenarios(e))
                if (!c.estimativa.resultado.mensagem.isEmpty()) {
                    contexto.erros << NomeCenario(c.cenario) << ": " << c.estimativa.resultado.mensagem << Qt::endl;
                    return Parou;
                }
            escreverCenarios(e, p.json, contexto.saida);
        } else if (p.titulo) {
            // The table is created only when an estimate is about to be saved; a run without
            // --save leaves the database structure alone.
            if (!dm.TabelaExiste(QStringLiteral("ESTIMATIVA")))
                CriarTabelaEstimativa(dm);
            // Saving comes before writing because the output shows the number the estimate
            // received, which is known only from the returned record.
            const EstimativaSalva s =
                GravarEstimativa(dm, app, proj, projeto.categoria, e, *p.titulo, PessoaDoSistema());
            escrever(e, p.json, contexto.saida, &s);
        } else {
            escrever(e, p.json, contexto.saida);
        }
        // Warnings go to `erros` after the result and leave the exit code at 0, so JSON sent to
        // `saida` stays readable by a script.
        for (const QString& aviso : e.resultado.avisos)
            contexto.erros << "Aviso: " << aviso << Qt::endl;
        if (const QString aviso = AvisoCompressaoPrazo(e.resultado); !aviso.isEmpty())
            contexto.erros << "Aviso: " << aviso << Qt::endl;
        return Feito;
    });
}
