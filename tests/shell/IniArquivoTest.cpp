// The settings file as the start meets it: links, encodings, NUL bytes, permissions, repeated names. Every case runs
// as the user running the tests and again as an unprivileged user (root writes and reads anything).
#include "ComoUsuarioComum.h"
#include "Global.h"
#include "Ini.h"
#include "PreparacaoProcesso.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Conteudo(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Escrever(const QString& arquivo, const QByteArray& bytes)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << arquivo.toStdString();
    f.write(bytes);
}

mode_t Modo(const QString& arquivo)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(arquivo).constData(), &st) == 0 ? (st.st_mode & 07777) : mode_t(-1);
}

QStringList Copias(const QString& pasta)
{
    return QDir(pasta).entryList({"*-danificado-*"}, QDir::Files | QDir::Hidden | QDir::System);
}

// A start on a link to a file that is no settings file (a copy of /etc/passwd): the file is left byte for byte and
// mode for mode as it was, the start says so and runs on defaults, and no later write touches it.
void LinkParaArquivoQueNaoEConfiguracao(const QString& pasta, const QString& ini)
{
    const QString alvo = pasta + "/passwd";
    const QByteArray passwd = "root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1:daemon:/usr/sbin:/usr/sbin/nologin\n"
                              "nobody:x:65534:65534:nobody:/nonexistent:/usr/sbin/nologin\n";
    Escrever(alvo, passwd);
    ASSERT_TRUE(QFile::setPermissions(alvo, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                | QFileDevice::ReadOther));
    ASSERT_TRUE(QFile::link(alvo, ini));

    const QString aviso = VerificarArquivoConfiguracao();
    EXPECT_TRUE(aviso.contains("não é um arquivo de configuração")) << aviso.toStdString();
    EXPECT_TRUE(aviso.contains("configurações padrão")) << aviso.toStdString();
    CarregarConfiguracao();
    EXPECT_EQ(uGlobal.NomeAlias, "px_Medirix");
    EXPECT_FALSE(GravarConfiguracao());
    EXPECT_FALSE(GravarIni(ini, "CurrentVersion", "ProductVersion", "9"));
    EXPECT_FALSE(GravarIniRestrito(ini, "CurrentVersion", "SupervisorPassword", "segredo"));
    EXPECT_FALSE(ApagarSecaoIni(ini, "HomePages"));
    RestringirArquivoIni(ini);

    EXPECT_EQ(Conteudo(alvo), passwd);
    EXPECT_EQ(Modo(alvo), mode_t(0644));
    EXPECT_TRUE(QFileInfo(ini).isSymLink());
    EXPECT_TRUE(Copias(pasta).isEmpty()) << Copias(pasta).join(' ').toStdString();
}

// A link to a settings file: writes replace the link by a file of their own and leave the link's target alone.
void LinkParaConfiguracaoNaoEscreveNoAlvo(const QString& pasta, const QString& ini)
{
    const QString alvo = pasta + "/compartilhado.ini";
    const QByteArray texto = "[Preferences]\nLeftTop=S\n";
    Escrever(alvo, texto);
    ASSERT_TRUE(QFile::link(alvo, ini));
    EXPECT_TRUE(VerificarArquivoConfiguracao().isEmpty());
    EXPECT_EQ(LerIni(ini, "Preferences", "LeftTop"), "S");
    ASSERT_TRUE(GravarIni(ini, "Preferences", "StatusBar", "0"));
    EXPECT_EQ(Conteudo(alvo), texto);
    EXPECT_FALSE(QFileInfo(ini).isSymLink());
    EXPECT_EQ(LerIni(ini, "Preferences", "LeftTop"), "S");
    EXPECT_EQ(LerIni(ini, "Preferences", "StatusBar"), "0");
}

// 39 keys in five sections, as a settings file written over the years holds them.
QByteArray TrintaENoveChaves(QStringList& chaves)
{
    QByteArray t;
    const char* secoes[] = {"CurrentVersion", "Preferences", "CurrentParameters", "Emails", "SETTINGS"};
    int n = 0;
    for (int s = 0; s < 5; ++s) {
        t += QByteArray("[") + secoes[s] + "]\r\n";
        for (int k = 0; k < (s < 4 ? 8 : 7); ++k, ++n) {
            const QString chave = QStringLiteral("Chave %1").arg(n);
            chaves << QString::fromLatin1(secoes[s]) + "/" + chave;
            t += chave.toUtf8() + "=Valor ção " + QByteArray::number(n) + "=x\r\n";
        }
    }
    return t;
}

