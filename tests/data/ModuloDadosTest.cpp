/*
 * Runs the data module against its SQLite and PostgreSQL stores and checks schema, query text,
 * error translation, transactions, session loss and connection setup. The TEST_P cases share the
 * fixture's dm() and run once per store; the plain TEST cases build their own BaseDeTeste when
 * they need a special Medirix.ini or server database. Failed statements surface as ErroBanco and
 * failed connections as ErroConexao, and the cases compare the texts a person would read.
 * PGPASSWORD and PGUSER belong to the whole process, so they are set before the connection is
 * opened.
 */
#include "BaseDeTeste.h"
#include "Catalogo.h"
#include "Global.h"
#include "ModuloDados.h"
#include "ServidorPostgres.h"
#include "Utilitarios.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <optional>

namespace {

// Adds nothing to TesteBase; it gives the suite its name, which INSTANCIAR_NAS_DUAS_BASES must
// repeat for the TEST_P cases to run.
class ModuloDados : public TesteBase {};

TEST_P(ModuloDados, TodasAsTabelasExistemComAsColunasEmOrdem)
{
    for (const Tabela& t : Catalogo()) {
        EXPECT_TRUE(dm().TabelaExiste(t.nome)) << t.nome.toStdString();
        // PostgreSQL folds unquoted names to lower case while the catalogue may write them
        // otherwise, so the lookup has to ignore case.
        EXPECT_TRUE(dm().TabelaExiste(t.nome.toLower())) << t.nome.toStdString();
        // The lists are compared whole: a missing, extra or moved column fails alike. Order
        // matters because InserirLinha receives values without column names.
        EXPECT_EQ(dm().ColunasTabela(t.nome), t.nomesColunas()) << t.nome.toStdString();
    }
    EXPECT_FALSE(dm().TabelaExiste("NAO_EXISTE"));
}

TEST_P(ModuloDados, InsercaoPosicionalENomesSemCaixa)
{
    // Values go in by position: the tenth, 0.65, lands in FATOR_AJUSTE and the eleventh, 0, in
    // PONTOS_AEC. The table name is in lower case here and in mixed case in the queries below, to
    // show that case does not matter.
    dm().InserirLinha("pontos_d", {"APP", "P1", 0, 0, 0, 0, 0, 0, 0, 0.65, 0});
    QString fator;
    EXPECT_TRUE(dm().ConsultarValor("SELECT FATOR_AJUSTE FROM Pontos_D WHERE CO_APLICATIVO = ?", fator, {"APP"}));
    EXPECT_EQ(fator, "0,65");
    // Starts from a text the query cannot give, so a call that left the variable untouched would
    // not pass for "0".
    QString aec = "x";
    dm().ConsultarValor("select pontos_aec from PONTOS_D where co_projeto = ?", aec, {"P1"});
    EXPECT_EQ(aec, "0");
}

TEST_P(ModuloDados, ProximoCodigoEConsultarValor)
{
    const QString maximo = "SELECT MAX(ID_FTD) FROM FUN_TD_D WHERE CO_APLICATIVO = ?";
    // MAX over no rows is null, which ProximoCodigo has to take as zero: the first code is 1.
    EXPECT_EQ(dm().ProximoCodigo(maximo, {"A"}), 1);
    dm().InserirLinha("FUN_TD_D", {7, "A", "P", "ALI", "Cliente", 1, 10, "Baixa", 7.0});
    // The same code 7 is accepted under another application, so numbering is separate per
    // application: A goes on at 7 + 1 = 8, and C, with no rows, starts at 1.
    dm().InserirLinha("FUN_TD_D", {7, "B", "P", "ALI", "Cliente", 1, 10, "Baixa", 7.0});
    EXPECT_EQ(dm().ProximoCodigo(maximo, {"A"}), 8);
    EXPECT_EQ(dm().ProximoCodigo(maximo, {"C"}), 1);

    QString valor = "inalterado";
    // With no row found the call returns false and keeps the caller's text, so a default set
    // beforehand survives. A row holding a null is different: it returns true and empties the
    // text, as the TELEFONES case in the next test shows.
    EXPECT_FALSE(dm().ConsultarValor("SELECT DESCRICAO FROM FUN_TD_D WHERE CO_APLICATIVO = ?", valor, {"Z"}));
    EXPECT_EQ(valor, "inalterado");
    EXPECT_TRUE(dm().ConsultarValor("SELECT DESCRICAO FROM FUN_TD_D WHERE CO_APLICATIVO = ?", valor, {"A"}));
    EXPECT_EQ(valor, "Cliente");
}

TEST_P(ModuloDados, ConsultarValorDaOTextoRegional)
{
    // The program reads these texts back with its own number and date readers.
    dm().InserirLinha("APLICATI", {"A", "Nome", "Ana", QVariant(), QVariant(), QDate(2006, 3, 5)});
    dm().InserirLinha("PONTOS_D", {"A", "P1", 3, 0, 0, 0, 0, 0, 0, 1234.5, 7.0});
    // Numbers use a decimal comma with no thousands separator (1234.5 gives "1234,5"), whole
    // values drop the fraction (7.0 gives "7"), dates read day/month/year, and a null becomes an
    // empty text while the call still returns true.
    const struct {
        const char* sql;
        const char* texto;
    } casos[] = {
        {"SELECT FATOR_AJUSTE FROM PONTOS_D", "1234,5"},
        {"SELECT PONTOS_AEC FROM PONTOS_D", "7"},
        {"SELECT PONTOS_ALI FROM PONTOS_D", "3"},
        {"SELECT DT_REGISTRO FROM APLICATI", "05/03/2006"},
        {"SELECT TELEFONES FROM APLICATI", ""},
        {"SELECT COUNT(*) FROM APLICATI", "1"},
        {"SELECT NO_APLICATIVO FROM APLICATI", "Nome"},
    };
    for (const auto& c : casos) {
        QString v = "x";
        EXPECT_TRUE(dm().ConsultarValor(c.sql, v)) << c.sql;
        EXPECT_EQ(v, c.texto) << c.sql;
    }
    QString fator;
    dm().ConsultarValor("SELECT FATOR_AJUSTE FROM PONTOS_D", fator);
    // Closes the circle: the text written with a comma must return to exactly 1234.5 through
    // LerNumero, or values would change between reading and saving.
    EXPECT_DOUBLE_EQ(LerNumero(fator), 1234.5) << "read back by the program's reader";
}

TEST_P(ModuloDados, ParametrosNuncaAlteramOComando)
{
    dm().InserirLinha("APLICATI", {"A1", "Nome", QVariant(), QVariant(), QVariant(), QDate(2026, 1, 2)});
    // Pasted into the SQL, this text would make the condition true for every row and the count
    // would be 1. Bound as a parameter it is just a code that no application has, so the count is
    // 0.
    const QString malicioso = "x' OR '1'='1";
    auto q = dm().AbrirConsulta("SELECT COUNT(*) FROM APLICATI WHERE CO_APLICATIVO = ?", {malicioso});
    ASSERT_TRUE(q->next());
    EXPECT_EQ(q->value(0).toInt(), 0);
    // The same rule for a write: the quote and the semicolon must be stored as plain characters
    // and come back unchanged.
    dm().ExecutarComando("UPDATE APLICATI SET NO_APLICATIVO = ? WHERE CO_APLICATIVO = ?", {"O'Brien; DROP TABLE X", "A1"});
    QString nome;
    dm().ConsultarValor("SELECT NO_APLICATIVO FROM APLICATI WHERE CO_APLICATIVO = ?", nome, {"A1"});
    EXPECT_EQ(nome, "O'Brien; DROP TABLE X");
}

TEST_P(ModuloDados, ComparacaoExataETextoAcentuado)
{
    dm().InserirLinha("PROJETO", {"A", "P", "Título ção", "DESENVOLVIMENTO", QDate(2026, 3, 5), QVariant(), "A"});
    QString n = "0";
    // Equality has to respect case in both stores: the row holds "DESENVOLVIMENTO", so the
    // lower-case value matches nothing.
    dm().ConsultarValor("SELECT COUNT(*) FROM PROJETO WHERE CATEGORIA = ?", n, {"desenvolvimento"});
    EXPECT_EQ(n, "0");
    dm().ConsultarValor("SELECT TITULO FROM PROJETO WHERE CATEGORIA = ?", n, {"DESENVOLVIMENTO"});
    EXPECT_EQ(n, "Título ção");
    auto q = dm().AbrirConsulta("SELECT DT_CRIACAO, DT_FINALIZACAO FROM PROJETO");
    ASSERT_TRUE(q->next());
    // SQLite has no date type of its own, so the raw column value can differ between stores;
    // LerDataColuna brings both to a QDate.
    EXPECT_EQ(LerDataColuna(q->value(0)), QDate(2026, 3, 5));
    // DT_FINALIZACAO was inserted as null and must read as an invalid date, not as some default
    // day.
    EXPECT_FALSE(LerDataColuna(q->value(1)).isValid());
}

TEST_P(ModuloDados, MaiusculasDeLetrasAcentuadas)
{
    dm().InserirLinha("APLICATI", {"A1", "Gestão de Ações", QVariant(), QVariant(), QVariant(), QVariant()});
    QString n;
    // SQLite's built-in upper() changes ASCII letters only and would leave "ã", "ç" and "õ" as
    // they are, so this pattern finds the row only if the module's connection handles accented
    // letters too. Searches that ignore case depend on it.
    dm().ConsultarValor("SELECT COUNT(*) FROM APLICATI WHERE upper(NO_APLICATIVO) LIKE ?", n, {"%AÇÕES%"});
    EXPECT_EQ(n, "1");
    dm().ConsultarValor("SELECT upper(NO_APLICATIVO) FROM APLICATI", n);
    EXPECT_EQ(n, "GESTÃO DE AÇÕES");
    dm().ConsultarValor("SELECT lower(NO_APLICATIVO) FROM APLICATI", n);
    EXPECT_EQ(n, "gestão de ações");
    // Resets the text so that an empty result proves the null was read, not that the variable was
    // still empty.
    n = "x";
    dm().ConsultarValor("SELECT upper(NO_USUARIO) FROM APLICATI", n);
    EXPECT_TRUE(n.isEmpty()) << "null stays null";
}

TEST_P(ModuloDados, ErrosTraduzidos)
{
    dm().InserirLinha("APLICATI", {"A1", "Nome", QVariant(), QVariant(), QVariant(), QVariant()});
    try {
        // Only the name differs; the repeated code collides with the key. The engines word this
        // differently, so callers rely on the translated code and message.
        dm().InserirLinha("APLICATI", {"A1", "Outro", QVariant(), QVariant(), QVariant(), QVariant()});
        // FAIL records the failure and returns from the test without throwing, so the catch below
        // sees only what the module threw.
        FAIL() << "duplicate key accepted";
    } catch (const ErroBanco& e) {
        EXPECT_EQ(e.codigo(), ErroChaveDuplicada);
        EXPECT_EQ(e.mensagem(), "Registro duplicado!");
    }
    try {
        // One character over the width of 50. SQLite does not enforce declared text widths, so the
        // limit cannot be left to the engine. The message names the field by its label, not by its
        // column name.
        dm().InserirLinha("APLICATI", {"A2", QString(51, 'x'), QVariant(), QVariant(), QVariant(), QVariant()});
        FAIL() << "a 51-character name was accepted";
    } catch (const ErroBanco& e) {
        EXPECT_EQ(e.codigo(), ErroLarguraCampo);
        EXPECT_EQ(e.mensagem(), "O campo \"Nome Aplicação\" aceita no máximo 50 caracteres.");
    }
    // Exactly the width, with accents, fits: widths count characters.
    EXPECT_NO_THROW(dm().InserirLinha("APLICATI", {"A3", QString(50, QChar(0xE7)), QVariant(), QVariant(), QVariant(), QVariant()}));
    // Each character is "ç", two bytes in UTF-8, so the 50 characters take 100 bytes. Counting
    // bytes would refuse the row, and cutting at 50 bytes would show in this comparison.
    QString lido;
    ASSERT_TRUE(dm().ConsultarValor("SELECT NO_APLICATIVO FROM APLICATI WHERE CO_APLICATIVO = ?", lido, {"A3"}));
    EXPECT_EQ(lido, QString(50, QChar(0xE7))) << "stored whole, accents and all";
    try {
        dm().ExecutarComando("SELECT * FROM TABELA_INEXISTENTE");
        FAIL();
    } catch (const ErroBanco& e) {
        // An error with no category of its own falls into ErroOutro. Only the start of the message
        // is fixed, because the rest is the engine's text and differs between stores.
        EXPECT_EQ(e.codigo(), ErroOutro);
        EXPECT_TRUE(e.mensagem().startsWith("Ocorreu o erro ")) << e.mensagem().toStdString();
    }
}

// A failure the program has no message of its own for says in Portuguese what to do, then keeps the engine's text.
TEST(ErrosBanco, OutrasFalhasComecamPeloQueFazer)
{
    // Each case gives the native code and engine text, then the start and the advice expected on
    // the first line. Five-character codes are PostgreSQL's and plain numbers are SQLite's. 1032
    // is an extended form of 8 (4 * 256 + 8), so it needs its own match before the general one, or
    // both would get the same advice. An empty code drops the number from the opening.
    struct Caso {
        const char* nativo;
        const char* texto;
        const char* inicio;
        const char* orientacao;
    } casos[] = {
        {"42501", "permission denied for table logon", "Ocorreu o erro 42501.", "Peça ao administrador"},
        {"57P01", "terminating connection due to administrator command", "Ocorreu o erro 57P01.",
         "A conexão com o servidor de banco de dados foi perdida."},
        {"", "server closed the connection unexpectedly", "Erro de banco de dados.", "foi perdida"},
        {"42P01", "relation \"fase\" does not exist", "Ocorreu o erro 42P01.", "Reinicie o programa"},
        {"8", "attempt to write a readonly database", "Ocorreu o erro 8.", "somente para leitura"},
        {"1032", "attempt to write a readonly database", "Ocorreu o erro 1032.", "foi substituída enquanto esta estação estava aberta"},
        {"XX000", "internal error", "Ocorreu o erro XX000.", "Tente novamente"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nativo);
        // The text is passed as both driver and database text, yet the message must end with it
        // and mensagemComCausa must add nothing, since the cause is already there.
        const ErroBanco e = TraduzirErro(QSqlError(c.texto, c.texto, QSqlError::StatementError, c.nativo));
        // Message lines are parted by "\r\n"; the advice must fit in the first, where the person
        // looks, with the engine's words after it.
        const QString primeiraLinha = e.mensagem().section("\r\n", 0, 0);
        EXPECT_TRUE(primeiraLinha.startsWith(c.inicio)) << e.mensagem().toStdString();
        EXPECT_TRUE(primeiraLinha.contains(c.orientacao)) << e.mensagem().toStdString();
        EXPECT_FALSE(primeiraLinha.contains(c.texto)) << "the engine's text comes after";
        EXPECT_TRUE(e.mensagem().endsWith(c.texto)) << e.mensagem().toStdString();
        EXPECT_EQ(e.mensagemComCausa(), e.mensagem()) << "the cause is not repeated";
    }
}

// Another workstation holds the row in an open transaction: the change gives up with a message that says what
// to do instead of freezing the window.
TEST_P(ModuloDados, RegistroPresoPorOutraEstacaoDesisteComMensagem)
{
    // Written outside any transaction, so the second connection can already see the row it is
    // about to lock.
    dm().InserirLinha("FASE", {1, "Planejamento"});
    {
        // The inner block makes this handle go away before removeDatabase, which Qt requires: a
        // connection still referenced there is reported as in use.
        QSqlDatabase outra = base_.segundaConexao("outra_estacao");
        ASSERT_TRUE(outra.isOpen()) << outra.lastError().text().toStdString();
        ASSERT_TRUE(outra.transaction());
        QSqlQuery q(outra);
        // The open transaction keeps its lock until the rollback: PostgreSQL locks the row, SQLite
        // the whole database for writing. The module's update must meet that lock and give up
        // after a bounded wait.
        ASSERT_TRUE(q.exec("UPDATE FASE SET DESCRICAO = 'Outra' WHERE NU_FASE = 1")) << q.lastError().text().toStdString();
        try {
            dm().ExecutarComando("UPDATE FASE SET DESCRICAO = ? WHERE NU_FASE = ?", {"Minha", 1});
            FAIL() << "the change went through a row another session holds";
        } catch (const ErroBanco& e) {
            EXPECT_EQ(e.codigo(), ErroRegistroEmUso) << e.detalhe().toStdString();
            EXPECT_EQ(e.mensagem(), "O registro está em uso por outra estação. Tente novamente.");
        }
        outra.rollback();
        q.finish();
        outra.close();
    }
    QSqlDatabase::removeDatabase("outra_estacao");
    // With the lock released the same command succeeds, which shows that the refused attempt left
    // the module's connection usable.
    EXPECT_NO_THROW(dm().ExecutarComando("UPDATE FASE SET DESCRICAO = ? WHERE NU_FASE = ?", {"Minha", 1}));
}

// The server ends the workstation's session (a restart does the same). With nothing of ours pending in it the next
// statement, or the next transaction, simply runs on a new session; a transaction that had already written is
// lost, and the person is told so in Portuguese only. The session after it works again.
TEST(ConexaoPerdida, ReabertaSemPendenciasOuAvisada)
{
    BaseDeTeste base;
    QString motivo;
    if (!base.abrir(TipoBase::PostgreSQL, motivo))
        SEM_BASE_DISPONIVEL(motivo);
    ServidorPostgres* pg = ServidorPostgres::instancia();
    const QString nomeBase = base.dm().dbApf().databaseName();
    // Ends the sessions on this test's database only. The pid condition spares the session that
    // runs the command, which would otherwise cut itself off.
    const auto derrubar = [&] {
        ASSERT_TRUE(pg->executar(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                                "WHERE datname = '%1' AND pid <> pg_backend_pid()")
                                     .arg(nomeBase)));
    };
    // Nothing pending: a single statement, and a transaction whose first statement meets the closed session.
    derrubar();
    EXPECT_NO_THROW(base.dm().InserirLinha("FASE", {1, "Planejamento"}));
    derrubar();
    {
        // The session is already closed when the transaction starts. Nothing had been written in
        // it, so reopening the connection and running the insert there loses nothing.
        Transacao t(base.dm());
        EXPECT_NO_THROW(base.dm().InserirLinha("FASE", {2, "Análise"}));
        t.confirmar();
    }
    // A transaction that had written before the session ended.
    try {
        Transacao t(base.dm());
        // This row exists only in the session about to end. Reconnecting silently would save row 4
        // without row 3, half of the operation, so the next insert has to throw instead.
        base.dm().InserirLinha("FASE", {3, "Projeto"});
        derrubar();
        base.dm().InserirLinha("FASE", {4, "Testes"});
        t.confirmar();
        FAIL() << "a transaction lost with its session was confirmed";
    } catch (const ErroBanco& e) {
        // The whole text is compared, so engine wording added to it would fail the test.
        EXPECT_EQ(e.mensagem(), "A conexão com o servidor de banco de dados foi perdida e foi restabelecida; a última "
                                "operação não foi gravada. Tente novamente.");
    }
    // The connection is open again by the time the error reaches the caller, so a retry needs no
    // restart.
    EXPECT_TRUE(base.dm().conectado());
    {
        Transacao t(base.dm());
        EXPECT_NO_THROW(base.dm().InserirLinha("FASE", {5, "Implantação"}));
        t.confirmar();
    }
    QString n;
    base.dm().ConsultarValor("SELECT COUNT(*) FROM FASE", n);
    // Rows 1, 2 and 5 remain. Rows 3 and 4 belonged to the lost transaction, and the next query
    // confirms that neither was stored.
    EXPECT_EQ(n, "3");
    base.dm().ConsultarValor("SELECT COUNT(*) FROM FASE WHERE NU_FASE IN (3, 4)", n);
    EXPECT_EQ(n, "0");
}

