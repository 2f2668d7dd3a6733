// The trash: the freedesktop layout made where it is missing, the record of each file, names that never collide,
// and a trash that cannot be had reported with the file left in place.

#include "Lixeira.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/// Sets environment variables for one test and restores them afterwards.
class Ambiente {
public:
    // A null value unsets the variable, while an empty but non-null one would set it to empty
    // text.
    void definir(const char* nome, const QByteArray& valor)
    {
        // Only the first call for a name saves the old value. A test that sets HOME three times in
        // a loop still gets back the value from before the test, not the one from the previous
        // round.
        if (!antigos_.contains(nome))
            antigos_.insert(nome, qgetenv(nome));
        if (valor.isNull())
            qunsetenv(nome);
        else
            qputenv(nome, valor);
    }
    // qgetenv gives a null array for an unset variable, so a null saved value means the variable
    // has to be unset again rather than set to empty.
    ~Ambiente()
    {
        for (auto it = antigos_.cbegin(); it != antigos_.cend(); ++it) {
            if (it.value().isNull())
                qunsetenv(it.key().constData());
            else
                qputenv(it.key().constData(), it.value());
        }
    }

private:
    QMap<QByteArray, QByteArray> antigos_;
};

// Makes the parent folders, replaces earlier contents and returns the path, so a call can stand
// directly as the argument of MoverParaLixeira. The open is checked with EXPECT because ASSERT
// needs a function returning void.
QString criar(const QString& caminho, const QByteArray& dados)
{
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dados);
    return caminho;
}

