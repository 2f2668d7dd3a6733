// Saved estimates on both stores: every input and output read back as saved, whatever the environment, resources
// and team became since; the list newest first; the side-by-side comparison; medirix-cli estimate --save and
// estimates; the schedule-compression warning.

#include "CenarioEstimativa.h"
#include "ComandosCli.h"
#include "DadosEstimativa.h"
#include "EstimativaProjeto.h"
#include "EstimativasSalvas.h"
#include "ExecucaoComando.h"
#include "ModuloDados.h"
#include "RegrasContagem.h"
#include "Utilitarios.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <stdexcept>

namespace {

// These tests calculate an estimate for project D of application APP, save it, and compare what
// comes back through three routes: the read functions, the report content and the command line.
// The helpers flatten a result or a list of lines into a text map, so one comparison covers all
// the fields put in it. The fixture's estimar and gravar produce and store estimates with fixed
// inputs, person and time, and a test needs projetoComEquipe to run first because both work on
// that project. The compression tests at the end look at the warning derived from the ideal and
// the predicted schedule, first on bare numbers and then on a calculated project.
const QDateTime Quando(QDate(2027, 1, 4), QTime(10, 20, 30));

// Every text of a result, by name, so that two results are compared field by field.
QMap<QString, QString> textos(const ResultadoCusto& r)
{
    // The values are the formatted texts, decimal comma included, so a change in rounding or
    // padding fails just as a different number would. A field missing from this map goes unchecked
    // in the round trip, so a new output of ResultadoCusto has to be added here.
    return {{"n", r.n}, {"e", r.e}, {"c", r.c}, {"redutor", r.redutor}, {"prazoIdeal", r.prazoIdeal},
            {"equipeIdeal", r.equipeIdeal}, {"prazoPrevisto", r.prazoPrevisto}, {"equipePrevista", r.equipePrevista},
            {"horasPrevistas", r.horasPrevistas}, {"custoPrazo", r.custoPrazo}, {"custoPF", r.custoPF},
            {"itensNaoMensuraveis", r.itensNaoMensuraveis}, {"mensagem", r.mensagem},
            {"avisos", r.avisos.join('|')}};
}

// Label and value go into one text, so a renamed label fails the comparison as well. The map
// ignores the order of the lines, and if two lines shared a key the later one would replace the
// earlier.
QMap<QString, QString> porChave(const QList<LinhaEstimativa>& linhas)
{
    QMap<QString, QString> m;
    for (const LinhaEstimativa& l : linhas)
        m.insert(l.chave, l.rotulo + " = " + l.valor);
    return m;
}

// Adds three shortcuts to the shared scenario: run a command, calculate with set options, save
// with a set person. The project, team and database come from the base class, once for each store
// the suite is instantiated on.
class EstimativasSalvas_ : public CenarioEstimativa {
protected:
    // The command gets the folder of the test database, so it works on the same data the test
    // prepared through dm().
    Execucao cli(FuncaoComando comando, const QStringList& argumentos)
    {
        return ExecutarComandoCli(comando, argumentos, base_.pasta());
    }
    // The fixture's project with environment 10, 20 days, a cost per point and one scale factor changed.
    Estimativa estimar(const QString& dias = "20", const QString& custoPF = "0,00")
    {
        // Options not set here keep their defaults. Numbers are passed as text with a decimal
        // comma, the form in which they are later compared after saving.
        OpcoesEstimativa o;
        o.ambiente = 10;
        o.diasMes = dias;
        o.custoPF = custoPF;
        o.fatores.insert("PREC", "0,05");
        return EstimarProjeto(dm(), "APP", "D", false, o);
    }
    // Every estimate saved here carries the same timestamp, so tests can compare it exactly but
    // cannot rely on it to tell two saved estimates apart.
    EstimativaSalva gravar(const Estimativa& e, const QString& titulo,
                           const Pessoa& pessoa = {7, "Maria Souza", "estacao-07"})
    {
        return GravarEstimativa(dm(), "APP", "D", Codigos::Desenvolvimento, e, titulo, pessoa, Quando);
    }
};

} // namespace

