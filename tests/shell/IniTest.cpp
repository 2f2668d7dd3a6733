/*
 * Tests run against real files in a temporary folder, one folder per case, so no case sees
 * another's data. The first group writes, reads and deletes keys by file path and now and then
 * checks the raw bytes. The second group takes damaged texts from one table: reading must still
 * give the intact keys and refuse writes, and repair must first keep a copy and then make the file
 * writable again. Both damaged-file tests share the table and the list of keys that have to
 * survive.
 */
#include "Ini.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gives empty bytes when the file cannot be opened, so a missing file and an empty one look the
// same here; existence is checked separately with QFile::exists.
QByteArray conteudo(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(Ini, GravarELerSemDiferencaDeCaixa)
{
    QTemporaryDir dir;
    const QString arq = dir.filePath("teste.ini");
    // Nothing has been written yet: reading from a file that does not exist gives the default.
    EXPECT_EQ(LerIni(arq, "Secao", "Chave", "padrão"), "padrão");
    // The value holds "=" itself, so only the first "=" of a line may split key from value:
    // "Custo/PF=a=b=c" reads back as "a=b=c".
    EXPECT_TRUE(GravarIni(arq, "Preferences", "Custo/PF", "a=b=c"));
    EXPECT_TRUE(GravarIni(arq, "Preferences", "Utilizar KSLOC/PF", "S"));
    EXPECT_EQ(LerIni(arq, "preferences", "custo/pf"), "a=b=c");
    EXPECT_EQ(LerIni(arq, "PREFERENCES", "utilizar ksloc/pf"), "S");
    EXPECT_EQ(LerIni(arq, "Preferences", "Ausente", "x"), "x");
    EXPECT_TRUE(GravarIni(arq, "PREFERENCES", "CUSTO/PF", "novo"));
    // The count is case sensitive and "CUSTO/PF" does not contain "usto/", so one match means the
    // line kept the spelling of its first write while its value changed.
    EXPECT_EQ(conteudo(arq).count("usto/"), 1) << conteudo(arq).constData();
    EXPECT_EQ(LerIni(arq, "Preferences", "Custo/PF"), "novo");
}

TEST(Ini, SecaoOuChaveEmBranco)
{
    QTemporaryDir dir;
    const QString arq = dir.filePath("teste.ini");
    EXPECT_TRUE(GravarIni(arq, "  ", "Chave", "v"));
    EXPECT_TRUE(GravarIni(arq, "Secao", " ", "v"));
    // A blank section or key reports success yet writes nothing, not even an empty file.
    EXPECT_FALSE(QFile::exists(arq));
    EXPECT_TRUE(GravarIni(arq, "Secao", "Chave", "v"));
    // A blank section or key reads as empty text, not as the default, even though the file now
    // exists.
    EXPECT_EQ(LerIni(arq, "", "Chave", "padrão"), "");
    EXPECT_EQ(LerIni(arq, "Secao", "", "padrão"), "");
}

TEST(Ini, FalhaDeGravacaoDevolveFalso)
{
    EXPECT_FALSE(GravarIni("/pasta/que/nao/existe/x.ini", "S", "K", "v"));
}

TEST(Ini, AcentosEmUtf8)
{
    QTemporaryDir dir;
    const QString arq = dir.filePath("teste.ini");
    EXPECT_TRUE(GravarIni(arq, "Emails", "Descrição", "Média ção"));
    EXPECT_EQ(LerIni(arq, "Emails", "Descrição"), "Média ção");
    // Looks at the bytes on disk: reading back alone would also pass if accents were stored
    // escaped or in another encoding.
    EXPECT_TRUE(conteudo(arq).contains("Descrição=Média ção"));
}

TEST(Ini, ApagarChaveESecao)
{
    QTemporaryDir dir;
    const QString arq = dir.filePath("teste.ini");
    GravarIni(arq, "A", "k1", "1");
    GravarIni(arq, "A", "k2", "2");
    GravarIni(arq, "B", "k", "3");
    // Deleting ignores case as reading does. The sibling key k2 is read below to show that only
    // the named key went.
    EXPECT_TRUE(ApagarChaveIni(arq, "a", "K1"));
    EXPECT_TRUE(ApagarSecaoIni(arq, "b"));
    EXPECT_EQ(LerIni(arq, "A", "k1", "-"), "-");
    EXPECT_EQ(LerIni(arq, "A", "k2", "-"), "2");
    EXPECT_EQ(LerIni(arq, "B", "k", "-"), "-");
}

// A settings file with a damaged line: every key it holds, before and after the damage, in four sections.
struct CasoDanificado {
    const char* nome;
    QByteArray texto;
    int linha;
    const char* motivo;
    const char* descricao; ///< every damaged line, as the start's message lists them
};

const QByteArray Inicio = "[Preferences]\nStatusBar=1\nLeftTop=S\n";
const QByteArray Fim = "[Sites]\nHome=http://meu.site/?a=1\n[CurrentParameters]\nPREC=3,72\nN=2\n"
                       "[Emails]\nCarregar=1\n1=smtp.x.br;eu@x.br;25;1 - Sim\n";

QList<CasoDanificado> CasosDanificados()
{
    return {
        {"byte nulo", Inicio + "DiasBackup=7" + QByteArray(1, '\0') + "\n" + Fim, 4, "byte nulo",
         "linha 4 (byte nulo)"},
        {"linha cortada", Inicio + "DiasBa\n" + Fim, 4, "linha incompleta", "linha 4 (linha incompleta)"},
        // The keys under a section name cut short would land in a section of another name: left out and listed.
        {"seção cortada", Inicio + "DiasBackup=7\n[Sit\nX=1\n" + Fim, 5, "linha incompleta",
         "linha 5 (linha incompleta), linha 6 (chaves fora da leitura)"},
    };
}

void escreverBytes(const QString& arquivo, const QByteArray& bytes)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// StatusBar is left out on purpose of use: the repair test changes it and then calls this again.
void esperarChavesIntactas(const QString& arq)
{
    EXPECT_EQ(LerIni(arq, "Preferences", "LeftTop"), "S");
    EXPECT_EQ(LerIni(arq, "Sites", "Home"), "http://meu.site/?a=1");
    EXPECT_EQ(LerIni(arq, "CurrentParameters", "PREC"), "3,72");
    EXPECT_EQ(LerIni(arq, "CurrentParameters", "N"), "2");
    EXPECT_EQ(LerIni(arq, "Emails", "Carregar"), "1");
    EXPECT_EQ(LerIni(arq, "Emails", "1"), "smtp.x.br;eu@x.br;25;1 - Sim");
}

TEST(IniDanificado, LeTudoApontaALinhaENuncaGravaPorCima)
{
    for (const CasoDanificado& c : CasosDanificados()) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir dir;
        const QString arq = dir.filePath("Medirix.ini");
        escreverBytes(arq, c.texto);
        DocumentoIni ini(arq);
        ASSERT_TRUE(ini.carregar());
        // ASSERT, not EXPECT, as at(0) below needs at least one element.
        ASSERT_GE(ini.defeitos().size(), 1);
        EXPECT_EQ(DescreverDefeitos(ini.defeitos()), c.descricao);
        EXPECT_EQ(ini.defeitos().at(0).linha, c.linha);
        EXPECT_EQ(ini.defeitos().at(0).motivo, c.motivo);
        esperarChavesIntactas(arq);
        // A write would lose what the damaged line held: refused, the file stays as it was.
        EXPECT_FALSE(GravarIni(arq, "Preferences", "StatusBar", "0"));
        EXPECT_FALSE(ApagarSecaoIni(arq, "Emails"));
        // The refusal also holds for a document already loaded, not just for the functions that
        // take a path.
        EXPECT_FALSE(ini.salvar());
        EXPECT_EQ(conteudo(arq), c.texto);
    }
}

