// The backup service on both stores: a backup taken while another process writes restores to a sound
// database holding every row committed before it, the restore closes, writes, reopens and checks the
// structure, and the lock files and the database's journal are never archived.

#include "BaseDeTeste.h"
#include "DiaDaAcao.h"
#include "BackupBase.h"
#include "Global.h"
#include "GravacaoSegura.h"
#include "ModuloDados.h"
#include "ServidorPostgres.h"
#include "SnapshotBase.h"
#include "Utilitarios.h"
#include "VerificacaoBase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlDatabase>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <vector>

namespace {

// Fixture for the tests that run once per store. It supplies a query that tolerates lock conflicts
// and a second process that keeps writing, so that a backup can be taken from a database in use.
class BackupBase : public TesteBase {
protected:
    // A reader may lose the lock to a writer that commits without pause: it tries again, as a user would.
    int valor(const QString& sql)
    {
        // The loop ends by returning a value or by rethrowing: attempts 0 to 20 make 21 tries, and
        // the error of the last one reaches the test.
        for (int tentativa = 0;; ++tentativa) {
            try {
                QString v;
                dm().ConsultarValor(sql, v);
                return v.toInt();
            } catch (const ErroBanco& e) {
                if (tentativa == 20)
                    throw;
            }
        }
    }
    QString pastaBackup() const { return base_.pasta() + QStringLiteral("Backup"); }

