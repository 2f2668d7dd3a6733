// medirix-cli verify on both stores: one line per table, status 1 while a table is missing.

#include "BaseDeTeste.h"
#include "Catalogo.h"
#include "ModuloDados.h"
#include "VerificacaoBase.h"

#include <QProcess>

namespace {

// What one run of the program left behind: its exit code, standard output split into lines, and
// standard error as a single text for failure messages.
struct Resultado {
    int codigo = -1;
    QStringList linhas;
    QString erros;
};

Resultado verificar(const QString& pasta)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // PostgreSQL's client library takes the user name from PGUSER when none is given; the rest of
    // the environment is inherited.
    env.insert(QStringLiteral("PGUSER"), QStringLiteral("postgres"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(MEDIRIX_CLI), {QStringLiteral("--home"), pasta, QStringLiteral("verify")});
    p.waitForFinished(60000);
    // Splitting at line feeds lets tests match a whole line with contains. Output ending in a line
    // feed leaves an empty last element.
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')),
            QString::fromUtf8(p.readAllStandardError())};
}

int linhasCom(const QStringList& linhas, const QString& trecho)
{
    int n = 0;
    for (const QString& l : linhas)
        n += l.contains(trecho) ? 1 : 0;
    return n;
}

class VerificarCli : public TesteBase {};

TEST_P(VerificarCli, StatusUmEnquantoFaltaTabelaEZeroDepoisDeRecriar)
{
    dm().ExecutarComando(QStringLiteral("DROP TABLE CUSTO"));
    // The separate process reaches the same base through its folder, so it sees the table dropped
    // over this test's connection.
    Resultado r = verificar(base_.pasta());
    EXPECT_EQ(r.codigo, 1) << r.erros.toStdString();
    EXPECT_EQ(linhasCom(r.linhas, QStringLiteral("Erro:")), 1);
    EXPECT_TRUE(r.linhas.contains(QStringLiteral("   - Erro: Tabela Custo.db não encontrada!")));
    // The text also occurs inside "não encontrada!", so the 27 tables found and the missing one
    // add up to 28.
    EXPECT_EQ(linhasCom(r.linhas, QStringLiteral(" encontrada!")), 28);

    // Recreation runs in the test's own process; the next run of the program must notice it and
    // return 0.
    RecriarBase(dm(), ScriptCriacao(dm().tipoBase()));
    r = verificar(base_.pasta());
    EXPECT_EQ(r.codigo, 0) << r.erros.toStdString();
    EXPECT_EQ(linhasCom(r.linhas, QStringLiteral("Erro:")), 0);
    EXPECT_TRUE(r.linhas.contains(QStringLiteral("   - OK: Tabela Custo.db encontrada!")));
}

// Repeated keys without their index: verify reports them with status 1, and backup-db warns before it archives.
TEST_P(VerificarCli, ChavesRepetidasDaoStatusUmEBackupDbAvisa)
{
    // The index must be dropped before the repeated key can be inserted.
    dm().ExecutarComando(QStringLiteral("DROP INDEX ") + TabelaCatalogo(QStringLiteral("FASE"))->nomeIndiceChave());
    dm().InserirLinha(QStringLiteral("FASE"), {1, QStringLiteral("Análise")});
    dm().InserirLinha(QStringLiteral("FASE"), {1, QStringLiteral("Outra")});
    const Resultado r = verificar(base_.pasta());
    EXPECT_EQ(r.codigo, 1) << r.erros.toStdString();
    EXPECT_EQ(linhasCom(r.linhas, QStringLiteral("   - Erro: Tabela Fase.db: 1 chave(s) repetida(s) em NU_FASE")), 1)
        << r.linhas.join('\n').toStdString();
    EXPECT_FALSE(r.linhas.contains(TextoProblemasEncontrados(0)));

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGUSER"), QStringLiteral("postgres"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(MEDIRIX_CLI), {QStringLiteral("--home"), base_.pasta(), QStringLiteral("backup-db")});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString erros = QString::fromUtf8(p.readAllStandardError());
    // Problems in the base do not stop the backup: the exit code stays 0 and the warning, with the
    // problem found, goes to standard error.
    EXPECT_EQ(p.exitCode(), 0) << erros.toStdString();
    EXPECT_TRUE(erros.startsWith(QStringLiteral("Aviso: a base de dados tem problemas"))) << erros.toStdString();
    EXPECT_TRUE(erros.contains(QStringLiteral("chave(s) repetida(s)"))) << erros.toStdString();
}

TEST(VerificarCliUso, ArgumentoASobrarEUsoErrado)
{
    QProcess p;
    p.start(QStringLiteral(MEDIRIX_CLI), {QStringLiteral("verify"), QStringLiteral("demais")});
    p.waitForFinished(60000);
    // Wrong usage has its own exit code, 2, distinct from the 1 that reports problems in the base.
    EXPECT_EQ(p.exitCode(), 2);
}

INSTANCIAR_NAS_DUAS_BASES(VerificarCli);

} // namespace
