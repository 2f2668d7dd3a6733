// The bytes the engine writes.

#include "AjudaArquivo.h"
#include "FormatoArquivo.h"

#include <QFile>
#include <QFileInfo>

namespace {

using Formato = ArquivoTeste;

// Files made by Criar are expected to carry this timestamp, which the tests compare in DOS form.
// DOS times keep seconds in steps of two, so the even 30 survives the conversion where an odd
// second would not.
const QDateTime DataPadrao(QDate(2020, 5, 17), QTime(10, 20, 30));

// Backs up two files through one mask and reads the archive back. The list of files is stored as
// an ordinary first entry, so two files give three entries while the header's count stays at 2.
TEST_F(Formato, CabecalhoEListaDeEntradas)
{
    const QString a = Criar("d/a.txt", TextoRepetido(1000));
    const QString b = Criar("d/b.bin", BytesAleatorios(300));
    ASSERT_TRUE(componente.BackupFiles({Caminho("d/*.*")}));
    const ArquivoLido lido = LerGerado();
    ASSERT_TRUE(lido.valido);
    EXPECT_EQ(lido.nome, Arquivo());
    EXPECT_EQ(lido.quantidade, 2);
    ASSERT_EQ(lido.entradas.size(), 3u);
    const qint32 dos = qint32(formato::DataHoraDos(DataPadrao));
    const QByteArray lista = a.toUtf8() + "\t" + QByteArray::number(dos) + "=1000\r\n" + b.toUtf8() + "\t" +
                             QByteArray::number(dos) + "=300\r\n";
    EXPECT_EQ(lido.entradas[0].nome, "FILE:ENTRY");
    EXPECT_EQ(lido.entradas[0].conteudo, lista);
    // The header's total includes the text of the entry list, not just the 1300 bytes of file
    // data.
    EXPECT_EQ(lido.total, 1000 + 300 + lista.size());
    EXPECT_EQ(lido.entradas[1].nome, a);
    EXPECT_EQ(lido.entradas[1].data, dos);
    EXPECT_EQ(lido.entradas[1].conteudo, TextoRepetido(1000));
    EXPECT_EQ(lido.entradas[2].conteudo, BytesAleatorios(300));
    EXPECT_EQ(componente.FilesProcessed(), 2);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
}

// Compares the archive byte for byte with one built by hand. An empty file has no chunks, so the
// end marker of its entry follows the signature at once; the second marker ends the archive. The
// total is 0, but the file still counts as 1.
TEST_F(Formato, ArquivoVazioEhNomeDataAssinaturaEFim)
{
    const QString vazio = Criar("vazio.dat", QByteArray());
    // Leaving out the entry list keeps the bytes predictable, because that entry is stamped with
    // the time of the run.
    componente.SetFileEntry(feNoCreate);
    ASSERT_TRUE(componente.BackupFiles({vazio}));
    const QByteArray bytes = LerTudo(Arquivo());
    const QByteArray nome = Arquivo().toUtf8();
    const QByteArray esperado = EscritorBruto()
                                    .Cabecalho(nome, 0, 1)
                                    .Nome(vazio.toUtf8())
                                    .Inteiro(qint32(formato::DataHoraDos(DataPadrao)))
                                    .Assinatura()
                                    .Fim()
                                    .Fim()
                                    .Bytes();
    EXPECT_EQ(bytes.toHex().toStdString(), esperado.toHex().toStdString());
}

// A file that ends exactly on the 16384-byte chunk limit must not gain an extra empty chunk.
// Positive lengths mark compressed chunks, negative ones raw chunks, and 0 ends the entry, so the
// random case reads back as -16384, 0.
TEST_F(Formato, ArquivoDeExatamenteUmPedaco)
{
    struct Caso {
        QByteArray dados;
        std::vector<qint32> pedacosBrutos; // expected lengths when raw; empty: one compressed chunk
    } casos[] = {
        {TextoRepetido(16384), {}},
        {BytesAleatorios(16384), {-16384, 0}},
    };
    for (const Caso& c : casos) {
        Criar("um.dat", c.dados);
        componente.SetFileEntry(feNoCreate);
        ASSERT_TRUE(componente.BackupFiles({Caminho("um.dat")}));
        const ArquivoLido lido = LerGerado();
        ASSERT_TRUE(lido.valido);
        ASSERT_EQ(lido.entradas.size(), 1u);
        const EntradaLida& e = lido.entradas[0];
        EXPECT_EQ(e.conteudo, c.dados);
        if (c.pedacosBrutos.empty()) {
            ASSERT_EQ(e.pedacos.size(), 2u);
            EXPECT_GT(e.pedacos[0], 0);
            EXPECT_LT(e.pedacos[0], 16384);
        } else {
            EXPECT_EQ(e.pedacos, c.pedacosBrutos);
        }
    }
}

TEST_F(Formato, DadosIncompressiveisFicamBrutos)
{
    Criar("r.bin", BytesAleatorios(40000));
    componente.SetFileEntry(feNoCreate);
    ASSERT_TRUE(componente.BackupFiles({Caminho("r.bin")}));
    const ArquivoLido lido = LerGerado();
    ASSERT_EQ(lido.entradas.size(), 1u);
    // 40000 bytes split into 16384 + 16384 + 7232, so the short last chunk is kept raw as well.
    EXPECT_EQ(lido.entradas[0].pedacos, (std::vector<qint32>{-16384, -16384, -7232, 0}));
    EXPECT_EQ(lido.entradas[0].conteudo, BytesAleatorios(40000));
}

TEST_F(Formato, NivelNenhumGuardaTodoPedacoBruto)
{
    Criar("t.txt", TextoRepetido(20000));
    Criar("p.txt", TextoRepetido(100));
    componente.SetCompressionLevel(clNone);
    ASSERT_TRUE(componente.BackupFiles({Caminho("t.txt"), Caminho("p.txt")}));
    const ArquivoLido lido = LerGerado();
    ASSERT_EQ(lido.entradas.size(), 3u);
    // Covers the list entry too. The last length is the zero end marker, so the loop stops before
    // it; the bound i + 1 also avoids wrapping the unsigned size if there are no lengths.
    for (const EntradaLida& e : lido.entradas)
        for (size_t i = 0; i + 1 < e.pedacos.size(); ++i)
            EXPECT_LT(e.pedacos[i], 0) << e.nome.toStdString();
    // The text would compress well, so the raw chunks come from clNone: 20000 = 16384 + 3616.
    EXPECT_EQ(lido.entradas[1].pedacos, (std::vector<qint32>{-16384, -3616, 0}));
    EXPECT_EQ(lido.entradas[2].conteudo, TextoRepetido(100));
}

TEST_F(Formato, CadaPedacoEhUmFluxoZlibDoNivelEscolhido)
{
    // The zlib header's second byte tells the level class: 01 fastest, 9C default, DA maximum.
    struct Caso {
        TbsCompressionLevel nivel;
        char flg;
    } casos[] = {{clFastest, '\x01'}, {clDefault, '\x9c'}, {clMaximum, '\xda'}};
    Criar("t.txt", TextoRepetido(50000));
    componente.SetFileEntry(feNoCreate);
    for (const Caso& c : casos) {
        componente.SetCompressionLevel(c.nivel);
        ASSERT_TRUE(componente.BackupFiles({Caminho("t.txt")}));
        const QByteArray bytes = LerTudo(Arquivo());
        const ArquivoLido lido = LerArquivoBruto(bytes);
        ASSERT_EQ(lido.entradas.size(), 1u);
        EXPECT_EQ(lido.entradas[0].conteudo, TextoRepetido(50000));
        EXPECT_EQ(lido.entradas[0].pedacos.size(), 5u); // four chunks and the end marker
        // Steps over the 4-byte signature and the 4-byte chunk length to reach the first
        // compressed byte. The explicit size 4 keeps the signature's closing NUL in the pattern.
        // With no entry list, the first signature belongs to t.txt.
        const int inicio = bytes.indexOf(QByteArray("QX1\0", 4)) + 8;
        EXPECT_EQ(bytes.at(inicio), '\x78');
        EXPECT_EQ(bytes.at(inicio + 1), c.flg) << int(c.nivel);
    }
}

// A file that disappears after the masks are expanded is skipped without failing the backup. The
// header still counts it, so that figure stays at 2 while FilesProcessed gives 1: a reader cannot
// take the header count as the number of stored files.
TEST_F(Formato, ArquivoQueSumiuContaMasNaoTemEntrada)
{
    const QString fica = Criar("d/fica.txt", "fica");
    const QString some = Criar("d/some.txt", "some");
    // The event comes after the masks are resolved but before the entry list is written, so a file
    // deleted here is also missing from the list's text.
    componente.OnStartBackup = [&](TbsBackup*, const QString&, const QString&, bool&, QStringList& lista) {
        EXPECT_EQ(lista, QStringList({fica, some}));
        QFile::remove(some);
    };
    ASSERT_TRUE(componente.BackupFiles({Caminho("d/*.txt")}));
    const ArquivoLido lido = LerGerado();
    EXPECT_EQ(lido.quantidade, 2);
    ASSERT_EQ(lido.entradas.size(), 2u);
    EXPECT_EQ(lido.entradas[1].nome, fica);
    EXPECT_FALSE(lido.entradas[0].conteudo.contains("some.txt"));
    EXPECT_EQ(componente.FilesProcessed(), 1);
}

TEST_F(Formato, ArquivoNuncaSeListaNemRepeteArquivo)
{
    componente.SetArchivePath(Caminho("d"));
    Criar("d/a.txt", "a");
    Criar("d/backup.qxk", "antigo");
    ASSERT_TRUE(componente.BackupFiles({Caminho("d/*.*"), Caminho("d/a.txt"), Caminho("d/*.txt")}));
    const ArquivoLido lido = LerGerado();
    EXPECT_EQ(lido.quantidade, 1);
    ASSERT_EQ(lido.entradas.size(), 2u);
    EXPECT_EQ(lido.entradas[1].nome, Caminho("d/a.txt"));
}

// Without an entry list the listing still shows what a restore writes: the stored files themselves.
TEST_F(Formato, SemListaDeEntradasListaOQueEstaGuardadoETudoRestaura)
{
    Criar("d/a.txt", "conteudo a");
    componente.SetFileEntry(feNoCreate);
    ASSERT_TRUE(componente.BackupFiles({Caminho("d/a.txt")}));
    const ArquivoLido lido = LerGerado();
    ASSERT_EQ(lido.entradas.size(), 1u);
    EXPECT_EQ(lido.entradas[0].nome, Caminho("d/a.txt"));
    EXPECT_EQ(lido.total, 10);
    QStringList saida{"resto"};
    // The return value is the sum of the sizes, 10 bytes here, not the number of lines, which is
    // 1.
    EXPECT_EQ(componente.ListEntries(saida), 10);
    ASSERT_EQ(saida.size(), 1);
    EXPECT_TRUE(saida[0].startsWith(Caminho("d/a.txt") + ", ")) << saida[0].toStdString();
    EXPECT_TRUE(saida[0].endsWith(", 10")) << saida[0].toStdString();
    EXPECT_EQ(componente.ErrorCode(), 0);
    componente.SetRestorePath(rpAbsolute);
    ASSERT_TRUE(componente.RestoreFiles(Caminho("r")));
    EXPECT_EQ(LerTudo(Caminho("r/a.txt")), "conteudo a");
}

TEST_F(Formato, ProgressoVaiDeZeroACemETaxaDeCompressao)
{
    Criar("t.txt", TextoRepetido(100000));
    std::vector<int> percentuais;
    QStringList nomes;
    componente.OnFileProgress = [&](TbsBackupRestauracao*, const QString& nome, int p, TZOperation op, bool&) {
        EXPECT_EQ(op, opBackup);
        percentuais.push_back(p);
        nomes << nome;
    };
    ASSERT_TRUE(componente.BackupFiles({Caminho("t.txt")}));
    ASSERT_GE(percentuais.size(), 9u); // start, list chunk, seven chunks, end
    EXPECT_EQ(percentuais.front(), 0);
    EXPECT_TRUE(nomes.front().isEmpty());
    EXPECT_EQ(percentuais.back(), 100);
    EXPECT_TRUE(std::is_sorted(percentuais.begin(), percentuais.end()));
    EXPECT_EQ(nomes.at(2), Caminho("t.txt"));
    const double gravado = double(componente.BytesWritten());
    // The ratio is the share saved, not the share kept: 10000 bytes written out of 100000 would
    // give 90.
    EXPECT_EQ(componente.CompressionRatio(), 100 - qRound(gravado * 100.0 / double(componente.TotalSize())));
    EXPECT_GT(componente.CompressionRatio(), 80);
}

// The second run is asked for b.txt alone, yet its archive holds a.txt and then b.txt, because the
// files of the earlier archive join the request.
TEST_F(Formato, AnexarIncluiOsArquivosDoArquivoAnterior)
{
    const QString a = Criar("d/a.txt", "a");
    const QString b = Criar("d/b.txt", "bb");
    ASSERT_TRUE(componente.BackupFiles({a}));
    componente.SetBackupOption(boAppend);
    ASSERT_TRUE(componente.BackupFiles({b}));
    const ArquivoLido lido = LerGerado();
    ASSERT_EQ(lido.entradas.size(), 3u);
    EXPECT_EQ(lido.entradas[1].nome, a);
    EXPECT_EQ(lido.entradas[2].nome, b);
    // The total counts this backup only, not the figures of the header read for the list.
    EXPECT_EQ(lido.total, 1 + 2 + lido.entradas[0].conteudo.size());
    EXPECT_EQ(componente.BackupOption(), boAppend);
}

// Appending depends on reading the old archive. When that fails, the run stops with one message
// and the file on disk keeps its bytes, so it must not be truncated before it has been read.
TEST_F(Formato, AnexarAUmArquivoIlegivelNaoOApaga)
{
    GravarTudo(Arquivo(), "isto nao e um arquivo de backup");
    componente.SetBackupOption(boAppend);
    EXPECT_FALSE(componente.BackupFiles({Criar("a.txt", "a")}));
    EXPECT_EQ(LerTudo(Arquivo()), "isto nao e um arquivo de backup");
    EXPECT_EQ(mensagens, QStringList({"Erro ao ler o arquivo " + Arquivo()}));
}

// With nothing to append to, the run succeeds as a full backup, and the component's own option
// stays changed afterwards.
TEST_F(Formato, AnexarSemArquivoViraCompleto)
{
    componente.SetBackupOption(boAppend);
    ASSERT_TRUE(componente.BackupFiles({Criar("a.txt", "a")}));
    EXPECT_EQ(componente.BackupOption(), boFull);
}

TEST_F(Formato, PastaInexistenteDaMensagemDeCriacao)
{
    componente.SetArchivePath(Caminho("nao/existe"));
    EXPECT_FALSE(componente.BackupFiles({Criar("a.txt", "a")}));
    EXPECT_EQ(mensagens, QStringList({"Erro ao criar o arquivo " + Caminho("nao/existe/backup.qxk")}));
    EXPECT_EQ(componente.ErrorCode(), msgCriarArquivo);
}

} // namespace
