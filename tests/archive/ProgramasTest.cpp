// End to end through the built programs: medirix-cli writes archives and self-extracting
// programs; the stub at their start and TarvokSFX list and extract them without a display, and the stub hands
// over to the window of TarvokSFX (offscreen) when there is one.

#include "AjudaArquivo.h"
#include "CaminhosRestauracao.h"
#include "MensagensArquivo.h"
#include "TerminalDeTeste.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QtEndian>

#include <csignal>
#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A codigo of -1 means the program never ran to an end within the time allowed, -2 that it ended
// abnormally, and anything else is its own exit code. Both texts are decoded as UTF-8, since the
// messages they are compared with hold accented letters.
struct Execucao {
    int codigo = -1;
    QString saida;
    QString erros;
};

Execucao Executar(const QString& programa, const QStringList& argumentos, const QString& pasta = QString())
{
    QProcess p;
    if (!pasta.isEmpty())
        p.setWorkingDirectory(pasta);
    p.start(programa, argumentos);
    Execucao e;
    // Also false when the program could not be started. The result then keeps -1 and empty texts,
    // which matches none of the exit codes the tests expect; the second wait lets the killed child
    // end before the QProcess is destroyed.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return e;
    }
    // After a crash exitCode() means nothing, so -2 stands in for it and cannot be taken for a
    // real exit code.
    e.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    e.saida = QString::fromUtf8(p.readAllStandardOutput());
    e.erros = QString::fromUtf8(p.readAllStandardError());
    return e;
}

// Runs a program on a pseudo-terminal (its output and error output both go there); what it wrote and its exit code.
Execucao ExecutarNumTerminal(const QString& programa, const QStringList& argumentos)
{
    const SaidaTerminal t = ExecutarEmTerminal(programa, argumentos);
    Execucao e;
    e.codigo = t.codigo;
    e.saida = t.texto;
    return e;
}

struct ExecucaoMedida : Execucao {
    long picoKb = -1; // peak resident memory of the child
};

// Under AddressSanitizer a program reserves terabytes of address space for its shadow memory and keeps freed
// memory in quarantine: the programs run there without the cap and their peak is not compared.
#ifdef MEDIRIX_SANITIZADO
constexpr bool MemoriaMedida = false;
#else
constexpr bool MemoriaMedida = true;
#endif

