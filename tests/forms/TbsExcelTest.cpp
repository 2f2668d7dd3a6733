// The spreadsheet writer and the house style of the list exports, read back from the written workbooks.

#include "BaseDeTeste.h"
#include "ConjuntoCache.h"
#include "ConjuntosCompartilhados.h"
#include "LeitorPlanilha.h"
#include "ModuloDados.h"
#include "PlanilhaLista.h"
#include "TbsExcel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Turns Qt text into a UTF-8 std::string, which the test framework compares by content with plain
// literals and prints readably when an accented title differs.
std::string s(const QString& t) { return t.toStdString(); }

// The pure helpers behind the writer, checked without any workbook: the file name that is really
// used, the two-way conversion between column letters and numbers, and the palette lookup.
TEST(TbsExcel, NomesDeArquivoEEnderecosDeCelulas)
{
    // The extension is judged on the last path component: .xls in either case becomes .xlsx, an
    // .xlsx stays as it is, and a trailing dot is absorbed. The dot in the folder name /d.v2 is no
    // extension, so lista there still gains one.
    const struct {
        const char* digitado;
        const char* gravado;
    } nomes[] = {{"/d/APP_P1_Funcoes_Dados", "/d/APP_P1_Funcoes_Dados.xlsx"},
                 {"/d/lista.xls", "/d/lista.xlsx"},
                 {"/d/lista.XLS", "/d/lista.xlsx"},
                 {"/d/lista.xlsx", "/d/lista.xlsx"},
                 {"/d.v2/lista", "/d.v2/lista.xlsx"},
                 {"/d/lista.", "/d/lista.xlsx"}};
    for (const auto& n : nomes)
        EXPECT_EQ(s(NomeArquivoPlanilha(QString::fromUtf8(n.digitado))), n.gravado) << n.digitado;

    // Letters count in base 26 without a zero digit: BA is 2 * 26 + 1 = 53, right after AZ at 1 *
    // 26 + 26 = 52. Lower case is accepted. Zero is the answer for text that is no column here:
    // empty, letters mixed with digits, or three letters.
    const struct {
        const char* letras;
        int numero;
    } colunas[] = {{"A", 1}, {"Z", 26}, {"AA", 27}, {"AZ", 52}, {"BA", 53}, {"g", 7}, {"", 0}, {"A1", 0}, {"ABC", 0}};
    for (const auto& c : colunas) {
        EXPECT_EQ(NumeroColuna(QString::fromLatin1(c.letras)), c.numero) << c.letras;
        // Only valid columns are converted back, since 0 stands for no column. The way back gives
        // capitals, so g goes to 7 and returns as G.
        if (c.numero > 0) {
            EXPECT_EQ(LetrasColuna(c.numero), QString::fromLatin1(c.letras).toUpper());
        }
    }
    // The palette index starts at 1 and ends at 56; index 57 gives -1, a value no RGB colour can
    // have, so callers can tell a missing entry from black, which is 0.
    EXPECT_EQ(CoresPlanilha::RgbPaleta(1), 0x000000);
    EXPECT_EQ(CoresPlanilha::RgbPaleta(3), 0xFF0000);
    EXPECT_EQ(CoresPlanilha::RgbPaleta(19), 0xFFFFCC);
    EXPECT_EQ(CoresPlanilha::RgbPaleta(36), 0xFFFF99);
    EXPECT_EQ(CoresPlanilha::RgbPaleta(45), 0xFF9900);
    EXPECT_EQ(CoresPlanilha::RgbPaleta(56), 0x333333);
    EXPECT_EQ(CoresPlanilha::RgbPaleta(57), -1);
    EXPECT_EQ(CoresPlanilha::RgbDeNumero(128), 0x800000); // red in the low byte: dark red
}

// Gives each test its own temporary folder, removed with the fixture. The tests that count the
// files in the folder depend on it starting empty.
class PlanilhaEmDisco : public ::testing::Test {
protected:
    // Only joins the names. No folder is created, which is what lets the tests ask for paths whose
    // folder is missing.
    QString caminho(const char* nome) const { return dir_.filePath(QString::fromUtf8(nome)); }
    // Reads a written workbook back through the reader, independently of the writer's memory. A
    // failure to open is recorded with EXPECT because an ASSERT cannot be used in a function that
    // returns a value; the test then goes on with whatever the reader holds.
    PlanilhaLida ler(const QString& arquivo)
    {
        PlanilhaLida p;
        QString erro;
        EXPECT_TRUE(p.abrir(arquivo, erro)) << s(erro);
        return p;
    }
    QTemporaryDir dir_;
};