TEST_P(ModuloDados, TransacaoDesfeitaSemConfirmar)
{
    {
        Transacao t(dm());
        dm().InserirLinha("FASE", {1, "Planejamento"});
        {
            // A Transacao opened inside another works as a savepoint. Leaving the block without
            // confirmar undoes row 2 alone, and the outer confirmar still stores row 1.
            Transacao interna(dm());
            dm().InserirLinha("FASE", {2, "Análise"});
        } // savepoint rolled back
        t.confirmar();
    }
    {
        // Nothing confirms this one, so its destructor rolls row 3 back.
        Transacao t(dm());
        dm().InserirLinha("FASE", {3, "Projeto"});
    }
    QString n;
    dm().ConsultarValor("SELECT COUNT(*) FROM FASE", n);
    // Of the three rows inserted, only row 1 had every enclosing transaction confirmed.
    EXPECT_EQ(n, "1");
}

// Lives outside the test because Qt's message handler is a plain function pointer: the lambda
// installed below cannot capture a local list.
QStringList avisosCapturados;

TEST_P(ModuloDados, ComandoQueFalhaNaTransacaoNaoDeixaAvisos)
{
    dm().InserirLinha("FASE", {1, "Planejamento"});
    // The test runs once per store in the same process, so the list may still hold messages from
    // the earlier run.
    avisosCapturados.clear();
    const QtMessageHandler anterior = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        avisosCapturados << m;
    });
    {
        Transacao t(dm());
        // On PostgreSQL a failed statement makes the server refuse everything else until the
        // transaction is rolled back. The destructor has to do that quietly, with no Qt warning
        // about it.
        EXPECT_THROW(dm().InserirLinha("FASE", {1, "Repetida"}), ErroBanco);
    }
    QString n;
    dm().ConsultarValor("SELECT COUNT(*) FROM FASE WHERE NU_FASE = ?", n, {1});
    // Restored before the checks, and after the query, so messages from the rollback and from the
    // first statement after it are captured as well.
    qInstallMessageHandler(anterior);
    EXPECT_EQ(n, "1");
    EXPECT_TRUE(avisosCapturados.isEmpty()) << avisosCapturados.join("|").toStdString();
}

