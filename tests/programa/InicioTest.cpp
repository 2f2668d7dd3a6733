/*
 * Checks how the program starts, first by calling its startup functions inside the test process
 * and then by running the built program as a child process. The in-process tests share the global
 * uGlobal: PrepararAbertura receives a program folder, and later calls and checks use the paths,
 * versions and security state held in uGlobal. The database tests damage or empty a table through
 * dm(), run PrepararBaseNaAbertura and read back rows and state. The child-process tests first
 * write Medirix.ini in a temporary folder, then judge the run by its exit code, its stderr and the
 * files it leaves behind.
 */
#include "BaseDeTeste.h"
#include "Catalogo.h"
#include "ComoUsuarioComum.h"
#include "Global.h"
#include "Ini.h"
#include "PerfisJanela.h"
#include "Inicio.h"
#include "JanelaAbertura.h"
#include "ModuloDados.h"
#include "Senha.h"
#include "TabelasAcesso.h"
#include "OuvinteMudo.h"
#include "ServidorPostgres.h"
#include "TfMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

// Creates an empty file; the folder must already exist. ASSERT_TRUE returns only from this helper,
// so after a failure the calling test still goes on to its own checks.
void criar(const QString& caminho)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

TEST(Abertura, ApagaMarcadoresDaInstalacao)
{
    QTemporaryDir dir;
    // Database is the control: its dummy.txt has to survive, which shows that the cleanup works on
    // chosen folders and not on the whole program folder.
    for (const char* pasta : {"Backup", "Help", "Perfis", "Temp", "Work", "Database"}) {
        QDir(dir.path()).mkpath(pasta);
        criar(dir.path() + "/" + pasta + "/dummy.txt");
    }
    // uGlobal lives as long as the test process, so it is reset here to keep values of an earlier
    // test out of this one.
    uGlobal = EstadoGlobal{};
    PrepararAbertura(dir.path());
    for (const char* pasta : {"Backup", "Help", "Perfis", "Temp", "Work"})
        EXPECT_FALSE(QFile::exists(dir.path() + "/" + pasta + "/dummy.txt")) << pasta;
    EXPECT_TRUE(QFile::exists(dir.path() + "/Database/dummy.txt"));
    EXPECT_TRUE(TextoVersao().startsWith("Versão " + uGlobal.VersaoArquivo + " - Referência "));
}

// A stored ProductVersion that differs from the running one makes VerificarMudancaVersao return
// true, delete the saved fMainGrid.txt and store both current versions. The second call then finds
// equal versions, returns false and deletes nothing.
TEST(Abertura, NovaVersaoApagaPerfisUmaVez)
{
    QTemporaryDir dir;
    uGlobal = EstadoGlobal{};
    PrepararAbertura(dir.path());
    criar(uGlobal.PastaPerfis + "fMainGrid.txt");
    criar(uGlobal.PastaPerfis + "combo.txt");
    // This has to follow PrepararAbertura, because the path of the settings file is taken from
    // uGlobal.
    GravarIni(uGlobal.ArquivoIni, "CurrentVersion", "ProductVersion", "0.9");
    EXPECT_TRUE(VerificarMudancaVersao());
    EXPECT_FALSE(QFile::exists(uGlobal.PastaPerfis + "fMainGrid.txt"));
    EXPECT_TRUE(QFile::exists(uGlobal.PastaPerfis + "combo.txt"));
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, "CurrentVersion", "ProductVersion"), uGlobal.VersaoProduto);
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, "CurrentVersion", "AppVersion"), uGlobal.VersaoArquivo);

    // The first check deleted this file, so it is put back to give the second check something it
    // could wrongly delete.
    criar(uGlobal.PastaPerfis + "fMainGrid.txt");
    EXPECT_FALSE(VerificarMudancaVersao());
    EXPECT_TRUE(QFile::exists(uGlobal.PastaPerfis + "fMainGrid.txt"));
}

