// The statically linked stub of the self-extracting backups, run as a program: alone in an empty root, on
// crafted archives, with and without a terminal or a display.

#include "AjudaArquivo.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The three paths are macros supplied by the build. Each must expand to a quoted string literal,
// because QStringLiteral accepts nothing else.
const QString Programa = QStringLiteral(TARVOK_SFX_STUB);
const QString Janela = QStringLiteral(TARVOK_SFX);
const QString Cli = QStringLiteral(MEDIRIX_CLI);

// The result of one run. A codigo of 0 or more is the program's own exit code, -2 means that a
// signal ended it, and -1 means that it never started or was cut off at the time limit. With -1
// both texts stay empty.
struct Execucao {
    int codigo = -1;
    QString saida;
    QString erros;
};

// Runs a program to its end with the given environment changes ("NOME=valor"; "NOME=" removes it).
Execucao Executar(const QString& programa, const QStringList& argumentos, const QStringList& ambiente = {},
                  const QString& pasta = QString())
{
    // QProcess collects both output channels while it waits, so a program that prints a lot cannot
    // block on a full pipe.
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    // The display variables go first and the caller's changes come after, so a test has no display
    // by default but can still put one back with "DISPLAY=:99".
    e.remove(QStringLiteral("DISPLAY"));
    e.remove(QStringLiteral("WAYLAND_DISPLAY"));
    for (const QString& par : ambiente) {
        // Only the first '=' separates name from value: "A=b=c" sets A to "b=c". As an empty value
        // means removal, a variable cannot be passed on set but empty.
        const QString nome = par.section(QLatin1Char('='), 0, 0), valor = par.section(QLatin1Char('='), 1);
        if (valor.isEmpty())
            e.remove(nome);
        else
            e.insert(nome, valor);
    }
    p.setProcessEnvironment(e);
    if (!pasta.isEmpty())
        p.setWorkingDirectory(pasta);
    p.start(programa, argumentos);
    // Closing standard input gives the program an end of file at once, so one that asks a question
    // cannot wait for an answer that never comes.
    p.closeWriteChannel();
    Execucao r;
    // False both for a program that could not start and for one still running after two minutes.
    // The kill and the second wait make sure no child outlives the test.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.saida = QString::fromUtf8(p.readAllStandardOutput());
    r.erros = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Runs a program on a pseudo-terminal, typing `resposta` once `pergunta` shows; the terminal's whole text.
Execucao ExecutarNoTerminal(const QString& programa, const QStringList& argumentos, const QByteArray& pergunta,
                            const QByteArray& resposta)
{
    // textos owns the bytes that argv points into, so it is filled completely before the first
    // pointer is taken and must stay untouched until execv has run in the child.
    std::vector<QByteArray> textos{QFile::encodeName(programa)};
    for (const QString& a : argumentos)
        textos.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& t : textos)
        argv.push_back(t.data());
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    Execucao r;
    int mestre = -1;
    // The child gets the pseudo-terminal as its standard input, output and error. Both output
    // streams therefore arrive mixed in saida, and erros stays empty for this kind of run. The
    // environment is inherited unchanged, unlike in Executar.
    const pid_t pid = forkpty(&mestre, nullptr, nullptr, nullptr);
    if (pid < 0)
        return r;
    if (pid == 0) {
        execv(argv[0], argv.data());
        // Reached only if execv failed. _exit skips the exit handlers and buffered output that the
        // child copied from the test process, which would otherwise run or print twice.
        _exit(127);
    }
    QByteArray texto;
    bool respondido = false;
    for (int vezes = 0; vezes < 1200; ++vezes) { // a ceiling of two minutes, left at the program's end
        pollfd p{mestre, POLLIN, 0};
        if (poll(&p, 1, 100) > 0) {
            char bytes[4096];
            const ssize_t n = read(mestre, bytes, sizeof bytes);
            // On Linux, reading the master side after the last user of the terminal has closed it
            // fails with an error instead of returning 0, so a negative result is a normal end
            // here too.
            if (n <= 0)
                break; // the program ended: the terminal is gone
            texto.append(bytes, n);
        }
        // The search covers everything received so far, so a question split over two reads is
        // still found. The flag then keeps the answer from being typed again on later passes,
        // where the question is still in the text.
        if (!respondido && texto.contains(pergunta)) {
            respondido = write(mestre, resposta.constData(), size_t(resposta.size())) == resposta.size();
        }
    }
    // The master is closed before the wait. If the ceiling was reached with the child still
    // running, this hangs up its terminal, and the hang-up signal ends it by default, so waitpid
    // does not block on it.
    close(mestre);
    int estado = 0;
    waitpid(pid, &estado, 0);
    r.codigo = WIFEXITED(estado) ? WEXITSTATUS(estado) : -2;
    r.saida = QString::fromUtf8(texto);
    return r;
}

// Every file and link below a folder (hidden ones included), relative to it, sorted.
QStringList Conteudo(const QString& pasta)
{
    // A folder that does not exist gives an empty list, which lets callers take a snapshot of a
    // target before it is created.
    QStringList lista;
    // QDir::System brings in broken links as well, and without FollowSymlinks the iterator reports
    // a linked folder but does not walk into it.
    QDirIterator it(pasta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        // Cuts the folder and the slash after it, so pasta must be passed without a trailing
        // slash.
        lista << caminho.mid(pasta.size() + 1);
    }
    // Directory order is not defined; sorting makes two snapshots comparable with ==.
    lista.sort();
    return lista;
}

