// medirix-cli backup-db and restore-db through the real program, on both stores.

#include "BackupBase.h"
#include "DiaDaAcao.h"
#include "BaseDeTeste.h"
#include "EstruturaBase.h"
#include "Global.h"
#include "ModuloDados.h"
#include "TerminalDeTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtEndian>

#include <map>
#include <unistd.h>

namespace {

// Holds what one run of the program left behind. The members are filled by position in Cli's
// return statement, so their order (exit code, standard output, standard error) must match it. The
// -1 is an exit code that no test here expects.
struct Saida {
    int codigo = -1;
    QString saida, erros;
};

// Runs the real executable as a separate process, so it shares only the folder and the database
// with the test, not the memory of uGlobal or dm(). Settings must therefore be saved before the
// call and read again after it. The two output channels stay apart because the tests check that
// the printed path goes to one and the messages to the other.
Saida Cli(const QString& pasta, const QStringList& argumentos)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // libpq takes the user from PGUSER when a connection names none. The rest of the environment
    // is inherited.
    env.insert(QStringLiteral("PGUSER"), QStringLiteral("postgres"));
    p.setProcessEnvironment(env);
    // --home and its folder go ahead of the command name, which is the first element of
    // argumentos.
    p.start(QStringLiteral(MEDIRIX_CLI), QStringList{QStringLiteral("--home"), pasta} + argumentos);
    p.waitForFinished(120000);
    // Both channels are decoded as UTF-8, since the tests compare accented Portuguese messages.
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Adds two helpers on the APLICATI table. The restore tests use one application's name as a
// marker: "Antes" is written before the backup and "Depois" after it, so reading it back tells
// which state the database is in.
class BackupCli : public TesteBase {
protected:
    // Reads through the test's own connection, so a test that called Desconectar() must call
    // Conectar() before it.
    QString nomeAplicacao(const QString& codigo)
    {
        QString nome;
        dm().ConsultarValor(QStringLiteral("SELECT NO_APLICATIVO FROM APLICATI WHERE CO_APLICATIVO = ?"), nome, {codigo});
        return nome;
    }
    void inserirAplicacao(const QString& codigo, const QString& nome)
    {
        dm().ExecutarComando(QStringLiteral("INSERT INTO APLICATI (CO_APLICATIVO, NO_APLICATIVO) VALUES (?, ?)"), {codigo, nome});
    }
};

TEST_P(BackupCli, BackupImprimeOArquivoEAvancaOLembrete)
{
    const DiaDaAcao hoje; // before the action: a run across midnight passes
    uGlobal.DiasBackup = QStringLiteral("7");
    // A date long past, so the check below can pass only if the run wrote a new one.
    uGlobal.ProximoBackup = QStringLiteral("01/01/2020");
    // The program is another process and sees these values only once they are saved.
    ASSERT_TRUE(GravarConfiguracao());
    const QString destino = base_.pasta() + QStringLiteral("noturno");
    const Saida s = Cli(base_.pasta(), {"backup-db", "--to", destino, "--title", "copia.zip"});
    ASSERT_EQ(s.codigo, 0) << s.erros.toStdString();
    // The extension given in --title is replaced: "copia.zip" yields "copia.qxk". The whole of
    // standard output, once trimmed, is the path, and the other tests rely on this to find their
    // archive.
    EXPECT_EQ(s.saida.trimmed(), QDir::toNativeSeparators(destino + QStringLiteral("/copia.qxk")));
    EXPECT_TRUE(QFileInfo(destino + QStringLiteral("/copia.qxk")).size() > 0);
    // Brings the date written by the other process into this one's uGlobal.
    CarregarConfiguracao();
    // The reminder moves by DiasBackup days from the day of the run: a backup on 10/03/2026 gives
    // 17/03/2026, and taking 7 days off gives 10/03/2026 again.
    EXPECT_TRUE(hoje.contem(QDate::fromString(uGlobal.ProximoBackup, QStringLiteral("dd/MM/yyyy")).addDays(-7))) << (uGlobal.ProximoBackup).toStdString();

    // Without --to and --title: the backup folder and the dated default title.
    const Saida padrao = Cli(base_.pasta(), {"backup-db"});
    ASSERT_EQ(padrao.codigo, 0) << padrao.erros.toStdString();
    EXPECT_TRUE(hoje.escrito(QFileInfo(padrao.saida.trimmed()).fileName(), TituloPadraoBackup)) << padrao.saida.toStdString();

    // Exit code 2 marks a command line that cannot be understood, here an option without its value
    // and then an unknown option. Code 1 is what the other tests expect when the command was
    // understood but could not be carried out.
    EXPECT_EQ(Cli(base_.pasta(), {"backup-db", "--title"}).codigo, 2);
    EXPECT_EQ(Cli(base_.pasta(), {"backup-db", "--nada"}).codigo, 2);
}

// A database another program holds locked is said to be in use, not to lack the program's tables.
TEST_P(BackupCli, BaseTravadaDizQueEstaEmUso)
{
    if (dm().tipoBase() != TipoBase::SQLite)
        return; // the server store has no file lock to hold
    {
        // A second, named connection in this process holds the lock. The inner block ends the
        // lives of trava and q before removeDatabase, which Qt requires: no handle or query may
        // still use a connection when it is removed.
        QSqlDatabase trava = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("trava"));
        trava.setDatabaseName(dm().dbApf().databaseName());
        ASSERT_TRUE(trava.open());
        QSqlQuery q(trava);
        // BEGIN EXCLUSIVE takes the lock at once, without waiting for a first write, so the file
        // is already held when the program starts.
        ASSERT_TRUE(q.exec(QStringLiteral("BEGIN EXCLUSIVE"))) << q.lastError().text().toStdString();
        const Saida s = Cli(base_.pasta(), {"backup-db", "--title", "travada"});
        EXPECT_EQ(s.codigo, 1);
        EXPECT_TRUE(s.erros.contains(QStringLiteral("A base de dados está em uso por outro programa"))) << s.erros.toStdString();
        // A locked file cannot be read for its tables either, so this wrong diagnosis is ruled out
        // by name.
        EXPECT_FALSE(s.erros.contains(QStringLiteral("não contém as tabelas"))) << s.erros.toStdString();
        // Ends the transaction and with it the lock, before the connection closes.
        q.exec(QStringLiteral("ROLLBACK"));
        trava.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("trava"));
}

