// Applications and projects: category rules, rows created with a project, look-ups and cascades.

#include "CenarioContagem.h"
#include "DiaDaAcao.h"
#include "CicloVida.h"
#include "ErroContagem.h"
#include "Global.h"
#include "ItensInfluencia.h"
#include "ModuloDados.h"
#include "Projetos.h"
#include "TotaisProjeto.h"

namespace {

// Exercises the saving, finding and deleting of applications and projects through the services,
// then reads the tables with contar and valor to see what was really written. The services also
// keep the current application and project in uGlobal: saving and finding fill it, a failed search
// or the deletion of an application clears it, and several tests check it. Order matters in the
// scenarios, since an enhancement can be created only after the application's development project
// is finalized. The Cascatas fixture further down starts from two such applications, to show that
// a deletion stays within its own.
class Projetos : public CenarioContagem {};

// Category values, not project codes: the quoted "D" and "M" in the tests are codes of projects
// that happen to use the same letters.
const QString D = Codigos::Desenvolvimento;
const QString M = Codigos::Melhoria;

// Turns a refusal into its message so that it can be compared in one line. An empty string means
// that the project was accepted and is now stored; only ErroContagem is caught, and what
// SalvarProjeto changes in p stays in this local copy.
QString recusaAoCriar(TfdmApf& dm, const QString& app, const QString& proj, const QString& categoria)
{
    Projeto p{app, proj, "Título", categoria, QDate(), QDate(), QString()};
    try {
        SalvarProjeto(dm, p, true);
    } catch (const ErroContagem& e) {
        return e.mensagem();
    }
    return QString();
}

TEST(RegrasCategoria, Mensagens)
{
    // One call of RecusaCategoria: base is the code of the existing development project, empty
    // when there is none, situacao is that project's situation, and an empty recusa means allowed.
    struct Caso {
        const char* categoria;
        const char* base;
        const char* situacao;
        const char* recusa;
    };
    // An enhancement needs a base in situation F; an empty situation counts as not finalized, and
    // a suspended one has its own message. A second development is refused whatever the situation
    // of the first.
    const Caso casos[] = {
        {"MELHORIA", "", "", "Não existe projeto de desenvolvimento para a aplicação!"},
        {"MELHORIA", "D1", "S", "O projeto está suspenso!"},
        {"MELHORIA", "D1", "A", "O projeto de desenvolvimento ainda não foi finalizado!"},
        {"MELHORIA", "D1", "", "O projeto de desenvolvimento ainda não foi finalizado!"},
        {"MELHORIA", "D1", "F", ""},
        {"DESENVOLVIMENTO", "", "", ""},
        {"DESENVOLVIMENTO", "D1", "F", "Já existe um projeto de desenvolvimento para a aplicação: D1"},
        {"DESENVOLVIMENTO", "D1", "A", "Já existe um projeto de desenvolvimento para a aplicação: D1"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(RecusaCategoria(c.categoria, c.base, c.situacao), QString::fromUtf8(c.recusa))
            << c.categoria << ' ' << c.situacao;
}

TEST_P(Projetos, CriacaoDeDesenvolvimentoGravaLinhasEContexto)
{
    const DiaDaAcao hoje; // before the action: a run across midnight passes
    criarAplicacao("A");
    EXPECT_EQ(recusaAoCriar(dm(), "A", "M", M), "Não existe projeto de desenvolvimento para a aplicação!");
    // Counts cannot be negative, so a sum of zero proves that the refusal left nothing in any of
    // the three tables.
    EXPECT_EQ(contar("PROJETO") + contar("PONTOS_M") + contar("ITEM_INF"), 0);

    // SalvarProjeto trims and upper-cases the codes and writes them back into p, together with the
    // situation and the creation date.
    Projeto p{"a", " d1 ", "Sistema", D, QDate(), QDate(), QString()};
    SalvarProjeto(dm(), p, true);
    EXPECT_EQ(p.projeto, "D1"); // codes are upper case
    EXPECT_EQ(p.situacao, "A");
    EXPECT_TRUE(hoje.contem(p.criacao)) << (p.criacao).toString().toStdString();
    Projeto lido;
    ASSERT_TRUE(LerProjeto(dm(), "A", "D1", lido));
    EXPECT_EQ(lido.situacao, "A");
    EXPECT_TRUE(hoje.contem(lido.criacao)) << (lido.criacao).toString().toStdString();
    EXPECT_FALSE(lido.finalizacao.isValid());
    // With every influence level at zero the factor is the minimum of the method, 0.65.
    EXPECT_EQ(valor("SELECT FATOR_AJUSTE FROM PONTOS_D WHERE CO_PROJETO = 'D1'").toDouble(), 0.65);
    EXPECT_EQ(valor("SELECT INTERFACE_USUARIO_MP FROM ITEM_INF WHERE CO_PROJETO = 'D1'"), "00000000000000000");
    // Saving also makes the new project the current one in the shared context.
    EXPECT_EQ(uGlobal.AplicacaoAtual, "A");
    EXPECT_EQ(uGlobal.ProjetoAtual, "D1");
    EXPECT_EQ(uGlobal.CategoriaAtual, D);
    EXPECT_EQ(uGlobal.SituacaoAtual, "A");
    EXPECT_EQ(TextoSeguranca(uGlobal.EstadoSeguranca), "Sem acesso");

    EXPECT_EQ(recusaAoCriar(dm(), "A", "D2", D), "Já existe um projeto de desenvolvimento para a aplicação: D1");
    EXPECT_EQ(recusaAoCriar(dm(), "A", "M", M), "O projeto de desenvolvimento ainda não foi finalizado!");
    // Only the situation of the base changes here, and with it the reason given for refusing the
    // same enhancement.
    ExecutarOperacaoCiclo(dm(), OperacaoCiclo::Suspender, "A", "D1", D);
    EXPECT_EQ(recusaAoCriar(dm(), "A", "M", M), "O projeto está suspenso!");
    // The repeated code is reported first: D1 is suspended, and the category rule alone would have
    // given the message above.
    EXPECT_EQ(recusaAoCriar(dm(), "A", "D1", M), "Projeto já registrado!");
    EXPECT_EQ(recusaAoCriar(dm(), "Z", "P", D), "Aplicação não registrada!");
    // Still the single project and its single points row: none of the refusals wrote anything.
    EXPECT_EQ(contar("PROJETO"), 1);
    EXPECT_EQ(contar("PONTOS_D") + contar("PONTOS_M"), 1);
}

TEST_P(Projetos, CriacaoDeMelhoriaCopiaABase)
{
    criarAplicacao("A");
    criarProjeto("A", "D", D);
    // Two data functions and one transaction function; the quotes in the description must survive
    // the copy.
    incluir(D, "A", "D", "ALI", "Cliente \"VIP\"", 1, 10);
    incluir(D, "A", "D", "AIE", "Banco", 2, 25);
    incluir(D, "A", "D", "SE", "Relatório", 2, 10);
    ItensInfluencia itens;
    // Fourteen characteristics at level 3 make 42, and 0.65 + 42 × 0.01 = 1.07, the factor
    // expected in the enhancement below.
    itens.niveis.fill(3);
    itens.processamentoComplexo = "11100";
    GravarItensInfluencia(dm(), "A", "D", itens, D);
    // The base must be finalized before the next line, or the enhancement would be refused.
    finalizar("A", "D", D);
    criarProjeto("A", "M", M);

    // Copied functions point back to the base project, and MELHORIA stays null because nothing has
    // been done to them yet.
    EXPECT_EQ(contar("FUN_TD_M", "CO_PROJETO = 'M' AND CO_PROJETO_D = 'D' AND MELHORIA IS NULL"), 2);
    EXPECT_EQ(contar("FUN_TT_M", "CO_PROJETO = 'M' AND CO_PROJETO_D = 'D' AND MELHORIA IS NULL"), 1);
    // The join keeps a row only if every compared field is equal, so a count of 2 proves both data
    // functions were copied whole, under the same ID_FTD.
    const auto q = dm().AbrirConsulta(
        "SELECT d.ID_FTD FROM FUN_TD_D d JOIN FUN_TD_M m ON m.ID_FTD = d.ID_FTD AND m.CO_APLICATIVO = d.CO_APLICATIVO "
        "WHERE m.FUNCAO = d.FUNCAO AND m.DESCRICAO = d.DESCRICAO AND m.REG_LOGICOS = d.REG_LOGICOS AND "
        "m.ITENS_DADOS = d.ITENS_DADOS AND m.COMPLEXIDADE = d.COMPLEXIDADE AND m.PONTOS_FUNCAO = d.PONTOS_FUNCAO");
    int iguais = 0;
    while (q->next())
        ++iguais;
    EXPECT_EQ(iguais, 2);
    EXPECT_EQ(valor("SELECT DESCRICAO FROM FUN_TD_M WHERE ID_FTD = 1"), "Cliente \"VIP\"");

    PontosMelhoria pm;
    ASSERT_TRUE(LerPontosMelhoria(dm(), "A", "M", pm));
    // The enhancement starts with the base's factor both before and after.
    EXPECT_DOUBLE_EQ(pm.fatorAntes, 1.07);
    EXPECT_DOUBLE_EQ(pm.fatorDepois, 1.07);
    ItensInfluencia copia;
    ASSERT_TRUE(LerItensInfluencia(dm(), "A", "M", copia));
    EXPECT_EQ(copia.niveis, itens.niveis);
    EXPECT_EQ(copia.processamentoComplexo, "11100");
    EXPECT_EQ(contar("PONTOS_D", "CO_PROJETO = 'M'"), 0);
}

TEST_P(Projetos, AlteracaoNaoAplicaRegrasNemCriaLinhas)
{
    criarAplicacao("A");
    criarProjeto("A", "D", D);
    Projeto p;
    ASSERT_TRUE(LerProjeto(dm(), "A", "D", p));
    p.titulo = "Novo título";
    SalvarProjeto(dm(), p, false);
    EXPECT_EQ(valor("SELECT TITULO FROM PROJETO WHERE CO_PROJETO = 'D'"), "Novo título");
    // One points row and one influence row, as at creation: saving with false adds none.
    EXPECT_EQ(contar("PONTOS_D") + contar("ITEM_INF"), 2);
    // The category cannot change once the project is stored; the refusal must leave the old value
    // in the table.
    p.categoria = M;
    EXPECT_THROW(SalvarProjeto(dm(), p, false), ErroContagem);
    EXPECT_EQ(valor("SELECT CATEGORIA FROM PROJETO WHERE CO_PROJETO = 'D'"), D);
}

TEST_P(Projetos, SalvarNuncaMudaSituacaoNemDatasDoProjetoGravado)
{
    const DiaDaAcao hoje; // before the action: a run across midnight passes
    criarAplicacao("A");
    criarProjeto("A", "D", D);
    // Puts the stored date in the past, so that it differs both from today and from the 2020 date
    // in the copy; whichever date a save wrote, the check would tell them apart.
    dm().ExecutarComando("UPDATE PROJETO SET DT_CRIACAO = ? WHERE CO_PROJETO = 'D'", {QDate(2006, 3, 5)});
    Projeto copia;
    ASSERT_TRUE(LerProjeto(dm(), "A", "D", copia)); // read while still active
    finalizar("A", "D", D);
    copia.titulo = "Título novo";
    copia.criacao = QDate(2020, 1, 1);
    SalvarProjeto(dm(), copia, false);
    Projeto lido;
    ASSERT_TRUE(LerProjeto(dm(), "A", "D", lido));
    EXPECT_EQ(lido.titulo, "Título novo");
    EXPECT_EQ(lido.situacao, "F");
    EXPECT_EQ(lido.criacao, QDate(2006, 3, 5));
    EXPECT_TRUE(hoje.contem(lido.finalizacao)) << (lido.finalizacao).toString().toStdString();
    // The copy and the context come back as stored.
    EXPECT_EQ(copia.situacao, "F");
    EXPECT_EQ(copia.criacao, QDate(2006, 3, 5));
    EXPECT_EQ(uGlobal.SituacaoAtual, "F");

    // A new project starts active today, whatever the copy says.
    Projeto novo{"A", "M", "Melhoria", M, QDate(2001, 1, 1), QDate(2001, 2, 2), "F"};
    SalvarProjeto(dm(), novo, true);
    ASSERT_TRUE(LerProjeto(dm(), "A", "M", lido));
    EXPECT_EQ(lido.situacao, "A");
    EXPECT_TRUE(hoje.contem(lido.criacao)) << (lido.criacao).toString().toStdString();
    // lido still held the finalized D, so this also shows that reading replaces an earlier date
    // with an invalid one when the project has none.
    EXPECT_FALSE(lido.finalizacao.isValid());
    EXPECT_EQ(novo.situacao, "A");
}

TEST_P(Projetos, AplicacaoGravaDataDeRegistro)
{
    const DiaDaAcao hoje; // before the action: a run across midnight passes
    // The code is stored in upper case, hence the search for X1, and the registration date passed
    // in gives way to today's.
    Aplicacao a{"x1", "Nome", "Gestor", "", "g@x.br", QDate(2000, 1, 1)};
    SalvarAplicacao(dm(), a, true);
    Aplicacao lida;
    ASSERT_TRUE(LerAplicacao(dm(), "X1", lida));
    EXPECT_TRUE(hoje.contem(lida.registro)) << (lida.registro).toString().toStdString();
    EXPECT_EQ(lida.email, "g@x.br");
    EXPECT_TRUE(lida.telefones.isEmpty());
    // A name made only of spaces counts as empty. FAIL() is reached only if the save goes through,
    // and the message names the column.
    Aplicacao semNome{"X2", " ", "Gestor", "", "", QDate()};
    try {
        SalvarAplicacao(dm(), semNome, true);
        FAIL();
    } catch (const ErroContagem& e) {
        EXPECT_EQ(e.mensagem(), "O campo \"NO_APLICATIVO\" deve conter valor!");
    }
}

TEST_P(Projetos, LocalizarProjetoAtualizaOContexto)
{
    criarAplicacao("A");
    criarProjeto("A", "D", D);
    ExecutarOperacaoCiclo(dm(), OperacaoCiclo::Suspender, "A", "D", D);
    // Emptied by hand, so that the S expected below can come only from the search.
    uGlobal.SituacaoAtual.clear();
    EXPECT_TRUE(LocalizarProjeto(dm(), "A", "D"));
    EXPECT_EQ(uGlobal.ProjetoAtual, "D");
    EXPECT_EQ(uGlobal.SituacaoAtual, "S");
    // Unlike saving, searching does not upper-case the code; a miss also clears the project and
    // situation left by the search before.
    EXPECT_FALSE(LocalizarProjeto(dm(), "A", "d")); // codes compare exactly
    EXPECT_TRUE(uGlobal.ProjetoAtual.isEmpty());
    EXPECT_TRUE(uGlobal.SituacaoAtual.isEmpty());

    // The base project has its own pair of fields in the context, apart from the current
    // project's.
    EXPECT_TRUE(LocalizarProjetoDesenvolvimento(dm(), "A"));
    EXPECT_EQ(uGlobal.ProjetoBaseAtual, "D");
    EXPECT_EQ(uGlobal.SituacaoBaseAtual, "S");
    EXPECT_FALSE(LocalizarProjetoDesenvolvimento(dm(), "B"));
    EXPECT_TRUE(uGlobal.ProjetoBaseAtual.isEmpty());
    EXPECT_TRUE(uGlobal.SituacaoBaseAtual.isEmpty());
}

// Needs no store, so it is a plain TEST and does not run once for each base.
TEST(Cascatas, OrdemDasTabelasDaAplicacao)
{
    EXPECT_EQ(TabelasDadosAplicacao(), (QStringList{"PROJETO", "FUN_TD_D", "FUN_TD_M", "FUN_TT_D", "FUN_TT_M",
                                                    "ITEM_INF", "PONTOS_D", "PONTOS_M", "ESTR_TT_D", "ESTR_TT_M"}));
}

// Two applications with the same codes, links in both stores, an enhancement in each.
class Cascatas : public CenarioContagem {
protected:
    void SetUp() override
    {
        CenarioContagem::SetUp();
        // A skip in the parent's SetUp returns only from that function; without this check the
        // inserts would run with no scenario ready.
        if (IsSkipped())
            return;
        for (const char* app : {"A", "B"}) {
            criarBaseEMelhoria(app);
            // The development's links carry no project code, while the enhancement's carry M; this
            // decides what each deletion below can reach.
            dm().InserirLinha("ESTR_TT_D", {1, app, 1, "Grava"});
            dm().InserirLinha("ESTR_TT_M", {1, app, "M", 1, "Lê"});
            dm().InserirLinha("EQUIPE", {app, "M", 1, 2});
        }
    }

    // Counts an application's rows over the tables of TabelasDadosAplicacao() only; APLICATI and
    // EQUIPE are not among them and are checked apart.
    int linhasDe(const QString& app)
    {
        int n = 0;
        for (const QString& t : TabelasDadosAplicacao())
            n += contar(t, "CO_APLICATIVO = ?", {app});
        return n;
    }
};

TEST_P(Cascatas, EliminarAplicacaoNaoTocaAsOutras)
{
    const int linhasB = linhasDe("B");
    // The context is set to B while A is deleted, so the clearing cannot be explained by a match.
    uGlobal.AplicacaoAtual = "B";
    uGlobal.ProjetoAtual = "M";
    uGlobal.CategoriaAtual = M;
    ExcluirAplicacao(dm(), "A");
    EXPECT_EQ(linhasDe("A"), 0);
    EXPECT_EQ(contar("APLICATI", "CO_APLICATIVO = 'A'"), 0);
    EXPECT_EQ(linhasDe("B"), linhasB);
    EXPECT_EQ(contar("EQUIPE", "CO_APLICATIVO = 'A'"), 1); // teams are not counting data
    // The context is cleared whatever the deleted application was.
    EXPECT_TRUE(uGlobal.AplicacaoAtual.isEmpty());
    EXPECT_TRUE(uGlobal.ProjetoAtual.isEmpty());
    EXPECT_TRUE(uGlobal.CategoriaAtual.isEmpty());
    EXPECT_EQ(TituloContextoProjeto(), "Análise de Pontos de Função- [//]");
}

TEST_P(Cascatas, EliminarMelhoriaMantemOsVinculosDaBase)
{
    ExcluirProjeto(dm(), "A", "M");
    // Only D is left of A's two projects; its own influence row, links and functions must remain
    // too.
    EXPECT_EQ(contar("PROJETO", "CO_APLICATIVO = 'A'"), 1);
    EXPECT_EQ(contar("FUN_TD_M", "CO_APLICATIVO = 'A'") + contar("FUN_TT_M", "CO_APLICATIVO = 'A'"), 0);
    EXPECT_EQ(contar("PONTOS_M", "CO_APLICATIVO = 'A'") + contar("ESTR_TT_M", "CO_APLICATIVO = 'A'"), 0);
    EXPECT_EQ(contar("ITEM_INF", "CO_APLICATIVO = 'A'"), 1);
    EXPECT_EQ(contar("ESTR_TT_D", "CO_APLICATIVO = 'A'"), 1);
    EXPECT_EQ(contar("FUN_TD_D", "CO_APLICATIVO = 'A'"), 2);
    EXPECT_EQ(contar("FUN_TD_M", "CO_APLICATIVO = 'B'"), 2);
}

TEST_P(Cascatas, EliminarDesenvolvimentoLevaOsVinculosDaAplicacao)
{
    // Nothing here refuses to delete a base that still has an enhancement. The development's links
    // go by application, as they name no project, but the functions copied into M stay.
    ExcluirProjeto(dm(), "A", "D");
    EXPECT_EQ(contar("FUN_TD_D", "CO_APLICATIVO = 'A'") + contar("FUN_TT_D", "CO_APLICATIVO = 'A'"), 0);
    EXPECT_EQ(contar("PONTOS_D", "CO_APLICATIVO = 'A'"), 0);
    EXPECT_EQ(contar("ESTR_TT_D", "CO_APLICATIVO = 'A'"), 0);
    EXPECT_EQ(contar("ESTR_TT_M", "CO_APLICATIVO = 'A'"), 1); // the enhancement's links stay
    EXPECT_EQ(contar("FUN_TD_M", "CO_APLICATIVO = 'A'"), 2);
    EXPECT_EQ(contar("ESTR_TT_D", "CO_APLICATIVO = 'B'"), 1);
    EXPECT_EQ(contar("FUN_TD_D", "CO_APLICATIVO = 'B'"), 2);
}

TEST_P(Cascatas, FalhaNoMeioDesfazTudo)
{
    const int linhasA = linhasDe("A");
    // PONTOS_M is eighth of the ten tables in the list, so a deletion in that order fails after
    // earlier tables have been emptied, and those rows must come back.
    dm().ExecutarComando("DROP TABLE PONTOS_M");
    EXPECT_THROW(EliminarDadosProjeto(dm(), "A", "M"), ErroBanco);
    EXPECT_THROW(EliminarDadosAplicacao(dm(), "A"), ErroBanco);
    // The table must exist again before counting, because linhasDe reads every table in the list;
    // it returns empty, hence one row less.
    dm().CriarTabela(*TabelaCatalogo("PONTOS_M"));
    EXPECT_EQ(linhasDe("A"), linhasA - 1); // only the PONTOS_M row went, with its table
}

// Each fixture needs its own instantiation for its TEST_P bodies to run.
INSTANCIAR_NAS_DUAS_BASES(Projetos);
INSTANCIAR_NAS_DUAS_BASES(Cascatas);

} // namespace