TEST_P(EstimativasSalvas_, GravaELeDeVoltaCadaCampo)
{
    projetoComEquipe();
    // A non-measurable item of 3 points.
    dm().ExecutarComando("INSERT INTO PARMS_N (ID_PARAMETRO, TITULO, DESCRICAO, BASE_CALCULO, QT_PONTOS_FUNCAO) "
                         "VALUES (1, 'Tela', 'Tela', 'Tela', 1.5)");
    // Two items at 1.5 points each give the 3 points stored in the row, which must turn up again
    // in pontosNaoMensuraveis below.
    dm().ExecutarComando("INSERT INTO ITENS_N (ID_PARAMETRO, CO_APLICATIVO, CO_PROJETO, QT_ITENS, PONTOS_FUNCAO) "
                         "VALUES (1, 'APP', 'D', 2, 3)");
    // A cost per point other than zero makes the cost-by-point output carry a real amount, so
    // losing it in storage would show.
    const Estimativa e = estimar("20", "100,00");
    ASSERT_TRUE(e.resultado.mensagem.isEmpty());
    // The spaces around the title are deliberate: saving trims them, and the title read back below
    // has none.
    const EstimativaSalva gravada = gravar(e, "  Primeira proposta  ");
    EXPECT_EQ(gravada.numero, 1);

    // The estimate is read again from the store rather than taken from what gravar returned, so
    // each check below covers both writing and reading.
    const std::optional<EstimativaSalva> lida = LerEstimativaSalva(dm(), "APP", "D", 1);
    ASSERT_TRUE(lida.has_value());
    const EstimativaSalva& s = *lida;
    EXPECT_EQ(s.aplicacao, "APP");
    EXPECT_EQ(s.projeto, "D");
    EXPECT_EQ(s.titulo, "Primeira proposta");
    EXPECT_EQ(s.quando, Quando);
    EXPECT_EQ(s.pessoa.codigo, 7);
    EXPECT_EQ(s.pessoa.nome, "Maria Souza");
    EXPECT_EQ(s.pessoa.computador, "estacao-07");
    EXPECT_EQ(s.categoria, Codigos::Desenvolvimento);

    // The inputs as the calculation read them.
    const Estimativa& x = s.estimativa;
    // The expected values come from the estimate still in memory; literals are used only where the
    // scenario fixes the value.
    EXPECT_EQ(x.modo, e.modo);
    EXPECT_EQ(x.comFator, e.comFator);
    EXPECT_EQ(x.custoPorPF, e.custoPorPF);
    EXPECT_EQ(x.tamanho.naoAjustado, e.tamanho.naoAjustado);
    EXPECT_EQ(x.tamanho.usado, e.tamanho.usado);
    EXPECT_EQ(x.tamanho.texto, e.tamanho.texto);
    EXPECT_EQ(x.tamanho.classe, e.tamanho.classe);
    EXPECT_EQ(x.tamanho.fatorAjuste, e.tamanho.fatorAjuste);
    const EntradaCusto &a = x.entrada, &b = e.entrada;
    EXPECT_EQ(a.melhoria, b.melhoria);
    EXPECT_EQ(a.naoAjustado, b.naoAjustado);
    EXPECT_EQ(a.usado, b.usado);
    EXPECT_EQ(a.ambiente.codigo, 10);
    EXPECT_EQ(a.ambiente.descricao, "Java");
    EXPECT_EQ(a.ambiente.esforco, b.ambiente.esforco);
    // Compared for exact equality, not within a tolerance: 1/16 is a power of two that binary
    // floating point holds exactly, so any rounding in the column or in the conversion would show.
    EXPECT_EQ(a.ambiente.produtividade, b.ambiente.produtividade) << "1/16 kept to the last bit";
    EXPECT_EQ(a.ambiente.linhas, 50);
    EXPECT_EQ(a.diasMes, "20");
    EXPECT_EQ(a.custoPF, "100,00");
    EXPECT_EQ(a.modoLinhas, b.modoLinhas);
    EXPECT_EQ(a.utilizarSalvos, b.utilizarSalvos);
    EXPECT_EQ(a.nSalvo, b.nSalvo);
    EXPECT_EQ(a.cSalvo, b.cSalvo);
    EXPECT_EQ(a.fatores, b.fatores);
    EXPECT_EQ(a.fatores.value("PREC"), "0,05");
    EXPECT_EQ(a.redutor, b.redutor);
    EXPECT_EQ(a.pontosNaoMensuraveis, b.pontosNaoMensuraveis);
    EXPECT_EQ(a.pontosNaoMensuraveis, 3);
    // Must stop the test on failure, since the loop indexes both entries. Comparing by position
    // also checks that the team keeps its order.
    ASSERT_EQ(a.equipe.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(a.equipe.at(i).recurso, b.equipe.at(i).recurso);
        EXPECT_EQ(a.equipe.at(i).quantidade, b.equipe.at(i).quantidade);
        EXPECT_EQ(a.equipe.at(i).descricao, b.equipe.at(i).descricao);
        EXPECT_EQ(a.equipe.at(i).cargaHoraria, b.equipe.at(i).cargaHoraria);
        EXPECT_EQ(a.equipe.at(i).custoHora, b.equipe.at(i).custoHora);
    }
    // Every output, and the lines as they were shown and printed.
    EXPECT_EQ(textos(x.resultado), textos(e.resultado));
    EXPECT_EQ(porChave(s.saidas), porChave(LinhasEstimativa(e)));
    EXPECT_EQ(porChave(s.entradas), porChave(EntradasEstimativa(e)));
    // Recomputed from the saved inputs, the saved outputs come back.
    EXPECT_EQ(textos(CalcularCusto(x.entrada)), textos(e.resultado));

    // The key columns a list and other windows read.
    EXPECT_EQ(valor("SELECT CO_AMBIENTE FROM ESTIMATIVA").toInt(), 10);
    // The columns hold numbers while the result holds formatted text, so LerNumero converts the
    // text before comparing.
    EXPECT_DOUBLE_EQ(valor("SELECT HORAS_PREVISTAS FROM ESTIMATIVA").toDouble(), LerNumero(e.resultado.horasPrevistas));
    EXPECT_DOUBLE_EQ(valor("SELECT CUSTO_TOTAL FROM ESTIMATIVA").toDouble(), LerNumero(e.resultado.custoTotal(false)));
}

