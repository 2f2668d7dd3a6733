// The self-extractor's window over a program file with an appended archive.

#include "AjudaArquivo.h"
#include "GeradorAutoExtrator.h"
#include "MensagensArquivo.h"
#include "RegrasSobrescrita.h"
#include "TfAutoExtrator.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

// The rule is chosen by the digit that opens the text, so "3" alone works as well as the full
// sentence. The second argument is the fallback for text that names no rule.
TEST(RegrasSobrescrita, TextosERegraPeloPrimeiroCaractere)
{
    const QStringList textos = TextosRegras();
    ASSERT_EQ(textos.size(), 5);
    EXPECT_EQ(textos[0], "1 - Extrair incondicionalmente");
    EXPECT_EQ(textos[3], "4 - Extrair se o arquivo não existir ou se for mais recente");
    const TZRestoreOption esperadas[] = {roOverride, roUpdate, roNoOverwrite, roNewer, roExistingNewer};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(RegraDoTexto(textos[i], roNewer), esperadas[i]);
    EXPECT_EQ(RegraDoTexto("3", roOverride), roNoOverwrite);
    // Empty text, digits outside 1 to 5, letters and a leading space all give the fallback; the
    // text is not trimmed first.
    for (const char* t : {"", "6 - outra", "x", "0", " 1"})
        EXPECT_EQ(RegraDoTexto(t, roUpdate), roUpdate) << t;
}

// Builds a package for each test: a stand-alone program file with an archive of three files
// appended. Abrir opens the window over it and collects its messages in vistas, and the other
// helpers find widgets by object name to click, select and read them as a user would. Two of the
// files share the name nome.txt in different folders, so tests can tell matching by name from
// matching by path.
class JanelaAutoExtrator : public ArquivoTeste {
protected:
    void SetUp() override
    {
        ArquivoTeste::SetUp();
        programa = Caminho("TarvokSFX");
        // The program is 4 + 3000 = 3004 bytes long, and later searches for the archive start from
        // that offset. The literal is split because E is a hex digit: written as one string, the
        // escape would swallow it.
        GravarTudo(programa, QByteArray("\x7f" "ELF") + BytesAleatorios(3000, 3));
        a = Criar("x/nome.txt", "primeiro");
        b = Criar("y/nome.txt", "segundo, mais longo");
        c = Criar("y/outro.dat", TextoRepetido(40000));
        pacote = Caminho("pacote.run");
        // A fatal failure in SetUp keeps the test body from running, so no test opens a package
        // that was not built.
        ASSERT_TRUE(GerarAutoExtrator(componente, programa, pacote, {a, b, c}));
    }

    // A shown window with its messages kept.
    std::unique_ptr<TfAutoExtrator> Abrir(const QString& arquivo)
    {
        auto janela = std::make_unique<TfAutoExtrator>(arquivo);
        // Set between construction and show(), so that read errors found while the window fills
        // its list already arrive in vistas.
        janela->ExibirMensagem = [this](const QString& m) { vistas << m; };
        janela->show();
        return janela;
    }