// Checks the self-extractor from both sides: first its layout, by reading the trailer at the end
// of the file, then its behaviour, by running it as a program with --list and --extract.
TEST_P(BackupCli, AutoExtratorTerminaComOTamanhoDoPrograma)
{
    const Saida s = Cli(base_.pasta(), {"backup-db", "--sfx", "--title", "auto"});
    ASSERT_EQ(s.codigo, 0) << s.erros.toStdString();
    const QString caminho = s.saida.trimmed();
    EXPECT_TRUE(caminho.endsWith(QStringLiteral("auto.qxk") + SufixoAutoExtrator())) << caminho.toStdString();
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The last four bytes are a little-endian 32-bit length: 00 10 02 00 reads as 0x00021000, or
    // 135168. It must equal the size of the stub program that lies beside the executable, which is
    // the part of the file ahead of the archive.
    const qint32 tamanho = qFromLittleEndian<qint32>(bytes.constData() + bytes.size() - 4);
    EXPECT_EQ(tamanho, QFileInfo(QFileInfo(QStringLiteral(MEDIRIX_CLI)).absolutePath() + QStringLiteral("/TarvokSFX-stub")).size());

    // The program lists and extracts the database it carries (a consistent copy, under the database's own name).
    QProcess sfx;
    sfx.start(caminho, {QStringLiteral("--list")});
    ASSERT_TRUE(sfx.waitForFinished(60000));
    const QString lista = QString::fromUtf8(sfx.readAllStandardOutput());
    // The entry's name depends on the store: the SQLite file keeps its own name, while the
    // server's database travels as a dump.
    const QString nome = dm().tipoBase() == TipoBase::SQLite ? TfdmApf::ArquivoBase : QStringLiteral("Medirix.pgdump");
    // The listing shows the entry under the full path of the database folder, not under that of
    // the temporary copy it was read from.
    EXPECT_TRUE(lista.contains(QDir::cleanPath(PastaArquivosBase() + nome))) << lista.toStdString();
    EXPECT_TRUE(lista.contains(QStringLiteral("Total: 1 arquivos"))) << lista.toStdString();
    const QString destino = base_.pasta() + QStringLiteral("extraido");
    // The same QProcess can be started again because the listing run has finished.
    sfx.start(caminho, {QStringLiteral("--extract"), QStringLiteral("--to"), destino});
    ASSERT_TRUE(sfx.waitForFinished(60000));
    EXPECT_EQ(sfx.exitCode(), 0) << sfx.readAllStandardError().toStdString();
    // Extraction with --to puts the file directly in the destination, without the folders of its
    // stored path.
    EXPECT_GT(QFileInfo(destino + QLatin1Char('/') + nome).size(), 0);
}

