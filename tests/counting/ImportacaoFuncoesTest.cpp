// The function import: CSV and workbook readers, the checks of every row, the save in one transaction, and the
// round trip through medirix-cli export-functions and import. Files are made by the tests themselves.

#include "BaseDeTeste.h"
#include "CenarioContagem.h"
#include "ErroContagem.h"
#include "ExportacaoProjeto.h"
#include "Global.h"
#include "ImportacaoFuncoes.h"
#include "LeitorCsv.h"
#include "LeitorXlsx.h"
#include "ModuloDados.h"
#include "Projetos.h"
#include "RegrasContagem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <vector>
#include <QProcess>
#include <QRegularExpression>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <algorithm>
#include <cerrno>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Short names for the two project categories. They go to the calls that take a category, and the
// tables queried here follow the same split: FUN_TD_D and FUN_TT_D hold the functions of a
// development project, FUN_TD_M and FUN_TT_M those of an enhancement.
const QString D = Codigos::Desenvolvimento;
const QString M = Codigos::Melhoria;

// ---- Readers, without a database --------------------------------------------------------------

TEST(LeitorCsv, CodificacaoSeparadorEAspas)
{
    const QString texto = QStringLiteral("Função;Descrição;Tipos de Dados\r\n"
                                         "ALI;\"Cadastro; \"\"geral\"\"\nsegunda linha\";12,0\r\n"
                                         "\r\n"
                                         "EE;Inclusão;3\n");
    struct Caso {
        const char* nome;
        QByteArray bytes;
        QChar separador;
    };
    // The same records with a comma as separator. The count 12,0 now needs quotes, or it would
    // split into two cells, and the semicolon inside the description stays as a false trail for
    // SeparadorCsv.
    const QString virgulas = QStringLiteral("Função,Descrição,Tipos de Dados\r\n"
                                            "ALI,\"Cadastro; \"\"geral\"\"\nsegunda linha\",\"12,0\"\r\n"
                                            "\r\n"
                                            "EE,Inclusão,3\n");
    // Every case must give the same cells, so the expectations are written once. Only the first
    // has a byte order mark; the others leave TextoCsv to tell UTF-8 from Windows-1252 by the
    // bytes alone.
    const Caso casos[] = {
        {"utf-8 com marca", "\xEF\xBB\xBF" + texto.toUtf8(), ';'},
        {"utf-8 sem marca", texto.toUtf8(), ';'},
        {"windows-1252", CodificarWindows1252(texto), ';'},
        {"virgula utf-8", virgulas.toUtf8(), ','},
        {"virgula windows-1252", CodificarWindows1252(virgulas), ','},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Decoding comes first, because the separator and the cells are looked for in text and not
        // in bytes. A mark left in the text would show up as a wrong first title, "Função" with an
        // extra character before it.
        const QString lido = TextoCsv(c.bytes);
        EXPECT_EQ(SeparadorCsv(lido), c.separador);
        const LinhasPlanilha linhas = LerCsv(lido);
        // The file has four records counting the blank one, and the blank one gives no entry. The
        // later expectations index into the list, so a wrong size has to end the test here.
        ASSERT_EQ(linhas.size(), 3);
        EXPECT_EQ(linhas.at(0).celulas, (QStringList{"Função", "Descrição", "Tipos de Dados"}));
        EXPECT_EQ(linhas.at(1).celula(1), "Cadastro; \"geral\"\nsegunda linha");
        EXPECT_EQ(linhas.at(1).celula(2), "12,0");
        EXPECT_EQ(linhas.at(2).numero, 5) << "the quoted line break and the blank line count as lines";
        EXPECT_EQ(linhas.at(2).celulas, (QStringList{"EE", "Inclusão", "3"}));
    }
}

// Titles are compared after this folding, so a heading is recognised whatever its capitals,
// accents or outer blanks. The slash with blanks around it folds to a single blank, which lets the
// combined title match as plain words.
TEST(ImportacaoFuncoes, TitulosSemAcentoNemCaixa)
{
    EXPECT_EQ(NormalizarTitulo(" FUNÇÃO "), "funcao");
    EXPECT_EQ(NormalizarTitulo("Tipos de Registro / Arquivos Referenciados"), "tipos de registro arquivos referenciados");
    EXPECT_EQ(NormalizarTitulo("descricao"), NormalizarTitulo("Descrição"));
    EXPECT_EQ(NormalizarTitulo("Inclusão"), "inclusao");
}

// The dot is read as a thousands separator only when exactly three digits follow: "1.200" is 1200,
// while "1.20" and "3.5" are fractions. A decimal comma passes when the decimals are zero, so
// "12,0" is 12 and "3,5" is refused. The upper limit is 999999. A negative number is still read as
// Ok here; the check of the row is what refuses it.
TEST(ImportacaoFuncoes, ContagensComoDigitadasNumaPlanilha)
{
    const struct {
        const char* texto;
        LeituraNumero leitura;
        int valor;
    } casos[] = {{"12", LeituraNumero::Ok, 12},          {" -3 ", LeituraNumero::Ok, -3},
                 {"+4", LeituraNumero::Ok, 4},           {"1.200", LeituraNumero::Ok, 1200},
                 {"12,0", LeituraNumero::Ok, 12},        {"1.200,00", LeituraNumero::Ok, 1200},
                 {"999999", LeituraNumero::Ok, 999999},  {"", LeituraNumero::Vazio, 0},
                 {"3,5", LeituraNumero::Fracionario, 0}, {"3.5", LeituraNumero::Fracionario, 0},
                 {"abc", LeituraNumero::Invalido, 0},    {"1.20", LeituraNumero::Fracionario, 0},
                 {"1.2.3", LeituraNumero::Invalido, 0},  {"12a", LeituraNumero::Invalido, 0},
                 {",5", LeituraNumero::Invalido, 0},     {"-", LeituraNumero::Invalido, 0},
                 {"1000000", LeituraNumero::ForaDoLimite, 0}, {"99999999999999999999", LeituraNumero::ForaDoLimite, 0}};
    for (const auto& c : casos) {
        // Starts at 0 for each text, and the table expects 0 for every reading that is not Ok. A
        // number half read, such as 12 out of "12a", would therefore be noticed.
        int valor = 0;
        EXPECT_EQ(LerContagem(QString::fromUtf8(c.texto), valor), c.leitura) << c.texto;
        EXPECT_EQ(valor, c.valor) << c.texto;
    }
}

// A workbook written part by part: inline strings, shared strings, numbers and cells left out of a row.
void gravarXlsxManual(const QString& arquivo, const QByteArray& folha, const QByteArray& compartilhados,
                      const QList<std::pair<QString, QByteArray>>& outras = {})
{
    QuaZip zip(arquivo);
    // A failed ASSERT in a helper returns from the helper only; the test that called it goes on
    // with whatever file was left.
    ASSERT_TRUE(zip.open(QuaZip::mdCreate));
    // The sheet order and the relationship ids are crossed: Capa comes first in the workbook but
    // is rId2, and Funções is rId1. One target is an absolute path and the other is relative to
    // xl/. A reader that guessed the part from the position of the sheet, instead of following the
    // relationship, would open the wrong one.
    const QList<std::pair<QString, QByteArray>> partes{
        {"[Content_Types].xml", "<?xml version=\"1.0\"?><Types/>"},
        {"xl/workbook.xml",
         "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
         "<sheet name=\"Capa\" sheetId=\"1\" r:id=\"rId2\"/><sheet name=\"Funções\" sheetId=\"2\" r:id=\"rId1\"/>"
         "</sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"x/worksheet\" Target=\"/xl/worksheets/capa.xml\"/></Relationships>"},
        {"xl/worksheets/capa.xml", "<?xml version=\"1.0\"?><worksheet><sheetData><row r=\"1\"><c r=\"A1\" "
                                   "t=\"inlineStr\"><is><t>Capa</t></is></c></row></sheetData></worksheet>"},
        {"xl/worksheets/sheet1.xml", folha},
        {"xl/sharedStrings.xml", compartilhados},
    };
    // The extra parts go after the fixed ones; the date tests use this to add xl/styles.xml, which
    // the plain workbook does not have.
    for (const auto& [nome, dados] : partes + outras) {
        // The archive takes one open entry at a time when writing, so each entry is closed before
        // the next is opened, and the archive itself is closed last to write its directory.
        QuaZipFile f(&zip);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly, QuaZipNewInfo(nome)));
        f.write(dados);
        f.close();
    }
    zip.close();
}

