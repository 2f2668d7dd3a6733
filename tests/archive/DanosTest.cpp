// Damaged and crafted archives: every failure ends with its message, nothing crashes or hangs,
// and nothing is written outside the chosen folder.

#include "AjudaArquivo.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

// Damaged or hand-made archive bytes go through the reader, and the tests check the result, the
// message shown and the files left on disk. Restaurar works from memory with its own reader and
// collects its own messages, apart from the fixture's `mensagens`. Tests that need a real file
// (volumes, listing, appending) first write it at Arquivo() and then use the inherited
// `componente`. Valido supplies a genuine archive to cut up, and Escritos reports what a restore
// left behind, so a test that counts files must keep its sources under "d/" and its archives under
// "arq/".
class Danos : public ArquivoTeste {
protected:
    // Restores the bytes from a stream into "r" and returns the messages shown.
    QStringList Restaurar(const QByteArray& bytes, bool* resultado = nullptr,
                          VarianteLeitor variante = VarianteLeitor::Estacao)
    {
        // A new reader for each call, so an error or message from one damaged archive cannot show
        // up in the result of the next.
        TbsBackupRestauracao leitor(variante);
        QStringList vistas;
        leitor.OnDisplayMessage = [&](TbsBackupRestauracao*, const QString& m, TZOperation, bool&) { vistas << m; };
        // This mode drops the stored folders: "/x/antigo.txt" lands at "r/antigo.txt", which is
        // why the tests look for bare file names under "r".
        leitor.SetRestorePath(rpAbsolute);
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        const bool ok = leitor.RestoreFromStream(Caminho("r"), &buffer);
        if (resultado)
            *resultado = ok;
        return vistas;
    }

    // The 20,000 bytes of a.txt exceed the 16,384 a chunk may hold, so its body spans more than
    // one chunk; b.bin does not compress, so its body stays close to 3,000 bytes. Tests rely on
    // a.txt being stored before b.bin.
    QByteArray Valido()
    {
        Criar("d/a.txt", TextoRepetido(20000));
        Criar("d/b.bin", BytesAleatorios(3000));
        componente.BackupFiles({Caminho("d/*.*")});
        return LerTudo(Arquivo());
    }

    // Every file under the temporary folder but the sources and the archive.
    QStringList Escritos() const
    {
        // Hidden files are included so that a leftover working file would be seen too. The
        // iterator promises no order, which does not matter while callers expect at most one file.
        QStringList r;
        QDirIterator it(pasta.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            // The trailing slashes matter: without them a stray file whose name merely begins with
            // "d" or "arq" would be skipped as well.
            if (!f.startsWith(Caminho("d/")) && !f.startsWith(Caminho("arq/")))
                r << f.mid(pasta.path().size() + 1);
        }
        return r;
    }
};

TEST_F(Danos, CadaTruncamentoTerminaComErroDeLeitura)
{
    const QByteArray bytes = Valido();
    // Cuts at every byte up to 200, where the header and the first lengths lie, then at every 97th
    // (200, 297, 394...) to keep the run short. The full size is excluded, since that archive is
    // intact.
    for (int n = 0; n < bytes.size(); n += (n < 200 ? 1 : 97)) {
        bool ok = true;
        const QStringList vistas = Restaurar(bytes.left(n), &ok);
        EXPECT_FALSE(ok) << n;
        // ASSERT rather than EXPECT, because the next line indexes the first message.
        ASSERT_EQ(vistas.size(), 1) << n;
        EXPECT_TRUE(vistas[0].startsWith("Erro ao ler o arquivo")) << n << vistas[0].toStdString();
    }
    bool ok = false;
    // The control case: the same bytes uncut restore without a message, so the failures above come
    // from the cuts. It also writes over whatever the earlier rounds left in "r".
    EXPECT_TRUE(Restaurar(bytes, &ok).isEmpty());
    EXPECT_TRUE(ok);
}