// A line of the entry list.
struct Linha {
    // These are the values the list declares. The bodies given to Forjar are independent of them,
    // so a test can make the two disagree.
    QByteArray caminho;
    qint64 tamanho;
    // The date is packed in the DOS way. The high half 0x50b1 holds year 1980+40, month 5, day 17;
    // the low half 0x528f holds 10 hours, 20 minutes and 15 two-second units.
    qint32 data = 0x50b1528f; // 17/05/2020 10:20:30
};

// Fixture with two sources of runnable backups. Forjar writes archive bytes by hand, so list and
// contents can contradict each other, and Embalar joins them to the stub. Backup has the command
// line program make a regular one. Both return the path of a file that Executar can start
// directly.
class Stub : public ArquivoTeste {
protected:
    // An archive with an entry list and the given entries (name, data), as the stub's program file.
    QString Forjar(const QString& nome, const std::vector<Linha>& linhas,
                   const std::vector<std::pair<QByteArray, QByteArray>>& corpos, bool comLista = true)
    {
        // One line per file: path, tab, packed date, '=', size, CR LF. A 3-byte /d/a.txt with the
        // default date becomes "/d/a.txt\t1353798287=3\r\n", which is 23 bytes.
        QByteArray lista;
        qint64 total = 0;
        for (const Linha& l : linhas) {
            lista += l.caminho + '\t' + QByteArray::number(l.data) + '=' + QByteArray::number(l.tamanho) + "\r\n";
            total += l.tamanho;
        }
        EscritorBruto escritor;
        // The header total is the declared sizes plus the list's own bytes: 3 + 23 = 26 for a
        // single 3-byte /d/a.txt. Total and count follow linhas, not corpos, so header and list
        // agree even when the bodies do not.
        escritor.Cabecalho("forjado.run", qint32(total + lista.size()), qint32(linhas.size()));
        if (comLista)
            escritor.Arquivo("FILE:ENTRY", 0, lista);
        // Bodies of more than one chunk are split as the writer splits them.
        for (const auto& [caminho, dados] : corpos) {
            escritor.Nome(caminho).Inteiro(0x50b1528f).Assinatura();
            // A body of 70000 bytes becomes four chunks of 16384 and one of 4464. An empty body
            // gets no chunk at all, just its name, date, signature and end mark.
            for (qsizetype i = 0; i < dados.size(); i += 16384)
                escritor.PedacoComprimido(dados.mid(i, 16384));
            escritor.Fim();
        }
        return Embalar(nome, escritor.Fim().Bytes());
    }

    // Joins ready archive bytes to a copy of the stub program and returns the path of the result.
    // Tests that damage the bytes themselves call it directly, without Forjar.
    QString Embalar(const QString& nome, const QByteArray& arquivo)
    {
        const QString caminho = Caminho(nome);
        GravarTudo(caminho, ComPrograma(LerTudo(Programa), arquivo));
        // The new file does not get the execute bit by being written, so the stub's permissions
        // are copied; without them Executar could not start it.
        QFile::setPermissions(caminho, QFile::permissions(Programa));
        return caminho;
    }

    // A self-extracting backup of the specifications made by medirix-cli, as the windows make it.
    QString Backup(const QString& nome, const QStringList& especificacoes)
    {
        // The command is given the name without an extension and the result is looked for with
        // ".run" added: "pacote" gives "pacote.run".
        const Execucao e = Executar(Cli, QStringList{"backup", Caminho(nome), "--sfx"} + especificacoes);
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. On failure the caller still gets the path and goes on.
        EXPECT_EQ(e.codigo, 0) << e.erros.toStdString();
        return Caminho(nome + ".run");
    }
};

// NEEDED entries name shared libraries and an INTERP header names the dynamic loader; a program
// without either can start where no library exists. The size limit is 1536 KB, or 1572864 bytes.
TEST_F(Stub, NenhumaBibliotecaCompartilhadaEPequeno)
{
    const Execucao dinamica = Executar("readelf", {"--dynamic", "--program-headers", Programa});
    ASSERT_EQ(dinamica.codigo, 0) << dinamica.erros.toStdString();
    EXPECT_FALSE(dinamica.saida.contains("NEEDED")) << dinamica.saida.toStdString();
    EXPECT_FALSE(dinamica.saida.contains("INTERP")) << dinamica.saida.toStdString();
    EXPECT_LE(QFileInfo(Programa).size(), 1536 * 1024);
}

