// What is listed is what is restored: crafted archives whose entry list and stored files differ, bodies that grow
// past their declared size, links planted inside the target folder. Every one is stopped with a message naming it,
// the listing tells the same, and nothing outside the target changes.

#include "AjudaArquivo.h"
#include "CaminhosRestauracao.h"
#include "MensagensArquivo.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <map>
#include <sys/stat.h>

namespace {

// Every entry under a folder, links not followed: a file by its bytes, a link by its target, a folder by a mark.
std::map<QString, QByteArray> Fotografar(const QString& pasta)
{
    std::map<QString, QByteArray> foto;
    QDirIterator it(pasta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        const QString nome = QDir(pasta).relativeFilePath(f.filePath());
        if (f.isSymLink())
            foto[nome] = "link:" + f.symLinkTarget().toUtf8();
        else if (f.isDir())
            foto[nome] = "pasta";
        else
            foto[nome] = LerTudo(f.filePath());
    }
    return foto;
}

QByteArray Linha(const QByteArray& nome, qint64 tamanho)
{
    return nome + "\t0=" + QByteArray::number(tamanho) + "\r\n";
}

// An archive whose list holds the lines and whose bodies follow, each in compressed chunks of up to 16,384 bytes.
QByteArray Forjado(const QByteArray& lista, qint32 quantidade, const std::vector<std::pair<QByteArray, QByteArray>>& corpos)
{
    EscritorBruto e;
    e.Cabecalho("forjado", 0, quantidade).Nome("FILE:ENTRY").Inteiro(0).Assinatura().PedacoBruto(lista).Fim();
    for (const auto& [nome, dados] : corpos) {
        e.Nome(nome).Inteiro(0).Assinatura();
        for (qsizetype i = 0; i < dados.size(); i += 16384)
            e.PedacoComprimido(dados.mid(i, 16384));
        e.Fim();
    }
    return e.Fim().Bytes();
}

class ConferenciaLista : public ArquivoTeste {
protected:
    void SetUp() override
    {
        ArquivoTeste::SetUp();
        QDir().mkpath(Caminho("T"));
        QDir().mkpath(Caminho("fora"));
        Criar("fora/vitima.txt", "original");
        GravarTudo(Caminho("fora/.bashrc"), "echo ok\n");
    }

    // The whole temporary folder but the target and the archive folder.
    std::map<QString, QByteArray> Fora() const
    {
        std::map<QString, QByteArray> foto = Fotografar(pasta.path());
        for (auto i = foto.begin(); i != foto.end();)
            i = i->first.startsWith("T") || i->first.startsWith("arq") ? foto.erase(i) : std::next(i);
        return foto;
    }

