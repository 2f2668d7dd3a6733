// medirix-cli check on good and broken program folders of both stores.

#include "BaseDeTeste.h"
#include "EstruturaBase.h"
#include "ModuloDados.h"
#include "OuvinteMudo.h"
#include "ServidorPostgres.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Keeps the two output streams apart, because the tests look for the report in one and the
// failure's cause in the other. terminou false means the process did not end by itself.
struct Resultado {
    bool terminou = false;
    int codigo = -1;
    QString saida, erros;
};

// Runs the real program as a separate process, so exit status and streams are what a shell would
// see. The database user travels in PGUSER, which libpq reads, since the ini files written here
// name none.
Resultado verificar(const QString& pasta, const QString& usuario = QStringLiteral("postgres"))
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGUSER"), usuario);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(MEDIRIX_CLI), {QStringLiteral("--home"), pasta, QStringLiteral("check")});
    const bool terminou = p.waitForFinished(60000);
    if (!terminou) {
        // A process still running after 60 seconds is killed and then waited for, so that its
        // output can be read and QProcess is not destroyed while its child runs.
        p.kill();
        p.waitForFinished();
    }
    return {terminou, p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

class VerificacaoCli : public TesteBase {};

TEST_P(VerificacaoCli, BaseProntaDaStatusZeroEDescreveABase)
{
    const bool pg = GetParam() == TipoBase::PostgreSQL;
    // Removes one table the station can create itself. The first pass must therefore report it
    // absent and still give status 0.
    dm().ExecutarComando(QStringLiteral("DROP TABLE FASE"));
    struct Caso {
        const char* nome;
        QStringList trechos;
    } casos[] = {
        {"falta uma tabela que a estação cria",
         {pg ? "cliente-servidor (PostgreSQL)" : "embutida (SQLite)", "Versão do servidor: ",
          pg ? "Codificação: UTF8" : "Codificação: UTF-8", "Tabelas ausentes (1): Fase.db", "Tabelas presentes (27)"}},
        {"completa", {"Tabelas ausentes (0)", "Tabelas presentes (28)", "a estação pode iniciar"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const Resultado r = verificar(base_.pasta());
        EXPECT_EQ(r.codigo, 0) << r.erros.toStdString();
        for (const QString& t : c.trechos)
            EXPECT_TRUE(r.saida.contains(t)) << t.toStdString() << " in " << r.saida.toStdString();
        // Puts FASE back between the passes: the first sees 27 tables present and 1 absent, the
        // second all 28.
        CriarTabelasInstalacao(dm());
    }
}

INSTANCIAR_NAS_DUAS_BASES(VerificacaoCli);

TEST(VerificacaoCliQuebrada, FalhaDaStatusUmComACausa)
{
    QString motivo;
    ServidorPostgres* pg = ServidorPostgres::instancia(&motivo);
    if (!pg)
        SEM_BASE_DISPONIVEL(motivo);
    const QString base = pg->novaBase();
    ASSERT_FALSE(base.isEmpty());
    // Roles belong to the whole server, not to one database, so one left by an interrupted run
    // would make the CREATE ROLE below fail.
    pg->executar(QStringLiteral("DROP ROLE IF EXISTS medirix_cli_sem_direito"));
    ASSERT_TRUE(pg->executar(QStringLiteral("CREATE ROLE medirix_cli_sem_direito LOGIN")));
    const QString servidor = QStringLiteral("%1:%2").arg(pg->host()).arg(pg->porta());
    // Each case spoils one thing and keeps the rest valid: the database name, the server address
    // or the user. The cause found can then only come from that one.
    struct Caso {
        const char* nome;
        QString servidor, base, usuario, trecho;
    } casos[] = {
        {"base inexistente", servidor, QStringLiteral("sem_base"), QStringLiteral("postgres"),
         QStringLiteral("database \"sem_base\" does not exist")},
        {"servidor parado", QStringLiteral("127.0.0.1:1"), base, QStringLiteral("postgres"), QStringLiteral("127.0.0.1")},
        {"sem direito de criar as tabelas", servidor, base, QStringLiteral("medirix_cli_sem_direito"),
         QStringLiteral("não pode criá-las")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("Medirix.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[CurrentVersion]\nAliasType=INTRBASE\nIPServer=%1\nServerName=%2\n").arg(c.servidor, c.base).toUtf8());
        // Closing writes the buffered text to disk before the other process reads the file.
        f.close();
        const Resultado r = verificar(dir.path(), c.usuario);
        EXPECT_EQ(r.codigo, 1) << r.saida.toStdString();
        EXPECT_TRUE(r.erros.contains(c.trecho)) << r.erros.toStdString();
    }
    pg->executar(QStringLiteral("DROP DATABASE IF EXISTS ") + base);
    pg->executar(QStringLiteral("DROP ROLE IF EXISTS medirix_cli_sem_direito"));
}

// A role that may connect but lacks rights on the tables: check names what is missing and refuses the start.
TEST(VerificacaoCliQuebrada, UsuarioSemDireitosNasTabelasDaStatusUm)
{
    BaseDeTeste base;
    QString motivo;
    if (!base.abrir(TipoBase::PostgreSQL, motivo))
        SEM_BASE_DISPONIVEL(motivo);
    ServidorPostgres* pg = ServidorPostgres::instancia();
    const QString papel = QStringLiteral("medirix_cli_sem_tabelas");
    // PostgreSQL will not drop a role that still holds rights, and DROP OWNED removes those held
    // in the database it runs in, so it comes first and is given the database name.
    pg->executar(QStringLiteral("DROP OWNED BY %1").arg(papel), base.dm().dbApf().databaseName());
    pg->executar(QStringLiteral("DROP ROLE IF EXISTS ") + papel);
    ASSERT_TRUE(pg->executar(QStringLiteral("CREATE ROLE %1 LOGIN").arg(papel)));
    // Everything but DELETE on the projects and nothing on the other tables.
    ASSERT_TRUE(pg->executar(QStringLiteral("GRANT SELECT, INSERT, UPDATE ON projeto TO ") + papel,
                             base.dm().dbApf().databaseName()));

    const Resultado r = verificar(base.pasta(), papel);
    EXPECT_EQ(r.codigo, 1) << r.saida.toStdString();
    // The report lists only what is missing: DELETE alone for PROJETO, all four rights for tables
    // with no grant, and then the GRANT command that would supply them.
    for (const char* t : {"PROJETO (DELETE)", "APLICATI (SELECT, INSERT, UPDATE, DELETE)",
                          "LOGON (SELECT, INSERT, UPDATE, DELETE)", "GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES"})
        EXPECT_TRUE(r.erros.contains(t)) << t << " in " << r.erros.toStdString();
    EXPECT_FALSE(r.saida.contains("a estação pode iniciar")) << r.saida.toStdString();

    ASSERT_TRUE(pg->executar(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO ")
                                 + papel,
                             base.dm().dbApf().databaseName()));
    // Same folder and role, now with all rights: status 0 shows that the earlier refusal came from
    // the rights alone.
    const Resultado completo = verificar(base.pasta(), papel);
    EXPECT_EQ(completo.codigo, 0) << completo.erros.toStdString();
    EXPECT_TRUE(completo.saida.contains("a estação pode iniciar")) << completo.saida.toStdString();
    pg->executar(QStringLiteral("DROP OWNED BY %1").arg(papel), base.dm().dbApf().databaseName());
}

// A server that accepts the connection and never answers: check gives up on its own with the cause.
TEST(VerificacaoCliQuebrada, ServidorMudoTerminaComACausa)
{
    OuvinteMudo mudo;
    ASSERT_TRUE(mudo.ouvindo());
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("Medirix.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The connection itself succeeds, so no refusal ever arrives; only a time limit inside the
    // program can end the wait.
    f.write(QStringLiteral("[CurrentVersion]\nAliasType=INTRBASE\nIPServer=%1\nServerName=medirix\n").arg(mudo.endereco()).toUtf8());
    f.close();
    const Resultado r = verificar(dir.path());
    // Checked first, because the exit code of a process killed after 60 seconds would say nothing
    // about how check ended.
    ASSERT_TRUE(r.terminou) << "check still waiting on a silent server";
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(r.erros.contains("Não foi possível estabelecer conexão")) << r.erros.toStdString();
    EXPECT_TRUE(r.erros.contains("timeout")) << r.erros.toStdString();
}

} // namespace
