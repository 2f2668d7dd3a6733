/*
 * Tests the start-up sequence at three levels: single steps on a temporary folder, the database
 * preparation run once per store through TesteBase, and a copy of the program started as a child
 * process. The in-process tests share uGlobal, where the first steps leave the paths and versions
 * that later steps and the checks read, so the Abertura tests reset it first. The database tests
 * alter the connected store, call PrepararBaseNaAbertura and then compare both the rows and
 * uGlobal. The process tests judge by exit code, error output and the folder left behind.
 */
#include "BaseDeTeste.h"
#include "Catalogo.h"
#include "Global.h"
#include "Ini.h"
#include "Inicio.h"
#include "JanelaAbertura.h"
#include "ModuloDados.h"
#include "Senha.h"
#include "TabelasAcesso.h"
#include "TfMain.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

// Makes an empty file in a folder that must already exist. A failed ASSERT_TRUE leaves only this
// helper, so the calling test still goes on.
void criar(const QString& caminho)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

TEST(Abertura, ApagaMarcadoresDaInstalacao)
{
    QTemporaryDir dir;
    // Database gets a marker too, as the counter-example: its dummy.txt has to survive, which a
    // clean-up of the whole tree would not allow.
    for (const char* pasta : {"Backup", "Help", "Perfis", "Temp", "Work", "Database"}) {
        QDir(dir.path()).mkpath(pasta);
        criar(dir.path() + "/" + pasta + "/dummy.txt");
    }
    uGlobal = EstadoGlobal{};
    PrepararAbertura(dir.path());
    for (const char* pasta : {"Backup", "Help", "Perfis", "Temp", "Work"})
        EXPECT_FALSE(QFile::exists(dir.path() + "/" + pasta + "/dummy.txt")) << pasta;
    EXPECT_TRUE(QFile::exists(dir.path() + "/Database/dummy.txt"));
    EXPECT_TRUE(TextoVersao().startsWith("Versão " + uGlobal.VersaoArquivo + " - Referência "));
}

TEST(Abertura, NovaVersaoApagaPerfisUmaVez)
{
    QTemporaryDir dir;
    uGlobal = EstadoGlobal{};
    // Must come before the files are made, because it fills PastaPerfis and ArquivoIni.
    // PastaPerfis is joined to the file names without a separator, so it has to end with one.
    PrepararAbertura(dir.path());
    criar(uGlobal.PastaPerfis + "fMainGrid.txt");
    criar(uGlobal.PastaPerfis + "combo.txt");
    // An old stored version is what makes the next call see a change. Of the two files only
    // fMainGrid.txt is then deleted; combo.txt stays.
    GravarIni(uGlobal.ArquivoIni, "CurrentVersion", "ProductVersion", "0.9");
    EXPECT_TRUE(VerificarMudancaVersao());
    EXPECT_FALSE(QFile::exists(uGlobal.PastaPerfis + "fMainGrid.txt"));
    EXPECT_TRUE(QFile::exists(uGlobal.PastaPerfis + "combo.txt"));
    // The call itself stores the running versions, and that is why the second call below returns
    // false.
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, "CurrentVersion", "ProductVersion"), uGlobal.VersaoProduto);
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, "CurrentVersion", "AppVersion"), uGlobal.VersaoArquivo);

    // Put back so that the second call has something to delete; its survival ties the deletion to
    // the version change and not to each start.
    criar(uGlobal.PastaPerfis + "fMainGrid.txt");
    EXPECT_FALSE(VerificarMudancaVersao());
    EXPECT_TRUE(QFile::exists(uGlobal.PastaPerfis + "fMainGrid.txt"));
}

TEST(Abertura, PastaDaBaseAusenteEncerraComMensagem)
{
    QTemporaryDir dir;
    uGlobal = EstadoGlobal{};
    for (const char* valor : {"", "/pasta/que/nao/existe"}) {
        // Written before both steps, so this round's ServerName is in place whichever of them
        // reads it.
        GravarIni(dir.path() + "/Medirix.ini", "CurrentVersion", "ServerName", valor);
        PrepararAbertura(dir.path());
        try {
            VerificarPastaBase();
            // Reached only when no exception came; it ends the test and shows the value that was
            // accepted.
            FAIL() << valor;
        } catch (const ErroPastaBase& e) {
            // A non-empty value is expected with a slash added, as in "Pasta
            // /pasta/que/nao/existe/ não encontrada!". The empty value gets no slash, which leaves
            // two blanks in a row after "Pasta".
            const QString esperado = QString("Pasta %1 não encontrada!\nA aplicação será encerrada!")
                                         .arg(QString(valor).isEmpty() ? QString() : QString(valor) + "/");
            EXPECT_EQ(QString::fromUtf8(e.what()), esperado);
        }
    }
}