// Notepad's "Unicode": UTF-16 with its byte-order mark, little or big endian. Every key reads, a write keeps them
// all and the encoding; UTF-32 and UTF-16 without its mark are named and left alone.
void Utf16(const QString& pasta, const QString& ini)
{
    for (auto [codificacao, marca] : {std::pair{QStringEncoder::Utf16LE, QByteArray("\xFF\xFE")},
                                      std::pair{QStringEncoder::Utf16BE, QByteArray("\xFE\xFF")}}) {
        SCOPED_TRACE(marca.toHex().toStdString());
        QStringList chaves;
        QStringEncoder e(codificacao);
        Escrever(ini, marca + QByteArray(e.encode(QString::fromUtf8(TrintaENoveChaves(chaves)))));
        ASSERT_EQ(chaves.size(), 39);
        EXPECT_TRUE(VerificarArquivoConfiguracao().isEmpty());
        const auto todas = [&] {
            DocumentoIni d(ini);
            EXPECT_TRUE(d.carregar());
            EXPECT_TRUE(d.defeitos().isEmpty()) << DescreverDefeitos(d.defeitos()).toStdString();
            int lidas = 0;
            for (int n = 0; n < chaves.size(); ++n) {
                const QStringList sk = chaves.at(n).split('/');
                lidas += d.ler(sk.at(0), sk.at(1)) == QStringLiteral("Valor ção %1=x").arg(n);
            }
            return lidas;
        };
        EXPECT_EQ(todas(), 39);
        ASSERT_TRUE(GravarIni(ini, "Preferences", "StatusBar", "0"));
        EXPECT_TRUE(Conteudo(ini).startsWith(marca));
        EXPECT_EQ(todas(), 39);
        EXPECT_EQ(LerIni(ini, "Preferences", "StatusBar"), "0");
        QFile::remove(ini);
    }
    const QByteArray utf32 = QByteArray("\xFF\xFE\x00\x00", 4) + QByteArray("[\0\0\0A\0\0\0]\0\0\0", 12);
    QStringEncoder semMarca(QStringEncoder::Utf16LE);
    const QByteArray utf16 = semMarca.encode(QStringLiteral("[Preferences]\r\nLeftTop=S\r\n"));
    for (const auto& [bytes, nome] : {std::pair{utf32, "UTF-32"}, std::pair{utf16, "UTF-16 sem marca"}}) {
        Escrever(ini, bytes);
        const QString aviso = VerificarArquivoConfiguracao();
        EXPECT_TRUE(aviso.contains(nome)) << aviso.toStdString();
        EXPECT_FALSE(GravarIni(ini, "Preferences", "StatusBar", "0"));
        EXPECT_EQ(Conteudo(ini), bytes);
        EXPECT_TRUE(Copias(pasta).isEmpty());
    }
    QFile::remove(ini);
}