TEST_F(PlanilhaEmDisco, AbrirComNomeGravaNaHoraEPastaAusenteSoComCriacao)
{
    TbsExcel x;
    // Opening with a name already puts a file on disk, before any cell is written or
    // SalvarPlanilha is called.
    ASSERT_TRUE(x.AbrirPlanilha(caminho("novo")));
    EXPECT_EQ(x.NomeArquivo(), caminho("novo.xlsx"));
    EXPECT_TRUE(QFile::exists(caminho("novo.xlsx")));

    TbsExcel y;
    // With false as the second argument a missing folder makes the opening fail, and the failure
    // leaves neither an open workbook nor the folder behind. The same object can then be opened
    // again with true, which creates the folder.
    EXPECT_FALSE(y.AbrirPlanilha(caminho("falta/lista"), false));
    EXPECT_FALSE(y.Aberta());
    EXPECT_FALSE(QDir(caminho("falta")).exists());
    ASSERT_TRUE(y.AbrirPlanilha(caminho("falta/lista.xls"), true));
    EXPECT_TRUE(QFile::exists(caminho("falta/lista.xlsx")));
    EXPECT_FALSE(QFile::exists(caminho("falta/lista.xls")));
}

TEST_F(PlanilhaEmDisco, NadaAconteceSemPlanilhaAbertaEErroDeGravacaoNaoDeixaArquivo)
{
    TbsExcel x;
    // Writing and colouring with no workbook open are silently ignored, so the cell lookup returns
    // a null pointer and the save reports failure without creating a file.
    x.EscreverValor(1, 1, QStringLiteral("perdido"));
    x.CorFaixa(3, QStringLiteral("A1"), QStringLiteral("B2"));
    EXPECT_EQ(x.CelulaEm(1, 1), nullptr);
    EXPECT_FALSE(x.SalvarPlanilha(caminho("x")));
    EXPECT_FALSE(QFile::exists(caminho("x.xlsx")));

    // Opened without a name the workbook lives in memory, so the bad folder only shows at the
    // save, which must return false and leave a text in UltimoErro.
    ASSERT_TRUE(x.AbrirPlanilha());
    x.EscreverValor(1, 1, QStringLiteral("texto"));
    EXPECT_FALSE(x.SalvarPlanilha(caminho("nao/existe/lista")));
    EXPECT_FALSE(x.UltimoErro().isEmpty());
    EXPECT_FALSE(QFile::exists(caminho("nao/existe/lista.xlsx")));
    // QDir::Hidden matters here: without it, a leftover whose name starts with a dot would not be
    // listed and the count would be 0 all the same.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 0) << "no temporary left behind";
}

TEST_F(PlanilhaEmDisco, ValoresFormulasEventosEGravarDuasVezesSubstitui)
{
    TbsExcel x;
    ASSERT_TRUE(x.AbrirPlanilha());
    int depois = 0;
    // The event runs before the value is stored and receives it by reference, so it can replace
    // it, as in B2, or veto the write through the flag, as in row 3.
    x.OnBeforeWriteCell = [](int linha, int coluna, QVariant& v, bool& cancelar) {
        if (linha == 2 && coluna == 2)
            v = QStringLiteral("trocado");
        cancelar = linha == 3;
    };
    x.OnAfterWriteCell = [&depois](int, int, const QVariant&) { ++depois; };
    x.EscreverValor(1, 1, QStringLiteral("=HYPERLINK(\"http://x\")")); // typed text stays text
    // A number stays a number in the file, with type n, while the formula-like text above it must
    // come back as a shared string with no formula.
    x.EscreverValor(1, 2, 12.5);
    x.EscreverValor(2, 2, QStringLiteral("original"));
    x.EscreverValor(3, 1, QStringLiteral("cancelado"));
    x.EscreverValorColuna(QStringLiteral("AA"), 4, 7);
    // The result is passed along with the formula and stored as its value, so a reader that does
    // not calculate still finds 12.5. The leading equals sign belongs to the call only; the file
    // holds SUM(B1:B1).
    x.EscreverFormula(5, 2, QStringLiteral("=SUM(B1:B1)"), 12.5);
    // Four value writes go through: A1, B1, B2 and AA4. The cancelled A3 and the formula in B5 do
    // not add to the count.
    EXPECT_EQ(depois, 4);
    EXPECT_EQ(x.LerValor(2, 2).toString(), QStringLiteral("trocado"));
    ASSERT_TRUE(x.SalvarPlanilha(caminho("valores")));

    PlanilhaLida p = ler(caminho("valores.xlsx"));
    EXPECT_EQ(s(p.celula("A1").tipo), "s");
    EXPECT_EQ(s(p.texto("A1")), "=HYPERLINK(\"http://x\")");
    EXPECT_TRUE(p.celula("A1").formula.isEmpty());
    EXPECT_EQ(s(p.celula("B1").tipo), "n");
    EXPECT_EQ(p.texto("B1").toDouble(), 12.5);
    EXPECT_EQ(s(p.texto("B2")), "trocado");
    // A cancelled write leaves no cell at all, not an empty one.
    EXPECT_FALSE(p.existe("A3"));
    EXPECT_EQ(s(p.texto("AA4")), "7");
    EXPECT_EQ(s(p.celula("B5").formula), "SUM(B1:B1)");
    EXPECT_EQ(p.texto("B5").toDouble(), 12.5);

    // The same name again: the file is replaced by the new workbook.
    TbsExcel y;
    ASSERT_TRUE(y.AbrirPlanilha());
    y.EscreverValor(1, 1, QStringLiteral("segunda"));
    // The .xls name resolves to the same valores.xlsx as before. B1 existed only in the first
    // workbook, so its absence proves a replacement and not a merge.
    ASSERT_TRUE(y.SalvarPlanilha(caminho("valores.xls")));
    PlanilhaLida q = ler(caminho("valores.xlsx"));
    EXPECT_EQ(s(q.texto("A1")), "segunda");
    EXPECT_FALSE(q.existe("B1"));
}