class PreparacaoDaBase : public TesteBase {};

TEST_P(PreparacaoDaBase, CriaTabelasEReescreveOSupervisor)
{
    // With two tables gone, the loop over Catalogo below shows that the preparation creates them
    // again.
    dm().ExecutarComando("DROP TABLE USUARIO");
    dm().ExecutarComando("DROP TABLE FASE");
    const ResultadoPreparacao r = PrepararBaseNaAbertura(dm());
    // Creating missing tables does not count as restructuring, so the flag stays false here.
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
    // The ten-character initial password is compared with the 64 characters in SENHA through
    // SenhaConfere, which also needs the row's CHAVE. One extra typed character must be enough to
    // fail.
    const QString senha = SenhaInicialSupervisor();
    EXPECT_EQ(senha.size(), 10);
    EXPECT_NE(q->value(1).toString(), senha) << "never stored as typed";
    EXPECT_TRUE(SenhaConfere(senha, q->value(1).toString(), q->value(2).toString()));
    EXPECT_FALSE(SenhaConfere(senha + "x", q->value(1).toString(), q->value(2).toString()));
    EXPECT_EQ(uGlobal.UsuarioAtual, "0");
    EXPECT_EQ(uGlobal.EstadoSeguranca, "Liberar opções");

    // A second start rewrites the one supervisor row.
    dm().ExecutarComando("UPDATE USUARIO SET NO_USUARIO = ? WHERE CO_USUARIO = ?", {"Alterado", 0});
    PrepararBaseNaAbertura(dm());
    QString nome, total;
    dm().ConsultarValor("SELECT NO_USUARIO FROM USUARIO WHERE CO_USUARIO = ?", nome, {0});
    // USUARIO was dropped at the top, so the supervisor is its only row; a count of 2 would mean
    // that the second start inserted without replacing.
    dm().ConsultarValor("SELECT COUNT(*) FROM USUARIO", total);
    EXPECT_EQ(nome, "Supervisor");
    EXPECT_EQ(total, "1");
}

TEST_P(PreparacaoDaBase, MarcadorDeSegurancaMudaOEstado)
{
    // One LOGON row with this name is enough for NivelSegurancaAtivo to answer true.
    dm().InserirLinha("LOGON", {"logon_name", "-", "-", "-"});
    EXPECT_TRUE(NivelSegurancaAtivo(dm()));
    // Cleared so that no earlier value can decide the check. With the marker present the state
    // must stay empty, where the other tests end with "Liberar opções".
    uGlobal.EstadoSeguranca.clear();
    PrepararBaseNaAbertura(dm());
    EXPECT_TRUE(uGlobal.EstadoSeguranca.isEmpty());
}

TEST_P(PreparacaoDaBase, AvisoLogoAposAReestruturacao)
{
    // The replacement table has four columns and no SLOC, an outdated layout that makes the
    // preparation restructure and report it.
    dm().ExecutarComando("DROP TABLE AMBIENTE");
    dm().ExecutarComando("CREATE TABLE AMBIENTE (CO_AMBIENTE INTEGER, DESCRICAO VARCHAR(30), ESFORCO DOUBLE PRECISION, "
                         "PRODUTIVIDADE DOUBLE PRECISION)");
    dm().InserirLinha("FUN_TD_D", {1, "A", "P", "ALI", "a", 1, 1, "Simples", 7.0});
    QString complexidadeNoAviso;
    // The callback runs while the preparation is still under way and reads the table at that
    // moment. If it never ran, the string would stay empty and the comparison below would fail.
    const ResultadoPreparacao r = PrepararBaseNaAbertura(dm(), [&] {
        dm().ConsultarValor("SELECT COMPLEXIDADE FROM FUN_TD_D", complexidadeNoAviso);
    });
    EXPECT_TRUE(r.reestruturada);
    EXPECT_EQ(complexidadeNoAviso, "Simples") << "the notice comes before the complexity words are renamed";
    QString depois;
    // The same row read after the call: "Simples" has become "Baixa", so the renaming falls
    // between the notice and the return.
    dm().ConsultarValor("SELECT COMPLEXIDADE FROM FUN_TD_D", depois);
    EXPECT_EQ(depois, "Baixa");
}

