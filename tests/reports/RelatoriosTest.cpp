// The report service on both stores: the variables and data sets of the reports, the PDF read back with
// pdftotext, the other exports read back, template errors, and medirix-cli report.

#include "BlocosRelatorio.h"
#include "Calibracao.h"
#include "CenarioContagem.h"
#include "ComandosCli.h"
#include "DadosEstimativa.h"
#include "ExecucaoComando.h"
#include "ExportacaoRelatorio.h"
#include "FasesCustos.h"
#include "LeitorPlanilha.h"
#include "LeitorRtf.h"
#include "ModeloRelatorio.h"
#include "ModuloDados.h"
#include "Realizado.h"
#include "ServicoRelatorios.h"
#include "Utilitarios.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextStream>

#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The template folder comes from the build through a macro. It is the default of preparar, and
// ComandoRelatorio copies it into the folder its commands run on.
const QString Modelos = QStringLiteral(MEDIRIX_MODELOS);

// Runs pdftotext and returns what it prints to standard output. The -layout switch keeps a label
// and its value on the same text line, which the patterns such as "Fator de ajuste\s+0,00" depend
// on. When the tool cannot run, the result is an empty string.
QString pdfEmTexto(const QString& arquivo)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Takes the page count from the "Pages:" line of pdfinfo. A file that is missing or unreadable
// gives 0, so a comparison with a real page count fails instead of passing unnoticed.
int paginasPdf(const QString& arquivo)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {arquivo});
    p.waitForFinished(60000);
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Returns the file decoded as UTF-8, or an empty string when it cannot be opened. The checks that
// look for text in an export therefore also fail when the export was not written.
QString lerTexto(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Fixture for the tests that prepare a report and read its output back. Test rows go in by plain
// SQL through the helpers below, preparar turns a request into a RelatorioPreparado, and pdf
// writes that to disk. ComandoRelatorio builds on it for the command-line tests.
class Relatorios : public CenarioContagem {
protected:
    // Builds the smallest request: project, category and a fixed issue date, so that the output
    // does not change with the day of the run. Tests that need a phase, an export name or a
    // calibration set them on the returned value.
    PedidoRelatorio pedido(const char* app, const char* proj, const QString& categoria)
    {
        PedidoRelatorio p;
        p.aplicacao = QString::fromUtf8(app);
        p.projeto = QString::fromUtf8(proj);
        p.categoria = categoria;
        p.dataEmissao = QStringLiteral("15/12/2026");
        return p;
    }
    // The temporary folder is passed as the output folder, so relative export names end up there.
    // Only the template test passes another template folder.
    RelatorioPreparado preparar(Relatorio r, const PedidoRelatorio& p, const QString& modelos = Modelos)
    {
        return PrepararRelatorio(dm(), r, p, modelos, pasta_.path());
    }
    // Exports just the PDF and returns its path. The check is an EXPECT because the ASSERT macros
    // return without a value and cannot be used in a function that returns one; value(0) then
    // gives an empty path after a failure instead of reading past the list.
    QString pdf(const RelatorioPreparado& r)
    {
        QStringList arquivos;
        QString erro;
        SaidasRelatorio s;
        s.pdf = true;
        EXPECT_TRUE(ExportarRelatorio(r, s, arquivos, erro)) << erro.toStdString();
        return arquivos.value(0);
    }
    // Writes the row directly, so the points are the ones the test states and not the result of a
    // count. The project is fixed at "M" with "D" in CO_PROJETO_D; only the function type, the
    // description, the points and the kind of enhancement vary.
    void funcaoMelhoria(int id, const char* tipo, const char* descricao, double pontos, const char* melhoria)
    {
        dm().ExecutarComando("INSERT INTO FUN_TD_M (ID_FTD, CO_APLICATIVO, CO_PROJETO, CO_PROJETO_D, FUNCAO, DESCRICAO, "
                             "REG_LOGICOS, ITENS_DADOS, COMPLEXIDADE, PONTOS_FUNCAO, MELHORIA) "
                             "VALUES (?, 'APP', 'M', 'D', ?, ?, 1, 10, 'Baixa', ?, ?)",
                             {id, tipo, QString::fromUtf8(descricao), pontos, QString::fromUtf8(melhoria)});
    }
    // Writes a data function that is an ALI with low complexity in every case. The points are
    // free, so a test can pick values whose sum or formatting it wants to see, such as 1234.5.
    void funcaoDesenvolvimento(int id, const char* proj, const QString& descricao, double pontos)
    {
        dm().ExecutarComando("INSERT INTO FUN_TD_D (ID_FTD, CO_APLICATIVO, CO_PROJETO, FUNCAO, DESCRICAO, REG_LOGICOS, "
                             "ITENS_DADOS, COMPLEXIDADE, PONTOS_FUNCAO) VALUES (?, 'APP', ?, 'ALI', ?, 1, 10, 'Baixa', ?)",
                             {id, proj, descricao, pontos});
    }
    /// Data functions "Linha 10001" to "Linha 1000n" of the development project `proj` (the order of their
    /// descriptions is the order of their numbers), in one statement.
    void funcoesEmSerie(const char* proj, int n)
    {
        // The row count goes into the SQL text through arg, while the project is a bound
        // parameter. Numbering from 10001 keeps five digits up to n = 89999, so for the 2500 and
        // 1200 rows of the ordering tests the alphabetical order equals the numeric one. The ids
        // restart at 1 on each call.
        dm().ExecutarComando(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                            "INSERT INTO FUN_TD_D (ID_FTD, CO_APLICATIVO, CO_PROJETO, FUNCAO, DESCRICAO, "
                                            "REG_LOGICOS, ITENS_DADOS, COMPLEXIDADE, PONTOS_FUNCAO) "
                                            "SELECT i, 'APP', ?, 'ALI', 'Linha ' || (10000 + i), 1, 10, 'Baixa', 7 FROM n")
                                 .arg(n),
                             {QString::fromUtf8(proj)});
    }
    // Adds a planned cost to project "D" with an actual value of 0. A test that wants an actual
    // value updates the row afterwards.
    void custo(int fase, int item, const char* descricao, double valor)
    {
        dm().ExecutarComando("INSERT INTO CUSTO (CO_APLICATIVO, CO_PROJETO, NU_FASE, ITEM, DESCRICAO, VALOR, VALOR_EFETIVO) "
                             "VALUES ('APP', 'D', ?, ?, ?, ?, 0)",
                             {fase, item, QString::fromUtf8(descricao), valor});
    }
    // Receives the exports of one test and is deleted, with its contents, when the fixture is
    // destroyed.
    QTemporaryDir pasta_;
};

// 10 included, 5 changed, 3 converted and 8 deleted data-function points, factors 1,10 before and 1,20 after;
// a transactional function and a row without kind stay out.
TEST_P(Relatorios, ListaDeMelhoriaSomaPorTipoDeMelhoria)
{
    funcaoMelhoria(1, "ALI", "Cliente", 10, "INCLUSÃO");
    funcaoMelhoria(2, "AIE", "Banco", 5, "ALTERAÇÃO");
    funcaoMelhoria(3, "AEC", "Carga", 3, "CONVERSÃO");
    funcaoMelhoria(4, "ALI", "Antigo", 8, "EXCLUSÃO");
    funcaoMelhoria(5, "ALI", "Sem melhoria", 7, "");
    funcaoMelhoria(6, "EE", "Não é dado", 4, "INCLUSÃO");
    // The stored point totals are all 0 and only the two factors carry values, so the figures
    // checked below can come only from summing the function rows.
    dm().ExecutarComando("INSERT INTO PONTOS_M (CO_APLICATIVO, CO_PROJETO, PONTOS_ALT_M, PONTOS_EXC_M, PONTOS_INC_M, "
                         "PONTOS_CON_M, FATOR_AJUSTE_M, FATOR_AJUSTE_D) VALUES ('APP', 'M', 0, 0, 0, 0, 1.2, 1.1)");
    const RelatorioPreparado r = preparar(Relatorio::FuncoesDadosM, pedido("APP", "M", Codigos::Melhoria));
    // Deleted functions count in the gross total: 10 + 5 + 3 + 8 = 26. The 7 points without a kind
    // and the 4 of the EE would show up here if they were not filtered out.
    EXPECT_EQ(r.variaveis.value("PontosBrutos").trimmed(), "26,00");
    // Deleted points take the factor from before the enhancement and the others the factor after
    // it: (10 + 5 + 3) x 1,20 + 8 x 1,10 = 21,60 + 8,80 = 30,40.
    EXPECT_EQ(r.variaveis.value("PontosAjustados").trimmed(), "30,40");
    EXPECT_EQ(r.variaveis.value("PontosExcluidos").trimmed(), "8,00");
    EXPECT_EQ(r.base, QDir(pasta_.path()).filePath("Lista_Funcoes_Dados_Melhoria"));
    const QString texto = pdfEmTexto(pdf(r));
    EXPECT_TRUE(texto.contains("26,00")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("30,40"));
    EXPECT_TRUE(texto.contains("Aplicação: APP - Projeto: M - Categoria: MELHORIA"));
    EXPECT_TRUE(texto.contains("Cliente"));
    EXPECT_FALSE(texto.contains("Sem melhoria"));
    EXPECT_FALSE(texto.contains("Não é dado"));
}