TEST_F(PlanilhaEmDisco, FormatacaoDeCelulaEDeFaixa)
{
    TbsExcel x;
    ASSERT_TRUE(x.AbrirPlanilha());
    // Here the double line style decides the border and the thin weight does not show: the file
    // says double on every side checked. The font colour is plain RGB, so 0x0000FF is written as
    // FF0000FF, opaque blue.
    x.EscreverCelula(2, 2, TCellLineStyle::clsDouble, TCellBorder::cbThin, TCellStyle::csSolid, 6, TFontStyle::fsBoldItalic,
                     0x0000FF, 12, QStringLiteral("Courier New"), TCellAlignment::ceaCenter, QStringLiteral("0.000"), 1.5);
    // An edge applies to the outline of the whole range, so the left edge of A1:C3 reaches column
    // A alone. B2 lies inside the range and keeps its own double left border.
    x.BordaFaixa(TCellBorderItem::cbiEdgeLeft, TCellBorder::cbThick, QStringLiteral("A1"), QStringLiteral("C3"));
    // Inside lines belong to both neighbours: between rows 1 and 2 the line is the bottom of A1
    // and the top of A2. The bottom of A3 is the outline of the range and stays without a border.
    // Medium weight and dash together give mediumDashed.
    x.BordaFaixa(TCellBorderItem::cbiInsideHorizontal, TCellBorder::cbMedium, QStringLiteral("A1"),
                 QStringLiteral("A3"), TCellLineStyle::clsDash, 0x112233);
    x.PadraoFaixa(TCellStyle::csGray50, QStringLiteral("C3"), QStringLiteral("C3"));
    // Colouring after the pattern must keep the pattern: C3 is still mediumGray afterwards and
    // does not turn solid.
    x.CorFaixa(3, QStringLiteral("C3"), QStringLiteral("C3"));
    x.LarguraColuna(22, QStringLiteral("B1"), QStringLiteral("C1"));
    ASSERT_TRUE(x.SalvarPlanilha(caminho("formatos")));

    PlanilhaLida p = ler(caminho("formatos.xlsx"));
    const EstiloLido b2 = p.estilo(QStringLiteral("B2"));
    EXPECT_EQ(s(b2.fonte), "Courier New");
    EXPECT_EQ(b2.tamanho, 12);
    EXPECT_TRUE(b2.negrito);
    EXPECT_TRUE(b2.italico);
    EXPECT_EQ(s(b2.corFonte), "FF0000FF");
    EXPECT_EQ(s(b2.corFundo), "FFFFFF00"); // palette 6: yellow
    EXPECT_EQ(s(b2.padrao), "solid");
    EXPECT_EQ(s(b2.alinhamento), "center");
    EXPECT_EQ(s(b2.formato), "0.000");
    EXPECT_EQ(s(b2.borda("top")), "double");
    EXPECT_EQ(s(b2.borda("left")), "double");
    EXPECT_EQ(s(p.estilo(QStringLiteral("A2")).borda("left")), "thick");
    EXPECT_EQ(s(p.estilo(QStringLiteral("A1")).borda("bottom")), "mediumDashed FF112233");
    EXPECT_EQ(s(p.estilo(QStringLiteral("A2")).borda("top")), "mediumDashed FF112233");
    EXPECT_EQ(s(p.estilo(QStringLiteral("A3")).borda("bottom")), "");
    EXPECT_EQ(s(p.estilo(QStringLiteral("C3")).padrao), "mediumGray");
    EXPECT_FALSE(p.existe("C1")); // a width is not a cell
    // The width is checked as a range of one unit, from 22 up to but not including 23, so the file
    // may hold slightly more than the width asked for. Column A, never given a width, reads as 0.
    EXPECT_GE(p.largura(2), 22);
    EXPECT_LT(p.largura(2), 23);
    EXPECT_GE(p.largura(3), 22);
    EXPECT_EQ(p.largura(1), 0);
}

