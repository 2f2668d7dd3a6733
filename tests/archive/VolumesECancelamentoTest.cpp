// Archives spread over volumes, and runs cancelled in the middle.

#include "AjudaArquivo.h"
#include "GravacaoSegura.h"
#include "MensagensArquivo.h"
#include "FormatoArquivo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <unistd.h>

namespace {

// With this capacity a volume is full after two raw chunks (threshold 20,000 bytes).
constexpr qint64 Capacidade = formato::MargemVolume + 20000;

// Fixture for archives that span several volumes: one incompressible file, a small volume
// capacity, and a record of each disk the component asks for. Tests replace or clear the disk
// handler when they need other behaviour.
class Volumes : public ArquivoTeste {
protected:
    void SetUp() override
    {
        // The base fixture runs first, because the lines below already use its component and file
        // helpers.
        ArquivoTeste::SetUp();
        // 80,920 bytes: four whole chunks of 16,384 and a last one of 15,384. Random bytes do not
        // compress, so chunks are stored raw and the split is predictable: 16,384 is below the
        // threshold of 20,000, 32,768 is past it, which gives two, two and one chunks.
        dados = BytesAleatorios(5 * 16384 - 1000);
        origem = Criar("d/grande.bin", dados);
        componente.SetCapacidadeVolume(Capacidade);
        // The handler only records the request and leaves the action flag as the component set it,
        // so the run goes on.
        componente.OnExpectDisk = [this](TbsBackupRestauracao*, int disco, const QString&, TZOperation op, bool&) {
            discos.push_back({op, disco});
        };
    }
    QString Parte(int n) const { return formato::NomeParte(Arquivo(), n); }

