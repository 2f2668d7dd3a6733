// Chunks deflated on several cores: the archive is byte for byte the one a single core writes,
// to a file, over volumes and into a stream, and a cancelled run stops cleanly.

#include "AjudaArquivo.h"
#include "CompressorParalelo.h"
#include "FormatoArquivo.h"

#include <QBuffer>
#include <QFileInfo>
#include <QtEndian>

#include <sched.h>
#include <thread>

namespace {

class Paralelo : public ArquivoTeste {
protected:
    void SetUp() override
    {
        ArquivoTeste::SetUp();
        // Sizes around chunk and batch ends (a batch is 16 chunks per core), text and random bytes mixed.
        const int tamanhos[] = {0, 1, 16383, 16384, 16385, 32 * 16384, 32 * 16384 + 7, 100 * 16384 + 4321};
        int i = 0;
        for (const int tamanho : tamanhos) {
            QByteArray dados = TextoRepetido(tamanho);
            // Every third chunk incompressible, so stored and deflated chunks alternate.
            for (int p = 2 * 16384; p + 16384 <= tamanho; p += 3 * 16384)
                dados.replace(p, 16384, BytesAleatorios(16384, quint32(p + i)));
            arquivos << Criar(QStringLiteral("d/a%1.bin").arg(i++), dados);
        }
        // A run of small files of one to five chunks, more than a batch holds: they are read ahead in groups
        // that share batches, across the ends of batches.
        for (int k = 0; k < 150; ++k) {
            const int tamanho = (k % 5) * 16384 + 37 * k + 1;
            arquivos << Criar(QStringLiteral("m/m%1.bin").arg(k),
                              k % 3 ? TextoRepetido(tamanho) : BytesAleatorios(tamanho, quint32(k)));
        }
        arquivos << Criar(QStringLiteral("m/ultimo.bin"), TextoRepetido(3 * 16384));
    }

    // The archive written with `nucleos` cores; the entry list's own date (the time of the run) is zeroed.
    QByteArray Gerar(int nucleos, TbsCompressionLevel nivel)
    {
        componente.SetNucleos(nucleos);
        componente.SetCompressionLevel(nivel);
        EXPECT_TRUE(componente.BackupFiles(arquivos)) << mensagens.join('\n').toStdString();
        return SemDataDaLista(LerTudo(Arquivo()));
    }

    static QByteArray SemDataDaLista(QByteArray bytes)
    {
        const qint32 nome = qFromLittleEndian<qint32>(bytes.constData());
        const qint64 data = 4 + nome + 4 + 4 + 4 + int(sizeof "FILE:ENTRY" - 1);
        if (bytes.mid(4 + nome + 12, 10) == "FILE:ENTRY")
            bytes.replace(data, 4, QByteArray(4, '\0'));
        return bytes;
    }

    QStringList arquivos;
};

TEST_F(Paralelo, MesmosBytesEmQualquerNumeroDeNucleos)
{
    for (const TbsCompressionLevel nivel : {clDefault, clFastest, clMaximum, clNone}) {
        const QByteArray umNucleo = Gerar(1, nivel);
        ASSERT_TRUE(LerArquivoBruto(umNucleo).valido);
        for (const int nucleos : {2, 3, 8, 0})
            EXPECT_TRUE(Gerar(nucleos, nivel) == umNucleo) << "nível " << nivel << ", núcleos " << nucleos;
    }
}

// The pool counts the cores the thread may run on (taskset, a cpuset), not the machine's.
TEST(CompressorParalelo, NucleosSaoOsPermitidos)
{
    cpu_set_t todos;
    ASSERT_EQ(sched_getaffinity(0, sizeof todos, &todos), 0);
    std::vector<int> permitidos;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &todos))
            permitidos.push_back(c);
    EXPECT_EQ(CompressorParalelo::NucleosDisponiveis(), int(permitidos.size()));
    // In a thread of its own, so that the test's thread keeps its cores.
    for (const size_t quantos : {size_t(1), std::min<size_t>(2, permitidos.size())}) {
        int vistos = 0, nucleos = 0;
        std::thread([&] {
            cpu_set_t alguns;
            CPU_ZERO(&alguns);
            for (size_t i = 0; i < quantos; ++i)
                CPU_SET(permitidos[i], &alguns);
            if (sched_setaffinity(0, sizeof alguns, &alguns) != 0)
                return;
            vistos = CompressorParalelo::NucleosDisponiveis();
            nucleos = CompressorParalelo(6, 0).Nucleos();
        }).join();
        EXPECT_EQ(vistos, int(quantos));
        EXPECT_EQ(nucleos, int(quantos));
    }
}

TEST_F(Paralelo, ConteudoRestauradoIgualAoOriginal)
{
    componente.SetNucleos(4);
    ASSERT_TRUE(componente.BackupFiles(arquivos));
    const ArquivoLido lido = LerGerado();
    ASSERT_TRUE(lido.valido);
    ASSERT_EQ(lido.entradas.size(), size_t(arquivos.size()) + 1);
    for (int i = 0; i < arquivos.size(); ++i)
        EXPECT_EQ(lido.entradas[size_t(i) + 1].conteudo, LerTudo(arquivos.at(i))) << arquivos.at(i).toStdString();
    EXPECT_EQ(componente.FilesProcessed(), arquivos.size());
}

TEST_F(Paralelo, VolumesIguaisAosDeUmNucleo)
{
    componente.SetCapacidadeVolume(formato::MargemVolume + 300000);
    componente.SetFileEntry(feNoCreate);
    const QByteArray umNucleo = Gerar(1, clDefault);
    QList<QByteArray> partes;
    for (int n = 2; QFileInfo::exists(formato::NomeParte(Arquivo(), n)); ++n)
        partes << LerTudo(formato::NomeParte(Arquivo(), n));
    ASSERT_GE(partes.size(), 2);
    EXPECT_TRUE(Gerar(3, clDefault) == umNucleo);
    for (int n = 2; n < partes.size() + 2; ++n)
        EXPECT_TRUE(LerTudo(formato::NomeParte(Arquivo(), n)) == partes.at(n - 2)) << "volume " << n;
}

TEST_F(Paralelo, FluxoIgualAoDeUmNucleo)
{
    QByteArray bytes[2];
    for (const int i : {0, 1}) {
        QBuffer buffer(&bytes[i]);
        buffer.open(QIODevice::WriteOnly);
        componente.SetFileEntry(feNoCreate);
        componente.SetNucleos(i == 0 ? 1 : 4);
        ASSERT_TRUE(componente.BackupToStream(arquivos, &buffer));
    }
    EXPECT_TRUE(bytes[0] == bytes[1]);
}

TEST_F(Paralelo, CancelarNoMeioNaoDeixaArquivo)
{
    componente.SetNucleos(4);
    int eventos = 0;
    componente.OnFileProgress = [&](TbsBackupRestauracao* c, const QString&, int, TZOperation, bool&) {
        if (++eventos == 40)
            c->Cancel();
    };
    EXPECT_FALSE(componente.BackupFiles(arquivos));
    EXPECT_FALSE(QFileInfo::exists(Arquivo()));
    // The component runs again after the cancelled run.
    componente.OnFileProgress = nullptr;
    EXPECT_TRUE(componente.BackupFiles(arquivos));
    EXPECT_TRUE(LerGerado().valido);
}

} // namespace