// The stub alone in an empty root (no library, no /proc, no /tmp): it lists, checks and extracts a tree whose
// every byte comes back.
TEST_F(Stub, NumaRaizVaziaListaConfereEExtraiUmaArvore)
{
    // The tree mixes an empty file, a name with spaces and accents, nested folders, and data that
    // compresses well or badly, some of it larger than one chunk.
    const std::vector<std::pair<QString, QByteArray>> arvore = {
        {"arvore/a.txt", TextoRepetido(70000)},
        {"arvore/sub/b.bin", BytesAleatorios(50000, 7)},
        {"arvore/sub/fundo/vazio", QByteArray()},
        {"arvore/com espaço e acento ç.txt", "pequeno"},
        {"arvore/sub/grande.bin", BytesAleatorios(300000, 9) + TextoRepetido(100000)},
    };
    for (const auto& [relativo, dados] : arvore)
        Criar(relativo, dados);
    const QString pacote = Backup("pacote", {Caminho("arvore/* /s")});
    const QString raiz = Caminho("raiz");
    ASSERT_TRUE(QDir().mkpath(raiz));
    ASSERT_TRUE(QFile::copy(pacote, raiz + "/pacote.run"));
    // Makes sure the package is the sole entry at the start, since the final comparison counts
    // everything found in this root.
    ASSERT_EQ(Conteudo(raiz), QStringList{"pacote.run"});

    // As root a chroot is enough; otherwise a user namespace gives the right to it.
    const QStringList prefixo = geteuid() == 0 ? QStringList{raiz} : QStringList{"-r", "chroot", raiz};
    const QString programa = geteuid() == 0 ? QStringLiteral("chroot") : QStringLiteral("unshare");
    // This first run also probes whether the machine allows the isolation. A refusal by unshare
    // skips the test on a workstation, but with CI set it goes on to fail, so the check cannot
    // silently disappear there.
    const Execucao lista = Executar(programa, prefixo + QStringList{"/pacote.run", "--list"});
    if (lista.codigo != 0 && lista.erros.contains("unshare") && qEnvironmentVariableIsEmpty("CI"))
        GTEST_SKIP() << "sem direito a chroot nem a espaços de nomes de usuário: " << lista.erros.toStdString();
    ASSERT_EQ(lista.codigo, 0) << lista.erros.toStdString();
    for (const auto& [relativo, dados] : arvore)
        EXPECT_TRUE(lista.saida.contains(Caminho(relativo) + ", 17/05/2020, 10:20:30, " + QString::number(dados.size()) + "\n"))
            << relativo.toStdString() << "\n" << lista.saida.toStdString();
    // The sizes add up as 70000 + 50000 + 0 + 7 + 400000 = 520007.
    EXPECT_TRUE(lista.saida.endsWith("Total: 5 arquivos, 520007 bytes\n")) << lista.saida.toStdString();

    const Execucao teste = Executar(programa, prefixo + QStringList{"/pacote.run", "--test"});
    EXPECT_EQ(teste.codigo, 0) << teste.erros.toStdString();
    EXPECT_EQ(teste.saida, "Pacote íntegro: 5 arquivos, 520007 bytes conferidos.\n");

    const Execucao extracao =
        Executar(programa, prefixo + QStringList{"/pacote.run", "--extract", "--to", "/destino", "--path", "relative"});
    ASSERT_EQ(extracao.codigo, 0) << extracao.erros.toStdString();
    EXPECT_TRUE(extracao.saida.endsWith("Extração concluída!\nTotal de arquivos extraídos: 5\nArquivos sobrescritos: 0\n"
                                        "Arquivos ignorados pela regra de sobrescrita: 0\n"))
        << extracao.saida.toStdString();
    const QString extraida = raiz + "/destino" + Caminho("arvore");
    QStringList esperados;
    for (const auto& [relativo, dados] : arvore) {
        // The relative mode keeps the whole stored path below the target. A file stored as
        // /t/arvore/a.txt comes out as /destino/t/arvore/a.txt inside the root.
        const QString arquivo = raiz + "/destino" + Caminho(relativo);
        EXPECT_EQ(LerTudo(arquivo), dados) << relativo.toStdString();
        EXPECT_EQ(QFileInfo(arquivo).lastModified(), QDateTime(QDate(2020, 5, 17), QTime(10, 20, 30)))
            << relativo.toStdString();
        esperados << arquivo.mid(raiz.size() + 1);
    }
    // Nothing else: no unfinished file, nothing outside the target.
    QStringList arquivos;
    // Folders are left out because extraction has to create them; a leftover temporary file would
    // still show up here as a file.
    for (const QString& c : Conteudo(raiz))
        if (QFileInfo(raiz + "/" + c).isFile())
            arquivos << c;
    esperados << "pacote.run";
    esperados.sort();
    EXPECT_EQ(arquivos, esperados);
}

// Checks the exit codes and the stream used: 2 with the usage on standard error for a call that
// cannot be carried out as typed, 0 with the usage on standard output when help is asked for, and
// 1 when the call is valid but there is no archive.
TEST_F(Stub, SemTelaESemOpcoesMostraOUsoESai2)
{
    Criar("a.txt", "a");
    const QString pacote = Backup("pacote", {Caminho("a.txt")});
    const Execucao semTela = Executar(pacote, {});
    EXPECT_EQ(semTela.codigo, 2);
    EXPECT_TRUE(semTela.erros.startsWith("Uso:\n")) << semTela.erros.toStdString();
    EXPECT_TRUE(semTela.erros.contains("--extract [--to PASTA]")) << semTela.erros.toStdString();
    EXPECT_TRUE(semTela.saida.isEmpty());
    // A display without the installed window: the same, saying what is missing.
    if (!QFileInfo::exists("/usr/bin/TarvokSFX")) {
        // PATH is replaced by a folder that does not exist, so a window program somewhere else on
        // the tester's PATH cannot be picked up.
        const Execucao semJanela = Executar(pacote, {}, {"DISPLAY=:99", "PATH=/nao/existe"});
        EXPECT_EQ(semJanela.codigo, 2);
        EXPECT_TRUE(semJanela.erros.contains("TarvokSFX")) << semJanela.erros.toStdString();
        EXPECT_TRUE(semJanela.erros.contains("Uso:\n")) << semJanela.erros.toStdString();
    }
    const Execucao errada = Executar(pacote, {"--extract", "--path", "torto"});
    EXPECT_EQ(errada.codigo, 2);
    EXPECT_TRUE(errada.erros.startsWith("Modo de caminho inválido: torto")) << errada.erros.toStdString();
    const Execucao ajuda = Executar(pacote, {"--help"});
    EXPECT_EQ(ajuda.codigo, 0);
    EXPECT_TRUE(ajuda.saida.startsWith("Uso:\n"));
    // The bare stub has no archive behind it. The options are correct, so this counts as a failure
    // (1) and not as wrong use (2).
    const Execucao semPacote = Executar(Programa, {"--list"});
    EXPECT_EQ(semPacote.codigo, 1);
    EXPECT_TRUE(semPacote.erros.startsWith("Nenhum arquivo de backup anexado a ")) << semPacote.erros.toStdString();
}