TEST_P(EstimativasSalvas_, ListaDaMaisRecenteEUltimaGravada)
{
    projetoComEquipe();
    // With nothing saved, the list is empty and the latest estimate is an empty optional; neither
    // is an error.
    EXPECT_TRUE(EstimativasDoProjeto(dm(), "APP", "D").isEmpty());
    EXPECT_FALSE(UltimaEstimativaSalva(dm(), "APP", "D").has_value());
    gravar(estimar("20"), "Vinte dias");
    // Default options choose no environment. The summary of this estimate must then give 0 as its
    // environment, which is checked after the deletion below.
    OpcoesEstimativa semAmbiente;
    const Estimativa segunda = EstimarProjeto(dm(), "APP", "D", false, semAmbiente);
    // Saved by a login, without a user code.
    gravar(segunda, "Sem ambiente", Pessoa{-1, "jose", "host-2"});
    gravar(estimar("22"), "Vinte e dois dias");
    const QList<EstimativaSalva> lista = EstimativasDoProjeto(dm(), "APP", "D");
    // All three share one timestamp, so the order 3, 2, 1 cannot come from the time alone; the
    // later number has to win.
    ASSERT_EQ(lista.size(), 3);
    EXPECT_EQ(lista.at(0).numero, 3);
    EXPECT_EQ(lista.at(0).titulo, "Vinte e dois dias");
    EXPECT_EQ(lista.at(2).titulo, "Vinte dias");
    EXPECT_EQ(lista.at(1).pessoa.codigo, -1);
    EXPECT_EQ(lista.at(1).pessoa.nome, "jose");
    // The project is part of the key: another project of the same application sees none of these
    // estimates.
    EXPECT_TRUE(EstimativasDoProjeto(dm(), "APP", "OUTRO").isEmpty());

    // The summary of the latest estimate carries numbers, not texts, and has to agree with the
    // first entry of the full list.
    const auto ultima = UltimaEstimativaSalva(dm(), "APP", "D");
    ASSERT_TRUE(ultima.has_value());
    const Estimativa& e = lista.at(0).estimativa;
    EXPECT_EQ(ultima->numero, 3);
    EXPECT_EQ(ultima->ambiente, 10);
    EXPECT_DOUBLE_EQ(ultima->horas, LerNumero(e.resultado.horasPrevistas));
    EXPECT_DOUBLE_EQ(ultima->prazoMeses, LerNumero(e.resultado.prazoPrevisto));
    EXPECT_DOUBLE_EQ(ultima->custoTotal, LerNumero(e.resultado.custoTotal(false)));
    EXPECT_EQ(ultima->quando, Quando);

    // The first call removes the row and returns true; the second finds nothing and returns false
    // without throwing. Number 2 then becomes the latest.
    EXPECT_TRUE(ExcluirEstimativaSalva(dm(), "APP", "D", 3));
    EXPECT_FALSE(ExcluirEstimativaSalva(dm(), "APP", "D", 3));
    EXPECT_EQ(UltimaEstimativaSalva(dm(), "APP", "D")->numero, 2);
    EXPECT_EQ(UltimaEstimativaSalva(dm(), "APP", "D")->ambiente, 0);
}

