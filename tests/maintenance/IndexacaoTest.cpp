/*
 * Checks the functions that list, index and restore tables, without any window, by the exact log
 * lines they return. Each case runs on both stores and first breaks the fresh base on purpose: a
 * dropped key, a stray table, repeated rows or a lock held by a second connection. Indexing
 * succeeds on a table whose key is in place, while restoring succeeds only when the key is missing
 * and can be built again. Failures come back as text lines and not as exceptions.
 */
#include "BaseDeTeste.h"
#include "Indexacao.h"
#include "ModuloDados.h"
#include "Reparo.h"

#include <QSqlQuery>

namespace {

class Indexacao : public TesteBase {};

TEST_P(Indexacao, ListaAsTabelasPeloNomeDoArquivo)
{
    dm().ExecutarComando("CREATE TABLE AVULSA (A INTEGER)");
    const QStringList t = TabelasIndexaveis(dm());
    // The 28 tables of the base plus AVULSA make 29. AVULSA has no file name of its own and is
    // listed by its table name. Plain byte order would put it before Ambiente.db, so the next line
    // also rules out that order.
    ASSERT_EQ(t.size(), 29);
    EXPECT_EQ(t.first(), "Ambiente.db");
    EXPECT_TRUE(t.contains("Fun_td_d.db"));
    EXPECT_TRUE(t.contains("AVULSA"));
}

TEST_P(Indexacao, RestaurarRecriaAChaveQueFaltaEFalhaQuandoTudoExiste)
{
    dm().ExecutarComando("DROP INDEX PK_PROJETO");
    dm().ExecutarComando("CREATE TABLE AVULSA (A INTEGER)");
    // AVULSA is passed but gets no line in the log, while Fase.db fails because its key was never
    // dropped.
    EXPECT_EQ(RestaurarTabelas(dm(), {"Projeto.db", "AVULSA", "Fase.db"}),
              (QStringList{QStringLiteral("Restauração iniciada..."), "", "Tabela Projeto.db restaurada com sucesso...",
                           QStringLiteral("Não foi possível restaurar a tabela Fase.db..."), "",
                           QStringLiteral("Restauração concluída...")}));
    // The key is back.
    dm().InserirLinha("PROJETO", {"A", "P", "T", "DESENVOLVIMENTO", QVariant(), QVariant(), "A"});
    // The two rows differ only in the third value, so the refusal comes from a key that leaves
    // that column out.
    EXPECT_THROW(dm().InserirLinha("PROJETO", {"A", "P", "T2", "DESENVOLVIMENTO", QVariant(), QVariant(), "A"}), ErroBanco);
    EXPECT_EQ(RestaurarTabela(dm(), "Projeto.db"), QStringLiteral("Não foi possível restaurar a tabela Projeto.db..."));
}

TEST_P(Indexacao, RestaurarComRepetidasNaChaveFalha)
{
    dm().ExecutarComando("DROP INDEX PK_FASE");
    dm().InserirLinha("FASE", {1, "A"});
    dm().InserirLinha("FASE", {1, "B"});
    // The key was dropped so that both rows with 1 could go in; the same pair now keeps it from
    // being created again.
    EXPECT_EQ(RestaurarTabela(dm(), "Fase.db"), QStringLiteral("Não foi possível restaurar a tabela Fase.db..."));
    EXPECT_EQ(VerificarTabela(dm(), "FASE").status, 1);
}

TEST_P(Indexacao, IndexarRegeneraCadaTabelaEmOrdem)
{
    EXPECT_EQ(IndexarTabelas(dm(), {}), (QStringList{QStringLiteral("Indexação iniciada..."), "", "",
                                                    QStringLiteral("Indexação concluída...")}));
    const QStringList log = IndexarTabelas(dm(), {"Fase.db", "Aplicati.db", "Nada.db"});
    // Entries 0 and 1 are the opening line and a blank, so the table lines start at 2. They follow
    // the order of the argument, Fase before Aplicati.
    EXPECT_EQ(log.mid(2, 3), (QStringList{"Tabela Fase.db indexada com sucesso...", "Tabela Aplicati.db indexada com sucesso...",
                                          QStringLiteral("Não foi possível indexar a tabela Nada.db...")}));
}

TEST_P(Indexacao, TabelaEmUsoNaoPodeSerIndexada)
{
    QSqlDatabase outra = base_.segundaConexao("outra-estacao-indice");
    ASSERT_TRUE(outra.transaction());
    QSqlQuery q(outra);
    // The open read inside the transaction is what keeps FASE in use. It must last until the
    // indexing attempts below are done.
    ASSERT_TRUE(q.exec("SELECT * FROM FASE"));
    EXPECT_EQ(IndexarTabela(dm(), "Fase.db"), QStringLiteral("Não foi possível indexar a tabela Fase.db..."));
    if (GetParam() == TipoBase::PostgreSQL) { // the server locks table by table; the embedded store the whole file
        EXPECT_EQ(IndexarTabela(dm(), "Custo.db"), "Tabela Custo.db indexada com sucesso...");
    }
    q.finish();
    outra.rollback();
    outra.close();
    // Qt expects no live handle to a connection when it is removed by name, so the variable is
    // emptied first.
    outra = QSqlDatabase();
    QSqlDatabase::removeDatabase("outra-estacao-indice");
    EXPECT_EQ(IndexarTabela(dm(), "Fase.db"), "Tabela Fase.db indexada com sucesso...");
}

INSTANCIAR_NAS_DUAS_BASES(Indexacao);

} // namespace