    QByteArray dados;
    QString origem;
    // Requests in the order they came, with the operation, so a backup's requests can be told from
    // a restore's.
    std::vector<std::pair<TZOperation, int>> discos;
};

TEST_F(Volumes, TresVolumesComTrocaDeDisco)
{
    // Without an entry list the first volume holds just the file's part and the switch entry,
    // which the count of two below depends on.
    componente.SetFileEntry(feNoCreate);
    ASSERT_TRUE(componente.BackupFiles({origem}));
    // A backup asks for every disk it writes, the first included; the restore further down asks
    // only from the second on.
    EXPECT_EQ(discos, (std::vector<std::pair<TZOperation, int>>{{opBackup, 1}, {opBackup, 2}, {opBackup, 3}}));
    EXPECT_EQ(Parte(2), Caminho("arq/backup.002"));
    ASSERT_TRUE(QFileInfo::exists(Parte(2)));
    ASSERT_TRUE(QFileInfo::exists(Parte(3)));
    EXPECT_FALSE(QFileInfo::exists(Parte(4)));

    const ArquivoLido primeiro = LerGerado();
    ASSERT_EQ(primeiro.entradas.size(), 2u);
    // A negative size marks a chunk stored raw, and 0 closes the file's part in this volume even
    // though the file continues in the next.
    EXPECT_EQ(primeiro.entradas[0].pedacos, (std::vector<qint32>{-16384, -16384, 0}));
    EXPECT_TRUE(primeiro.entradas[1].trocaDisco);
    EXPECT_EQ(primeiro.entradas[1].nome, "NEXT:DISK002");
    // The end found by the reader is the end of the file, so nothing trails the switch entry.
    EXPECT_EQ(primeiro.fim, QFileInfo(Arquivo()).size());

    const ArquivoLido segundo = LerArquivoBruto(LerTudo(Parte(2)), false);
    ASSERT_EQ(segundo.entradas.size(), 2u);
    EXPECT_EQ(segundo.entradas[0].pedacos, (std::vector<qint32>{-16384, -16384, 0}));
    EXPECT_EQ(segundo.entradas[1].nome, "NEXT:DISK003");

    const ArquivoLido terceiro = LerArquivoBruto(LerTudo(Parte(3)), false);
    ASSERT_TRUE(terceiro.valido);
    ASSERT_EQ(terceiro.entradas.size(), 1u);
    // The last volume gets the rest, 80,920 - 4 * 16,384 = 15,384 bytes, and has no switch entry
    // after it.
    EXPECT_EQ(terceiro.entradas[0].pedacos, (std::vector<qint32>{-(16384 - 1000), 0}));
    EXPECT_EQ(primeiro.entradas[0].conteudo + segundo.entradas[0].conteudo + terceiro.entradas[0].conteudo, dados);
    for (const QString& p : {Arquivo(), Parte(2), Parte(3)})
        EXPECT_LE(QFileInfo(p).size(), Capacidade) << p.toStdString();

    // Drops the three backup requests so that the comparison below sees the restore's alone.
    discos.clear();
    int recomecos = 0;
    componente.OnDecompressFile = [&](TbsBackupRestauracao*, const QString&, const QString&, bool&) { ++recomecos; };
    componente.SetRestorePath(rpAbsolute);
    ASSERT_TRUE(componente.RestoreFiles(Caminho("r"))) << mensagens.join('|').toStdString();
    EXPECT_EQ(LerTudo(Caminho("r/grande.bin")), dados);
    EXPECT_EQ(discos, (std::vector<std::pair<TZOperation, int>>{{opRestore, 2}, {opRestore, 3}}));
    EXPECT_EQ(recomecos, 3); // before the file, and after each continuation
    // A file split over three volumes still counts once, though its decompress event came three
    // times.
    EXPECT_EQ(componente.FilesProcessed(), 1);
}

TEST_F(Volumes, ListaDeEntradasEOutrosArquivosAtravessamVolumes)
{
    const QString pequeno = Criar("d/pequeno.txt", TextoRepetido(5000));
    ASSERT_TRUE(componente.BackupFiles({origem, pequeno}));
    QStringList lista;
    // The total is in original bytes, 80,920 + 5,000 = 85,920, and the split file adds one line to
    // the list, not one per volume.
    EXPECT_EQ(componente.ListEntries(lista), dados.size() + 5000);
    EXPECT_EQ(lista.size(), 2);
    componente.SetRestorePath(rpAbsolute);
    ASSERT_TRUE(componente.RestoreFiles(Caminho("r")));
    EXPECT_EQ(LerTudo(Caminho("r/grande.bin")), dados);
    EXPECT_EQ(LerTudo(Caminho("r/pequeno.txt")), TextoRepetido(5000));
    EXPECT_EQ(componente.FilesProcessed(), 2);
}

TEST_F(Volumes, RestauracaoPedeODiscoAteEleAparecer)
{
    ASSERT_TRUE(componente.BackupFiles({origem}));
    // The second volume is moved away under another name, as if its disk were not in the drive
    // yet.
    ASSERT_TRUE(QFile::rename(Parte(2), Caminho("fora.002")));
    int pedidos = 0;
    componente.OnExpectDisk = [&](TbsBackupRestauracao*, int disco, const QString&, TZOperation, bool&) {
        // Only requests for disk 2 are counted, since the increment is not reached for other
        // disks. The file comes back during the third request, so the component has to look again
        // after each answer and ask anew while the volume is missing.
        if (disco == 2 && ++pedidos == 3)
            QFile::rename(Caminho("fora.002"), Parte(2));
    };
    componente.SetRestorePath(rpAbsolute);
    ASSERT_TRUE(componente.RestoreFiles(Caminho("r")));
    EXPECT_EQ(pedidos, 3);
    EXPECT_EQ(LerTudo(Caminho("r/grande.bin")), dados);
}

TEST_F(Volumes, UsuarioDesisteDoDiscoENadaFicaPelaMetade)
{
    ASSERT_TRUE(componente.BackupFiles({origem}));
    QFile::remove(Parte(3));
    componente.OnExpectDisk = [&](TbsBackupRestauracao*, int disco, const QString&, TZOperation, bool& acao) {
        // Accepts disk 2 and refuses disk 3, so the restore stops when two thirds of the volumes
        // have already been read.
        acao = disco != 3;
    };
    componente.SetRestorePath(rpAbsolute);
    EXPECT_FALSE(componente.RestoreFiles(Caminho("r")));
    // Giving up is the user's choice and not an error, so no message is shown.
    EXPECT_TRUE(mensagens.isEmpty());
    // Hidden files are listed too, so a temporary file with a leading dot would also fail the
    // test.
    EXPECT_TRUE(QDir(Caminho("r")).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(Volumes, SemQuemTragaODiscoARestauracaoTermina)
{
    ASSERT_TRUE(componente.BackupFiles({origem}));
    QFile::remove(Parte(2));
    // With neither handler there is nobody to bring the disk or to refuse it. The restore must
    // then end with a read error instead of asking for ever.
    componente.OnExpectDisk = nullptr;
    componente.OnDisplayMessage = nullptr;
    componente.SetRestorePath(rpAbsolute);
    EXPECT_FALSE(componente.RestoreFiles(Caminho("r")));
    EXPECT_EQ(componente.ErrorCode(), msgLerArquivo);
}

TEST_F(Volumes, SemEventoDeDiscoAMensagemPedeODisquete)
{
    // Without a disk event the request falls back to the message event, one message per volume.
    componente.OnExpectDisk = nullptr;
    componente.SetFileEntry(feNoCreate);
    ASSERT_TRUE(componente.BackupFiles({origem}));
    EXPECT_EQ(mensagens, QStringList({"Coloque o disquete n. 1 e tecle <Enter>", "Coloque o disquete n. 2 e tecle <Enter>",
                                      "Coloque o disquete n. 3 e tecle <Enter>"}));
    mensagens.clear();
    // The second run refuses the first message: the backup fails at once, and the single entry in
    // the list shows that disk 2 was never requested.
    componente.OnDisplayMessage = [&](TbsBackupRestauracao*, const QString& m, TZOperation, bool& acao) {
        mensagens << m;
        acao = false;
    };
    EXPECT_FALSE(componente.BackupFiles({origem}));
    EXPECT_EQ(mensagens, QStringList({"Coloque o disquete n. 1 e tecle <Enter>"}));
}

TEST_F(Volumes, CapacidadeMinusculaAindaTermina)
{
    // 100 bytes is less than one chunk. Each volume must take a chunk all the same, or the backup
    // would open volumes without ever moving forward.
    componente.SetCapacidadeVolume(100);
    componente.SetFileEntry(feNoCreate);
    ASSERT_TRUE(componente.BackupFiles({origem}));
    EXPECT_EQ(componente.Disk(), 5); // one chunk per volume
    componente.SetRestorePath(rpAbsolute);
    ASSERT_TRUE(componente.RestoreFiles(Caminho("r")));
    EXPECT_EQ(LerTudo(Caminho("r/grande.bin")), dados);
}

using Cancelamento = ArquivoTeste;

TEST_F(Cancelamento, BackupCanceladoNoMeioNaoDeixaArquivoNovo)
{
    Criar("d/a.bin", BytesAleatorios(10 * 16384));
    // An older archive already stands at the destination; a cancelled run must leave its content
    // as it was.
    GravarTudo(Arquivo(), "backup anterior");
    int pedacos = 0;
    bool terminou = false;
    // The hook runs while the backup works through the ten chunks. Cancelling inside the fourth
    // call must stop the run before a fifth, which the count checks below.
    componente.ProcessarEventos = [&] {
        if (++pedacos == 4)
            componente.Cancel();
    };
    componente.OnFinishBackup = [&](TbsBackup*, const QString&, const QString&) { terminou = true; };
    EXPECT_FALSE(componente.BackupFiles({Caminho("d/a.bin")}));
    EXPECT_EQ(pedacos, 4);
    // The finish event comes even for a cancelled run, unlike a run refused at its start or first
    // progress event.
    EXPECT_TRUE(terminou);
    EXPECT_TRUE(mensagens.isEmpty());
    EXPECT_EQ(LerTudo(Arquivo()), "backup anterior");
    EXPECT_EQ(QDir(Caminho("arq")).entryList(QDir::Files | QDir::Hidden), QStringList({"backup.qxk"}));
}

// A device with no space left: the message says the disk is full and where, not "Erro ao criar...".
TEST_F(Cancelamento, SemEspacoDizDiscoCheioEOnde)
{
    Criar("d/a.bin", BytesAleatorios(4 * 16384));
    QFile cheio(QStringLiteral("/dev/full"));
    // Unbuffered, so that a failed write reaches the component at once instead of waiting in
    // QFile's own buffer.
    ASSERT_TRUE(cheio.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    EXPECT_FALSE(componente.BackupToStream({Caminho("d/a.bin")}, &cheio));
    EXPECT_EQ(componente.ErrorCode(), int(msgDiscoCheio));
    // The folder named in the message is that of the device the caller passed in, /dev for
    // /dev/full.
    EXPECT_EQ(mensagens, QStringList{MensagemArquivo(msgDiscoCheio, lgPortuguese, QStringLiteral("/dev"))});
    EXPECT_TRUE(mensagens.value(0).startsWith(QStringLiteral("Disco cheio: não há espaço para gravar em /dev.")));
}

// A restore into a folder without room for what the entry list declares stops before writing and says where; one
// whose archive declares nothing (no list) finds the full disk while writing and says so, and where, instead of a read
// error. Nothing half-written stays. A small memory file system is the full disk (mounting one needs root, which CI is).
TEST_F(Cancelamento, RestauracaoSemEspacoDizDiscoCheioEOnde)
{
    // 131,072 random bytes, twice the 65,536 that the small file system holds.
    Criar("d/a.bin", BytesAleatorios(8 * 16384));
    const QString pequeno = Caminho("pequeno");
    QDir().mkpath(pequeno);
    if (QProcess::execute(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=64k", "tmpfs", pequeno}) != 0) {
        // Root is able to mount, so a failure there is a real one; other users skip the test.
        if (geteuid() == 0)
            FAIL() << "mount de um tmpfs falhou como root";
        GTEST_SKIP() << "montar um tmpfs pede root";
    }
    // Each case pairs the entry list setting of the backup with the error that the restore must
    // then report.
    struct Caso {
        TZFileEntry lista;
        CodigoMensagemArquivo erro;
    } casos[] = {{feCreate, msgEspacoInsuficiente}, {feNoCreate, msgDiscoCheio}};
    for (const Caso& c : casos) {
        componente.SetFileEntry(c.lista);
        ASSERT_TRUE(componente.BackupFiles({Caminho("d/a.bin")}));
        mensagens.clear();
        componente.SetRestorePath(rpAbsolute);
        const bool restaurado = componente.RestoreFiles(pequeno);
        // Taken right after the restore, with hidden names included, so temporary files would show
        // up as well.
        const QStringList sobras = QDir(pequeno).entryList(QDir::Files | QDir::Hidden);
        EXPECT_FALSE(restaurado) << c.lista;
        EXPECT_EQ(componente.ErrorCode(), int(c.erro)) << c.lista;
        EXPECT_EQ(mensagens, QStringList{MensagemArquivo(c.erro, lgPortuguese, pequeno)}) << c.lista;
        EXPECT_TRUE(sobras.isEmpty()) << sobras.join(' ').toStdString();
    }
    QProcess::execute(QStringLiteral("umount"), {pequeno});
}

// Unfinished files of this computer's killed runs are removed; those of a running program, of another computer
// sharing the folder, and other files stay.
TEST_F(Cancelamento, SobrasDeExecucoesMortasSaemAsDosVivosFicam)
{
    const QString pasta = Caminho("arq");
    QDir().mkpath(pasta);
    const QString marca = GravacaoSegura::MarcaProcesso();
    // The part of the process mark after the @ names the computer; the dead run's file below needs
    // it to count as local.
    const QString computador = marca.mid(marca.indexOf(QLatin1Char('@')) + 1);
    const QString viva = QStringLiteral(".backup.qxk.%1-abc.tmp").arg(marca);
    const QString outroComputador = QStringLiteral(".backup.qxk.999999999@outrocomputador-x2.tmp");
    // Only the first name qualifies for removal: this computer, with a process number taken to be
    // dead. The others are a living process, another computer, an unrelated name and a mark
    // without a number.
    for (const QString& nome : {QStringLiteral(".backup.qxk.999999999@%1-x1.tmp").arg(computador), viva, outroComputador,
                                QStringLiteral("outro.tmp"), QStringLiteral(".backup.qxk.semnumero.tmp")})
        Criar("arq/" + nome, "parcial");
    EXPECT_EQ(GravacaoSegura::RemoverSobras(pasta), 1);
    QStringList ficaram = QDir(pasta).entryList(QDir::Files | QDir::Hidden);
    // Both lists are sorted because directory order says nothing about the order in which the
    // names were written here.
    ficaram.sort();
    QStringList esperadas{viva, outroComputador, QStringLiteral("outro.tmp"), QStringLiteral(".backup.qxk.semnumero.tmp")};
    esperadas.sort();
    EXPECT_EQ(ficaram, esperadas);
}

TEST_F(Cancelamento, InicioOuPrimeiroProgressoRecusadosNaoTerminam)
{
    Criar("d/a.txt", "a");
    bool terminou = false;
    componente.OnFinishBackup = [&](TbsBackup*, const QString&, const QString&) { terminou = true; };
    componente.OnStartBackup = [](TbsBackup*, const QString&, const QString&, bool& acao, QStringList&) { acao = false; };
    EXPECT_FALSE(componente.BackupFiles({Caminho("d/a.txt")}));
    // The start handler is removed so that the second run gets as far as its first progress event,
    // which then refuses.
    componente.OnStartBackup = nullptr;
    componente.OnFileProgress = [](TbsBackupRestauracao*, const QString&, int, TZOperation, bool& acao) { acao = false; };
    EXPECT_FALSE(componente.BackupFiles({Caminho("d/a.txt")}));
    EXPECT_FALSE(terminou);
    EXPECT_FALSE(QFileInfo::exists(Arquivo()));
}

TEST_F(Cancelamento, RestauracaoCanceladaGuardaSoArquivosInteiros)
{
    Criar("d/a.txt", "inteiro");
    Criar("d/b.bin", BytesAleatorios(6 * 16384));
    ASSERT_TRUE(componente.BackupFiles({Caminho("d/a.txt"), Caminho("d/b.bin")}));
    // An earlier version of b.bin is in place, and the cancelled restore must not replace it with
    // a partial one.
    Criar("r/b.bin", "versao anterior");
    int pedacos = 0;
    // Set after the backup, so only the restore's calls are counted. The fifth falls when a.txt is
    // complete and b.bin is not.
    componente.ProcessarEventos = [&] {
        if (++pedacos == 5)
            componente.Cancel();
    };
    componente.SetRestorePath(rpAbsolute);
    EXPECT_FALSE(componente.RestoreFiles(Caminho("r")));
    EXPECT_EQ(LerTudo(Caminho("r/a.txt")), "inteiro");
    EXPECT_EQ(LerTudo(Caminho("r/b.bin")), "versao anterior");
    EXPECT_EQ(QDir(Caminho("r")).entryList(QDir::Files | QDir::Hidden), QStringList({"a.txt", "b.bin"}));
    // Only a.txt counts as processed; the interrupted file does not.
    EXPECT_EQ(componente.FilesProcessed(), 1);
    EXPECT_TRUE(mensagens.isEmpty());
}

} // namespace
