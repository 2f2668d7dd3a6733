/*
 * Checks how the program's settings travel between the ini file and the global state object:
 * folder setup fills the paths, loading fills the settings or their defaults, and saving writes
 * them back. The fixture gives each test a fresh temporary program folder and a reset uGlobal, so
 * no test sees another's values although the code under test works on one global. Tests put raw
 * bytes into the file, run the loader, then look at uGlobal and at the file's text. A damaged file
 * has to pass through VerificarArquivoConfiguracao before it is loaded and saved.
 */
#include "Global.h"
#include "Ini.h"
#include "PreparacaoProcesso.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class Configuracao : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test goes on without a
        // folder of its own.
        ASSERT_TRUE(dir.isValid());
        // uGlobal outlives the single test, so it is reset before PrepararPastas derives the paths
        // from this test's folder. escrever() and ler() depend on uGlobal.ArquivoIni being set by
        // then.
        uGlobal = EstadoGlobal{};
        LerVersaoPrograma();
        PrepararPastas(dir.path());
    }
    void escrever(const QByteArray& texto)
    {
        QFile f(uGlobal.ArquivoIni);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
    }
    // A file that cannot be opened reads as empty, the same as one without content.
    QByteArray ler() const
    {
        QFile f(uGlobal.ArquivoIni);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Joined by hand, so p("") keeps the trailing slash that PastaAplicacao is expected to carry.
    QString p(const char* rel) const { return QDir(dir.path()).absolutePath() + "/" + rel; }

    QTemporaryDir dir;
};

TEST_F(Configuracao, PastasCriadasAPartirDaPastaDoPrograma)
{
    EXPECT_EQ(uGlobal.PastaAplicacao, p(""));
    EXPECT_EQ(uGlobal.ArquivoIni, p("Medirix.ini"));
    EXPECT_EQ(uGlobal.PastaRelatorios, p("Reports"));
    EXPECT_EQ(uGlobal.PastaPrivada, uGlobal.PastaTemp);
    for (const char* pasta : {"Database", "Backup", "Help", "Perfis", "Reports", "Temp", "Work"})
        EXPECT_TRUE(QDir(p(pasta)).exists()) << pasta;
}

TEST_F(Configuracao, ArquivoAusenteUsaPadroes)
{
    CarregarConfiguracao();
    EXPECT_EQ(uGlobal.PastaBaseDados, p("Database/"));
    EXPECT_EQ(uGlobal.PastaRede, p("Database/"));
    EXPECT_EQ(uGlobal.NomeAlias, "px_Medirix");
    EXPECT_EQ(uGlobal.TipoAlias, "PARADOX");
    EXPECT_EQ(uGlobal.LetraMapeada, "0");
    EXPECT_EQ(uGlobal.PastaDocumentos, p("Work/"));
    EXPECT_EQ(uGlobal.PastaBackup, p("Backup/"));
    for (const QString* barra : {&uGlobal.VerBarraPrincipal, &uGlobal.VerBarraAuxiliar, &uGlobal.VerBarraLateral,
                                 &uGlobal.VerBarraMensagens, &uGlobal.PosicaoFixa, &uGlobal.InfoForm})
        EXPECT_EQ(*barra, "1");
    EXPECT_EQ(uGlobal.DiasBackup, "0");
    EXPECT_EQ(uGlobal.ProximoBackup, "0");
    EXPECT_TRUE(uGlobal.AplicacaoAtual.isEmpty());
    EXPECT_TRUE(uGlobal.ProjetoAtual.isEmpty());
    EXPECT_EQ(uGlobal.CorFundoPrincipal, QColor(46, 89, 122));
    EXPECT_EQ(uGlobal.CorGradeAlternada, QColor(250, 245, 200));
    EXPECT_FALSE(QFile::exists(uGlobal.ArquivoIni)) << "loading alone must not create the file";
}