TEST(Abertura, PastaDaBaseAusenteEncerraComMensagem)
{
    QTemporaryDir dir;
    uGlobal = EstadoGlobal{};
    for (const char* valor : {"", "/pasta/que/nao/existe"}) {
        GravarIni(dir.path() + "/Medirix.ini", "CurrentVersion", "ServerName", valor);
        PrepararAbertura(dir.path());
        try {
            VerificarPastaBase();
            // FAIL returns from the test, so a value that raises no exception also ends the loop.
            FAIL() << valor;
        } catch (const ErroPastaBase& e) {
            // The folder is reported with a slash at its end: "/pasta/que/nao/existe" must give
            // "Pasta /pasta/que/nao/existe/ não encontrada!" on the first line of the message.
            const QString esperado = QString("Pasta %1 não encontrada!\nA aplicação será encerrada!")
                                         .arg(QString(valor).isEmpty() ? QString() : QString(valor) + "/");
            EXPECT_EQ(QString::fromUtf8(e.what()), esperado);
        }
    }
}

// Run by the test below in a child process as an unprivileged user, who cannot read the two settings files.
TEST(Abertura, DISABLED_GravacoesSobreConfiguracoesIlegiveis)
{
    // The parent test hands over its folder in this variable. GoogleTest skips names that begin
    // with DISABLED_ unless told to run them, and a direct run without the variable stops at the
    // next check.
    const QString pasta = qEnvironmentVariable("MEDIRIX_TESTE_PASTA");
    ASSERT_FALSE(pasta.isEmpty());
    uGlobal = EstadoGlobal{};
    PrepararAbertura(pasta);
    // The result is ignored: the call is here for the writes it may attempt, and the parent test
    // compares the files afterwards.
    VerificarMudancaVersao();
    EXPECT_FALSE(GravarIni(uGlobal.ArquivoIni, "Preferences", "LeftTop", "S"));
    PosicaoJanela p;
    p.salva = true;
    p.retangulo = QRect(1, 2, 300, 200);
    EXPECT_FALSE(GravarPosicaoJanela(ArquivoPosicoes(), "fTeste", p));
}