// Goes through a refusal and then a forced restore of the same archive. The marker must still be
// "Depois" after the refusal, which proves nothing was touched, and "Antes" after the forced run.
TEST_P(BackupCli, RestauracaoRecusadaComEstacaoConectadaSalvoForce)
{
    inserirAplicacao(QStringLiteral("APP1"), QStringLiteral("Antes"));
    const Saida b = Cli(base_.pasta(), {"backup-db", "--title", "r"});
    ASSERT_EQ(b.codigo, 0) << b.erros.toStdString();
    const QString arquivo = b.saida.trimmed();
    dm().ExecutarComando(QStringLiteral("UPDATE APLICATI SET NO_APLICATIVO = ?"), {QStringLiteral("Depois")});
    // This row stands for another workstation signed in. It is added after the backup, so the
    // archive does not hold it, and finding it at the end shows that the restore kept the live
    // rows.
    dm().InserirLinha(QStringLiteral("LOGON"), {QStringLiteral("OUTRA-ESTACAO"), QStringLiteral("ana"),
                                                QStringLiteral("01/01/2026 08:00:00"), QStringLiteral("Ana")});
    // The data module of this test keeps its own connection: the command works beside it.
    dm().Desconectar();

    const Saida recusada = Cli(base_.pasta(), {"restore-db", arquivo});
    EXPECT_EQ(recusada.codigo, 1);
    EXPECT_TRUE(recusada.erros.contains(QStringLiteral("OUTRA-ESTACAO"))) << recusada.erros.toStdString();
    // Connects only to read the marker, then disconnects again so the next run finds the database
    // as the refused one did.
    dm().Conectar();
    EXPECT_EQ(nomeAplicacao(QStringLiteral("APP1")), QStringLiteral("Depois"));
    dm().Desconectar();

    const Saida forcada = Cli(base_.pasta(), {"restore-db", arquivo, "--force"});
    ASSERT_EQ(forcada.codigo, 0) << forcada.erros.toStdString();
    EXPECT_TRUE(forcada.saida.startsWith(QStringLiteral("Restauração concluída!"))) << forcada.saida.toStdString();
    dm().Conectar();
    EXPECT_EQ(nomeAplicacao(QStringLiteral("APP1")), QStringLiteral("Antes"));
    QString n;
    dm().ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM LOGON WHERE COMPUTER_NAME = ?"), n, {QStringLiteral("OUTRA-ESTACAO")});
    EXPECT_EQ(n, QStringLiteral("1")) << "the live session rows stay: the restore does not sign the other workstation off";

    // A missing argument is a usage error (2), while a well-formed command naming a file that does
    // not exist fails in the work itself (1).
    EXPECT_EQ(Cli(base_.pasta(), {"restore-db"}).codigo, 2);
    EXPECT_EQ(Cli(base_.pasta(), {"restore-db", base_.pasta() + "nao-existe.qxk"}).codigo, 1);
}

