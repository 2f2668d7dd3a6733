// Restoring: overwrite rules, target paths, dates, selection and the safety of stored names.

#include "AjudaArquivo.h"
#include "CaminhosRestauracao.h"
#include "FormatoArquivo.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Armazenada is the date given to files before backup; Antes and Depois lie on either side of it.
// A DOS time counts seconds in steps of two, so the even 30 seconds survive the round trip and the
// tests can compare dates for exact equality.
const QDateTime Antes(QDate(2019, 1, 1), QTime(8, 0, 0));
const QDateTime Armazenada(QDate(2020, 5, 17), QTime(10, 20, 30));
const QDateTime Depois(QDate(2021, 3, 3), QTime(9, 0, 0));

// Checks the overwrite decision alone, without files: the arguments are the rule, whether the
// target exists, the target's date and the stored date.
TEST(DecidirRestauracao, TabelaDeRegras)
{
    // DOS values hold the year in their highest bits, so comparing them as unsigned numbers orders
    // them like the dates themselves.
    const quint32 antes = formato::DataHoraDos(Antes), igual = formato::DataHoraDos(Armazenada),
                  depois = formato::DataHoraDos(Depois);
    // Columns: target absent, target older, target same date, target newer.
    struct Caso {
        // roUpdate differs from roOverride, and roExistingNewer from roNewer, only in the first
        // column: those two refuse to create a target that is absent.
        TZRestoreOption regra;
        bool ausente, maisVelho, mesmaData, maisNovo;
    } casos[] = {
        {roOverride, true, true, true, true},        {roUpdate, false, true, true, true},
        {roNoOverwrite, true, false, false, false},  {roNewer, true, true, false, false},
        {roExistingNewer, false, true, false, false},
    };
    // The stored date stays fixed at igual and only the target's state moves. For roNewer an older
    // target gives true, while an equal or later one gives false.
    for (const Caso& c : casos) {
        // With no target there is no date to compare, so 0 is passed and the answer has to come
        // from the rule alone.
        EXPECT_EQ(DecidirRestauracao(c.regra, false, 0, igual), c.ausente) << c.regra;
        EXPECT_EQ(DecidirRestauracao(c.regra, true, antes, igual), c.maisVelho) << c.regra;
        EXPECT_EQ(DecidirRestauracao(c.regra, true, igual, igual), c.mesmaData) << c.regra;
        EXPECT_EQ(DecidirRestauracao(c.regra, true, depois, igual), c.maisNovo) << c.regra;
    }
    // Years after 2043 set the sign bit: they must still count as later.
    const quint32 em2050 = formato::DataHoraDos(QDateTime(QDate(2050, 1, 1), QTime(0, 0)));
    // 2050 is year 70 counted from 1980, and 70 << 25 is about 2.35 billion, above the signed
    // 32-bit limit. Compared as signed it would be negative and lose to 2020.
    EXPECT_TRUE(DecidirRestauracao(roNewer, true, igual, em2050));
}

#ifdef Q_OS_WIN
// On Windows a drive name is absolute, so the original mode accepts it and returns it with its
// backslashes turned into slashes.
const char* const UnidadeOriginal = "c:/dados/a.db";
#else
const char* const UnidadeOriginal = ""; // a drive name is a relative path here
#endif