// Runs a program with its address space capped at `limiteMb` (so that a runaway fails instead of
// crowding the machine; no cap where the memory is not measured) and reads the child's own peak resident
// memory when it ends.
ExecucaoMedida ExecutarMedindo(const QString& programa, const QStringList& argumentos, const QString& saidas,
                               rlim_t limiteMb)
{
    // Everything the child needs is prepared before fork: it only redirects, caps and executes.
    const QByteArray caminho = QFile::encodeName(programa);
    std::vector<QByteArray> textos{caminho};
    for (const QString& a : argumentos)
        textos.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& t : textos)
        argv.push_back(t.data());
    argv.push_back(nullptr);
    const QByteArray arquivoSaida = QFile::encodeName(saidas + "/saida.txt");
    const QByteArray arquivoErros = QFile::encodeName(saidas + "/erros.txt");
    ExecucaoMedida e;
    const pid_t pid = fork();
    if (pid < 0)
        return e;
    if (pid == 0) {
        const rlimit limite{limiteMb << 20, limiteMb << 20};
        const int saida = open(arquivoSaida.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int erros = open(arquivoErros.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (saida < 0 || erros < 0 || dup2(saida, 1) < 0 || dup2(erros, 2) < 0
            || (MemoriaMedida && setrlimit(RLIMIT_AS, &limite) != 0))
            _exit(126);
        execv(caminho.constData(), argv.data());
        _exit(127);
    }
    int estado = 0;
    rusage uso{};
    for (int espera = 0; wait4(pid, &estado, WNOHANG, &uso) == 0; ++espera) {
        if (espera == 6000) { // a minute
            kill(pid, SIGKILL);
            wait4(pid, &estado, 0, &uso);
            return e;
        }
        QThread::msleep(10);
    }
    e.codigo = WIFEXITED(estado) ? WEXITSTATUS(estado) : -2;
    e.picoKb = uso.ru_maxrss;
    e.saida = QString::fromUtf8(LerTudo(saidas + "/saida.txt"));
    e.erros = QString::fromUtf8(LerTudo(saidas + "/erros.txt"));
    return e;
}

const QString Cli = QStringLiteral(MEDIRIX_CLI);
const QString Sfx = QStringLiteral(TARVOK_SFX);
const QString Stub = QStringLiteral(TARVOK_SFX_STUB);

// The two source files have fixed sizes, 70000 and 12345 bytes, which add up to the 82345 that the
// listing tests look for. Tests call the same generators again to get the expected contents, so
// sizes here and in the tests must change together.
class Programas : public ArquivoTeste {
protected:
    void SetUp() override
    {
        ArquivoTeste::SetUp();
        a = Criar("dados/a.txt", TextoRepetido(70000));
        b = Criar("dados/sub/b.bin", BytesAleatorios(12345));
    }
    /// Lists and restores "longa.qxk" and "longa.run" through both programs, each under a memory bound.
    void ListarERestaurarMedindo(qint32 quantidade);
    // Full paths, as the listings show them. They begin with '/', which lets a test append one
    // directly to a target folder.
    QString a, b;
};

TEST_F(Programas, AutoExtratorDeDoisArquivosListaEExtraiDuasVezes)
{
    const Execucao backup = Executar(Cli, {"backup", Caminho("saida/pacote"), "--sfx", a, b});
    ASSERT_EQ(backup.codigo, 1) << "a pasta de saída ainda não existe";
    QDir().mkpath(Caminho("saida"));
    const Execucao feito = Executar(Cli, {"backup", Caminho("saida/pacote"), "--sfx", a, b});
    ASSERT_EQ(feito.codigo, 0) << feito.erros.toStdString();
    const QString pacote = Caminho("saida/pacote.run");
    ASSERT_TRUE(QFileInfo(pacote).isExecutable());
    const QByteArray bytes = LerTudo(pacote);
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + bytes.size() - 4), QFileInfo(Stub).size());

    const Execucao lista = Executar(pacote, {"--list"});
    ASSERT_EQ(lista.codigo, 0) << lista.erros.toStdString();
    const QStringList linhas = lista.saida.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 3) << lista.saida.toStdString();
    EXPECT_TRUE(linhas[0].startsWith(a + ", ") && linhas[0].endsWith(", 70000")) << linhas[0].toStdString();
    EXPECT_TRUE(linhas[1].startsWith(b + ", ") && linhas[1].endsWith(", 12345")) << linhas[1].toStdString();
    EXPECT_EQ(linhas[2], "Total: 2 arquivos, 82345 bytes");

    // The second run replaces b.bin: --yes answers the question that asks first.
    for (int vez = 0; vez < 2; ++vez) {
        const Execucao extracao = Executar(pacote, {"--extract", "--to", Caminho("destino"), "--yes"});
        ASSERT_EQ(extracao.codigo, 0) << vez << extracao.erros.toStdString();
        EXPECT_TRUE(extracao.saida.contains("Total de arquivos extraídos: 2")) << extracao.saida.toStdString();
        EXPECT_EQ(LerTudo(Caminho("destino/a.txt")), TextoRepetido(70000));
        EXPECT_EQ(LerTudo(Caminho("destino/b.bin")), BytesAleatorios(12345));
        QFile::remove(Caminho("destino/a.txt"));
    }
}