// The restore has to accept a live database that is itself incomplete, since that is a case where
// it is needed. The table must come back from the archive.
TEST_P(BackupCli, RestauraUmaBaseQuePerdeuTabelas)
{
    const Saida b = Cli(base_.pasta(), {"backup-db", "--title", "inteira"});
    ASSERT_EQ(b.codigo, 0) << b.erros.toStdString();
    dm().ExecutarComando(QStringLiteral("DROP TABLE PROJETO"));
    dm().Desconectar();
    const Saida r = Cli(base_.pasta(), {"restore-db", b.saida.trimmed()});
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    dm().Conectar();
    EXPECT_TRUE(dm().TabelaExiste(QStringLiteral("PROJETO")));
}

// On a terminal the database backup and restore show their bytes on one line, erased before what they print;
// through a pipe nothing of it.
TEST_P(BackupCli, AndamentoDaBaseSoNumTerminal)
{
    // Cli reads through pipes, so this run covers the case without a terminal.
    const Saida canal = Cli(base_.pasta(), {"backup-db", "--title", "canal"});
    ASSERT_EQ(canal.codigo, 0) << canal.erros.toStdString();
    EXPECT_FALSE(canal.erros.contains(QStringLiteral("Copiando"))) << canal.erros.toStdString();
    dm().Desconectar();
    const QStringList ambiente{QStringLiteral("PGUSER=postgres")};
    const SaidaTerminal backup = ExecutarEmTerminal(
        QStringLiteral(MEDIRIX_CLI), {QStringLiteral("--home"), base_.pasta(), QStringLiteral("backup-db"), QStringLiteral("--title"), QStringLiteral("terminal")},
        ambiente);
    ASSERT_EQ(backup.codigo, 0) << backup.texto.toStdString();
    // The progress line begins with a carriage return, which takes the cursor back to the start of
    // the line. Finding it together with the word tells the progress apart from other text.
    const qsizetype linha = backup.texto.indexOf(QStringLiteral("\rCopiando: "));
    ASSERT_GE(linha, 0) << backup.texto.toStdString();
    EXPECT_TRUE(backup.texto.mid(linha).contains(QStringLiteral(" MB de "))) << backup.texto.toStdString();
    // Searches from the end, so the match is the printed path and not an earlier mention of the
    // name.
    const qsizetype caminho = backup.texto.lastIndexOf(QStringLiteral("terminal.qxk"));
    ASSERT_GT(caminho, linha) << backup.texto.toStdString();
    // The last carriage return before the path must come after the one that opened the progress
    // line. In "\rCopiando: ...\r   \r/x/terminal.qxk" linha is 0 and inicioCaminho is the third
    // return, so what follows it is the path alone.
    const qsizetype inicioCaminho = backup.texto.lastIndexOf(QLatin1Char('\r'), caminho);
    EXPECT_GT(inicioCaminho, linha) << "the line is erased before the path is printed";
    const QString impresso = backup.texto.mid(inicioCaminho + 1).trimmed();
    // The text cut out here is passed to restore-db below, so it must be a real file before going
    // on.
    ASSERT_TRUE(QFileInfo(impresso).isFile()) << impresso.toStdString();

    const SaidaTerminal restauracao = ExecutarEmTerminal(
        QStringLiteral(MEDIRIX_CLI), {QStringLiteral("--home"), base_.pasta(), QStringLiteral("restore-db"), impresso, QStringLiteral("--force")},
        ambiente);
    ASSERT_EQ(restauracao.codigo, 0) << restauracao.texto.toStdString();
    const qsizetype andamento = restauracao.texto.indexOf(QStringLiteral("\rRestaurando: "));
    ASSERT_GE(andamento, 0) << restauracao.texto.toStdString();
    const qsizetype resumo = restauracao.texto.indexOf(QStringLiteral("Restauração concluída!"));
    ASSERT_GT(resumo, andamento) << restauracao.texto.toStdString();
    // The summary has to start right after a carriage return, on the line already erased, with no
    // remains of the progress before it.
    EXPECT_TRUE(restauracao.texto.left(resumo).endsWith(QLatin1Char('\r'))) << restauracao.texto.toStdString();
    dm().Conectar();
}

