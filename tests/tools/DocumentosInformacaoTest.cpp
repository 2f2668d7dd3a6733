// The information documents without a window: where each is looked for, the built-in copies, the shipped
// RTF files, and the font settings shared by the index, backup and version history windows.

#include "DocumentosInformacao.h"
#include "FonteConfigurada.h"
#include "Global.h"
#include "Ini.h"
#include "LeitorRtf.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// Checks the information documents and the font settings against an installation laid out in a
// temporary folder. SetUp points the shared uGlobal paths there, and the tests then place, damage
// or remove files to see whether a document is loaded from the folder or from its built-in copy.
// The shipped RTF files are also read from the source tree and examined for encoding and leftover
// markup. The last test takes fonts through their stored text form in both directions.
const DocumentoInformacao Todos[] = {DocumentoInformacao::Leiame, DocumentoInformacao::Licenca,
                                     DocumentoInformacao::SolucionandoProblemas, DocumentoInformacao::MedirixEmRede};

class DocumentosInformacao : public ::testing::Test {
protected:
    // Runs before each test and sets the global folders again, since the previous test's temporary
    // folder is gone. The paths from ArquivoDocumento depend on this call.
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        PrepararPastas(dir_.path());
        LerVersaoPrograma();
    }
    // Returns void because ASSERT_TRUE leaves the function without a value.
    static void Escrever(const QString& caminho, const QByteArray& conteudo)
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    QTemporaryDir dir_;
};