// Written as it is filled: concluded rows leave memory and can no longer change, widths still can, and the
// file of that name is only replaced when the workbook is finished.
TEST_F(PlanilhaEmDisco, PlanilhaContinuaGravaLinhasConcluidasESubstituiAoSalvar)
{
    // An earlier file of the same name comes first, so the test can see the moment at which it is
    // replaced.
    TbsExcel antiga;
    ASSERT_TRUE(antiga.AbrirPlanilha());
    antiga.EscreverValor(1, 1, QStringLiteral("antiga"));
    ASSERT_TRUE(antiga.SalvarPlanilha(caminho("lista")));

    TbsExcel x;
    ASSERT_TRUE(x.AbrirPlanilhaContinua(caminho("lista")));
    EXPECT_EQ(x.NomeArquivo(), caminho("lista.xlsx"));
    // The style goes in with the value, because a cell in a concluded row can no longer be
    // formatted afterwards.
    TbsExcel::Estilo negrito;
    negrito.negrito = true;
    negrito.formato = QStringLiteral("#,##0.00");
    // B1 is written before A1: within a row still open the cells may come in any order.
    x.EscreverValor(1, 2, QStringLiteral("Título\nsegunda linha"));
    x.EscreverValor(1, 1, QStringLiteral("=não é fórmula"));
    x.EscreverValor(2, 2, 1234.5, negrito);
    // The argument is the first row that stays open: rows 1 and 2 are concluded and row 3 can
    // still be filled.
    x.ConcluirLinhas(3);
    EXPECT_EQ(x.CelulaEm(1, 1), nullptr) << "concluded rows are no longer kept";
    EXPECT_EQ(x.CelulaEm(2, 2), nullptr);
    x.EscreverValor(2, 1, QStringLiteral("tarde")); // a concluded row does not change
    // The range spans a concluded row and an open one. Only the open part takes the colour: A3
    // comes back red, while A2 does not exist in the file.
    x.CorFaixa(3, QStringLiteral("A2"), QStringLiteral("A3"));
    x.EscreverFormula(4, 1, QStringLiteral("=SUM(B2:B2)"), 1234.5);
    x.ConcluirLinhas(2); // going back changes nothing
    // A3 holds only a colour, yet it counts as a cell. Going back to 2 neither dropped it nor
    // reopened row 2.
    ASSERT_NE(x.CelulaEm(3, 1), nullptr);
    EXPECT_EQ(x.CelulaEm(2, 1), nullptr);
    // A thousand rows, from 5 to 1004, each concluded as soon as it is written. The first turn,
    // with 6, also concludes rows 3 and 4, which were still open.
    for (int l = 5; l <= 1004; ++l) {
        x.EscreverValor(l, 1, l);
        x.ConcluirLinhas(l + 1);
    }
    x.LarguraColuna(30, QStringLiteral("B1"), QStringLiteral("B1"));
    EXPECT_EQ(s(ler(caminho("lista.xlsx")).texto("A1")), "antiga") << "replaced only when finished";
    // A workbook written as it goes is tied to the name it was opened with. Asking for another
    // name fails but does not close it, so the save without a name that follows still succeeds.
    EXPECT_FALSE(x.SalvarPlanilha(caminho("outra")));
    EXPECT_FALSE(QFile::exists(caminho("outra.xlsx")));
    ASSERT_TRUE(x.SalvarPlanilha()) << s(x.UltimoErro());
    // Finishing the file also closes the workbook, so nothing more can be added to it.
    EXPECT_FALSE(x.Aberta());

    PlanilhaLida p = ler(caminho("lista.xlsx"));
    // An inlineStr cell carries its text in itself, where the workbook kept in memory uses type s,
    // an index into the shared table of texts.
    EXPECT_EQ(s(p.celula("B1").tipo), "inlineStr");
    EXPECT_EQ(s(p.texto("B1")), "Título\nsegunda linha");
    EXPECT_EQ(s(p.texto("A1")), "=não é fórmula");
    EXPECT_TRUE(p.celula("A1").formula.isEmpty());
    EXPECT_EQ(s(p.celula("B2").tipo), "n");
    EXPECT_EQ(p.texto("B2").toDouble(), 1234.5);
    EXPECT_TRUE(p.estilo(QStringLiteral("B2")).negrito);
    EXPECT_EQ(s(p.estilo(QStringLiteral("B2")).formato), "#,##0.00");
    EXPECT_FALSE(p.existe("A2"));
    EXPECT_EQ(s(p.estilo(QStringLiteral("A3")).corFundo), "FFFF0000");
    EXPECT_EQ(s(p.celula("A4").formula), "SUM(B2:B2)");
    EXPECT_EQ(p.ultimaLinha(), 1004);
    EXPECT_EQ(s(p.texto("A1004")), "1004");
    EXPECT_GE(p.largura(2), 30);
    EXPECT_LT(p.largura(2), 31);
    // The only file left is lista.xlsx itself; the hidden ones are counted too.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary left behind";
}