// A NUL byte ends its line's text: what follows it up to the line's end reads as nothing, also after the repair.
void ByteNulo(const QString& pasta, const QString& ini)
{
    const QByteArray nulo(1, '\0');
    Escrever(ini, "[Preferences]\nLeftTop=N\nStatusBar=1" + nulo + "LeftTop=S\nDias" + nulo + "Backup=7\n"
                      "[Sites]\nHome=http://a/\n[Pref" + nulo + "erences]\nGroupBar=0\nUtilsBar=0\n"
                      "[CurrentProject]\nProjeto=P1\n");
    DocumentoIni d(ini);
    ASSERT_TRUE(d.carregar());
    EXPECT_EQ(d.ler("Preferences", "LeftTop"), "N");
    EXPECT_EQ(d.ler("Preferences", "StatusBar"), "1");
    EXPECT_EQ(d.ler("Preferences", "Backup", "-"), "-");
    EXPECT_EQ(d.ler("Preferences", "Dias", "-"), "-");
    EXPECT_FALSE(d.secoes().contains("Pref", Qt::CaseInsensitive));
    EXPECT_EQ(d.ler("Sites", "GroupBar", "-"), "-") << "the keys under the damaged name stay where they were";
    EXPECT_EQ(d.ler("Preferences", "GroupBar", "-"), "-");
    EXPECT_EQ(d.ler("CurrentProject", "Projeto"), "P1");
    EXPECT_EQ(DescreverDefeitos(d.defeitos()),
              "linha 3 (byte nulo), linha 4 (byte nulo), linha 7 (byte nulo), linhas 8 a 9 (chaves fora da leitura)");

    const QString aviso = VerificarArquivoConfiguracao();
    EXPECT_TRUE(aviso.contains("linha 7 (byte nulo)")) << aviso.toStdString();
    ASSERT_EQ(Copias(pasta).size(), 1);
    const QByteArray reparado = Conteudo(ini);
    EXPECT_FALSE(reparado.contains('\0'));
    EXPECT_FALSE(reparado.contains("[Pref]"));
    EXPECT_FALSE(reparado.contains("Backup="));
    EXPECT_EQ(LerIni(ini, "Preferences", "LeftTop"), "N");
    EXPECT_EQ(LerIni(ini, "Sites", "Home"), "http://a/");
    QFile::remove(QDir(pasta).filePath(Copias(pasta).first()));
    QFile::remove(ini);
}

// A read-only settings file is read and never rewritten, nor made writable; the start says the changes will not
// be saved. A folder in its place and a file that cannot be read say so too.
void SomenteLeitura(const QString& pasta, const QString& ini)
{
    const QByteArray texto = "[CurrentVersion]\nProductVersion=0.1\n[Preferences]\nLeftTop=S\n[HomePages]\nA=1\n";
    Escrever(ini, texto);
    ASSERT_TRUE(QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    for (int inicio = 0; inicio < 2; ++inicio) {
        const QString aviso = VerificarArquivoConfiguracao();
        EXPECT_TRUE(aviso.contains("somente leitura")) << aviso.toStdString();
        EXPECT_TRUE(aviso.contains("não serão gravadas")) << aviso.toStdString();
        CarregarConfiguracao(); // would drop the obsolete section
        EXPECT_EQ(uGlobal.PosicaoFixa, "S");
        EXPECT_FALSE(GravarConfiguracao());
        EXPECT_FALSE(GravarIni(ini, "Preferences", "LeftTop", "N"));
        EXPECT_FALSE(GravarIniRestrito(ini, "CurrentVersion", "SupervisorPassword", "x"));
        EXPECT_EQ(Conteudo(ini), texto);
        EXPECT_EQ(Modo(ini), mode_t(0444));
    }
    // Damaged and read-only: named, neither copied nor rewritten.
    QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray danificado = texto + "Meia\n";
    Escrever(ini, danificado);
    QFile::setPermissions(ini, QFileDevice::ReadOwner);
    const QString aviso = VerificarArquivoConfiguracao();
    EXPECT_TRUE(aviso.contains("linha 7 (linha incompleta)")) << aviso.toStdString();
    EXPECT_TRUE(aviso.contains("somente leitura e não foi alterado")) << aviso.toStdString();
    EXPECT_EQ(Conteudo(ini), danificado);
    EXPECT_TRUE(Copias(pasta).isEmpty());
    // Holding the password, it is closed to others but stays read-only.
    QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    EXPECT_TRUE(RestringirArquivoIni(ini));
    EXPECT_EQ(Modo(ini), mode_t(0400));
    QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile::remove(ini);

    ASSERT_TRUE(QDir(pasta).mkdir("Medirix.ini"));
    QString aviso2 = VerificarArquivoConfiguracao();
    EXPECT_TRUE(aviso2.contains("é uma pasta")) << aviso2.toStdString();
    CarregarConfiguracao();
    EXPECT_EQ(uGlobal.NomeAlias, "px_Medirix");
    EXPECT_FALSE(GravarConfiguracao());
    EXPECT_TRUE(QFileInfo(ini).isDir());
    QDir(pasta).rmdir("Medirix.ini");

    if (::geteuid() != 0) { // root reads a file whatever its permissions
        Escrever(ini, texto);
        QFile::setPermissions(ini, QFileDevice::WriteOwner);
        aviso2 = VerificarArquivoConfiguracao();
        EXPECT_TRUE(aviso2.contains("não pôde ser lido")) << aviso2.toStdString();
        EXPECT_FALSE(GravarConfiguracao());
        QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        EXPECT_EQ(Conteudo(ini), texto);
        QFile::remove(ini);
    }
}

// The dated copy of a damaged file is its owner's alone, whatever the mode of the file it copies; the rewritten
// file keeps its own mode.
void CopiasDoDono(const QString&, const QString& ini)
{
    const QByteArray texto = "[CurrentVersion]\nSupervisorPassword=abc\nMeia\n";
    Escrever(ini, texto);
    ASSERT_TRUE(QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                              | QFileDevice::ReadOther));
    const LaudoIni laudo = RepararIni(ini, QDateTime(QDate(2026, 12, 15), QTime(8, 0)));
    ASSERT_FALSE(laudo.copia.isEmpty());
    EXPECT_EQ(Modo(laudo.copia), mode_t(0600));
    EXPECT_EQ(Conteudo(laudo.copia), texto);
    EXPECT_TRUE(laudo.regravado);
    EXPECT_EQ(Modo(ini), mode_t(0644));
    EXPECT_EQ(LerIni(ini, "CurrentVersion", "SupervisorPassword"), "abc");
    QFile::remove(laudo.copia);

    // A new file written with the password is its owner's alone from the start.
    QFile::remove(ini);
    ASSERT_TRUE(GravarIniRestrito(ini, "CurrentVersion", "SupervisorPassword", "x"));
    EXPECT_EQ(Modo(ini), mode_t(0600));
    ASSERT_TRUE(GravarIni(ini, "Preferences", "LeftTop", "S"));
    EXPECT_EQ(Modo(ini), mode_t(0600)) << "a rewrite keeps the mode";
    QFile::remove(ini);
}