QByteArray ler(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(Lixeira, CasaSemPastaDeDadosGanhaALixeiraDoPadrao)
{
    QTemporaryDir casa, docs;
    Ambiente amb;
    // With this variable unset, the data folder comes from HOME: ".local/share" below it, which
    // does not exist yet in the new temporary home.
    amb.definir("XDG_DATA_HOME", QByteArray());
    amb.definir("HOME", QFile::encodeName(casa.path()));
    const QString original = criar(docs.filePath("relatório final.pdf"), "conteúdo");
    const QDateTime agora(QDate(2026, 12, 15), QTime(21, 30, 5));
    const ResultadoLixeira r = MoverParaLixeira(original, agora);
    ASSERT_TRUE(r.movido) << r.motivo.toStdString();
    const QString lixeira = casa.path() + "/.local/share/Trash";
    EXPECT_EQ(r.destino, lixeira + "/files/relatório final.pdf");
    EXPECT_FALSE(QFile::exists(original));
    EXPECT_EQ(ler(r.destino), QByteArray("conteúdo"));
    const QByteArray registro = ler(lixeira + "/info/relatório final.pdf.trashinfo");
    EXPECT_EQ(registro, "[Trash Info]\nPath=" + QUrl::toPercentEncoding(QDir::cleanPath(original), "/")
                            + "\nDeletionDate=2026-12-15T21:30:05\n");
    // A literal check beside the computed one above: "ó" is the UTF-8 bytes C3 B3 and the space is
    // written %20, not "+". Slashes stay as they are.
    EXPECT_TRUE(registro.contains("relat%C3%B3rio%20final.pdf"));
    // The empty suffix is the trash folder itself. Neither it nor its two subfolders may be
    // readable by group or others.
    for (const char* pasta : {"", "/files", "/info"})
        EXPECT_EQ(QFileInfo(lixeira + pasta).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                  QFileDevice::Permissions()) << pasta;
}

// A file on another file system goes to that file system's trash: "$topdir/.Trash/$uid" when the administrator's
// "$topdir/.Trash" is valid (a folder with the sticky bit), "$topdir/.Trash-$uid" when it is not (no sticky bit, or a
// link), the path recorded from the top.
TEST(Lixeira, OutroSistemaDeArquivosUsaALixeiraDoTopo)
{
    QTemporaryDir casa, topo;
    QProcess montar;
    montar.start("mount", {"-t", "tmpfs", "-o", "size=1m", "tmpfs", topo.path()});
    // Mounting needs root. On a developer's machine the test is skipped, but with CI set it fails,
    // so the case cannot go untested there unnoticed.
    if (!montar.waitForFinished(10000) || montar.exitStatus() != QProcess::NormalExit || montar.exitCode() != 0) {
        ASSERT_TRUE(qEnvironmentVariableIsEmpty("CI")) << "a second file system is needed (mount as root)";
        GTEST_SKIP() << "mount of a tmpfs not permitted (not root)";
    }
    // Declared after the temporary folders, so it runs before their destructors: the file system
    // must be unmounted before its mount point can be removed. It also runs when an ASSERT leaves
    // the test early.
    const auto desmontar = qScopeGuard([&] { QProcess::execute("umount", {topo.path()}); });
    Ambiente amb;
    amb.definir("XDG_DATA_HOME", QByteArray());
    amb.definir("HOME", QFile::encodeName(casa.path()));
    const QString uid = QString::number(::getuid());
    const QString adm = topo.path() + "/.Trash";

    struct Caso {
        const char* nome;
        std::function<void()> preparar;
        QString lixeira;
    };
    // The order matters: the cases share one mount and each starts from what the one before left.
    // The third only changes the mode of the folder made by the second, and the fourth replaces
    // that folder with a link.
    const Caso casos[] = {
        {"sem .Trash", [] {}, topo.path() + "/.Trash-" + uid},
        {".Trash válida",
         [&] {
             // The mode is set with chmod after mkdir because the umask does not filter chmod;
             // 01777 is the sticky bit plus full access.
             QDir().mkdir(adm);
             ::chmod(QFile::encodeName(adm).constData(), 01777);
         },
         adm + "/" + uid},
        {".Trash sem o bit", [&] { ::chmod(QFile::encodeName(adm).constData(), 0777); }, topo.path() + "/.Trash-" + uid},
        {".Trash é link",
         [&] {
             QDir(adm).removeRecursively();
             // The link's target is itself a folder with the sticky bit, so the link is the only
             // reason left to refuse it.
             QDir().mkdir(topo.path() + "/outra");
             ::chmod(QFile::encodeName(topo.path() + "/outra").constData(), 01777);
             QFile::link(topo.path() + "/outra", adm);
         },
         topo.path() + "/.Trash-" + uid},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        c.preparar();
        const QString original = criar(topo.path() + "/docs/custos.pdf", "custos");
        const ResultadoLixeira r = MoverParaLixeira(original, QDateTime(QDate(2026, 12, 15), QTime(8, 0)));
        ASSERT_TRUE(r.movido) << r.motivo.toStdString();
        EXPECT_EQ(r.destino, c.lixeira + "/files/custos.pdf");
        EXPECT_EQ(ler(r.destino), QByteArray("custos"));
        // The path has no leading slash: the file at the top's "docs/custos.pdf" is recorded
        // relative to the mount point, unlike the absolute path in the home trash.
        EXPECT_TRUE(ler(c.lixeira + "/info/custos.pdf.trashinfo").contains("\nPath=docs/custos.pdf\n"));
        EXPECT_FALSE(QFile::exists(original));
        // Clears the trash so the next case can expect the plain name again; with "custos.pdf"
        // still there the new file would get a number.
        QDir(c.lixeira).removeRecursively();
    }
    EXPECT_FALSE(QFileInfo::exists(topo.path() + "/outra/" + uid)) << "never through a link";
}

TEST(Lixeira, NomesIguaisNaoSeSobrepoem)
{
    QTemporaryDir dados, a, b, c;
    Ambiente amb;
    amb.definir("XDG_DATA_HOME", QFile::encodeName(dados.path()));
    const ResultadoLixeira r1 = MoverParaLixeira(criar(a.filePath("lista.xlsx"), "1"));
    const ResultadoLixeira r2 = MoverParaLixeira(criar(b.filePath("lista.xlsx"), "2"));
    const ResultadoLixeira r3 = MoverParaLixeira(criar(c.filePath("lista.xlsx"), "3"));
    ASSERT_TRUE(r1.movido && r2.movido && r3.movido);
    EXPECT_EQ(QFileInfo(r1.destino).fileName(), "lista.xlsx");
    // The number goes before the extension and starts at 2: "lista.xlsx", "lista 2.xlsx", "lista
    // 3.xlsx".
    EXPECT_EQ(QFileInfo(r2.destino).fileName(), "lista 2.xlsx");
    EXPECT_EQ(QFileInfo(r3.destino).fileName(), "lista 3.xlsx");
    EXPECT_EQ(ler(r2.destino), "2");
    // The record carries the numbered name of its file, while the path inside still leads to the
    // folder the file came from.
    EXPECT_TRUE(ler(dados.path() + "/Trash/info/lista 2.xlsx.trashinfo").contains(QFile::encodeName(b.path())));
}

// Without a home for the trash nothing moves, and nothing is made in the current folder or beside the file.
TEST(Lixeira, SemPastaPessoalNadaSaiDoLugar)
{
    QTemporaryDir trabalho, docs;
    Ambiente amb;
    const QString anterior = QDir::currentPath();
    // The current folder becomes an empty one, so a trash wrongly made from a relative path would
    // show up there.
    QDir::setCurrent(trabalho.path());
    const QString original = criar(docs.filePath("a.txt"), "x");
    // Three unusable homes: unset, relative, and absolute but missing. The last must not be
    // created just to hold a trash.
    for (const QByteArray& casa : {QByteArray(), QByteArray("relativa"), QFile::encodeName(trabalho.filePath("nao-existe"))}) {
        SCOPED_TRACE(casa.toStdString());
        amb.definir("XDG_DATA_HOME", "relativa/dados");
        amb.definir("HOME", casa);
        const ResultadoLixeira r = MoverParaLixeira(original);
        EXPECT_FALSE(r.movido);
        EXPECT_TRUE(r.motivo.startsWith("a lixeira do sistema não está disponível")) << r.motivo.toStdString();
        EXPECT_TRUE(QFile::exists(original));
    }
    // Goes back before the checks and before the temporary folder, until now the current one, is
    // removed.
    QDir::setCurrent(anterior);
    // Hidden entries are listed too, since a stray ".local" or ".Trash" would otherwise go unseen.
    EXPECT_EQ(QDir(trabalho.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    EXPECT_EQ(QDir(docs.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"a.txt"});
}

TEST(Lixeira, ArquivoAusente)
{
    QTemporaryDir dados;
    Ambiente amb;
    amb.definir("XDG_DATA_HOME", QFile::encodeName(dados.path()));
    // The trash is usable here, so the reason must name the missing file and not the trash.
    const ResultadoLixeira r = MoverParaLixeira(dados.filePath("nao-existe.pdf"));
    EXPECT_FALSE(r.movido);
    EXPECT_EQ(r.motivo, "o arquivo não existe");
}

} // namespace