// On the server a workstation is known by its session even with the security level off (no row of its own), and
// so is any other program on the database; a restore keeps the rights an administrator gave another role.
TEST_P(BackupCli, RestauracaoNoServidorConheceAsSessoesEMantemOsDireitos)
{
    if (dm().tipoBase() != TipoBase::PostgreSQL)
        return; // the embedded store has no sessions of its own to list
    inserirAplicacao(QStringLiteral("APP1"), QStringLiteral("Antes"));
    // Roles in PostgreSQL belong to the whole server, not to one database, so the database's name
    // is added to keep this one apart from those of other databases.
    const QString papel = QStringLiteral("relatorio_") + dm().dbApf().databaseName();
    ASSERT_NO_THROW(dm().ExecutarComando(QStringLiteral("CREATE ROLE %1").arg(papel)));
    ASSERT_NO_THROW(dm().ExecutarComando(QStringLiteral("GRANT SELECT ON APLICATI, PROJETO TO %1").arg(papel)));
    // A workstation role's rights on the user table's columns and on the access functions.
    ASSERT_NO_THROW(ProtegerTabelasAcesso(dm()));
    ASSERT_NO_THROW(dm().ExecutarComando(QStringLiteral("GRANT SELECT (co_usuario, no_usuario) ON usuario TO %1").arg(papel)));
    ASSERT_NO_THROW(dm().ExecutarComando(
        QStringLiteral("GRANT EXECUTE ON FUNCTION public.medirix_senha_confere(integer, text) TO %1").arg(papel)));
    // Taken after all the grants, which the restore must then leave in force.
    const Saida b = Cli(base_.pasta(), {"backup-db", "--title", "direitos"});
    ASSERT_EQ(b.codigo, 0) << b.erros.toStdString();
    const QString arquivo = b.saida.trimmed();
    // Closes the test's own session, so the one opened below is the session that the refusals are
    // about.
    dm().Desconectar();

    const QString nome = QStringLiteral("sessoes_abertas");
    {
        QSqlDatabase estacao = base_.segundaConexao(nome);
        ASSERT_TRUE(estacao.isOpen());
        QSqlQuery q(estacao);
        // The server shows application_name for each session. The same connection plays two parts
        // by changing it: first a workstation, reported as "ESTACAO-B#4242", then a foreign
        // program, reported by its name and session.
        ASSERT_TRUE(q.exec(QStringLiteral("SET application_name = 'Medirix ESTACAO-B#4242'")));
        const Saida recusada = Cli(base_.pasta(), {"restore-db", arquivo});
        EXPECT_EQ(recusada.codigo, 1);
        EXPECT_TRUE(recusada.erros.contains(QStringLiteral("ESTACAO-B#4242"))) << recusada.erros.toStdString();
        ASSERT_TRUE(q.exec(QStringLiteral("SET application_name = 'psql'")));
        const Saida outroPrograma = Cli(base_.pasta(), {"restore-db", arquivo});
        EXPECT_EQ(outroPrograma.codigo, 1);
        EXPECT_TRUE(outroPrograma.erros.contains(QStringLiteral("psql (sessão "))) << outroPrograma.erros.toStdString();
        // The other session is still open here, so --force has to succeed in spite of it and leave
        // standard error empty.
        const Saida forcada = Cli(base_.pasta(), {"restore-db", arquivo, "--force"});
        EXPECT_EQ(forcada.codigo, 0) << forcada.erros.toStdString();
        EXPECT_EQ(forcada.erros, QString());
    }
    QSqlDatabase::removeDatabase(nome);
    dm().Conectar();
    EXPECT_EQ(nomeAplicacao(QStringLiteral("APP1")), QStringLiteral("Antes"));
    for (const char* tabela : {"aplicati", "projeto"}) {
        QString tem;
        dm().ConsultarValor(QStringLiteral("SELECT has_table_privilege(?, ?, 'SELECT')"), tem, {papel, QString::fromLatin1(tabela)});
        EXPECT_EQ(tem, QStringLiteral("true")) << tabela;
    }
    // Pairs each granted right with a neighbour that was not granted. The "true" rows show that
    // the restore keeps rights on single columns and functions, and the "false" rows that it does
    // not widen them to the password column or to the other function.
    const struct {
        const char* sql;
        const char* esperado;
    } direitos[] = {
        {"SELECT has_column_privilege(?, 'usuario', 'no_usuario', 'SELECT')", "true"},
        {"SELECT has_column_privilege(?, 'usuario', 'senha', 'SELECT')", "false"},
        {"SELECT has_function_privilege(?, 'public.medirix_senha_confere(integer, text)', 'EXECUTE')", "true"},
        {"SELECT has_function_privilege(?, 'public.medirix_trocar_senha(integer, text, text, text, text)', 'EXECUTE')",
         "false"},
    };
    for (const auto& d : direitos) {
        QString tem;
        dm().ConsultarValor(QString::fromLatin1(d.sql), tem, {papel});
        EXPECT_EQ(tem, QLatin1String(d.esperado)) << d.sql;
    }
    // PostgreSQL refuses to drop a role that still holds privileges. DROP OWNED takes away those
    // it has in this database, so the order of these two commands matters.
    dm().ExecutarComando(QStringLiteral("DROP OWNED BY %1").arg(papel));
    dm().ExecutarComando(QStringLiteral("DROP ROLE %1").arg(papel));
}