// A name that is not in the package makes the exit code 1 but does not stop the others: b.bin is
// still extracted. Under rule 3 the a.txt already in the target keeps its contents. A rule number
// outside the accepted ones is a usage error, code 2.
TEST_F(Programas, ExtracaoEscolhidaComRegraEArquivoInexistente)
{
    ASSERT_EQ(Executar(Cli, {"backup", Caminho("pacote"), "--sfx", Caminho("dados/* /s")}).codigo, 0);
    Criar("destino/a.txt", "existente");
    const Execucao e = Executar(Caminho("pacote.run"), {"--extract", "--to", Caminho("destino"), "--rule", "3", "a.txt", b, "zz"});
    EXPECT_EQ(e.codigo, 1);
    EXPECT_TRUE(e.erros.contains("Arquivo não encontrado no pacote: zz")) << e.erros.toStdString();
    EXPECT_EQ(LerTudo(Caminho("destino/a.txt")), "existente");
    EXPECT_EQ(LerTudo(Caminho("destino/b.bin")), BytesAleatorios(12345));
    EXPECT_EQ(Executar(Caminho("pacote.run"), {"--extract", "--rule", "7"}).codigo, 2);
}

TEST_F(Programas, JanelaAbreSemTela)
{
    ASSERT_EQ(Executar(Cli, {"backup", Caminho("pacote"), "--sfx", a}).codigo, 0);
    QProcess p;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("QT_QPA_PLATFORM", "offscreen");
    // A display, and TarvokSFX on the path: the stub hands the backup over to its window.
    ambiente.insert("DISPLAY", ":99");
    ambiente.insert("PATH", QFileInfo(Sfx).absolutePath() + ":/usr/bin:/bin");
    p.setProcessEnvironment(ambiente);
    p.start(Caminho("pacote.run"), {});
    ASSERT_TRUE(p.waitForStarted(10000));
    // A window that failed to start (no display, a crash) ends the program at once.
    EXPECT_FALSE(p.waitForFinished(2000)) << p.readAllStandardError().toStdString();
    EXPECT_EQ(p.state(), QProcess::Running);
    p.terminate();
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished();
    }
}

// The bare extractor has nothing appended to it, so even --list must fail with code 1 and a
// message rather than show an empty listing.
TEST_F(Programas, ProgramaSemArquivoAnexado)
{
    const Execucao e = Executar(Sfx, {"--list"});
    EXPECT_EQ(e.codigo, 1);
    EXPECT_TRUE(e.erros.startsWith("Nenhum arquivo de backup anexado")) << e.erros.toStdString();
}

TEST_F(Programas, BackupListaERestauracaoPelaLinhaDeComando)
{
    const QString arquivo = Caminho("arq/copia.qxk");
    const Execucao backup =
        Executar(Cli, {"--home", Caminho("casa"), "backup", arquivo, "--level", "maximum", Caminho("dados/* /s")});
    ASSERT_EQ(backup.codigo, 0) << backup.erros.toStdString();
    EXPECT_FALSE(backup.erros.contains("Copiando")) << "no progress off a terminal: " << backup.erros.toStdString();
    EXPECT_TRUE(backup.saida.startsWith("Backup concluído!\n\nTotal de arquivos previsto: 2\nTotal de arquivos copiados: 2\n"))
        << backup.saida.toStdString();

    const Execucao lista = Executar(Cli, {"list", arquivo, "--home=" + Caminho("casa")});
    ASSERT_EQ(lista.codigo, 0) << lista.erros.toStdString();
    EXPECT_TRUE(lista.saida.endsWith("Total: 2 arquivos, 82345 bytes\n")) << lista.saida.toStdString();

    const Execucao relativa = Executar(Cli, {"restore", arquivo, "--to", Caminho("r"), "--path", "relative"});
    ASSERT_EQ(relativa.codigo, 0) << relativa.erros.toStdString();
    EXPECT_FALSE(relativa.erros.contains("Restaurando")) << relativa.erros.toStdString();
    EXPECT_EQ(LerTudo(Caminho("r") + b), BytesAleatorios(12345));
    EXPECT_TRUE(relativa.saida.contains("Total de arquivos restaurados: 2"));

    QFile::remove(a);
    const Execucao original = Executar(Cli, {"restore", arquivo, "--rule", "3"});
    ASSERT_EQ(original.codigo, 0);
    EXPECT_EQ(LerTudo(a), TextoRepetido(70000));
    EXPECT_TRUE(original.saida.contains("Total de arquivos restaurados: 1")) << original.saida.toStdString();
}