    // Another process that commits one row per statement into ESCRITA until it is stopped.
    void iniciarEscritor(QProcess& p, int linhas)
    {
        QByteArray script;
        QStringList args;
        QString programa;
        if (dm().tipoBase() == TipoBase::SQLite) {
            programa = QStringLiteral("sqlite3");
            args << dm().dbApf().databaseName();
            // Makes sqlite3 wait up to 10 seconds for a lock. Without it an INSERT that met a lock
            // held by this process could fail and leave a gap in N, which the tests would take for
            // a lost row.
            script = ".timeout 10000\n";
        } else {
            ServidorPostgres* pg = ServidorPostgres::instancia();
            programa = QStringLiteral("psql");
            args << QStringLiteral("-q") << QStringLiteral("-h") << pg->host() << QStringLiteral("-p")
                 << QString::number(pg->porta()) << QStringLiteral("-U") << QStringLiteral("postgres")
                 << QStringLiteral("-d") << dm().dbApf().databaseName();
        }
        // There is no BEGIN, so each INSERT commits by itself. N runs from 1 without gaps, which
        // lets the tests detect a missing row by comparing COUNT(*) with MAX(N).
        for (int i = 1; i <= linhas; ++i)
            script += "INSERT INTO ESCRITA VALUES (" + QByteArray::number(i) + ", 'linha " + QByteArray::number(i) + "');\n";
        // The script comes from a file: a pipe would need this process's event loop to be fed.
        const QString arquivo = base_.pasta() + QStringLiteral("escritor.sql");
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(script);
        f.close();
        args << (dm().tipoBase() == TipoBase::SQLite ? QStringList{QStringLiteral(".read ") + arquivo}
                                                     : QStringList{QStringLiteral("-f"), arquivo});
        // Nobody reads the writer's output, and a pipe left to fill up would block it.
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(programa, args);
        // A failed ASSERT leaves only this helper, not the test that called it. The callers find
        // out through their own check that 300 rows were written.
        ASSERT_TRUE(p.waitForStarted()) << programa.toStdString();
    }
};

TEST_P(BackupBase, BackupDuranteEscritaDeOutroProcessoRestauraTudoQueFoiConfirmadoAntes)
{
    dm().ExecutarComando(QStringLiteral("CREATE TABLE ESCRITA (N INTEGER PRIMARY KEY, TEXTO VARCHAR(40))"));
    QProcess escritor;
    // The number of rows is far above the 300 waited for, so that the writer still has work left
    // when the backup starts.
    iniciarEscritor(escritor, 400000);
    // Polls for up to 600 * 50 ms = 30 seconds, plus the time of the queries. Running out of time
    // isn't an error here; the ASSERT_GE below reports it.
    for (int espera = 0; valor(QStringLiteral("SELECT COUNT(*) FROM ESCRITA")) < 300 && espera < 600; ++espera)
        QThread::msleep(50);

    // Lower bound for the restored database: these rows were committed before the backup began, so
    // the copy has to hold them.
    const int antes = valor(QStringLiteral("SELECT MAX(N) FROM ESCRITA"));
    ASSERT_GE(antes, 300) << "o outro processo não escreveu";
    ServicoBackup servico(dm());
    // Right before the copy is taken the writer has gone on past `antes`: the copy is taken under a writer
    // that is known to be writing, however busy the machine.
    servico.Componente().OnStartBackup = [&](TbsBackup*, const QString&, const QString&, bool&, QStringList&) {
        // Gives up after 1200 * 50 ms = 60 seconds, so a writer that died can't hang the test; the
        // EXPECT_GT on `depois` then reports it.
        for (int espera = 0; valor(QStringLiteral("SELECT MAX(N) FROM ESCRITA")) <= antes && espera < 1200; ++espera)
            QThread::msleep(50);
    };
    QString caminho, erro;
    ASSERT_TRUE(servico.Gravar(EspecificacoesBase(PastaArquivosBase()), pastaBackup(), "vivo.qxk", false, caminho, erro))
        << erro.toStdString();
    // Upper bound: the copy was finished before this query, so it can't hold a later row. With
    // `antes` = 310 and `depois` = 900, the restored maximum has to lie from 310 to 900.
    const int depois = valor(QStringLiteral("SELECT MAX(N) FROM ESCRITA"));
    EXPECT_GT(depois, antes) << "o outro processo não escreveu antes da cópia";
    // The writer must be gone before the restore, or it would go on inserting into the database
    // that is being replaced.
    escritor.kill();
    escritor.waitForFinished();
    // `final` is special only in class and virtual function declarations, so it is a legal
    // variable name here.
    const int final = valor(QStringLiteral("SELECT MAX(N) FROM ESCRITA"));

    ASSERT_TRUE(servico.Restaurar(caminho, PastaArquivosBase(), rpAbsolute, erro)) << erro.toStdString();
    ASSERT_TRUE(dm().conectado());
    const int restaurado = valor(QStringLiteral("SELECT MAX(N) FROM ESCRITA"));
    EXPECT_GE(restaurado, antes);
    EXPECT_LE(restaurado, depois);
    EXPECT_LE(restaurado, final);
    // As N counts from 1 without gaps, count and maximum agree only if no row in between is
    // missing.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ESCRITA")), restaurado) << "linhas faltando no meio";
    if (dm().tipoBase() == TipoBase::SQLite) {
        QString integridade;
        dm().ConsultarValor(QStringLiteral("PRAGMA integrity_check"), integridade);
        EXPECT_EQ(integridade, QStringLiteral("ok"));
    }
    // Checks the restored database with the program's own analysis too, which has to report no
    // errors.
    const RelatorioVerificacao r = AnalisarBase(dm());
    EXPECT_EQ(r.erros, 0) << r.texto().toStdString();
}

// medirix-cli backup of the database folder while another process writes: five archives, each with the
// database's consistent copy and none of its journal files, each restoring to a database that passes the
// integrity check.
TEST_P(BackupBase, BackupDaPastaDaBaseSobEscritaGuardaCopiasIntegras)
{
    if (dm().tipoBase() != TipoBase::SQLite)
        return; // the server's database is no file of the folder
    dm().ExecutarComando(QStringLiteral("CREATE TABLE ESCRITA (N INTEGER PRIMARY KEY, TEXTO VARCHAR(40))"));
    QProcess escritor;
    iniciarEscritor(escritor, 400000);
    for (int espera = 0; valor(QStringLiteral("SELECT COUNT(*) FROM ESCRITA")) < 300 && espera < 600; ++espera)
        QThread::msleep(50);
    // The wait above also ends on timeout, so the number is checked again. The same 300 is the
    // minimum expected from each restored copy below.
    ASSERT_GE(valor(QStringLiteral("SELECT COUNT(*) FROM ESCRITA")), 300) << "o outro processo não escreveu";
    for (int i = 0; i < 5; ++i) {
        const QString arquivo = base_.pasta() + QStringLiteral("cli%1.qxk").arg(i);
        QProcess cli;
        // No shell is involved, so the program receives the "*" itself and has to expand it.
        // MEDIRIX_CLI must be a macro for a string literal, since QStringLiteral accepts nothing
        // else.
        cli.start(QStringLiteral(MEDIRIX_CLI), {QStringLiteral("--home"), base_.pasta(), QStringLiteral("backup"), arquivo,
                                               PastaArquivosBase() + QStringLiteral("*")});
        ASSERT_TRUE(cli.waitForFinished(120000));
        ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();

        // A new component, given just the archive's name and folder, reads the file back, so
        // nothing is carried over from the process that wrote it.
        TbsBackup leitor;
        leitor.SetArchiveName(QFileInfo(arquivo).fileName());
        leitor.SetArchivePath(QFileInfo(arquivo).absolutePath());
        QStringList conteudo;
        leitor.ListEntries(conteudo);
        // An entry starts with the file name followed by a comma. Including the comma in the
        // filter keeps "Medirix.db-wal," from passing for the database.
        ASSERT_FALSE(conteudo.filter(QStringLiteral("medirix.db,"), Qt::CaseInsensitive).isEmpty()) << conteudo.join('\n').toStdString();
        for (const char* diario : {"-journal", "-wal", "-shm"})
            EXPECT_TRUE(conteudo.filter(QLatin1String(diario)).isEmpty()) << conteudo.join('\n').toStdString();

        // Each round restores into a folder of its own, so a database left by an earlier round
        // can't make a later one pass.
        const QString destino = base_.pasta() + QStringLiteral("restaurada%1/").arg(i);
        ASSERT_TRUE(QDir().mkpath(destino));
        leitor.SetRestoreOption(roOverride);
        leitor.SetRestorePath(rpAbsolute);
        ASSERT_TRUE(leitor.RestoreFiles(destino));
        const QString nome = QStringLiteral("copia%1").arg(i);
        {
            // The inner block destroys the query and the connection object before removeDatabase()
            // below; Qt warns about a connection still in use if one of them is alive at that
            // point.
            QSqlDatabase copia = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
            copia.setDatabaseName(destino + TfdmApf::ArquivoBase);
            ASSERT_TRUE(copia.open());
            QSqlQuery q(copia);
            // A query stands before its first row after exec(), so next() is needed before value()
            // can be read.
            ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next());
            EXPECT_EQ(q.value(0).toString(), QStringLiteral("ok")) << "run " << i;
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*), MAX(N) FROM ESCRITA")) && q.next());
            EXPECT_EQ(q.value(0).toInt(), q.value(1).toInt()) << "linhas faltando no meio";
            // The first 300 rows were committed before the first of the backups, so no copy may
            // hold fewer.
            EXPECT_GE(q.value(0).toInt(), 300);
            copia.close();
        }
        QSqlDatabase::removeDatabase(nome);
    }
    // The writer is stopped only after the last round, so that it can be writing during each
    // backup. If an ASSERT returns earlier, the destructor of QProcess kills it.
    escritor.kill();
    escritor.waitForFinished();
}