// The check has two halves. The child process confirms that both save functions report failure,
// and this process then confirms that the two files still hold the same bytes.
TEST(Abertura, ConfiguracoesIlegiveisNaoSaoRegravadas)
{
    QTemporaryDir dir;
    const QByteArray ini = "[CurrentVersion]\nAliasType=INTRBASE\nServerName=producao\nProductVersion=0.1\n";
    const QByteArray cfg = "[fClienteFormState]\nSaved=1\nLeft=5\n";
    // The file is written and closed before its permissions are reduced. The assertion inside the
    // lambda leaves only the lambda, not the test.
    const auto escrever = [&](const char* nome, const QByteArray& conteudo) {
        QFile f(dir.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        f.close();
        // Writable but not readable: a save after the failed load would replace every key.
        f.setPermissions(QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther);
    };
    escrever("Medirix.ini", ini);
    escrever("MedirixCfg.ini", cfg);
    // The unprivileged child writes into this folder.
    const auto todos = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
        | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
        | QFileDevice::ExeOther;
    QFile::setPermissions(dir.path(), todos);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MEDIRIX_TESTE_PASTA", dir.path());
    // The offscreen platform lets Qt start without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QString saida;
    // The filter must match the disabled test's suite and name exactly, so renaming that test
    // requires the same change here.
    EXPECT_EQ(RodarComoUsuarioComum("Abertura.DISABLED_GravacoesSobreConfiguracoesIlegiveis", saida, env), 0)
        << saida.toStdString();

    for (const auto& [nome, conteudo] : {std::pair{"Medirix.ini", ini}, std::pair{"MedirixCfg.ini", cfg}}) {
        // Both files were left write-only, so read permission has to come back before they can be
        // opened for the comparison.
        QFile::setPermissions(dir.filePath(nome), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile f(dir.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nome;
        EXPECT_EQ(f.readAll(), conteudo) << nome << " lost its keys";
    }
}

// Adds nothing to TesteBase; it exists to give the parameterised tests below their own suite name.
// They get dm() and base_ from the base class.
class PreparacaoDaBase : public TesteBase {};

TEST_P(PreparacaoDaBase, CriaTabelasEReescreveOSupervisor)
{
    // Two tables are removed so that the catalogue loop below proves they were created again.
    // USUARIO is one of them, so the supervisor row must also come from the preparation.
    dm().ExecutarComando("DROP TABLE USUARIO");
    dm().ExecutarComando("DROP TABLE FASE");
    const ResultadoPreparacao r = PrepararBaseNaAbertura(dm());
    // Creating missing tables does not count as restructuring; that flag is expected only when an
    // existing table has an old layout, as in AvisoLogoAposAReestruturacao.
    EXPECT_FALSE(r.reestruturada);
    EXPECT_TRUE(r.erro.isEmpty()) << r.erro.toStdString();
    for (const Tabela& t : Catalogo())
        EXPECT_TRUE(dm().TabelaExiste(t.nome)) << t.nome.toStdString();
    auto q = dm().AbrirConsulta("SELECT NO_USUARIO, SENHA, CHAVE, ACESSO, STATUS FROM USUARIO WHERE CO_USUARIO = ?", {0});
    ASSERT_TRUE(q->next());
    EXPECT_EQ(q->value(0).toString(), "Supervisor");
    EXPECT_EQ(q->value(1).toString().size(), 64);
    EXPECT_EQ(q->value(3).toString(), "Supervisão");
    EXPECT_EQ(q->value(4).toString(), "A");
    const QString senha = SenhaInicialSupervisor();
    EXPECT_EQ(senha.size(), 10);
    EXPECT_NE(q->value(1).toString(), senha) << "never stored as typed";
    // SenhaConfere takes the typed password, then SENHA, then CHAVE. The wrong password on the
    // next line guards against a check that accepts everything.
    EXPECT_TRUE(SenhaConfere(senha, q->value(1).toString(), q->value(2).toString()));
    EXPECT_FALSE(SenhaConfere(senha + "x", q->value(1).toString(), q->value(2).toString()));
    EXPECT_EQ(uGlobal.UsuarioAtual, "0");
    EXPECT_EQ(TextoSeguranca(uGlobal.EstadoSeguranca), "Liberar opções");

    // A second start rewrites the one supervisor row.
    dm().ExecutarComando("UPDATE USUARIO SET NO_USUARIO = ? WHERE CO_USUARIO = ?", {"Alterado", 0});
    PrepararBaseNaAbertura(dm());
    QString nome, total;
    dm().ConsultarValor("SELECT NO_USUARIO FROM USUARIO WHERE CO_USUARIO = ?", nome, {0});
    dm().ConsultarValor("SELECT COUNT(*) FROM USUARIO", total);
    EXPECT_EQ(nome, "Supervisor");
    // A count of 1 shows that the second start updated the row for code 0 and did not insert
    // another.
    EXPECT_EQ(total, "1");
}

// With this row in LOGON, NivelSegurancaAtivo returns true and the preparation leaves the state at
// Vazio. Without such a row the other tests see the state become "Liberar opções".
TEST_P(PreparacaoDaBase, MarcadorDeSegurancaMudaOEstado)
{
    dm().InserirLinha("LOGON", {"logon_name", "-", "-", "-"});
    EXPECT_TRUE(NivelSegurancaAtivo(dm()));
    uGlobal.EstadoSeguranca = Seguranca::Vazio;
    PrepararBaseNaAbertura(dm());
    EXPECT_EQ(uGlobal.EstadoSeguranca, Seguranca::Vazio);
}

TEST_P(PreparacaoDaBase, AvisoLogoAposAReestruturacao)
{
    // The table is rebuilt with an older set of four columns, which is what makes the preparation
    // restructure it and set r.reestruturada.
    dm().ExecutarComando("DROP TABLE AMBIENTE");
    dm().ExecutarComando("CREATE TABLE AMBIENTE (CO_AMBIENTE INTEGER, DESCRICAO VARCHAR(30), ESFORCO DOUBLE PRECISION, "
                         "PRODUTIVIDADE DOUBLE PRECISION)");
    dm().InserirLinha("FUN_TD_D", {1, "A", "P", "ALI", "a", 1, 1, "Simples", 7.0});
    QString complexidadeNoAviso;
    // The callback runs in the middle of the preparation and records what the database holds at
    // that moment: "Simples", which has become "Baixa" by the time the call returns. If the
    // callback were never called, the recorded text would stay empty and the check would fail.
    const ResultadoPreparacao r = PrepararBaseNaAbertura(dm(), [&] {
        dm().ConsultarValor("SELECT COMPLEXIDADE FROM FUN_TD_D", complexidadeNoAviso);
    });
    EXPECT_TRUE(r.reestruturada);
    EXPECT_EQ(complexidadeNoAviso, "Simples") << "the notice comes before the complexity words are renamed";
    QString depois;
    dm().ConsultarValor("SELECT COMPLEXIDADE FROM FUN_TD_D", depois);
    EXPECT_EQ(depois, "Baixa");
}

// A failure while restructuring is returned in r.erro and not thrown, and the steps after it still
// run: the current user becomes "0", the name and access level are empty, and the security state
// is set.
TEST_P(PreparacaoDaBase, ErroNoCaminhoNaoImpedeOsPassosFinais)
{
    // A four-column Ambiente that already has SLOC: appending SLOC fails.
    dm().ExecutarComando("DROP TABLE AMBIENTE");
    dm().ExecutarComando("CREATE TABLE AMBIENTE (CO_AMBIENTE INTEGER, DESCRICAO VARCHAR(30), ESFORCO DOUBLE PRECISION, "
                         "SLOC INTEGER)");
    // Starts from Vazio so that the final "Liberar opções" can only come from this call.
    uGlobal.EstadoSeguranca = Seguranca::Vazio;
    const ResultadoPreparacao r = PrepararBaseNaAbertura(dm());
    EXPECT_FALSE(r.erro.isEmpty());
    EXPECT_EQ(uGlobal.UsuarioAtual, "0");
    EXPECT_TRUE(uGlobal.NomeUsuarioAtual.isEmpty());
    EXPECT_TRUE(uGlobal.NivelAcessoAtual.isEmpty());
    EXPECT_EQ(TextoSeguranca(uGlobal.EstadoSeguranca), "Liberar opções");
}

TEST_P(PreparacaoDaBase, MarcadorIlegivelNaoLiberaAsOpcoes)
{
    // A logon table the marker query cannot read: the check fails, and fails closed.
    dm().ExecutarComando("DROP TABLE LOGON");
    dm().ExecutarComando("CREATE TABLE LOGON (COMPUTER_NAME VARCHAR(30))");
    // The state starts as the permissive one on purpose. A preparation that threw without touching
    // it would leave the options released and fail the last check.
    uGlobal.EstadoSeguranca = Seguranca::LiberarOpcoes;
    EXPECT_THROW(PrepararBaseNaAbertura(dm()), ErroBanco);
    EXPECT_NE(TextoSeguranca(uGlobal.EstadoSeguranca), "Liberar opções");
}

// Two program folders (two workstations, each with its own initial password) on one database.
TEST_P(PreparacaoDaBase, SegundaEstacaoNaoMudaASenhaDoSupervisor)
{
    // The first station's initial password goes into its settings file before the preparation,
    // which stores it for the supervisor.
    GravarIni(uGlobal.ArquivoIni, "CurrentVersion", "SupervisorPassword", "Primeira01");
    PrepararBaseNaAbertura(dm());
    // Returns false both when the supervisor row is missing and when the password does not match.
    // The database is a parameter because the check is made through either station's connection.
    auto senhaConfere = [](TfdmApf& dm, const QString& senha) {
        auto q = dm.AbrirConsulta("SELECT SENHA, CHAVE FROM USUARIO WHERE CO_USUARIO = ?", {0});
        return q->next() && SenhaConfere(senha, q->value(0).toString(), q->value(1).toString());
    };
    ASSERT_TRUE(senhaConfere(dm(), "Primeira01"));

    BaseDeTeste segunda;
    // This comes before abrir, so that the second station opens the first one's database.
    segunda.usarBaseDe(base_);
    QString motivo;
    ASSERT_TRUE(segunda.abrir(GetParam(), motivo, false)) << motivo.toStdString();
    GravarIni(uGlobal.ArquivoIni, "CurrentVersion", "SupervisorPassword", "Segunda02");
    // The changed name shows whether the row is rewritten at all; otherwise an unchanged password
    // could simply mean that the preparation skipped the row.
    segunda.dm().ExecutarComando("UPDATE USUARIO SET NO_USUARIO = ? WHERE CO_USUARIO = ?", {"Alterado", 0});
    const ResultadoPreparacao r = PrepararBaseNaAbertura(segunda.dm());
    EXPECT_TRUE(r.erro.isEmpty()) << r.erro.toStdString();
    EXPECT_TRUE(senhaConfere(segunda.dm(), "Primeira01")) << "the second workstation rewrote the supervisor password";
    EXPECT_FALSE(senhaConfere(segunda.dm(), "Segunda02"));
    QString nome, total;
    segunda.dm().ConsultarValor("SELECT NO_USUARIO FROM USUARIO WHERE CO_USUARIO = ?", nome, {0});
    segunda.dm().ConsultarValor("SELECT COUNT(*) FROM USUARIO", total);
    EXPECT_EQ(nome, "Supervisor") << "the rest of the row is still rewritten";
    EXPECT_EQ(total, "1");

    // A supervisor row without a password takes the password of the workstation that prepares it.
    segunda.dm().ExecutarComando("UPDATE USUARIO SET SENHA = NULL, CHAVE = NULL WHERE CO_USUARIO = ?", {0});
    PrepararBaseNaAbertura(segunda.dm());
    EXPECT_TRUE(senhaConfere(segunda.dm(), "Segunda02"));
}

// Parameterised tests run only once they are instantiated. Each test above runs for both database
// types, and GetParam gives the type in use.
INSTANCIAR_NAS_DUAS_BASES(PreparacaoDaBase);

TEST(TituloDaJanela, ContextoEPaineis)
{
    BaseDeTeste base;
    QString motivo;
    ASSERT_TRUE(base.abrir(TipoBase::SQLite, motivo));
    base.dm().InserirLinha("PROJETO", {"APP", "P1", "T", "MELHORIA", QDate::currentDate(), QVariant(), "A"});
    // The current project is read from the settings file, so these three values and the matching
    // PROJETO row must exist before TfMain is constructed.
    GravarIni(uGlobal.ArquivoIni, "CurrentProject", "Aplicativo", "APP");
    GravarIni(uGlobal.ArquivoIni, "CurrentProject", "Projeto", "P1");
    GravarIni(uGlobal.ArquivoIni, "CurrentProject", "Categoria", "MELHORIA");
    TfMain w;
    EXPECT_EQ(w.windowTitle(), "Medirix - [APP/P1/MELHORIA]");
    // The labels are looked up by object name, so renaming one in the window requires the same
    // change here.
    EXPECT_EQ(w.findChild<QLabel*>("pnlVersao")->text(), " Versão " + uGlobal.VersaoArquivo);
    EXPECT_EQ(w.findChild<QLabel*>("pnlUsuario")->text(), " Usuário:  ");
    JanelaAbertura sobre(true);
    EXPECT_EQ(sobre.windowTitle(), "Sobre o Medirix");
    EXPECT_EQ(sobre.findChild<QLabel*>("lblVersao")->text(), TextoVersao());
}

// Runs a copy of the workstation from a throw-away program folder, as an installation would.
void rodarPrograma(const QTemporaryDir& dir, std::initializer_list<const char*> variaveis, QProcess& p,
                   const QList<std::pair<QString, QString>>& extras = {})
{
    const QString programa = dir.filePath("Medirix");
    // QFile::copy does not overwrite, so a second run in the same folder reuses the program
    // already there along with the files the first run left.
    if (!QFile::exists(programa)) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(MEDIRIX_PROGRAMA), programa));
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // Each listed variable gets the same value, 300. For MEDIRIX_ENCERRAR_APOS_MS this is the
    // delay before the timed close.
    for (const char* variavel : variaveis)
        env.insert(variavel, "300");
    // Extras are inserted last, so they replace an inherited or listed variable of the same name.
    for (const auto& [nome, valor] : extras)
        env.insert(nome, valor);
    p.setProcessEnvironment(env);
    p.start(programa, {});
    // A run may take up to 60 seconds. A failed assertion leaves only this helper, and the caller
    // continues with its own checks.
    ASSERT_TRUE(p.waitForFinished(60000));
    // An exit code has a meaning only after a normal exit, so a crash is reported here separately.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
}

TEST(Programa, PrimeiraExecucaoCriaPastasConfiguracaoEBase)
{
    QTemporaryDir dir;
    QProcess p;
    rodarPrograma(dir, {"MEDIRIX_ENCERRAR_APOS_MS"}, p);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

    for (const char* pasta : {"Database", "Backup", "Help", "Perfis", "Reports", "Temp", "Work"})
        EXPECT_TRUE(QDir(dir.filePath(pasta)).exists()) << pasta;
    EXPECT_EQ(LerIni(dir.filePath("Medirix.ini"), "CurrentVersion", "ProductVersion"), QString(MEDIRIX_VERSAO));
    {
        // The inner block destroys the connection object before removeDatabase is called; Qt warns
        // about a connection still in use if a copy is alive at that point.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "verificacao");
        db.setDatabaseName(dir.filePath("Database/Medirix.db"));
        ASSERT_TRUE(db.open());
        const QStringList tabelas = db.tables();
        for (const Tabela& t : Catalogo())
            EXPECT_TRUE(tabelas.contains(t.nome, Qt::CaseInsensitive)) << t.nome.toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase("verificacao");
}

TEST(Programa, PastaDaBaseAusenteEncerraSemCriarNada)
{
    QTemporaryDir dir;
    GravarIni(dir.filePath("Medirix.ini"), "CurrentVersion", "ServerName", dir.filePath("naoexiste"));
    QProcess p;
    // The timed close is left out here, so the program has to end by itself after the message. If
    // it opened its main window instead, the wait in rodarPrograma would run out.
    rodarPrograma(dir, {"MEDIRIX_MENSAGENS_AUTOMATICAS"}, p);
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains("não encontrada!"));
    EXPECT_FALSE(QDir(dir.filePath("naoexiste")).exists());
}

TEST(Programa, MarcadorIlegivelEncerraOPrograma)
{
    QTemporaryDir dir;
    QProcess primeira;
    // The first run builds a complete database, so that the damaged LOGON table is the only thing
    // the second run can stumble over.
    rodarPrograma(dir, {"MEDIRIX_ENCERRAR_APOS_MS"}, primeira);
    ASSERT_EQ(primeira.exitCode(), 0) << primeira.readAllStandardError().toStdString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "estragar");
        db.setDatabaseName(dir.filePath("Database/Medirix.db"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("DROP TABLE LOGON"));
        ASSERT_TRUE(q.exec("CREATE TABLE LOGON (COMPUTER_NAME VARCHAR(30))"));
        // Releases the statement before the connection is closed.
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase("estragar");
    // The timed close would end a run that opened its main window with status 0.
    QProcess p;
    rodarPrograma(dir, {"MEDIRIX_MENSAGENS_AUTOMATICAS", "MEDIRIX_ENCERRAR_APOS_MS"}, p);
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains("Ocorreu o erro"));
}