// On a terminal a backup and a restore show their bytes on one line rewritten in place, erased before the summary.
TEST_F(Programas, AndamentoSoNumTerminal)
{
    const QString arquivo = Caminho("arq/terminal.qxk");
    const struct {
        QStringList argumentos;
        const char* tarefa;
        const char* resumo;
    } casos[] = {
        {{"--home", Caminho("casa"), "backup", arquivo, Caminho("dados/* /s")}, "Copiando: ", "Backup concluído!"},
        {{"restore", arquivo, "--to", Caminho("t"), "--path", "relative"}, "Restaurando: ", "Restauração concluída!"},
    };
    for (const auto& c : casos) {
        const Execucao e = ExecutarNumTerminal(Cli, c.argumentos);
        SCOPED_TRACE(c.tarefa);
        ASSERT_EQ(e.codigo, 0) << e.saida.toStdString();
        const qsizetype andamento = e.saida.indexOf(QStringLiteral("\r") + c.tarefa);
        ASSERT_GE(andamento, 0) << e.saida.toStdString();
        EXPECT_TRUE(e.saida.mid(andamento).contains(" MB de ")) << e.saida.toStdString();
        // The line is blanked and the cursor back at its start before the summary is written.
        const qsizetype resumo = e.saida.indexOf(QString::fromUtf8(c.resumo));
        ASSERT_GT(resumo, andamento);
        EXPECT_TRUE(e.saida.left(resumo).endsWith("\r")) << e.saida.toStdString();
    }
    EXPECT_EQ(LerTudo(Caminho("t") + b), BytesAleatorios(12345));
}

// Without an entry list the listing shows the stored files themselves: what a restore writes.
TEST_F(Programas, SemListaDeEntradasListaOQueEstaGuardadoERestaura)
{
    const QString arquivo = Caminho("arq/sem.qxk");
    ASSERT_EQ(Executar(Cli, {"backup", arquivo, "--no-entry-list", "--level", "none", a}).codigo, 0);
    const Execucao lista = Executar(Cli, {"list", arquivo});
    EXPECT_TRUE(lista.saida.startsWith(a + ", ")) << lista.saida.toStdString();
    EXPECT_TRUE(lista.saida.endsWith(", 70000\nTotal: 1 arquivos, 70000 bytes\n")) << lista.saida.toStdString();
    ASSERT_EQ(Executar(Cli, {"restore", arquivo, "--to", Caminho("r"), "--path", "none"}).codigo, 0);
    EXPECT_EQ(LerTudo(Caminho("r/a.txt")), TextoRepetido(70000));
}

