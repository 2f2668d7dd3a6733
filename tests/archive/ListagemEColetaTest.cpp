// Listing an archive, the message table, DOS date-times, settings and the collection of files.

#include "AjudaArquivo.h"
#include "ComoUsuarioComum.h"
#include "ColetaArquivos.h"
#include "FormatoArquivo.h"
#include "MensagensArquivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Listagem = ArquivoTeste;

// These tests cover what surrounds the stored data: reading the list back, the texts of messages,
// packed dates, the component's settings, and the search that turns masks into a list of files.
// Table tests call the small functions directly with fixed values. The others create real files,
// run the component or the collector on them, and compare names in exact order, since that order
// is also the order in the archive. The last tests make reading fail, once by permissions and once
// by a file that shrinks, and check what is left on disk.
TEST_F(Listagem, UmTextoPorArquivoEEventoComTotalAcumulado)
{
    const QDateTime data(QDate(2021, 12, 31), QTime(23, 59, 58));
    const QString a = Criar("d/a.txt", TextoRepetido(1234), data);
    const QString b = Criar("d/sub/b.bin", BytesAleatorios(77), data);
    // A mask followed by a space and /s also takes the subfolders.
    ASSERT_TRUE(componente.BackupFiles({Caminho("d/* /s")}));
    std::vector<std::tuple<QString, QString, QString, qint64, qint64>> eventos;
    componente.OnGetFileEntry = [&](TbsBackupRestauracao*, const QString& f, const QString& d, const QString& h,
                                    qint64 tamanho, qint64 total) { eventos.emplace_back(f, d, h, tamanho, total); };
    QStringList lista;
    EXPECT_EQ(componente.ListEntries(lista), 1234 + 77);
    // Subfolders are searched before the files of the folder itself.
    EXPECT_EQ(lista, QStringList({b + ", 31/12/2021, 23:59:58, 77", a + ", 31/12/2021, 23:59:58, 1234"}));
    ASSERT_EQ(eventos.size(), 2u);
    // The last two figures are the file's size and the running total. They are equal for the first
    // file (77 and 77); the second brings the total to 77 + 1234 = 1311, which is also what
    // ListEntries returns.
    EXPECT_EQ(eventos[0], std::make_tuple(b, QString("31/12/2021"), QString("23:59:58"), qint64(77), qint64(77)));
    EXPECT_EQ(std::get<4>(eventos[1]), 1234 + 77);
    EXPECT_EQ(componente.FileCount(), 2);
}