// Row 2 mixes a shared string with an inline one. In row 5, shared string 1 is made of the runs
// "A" and "LI", which join into "ALI", while the phonetic text "x" is left out. B5 does not exist
// and must come back as an empty cell, or 12 would slide into the column before its own. The value
// 2.5 comes back as "2,5", the way a person types it.
TEST(LeitorXlsx, TextosNumerosECelulasAusentes)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("f.xlsx");
    gravarXlsxManual(arquivo,
                     "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                     "<sheetData><row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c><c r=\"B2\" t=\"inlineStr\"><is><t>"
                     "Descrição</t></is></c></row><row r=\"5\"><c r=\"A5\" t=\"s\"><v>1</v></c><c r=\"C5\"><v>12</v>"
                     "</c><c r=\"D5\"><v>2.5</v></c></row></sheetData></worksheet>",
                     "<?xml version=\"1.0\"?><sst><si><t>Função</t></si><si><r><t>A</t></r><r><t>LI</t></r>"
                     "<rPh><t>x</t></rPh></si></sst>");
    EXPECT_EQ(PlanilhasXlsx(arquivo), (QStringList{"Capa", "Funções"}));
    // With no name given, the first sheet in workbook order is read, here Capa with its single
    // cell.
    const LinhasPlanilha capa = LerXlsx(arquivo);
    ASSERT_EQ(capa.size(), 1);
    EXPECT_EQ(capa.at(0).celula(0), "Capa");
    // The name is given in capitals to show that case is ignored for accented letters too. The
    // line numbers come from the rows of the sheet, 2 and 5, not from their position in the list,
    // so an error can point at the row the person sees.
    const LinhasPlanilha linhas = LerXlsx(arquivo, "FUNÇÕES");
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas.at(0).numero, 2);
    EXPECT_EQ(linhas.at(0).celulas, (QStringList{"Função", "Descrição"}));
    EXPECT_EQ(linhas.at(1).numero, 5);
    EXPECT_EQ(linhas.at(1).celulas, (QStringList{"ALI", "", "12", "2,5"}));
    // The message has to list the sheets that do exist, so that a mistyped name can be corrected
    // without opening the workbook.
    try {
        LerXlsx(arquivo, "Outra");
        FAIL() << "a sheet that does not exist";
    } catch (const ErroContagem& e) {
        EXPECT_TRUE(e.mensagem().contains("Planilhas do arquivo: Capa, Funções")) << e.mensagem().toStdString();
    }
}

// Cell styles: 0 general, 1 the built-in date, 2 a date of the workbook's own, 3 two decimals, 4 a colour, 5 an
// elapsed time, 6 text in quotes that holds the letters of a date.
const std::pair<QString, QByteArray> EstilosComDatas{
    "xl/styles.xml",
    "<?xml version=\"1.0\"?><styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<numFmts><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy\"/><numFmt numFmtId=\"165\" formatCode=\"0.00\"/>"
    "<numFmt numFmtId=\"166\" formatCode=\"[Red]0\"/><numFmt numFmtId=\"167\" formatCode=\"[h]:mm\"/>"
    "<numFmt numFmtId=\"168\" formatCode=\"0&quot; dias&quot;\"/></numFmts>"
    "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/>"
    "<xf numFmtId=\"166\"/><xf numFmtId=\"167\"/><xf numFmtId=\"168\"/></cellXfs></styleSheet>"};

TEST(LeitorXlsx, NumeroMostradoComoDataELidoComoATextoVisto)
{
    // A count typed as "01/02/2024" is stored as the day count 45323 with a date style: it reads as the date the
    // person saw, as the same text in a CSV does, never as 45323.
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("datas.xlsx");
    QByteArray celulas;
    // One cell for each style, in columns A to G, all with the same value, so differences in the
    // result come from the style alone.
    for (int estilo = 0; estilo <= 6; ++estilo)
        celulas += QStringLiteral("<c r=\"%1%2\" s=\"%2\"><v>45323</v></c>").arg(QChar(u'A' + estilo)).arg(estilo).toUtf8();
    gravarXlsxManual(arquivo,
                     "<?xml version=\"1.0\"?><worksheet><sheetData><row r=\"1\">" + celulas
                         + "<c r=\"H1\" s=\"1\"><v>45323.75</v></c></row></sheetData></worksheet>",
                     "<sst/>", {EstilosComDatas});
    // Styles 1, 2 and 5 give a date. Styles 4 and 6 are the traps: "[Red]" and the quoted " dias"
    // both hold a d, yet the cells stay numbers. In column H the fraction .75 is three quarters of
    // a day, hence 18:00:00.
    const LinhasPlanilha linhas = LerXlsx(arquivo, "Funções");
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_EQ(linhas.at(0).celulas, (QStringList{"45323", "01/02/2024", "01/02/2024", "45323", "45323",
                                                 "01/02/2024", "45323", "01/02/2024 18:00:00"}));
}

TEST(LeitorXlsx, FolhaQueNaoCabeNaMemoriaERecusada)
{
    // A few kilobytes whose cells would take gigabytes (a value in the last column of every row) are refused
    // before the memory is taken.
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("enorme.xlsx");
    QByteArray folha = "<?xml version=\"1.0\"?><worksheet><sheetData>";
    // XFD is column 16384, the last one a sheet can have. Two thousand rows filled up to it would
    // make about 32.8 million cells, though the file holds only one real cell per row.
    for (int r = 1; r <= 2000; ++r)
        folha += QStringLiteral("<row r=\"%1\"><c r=\"XFD%1\"><v>1</v></c></row>").arg(r).toUtf8();
    folha += "</sheetData></worksheet>";
    gravarXlsxManual(arquivo, folha, "<sst/>");
    try {
        LerXlsx(arquivo, "Funções");
        FAIL() << "read";
    } catch (const ErroContagem& e) {
        EXPECT_TRUE(e.mensagem().contains("é grande demais para importar")) << e.mensagem().toStdString();
    }
    // A text run the XML reader would gather whole (here blanks; a cell's text alike) stops at its limit.
    for (const QByteArray& trecho : {QByteArray(3 << 20, ' '), "<c r=\"A1\" t=\"inlineStr\"><is><t>" + QByteArray(3 << 20, 'x')}) {
        // Both runs use the same file name, so the workbook of the run before is removed first.
        const QString longo = pasta.filePath("longo.xlsx");
        QFile::remove(longo);
        // The second run leaves its text, is and c elements open. The limit therefore has to act
        // while the text is being gathered; a reader that got as far as the mismatched closing tag
        // would report something else.
        gravarXlsxManual(longo, "<?xml version=\"1.0\"?><worksheet><sheetData><row r=\"1\">" + trecho + "</row></sheetData></worksheet>",
                         "<sst/>");
        try {
            LerXlsx(longo, "Funções");
            // ADD_FAILURE records the failure and goes on, so the other run is still tried; FAIL
            // would leave the test.
            ADD_FAILURE() << "read";
        } catch (const ErroContagem& e) {
            EXPECT_TRUE(e.mensagem().contains("xl/worksheets/sheet1.xml tem um texto ou uma marca com mais de 1 MB"))
                << e.mensagem().toStdString();
        }
    }
}