INSTANCIAR_NAS_DUAS_BASES(ModuloDados);

TEST(Conexao, DriverEmMaiusculas)
{
    TfPadraoDataModule m;
    // Needs no open connection: DefinirDriver only puts the name in upper case, so later
    // comparisons can use one spelling.
    m.DefinirDriver("paradox");
    EXPECT_EQ(m.driver(), "PARADOX");
}

TEST(Conexao, SemArquivoDeConfiguracaoUsaPadroesEArquivoNaPastaDaBase)
{
    BaseDeTeste base;
    QString motivo;
    ASSERT_TRUE(base.abrir(TipoBase::SQLite, motivo, false)) << motivo.toStdString();
    EXPECT_EQ(base.dm().alias(), "px_Medirix");
    EXPECT_EQ(base.dm().driver(), "PARADOX");
    // Both folders derive from the program folder and end in a slash, so a file name can be
    // appended directly, as in PastaRede plus "Medirix.db".
    EXPECT_EQ(uGlobal.PastaRede, base.pasta() + "Database/");
    EXPECT_EQ(uGlobal.PastaPrivada, base.pasta() + "Temp/");
    EXPECT_TRUE(QFile::exists(base.pasta() + "Database/Medirix.db"));
}

TEST(Conexao, DriverEmMinusculasEhParadox)
{
    BaseDeTeste base;
    base.acrescentarIni("[CurrentVersion]\nAliasType=paradox\n");
    QString motivo;
    ASSERT_TRUE(base.abrir(TipoBase::SQLite, motivo, false));
    EXPECT_EQ(base.dm().driver(), "PARADOX");
    // The value is matched without regard to case, and PARADOX selects the SQLite store.
    EXPECT_EQ(base.dm().tipoBase(), TipoBase::SQLite);
}