TEST_P(EstimativasSalvas_, GravacaoRecusadaNaoGravaNada)
{
    projetoComEquipe();
    const Estimativa e = estimar();
    // A null title, one of blanks only and one of 101 characters are all refused; 100 characters
    // is the longest accepted, as checked below.
    for (const QString& titulo : {QString(), QString("   "), QString(101, 'x')})
        EXPECT_THROW(gravar(e, titulo), std::invalid_argument) << titulo.size();
    // ProblemaGravacao returns the reason as text, empty when saving is possible, whereas
    // GravarEstimativa throws for the same cases. A caller can therefore ask first and show the
    // message.
    EXPECT_EQ(ProblemaGravacao(e, QString(101, 'x')), MensagemTituloLongo);
    EXPECT_TRUE(ProblemaGravacao(e, QString(100, 'x')).isEmpty());
    // With 31 days per month the calculation stops with a message and leaves no complete result,
    // so the estimate is refused even though its title is valid.
    const Estimativa parada = estimar("31");
    ASSERT_FALSE(parada.resultado.mensagem.isEmpty());
    EXPECT_EQ(ProblemaGravacao(parada, "Dias demais"), MensagemEstimativaIncompleta);
    EXPECT_THROW(gravar(parada, "Dias demais"), std::invalid_argument);
    EXPECT_EQ(contar("ESTIMATIVA"), 0);
}

// What was saved stays what is shown and printed: the environment's rates, the resources' costs and the team
// change afterwards, the saved estimate does not.
TEST_P(EstimativasSalvas_, ReimpressaAposMudarAmbienteEEquipeMostraOGravado)
{
    projetoComEquipe();
    const Estimativa antes = estimar();
    gravar(antes, "Antes da mudança");
    // The new rates stay consistent with each other, 32 hours per point and 1/32 = 0.03125 points
    // per hour, in place of 16 and 1/16.
    dm().ExecutarComando("UPDATE AMBIENTE SET DESCRICAO = 'Java novo', ESFORCO = 32, PRODUTIVIDADE = 0.03125");
    dm().ExecutarComando("UPDATE RECURSO SET CUSTO_HORA = 99 WHERE CO_RECURSO = 1");
    AlocarRecurso(dm(), "APP", "D", 2, 7);
    const Estimativa depois = estimar();
    // Guards the test itself: if the changes did not affect a new calculation, the checks below
    // would pass without proving anything.
    ASSERT_NE(depois.resultado.custoPrazo, antes.resultado.custoPrazo) << "the change reaches a new estimate";

    const EstimativaSalva s = *LerEstimativaSalva(dm(), "APP", "D", 1);
    const ConteudoRelatorioEstimativa c = ConteudoRelatorioEstimativaSalva(s);
    EXPECT_EQ(c.variaveis.value("TituloEstimativa"), "Antes da mudança");
    EXPECT_EQ(c.variaveis.value("GravadaEm"), "04/01/2027 10:20:30");
    EXPECT_EQ(c.variaveis.value("GravadaPor"), "Maria Souza");
    EXPECT_EQ(c.variaveis.value("CustoTotal"), antes.resultado.custoTotal(false).trimmed());
    EXPECT_EQ(c.variaveis.value("Ambiente"), "Java");
    EXPECT_EQ(c.colunas, QStringList({"ROTULO", "VALOR"}));
    // Each report row is a label followed by its value, so these maps are keyed by the visible
    // label and not by the line's internal key.
    QMap<QString, QString> saidas, entradas;
    for (const QStringList& l : c.saidas)
        saidas.insert(l.at(0), l.at(1));
    for (const QStringList& l : c.entradas)
        entradas.insert(l.at(0), l.at(1));
    EXPECT_EQ(saidas.value("Custo Previsto (por prazo)"), antes.resultado.custoPrazo.trimmed());
    EXPECT_EQ(saidas.value("Horas Previstas"), antes.resultado.horasPrevistas.trimmed());
    EXPECT_EQ(saidas.value("Ambiente:"), "Java");
    EXPECT_EQ(entradas.value("Esforço (h/pf)"), "16,00");
    // The analyst's rate is still 50,00 although the resource now costs 99, and the programmers
    // are still 3, so the team text comes from the saved estimate.
    EXPECT_EQ(entradas.value("Equipe"),
              "2 × 1 - Analista (8,00 h/dia, 50,00/hora); 3 × 2 - Programador (8,00 h/dia, 40,00/hora)");
    // Lines with equal labels would collapse in the maps above, so the row counts are compared
    // separately to show that no line was dropped or added.
    EXPECT_EQ(c.saidas.size(), LinhasEstimativa(antes).size());
    EXPECT_EQ(c.entradas.size(), EntradasEstimativa(antes).size());
}

