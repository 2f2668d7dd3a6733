/*
 * Checks the table catalogue and the SQL text generated from it, without opening a database. One
 * test walks the whole list for broken keys, text widths and index names, and the next two pin
 * column order and lookup by name. The last one compares the commands built for SQLite and
 * PostgreSQL as strings, so a change in their wording fails here even when the SQL stays valid.
 */
#include "Catalogo.h"
#include "Dialeto.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

TEST(Catalogo, TrintaTabelasComChaveValida)
{
    const auto& tabelas = Catalogo();
    ASSERT_EQ(tabelas.size(), 30);
    // Both sets live outside the loop, so a name repeated in two different tables is caught, not
    // just a repeat within one.
    QSet<QString> nomes, indices;
    for (const Tabela& t : tabelas) {
        EXPECT_FALSE(nomes.contains(t.nome)) << t.nome.toStdString();
        nomes << t.nome;
        EXPECT_TRUE(t.arquivo.endsWith(".db")) << t.nome.toStdString();
        // With an empty key the loop below would run zero times and pass, so emptiness is checked
        // first.
        ASSERT_FALSE(t.chave.isEmpty()) << t.nome.toStdString();
        for (const QString& c : t.chave)
            EXPECT_NE(t.coluna(c), nullptr) << t.nome.toStdString() << "." << c.toStdString();
        for (const Coluna& c : t.colunas) {
            // The width ends up in a length check such as length(NO_APLICATIVO) <= 50, where zero
            // would refuse any non-empty text.
            if (c.tipo == TipoColuna::Texto) {
                EXPECT_GT(c.largura, 0) << t.nome.toStdString() << "." << c.nome.toStdString();
            }
        }
        for (const IndiceSecundario& i : t.indices) {
            const QString nome = t.nomeIndiceSecundario(i);
            EXPECT_FALSE(indices.contains(nome)) << "index names are unique per database: " << nome.toStdString();
            indices << nome;
        }
    }
}

TEST(Catalogo, OrdemDasColunasPosicionais)
{
    // Order matters as much as presence: rows are inserted by position, without column names, so
    // two swapped columns would silently exchange their values.
    struct Caso {
        const char* tabela;
        QStringList colunas;
    } casos[] = {
        {"PONTOS_D", {"CO_APLICATIVO", "CO_PROJETO", "PONTOS_ALI", "PONTOS_AIE", "PONTOS_EE", "PONTOS_SE", "PONTOS_CE",
                      "PONTOS_II", "PONTOS_EEC", "FATOR_AJUSTE", "PONTOS_AEC"}},
        {"PONTOS_M", {"CO_APLICATIVO", "CO_PROJETO", "PONTOS_ALT_M", "PONTOS_EXC_M", "PONTOS_INC_M", "PONTOS_CON_M",
                      "FATOR_AJUSTE_M", "FATOR_AJUSTE_D"}},
        {"FUN_TD_M", {"ID_FTD", "CO_APLICATIVO", "CO_PROJETO", "CO_PROJETO_D", "FUNCAO", "DESCRICAO", "REG_LOGICOS",
                      "ITENS_DADOS", "COMPLEXIDADE", "PONTOS_FUNCAO", "MELHORIA"}},
        {"EQUIPE", {"CO_APLICATIVO", "CO_PROJETO", "CO_RECURSO", "QT_RECURSO"}},
        {"LOGON", {"COMPUTER_NAME", "USER_NAME", "CONNECTION", "NO_USUARIO"}},
        {"USUARIO", {"CO_USUARIO", "NO_USUARIO", "SENHA", "CHAVE", "ACESSO", "STATUS", "CONEXAO"}},
    };
    for (const auto& c : casos) {
        const Tabela* t = TabelaCatalogo(c.tabela);
        ASSERT_NE(t, nullptr) << c.tabela;
        EXPECT_EQ(t->nomesColunas(), c.colunas) << c.tabela;
    }
    EXPECT_EQ(TabelaCatalogo("ITEM_INF")->colunas.size(), 20);
    EXPECT_EQ(TabelaCatalogo("ITEM_INF")->coluna("INTERFACE_USUARIO_MP")->largura, 17);
    EXPECT_EQ(TabelaCatalogo("PARMS_N")->coluna("DESCRICAO")->largura, 80);
}

TEST(Catalogo, NomesSemDiferencaDeCaixa)
{
    EXPECT_EQ(TabelaCatalogo("fun_td_d"), TabelaCatalogo("FUN_TD_D"));
    // A file name with its .db suffix finds the same entry as the bare table name, again in any
    // case.
    EXPECT_EQ(TabelaCatalogo("Fun_td_d.db"), TabelaCatalogo("FUN_TD_D"));
    EXPECT_EQ(TabelaCatalogo("Equipe2.db")->nome, "EQUIPE2");
    EXPECT_EQ(TabelaCatalogo("inexistente"), nullptr);
    EXPECT_EQ(TabelaCatalogo("LOGON")->coluna("Computer_Name")->nome, "COMPUTER_NAME");
    EXPECT_EQ(TabelaCatalogo("APLICATI")->coluna("DT_REGISTRO")->rotulo, "Data Registro");
}

TEST(Dialeto, IndicesSemDiferencaDeCaixaEChecagemDeLargura)
{
    const Tabela& t = *TabelaCatalogo("APLICATI");
    const QStringList sqlite = ComandosCriarTabelaCompleta(t, TipoBase::SQLite);
    // Four commands: the table, its unique key index and two secondary indexes.
    ASSERT_EQ(sqlite.size(), 4);
    EXPECT_TRUE(sqlite[0].contains("NO_APLICATIVO VARCHAR(50) CONSTRAINT CK_APLICATI_NO_APLICATIVO CHECK (length(NO_APLICATIVO) <= 50)"));
    EXPECT_EQ(sqlite[1], "CREATE UNIQUE INDEX PK_APLICATI ON APLICATI (CO_APLICATIVO)");
    EXPECT_EQ(sqlite[2], "CREATE INDEX APLICATI_IDX_NO_APLICATIVO ON APLICATI (NO_APLICATIVO COLLATE NOCASE)");
    const QStringList pg = ComandosCriarTabelaCompleta(t, TipoBase::PostgreSQL);
    // PostgreSQL gets an index on lower(column) where SQLite gets COLLATE NOCASE. PostgreSQL uses
    // such an index only for queries that compare lower(column) too.
    EXPECT_EQ(pg[3], "CREATE INDEX APLICATI_IDX_NO_USUARIO ON APLICATI (lower(NO_USUARIO))");
    EXPECT_TRUE(TipoNumericoDecimal("DOUBLE PRECISION"));
    EXPECT_TRUE(TipoNumericoDecimal("real"));
    EXPECT_FALSE(TipoNumericoDecimal("integer"));
}

} // namespace