// The window program itself, started without a display, says how to use it instead of aborting.
TEST_F(Stub, JanelaSemTelaMostraOUso)
{
    for (const QStringList& argumentos : {QStringList{}, QStringList{"--open", Caminho("x.run")}}) {
        // The platform variable is removed because a test environment that sets it to "offscreen"
        // would let the window open without a display. The file named after --open is not created
        // by this test.
        const Execucao e = Executar(Janela, argumentos, {"QT_QPA_PLATFORM="});
        EXPECT_EQ(e.codigo, 2) << argumentos.join(' ').toStdString() << e.erros.toStdString();
        EXPECT_TRUE(e.erros.contains("--open ARQUIVO.run")) << e.erros.toStdString();
    }
}

// With a display and no options the window of the workstation (found on PATH) opens over the backup.
TEST_F(Stub, ComTelaEntregaOPacoteAJanelaInstalada)
{
    Criar("a.txt", TextoRepetido(1000));
    const QString pacote = Backup("pacote", {Caminho("a.txt")});
    // Executar cannot be used here: it waits for the program to end, while the window is expected
    // to stay open.
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    // No server has to answer at :99. The variable only has to be present for the stub, and the
    // offscreen platform lets the window run without one.
    e.insert("DISPLAY", ":99");
    e.insert("QT_QPA_PLATFORM", "offscreen");
    // The folder of the window under test comes first, so it wins over a copy installed in
    // /usr/bin.
    e.insert("PATH", QFileInfo(Janela).absolutePath() + ":/usr/bin:/bin");
    p.setProcessEnvironment(e);
    p.start(pacote, {});
    ASSERT_TRUE(p.waitForStarted(10000));
    // The process id survives an exec, so the same /proc folder shows first the stub and later the
    // window that replaced it.
    const QString proc = QStringLiteral("/proc/%1").arg(p.processId());
    bool aberta = false;
    // Up to 600 rounds of 50 ms, about 30 seconds, because the change of program and the opening
    // of the file happen at some unknown moment after the start.
    for (int vez = 0; vez < 600 && !aberta && p.state() == QProcess::Running; ++vez) {
        // The same process now runs TarvokSFX and holds the backup open.
        if (QFileInfo(proc + "/exe").canonicalFilePath() == QFileInfo(Janela).canonicalFilePath()) {
            const QDir fds(proc + "/fd");
            for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
                char alvo[4096];
                // readlink does not add a terminating zero, so the text is built from the returned
                // length. A descriptor closed since the listing returns -1 and is passed over.
                const ssize_t n = readlink(QFile::encodeName(fds.filePath(fd)).constData(), alvo, sizeof alvo - 1);
                aberta = aberta || (n > 0 && QString::fromLocal8Bit(alvo, int(n)) == QFileInfo(pacote).canonicalFilePath());
            }
        }
        if (!aberta)
            QThread::msleep(50);
    }
    EXPECT_TRUE(aberta) << p.readAllStandardError().toStdString();
    EXPECT_EQ(p.state(), QProcess::Running) << "a janela fechou";
    // The kernel separates the arguments in cmdline with zero bytes; as spaces they can be
    // searched as one text.
    const QString linha = QString::fromUtf8(LerTudo(proc + "/cmdline")).replace(QChar(0), QChar(' '));
    EXPECT_TRUE(linha.contains("--open " + QFileInfo(pacote).canonicalFilePath())) << linha.toStdString();
    // The window would run on by itself, so it is asked to end and killed if it has not done so
    // within ten seconds.
    p.terminate();
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished();
    }
}