TEST(Conexao, FalhaDeConexaoTemMensagemDeEncerramentoECausa)
{
    const QString conexao = "Não foi possível estabelecer conexão com a base de dados.\r\nA aplicação será finalizada!";
    const QString alias = "Erro na conexão com o banco de dados.\r\nA aplicação será finalizada!";
    // Each case breaks the start in its own way: a missing folder, an unsupported alias type, a
    // refused port and an unresolvable host (".invalid" is reserved and never resolves). The alias
    // type has its own message and no driver text, hence the null.
    struct Caso {
        const char* ini;
        QString mensagem;
        const char* causa; ///< part of the driver's text after the message; null when there is none
    } casos[] = {
        {"[CurrentVersion]\nServerName=/pasta/que/nao/existe\n", conexao, "/pasta/que/nao/existe"},
        {"[CurrentVersion]\nAliasType=DBASE\n", alias, nullptr},
        {"[CurrentVersion]\nAliasType=INTRBASE\nIPServer=127.0.0.1:1\nServerName=nada\n", conexao, "127.0.0.1"},
        {"[CurrentVersion]\nAliasType=INTRBASE\nIPServer=host-que-nao-existe.invalid\nServerName=nada\n", conexao,
         "host-que-nao-existe.invalid"},
    };
    qputenv("PGPASSWORD", "SenhaSecreta99");
    for (const auto& c : casos) {
        BaseDeTeste base;
        base.acrescentarIni(c.ini);
        QString motivo;
        try {
            // The added ini lines decide the store here: with AliasType=INTRBASE the attempt goes
            // to PostgreSQL, although the argument says SQLite.
            base.abrir(TipoBase::SQLite, motivo, false);
            // Unlike FAIL, this does not return, so the remaining cases still run and PGPASSWORD
            // is still removed at the end.
            ADD_FAILURE() << c.ini;
        } catch (const ErroConexao& e) {
            const QString texto = QString::fromUtf8(e.what());
            EXPECT_TRUE(texto.startsWith(c.mensagem)) << texto.toStdString();
            if (c.causa) {
                EXPECT_TRUE(texto.contains(QStringLiteral("Causa: "))) << texto.toStdString();
                EXPECT_TRUE(e.causa().contains(QLatin1String(c.causa))) << e.causa().toStdString();
            } else {
                // Without a cause the text is exactly the message, with no empty "Causa: " left at
                // the end.
                EXPECT_EQ(texto, c.mensagem);
            }
            EXPECT_FALSE(texto.contains("SenhaSecreta99"));
        }
    }
    // libpq reads this variable by itself, so leaving it set would carry over to connections made
    // by later tests.
    qunsetenv("PGPASSWORD");
}