TEST_F(Configuracao, PastasDoArquivoGanhamSeparador)
{
    // The blanks around ServerName must not survive, and both folders gain a closing slash. The
    // one ServerName key feeds PastaBaseDados and PastaRede alike.
    escrever("[CurrentVersion]\nServerName=  /srv/medirix/dados  \n[Preferences]\nPastaDocumentos=/docs\n");
    CarregarConfiguracao();
    EXPECT_EQ(uGlobal.PastaBaseDados, "/srv/medirix/dados/");
    EXPECT_EQ(uGlobal.PastaRede, "/srv/medirix/dados/");
    EXPECT_EQ(uGlobal.PastaDocumentos, "/docs/");
    EXPECT_FALSE(QDir("/srv/medirix/dados").exists()) << "a folder named in the settings is not created";
}

TEST_F(Configuracao, ServerNameEmBrancoDeixaPastaVazia)
{
    // A key that is present but blank differs from a missing one: it gives an empty folder instead
    // of the Database/ default, and no slash is added to it.
    escrever("[CurrentVersion]\nServerName=\n");
    CarregarConfiguracao();
    EXPECT_EQ(uGlobal.PastaBaseDados, "");
}

TEST_F(Configuracao, EntradasObsoletasRemovidas)
{
    // Loading also edits the file: PrivateDir, DirArqTxt and the whole HomePages section must go,
    // while AliasType and LeftTop beside them are still read.
    escrever("[CurrentVersion]\nPrivateDir=C:\\tmp\nAliasType=intrbase\n[Preferences]\nDirArqTxt=x\nLeftTop=S\n"
             "[HomePages]\nA=1\nB=2\n");
    CarregarConfiguracao();
    const QByteArray t = ler();
    EXPECT_FALSE(t.contains("PrivateDir"));
    EXPECT_FALSE(t.contains("DirArqTxt"));
    EXPECT_FALSE(t.contains("HomePages"));
    EXPECT_TRUE(t.contains("AliasType=intrbase"));
    EXPECT_EQ(uGlobal.PosicaoFixa, "S");
    EXPECT_EQ(uGlobal.TipoAlias, "intrbase");
}

TEST_F(Configuracao, GravarNaOrdemSemChavesDeConexao)
{
    CarregarConfiguracao();
    uGlobal.AplicacaoAtual = "APP1";
    // The value holds an equals sign itself. The file line becomes Projeto=P=1, and the load at
    // the end must split it at the first sign only to get P=1 back.
    uGlobal.ProjetoAtual = "P=1";
    uGlobal.CategoriaAtual = "MELHORIA";
    uGlobal.VerBarraLateral = "0";
    ASSERT_TRUE(GravarConfiguracao());
    const QString texto = QString::fromUtf8(ler());
    const QStringList ordem = {"[CurrentVersion]", "AppVersion=", "ProductVersion=", "[Preferences]", "InfoForm=1",
                               "LeftTop=1", "ProcessingBar=1", "UtilsBar=1", "GroupBar=0", "StatusBar=1",
                               "PastaBackup=", "PastaDocumentos=", "DiasBackup=0", "ProximoBackup=0", "[Sites]",
                               "Home=", "[CurrentProject]", "Aplicativo=APP1", "Projeto=P=1", "Categoria=MELHORIA"};
    // Each search starts one past the previous hit, so an item that stands too early or is absent
    // gives -1 and fails the comparison. Starting at -1 makes the first search begin at 0 and lets
    // the first header sit there.
    qsizetype pos = -1;
    for (const QString& item : ordem) {
        const qsizetype achado = texto.indexOf(item, pos + 1);
        ASSERT_GT(achado, pos) << item.toStdString() << " out of order in\n" << texto.toStdString();
        pos = achado;
    }
    for (const char* chave : {"IPServer", "ServerName", "AliasName", "AliasType", "NetFileDir", "MappedLetter"})
        EXPECT_FALSE(texto.contains(chave)) << chave;

    // Cleared in memory, so the value found after the load can only have come from the file.
    uGlobal.ProjetoAtual.clear();
    CarregarConfiguracao();
    EXPECT_EQ(uGlobal.ProjetoAtual, "P=1");
    EXPECT_EQ(uGlobal.VerBarraLateral, "0");
}