// Files of one name in several folders: a restore to a folder keeps the tree by default; flattening them
// into one folder makes each later one meet the overwrite rule as if it had been there before, and the
// summary tells written, overwritten and ruled-out files apart.
TEST_F(Programas, NomesRepetidosEmPastasDiferentesNaoSePerdemEmSilencio)
{
    const QStringList relativos = {"arvore/x/mesmo.txt", "arvore/y/mesmo.txt", "arvore/y/z/mesmo.txt", "arvore/unico.txt"};
    // Each file contains its own relative path, so the contents found after a restore tell which
    // of the equally named files was written last.
    for (const QString& r : relativos)
        Criar(r, r.toUtf8());
    const QString arquivo = Caminho("arq/arvore.qxk");
    ASSERT_EQ(Executar(Cli, {"backup", Caminho("arq/arvore"), "--sfx", Caminho("arvore/* /s")}).codigo, 0);
    ASSERT_EQ(Executar(Cli, {"backup", arquivo, Caminho("arvore/* /s")}).codigo, 0);
    // The stored order decides which "mesmo.txt" comes first and last.
    const Execucao lista = Executar(Cli, {"list", arquivo});
    ASSERT_EQ(lista.codigo, 0) << lista.erros.toStdString();
    QStringList mesmos;
    // Takes the path, the text before the first ", ", from each line naming a "mesmo.txt". The
    // total line and unico.txt do not match and drop out.
    for (const QString& linha : lista.saida.split('\n'))
        if (linha.contains("/mesmo.txt, "))
            mesmos << linha.section(", ", 0, 0);
    ASSERT_EQ(mesmos.size(), 3) << lista.saida.toStdString();
    // For /t/arvore this is "t/arvore". Below, "arvore/x/mesmo.txt" loses its first six characters
    // and the two join as "t/arvore/x/mesmo.txt" under the target.
    const QString raiz = Caminho("arvore").mid(1); // below the target, without the leading '/'

    // The order of the cases matters: the second repeats the first into the same folder and so
    // overwrites all 4 files. Overwritten files also count as written: flattened, the first
    // mesmo.txt is new and the next two replace it, giving 4 written and 2 overwritten. Under rule
    // 3 those two are ignored instead, leaving 2 written. The self-extractor flattens without
    // being told to.
    struct Caso {
        QString programa;
        QStringList argumentos;
        QString destino;
        const char* rotulo; // the summary's name for written files
        int restaurados, sobrescritos, ignorados;
    } casos[] = {
        {Cli, {"restore", arquivo, "--to", Caminho("arvorada")}, "arvorada", "restaurados", 4, 0, 0},
        {Cli, {"restore", arquivo, "--to", Caminho("arvorada")}, "arvorada", "restaurados", 4, 4, 0},
        {Cli, {"restore", arquivo, "--to", Caminho("plana1"), "--path", "none"}, "plana1", "restaurados", 4, 2, 0},
        {Cli, {"restore", arquivo, "--to", Caminho("plana3"), "--path", "none", "--rule", "3"}, "plana3", "restaurados", 2, 0, 2},
        {Caminho("arq/arvore.run"), {"--extract", "--to", Caminho("extraida")}, "extraida", "extraídos", 4, 2, 0},
    };
    for (const Caso& c : casos) {
        const Execucao e = Executar(c.programa, c.argumentos);
        const std::string nome = c.argumentos.join(' ').toStdString();
        ASSERT_EQ(e.codigo, 0) << nome << e.erros.toStdString();
        const QString contagem = QStringLiteral("Total de arquivos %1: %2\nArquivos sobrescritos: %3\n"
                                                "Arquivos ignorados pela regra de sobrescrita: %4\n")
                                     .arg(QString::fromUtf8(c.rotulo))
                                     .arg(c.restaurados)
                                     .arg(c.sobrescritos)
                                     .arg(c.ignorados);
        EXPECT_TRUE(e.saida.endsWith(contagem)) << nome << "\n" << e.saida.toStdString();
        const QString destino = Caminho(c.destino) + "/";
        if (QString(c.destino) == "arvorada") {
            for (const QString& r : relativos)
                EXPECT_EQ(LerTudo(destino + raiz + r.mid(QStringLiteral("arvore").size())), r.toUtf8()) << nome;
            continue;
        }
        // Four stored files share two names, so a flattened target must hold exactly these two.
        QStringList escritos = QDir(destino).entryList(QDir::Files);
        escritos.sort();
        EXPECT_EQ(escritos, (QStringList{"mesmo.txt", "unico.txt"})) << nome;
        // Overwriting keeps the one stored last; rule 3 keeps the first.
        const QString esperado = c.ignorados == 0 ? mesmos.last() : mesmos.first();
        // Removing the test folder's prefix from the listed path leaves the relative path, which
        // is what that file contains.
        EXPECT_EQ(LerTudo(destino + "mesmo.txt"), esperado.mid(Caminho("").size()).toUtf8()) << nome;
    }
}