TEST_F(PlanilhaEmDisco, PlanilhaContinuaFechadaOuSemPastaNaoDeixaArquivo)
{
    TbsExcel x;
    // The file is written from the start, so a missing folder is already an error at the opening
    // and not at the save, as it is for a workbook in memory. A name made only of spaces is
    // refused as well.
    EXPECT_FALSE(x.AbrirPlanilhaContinua(caminho("nao/existe/lista")));
    EXPECT_FALSE(x.Aberta());
    EXPECT_FALSE(x.UltimoErro().isEmpty());
    EXPECT_FALSE(x.AbrirPlanilhaContinua(QStringLiteral("  ")));

    // Two ways of giving up a workbook half written: closing it explicitly, or letting the object
    // go out of scope while still open.
    for (bool destruir : {false, true}) {
        SCOPED_TRACE(destruir);
        {
            // The inner block ends the life of y before the files are counted, which is what puts
            // the destructor to the test.
            TbsExcel y;
            ASSERT_TRUE(y.AbrirPlanilhaContinua(caminho("lista")));
            for (int l = 1; l <= 100; ++l)
                y.EscreverValor(l, 1, QStringLiteral("linha %1").arg(l));
            // Rows 1 to 49 are concluded and rows 50 to 100 are still in memory when the workbook
            // is abandoned, so both states have to be discarded.
            y.ConcluirLinhas(50);
            if (!destruir) {
                y.FecharPlanilha();
                EXPECT_FALSE(y.SalvarPlanilha());
            }
        }
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
    }

    // In a workbook kept in memory, concluding rows changes nothing.
    TbsExcel z;
    ASSERT_TRUE(z.AbrirPlanilha());
    z.EscreverValor(1, 1, QStringLiteral("fica"));
    z.ConcluirLinhas(5);
    ASSERT_NE(z.CelulaEm(1, 1), nullptr);
    z.EscreverValor(2, 1, QStringLiteral("também"));
    ASSERT_TRUE(z.SalvarPlanilha(caminho("memoria")));
    PlanilhaLida p = ler(caminho("memoria.xlsx"));
    EXPECT_EQ(s(p.celula("A1").tipo), "s");
    EXPECT_EQ(p.linha(1, "A") + p.linha(2, "A"), QStringList({"fica", "também"}));
}

// A list of three columns, each with title, width and the field its values come from. Only the
// points column sets the fourth member; it is the one the tests expect to be right-aligned, shown
// with two decimals and summed.
DefinicaoPlanilha listaComPontos()
{
    DefinicaoPlanilha d;
    d.titulo = QStringLiteral("Funções Dados");
    d.sufixo = QStringLiteral("_Funcoes_Dados");
    d.somaPontos = true;
    d.colunas = {{QStringLiteral("Função"), 10, QStringLiteral("FUNCAO")},
                 {QStringLiteral("Descrição"), 25, QStringLiteral("DESCRICAO")},
                 {QStringLiteral("Pontos de Função"), 15, QStringLiteral("PONTOS_FUNCAO"), true}};
    return d;
}