TEST(IniDanificado, ReparoGuardaCopiaDatadaEMantemTodasAsChaves)
{
    // A fixed time makes the name of the copy predictable: 15/12/2026 21:05:09 becomes
    // "20261215-210509".
    const QDateTime agora(QDate(2026, 12, 15), QTime(21, 5, 9));
    for (const CasoDanificado& c : CasosDanificados()) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir dir;
        const QString arq = dir.filePath("Medirix.ini");
        escreverBytes(arq, c.texto);
        const LaudoIni laudo = RepararIni(arq, agora);
        ASSERT_GE(laudo.defeitos.size(), 1);
        EXPECT_EQ(DescreverDefeitos(laudo.defeitos), c.descricao);
        EXPECT_EQ(laudo.copia, dir.filePath("Medirix-danificado-20261215-210509.ini"));
        // The copy must hold the damaged bytes exactly, null included, since the original is
        // rewritten.
        EXPECT_EQ(conteudo(laudo.copia), c.texto);
        EXPECT_TRUE(laudo.regravado);
        esperarChavesIntactas(arq);
        EXPECT_FALSE(conteudo(arq).contains('\0'));

        // Writes from now on keep every key.
        EXPECT_TRUE(GravarIni(arq, "Preferences", "StatusBar", "0"));
        esperarChavesIntactas(arq);
        EXPECT_EQ(LerIni(arq, "Preferences", "StatusBar"), "0");

        // A second damage the same second gets a copy of its own.
        escreverBytes(arq, c.texto);
        EXPECT_EQ(RepararIni(arq, agora).copia, dir.filePath("Medirix-danificado-20261215-210509-2.ini"));
    }
}

TEST(IniDanificado, ArquivoInteiroNaoERegravado)
{
    QTemporaryDir dir;
    const QString arq = dir.filePath("Medirix.ini");
    const QByteArray texto = "; comentário\n\n[A]\nk=v\n[B]\n";
    escreverBytes(arq, texto);
    const LaudoIni laudo = RepararIni(arq, QDateTime::currentDateTime());
    EXPECT_TRUE(laudo.defeitos.isEmpty());
    EXPECT_TRUE(laudo.copia.isEmpty());
    EXPECT_EQ(conteudo(arq), texto);
    // The folder listing also catches a copy or temporary file left behind that the report does
    // not mention.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Medirix.ini"});
}

} // namespace