// The copy of the database lives in the program's Temp folder while the backup runs and goes with it; what a
// killed run left there, in the backup folder or in the database folder is removed at the next start, and what
// a running program is writing stays.
TEST_P(BackupBase, CopiasNoTempDoProgramaESobrasRemovidasNaProximaAbertura)
{
    // cleanPath() drops a trailing slash; absolutePath() returns none, and the two are compared as
    // strings below.
    const QString temp = QDir::cleanPath(uGlobal.PastaTemp);
    // The process id in the folder name is what ties a copy to the program that made it.
    const QString desteProcesso = QStringLiteral("medirix-copia-%1-").arg(QCoreApplication::applicationPid());
    {
        SnapshotBase copia(dm());
        // The copy is a file inside a folder of its own: the first absolutePath() gives that
        // folder, the second its parent, which has to be Temp.
        EXPECT_EQ(QFileInfo(QFileInfo(copia.Copia()).absolutePath()).absolutePath(), temp) << copia.Copia().toStdString();
        EXPECT_TRUE(QFileInfo(copia.Copia()).absolutePath().contains(desteProcesso)) << copia.Copia().toStdString();
        EXPECT_TRUE(QFileInfo::exists(copia.Copia()));
    }
    // The end of the block destroyed the SnapshotBase, and its folder has to be gone with it. The
    // check covers copies of other processes too, so it needs a Temp without leftovers from
    // before.
    EXPECT_TRUE(QDir(temp).entryList({QStringLiteral("medirix-copia-*")}, QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());

    // Creates the missing folders first. The ASSERT inside compiles because the lambda returns
    // void.
    const auto criar = [](const QString& caminho) {
        QDir().mkpath(QFileInfo(caminho).absolutePath());
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("parcial");
    };
    // 999999999 is above the highest process id Linux hands out (4194304), so it can't belong to a
    // running program. `viva` carries the id of this test, which is running.
    const QString morta = temp + QStringLiteral("/medirix-copia-999999999-abc123");
    const QString viva = temp + QLatin1Char('/') + desteProcesso + QStringLiteral("xyz789");
    criar(morta + QStringLiteral("/Medirix.db"));
    criar(viva + QStringLiteral("/Medirix.db"));
    const QString marca = GravacaoSegura::MarcaProcesso();
    // Replaces what comes before the '@' and keeps the rest: "1234@x" becomes "999999999@x". The
    // dead mark thus differs from the live one only in that number.
    const QString morto = QStringLiteral("999999999@") + marca.mid(marca.indexOf(QLatin1Char('@')) + 1);
    // The unfinished files are named as a dot, the final name, the mark of the process, a suffix
    // and ".tmp". `arquivoMorto` and `arquivoVivo` share folder and final name, so only the mark
    // can decide which one goes.
    const QString arquivoMorto = ComBarra(uGlobal.PastaBackup) + QStringLiteral(".Medirix_01012026.qxk.%1-q1.tmp").arg(morto);
    const QString baseMorta = ComBarra(PastaArquivosBase()) + QStringLiteral(".Medirix.db.%1-q2.tmp").arg(morto);
    const QString arquivoVivo = ComBarra(uGlobal.PastaBackup) + QStringLiteral(".Medirix_01012026.qxk.%1-q3.tmp").arg(marca);
    for (const QString& c : {arquivoMorto, baseMorta, arquivoVivo})
        criar(c);

    // Called directly, in place of starting the program again.
    RemoverSobrasTemporarias();
    EXPECT_FALSE(QFileInfo::exists(morta));
    EXPECT_FALSE(QFileInfo::exists(arquivoMorto));
    EXPECT_FALSE(QFileInfo::exists(baseMorta));
    EXPECT_TRUE(QFileInfo::exists(viva)) << "a running program's copy stays";
    EXPECT_TRUE(QFileInfo::exists(arquivoVivo));
    // The sweep leaves these two on purpose, so the test removes them. Left in Temp, `viva` would
    // break the check above for an empty Temp if the same folder were used again.
    QDir(viva).removeRecursively();
    QFile::remove(arquivoVivo);
}

TEST_P(BackupBase, RestauracaoFechaGravaReabreEVerificaEstrutura)
{
    const DiaDaAcao hoje; // before the action: a run across midnight passes
    dm().ExecutarComando(QStringLiteral("INSERT INTO APLICATI (CO_APLICATIVO, NO_APLICATIVO) VALUES (?, ?)"),
                         {QStringLiteral("APP1"), QStringLiteral("Primeira")});
    ServicoBackup servico(dm());
    QString caminho, erro;
    // With an empty title the service has to choose the default name, which the next check
    // compares with the date of the day.
    ASSERT_TRUE(servico.Gravar(EspecificacoesBase(PastaArquivosBase()), pastaBackup(), QString(), false, caminho, erro));
    EXPECT_TRUE(hoje.escrito(QFileInfo(caminho).fileName(), TituloPadraoBackup)) << caminho.toStdString();

    // After the backup: a row more, a row less and a table gone; the restore brings back the state of the backup.
    dm().ExecutarComando(QStringLiteral("DELETE FROM APLICATI"));
    dm().ExecutarComando(QStringLiteral("INSERT INTO APLICATI (CO_APLICATIVO, NO_APLICATIVO) VALUES (?, ?)"),
                         {QStringLiteral("APP2"), QStringLiteral("Depois")});
    dm().ExecutarComando(QStringLiteral("DROP TABLE FASE"));

    int previstos = 0;
    // The callback runs when the files have been written but before the connection is reopened, so
    // it can observe the closed state.
    servico.Componente().OnFinishRestore = [&](TbsBackupRestauracao* c, const QString&, const QString&) {
        previstos = c->FileCount();
        EXPECT_FALSE(dm().conectado()) << "a conexão devia estar fechada durante a restauração";
    };
    ASSERT_TRUE(servico.Restaurar(caminho, PastaArquivosBase(), rpAbsolute, erro)) << erro.toStdString();
    // The variable starts at 0, so 1 also proves that the callback ran. The one file is the
    // database or its dump.
    EXPECT_EQ(previstos, 1);
    EXPECT_TRUE(dm().conectado());
    QString nome;
    dm().ConsultarValor(QStringLiteral("SELECT NO_APLICATIVO FROM APLICATI WHERE CO_APLICATIVO = ?"), nome, {QStringLiteral("APP1")});
    EXPECT_EQ(nome, QStringLiteral("Primeira"));
    // Together with the name read above, a count of 1 shows that "APP1" is back and "APP2" is
    // gone.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM APLICATI")), 1);
    EXPECT_TRUE(dm().TabelaExiste(QStringLiteral("FASE")));
    // A PostgreSQL dump is loaded and removed; nothing of it stays in the database folder.
    EXPECT_FALSE(QFileInfo::exists(QDir(PastaArquivosBase()).filePath(ArquivoDumpPostgres)));
}

// The saved estimates go with the database: their long JSON texts come back whole, accents included.
TEST_P(BackupBase, EstimativasGravadasVoltamComARestauracao)
{
    // Builds about 21,000 characters of JSON, enough to reveal a column or a dump that cuts long
    // texts; "º", "×" and "á" reveal a wrong encoding.
    QString entradas = QStringLiteral("{\"linhas\":[");
    for (int i = 0; i < 400; ++i)
        entradas += QStringLiteral("{\"rotulo\":\"Equipe nº %1\",\"valor\":\"2 × 1 - Análise\"},").arg(i);
    // Each item ends with a comma, so the empty object closes the list and keeps the JSON valid.
    entradas += QStringLiteral("{}]}");
    dm().ExecutarComando(QStringLiteral("INSERT INTO ESTIMATIVA (CO_APLICATIVO, CO_PROJETO, NU_ESTIMATIVA, TITULO, "
                                        "DT_GRAVACAO, NO_USUARIO, ENTRADAS, SAIDAS, CUSTO_TOTAL) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         {QStringLiteral("APP"), QStringLiteral("D"), 1, QStringLiteral("Proposta"),
                          QStringLiteral("2027-01-04 10:20:30"), QStringLiteral("maria"), entradas,
                          QStringLiteral("{}"), 13376.0});
    ServicoBackup servico(dm());
    QString caminho, erro;
    ASSERT_TRUE(servico.Gravar(EspecificacoesBase(PastaArquivosBase()), pastaBackup(), QString(), false, caminho, erro));
    dm().ExecutarComando(QStringLiteral("DELETE FROM ESTIMATIVA"));
    ASSERT_TRUE(servico.Restaurar(caminho, PastaArquivosBase(), rpAbsolute, erro)) << erro.toStdString();
    QString lidas, custo;
    dm().ConsultarValor(QStringLiteral("SELECT ENTRADAS FROM ESTIMATIVA WHERE NU_ESTIMATIVA = 1"), lidas);
    // The sizes are compared on their own so that a cut text shows up as two numbers, not just as
    // two very long strings.
    EXPECT_EQ(lidas.size(), entradas.size());
    EXPECT_EQ(lidas, entradas);
    dm().ConsultarValor(QStringLiteral("SELECT CUSTO_TOTAL FROM ESTIMATIVA"), custo);
    // 13376 is a whole number that a double holds exactly, so comparing with == is sound.
    EXPECT_EQ(custo.toDouble(), 13376.0);
}

TEST_P(BackupBase, HistoricoVaiNoBackupEBaseAnteriorAEleRestaura)
{
    // The id is left as a parameter so that the same statement can insert a second row at the end
    // of the test.
    const QString linha = QStringLiteral("INSERT INTO HISTORICO (CO_APLICATIVO, CO_PROJETO, ID_HISTORICO, QUANDO, "
                                         "NO_USUARIO, TABELA, ITEM, OPERACAO, DEPOIS) VALUES ('APP', 'P', ?, "
                                         "'2026-03-02 09:00:00', 'ana', 'FUN_TD_D', '1', 'Inclusão', '{}')");
    dm().ExecutarComando(linha, {1});
    ServicoBackup servico(dm());
    QString caminho, erro;
    ASSERT_TRUE(servico.Gravar(EspecificacoesBase(PastaArquivosBase()), pastaBackup(), QString(), false, caminho, erro));
    dm().ExecutarComando(QStringLiteral("DELETE FROM HISTORICO"));
    ASSERT_TRUE(servico.Restaurar(caminho, PastaArquivosBase(), rpAbsolute, erro)) << erro.toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM HISTORICO WHERE OPERACAO = 'Inclusão'")), 1);

    // A backup taken before the history existed is restored, and the table is there afterwards.
    dm().ExecutarComando(QStringLiteral("DROP TABLE HISTORICO"));
    QString antigo;
    // Both backups take the default title, which depends only on the date. A second folder,
    // "Backup2", keeps the new archive apart from the first.
    ASSERT_TRUE(QDir().mkpath(pastaBackup() + QStringLiteral("2")));
    ASSERT_TRUE(servico.Gravar(EspecificacoesBase(PastaArquivosBase()), pastaBackup() + QStringLiteral("2"), QString(),
                               false, antigo, erro));
    ASSERT_TRUE(servico.Restaurar(antigo, PastaArquivosBase(), rpAbsolute, erro)) << erro.toStdString();
    EXPECT_TRUE(dm().TabelaExiste(QStringLiteral("HISTORICO")));
    // Inserting shows that the recreated table has the columns in use, and the count of 1 shows
    // that it came back empty.
    dm().ExecutarComando(linha, {2});
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM HISTORICO")), 1);
}

TEST_P(BackupBase, BaseArquivadaComSeuProprioNomeSemTravasNemDiario)
{
    const QString pasta = PastaArquivosBase();
    QDir().mkpath(pasta);
    // Of these names only "dados.px" is ordinary data. "PDOXUSRS.db" has the same extension as the
    // database, so it shows that locks aren't told by extension alone.
    QStringList nomes{"PDOXUSRS.NET", "PARADOX.LCK", "x.gid", "dados.px", "PDOXUSRS.db"};
    if (dm().tipoBase() == TipoBase::SQLite)
        nomes << "Medirix.db-wal" << "Medirix.db-shm"; // the store's own files beside the live database
    for (const QString& nome : nomes) {
        QFile f(QDir(pasta).filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    ServicoBackup servico(dm());
    QStringList mensagens;
    // Collects the component's messages just to print them if the backup fails.
    servico.Componente().OnDisplayMessage = [&](TbsBackupRestauracao*, const QString& m, TZOperation, bool&) { mensagens << m; };
    QString caminho, erro;
    // "*.*" also matches the SQLite database that the first specifications name. The expected list
    // below has it once, so a file matched twice must be archived once.
    ASSERT_TRUE(servico.Gravar(EspecificacoesBase(pasta) << (pasta + QStringLiteral("*.*")), pastaBackup(), "t.qxk",
                               false, caminho, erro))
        << erro.toStdString() << mensagens.join('\n').toStdString();
    QStringList entradas;
    servico.Componente().SetArchiveName(QFileInfo(caminho).fileName());
    servico.Componente().SetArchivePath(QFileInfo(caminho).absolutePath());
    servico.Componente().ListEntries(entradas);
    nomes.clear();
    // An entry is text with fields separated by ", " and the name first; fileName() then drops the
    // path.
    for (const QString& e : entradas)
        nomes << QFileInfo(e.section(QStringLiteral(", "), 0, 0)).fileName();
    // Both lists are sorted because the order of entries in the archive isn't part of what is
    // tested.
    nomes.sort();
    QStringList esperados{QStringLiteral("dados.px")};
    esperados << (dm().tipoBase() == TipoBase::SQLite ? TfdmApf::ArquivoBase : ArquivoDumpPostgres);
    esperados.sort();
    EXPECT_EQ(nomes, esperados);
}

// Google Test runs a TEST_P only for the parameters it is instantiated with. The tests after this
// line are plain TESTs and run once.
INSTANCIAR_NAS_DUAS_BASES(BackupBase);

// SIGTERM (or Ctrl+C), or the terminal closing (SIGHUP), during medirix-cli backup: the run stops at its next chunk,
// says so and leaves no partial archive behind; what a run killed outright left there goes with the next run.
TEST(BackupInterrompido, SinalParaSemDeixarArquivoParcial)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    {
        // The block closes the file, which flushes it to disk before the program is started on it.
        QFile f(pasta.filePath(QStringLiteral("grande.bin")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 1 << 20 numbers of 4 bytes make 4 MB per block, and 24 blocks make the 96 MB. Random
        // data at the maximum level keeps the program busy long enough for the signal to arrive in
        // the middle.
        std::vector<quint32> bloco(1 << 20);
        for (int i = 0; i < 24; ++i) { // 96 MB that do not compress
            QRandomGenerator::global()->fillRange(bloco.data(), qsizetype(bloco.size()));
            f.write(reinterpret_cast<const char*>(bloco.data()), qint64(bloco.size() * sizeof(quint32)));
        }
    }
    // Both rounds use the same archive name and folder, so the second one also depends on the
    // first having left nothing behind.
    for (int sinal : {SIGTERM, SIGHUP}) {
        QProcess cli;
        cli.start(QStringLiteral(MEDIRIX_CLI), {QStringLiteral("backup"), QStringLiteral("--level"), QStringLiteral("maximum"),
                                               pasta.filePath(QStringLiteral("grande.qxk")),
                                               pasta.filePath(QStringLiteral("grande.bin"))});
        ASSERT_TRUE(cli.waitForStarted(30000));
        // The signal goes once the unfinished archive is on disk.
        const auto parcial = [&pasta] {
            // The unfinished archive starts with a dot, and entryList() leaves such files out
            // unless QDir::Hidden is given.
            return !QDir(pasta.path()).entryList({QStringLiteral(".grande.qxk.*.tmp")}, QDir::Files | QDir::Hidden).isEmpty();
        };
        // Waits up to 6000 * 10 ms = 60 seconds, and stops early if the program ends by itself.
        for (int i = 0; i < 6000 && !parcial() && cli.state() == QProcess::Running; ++i)
            QThread::msleep(10);
        ASSERT_TRUE(parcial()) << "the backup ended before the signal could be sent";
        ::kill(pid_t(cli.processId()), sinal);
        ASSERT_TRUE(cli.waitForFinished(120000));
        EXPECT_EQ(cli.exitCode(), 1) << sinal;
        EXPECT_TRUE(QString::fromUtf8(cli.readAllStandardError()).contains(QStringLiteral("Backup cancelado."))) << sinal;
        // The source file must be the only one left: neither the ".tmp" nor a finished
        // "grande.qxk" may exist.
        EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("grande.bin")})
            << sinal;
    }

    // A run killed outright (SIGKILL) leaves its unfinished archive; the next backup into that folder removes it.
    QProcess morto;
    morto.start(QStringLiteral(MEDIRIX_CLI), {QStringLiteral("backup"), QStringLiteral("--level"), QStringLiteral("maximum"),
                                             pasta.filePath(QStringLiteral("grande.qxk")),
                                             pasta.filePath(QStringLiteral("grande.bin"))});
    ASSERT_TRUE(morto.waitForStarted(30000));
    // Returns the names instead of a bool, so that the last check can print what was left behind.
    const auto parcial = [&pasta] {
        return QDir(pasta.path()).entryList({QStringLiteral(".grande.qxk.*.tmp")}, QDir::Files | QDir::Hidden);
    };
    for (int i = 0; i < 6000 && parcial().isEmpty() && morto.state() == QProcess::Running; ++i)
        QThread::msleep(10);
    ASSERT_FALSE(parcial().isEmpty());
    ::kill(pid_t(morto.processId()), SIGKILL);
    // Besides waiting, this collects the ended child, so that its process id no longer counts as
    // running when the next backup looks for leftovers.
    ASSERT_TRUE(morto.waitForFinished(30000));
    // Without this check the last one could pass merely because there had been nothing to remove.
    ASSERT_FALSE(parcial().isEmpty()) << "nothing can clean up after SIGKILL";
    QFile pequeno(pasta.filePath(QStringLiteral("pequeno.txt")));
    ASSERT_TRUE(pequeno.open(QIODevice::WriteOnly));
    pequeno.write("pequeno");
    pequeno.close();
    QProcess seguinte;
    // The archive has another name than the killed one, so the leftover must be found by looking
    // through the folder, not by the name being written.
    seguinte.start(QStringLiteral(MEDIRIX_CLI), {QStringLiteral("backup"), pasta.filePath(QStringLiteral("pequeno.qxk")),
                                                pasta.filePath(QStringLiteral("pequeno.txt"))});
    ASSERT_TRUE(seguinte.waitForFinished(60000));
    EXPECT_EQ(seguinte.exitCode(), 0) << seguinte.readAllStandardError().toStdString();
    EXPECT_TRUE(parcial().isEmpty()) << parcial().join(' ').toStdString();
}

TEST(RegrasBackup, TitulosETravas)
{
    // The date is written as day, month and year: 1 February 2026 gives 01022026. The two dates
    // would expose swapped fields or a missing leading zero.
    EXPECT_EQ(TituloPadraoBackup(QDate(2026, 2, 1)), QStringLiteral("Medirix_01022026.qxk"));
    EXPECT_EQ(TituloPadraoBackup(QDate(2026, 12, 14)), QStringLiteral("Medirix_14122026.qxk"));
    // An empty or blank title becomes the default one, a missing extension is added and a
    // different one is replaced. "x.QXK" keeps its case, and in "pasta.v/arq" the dot belongs to
    // the folder, so ".qxk" is appended instead of replacing anything.
    const struct {
        const char* digitado;
        const char* ajustado;
    } titulos[] = {{"", "Medirix_01022026.qxk"}, {"  ", "Medirix_01022026.qxk"}, {"backup", "backup.qxk"},
                   {"copia.zip", "copia.qxk"}, {"x.QXK", "x.QXK"}, {"a.b.qxk", "a.b.qxk"}, {"pasta.v/arq", "pasta.v/arq.qxk"}};
    for (const auto& t : titulos)
        EXPECT_EQ(AjustarTituloBackup(QString::fromUtf8(t.digitado), QDate(2026, 2, 1)), QString::fromUtf8(t.ajustado))
            << t.digitado;
    // Lock files are recognised in upper and lower case and by file name, whatever the folder.
    for (const char* trava : {"/d/PDOXUSRS.NET", "/d/pdoxusrs.lck", "/d/PARADOX.LCK", "/d/x.gid", "/d/X.GID"})
        EXPECT_TRUE(ArquivoDeTrava(QString::fromUtf8(trava))) << trava;
    // Near misses that must still be archived: "gid" as a name instead of an extension, an
    // extension that merely begins with "gid", and "pdoxusrs" without an extension.
    for (const char* livre : {"/d/Medirix.db", "/d/gid.txt", "/d/x.gidx", "/d/pdoxusrs"})
        EXPECT_FALSE(ArquivoDeTrava(QString::fromUtf8(livre))) << livre;
}

} // namespace