    // Looks up by type and name, so a widget of another class also counts as missing. EXPECT is
    // used because ASSERT can leave only functions that return void; the failure then names the
    // widget.
    template <typename T>
    static T* Filho(TfAutoExtrator& j, const char* nome)
    {
        T* w = j.findChild<T*>(QLatin1String(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }

    // Gives name, size and folder of each row in display order, such as "nome.txt|8|" followed by
    // the folder, so comparing the result also checks the sorting.
    static QStringList Linhas(TfAutoExtrator& j)
    {
        QStringList r;
        auto* lista = Filho<QTreeWidget>(j, "lvArquivos");
        for (int i = 0; i < lista->topLevelItemCount(); ++i) {
            QStringList colunas;
            for (int col : {0, 3, 4})
                colunas << lista->topLevelItem(i)->text(col);
            r << colunas.join('|');
        }
        return r;
    }

    static void Clicar(TfAutoExtrator& j, const char* botao) { Filho<QPushButton>(j, botao)->click(); }

    // Needs the folder as well as the name, since nome.txt is listed twice. It adds to the
    // selection, so repeated calls mark several rows.
    static void Selecionar(TfAutoExtrator& j, const QString& pasta, const QString& arquivo)
    {
        auto* lista = Filho<QTreeWidget>(j, "lvArquivos");
        for (int i = 0; i < lista->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = lista->topLevelItem(i);
            if (item->text(0) == arquivo && item->text(4) == pasta)
                item->setSelected(true);
        }
    }

    // The radio button goes first, because the folder field is disabled while the original folder
    // is chosen.
    static void PastaIndicada(TfAutoExtrator& j, const QString& pasta)
    {
        Filho<QRadioButton>(j, "rbPastaIndicada")->setChecked(true);
        Filho<QLineEdit>(j, "edPasta")->setText(pasta);
    }

    QString programa, a, b, c, pacote;
    QStringList vistas;
};

TEST_F(JanelaAutoExtrator, ListaOrdenadaTotaisEEstadoInicial)
{
    auto j = Abrir(pacote);
    EXPECT_EQ(j->windowTitle(), "Tarvok Auto-extrator");
    const QString x = Caminho("x"), y = Caminho("y");
    EXPECT_EQ(Linhas(*j), QStringList({"nome.txt|8|" + x, "nome.txt|19|" + y, "outro.dat|40000|" + y}));
    EXPECT_EQ(Filho<QLabel>(*j, "lblTotais")->text(), "Total: 3 arquivos, 40027 bytes");
    EXPECT_EQ(Filho<QLabel>(*j, "lblSelecao")->text(), "Marcados: 0 arquivos, 0 bytes");
    EXPECT_TRUE(Filho<QRadioButton>(*j, "rbPastaOriginal")->isChecked());
    EXPECT_FALSE(Filho<QLineEdit>(*j, "edPasta")->isEnabled());
    EXPECT_FALSE(Filho<QPushButton>(*j, "btnPasta")->isEnabled());
    // Meaningful only because Abrir shows the window: children of a hidden window are not visible
    // in any case.
    EXPECT_FALSE(Filho<QProgressBar>(*j, "pbProgresso")->isVisible());
    EXPECT_EQ(Filho<QComboBox>(*j, "cbRegra")->currentText(), "1 - Extrair incondicionalmente");
    EXPECT_EQ(Filho<QComboBox>(*j, "cbRegra")->count(), 5);
    EXPECT_TRUE(vistas.isEmpty());
}

TEST_F(JanelaAutoExtrator, MarcarEDesmarcarTodos)
{
    auto j = Abrir(pacote);
    Clicar(*j, "btnMarcarTodos");
    EXPECT_EQ(Filho<QLabel>(*j, "lblSelecao")->text(), "Marcados: 3 arquivos, 40027 bytes");
    Clicar(*j, "btnDesmarcarTodos");
    EXPECT_EQ(Filho<QLabel>(*j, "lblSelecao")->text(), "Marcados: 0 arquivos, 0 bytes");
    // The 19 bytes tell the row in y from its 8-byte namesake in x.
    Selecionar(*j, Caminho("y"), "nome.txt");
    EXPECT_EQ(Filho<QLabel>(*j, "lblSelecao")->text(), "Marcados: 1 arquivos, 19 bytes");
}

TEST_F(JanelaAutoExtrator, EscolhaDaPastaHabilitaEEsvaziaOCampo)
{
    auto j = Abrir(pacote);
    PastaIndicada(*j, "/algum/lugar/");
    EXPECT_TRUE(Filho<QLineEdit>(*j, "edPasta")->isEnabled());
    EXPECT_TRUE(Filho<QPushButton>(*j, "btnPasta")->isEnabled());
    Filho<QRadioButton>(*j, "rbPastaOriginal")->setChecked(true);
    EXPECT_TRUE(Filho<QLineEdit>(*j, "edPasta")->text().isEmpty());
    EXPECT_FALSE(Filho<QLineEdit>(*j, "edPasta")->isEnabled());
}

// A folder made of spaces counts as blank. The click ends with the request for a folder, and the
// empty result label shows that no extraction was reported.
TEST_F(JanelaAutoExtrator, PastaIndicadaEmBrancoPedeAPasta)
{
    auto j = Abrir(pacote);
    PastaIndicada(*j, "  ");
    Clicar(*j, "btnExtrair");
    EXPECT_EQ(vistas, QStringList({"Indique a pasta para restauração!"}));
    EXPECT_TRUE(Filho<QLabel>(*j, "lblResultado")->text().isEmpty());
}

TEST_F(JanelaAutoExtrator, SelecionadoVaiParaAPastaDuasVezesSeguidas)
{
    auto j = Abrir(pacote);
    PastaIndicada(*j, Caminho("destino"));
    Selecionar(*j, Caminho("y"), "outro.dat");
    for (int vez = 0; vez < 2; ++vez) {
        // Removing the file first makes the second round prove that the same window can extract
        // again; otherwise the copy from the first round would satisfy the check.
        QFile::remove(Caminho("destino/outro.dat"));
        Clicar(*j, "btnExtrair");
        EXPECT_EQ(LerTudo(Caminho("destino/outro.dat")), TextoRepetido(40000)) << vez;
        EXPECT_EQ(QDir(Caminho("destino")).entryList(QDir::Files), QStringList({"outro.dat"}));
        EXPECT_EQ(Filho<QLabel>(*j, "lblResultado")->text(), "Extração concluída!");
        EXPECT_FALSE(Filho<QProgressBar>(*j, "pbProgresso")->isVisible());
        EXPECT_TRUE(Filho<QPushButton>(*j, "btnPasta")->isEnabled());
    }
    EXPECT_TRUE(vistas.isEmpty()) << vistas.join('|').toStdString();
}

// With no row selected, the whole archive is extracted. Both nome.txt go to the same path and the
// one stored later wins, so the count is 3 although the folder ends up with two files.
TEST_F(JanelaAutoExtrator, SemSelecaoMesmoNomeFicaOUltimo)
{
    auto j = Abrir(pacote);
    PastaIndicada(*j, Caminho("destino"));
    Clicar(*j, "btnExtrair");
    EXPECT_EQ(LerTudo(Caminho("destino/nome.txt")), "segundo, mais longo");
    EXPECT_TRUE(QFileInfo::exists(Caminho("destino/outro.dat")));
    // The second nome.txt replaced the first: said, not silent.
    EXPECT_EQ(Filho<QLabel>(*j, "lblContagem")->text(),
              "Total de arquivos extraídos: 3\nArquivos sobrescritos: 1\nArquivos ignorados pela regra de sobrescrita: 0");
}

TEST_F(JanelaAutoExtrator, RegraTresNaoSobrescreveSelecionado)
{
    auto j = Abrir(pacote);
    Criar("destino/nome.txt", "existente");
    PastaIndicada(*j, Caminho("destino"));
    Filho<QComboBox>(*j, "cbRegra")->setCurrentIndex(2);
    Selecionar(*j, Caminho("x"), "nome.txt");
    Selecionar(*j, Caminho("y"), "outro.dat");
    Clicar(*j, "btnExtrair");
    EXPECT_EQ(LerTudo(Caminho("destino/nome.txt")), "existente");
    EXPECT_TRUE(QFileInfo::exists(Caminho("destino/outro.dat")));
    // Both nome.txt meet an existing file under rule 3.
    EXPECT_EQ(Filho<QLabel>(*j, "lblContagem")->text(),
              "Total de arquivos extraídos: 1\nArquivos sobrescritos: 0\nArquivos ignorados pela regra de sobrescrita: 2");
}

TEST_F(JanelaAutoExtrator, PastaOriginalDevolveAoLugar)
{
    auto j = Abrir(pacote);
    GravarTudo(a, "mudado");
    Selecionar(*j, Caminho("x"), "nome.txt");
    Clicar(*j, "btnExtrair");
    EXPECT_EQ(LerTudo(a), "primeiro");
    // Confirms that restoring x/nome.txt did not write over the file of the same name in y.
    EXPECT_EQ(LerTudo(b), "segundo, mais longo");
}

// A program without an archive opens as an empty list with zero totals; opening and clicking
// together give a single read error that names the program.
TEST_F(JanelaAutoExtrator, ProgramaSemArquivoNaoListaNada)
{
    auto j = Abrir(programa);
    EXPECT_TRUE(Linhas(*j).isEmpty());
    EXPECT_EQ(Filho<QLabel>(*j, "lblTotais")->text(), "Total: 0 arquivos, 0 bytes");
    Clicar(*j, "btnExtrair");
    EXPECT_EQ(vistas, QStringList({"Erro ao ler o arquivo " + programa}));
}

TEST_F(JanelaAutoExtrator, ArquivoAnexadoDanificadoMostraErroDeLeitura)
{
    // The entry list's first chunk claims more bytes than a chunk may hold.
    QByteArray bytes = LerTudo(pacote);
    // Starting at 3004 skips chance matches in the random program bytes. The check below also
    // catches -1, the result when the signature is not found.
    const int assinatura = bytes.indexOf(QByteArray("QX1\0", 4), 3004);
    ASSERT_GT(assinatura, 3004);
    // The chunk length follows the 4-byte signature in little-endian order, so these bytes read as
    // 2147483647. The replacement has the same size, which leaves the rest of the archive in
    // place.
    bytes.replace(assinatura + 4, 4, QByteArray("\xff\xff\xff\x7f", 4));
    GravarTudo(Caminho("ruim.run"), bytes);
    auto j = Abrir(Caminho("ruim.run"));
    EXPECT_TRUE(Linhas(*j).isEmpty());
    EXPECT_EQ(vistas, QStringList({"Erro ao ler o arquivo FileEntry"}));
}

TEST_F(JanelaAutoExtrator, ListaMaiorQueAContagemNaoMostraLinhas)
{
    // Three lines under a header that counts one file: the row read before the damage goes too.
    const QByteArray arquivo = EscritorBruto()
                                   .Cabecalho("a", 0, 1)
                                   .Nome("FILE:ENTRY")
                                   .Inteiro(0)
                                   .Assinatura()
                                   .PedacoComprimido("/x/a\t0=1\r\n/x/b\t0=2\r\n/x/c\t0=3\r\n")
                                   .Fim()
                                   .Arquivo("/x/a", 0, "a")
                                   .Fim()
                                   .Bytes();
    GravarTudo(Caminho("longa.run"), ComPrograma(LerTudo(programa), arquivo));
    auto j = Abrir(Caminho("longa.run"));
    EXPECT_TRUE(Linhas(*j).isEmpty());
    // Too many lines are reported like a damaged list, under the name FileEntry, not under the
    // path of the program.
    EXPECT_EQ(vistas, QStringList({"Erro ao ler o arquivo FileEntry"}));
}

TEST_F(JanelaAutoExtrator, ErroNaExtracaoNaoEhRelatadoComoConcluido)
{
    // The last file's first chunk claims more bytes than a chunk may hold.
    QByteArray bytes = LerTudo(pacote);
    // Searching from the end finds the signature of outro.dat, stored last, so the entry list and
    // both nome.txt stay intact.
    const int assinatura = bytes.lastIndexOf(QByteArray("QX1\0", 4));
    ASSERT_GT(assinatura, 3004);
    bytes.replace(assinatura + 4, 4, QByteArray("\xff\xff\xff\x7f", 4));
    GravarTudo(Caminho("ruim.run"), bytes);
    auto j = Abrir(Caminho("ruim.run"));
    // The listing reads every stored file as the extraction does: it finds the damage first and shows nothing.
    EXPECT_TRUE(Linhas(*j).isEmpty());
    EXPECT_EQ(vistas, QStringList({MensagemArquivo(msgLerArquivo, lgPortuguese, Caminho("ruim.run"))}));
    EXPECT_EQ(Filho<QLabel>(*j, "lblTotais")->text(), "Total: 0 arquivos, 0 bytes");
    // Clears the listing's error, so that the check after the click can be met only by a message
    // from the extraction.
    vistas.clear();
    PastaIndicada(*j, Caminho("destino"));
    Clicar(*j, "btnExtrair");
    EXPECT_FALSE(vistas.isEmpty());
    EXPECT_EQ(Filho<QLabel>(*j, "lblResultado")->text(), "Extração interrompida.");
}

} // namespace