// An archive of the files as they are (no consistent copy of a database taken).
bool Arquivar(const QString& arquivo, const QString& origem)
{
    // Lets the tests build archives from arbitrary files. The target path is split because the
    // component takes the name and the folder separately.
    TbsBackup componente;
    componente.SetArchiveName(QFileInfo(arquivo).fileName());
    componente.SetArchivePath(QFileInfo(arquivo).absolutePath());
    return componente.BackupFiles({origem});
}

// Every file of a folder by its bytes.
std::map<QString, QByteArray> ConteudoPasta(const QString& pasta)
{
    std::map<QString, QByteArray> conteudo;
    // Looks at this folder only, without subfolders, and includes hidden files so that a leftover
    // of any such kind changes the result.
    for (const QFileInfo& f : QDir(pasta).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile a(f.filePath());
        // A file that cannot be opened still gets an entry, with "?" as its content, so its name
        // takes part in the comparison.
        conteudo[f.fileName()] = a.open(QIODevice::ReadOnly) ? a.readAll() : QByteArray("?");
    }
    return conteudo;
}

// restore-db checks the database file of the archive before it replaces anything: garbage under the database's name,
// a damaged page, a file without the tables, and an archive without a database leave the database folder as it was,
// byte for byte; the database's name in lower case restores the database in its place.
TEST_P(BackupCli, RestoreDbConfereABaseAntesDeSubstituirEAceitaONomeEmMinusculas)
{
    if (dm().tipoBase() != TipoBase::SQLite)
        return; // the server store restores a dump, not a file
    inserirAplicacao(QStringLiteral("APP1"), QStringLiteral("Antes"));
    const QString viva = dm().dbApf().databaseName();
    const QString forja = base_.pasta() + QStringLiteral("forja/");
    QDir().mkpath(forja + QStringLiteral("lixo"));
    QDir().mkpath(forja + QStringLiteral("dano"));
    QDir().mkpath(forja + QStringLiteral("vazia"));
    QDir().mkpath(forja + QStringLiteral("minusculas"));
    // The live file is copied below, so the test's connection to it is closed first.
    dm().Desconectar();
    {
        QFile lixo(forja + QStringLiteral("lixo/Medirix.db"));
        ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
        lixo.write("isto não é uma base de dados\n");
    }
    ASSERT_TRUE(QFile::copy(viva, forja + QStringLiteral("dano/Medirix.db")));
    {
        // A data page overwritten with random bytes.
        QFile dano(forja + QStringLiteral("dano/Medirix.db"));
        ASSERT_TRUE(dano.open(QIODevice::ReadWrite));
        ASSERT_GT(dano.size(), 4 * 4096);
        QByteArray aleatorio(4096, '\0');
        // A fixed seed gives the same bytes on every run, so a failure can be repeated. The
        // product wraps modulo 2^32, as unsigned arithmetic does, and the top byte of each value
        // is used: the first x is 3554416254, which gives 211 (0xD3).
        quint32 x = 12345;
        for (char& c : aleatorio)
            c = char((x = x * 1103515245u + 12345u) >> 24);
        // Integer division finds the start of a 4096-byte block in the middle: 86016 bytes are 21
        // blocks, 21 / 2 is 10, and the offset is 40960. The size check above makes the offset at
        // least 8192, so the file's header stays intact and the damage shows only to a check that
        // reads further in.
        dano.seek(dano.size() / 4096 / 2 * 4096);
        dano.write(aleatorio);
    }
    {
        QSqlDatabase vazia = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("vazia"));
        vazia.setDatabaseName(forja + QStringLiteral("vazia/Medirix.db"));
        ASSERT_TRUE(vazia.open());
        // Makes a valid SQLite file that has a table, but none of the program's.
        QSqlQuery(vazia).exec(QStringLiteral("CREATE TABLE NOTAS (X TEXT)"));
        vazia.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("vazia"));
    // Copied while the marker is still "Antes". The live database is changed to "Depois" before
    // this copy is restored.
    ASSERT_TRUE(QFile::copy(viva, forja + QStringLiteral("minusculas/medirix.db")));
    QFile notas(forja + QStringLiteral("notas.txt"));
    ASSERT_TRUE(notas.open(QIODevice::WriteOnly));
    notas.write("notas");
    notas.close();

    // Each case gives the file to archive and a part of the message expected for it. The first two
    // share a message, as both fail as databases, while the third is a sound database that lacks
    // the tables.
    struct Caso {
        const char* nome;
        QString arquivo;
        const char* mensagem;
    } casos[] = {
        {"lixo com o nome da base", forja + QStringLiteral("lixo/Medirix.db"), "não é uma base de dados válida"},
        {"página danificada", forja + QStringLiteral("dano/Medirix.db"), "não é uma base de dados válida"},
        {"sem as tabelas", forja + QStringLiteral("vazia/Medirix.db"), "faltam as tabelas"},
        {"sem base nenhuma", forja + QStringLiteral("notas.txt"), "não contém a base de dados"},
    };
    const QString pastaBase = QFileInfo(viva).absolutePath();
    for (const Caso& c : casos) {
        const QString arquivo = base_.pasta() + QStringLiteral("forjado.qxk");
        // The cases reuse one archive name, so the previous one goes first.
        QFile::remove(arquivo);
        ASSERT_TRUE(Arquivar(arquivo, c.arquivo)) << c.nome;
        // Taken just before the run, so a difference afterwards can come only from the refused
        // restore.
        const auto antes = ConteudoPasta(pastaBase);
        const Saida r = Cli(base_.pasta(), {"restore-db", arquivo});
        EXPECT_EQ(r.codigo, 1) << c.nome << r.saida.toStdString();
        EXPECT_TRUE(r.erros.contains(QString::fromUtf8(c.mensagem))) << c.nome << " -> " << r.erros.toStdString();
        EXPECT_FALSE(r.saida.contains(QStringLiteral("Restauração concluída!"))) << c.nome;
        EXPECT_EQ(ConteudoPasta(pastaBase), antes) << c.nome;
    }

    dm().Conectar();
    dm().ExecutarComando(QStringLiteral("UPDATE APLICATI SET NO_APLICATIVO = ?"), {QStringLiteral("Depois")});
    dm().Desconectar();
    const QString arquivo = base_.pasta() + QStringLiteral("minusculas.qxk");
    ASSERT_TRUE(Arquivar(arquivo, forja + QStringLiteral("minusculas/medirix.db")));
    const Saida r = Cli(base_.pasta(), {"restore-db", arquivo});
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    EXPECT_TRUE(r.saida.startsWith(QStringLiteral("Restauração concluída!"))) << r.saida.toStdString();
    // Whatever remains in the folder besides the live file counts as a leftover. The name is
    // compared with its case, so a "medirix.db" would stay in the list.
    QStringList ficaram = QDir(pastaBase).entryList(QDir::Files | QDir::Hidden);
    ficaram.removeAll(QFileInfo(viva).fileName());
    EXPECT_TRUE(ficaram.isEmpty()) << ficaram.join(' ').toStdString(); // no medirix.db beside it, no dated copy left
    dm().Conectar();
    EXPECT_EQ(nomeAplicacao(QStringLiteral("APP1")), QStringLiteral("Antes"));
}