TEST_F(Configuracao, MudancaDaPastaDeDocumentosSobrevive)
{
    CarregarConfiguracao();
    uGlobal.PastaDocumentos = p("Outros/");
    ASSERT_TRUE(GravarConfiguracao());
    // Repeats the two start steps as a new run of the program would; the folder saved in the file
    // must win over the Work/ default.
    PrepararPastas(dir.path());
    CarregarConfiguracao();
    EXPECT_EQ(uGlobal.PastaDocumentos, p("Outros/"));
}

// The start meets a settings file it cannot read whole: it says which line, keeps the file as it was, and no later
// write of the run loses a key.
TEST_F(Configuracao, ArquivoDanificadoAvisadoENenhumaChavePerdida)
{
    // These keys stand after the damage, so finding them shows that reading went on past the bad
    // line.
    const QByteArray resto = "[CurrentParameters]\nPREC=3,72\n[Emails]\nCarregar=1\n[Sites]\nHome=http://meu.site/\n";
    // Two kinds of damage: a null byte inside a value, and a line cut off before its equals sign.
    // The null is added as a one-byte array because a plain string literal would end at it.
    for (const QByteArray& dano : {QByteArray("Aplicativo=APP") + QByteArray(1, '\0') + "\n", QByteArray("Proj\n")}) {
        SCOPED_TRACE(dano.toStdString());
        const QByteArray original = "[Preferences]\nStatusBar=1\n[CurrentProject]\n" + dano + resto;
        escrever(original);
        const QString aviso = VerificarArquivoConfiguracao();
        EXPECT_TRUE(aviso.contains("linha 4")) << aviso.toStdString();
        const QStringList copias = QDir(dir.path()).entryList({"Medirix-danificado-*.ini"}, QDir::Files);
        ASSERT_EQ(copias.size(), 1);
        EXPECT_TRUE(aviso.contains(copias.first())) << aviso.toStdString();
        QFile copia(QDir(dir.path()).filePath(copias.first()));
        ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
        EXPECT_EQ(copia.readAll(), original);
        // The folder serves both passes of the loop, so a copy left behind would make the next
        // pass count two. remove() closes the open file first.
        ASSERT_TRUE(copia.remove());

        CarregarConfiguracao();
        EXPECT_EQ(uGlobal.SiteInicial, "http://meu.site/");
        uGlobal.VerBarraMensagens = "0"; // "Barra de Mensagens" toggled
        ASSERT_TRUE(GravarConfiguracao());
        // Read straight from the file, not through uGlobal, to see what the save left on disk.
        EXPECT_EQ(LerIni(uGlobal.ArquivoIni, "CurrentParameters", "PREC"), "3,72");
        EXPECT_EQ(LerIni(uGlobal.ArquivoIni, "Emails", "Carregar"), "1");
        EXPECT_EQ(LerIni(uGlobal.ArquivoIni, "Sites", "Home"), "http://meu.site/");
        EXPECT_EQ(LerIni(uGlobal.ArquivoIni, "Preferences", "StatusBar"), "0");
        EXPECT_TRUE(VerificarArquivoConfiguracao().isEmpty()) << "the file reads whole from now on";
    }
}

TEST_F(Configuracao, ArquivoInteiroNaoTemAviso)
{
    // There is no file yet at this point; a missing one is not reported as damaged.
    EXPECT_TRUE(VerificarArquivoConfiguracao().isEmpty());
    escrever("[Preferences]\nStatusBar=1\n");
    EXPECT_TRUE(VerificarArquivoConfiguracao().isEmpty());
}

} // namespace