// Three kinds of damage must end in one message: text that is no archive at all, an archive whose
// sheet stops in the middle of a tag, and an archive cut short.
TEST(LeitorXlsx, ArquivoDanificadoDaMensagem)
{
    QTemporaryDir pasta;
    // A well-formed CSV under the name of a workbook. It must be refused as a workbook, not
    // quietly read as CSV because its content happens to fit.
    const QString texto = pasta.filePath("texto.xlsx");
    QFile f(texto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Função;Descrição\nALI;Cliente\n");
    f.close();
    const QString xmlRuim = pasta.filePath("xml.xlsx");
    gravarXlsxManual(xmlRuim, "<worksheet><sheetData><row><c", "<sst/>");
    const QString truncado = pasta.filePath("truncado.xlsx");
    gravarXlsxManual(truncado, QByteArray(200000, 'x'), "<sst/>");
    QFile t(truncado);
    ASSERT_TRUE(t.open(QIODevice::ReadWrite));
    // A ZIP archive keeps its directory at the end, so cutting the file in half takes the
    // directory away while the beginning still looks like an archive.
    t.resize(t.size() / 2);
    t.close();
    for (const QString& arquivo : {texto, xmlRuim, truncado}) {
        try {
            LerArquivoFuncoes(arquivo, "Funções");
            ADD_FAILURE() << arquivo.toStdString();
        } catch (const ErroContagem& e) {
            EXPECT_TRUE(e.mensagem().contains("não é uma planilha XLSX válida")) << e.mensagem().toStdString();
        }
    }
}

// ---- Import on both stores -------------------------------------------------------------------

class Importacao : public CenarioContagem {
protected:
    void SetUp() override
    {
        // The base class goes first because it prepares base_, which gives the folder. The folder
        // is joined to file names by plain concatenation, so it has to end with a separator.
        CenarioContagem::SetUp();
        pasta_ = base_.pasta();
    }

    // Writes a file in the test's folder and returns its path. An existing file is truncated, so
    // tests can use one name for many cases. The QFile is closed when the function returns, which
    // puts the bytes on disk before a reader or another program opens the path. The check on
    // opening is an EXPECT because ASSERT cannot be used in a function that returns a value.
    QString gravar(const QString& nome, const QByteArray& bytes)
    {
        const QString arquivo = pasta_ + nome;
        QFile f(arquivo);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return arquivo;
    }

    // Reads the file and checks its rows against the project without saving. Row errors come back
    // in the result; a problem with the file or the project as a whole is thrown as ErroContagem.
    VerificacaoImportacao verificar(const QString& app, const QString& proj, const QString& arquivo,
                                    const QString& planilha = QString())
    {
        return VerificarImportacao(dm(), app, proj, LerArquivoFuncoes(arquivo, planilha));
    }

    ContagemDetalhada contagem(const QString& app, const QString& proj, const QString& categoria)
    {
        ContagemDetalhada c;
        CalcularContagemDetalhada(dm(), app, proj, categoria, c);
        return c;
    }

    // Compares the points type by type before the totals, since two counts can have equal totals
    // with the types mixed up. The shares of both development and enhancement are compared
    // whatever the category of the project.
    void esperarMesmaContagem(const ContagemDetalhada& a, const ContagemDetalhada& b)
    {
        for (const QString& t : TiposDesenvolvimento())
            EXPECT_DOUBLE_EQ(a.desenvolvimento.valorTipo(t), b.desenvolvimento.valorTipo(t)) << t.toStdString();
        for (const QString& t : TiposMelhoria())
            EXPECT_DOUBLE_EQ(a.melhoria.valorTipo(t), b.melhoria.valorTipo(t)) << t.toStdString();
        EXPECT_DOUBLE_EQ(a.naoAjustados, b.naoAjustados);
        EXPECT_DOUBLE_EQ(a.ajustados, b.ajustados);
        EXPECT_EQ(a.tamanho, b.tamanho);
    }

    // The exit codes expected in these tests are 0 for success, 1 for an import that was refused
    // and 2 for a wrong command line. A run that crashed is given -1, so it cannot pass for any of
    // them.
    struct Execucao {
        int codigo;
        QString saida, erros;
    };
    // Runs the program on the test's own folder through --home, so that it works on the same
    // database as dm() and its effects can be queried straight afterwards. The output goes to
    // pipes, not to a terminal, which also keeps the progress line off.
    Execucao cli(const QStringList& argumentos)
    {
        QProcess p;
        p.start(QStringLiteral(MEDIRIX_CLI), QStringList{"--home", pasta_} + argumentos);
        EXPECT_TRUE(p.waitForFinished(120000));
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    QString pasta_;
};

// The same seven functions typed through the service and as rows of a file.
struct Linha {
    const char* tipo;
    const char* descricao;
    // contagem is the number of record types for a data function and of referenced files for a
    // transaction, which is why one column can carry both; itens is the number of data types.
    int contagem, itens;
};
// The descriptions carry accents, a semicolon and quotes, so encoding, separator and quoting are
// all tried by real rows. Three of the rows are data functions and four are transactions, and the
// two groups are stored in different tables.
const Linha Sete[] = {{"ALI", "Cliente ação", 1, 51},   {"AIE", "Banco; \"central\"", 3, 30}, {"AEC", "Legado", 6, 19},
                      {"EE", "Incluir", 2, 4},          {"EEC", "Carga", 2, 10},              {"SE", "Relatório", 4, 5},
                      {"CE", "Consulta", 2, 20}};

// Builds the seven rows with the given separator. The titles are in mixed case and the types in
// lower case, because a file may be typed that way and must still be understood.
QString csvSete(QChar sep)
{
    const QString s(sep);
    QStringList linhas{QStringList{"Função", "Descrição", "Tipos de Registro / Arquivos Referenciados", "TIPOS DE DADOS",
                                   "Pontos de Função"}
                           .join(s)};
    for (const Linha& l : Sete) {
        // Every description is put in quotes, with inner quotes doubled: Banco; "central" is
        // written as "Banco; ""central""". The decimal counts are quoted as well, or "1,0" would
        // break into two cells when the comma is the separator.
        QString descricao = QString::fromUtf8(l.descricao);
        descricao = QLatin1Char('"') + descricao.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
        // Counts written with a decimal comma, as a spreadsheet may; the points column is read and ignored.
        linhas << QStringList{QString::fromLatin1(l.tipo).toLower(), descricao,
                              QStringLiteral("\"%1,0\"").arg(l.contagem), QString::number(l.itens), "999"}
                      .join(s);
    }
    return linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// The project filled through the service is the reference, and each file goes into an application
// of its own, so the four imports cannot affect one another. Each passes through the check, the
// simulation and the save, and the three must agree on the points.
TEST_P(Importacao, CsvNasDuasCodificacoesESeparadoresContaComoOServico)
{
    criarAplicacao("REF");
    criarProjeto("REF", "P", D);
    for (const Linha& l : Sete)
        incluir(D, "REF", "P", l.tipo, QString::fromUtf8(l.descricao), l.contagem, l.itens);
    const ContagemDetalhada referencia = contagem("REF", "P", D);
    // The points of the seven functions in the order of the table, 42 in all. Fixing the reference
    // to a known number keeps the later comparisons from passing on two counts that are wrong in
    // the same way.
    EXPECT_DOUBLE_EQ(referencia.naoAjustados, 10 + 7 + 7 + 3 + 4 + 5 + 6);

    const struct {
        const char* app;
        QByteArray bytes;
    } casos[] = {{"U1", "\xEF\xBB\xBF" + csvSete(';').toUtf8()},
                 {"U2", csvSete(',').toUtf8()},
                 {"W1", CodificarWindows1252(csvSete(';'))},
                 {"W2", CodificarWindows1252(csvSete(','))}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.app);
        criarAplicacao(c.app);
        criarProjeto(c.app, "P", D);
        const VerificacaoImportacao v = verificar(c.app, "P", gravar(QString::fromLatin1(c.app) + ".csv", c.bytes));
        ASSERT_TRUE(v.valida()) << v.erros.value(0).texto().toStdString();
        EXPECT_EQ(v.funcoes.size(), 7);
        EXPECT_EQ(v.porTipo.value("AEC").quantidade, 1);
        EXPECT_DOUBLE_EQ(v.porTipo.value("ALI").pontos, 10);
        EXPECT_DOUBLE_EQ(v.naoAjustados, referencia.naoAjustados);
        EXPECT_DOUBLE_EQ(SimularImportacao(dm(), v).naoAjustados, referencia.naoAjustados);
        EXPECT_EQ(contar("FUN_TD_D", "CO_APLICATIVO = ?", {c.app}), 0) << "the check and the simulation save nothing";
        // The save takes the result of the check and does not read the file again.
        ASSERT_TRUE(ImportarFuncoes(dm(), v));
        esperarMesmaContagem(contagem(c.app, "P", D), referencia);
        EXPECT_EQ(valor("SELECT DESCRICAO FROM FUN_TD_D WHERE CO_APLICATIVO = ? AND FUNCAO = 'AIE'", {c.app}),
                  "Banco; \"central\"");
        EXPECT_EQ(valor("SELECT DESCRICAO FROM FUN_TD_D WHERE CO_APLICATIVO = ? AND ID_FTD = 1", {c.app}), "Cliente ação");
        // Data functions and transactions are numbered separately, each from 1. The four
        // transactions end at 4, although seven functions were imported.
        EXPECT_EQ(valor("SELECT MAX(ID_FTT) FROM FUN_TT_D WHERE CO_APLICATIVO = ?", {c.app}), "4");
    }
}

// One file gathers every row error, to show that the check goes through to the end and reports
// them all in file order, two for the same line where two cells are wrong. A single error is
// enough to keep the good rows out too.
TEST_P(Importacao, LinhasComErrosNaoImportamNada)
{
    criarAplicacao("A");
    criarProjeto("A", "P", D);
    // A function already in the project: a count of 1 afterwards shows that the refused import
    // neither added rows nor removed the one that was there.
    incluir(D, "A", "P", "ALI", "Existente", 1, 1);
    // One character over the limit of 50.
    const QString longa(51, QLatin1Char('x'));
    const QString texto = QStringLiteral("Medirix - Análise de Pontos de Função\n"
                                         "\n"
                                         "Função;Descrição;Tipos de Registro;Arquivos Referenciados;Tipos de Dados\n"
                                         "ALI;Certa;1;;10\n"          // line 4
                                         "XYZ;Tipo errado;1;;10\n"    // 5
                                         "ALI;;1;;10\n"               // 6
                                         "EE;\"Duas\nlinhas\";;3,5;10\n" // 7-8
                                         "SE;Texto;;abc;\n"           // 9
                                         ";;;;\n"                     // 10: blank, skipped
                                         "AIE;%1;2;;2000000\n"        // 11
                                         "CE;Certa também;;1;1\n")    // 12
                              .arg(longa);
    const VerificacaoImportacao v = verificar("A", "P", gravar("erros.csv", texto.toUtf8()));
    QStringList achados;
    for (const ErroImportacao& e : v.erros)
        achados << e.texto();
    const QStringList esperados{
        "Linha 5, coluna A (Função): Função \"XYZ\" desconhecida: use ALI, AIE, AEC, EE, EEC, SE ou CE.",
        "Linha 6, coluna B (Descrição): O campo \"DESCRICAO\" deve conter valor!",
        "Linha 7, coluna B (Descrição): A descrição tem uma quebra de linha, que a janela não aceita: escreva-a numa "
        "só linha, sem tabulações.",
        "Linha 7, coluna D (Arquivos Referenciados): \"3,5\" não é um número inteiro.",
        "Linha 9, coluna D (Arquivos Referenciados): \"abc\" não é um número: informe um número inteiro.",
        "Linha 9, coluna E (Tipos de Dados): O campo \"Tipos de Dados\" deve conter valor!",
        "Linha 11, coluna B (Descrição): A descrição tem 51 caracteres; o limite é 50.",
        "Linha 11, coluna E (Tipos de Dados): O valor \"2000000\" está fora do limite de 0 a 999999.",
    };
    EXPECT_EQ(achados, esperados) << achados.join('\n').toStdString();
    EXPECT_EQ(v.funcoes.size(), 2) << "the valid rows are still read";
    // A check that found errors cannot be saved, even though it holds two good rows.
    EXPECT_THROW(ImportarFuncoes(dm(), v), ErroContagem);
    EXPECT_EQ(contar("FUN_TD_D", "CO_APLICATIVO = 'A'"), 1);
    EXPECT_EQ(contar("FUN_TT_D", "CO_APLICATIVO = 'A'"), 0);

    // The command line lists the same errors and saves nothing.
    const Execucao r = cli({"import", "A", "P", pasta_ + "erros.csv"});
    EXPECT_EQ(r.codigo, 1);
    for (const QString& e : esperados)
        EXPECT_TRUE(r.erros.contains(e)) << e.toStdString() << "\n" << r.erros.toStdString();
    EXPECT_TRUE(r.erros.contains("Nenhuma função foi importada: o arquivo tem 8 erro(s)."));
    EXPECT_EQ(contar("FUN_TD_D", "CO_APLICATIVO = 'A'"), 1);
}

// Every case has a single fault, and exactly one error is expected, so one bad cell must not bring
// further complaints about the rest of its row.
TEST_P(Importacao, OQueAJanelaNaoAceitaERecusadoComLinhaEColuna)
{
    // What no one can type in the windows, or what leaves the person's intent unknown, is refused where it is.
    criarAplicacao("A");
    criarProjeto("A", "P", D);
    const QByteArray titulos = "Função;Descrição;Tipos de Registro;Tipos de Dados\n";
    struct Caso {
        const char* nome;
        QByteArray linha;
        const char* erro;
    };
    // The case with the null character gives its length, 21, because a plain literal would end at
    // that character; the 21 bytes run up to the "10" and leave out the line break. The escape
    // \x1b ends before the n, which is no hexadecimal digit, and is the code 27 of the message.
    const Caso casos[] = {
        {"tabulação", "ALI;Cliente\tnovo;1;10\n",
         "Linha 2, coluna B (Descrição): A descrição tem uma tabulação, que a janela não aceita"},
        {"nulo", QByteArray("ALI;Cliente\0novo;1;10\n", 21),
         "Linha 2, coluna B (Descrição): A descrição tem um caractere nulo (NUL), que a janela não aceita"},
        {"quebra", "ALI;\"Cliente\r\nnovo\";1;10\n",
         "Linha 2, coluna B (Descrição): A descrição tem uma quebra de linha, que a janela não aceita"},
        {"controle", "ALI;Cliente\x1bnovo;1;10\n",
         "Linha 2, coluna B (Descrição): A descrição tem um caractere de controle (código 27)"},
        {"registros negativos", "ALI;Cliente;-1;10\n",
         "Linha 2, coluna C (Tipos de Registro): O valor -1 está fora do limite de 0 a 999999."},
        {"itens negativos", "ALI;Cliente;1;-10\n",
         "Linha 2, coluna D (Tipos de Dados): O valor -10 está fora do limite de 0 a 999999."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const VerificacaoImportacao v = verificar("A", "P", gravar("caso.csv", titulos + c.linha));
        ASSERT_EQ(v.erros.size(), 1) << (v.erros.isEmpty() ? std::string() : v.erros.first().texto().toStdString());
        EXPECT_TRUE(v.erros.first().texto().startsWith(QString::fromUtf8(c.erro))) << v.erros.first().texto().toStdString();
        EXPECT_FALSE(v.valida());
    }

    // What stops the whole file: a quote that never closes (blamed where it opens), two columns of one field.
    const struct {
        const char* nome;
        QByteArray bytes;
        const char* mensagem;
    } arquivos[] = {
        {"aspas", titulos + "ALI;Cliente;1;10\nAIE;Banco;1;10\nALI;\"Sem fim;1;10\nEE;Outra;1;5\n",
         "Linha 4, coluna B: as aspas abertas neste campo não se fecham até o fim do arquivo."},
        {"títulos repetidos", "Função;Descrição;Tipos de Registro;Tipos de Dados;Tipos dados\nALI;Cliente;1;10;20\n",
         "Linha 1: as colunas D (Tipos de Dados) e E (Tipos dados) são o mesmo campo; deixe só uma delas na linha de "
         "títulos."},
    };
    for (const auto& a : arquivos) {
        SCOPED_TRACE(a.nome);
        try {
            verificar("A", "P", gravar("arquivo.csv", a.bytes));
            ADD_FAILURE() << "accepted";
        } catch (const ErroContagem& e) {
            EXPECT_TRUE(e.mensagem().startsWith(QString::fromUtf8(a.mensagem))) << e.mensagem().toStdString();
        }
    }

    // --sheet names a sheet of a workbook: on a CSV it is refused as a wrong command line.
    gravar("certo.csv", titulos + "ALI;Cliente;1;10\n");
    const Execucao r = cli({"import", "A", "P", pasta_ + "certo.csv", "--sheet", "Funções"});
    // Code 2 and not 1: the fault is in the options given, not in the content of the file, which
    // is a good one.
    EXPECT_EQ(r.codigo, 2);
    EXPECT_TRUE(r.erros.contains("--sheet vale só para uma planilha .xlsx")) << r.erros.toStdString();
    EXPECT_EQ(contar("FUN_TD_D", "CO_APLICATIVO = 'A'"), 0);
}

// The date typed in the count column is text in the CSV and the number 45323 with a date style in
// the workbook. Taken as a plain number, 45323 is within 0 to 999999 and would be accepted as a
// count, so the style has to be honoured for the error to appear.
TEST_P(Importacao, DataNumaPlanilhaERecusadaComoNoCsv)
{
    criarAplicacao("A");
    criarProjeto("A", "P", D);
    const QString csv = gravar("data.csv", "Função;Descrição;Tipos de Registro;Tipos de Dados\nALI;Cliente;01/02/2024;10\n");
    const QString xlsx = pasta_ + "data.xlsx";
    gravarXlsxManual(xlsx,
                     "<?xml version=\"1.0\"?><worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Função"
                     "</t></is></c><c r=\"B1\" t=\"inlineStr\"><is><t>Descrição</t></is></c><c r=\"C1\" t=\"inlineStr\">"
                     "<is><t>Tipos de Registro</t></is></c><c r=\"D1\" t=\"inlineStr\"><is><t>Tipos de Dados</t></is></c>"
                     "</row><row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>ALI</t></is></c><c r=\"B2\" t=\"inlineStr\">"
                     "<is><t>Cliente</t></is></c><c r=\"C2\" s=\"1\"><v>45323</v></c><c r=\"D2\"><v>10</v></c></row>"
                     "</sheetData></worksheet>",
                     "<sst/>", {EstilosComDatas});
    const VerificacaoImportacao deCsv = verificar("A", "P", csv);
    // The sheet is named because the first one of the workbook, read by default, is Capa.
    const VerificacaoImportacao dePlanilha = verificar("A", "P", xlsx, "Funções");
    ASSERT_EQ(deCsv.erros.size(), 1);
    ASSERT_EQ(dePlanilha.erros.size(), 1);
    EXPECT_EQ(dePlanilha.erros.first().texto(),
              "Linha 2, coluna C (Tipos de Registro): \"01/02/2024\" não é um número: informe um número inteiro.");
    EXPECT_EQ(dePlanilha.erros.first().texto(), deCsv.erros.first().texto());
}

// A file with no titles, a file with a column missing and a suspended project each stop the check
// before any row is judged, with a message of their own.
TEST_P(Importacao, ProjetoSuspensoOuSemTitulosRecusaOArquivo)
{
    criarAplicacao("A");
    criarProjeto("A", "P", D);
    const QString semTitulos = gravar("sem.csv", "ALI;Cliente;1;10\n");
    try {
        verificar("A", "P", semTitulos);
        ADD_FAILURE();
    } catch (const ErroContagem& e) {
        EXPECT_TRUE(e.mensagem().startsWith("O arquivo não tem a linha de títulos")) << e.mensagem().toStdString();
    }
    const QString semDados = gravar("incompleto.csv", "Função;Descrição;Tipos de Registro\nALI;Cliente;1\n");
    try {
        verificar("A", "P", semDados);
        ADD_FAILURE();
    } catch (const ErroContagem& e) {
        EXPECT_EQ(e.mensagem(), "Faltam colunas na linha de títulos (linha 1): \"Tipos de Dados\".");
    }
    const QString certo = gravar("certo.csv", "Função;Descrição;Tipos de Registro;Tipos de Dados\nALI;Cliente;1;10\n");
    // Checked while the project is still open. The result is kept to be saved after the
    // suspension, as happens when the project changes between the check and the save.
    const VerificacaoImportacao v = verificar("A", "P", certo);
    // The state is changed directly in the database, so nothing in v knows of it.
    dm().ExecutarComando("UPDATE PROJETO SET SITUACAO = 'S' WHERE CO_APLICATIVO = 'A'");
    try {
        verificar("A", "P", certo);
        ADD_FAILURE();
    } catch (const ErroContagem& e) {
        EXPECT_EQ(e.mensagem(), "O projeto está suspenso!");
    }
    EXPECT_THROW(ImportarFuncoes(dm(), v), ErroContagem) << "the save checks the project again";
    EXPECT_EQ(contar("FUN_TD_D", "CO_APLICATIVO = 'A'"), 0);
}

// The progress function is called after each row with the rows done and the total, and returning
// false stops the import. A stop is a normal outcome: the import returns false, without an
// exception, and the rows already handled are undone.
TEST_P(Importacao, CancelarDesfazTudo)
{
    criarAplicacao("A");
    criarProjeto("A", "P", D);
    QString texto = "Função;Descrição;Arquivos Referenciados;Tipos de Dados\n";
    for (int i = 1; i <= 10; ++i)
        texto += QStringLiteral("EE;Entrada %1;1;%1\n").arg(i);
    const VerificacaoImportacao v = verificar("A", "P", gravar("dez.csv", texto.toUtf8()));
    ASSERT_TRUE(v.valida());
    QList<int> vistos;
    EXPECT_FALSE(ImportarFuncoes(dm(), v, [&](int feitas, int total) {
        vistos << feitas;
        EXPECT_EQ(total, 10);
        return feitas < 4;
    }));
    // The fourth call returns false and no fifth call follows.
    EXPECT_EQ(vistos, (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(contar("FUN_TT_D", "CO_APLICATIVO = 'A'"), 0);
    // The same check is used for a second attempt, so an import that was stopped does not use it
    // up.
    EXPECT_TRUE(ImportarFuncoes(dm(), v));
    EXPECT_EQ(contar("FUN_TT_D", "CO_APLICATIVO = 'A'"), 10);
}

// The one-pass import saves each row as it is checked: a wrong row after groups already sent, a dry run and a stop
// leave the project as it was; only a clean file is stored, with the count the dry run announced.
TEST_P(Importacao, UmaPassagemSoGravaArquivoSemErros)
{
    criarAplicacao("A");
    criarProjeto("A", "P", D);
    incluir(D, "A", "P", "ALI", "Existente", 1, 1);
    constexpr int Linhas = 300; // several groups of inserts
    auto arquivo = [&](const QString& nome, int linhaRuim, int outraRuim) {
        QString texto = "Relatório de funções\n\nFunção;Descrição;Tipos de Registro;Arquivos Referenciados;Tipos de "
                        "Dados\n";
        for (int i = 1; i <= Linhas; ++i) {
            const bool ruim = i == linhaRuim || i == outraRuim;
            texto += i % 2 ? QStringLiteral("ALI;Arquivo %1;%2;;%3\n").arg(i).arg(1 + i % 4).arg(ruim ? "x" : "10")
                           : QStringLiteral("EE;Entrada %1;;%2;%3\n").arg(i).arg(i % 4).arg(ruim ? "x" : "5");
        }
        return gravar(nome, texto.toUtf8());
    };
    // The first case puts its wrong row late, when earlier groups have already gone to the
    // database and have to be taken back. The dry run has no wrong row and must still leave
    // nothing behind.
    const struct {
        const char* caso;
        int linhaRuim, outraRuim; ///< rows of the file (from 1 after the headings); 0 for none
        bool gravar;
        int pararEm;              ///< rows read when the progress stops it; 0 for never
        int erros;
    } casos[] = {
        {"wrong row after groups sent, and one more after it", 251, 299, true, 0, 2},
        {"wrong first row", 1, 0, true, 0, 1},
        {"dry run", 0, 0, false, 0, 0},
        {"stopped midway", 0, 0, true, 150, 0},
    };
    const ContagemDetalhada antes = contagem("A", "P", D);
    ContagemDetalhada anunciada;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        int vistas = 0;
        // The reading, the check and the save happen in this one call, unlike VerificarImportacao
        // followed by ImportarFuncoes. Since the file may turn out wrong at any row, the result
        // tells with gravada whether anything was kept.
        const ResultadoImportacao r = ImportarArquivoFuncoes(
            dm(), "A", "P", arquivo("caso.csv", c.linhaRuim, c.outraRuim), QString(), c.gravar, [&](int feitas, int) {
                vistas = feitas;
                // The progress function asks for the stop once the given number of records is
                // reached; with 0 it never does.
                return c.pararEm == 0 || feitas < c.pararEm;
            });
        EXPECT_FALSE(r.gravada);
        EXPECT_EQ(r.verificacao.erros.size(), c.erros);
        if (c.linhaRuim) {
            EXPECT_EQ(r.verificacao.erros.first().linha, c.linhaRuim + 3);
        }
        if (c.outraRuim) {
            EXPECT_EQ(r.verificacao.erros.last().linha, c.outraRuim + 3) << "the check goes on after the first error";
        }
        EXPECT_EQ(r.verificacao.interrompida, c.pararEm != 0);
        // The blank line is not a record, so a full reading ends at 302: the title, the headings
        // and the 300 rows.
        EXPECT_EQ(vistas, c.pararEm ? c.pararEm : Linhas + 2) << "every record read, title and headings too";
        EXPECT_TRUE(r.verificacao.funcoes.isEmpty()) << "the rows are not held";
        EXPECT_EQ(contar("FUN_TD_D", "CO_APLICATIVO = 'A'"), 1);
        EXPECT_EQ(contar("FUN_TT_D", "CO_APLICATIVO = 'A'"), 0);
        esperarMesmaContagem(contagem("A", "P", D), antes);
        // Only the dry run gives a forecast of the project's count. It is kept for after the loop,
        // where the real import of the same rows has to reach exactly these points.
        if (!c.gravar) {
            anunciada = r.depois;
            EXPECT_EQ(r.alteracoes, Linhas);
            EXPECT_EQ(r.verificacao.porTipo.value("ALI").quantidade, Linhas / 2);
        }
    }
    const ResultadoImportacao r = ImportarArquivoFuncoes(dm(), "A", "P", arquivo("certo.csv", 0, 0), QString(), true);
    ASSERT_TRUE(r.gravada);
    EXPECT_EQ(r.alteracoes, Linhas);
    // The function that was there before plus the 150 ALI rows; the 150 EE rows are in the other
    // table.
    EXPECT_EQ(contar("FUN_TD_D", "CO_APLICATIVO = 'A'"), 1 + Linhas / 2);
    EXPECT_EQ(contar("FUN_TT_D", "CO_APLICATIVO = 'A'"), Linhas / 2);
    esperarMesmaContagem(contagem("A", "P", D), anunciada);
    esperarMesmaContagem(r.depois, anunciada);
    // Guards against a forecast that ignored the rows, which would otherwise agree with a project
    // left as it was.
    EXPECT_GT(anunciada.naoAjustados, antes.naoAjustados);
}

// The rows are sent in groups at the end; an identifier another station takes before then renumbers the group. The
// embedded store's write lock keeps other stations out for the whole import, so there only the numbering shows.
TEST_P(Importacao, IdentificadorTomadoPorOutraEstacaoRenumeraOGrupo)
{
    criarAplicacao("A");
    criarProjeto("A", "P", D);
    // Takes identifier 1, so the import expects to number its rows 2, 3 and 4.
    incluir(D, "A", "P", "ALI", "Primeira", 1, 1);
    QString texto = "Função;Descrição;Tipos de Registro;Tipos de Dados\n";
    for (int i = 1; i <= 3; ++i)
        texto += QStringLiteral("ALI;Importada %1;1;%1\n").arg(i);
    const VerificacaoImportacao v = verificar("A", "P", gravar("tres.csv", texto.toUtf8()));
    ASSERT_TRUE(v.valida());
    const bool servidor = GetParam() == TipoBase::PostgreSQL;
    // The other station writes from inside the progress function at the first row, the moment when
    // the numbers are planned but the group has not been sent. It takes number 2, so on the server
    // the three rows move to 3, 4 and 5.
    ASSERT_TRUE(ImportarFuncoes(dm(), v, [&](int feitas, int) {
        if (feitas == 1 && servidor) {
            EXPECT_EQ(base_.executarEmOutraEstacao({"INSERT INTO FUN_TD_D VALUES (2, 'A', 'P', 'ALI', 'Da outra estação', "
                                                    "1, 1, 'Baixa', 7)"}),
                      QString());
        }
        return true;
    }));
    // On the server: the first function, the row of the other station and the three imported ones,
    // 5 in all. On the embedded store no other row comes in, which leaves 4.
    EXPECT_EQ(contar("FUN_TD_D", "CO_APLICATIVO = 'A'"), servidor ? 5 : 4);
    EXPECT_EQ(valor("SELECT MIN(ID_FTD) FROM FUN_TD_D WHERE DESCRICAO LIKE 'Importada%'"), servidor ? "3" : "2");
    EXPECT_EQ(valor("SELECT MAX(ID_FTD) FROM FUN_TD_D WHERE DESCRICAO LIKE 'Importada%'"), servidor ? "5" : "4");
}

// The enhancement "M" of criarBaseEMelhoria changed by the service and by a file, with the four kinds.
TEST_P(Importacao, MelhoriaComOsQuatroTiposContaComoOServico)
{
    // The reference enhancement is changed by the service, with one or more functions of each
    // kind. A second application with the same baseline then receives the file.
    criarBaseEMelhoria("REF");
    incluir(M, "REF", "M", "ALI", "Novo cadastro", 2, 25);
    incluir(M, "REF", "M", "AEC", "Legado", 1, 10);
    incluir(M, "REF", "M", "EEC", "Carga", 2, 10);
    Funcao f;
    ASSERT_TRUE(LerFuncao(dm(), NaturezaFuncao::Dados, M, "REF", "M", 1, f));
    // Called after reading and before the fields are changed; the edited values are set on the
    // prepared function and then saved.
    PrepararAlteracao(f, M);
    f.descricao = "Cliente revisto";
    f.itensDados = 60;
    SalvarFuncao(dm(), M, f, false);
    ASSERT_TRUE(LerFuncao(dm(), NaturezaFuncao::Transacao, M, "REF", "M", 2, f));
    ExcluirFuncao(dm(), M, f);
    const ContagemDetalhada referencia = contagem("REF", "M", M);
    // The four kinds must all carry points in the reference. If one were zero, the comparison with
    // the imported project would prove nothing about that kind.
    EXPECT_GT(referencia.melhoria.inclusao, 0);
    EXPECT_GT(referencia.melhoria.alteracao, 0);
    EXPECT_GT(referencia.melhoria.exclusao, 0);
    EXPECT_GT(referencia.melhoria.conversao, 0);

    criarBaseEMelhoria("B");
    // Seven rows of which five are changes: the last two have no kind and repeat the baseline as
    // it stands. A conversion can be written as AIE with CONVERSÃO or as EEC with an inclusion,
    // and both are counted under conversion. The kinds are accepted with or without accents and in
    // any case. The identifier says which baseline function a row refers to, so new functions
    // leave it empty.
    const QString texto = QStringLiteral("Função,Descrição,Tipos de Registro,Arquivos Referenciados,Tipos de Dados,Melhoria,Identificador\n"
                                         "ALI,Novo cadastro,2,,25,Inclusão,\n"
                                         "AIE,Legado,1,,10,CONVERSÃO,\n"
                                         "EEC,Carga,,2,10,inclusao,\n"
                                         "ALI,Cliente revisto,1,,60,ALTERAÇÃO,1\n"
                                         "SE,Relatório,,2,10,EXCLUSÃO,2\n"
                                         "AIE,Banco,2,,25,,2\n"
                                         "EE,Incluir,,1,5,,1\n");
    const VerificacaoImportacao v = verificar("B", "M", gravar("melhoria.csv", texto.toUtf8()));
    ASSERT_TRUE(v.valida()) << v.erros.value(0).texto().toStdString();
    EXPECT_EQ(v.alteracoes(), 5);
    EXPECT_EQ(v.porMelhoria.value(Codigos::Conversao).quantidade, 2);
    EXPECT_DOUBLE_EQ(v.naoAjustados, referencia.naoAjustados);
    ASSERT_TRUE(ImportarFuncoes(dm(), v));
    esperarMesmaContagem(contagem("B", "M", M), referencia);
    // A function excluded by an enhancement is not deleted: its row stays, marked EXCLUSÃO, with
    // its description, because the exclusion itself has points to count.
    EXPECT_EQ(valor("SELECT MELHORIA FROM FUN_TT_M WHERE CO_APLICATIVO = 'B' AND ID_FTT = 2"), "EXCLUSÃO");
    EXPECT_EQ(valor("SELECT DESCRICAO FROM FUN_TT_M WHERE CO_APLICATIVO = 'B' AND ID_FTT = 2"), "Relatório");
    EXPECT_EQ(valor("SELECT FUNCAO FROM FUN_TD_M WHERE CO_APLICATIVO = 'B' AND DESCRICAO = 'Legado'"), "AIE");

    // What an enhancement file cannot say.
    criarBaseEMelhoria("C");
    const QString ruim = QStringLiteral("Função;Descrição;Tipos de Registro;Arquivos Referenciados;Tipos de Dados;Melhoria;Identificador\n"
                                        "ALI;Sem id;1;;10;ALTERAÇÃO;\n"           // 2
                                        "ALI;Id errado;1;;10;ALTERAÇÃO;9\n"       // 3
                                        "AIE;Tipo trocado;1;;10;ALTERAÇÃO;1\n"    // 4
                                        "EE;Repetido;;1;5;EXCLUSÃO;1\n"           // 5
                                        "EE;Repetido;;1;5;ALTERAÇÃO;1\n"          // 6
                                        "SE;Nova;;1;5;INCLUSÃO;7\n"               // 7
                                        "CE;Conversão;;1;5;CONVERSÃO;\n"          // 8
                                        "AIE;Banco mudado;2;;26;;2\n"             // 9
                                        "ALI;Qual;1;;10;TALVEZ;\n");              // 10
    const VerificacaoImportacao e = verificar("C", "M", gravar("ruim.csv", ruim.toUtf8()));
    QList<int> linhas;
    for (const ErroImportacao& x : e.erros)
        linhas << x.linha;
    EXPECT_EQ(linhas, (QList<int>{2, 3, 4, 6, 7, 8, 9, 10}));
    EXPECT_TRUE(e.erros.value(2).motivo.startsWith("O tipo de uma função da base não pode ser alterado!"));
    EXPECT_EQ(e.erros.value(3).motivo, "O identificador 1 já aparece na linha 5.");
}

TEST_P(Importacao, MelhoriaComDescricaoTerminadaEmBrancosImportaSeuProprioArquivo)
{
    // A baseline row stored with blanks after its description (by an older version or another program) is written
    // and compared in one form: the enhancement takes back its own export-functions file, unchanged.
    criarBaseEMelhoria("A");
    // Written straight to the table, because SalvarFuncao removes the blanks, as the end of this
    // test shows. The other row has blanks on both sides.
    dm().ExecutarComando("UPDATE FUN_TD_M SET DESCRICAO = ? WHERE CO_APLICATIVO = 'A' AND ID_FTD = 1", {"Cliente   "});
    dm().ExecutarComando("UPDATE FUN_TT_M SET DESCRICAO = ? WHERE CO_APLICATIVO = 'A' AND ID_FTT = 1", {"  Incluir "});
    for (const char* extensao : {".csv", ".xlsx"}) {
        SCOPED_TRACE(extensao);
        const QString arquivo = pasta_ + "m" + extensao;
        Execucao r = cli({"export-functions", "A", "M", arquivo});
        ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
        const VerificacaoImportacao v = verificar("A", "M", arquivo);
        EXPECT_TRUE(v.valida()) << v.erros.value(0).texto().toStdString();
        // A valid file is not enough: zero changes shows that the rows were recognised as the
        // baseline's own and not taken as alterations.
        EXPECT_EQ(v.alteracoes(), 0);
        r = cli({"import", "A", "M", arquivo});
        EXPECT_EQ(r.codigo, 0) << r.erros.toStdString();
    }
    // A change of that row names the description as shown and stores it without the blanks.
    Funcao f;
    ASSERT_TRUE(LerFuncao(dm(), NaturezaFuncao::Dados, M, "A", "M", 1, f));
    EXPECT_EQ(f.descricao, "Cliente");
    // The copy is taken before the edit, so it holds the trimmed text LerFuncao returned and not
    // the blanks the UPDATE wrote. The save receives both and must go through in spite of that
    // difference.
    const Funcao lida = f;
    PrepararAlteracao(f, M);
    f.descricao = "Cliente novo  ";
    SalvarFuncao(dm(), M, f, false, &lida);
    EXPECT_EQ(valor("SELECT DESCRICAO FROM FUN_TD_M WHERE CO_APLICATIVO = 'A' AND ID_FTD = 1"), "Cliente novo");
}

// With 1 record type and 5 data types each ALI is worth 7 points, so 1200 of them make 8400. The
// count is over a thousand to bring the separator out in the quantity as well as in the points.
TEST_P(Importacao, ResumoDoProgramaComSeparadorDeMilhar)
{
    criarAplicacao("A");
    criarProjeto("A", "P", D);
    QByteArray texto = "Função;Descrição;Tipos de Registro;Tipos de Dados\n";
    for (int i = 1; i <= 1200; ++i)
        texto += QStringLiteral("ALI;Arquivo %1;1;5\n").arg(i).toUtf8();
    const Execucao r = cli({"import", "A", "P", gravar("mil.csv", texto), "--dry-run"});
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    EXPECT_TRUE(r.saida.contains(QRegularExpression("ALI +1\\.200 funções +8\\.400,00 pontos"))) << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains("Pontos não ajustados das funções importadas: 8.400,00")) << r.saida.toStdString();
    // The project was empty, so its total after the import equals that of the imported functions.
    EXPECT_TRUE(r.saida.contains("Pontos não ajustados do projeto após a importação: 8.400,00")) << r.saida.toStdString();
}

// The peak resident memory of a medirix-cli run in MB: its own high-water mark (VmHWM), read while it runs; -1 when
// it failed. (The kernel's figure for a finished child, ru_maxrss, also counts the memory of the test program it was
// started from.) The mark only rises, so reading it every few milliseconds finds the peak of a run that lasts seconds.
double PicoMemoriaCli(const QStringList& argumentos)
{
    QProcess p;
    // Under AddressSanitizer freed blocks wait in a quarantine of up to 256 MB before reuse; without it the peak is
    // the program's own.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // The options already set in the environment are kept and the new one is added after them,
    // since the variable is a list separated by colons.
    ambiente.insert("ASAN_OPTIONS", ambiente.value("ASAN_OPTIONS") + ":quarantine_size_mb=0");
    p.setProcessEnvironment(ambiente);
    // Neither output is needed here; sending both to the null device saves reading and holding
    // them while the program is being measured.
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(QStringLiteral(MEDIRIX_CLI), argumentos);
    if (!p.waitForStarted())
        return -1;
    const QString status = QStringLiteral("/proc/%1/status").arg(p.processId());
    double pico = 0;
    // In a do-while loop, continue goes to the condition, so a failed opening still waits up to 5
    // ms and notices the end of the program. The file is opened anew on each turn because each
    // reading is a fresh picture of the process.
    do {
        QFile f(status);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // The line looks like "VmHWM:   51200 kB". Dropping the 6 characters of the name, trimming
        // and taking the first word gives 51200, which divided by 1024 is 50 MB.
        for (const QByteArray& linha : f.readAll().split('\n'))
            if (linha.startsWith("VmHWM:"))
                pico = std::max(pico, linha.mid(6).trimmed().split(' ').value(0).toDouble() / 1024);
    } while (!p.waitForFinished(5));
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? pico : -1;
}

// Runs medirix-cli on a pseudo-terminal (its output and error output both go there): what it wrote, -1 on failure.
QString SaidaCliNumTerminal(const QStringList& argumentos)
{
    // argv holds bare pointers into these byte arrays, so the list is completed before the first
    // pointer is taken and must outlive the execv call. The null pointer at the end tells execv
    // where the arguments stop.
    std::vector<QByteArray> textos{QByteArrayLiteral(MEDIRIX_CLI)};
    for (const QString& a : argumentos)
        textos.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& t : textos)
        argv.push_back(t.data());
    argv.push_back(nullptr);
    int mestre = -1;
    // Splits the process in two, with the child's input, output and error output on the new
    // terminal; the parent reads what is shown there through mestre.
    const pid_t pid = forkpty(&mestre, nullptr, nullptr, nullptr);
    if (pid < 0)
        return QString();
    if (pid == 0) {
        execv(argv.front(), argv.data());
        // Reached only when execv fails. Leaving with _exit skips the exit handlers the child
        // inherited from the test program, which belong to the parent. The code 127 makes the
        // parent return an empty string.
        _exit(127);
    }
    QByteArray lido;
    char bloco[4096];
    // Everything is read before waitpid is called. In the other order, a program that filled the
    // terminal's buffer would wait for a reader while the parent waited for the program. An
    // interrupted read is tried again; any other error ends the loop.
    for (ssize_t n; (n = read(mestre, bloco, sizeof bloco)) != 0;) {
        if (n > 0)
            lido.append(bloco, n);
        else if (errno != EINTR)
            break; // EIO once the program closed the terminal
    }
    close(mestre);
    int estado = 0;
    waitpid(pid, &estado, 0);
    // The text is returned only for a normal exit with code 0. Any other ending gives an empty
    // string, in which the caller's search for the progress line then fails.
    return WIFEXITED(estado) && WEXITSTATUS(estado) == 0 ? QString::fromUtf8(lido) : QString();
}

// On a terminal the import shows the rows read on one line rewritten in place, erased before the summary; through a
// pipe it shows nothing.
TEST_P(Importacao, AndamentoDasLinhasSoNumTerminal)
{
    criarAplicacao("A");
    criarProjeto("A", "P", D);
    QByteArray texto = "Função;Descrição;Tipos de Registro;Tipos de Dados\n";
    for (int i = 1; i <= 3000; ++i)
        texto += QStringLiteral("ALI;Arquivo %1;1;5\n").arg(i).toUtf8();
    const QString arquivo = gravar("terminal.csv", texto);
    // The dry run through pipes leaves the project empty, so the same file can be imported for
    // real on the terminal.
    const Execucao tubo = cli({"import", "A", "P", arquivo, "--dry-run"});
    ASSERT_EQ(tubo.codigo, 0) << tubo.erros.toStdString();
    EXPECT_FALSE(tubo.erros.contains("Importando")) << "no progress off a terminal: " << tubo.erros.toStdString();
    const QString terminal = SaidaCliNumTerminal({"--home", pasta_, "import", "A", "P", arquivo});
    const qsizetype andamento = terminal.indexOf("\rImportando: ");
    ASSERT_GE(andamento, 0) << terminal.toStdString();
    EXPECT_TRUE(terminal.mid(andamento).contains(QRegularExpression("^\rImportando: [0-9.]+ linhas")))
        << terminal.toStdString();
    // The summary has to come after the first progress text, and what stands just before it must
    // end with a carriage return, which puts the cursor back at the start of the line. Otherwise
    // the summary would begin behind what was left of the counter.
    const qsizetype resumo = terminal.indexOf("Projeto: A/P");
    ASSERT_GT(resumo, andamento) << terminal.toStdString();
    EXPECT_TRUE(terminal.left(resumo).endsWith("\r")) << terminal.toStdString();
    EXPECT_TRUE(terminal.contains("Importação concluída: 3.000 função(ões) gravada(s).")) << terminal.toStdString();
    EXPECT_EQ(contar("FUN_TD_D", "CO_APLICATIVO = 'A'"), 3000);
}

// The rows are streamed from the file to the store: 200,000 rows cost the program little more memory than 2,000.
TEST_P(Importacao, DuzentasMilLinhasNaoFicamNaMemoria)
{
    criarAplicacao("A");
    criarProjeto("A", "P", D);
    criarAplicacao("B");
    criarProjeto("B", "Q", D);
    // Builds the whole text in the test program, which is harmless to the measure because only the
    // memory of the child is read. The reserve of 40 bytes a row is an estimate that avoids
    // repeated growth. Odd rows are ALI and even rows are SE.
    auto arquivo = [&](const QString& nome, int linhas) {
        QByteArray texto = "Função;Descrição;Tipos de Registro;Arquivos Referenciados;Tipos de Dados\n";
        texto.reserve(linhas * 40);
        for (int i = 1; i <= linhas; ++i)
            texto += i % 2 ? QStringLiteral("ALI;Arquivo importado %1;%2;;%3\n").arg(i).arg(1 + i % 7).arg(i % 60).toUtf8()
                           : QStringLiteral("SE;Consulta importada %1;;%2;%3\n").arg(i).arg(i % 5).arg(i % 25).toUtf8();
        return gravar(nome, texto);
    };
    // The small import shows what the program needs in any case, so the difference between the two
    // is the cost of the additional rows.
    const double pequeno = PicoMemoriaCli({"--home", pasta_, "import", "A", "P", arquivo("pequeno.csv", 2000)});
    const double grande = PicoMemoriaCli({"--home", pasta_, "import", "B", "Q", arquivo("grande.csv", 200000)});
    // A run that failed gives -1. Without these checks, a large import that stopped early would
    // pass the limit below with ease.
    ASSERT_GT(pequeno, 0);
    ASSERT_GT(grande, 0);
    // Half of the 200,000 rows are ALI. This confirms that the low peak belongs to an import that
    // stored its rows.
    EXPECT_EQ(contar("FUN_TD_D", "CO_APLICATIVO = 'B'"), 100000);
    // The file's text (about 8 MB, twice that decoded) is the one thing that grows with it; the rows held once cost
    // over 150 MB.
    EXPECT_LT(grande - pequeno, 60) << "2,000 rows: " << pequeno << " MB; 200,000 rows: " << grande << " MB";
}

// What export-functions writes, import must take back. The copies are compared with the originals
// by their count, type by type, for both kinds of project and both file formats.
TEST_P(Importacao, IdaEVoltaPeloProgramaDaMesmaContagem)
{
    // A development project and an enhancement, written to CSV and to a workbook, imported into empty projects.
    criarBaseEMelhoria("A");
    // The enhancement gets one change of each kind: an inclusion, a conversion through EEC, the
    // exclusion of a data function and the alteration of a transaction. The export thus has to
    // carry the kind and the identifier for all of them.
    incluir(M, "A", "M", "ALI", "Novo", 2, 25);
    incluir(M, "A", "M", "EEC", "Carga", 2, 10);
    Funcao f;
    ASSERT_TRUE(LerFuncao(dm(), NaturezaFuncao::Dados, M, "A", "M", 2, f));
    ExcluirFuncao(dm(), M, f);
    ASSERT_TRUE(LerFuncao(dm(), NaturezaFuncao::Transacao, M, "A", "M", 1, f));
    PrepararAlteracao(f, M);
    f.itensDados = 16;
    SalvarFuncao(dm(), M, f, false);
    criarAplicacao("DV");
    criarProjeto("DV", "P", D);
    for (const Linha& l : Sete)
        incluir(D, "DV", "P", l.tipo, QString::fromUtf8(l.descricao), l.contagem, l.itens);

    int n = 0;
    for (const char* extensao : {".csv", ".xlsx"}) {
        SCOPED_TRACE(extensao);
        const QString arqD = pasta_ + "dv" + extensao, arqM = pasta_ + "m" + extensao;
        Execucao r = cli({"export-functions", "DV", "P", arqD});
        ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
        EXPECT_TRUE(r.saida.contains("7 função(ões) exportada(s)")) << r.saida.toStdString();
        r = cli({"export-functions", "A", "M", arqM});
        ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();

        // n is used for the first name and raised only after the second, so the pair shares a
        // number: ND0 and NM0 for CSV, ND1 and NM1 for the workbook.
        const QString novaD = QStringLiteral("ND%1").arg(n), novaM = QStringLiteral("NM%1").arg(n++);
        criarAplicacao(novaD);
        criarProjeto(novaD, "P", D);
        r = cli({"import", novaD, "P", arqD, "--dry-run"});
        ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
        EXPECT_TRUE(r.saida.contains("Pontos não ajustados do projeto após a importação: 42,00")) << r.saida.toStdString();
        EXPECT_TRUE(r.saida.contains("Simulação: nada foi gravado."));
        EXPECT_EQ(contar("FUN_TD_D", "CO_APLICATIVO = ?", {novaD}), 0);
        r = cli({"import", novaD, "P", arqD});
        ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
        EXPECT_TRUE(r.saida.contains("Importação concluída: 7 função(ões) gravada(s).")) << r.saida.toStdString();
        esperarMesmaContagem(contagem(novaD, "P", D), contagem("DV", "P", D));

        // The enhancement goes into the fresh enhancement of an application with the same baseline.
        criarBaseEMelhoria(novaM);
        r = cli({"import", novaM, "M", arqM});
        ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
        esperarMesmaContagem(contagem(novaM, "M", M), contagem("A", "M", M));
    }
    const Execucao semArquivo = cli({"import", "DV", "P", pasta_ + "nao.csv"});
    EXPECT_EQ(semArquivo.codigo, 1);
    EXPECT_TRUE(semArquivo.erros.contains("Arquivo não encontrado")) << semArquivo.erros.toStdString();
    // Uses the workbook the last turn of the loop left in the folder.
    const Execucao folha = cli({"import", "DV", "P", pasta_ + "dv.xlsx", "--sheet", "Outra"});
    EXPECT_EQ(folha.codigo, 1);
    EXPECT_TRUE(folha.erros.contains("A planilha \"Outra\" não existe")) << folha.erros.toStdString();
    // The file name is missing altogether, a wrong command line, hence 2 and not 1.
    EXPECT_EQ(cli({"import", "DV", "P"}).codigo, 2);
}

// Tests written with TEST_P run only once their suite is given its parameters; this gives the
// suite both stores, and GetParam tells a test which one it is on.
INSTANCIAR_NAS_DUAS_BASES(Importacao);

// Twenty analysts import into one project of the server at once, each a few files back to back with medirix-cli:
// every run stores all its rows, under identifiers no other run took.
TEST(ImportacaoSimultanea, VinteAnalistasNoMesmoProjetoGravamTudo)
{
    BaseDeTeste base;
    QString motivo;
    // Only the server is tried here, because the embedded store does not let several stations
    // write at once. Where no server can be reached, the reason goes to the macro.
    if (!base.abrir(TipoBase::PostgreSQL, motivo))
        SEM_BASE_DISPONIVEL(motivo);
    base.dm().InserirLinha("APLICATI", {"A", "Aplicação", "Usuário", QVariant(), QVariant(), QDate::currentDate()});
    Projeto p{"A", "P", "Projeto", Codigos::Desenvolvimento, {}, {}, {}};
    SalvarProjeto(base.dm(), p, true);
    QFile ini(uGlobal.ArquivoIni);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The settings of the test's own database are read once and copied into the folder of each
    // analyst, which is what leads all the programs to the same project.
    const QByteArray configuracao = ini.readAll();
    ini.close();

    // 20 analysts with 5 files of 10 functions make 1000 functions, half ALI and half EE, so each
    // table must end with 500.
    constexpr int analistas = 20, execucoes = 5, funcoes = 10;
    // Declared before the processes, so it is destroyed after them and the folders outlast the
    // programs that use them.
    QTemporaryDir raiz;
    std::vector<std::unique_ptr<QProcess>> processos;
    for (int a = 0; a < analistas; ++a) {
        // One program folder per analyst, on the same database.
        const QString casa = raiz.filePath(QStringLiteral("analista%1").arg(a));
        QDir().mkpath(casa);
        {
            // The braces close the file, and so write it out, before the program that reads it is
            // started.
            QFile f(casa + "/Medirix.ini");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(configuracao);
        }
        // Stops the script at the first import that fails, with its exit code. Without it the
        // shell would return the code of the last command only, and an earlier failure would go
        // unseen.
        QStringList roteiro{QStringLiteral("set -e")};
        for (int r = 0; r < execucoes; ++r) {
            const QString arquivo = casa + QStringLiteral("/funcoes%1.csv").arg(r);
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            QString texto = QStringLiteral("Função;Descrição;Tipos de Registro;Tipos de Dados\n");
            for (int i = 0; i < funcoes; ++i)
                texto += QStringLiteral("%1;Analista %2 execução %3 função %4;1;%5\n")
                             .arg(i % 2 ? "EE" : "ALI").arg(a).arg(r).arg(i).arg(i + 1);
            f.write(texto.toUtf8());
            // Both paths and the program are in single quotes, so the shell takes each as one word
            // even with blanks in it.
            roteiro << QStringLiteral("'%1' --home '%2' import A P '%3'").arg(QStringLiteral(MEDIRIX_CLI), casa, arquivo);
        }
        auto processo = std::make_unique<QProcess>();
        // The error output joins the normal one, so the failure message further down shows both.
        processo->setProcessChannelMode(QProcess::MergedChannels);
        // start returns without waiting for the end, so the scripts of all the analysts run side
        // by side. The waiting is left to a loop of its own.
        processo->start(QStringLiteral("sh"), {QStringLiteral("-c"), roteiro.join('\n')});
        processos.push_back(std::move(processo));
    }
    for (int a = 0; a < analistas; ++a) {
        QProcess& processo = *processos[size_t(a)];
        EXPECT_TRUE(processo.waitForFinished(240000)) << "analista " << a;
        EXPECT_EQ(processo.exitCode(), 0) << "analista " << a << ": " << processo.readAll().toStdString();
    }
    QString total, distintos;
    base.dm().ConsultarValor("SELECT COUNT(*) FROM FUN_TD_D WHERE CO_APLICATIVO = 'A'", total);
    base.dm().ConsultarValor("SELECT COUNT(DISTINCT DESCRICAO) FROM FUN_TD_D WHERE CO_APLICATIVO = 'A'", distintos);
    EXPECT_EQ(total.toInt(), analistas * execucoes * funcoes / 2);
    // As many descriptions as rows: together with the total, this shows that every row of every
    // file is there exactly once.
    EXPECT_EQ(distintos, total);
    base.dm().ConsultarValor("SELECT COUNT(*) FROM FUN_TT_D WHERE CO_APLICATIVO = 'A'", total);
    // All the rows belong to one project, so the number of distinct identifiers equals the number
    // of rows only if no two runs used the same one.
    base.dm().ConsultarValor("SELECT COUNT(DISTINCT ID_FTT) FROM FUN_TT_D WHERE CO_APLICATIVO = 'A'", distintos);
    EXPECT_EQ(total.toInt(), analistas * execucoes * funcoes / 2);
    EXPECT_EQ(distintos, total);
}


} // namespace