// A full Temp folder is named as the full folder, not as the database being copied; nothing is left in it.
TEST_P(BackupCli, TempCheioNomeiaAPastaCheia)
{
    if (dm().tipoBase() != TipoBase::SQLite)
        return; // the server store's dump is written by pg_dump
    {
        // One transaction for the 400 rows, in a block of its own so it is over before the
        // connection closes.
        Transacao t(dm());
        // 400 names of 45 characters are 18000 bytes of text alone, more than the 8 KB of the file
        // system mounted below, so a copy of the database cannot fit in it.
        for (int i = 0; i < 400; ++i)
            inserirAplicacao(QStringLiteral("A%1").arg(i), QString(45, QLatin1Char('x')));
        t.confirmar();
    }
    dm().Desconectar();
    const QString temp = base_.pasta() + QStringLiteral("Temp");
    QDir().mkpath(temp);
    // Mounts a tiny file system over the program's Temp folder to get a disk that really is full.
    // Mounting needs root, so a failure as root is an error and otherwise the test is skipped.
    if (QProcess::execute(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=8k", "tmpfs", temp}) != 0) {
        if (geteuid() == 0)
            FAIL() << "mount de um tmpfs falhou como root";
        GTEST_SKIP() << "montar um tmpfs pede root";
    }
    const Saida s = Cli(base_.pasta(), {"backup-db"});
    // Listed before the unmount, since the contents of a tmpfs vanish with it. The checks come
    // after the unmount, so a failed one does not leave the folder mounted.
    const QStringList sobras = QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    QProcess::execute(QStringLiteral("umount"), {temp});
    dm().Conectar();
    EXPECT_EQ(s.codigo, 1) << s.erros.toStdString();
    EXPECT_TRUE(s.erros.contains(QStringLiteral("Disco cheio: não há espaço em %1").arg(QDir::toNativeSeparators(temp))))
        << s.erros.toStdString();
    EXPECT_TRUE(sobras.isEmpty()) << sobras.join(' ').toStdString();
}

// medirix-cli backup takes its copy of a database in the program folder's Temp, like the workstation, and removes there
// what a killed run left.
TEST_P(BackupCli, BackupDeArquivosUsaOTempDoProgramaELimpaSobras)
{
    if (dm().tipoBase() != TipoBase::SQLite)
        return; // only a SQLite file is copied before it is archived
    QProcess morto;
    morto.start(QStringLiteral("true"), {});
    ASSERT_TRUE(morto.waitForFinished(10000));
    // The leftover must carry the number of a process that no longer runs. Qt returns 0 from
    // processId() when no process is running, and 999999 is then used in its place.
    const qint64 pid = morto.processId() > 0 ? morto.processId() : 999999;
    const QString temp = base_.pasta() + QStringLiteral("Temp/");
    const QString sobra = temp + QStringLiteral("medirix-copia-%1-abcdef").arg(pid);
    ASSERT_TRUE(QDir().mkpath(sobra));
    // Puts a file inside, so removing the leftover means deleting a folder that is not empty.
    QFile f(sobra + QStringLiteral("/Medirix.db"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("copia de uma execucao morta");
    f.close();
    // This is the general backup command: the archive comes first and then the file to store, here
    // the live database.
    const Saida s = Cli(base_.pasta(), {"backup", base_.pasta() + QStringLiteral("arquivos.qxk"), dm().dbApf().databaseName()});
    ASSERT_EQ(s.codigo, 0) << s.erros.toStdString();
    EXPECT_FALSE(QFileInfo::exists(sobra));
}

// Test bodies written with TEST_P run only through an instantiation. Each one runs once per store,
// and those that concern a single store return at their first lines on the other.
INSTANCIAR_NAS_DUAS_BASES(BackupCli);

} // namespace