// Two estimates side by side: exactly the lines whose texts differ are marked.
TEST_P(EstimativasSalvas_, ComparacaoMarcaExatamenteOQueDifere)
{
    projetoComEquipe();
    const EstimativaSalva base = gravar(estimar("20"), "Base");
    // Each case changes at most one input against the base; diferentes holds the keys that must be
    // marked, no more and no fewer.
    struct Caso {
        const char* nome;
        QString dias, custoPF;
        QSet<QString> diferentes;
    };
    // The hours and costs by schedule do not depend on the days per month (PM × Dm is fixed by the rate rule).
    const QList<Caso> casos{
        {"igual", "20", "0,00", {}},
        {"dias", "21", "0,00", {"DiasMes", "Esforco", "PrazoIdealMeses", "EquipeIdealPessoas", "PrazoPrevistoMeses"}},
        {"custo por ponto", "20", "100,00", {"CustoPrevistoPF", "CustoPorPonto"}},
    };
    // The title and number of each saved estimate differ from the base even in the equal case,
    // whose expected set is empty, so neither of them counts as a difference.
    for (const Caso& c : casos) {
        const EstimativaSalva outra = gravar(estimar(c.dias, c.custoPF), QString::fromUtf8(c.nome));
        QSet<QString> marcadas;
        int linhas = 0;
        for (const LinhaDiferenca& l : CompararEstimativas(base, outra)) {
            ++linhas;
            if (l.difere) {
                marcadas.insert(l.chave);
                EXPECT_NE(l.valorA, l.valorB) << c.nome << ' ' << l.chave.toStdString();
            } else {
                EXPECT_EQ(l.valorA, l.valorB) << c.nome << ' ' << l.chave.toStdString();
            }
        }
        EXPECT_EQ(marcadas, c.diferentes) << c.nome;
        // The comparison returns unchanged lines too. With the same lines on both sides, the total
        // is the outputs plus the inputs, each paired once.
        EXPECT_EQ(linhas, base.saidas.size() + base.entradas.size()) << c.nome;
    }
    // The estimate on screen beside a saved one: a line only one of them has is marked.
    Estimativa melhoria = base.estimativa;
    melhoria.entrada.melhoria = true;
    melhoria.resultado.redutor = "1,60";
    const EstimativaSalva atual = EstimativaNaoSalva("APP", "D", melhoria);
    // Number 0 marks an estimate that is not in the store, and its description then names the
    // current estimate instead of a number and title.
    EXPECT_EQ(atual.numero, 0);
    EXPECT_EQ(DescricaoEstimativa(atual), "Estimativa atual");
    // Without this flag the loop would pass silently if the line were missing from the comparison.
    bool redutor = false;
    for (const LinhaDiferenca& l : CompararEstimativas(base, atual))
        if (l.chave == "Redutor") {
            redutor = true;
            EXPECT_TRUE(l.difere);
            EXPECT_TRUE(l.valorA.isEmpty());
            EXPECT_EQ(l.secao, "Entradas");
        }
    EXPECT_TRUE(redutor);
}