// What is listed is what is extracted, below the target and never through a link: every crafted archive is
// refused before anything is written, the target and the folder beside it left as they were.
TEST_F(Stub, PacotesForjadosRecusadosSemGravarNada)
{
    // One archive and the refusal it must cause. linhas is what the list claims and corpos what is
    // really stored. preparar, when set, lays out the target and the folder beside it before the
    // snapshots are taken.
    struct Caso {
        const char* rotulo;
        std::vector<Linha> linhas;
        std::vector<std::pair<QByteArray, QByteArray>> corpos;
        const char* mensagem;
        QStringList modo = {"--path", "relative"};
        bool comLista = true;
        std::function<void(const QString& alvo, const QString& fora)> preparar = nullptr;
    };
    // The pairs with a good file first matter most: bom.txt is correct, yet it must not appear
    // either. That holds only if the whole archive is checked before the first write, not file by
    // file during extraction.
    const std::vector<Caso> casos = {
        {"nome listado não é o guardado", {{"/d/inocente.txt", 5}}, {{"/d/mal.sh", "echo!"}},
         "O pacote guarda o arquivo /d/mal.sh, que a lista não mostra."},
        {"menor que a lista", {{"/d/a.txt", 10}}, {{"/d/a.txt", "abc"}}, "O arquivo /d/a.txt tem 3 bytes no pacote e 10 na lista."},
        {"cresce além da lista", {{"/d/a.txt", 3}}, {{"/d/a.txt", TextoRepetido(70000)}},
         "O arquivo /d/a.txt passa do tamanho que a lista declara (3 bytes)."},
        {"um bom e depois um ruim", {{"/d/bom.txt", 3}, {"/d/ruim.txt", 5}}, {{"/d/bom.txt", "bom"}, {"/d/ruim.txt", "xyz"}},
         "O arquivo /d/ruim.txt tem 3 bytes no pacote e 5 na lista."},
        {"um bom e depois um que cresce", {{"/d/bom.txt", 3}, {"/d/ruim.txt", 1}},
         {{"/d/bom.txt", "bom"}, {"/d/ruim.txt", "xyz"}}, "O arquivo /d/ruim.txt passa do tamanho que a lista declara (1 bytes)."},
        {"guardado duas vezes", {{"/d/a.txt", 3}}, {{"/d/a.txt", "abc"}, {"/d/a.txt", "abc"}},
         "O pacote guarda o arquivo /d/a.txt mais de uma vez."},
        {"lista com um nome duas vezes", {{"/d/a.txt", 3}, {"/d/a.txt", 3}}, {{"/d/a.txt", "abc"}}, "Erro ao ler o arquivo FileEntry"},
        {"sem lista", {{"/d/a.txt", 3}}, {{"/d/a.txt", "abc"}}, "O pacote não traz a lista", {"--path", "relative"}, false},
        {"sobe da pasta", {{"/d/../../fora.txt", 3}}, {{"/d/../../fora.txt", "abc"}},
         "Caminho inválido no arquivo de backup: /d/../../fora.txt"},
        {"sobe com barra invertida", {{"d\\..\\..\\fora.txt", 3}}, {{"d\\..\\..\\fora.txt", "abc"}},
         "Caminho inválido no arquivo de backup: d\\..\\..\\fora.txt"},
        {"pasta do caminho é um link", {{"/bom.txt", 3}, {"/d/x.txt", 3}}, {{"/bom.txt", "bom"}, {"/d/x.txt", "mal"}},
         "passa pelo link simbólico", {"--path", "relative"}, true,
         [](const QString& alvo, const QString& fora) {
             // With d linked to the outside folder, /d/x.txt below the target would really be
             // written to fora/x.txt.
             QDir().mkpath(alvo);
             ASSERT_TRUE(QFile::link(fora, alvo + "/d"));
         }},
        {"o próprio nome é um link", {{"/qualquer/x.txt", 3}}, {{"/qualquer/x.txt", "mal"}}, "passa pelo link simbólico",
         {"--path", "none"}, true,
         [](const QString& alvo, const QString& fora) {
             // The none mode drops the stored folders, so /qualquer/x.txt aims at alvo/x.txt,
             // which is already a link. Writing through it would replace "intacto" outside the
             // target.
             QDir().mkpath(alvo);
             GravarTudo(fora + "/alvo.txt", "intacto");
             ASSERT_TRUE(QFile::link(fora + "/alvo.txt", alvo + "/x.txt"));
         }},
    };
    int n = 0;
    for (const Caso& c : casos) {
        // The folders are numbered before the increment and the package after it: the first case
        // uses alvo0, fora0 and forjado1.run. The listing check after the loop depends on this
        // when it opens forjado1.run.
        const QString alvo = Caminho(QStringLiteral("alvo%1").arg(n)), fora = Caminho(QStringLiteral("fora%1").arg(n));
        ++n;
        QDir().mkpath(fora);
        if (c.preparar)
            c.preparar(alvo, fora);
        // Taken after preparar, so the links and files it made count as the state to be kept.
        const QStringList alvoAntes = Conteudo(alvo), foraAntes = Conteudo(fora);
        // Conteudo compares names only. The bytes behind the link are kept as well, because an
        // overwrite would leave the name unchanged.
        const QByteArray alvoFora = LerTudo(fora + "/alvo.txt");
        const QString pacote = Forjar(QStringLiteral("forjado%1.run").arg(n), c.linhas, c.corpos, c.comLista);
        // The --yes rules out another cause for exit code 1: an unanswered question about
        // replacing files.
        const Execucao e = Executar(pacote, QStringList{"--extract", "--to", alvo, "--yes"} + c.modo);
        EXPECT_EQ(e.codigo, 1) << c.rotulo;
        EXPECT_TRUE(e.erros.contains(QString::fromUtf8(c.mensagem))) << c.rotulo << "\n" << e.erros.toStdString();
        EXPECT_TRUE(e.erros.contains("Nada foi extraído")) << c.rotulo << "\n" << e.erros.toStdString();
        EXPECT_EQ(Conteudo(alvo), alvoAntes) << c.rotulo;
        EXPECT_EQ(Conteudo(fora), foraAntes) << c.rotulo;
        EXPECT_EQ(LerTudo(fora + "/alvo.txt"), alvoFora) << c.rotulo;
        // Where /d/../../fora.txt would land: d/.. returns to the target and the next .. leaves
        // it, ending beside the alvo folders.
        EXPECT_FALSE(QFileInfo::exists(Caminho("fora.txt"))) << c.rotulo;
        // The check alone finds the same fault in the archive itself.
        if (!c.preparar && QString(c.mensagem).startsWith("O ")) {
            // Limited to messages starting with "O " and to cases without prepared folders. The
            // path and link refusals and the duplicated list name are therefore checked through
            // extraction alone.
            const Execucao t = Executar(pacote, {"--test"});
            EXPECT_EQ(t.codigo, 1) << c.rotulo;
            EXPECT_TRUE(t.erros.contains(QString::fromUtf8(c.mensagem))) << c.rotulo << "\n" << t.erros.toStdString();
        }
    }
    // The listing tells the same truth: a list that names another file than the one stored is not shown.
    const Execucao lista = Executar(Caminho("forjado1.run"), {"--list"});
    EXPECT_EQ(lista.codigo, 1);
    EXPECT_FALSE(lista.saida.contains("inocente")) << lista.saida.toStdString();
    EXPECT_TRUE(lista.erros.contains("O pacote guarda o arquivo /d/mal.sh, que a lista não mostra.")) << lista.erros.toStdString();
}