TEST_F(Programas, ErrosEmPortuguesComCodigoDeSaida)
{
    struct Caso {
        QStringList argumentos;
        int codigo;
        const char* mensagem;
    } casos[] = {
        {{}, 2, "Uso: medirix-cli"},
        {{"compactar"}, 2, "Comando desconhecido: compactar"},
        {{"backup", Caminho("x.qxk")}, 2, "Indique o arquivo de backup e ao menos uma especificação"},
        {{"backup", Caminho("x.qxk"), "--level", "ultra", a}, 2, "Nível de compressão inválido: ultra"},
        {{"backup", Caminho("x.qxk"), "--sfx", "--no-entry-list", a}, 2, "precisa da lista de arquivos"},
        {{"backup", Caminho("x.qxk"), Caminho("nada/*.db")}, 1, "Nenhum arquivo corresponde"},
        {{"backup", Caminho("naoha/x.qxk"), a}, 1, "Erro ao criar o arquivo"},
        {{"list", Caminho("naoha.qxk")}, 1, "Arquivo de backup não encontrado"},
        {{"list", a}, 1, "Erro ao ler o arquivo FileEntry"},
        {{"restore", Caminho("x.qxk"), "--path", "relative"}, 2, "Indique a pasta de destino com --to."},
        {{"restore", Caminho("x.qxk"), "--path", "torto", "--to", "r"}, 2, "Modo de caminho inválido: torto"},
        {{"restore", Caminho("x.qxk"), "--bogus"}, 2, "Opção desconhecida: --bogus"},
        {{"--home"}, 2, "Falta o valor de --home."},
    };
    for (const Caso& c : casos) {
        const Execucao e = Executar(Cli, c.argumentos);
        EXPECT_EQ(e.codigo, c.codigo) << c.argumentos.join(' ').toStdString();
        EXPECT_TRUE(e.erros.contains(QString::fromUtf8(c.mensagem))) << c.argumentos.join(' ').toStdString() << " -> "
                                                                      << e.erros.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(Caminho("x.qxk")));
}