// A fixed moment instead of the clock, so the header can be compared as text: 09/03/2026 and
// 14:05:07.
const CabecalhoPlanilha Cabecalho{QStringLiteral("APP"), QStringLiteral("P1"), QStringLiteral("DESENVOLVIMENTO"),
                                  QDateTime(QDate(2026, 3, 9), QTime(14, 5, 7))};

// Builds and saves a whole list, and returns an empty text on success or the writer's error, so
// comparing with "" prints the reason when it fails. The builder asks for one value at a time by
// record, counted from 0, and field name; a field absent from the map gives an invalid QVariant.
QString montar(const QString& arquivo, const DefinicaoPlanilha& d, const QList<QVariantMap>& registros)
{
    TbsExcel x;
    x.AbrirPlanilha();
    PlanilhaLista::Montar(x, d, Cabecalho, int(registros.size()),
                          [&](int r, const QString& campo) { return registros.at(r).value(campo); });
    return x.SalvarPlanilha(arquivo) ? QString() : x.UltimoErro();
}

// Fixes the layout shared by the lists: five header rows, the column titles on row 6 and the
// records from row 7. Without records the sum takes row 7 and is a numeric 0.
TEST_F(PlanilhaEmDisco, ListaVaziaTemCabecalhoESomaZero)
{
    ASSERT_EQ(s(montar(caminho("vazia"), listaComPontos(), {})), "");
    PlanilhaLida p = ler(caminho("vazia.xlsx"));
    EXPECT_EQ(s(p.texto("A1")), "Medirix - Análise de Pontos de Função");
    EXPECT_EQ(s(p.texto("A2")), "Funções Dados");
    // Date and time go to the last column of the list, here C. In the list of two columns further
    // down the date is in B2.
    EXPECT_EQ(s(p.texto("C2")), "09/03/2026");
    EXPECT_EQ(s(p.texto("C3")), "14:05:07");
    EXPECT_EQ(s(p.texto("A3")), "Aplicativo: APP");
    EXPECT_EQ(s(p.texto("A4")), "Projeto: P1");
    EXPECT_EQ(s(p.texto("A5")), "Categoria: DESENVOLVIMENTO");
    EXPECT_EQ(p.linha(6, QStringLiteral("C")),
              (QStringList{QStringLiteral("Função"), QStringLiteral("Descrição"), QStringLiteral("Pontos de Função")}));
    EXPECT_EQ(p.ultimaLinha(), 7);
    EXPECT_EQ(s(p.celula("C7").tipo), "n");
    EXPECT_EQ(s(p.texto("C7")), "0");
    EXPECT_EQ(s(p.estilo(QStringLiteral("C7")).formato), "#,##0.00");
    EXPECT_EQ(s(p.estilo(QStringLiteral("C7")).alinhamento), "right");
    for (const char* c : {"A7", "B7", "C7"})
        EXPECT_EQ(s(p.estilo(QString::fromLatin1(c)).borda("bottom")), "thin FF800000") << c;

    // Header style.
    const EstiloLido a1 = p.estilo(QStringLiteral("A1"));
    EXPECT_EQ(s(a1.fonte), "Times New Roman");
    EXPECT_EQ(a1.tamanho, 16);
    EXPECT_TRUE(a1.negrito);
    EXPECT_EQ(s(a1.corFundo), "FFFF9900");
    EXPECT_EQ(s(a1.borda("bottom")), "medium");
    EXPECT_EQ(s(p.estilo(QStringLiteral("C1")).borda("bottom")), "medium");
    const EstiloLido a2 = p.estilo(QStringLiteral("A2"));
    EXPECT_TRUE(a2.negrito);
    EXPECT_EQ(s(a2.fonte), "Arial");
    EXPECT_EQ(a2.tamanho, 8);
    EXPECT_EQ(s(a2.borda("bottom")), "thin");
    // B5 has no text checked here, but it must carry the fill: the header style covers the width
    // of the list and not only the cells with text.
    EXPECT_EQ(s(p.estilo(QStringLiteral("B5")).corFundo), "FFFFFF99");
    EXPECT_EQ(s(p.estilo(QStringLiteral("B5")).fonte), "Arial");
    EXPECT_FALSE(p.estilo(QStringLiteral("A3")).negrito);
    // Column titles.
    for (const char* c : {"A6", "C6"}) {
        const EstiloLido t = p.estilo(QString::fromLatin1(c));
        EXPECT_TRUE(t.negrito) << c;
        EXPECT_EQ(s(t.corFonte), "FF800000") << c;
        EXPECT_EQ(s(t.corFundo), "FFFFFFCC") << c;
        EXPECT_EQ(s(t.borda("top")), "thin") << c;
    }
    EXPECT_EQ(s(p.estilo(QStringLiteral("A6")).alinhamento), "left");
    EXPECT_EQ(s(p.estilo(QStringLiteral("C6")).alinhamento), "right");
    EXPECT_GE(p.largura(1), 10);
    EXPECT_LT(p.largura(1), 11);
    EXPECT_GE(p.largura(2), 25);
    EXPECT_LT(p.largura(2), 26);
}

