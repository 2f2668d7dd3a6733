// medirix-cli counting commands end to end: a database built by the test, then the commands over its folder.

#include "CenarioContagem.h"
#include "ComandosContagem.h"
#include "Projetos.h"
#include "ItensInfluencia.h"
#include "ModuloDados.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTextStream>

namespace {

// Runs the counting commands on folders prepared by the tests and checks what a command-line user
// gets: exit code, output and error text. Commands are called in process through executar or by
// starting the built program, which also covers how it picks the command and reads --home. The
// fixture fills a database through its own connection, and the commands reach the same one through
// its folder. The last tests use folders without a usable database, one of them checking that the
// commands create nothing there.
struct Execucao {
    // 0 is success, 1 a command that could not do its work and 2 wrong arguments. The helper that
    // starts the program adds -1 for one that did not end normally.
    int codigo;
    QString saida, erros;
};

using Comando = int (*)(const QStringList&, QTextStream&, QTextStream&);

// Hands the command two strings in place of the real channels, so its code, output and errors can
// be checked together without starting a process.
Execucao executar(Comando comando, const QStringList& argumentos)
{
    QString saida, erros;
    QTextStream s(&saida), e(&erros);
    const int codigo = comando(argumentos, s, e);
    // The strings are copied into the result while both streams still exist, so anything pending
    // is pushed out first.
    s.flush();
    e.flush();
    return {codigo, saida, erros};
}

TEST(ComandoRate, AvaliaComoAsJanelas)
{
    // The lower-case aec shows that the case of the type does not matter. An ALI with 1 record and
    // 51 items is just past the 50 items that still rate lowest, hence Média and 10 points.
    const std::pair<QStringList, const char*> casos[] = {
        {{"ALI", "1", "51"}, "Média 10\n"}, {{"aec", "3", "30"}, "Média 7\n"}, {{"EEC", "2", "10"}, "Média 4\n"},
        {{"SE", "2", "20"}, "Alta 7\n"},     {{"CE", "4", "5"}, "Média 4\n"},  {{"EE", "-1", "4"}, "Média 4\n"}};
    for (const auto& [argumentos, esperado] : casos) {
        const Execucao r = executar(ComandoRate, argumentos);
        EXPECT_EQ(r.codigo, 0);
        EXPECT_EQ(r.saida, QString::fromUtf8(esperado)) << argumentos.join(' ').toStdString();
        EXPECT_TRUE(r.erros.isEmpty());
    }
    // An unknown type, a word in place of a number, a missing argument and an option that this
    // command does not take. Each gives code 2 with the usage text, and nothing on the output
    // channel.
    for (const QStringList& errado : {QStringList{"XYZ", "1", "1"}, QStringList{"ALI", "um", "1"},
                                      QStringList{"ALI", "1"}, QStringList{"ALI", "1", "1", "--json"}}) {
        const Execucao r = executar(ComandoRate, errado);
        EXPECT_EQ(r.codigo, 2) << errado.join(' ').toStdString();
        EXPECT_TRUE(r.saida.isEmpty());
        EXPECT_TRUE(r.erros.contains("Uso: medirix-cli rate")) << r.erros.toStdString();
    }
}

// ExtrairPastaInicial edits the list it receives: it removes the option and its value, in the
// two-word form or the one with =, and keeps the other arguments in order, so they can still be
// read by position.
TEST(OpcaoHome, FormasAceitas)
{
    QStringList a{"x", "--home", "/pasta", "y"};
    QString pasta;
    ASSERT_TRUE(ExtrairPastaInicial(a, pasta));
    EXPECT_EQ(pasta, "/pasta");
    EXPECT_EQ(a, (QStringList{"x", "y"}));
    QStringList b{"--home=/outra"};
    ASSERT_TRUE(ExtrairPastaInicial(b, pasta));
    EXPECT_EQ(pasta, "/outra");
    EXPECT_TRUE(b.isEmpty());
    // With nothing after the option the result is false, which the commands report as a missing
    // value with code 2.
    QStringList c{"x", "--home"};
    EXPECT_FALSE(ExtrairPastaInicial(c, pasta));
}

// Fixture for commands that need a filled database: a test calls montar first and then passes its
// arguments through comPasta, so that the command opens the database just built.
class LinhaComando : public CenarioContagem {
protected:
    // A development project with one ALI of 7 points and every characteristic at 3, and a finalized copy
    // of it with an enhancement that excludes the ALI.
    void montar()
    {
        criarAplicacao("APP");
        criarProjeto("APP", "D", Codigos::Desenvolvimento);
        // The accents in the name matter to the export test, which compares the exact bytes
        // written for them.
        incluir(Codigos::Desenvolvimento, "APP", "D", "ALI", "Cliente ação", 1, 10);
        ItensInfluencia itens;
        itens.niveis.fill(3);
        GravarItensInfluencia(dm(), "APP", "D", itens, Codigos::Desenvolvimento);
        criarBaseEMelhoria("B");
        Funcao f;
        // ASSERT_TRUE needs a function returning void, and when it fails it leaves only montar;
        // the calling test goes on.
        ASSERT_TRUE(LerFuncao(dm(), NaturezaFuncao::Dados, Codigos::Melhoria, "B", "M", 1, f));
        ExcluirFuncao(dm(), Codigos::Melhoria, f);
        incluir(Codigos::Melhoria, "B", "M", "ALI", "Novo", 1, 10);
    }
    // Works on its own copy of the list. With --home at the end, the other arguments keep their
    // places.
    QStringList comPasta(QStringList argumentos) { return argumentos << "--home" << base_.pasta(); }
};

TEST_P(LinhaComando, CountDeDesenvolvimentoEmTextoEJson)
{
    montar();
    // Fourteen characteristics at 3 add up to 42, so the factor is 0.65 + 0.42 = 1.07 and the
    // adjusted total 7 x 1.07 = 7.49. The line feed in each expected text fixes where the number
    // ends, so a longer one does not match.
    const Execucao texto = executar(ComandoCount, comPasta({"APP", "D"}));
    ASSERT_EQ(texto.codigo, 0) << texto.erros.toStdString();
    EXPECT_TRUE(texto.saida.contains("Arquivos Lógicos Internos                7\n")) << texto.saida.toStdString();
    EXPECT_TRUE(texto.saida.contains("Comunicação de Dados                     3\n"));
    EXPECT_TRUE(texto.saida.contains("Total                                   42\n"));
    EXPECT_TRUE(texto.saida.contains("Não Ajustados                         7,00\n"));
    EXPECT_TRUE(texto.saida.contains("Fator de Ajuste                       1,07\n"));
    EXPECT_TRUE(texto.saida.contains("Total de Pontos                       7,49\n"));
    EXPECT_TRUE(texto.saida.contains("Tamanho do Projeto: Muito Pequeno\n"));

    const Execucao json = executar(ComandoCount, comPasta({"--json", "APP", "D"}));
    ASSERT_EQ(json.codigo, 0) << json.erros.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(json.saida.toUtf8()).object();
    EXPECT_EQ(o["categoria"].toString(), "DESENVOLVIMENTO");
    EXPECT_EQ(o["totais"].toObject()["ALI"].toDouble(), 7);
    EXPECT_EQ(o["totais"].toObject()["EEC"].toDouble(), 0);
    EXPECT_EQ(o["total_caracteristicas"].toInt(), 42);
    EXPECT_EQ(o["caracteristicas"].toObject()["FACILIDADE_MUDANCAS"].toInt(), 3);
    EXPECT_EQ(o["nao_ajustados"].toDouble(), 7);
    EXPECT_EQ(o["fator_ajuste"].toDouble(), 1.07);
    // EXPECT_EQ compares doubles exactly, so the JSON has to carry the rounded 7.49; a stray digit
    // from the multiplication would fail here.
    EXPECT_EQ(o["ajustados"].toDouble(), 7.49);
    EXPECT_EQ(o["tamanho"].toString(), "Muito Pequeno");
}

TEST_P(LinhaComando, CountDeMelhoria)
{
    montar();
    const Execucao json = executar(ComandoCount, comPasta({"B", "M", "--json"}));
    ASSERT_EQ(json.codigo, 0) << json.erros.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(json.saida.toUtf8()).object();
    EXPECT_EQ(o["categoria"].toString(), "MELHORIA");
    EXPECT_EQ(o["totais"].toObject()["EXCLUSÃO"].toDouble(), 7);
    EXPECT_EQ(o["totais"].toObject()["INCLUSÃO"].toDouble(), 7);
    // Excluded points add to the size of an enhancement instead of reducing it: 7 + 7 = 14. With
    // both factors at 0.65 the adjusted figure is 14 x 0.65 = 9.1.
    EXPECT_EQ(o["nao_ajustados"].toDouble(), 14);
    EXPECT_EQ(o["fator_ajuste_anterior"].toDouble(), 0.65);
    EXPECT_EQ(o["fator_ajuste_atual"].toDouble(), 0.65);
    EXPECT_EQ(o["ajustados"].toDouble(), 9.1);
    const Execucao texto = executar(ComandoCount, comPasta({"B", "M"}));
    EXPECT_TRUE(texto.saida.contains("Pontos Excluídos                         7\n")) << texto.saida.toStdString();
    EXPECT_TRUE(texto.saida.contains("Pontos Ajustados                      9,10\n"));
    EXPECT_TRUE(texto.saida.contains("Tamanho da aplicação: Muito Pequeno\n"));
}

TEST_P(LinhaComando, ExportGravaOArquivo)
{
    montar();
    const QString arquivo = base_.pasta() + "saida.txt";
    const Execucao r = executar(ComandoExport, comPasta({"APP", "D", arquivo}));
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    EXPECT_TRUE(r.saida.endsWith("Exportação concluída!\n"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = f.readAll().split('\n');
    ASSERT_EQ(linhas.size(), 6); // five records and the empty rest after the last line feed
    // The accented letters are single bytes, E7 and E3, and not UTF-8 pairs. The carriage return
    // is still there because the split was at the line feed of a CR LF ending.
    EXPECT_EQ(linhas.at(3), QByteArray("3;ALI;Cliente a\xE7\xE3o;1;10\r"));
    EXPECT_TRUE(linhas.at(0).startsWith("0;Medirix;"));
    EXPECT_TRUE(linhas.at(4).startsWith("9;Medirix;"));
}

TEST_P(LinhaComando, ErrosVaoParaOCanalDeErrosComCodigo)
{
    montar();
    struct Caso {
        Comando comando;
        QStringList argumentos;
        int codigo;
        const char* mensagem;
    };
    // Named only in the refused export of an enhancement. The check after the loop shows that the
    // category is looked at before the file is created.
    const QString arquivo = base_.pasta() + "nao.txt";
    // The last row does without comPasta, because its point is a --home with nothing after it.
    const Caso casos[] = {
        {ComandoCount, comPasta({"APP", "X"}), 1, "Projeto não registrado: APP/X"},
        {ComandoExport, comPasta({"B", "M", arquivo}), 1, "O projeto corrente não é de DESENVOLVIMENTO!"},
        {ComandoExport, comPasta({"APP", "D", base_.pasta() + "sem/pasta/x.txt"}), 1, "Não foi possível criar o arquivo"},
        {ComandoCount, comPasta({"APP"}), 2, "Informe a aplicação e o projeto."},
        {ComandoCount, comPasta({"APP", "D", "--xml"}), 2, "Opção desconhecida: --xml"},
        {ComandoCount, {"APP", "D", "--home"}, 2, "Falta o valor de --home."},
    };
    for (const Caso& c : casos) {
        const Execucao r = executar(c.comando, c.argumentos);
        EXPECT_EQ(r.codigo, c.codigo) << c.mensagem;
        EXPECT_TRUE(r.erros.contains(QString::fromUtf8(c.mensagem))) << r.erros.toStdString();
        EXPECT_FALSE(r.saida.contains("Exportação concluída!"));
    }
    EXPECT_FALSE(QFile::exists(arquivo));
}

TEST_P(LinhaComando, ProgramaMedirixCli)
{
    montar();
    // The process is passed by reference because a QProcess cannot be copied, and the caller reads
    // its results afterwards. The wait is limited to 60 seconds and also fails if the program
    // cannot start.
    auto rodar = [](const QStringList& argumentos, QProcess& p) {
        p.start(QStringLiteral(MEDIRIX_CLI), argumentos);
        ASSERT_TRUE(p.waitForFinished(60000));
    };
    QProcess p;
    rodar(comPasta({"count", "APP", "D", "--json"}), p);
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    EXPECT_EQ(o["ajustados"].toDouble(), 7.49);
    EXPECT_EQ(o["tamanho"].toString(), "Muito Pequeno");

    QProcess erro;
    // Here --home stands before the command name, so the program has to take it out before it
    // looks for the command.
    rodar({"--home", base_.pasta(), "count", "APP", "X"}, erro);
    EXPECT_EQ(erro.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(erro.readAllStandardError()).contains("Projeto não registrado: APP/X"));
    EXPECT_TRUE(erro.readAllStandardOutput().isEmpty());
}

TEST_P(LinhaComando, CicloDeVidaPorComando)
{
    montar();
    // Gives the finalization a conversion function to remove, which the check after the loop looks
    // for.
    incluir(Codigos::Desenvolvimento, "APP", "D", "AEC", "Legado", 1, 10);
    // Uses EXPECT_TRUE for the wait, since ASSERT_TRUE cannot be used in a lambda that returns a
    // value.
    auto rodar = [this](const QStringList& argumentos) {
        QProcess p;
        p.start(QStringLiteral(MEDIRIX_CLI), QStringList{"--home", base_.pasta()} + argumentos);
        EXPECT_TRUE(p.waitForFinished(60000));
        // An exit code has no meaning after a crash, so -1 stands in for it and matches none of
        // the expected codes.
        return Execucao{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                        QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    };
    // The steps run in order on the same database, each starting from the situation left by the
    // one before. situacao is that of APP/D after the step, even where the command names another
    // project. The first step shows that codes are accepted in lower case, and the import step
    // that a missing project is reported rather than the file, which the test does not create.
    const struct {
        QStringList argumentos;
        int codigo;
        const char* saida;
        const char* erros;
        const char* situacao;
    } passos[] = {
        {{"suspend", "app", "d"}, 0, "Projeto suspenso!", "", "S"},
        {{"suspend", "APP", "D"}, 1, "", "O projeto está suspenso!", "S"},
        {{"reactivate", "APP", "D"}, 0, "Projeto reativado!", "", "A"},
        {{"reactivate", "APP", "D"}, 1, "", "O projeto está ativo!", "A"},
        {{"finalize", "APP", "X"}, 1, "", "Projeto não registrado: APP/X", "A"},
        {{"suspend", "APP", "X"}, 1, "", "Projeto não registrado: APP/X", "A"},
        {{"import", "APP", "X", base_.pasta() + "nao.csv"}, 1, "", "Projeto não registrado: APP/X", "A"},
        {{"finalize", "APP"}, 2, "", "Uso: medirix-cli finalize", "A"},
        {{"finalize", "APP", "D", "E"}, 2, "", "Uso: medirix-cli finalize", "A"},
        {{"finalize", "APP", "D"}, 0, "Eliminando Pontos de Conversão...", "", "F"},
        {{"finalize", "APP", "D"}, 1, "", "O projeto já foi finalizado!", "F"},
        {{"suspend", "APP", "D"}, 1, "", "O projeto já foi finalizado!", "F"},
    };
    for (const auto& p : passos) {
        const Execucao r = rodar(p.argumentos);
        SCOPED_TRACE(p.argumentos.join(' ').toStdString());
        EXPECT_EQ(r.codigo, p.codigo) << r.erros.toStdString();
        EXPECT_TRUE(r.saida.contains(QString::fromUtf8(p.saida))) << r.saida.toStdString();
        EXPECT_TRUE(r.erros.contains(QString::fromUtf8(p.erros))) << r.erros.toStdString();
        // An empty expected text is contained in any string and so checks nothing by itself. This
        // line fills the gap: the error channel is empty exactly when the code is 0.
        EXPECT_EQ(r.codigo == 0, r.erros.isEmpty()) << r.erros.toStdString();
        EXPECT_EQ(SituacaoProjeto(dm(), "APP", "D"), p.situacao);
    }
    EXPECT_EQ(contar("FUN_TD_D", "CO_APLICATIVO = 'APP' AND FUNCAO = 'AEC'"), 0) << "the finalization ran whole";

    // The enhancement of B is applied to its baseline through the command.
    const Execucao melhoria = rodar({"finalize", "B", "M"});
    EXPECT_EQ(melhoria.codigo, 0) << melhoria.erros.toStdString();
    EXPECT_EQ(SituacaoProjeto(dm(), "B", "M"), "F");
    EXPECT_EQ(valor("SELECT DESCRICAO FROM FUN_TD_D WHERE CO_APLICATIVO = 'B' AND DESCRICAO = 'Novo'"), "Novo");
}

INSTANCIAR_NAS_DUAS_BASES(LinhaComando);

// Every file and folder below a folder, hidden ones included.
QStringList conteudo(const QString& pasta)
{
    QStringList r;
    QDirIterator it(pasta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        r << it.next();
    // QDirIterator promises no order, and the lists are compared with each other. They hold only
    // paths, so a file added or removed shows, but not a change inside one.
    r.sort();
    return r;
}

// The database file exists but has no tables, so the command gets past the search for the file and
// has to notice for itself that the tables are missing.
TEST(LinhaComandoSemBase, PastaSemTabelas)
{
    QTemporaryDir pasta;
    QDir(pasta.path()).mkpath("Database");
    QFile vazio(pasta.path() + "/Database/Medirix.db"); // an empty file is an empty SQLite database
    ASSERT_TRUE(vazio.open(QIODevice::WriteOnly));
    vazio.close();
    const Execucao r = executar(ComandoCount, {"APP", "D", "--home", pasta.path()});
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(r.erros.contains("A base de dados não contém as tabelas do Medirix.")) << r.erros.toStdString();
}

// SQLite normally creates a missing database file when it is opened, so the commands must look for
// the file first. The cases are an empty folder, one that has only the Database subfolder, and one
// that does not exist.
TEST(LinhaComandoSemBase, PastaSemBaseFicaComoEstava)
{
    QTemporaryDir raiz;
    const QString vazia = raiz.path() + "/vazia";
    const QString soPasta = raiz.path() + "/so_pasta";
    const QString inexistente = raiz.path() + "/nao_existe";
    QDir().mkpath(vazia);
    QDir().mkpath(soPasta + "/Database"); // the database folder without the database
    const QString arquivo = raiz.path() + "/saida.txt";
    struct Caso {
        Comando comando;
        QStringList argumentos;
        const char* mensagem;
    };
    const Caso casos[] = {
        {ComandoCount, {"APP", "D", "--home", vazia}, "Base de dados não encontrada"},
        {ComandoCount, {"APP", "D", "--home", soPasta}, "Base de dados não encontrada"},
        {ComandoExport, {"APP", "D", arquivo, "--home", vazia}, "Base de dados não encontrada"},
        {ComandoCount, {"APP", "D", "--home", inexistente}, "Pasta não encontrada"},
        {ComandoExport, {"APP", "D", arquivo, "--home", inexistente}, "Pasta não encontrada"},
    };
    // Taken after the folders are made and before the first command, so any difference later comes
    // from a command.
    const QStringList antes = conteudo(raiz.path());
    for (const Caso& c : casos) {
        const Execucao r = executar(c.comando, c.argumentos);
        EXPECT_EQ(r.codigo, 1) << c.argumentos.join(' ').toStdString();
        EXPECT_TRUE(r.erros.contains(QString::fromUtf8(c.mensagem))) << r.erros.toStdString();
        // Compared after each case, so the failure names the command that left something behind;
        // saida.txt would show here too.
        EXPECT_EQ(conteudo(raiz.path()), antes) << c.argumentos.join(' ').toStdString();
    }

    // Repeats the check with the built program, because its own start-up could also create files
    // in the folder.
    QProcess p;
    p.start(QStringLiteral(MEDIRIX_CLI), {"--home", vazia, "count", "APP", "D"});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_NE(p.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains("Base de dados não encontrada"));
    EXPECT_EQ(conteudo(raiz.path()), antes);
}

} // namespace