// The client-server store as an administrator meets it: every failure ends the start through the one path the
// unattended switches honour, with the driver's cause, and never opens the main window.
TEST(Programa, FalhasNaBaseServidoraEncerramComACausa)
{
    QString motivo;
    // Without a server, the pointer is null and motivo holds the reason. The test has to end
    // there, since everything below uses pg.
    ServidorPostgres* pg = ServidorPostgres::instancia(&motivo);
    if (!pg)
        SEM_BASE_DISPONIVEL(motivo);
    const QString base = pg->novaBase();
    ASSERT_FALSE(base.isEmpty());
    // PostgreSQL 15 and later give the public schema's CREATE to its owner only.
    pg->executar("DROP ROLE IF EXISTS medirix_sem_direito");
    // Roles belong to the whole server and not to one database, so a role left by an interrupted
    // run would make this fail if it were not dropped first.
    ASSERT_TRUE(pg->executar("CREATE ROLE medirix_sem_direito LOGIN"));
    // Runs inside the new database, because rights on a schema are kept per database. It gives
    // older servers the same restriction.
    pg->executar("REVOKE CREATE ON SCHEMA public FROM PUBLIC", base);
    // One start of the program: the server as host:port, the user, the expected exit code and the
    // texts that must all appear in stderr. The order matters, because the cases share one
    // database: "sem direito de criar tabelas" needs it still empty, so "base completa", which
    // creates the tables, comes last.
    struct Caso {
        const char* nome;
        QString servidor, usuario;
        int codigo;
        QStringList trechos;
    } casos[] = {
        {"base inexistente", QStringLiteral("%1:%2").arg(pg->host()).arg(pg->porta()), "postgres", 1,
         {"Não foi possível estabelecer conexão", "\"base_ausente\" does not exist"}},
        {"porta errada", QStringLiteral("%1:1").arg(pg->host()), "postgres", 1,
         {"Não foi possível estabelecer conexão", "127.0.0.1"}},
        {"sem direito de criar tabelas", QStringLiteral("%1:%2").arg(pg->host()).arg(pg->porta()), "medirix_sem_direito", 1,
         {"42501", "permission denied", "A aplicação será finalizada!"}},
        {"base completa", QStringLiteral("%1:%2").arg(pg->host()).arg(pg->porta()), "postgres", 0, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir dir;
        GravarIni(dir.filePath("Medirix.ini"), "CurrentVersion", "AliasType", "INTRBASE");
        GravarIni(dir.filePath("Medirix.ini"), "CurrentVersion", "IPServer", c.servidor);
        // The case is picked by its name: only "base inexistente" points to a database that does
        // not exist. Changing that text in the table without changing it here would send the case
        // to the real database.
        GravarIni(dir.filePath("Medirix.ini"), "CurrentVersion", "ServerName",
                  QString(c.nome) == "base inexistente" ? QStringLiteral("base_ausente") : base);
        // A failure that waited for a box would never end: the program must end by itself within the run's ceiling.
        QProcess p;
        rodarPrograma(dir, {"MEDIRIX_MENSAGENS_AUTOMATICAS", "MEDIRIX_ENCERRAR_APOS_MS"}, p,
                      {{"PGUSER", c.usuario}, {"PGPASSWORD", "NuncaMostrada7"}});
        const QString erros = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), c.codigo) << erros.toStdString();
        for (const QString& t : c.trechos)
            EXPECT_TRUE(erros.contains(t)) << t.toStdString() << " in " << erros.toStdString();
        // The password given through PGPASSWORD must not show up in the error output, whichever
        // way the start ends.
        EXPECT_FALSE(erros.contains("NuncaMostrada7"));
        // Qt's offscreen platform prints a warning with this word; it must not be mixed into the
        // errors an administrator reads.
        EXPECT_FALSE(erros.contains("propagateSizeHints"));
    }
    // The database goes first, because PostgreSQL refuses to drop a role while a database still
    // holds objects or rights that depend on it.
    pg->executar("DROP DATABASE IF EXISTS " + base);
    pg->executar("DROP ROLE IF EXISTS medirix_sem_direito");
}