// To the stored paths from a working folder: a relative stored name is refused and nothing lands beside it.
TEST_F(Stub, PastasOriginaisRecusamNomeRelativo)
{
    // The good entry is absolute and inside the test folder. Without --to it would be restored
    // right there, so the snapshot also shows whether it was written before ../x was refused.
    const QString bom = Caminho("original/bom.txt");
    QDir().mkpath(Caminho("trabalho/sub"));
    const QString pacote = Forjar("trabalho/sub/pacote.run", {{bom.toUtf8(), 3}, {"../x", 3}}, {{bom.toUtf8(), "bom"}, {"../x", "mal"}});
    // Taken after the package is made and over the whole test folder, so it covers trabalho/x,
    // where ../x would land from trabalho/sub.
    const QStringList antes = Conteudo(pasta.path());
    const Execucao e = Executar(pacote, {"--extract", "--yes"}, {}, Caminho("trabalho/sub"));
    EXPECT_EQ(e.codigo, 1);
    EXPECT_TRUE(e.erros.contains("Caminho inválido no arquivo de backup: ../x")) << e.erros.toStdString();
    EXPECT_EQ(Conteudo(pasta.path()), antes);
}

// A listed file without an entry (it vanished while the backup ran) is named; the others still come out.
TEST_F(Stub, ArquivoDaListaSemConteudoEhAvisado)
{
    // The opposite of a stored file that the list does not show, which refuses the whole archive.
    // Here the list has one file too many, so the run warns and ends with 1 but still delivers
    // a.txt.
    const QString pacote = Forjar("sumiu.run", {{"/d/a.txt", 3}, {"/d/sumiu.txt", 4}}, {{"/d/a.txt", "abc"}});
    const Execucao lista = Executar(pacote, {"--list"});
    EXPECT_EQ(lista.codigo, 1);
    // The total comes from the list, absent file included: 3 + 4 = 7 bytes.
    EXPECT_TRUE(lista.saida.endsWith("Total: 2 arquivos, 7 bytes\n")) << lista.saida.toStdString();
    EXPECT_EQ(lista.erros, "Arquivo da lista ausente do pacote: /d/sumiu.txt\n");
    const Execucao teste = Executar(pacote, {"--test"});
    EXPECT_EQ(teste.codigo, 1);
    EXPECT_EQ(teste.erros, "Arquivo da lista ausente do pacote: /d/sumiu.txt\n");
    const Execucao e = Executar(pacote, {"--extract", "--to", Caminho("alvo")});
    EXPECT_EQ(e.codigo, 1);
    EXPECT_TRUE(e.saida.contains("Total de arquivos extraídos: 1\n")) << e.saida.toStdString();
    EXPECT_EQ(e.erros, "Arquivo da lista ausente do pacote: /d/sumiu.txt\n");
    // With --to and no --path the stored folders are dropped, so /d/a.txt lands directly in the
    // target.
    EXPECT_EQ(Conteudo(Caminho("alvo")), QStringList{"a.txt"});
}

// A chunk that no longer decompresses must be found by --test, and by --extract before it creates
// even the target folder.
TEST_F(Stub, PedacoDanificadoEhErroNaCompressao)
{
    QByteArray arquivo = EscritorBruto()
                             .Cabecalho("p", 30003, 1)
                             .Arquivo("FILE:ENTRY", 0, "/d/a.txt\t0=30000\r\n")
                             .Arquivo("/d/a.txt", 0, TextoRepetido(30000))
                             .Fim()
                             .Bytes();
    // XOR with a nonzero value always changes the byte, whatever it was. The position is counted
    // from the end so that it falls in the data of the last entry and leaves the header and the
    // list readable.
    arquivo[arquivo.size() - 20] = char(arquivo[arquivo.size() - 20] ^ 0x55);
    const QString pacote = Embalar("danificado.run", arquivo);
    const Execucao t = Executar(pacote, {"--test"});
    EXPECT_EQ(t.codigo, 1);
    EXPECT_TRUE(t.erros.contains("Erro na compressão")) << t.erros.toStdString();
    const Execucao e = Executar(pacote, {"--extract", "--to", Caminho("alvo")});
    EXPECT_EQ(e.codigo, 1);
    EXPECT_FALSE(QFileInfo::exists(Caminho("alvo")));
}