TEST_F(DocumentosInformacao, TitulosArquivosEImpressao)
{
    // The table is built inside the test because its paths use uGlobal folders that SetUp has just
    // set; at namespace scope they would be read too early.
    const struct {
        DocumentoInformacao documento;
        const char* janela;
        const char* titulo;
        QString arquivo;
        const char* impressao;
    } casos[] = {
        {DocumentoInformacao::Leiame, "fLeiame", "Informações Gerais sobre o Aplicativo",
         uGlobal.PastaAplicacao + "leiame.rtf", "Informações Gerais sobre o Aplicativo Medirix"},
        {DocumentoInformacao::Licenca, "fLicenca", "Termo de Licenciamento da Ferramenta Medirix",
         uGlobal.PastaAplicacao + "licenca.rtf", "Termo de Licenciamento do Medirix"},
        {DocumentoInformacao::SolucionandoProblemas, "fSolucionandoProblemas", "Solucionando Problemas",
         uGlobal.PastaAjuda + "Medirix_Solucionando_Problemas.rtf", "Solucionando Problemas - Medirix"},
        {DocumentoInformacao::MedirixEmRede, "fMedirixEmRede", "Medirix em Rede",
         uGlobal.PastaAjuda + "Medirix_em_Rede.rtf", "Medirix em Rede - Medirix"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(NomeJanelaDocumento(c.documento), QString::fromUtf8(c.janela));
        EXPECT_EQ(TituloDocumento(c.documento), QString::fromUtf8(c.titulo));
        EXPECT_EQ(ArquivoDocumento(c.documento), c.arquivo);
        EXPECT_EQ(TituloImpressaoDocumento(c.documento), QString::fromUtf8(c.impressao));
    }
    EXPECT_TRUE(ArquivoDocumento(DocumentoInformacao::MedirixEmRede).startsWith(dir_.path() + "/Help/"));
    // The product name in the printed title is looked up at the time of the call, so a change
    // takes effect at once.
    uGlobal.NomeProduto = QStringLiteral("Outro");
    EXPECT_EQ(TituloImpressaoDocumento(DocumentoInformacao::Licenca), QStringLiteral("Termo de Licenciamento do Outro"));
}

// The built-in copy is the shipped document itself; the file, when present, wins over it.
TEST_F(DocumentosInformacao, ArquivoPresenteOuCopiaEmbutida)
{
    for (DocumentoInformacao d : Todos) {
        // Makes sure no installed file exists, so that the first load has to use the built-in
        // copy.
        QFile::remove(ArquivoDocumento(d));
        QTextDocument embutido;
        EXPECT_EQ(CarregarDocumento(d, embutido), OrigemDocumento::Embutido);
        QTextDocument instalado;
        // Cutting the application folder off the installed path gives the path within the shipped
        // files, for example Help/Medirix_em_Rede.rtf, which is then looked up under instalacao.
        ASSERT_TRUE(CarregarArquivoRtf(QStringLiteral(MEDIRIX_FONTES "/instalacao/")
                                           + QString(ArquivoDocumento(d)).remove(uGlobal.PastaAplicacao),
                                       instalado));
        EXPECT_EQ(embutido.toPlainText(), instalado.toPlainText());
        // Guards the comparison above, which two empty documents would also pass.
        EXPECT_GT(embutido.toPlainText().size(), 1000);

        // The escapes are Windows-1252 codes: f3 is ó, e7 is ç and e3 is ã. The text differs from
        // the shipped one, which shows that the file was used.
        Escrever(ArquivoDocumento(d), "{\\rtf1\\ansi Texto pr\\'f3prio da instala\\'e7\\'e3o}");
        QTextDocument doArquivo;
        EXPECT_EQ(CarregarDocumento(d, doArquivo), OrigemDocumento::Arquivo);
        EXPECT_EQ(doArquivo.toPlainText(), QStringLiteral("Texto próprio da instalação"));

        // A damaged file still shows what could be read from it.
        Escrever(ArquivoDocumento(d), "{\\rtf1\\ansi {\\b Cabe\\'e7alho}\\par Texto cortado no mei");
        // The text above breaks off in a word and lacks the closing brace. The origin must still
        // be the file, not the built-in copy, and \par becomes a line break.
        QTextDocument danificado;
        EXPECT_EQ(CarregarDocumento(d, danificado), OrigemDocumento::Arquivo);
        EXPECT_EQ(danificado.toPlainText(), QStringLiteral("Cabeçalho\nTexto cortado no mei"));
    }
}

TEST_F(DocumentosInformacao, PastaNoLugarDoArquivoUsaACopiaEmbutida)
{
    // A folder takes the place of the file: the path exists but cannot be read as a document, so a
    // test for existence alone would not be enough.
    ASSERT_TRUE(QDir().mkpath(ArquivoDocumento(DocumentoInformacao::Leiame)));
    QTextDocument d;
    EXPECT_EQ(CarregarDocumento(DocumentoInformacao::Leiame, d), OrigemDocumento::Embutido);
    EXPECT_TRUE(d.toPlainText().contains(QStringLiteral("Informações Gerais")));
}

// The shipped documents are whole RTF files in Windows-1252, with headings and accents read as text.
TEST_F(DocumentosInformacao, DocumentosDaInstalacaoSaoRtfIntegros)
{
    for (const char* nome : {"leiame.rtf", "licenca.rtf", "Help/Medirix_Solucionando_Problemas.rtf",
                             "Help/Medirix_em_Rede.rtf"}) {
        QFile f(QStringLiteral(MEDIRIX_FONTES "/instalacao/") + QLatin1String(nome));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nome;
        const QByteArray bytes = f.readAll();
        // C3 is the first byte of ç, ã, é and the other accented letters of that range in UTF-8.
        // Read as Windows-1252 it would show as Ã followed by a stray character.
        EXPECT_FALSE(bytes.contains("\xC3")) << nome << " holds UTF-8 bytes; accents belong in \\'hh escapes";
        QTextDocument d;
        const LeituraRtf l = LerRtf(bytes, d);
        EXPECT_TRUE(l.rtf && l.integra) << nome;
        const QString texto = d.toPlainText();
        // A backslash left in the text usually means a control word that was not understood. A
        // document that mentions a network path with \servidor is exempt, because there the
        // backslash is real text.
        EXPECT_FALSE(texto.contains(QLatin1Char('\\')) && !texto.contains(QStringLiteral("\\servidor"))) << nome;
        EXPECT_FALSE(texto.contains(QLatin1Char('{')) || texto.contains(QLatin1Char('}'))) << nome;
        // Proves that the escapes became letters, which the absence of stray characters alone
        // would not show.
        EXPECT_TRUE(texto.contains(QStringLiteral("ção"))) << nome;
        EXPECT_FALSE(texto.contains(QChar::ReplacementCharacter)) << nome;
        // The first line is the title, in bold.
        const QTextBlock titulo = d.begin();
        EXPECT_FALSE(titulo.text().isEmpty()) << nome;
        // Looks at the first run of characters in the block, since bold belongs to the characters
        // and not to the paragraph.
        EXPECT_GE(titulo.begin().fragment().charFormat().fontWeight(), QFont::Bold) << nome;
    }
}

TEST_F(DocumentosInformacao, TextosDoHistorico)
{
    EXPECT_TRUE(TextoHistoricoVersoes().contains(QStringLiteral("Versão ") + uGlobal.VersaoProduto));
    EXPECT_TRUE(TextoNotasVersoes().contains(QStringLiteral("NOTAS DA VERSÃO")));
    EXPECT_EQ(TituloImpressaoHistorico, QStringLiteral("Histórico Versão"));
    EXPECT_EQ(TituloImpressaoNotas, QStringLiteral("Notas"));
}

// The reading rules of the font keys: each key present replaces its attribute, the styles are exactly the
// letters B, I, U, S found in the style text, colours are numbers with red in the low byte.
TEST_F(DocumentosInformacao, LeituraDasChavesDeFonte)
{
    const QFont base(QStringLiteral("Sans"), 10);
    const QColor corBase(1, 2, 3);
    // Bad values keep the base attribute: sizes "x", "-3" and "0" leave 10 points, while "verde"
    // and a negative number leave the base colour. The colour 255 is pure red, 65280 green and
    // 16711680 (FF0000 in hex) blue. Names are trimmed, style letters count in either case, and N
    // stands for no style.
    const struct {
        FonteConfigurada gravada;
        const char* familia;
        int pontos;
        bool negrito, italico, sublinhado, riscado;
        QColor cor;
    } casos[] = {
        {{"", "", "", ""}, "Sans", 10, false, false, false, false, corBase},
        {{"Serif", "14", "255", "NB;I;"}, "Serif", 14, true, true, false, false, QColor(255, 0, 0)},
        {{"", "x", "16711680", "NU;S;"}, "Sans", 10, false, false, true, true, QColor(0, 0, 255)},
        {{" Mono ", "-3", "verde", "SIBU"}, "Mono", 10, true, true, true, true, corBase},
        {{"", "0", "-16777208", "N"}, "Sans", 10, false, false, false, false, corBase},
        {{"", "9", "65280", "nb;i;"}, "Sans", 9, true, true, false, false, QColor(0, 255, 0)},
    };
    for (const auto& c : casos) {
        QFont f = base;
        f.setBold(true); // a stored style decides every style, also one it leaves out
        QColor cor = corBase;
        AplicarFonteConfigurada(c.gravada, f, cor);
        // Joins the four stored values into a label, so that a failure shows which row it came
        // from.
        const std::string caso = (c.gravada.nome + "|" + c.gravada.tamanho + "|" + c.gravada.cor + "|" + c.gravada.estilo).toStdString();
        EXPECT_EQ(f.family(), QString::fromUtf8(c.familia)) << caso;
        EXPECT_EQ(f.pointSize(), c.pontos) << caso;
        EXPECT_EQ(f.bold(), c.negrito) << caso;
        EXPECT_EQ(f.italic(), c.italico) << caso;
        EXPECT_EQ(f.underline(), c.sublinhado) << caso;
        EXPECT_EQ(f.strikeOut(), c.riscado) << caso;
        EXPECT_EQ(cor, c.cor) << caso;
    }

    // Written and read back under each window's prefix, without touching the others.
    QFont escolhida(QStringLiteral("Serif"), 13);
    escolhida.setItalic(true);
    escolhida.setUnderline(true);
    ASSERT_TRUE(GravarFonteConfigurada(uGlobal.ArquivoIni, QStringLiteral("History"),
                                       FonteConfiguradaDe(escolhida, QColor(0x12, 0x34, 0x56))));
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, "SETTINGS", "History FontName"), "Serif");
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, "SETTINGS", "History FontSize"), "13");
    // Red goes into the low byte, so the colour 12 34 56 is stored with its bytes reversed, as
    // 563412 in hex, written in decimal.
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, "SETTINGS", "History FontColor"), QString::number(0x563412));
    // The writer puts N first and a semicolon after each style letter, which the reader above
    // accepts.
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, "SETTINGS", "History FontStyle"), "NI;U;");
    // The prefix keeps the windows apart: saving under History must leave the Backup keys absent.
    EXPECT_TRUE(LerFonteConfigurada(uGlobal.ArquivoIni, QStringLiteral("Backup")).nome.isEmpty());
    // Starts from a default font and an unset colour, so the values checked below must come from
    // the file.
    QFont lida;
    QColor cor;
    AplicarFonteConfigurada(LerFonteConfigurada(uGlobal.ArquivoIni, QStringLiteral("History")), lida, cor);
    EXPECT_EQ(lida.family(), "Serif");
    EXPECT_TRUE(lida.italic() && lida.underline() && !lida.bold());
    EXPECT_EQ(cor, QColor(0x12, 0x34, 0x56));
}

} // namespace