TEST_F(Danos, TruncadoNoSegundoArquivoGuardaSoOPrimeiro)
{
    const QByteArray bytes = Valido();
    // The entry list comes before the bodies and names the file too, so the search runs from the
    // end to find the name in front of the stored body.
    const int inicioB = bytes.lastIndexOf(Caminho("d/b.bin").toUtf8());
    ASSERT_GT(inicioB, 0);
    bool ok = true;
    // Forty bytes past the start of the name is at most slightly into the entry, far short of the
    // roughly 3,000 bytes its body needs.
    Restaurar(bytes.left(inicioB + 40), &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(LerTudo(Caminho("r/a.txt")), TextoRepetido(20000));
    // A file completed before the damage stays, while the interrupted one leaves nothing, not even
    // a partial file under another name.
    EXPECT_EQ(Escritos(), QStringList({"r/a.txt"}));
}

TEST_F(Danos, MensagensDeCadaDano)
{
    // The explicit length matches the chunk length of 6 written in the "zlib estragado" case, so
    // the chunk is read whole and the failure comes from decompression, not from missing bytes.
    const QByteArray zlibRuim = QByteArray("\x78\x9c\xff\xff\xff\xff", 6);
    // The limits are tested one step beyond: a chunk length of 16385 is refused as a read error,
    // while 16385 equal bytes compress to a short, acceptable chunk that is refused once it
    // expands past 16,384. 0x80000000 is the lowest 32-bit value, a raw length whose sign cannot
    // be flipped in 32 bits. A stream has no further volume to open, so a disk change there is an
    // error even when well formed.
    struct Caso {
        const char* nome;
        QByteArray bytes;
        const char* mensagem;
    } casos[] = {
        {"cabeçalho enorme", EscritorBruto().Inteiro(0x7fffffff).Bytes(), "Erro ao ler o arquivo FileEntry"},
        {"cabeçalho negativo", EscritorBruto().Inteiro(-5).Bytes(), "Erro ao ler o arquivo FileEntry"},
        {"assinatura", EscritorBruto().Cabecalho("a", 1, 1).Nome("/x/a").Inteiro(0).Texto("ZIP").Texto(QByteArray(1, 0)).Bytes(),
         "Assinatura QX1 não encontrada."},
        {"pedaço grande demais",
         EscritorBruto().Cabecalho("a", 1, 1).Nome("/x/a").Inteiro(0).Assinatura().Inteiro(16385).Bytes(),
         "Erro ao ler o arquivo "},
        {"pedaço bruto grande demais",
         EscritorBruto().Cabecalho("a", 1, 1).Nome("/x/a").Inteiro(0).Assinatura().Inteiro(qint32(0x80000000)).Bytes(),
         "Erro ao ler o arquivo "},
        {"zlib estragado",
         EscritorBruto().Cabecalho("a", 1, 1).Nome("/x/a").Inteiro(0).Assinatura().Inteiro(6).Texto(zlibRuim).Fim().Fim().Bytes(),
         "Erro na compressão"},
        {"pedaço que passa de 16384",
         EscritorBruto().Cabecalho("a", 1, 1).Nome("/x/a").Inteiro(0).Assinatura().PedacoComprimido(QByteArray(16385, 'x')).Fim().Fim().Bytes(),
         "Erro na compressão"},
        {"nome enorme", EscritorBruto().Cabecalho("a", 1, 1).Inteiro(1 << 30).Bytes(), "Erro ao ler o arquivo "},
        {"troca de disco num fluxo",
         EscritorBruto().Cabecalho("a", 1, 1).Arquivo("/x/a", 0, "a").Nome("NEXT:DISK002").Assinatura().Fim().Fim().Bytes(),
         "Erro ao ler o arquivo "},
        {"troca de disco malformada", EscritorBruto().Cabecalho("a", 1, 1).Nome("NEXT:DISKxy").Bytes(),
         "Erro ao ler o arquivo "},
    };
    for (const Caso& c : casos) {
        bool ok = true;
        const QStringList vistas = Restaurar(c.bytes, &ok);
        EXPECT_FALSE(ok) << c.nome;
        ASSERT_EQ(vistas.size(), 1) << c.nome;
        // Compared by prefix, since some messages continue with a name that the table leaves out.
        EXPECT_TRUE(vistas[0].startsWith(QString::fromUtf8(c.mensagem))) << c.nome << ": " << vistas[0].toStdString();
    }
    // Checked once after the loop because all cases share the folder. It covers the disk change
    // case too: "/x/a" had a whole block, but the change marks it as continued, so it is not kept.
    EXPECT_TRUE(Escritos().isEmpty()) << Escritos().join(' ').toStdString();
}

TEST_F(Danos, VarianteDoExtratorAceitaFormatosAntigos)
{
    // Differs from the current format in two ways, the list entry's name "FILE:LIST" and the
    // signature "EC2" on each block.
    const QByteArray antigo = EscritorBruto()
                                  .Cabecalho("a", 5, 1)
                                  .Nome("FILE:LIST")
                                  .Inteiro(0)
                                  .Assinatura("EC2")
                                  .PedacoBruto("/x/antigo.txt\t0=5\r\n")
                                  .Fim()
                                  .Nome("/x/antigo.txt")
                                  .Inteiro(0)
                                  .Assinatura("EC2")
                                  .PedacoComprimido("velho")
                                  .Fim()
                                  .Fim()
                                  .Bytes();
    bool ok = false;
    EXPECT_TRUE(Restaurar(antigo, &ok, VarianteLeitor::Extrator).isEmpty());
    EXPECT_TRUE(ok);
    EXPECT_EQ(LerTudo(Caminho("r/antigo.txt")), "velho");
    EXPECT_EQ(Escritos(), QStringList({"r/antigo.txt"}));

    TbsBackupRestauracao extrator(VarianteLeitor::Extrator);
    QBuffer buffer;
    buffer.setData(antigo);
    buffer.open(QIODevice::ReadOnly);
    QStringList lista;
    // The total is the sum of the listed sizes, here the 5 of "0=5", which must agree with the 5
    // bytes of "velho".
    EXPECT_EQ(extrator.ListEntries(lista, &buffer), 5);
    EXPECT_EQ(lista.size(), 1);

    // The default variant refuses the same bytes at the first signature. Only the message is
    // compared, since "r/antigo.txt" is still there from the extractor's restore.
    EXPECT_EQ(Restaurar(antigo, &ok), QStringList({"Assinatura QX1 não encontrada."}));
}

TEST_F(Danos, TrocaDeDiscoQueNaoAvancaNaoRepeteParaSempre)
{
    // The second volume announces itself again.
    GravarTudo(Arquivo(), EscritorBruto().Cabecalho("a", 1, 1).Nome("/x/a").Inteiro(0).Assinatura().PedacoBruto("a").Fim()
                              .Nome("NEXT:DISK002").Bytes());
    // A following volume has no header: it opens with the signature and carries on the block. Its
    // name takes the volume number as extension, backup.qxk giving backup.002.
    GravarTudo(Caminho("arq/backup.002"), EscritorBruto().Assinatura().PedacoBruto("b").Fim().Nome("NEXT:DISK002").Bytes());
    componente.SetRestorePath(rpAbsolute);
    // Restored from the file, not through Restaurar, because changing volumes needs the
    // neighbouring files on disk.
    EXPECT_FALSE(componente.RestoreFiles(Caminho("r")));
    ASSERT_FALSE(mensagens.isEmpty());
    EXPECT_EQ(mensagens.last(), "Erro ao ler o arquivo " + Caminho("arq/backup.002"));
    EXPECT_TRUE(Escritos().isEmpty());
}

TEST_F(Danos, ListagemDeArquivoDanificado)
{
    struct Caso {
        const char* nome;
        QByteArray bytes;
        const char* mensagem;
    } casos[] = {
        {"vazio", QByteArray(), "Erro ao ler o arquivo FileEntry"},
        {"lista truncada", EscritorBruto().Cabecalho("a", 1, 1).Nome("FILE:ENTRY").Inteiro(0).Assinatura().Inteiro(50).Bytes(),
         "Erro ao ler o arquivo FileEntry"},
        {"assinatura da lista", EscritorBruto().Cabecalho("a", 1, 1).Nome("FILE:ENTRY").Inteiro(0).Texto("XXXX").Bytes(),
         "Assinatura QX1 não encontrada."},
    };
    for (const Caso& c : casos) {
        GravarTudo(Arquivo(), c.bytes);
        mensagens.clear();
        // The old item shows that a failed listing empties the caller's list instead of leaving
        // stale names in it.
        QStringList lista{"velho"};
        EXPECT_EQ(componente.ListEntries(lista), 0) << c.nome;
        EXPECT_TRUE(lista.isEmpty()) << c.nome;
        EXPECT_EQ(mensagens, QStringList({QString::fromUtf8(c.mensagem)})) << c.nome;
        EXPECT_NE(componente.ErrorCode(), 0) << c.nome;
    }
    QFile::remove(Arquivo());
    mensagens.clear();
    QStringList lista;
    EXPECT_EQ(componente.ListEntries(lista), 0);
    // A file that cannot be opened is reported by its path, while damage inside the list is
    // reported as "FileEntry".
    EXPECT_EQ(mensagens, QStringList({"Erro ao ler o arquivo " + Arquivo()}));
}

TEST_F(Danos, LinhasEstranhasDaListaNaoDerrubam)
{
    // The last tab ends the name, so "/a\tb" keeps its inner tab. The line without a tab and the
    // blank one are skipped, an unreadable size counts as 0, a date too big for 32 bits does no
    // harm, and the last line needs no line break. That leaves four names, matching the header's
    // count of 4.
    const QByteArray texto = "sem tab\r\n/a\tb\tc=1\r\n/x=y\t123=abc\r\n\r\n/d\t=\r\n/e\t99999999999=5";
    // Each stored body has the size its line yields (1, 0, 0 and 5 bytes), otherwise the listing
    // would stop on the mismatch rather than test the parsing.
    GravarTudo(Arquivo(), EscritorBruto().Cabecalho("a", 1, 4).Nome("FILE:ENTRY").Inteiro(0).Assinatura()
                              .PedacoBruto(texto).Fim()
                              .Arquivo("/a\tb", 0, "c").Arquivo("/x=y", 123, "").Arquivo("/d", 0, "")
                              .Arquivo("/e", 0, "12345").Fim().Bytes());
    QStringList lista;
    EXPECT_EQ(componente.ListEntries(lista), 1 + 0 + 0 + 5);
    ASSERT_EQ(lista.size(), 4);
    EXPECT_TRUE(lista[0].startsWith("/a\tb, ")) << lista[0].toStdString();
    EXPECT_EQ(lista[1], "/x=y, , , 0"); // 123 is no valid DOS date-time
    EXPECT_TRUE(mensagens.isEmpty());
}

// Every reader of the entry list (listing a file, listing a stream as the self-extractor does, appending)
// takes as damage a list longer than the header's file count, or than the rest of the archive has room
// entries for (17 bytes each at least), or a line no stored name could make.
TEST_F(Danos, ListaMaiorQueAContagemOuComLinhaEnormeEhDano)
{
    // Five lines, but the one without a tab and the blank one do not count: it fits a header count
    // of 3 and is one too many for 2.
    const QByteArray tres = "/x/a\t0=1\r\n/x/b\t0=2\r\nsem tab\r\n\r\n/x/c\t0=3\r\n";
    const QByteArray longo = QByteArray(32768, 'n');
    // The 100 repeated lines stay under their count of 1000, so only the room check can refuse
    // them: they would need 1,700 bytes and a single tiny entry follows. On name length, 32,769
    // bytes pass and 65,537 do not.
    struct Caso {
        const char* nome;
        qint32 quantidade;
        QByteArray texto;
        int entradas; // listed (the one stored file, when the list names it); -1: damaged
        int linhas = 0; // the list's lines, which an append keeps
    } casos[] = {
        {"uma linha por arquivo", 3, tres, 1, 3},
        {"arquivos que sumiram não têm linha", 5, tres, 1, 3},
        {"nome no limite", 2, "/" + longo + "\t0=1\r\n/x/a\t0=1\r\n", 1, 2},
        {"uma linha a mais", 2, tres, -1},
        {"contagem zero", 0, "/x/a\t0=1\r\n", -1},
        {"contagem negativa", -1, "/x/a\t0=1\r\n", -1},
        {"mais linhas que entradas cabem no resto", 1000, QByteArray("/x/a\t0=1\r\n").repeated(100), -1},
        {"linha sem fim maior que um nome", 5, longo + longo, -1},
        {"linha enorme depois de uma boa", 5, "/x/a\t0=1\r\n/" + longo + longo + "\t0=1\r\n", -1},
    };
    enum Leitor { ListaDoArquivo, ListaDoFluxo, Anexar };
    for (const Caso& c : casos) {
        // Raw chunks of 7,000 bytes, so that lines cross chunk boundaries.
        EscritorBruto escritor;
        escritor.Cabecalho("a", 0, c.quantidade).Nome("FILE:ENTRY").Inteiro(0).Assinatura();
        for (qsizetype i = 0; i < c.texto.size(); i += 7000)
            escritor.PedacoBruto(c.texto.mid(i, 7000));
        // The one stored file matches the "/x/a" line of size 1, so accepted cases list one entry
        // however many lines they have.
        const QByteArray bytes = escritor.Fim().Arquivo("/x/a", 0, "a").Fim().Bytes();
        for (Leitor leitor : {ListaDoArquivo, ListaDoFluxo, Anexar}) {
            const std::string rotulo = std::string(c.nome) + " / leitor " + std::to_string(leitor);
            GravarTudo(Arquivo(), bytes);
            mensagens.clear();
            if (leitor == Anexar) {
                componente.SetBackupOption(boAppend);
                const bool feito = componente.BackupFiles({Criar("novo.txt", "novo")});
                // The component is shared by all rounds, so the option is put back before the next
                // one.
                componente.SetBackupOption(boFull);
                if (c.entradas < 0) {
                    EXPECT_FALSE(feito) << rotulo;
                    EXPECT_EQ(mensagens, QStringList({"Erro ao ler o arquivo " + Arquivo()})) << rotulo;
                    // A refused append must leave the existing archive byte for byte as it was.
                    EXPECT_EQ(LerTudo(Arquivo()), bytes) << rotulo;
                } else {
                    EXPECT_TRUE(feito) << rotulo << mensagens.join('|').toStdString();
                    // The new count comes from the lines kept, not from the old header: with a
                    // header of 5 and three lines it is 4, not 6.
                    EXPECT_EQ(componente.FileCount(), c.linhas + 1) << rotulo;
                }
                continue;
            }
            QStringList lista{"velho"};
            // Starts at a value no listing returns, so the 0 expected for damage has to come from
            // the call.
            qint64 total = -1;
            int erro = 0;
            if (leitor == ListaDoArquivo) {
                total = componente.ListEntries(lista);
                erro = componente.ErrorCode();
            } else {
                TbsBackupRestauracao extrator(VarianteLeitor::Extrator);
                extrator.OnDisplayMessage = componente.OnDisplayMessage;
                QBuffer buffer;
                buffer.setData(bytes);
                buffer.open(QIODevice::ReadOnly);
                total = extrator.ListEntries(lista, &buffer);
                erro = extrator.ErrorCode();
            }
            if (c.entradas < 0) {
                EXPECT_EQ(total, 0) << rotulo;
                EXPECT_TRUE(lista.isEmpty()) << rotulo;
                EXPECT_EQ(erro, msgLerLista) << rotulo;
                EXPECT_EQ(mensagens, QStringList({"Erro ao ler o arquivo FileEntry"})) << rotulo;
            } else {
                EXPECT_EQ(lista.size(), c.entradas) << rotulo;
                EXPECT_EQ(erro, 0) << rotulo;
                EXPECT_TRUE(mensagens.isEmpty()) << rotulo << mensagens.join('|').toStdString();
            }
        }
    }
}

} // namespace