TEST(Conexao, CausaNuncaMostraASenha)
{
    qputenv("PGPASSWORD", "Xy9-secreta");
    // Two rules meet here. A value after "password=" is masked to its end, with spaces round the
    // sign or inside quotes ('a b' becomes one ***), and the password held in PGPASSWORD is masked
    // wherever it stands alone. The bare word "password" without an equals sign stays.
    const struct {
        const char* texto;
        const char* esperado;
    } casos[] = {
        {"FATAL:  password authentication failed for user \"SYSDBA\"", "FATAL:  password authentication failed for user \"SYSDBA\""},
        {"invalid connection option host=x password=abc123 port=5", "invalid connection option host=x password=*** port=5"},
        {"conninfo password = 'a b' dbname=m", "conninfo password = *** dbname=m"},
        {"eco Xy9-secreta no texto", "eco *** no texto"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CausaSemSenha(QString::fromUtf8(c.texto)), QString::fromUtf8(c.esperado));
    qunsetenv("PGPASSWORD");
}

// A password of one letter or of twelve: the driver's words stay whole, and the password shows nowhere, neither
// itself nor as masked letters.
TEST(Conexao, CausaComSenhaCurtaOuLongaMostraAsPalavrasDoDriver)
{
    // A password is masked only where it stands as a separate word. With "e", the text "(e) e 'e'"
    // becomes "(***) *** '***'" while the letters in "connection" stay; masking each one would
    // spoil the message and give the letter away.
    const struct {
        const char* senha;
        const char* texto;
        const char* esperado;
    } casos[] = {
        {"e", "connection to server at \"127.0.0.1\", port 5 failed: timeout expired",
         "connection to server at \"127.0.0.1\", port 5 failed: timeout expired"},
        {"e", "eco e no texto, (e) e 'e'", "eco *** no texto, (***) *** '***'"},
        {"Segredo12ab!", "connection to server failed: server closed the connection unexpectedly",
         "connection to server failed: server closed the connection unexpectedly"},
        {"Segredo12ab!", "eco \"Segredo12ab!\" e Segredo12ab!.", "eco \"***\" e ***."},
        {"Segredo12ab!", "host=x password=Segredo12ab! port=5", "host=x password=*** port=5"},
    };
    for (const auto& c : casos) {
        qputenv("PGPASSWORD", c.senha);
        EXPECT_EQ(CausaSemSenha(QString::fromUtf8(c.texto)), QString::fromUtf8(c.esperado)) << c.senha << " " << c.texto;
    }
    // The real driver's text of a refused connection, given each password.
    for (const char* senha : {"e", "Segredo12ab!"}) {
        qputenv("PGPASSWORD", senha);
        BaseDeTeste base;
        // Port 1 on the local machine is expected to have no listener, so the connection is
        // refused at once and gives real driver text without an outside server.
        base.acrescentarIni("[CurrentVersion]\nAliasType=INTRBASE\nIPServer=127.0.0.1:1\nServerName=nada\n");
        QString motivo;
        try {
            base.abrir(TipoBase::SQLite, motivo, false);
            ADD_FAILURE() << "connected to port 1";
        } catch (const ErroConexao& e) {
            const QString causa = e.causa();
            EXPECT_TRUE(causa.contains(QLatin1String("connection to server at \"127.0.0.1\", port 1 failed")))
                << causa.toStdString();
            EXPECT_TRUE(causa.contains(QLatin1String("Connection refused"))) << causa.toStdString();
            // The password does not stand as a word in this text, so any mask would mean that
            // ordinary words had been hit.
            EXPECT_FALSE(causa.contains(QLatin1String("***"))) << causa.toStdString();
            // A one-letter password occurs inside normal words, so its absence can only be checked
            // for the longer one.
            if (qstrlen(senha) > 1) {
                EXPECT_FALSE(QString::fromUtf8(e.what()).contains(QLatin1String(senha)));
            }
        }
    }
    qunsetenv("PGPASSWORD");
}

// The encryption of the server session comes from Medirix.ini: the private test server has no certificate, so a
// session that requires a verified one is refused with libpq's reason, and one that disables it connects.
TEST(Conexao, ModoTlsDoArquivoDeConfiguracaoChegaAoDriver)
{
    // A true conecta expects the connection to open; otherwise causa is a part of the refusal.
    // "SSL" matches libpq's reason, while the unknown mode gets a Portuguese explanation instead.
    const struct {
        const char* linhas;
        bool conecta;
        const char* causa;
    } casos[] = {
        {"SSLMode=disable\n", true, ""},
        {"SSLMode=verify-full\n", false, "SSL"},
        {"SSLMode=verify-full\nSSLRootCert=/etc/medirix/ca.crt\n", false, "SSL"},
        {"SSLMode=seguro\n", false, "não é um modo válido"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linhas);
        BaseDeTeste base;
        base.acrescentarIni(c.linhas);
        QString motivo;
        try {
            if (!base.abrir(TipoBase::PostgreSQL, motivo, false))
                SEM_BASE_DISPONIVEL(motivo);
            EXPECT_TRUE(c.conecta);
        } catch (const ErroConexao& e) {
            EXPECT_FALSE(c.conecta) << e.what();
            EXPECT_TRUE(e.causa().contains(QString::fromUtf8(c.causa))) << e.causa().toStdString();
        }
    }
}

// Databases of the private server made for one case, dropped afterwards.
class BasePostgresAvulsa {
public:
    // The options become the tail of CREATE DATABASE. Without a server the object stays empty and
    // criada() is false.
    explicit BasePostgresAvulsa(const QString& opcoes)
    {
        pg_ = ServidorPostgres::instancia();
        if (pg_) {
            nome_ = QStringLiteral("medirix_avulsa_%1").arg(++contador_);
            // The counter restarts with each process, so a database of the same name may remain
            // from an interrupted run.
            pg_->executar(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(nome_));
            criada_ = pg_->executar(QStringLiteral("CREATE DATABASE %1 %2").arg(nome_, opcoes));
        }
    }
    ~BasePostgresAvulsa()
    {
        // PostgreSQL refuses to drop a database that has open sessions, so the connection to it
        // must be closed before this object is destroyed.
        if (criada_)
            pg_->executar(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(nome_));
    }
    bool criada() const { return criada_; }
    // Uses the server pointer directly, so call it only after criada() has returned true.
    QByteArray ini() const
    {
        return QStringLiteral("[CurrentVersion]\nAliasType=INTRBASE\nIPServer=%1:%2\nServerName=%3\n")
            .arg(pg_->host())
            .arg(pg_->porta())
            .arg(nome_)
            .toUtf8();
    }

private:
    ServidorPostgres* pg_ = nullptr;
    QString nome_;
    bool criada_ = false;
    static inline int contador_ = 0;
};

TEST(Conexao, CodificacaoELocalidadeDaBaseServidora)
{
    QString motivo;
    if (!ServidorPostgres::instancia(&motivo))
        SEM_BASE_DISPONIVEL(motivo);
    qputenv("PGUSER", "postgres");
    // UTF-8 with a UTF-8 locale passes without remark. LC_CTYPE "C" is accepted with a warning, as
    // PostgreSQL then changes the case of ASCII letters only, and other encodings are refused.
    // template0 is needed because the server will not copy template1 with a different encoding or
    // locale.
    struct Caso {
        const char* opcoes;
        bool aceita;
        const char* trecho; ///< in the refusal or in the warning; null when there is neither
    } casos[] = {
        {"TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C.UTF-8' LC_CTYPE 'C.UTF-8'", true, nullptr},
        {"TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'", true, "LC_CTYPE=C"},
        {"TEMPLATE template0 ENCODING 'SQL_ASCII' LC_COLLATE 'C' LC_CTYPE 'C'", false, "SQL_ASCII"},
        {"TEMPLATE template0 ENCODING 'LATIN1' LC_COLLATE 'C' LC_CTYPE 'C'", false, "LATIN1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.opcoes);
        // Declared before base on purpose: locals are destroyed in reverse order, so base goes
        // first and the database can then be dropped.
        BasePostgresAvulsa avulsa(QString::fromLatin1(c.opcoes));
        ASSERT_TRUE(avulsa.criada());
        BaseDeTeste base;
        base.acrescentarIni(avulsa.ini());
        try {
            base.abrir(TipoBase::SQLite, motivo, false);
            EXPECT_TRUE(c.aceita);
            if (c.trecho)
                EXPECT_TRUE(base.dm().avisoConexao().contains(QLatin1String(c.trecho))) << base.dm().avisoConexao().toStdString();
            else
                EXPECT_TRUE(base.dm().avisoConexao().isEmpty()) << base.dm().avisoConexao().toStdString();
        } catch (const ErroConexao& e) {
            EXPECT_FALSE(c.aceita) << e.what();
            EXPECT_TRUE(e.causa().contains(QLatin1String(c.trecho))) << e.what();
            // The refusal names both the encoding found and the one needed, so the reader knows
            // how the database must be created.
            EXPECT_TRUE(e.causa().contains(QLatin1String("UTF-8"))) << "says what to do: " << e.what();
        }
    }
}

TEST(Conexao, BaseServidoraAusenteDizACausa)
{
    QString motivo;
    ServidorPostgres* pg = ServidorPostgres::instancia(&motivo);
    if (!pg)
        SEM_BASE_DISPONIVEL(motivo);
    qputenv("PGUSER", "postgres");
    BaseDeTeste base;
    base.acrescentarIni(QStringLiteral("[CurrentVersion]\nAliasType=INTRBASE\nIPServer=%1:%2\nServerName=base_que_nao_existe\n")
                            .arg(pg->host())
                            .arg(pg->porta())
                            .toUtf8());
    try {
        base.abrir(TipoBase::SQLite, motivo, false);
        FAIL() << "conectou a uma base inexistente";
    } catch (const ErroConexao& e) {
        // The server does answer here, so the cause must carry its own words with the database
        // name, not a general network failure.
        EXPECT_TRUE(e.causa().contains(QLatin1String("database \"base_que_nao_existe\" does not exist"))) << e.what();
    }
}

} // namespace