// Lives outside the test because a Qt message handler is a plain function pointer: the lambda
// given to qInstallMessageHandler cannot capture a local list.
QStringList avisosDaLista;

TEST_P(Relatorios, ListaDeDesenvolvimentoSemTotaisMostraZeros)
{
    funcaoDesenvolvimento(1, "X", QStringLiteral("Cliente"), 7);
    funcaoDesenvolvimento(2, "X", QStringLiteral("Pedido"), 10);
    // A development list never asks its rows for the enhancement kind, which its table does not have.
    avisosDaLista.clear();
    // The handler covers only the preparation of the report, where the rows are queried, and
    // collects whatever Qt logs meanwhile. It is process-wide, so the previous one has to be put
    // back before anything else runs.
    const QtMessageHandler anterior = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& m) { avisosDaLista << m; });
    const RelatorioPreparado r = preparar(Relatorio::FuncoesDadosD, pedido("APP", "X", Codigos::Desenvolvimento));
    qInstallMessageHandler(anterior);
    EXPECT_TRUE(avisosDaLista.isEmpty()) << avisosDaLista.join('|').toStdString();
    // 7 + 10 points from the rows. No totals were written for project X, so the factor and the
    // adjusted points below must show as 0,00 instead of staying blank or failing.
    EXPECT_EQ(r.variaveis.value("TotalPontos").trimmed(), "17,00");
    EXPECT_EQ(r.variaveis.value("FatorAjuste").trimmed(), "0,00");
    EXPECT_EQ(r.variaveis.value("PontosAjustados").trimmed(), "0,00");
    const QString texto = pdfEmTexto(pdf(r));
    EXPECT_TRUE(texto.contains(QRegularExpression("Fator de ajuste\\s+0,00"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QRegularExpression("Pontos ajustados\\s+0,00")));
    EXPECT_TRUE(texto.contains("Página 1 de 1"));
}

TEST_P(Relatorios, ListaSemFuncoesDizQueNaoHa)
{
    // One development list and one enhancement list, of data and of transactional functions, so
    // the message for an empty set is checked in two different templates.
    for (const Relatorio lista : {Relatorio::FuncoesDadosD, Relatorio::FuncoesTransacaoM}) {
        const RelatorioPreparado r = preparar(lista, pedido("APP", "X", Codigos::Desenvolvimento));
        EXPECT_EQ(r.variaveis.value("TotalRegistros"), "0");
        const QString texto = pdfEmTexto(pdf(r));
        EXPECT_TRUE(texto.contains("Não há funções registradas para o projeto.")) << texto.toStdString();
    }
}

// A long list runs over several pages, each with the header, the column titles and its page number.
TEST_P(Relatorios, ListaLongaOcupaVariasPaginas)
{
    // The number is padded to three digits, so "Função 002" sorts before "Função 010" and "Função
    // 150" closes the list. 150 functions of 7 points give the total 1.050,00 checked at the end.
    for (int i = 1; i <= 150; ++i)
        funcaoDesenvolvimento(i, "L", QStringLiteral("Função %1").arg(i, 3, 10, QLatin1Char('0')), 7);
    const RelatorioPreparado r = preparar(Relatorio::FuncoesDadosD, pedido("APP", "L", Codigos::Desenvolvimento));
    const QString arquivo = pdf(r);
    const int paginas = paginasPdf(arquivo);
    EXPECT_GE(paginas, 3);
    const QString texto = pdfEmTexto(arquivo);
    // arg replaces both occurrences of %1, so the text looked for is that of the last page, for
    // example "Página 4 de 4".
    EXPECT_TRUE(texto.contains(QStringLiteral("Página %1 de %1").arg(paginas))) << texto.toStdString();
    EXPECT_EQ(texto.count("Lista de Funções Dados"), 2 * paginas); // header and footer of every page
    EXPECT_EQ(texto.count("Complexidade"), paginas) << texto.left(3000).toStdString(); // column titles repeated
    EXPECT_TRUE(texto.contains("Função 150"));
    EXPECT_TRUE(texto.contains("1.050,00"));
}

// The numbers of the rows "Linha n" in the order the text shows them.
QList<int> linhasEmOrdem(const QString& texto)
{
    // Works on any text that holds the rows: a page of the PDF or the raw RTF source. Repeated
    // rows stay in the result, so a comparison with serie also catches duplicates.
    QList<int> numeros;
    static const QRegularExpression linha(QStringLiteral("Linha (\\d+)"));
    for (auto it = linha.globalMatch(texto); it.hasNext();)
        numeros << it.next().captured(1).toInt();
    return numeros;
}

// The numbers funcoesEmSerie gives to n rows, 10001 to 10000 + n, as the expected value for
// linhasEmOrdem.
QList<int> serie(int n)
{
    QList<int> numeros;
    for (int i = 1; i <= n; ++i)
        numeros << 10000 + i;
    return numeros;
}