// A value that is not UTF-8 is Windows-1252, as the older program wrote it, and is written back as the same text.
void Windows1252(const QString& ini)
{
    Escrever(ini, "[Preferences]\nPastaDocumentos=/home/ana/Relat\xf3rios\nFrase=\x93" "a\x94 \x80 5\n"
                  "LeftTop=S\n[Sites]\nHome=http://s\xc3\xadtio/\n");
    EXPECT_TRUE(VerificarArquivoConfiguracao().isEmpty());
    CarregarConfiguracao();
    EXPECT_EQ(uGlobal.PastaDocumentos, QStringLiteral("/home/ana/Relatórios/"));
    EXPECT_EQ(uGlobal.SiteInicial, QStringLiteral("http://sítio/")) << "a UTF-8 line stays UTF-8";
    EXPECT_EQ(LerIni(ini, "Preferences", "Frase"), QStringLiteral("“a” € 5"));
    ASSERT_TRUE(GravarConfiguracao());
    EXPECT_TRUE(Conteudo(ini).contains("PastaDocumentos=/home/ana/Relatórios/"));
    EXPECT_EQ(LerIni(ini, "Preferences", "Frase"), QStringLiteral("“a” € 5"));
    CarregarConfiguracao();
    EXPECT_EQ(uGlobal.PastaDocumentos, QStringLiteral("/home/ana/Relatórios/"));
    QFile::remove(ini);
}

// Repeated keys and sections: the first holds, as Windows reads them, and the start lists the others with the
// damaged lines.
void Repetidas(const QString& pasta, const QString& ini)
{
    Escrever(ini, "[Preferences]\nLeftTop=S\nleftTOP=N\nStatusBar=0\n[Sites]\nHome=http://primeiro/\n"
                  "[PREFERENCES]\nStatusBar=1\nGroupBar=0\n[Sites]\n[CurrentProject]\nProjeto=P1\nProjeto=P2\n");
    DocumentoIni d(ini);
    ASSERT_TRUE(d.carregar());
    EXPECT_EQ(d.ler("Preferences", "LeftTop"), "S");
    EXPECT_EQ(d.ler("Preferences", "StatusBar"), "0");
    EXPECT_EQ(d.ler("Preferences", "GroupBar", "-"), "-");
    EXPECT_EQ(d.ler("CurrentProject", "Projeto"), "P1");
    const QString esperado = "linha 3 (chave repetida), linha 7 (seção repetida), linhas 8 a 9 (chaves fora da "
                             "leitura), linha 10 (seção repetida), linha 13 (chave repetida)";
    EXPECT_EQ(DescreverDefeitos(d.defeitos()), esperado);
    const QString aviso = VerificarArquivoConfiguracao();
    EXPECT_TRUE(aviso.contains(esperado)) << aviso.toStdString();
    ASSERT_EQ(Copias(pasta).size(), 1);
    CarregarConfiguracao();
    EXPECT_EQ(uGlobal.PosicaoFixa, "S");
    EXPECT_EQ(uGlobal.VerBarraMensagens, "0");
    EXPECT_EQ(uGlobal.ProjetoAtual, "P1");
    EXPECT_TRUE(VerificarArquivoConfiguracao().isEmpty());
    QFile::remove(QDir(pasta).filePath(Copias(pasta).first()));
    QFile::remove(ini);
}