// Two workstations starting at the same moment on an empty server database: one creates the tables while the other
// waits for it, and both open.
TEST(Programa, DuasEstacoesAoMesmoTempoNumaBaseVazia)
{
    QString motivo;
    ServidorPostgres* pg = ServidorPostgres::instancia(&motivo);
    if (!pg)
        SEM_BASE_DISPONIVEL(motivo);
    // The outcome depends on timing, so the race is repeated three times, each time on a new empty
    // database.
    for (int rodada = 0; rodada < 3; ++rodada) {
        SCOPED_TRACE(rodada);
        const QString base = pg->novaBase();
        ASSERT_FALSE(base.isEmpty());
        QTemporaryDir dirs[2];
        QProcess processos[2];
        for (int i = 0; i < 2; ++i) {
            const QString ini = dirs[i].filePath("Medirix.ini");
            GravarIni(ini, "CurrentVersion", "AliasType", "INTRBASE");
            GravarIni(ini, "CurrentVersion", "IPServer", QStringLiteral("%1:%2").arg(pg->host()).arg(pg->porta()));
            GravarIni(ini, "CurrentVersion", "ServerName", base);
            ASSERT_TRUE(QFile::copy(QStringLiteral(MEDIRIX_PROGRAMA), dirs[i].filePath("Medirix")));
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("QT_QPA_PLATFORM", "offscreen");
            env.insert("MEDIRIX_MENSAGENS_AUTOMATICAS", "300");
            env.insert("MEDIRIX_ENCERRAR_APOS_MS", "300");
            env.insert("PGUSER", "postgres");
            processos[i].setProcessEnvironment(env);
        }
        // Both folders are fully prepared before either process starts, which keeps the two starts
        // close together. rodarPrograma cannot be used here, since it waits for its process to
        // finish.
        for (int i = 0; i < 2; ++i)
            processos[i].start(dirs[i].filePath("Medirix"), {});
        for (int i = 0; i < 2; ++i) {
            // Both processes are already running, so waiting for them in turn does not serialise
            // them. The limit is 120 seconds because one station may have to wait for the other.
            ASSERT_TRUE(processos[i].waitForFinished(120000));
            EXPECT_EQ(processos[i].exitCode(), 0) << i << ": " << processos[i].readAllStandardError().toStdString();
        }
        // PostgreSQL does not drop a database with open sessions, so this waits until both
        // programs have ended.
        pg->executar("DROP DATABASE IF EXISTS " + base);
    }
}