    // Restores the archive file into T under the path mode; the messages shown.
    QStringList Restaurar(TZRestorePath modo, bool& ok)
    {
        mensagens.clear();
        componente.SetRestorePath(modo);
        ok = componente.RestoreFiles(modo == rpOriginal ? QString() : Caminho("T"));
        return mensagens;
    }
};

TEST_F(ConferenciaLista, CorpoQueAListaNaoNomeiaOuDeOutroTamanhoParaARestauracao)
{
    const QByteArray inocente = Caminho("fora/innocent.txt").toUtf8(), mal = Caminho("fora/evil.sh").toUtf8(),
                     bashrc = Caminho("fora/.bashrc").toUtf8();
    const QByteArray grande = QByteArray(64 * 16384, 'z');
    struct Caso {
        const char* nome;
        QByteArray bytes;
        CodigoMensagemArquivo erro;
        QByteArray culpado;           // the stored name the message names
        QStringList escritosRelativos; // what an rpRelative restore into T writes before it stops
    } casos[] = {
        {"corpo com outro nome", Forjado(Linha(inocente, 4), 1, {{mal, "evil"}}), msgForaDaLista, mal, {}},
        {"corpo num caminho absoluto de outro arquivo", Forjado(Linha(inocente, 7), 1, {{bashrc, "rm -rf\n"}}),
         msgForaDaLista, bashrc, {}},
        {"corpo que cresce além do declarado", Forjado(Linha(inocente, 10), 1, {{inocente, grande}}),
         msgTamanhoDiferente, inocente, {}},
        {"corpo menor que o declarado", Forjado(Linha(inocente, 100), 1, {{inocente, "abc"}}), msgTamanhoDiferente,
         inocente, {}},
        {"corpo a mais depois de um listado", Forjado(Linha(inocente, 3), 2, {{inocente, "abc"}, {mal, "evil"}}),
         msgForaDaLista, mal, {"fora/innocent.txt"}},
        {"o mesmo nome duas vezes com uma linha só", Forjado(Linha(inocente, 3), 2, {{inocente, "abc"}, {inocente, "xyz"}}),
         msgForaDaLista, inocente, {"fora/innocent.txt"}},
    };
    for (const Caso& c : casos) {
        GravarTudo(Arquivo(), c.bytes);
        const auto antes = Fora();
        for (TZRestorePath modo : {rpRelative, rpAbsolute, rpOriginal}) {
            const std::string rotulo = std::string(c.nome) + " / modo " + std::to_string(modo);
            QDir(Caminho("T")).removeRecursively();
            QDir().mkpath(Caminho("T"));
            bool ok = true;
            const QStringList vistas = Restaurar(modo, ok);
            EXPECT_FALSE(ok) << rotulo;
            EXPECT_EQ(componente.ErrorCode(), int(c.erro)) << rotulo;
            EXPECT_EQ(vistas, QStringList{MensagemArquivo(c.erro, lgPortuguese, QString::fromUtf8(c.culpado))}) << rotulo;
            if (modo == rpOriginal)
                continue; // a listed file may land in its own folder; the checks below are for a chosen folder
            EXPECT_EQ(Fora(), antes) << rotulo;
            QStringList escritos;
            for (const auto& [nome, dados] : Fotografar(Caminho("T")))
                if (dados != "pasta")
                    escritos << nome;
            QStringList esperados;
            for (const QString& e : c.escritosRelativos)
                esperados << (modo == rpAbsolute ? QFileInfo(e).fileName() : SemRaiz(Caminho(e)));
            EXPECT_EQ(escritos, esperados) << rotulo << escritos.join(' ').toStdString();
        }
        // The stored path itself: nothing but the listed file reaches the folder outside.
        EXPECT_FALSE(QFileInfo::exists(Caminho("fora/evil.sh"))) << c.nome;
        EXPECT_EQ(LerTudo(Caminho("fora/.bashrc")), "echo ok\n") << c.nome;
        QFile::remove(Caminho("fora/innocent.txt"));

        // The listing tells the same: from the file, and from a stream as the self-extractor reads it.
        mensagens.clear();
        QStringList lista{"velho"};
        EXPECT_EQ(componente.ListEntries(lista), 0) << c.nome;
        EXPECT_TRUE(lista.isEmpty()) << c.nome;
        EXPECT_EQ(componente.ErrorCode(), int(c.erro)) << c.nome;
        EXPECT_EQ(mensagens.size(), 1) << c.nome;
        TbsBackupRestauracao extrator(VarianteLeitor::Extrator);
        extrator.OnDisplayMessage = componente.OnDisplayMessage;
        QBuffer buffer;
        buffer.setData(c.bytes);
        buffer.open(QIODevice::ReadOnly);
        lista = QStringList{"velho"};
        EXPECT_EQ(extrator.ListEntries(lista, &buffer), 0) << c.nome;
        EXPECT_TRUE(lista.isEmpty()) << c.nome;
        EXPECT_EQ(extrator.ErrorCode(), int(c.erro)) << c.nome;
    }
}

// A listed file that vanished before it was stored has a line and no body: it is not listed, and the rest restores.
TEST_F(ConferenciaLista, LinhaSemCorpoNaoEhListadaNemImpede)
{
    const QByteArray a = "/d/a.txt", sumiu = "/d/sumiu.txt", b = "/d/b.txt";
    GravarTudo(Arquivo(), Forjado(Linha(a, 1) + Linha(sumiu, 5) + Linha(b, 2), 3, {{a, "1"}, {b, "22"}}));
    QStringList lista;
    EXPECT_EQ(componente.ListEntries(lista), 3);
    ASSERT_EQ(lista.size(), 2);
    EXPECT_TRUE(lista[0].startsWith("/d/a.txt, "));
    EXPECT_TRUE(lista[1].startsWith("/d/b.txt, "));
    bool ok = false;
    EXPECT_TRUE(Restaurar(rpRelative, ok).isEmpty());
    EXPECT_TRUE(ok);
    EXPECT_EQ(LerTudo(Caminho("T/d/b.txt")), "22");
    EXPECT_FALSE(QFileInfo::exists(Caminho("T/d/sumiu.txt")));
}

// A real backup lists and restores as before, even when a file grows after its line was written: the stored body keeps
// the listed size.
TEST_F(ConferenciaLista, BackupVerdadeiroConfereMesmoComArquivoQueCresce)
{
    const QString a = Criar("d/a.txt", TextoRepetido(40000));
    Criar("d/b.bin", BytesAleatorios(20000));
    bool cresceu = false;
    componente.OnFileProgress = [&](TbsBackupRestauracao*, const QString& nome, int, TZOperation operacao, bool&) {
        // The first chunk written is the entry list's: the list is made by then.
        if (operacao == opBackup && !nome.isEmpty() && !cresceu) {
            QFile f(a);
            cresceu = f.open(QIODevice::Append) && f.write("mais") == 4;
        }
    };
    ASSERT_TRUE(componente.BackupFiles({Caminho("d/*.*")}));
    componente.OnFileProgress = nullptr;
    ASSERT_TRUE(cresceu);
    QStringList lista;
    EXPECT_EQ(componente.ListEntries(lista), 40000 + 20000) << mensagens.join('|').toStdString();
    EXPECT_EQ(lista.size(), 2);
    bool ok = false;
    EXPECT_TRUE(Restaurar(rpAbsolute, ok).isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_TRUE(ok);
    EXPECT_EQ(LerTudo(Caminho("T/a.txt")), TextoRepetido(40000));
}

// A link inside the target is never written through: a folder that is a link stops the restore, a file that is a link
// is replaced by the restored file; what the links point to stays as it was.
TEST_F(ConferenciaLista, LinkDentroDoDestinoNaoEhSeguido)
{
    ASSERT_TRUE(QFile::link(Caminho("fora"), Caminho("T/sub")));
    ASSERT_TRUE(QDir().mkpath(Caminho("T/a")));
    ASSERT_TRUE(QFile::link(Caminho("fora"), Caminho("T/a/b")));
    ASSERT_TRUE(QFile::link(Caminho("fora/vitima.txt"), Caminho("T/y.txt")));
    ASSERT_TRUE(QFile::link(Caminho("fora/nova.txt"), Caminho("T/z.txt")));
    const auto antes = Fora();
    struct Caso {
        QByteArray nome;
        bool restaura;
        QString alvo;
    } casos[] = {
        {"/sub/planted.txt", false, "T/sub/planted.txt"},
        {"/a/b/c/planted.txt", false, "T/a/b/c/planted.txt"},
        {"/y.txt", true, "T/y.txt"},
        {"/z.txt", true, "T/z.txt"},
    };
    for (const Caso& c : casos) {
        GravarTudo(Arquivo(), Forjado(Linha(c.nome, 4), 1, {{c.nome, "novo"}}));
        bool ok = !c.restaura;
        const QStringList vistas = Restaurar(rpRelative, ok);
        EXPECT_EQ(ok, c.restaura) << c.nome.constData();
        if (c.restaura) {
            EXPECT_TRUE(vistas.isEmpty()) << vistas.join('|').toStdString();
            EXPECT_FALSE(QFileInfo(Caminho(c.alvo)).isSymLink()) << c.nome.constData();
            EXPECT_EQ(LerTudo(Caminho(c.alvo)), "novo") << c.nome.constData();
        } else {
            EXPECT_EQ(vistas, QStringList{MensagemArquivo(msgLinkNoDestino, lgPortuguese, Caminho(c.alvo))});
        }
        EXPECT_EQ(Fora(), antes) << c.nome.constData();
    }
    EXPECT_TRUE(QFileInfo(Caminho("T/sub")).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(Caminho("T/a/b/c")));
}

// A folder chain made for a file that could not be written is taken down again.
TEST_F(ConferenciaLista, FalhaNaoDeixaCadeiaDePastasVazia)
{
    const QByteArray nome = "/p/q/r/x.txt";
    GravarTudo(Arquivo(), Forjado(Linha(nome, 1), 1, {{nome, "grande demais"}}));
    bool ok = true;
    Restaurar(rpRelative, ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(QDir(Caminho("T")).isEmpty()) << Fotografar(Caminho("T")).size();
}

// Archives hold the access tables: only their owner reads them, whatever the file they replace allowed.
TEST_F(ConferenciaLista, ArquivoDeBackupSoODonoLe)
{
    const QString a = Criar("d/a.txt", "a");
    GravarTudo(Arquivo(), "antigo");
    QFile::setPermissions(Arquivo(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                         QFileDevice::ReadOther);
    ASSERT_TRUE(componente.BackupFiles({a}));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(Arquivo()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A name the entry list cannot hold faithfully (a line break splits its line, a backslash comes back as a folder) is
// refused at backup, naming it, and nothing is written.
TEST_F(ConferenciaLista, NomeComQuebraDeLinhaOuBarraInvertidaEhRecusadoNoBackup)
{
    for (const char* nome : {"d/a\nnova.txt", "d/x\\y.txt"}) {
        Criar("d/bom.txt", "bom");
        const QString f = Criar(QString::fromUtf8(nome), "dados");
        mensagens.clear();
        QFile::remove(Arquivo());
        EXPECT_FALSE(componente.BackupFiles({Caminho("d/*.*")})) << nome;
        EXPECT_EQ(componente.ErrorCode(), int(msgNomeInvalido)) << nome;
        EXPECT_EQ(mensagens, QStringList{MensagemArquivo(msgNomeInvalido, lgPortuguese, f)}) << nome;
        EXPECT_FALSE(QFile::exists(Arquivo())) << nome;
        EXPECT_TRUE(QDir(Caminho("arq")).entryList(QDir::Files | QDir::Hidden).isEmpty()) << nome;
        QFile::remove(f);
    }
    ASSERT_TRUE(componente.BackupFiles({Caminho("d/*.*")}));
}

} // namespace