// A target without room for what the list declares is refused before anything is written.
TEST_F(Stub, EspacoLivreConferidoAntesDeGravar)
{
    // 1 MiB of data against a 256 KB file system, so the declared size alone exceeds the room.
    Criar("grande.bin", BytesAleatorios(1 << 20, 3));
    const QString pacote = Backup("pacote", {Caminho("grande.bin")});
    const QString alvo = Caminho("pequeno");
    // A mount needs an existing folder to cover.
    QDir().mkpath(alvo);
    // A private mount of a 256 KB memory file system over the target, as root or in a user namespace.
    const QStringList opcoes = geteuid() == 0 ? QStringList{"-m"} : QStringList{"-r", "-m"};
    // After the script, "sh" becomes $0, the target $1 and the package $2. The exit code is saved
    // in s before ls runs, since ls would overwrite it. The listing must happen inside the same
    // shell because the mount is not visible from outside. As ls prints what is left, an empty
    // output also proves that the subfolder t was not created.
    const Execucao e = Executar("unshare", opcoes + QStringList{"sh", "-c",
        "mount -t tmpfs -o size=256k medirix \"$1\" && \"$2\" --extract --to \"$1/t\" --yes; s=$?; ls -A \"$1\"; exit $s",
        "sh", alvo, pacote});
    if (e.codigo != 1 && e.erros.contains("unshare") && qEnvironmentVariableIsEmpty("CI"))
        GTEST_SKIP() << "sem direito a montar: " << e.erros.toStdString();
    EXPECT_EQ(e.codigo, 1) << e.erros.toStdString();
    EXPECT_TRUE(e.erros.contains("Espaço insuficiente em ")) << e.erros.toStdString();
    EXPECT_TRUE(e.erros.contains("Nada foi extraído.")) << e.erros.toStdString();
    EXPECT_TRUE(e.saida.isEmpty()) << "o destino devia ficar vazio: " << e.saida.toStdString();
}

// A run ended by a signal while it writes leaves neither the file nor its unfinished copy.
TEST_F(Stub, SinalDuranteAGravacaoNaoDeixaArquivoPelaMetade)
{
    QFile zeros(Caminho("zeros.bin"));
    // Resizing an empty file makes 256 MiB of zeros without writing them. The size is there to
    // keep the extraction busy long enough to be caught in the act.
    ASSERT_TRUE(zeros.open(QIODevice::WriteOnly) && zeros.resize(qint64(256) << 20));
    zeros.close();
    const QString pacote = Backup("pacote", {Caminho("zeros.bin")});
    const QString alvo = Caminho("alvo");
    QProcess p;
    p.start(pacote, {"--extract", "--to", alvo});
    ASSERT_TRUE(p.waitForStarted(10000));
    bool gravando = false;
    while (!gravando && p.state() == QProcess::Running) {
        // The unfinished copy has a name starting with a dot, so it is found only with
        // QDir::Hidden. Seeing it proves that the signal arrives during the write and not before
        // or after it.
        gravando = !QDir(alvo).entryList({".zeros.bin.*.tmp"}, QDir::Files | QDir::Hidden).isEmpty();
        if (!gravando)
            QThread::usleep(200);
    }
    ASSERT_TRUE(gravando) << "a extração terminou antes de ser vista gravando";
    ::kill(pid_t(p.processId()), SIGTERM);
    ASSERT_TRUE(p.waitForFinished(60000));
    // CrashExit means the process died of a signal. The stub therefore has to clean up and still
    // end by the signal, not turn it into an ordinary exit code.
    EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
    // Compared as text, so a failure prints the names that were left behind.
    EXPECT_EQ(Conteudo(alvo).join(" ").toStdString(), "");
}

// Replacing files that exist asks first: on the terminal, or --yes; without either, nothing is replaced.
TEST_F(Stub, PerguntaAntesDeSubstituirNoTerminalOuPorYes)
{
    const QString a = Criar("dados/a.txt", TextoRepetido(50000));
    const QString pacote = Backup("pacote", {a});
    const QString alvo = Caminho("alvo");
    GravarTudo(alvo + "/a.txt", "antigo");
    const QStringList argumentos = {"--extract", "--to", alvo};

    // Standard input is closed and is no terminal, so the question cannot be answered. That must
    // count as no: exit code 1 and the old content kept.
    const Execucao semTerminal = Executar(pacote, argumentos);
    EXPECT_EQ(semTerminal.codigo, 1);
    EXPECT_TRUE(semTerminal.erros.contains("1 arquivo existente será substituído")) << semTerminal.erros.toStdString();
    EXPECT_TRUE(semTerminal.erros.contains("Use --yes para responder sim.")) << semTerminal.erros.toStdString();
    EXPECT_EQ(LerTudo(alvo + "/a.txt"), "antigo");

    // The refusals run before the acceptance and leave "antigo" in place, so the later run with
    // "s" still has a file to replace.
    const Execucao nao = ExecutarNoTerminal(pacote, argumentos, "Continuar? [s/N]", "n\n");
    EXPECT_EQ(nao.codigo, 1) << nao.saida.toStdString();
    EXPECT_TRUE(nao.saida.contains("Nada foi extraído.")) << nao.saida.toStdString();
    EXPECT_EQ(LerTudo(alvo + "/a.txt"), "antigo");

    const Execucao sim = ExecutarNoTerminal(pacote, argumentos, "Continuar? [s/N]", "s\n");
    EXPECT_EQ(sim.codigo, 0) << sim.saida.toStdString();
    EXPECT_TRUE(sim.saida.contains("Arquivos sobrescritos: 1")) << sim.saida.toStdString();
    // Progress shows on a terminal.
    EXPECT_TRUE(sim.saida.contains("Extraindo ")) << sim.saida.toStdString();
    EXPECT_EQ(LerTudo(alvo + "/a.txt"), TextoRepetido(50000));

    // Without a terminal: --yes answers, and no progress is written.
    GravarTudo(alvo + "/a.txt", "antigo");
    const Execucao yes = Executar(pacote, argumentos + QStringList{"--yes"});
    EXPECT_EQ(yes.codigo, 0) << yes.erros.toStdString();
    // An empty error stream shows that with --yes neither the question nor any progress was
    // printed.
    EXPECT_TRUE(yes.erros.isEmpty()) << yes.erros.toStdString();
    EXPECT_EQ(LerTudo(alvo + "/a.txt"), TextoRepetido(50000));
    // Also shows that no temporary file remains beside the replaced one.
    EXPECT_EQ(Conteudo(alvo), QStringList{"a.txt"});
}