// A server that accepts the connection and never answers ends the start with the cause instead of hanging.
TEST(Programa, ServidorMudoEncerraComACausa)
{
    // Declared before the process so that it keeps listening for the whole run and is destroyed
    // after it.
    OuvinteMudo mudo;
    ASSERT_TRUE(mudo.ouvindo());
    QTemporaryDir dir;
    GravarIni(dir.filePath("Medirix.ini"), "CurrentVersion", "AliasType", "INTRBASE");
    GravarIni(dir.filePath("Medirix.ini"), "CurrentVersion", "IPServer", mudo.endereco());
    GravarIni(dir.filePath("Medirix.ini"), "CurrentVersion", "ServerName", "medirix");
    QProcess p;
    rodarPrograma(dir, {"MEDIRIX_MENSAGENS_AUTOMATICAS", "MEDIRIX_ENCERRAR_APOS_MS"}, p, {{"PGUSER", "postgres"}});
    const QString erros = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 1) << erros.toStdString();
    EXPECT_TRUE(erros.contains("Não foi possível estabelecer conexão")) << erros.toStdString();
    EXPECT_TRUE(erros.contains("timeout")) << erros.toStdString();
}

// A settings file cut by a NUL byte: the start names the line, keeps the file as it was and loses no key.
TEST(Programa, ConfiguracaoDanificadaAvisadaNaAbertura)
{
    QTemporaryDir dir;
    const QByteArray original = QByteArray("[Preferences]\nStatusBar=0\n") + QByteArray(1, '\0')
        + "\n[CurrentParameters]\nPREC=3,72\n[Emails]\nCarregar=1\n[Sites]\nHome=http://meu.site/\n";
    {
        // The block closes the file, so its content is on disk before the program starts.
        QFile f(dir.filePath("Medirix.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(original);
    }
    QProcess p;
    rodarPrograma(dir, {"MEDIRIX_MENSAGENS_AUTOMATICAS", "MEDIRIX_ENCERRAR_APOS_MS"}, p);
    const QString erros = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 0) << erros.toStdString();
    EXPECT_TRUE(erros.contains("não pôde ser lido por inteiro: linha 3 (byte nulo)")) << erros.toStdString();
    // Exactly one copy must exist, and it must match the original byte for byte, NUL included.
    // Medirix.ini itself may change, since the start stores the version in it.
    const QStringList copias = QDir(dir.path()).entryList({"Medirix-danificado-*.ini"}, QDir::Files);
    ASSERT_EQ(copias.size(), 1);
    QFile copia(dir.filePath(copias.first()));
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    EXPECT_EQ(copia.readAll(), original);
    const QString ini = dir.filePath("Medirix.ini");
    // StatusBar stands before the damaged line and the next three keys after it, so together they
    // show that reading goes on past the NUL. PREC must come back as one text with its comma.
    EXPECT_EQ(LerIni(ini, "Preferences", "StatusBar"), "0");
    EXPECT_EQ(LerIni(ini, "CurrentParameters", "PREC"), "3,72");
    EXPECT_EQ(LerIni(ini, "Emails", "Carregar"), "1");
    EXPECT_EQ(LerIni(ini, "Sites", "Home"), "http://meu.site/");
    EXPECT_EQ(LerIni(ini, "CurrentVersion", "ProductVersion"), QString(MEDIRIX_VERSAO));
}

} // namespace
