// The RTF reader: formatting, characters, skipped destinations, and damaged input that must neither crash
// nor lose what was read.

#include "LeitorRtf.h"

#include <QFile>
#include <QFont>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

// Reads into a throwaway document and returns its text. The reader's report is copied out only for
// callers that pass a pointer.
QString Texto(const QByteArray& rtf, LeituraRtf* leitura = nullptr)
{
    QTextDocument d;
    const LeituraRtf l = LerRtf(rtf, d);
    if (leitura)
        *leitura = l;
    // The raw text keeps line separators and no-break spaces; paragraphs are shown as line feeds.
    return d.toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

// The format of the first character of `trecho` in the document.
QTextCharFormat FormatoDe(const QTextDocument& d, const QString& trecho)
{
    // Finds the first occurrence, so an excerpt must not also appear earlier in the document, even
    // inside another word.
    const QTextCursor achado = d.find(trecho, 0, QTextDocument::FindCaseSensitively);
    if (achado.isNull())
        return {};
    // A cursor needs a non-const document; it is used here only to read.
    QTextCursor c(const_cast<QTextDocument*>(&d));
    // A cursor reports the format of the character before it, so it stands one past the start. At
    // the start itself it would give the format of the preceding text.
    c.setPosition(achado.selectionStart() + 1);
    return c.charFormat();
}

// Joins the path to the source folder that the build supplies as a string literal. A file that
// cannot be opened gives an empty array, so callers check the size before relying on the content.
QByteArray Fonte(const char* caminhoRelativo)
{
    QFile f(QStringLiteral(MEDIRIX_FONTES "/") + QLatin1String(caminhoRelativo));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Toggles formatting both by closing groups and by explicit off words, and checks that one
// attribute does not leak into the next. The single space after a control word is its delimiter,
// which is why a visible space after one is written as two.
TEST(LeitorRtf, NegritoItalicoSublinhadoETamanhos)
{
    QTextDocument d;
    const LeituraRtf l = LerRtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\fs20 "
                                "inicio {\\b negrito} meio \\i italico\\i0  reto \\ul sublinhado\\ulnone  depois "
                                "{\\fs40 grande} {\\b\\i ambos\\b0  soitalico} \\strike riscado\\strike0  "
                                "\\b forte \\plain simples \\ul u1\\ul0  u2}",
                                d);
    EXPECT_TRUE(l.rtf);
    EXPECT_TRUE(l.integra);
    // Sizes in RTF are half-points: \fs20 is 10 points and \fs40 is 20. \plain drops the inherited
    // \fs20 as well as the bold, so the words after it are expected at the default of 12. \b0
    // inside a bold italic group clears only the bold, leaving "soitalico" italic.
    const struct {
        const char* trecho;
        bool negrito, italico, sublinhado, riscado;
        double pontos;
    } casos[] = {
        {"inicio", false, false, false, false, 10},   {"negrito", true, false, false, false, 10},
        {"meio", false, false, false, false, 10},     {"italico", false, true, false, false, 10},
        {"reto", false, false, false, false, 10},     {"sublinhado", false, false, true, false, 10},
        {"depois", false, false, false, false, 10},   {"grande", false, false, false, false, 20},
        {"ambos", true, true, false, false, 10},      {"soitalico", false, true, false, false, 10},
        {"riscado", false, false, false, true, 10},   {"forte", true, false, false, false, 10},
        {"simples", false, false, false, false, 12},  {"u1", false, false, true, false, 12},
        {"u2", false, false, false, false, 12},
    };
    for (const auto& c : casos) {
        const QTextCharFormat f = FormatoDe(d, QLatin1String(c.trecho));
        ASSERT_TRUE(f.isValid()) << c.trecho << " is missing from " << d.toPlainText().toStdString();
        EXPECT_EQ(f.fontWeight() >= QFont::Bold, c.negrito) << c.trecho;
        EXPECT_EQ(f.fontItalic(), c.italico) << c.trecho;
        EXPECT_EQ(f.fontUnderline(), c.sublinhado) << c.trecho;
        EXPECT_EQ(f.fontStrikeOut(), c.riscado) << c.trecho;
        EXPECT_DOUBLE_EQ(f.fontPointSize(), c.pontos) << c.trecho;
    }
}

TEST(LeitorRtf, CaracteresAcentuadosEEspeciais)
{
    const struct {
        QByteArray rtf;
        QString texto;
    } casos[] = {
        {"{\\rtf1\\ansi a\\'e7\\'e3o}", QStringLiteral("ação")},
        {"{\\rtf1\\ansi a\\u231?\\u227?o}", QStringLiteral("ação")},
        {"{\\rtf1\\ansi\\uc1 a\\u231\\'e7\\u227\\'e3o}", QStringLiteral("ação")},
        {"{\\rtf1\\ansi\\uc2 \\u8364 EUro}", QStringLiteral("€ro")},
        {"{\\rtf1\\ansi\\uc0 \\u8364 x}", QStringLiteral("€x")},
        {"{\\rtf1\\ansi {\\uc2 \\u8364 EU}\\u8364 Ex}", QStringLiteral("€€x")},
        {"{\\rtf1\\ansi \\u-21504?}", QStringLiteral("가")},
        {"{\\rtf1\\ansi \\'80 \\'93aspas\\'94 \\'96}", QStringLiteral("€ “aspas” –")},
        {"{\\rtf1\\ansi \\\\ \\{ \\} x}", QStringLiteral("\\ { } x")},
        {"{\\rtf1\\ansi a\\tab b\\line c}", QStringLiteral("a\tb") + QChar(QChar::LineSeparator) + QStringLiteral("c")},
        {"{\\rtf1\\ansi a\\~b\\-c\\_d}", QStringLiteral("a\u00A0bc\u2011d")},
        {"{\\rtf1\\ansi \\lquote x\\rquote  \\ldblquote y\\rdblquote  \\emdash \\endash \\bullet}",
         QStringLiteral("‘x’ “y” —–•")},
        {"{\\rtf1\\ansi linha1\\par linha2\\par\r\nlinha3}", QStringLiteral("linha1\nlinha2\nlinha3")},
        {"{\\rtf1\\ansi a\r\nb\\\r\nc}", QStringLiteral("ab\nc")},
        {"{\\rtf1\\ansi c1\\cell c2\\cell\\row x}", QStringLiteral("c1\tc2\t\nx")},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Texto(c.rtf), c.texto) << c.rtf.constData();
}

TEST(LeitorRtf, DestinosSemTextoSaoPulados)
{
    // Tables, document information, pictures, headers and unknown groups marked with \* must leave
    // no text behind. Of the field, the instruction is dropped and the result kept. \bin4 takes
    // the next four bytes, {} and two backslashes, as raw data; read as syntax, they would end up
    // in the text.
    const QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0"
                           "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman{\\*\\panose 02020603}Times;}}"
                           "{\\colortbl;\\red255\\green0\\blue0;}"
                           "{\\stylesheet{\\s0 Normal;}}"
                           "{\\info{\\title Titulo oculto}{\\author Autor}}"
                           "{\\*\\generator Gerador oculto;}"
                           "{\\*\\desconhecido texto oculto}"
                           "{\\pict\\wmetafile8 0123abcd}"
                           "{\\header Cabecalho oculto\\par}"
                           "{\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt vinculo}}"
                           " visivel\\bin4 {}\\\\ fim}";
    EXPECT_EQ(Texto(rtf), QStringLiteral("vinculo visivel fim"));
}

TEST(LeitorRtf, CoresFontesEParagrafos)
{
    QTextDocument d;
    // The colour table starts with an empty entry, the automatic colour, so \cf1 is the red and
    // \cf2 the dark blue. Each \pard resets the paragraph, which keeps \qc from centring the
    // second one.
    LerRtf("{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0 Courier New;}{\\f1 Arial;}}"
           "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}"
           "\\pard\\qc centro\\par\\pard\\li720\\fi-360 recuado\\par"
           "\\pard {\\f0\\cf1 vermelho} {\\cf2 azul} padrao\\par}",
           d);
    EXPECT_EQ(FormatoDe(d, "vermelho").foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(FormatoDe(d, "vermelho").fontFamilies().toStringList(), QStringList{"Courier New"});
    EXPECT_EQ(FormatoDe(d, "azul").foreground().color(), QColor(0, 0, 128));
    EXPECT_EQ(FormatoDe(d, "padrao").fontFamilies().toStringList(), QStringList{"Arial"}) << "\\deff1 is the default";
    // Both colours were set inside groups that have closed, so this word carries no colour of its
    // own and follows the palette of the widget that shows it.
    EXPECT_FALSE(FormatoDe(d, "padrao").hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_EQ(d.findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // Indents are in twips, 1440 to the inch, and come out at 96 pixels per inch: 720 gives 48
    // pixels and -360 gives -24.
    EXPECT_DOUBLE_EQ(d.findBlockByNumber(1).blockFormat().leftMargin(), 48.0);
    EXPECT_DOUBLE_EQ(d.findBlockByNumber(1).blockFormat().textIndent(), -24.0);
    EXPECT_EQ(d.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

// A bullet list written with a hanging indent (the bullet, a tab, the text): the text starts at the indent, as in the
// word processor that wrote it, not at the next default tab stop far to the right.
TEST(LeitorRtf, TextoDaListaComecaNoRecuo)
{
    QTextDocument d;
    // Two levels with different indents, 24 and 48 pixels, so a fixed tab position could not
    // satisfy both.
    LerRtf("{\\rtf1\\ansi\\pard\\li360\\fi-240\\bullet\\tab Registro de aplica\\'e7\\'f5es\\par"
           "\\pard\\li720\\fi-360\\bullet\\tab Segundo n\\'edvel\\par}",
           d);
    // Lines exist only after a layout, and the width is wide enough to keep both items on their
    // first line.
    d.setTextWidth(600);
    (void)d.size(); // lays the document out
    for (int bloco : {0, 1}) {
        const QTextBlock b = d.findBlockByNumber(bloco);
        ASSERT_TRUE(b.isValid());
        ASSERT_TRUE(b.text().contains(QLatin1Char('\t')));
        const QTextLayout* layout = b.layout();
        ASSERT_TRUE(layout && layout->lineCount() > 0);
        const QTextLine linha = layout->lineAt(0);
        // The cursor position just after the tab is where the item's text begins.
        const int depoisDoTab = int(b.text().indexOf(QLatin1Char('\t'))) + 1;
        // The layout measures from the block's own origin, so the block's offset is added to
        // compare positions within the document.
        const qreal x = linha.cursorToX(depoisDoTab) + d.documentLayout()->blockBoundingRect(b).x();
        // With the default document margin of 4, the text is expected near 28 for the first item
        // and near 52 for the second.
        EXPECT_NEAR(x, b.blockFormat().leftMargin() + d.documentMargin(), 2.0) << "block " << bloco;
    }
}

TEST(LeitorRtf, TextoQueNaoERtfEntraComoTextoSimples)
{
    LeituraRtf l;
    EXPECT_EQ(Texto("Linha um\nLinha dois com ação", &l), QStringLiteral("Linha um\nLinha dois com ação"));
    EXPECT_FALSE(l.rtf);
    // These bytes are not valid UTF-8, so the text falls back to Windows-1252, where E7 is ç, E3
    // is ã and 80 is the euro sign.
    EXPECT_EQ(Texto(QByteArray("a\xe7\xe3o \x80")), QStringLiteral("ação €")) << "Windows-1252 when not UTF-8";
    EXPECT_EQ(Texto(QByteArray()), QString());
    // A byte order mark and blank space before the opening brace do not stop the content from
    // being recognised as RTF, and neither reaches the text.
    EXPECT_EQ(Texto("\xEF\xBB\xBF  \r\n{\\rtf1 com marca}", &l), QStringLiteral("com marca"));
    EXPECT_TRUE(l.rtf);
}

TEST(LeitorRtf, EntradaDanificadaMostraOQueFoiLido)
{
    const struct {
        QByteArray rtf;
        QString texto;
    } casos[] = {
        {"{\\rtf1\\ansi Ol\\'e1 mundo", QStringLiteral("Olá mundo")},            // truncated: group left open
        {"{\\rtf1\\ansi {\\b negrito sem fim", QStringLiteral("negrito sem fim")},
        {"{\\rtf1\\ansi antes}} depois}", QStringLiteral("antes depois")},        // extra closing braces
        {"{\\rtf1\\ansi fim\\", QStringLiteral("fim")},                           // lone backslash
        {"{\\rtf1\\ansi fim\\'e", QStringLiteral("fim")},                         // half a hex escape
        {"{\\rtf1\\ansi x\\'zzy}", QStringLiteral("xzzy")},                       // not hex
        {"{\\rtf1\\ansi \\fs99999999999999999999 grande\\fs-4  x}", QStringLiteral("grande x")},
        {"{\\rtf1\\ansi \\u99999999999? \\u-99999999? ok}", QStringLiteral("\uFFFD \uFFFD ok")},
        {"{\\rtf1\\ansi a\\bin999999999 b}", QStringLiteral("a")},
        {"{\\rtf1\\ansi {\\fonttbl{\\f0 Arial", QString()},
        {"{\\rtf1\\ansi \\uc99999 \\u233 abc}", QStringLiteral("é")},
        {"{\\rtf1\\ansi \\abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz1 x}", QStringLiteral("x")},
    };
    for (const auto& c : casos) {
        LeituraRtf l;
        EXPECT_EQ(Texto(c.rtf, &l), c.texto) << c.rtf.constData();
        EXPECT_TRUE(l.rtf);
        // Unequal brace counts rule out a whole document. With equal counts either answer passes
        // here, since braces swallowed as data, as in the \bin case, make counting alone
        // inconclusive.
        EXPECT_FALSE(l.integra && c.rtf.count('{') != c.rtf.count('}')) << c.rtf.constData();
    }

    // Integrity: only a document whose groups all close, with nothing after it, is whole.
    const struct {
        QByteArray rtf;
        bool integra;
    } integridade[] = {
        {"{\\rtf1 a}", true},         {"{\\rtf1 a}\r\n\0", true}, {"{\\rtf1 a", false},
        {"{\\rtf1 a}}", false},       {"{\\rtf1 a} b", false},    {"{\\rtf1 {a}", false},
        {"{\\rtf1 a\\'4", false},     {"{\\rtf1 a}{b}", false},
    };
    for (const auto& c : integridade) {
        LeituraRtf l;
        // The text is discarded; only the report matters here.
        Texto(c.rtf, &l);
        EXPECT_EQ(l.integra, c.integra) << c.rtf.constData();
    }
}

// 200,000 nested groups would exhaust the call stack of a reader that recursed once per brace.
TEST(LeitorRtf, AninhamentoProfundoNaoEstoura)
{
    QByteArray profundo = "{\\rtf1 ";
    // Bold is set only in the innermost group, so " raso", back in the outer one, shows whether
    // all the levels were unwound correctly.
    profundo += QByteArray(200000, '{') + "\\b fundo" + QByteArray(200000, '}') + " raso}";
    LeituraRtf l;
    QTextDocument d;
    l = LerRtf(profundo, d);
    EXPECT_EQ(d.toPlainText(), QStringLiteral("fundo raso"));
    EXPECT_TRUE(l.integra);
    EXPECT_FALSE(FormatoDe(d, "raso").fontWeight() >= QFont::Bold) << "every group closed restores the state";
}

// Every cut of a real document reads without a crash and shows the document's text up to the cut (the last
// character may still be a half-read one).
TEST(LeitorRtf, DocumentoCortadoEmQualquerPontoMostraOInicio)
{
    const QByteArray rtf = Fonte("instalacao/Help/Medirix_em_Rede.rtf");
    // A file that could not be read comes back empty and would let the loop below pass without a
    // single cut.
    ASSERT_GT(rtf.size(), 1000);
    const QString inteiro = Texto(rtf);
    ASSERT_TRUE(inteiro.contains(QStringLiteral("instalação")));
    const qsizetype ultimaChave = rtf.lastIndexOf('}');
    // Starts at 5, the length of "{\rtf", the shortest cut still recognisable as RTF. Steps of 11
    // keep the run short, and the last 64 bytes are cut one by one because that is where the
    // document closes.
    for (qsizetype corte = 5; corte < rtf.size(); corte += (corte > rtf.size() - 64 ? 1 : 11)) {
        LeituraRtf l;
        const QString parte = Texto(rtf.left(corte), &l);
        EXPECT_TRUE(l.rtf) << corte;
        // corte is the number of bytes kept, so the final brace is included only when corte is
        // greater than its index.
        EXPECT_EQ(l.integra, corte > ultimaChave) << corte;
        // An escape cut in half can yield a wrong last character, so that one is left out of the
        // comparison. The minimum keeps an empty result from being shortened.
        EXPECT_TRUE(inteiro.startsWith(parte.chopped(qMin<qsizetype>(1, parte.size()))))
            << "cut at " << corte << ": " << parte.right(40).toStdString();
    }
}

// Random damage to a real document (bytes changed, removed, braces and backslashes thrown in) never crashes.
TEST(LeitorRtf, BytesAleatoriosNaoDerrubam)
{
    const QByteArray original = Fonte("instalacao/leiame.rtf");
    ASSERT_FALSE(original.isEmpty());
    // The fixed seed repeats the same damage on every run, so a failure can be reproduced.
    QRandomGenerator aleatorio(20261215);
    // Characters with a meaning in RTF syntax, plus a null byte and a non-ASCII one. It is an
    // array without a terminator, so sizeof gives exactly the number of choices.
    const char especiais[] = {'{', '}', '\\', '\'', '*', '0', '9', '-', ' ', '\0', char(0xE9), 'u', 'b'};
    for (int rodada = 0; rodada < 300; ++rodada) {
        // Each round damages a fresh copy, with 1 to 40 changes, so the damage does not pile up
        // from one round to the next.
        QByteArray danificado = original;
        const int mudancas = 1 + aleatorio.bounded(40);
        // Removals can empty the copy, and then there is no position left to draw.
        for (int m = 0; m < mudancas && !danificado.isEmpty(); ++m) {
            const int pos = aleatorio.bounded(int(danificado.size()));
            switch (aleatorio.bounded(3)) {
            case 0: danificado[pos] = especiais[aleatorio.bounded(int(sizeof especiais))]; break;
            case 1: danificado.remove(pos, 1 + aleatorio.bounded(20)); break;
            default: danificado.insert(pos, especiais[aleatorio.bounded(int(sizeof especiais))]); break;
            }
        }
        QTextDocument d;
        const LeituraRtf l = LerRtf(danificado, d);
        // Recognition is required only while the signature is intact; once it is damaged, either
        // answer is accepted.
        EXPECT_TRUE(l.rtf || !danificado.startsWith("{\\rtf"));
        // No input byte may produce more than one character. The extra one is the paragraph end
        // that even an empty document counts.
        EXPECT_LE(d.characterCount(), danificado.size() + 1);
    }
}

TEST(LeitorRtf, ArquivoAusenteNaoTocaODocumento)
{
    // Filled beforehand so that a load which clears the document before opening the file would be
    // noticed.
    QTextDocument d;
    d.setPlainText(QStringLiteral("anterior"));
    EXPECT_FALSE(CarregarArquivoRtf(QStringLiteral("/nao/existe/leiame.rtf"), d));
    EXPECT_EQ(d.toPlainText(), QStringLiteral("anterior"));
}

} // namespace
