// The save service of the function windows, on both stores.

#include "CenarioContagem.h"
#include "CicloVida.h"
#include "ErroContagem.h"
#include "Global.h"
#include "ModuloDados.h"

#include <functional>

namespace {

// Exercises the calls that create, re-rate, mark, delete and restore counted functions, then
// checks the stored rows with direct SQL. Tests build applications and projects through the shared
// fixture, add functions with incluir, and change them by reading with LerFuncao, calling
// PrepararAlteracao, editing the object and passing it to SalvarFuncao. In development a function
// is plainly changed or removed; in an enhancement the row also carries a MELHORIA mark and, for
// baseline copies, the project it came from. Refusals are checked twice: for the error raised and
// for data left as it was.
class ServicoFuncoes : public CenarioContagem {};

// Category codes passed to the service. The literals "P" and "M" in the calls are project codes,
// so the constant M and the string "M" are not interchangeable.
const QString D = Codigos::Desenvolvimento;
const QString M = Codigos::Melhoria;

// Pins numbering and rating boundaries together. Data and transactional functions are numbered
// apart, and so are applications: A reaches data identifier 3 while B and A's EE both start at 1.
TEST_P(ServicoFuncoes, IdentificadorPorAplicacaoEAvaliacaoAoSalvar)
{
    criarAplicacao("A");
    criarAplicacao("B");
    criarProjeto("A", "P", D);
    criarProjeto("B", "P", D);
    // The last two arguments are contagem and itensDados. With contagem 1, these 50 items still
    // rate "Baixa" (7 points), while the 51 given to B below rate "Média" (10), so the limit is
    // held from both sides.
    EXPECT_EQ(incluir(D, "A", "P", "ALI", "Cliente", 1, 50).id, 1);
    EXPECT_EQ(incluir(D, "A", "P", "AIE", "Banco", 3, 30).id, 2);
    EXPECT_EQ(incluir(D, "B", "P", "ALI", "Outro", 1, 51).id, 1); // identifiers are per application
    EXPECT_EQ(incluir(D, "A", "P", "EE", "Entrada", 1, 15).id, 1); // and per table
    // The EE saved in between does not disturb the data sequence, so this is 3. Here contagem 6
    // lifts the rating to "Média" although 19 items are few.
    const Funcao f = incluir(D, "A", "P", "ALI", "Pedido", 6, 19);
    EXPECT_EQ(f.id, 3);
    EXPECT_EQ(f.complexidade, "Média");
    EXPECT_DOUBLE_EQ(f.pontos, 10);

    Funcao lida;
    // The nature is part of the lookup, because A has an identifier 1 among its data functions and
    // another among its transactional ones.
    ASSERT_TRUE(LerFuncao(dm(), NaturezaFuncao::Dados, D, "A", "P", 1, lida));
    EXPECT_EQ(lida.complexidade, "Baixa");
    EXPECT_DOUBLE_EQ(lida.pontos, 7);
    ASSERT_TRUE(LerFuncao(dm(), NaturezaFuncao::Dados, D, "B", "P", 1, lida));
    EXPECT_EQ(lida.complexidade, "Média");
    EXPECT_DOUBLE_EQ(lida.pontos, 10);
    ASSERT_TRUE(LerFuncao(dm(), NaturezaFuncao::Transacao, D, "A", "P", 1, lida));
    EXPECT_EQ(lida.complexidade, "Baixa");
    EXPECT_DOUBLE_EQ(lida.pontos, 3);

    // A change re-rates the function and keeps its identifier.
    ASSERT_TRUE(LerFuncao(dm(), NaturezaFuncao::Dados, D, "A", "P", 2, lida));
    // The result tells whether the type may still be changed. It is true here in development and
    // false for a baseline copy in an enhancement.
    EXPECT_TRUE(PrepararAlteracao(lida, D));
    lida.contagem = 7;
    lida.itensDados = 60;
    // The final false overwrites the existing row instead of numbering a new one, which the count
    // of 3 below confirms. With contagem 7 and 60 items the AIE goes up to "Alta", 10 points.
    SalvarFuncao(dm(), D, lida, false);
    EXPECT_EQ(valor("SELECT COMPLEXIDADE FROM FUN_TD_D WHERE ID_FTD = 2 AND CO_APLICATIVO = 'A'"), "Alta");
    EXPECT_DOUBLE_EQ(valor("SELECT PONTOS_FUNCAO FROM FUN_TD_D WHERE ID_FTD = 2 AND CO_APLICATIVO = 'A'").toDouble(), 10);
    EXPECT_EQ(contar("FUN_TD_D", "CO_APLICATIVO = 'A'"), 3);
}

// Development stores the conversion codes as given but rates them like their plain types: the EEC
// with 2 and 10 is worth 4 as an EE would be, the AEC with 3 and 30 is worth 7 as an AIE would be.
TEST_P(ServicoFuncoes, DesenvolvimentoGuardaConversoesComSeusCodigos)
{
    criarAplicacao("A");
    criarProjeto("A", "P", D);
    const Funcao eec = incluir(D, "A", "P", "EEC", "Carga", 2, 10);
    EXPECT_EQ(eec.tipo, "EEC");
    EXPECT_EQ(eec.complexidade, "Média");
    EXPECT_DOUBLE_EQ(eec.pontos, 4);
    const Funcao aec = incluir(D, "A", "P", "AEC", "Legado", 3, 30);
    EXPECT_EQ(aec.tipo, "AEC");
    EXPECT_DOUBLE_EQ(aec.pontos, 7);
    EXPECT_EQ(valor("SELECT FUNCAO FROM FUN_TT_D WHERE ID_FTT = ?", {eec.id}), "EEC");
}

// In an enhancement the save replaces the conversion code by its plain type and records the
// conversion in MELHORIA. Code that looks for conversions here must therefore read MELHORIA, since
// FUNCAO no longer shows them.
TEST_P(ServicoFuncoes, MelhoriaReescreveConversoesEContinuaOsIdentificadores)
{
    criarBaseEMelhoria("A");
    const Funcao aec = incluir(M, "A", "M", "AEC", "Legado", 3, 30);
    EXPECT_EQ(aec.id, 3); // after the baseline copies 1 and 2
    EXPECT_EQ(aec.tipo, "AIE");
    EXPECT_EQ(aec.melhoria, "CONVERSÃO");
    EXPECT_EQ(aec.complexidade, "Média");
    EXPECT_DOUBLE_EQ(aec.pontos, 7);
    const Funcao eec = incluir(M, "A", "M", "EEC", "Carga", 2, 10);
    EXPECT_EQ(eec.tipo, "EE");
    EXPECT_EQ(eec.melhoria, "CONVERSÃO");
    EXPECT_DOUBLE_EQ(eec.pontos, 4);
    const Funcao novo = incluir(M, "A", "M", "ALI", "Novo", 1, 1);
    EXPECT_EQ(novo.melhoria, "INCLUSÃO");
    // projetoD names the baseline project of a copied function. Empty means the enhancement added
    // the function, and deletion and type changes depend on that difference.
    EXPECT_TRUE(novo.projetoD.isEmpty());
    EXPECT_EQ(valor("SELECT MELHORIA FROM FUN_TD_M WHERE ID_FTD = 3 AND CO_PROJETO = 'M'"), "CONVERSÃO");
    EXPECT_EQ(valor("SELECT FUNCAO FROM FUN_TD_M WHERE ID_FTD = 3 AND CO_PROJETO = 'M'"), "AIE");
    EXPECT_TRUE(valor("SELECT CO_PROJETO_D FROM FUN_TD_M WHERE ID_FTD = 4 AND CO_PROJETO = 'M'").isEmpty());

    // A second enhancement numbers after every row of the application's enhancement table.
    criarProjeto("A", "M2", M);
    EXPECT_EQ(incluir(M, "A", "M2", "ALI", "Mais um", 1, 1).id, 5);
}

// Follows the MELHORIA mark through its states: empty for an untouched copy, "ALTERAÇÃO" after a
// change, "EXCLUSÃO" after a deletion, and "INCLUSÃO" for an added function.
TEST_P(ServicoFuncoes, AlteracaoEExclusaoNaMelhoria)
{
    criarBaseEMelhoria("A");
    Funcao base;
    ASSERT_TRUE(LerFuncao(dm(), NaturezaFuncao::Dados, M, "A", "M", 1, base));
    EXPECT_EQ(base.projetoD, "D");
    EXPECT_TRUE(base.melhoria.isEmpty());
    EXPECT_FALSE(PrepararAlteracao(base, M)); // a baseline function keeps its type
    EXPECT_EQ(base.melhoria, "ALTERAÇÃO");
    base.itensDados = 60;
    SalvarFuncao(dm(), M, base, false);
    EXPECT_EQ(valor("SELECT MELHORIA FROM FUN_TD_M WHERE ID_FTD = 1 AND CO_PROJETO = 'M'"), "ALTERAÇÃO");
    // SalvarFuncao writes the new rating back into the object it was given, so the points are
    // current without reading the row again.
    EXPECT_DOUBLE_EQ(base.pontos, 10);

    Funcao incluida = incluir(M, "A", "M", "ALI", "Novo", 1, 1);
    EXPECT_TRUE(PrepararAlteracao(incluida, M));
    // Changing an added function leaves it "INCLUSÃO"; turning it into "ALTERAÇÃO" would move its
    // points to another total.
    EXPECT_EQ(incluida.melhoria, "INCLUSÃO");

    // Deleting a baseline copy keeps it, marked; deleting an added function removes it and its links only.
    dm().InserirLinha("ESTR_TT_M", {1, "A", "M", incluida.id, "Lê"});
    dm().InserirLinha("ESTR_TT_M", {1, "A", "OUTRO", incluida.id, "Lê"});
    dm().InserirLinha("ESTR_TT_M", {1, "B", "M", incluida.id, "Lê"});
    Funcao banco;
    ASSERT_TRUE(LerFuncao(dm(), NaturezaFuncao::Dados, M, "A", "M", 2, banco));
    // The row has to stay because the enhancement total still counts the points of excluded
    // functions.
    EXPECT_EQ(ExcluirFuncao(dm(), M, banco), ResultadoExclusao::MarcadaExclusao);
    EXPECT_EQ(valor("SELECT MELHORIA FROM FUN_TD_M WHERE ID_FTD = 2 AND CO_PROJETO = 'M'"), "EXCLUSÃO");
    EXPECT_EQ(ExcluirFuncao(dm(), M, incluida), ResultadoExclusao::Eliminada);
    EXPECT_EQ(contar("FUN_TD_M", "ID_FTD = ? AND CO_PROJETO = 'M'", {incluida.id}), 0);
    EXPECT_EQ(contar("ESTR_TT_M"), 2);
    EXPECT_EQ(contar("ESTR_TT_M", "CO_APLICATIVO = 'A' AND CO_PROJETO = 'M'"), 0);
}

// Checks that the type rule is enforced by the save itself, for both natures, and that it depends
// on where the function came from and not on the mere fact of a change.
TEST_P(ServicoFuncoes, FuncaoDaBaseMantemOTipoNaMelhoria)
{
    criarBaseEMelhoria("A"); // baseline ALI 1, AIE 2, EE 1, SE 2
    const Funcao novaDados = incluir(M, "A", "M", "ALI", "Nova", 1, 10);
    const Funcao novaTransacao = incluir(M, "A", "M", "EE", "Nova", 1, 1);
    struct Caso {
        NaturezaFuncao natureza;
        int id;
        const char* tipo;
        bool recusado;
        const char* complexidade; ///< stored after an accepted change
        double pontos;
    };
    const Caso casos[] = {
        {NaturezaFuncao::Dados, 1, "AIE", true, "", 0},
        {NaturezaFuncao::Dados, 1, "AEC", true, "", 0}, // would become an "AIE" conversion
        {NaturezaFuncao::Transacao, 1, "SE", true, "", 0},
        {NaturezaFuncao::Dados, 2, "AIE", false, "Média", 7}, // its own type: a plain change
        {NaturezaFuncao::Dados, novaDados.id, "AIE", false, "Baixa", 5}, // added by the enhancement: re-rated
        {NaturezaFuncao::Transacao, novaTransacao.id, "CE", false, "Baixa", 3},
    };
    for (const Caso& c : casos) {
        Funcao f;
        ASSERT_TRUE(LerFuncao(dm(), c.natureza, M, "A", "M", c.id, f));
        const Funcao antes = f;
        // The return value is not consulted: a new type is assigned even where the answer is
        // false, so the refusal must come from SalvarFuncao.
        PrepararAlteracao(f, M);
        f.tipo = c.tipo;
        const QString tabela = TabelasDaNatureza(c.natureza).melhoria;
        const QString chave = TabelasDaNatureza(c.natureza).colunaId + " = ? AND CO_PROJETO = 'M'";
        if (c.recusado) {
            try {
                SalvarFuncao(dm(), M, f, false);
                ADD_FAILURE() << c.tipo;
            } catch (const ErroContagem& e) {
                EXPECT_EQ(e.mensagem(), "O tipo de uma função da base não pode ser alterado!");
            }
            // A single query matches type, mark and points, so a partial write would fail it.
            // PrepararAlteracao has already set "ALTERAÇÃO" in memory; the NULL shows that it did
            // not reach the table.
            EXPECT_EQ(contar(tabela, chave + " AND FUNCAO = ? AND MELHORIA IS NULL AND PONTOS_FUNCAO = ?",
                             {c.id, antes.tipo, antes.pontos}),
                      1)
                << c.tipo;
            continue;
        }
        SalvarFuncao(dm(), M, f, false);
        // Rating follows the new type: the added ALI with 1 and 10 was worth 7 and becomes an AIE
        // worth 5.
        EXPECT_EQ(contar(tabela, chave + " AND FUNCAO = ? AND COMPLEXIDADE = ? AND PONTOS_FUNCAO = ?",
                         {c.id, c.tipo, c.complexidade, c.pontos}),
                  1)
            << c.tipo;
    }
}

// Links in development are keyed by application without a project, so deleting a function must
// filter by application as well as by identifier.
TEST_P(ServicoFuncoes, ExclusaoNoDesenvolvimentoLevaOsVinculosDaAplicacao)
{
    criarAplicacao("A");
    criarProjeto("A", "P", D);
    Funcao f = incluir(D, "A", "P", "ALI", "Cliente", 1, 10);
    Funcao t = incluir(D, "A", "P", "EE", "Incluir", 1, 5);
    dm().InserirLinha("ESTR_TT_D", {t.id, "A", f.id, "Grava"});
    dm().InserirLinha("ESTR_TT_D", {t.id, "B", f.id, "Grava"}); // same identifiers, another application
    // Deleting the data function alone already removes A's link; the transactional function at its
    // other end stays until its own deletion below.
    EXPECT_EQ(ExcluirFuncao(dm(), D, f), ResultadoExclusao::Eliminada);
    EXPECT_EQ(contar("FUN_TD_D"), 0);
    EXPECT_EQ(contar("ESTR_TT_D", "CO_APLICATIVO = 'A'"), 0);
    EXPECT_EQ(contar("ESTR_TT_D", "CO_APLICATIVO = 'B'"), 1);
    EXPECT_EQ(ExcluirFuncao(dm(), D, t), ResultadoExclusao::Eliminada);
    EXPECT_EQ(contar("FUN_TT_D"), 0);
}

// These two calls receive just an identifier and take application, project and category from
// uGlobal, so a caller must set all three first.
TEST_P(ServicoFuncoes, EliminarEstruturaSegueOContextoAtual)
{
    for (const char* app : {"A", "B"}) {
        dm().InserirLinha("ESTR_TT_D", {5, app, 9, "Lê"});
        dm().InserirLinha("ESTR_TT_M", {5, app, "M1", 9, "Lê"});
        dm().InserirLinha("ESTR_TT_M", {5, app, "M2", 9, "Lê"});
    }
    uGlobal.AplicacaoAtual = "A";
    uGlobal.ProjetoAtual = "M1";
    uGlobal.CategoriaAtual = M;
    EliminarEstruturaFuncaoDados(dm(), 9);
    // Of four enhancement links to data function 9 only the one of A and M1 goes. The development
    // table is left alone because the category selects the table.
    EXPECT_EQ(contar("ESTR_TT_M"), 3);
    EXPECT_EQ(contar("ESTR_TT_M", "CO_APLICATIVO = 'A' AND CO_PROJETO = 'M1'"), 0);
    EXPECT_EQ(contar("ESTR_TT_D"), 2);
    uGlobal.CategoriaAtual = D;
    EliminarEstruturaFuncaoTransacao(dm(), 5);
    EXPECT_EQ(contar("ESTR_TT_D"), 1);
    EXPECT_EQ(valor("SELECT CO_APLICATIVO FROM ESTR_TT_D"), "B");
    // An unknown category deletes nothing: the 1 development and 3 enhancement links left by the
    // earlier steps still add up to 4.
    uGlobal.CategoriaAtual = "OUTRA";
    EliminarEstruturaFuncaoTransacao(dm(), 5);
    EXPECT_EQ(contar("ESTR_TT_D") + contar("ESTR_TT_M"), 4);
}

// Restoring takes two steps. DadosOriginais only refills the object from the baseline, and the
// following save rates it again and stores it.
TEST_P(ServicoFuncoes, DadosOriginaisDevolveAFuncaoAoEstadoDaBase)
{
    criarBaseEMelhoria("A");
    Funcao f;
    ASSERT_TRUE(LerFuncao(dm(), NaturezaFuncao::Transacao, M, "A", "M", 2, f));
    PrepararAlteracao(f, M);
    f.descricao = "Relatório novo";
    f.contagem = 4;
    f.itensDados = 25;
    SalvarFuncao(dm(), M, f, false);
    // With 4 and 25 the SE rates 7 points, so the later return to the baseline value is a real
    // change.
    EXPECT_DOUBLE_EQ(f.pontos, 7);

    PrepararAlteracao(f, M);
    ASSERT_TRUE(DadosOriginais(dm(), f));
    EXPECT_EQ(f.descricao, "Relatório");
    EXPECT_EQ(f.contagem, 2);
    EXPECT_EQ(f.itensDados, 10);
    EXPECT_TRUE(f.melhoria.isEmpty());
    SalvarFuncao(dm(), M, f, false);
    EXPECT_DOUBLE_EQ(f.pontos, valor("SELECT PONTOS_FUNCAO FROM FUN_TT_D WHERE ID_FTT = 2").toDouble());
    // The emptied mark is stored as NULL, which is how an untouched copy looks and what keeps it
    // out of the enhancement totals.
    EXPECT_EQ(contar("FUN_TT_M", "ID_FTT = 2 AND CO_PROJETO = 'M' AND MELHORIA IS NULL"), 1);

    Funcao semBase = NovaFuncao(NaturezaFuncao::Dados, M, "A", "M");
    semBase.id = 99;
    semBase.descricao = "intacta";
    // Without a baseline row the call returns false and leaves the object as it was, including the
    // "INCLUSÃO" set by NovaFuncao.
    EXPECT_FALSE(DadosOriginais(dm(), semBase));
    EXPECT_EQ(semBase.descricao, "intacta");
    EXPECT_EQ(semBase.melhoria, "INCLUSÃO");
}

// The project is first suspended and then finished from that state, and each situation must refuse
// all three kinds of write with its own message.
TEST_P(ServicoFuncoes, SituacaoDoProjetoRecusaInclusaoAlteracaoEExclusao)
{
    criarAplicacao("A");
    criarProjeto("A", "P", D);
    Funcao f = incluir(D, "A", "P", "ALI", "Cliente", 1, 10);
    const std::pair<OperacaoCiclo, const char*> casos[] = {{OperacaoCiclo::Suspender, "O projeto está suspenso!"},
                                                           {OperacaoCiclo::Finalizar, "O projeto já foi finalizado!"}};
    for (const auto& [operacao, mensagem] : casos) {
        ExecutarOperacaoCiclo(dm(), operacao, "A", "P", D);
        Funcao nova = NovaFuncao(NaturezaFuncao::Dados, D, "A", "P");
        nova.descricao = "Recusada";
        // The lambdas capture by reference, so each attempt works on the same nova and f; a
        // refused attempt that altered them would show in the later checks.
        for (auto tentativa : std::initializer_list<std::function<void()>>{
                 [&] { SalvarFuncao(dm(), D, nova, true); }, [&] { SalvarFuncao(dm(), D, f, false); },
                 [&] { ExcluirFuncao(dm(), D, f); }}) {
            try {
                tentativa();
                ADD_FAILURE() << "accepted in a project that is " << mensagem;
            } catch (const ErroContagem& e) {
                EXPECT_EQ(e.mensagem(), QString::fromUtf8(mensagem));
            }
        }
        EXPECT_EQ(nova.id, 0);
    }
    EXPECT_EQ(contar("FUN_TD_D"), 1);
    EXPECT_EQ(MensagemSituacao("A"), "");
}

// Validation happens before storage. A description of blanks counts as empty, and a code that is
// valid for transactional functions is still refused for a data function.
TEST_P(ServicoFuncoes, CamposInvalidosNaoGravamNada)
{
    criarAplicacao("A");
    criarProjeto("A", "P", D);
    struct Caso {
        const char* tipo;
        QString descricao;
        const char* mensagem;
    };
    const Caso casos[] = {{"ALI", "  ", "O campo \"DESCRICAO\" deve conter valor!"},
                          {"", "Cliente", "O campo \"FUNCAO\" deve conter valor!"},
                          {"EE", "Cliente", "Valor inválido para o campo!"}, // a transactional code in a data function
                          {"XYZ", "Cliente", "Valor inválido para o campo!"}};
    for (const Caso& c : casos) {
        Funcao f = NovaFuncao(NaturezaFuncao::Dados, D, "A", "P", QString::fromLatin1(c.tipo));
        // Assigned again after construction so that the save meets exactly the code of the case.
        f.tipo = QString::fromLatin1(c.tipo);
        f.descricao = c.descricao;
        try {
            SalvarFuncao(dm(), D, f, true);
            ADD_FAILURE() << c.tipo;
        } catch (const ErroContagem& e) {
            EXPECT_EQ(e.mensagem(), QString::fromUtf8(c.mensagem));
        }
    }
    // A database refusal (a description over 50 characters) leaves the function and the table as they were.
    Funcao longa = NovaFuncao(NaturezaFuncao::Dados, D, "A", "P");
    longa.descricao = QString(51, 'x');
    EXPECT_THROW(SalvarFuncao(dm(), D, longa, true), ErroBanco);
    // Identifier and rating reach the object only when the insert succeeds, so a caller can
    // correct the description and save the same object again.
    EXPECT_EQ(longa.id, 0);
    EXPECT_TRUE(longa.complexidade.isEmpty());
    EXPECT_EQ(contar("FUN_TD_D"), 0);
    // The refused saves used up no identifier; the first accepted function still gets 1.
    EXPECT_EQ(incluir(D, "A", "P", "ALI", "Cliente", 1, 10).id, 1);
}

INSTANCIAR_NAS_DUAS_BASES(ServicoFuncoes);

} // namespace