TEST_P(EstimativasSalvas_, ComandosEstimateSaveEEstimates)
{
    projetoComEquipe();
    // A project without saved estimates is a normal answer: exit code 0 and a message on the
    // standard output.
    const Execucao vazia = cli(ComandoEstimates, {"APP", "D"});
    EXPECT_EQ(vazia.codigo, 0) << vazia.erros.toStdString();
    EXPECT_TRUE(vazia.saida.contains("Nenhuma estimativa gravada")) << vazia.saida.toStdString();

    const Execucao gravada = cli(ComandoEstimate, {"APP", "D", "--environment", "10", "--days", "20", "--json",
                                                   "--save", "Proposta inicial"});
    ASSERT_EQ(gravada.codigo, 0) << gravada.erros.toStdString();
    const QJsonObject estimativa = QJsonDocument::fromJson(gravada.saida.toUtf8()).object();
    // In JSON mode the number of the saved estimate is added to the printed object, so the output
    // remains one parsable document; in text mode a line reports it.
    EXPECT_EQ(estimativa["EstimativaGravada"].toInt(), 1);
    const Execucao texto = cli(ComandoEstimate, {"APP", "D", "--environment", "10", "--days", "21", "--save", "Outra"});
    ASSERT_EQ(texto.codigo, 0) << texto.erros.toStdString();
    EXPECT_TRUE(texto.saida.contains("Estimativa gravada: Nº 2 - Outra")) << texto.saida.toStdString();

    // The lower-case codes must find what was saved under APP and D.
    const Execucao json = cli(ComandoEstimates, {"app", "d", "--json"});
    ASSERT_EQ(json.codigo, 0) << json.erros.toStdString();
    const QJsonArray lista = QJsonDocument::fromJson(json.saida.toUtf8()).array();
    ASSERT_EQ(lista.size(), 2);
    // The newest comes first, so the estimate saved first is at index 1.
    const QJsonObject primeira = lista.at(1).toObject();
    EXPECT_EQ(lista.at(0).toObject()["titulo"].toString(), "Outra");
    EXPECT_EQ(primeira["numero"].toInt(), 1);
    EXPECT_EQ(primeira["titulo"].toString(), "Proposta inicial");
    // The command has no user code to record: it saves the system login and the computer name, and
    // the code is null in the JSON.
    EXPECT_EQ(primeira["usuario"].toString(), NomeUsuarioSistema());
    EXPECT_TRUE(primeira["codigo_usuario"].isNull());
    EXPECT_EQ(primeira["computador"].toString(), NomeComputador());
    EXPECT_EQ(primeira["aplicacao"].toString(), "APP");
    EXPECT_EQ(primeira["projeto"].toString(), "D");
    EXPECT_EQ(primeira["categoria"].toString(), Codigos::Desenvolvimento);
    // The command uses the real clock, so only the format of the time can be checked.
    EXPECT_TRUE(QDateTime::fromString(primeira["quando"].toString(), "yyyy-MM-dd HH:mm:ss").isValid());
    // The saved outputs and inputs are those estimate printed.
    const QJsonObject saidas = primeira["saidas"].toObject(), entradas = primeira["entradas"].toObject();
    for (const char* chave : {"PontosFuncao", "CustoTotal", "HorasPrevistas", "PrazoPrevistoMeses", "Esforco"})
        EXPECT_EQ(saidas[chave].toString(), estimativa[chave].toString()) << chave;
    EXPECT_EQ(entradas, estimativa["Entradas"].toObject());

    const Execucao lido = cli(ComandoEstimates, {"APP", "D"});
    EXPECT_TRUE(lido.saida.contains("Proposta inicial")) << lido.saida.toStdString();
    EXPECT_TRUE(lido.saida.contains(estimativa["CustoTotal"].toString())) << lido.saida.toStdString();

    // Refused: nothing saved.
    EXPECT_EQ(cli(ComandoEstimate, {"APP", "D", "--save", "  "}).codigo, 2);
    EXPECT_EQ(cli(ComandoEstimate, {"APP", "D", "--save"}).codigo, 2);
    EXPECT_EQ(cli(ComandoEstimate, {"APP", "D", "--all-scenarios", "--save", "x"}).codigo, 2);
    EXPECT_EQ(cli(ComandoEstimate, {"APP", "D", "--save", QString(101, 'x')}).codigo, 2);
    // Here the arguments are well formed but the calculation stops at 31 days, which gives exit
    // code 1. An unknown project below also gives 1, while leaving the project out gives 2.
    EXPECT_EQ(cli(ComandoEstimate, {"APP", "D", "--days", "31", "--save", "x"}).codigo, 1);
    // (The commands open the database on a connection of their own; the fixture's is not used after them.)
    EXPECT_EQ(QJsonDocument::fromJson(cli(ComandoEstimates, {"APP", "D", "--json"}).saida.toUtf8()).array().size(), 2);
    EXPECT_EQ(cli(ComandoEstimates, {"APP", "NADA"}).codigo, 1);
    EXPECT_EQ(cli(ComandoEstimates, {"APP"}).codigo, 2);
}