// A list laid out in many blocks of rows: every row once and in order, every page but the last as full as the
// first, the column titles and "Página N de M" on every page, the search on the page the PDF shows; the workbook
// and the RTF, written part by part, hold one table with one title row.
TEST_P(Relatorios, ListaLongaEmBlocosGuardaLinhasPaginasEExportacoes)
{
    constexpr int Linhas = 2500;
    funcoesEmSerie("L", Linhas);
    PedidoRelatorio p = pedido("APP", "L", Codigos::Desenvolvimento);
    p.baseExportacao = QStringLiteral("longa");
    const RelatorioPreparado r = preparar(Relatorio::FuncoesDadosD, p);
    QStringList arquivos;
    QString erro;
    // The flag left false is the HTML, which this test does not read. The other three files share
    // the base name "longa".
    ASSERT_TRUE(ExportarRelatorio(r, SaidasRelatorio{true, false, true, true}, arquivos, erro)) << erro.toStdString();
    const QString base = QDir(pasta_.path()).filePath("longa");

    const int paginas = paginasPdf(base + ".pdf");
    // A PDF device that writes to memory is enough to ask for the page count. PrepararPagina has
    // to run before the question, because the breaks depend on the page it sets up. The count must
    // match the exported file and also the printer's below, whose resolution differs.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter dispositivo(&buffer);
    dispositivo.setResolution(300);
    PrepararPagina(dispositivo);
    EXPECT_EQ(r.documento->Paginas(dispositivo), paginas);
    QPrinter impressora(QPrinter::HighResolution); // the preview's device
    impressora.setOutputFormat(QPrinter::PdfFormat);
    PrepararPagina(impressora);
    EXPECT_EQ(r.documento->Paginas(impressora), paginas);
    // With this many pages the list certainly crosses several blocks, and the indexing of the
    // first page further down is valid.
    ASSERT_GT(paginas, 40);
    QStringList folhas = pdfEmTexto(base + ".pdf").split(QLatin1Char('\f'));
    folhas.removeLast(); // after the last form feed
    ASSERT_EQ(folhas.size(), paginas);
    QList<int> todas;
    // The first page sets the measure for the others. A block of rows that started on a fresh page
    // would leave the page before it short, and the comparison in the loop would show it.
    const qsizetype porPagina = linhasEmOrdem(folhas[0]).size();
    for (int i = 0; i < paginas; ++i) {
        SCOPED_TRACE(i + 1);
        const QList<int> linhas = linhasEmOrdem(folhas[i]);
        EXPECT_TRUE(folhas[i].contains(QStringLiteral("Página %1 de %2").arg(i + 1).arg(paginas)));
        EXPECT_EQ(folhas[i].count("Complexidade"), 1);
        // The last page holds whatever is left over, so its number of rows is not compared.
        if (i + 1 < paginas) {
            EXPECT_EQ(linhas.size(), porPagina);
        }
        todas << linhas;
    }
    // Comparing the joined pages with the full series catches a row lost, repeated or swapped
    // where two blocks meet, which the page counts alone could miss.
    EXPECT_EQ(todas, serie(Linhas));
    EXPECT_FALSE(folhas.join("").contains("Não há funções registradas")) << "the set has rows";
    // The first row, one from inside the list and the last. The expected page is found by reading
    // the PDF, and it stays 0 if the row is nowhere, which then differs from any page the search
    // reports.
    for (int linha : {10001, 10401, 12500}) {
        const QString texto = QStringLiteral("Linha %1").arg(linha);
        int pagina = 0;
        for (int i = 0; i < paginas && !pagina; ++i)
            if (linhasEmOrdem(folhas[i]).contains(linha))
                pagina = i + 1;
        EXPECT_EQ(r.documento->PaginaDoTexto(dispositivo, texto), pagina) << linha;
    }
    // The totals follow the rows, so their label must be found on the last page.
    EXPECT_EQ(r.documento->PaginaDoTexto(dispositivo, "Pontos ajustados"), paginas);

    PlanilhaLida planilha;
    ASSERT_TRUE(planilha.abrir(base + ".xlsx", erro)) << erro.toStdString();
    // Heading rows come before the table, so the first data row is searched for instead of
    // assumed. Sheet rows start at 1, which leaves 0 free to mean that it was not found.
    int primeira = 0;
    for (int l = 1; l < 20 && !primeira; ++l)
        if (planilha.texto(QStringLiteral("B%1").arg(l)) == "Linha 10001")
            primeira = l;
    ASSERT_GT(primeira, 0);
    EXPECT_EQ(planilha.texto(QStringLiteral("E%1").arg(primeira - 1)), "Complexidade");
    QList<int> naPlanilha;
    // Column B holds the description, and the loop ends at the first cell that does not start with
    // "Linha", so a gap between two parts would cut the series short. mid(6) drops "Linha " and
    // leaves the number.
    for (int l = primeira; planilha.texto(QStringLiteral("B%1").arg(l)).startsWith("Linha"); ++l)
        naPlanilha << planilha.texto(QStringLiteral("B%1").arg(l)).mid(6).toInt();
    EXPECT_EQ(naPlanilha, serie(Linhas));

    const QString rtf = lerTexto(base + ".rtf");
    EXPECT_EQ(rtf.count("Complexidade"), 1);
    // \trhdr is the RTF control word that marks a table row as a repeating header. A single one
    // means that the parts were joined into one table and did not each open their own.
    EXPECT_EQ(rtf.count("\\trhdr"), 1);
    EXPECT_EQ(linhasEmOrdem(rtf), serie(Linhas));
    QTextDocument lido;
    ASSERT_TRUE(CarregarArquivoRtf(base + ".rtf", lido));
    EXPECT_TRUE(lido.toPlainText().contains("Linha 12500"));
}

// The workbook is written part by part; the widths of its columns still come from all the rows, the longest
// in the last part here.
TEST_P(Relatorios, PlanilhaEmPartesLarguraPelaLinhaMaisLonga)
{
    constexpr int Linhas = 1200;
    funcoesEmSerie("L", Linhas);
    const QString longa = QStringLiteral("Linha 11200 de clientes e contratos do período");
    // The new text still starts with "Linha 11200", the description this row already had (10000 +
    // 1200), so it keeps its place at the end of the list and falls in the last part written.
    dm().ExecutarComando("UPDATE FUN_TD_D SET DESCRICAO = ? WHERE CO_PROJETO = 'L' AND ID_FTD = ?", {longa, Linhas});
    PedidoRelatorio p = pedido("APP", "L", Codigos::Desenvolvimento);
    p.baseExportacao = QStringLiteral("partes");
    const RelatorioPreparado r = preparar(Relatorio::FuncoesDadosD, p);
    QStringList arquivos;
    QString erro;
    ASSERT_TRUE(ExportarRelatorio(r, SaidasRelatorio{false, false, true, false}, arquivos, erro)) << erro.toStdString();

    PlanilhaLida planilha;
    ASSERT_TRUE(planilha.abrir(QDir(pasta_.path()).filePath("partes.xlsx"), erro)) << erro.toStdString();
    int ultima = 0;
    for (int l = 1; l <= planilha.ultimaLinha(); ++l)
        if (planilha.texto(QStringLiteral("B%1").arg(l)) == longa)
            ultima = l;
    // The list has 1200 rows and headings above them, so its last row must sit below sheet row
    // 1200.
    ASSERT_GT(ultima, Linhas);
    EXPECT_EQ(planilha.texto(QStringLiteral("B%1").arg(ultima - 1)), "Linha 11199");
    // Column 2 is B. The text has 46 characters, so the width must lie from 48 to just under 50; a
    // width taken from the ordinary rows of 11 characters would be far smaller.
    EXPECT_GE(planilha.largura(2), longa.size() + 2.0);
    EXPECT_LT(planilha.largura(2), longa.size() + 4.0);
    // No working file may remain beside the export. The Hidden flag is needed because names
    // starting with a dot are left out of a listing by default.
    EXPECT_EQ(QDir(pasta_.path()).entryList({".medirix_*"}, QDir::Files | QDir::Hidden).size(), 0);
}

// Money of a million or more and words keep their line in narrow columns, in the PDF and on the printer the
// preview draws on.
TEST_P(Relatorios, ValoresEPalavrasNaoQuebramNasColunas)
{
    GarantirFasesPadrao(dm());
    custo(1, 1, "Levantamento", 1000000);
    custo(3, 1, "Codificação", 117554.39);
    funcaoMelhoria(1, "AEC", "Carga", 3, "CONVERSÃO");
    struct Caso {
        Relatorio relatorio;
        const char* projeto;
        QString categoria;
        QStringList textos;
    };
    // The first figure of the costs is the total, 1.000.000,00 + 117.554,39. A figure or word
    // broken over two lines no longer appears as one string in the extracted text, which is how
    // these checks notice a wrap.
    const Caso casos[] = {
        {Relatorio::DetalhamentoCustos, "D", Codigos::Desenvolvimento, {"1.117.554,39", "1.000.000,00", "117.554,39"}},
        {Relatorio::FuncoesDadosM, "M", Codigos::Melhoria, {"CONVERSÃO", "Complexidade"}},
        {Relatorio::Processos, "D", Codigos::Desenvolvimento, {"Transação", "Operação"}},
    };
    for (const Caso& c : casos) {
        const RelatorioPreparado r = preparar(c.relatorio, pedido("APP", c.projeto, c.categoria));
        const QString impresso = pasta_.filePath("impresso.pdf");
        {
            // The inner block destroys the printer before its file is read back, so the PDF is
            // finished by then.
            QPrinter impressora(QPrinter::HighResolution);
            impressora.setOutputFormat(QPrinter::PdfFormat);
            impressora.setOutputFileName(impresso);
            PrepararPagina(impressora);
            r.documento->Desenhar(impressora);
        }
        // pdf(r) runs once, while the list is built. The same texts are then looked for in the
        // exported file and in the printed one.
        for (const QString& arquivo : {pdf(r), impresso}) {
            const QString texto = pdfEmTexto(arquivo);
            for (const QString& t : c.textos)
                EXPECT_TRUE(texto.contains(t)) << t.toStdString() << " in " << arquivo.toStdString() << '\n'
                                               << texto.toStdString();
        }
    }
}