TEST_F(PlanilhaEmDisco, RegistrosESomaDeTodosOsPontos)
{
    const QList<QVariantMap> registros = {
        {{"FUNCAO", "ALI"}, {"DESCRICAO", "Clientes"}, {"PONTOS_FUNCAO", 10.0}},
        {{"FUNCAO", "AIE"}, {"DESCRICAO", "=1+1"}, {"PONTOS_FUNCAO", QStringLiteral("7.5")}}, // decimal as text
        {{"FUNCAO", "ALI"}, {"DESCRICAO", QVariant()}, {"PONTOS_FUNCAO", 1234.25}},
    };
    // The name is given with .xls on purpose: the list must end up in lista.xlsx and no .xls may
    // appear.
    ASSERT_EQ(s(montar(caminho("lista.xls"), listaComPontos(), registros)), "");
    ASSERT_FALSE(QFile::exists(caminho("lista.xls")));
    PlanilhaLida p = ler(caminho("lista.xlsx"));
    EXPECT_EQ(p.linha(7, QStringLiteral("C")), (QStringList{"ALI", "Clientes", "10"}));
    EXPECT_EQ(p.linha(8, QStringLiteral("C")), (QStringList{"AIE", "=1+1", "7.5"}));
    EXPECT_TRUE(p.celula("B8").formula.isEmpty());
    EXPECT_EQ(p.linha(9, QStringLiteral("C")), (QStringList{"ALI", "", "1234.25"}));
    // Three records take rows 7 to 9, so the sum stands on row 10 and covers C7:C9. The stored
    // result is 10 + 7.5 + 1234.25 = 1251.75, which shows that the decimal given as text was added
    // as well.
    EXPECT_EQ(s(p.celula("C10").formula), "SUM(C7:C9)");
    EXPECT_DOUBLE_EQ(p.texto("C10").toDouble(), 1251.75);
    EXPECT_EQ(p.ultimaLinha(), 10);

    const EstiloLido texto = p.estilo(QStringLiteral("B7"));
    EXPECT_EQ(s(texto.fonte), "Arial");
    EXPECT_EQ(texto.tamanho, 8);
    EXPECT_FALSE(texto.negrito);
    EXPECT_EQ(s(texto.corFundo), "FFFFFFCC");
    EXPECT_EQ(s(texto.alinhamento), "left");
    EXPECT_EQ(s(texto.borda("top")), "hair");
    EXPECT_EQ(s(texto.borda("bottom")), "hair");
    const EstiloLido pontos = p.estilo(QStringLiteral("C8"));
    EXPECT_EQ(s(pontos.formato), "#,##0.00");
    EXPECT_EQ(s(pontos.alinhamento), "right");
    // The last record row and the sum row end with the dark red line.
    for (const char* c : {"A9", "C9", "A10", "C10"})
        EXPECT_EQ(s(p.estilo(QString::fromLatin1(c)).borda("bottom")), "thin FF800000") << c;
    EXPECT_EQ(s(p.estilo(QStringLiteral("C10")).formato), "#,##0.00");
}

TEST_F(PlanilhaEmDisco, ListaSemPontosComLinhaAdicional)
{
    // With an additional line everything below it moves down by one: the line takes row 6, the
    // titles row 7 and the only record row 8. somaPontos is not set, so the last record keeps the
    // hair border and gets no dark red line.
    DefinicaoPlanilha d;
    d.titulo = QStringLiteral("Estrutura de Processos");
    d.linhaAdicional = QStringLiteral("Projeto de Desenvolvimento: D1");
    d.colunas = {{QStringLiteral("Função Transação"), 15, QStringLiteral("T")},
                 {QStringLiteral("Operação"), 15, QStringLiteral("O")}};
    ASSERT_EQ(s(montar(caminho("estr"), d, {{{"T", "EE"}, {"O", "Lê"}}})), "");
    PlanilhaLida p = ler(caminho("estr.xlsx"));
    EXPECT_EQ(s(p.texto("A6")), "Projeto de Desenvolvimento: D1");
    EXPECT_EQ(p.linha(7, QStringLiteral("B")), (QStringList{"Função Transação", "Operação"}));
    EXPECT_EQ(p.linha(8, QStringLiteral("B")), (QStringList{"EE", "Lê"}));
    EXPECT_EQ(p.ultimaLinha(), 8); // no sum row
    EXPECT_EQ(s(p.estilo(QStringLiteral("A8")).borda("bottom")), "hair");
    EXPECT_EQ(s(p.texto("B2")), "09/03/2026");
}