// The programs use the engine's checks: a listing and a restore of an archive whose list names another file than the
// one stored stop and say so; a restore into a folder holding a link does not write through it; the self-extractor
// tells the same truth.
TEST_F(Programas, ListaFalsaELinkNoDestinoParamOsProgramas)
{
    const QByteArray inocente = Caminho("fora/innocent.txt").toUtf8(), mal = Caminho("fora/evil.sh").toUtf8();
    const QByteArray forjado = EscritorBruto()
                                   .Cabecalho("f", 0, 1)
                                   .Nome("FILE:ENTRY").Inteiro(0).Assinatura().PedacoBruto(inocente + "\t0=4\r\n").Fim()
                                   .Arquivo(mal, 0, "evil")
                                   .Fim()
                                   .Bytes();
    GravarTudo(Caminho("forjado.qxk"), forjado);
    GravarTudo(Caminho("forjado.run"), ComPrograma(LerTudo(Sfx), forjado));
    QFile::setPermissions(Caminho("forjado.run"), QFile::permissions(Sfx));
    const QString mensagem = MensagemArquivo(msgForaDaLista, lgPortuguese, QString::fromUtf8(mal));
    struct Caso {
        QString programa;
        QStringList argumentos;
    } casos[] = {
        {Cli, {"list", Caminho("forjado.qxk")}},
        {Cli, {"restore", Caminho("forjado.qxk"), "--to", Caminho("r")}},
        {Cli, {"restore", Caminho("forjado.qxk"), "--path", "original"}},
        {Caminho("forjado.run"), {"--list"}},
        {Caminho("forjado.run"), {"--extract", "--to", Caminho("r")}},
        {Caminho("forjado.run"), {"--extract"}},
    };
    for (const Caso& c : casos) {
        const Execucao e = Executar(c.programa, c.argumentos);
        const std::string rotulo = QFileInfo(c.programa).fileName().toStdString() + " " + c.argumentos.join(' ').toStdString();
        EXPECT_EQ(e.codigo, 1) << rotulo;
        EXPECT_TRUE(e.erros.contains(mensagem)) << rotulo << "\n" << e.erros.toStdString();
        EXPECT_FALSE(e.saida.contains("innocent.txt")) << rotulo << "\n" << e.saida.toStdString();
        EXPECT_FALSE(QFileInfo::exists(Caminho("fora/evil.sh"))) << rotulo;
        EXPECT_FALSE(QFileInfo::exists(Caminho("r/evil.sh"))) << rotulo;
    }

    // A link inside the target folder: the tree kept below --to meets it and stops.
    QDir().mkpath(Caminho("alvo"));
    QDir().mkpath(Caminho("outra"));
    const QString relativo = SemRaiz(Caminho("dados"));
    QDir().mkpath(Caminho("alvo/") + QFileInfo(relativo).path());
    ASSERT_TRUE(QFile::link(Caminho("outra"), Caminho("alvo/") + relativo));
    ASSERT_EQ(Executar(Cli, {"backup", Caminho("arvore.qxk"), Caminho("dados/a.txt")}).codigo, 0);
    const Execucao e = Executar(Cli, {"restore", Caminho("arvore.qxk"), "--to", Caminho("alvo")});
    EXPECT_EQ(e.codigo, 1) << e.saida.toStdString();
    EXPECT_TRUE(e.erros.contains(MensagemArquivo(msgLinkNoDestino, lgPortuguese, Caminho("alvo/") + relativo + "/a.txt")))
        << e.erros.toStdString();
    EXPECT_TRUE(QDir(Caminho("outra")).isEmpty());
}

// A small archive whose entry list inflates to 48 MB of lines, under a header that counts one file or
// any number: the readers of the list (restores check the files against it) stop where the count or the archive's
// size ends the list, and none of them holds more than a few chunks, whatever the list implies.
TEST_F(Programas, ListaEnormeNumArquivoPequenoEhDanoSemGastarMemoria)
{
    // With 1 the list holds far more lines than the header promises. With 0x7fffffff, the largest
    // qint32, the count is out of reach and cannot be what ends the reading.
    for (qint32 quantidade : {1, 0x7fffffff}) {
        const QByteArray arquivo = ArquivoComListaLonga(quantidade, 3000, "/a\t0=0\r\n");
        // Makes sure the archive really is small, since the point is a large list hidden behind
        // few bytes.
        ASSERT_LT(arquivo.size(), 256 * 1024);
        GravarTudo(Caminho("longa.qxk"), arquivo);
        GravarTudo(Caminho("longa.run"), ComPrograma(LerTudo(Sfx), arquivo));
        // The file is written as plain data, so it takes over the extractor's permissions to be
        // executable.
        QFile::setPermissions(Caminho("longa.run"), QFile::permissions(Sfx));
        ListarERestaurarMedindo(quantidade);
    }
}

