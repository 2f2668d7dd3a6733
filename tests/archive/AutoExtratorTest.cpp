// Self-extracting programs: program bytes, the archive in stream mode, the 4-byte offset.

#include "AjudaArquivo.h"
#include "ArquivoAnexado.h"
#include "GeradorAutoExtrator.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace {

// Sets up a fake program of 5,004 bytes, the 4-byte ELF mark and 5,000 random bytes, plus two
// source files; 5004 in the tests is therefore where the archive starts.
class AutoExtrator : public ArquivoTeste {
protected:
    void SetUp() override
    {
        ArquivoTeste::SetUp();
        programa = Caminho("TarvokSFX");
        // The literal is split because E would otherwise be read as another hex digit of the
        // escape.
        GravarTudo(programa, QByteArray("\x7f" "ELF") + BytesAleatorios(5000, 7));
        QFile::setPermissions(programa, QFile::permissions(programa) | QFile::ExeOwner);
        a = Criar("d/a.txt", TextoRepetido(30000));
        b = Criar("d/b.bin", BytesAleatorios(1234));
        saida = Caminho("saida/copia.qxk.run");
    }
    QString programa, a, b, saida;
};

TEST_F(AutoExtrator, ProgramaArquivoEDeslocamento)
{
    QDir().mkpath(Caminho("saida"));
    QString erro;
    ASSERT_TRUE(GerarAutoExtrator(componente, programa, saida, {Caminho("d/*.*")}, &erro)) << erro.toStdString();
    const QByteArray bytes = LerTudo(saida);
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + bytes.size() - 4), 5004);
    EXPECT_TRUE(bytes.startsWith(LerTudo(programa)));
    const ArquivoLido lido = LerArquivoBruto(bytes.mid(5004));
    ASSERT_TRUE(lido.valido);
    EXPECT_EQ(lido.nome, saida);
    // fim counts from the archive's first byte, so the program and the 4-byte trailer both come
    // off the file size.
    EXPECT_EQ(lido.fim, bytes.size() - 5004 - 4);
    EXPECT_EQ(lido.quantidade, 2);
    EXPECT_TRUE(QFileInfo(saida).isExecutable());
    EXPECT_TRUE(PareceProgramaAutoExtrator(saida));
    EXPECT_FALSE(PareceProgramaAutoExtrator(a));

    QFile arquivo(saida);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    qint64 deslocamento = -1;
    ASSERT_TRUE(LocalizarArquivoAnexado(arquivo, deslocamento));
    EXPECT_EQ(deslocamento, 5004);
    TbsBackupRestauracao extrator(VarianteLeitor::Extrator);
    QStringList lista;
    // The total is the sum of the original sizes, 31,234, not of the packed ones.
    EXPECT_EQ(extrator.ListEntries(lista, &arquivo), 30000 + 1234);
    ASSERT_EQ(lista.size(), 2);
    EXPECT_TRUE(lista[0].startsWith(a + ", ") && lista[0].endsWith(", 30000"));
    EXPECT_TRUE(lista[1].endsWith(", 1234"));
    extrator.SetRestorePath(rpAbsolute);
    // The second pass restores over the files of the first; it must succeed too, with
    // FilesProcessed at 2 again rather than 4.
    for (int vez = 0; vez < 2; ++vez) {
        ASSERT_TRUE(arquivo.seek(deslocamento));
        ASSERT_TRUE(extrator.RestoreFromStream(Caminho("r"), &arquivo)) << vez;
        EXPECT_EQ(extrator.FilesProcessed(), 2);
        EXPECT_EQ(LerTudo(Caminho("r/a.txt")), TextoRepetido(30000));
        EXPECT_EQ(LerTudo(Caminho("r/b.bin")), BytesAleatorios(1234));
    }
}

TEST_F(AutoExtrator, SaidaNaPastaColetadaNaoSeIncluiNemDeixaSobras)
{
    saida = Caminho("d/pacote.run");
    ASSERT_TRUE(GerarAutoExtrator(componente, programa, saida, {Caminho("d/*")}));
    const QByteArray bytes = LerTudo(saida);
    const ArquivoLido lido = LerArquivoBruto(bytes.mid(5004));
    EXPECT_EQ(lido.quantidade, 2);
    EXPECT_EQ(QDir(Caminho("d")).entryList(QDir::Files | QDir::Hidden), QStringList({"a.txt", "b.bin", "pacote.run"}));
}

// The source file exists, so only the missing program can cause the failure.
TEST_F(AutoExtrator, FaltaDoProgramaNaoDeixaSaida)
{
    QString erro;
    EXPECT_FALSE(GerarAutoExtrator(componente, Caminho("nao-existe"), saida, {a}, &erro));
    EXPECT_EQ(erro, "Programa auto-extrator não encontrado: " + Caminho("nao-existe"));
    EXPECT_FALSE(QFileInfo::exists(saida));
}

TEST_F(AutoExtrator, FalhaNoArquivoNaoDeixaSaidaNemSubstituiAAnterior)
{
    QDir().mkpath(Caminho("saida"));
    GravarTudo(saida, "anterior");
    // Clearing acao makes the backup fail without an error text. erro starts as "x" so that an
    // empty value proves it was cleared, and the old output must survive unchanged.
    componente.OnStartBackup = [](TbsBackup*, const QString&, const QString&, bool& acao, QStringList&) { acao = false; };
    QString erro = "x";
    EXPECT_FALSE(GerarAutoExtrator(componente, programa, saida, {a}, &erro));
    EXPECT_TRUE(erro.isEmpty());
    EXPECT_EQ(LerTudo(saida), "anterior");
    EXPECT_EQ(QDir(Caminho("saida")).entryList(QDir::Files | QDir::Hidden), QStringList({"copia.qxk.run"}));
}

TEST_F(AutoExtrator, ProgramaSemArquivoAnexado)
{
    // A bare program ends in zeros; other endings point nowhere an archive could be.
    const QByteArray corpo = BytesAleatorios(1000, 5);
    // With the 1,000-byte body each file has 1,004 bytes. Read as little-endian numbers the
    // endings are 0, -1, 992, which leaves only 8 bytes before the trailer, and 4096, past the
    // end.
    const QByteArray finais[] = {QByteArray(4, '\0'), QByteArray("\xff\xff\xff\xff", 4),
                                 QByteArray("\xe0\x03\x00\x00", 4), QByteArray("\x00\x10\x00\x00", 4)};
    for (const QByteArray& fim : finais) {
        GravarTudo(programa, corpo + fim);
        QFile arquivo(programa);
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
        qint64 deslocamento = -1;
        EXPECT_FALSE(LocalizarArquivoAnexado(arquivo, deslocamento)) << fim.toHex().toStdString();
        EXPECT_EQ(deslocamento, -1);
    }
    // Three bytes can't even hold the 4-byte trailer.
    QFile curto(Criar("curto", "abc"));
    ASSERT_TRUE(curto.open(QIODevice::ReadOnly));
    qint64 deslocamento = -1;
    EXPECT_FALSE(LocalizarArquivoAnexado(curto, deslocamento));
}

} // namespace