// The word boxes of a PDF (pdftotext -bbox): each word with its right edge, and the width of its page.
struct PalavraPdf {
    QString texto;
    // Left and right edges in points, measured from the left side of the page, the same unit as
    // the page width.
    double xMin, xMax;
};
// Returns the words of all pages in one list. The page width comes from the first page and is 0
// when the tool gave no output. The text stays as the tool's HTML has it, with entities not
// decoded.
QList<PalavraPdf> palavrasPdf(const QString& arquivo, double& larguraPagina)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), arquivo, QStringLiteral("-")});
    p.waitForFinished(60000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    const QRegularExpressionMatch pagina = QRegularExpression(QStringLiteral("<page width=\"([\\d.]+)\"")).match(html);
    larguraPagina = pagina.hasMatch() ? pagina.captured(1).toDouble() : 0;
    QList<PalavraPdf> palavras;
    // The vertical positions are matched but not captured, so the groups are left edge, right edge
    // and text, in that order.
    static const QRegularExpression palavra(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"[\\d.]+\" xMax=\"([\\d.]+)\" yMax=\"[\\d.]+\">([^<]*)</word>"));
    for (auto it = palavra.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        palavras.append({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return palavras;
}

// A 40-character description without blanks (the field allows 40) never pushes the cost table past the margin:
// every figure, cents included, is printed whole inside the text area, in the PDF and on the printer's pages that
// the preview shows.
TEST_P(Relatorios, PalavraLongaNaoEmpurraATabelaParaForaDaPagina)
{
    GarantirFasesPadrao(dm());
    // A wide letter repeated to the limit of the field gives the description column a word it
    // cannot break at a blank. Without a break inside the word the column would grow and push the
    // figures to the right.
    const QByteArray longa(40, 'W');
    custo(2, 1, longa.constData(), 1234567.89);
    custo(2, 2, "Licenças", 98765.43);
    dm().ExecutarComando("UPDATE CUSTO SET VALOR_EFETIVO = 7654321.01 WHERE ITEM = 1");
    PedidoRelatorio p = pedido("APP", "D", Codigos::Desenvolvimento);
    const RelatorioPreparado r = preparar(Relatorio::DetalhamentoCustos, p);
    const QString impresso = pasta_.filePath("impresso.pdf");
    {
        QPrinter impressora(QPrinter::HighResolution);
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(impresso);
        PrepararPagina(impressora);
        r.documento->Desenhar(impressora);
    }
    // 15 mm converted to points: 15 / 25.4 x 72 is about 42.5. The comparisons below allow one
    // point of tolerance on each side.
    const double margem = 15 / 25.4 * 72; // points
    for (const QString& arquivo : {pdf(r), impresso}) {
        SCOPED_TRACE(arquivo.toStdString());
        double largura = 0;
        const QList<PalavraPdf> palavras = palavrasPdf(arquivo, largura);
        // An unread file gives a width of 0, and this stops the test there instead of reporting
        // every word as misplaced.
        ASSERT_GT(largura, 500);
        ASSERT_FALSE(palavras.isEmpty());
        QStringList textos;
        for (const PalavraPdf& w : palavras) {
            // The words are kept for the checks after the loop. Looking one up in the list demands
            // an exact match, so a figure cut or split is not found; joining them without a
            // separator puts the pieces of the long word together again for counting its 40
            // letters.
            textos << w.texto;
            EXPECT_LE(w.xMax, largura - margem + 1) << w.texto.toStdString() << " ends at " << w.xMax;
            EXPECT_GE(w.xMin, margem - 1) << w.texto.toStdString();
        }
        // The last figure is the planned total, 1.234.567,89 + 98.765,43 = 1.333.333,32, and
        // 7.654.321,01 is the actual value set by the update above.
        for (const char* figura : {"1.234.567,89", "7.654.321,01", "98.765,43", "1.333.333,32"})
            EXPECT_TRUE(textos.contains(QString::fromLatin1(figura))) << figura << "\n" << textos.join(' ').toStdString();
        // The long word is all there, in pieces.
        EXPECT_EQ(textos.join(QString()).count(QLatin1Char('W')), 40 * 1) << textos.join(' ').toStdString();
    }
}

TEST_P(Relatorios, ContagensDetalhadaEstimadaEIndicativa)
{
    criarAplicacao("APP");
    criarProjeto("APP", "D", Codigos::Desenvolvimento);
    incluir(Codigos::Desenvolvimento, "APP", "D", "ALI", "Cliente", 1, 10);
    incluir(Codigos::Desenvolvimento, "APP", "D", "AEC", "Carga", 1, 10);
    incluir(Codigos::Desenvolvimento, "APP", "D", "EE", "Incluir", 1, 10);
    const PedidoRelatorio p = pedido("APP", "D", Codigos::Desenvolvimento);

    const RelatorioPreparado estimada = preparar(Relatorio::ContagemEstimada, p);
    EXPECT_EQ(estimada.variaveis.value("ConversaoAEC").trimmed(), "5");
    // The estimated count rates data functions as low and transactional ones as average, so the EE
    // is worth 4 here and only 3 in the detailed count further down.
    EXPECT_EQ(estimada.variaveis.value("PontosNaoAjustados").trimmed(), "16,00"); // 7 + 5 + 4
    EXPECT_EQ(estimada.base, QDir(pasta_.path()).filePath("Contagem_Estimada_APP_D"));

    const RelatorioPreparado indicativa = preparar(Relatorio::ContagemIndicativa, p);
    // The indicative count gives 35 points to each internal file and takes nothing from
    // transactions, so one ALI yields 35. The conversion function stays out as well, and the loop
    // below expects zeros there.
    EXPECT_EQ(indicativa.variaveis.value("ALI").trimmed(), "35");
    for (const char* zero : {"EE", "SE", "CE", "Conversao", "ConversaoAEC"})
        EXPECT_EQ(indicativa.variaveis.value(zero).trimmed(), "0") << zero;
    const QString texto = pdfEmTexto(pdf(indicativa));
    EXPECT_TRUE(texto.contains("Contagem Indicativa"));
    EXPECT_TRUE(texto.contains(QRegularExpression("Entradas externas \\(EE\\)\\s+0"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QRegularExpression("Pontos não ajustados\\s+35,00")));

    const RelatorioPreparado detalhada = preparar(Relatorio::ContagemDetalhadaD, p);
    EXPECT_EQ(detalhada.variaveis.value("ALI").trimmed(), "7");
    EXPECT_EQ(detalhada.variaveis.value("EE").trimmed(), "3");
    // With no general characteristic rated, their total is 0 and the factor is the lowest that the
    // formula 0,65 + 0,01 x total gives.
    EXPECT_EQ(detalhada.variaveis.value("FatorAjuste").trimmed(), "0,65");
    EXPECT_EQ(detalhada.variaveis.value("TotalCGA").trimmed(), "0");
    // Three low functions adjusted by 0,65: well above 0 and under 100 points.
    EXPECT_EQ(detalhada.variaveis.value("TamanhoProjeto"), "Muito Pequeno");
}

TEST_P(Relatorios, DetalhamentoDeCustosSemFaseListaTodasAsFases)
{
    GarantirFasesPadrao(dm());
    custo(1, 1, "Levantamento", 100);
    custo(3, 1, "Codificação", 250.5);
    custo(6, 1, "Treinamento", 40);
    PedidoRelatorio p = pedido("APP", "D", Codigos::Desenvolvimento);
    const RelatorioPreparado todas = preparar(Relatorio::DetalhamentoCustos, p);
    // No phase was set on the request, so the costs of phases 1, 3 and 6 must appear together,
    // with the total 100 + 250,50 + 40 = 390,50.
    const QString texto = pdfEmTexto(pdf(todas));
    for (const char* item : {"Levantamento", "Codificação", "Treinamento", "390,50"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(item))) << item << texto.toStdString();
    // The same request, now limited to one phase: only the 250,50 row may remain in the count and
    // in the total.
    p.fase = 3;
    const RelatorioPreparado uma = preparar(Relatorio::DetalhamentoCustos, p);
    EXPECT_EQ(uma.variaveis.value("TotalRegistros"), "1");
    EXPECT_EQ(uma.variaveis.value("TotalPrevisto").trimmed(), "250,50");
}

// Every export of one report: the workbook read back with numbers as numbers, the RTF and the HTML with the
// typed text escaped.
TEST_P(Relatorios, ExportacoesPlanilhaRtfEHtml)
{
    // The characters <, > and & have a meaning in HTML but none in RTF, so this one description
    // shows whether each format escapes by its own rules.
    funcaoDesenvolvimento(1, "X", QStringLiteral("Cliente <b>&"), 7);
    funcaoDesenvolvimento(2, "X", QStringLiteral("Pedido"), 1234.5);
    PedidoRelatorio p = pedido("APP", "X", Codigos::Desenvolvimento);
    // The name is relative and contains a folder that does not exist yet, so a successful export
    // shows that the folder gets created under the output folder.
    p.baseExportacao = QStringLiteral("saida/Lista");
    const RelatorioPreparado r = preparar(Relatorio::FuncoesDadosD, p);
    SaidasRelatorio todas{true, true, true, true};
    QStringList arquivos;
    QString erro;
    ASSERT_TRUE(ExportarRelatorio(r, todas, arquivos, erro)) << erro.toStdString();
    const QString base = QDir(pasta_.path()).filePath("saida/Lista");
    // The list must come back in this fixed order. The pdf helper relies on the same list when it
    // takes the first entry.
    EXPECT_EQ(arquivos, QStringList({base + ".pdf", base + ".html", base + ".xlsx", base + ".rtf"}));
    // The workbook is a document like the others: one file mode for every export.
    for (const char* extensao : {".html", ".xlsx", ".rtf"})
        EXPECT_EQ(QFileInfo(base + extensao).permissions(), QFileInfo(base + ".pdf").permissions()) << extensao;

    PlanilhaLida planilha;
    ASSERT_TRUE(planilha.abrir(base + ".xlsx", erro)) << erro.toStdString();
    QString linhaPedido;
    for (int l = 1; l < 20; ++l)
        if (planilha.texto(QStringLiteral("B%1").arg(l)) == "Pedido")
            linhaPedido = QString::number(l);
    ASSERT_FALSE(linhaPedido.isEmpty());
    // Type "n" marks a numeric cell. The cell keeps the plain value 1234.5, and the grouping and
    // the two decimals come from the format, so a spreadsheet can calculate with it. Text such as
    // "1.234,50" in the cell would not allow that.
    EXPECT_EQ(planilha.celula("F" + linhaPedido).tipo, "n");
    EXPECT_EQ(planilha.texto("F" + linhaPedido).toDouble(), 1234.5);
    EXPECT_EQ(planilha.estilo("F" + linhaPedido).formato, "#,##0.00");
    EXPECT_TRUE(planilha.texto("A1").startsWith("Lista de Funções Dados\nAplicação: APP")) << planilha.texto("A1").toStdString();

    const QString html = lerTexto(base + ".html");
    EXPECT_TRUE(html.contains("Cliente &lt;b&gt;&amp;"));
    EXPECT_FALSE(html.contains("Cliente <b>"));
    EXPECT_TRUE(html.contains("Lista de Funções Dados"));
    const QString rtf = lerTexto(base + ".rtf");
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    // Only braces and the backslash are special in RTF, so the typed text has to appear unchanged.
    // HTML entities here would be shown to the reader literally.
    EXPECT_TRUE(rtf.contains("Cliente <b>&"));
    EXPECT_TRUE(rtf.contains("1.234,50")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("Fun\\u231?\\u245?es")); // "Funções"
    // An unclosed group would damage the rest of the document. Counting characters is enough here
    // because the test data contains no braces of its own.
    EXPECT_EQ(rtf.count('{'), rtf.count('}'));
    // The workstation's own RTF reader reads the export back.
    QTextDocument lido;
    ASSERT_TRUE(CarregarArquivoRtf(base + ".rtf", lido));
    EXPECT_TRUE(lido.toPlainText().contains("Lista de Funções Dados"));
    EXPECT_TRUE(lido.toPlainText().contains("Cliente <b>&"));
    EXPECT_TRUE(lido.toPlainText().contains("1.234,50"));
}

TEST_P(Relatorios, ModeloAusenteOuDefeituoso)
{
    const PedidoRelatorio p = pedido("APP", "X", Codigos::Desenvolvimento);
    QTemporaryDir vazia;
    // A missing template must be reported while the report is being prepared, before any export
    // starts. FAIL is reached only if preparar returns normally.
    try {
        preparar(Relatorio::Processos, p, vazia.path());
        FAIL() << "sem modelo";
    } catch (const ErroRelatorio& e) {
        EXPECT_TRUE(e.mensagem().startsWith("Modelo de relatório não encontrado: ")) << e.mensagem().toStdString();
        EXPECT_TRUE(e.mensagem().contains("Processos.html"));
    }
    QFile defeituoso(vazia.filePath("Processos.html"));
    ASSERT_TRUE(defeituoso.open(QIODevice::WriteOnly));
    // The section is opened with {{# and never closed. The template exists and can be read, so the
    // error must come from checking its structure, and it must name the file.
    defeituoso.write("<html><body>{{#frxDBProcessos}}<p>{{FUNCAO}}</p></body></html>");
    defeituoso.close();
    try {
        preparar(Relatorio::Processos, p, vazia.path());
        FAIL() << "modelo com seção aberta";
    } catch (const ErroRelatorio& e) {
        EXPECT_TRUE(e.mensagem().startsWith("Modelo de relatório inválido: Processos.html")) << e.mensagem().toStdString();
    }
}

// "Calibração": the projects with their actuals and estimates, the fitted values, both accuracies and the chart;
// and the actuals of a project in "Detalhamento de Custos" once they are recorded.
TEST_P(Relatorios, CalibracaoEORealizadoNoDetalhamento)
{
    ParametrosCalibracao parametros;
    parametros.horasAtuais = 16;
    // Three projects of 14, 21 and 28 points, which produce the range "14,00 a 28,00" looked for
    // below. The third has 1420.5 hours, which checks the thousands separator.
    const ResultadoCalibracao c = CalibrarProjetos({{"A1", "D", false, 14, 14, 1, 290, 2.6, 19, 4},
                                                    {"A2", "D", false, 21, 21, 1, 300, 2.9, 19, 0},
                                                    {"A3", "D", false, 28, 28, 1, 1420.5, 3.4, 20, 5}},
                                                   parametros);
    ASSERT_TRUE(c.valido());
    PedidoRelatorio p = pedido("APP", "D", Codigos::Desenvolvimento);
    p.ambiente = QStringLiteral("10 - Java");
    p.calibracao = c;
    const RelatorioPreparado r = preparar(Relatorio::Calibracao, p);
    EXPECT_FALSE(r.variaveis.value("Grafico").isEmpty());
    const QString texto = pdfEmTexto(pdf(r));
    // The expected figures are formatted from the calibration result itself. The test thus follows
    // the values from the result into the PDF and does not pin the arithmetic of CalibrarProjetos.
    for (const QString& t : {QStringLiteral("Calibração"), QStringLiteral("Ambiente: 10 - Java"), QStringLiteral("1.420,50"),
                             FormatarNumero(c.horasPorPonto, 4), FormatarNumero(c.coeficientePrazo, 4),
                             FormatarNumero(c.taxa.mmreAntes, 4), FormatarNumero(c.taxa.mmreDepois, 4),
                             FormatarNumero(c.taxa.mmreValidacaoCruzada, 4), FormatarNumero(c.taxa.estimadasAntes.at(2), 2),
                             QStringLiteral("14,00 a 28,00")})
        EXPECT_TRUE(texto.contains(t)) << t.toStdString() << " in " << texto.toStdString();
    EXPECT_EQ(r.variaveis.value("TotalRegistros"), "3");

    const RelatorioPreparado semRealizado = preparar(Relatorio::DetalhamentoCustos, p);
    // Nothing has been recorded for the project yet, so the whole section must be absent, its
    // title included. After GravarRealizado the same request has to show it.
    EXPECT_FALSE(pdfEmTexto(pdf(semRealizado)).contains("Realizado do projeto"));
    GravarRealizado(dm(), Realizado{"APP", "D", 10, 1250.5, 4.5, 21, 6, QDate(2026, 11, 30)});
    const QString detalhe = pdfEmTexto(pdf(preparar(Relatorio::DetalhamentoCustos, p)));
    for (const char* t : {"Realizado do projeto", "1.250,50", "4,50", "30/11/2026"})
        EXPECT_TRUE(detalhe.contains(QString::fromUtf8(t))) << t << " in " << detalhe.toStdString();
}

INSTANCIAR_NAS_DUAS_BASES(Relatorios);

// ---- medirix-cli report -------------------------------------------------------------------------------

class ComandoRelatorio : public Relatorios {
protected:
    void SetUp() override
    {
        Relatorios::SetUp();
        // The command reads the templates of the workstation folder it is pointed at.
        CopiarModelos(Modelos, base_.pasta());
    }
    // The arguments begin with the name of the report. Tests that start medirix-cli as a separate
    // process have to spell out --home and the word report themselves.
    Execucao executar(QStringList argumentos) { return ExecutarComandoCli(ComandoReport, argumentos, base_.pasta()); }
};

TEST_P(ComandoRelatorio, ContagemEmArquivosEscolhidosOuNaPastaDeDocumentos)
{
    criarAplicacao("APP");
    criarAplicacao("VAZIA");
    criarProjeto("VAZIA", "V", Codigos::Desenvolvimento);
    criarProjeto("APP", "D", Codigos::Desenvolvimento);
    incluir(Codigos::Desenvolvimento, "APP", "D", "ALI", "Cliente", 1, 10);
    // The names are given in lower case and still find the project: the answer is that it has no
    // size, not that it is not registered. Exit code 1 stands for a well-formed command that
    // fails, and 2 for arguments that are wrong.
    const Execucao semTamanho = executar({"contagem-detalhada", "vazia", "v"});
    EXPECT_EQ(semTamanho.codigo, 1);
    EXPECT_TRUE(semTamanho.erros.contains("Projeto sem tamanho definido!")) << semTamanho.erros.toStdString();

    // The workbook's name is given without an extension, and the command has to add .xlsx by
    // itself.
    const QString pdf = pasta_.filePath("contagem.pdf"), xlsx = pasta_.filePath("contagem");
    const Execucao escolhidos = executar({"contagem-detalhada", "APP", "D", "--pdf", pdf, "--xlsx", xlsx});
    ASSERT_EQ(escolhidos.codigo, 0) << escolhidos.erros.toStdString();
    EXPECT_TRUE(escolhidos.saida.contains(pdf));
    EXPECT_TRUE(QFile::exists(xlsx + ".xlsx"));
    EXPECT_TRUE(pdfEmTexto(pdf).contains(QRegularExpression("Arquivos lógicos internos \\(ALI\\)\\s+7")));

    // With no output option the command writes a PDF to the Work folder under its home, and the
    // path must be the only thing it prints.
    const Execucao padrao = executar({"contagem-detalhada", "APP", "D"});
    ASSERT_EQ(padrao.codigo, 0) << padrao.erros.toStdString();
    const QString esperado = QDir::toNativeSeparators(QDir(base_.pasta()).filePath("Work/Contagem_Detalhada_APP_D.pdf"));
    EXPECT_EQ(padrao.saida.trimmed(), esperado);
    EXPECT_TRUE(QFile::exists(esperado));
}

TEST_P(ComandoRelatorio, NumerosMalFormadosNasOpcoes)
{
    criarAplicacao("APP");
    criarProjeto("APP", "D", Codigos::Desenvolvimento);
    incluir(Codigos::Desenvolvimento, "APP", "D", "ALI", "Cliente", 1, 10);
    const QString pdf = pasta_.filePath("custo.pdf");
    for (const char* opcao : {"--days", "--cost-per-point", "--reduction", "--n", "--c", "--phase"}) {
        // Each text is built from characters close to those of a number but does not form one. The
        // command must refuse it with code 2 and quote it, instead of using the part that can be
        // read.
        for (const char* texto : {"350,,50", "1-2", "E", "2,,0"}) {
            const Execucao r = executar({"custo-previsto", "APP", "D", "--pdf", pdf, opcao, texto});
            EXPECT_EQ(r.codigo, 2) << opcao << ' ' << texto;
            EXPECT_TRUE(r.erros.contains(QString::fromUtf8(texto))) << r.erros.toStdString();
        }
        // The option is followed directly by --pdf, which must not be swallowed as its value. The
        // case after this one has the option as the last argument.
        const Execucao faltando = executar({"custo-previsto", "APP", "D", opcao, "--pdf", pdf});
        EXPECT_EQ(faltando.codigo, 2) << opcao;
        EXPECT_TRUE(faltando.erros.contains(QStringLiteral("Falta o valor de %1.").arg(opcao)))
            << faltando.erros.toStdString();
        const Execucao noFim = executar({"custo-previsto", "APP", "D", opcao});
        EXPECT_EQ(noFim.codigo, 2) << opcao;
    }
    EXPECT_FALSE(QFile::exists(pdf)) << "nothing is written for a refused command";
}

TEST_P(ComandoRelatorio, CustoPrevistoPorPrazoOuPorPonto)
{
    criarAplicacao("APP");
    criarProjeto("APP", "D", Codigos::Desenvolvimento);
    incluir(Codigos::Desenvolvimento, "APP", "D", "ALI", "Cliente", 1, 10);
    dm().ExecutarComando("INSERT INTO RECURSO (CO_RECURSO, DESCRICAO, CARGA_HORARIA, CUSTO_HORA) VALUES (1, 'Analista', 8, 50)");
    AlocarRecurso(dm(), "APP", "D", 1, 2);
    const QString prazo = pasta_.filePath("prazo.pdf");
    const Execucao e1 = executar({"custo-previsto", "APP", "D", "--pdf", prazo});
    ASSERT_EQ(e1.codigo, 0) << e1.erros.toStdString();
    const QString t1 = pdfEmTexto(prazo);
    EXPECT_TRUE(t1.contains("Custo Previsto por Prazo"));
    EXPECT_TRUE(t1.contains("Analista")) << t1.toStdString();

    const QString ponto = pasta_.filePath("ponto.html");
    // Giving a cost per point switches the report from cost by term to cost by function point, and
    // the title checked below shows which one was produced. With basis "pf" the 7 unadjusted
    // points are charged.
    const Execucao e2 =
        executar({"custo-previsto", "APP", "D", "--cost-per-point", "100,00", "--cost-basis", "pf", "--html", ponto});
    ASSERT_EQ(e2.codigo, 0) << e2.erros.toStdString();
    const QString t2 = lerTexto(ponto);
    EXPECT_TRUE(t2.contains("Custo Previsto por Ponto de Função"));
    EXPECT_TRUE(t2.contains("100,00"));
    EXPECT_TRUE(t2.contains("700,00")) << t2.toStdString(); // 7 points at 100,00

    // 31 is a well-formed number that this project's report refuses, so the code is 1 and not the
    // 2 of a malformed option.
    EXPECT_EQ(executar({"custo-previsto", "APP", "D", "--days", "31"}).codigo, 1);
}

TEST_P(ComandoRelatorio, ArgumentosErrados)
{
    criarAplicacao("APP");
    criarProjeto("APP", "D", Codigos::Desenvolvimento);
    EXPECT_EQ(executar({"inexistente", "APP", "D"}).codigo, 2);
    EXPECT_EQ(executar({"processos", "APP"}).codigo, 2);
    for (const QStringList& semProjeto : {QStringList{"processos", "APP", "NADA"}, QStringList{"processos", "NADA", "D"}}) {
        const Execucao r = executar(semProjeto);
        EXPECT_EQ(r.codigo, 1) << "well written, naming no project: failed";
        EXPECT_TRUE(r.erros.contains("Projeto não registrado: " + semProjeto.at(1) + '/' + semProjeto.at(2)))
            << r.erros.toStdString();
    }
    EXPECT_EQ(executar({"processos", "APP", "D", "--pdf"}).codigo, 2);
    EXPECT_EQ(executar({"detalhamento-custos", "APP", "D", "--phase", "x"}).codigo, 2);
    EXPECT_EQ(executar({"processos", "APP", "D", "--bogus"}).codigo, 2);
    // A report without rows is not an error: the command ends with 0 and the file carries the
    // message for an empty set, here in its RTF spelling with 227 for ã and 225 for á.
    const Execucao vazio = executar({"processos", "APP", "D", "--rtf", pasta_.filePath("p.rtf")});
    EXPECT_EQ(vazio.codigo, 0) << vazio.erros.toStdString();
    EXPECT_TRUE(lerTexto(pasta_.filePath("p.rtf")).contains("N\\u227?o h\\u225? processos registrados"));
}

// The environment of a medirix-cli started by these tests: the sanitizers' quarantine of freed blocks kept
// small, so that what is measured is what the program holds, and no GSSAPI encryption probe by the server's
// client library (whose per-thread data the sanitizer run would report as lost).
QProcessEnvironment ambienteCli()
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    const QString asan = ambiente.value(QStringLiteral("ASAN_OPTIONS"));
    // The settings are appended after a colon, so sanitizer options already present in the
    // environment stay in effect.
    ambiente.insert(QStringLiteral("ASAN_OPTIONS"),
                    (asan.isEmpty() ? QString() : asan + QLatin1Char(':')) + QStringLiteral("quarantine_size_mb=1:thread_local_quarantine_size_kb=64"));
    ambiente.insert(QStringLiteral("PGGSSENCMODE"), QStringLiteral("disable"));
    return ambiente;
}

// Starts medirix-cli with `acoes` on its files; 0 when it could not start.
pid_t iniciarCli(const QStringList& argumentos, const posix_spawn_file_actions_t* acoes)
{
    std::vector<std::string> textos{MEDIRIX_CLI};
    for (const QString& a : argumentos)
        textos.push_back(a.toStdString());
    // The pointers are taken in a second loop, once all the strings are in place. Taking them
    // while the vector still grows would leave them dangling, because growth moves the strings and
    // the short ones keep their characters inside the object.
    std::vector<char*> argv;
    for (std::string& t : textos)
        argv.push_back(t.data());
    argv.push_back(nullptr);
    std::vector<std::string> variaveis;
    for (const QString& v : ambienteCli().toStringList())
        variaveis.push_back(v.toStdString());
    std::vector<char*> envp;
    for (std::string& v : variaveis)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns an error number and 0 on success, and it does not search PATH, so
    // MEDIRIX_CLI has to name the program by its path. The caller must wait for the process it
    // gets back.
    return posix_spawn(&pid, argv[0], acoes, nullptr, argv.data(), envp.data()) == 0 ? pid : 0;
}

// The peak resident memory of a medirix-cli run, in MB: the process's own high-water mark, as the kernel reports
// it when the process ends; negative when the run fails.
double picoCli(const QStringList& argumentos)
{
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    // The paths the command prints are discarded, while its error output still reaches the test
    // log.
    posix_spawn_file_actions_addopen(&acoes, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const pid_t pid = iniciarCli(argumentos, &acoes);
    posix_spawn_file_actions_destroy(&acoes);
    if (pid == 0)
        return -1;
    int estado = 0;
    rusage uso{};
    // wait4 gives the usage of this one process. getrusage for child processes would keep the
    // largest value seen so far, and a second, smaller run could not be told from the first.
    if (wait4(pid, &estado, 0, &uso) != pid || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
        return -1;
    // Linux reports ru_maxrss in kilobytes.
    return double(uso.ru_maxrss) / 1024;
}

// A list of 100,000 rows written as PDF, HTML and workbook by one run keeps the memory of a list of 1,000: the
// rows go from the query to the files, none of them are held.
TEST_P(ComandoRelatorio, ListaDeCemMilLinhasComMemoriaLimitada)
{
    criarAplicacao("APP");
    criarProjeto("APP", "L", Codigos::Desenvolvimento);
    const QString pdf = pasta_.filePath("lista.pdf"), html = pasta_.filePath("lista.html"), xlsx = pasta_.filePath("lista.xlsx");
    const QStringList argumentos{"--home", base_.pasta(), "report", "funcoes-dados", "APP", "L",
                                 "--pdf", pdf, "--html", html, "--xlsx", xlsx};
    funcoesEmSerie("L", 1000);
    // The run over 1,000 rows is the baseline: it covers start-up, libraries and fonts, so the
    // difference to the second run shows what the extra rows cost.
    const double pequena = picoCli(argumentos);
    ASSERT_GT(pequena, 0);
    // The ids start at 1 again in the next call, and the second list must not include the first.
    // The output paths are the same, so the files checked at the end are those of the long list.
    dm().ExecutarComando("DELETE FROM FUN_TD_D WHERE CO_PROJETO = 'L'");
    funcoesEmSerie("L", 100000);
    const double grande = picoCli(argumentos);
    ASSERT_GT(grande, 0);
    // The second list has 99,000 rows more. A limit of 25 MB leaves about 260 bytes for each, so
    // holding the rows with their layout in memory would exceed it.
    EXPECT_LT(grande - pequena, 25) << pequena << " MB at 1,000 rows, " << grande << " MB at 100,000";
#if !defined(__SANITIZE_ADDRESS__)
    // The fixed ceiling applies to builds without AddressSanitizer, whose own bookkeeping counts
    // as resident memory. The difference above is checked in both kinds of build.
    if (GetParam() == TipoBase::SQLite) { // on the server store the command starts far higher, whatever the list
        EXPECT_LE(grande, 60);
    }
#endif
    // The files hold the whole list.
    EXPECT_EQ(paginasPdf(pdf), 2501);
    const QString pagina = lerTexto(html);
    EXPECT_EQ(pagina.count(QStringLiteral("<tr><td>ALI</td>")), 100000);
    EXPECT_TRUE(pagina.contains(QStringLiteral("<td>Linha 110000</td>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("700.000,00")));
    PlanilhaLida planilha;
    QString erro;
    ASSERT_TRUE(planilha.abrir(xlsx, erro)) << erro.toStdString();
    int linhas = 0;
    for (int l = 1, ultima = planilha.ultimaLinha(); l <= ultima; ++l)
        linhas += planilha.texto(QStringLiteral("B%1").arg(l)).startsWith(QStringLiteral("Linha")) ? 1 : 0;
    EXPECT_EQ(linhas, 100000);
}

// What a medirix-cli run writes to its error output when that is a terminal (a pseudo-terminal here).
QString errosNoTerminal(const QStringList& argumentos)
{
    int mestre = -1, escravo = -1;
    // The marker text takes the place of the output, so the caller's checks fail and show the
    // reason.
    if (openpty(&mestre, &escravo, nullptr, nullptr, nullptr) != 0)
        return QStringLiteral("<sem terminal>");
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_addopen(&acoes, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // Only the error output is connected to the terminal side. The child also closes its copy of
    // the other end, which belongs to the reader here.
    posix_spawn_file_actions_adddup2(&acoes, escravo, STDERR_FILENO);
    posix_spawn_file_actions_addclose(&acoes, mestre);
    const pid_t pid = iniciarCli(argumentos, &acoes);
    posix_spawn_file_actions_destroy(&acoes);
    // This copy must be closed before reading. While the test itself holds the terminal side open,
    // the read below would not end when the program does.
    close(escravo);
    QByteArray lido;
    // The output is read to its end before waiting. In the opposite order a program that fills the
    // terminal's buffer would block on writing while the test blocks on its exit.
    if (pid != 0) {
        char bloco[4096];
        for (ssize_t n; (n = read(mestre, bloco, sizeof bloco)) > 0;) // EIO once the program has ended
            lido.append(bloco, n);
        waitpid(pid, nullptr, 0);
    }
    close(mestre);
    return QString::fromUtf8(lido);
}

// The pages of a PDF being written show on a terminal, and nothing shows when the output is not one.
TEST_P(ComandoRelatorio, AndamentoDasPaginasSoNoTerminal)
{
    criarAplicacao("APP");
    criarProjeto("APP", "L", Codigos::Desenvolvimento);
    funcoesEmSerie("L", 2000);
    const QString pdf = pasta_.filePath("lista.pdf");
    const QStringList argumentos{"--home", base_.pasta(), "report", "funcoes-dados", "APP", "L", "--pdf", pdf};
    // 2000 rows make enough pages for the progress to be shown many times. The same arguments are
    // used again below with the output connected to pipes.
    const QString terminal = errosNoTerminal(argumentos);
    const int paginas = paginasPdf(pdf);
    ASSERT_GT(paginas, 40);
    EXPECT_TRUE(terminal.contains(QStringLiteral("Página %1 de %1").arg(paginas))) << terminal.toStdString();
    // The carriage return moves back to the start of the line, so each page number overwrites the
    // previous one. Requiring it at the very beginning also rules out any other message before it.
    EXPECT_TRUE(terminal.startsWith(QStringLiteral("\rPágina "))) << terminal.toStdString();

    QProcess semTerminal;
    semTerminal.setProcessEnvironment(ambienteCli());
    semTerminal.start(QStringLiteral(MEDIRIX_CLI), argumentos);
    ASSERT_TRUE(semTerminal.waitForFinished(120000));
    EXPECT_EQ(semTerminal.exitCode(), 0);
    // QProcess connects the error output to a pipe, which is not a terminal, so not a single byte
    // of progress may arrive there. The path of the PDF still goes to the standard output.
    EXPECT_EQ(semTerminal.readAllStandardError(), QByteArray());
    EXPECT_TRUE(QString::fromUtf8(semTerminal.readAllStandardOutput()).contains(QDir::toNativeSeparators(pdf)));
}

// The tests written for ComandoRelatorio form a suite of their own and need their own
// instantiation, even though the fixture derives from Relatorios.
INSTANCIAR_NAS_DUAS_BASES(ComandoRelatorio);

// ---- numbers in the exports --------------------------------------------------------------------------

TEST(NumeroExibido, FormasBrasileiras)
{
    struct Caso {
        const char* texto;
        bool numero;
        double valor;
        int decimais;
    };
    // A point is accepted only between groups of three digits and the comma starts the decimals,
    // so "1.234,50" is 1234.5 with 2 decimals, while "12.5" and "1.23,4" are not numbers. Leading
    // blanks are allowed; an empty text and a date are refused.
    const Caso casos[] = {{"1.234,50", true, 1234.5, 2}, {"  7", true, 7, 0}, {"-3,25", true, -3.25, 2},
                          {"0,0833", true, 0.0833, 4},  {"12.5", false, 0, 0}, {"1.23,4", false, 0, 0},
                          {"ALI", false, 0, 0},         {"", false, 0, 0},     {"15/12/2026", false, 0, 0}};
    for (const Caso& c : casos) {
        double valor = 0;
        int decimais = 0;
        EXPECT_EQ(NumeroExibido(QString::fromUtf8(c.texto), valor, decimais), c.numero) << c.texto;
        // For a refused text only the return value is fixed; what the two output arguments then
        // hold is not checked.
        if (c.numero) {
            EXPECT_DOUBLE_EQ(valor, c.valor) << c.texto;
            EXPECT_EQ(decimais, c.decimais) << c.texto;
        }
    }
}

// The rows of plain top-level tables become units; a table with anything but titles and rows, and a page
// without a body, stay whole; a block repeats its table's opening and titles around its rows.
TEST(BlocosRelatorio, LinhasDeTabelasSimplesViramUnidades)
{
    const QString titulos = QStringLiteral("<thead><tr><th>T</th></tr></thead>");
    struct Caso {
        QString html;
        int unidades;
    };
    // The second case counts 4: the first paragraph, two rows and the last paragraph, while the
    // titles form no unit. A footer or a caption leaves the whole document as 1. A table inside a
    // cell belongs to its outer row, and a table tag inside a comment opens nothing.
    const Caso casos[] = {
        {QStringLiteral("<p>só texto</p>"), 1},
        {QStringLiteral("<html><body><p>a</p><table border=\"1\">%1<tr><td>1</td></tr>\n<tbody><tr><td>2</td></tr>"
                        "</tbody></table><p>b</p></body></html>").arg(titulos), 4},
        {QStringLiteral("<html><body><table><tr><td>1</td></tr><tfoot><tr><td>t</td></tr></tfoot></table></body></html>"), 1},
        {QStringLiteral("<html><body><table><caption>c</caption><tr><td>1</td></tr></table></body></html>"), 1},
        {QStringLiteral("<html><body><table><tr><td><table><tr><td>x</td></tr><tr><td>y</td></tr></table></td></tr>"
                        "<tr><td>2</td></tr></table><!-- <table> --></body></html>"), 3}, // two rows, the comment
    };
    for (const Caso& c : casos) {
        const BlocosRelatorio b(c.html);
        EXPECT_EQ(b.Unidades(), c.unidades) << c.html.toStdString();
    }
    const BlocosRelatorio b(casos[1].html);
    // Unit 1 is the first row of the table, unit 2 goes on with the same table and unit 3 is the
    // paragraph after it, so only unit 2 continues a table.
    EXPECT_FALSE(b.ContinuaTabela(1));
    EXPECT_TRUE(b.ContinuaTabela(2));
    EXPECT_FALSE(b.ContinuaTabela(3));
    // The end is exclusive: units 2 and 3 are the second row and the closing paragraph. The row
    // gets back the table's opening tag with its attributes and the titles, but not the tbody it
    // was written in.
    const QString segunda = b.Html(2, 4);
    EXPECT_TRUE(segunda.startsWith("<html><body>"));
    EXPECT_TRUE(segunda.contains("<table border=\"1\">" + titulos + "<tr><td>2</td></tr></table><p>b</p>"))
        << segunda.toStdString();
    EXPECT_FALSE(segunda.contains("<td>1</td>"));
    QTextDocument tudo;
    // Taken as one block, the units must give the complete content again, with the titles once and
    // the rows in order.
    tudo.setHtml(b.Html(0, b.Unidades()));
    EXPECT_EQ(tudo.toPlainText().simplified(), "a T 1 2 b");
    // A page without a body is not taken apart, so its only unit returns the text exactly as it
    // was given.
    EXPECT_EQ(BlocosRelatorio(casos[0].html).Html(0, 1), casos[0].html);
}

TEST(CatalogoDeRelatorios, CadaRelatorioTemSuaDefinicaoENenhumOutroToma)
{
    // Comparing addresses shows that the lookup returns the very entry of the catalogue. If two
    // entries shared an id, the lookup could return only one of them and the other would fail
    // here.
    for (const DefinicaoRelatorio& d : DefinicoesRelatorios())
        EXPECT_EQ(&DefinicaoDe(d.id), &d) << d.modelo.toStdString();
    // No definition has this value, and the lookup must throw instead of falling back to some
    // other report.
    EXPECT_THROW(DefinicaoDe(static_cast<Relatorio>(999)), std::invalid_argument);
}

} // namespace