// The overwrite rules and the path modes, with counts that tell written, replaced and ruled-out files apart.
TEST_F(Stub, RegrasEModosComContagensHonestas)
{
    // Two files share a name in different folders and collide once the folders are dropped. Their
    // contents differ in length, so the tests can tell which one was written.
    const QString x = Criar("orig/x/mesmo.txt", "x"), y = Criar("orig/y/mesmo.txt", "yy"), u = Criar("orig/u.txt", "uuu");
    const QString pacote = Backup("pacote", {Caminho("orig/* /s")});
    // Builds the closing summary. The first number includes replaced files, so the second is a
    // part of it and not an addition to it.
    const auto contagem = [](int restaurados, int sobrescritos, int ignorados) {
        return QStringLiteral("Total de arquivos extraídos: %1\nArquivos sobrescritos: %2\n"
                              "Arquivos ignorados pela regra de sobrescrita: %3\n")
            .arg(restaurados)
            .arg(sobrescritos)
            .arg(ignorados);
    };
    // The order of the cases matters: the second one finds the files that the first left in plana,
    // so rule 3 passes over all three. The last case selects one file by bare name and one by full
    // path, which takes x but not its namesake y.
    struct Caso {
        QStringList argumentos;
        QString contagem;
    } casos[] = {
        // Flat: the second "mesmo.txt" replaces the first one written by the same run.
        {{"--extract", "--to", Caminho("plana")}, contagem(3, 1, 0)},
        {{"--extract", "--to", Caminho("plana"), "--rule", "3"}, contagem(0, 0, 3)},
        {{"--extract", "--to", Caminho("arvore"), "--path", "relative"}, contagem(3, 0, 0)},
        {{"--extract", "--to", Caminho("so"), "u.txt", x}, contagem(2, 0, 0)},
    };
    for (const Caso& c : casos) {
        // Runs without a terminal and without --yes, and still ends with 0: nothing existed before
        // the first run, so a collision within the same run does not raise the question.
        const Execucao e = Executar(pacote, c.argumentos);
        ASSERT_EQ(e.codigo, 0) << c.argumentos.join(' ').toStdString() << e.erros.toStdString();
        EXPECT_TRUE(e.saida.endsWith(c.contagem)) << c.argumentos.join(' ').toStdString() << "\n" << e.saida.toStdString();
    }
    QStringList plana = Conteudo(Caminho("plana"));
    // Three files extracted but two names on disk, which matches the one counted as replaced.
    EXPECT_EQ(plana, (QStringList{"mesmo.txt", "u.txt"}));
    EXPECT_EQ(LerTudo(Caminho("arvore") + y), "yy");
    EXPECT_EQ(LerTudo(Caminho("arvore") + x), "x");
    EXPECT_EQ(Conteudo(Caminho("so")), (QStringList{"mesmo.txt", "u.txt"}));

    // To the stored paths, rule 3: only the missing file comes back, with its date.
    QFile::remove(u);
    // x and y still exist and are passed over, u is missing and is restored: 1 extracted, 0
    // replaced, 2 ignored. As nothing gets replaced, no confirmation is needed.
    const Execucao original = Executar(pacote, {"--extract", "--rule", "3"});
    ASSERT_EQ(original.codigo, 0) << original.erros.toStdString();
    EXPECT_TRUE(original.saida.endsWith(contagem(1, 0, 2))) << original.saida.toStdString();
    EXPECT_EQ(LerTudo(u), "uuu");
    EXPECT_EQ(QFileInfo(u).lastModified(), QDateTime(QDate(2020, 5, 17), QTime(10, 20, 30)));

    // A target typed relative to the working folder, ".." included, is the user's own path.
    QDir().mkpath(Caminho("trabalho"));
    // From trabalho, ../acima/dela resolves to the acima folder beside it. The ban on ".." applies
    // to names stored in the archive, not to the target the user types.
    const Execucao acima = Executar(pacote, {"--extract", "--to", "../acima/dela", "u.txt"}, {}, Caminho("trabalho"));
    ASSERT_EQ(acima.codigo, 0) << acima.erros.toStdString();
    EXPECT_EQ(LerTudo(Caminho("acima/dela/u.txt")), "uuu");

    // A requested name that matches nothing is an error with exit code 1, not an extraction of
    // zero files.
    const Execucao faltando = Executar(pacote, {"--extract", "--to", Caminho("nada"), "zz"});
    EXPECT_EQ(faltando.codigo, 1);
    EXPECT_TRUE(faltando.erros.contains("Arquivo não encontrado no pacote: zz")) << faltando.erros.toStdString();
}

} // namespace