TEST_P(PreparacaoDaBase, ErroNoCaminhoNaoImpedeOsPassosFinais)
{
    // A four-column Ambiente that already has SLOC: appending SLOC fails.
    dm().ExecutarComando("DROP TABLE AMBIENTE");
    dm().ExecutarComando("CREATE TABLE AMBIENTE (CO_AMBIENTE INTEGER, DESCRICAO VARCHAR(30), ESFORCO DOUBLE PRECISION, "
                         "SLOC INTEGER)");
    uGlobal.EstadoSeguranca.clear();
    const ResultadoPreparacao r = PrepararBaseNaAbertura(dm());
    // The failure comes back as text in the result and not as an exception, so the checks below
    // can show that the user and security state were still set.
    EXPECT_FALSE(r.erro.isEmpty());
    EXPECT_EQ(uGlobal.UsuarioAtual, "0");
    EXPECT_TRUE(uGlobal.NomeUsuarioAtual.isEmpty());
    EXPECT_TRUE(uGlobal.NivelAcessoAtual.isEmpty());
    EXPECT_EQ(uGlobal.EstadoSeguranca, "Liberar opções");
}

INSTANCIAR_NAS_DUAS_BASES(PreparacaoDaBase);

TEST(TituloDaJanela, ContextoEPaineis)
{
    BaseDeTeste base;
    QString motivo;
    // Opened before the settings are written, because it resets uGlobal and sets the path in
    // ArquivoIni. This is a plain TEST, so it runs on SQLite alone.
    ASSERT_TRUE(base.abrir(TipoBase::SQLite, motivo));
    base.dm().InserirLinha("PROJETO", {"APP", "P1", "T", "MELHORIA", QDate::currentDate(), QVariant(), "A"});
    GravarIni(uGlobal.ArquivoIni, "CurrentProject", "Aplicativo", "APP");
    GravarIni(uGlobal.ArquivoIni, "CurrentProject", "Projeto", "P1");
    GravarIni(uGlobal.ArquivoIni, "CurrentProject", "Categoria", "MELHORIA");
    // Built after the three settings, since the title is checked straight after construction: APP,
    // P1 and MELHORIA become "[APP/P1/MELHORIA]".
    TfMain w;
    EXPECT_EQ(w.windowTitle(), "Medirix - [APP/P1/MELHORIA]");
    EXPECT_EQ(w.findChild<QLabel*>("pnlVersao")->text(), " Versão " + uGlobal.VersaoArquivo);
    // Nobody has logged on in this test, so only blanks follow the label.
    EXPECT_EQ(w.findChild<QLabel*>("pnlUsuario")->text(), " Usuário:  ");
    JanelaAbertura sobre(true);
    EXPECT_EQ(sobre.windowTitle(), "Sobre o Medirix");
    EXPECT_EQ(sobre.findChild<QLabel*>("lblVersao")->text(), TextoVersao());
}

// Runs a copy of the workstation from a throw-away program folder, as an installation would.
void rodarPrograma(const QTemporaryDir& dir, const char* variavel, QProcess& p)
{
    const QString programa = dir.filePath("Medirix");
    // QFile::copy does not overwrite, so the folder must not hold a Medirix yet; each test brings
    // a new one.
    ASSERT_TRUE(QFile::copy(QStringLiteral(MEDIRIX_PROGRAMA), programa));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // The caller chooses which variable the child sees; the value is 300 in both cases.
    env.insert(variavel, "300");
    p.setProcessEnvironment(env);
    p.start(programa, {});
    // Gives the child one minute. The process belongs to the caller, which reads its exit code and
    // error output afterwards.
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
}

TEST(Programa, PrimeiraExecucaoCriaPastasConfiguracaoEBase)
{
    QTemporaryDir dir;
    QProcess p;
    rodarPrograma(dir, "MEDIRIX_ENCERRAR_APOS_MS", p);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

    for (const char* pasta : {"Database", "Backup", "Help", "Perfis", "Reports", "Temp", "Work"})
        EXPECT_TRUE(QDir(dir.filePath(pasta)).exists()) << pasta;
    EXPECT_EQ(LerIni(dir.filePath("Medirix.ini"), "CurrentVersion", "ProductVersion"), QString(MEDIRIX_VERSAO));
    {
        // The inner block destroys the handle before removeDatabase, which Qt requires: a
        // connection still referenced there is reported as in use.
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
    // Written before the program starts, so its very first run meets a configured folder that does
    // not exist.
    GravarIni(dir.filePath("Medirix.ini"), "CurrentVersion", "ServerName", dir.filePath("naoexiste"));
    QProcess p;
    rodarPrograma(dir, "MEDIRIX_MENSAGENS_AUTOMATICAS", p);
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains("não encontrada!"));
    // A configured folder that is missing must be reported and not created, unlike the default
    // folders of a first run.
    EXPECT_FALSE(QDir(dir.filePath("naoexiste")).exists());
}

} // namespace