// Maps a stored name to a target path in each mode, and the empty string is the refusal.
// rpOriginal ignores the folder, rpRelative hangs the name below it without drive or leading
// slashes, and rpAbsolute keeps just the last part of the name.
TEST(CaminhoDestino, TabelaDeCaminhos)
{
    // A ".." is refused as a whole path part, not as text: "/dados/a..b/x.." passes. A name ending
    // in a slash is refused since it leaves no file name. With an empty folder rpRelative still
    // needs an absolute name: "/dados/a.db" is kept and "dados/a.db" is refused.
    struct Caso {
        TZRestorePath modo;
        const char* pasta;
        const char* armazenado;
        const char* esperado; // "" = refused
    } casos[] = {
        {rpOriginal, "/r/", "/dados/a.db", "/dados/a.db"},
        {rpOriginal, "", "c:\\dados\\a.db", UnidadeOriginal},
        {rpOriginal, "/r/", "dados/a.db", ""},
        {rpOriginal, "", "../x", ""},
        {rpOriginal, "", "..\\x", ""},
        {rpOriginal, "", "/dados/../x", ""},
        {rpOriginal, "", "/dados/..", ""},
        {rpOriginal, "", "/dados/", ""},
        {rpOriginal, "", "", ""},
        {rpRelative, "", "dados/a.db", ""},
        {rpRelative, "/r/", "c:\\dados\\a.db", "/r/dados/a.db"},
        {rpRelative, "/r/", "C:/Dados/A.DB", "/r/Dados/A.DB"},
        {rpRelative, "/r/", "/home/u/Dados/a.db", "/r/home/u/Dados/a.db"},
        {rpRelative, "/r/", "\\\\servidor\\x\\a.db", "/r/servidor/x/a.db"},
        {rpRelative, "", "/dados/a.db", "/dados/a.db"},
        {rpAbsolute, "/r/", "/dados/sub/Nome.TXT", "/r/Nome.TXT"},
        {rpAbsolute, "/r/", "c:\\dados\\a.db", "/r/a.db"},
        {rpRelative, "/r/", "/dados/../../etc/passwd", ""},
        {rpRelative, "/r/", "c:\\..\\x.txt", ""},
        {rpRelative, "/r/", "..", ""},
        {rpRelative, "/r/", "/", ""},
        {rpRelative, "/r/", "/dados/", ""},
        {rpAbsolute, "/r/", "/dados/..", ""},
        {rpAbsolute, "/r/", "/dados/.", ""},
        {rpAbsolute, "/r/", "/dados/", ""},
        {rpAbsolute, "/r/", "", ""},
        {rpOriginal, "", "   ", ""},
        {rpRelative, "/r/", "/dados/a..b/x..", "/r/dados/a..b/x.."},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(CaminhoDestino(c.modo, QString::fromUtf8(c.pasta), QString::fromUtf8(c.armazenado)),
                  QString::fromUtf8(c.esperado))
            << c.modo << " " << c.armazenado;
    // A NUL cannot sit in the table, whose C strings would end at it. It must be refused because
    // system calls stop there too: "/a", NUL, "b" would write to "/a".
    EXPECT_TRUE(CaminhoDestino(rpRelative, "/r/", QStringLiteral("/a") + QChar(0) + "b").isEmpty());
}

using Restauracao = ArquivoTeste;

// Backs up one file and restores it over a target in each state, under each rule.
TEST_F(Restauracao, RegrasSobreArquivosReais)
{
    // The contents tell who won: "novo" comes from the archive, "alvo" was already in the target
    // folder.
    const QString origem = Criar("d/a.txt", "novo", Armazenada);
    ASSERT_TRUE(componente.BackupFiles({origem}));
    // The order of these states is the index into escreve, so both tables must change together.
    struct Estado {
        const char* nome;
        bool existe;
        QDateTime data;
    } estados[] = {{"ausente", false, {}}, {"velho", true, Antes}, {"igual", true, Armazenada}, {"novo", true, Depois}};
    struct Caso {
        TZRestoreOption regra;
        bool escreve[4];
    } casos[] = {
        {roOverride, {true, true, true, true}},       {roUpdate, {false, true, true, true}},
        {roNoOverwrite, {true, false, false, false}}, {roNewer, {true, true, false, false}},
        {roExistingNewer, {false, true, false, false}},
    };
    // Flattening puts the file directly in the target folder, so each target is simply destino +
    // "a.txt".
    componente.SetRestorePath(rpAbsolute);
    for (const Caso& c : casos) {
        for (int i = 0; i < 4; ++i) {
            // Rule and state both go into the folder name, giving every pair its own folder; a
            // file written by one round cannot become the existing target of another.
            const QString destino = Caminho(QStringLiteral("r%1%2/").arg(c.regra).arg(i));
            if (estados[i].existe)
                Criar(QStringLiteral("r%1%2/a.txt").arg(c.regra).arg(i), "alvo", estados[i].data);
            componente.SetRestoreOption(c.regra);
            // A file held back by its rule is not a failure: the restore still returns true, and
            // only the contents and the count show the difference.
            ASSERT_TRUE(componente.RestoreFiles(destino));
            // When an absent target is also not written, the expected contents are empty, which is
            // what LerTudo must give for the missing file.
            const QByteArray esperado = c.escreve[i] ? "novo" : (estados[i].existe ? "alvo" : "");
            EXPECT_EQ(LerTudo(destino + "a.txt"), esperado) << "regra " << c.regra << " alvo " << estados[i].nome;
            // The component is reused for all the rounds, so this also requires the count to start
            // again from zero at each restore.
            EXPECT_EQ(componente.FilesProcessed(), c.escreve[i] ? 1 : 0);
        }
    }
}

TEST_F(Restauracao, CaminhoRelativoCriaPastasEMantemDataECaixa)
{
    const QString origem = Criar("Dados/Sub/MiXed.TXT", TextoRepetido(50000), Armazenada);
    // An empty file has no data to write, yet it must still be created and given its stored date.
    const QString vazio = Criar("Dados/vazio", QByteArray(), Armazenada);
    // The "/s" after the mask takes in the subfolders; the file in Dados/Sub depends on it.
    ASSERT_TRUE(componente.BackupFiles({Caminho("Dados/* /s")}));
    componente.SetRestorePath(rpRelative);
    ASSERT_TRUE(componente.RestoreFiles(Caminho("r")));
    for (const QString& original : {origem, vazio}) {
        // The whole original path is rebuilt below the target: a source /t/Dados/vazio comes back
        // as r/t/Dados/vazio, with its letter case unchanged.
        const QString alvo = Caminho("r/") + SemRaiz(original);
        EXPECT_EQ(LerTudo(alvo), LerTudo(original)) << alvo.toStdString();
        EXPECT_EQ(QFileInfo(alvo).lastModified(), Armazenada) << alvo.toStdString();
    }
    EXPECT_EQ(componente.FilesProcessed(), 2);
}

// Over an existing tree each file is replaced by a new one, never written through: a hard link to the old file keeps
// the old bytes, the permissions of the replaced file stay, a link in place of a file is replaced, not followed, and
// nothing but the restored files is left in the folder.
TEST_F(Restauracao, SobreArvoreExistenteSubstituiSemEscreverAtravesNemDeixarSobras)
{
    const QString a = Criar("Dados/a.txt", TextoRepetido(70000), Armazenada);
    const QString b = Criar("Dados/Sub/b.bin", BytesAleatorios(5000), Armazenada);
    const QString c = Criar("Dados/Sub/c.txt", TextoRepetido(10), Armazenada);
    ASSERT_TRUE(componente.BackupFiles({Caminho("Dados/* /s")}));
    componente.SetRestorePath(rpRelative);
    ASSERT_TRUE(componente.RestoreFiles(Caminho("r")));
    const QString alvoA = Caminho("r/") + SemRaiz(a), alvoB = Caminho("r/") + SemRaiz(b), alvoC = Caminho("r/") + SemRaiz(c);
    // The tree as someone left it: changed bytes, a narrower mode, a hard link elsewhere, a link in place of a file.
    for (const QString& alvo : {alvoA, alvoB}) {
        // Truncating rewrites the same file in place, so both targets hold "antigo" before the
        // second restore and any byte left over from the first would be noticed.
        QFile f(alvo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("antigo");
    }
    ASSERT_TRUE(QFile::setPermissions(alvoA, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // Both names now share one inode. Writing into alvoB would change this one as well, while
    // putting a new file in its place leaves "antigo" here.
    ASSERT_EQ(::link(QFile::encodeName(alvoB).constData(), QFile::encodeName(Caminho("ligacao-dura")).constData()), 0);
    // The victim and the hard link both lie outside "r", so they do not appear in the listing
    // compared at the end.
    const QString vitima = Criar("fora/vitima.txt", "intocada");
    // QFile::link does not replace an existing file, so the restored one has to go first.
    ASSERT_TRUE(QFile::remove(alvoC));
    ASSERT_TRUE(QFile::link(vitima, alvoC));
    // Hidden and system entries are included so that a leftover temporary file or a dangling link
    // would show. Sorting is needed because the iterator promises no order.
    const auto listar = [&] {
        QStringList nomes;
        QDirIterator it(Caminho("r"), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            nomes << it.next();
        nomes.sort();
        return nomes;
    };
    // Taken after the tree was altered and before the second restore, so the comparison covers
    // only what that restore adds or removes.
    const QStringList antes = listar();

    // The rewritten targets now carry dates later than the stored one; a rule such as roNewer
    // would leave them alone.
    componente.SetRestoreOption(roOverride);
    ASSERT_TRUE(componente.RestoreFiles(Caminho("r"))) << mensagens.join('|').toStdString();
    EXPECT_EQ(componente.Contagem().sobrescritos, 3);
    EXPECT_EQ(LerTudo(alvoA), LerTudo(a));
    EXPECT_EQ(LerTudo(alvoB), LerTudo(b));
    EXPECT_EQ(LerTudo(alvoC), LerTudo(c));
    // Equal contents do not prove the replacement, since reading alvoC would follow a link. The
    // type of the entry and the victim's bytes settle it.
    EXPECT_FALSE(QFileInfo(alvoC).isSymLink());
    EXPECT_EQ(LerTudo(vitima), "intocada");
    EXPECT_EQ(LerTudo(Caminho("ligacao-dura")), "antigo") << "the old file was written through";
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(alvoA).constData(), &st), 0);
    // Only the permission bits are compared; 0600 is the narrower mode set above, which the new
    // file has to take over from the one it replaces.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(QFileInfo(alvoA).lastModified(), Armazenada);
    EXPECT_EQ(listar(), antes);
}

// Sets neither path mode nor rule, so it also pins the starting state: files return to their
// original place, the folder argument is neither used nor created, and a target newer than the
// stored file is overwritten.
TEST_F(Restauracao, CaminhoOriginalDevolveAoLugar)
{
    const QString origem = Criar("d/a.txt", "original", Armazenada);
    ASSERT_TRUE(componente.BackupFiles({origem}));
    GravarTudo(origem, "estragado");
    ASSERT_TRUE(componente.RestoreFiles(Caminho("ignorada")));
    EXPECT_EQ(LerTudo(origem), "original");
    EXPECT_FALSE(QFileInfo::exists(Caminho("ignorada")));
}

TEST_F(Restauracao, NomesMinusculosDeOutroSistemaRestauram)
{
    // The raw writer takes the date as a signed number, so the same 32 bits are passed through a
    // cast.
    const qint32 dos = qint32(formato::DataHoraDos(Armazenada));
    GravarTudo(Arquivo(), EscritorBruto()
                              .Cabecalho("c:\\backup\\backup.qxk", 7, 1)
                              .Arquivo("c:\\dados\\a.db", dos, "a dados")
                              .Fim()
                              .Bytes());
    componente.SetRestorePath(rpRelative);
    ASSERT_TRUE(componente.RestoreFiles(Caminho("r"))) << mensagens.join('|').toStdString();
    EXPECT_EQ(LerTudo(Caminho("r/dados/a.db")), "a dados");
    EXPECT_EQ(QFileInfo(Caminho("r/dados/a.db")).lastModified(), Armazenada);
}

// Both names flatten to r/nome.txt, so the second file meets the first as an existing target and
// replaces it. Listing hidden files too shows that the replacement leaves nothing behind.
TEST_F(Restauracao, DoisArquivosDeMesmoNomeFicaOUltimo)
{
    Criar("x/nome.txt", "primeiro");
    Criar("y/nome.txt", "segundo");
    ASSERT_TRUE(componente.BackupFiles({Caminho("x/nome.txt"), Caminho("y/nome.txt")}));
    componente.SetRestorePath(rpAbsolute);
    ASSERT_TRUE(componente.RestoreFiles(Caminho("r")));
    EXPECT_EQ(LerTudo(Caminho("r/nome.txt")), "segundo");
    EXPECT_EQ(QDir(Caminho("r")).entryList(QDir::Files | QDir::Hidden), QStringList({"nome.txt"}));
}

TEST_F(Restauracao, NomeNoLimiteDoSistemaDeArquivos)
{
    // The name has 254 characters, one under the usual limit of 255 bytes. A temporary file named
    // by adding a suffix to it would not fit.
    const QString nome = QString(250, QLatin1Char('n')) + ".txt";
    const QString origem = Criar("d/" + nome, "longo", Armazenada);
    ASSERT_TRUE(componente.BackupFiles({origem}));
    componente.SetRestorePath(rpAbsolute);
    ASSERT_TRUE(componente.RestoreFiles(Caminho("r"))) << mensagens.join('|').toStdString();
    EXPECT_EQ(LerTudo(Caminho("r/") + nome), "longo");
}

TEST_F(Restauracao, EventoDeDescompressaoEscolheArquivos)
{
    Criar("d/a.txt", "a");
    Criar("d/b.txt", "b");
    ASSERT_TRUE(componente.BackupFiles({Caminho("d/*.txt")}));
    QStringList vistos;
    // The handler runs before the file is written and receives the finished target path. Setting
    // acao to false skips that file only: the restore goes on, returns true and does not count it.
    componente.OnDecompressFile = [&](TbsBackupRestauracao*, const QString& alvo, const QString& original, bool& acao) {
        vistos << original;
        EXPECT_EQ(alvo, Caminho("r/") + QFileInfo(original).fileName());
        acao = original.endsWith("b.txt");
    };
    componente.SetRestorePath(rpAbsolute);
    ASSERT_TRUE(componente.RestoreFiles(Caminho("r")));
    EXPECT_EQ(vistos, QStringList({Caminho("d/a.txt"), Caminho("d/b.txt")}));
    EXPECT_FALSE(QFileInfo::exists(Caminho("r/a.txt")));
    EXPECT_EQ(LerTudo(Caminho("r/b.txt")), "b");
    EXPECT_EQ(componente.FilesProcessed(), 1);
}

TEST_F(Restauracao, NomeQueSaiDaPastaEhRecusado)
{
    // Each mode needs its own bad name, since rpAbsolute would reduce "/x/../../fora.txt" to a
    // harmless "fora.txt"; there the last part itself has to be "..".
    for (TZRestorePath modo : {rpRelative, rpAbsolute}) {
        // The messages are compared as a whole list, so those of the previous mode must be gone.
        mensagens.clear();
        const QByteArray nome = modo == rpRelative ? "/x/../../fora.txt" : "/x/..";
        GravarTudo(Arquivo(), EscritorBruto()
                                  .Cabecalho("a", 3, 2)
                                  .Arquivo("/x/dentro.txt", 0, "ok")
                                  .Arquivo(nome, 0, "mal")
                                  .Fim()
                                  .Bytes());
        componente.SetRestorePath(modo);
        EXPECT_FALSE(componente.RestoreFiles(Caminho("alvo/r")));
        EXPECT_EQ(mensagens, QStringList({"Caminho inválido no arquivo de backup: " + QString::fromUtf8(nome)}));
        // From alvo/r, the name x/../../fora.txt would resolve to alvo/fora.txt; the next check
        // looks one folder further up.
        EXPECT_FALSE(QFileInfo::exists(Caminho("alvo/fora.txt")));
        EXPECT_FALSE(QFileInfo::exists(Caminho("fora.txt")));
    }
}

// One stored name at a time, through the engine, with the current folder inside the temporary one so
// that a name resolved against it would show up there.
TEST_F(Restauracao, NomesArmazenadosEmCadaModoDeCaminho)
{
    // The initializer records the current folder at this declaration, before it is changed. The
    // destructor puts it back even when an ASSERT returns early, so later tests do not run from
    // inside the temporary folder.
    struct PastaAtual {
        QString anterior = QDir::currentPath();
        ~PastaAtual() { QDir::setCurrent(anterior); }
    } pastaAtual;
    // Two levels deep, so that "../a.txt" resolved against the current folder would land in
    // "atual", still within the tree that is searched.
    ASSERT_TRUE(QDir().mkpath(Caminho("atual/sub")));
    ASSERT_TRUE(QDir::setCurrent(Caminho("atual/sub")));
    const QString o = Caminho("o");
    const QString r = Caminho("r/");
    struct Modo {
        TZRestorePath modo;
        // The original mode appears with and without a folder, because the folder must make no
        // difference to it.
        QString pasta;
    } modos[] = {{rpOriginal, QString()}, {rpOriginal, r}, {rpRelative, r}, {rpAbsolute, r}};
    // In the last mode only the final part counts, so "../a.txt" becomes r/a.txt there although
    // the other modes refuse it. A name with nothing usable at its end, such as " " or one ending
    // in "..", is refused in all four.
    struct Caso {
        QString nome;
        QString esperados[4]; // per mode; empty: refused
    } casos[] = {
        {o + "/a.txt", {o + "/a.txt", o + "/a.txt", r + SemRaiz(o) + "/a.txt", r + "a.txt"}},
        {"rel/a.txt", {"", "", r + "rel/a.txt", r + "a.txt"}},
        {"../a.txt", {"", "", "", r + "a.txt"}},
        {"..\\a.txt", {"", "", "", r + "a.txt"}},
        {o + "/../a.txt", {"", "", "", r + "a.txt"}},
        {o + "/sub/..", {"", "", "", ""}},
        {" ", {"", "", "", ""}},
    };
    // Searches the whole temporary tree, not just the expected target, so a file written in the
    // wrong place is found. The archive's own folder is left out.
    const auto escritos = [&] {
        QStringList lista;
        QDirIterator it(pasta.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            if (!f.startsWith(Caminho("arq/")))
                lista << f;
        }
        return lista;
    };
    for (const Caso& c : casos) {
        GravarTudo(Arquivo(),
                   EscritorBruto().Cabecalho("a", 8, 1).Arquivo(c.nome.toUtf8(), 0, "conteudo").Fim().Bytes());
        for (int m = 0; m < 4; ++m) {
            const std::string rotulo = c.nome.toStdString() + " / modo " + std::to_string(m);
            mensagens.clear();
            componente.SetRestorePath(modos[m].modo);
            const bool feito = componente.RestoreFiles(modos[m].pasta);
            const QStringList gravados = escritos();
            if (c.esperados[m].isEmpty()) {
                EXPECT_FALSE(feito) << rotulo;
                // Joining the messages makes this check their number too: a second message would
                // add a "|" and fail.
                EXPECT_EQ(mensagens.join('|').toStdString(), "Caminho inválido no arquivo de backup: " + c.nome.toStdString())
                    << rotulo;
                EXPECT_TRUE(gravados.isEmpty()) << rotulo << " " << gravados.join(' ').toStdString();
            } else {
                EXPECT_TRUE(feito) << rotulo << " " << mensagens.join('|').toStdString();
                // Equality with a single path proves both that the file is in its place and that
                // nothing else was written.
                EXPECT_EQ(gravados.join(' ').toStdString(), c.esperados[m].toStdString()) << rotulo;
                EXPECT_EQ(LerTudo(c.esperados[m]), "conteudo") << rotulo;
            }
            // The next mode must start without files, or it would find those of this one and take
            // them for its own.
            for (const QString& f : gravados)
                QFile::remove(f);
        }
    }
}

TEST_F(Restauracao, FalhaAoCriarDestinoParaComMensagem)
{
    Criar("d/a.txt", "a");
    ASSERT_TRUE(componente.BackupFiles({Caminho("d/a.txt")}));
    // A plain file holds the name of the target folder, so r/a.txt cannot be created; the message
    // names that target path, not the stored name.
    GravarTudo(Caminho("r"), "um arquivo onde deveria haver uma pasta");
    componente.SetRestorePath(rpAbsolute);
    EXPECT_FALSE(componente.RestoreFiles(Caminho("r")));
    EXPECT_EQ(mensagens, QStringList({"Erro ao ler o arquivo " + Caminho("r/a.txt")}));
}

// No archive is created first. The restore returns false before the start event and without a
// message, so a caller has only the return value to go by.
TEST_F(Restauracao, ArquivoInexistenteNaoFazNada)
{
    bool iniciou = false;
    componente.OnStartRestore = [&](TbsBackupRestauracao*, const QString&, const QString&, bool&) { iniciou = true; };
    EXPECT_FALSE(componente.RestoreFiles(Caminho("r")));
    EXPECT_FALSE(iniciou);
    EXPECT_TRUE(mensagens.isEmpty());
}

TEST_F(Restauracao, EventosNaOrdemEProgressoAteCem)
{
    // The size fixes the number of progress calls expected below; another length could fill a
    // different number of chunks.
    Criar("d/a.txt", TextoRepetido(40000));
    ASSERT_TRUE(componente.BackupFiles({Caminho("d/a.txt")}));
    QStringList ordem;
    std::vector<int> percentuais;
    componente.OnStartRestore = [&](TbsBackupRestauracao*, const QString& nome, const QString&, bool&) {
        ordem << "inicio:" + nome;
    };
    componente.OnDecompressFile = [&](TbsBackupRestauracao*, const QString&, const QString&, bool&) {
        ordem << "arquivo";
    };
    componente.OnFileProgress = [&](TbsBackupRestauracao*, const QString&, int p, TZOperation op, bool&) {
        EXPECT_EQ(op, opRestore);
        percentuais.push_back(p);
    };
    componente.OnFinishRestore = [&](TbsBackupRestauracao*, const QString&, const QString&) { ordem << "fim"; };
    componente.SetRestorePath(rpAbsolute);
    ASSERT_TRUE(componente.RestoreFiles(Caminho("r")));
    EXPECT_EQ(ordem, QStringList({"inicio:" + Arquivo(), "arquivo", "fim"}));
    // Has to be an ASSERT: back() on an empty vector would be undefined.
    ASSERT_EQ(percentuais.size(), 4u); // three chunks and the end
    EXPECT_EQ(percentuais.back(), 100);
    // Equal neighbours are allowed; the percentage just may not go backwards.
    EXPECT_TRUE(std::is_sorted(percentuais.begin(), percentuais.end()));
    EXPECT_EQ(componente.Operation(), opNone);
}

TEST_F(Restauracao, InicioRecusadoParaSemFim)
{
    Criar("d/a.txt", "a");
    ASSERT_TRUE(componente.BackupFiles({Caminho("d/a.txt")}));
    bool terminou = false;
    // Refusing at the start cancels the whole restore, which returns false and sends no finish
    // event, unlike a refusal in OnDecompressFile, which skips one file.
    componente.OnStartRestore = [](TbsBackupRestauracao*, const QString&, const QString&, bool& acao) { acao = false; };
    componente.OnFinishRestore = [&](TbsBackupRestauracao*, const QString&, const QString&) { terminou = true; };
    componente.SetRestorePath(rpAbsolute);
    EXPECT_FALSE(componente.RestoreFiles(Caminho("r")));
    EXPECT_FALSE(terminou);
    EXPECT_FALSE(QFileInfo::exists(Caminho("r/a.txt")));
}

} // namespace
