// The report "Histórico de Alterações" and the detailed count as of a moment, on both stores: the rows printed
// are the history's, the filter of the request reaches them, the PDF's text carries them, and the count of a past
// moment prints the figures of then.

#include "CenarioContagem.h"
#include "ComandosContagem.h"
#include "ExecucaoComando.h"
#include "ExportacaoRelatorio.h"
#include "Historico.h"
#include "ItensInfluencia.h"
#include "ModuloDados.h"
#include "RegrasContagem.h"
#include "ServicoFuncoes.h"
#include "ServicoRelatorios.h"
#include "Utilitarios.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocumentFragment>

namespace {

// Builds a small project history under a clock the test sets by hand, exports reports from it, and
// reads the written HTML and PDF back to compare them with the history and the counts. The fixture
// supplies the clock, numbered requests and the export; montar writes the five changes that three
// of the tests share. Expected rows come from LerHistorico through linhasEsperadas, printed rows
// from the page through linhasDaLista, and the two meet as text. The last test compares report
// variables with the JSON of the count command instead.
const QString D = Codigos::Desenvolvimento;
const QString M = Codigos::Melhoria;
const Pessoa Ana{7, "Ana Souza", "estacao-ana"};
const Pessoa Beto{8, "Beto Lima", "estacao-beto"};

QString lerTexto(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QString pdfEmTexto(const QString& arquivo)
{
    QProcess p;
    // -layout keeps a table row's cells on one line, and the final "-" sends the text to standard
    // output. With no pdftotext on the machine the output stays empty, so the checks for words in
    // the PDF fail rather than pass unseen.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The body rows of the HTML's tables with eight cells (the history's list), each as its cells' plain texts.
QList<QStringList> linhasDaLista(const QString& html)
{
    QList<QStringList> linhas;
    // Both patterns are lazy, so a match ends at the nearest closing tag, and the dot also crosses
    // line breaks because a row may be written over several lines.
    static const QRegularExpression linha(QStringLiteral("<tr>(.*?)</tr>"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression celula(QStringLiteral("<td[^>]*>(.*?)</td>"), QRegularExpression::DotMatchesEverythingOption);
    for (auto l = linha.globalMatch(html); l.hasNext();) {
        QStringList celulas;
        const QString corpo = l.next().captured(1);
        for (auto c = celula.globalMatch(corpo); c.hasNext();)
            celulas << QTextDocumentFragment::fromHtml(c.next().captured(1))
                           .toPlainText()
                           .remove(QChar(0x200B)) // the break points the engine puts into long words
                           .trimmed();
        // Header rows made of th cells yield no td match and drop out here; callers can then index
        // cells 0 to 7.
        if (celulas.size() == 8)
            linhas << celulas;
    }
    return linhas;
}

// What the report must print for these changes: a line per changed column, the change's own cells on its first.
QList<QStringList> linhasEsperadas(const QList<Alteracao>& alteracoes)
{
    QList<QStringList> r;
    for (const Alteracao& a : alteracoes) {
        const QStringList cabeca{a.quando.toString("dd/MM/yyyy HH:mm:ss"), a.quem.nome, a.quem.computador,
                                 ItemAlteracao(a), a.operacao};
        const QList<ColunaAlteracao> colunas = ColunasAlteracao(a, true);
        if (colunas.isEmpty())
            r << cabeca + QStringList{"", "", ""};
        // The dash stands for a whole missing side, as before an inclusion or after a deletion; a
        // column that is merely empty on a present side stays blank. A change of COMPLEXIDADE,
        // DESCRICAO and ITENS_DADOS gives three rows, the second and third opening with five empty
        // cells.
        for (qsizetype i = 0; i < colunas.size(); ++i)
            r << (i == 0 ? cabeca : QStringList(5, QString()))
                     + QStringList{colunas.at(i).coluna, a.antes.isEmpty() ? "-" : colunas.at(i).antes,
                                   a.depois.isEmpty() ? "-" : colunas.at(i).depois};
    }
    return r;
}

std::string texto(const QList<QStringList>& linhas)
{
    QStringList t;
    for (const QStringList& l : linhas)
        t << l.join(QLatin1String(" | "));
    return t.join(QLatin1Char('\n')).toStdString();
}

// The clock stands still until em moves it, and it must be moved before a save, since it dates
// that change.
class HistoricoNosRelatorios : public CenarioContagem {
protected:
    void SetUp() override
    {
        CenarioContagem::SetUp();
        agora_ = QDateTime(QDate(2026, 3, 2), QTime(9, 0, 0));
        DefinirRelogioHistorico([this] { return agora_; });
    }
    // The installed clock holds this fixture's address, so it has to be replaced before the
    // fixture is destroyed; an empty function does that.
    void TearDown() override { DefinirRelogioHistorico({}); }
    void em(const QDate& dia, const QTime& hora) { agora_ = QDateTime(dia, hora); }

    PedidoRelatorio pedido(const QString& app, const QString& proj, const QString& categoria)
    {
        PedidoRelatorio p;
        p.aplicacao = app;
        p.projeto = proj;
        p.categoria = categoria;
        p.dataEmissao = QStringLiteral("15/12/2026");
        p.baseExportacao = pasta_.filePath(QStringLiteral("r%1").arg(++numero_));
        return p;
    }
    // The report written as HTML and PDF; returns the base name.
    QString exportar(Relatorio r, const PedidoRelatorio& p)
    {
        const RelatorioPreparado preparado = PrepararRelatorio(dm(), r, p, QStringLiteral(MEDIRIX_MODELOS), pasta_.path());
        SaidasRelatorio s;
        s.html = s.pdf = true;
        QStringList arquivos;
        QString erro;
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns a QString.
        EXPECT_TRUE(ExportarRelatorio(preparado, s, arquivos, erro)) << erro.toStdString();
        return preparado.base;
    }
    // A project changed by two people over three days: an inclusion each, a change, the characteristics, a deletion.
    void montar()
    {
        criarAplicacao("A");
        criarProjeto("A", "P", D);
        em(QDate(2026, 3, 2), QTime(9, 0, 0));
        Funcao cliente = NovaFuncao(NaturezaFuncao::Dados, D, "A", "P", "ALI");
        cliente.descricao = "Cliente <b>&";
        cliente.contagem = 1;
        cliente.itensDados = 10;
        SalvarFuncao(dm(), D, cliente, true, nullptr, Ana);
        em(QDate(2026, 3, 3), QTime(10, 30, 5));
        // Copied before the edits, because the save is given both the row as read and the row as
        // changed. Going from 1 and 10 to 7 and 60 lifts the complexity from Baixa to Alta.
        const Funcao lida = cliente;
        cliente.descricao = "Clientes";
        cliente.itensDados = 60;
        cliente.contagem = 7;
        SalvarFuncao(dm(), D, cliente, false, &lida, Beto);
        Funcao entrada = NovaFuncao(NaturezaFuncao::Transacao, D, "A", "P", "EE");
        entrada.descricao = "Entrada";
        entrada.contagem = 1;
        entrada.itensDados = 4;
        SalvarFuncao(dm(), D, entrada, true, nullptr, Beto);
        em(QDate(2026, 3, 4), QTime(11, 0, 0));
        ItensInfluencia itens;
        itens.niveis.fill(2);
        GravarItensInfluencia(dm(), "A", "P", itens, D, nullptr, Ana);
        ExcluirFuncao(dm(), D, entrada, nullptr, Ana);
    }

    QTemporaryDir pasta_;
    QDateTime agora_;
    int numero_ = 0;
};

// The history read directly is the yardstick, and the printed rows must match it in the same
// order. A few rows are also spelled out by hand, since linhasEsperadas takes its item names and
// columns from ItemAlteracao and ColunasAlteracao and would follow a mistake made there.
TEST_P(HistoricoNosRelatorios, LinhasDoRelatorioSaoAsDoHistorico)
{
    montar();
    FiltroHistorico todos;
    todos.aplicativo = "A";
    todos.projeto = "P";
    const QList<Alteracao> historico = LerHistorico(dm(), todos);
    ASSERT_GE(historico.size(), 5);

    const QString base = exportar(Relatorio::HistoricoAlteracoes, pedido("A", "P", D));
    const QString html = lerTexto(base + ".html");
    EXPECT_TRUE(html.contains("Histórico de Alterações"));
    EXPECT_TRUE(html.contains("Aplicação: A - Projeto: P - Categoria: " + D)) << "the common subtitle";
    EXPECT_TRUE(html.contains("Todas as alterações"));
    EXPECT_TRUE(html.contains("Total de alterações: " + QString::number(historico.size())));
    // The raw page is searched here, where the description must show as entities. linhasDaLista
    // decodes them again, which is why the row check further down uses the plain text.
    EXPECT_TRUE(html.contains("Cliente &lt;b&gt;&amp;")) << "values are escaped";
    const QList<QStringList> linhas = linhasDaLista(html);
    EXPECT_EQ(texto(linhas), texto(linhasEsperadas(historico)));
    // Words a user reads, and a changed value before and after side by side.
    EXPECT_TRUE(linhas.contains(QStringList{"03/03/2026 10:30:05", "Beto Lima", "estacao-beto", "Função de Dados 1",
                                            "Alteração", "COMPLEXIDADE", "Baixa", "Alta"}));
    EXPECT_TRUE(linhas.contains(QStringList{"", "", "", "", "", "DESCRICAO", "Cliente <b>&", "Clientes"}));
    EXPECT_TRUE(linhas.contains(QStringList{"", "", "", "", "", "ITENS_DADOS", "10", "60"}));
    bool caracteristicas = false;
    for (const QStringList& l : linhas)
        caracteristicas = caracteristicas || l.at(3) == "Características Gerais";
    EXPECT_TRUE(caracteristicas);

    // simplified turns the column gaps and line breaks of the layout into single spaces, so
    // "ITENS_DADOS 10 60" can match across three cells.
    const QString pdf = pdfEmTexto(base + ".pdf").simplified();
    // Narrow cells wrap a name or a date onto two lines: the words are looked for, each in its place.
    for (const char* palavra : {"Histórico de Alterações", "03/03/2026", "10:30:05", "Beto", "Lima", "estacao-",
                                "Transação 1", "Exclusão", "ITENS_DADOS 10 60", "Total de alterações: 5"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(palavra))) << palavra << '\n' << pdf.toStdString();
}

// Runs three filters through the report and through LerHistorico and expects the same rows. The
// request's filter is left without application and project, while the direct read is given both,
// so the test also shows that the report narrows the history to the project named in the request.
TEST_P(HistoricoNosRelatorios, FiltroDoPedidoChegaAoRelatorio)
{
    montar();
    struct Caso {
        const char* nome;
        FiltroHistorico filtro;
        const char* descricao;
    };
    FiltroHistorico beto, periodo, funcao;
    beto.pessoa = "beto";
    periodo.desde = QDateTime(QDate(2026, 3, 3), QTime(0, 0, 0));
    periodo.ate = QDateTime(QDate(2026, 3, 3), QTime(23, 59, 59));
    funcao.tabela = "FUN_TD_D";
    funcao.item = "1";
    const Caso casos[] = {
        {"pessoa", beto, "Usuário: beto"},
        {"período", periodo, "Período: de 03/03/2026 00:00:00 a 03/03/2026 23:59:59"},
        {"função", funcao, "Item: Função de Dados 1"},
    };
    for (const Caso& c : casos) {
        FiltroHistorico f = c.filtro;
        f.aplicativo = "A";
        f.projeto = "P";
        const QList<Alteracao> esperadas = LerHistorico(dm(), f);
        // A filter that matched nothing or everything would let the comparison pass without
        // proving that it was applied, so both cases stop the test.
        ASSERT_FALSE(esperadas.isEmpty()) << c.nome;
        FiltroHistorico todos;
        todos.aplicativo = "A";
        todos.projeto = "P";
        ASSERT_LT(esperadas.size(), LerHistorico(dm(), todos).size()) << c.nome << ": the filter leaves some out";
        PedidoRelatorio p = pedido("A", "P", D);
        p.historico = c.filtro; // the request's codes name the project
        const QString html = lerTexto(exportar(Relatorio::HistoricoAlteracoes, p) + ".html");
        EXPECT_EQ(texto(linhasDaLista(html)), texto(linhasEsperadas(esperadas))) << c.nome;
        EXPECT_TRUE(html.contains(QString::fromUtf8(c.descricao))) << c.nome;
    }
}

// Two ways to an empty list: project Q has no function saved and its request carries no filter,
// while P has changes but its filter names somebody who made none. Both must print the notice, a
// total of zero and no list row.
TEST_P(HistoricoNosRelatorios, SemAlteracoesImprimeOTextoVazio)
{
    montar();
    criarAplicacao("B");
    criarProjeto("B", "Q", D);
    for (const char* app : {"B", "A"}) {
        const QString projeto = QString::fromLatin1(app) == "A" ? "P" : "Q";
        PedidoRelatorio p = pedido(app, projeto, D);
        FiltroHistorico ninguem;
        ninguem.pessoa = "Carla";
        if (projeto == "P")
            p.historico = ninguem; // changes there, none by her
        const QString base = exportar(Relatorio::HistoricoAlteracoes, p);
        const QString html = lerTexto(base + ".html");
        EXPECT_TRUE(html.contains("Não há alterações registradas.")) << app;
        EXPECT_TRUE(linhasDaLista(html).isEmpty()) << app;
        EXPECT_TRUE(html.contains("Total de alterações: 0")) << app;
        EXPECT_TRUE(pdfEmTexto(base + ".pdf").contains("Não há alterações registradas.")) << app;
    }
}

// Prints each project as of the kept moment and as of now, then asks the count command for the
// same two counts. D and M go through different report kinds, so a moment that reached only one of
// them would show.
TEST_P(HistoricoNosRelatorios, ContagemDetalhadaDeUmMomentoImprimeOsNumerosDeEntao)
{
    criarAplicacao("A");
    criarProjeto("A", "D", D);
    incluir(D, "A", "D", "ALI", "Cliente", 1, 10);
    criarBaseEMelhoria("B"); // D finalized: ALI 1, AIE 2, EE 1, SE 2; M copies them
    // Taken after the first saves and before the clock moves to April, so it lies on the boundary:
    // what has been saved so far belongs to the past count, what follows does not.
    const QDateTime antes = agora_;
    em(QDate(2026, 4, 1), QTime(8, 0, 0));
    incluir(D, "A", "D", "ALI", "Outro", 1, 10);
    incluir(M, "B", "M", "EE", "Nova", 1, 4);
    ItensInfluencia itens;
    itens.niveis.fill(5);
    GravarItensInfluencia(dm(), "A", "D", itens, D);

    // The reports first: the command below opens the program folder's store on its own connection.
    struct Impresso {
        QString app, proj;
        DadosRelatorio entao, hoje;
        QString pdf;
    };
    QList<Impresso> impressos;
    for (const auto& [proj, categoria, relatorio] :
         {std::tuple{QStringLiteral("D"), D, Relatorio::ContagemDetalhadaD},
          std::tuple{QStringLiteral("M"), M, Relatorio::ContagemDetalhadaM}}) {
        const QString app = proj == "D" ? "A" : "B";
        PedidoRelatorio p = pedido(app, proj, categoria);
        p.momento = antes;
        Impresso i{app, proj, ColetarDados(dm(), relatorio, p), ColetarDados(dm(), relatorio, pedido(app, proj, categoria)),
                   pdfEmTexto(exportar(relatorio, p) + ".pdf")};
        EXPECT_TRUE(i.entao.aviso.isEmpty()) << i.entao.aviso.toStdString();
        EXPECT_EQ(i.entao.variaveis.value("subtitulo"), "Aplicação: " + app + " - Projeto: " + proj + " - Categoria: "
                                                            + categoria + " - em " + antes.toString("dd/MM/yyyy HH:mm:ss"));
        EXPECT_TRUE(i.pdf.contains("em " + antes.toString("dd/MM/yyyy HH:mm:ss"))) << i.pdf.toStdString();
        EXPECT_FALSE(i.hoje.variaveis.value("subtitulo").contains(" - em ")) << proj.toStdString();
        impressos << i;
    }
    // Brings a figure of the JSON into the report's own format, so 21 becomes "21,00" and can be
    // compared as text; both sides are trimmed because the format pads to a width.
    const auto numero = [](const QJsonObject& o, const char* campo) {
        return FormatarExibicao("%8.2n", o[QLatin1String(campo)].toDouble()).trimmed();
    };
    for (const Impresso& i : impressos) {
        const auto contagem = [&](const QStringList& momento) {
            const Execucao r =
                ExecutarComandoCli(ComandoCount, QStringList{i.app, i.proj, "--json"} + momento, base_.pasta());
            EXPECT_EQ(r.codigo, 0) << r.erros.toStdString();
            // Output that is not JSON gives an empty object, whose figures read as 0. If that
            // happens for both moments, the ASSERT_NE below stops the test.
            return QJsonDocument::fromJson(r.saida.toUtf8()).object();
        };
        const QJsonObject entao = contagem({"--as-of", TextoMomento(antes)}), agora = contagem({});
        // The two moments must differ in points, or a report that ignored the moment would pass
        // the comparisons that follow.
        ASSERT_NE(entao["ajustados"].toDouble(), agora["ajustados"].toDouble()) << i.proj.toStdString();
        EXPECT_EQ(i.entao.variaveis.value("PontosAjustados").trimmed(), numero(entao, "ajustados")) << i.proj.toStdString();
        EXPECT_EQ(i.entao.variaveis.value("PontosNaoAjustados").trimmed(), numero(entao, "nao_ajustados"))
            << i.proj.toStdString();
        EXPECT_EQ(i.hoje.variaveis.value("PontosAjustados").trimmed(), numero(agora, "ajustados")) << i.proj.toStdString();
        EXPECT_TRUE(i.pdf.contains(i.entao.variaveis.value("PontosAjustados").trimmed())) << i.pdf.toStdString();
    }
}

INSTANCIAR_NAS_DUAS_BASES(HistoricoNosRelatorios);

} // namespace
