/*
 * Runs the creation and upgrade of the database layouts on real test bases, once for each kind of
 * database. A typical upgrade test creates the current tables except one, builds that one by hand
 * in an older layout, runs its adjustment routine or the full VerificarEstrutura, and then
 * inspects columns, rows and messages. The routines also report through uGlobal: BaseReestruturada
 * says that a layout was restructured, and PastaPerfis holds the profile files that an upgrade
 * deletes. Because the returned text is often the same whether or not anything changed, that flag
 * and the columns are what tell the cases apart.
 */
#include "BaseDeTeste.h"
#include "Catalogo.h"
#include "EstruturaBase.h"
#include "Global.h"
#include "ModuloDados.h"

#include <QFile>
#include <QSqlQuery>

namespace {

// Starts from an empty database: every test builds the layouts it needs.
class Estrutura : public ::testing::TestWithParam<TipoBase> {
protected:
    void SetUp() override
    {
        QString motivo;
        if (!base_.abrir(GetParam(), motivo, false))
            SEM_BASE_DISPONIVEL(motivo);
    }
    TfdmApf& dm() { return base_.dm(); }
    // The exclusion is an exact, case-sensitive match with the catalogue name: passing "Equipe"
    // would still create EQUIPE, and the test's own CREATE TABLE would then collide with it.
    void criarAtuais(const QStringList& exceto = {})
    {
        for (const Tabela& t : Catalogo())
            if (!exceto.contains(t.nome))
                dm().CriarTabela(t);
    }
    // A table name cannot be a bound parameter, so it is joined into the text; callers pass plain
    // literals.
    int contar(const QString& tabela)
    {
        QString n;
        dm().ConsultarValor("SELECT COUNT(*) FROM " + tabela, n);
        return n.toInt();
    }
    // Leaves an empty file, since the tests look only at whether it exists. The folder must
    // already be there, as opening a file does not create it. A failed assertion leaves this
    // helper but not the test that called it.
    void criarPerfil(const QString& nome)
    {
        QFile f(uGlobal.PastaPerfis + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    BaseDeTeste base_;
};

TEST_P(Estrutura, RotinasDeCriacaoInformamCriadaEMantida)
{
    using Rotina = QString (*)(TfdmApf&);
    struct Caso {
        Rotina rotina;
        const char* arquivo;
        const char* tabela;
    } casos[] = {
        {CriarTabelaFase, "Fase.db", "FASE"},          {CriarTabelaFasePrj, "Fase_Prj.db", "FASE_PRJ"},
        {CriarTabelaCusto, "Custo.db", "CUSTO"},       {CriarTabelaParmsN, "Parms_n.db", "PARMS_N"},
        {CriarTabelaItensN, "Itens_n.db", "ITENS_N"},  {CriarTabelaEquipe2, "Equipe2.db", "EQUIPE2"},
    };
    // Each routine runs twice: the first call creates the table, the second finds it and says so
    // instead of raising, unlike CreateDbLogon in the next test.
    for (const auto& c : casos) {
        EXPECT_EQ(c.rotina(dm()), QString("Tabela %1 criada!").arg(c.arquivo));
        EXPECT_TRUE(dm().TabelaExiste(c.tabela));
        EXPECT_EQ(c.rotina(dm()), QString("Tabela %1 mantida!").arg(c.arquivo));
    }
    EXPECT_EQ(dm().ColunasTabela("EQUIPE2"), (QStringList{"CO_APLICATIVO", "CO_PROJETO", "CO_RECURSO", "QT_RECURSO"}));
    // The key of ITENS_N includes the project: one parameter for two projects.
    dm().InserirLinha("ITENS_N", {1, "A", "P1", 2, 3.0});
    dm().InserirLinha("ITENS_N", {1, "A", "P2", 2, 3.0});
    // Only the key (1, "A", "P2") repeats, the other values differ. The count afterwards also
    // shows that the connection still works after a refused insert.
    EXPECT_THROW(dm().InserirLinha("ITENS_N", {1, "A", "P2", 5, 1.0}), ErroBanco);
    EXPECT_EQ(contar("ITENS_N"), 2);
}

TEST_P(Estrutura, TabelasDeAcesso)
{
    CreateDbUsuario(dm());
    CreateDbGrupo(dm());
    CreateDbLogon(dm());
    EXPECT_EQ(dm().ColunasTabela("Logon"), TabelaCatalogo("LOGON")->nomesColunas());
    EXPECT_THROW(CreateDbLogon(dm()), ErroBanco) << "creating an existing table raises to the caller";
    dm().InserirLinha("USUARIO", {1, "Ana", "", "", "Técnico", "A", ""});
    // The name differs but the code 1 repeats, so it is the code alone that must be unique.
    EXPECT_THROW(dm().InserirLinha("USUARIO", {1, "Outra", "", "", "Técnico", "A", ""}), ErroBanco);
}

TEST_P(Estrutura, ArquivosAusentes)
{
    // On an empty base a missing table comes back as a message, not as an exception.
    EXPECT_EQ(AjustarTabelaEquipe(dm()), "Erro: Tabela Equipe.db não encontrada!");
    EXPECT_EQ(AjustarTabelaAmbiente(dm()), "Erro: Tabela Ambiente.db não encontrada!");
    EXPECT_EQ(AjustarTabelaRecurso(dm()), "Erro: Tabela Recurso.db não encontrada!");
    EXPECT_EQ(AjustarTabelaPontosD(dm()), "Erro: Tabela Pontos_D.db não encontrada!");
}

TEST_P(Estrutura, BaseAtualNaoMudaNemAvisa)
{
    criarAtuais();
    // Acts as a marker: it must survive, because profiles are deleted only when something was
    // upgraded.
    criarPerfil("fMainGrid.txt");
    EXPECT_FALSE(VerificarEstrutura(dm()));
    EXPECT_FALSE(uGlobal.BaseReestruturada);
    EXPECT_TRUE(QFile::exists(uGlobal.PastaPerfis + "fMainGrid.txt"));
    EXPECT_FALSE(dm().TabelaExiste("EQUIPE2"));
}

TEST_P(Estrutura, EquipeComAmbienteEhRecriada)
{
    criarAtuais({"EQUIPE"});
    // The old file's project column is wider than the current one, so it can hold a code the new table refuses.
    dm().ExecutarComando("CREATE TABLE EQUIPE (CO_APLICATIVO VARCHAR(10), CO_PROJETO VARCHAR(20), CO_AMBIENTE INTEGER, "
                         "CO_RECURSO INTEGER, QT_RECURSO INTEGER)");
    dm().ExecutarComando("CREATE UNIQUE INDEX PK_EQUIPE ON EQUIPE (CO_APLICATIVO, CO_PROJETO, CO_AMBIENTE, CO_RECURSO)");
    dm().ExecutarComando("INSERT INTO EQUIPE VALUES ('A', 'P1', 1, 10, 2)");
    dm().ExecutarComando("INSERT INTO EQUIPE VALUES ('A', 'P1', 1, 11, NULL)");
    dm().ExecutarComando("INSERT INTO EQUIPE VALUES ('A', 'P2', 2, 10, 3)");
    // Same resource under a second environment: the new key refuses it and the copy goes on.
    dm().ExecutarComando("INSERT INTO EQUIPE VALUES ('A', 'P2', 3, 10, 9)");
    // A project code wider than the new column: refused by its check, skipped as well.
    dm().ExecutarComando("INSERT INTO EQUIPE VALUES ('A', 'P2345678901', 1, 12, 1)");
    criarPerfil("fEquipe.txt");

    EXPECT_EQ(AjustarTabelaEquipe(dm()), "Tabela Equipe.db ajustada!");
    EXPECT_TRUE(uGlobal.BaseReestruturada);
    EXPECT_EQ(dm().ColunasTabela("EQUIPE"), (QStringList{"CO_APLICATIVO", "CO_PROJETO", "CO_RECURSO", "QT_RECURSO"}));
    // EQUIPE2 has the same four columns as the rebuilt EQUIPE and must not be left behind by the
    // rebuild.
    EXPECT_FALSE(dm().TabelaExiste("EQUIPE2"));
    // Five rows went in and three remain: P1 with resources 10 and 11, and P2 with resource 10.
    // The second P2 row repeats the key (A, P2, 10) once the environment is gone, and P2345678901
    // has 11 characters against a limit of 10.
    EXPECT_EQ(contar("EQUIPE"), 3);
    // Starts non-empty so that an empty result proves the query wrote to it.
    QString qt = "x";
    dm().ConsultarValor("SELECT QT_RECURSO FROM EQUIPE WHERE CO_PROJETO = ? AND CO_RECURSO = ?", qt, {"P1", 11});
    EXPECT_TRUE(qt.isEmpty()) << "null stays null";
    // The new table has the current key and width checks.
    EXPECT_THROW(dm().InserirLinha("EQUIPE", {"A", "P1", 10, 5}), ErroBanco);
    EXPECT_THROW(dm().InserirLinha("EQUIPE", {"A", QString(11, 'p'), 10, 5}), ErroBanco);

    // The first run left the global flag set, and both runs return the same text, so only a
    // cleared flag can show that the second one changed nothing.
    uGlobal.BaseReestruturada = false;
    EXPECT_EQ(AjustarTabelaEquipe(dm()), "Tabela Equipe.db ajustada!");
    EXPECT_FALSE(uGlobal.BaseReestruturada) << "the second run finds four columns";
}

TEST_P(Estrutura, EquipeDeTresColunasSemAmbienteFicaComoEsta)
{
    criarAtuais({"EQUIPE"});
    dm().ExecutarComando("CREATE TABLE EQUIPE (CO_APLICATIVO VARCHAR(10), CO_PROJETO VARCHAR(10), CO_RECURSO INTEGER)");
    // The message says adjusted although nothing happens: without CO_AMBIENTE there is nothing to
    // convert, so the column count and the flag carry the real check.
    EXPECT_EQ(AjustarTabelaEquipe(dm()), "Tabela Equipe.db ajustada!");
    EXPECT_EQ(dm().ColunasTabela("EQUIPE").size(), 3);
    EXPECT_FALSE(uGlobal.BaseReestruturada);
}

TEST_P(Estrutura, AmbienteDeQuatroColunasGanhaSlocUmaVez)
{
    criarAtuais({"AMBIENTE"});
    // This is the current layout without SLOC, which the upgrade must add while keeping the
    // existing row, with null in the new column.
    dm().ExecutarComando("CREATE TABLE AMBIENTE (CO_AMBIENTE INTEGER, DESCRICAO VARCHAR(30), ESFORCO DOUBLE PRECISION, "
                         "PRODUTIVIDADE DOUBLE PRECISION)");
    dm().ExecutarComando("INSERT INTO AMBIENTE VALUES (1, 'Web', 8.5, 0.1176)");
    criarPerfil("fAmbiente.txt");
    criarPerfil("outro.txt");

    EXPECT_TRUE(VerificarEstrutura(dm()));
    EXPECT_EQ(dm().ColunasTabela("AMBIENTE"), TabelaCatalogo("AMBIENTE")->nomesColunas());
    QString sloc = "x";
    dm().ConsultarValor("SELECT SLOC FROM AMBIENTE WHERE CO_AMBIENTE = ?", sloc, {1});
    EXPECT_TRUE(sloc.isEmpty());
    EXPECT_FALSE(QFile::exists(uGlobal.PastaPerfis + "fAmbiente.txt")) << "profiles deleted after an upgrade";
    // The clean-up does not empty the folder: a file with an unrelated name stays.
    EXPECT_TRUE(QFile::exists(uGlobal.PastaPerfis + "outro.txt"));

    EXPECT_FALSE(VerificarEstrutura(dm())) << "the next start finds five columns and stays silent";
}

TEST_P(Estrutura, PontosDDeDezColunasGanhaPontosAec)
{
    criarAtuais({"PONTOS_D"});
    // Two key columns plus the eight numeric ones below give the old count of ten; PONTOS_AEC must
    // then arrive as the eleventh and last, since rows are filled by position.
    QStringList cols{"CO_APLICATIVO VARCHAR(10)", "CO_PROJETO VARCHAR(10)"};
    for (const char* c : {"PONTOS_ALI", "PONTOS_AIE", "PONTOS_EE", "PONTOS_SE", "PONTOS_CE", "PONTOS_II", "PONTOS_EEC",
                          "FATOR_AJUSTE"})
        cols << QString(c) + " DOUBLE PRECISION";
    dm().ExecutarComando("CREATE TABLE PONTOS_D (" + cols.join(", ") + ")");
    dm().ExecutarComando("INSERT INTO PONTOS_D VALUES ('A', 'P', 1, 2, 3, 4, 5, 0, 7, 1.05)");
    EXPECT_EQ(AjustarTabelaPontosD(dm()), "Tabela Pontos_D.db ajustada!");
    EXPECT_TRUE(uGlobal.BaseReestruturada);
    ASSERT_EQ(dm().ColunasTabela("PONTOS_D").size(), 11);
    EXPECT_EQ(dm().ColunasTabela("PONTOS_D").last(), "PONTOS_AEC");
    QString fator;
    dm().ConsultarValor("SELECT FATOR_AJUSTE FROM PONTOS_D", fator);
    // ConsultarValor returns decimals as text with a comma, so 1.05 reads back as "1,05".
    EXPECT_EQ(fator, "1,05");
}

TEST_P(Estrutura, ContagemDesconhecidaNaoMudaMasMarca)
{
    criarAtuais({"AMBIENTE"});
    // Three columns match neither the old layout of four nor the current five. The table is left
    // alone, yet the flag is set, unlike the three-column EQUIPE case above.
    dm().ExecutarComando("CREATE TABLE AMBIENTE (CO_AMBIENTE INTEGER, DESCRICAO VARCHAR(30), ESFORCO DOUBLE PRECISION)");
    EXPECT_EQ(AjustarTabelaAmbiente(dm()), "Tabela Ambiente.db ajustada!");
    EXPECT_EQ(dm().ColunasTabela("AMBIENTE").size(), 3);
    EXPECT_TRUE(uGlobal.BaseReestruturada);
}

TEST_P(Estrutura, CargaHorariaInteiraViraNumero)
{
    criarAtuais({"RECURSO"});
    dm().ExecutarComando("CREATE TABLE RECURSO (CO_RECURSO INTEGER, DESCRICAO VARCHAR(30), CARGA_HORARIA INTEGER, "
                         "CUSTO_HORA DOUBLE PRECISION)");
    dm().ExecutarComando("CREATE UNIQUE INDEX PK_RECURSO ON RECURSO (CO_RECURSO)");
    dm().ExecutarComando("INSERT INTO RECURSO VALUES (1, 'Analista', 8, 120.5)");
    dm().ExecutarComando("INSERT INTO RECURSO VALUES (2, 'Programador', 6, 80)");
    EXPECT_EQ(AjustarTabelaRecurso(dm()), "Tabela Recurso.db ajustada!");
    // Changing a column's type does not count as a restructuring, so the flag stays false here.
    EXPECT_FALSE(uGlobal.BaseReestruturada);
    // The declared type has to be checked as well as the stored value: SQLite keeps 7.5 even in an
    // INTEGER column, so the update below would succeed there without any conversion.
    EXPECT_TRUE(TipoNumericoDecimal(dm().TipoColunaDeclarado("RECURSO", "CARGA_HORARIA")))
        << dm().TipoColunaDeclarado("RECURSO", "CARGA_HORARIA").toStdString();
    EXPECT_EQ(contar("RECURSO"), 2);
    dm().ExecutarComando("UPDATE RECURSO SET CARGA_HORARIA = ? WHERE CO_RECURSO = ?", {7.5, 1});
    QString carga;
    dm().ConsultarValor("SELECT CARGA_HORARIA FROM RECURSO WHERE CO_RECURSO = ?", carga, {1});
    EXPECT_EQ(carga, "7,5");
    EXPECT_THROW(dm().InserirLinha("RECURSO", {1, "Dup", 1.0, 1.0}), ErroBanco) << "key kept";
    EXPECT_EQ(AjustarTabelaRecurso(dm()), "Tabela Recurso.db ajustada!");
}

TEST_P(Estrutura, MigrarComplexidades)
{
    criarAtuais();
    dm().InserirLinha("FUN_TD_D", {1, "A", "P", "ALI", "a", 1, 1, "Simples", 7.0});
    dm().InserirLinha("FUN_TD_D", {2, "A", "P", "ALI", "b", 1, 1, "Complexa", 15.0});
    dm().InserirLinha("FUN_TD_D", {3, "A", "P", "ALI", "c", 1, 1, "Média", 10.0});
    dm().InserirLinha("FUN_TT_M", {1, "A", "M", QVariant(), "EE", "d", 1, 1, "Simples", 3.0, "INCLUSÃO"});
    // Simples becomes Baixa and Complexa becomes Alta, while Média is already current and must
    // stay. The FUN_TT_M row shows that enhancement tables are converted too.
    MigrarComplexidades(dm());
    // Without the ordering the database may return rows in any sequence, and the list comparison
    // below depends on it.
    auto q = dm().AbrirConsulta("SELECT COMPLEXIDADE FROM FUN_TD_D ORDER BY ID_FTD");
    QStringList r;
    while (q->next())
        r << q->value(0).toString();
    EXPECT_EQ(r, (QStringList{"Baixa", "Alta", "Média"}));
    QString c;
    dm().ConsultarValor("SELECT COMPLEXIDADE FROM FUN_TT_M", c);
    EXPECT_EQ(c, "Baixa");
}

TEST_P(Estrutura, LigacoesSemFuncaoSaemNaVerificacao)
{
    criarAtuais();
    // Application A: data 1 and transactional 1 exist; B has the same identifiers only in its enhancement M.
    dm().InserirLinha("FUN_TD_D", {1, "A", "D", "ALI", "Cliente", 1, 1, "Baixa", 7.0});
    dm().InserirLinha("FUN_TT_D", {1, "A", "D", "EE", "Incluir", 1, 1, "Baixa", 3.0});
    dm().InserirLinha("FUN_TD_M", {1, "B", "M", QVariant(), "ALI", "Cliente", 1, 1, "Baixa", 7.0, "INCLUSÃO"});
    dm().InserirLinha("FUN_TT_M", {1, "B", "M", QVariant(), "EE", "Incluir", 1, 1, "Baixa", 3.0, "INCLUSÃO"});
    // Only the first link has both ends. The others lack transactional function 5, data function
    // 9, and any development function in B, whose functions exist only in the enhancement tables.
    const struct {
        int ftt;
        const char* app;
        int ftd;
        bool fica;
    } desenvolvimento[] = {{1, "A", 1, true}, {5, "A", 1, false}, {1, "A", 9, false}, {1, "B", 1, false}};
    for (const auto& l : desenvolvimento)
        dm().InserirLinha("ESTR_TT_D", {l.ftt, l.app, l.ftd, "Lê"});
    // Here the project counts as well: M2 has no functions even though M does, transactional
    // function 2 does not exist, and A has functions only in the development tables.
    const struct {
        int ftt;
        const char *app, *proj;
        int ftd;
        bool fica;
    } melhoria[] = {{1, "B", "M", 1, true}, {1, "B", "M2", 1, false}, {2, "B", "M", 1, false}, {1, "A", "M", 1, false}};
    for (const auto& l : melhoria)
        dm().InserirLinha("ESTR_TT_M", {l.ftt, l.app, l.proj, l.ftd, "Lê"});

    // The orphan links could be inserted because the tables do not refuse them; this check is what
    // removes them.
    VerificarEstrutura(dm());
    for (const auto& l : desenvolvimento) {
        QString n;
        dm().ConsultarValor("SELECT COUNT(*) FROM ESTR_TT_D WHERE ID_FTT = ? AND CO_APLICATIVO = ? AND ID_FTD = ?", n,
                            {l.ftt, l.app, l.ftd});
        EXPECT_EQ(n.toInt(), l.fica ? 1 : 0) << l.ftt << ' ' << l.app << ' ' << l.ftd;
    }
    for (const auto& l : melhoria) {
        QString n;
        dm().ConsultarValor("SELECT COUNT(*) FROM ESTR_TT_M WHERE ID_FTT = ? AND CO_APLICATIVO = ? AND CO_PROJETO = ? "
                            "AND ID_FTD = ?",
                            n, {l.ftt, l.app, l.proj, l.ftd});
        EXPECT_EQ(n.toInt(), l.fica ? 1 : 0) << l.ftt << ' ' << l.app << ' ' << l.proj;
    }
    // One function in each of the four tables: the clean-up removes links, never the functions
    // they point to.
    EXPECT_EQ(contar("FUN_TD_D") + contar("FUN_TT_D") + contar("FUN_TD_M") + contar("FUN_TT_M"), 4);
}

TEST_P(Estrutura, InstalacaoNovaGanhaTodasAsTabelas)
{
    const QStringList criadas = CriarTabelasInstalacao(dm());
    EXPECT_EQ(criadas.size(), 28);
    for (const Tabela& t : Catalogo())
        EXPECT_TRUE(dm().TabelaExiste(t.nome)) << t.nome.toStdString();
    // The list names only tables created by that call, so a second run over a complete base
    // returns nothing and raises nothing.
    EXPECT_TRUE(CriarTabelasInstalacao(dm()).isEmpty());
    // A fresh installation must already match the current layouts, or its first start would be
    // treated as an upgrade.
    EXPECT_FALSE(VerificarEstrutura(dm()));
}

// Supplies the parameter values for the whole suite; a TEST_P has nothing to run with until its
// fixture is instantiated.
INSTANCIAR_NAS_DUAS_BASES(Estrutura);

} // namespace