// The values as each store returns them through the list's row set: numbers stay numbers, decimals keep their
// fraction, and the sum adds them.
class PlanilhaDoConjunto : public TesteBase {};

TEST_P(PlanilhaDoConjunto, ValoresDaListaComoCadaBaseDevolve)
{
    if (IsSkipped())
        return;
    dm().InserirLinha(QStringLiteral("APLICATI"), {QStringLiteral("APP"), QStringLiteral("Aplicação"),
                                                   QStringLiteral("Maria"), QVariant(), QVariant(), QDate(2006, 3, 5)});
    dm().InserirLinha(QStringLiteral("PROJETO"), {QStringLiteral("APP"), QStringLiteral("P1"), QStringLiteral("Projeto"),
                                                  QStringLiteral("DESENVOLVIMENTO"), QDate(2006, 1, 1), QVariant(),
                                                  QStringLiteral("A")});
    dm().InserirLinha(QStringLiteral("FUN_TD_D"), {1, "APP", "P1", "ALI", "Clientes", 2, 30, "Média", 10.0});
    dm().InserirLinha(QStringLiteral("FUN_TD_D"), {2, "APP", "P1", "AIE", "Ações", 1, 10, "Baixa", 7.5});
    const DefinicaoConjunto* d = ConjuntoCompartilhado(QStringLiteral("qryFunTDd"));
    ASSERT_NE(d, nullptr);
    ConjuntoCache conjunto;
    conjunto.definirAtualizacao(d->atualizacao, d->tabelas);
    // The order by ID_FTD is needed for the checks by row: record 1 must land on row 7 and record
    // 2 on row 8 in both stores.
    conjunto.abrir(dm(), d->selecao + QStringLiteral(" where CO_APLICATIVO = ? order by ID_FTD"), {QStringLiteral("APP")});
    ASSERT_EQ(conjunto.rowCount(), 2);

    DefinicaoPlanilha def = listaComPontos();
    // Inserted at index 2, the new column pushes the points from C to D, and the sum formula has
    // to follow it to D7:D8.
    def.colunas.insert(2, {QStringLiteral("Tipos de Registro"), 15, QStringLiteral("REG_LOGICOS")});
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("lista"));
    TbsExcel x;
    ASSERT_TRUE(x.AbrirPlanilha());
    // The builder also returns the sum it wrote, here 10 + 7.5 = 17.5, so it can be compared with
    // the result stored in the file.
    const double soma = PlanilhaLista::Montar(x, def, Cabecalho, conjunto.rowCount(),
                                              [&](int r, const QString& c) { return conjunto.valor(r, c); });
    EXPECT_DOUBLE_EQ(soma, 17.5);
    ASSERT_TRUE(x.SalvarPlanilha(arquivo)) << s(x.UltimoErro());
    PlanilhaLida p;
    QString erro;
    ASSERT_TRUE(p.abrir(arquivo + QStringLiteral(".xlsx"), erro)) << s(erro);
    EXPECT_EQ(p.linha(7, QStringLiteral("D")), (QStringList{"ALI", "Clientes", "2", "10"}));
    EXPECT_EQ(p.linha(8, QStringLiteral("D")), (QStringList{"AIE", "Ações", "1", "7.5"}));
    // Type n must hold for an integer column and for the decimals alike; a store that hands a
    // number over as text must not turn the cell into text.
    for (const char* c : {"C7", "D7", "D8"})
        EXPECT_EQ(s(p.celula(QString::fromLatin1(c)).tipo), "n") << c;
    EXPECT_EQ(s(p.celula("D9").formula), "SUM(D7:D8)");
    EXPECT_DOUBLE_EQ(p.texto("D9").toDouble(), 17.5);
}

INSTANCIAR_NAS_DUAS_BASES(PlanilhaDoConjunto);

} // namespace