void Programas::ListarERestaurarMedindo(qint32 quantidade)
{
    QDir().mkpath(Caminho("medidas"));
    QDir(Caminho("r1")).removeRecursively();
    QDir(Caminho("r2")).removeRecursively();
    struct Caso {
        QString programa;
        QStringList argumentos;
        int codigo;
        const char* texto; // in the errors when the run fails, in the output otherwise
    } casos[] = {
        {Cli, {"list", Caminho("longa.qxk")}, 1, "Erro ao ler o arquivo FileEntry"},
        {Cli, {"list", Caminho("longa.run")}, 1, "Erro ao ler o arquivo FileEntry"},
        {Caminho("longa.run"), {"--list"}, 1, "Erro ao ler o arquivo FileEntry"},
        {Cli, {"restore", Caminho("longa.qxk"), "--to", Caminho("r1")}, 1, "Erro ao ler o arquivo FileEntry"},
        {Caminho("longa.run"), {"--extract", "--to", Caminho("r2")}, 1, "Erro ao ler o arquivo FileEntry"},
    };
    constexpr long LimiteKb = 200 * 1024;
    for (const Caso& c : casos) {
        const std::string rotulo = std::to_string(quantidade) + " arquivos: " +
                                   QFileInfo(c.programa).fileName().toStdString() + " " +
                                   c.argumentos.join(' ').toStdString();
        const ExecucaoMedida e = ExecutarMedindo(c.programa, c.argumentos, Caminho("medidas"), 1024);
        EXPECT_EQ(e.codigo, c.codigo) << rotulo << "\n" << e.erros.toStdString();
        EXPECT_TRUE((c.codigo == 0 ? e.saida : e.erros).contains(QString::fromUtf8(c.texto)))
            << rotulo << "\n" << e.saida.toStdString() << e.erros.toStdString();
        EXPECT_GT(e.picoKb, 0) << rotulo;
        if (MemoriaMedida) {
            EXPECT_LT(e.picoKb, LimiteKb) << rotulo;
        }
    }
    EXPECT_FALSE(QFileInfo::exists(Caminho("r1/x/depois.txt"))) << quantidade;
    EXPECT_FALSE(QFileInfo::exists(Caminho("r2/depois.txt"))) << quantidade;
}

// A self-extractor run in its original-folders mode from a working folder: a stored "../x" would land
// beside that folder; it is refused, and nothing but the absolute name before it is written.
TEST_F(Programas, AutoExtratorComNomeQueSobeNaoEscreveFora)
{
    const QString bom = Caminho("original/bom.txt");
    // The good name comes first, so the test also shows that a file restored before the refused
    // one stays. The header's count of 2 matches the two files added.
    const QByteArray arquivo = EscritorBruto()
                                   .Cabecalho("pacote", 8, 2)
                                   .Arquivo(bom.toUtf8(), 0, "bom")
                                   .Arquivo("../x", 0, "mal")
                                   .Fim()
                                   .Bytes();
    const QString pacote = Caminho("trabalho/sub/pacote.run");
    GravarTudo(pacote, ComPrograma(LerTudo(Sfx), arquivo));
    QFile::setPermissions(pacote, QFile::permissions(Sfx));
    // Lists the files below the test folder, hidden ones included, so a stray file anywhere in
    // there is noticed and not just one at the expected place. QDirIterator promises no order, so
    // the list is sorted to be comparable.
    const auto todos = [&] {
        QStringList lista;
        QDirIterator it(pasta.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            lista << it.next();
        lista.sort();
        return lista;
    };
    const QStringList existentes = todos();

    // No --to is given, so stored names are used as they are. With trabalho/sub as working folder,
    // "../x" would be trabalho/x.
    const Execucao e = Executar(pacote, {"--extract"}, Caminho("trabalho/sub"));
    EXPECT_EQ(e.codigo, 1) << e.saida.toStdString();
    EXPECT_TRUE(e.erros.contains("Caminho inválido no arquivo de backup: ../x")) << e.erros.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Caminho("trabalho/x")));
    // The only permitted difference from the earlier listing is bom.txt.
    QStringList esperados = existentes;
    esperados << bom;
    esperados.sort();
    // Compared as joined text, so a failure prints both listings in readable form.
    EXPECT_EQ(todos().join('\n').toStdString(), esperados.join('\n').toStdString());
    EXPECT_EQ(LerTudo(bom), "bom");
}

} // namespace