// Codes are given as plain numbers, so renumbering a message constant would be noticed here.
// Several codes share a text, such as 101, 103 and 104 in Portuguese, and only the number tells
// them apart.
TEST(MensagensArquivo, TabelaNosDoisIdiomas)
{
    struct Caso {
        int codigo;
        const char* argumento;
        const char* portugues;
        const char* ingles;
    } casos[] = {
        {100, "/b/x.qxk", "Erro ao criar o arquivo /b/x.qxk", "Cannot create archive /b/x.qxk"},
        {101, "/b/x.qxk", "Erro ao ler o arquivo /b/x.qxk", "Cannot read archive /b/x.qxk"},
        {102, "FileEntry", "Erro ao criar o arquivo FileEntry", "Cannot create file FileEntry"},
        {103, "FileEntry", "Erro ao ler o arquivo FileEntry", "Cannot read file FileEntry"},
        {104, "/d/a.db", "Erro ao ler o arquivo /d/a.db", "Cannot read file /d/a.db"},
        {105, "", "Erro na compressão", "Compression error"},
        {106, "QX1", "Assinatura QX1 não encontrada.", "Signature QX1 not found."},
        {107, "2", "Coloque o disquete n. 2 e tecle <Enter>", "Please insert disk # 2 and click <OK>"},
        {108, "/../x", "Caminho inválido no arquivo de backup: /../x", "Invalid path in archive: /../x"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(MensagemArquivo(c.codigo, lgPortuguese, QString::fromUtf8(c.argumento)), QString::fromUtf8(c.portugues));
        EXPECT_EQ(MensagemArquivo(c.codigo, lgEnglish, QString::fromUtf8(c.argumento)), QString::fromUtf8(c.ingles));
    }
    // A code outside the table gives an empty text rather than a failure.
    EXPECT_TRUE(MensagemArquivo(99, lgPortuguese).isEmpty());
}

// No archive was created, so listing must fail, and the message shows that the component passes
// its own language on to the table.
TEST_F(Listagem, IdiomaInglesNasMensagensDoComponente)
{
    componente.SetLanguage(lgEnglish);
    QStringList lista;
    componente.ListEntries(lista);
    EXPECT_EQ(mensagens, QStringList({"Cannot read archive " + Arquivo()}));
}

// The upper 16 bits hold year minus 1980, month and day; the lower 16 hold hour, minute and half
// the seconds. The third column is what comes back, which differs from the input where precision
// or range is lost.
TEST(DataHoraDos, IdaEVolta)
{
    struct Caso {
        QDateTime momento;
        quint32 dos;
        QDateTime volta;
    } casos[] = {
        {QDateTime(QDate(1980, 1, 1), QTime(0, 0, 0)), 0x00210000u, QDateTime(QDate(1980, 1, 1), QTime(0, 0, 0))},
        {QDateTime(QDate(2020, 5, 17), QTime(10, 20, 31)), (40u << 25) | (5u << 21) | (17u << 16) | (10u << 11) | (20u << 5) | 15u,
         QDateTime(QDate(2020, 5, 17), QTime(10, 20, 30))},
        {QDateTime(QDate(1975, 6, 1), QTime(12, 0, 0)), 0x00210000u, QDateTime(QDate(1980, 1, 1), QTime(0, 0, 0))},
        {QDateTime(QDate(2107, 12, 31), QTime(23, 59, 58)), 0xFF9FBF7Du, QDateTime(QDate(2107, 12, 31), QTime(23, 59, 58))},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(formato::DataHoraDos(c.momento), c.dos) << c.momento.toString().toStdString();
        EXPECT_EQ(formato::MomentoDos(c.dos), c.volta);
    }
    // Zero has month 0 and day 0, which is no date, so the result is invalid instead of being
    // moved to 1980.
    EXPECT_FALSE(formato::MomentoDos(0).isValid());
    EXPECT_EQ(formato::TextoDataDos(0x00210000u), "01/01/1980");
    EXPECT_EQ(formato::TextoHoraDos(0x00210000u), "00:00:00");
}

TEST(FormatoArquivo, NomesDePartesETrocas)
{
    EXPECT_EQ(formato::NomeParte("/b/backup.qxk", 2), "/b/backup.002");
    // Only the last extension gives way to the three-digit number; earlier dots in the name stay.
    EXPECT_EQ(formato::NomeParte("/b/backup.tar.qxk", 13), "/b/backup.tar.013");
    // The dot in the folder b.d is not an extension, so the number is added to the name.
    EXPECT_EQ(formato::NomeParte("/b.d/backup", 3), "/b.d/backup.003");
    EXPECT_EQ(formato::NomeTrocaDisco(2), "NEXT:DISK002");
    EXPECT_EQ(formato::DiscoDaTroca("NEXT:DISK017"), 17);
    // Three results are possible: the disk number, -1 when the prefix fits but three digits do not
    // follow, and 0 when the name is not a disk change at all, as with the lower-case path below.
    EXPECT_EQ(formato::DiscoDaTroca("NEXT:DISK17"), -1);
    EXPECT_EQ(formato::DiscoDaTroca("/next:disk002"), 0);
    // Stored names may use backslashes and a drive letter, so the file name is cut at either kind
    // of separator.
    EXPECT_EQ(formato::NomeArmazenadoArquivo("c:\\d\\a.db"), "a.db");
    EXPECT_EQ(formato::PastaArmazenada("/d/e/a.db"), "/d/e");
}

TEST(Configuracoes, RegrasDosValores)
{
    TbsBackup c;
    EXPECT_EQ(c.ArchiveName(), "backup.qxk");
    // A path given as the name loses its folders but keeps its upper and lower case. A blank name
    // brings the default back.
    c.SetArchiveName("/outra/pasta/Copia.QXK");
    EXPECT_EQ(c.ArchiveName(), "Copia.QXK");
    c.SetArchiveName("  ");
    EXPECT_EQ(c.ArchiveName(), "backup.qxk");
    c.SetArchivePath("");
    EXPECT_EQ(c.ArchivePath(), QDir::currentPath());
    // Text without any separator is not accepted as a folder; like an empty path, it leads to the
    // current directory.
    c.SetArchivePath("soNome");
    EXPECT_EQ(c.ArchivePath(), QDir::currentPath());
    c.SetArchivePath("/Backups/Medirix");
    EXPECT_EQ(c.ArchivePath(), "/Backups/Medirix");
    EXPECT_EQ(c.FullArchiveName(), "/Backups/Medirix/backup.qxk");
    // The setter accepts a value and ignores it: the version reads 1.0 before and after.
    c.SetVersion("9.9");
    EXPECT_EQ(c.Version(), "1.0");
    EXPECT_EQ(c.RestoreOption(), roOverride);
    EXPECT_EQ(c.RestorePath(), rpOriginal);
    EXPECT_EQ(c.FileEntry(), feCreate);
    EXPECT_EQ(c.Language(), lgPortuguese);
    EXPECT_EQ(c.BackupOption(), boFull);
    EXPECT_TRUE(c.Drive().isEmpty());
    // Before any backup the total is zero, and the ratio must come out as 0 rather than divide by
    // it.
    EXPECT_EQ(c.CompressionRatio(), 0);
}

// "*.*" also matches names without a dot, case is ignored, and "?" needs exactly one character, so
// "a?c" refuses "ac". Brackets are ordinary characters here, unlike in shell patterns, so a file
// really named "[a].txt" can be chosen.
TEST(CoincideCuringa, Tabela)
{
    struct Caso {
        const char* padrao;
        const char* nome;
        bool coincide;
    } casos[] = {
        {"*.*", "Makefile", true}, {"*", ".oculto", true},  {"*.db", "Projeto.DB", true}, {"*.db", "a.dbx", false},
        {"*.xg*", "t.XG0", true},  {"a?c", "abc", true},     {"a?c", "ac", false},         {"[a].txt", "[a].txt", true},
        {"[a].txt", "a.txt", false}, {"x*y*z", "xaaybbz", true}, {"x*y*z", "xaayb", false}, {"", "a", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(CoincideCuringa(QString::fromUtf8(c.padrao), QString::fromUtf8(c.nome)), c.coincide)
            << c.padrao << " " << c.nome;
}

using Coleta = ArquivoTeste;

// At each level the subfolders come first, in name order, and then the folder's own files, so
// b/c/y.txt precedes b/x.txt. Hidden folders are searched too, and the option works in upper case.
TEST_F(Coleta, SubpastasPrimeiroEmOrdemDeNome)
{
    for (const char* f : {"r/z.txt", "r/a.txt", "r/b/x.txt", "r/b/c/y.txt", "r/a2/w.txt", "r/b/nao.doc", "r/.h/o.txt"})
        Criar(f, "x");
    ColetorArquivos coletor(Arquivo(), nullptr);
    coletor.Coletar(Caminho("r/*.txt /S"));
    QStringList relativos;
    for (const QString& c : coletor.Lista())
        relativos << c.mid(pasta.path().size() + 1);
    EXPECT_EQ(relativos, QStringList({"r/.h/o.txt", "r/a2/w.txt", "r/b/c/y.txt", "r/b/x.txt", "r/a.txt", "r/z.txt"}));
}

// The path itself contains "/s", at the start of "/src". Taken for the option, it would bring in
// src/sub/b.txt as well.
TEST_F(Coleta, BarraSNoCaminhoNaoEhOpcao)
{
    Criar("src/a.txt", "a");
    Criar("src/sub/b.txt", "b");
    ColetorArquivos coletor(Arquivo(), nullptr);
    coletor.Coletar(Caminho("src/*.txt"));
    EXPECT_EQ(coletor.Lista(), QStringList({Caminho("src/a.txt")}));
}

TEST_F(Coleta, SoArquivosComunsSemSeguirLigacoesDePasta)
{
    Criar("r/a.txt", "a");
    Criar("r/.oculto", "o");
    // Opening a named pipe for reading waits until someone writes to it, so a pipe taken for a
    // file would hang the backup.
    ASSERT_EQ(mkfifo(Caminho("r/fila").toUtf8().constData(), 0600), 0);
    // This link leads back to its own folder, and following it would search r/volta/volta and so
    // on. A link to a file, created next, is collected like a file.
    ASSERT_TRUE(QFile::link(Caminho("r"), Caminho("r/volta")));
    ASSERT_TRUE(QFile::link(Caminho("r/a.txt"), Caminho("r/ligacao.txt")));
    ColetorArquivos coletor(Arquivo(), nullptr);
    coletor.Coletar(Caminho("r/* /s"));
    EXPECT_EQ(coletor.Lista(), QStringList({Caminho("r/.oculto"), Caminho("r/a.txt"), Caminho("r/ligacao.txt")}));
}

TEST_F(Coleta, EventoDeArquivoEncontradoFiltraEInforma)
{
    Criar("r/PDOXUSRS.NET", "x");
    Criar("r/dados.db", "12345", QDateTime(QDate(2022, 2, 3), QTime(4, 5, 6)));
    QStringList vistos;
    // The last argument is the handler's answer: false drops the file from the list. Each file
    // found is reported, including those then refused. Upper case sorts before lower case, so
    // PDOXUSRS.NET is seen first.
    componente.OnFindFiles = [&](TbsBackup*, const QString& f, const QString& d, const QString& h, qint64 t, bool& acao) {
        vistos << QStringLiteral("%1 %2 %3 %4").arg(QFileInfo(f).fileName(), d, h).arg(t);
        acao = !f.contains("PDOXUSRS.");
    };
    QStringList lista;
    componente.OnStartBackup = [&](TbsBackup*, const QString&, const QString&, bool&, QStringList& l) { lista = l; };
    ASSERT_TRUE(componente.BackupFiles({Caminho("r/*.*")}));
    EXPECT_EQ(vistos, QStringList({"PDOXUSRS.NET 17/05/2020 10:20:30 1", "dados.db 03/02/2022 04:05:06 5"}));
    EXPECT_EQ(lista, QStringList({Caminho("r/dados.db")}));
}

// Runs as an unprivileged user (root reads any file): see ArquivoIlegivelParaOBackupComMensagem.
TEST_F(Coleta, DISABLED_ArquivoIlegivelComoUsuarioComum)
{
    ASSERT_NE(geteuid(), 0u);
    const QString f = Criar("r/secreto.txt", "x");
    ASSERT_EQ(chmod(f.toUtf8().constData(), 0), 0);
    EXPECT_FALSE(componente.BackupFiles({f}));
    EXPECT_EQ(mensagens, QStringList({"Erro ao ler o arquivo " + f}));
    // A backup that fails on its first file must not leave a partial archive behind.
    EXPECT_FALSE(QFileInfo::exists(Arquivo()));
}

// Runs the disabled test under another user and expects exit code 0; the collected output is
// printed if it fails.
TEST(ColetaSemPrivilegio, ArquivoIlegivelParaOBackupComMensagem)
{
    QString saida;
    EXPECT_EQ(RodarComoUsuarioComum("Coleta.DISABLED_ArquivoIlegivelComoUsuarioComum", saida), 0) << saida.toStdString();
}

// The file starts with five full chunks, 81920 bytes, and is cut to 20000 while being read. The
// second chunk then has only 3616 bytes left, and the backup must stop instead of storing a short
// file.
TEST_F(Coleta, ArquivoQueEncolheDuranteOBackupParaComMensagem)
{
    const QString f = Criar("r/encolhe.bin", BytesAleatorios(5 * 16384));
    GravarTudo(Arquivo(), "backup anterior");
    // On one core the file is read a chunk or two ahead of the archive; several cores read whole batches.
    componente.SetNucleos(1);
    int pedacos = 0;
    componente.ProcessarEventos = [&] {
        if (++pedacos == 2) // the entry list, then the first chunk of the file
            QFile::resize(f, 20000);
    };
    EXPECT_FALSE(componente.BackupFiles({f}));
    EXPECT_EQ(mensagens, QStringList({"Erro ao ler o arquivo " + f}));
    EXPECT_EQ(componente.ErrorCode(), msgLerArquivoAtual);
    // A failed backup leaves the earlier archive as it was, so the user still has the last good
    // copy.
    EXPECT_EQ(LerTudo(Arquivo()), "backup anterior");
}

} // namespace