// Needs no database, so it is a plain test and runs once instead of once per store.
TEST(CompressaoPrazo, AvisoAbaixoDe75PorCentoDoPrazoIdeal)
{
    struct Caso {
        const char *ideal, *previsto;
        bool aviso;
    };
    // The limit is strict: exactly 75 % gives no warning. For an ideal of 4,4113 the limit is
    // 4.4113 × 0.75 = 3.308475, so 3,3085 lies just above it and 3,2643 below.
    const Caso casos[] = {
        {"10,0000", "7,4000", true},  // 74 %
        {"10,0000", "7,5000", false}, // 75 %
        {"10,0000", "7,6000", false}, // 76 %
        {"4,4113", "3,2643", true},   // 74 % of an ideal schedule as the model gives it
        {"4,4113", "3,3085", false},  // 75,0003 %
        {"0,0000", "0,3800", false},  // no ideal schedule (no productivity)
        {"4,4113", "0,0000", false},  // no team
        {"", "", false},              // not calculated
    };
    for (const Caso& c : casos) {
        // Only the two schedules are set, because the warning is worked out from their texts. A
        // zero or empty schedule gives no meaningful ratio and must yield an empty warning.
        ResultadoCusto r;
        r.prazoIdeal = QString::fromUtf8(c.ideal);
        r.prazoPrevisto = QString::fromUtf8(c.previsto);
        const QString aviso = AvisoCompressaoPrazo(r);
        EXPECT_EQ(!aviso.isEmpty(), c.aviso) << c.ideal << " / " << c.previsto << ": " << aviso.toStdString();
    }
    ResultadoCusto r;
    r.prazoIdeal = "10,0000";
    r.prazoPrevisto = "7,4000";
    EXPECT_TRUE(AvisoCompressaoPrazo(r).contains("74,0 % do prazo ideal")) << AvisoCompressaoPrazo(r).toStdString();
}

TEST_P(EstimativasSalvas_, CompressaoDoPrazoNoCalculoENoComando)
{
    // In numbers: 19 × 16 = 304 hours, divided by 20 days of 8 hours, is 1.9 person-months. The
    // ideal schedule is then about 4.39 months and five people need 1.9 / 5 = 0.38, roughly 9 % of
    // it and far below the limit.
    projetoComEquipe();
    // 19 points at 16 h/pf over 20 days: PM 1,9; ideal 3,67 × 1,9^0,2803; five people give PM / 5.
    const Estimativa e = estimar();
    EXPECT_FALSE(AvisoCompressaoPrazo(e.resultado).isEmpty()) << e.resultado.prazoPrevisto.toStdString();
    const Execucao r = cli(ComandoEstimate, {"APP", "D", "--environment", "10", "--days", "20"});
    EXPECT_EQ(r.codigo, 0) << "a warning never stops the estimate";
    // The warning goes to the error stream, which keeps the standard output free for the estimate
    // itself.
    EXPECT_TRUE(r.erros.contains("Aviso: Atenção: a equipe alocada comprime o prazo")) << r.erros.toStdString();
}

// The TEST_P bodies above run only through this instantiation.
INSTANCIAR_NAS_DUAS_BASES(EstimativasSalvas_);