// Each case in a program folder of its own.
template <typename Caso>
void EmPastaNova(Caso caso)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    uGlobal = EstadoGlobal{};
    LerVersaoPrograma();
    PrepararPastas(dir.path());
    caso(QDir(dir.path()).absolutePath(), uGlobal.ArquivoIni);
}

void TodosOsCasos()
{
    {
        SCOPED_TRACE("link para arquivo que não é de configuração");
        EmPastaNova(LinkParaArquivoQueNaoEConfiguracao);
    }
    {
        SCOPED_TRACE("link para arquivo de configuração");
        EmPastaNova(LinkParaConfiguracaoNaoEscreveNoAlvo);
    }
    {
        SCOPED_TRACE("UTF-16");
        EmPastaNova(Utf16);
    }
    {
        SCOPED_TRACE("byte nulo");
        EmPastaNova(ByteNulo);
    }
    {
        SCOPED_TRACE("somente leitura");
        EmPastaNova(SomenteLeitura);
    }
    {
        SCOPED_TRACE("cópias do dono");
        EmPastaNova(CopiasDoDono);
    }
    {
        SCOPED_TRACE("Windows-1252");
        EmPastaNova([](const QString&, const QString& ini) { Windows1252(ini); });
    }
    {
        SCOPED_TRACE("repetidas");
        EmPastaNova(Repetidas);
    }
}

TEST(ArquivoConfiguracaoNaAbertura, TodosOsCasos) { TodosOsCasos(); }

TEST(ArquivoConfiguracaoNaAbertura, DISABLED_TodosOsCasosComoUsuarioComum)
{
    ASSERT_NE(::geteuid(), 0u);
    TodosOsCasos();
    // A file of another user that this one may read but not write: read, and the start says it will not be saved.
    const QString alheio = qEnvironmentVariable("MEDIRIX_TESTE_ALHEIO");
    if (!alheio.isEmpty()) {
        uGlobal = EstadoGlobal{};
        LerVersaoPrograma();
        PrepararPastas(QFileInfo(alheio).absolutePath());
        const QByteArray antes = Conteudo(alheio);
        const QString aviso = VerificarArquivoConfiguracao();
        EXPECT_TRUE(aviso.contains("somente leitura")) << aviso.toStdString();
        CarregarConfiguracao();
        EXPECT_EQ(uGlobal.PosicaoFixa, "S");
        EXPECT_FALSE(GravarConfiguracao());
        EXPECT_EQ(Conteudo(alheio), antes);
    }
}

TEST(ArquivoConfiguracaoNaAbertura, TodosOsCasosComoUsuarioComum)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QTemporaryDir dir;
    if (::geteuid() == 0) {
        // root's own settings file, 0644, in a folder the other user may enter but not write.
        Escrever(dir.filePath("Medirix.ini"), "[Preferences]\nLeftTop=S\n");
        QFile::setPermissions(dir.filePath("Medirix.ini"), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                               | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        for (const char* sub : {"Database", "Backup", "Help", "Perfis", "Reports", "Temp", "Work"})
            QDir(dir.path()).mkdir(sub);
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                              | QFileDevice::ReadOther | QFileDevice::ExeOther);
        env.insert("MEDIRIX_TESTE_ALHEIO", dir.filePath("Medirix.ini"));
    }
    QString saida;
    EXPECT_EQ(RodarComoUsuarioComum("ArquivoConfiguracaoNaAbertura.DISABLED_TodosOsCasosComoUsuarioComum", saida, env), 0)
        << saida.toStdString();
}

} // namespace
