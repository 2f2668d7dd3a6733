// The history of the changes on both stores: one row per change with its values before and after, none for a
// change that fails, every baseline row a finalization touches, and the count of a project as of past moments.

#include "CenarioContagem.h"
#include "CicloVida.h"
#include "ComandosContagem.h"
#include "ContagemEm.h"
#include "ErroContagem.h"
#include "EstruturaProcessos.h"
#include "ExecucaoComando.h"
#include "Historico.h"
#include "ImportacaoFuncoes.h"
#include "ItensInfluencia.h"
#include "ModuloDados.h"
#include "Projetos.h"
#include "Utilitarios.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QJsonArray>
#include <QJsonDocument>
#include <functional>

namespace {

// Drives the counting services through the scenario fixture and checks what they leave in the
// change history and what can be rebuilt from it. A test moves a simulated clock, makes a change
// as a named person, then reads the history back newest first and compares time, author, table,
// item, operation and the column values on both sides. Other tests make changes fail and expect
// the history and the data to stay as they were, or replay past moments and compare them with
// counts taken live. The last tests go through the command line, in process and as a separate
// program. Identifiers are assigned in creation order, so the order of the setup calls decides the
// numbers expected later.
const QString D = Codigos::Desenvolvimento;
const QString M = Codigos::Melhoria;

// Fixture with a clock the tests control. Rows get their time from agora_, which stands still
// until a test moves it, so several changes can share one instant and an expected time can be
// compared exactly.
class Historico : public CenarioContagem {
protected:
    void SetUp() override
    {
        CenarioContagem::SetUp();
        agora_ = QDateTime(QDate(2026, 3, 2), QTime(9, 0, 0));
        // The lambda reads agora_ at each call, so assigning the field is enough to move the clock
        // and it need not be installed again.
        DefinirRelogioHistorico([this] { return agora_; });
    }
    // The clock installed in SetUp captures this, so it has to be replaced before the fixture is
    // destroyed; a later call would otherwise read a dead object.
    void TearDown() override { DefinirRelogioHistorico({}); }

    // The text must match the pattern in full, seconds included: "2026-03-05" alone would give an
    // invalid QDateTime, and the rows written after it would carry no usable time.
    void em(const char* momento) { agora_ = QDateTime::fromString(QString::fromLatin1(momento), "yyyy-MM-dd HH:mm:ss"); }
    // Counts the whole table, whatever the application or project, so a row written under the
    // wrong project also shows up as a difference.
    int linhas() { return contar("HISTORICO"); }
    // Narrows by application and project only; the tests rely on the result coming newest first.
    QList<Alteracao> historico(const QString& app, const QString& proj)
    {
        FiltroHistorico filtro;
        filtro.aplicativo = app;
        filtro.projeto = proj;
        return LerHistorico(dm(), filtro);
    }
    // A failed read is reported with EXPECT because ASSERT cannot be used in a method that returns
    // a value; the test then goes on with a default Funcao.
    Funcao ler(NaturezaFuncao n, const QString& categoria, const QString& app, const QString& proj, int id)
    {
        Funcao f;
        EXPECT_TRUE(LerFuncao(dm(), n, categoria, app, proj, id, f)) << id;
        return f;
    }
    // Takes the category from the project's own record, so the same call serves a development and
    // an enhancement. It counts the current data, which makes it the reference for the counts
    // rebuilt from history.
    ContagemDetalhada contagem(const QString& app, const QString& proj)
    {
        Projeto p;
        EXPECT_TRUE(LerProjeto(dm(), app, proj, p));
        ContagemDetalhada c;
        CalcularContagemDetalhada(dm(), app, proj, p.categoria, c);
        return c;
    }

    // The present moment for the history. Tests also compare against it directly, since a row's
    // time must equal it exactly.
    QDateTime agora_;
};

// The codes 7 and 8 tell the two authors apart: the case table stores just the code, and the
// expected name and computer are chosen from it.
const Pessoa Ana{7, "Ana Souza", "estacao-ana"};
const Pessoa Beto{8, "Beto Lima", "estacao-beto"};

// Runs the cases in table order on one shared database, so each starts from the state left by the
// ones before. Adding or moving a case can change identifiers and row counts further down.
TEST_P(Historico, CadaAlteracaoGravaUmaLinhaComAntesEDepois)
{
    criarBaseEMelhoria("A"); // D finalized: ALI 1, AIE 2, EE 1, SE 2; M copies them
    criarAplicacao("B");
    criarProjeto("B", "P", D);
    // Both get identifier 1, because data functions and transaction functions are numbered in
    // separate tables. The link cases below therefore expect the item "1/1".
    const Funcao cliente = incluir(D, "B", "P", "ALI", "Cliente", 1, 10);
    const Funcao entrada = incluir(D, "B", "P", "EE", "Entrada", 1, 4);

    // One change and the row it must produce. The item is the identifier within the table,
    // "transaction/data" for a link, and empty for tables that hold one row per project.
    struct Caso {
        const char* nome;
        std::function<void()> alterar;
        QString aplicativo, projeto, tabela, item, operacao;
        QJsonObject antes, depois; ///< the columns checked (empty object: the side must be empty)
        int codigo;
    };
    // Builds an expected side from column and value pairs. A column left out is not checked, so a
    // case names just the values that matter to it.
    const auto funcao = [](std::initializer_list<std::pair<const char*, QJsonValue>> valores) {
        QJsonObject o;
        for (const auto& [c, v] : valores)
            o[QString::fromLatin1(c)] = v;
        return o;
    };
    const std::vector<Caso> casos = {
        {"inclusão de função de dados",
         [&] {
             // The stored complexity and points are derived on saving: 6 record types with 19 data
             // items give Média and 10 points, which the row must show although the test never
             // sets them. "Cliente" holds identifier 1, so this one gets 2.
             Funcao f = NovaFuncao(NaturezaFuncao::Dados, D, "B", "P", "ALI");
             f.descricao = "Pedido";
             f.contagem = 6;
             f.itensDados = 19;
             SalvarFuncao(dm(), D, f, true, nullptr, Ana);
         },
         "B", "P", "FUN_TD_D", "2", "Inclusão", {},
         funcao({{"FUNCAO", "ALI"}, {"DESCRICAO", "Pedido"}, {"REG_LOGICOS", 6}, {"ITENS_DADOS", 19},
                 {"COMPLEXIDADE", "Média"}, {"PONTOS_FUNCAO", 10}, {"ID_FTD", 2}}),
         7},
        {"alteração de função de dados",
         [&] {
             // Starts from a copy so that cliente stays as it was read and can be passed as the
             // state to compare with. Going from 1 and 10 to 7 and 60 moves the function from
             // Baixa with 7 points to Alta with 15, so the derived columns must differ on the two
             // sides too.
             Funcao f = cliente;
             f.descricao = "Clientes";
             f.itensDados = 60;
             f.contagem = 7;
             SalvarFuncao(dm(), D, f, false, &cliente, Beto);
         },
         "B", "P", "FUN_TD_D", "1", "Alteração",
         funcao({{"DESCRICAO", "Cliente"}, {"REG_LOGICOS", 1}, {"ITENS_DADOS", 10}, {"COMPLEXIDADE", "Baixa"},
                 {"PONTOS_FUNCAO", 7}}),
         funcao({{"DESCRICAO", "Clientes"}, {"REG_LOGICOS", 7}, {"ITENS_DADOS", 60}, {"COMPLEXIDADE", "Alta"},
                 {"PONTOS_FUNCAO", 15}}),
         8},
        {"inclusão de função de transação",
         [&] {
             // "Entrada" still exists here and holds identifier 1 among the transactions, hence
             // the 2 expected; this case has to stay ahead of the one that deletes it.
             Funcao f = NovaFuncao(NaturezaFuncao::Transacao, D, "B", "P", "SE");
             f.descricao = "Relatório";
             f.contagem = 2;
             f.itensDados = 20;
             SalvarFuncao(dm(), D, f, true, nullptr, Ana);
         },
         "B", "P", "FUN_TT_D", "2", "Inclusão", {},
         funcao({{"FUNCAO", "SE"}, {"ARQ_LOGICOS", 2}, {"ITENS_DADOS", 20}, {"COMPLEXIDADE", "Alta"}, {"PONTOS_FUNCAO", 7}}),
         7},
        {"ligação incluída",
         [&] {
             // The three link cases form a chain: this one stores "Grava", the next replaces it
             // with "Lê", and the third deletes the link.
             EstruturaProcessos::IncluirLigacao(dm(), D, {entrada.id, "B", "P", cliente.id, "Grava", {}}, Ana);
         },
         "B", "P", "ESTR_TT_D", "1/1", "Inclusão", {}, funcao({{"ID_FTT", 1}, {"ID_FTD", 1}, {"OPERACAO", "Grava"}}), 7},
        {"ligação alterada",
         [&] {
             // The fifth value is the new operation and the sixth the one read before. The sixth
             // must equal what the store holds, here "Grava", or the change is refused.
             EstruturaProcessos::AlterarOperacao(dm(), D, {entrada.id, "B", "P", cliente.id, "Lê", "Grava"}, Beto);
         },
         "B", "P", "ESTR_TT_D", "1/1", "Alteração", funcao({{"OPERACAO", "Grava"}}), funcao({{"OPERACAO", "Lê"}}), 8},
        {"ligação eliminada",
         [&] { EstruturaProcessos::EliminarLigacao(dm(), D, {entrada.id, "B", "P", cliente.id, {}, "Lê"}, Ana); },
         "B", "P", "ESTR_TT_D", "1/1", "Exclusão", funcao({{"OPERACAO", "Lê"}}), {}, 7},
        {"exclusão de função de transação",
         [&] {
             // The link to this function was removed by an earlier case. With the link still
             // there, the deletion would write a second row for it and break the one-row assertion
             // below.
             Funcao f = entrada;
             ExcluirFuncao(dm(), D, f, &entrada, Beto);
         },
         "B", "P", "FUN_TT_D", "1", "Exclusão",
         funcao({{"FUNCAO", "EE"}, {"DESCRICAO", "Entrada"}, {"ARQ_LOGICOS", 1}, {"ITENS_DADOS", 4}, {"PONTOS_FUNCAO", 3}}),
         {}, 8},
        {"características",
         [&] {
             // Levels 0 and 13 change while the others keep their value. PERFORMANCE, expected as
             // 0 afterwards, shows that the row also carries columns the save left alone.
             ItensInfluencia itens;
             LerItensInfluencia(dm(), "B", "P", itens);
             ItensInfluencia novos = itens;
             novos.niveis[0] = 4;
             novos.niveis[13] = 2;
             GravarItensInfluencia(dm(), "B", "P", novos, D, &itens, Ana);
         },
         "B", "P", "ITEM_INF", "", "Alteração", funcao({{"COMUNICACAO_DADOS", 0}, {"FACILIDADE_MUDANCAS", 0}}),
         funcao({{"COMUNICACAO_DADOS", 4}, {"FACILIDADE_MUDANCAS", 2}, {"PERFORMANCE", 0}}), 7},
        {"inclusão na melhoria",
         [&] {
             // The enhancement already holds copies 1 and 2 of the baseline data functions, so the
             // new one is 3. Its CO_PROJETO_D is empty because it does not come from the baseline.
             Funcao f = NovaFuncao(NaturezaFuncao::Dados, M, "A", "M", "ALI");
             f.descricao = "Novo";
             f.contagem = 1;
             f.itensDados = 10;
             SalvarFuncao(dm(), M, f, true, nullptr, Beto);
         },
         "A", "M", "FUN_TD_M", "3", "Inclusão", {},
         funcao({{"FUNCAO", "ALI"}, {"MELHORIA", "INCLUSÃO"}, {"CO_PROJETO_D", ""}, {"PONTOS_FUNCAO", 7}}), 8},
        {"alteração de cópia da base",
         [&] {
             // The copy lida is taken before PrepararAlteracao marks the function, so it still has
             // the empty MELHORIA the store holds. Taken afterwards, it would no longer match the
             // row.
             Funcao f = ler(NaturezaFuncao::Dados, M, "A", "M", 1);
             const Funcao lida = f;
             PrepararAlteracao(f, M);
             f.itensDados = 20;
             SalvarFuncao(dm(), M, f, false, &lida, Ana);
         },
         "A", "M", "FUN_TD_M", "1", "Alteração", funcao({{"MELHORIA", ""}, {"ITENS_DADOS", 10}, {"CO_PROJETO_D", "D"}}),
         funcao({{"MELHORIA", "ALTERAÇÃO"}, {"ITENS_DADOS", 20}, {"CO_PROJETO_D", "D"}}), 7},
        {"exclusão de cópia da base",
         [&] {
             // Deleting a baseline copy in an enhancement keeps the row and marks it EXCLUSÃO. The
             // history therefore has values on both sides, unlike the deletion of "Entrada" in the
             // development project.
             Funcao f = ler(NaturezaFuncao::Transacao, M, "A", "M", 2);
             ExcluirFuncao(dm(), M, f, nullptr, Beto);
         },
         "A", "M", "FUN_TT_M", "2", "Exclusão", funcao({{"MELHORIA", ""}, {"DESCRICAO", "Relatório"}}),
         funcao({{"MELHORIA", "EXCLUSÃO"}, {"DESCRICAO", "Relatório"}}), 8},
        {"suspensão",
         [&] { ExecutarOperacaoCiclo(dm(), OperacaoCiclo::Suspender, "B", "P", D, {}, Ana); },
         "B", "P", "PROJETO", "", "Suspensão", funcao({{"SITUACAO", "A"}}), funcao({{"SITUACAO", "S"}}), 7},
        {"reativação",
         [&] { ExecutarOperacaoCiclo(dm(), OperacaoCiclo::Reativar, "B", "P", D, {}, Beto); },
         "B", "P", "PROJETO", "", "Reativação", funcao({{"SITUACAO", "S"}}), funcao({{"SITUACAO", "A"}}), 8},
    };
    int segundo = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // One second per case gives each row a time of its own, so the comparison with agora_
        // cannot be met by the row of an earlier case.
        agora_ = agora_.addSecs(1);
        ++segundo;
        const int antes = linhas();
        c.alterar();
        // Neither zero nor two rows will do. The assertion is fatal because the checks below would
        // otherwise describe the row of the previous case.
        ASSERT_EQ(linhas(), antes + 1);
        const QList<Alteracao> h = historico(c.aplicativo, c.projeto);
        ASSERT_FALSE(h.isEmpty());
        const Alteracao& a = h.first(); // newest first
        EXPECT_EQ(a.quando, agora_);
        EXPECT_EQ(a.tabela, c.tabela);
        EXPECT_EQ(a.item, c.item);
        EXPECT_EQ(a.operacao, c.operacao);
        EXPECT_EQ(a.quem.codigo, c.codigo);
        EXPECT_EQ(a.quem.nome, c.codigo == 7 ? "Ana Souza" : "Beto Lima");
        EXPECT_EQ(a.quem.computador, c.codigo == 7 ? "estacao-ana" : "estacao-beto");
        // Emptiness is compared apart from the values: the loops below run zero times for an empty
        // expected object and would accept an unexpected side without a word.
        EXPECT_EQ(a.antes.isEmpty(), c.antes.isEmpty());
        EXPECT_EQ(a.depois.isEmpty(), c.depois.isEmpty());
        // Walks the expected columns, not the recorded ones, so extra columns in the row are
        // accepted while a missing or different one fails.
        for (auto i = c.antes.begin(); i != c.antes.end(); ++i)
            EXPECT_EQ(a.antes.value(i.key()), i.value()) << "antes " << i.key().toStdString();
        for (auto i = c.depois.begin(); i != c.depois.end(); ++i)
            EXPECT_EQ(a.depois.value(i.key()), i.value()) << "depois " << i.key().toStdString();
    }
    EXPECT_EQ(segundo, int(casos.size()));
}

// Successful changes are made as Beto or without naming a person, and the attempts bound to fail
// as Ana, save the last suspension. A row left behind by a refused attempt thus shows up both in
// the total and by its author's name.
TEST_P(Historico, SalvamentoRecusadoOuFalhoNaoDeixaLinha)
{
    criarAplicacao("A");
    criarProjeto("A", "P", D);
    const Funcao lida = incluir(D, "A", "P", "ALI", "Cliente", 1, 10);
    Funcao outra = lida;
    outra.descricao = "Mudada por outro";
    SalvarFuncao(dm(), D, outra, false, &lida, Beto);
    const int antes = linhas();
    // The inclusion of "Cliente" and the change by Beto; the later totals build on these two rows.
    ASSERT_EQ(antes, 2);

    // A stale save: the row no longer holds what this station read.
    Funcao velha = lida;
    // The row now says "Mudada por outro" while lida still says "Cliente". The save is refused for
    // that difference, although it only meant to change the number of items.
    velha.itensDados = 30;
    EXPECT_THROW(SalvarFuncao(dm(), D, velha, false, &lida, Ana), ErroBanco);
    Funcao excluir = lida;
    EXPECT_THROW(ExcluirFuncao(dm(), D, excluir, &lida, Ana), ErroBanco);
    // A save the store refuses: a description wider than its column.
    Funcao larga = outra;
    // Passes outra, the current content of the row, as the state read. The comparison therefore
    // succeeds and it is the width of the text that makes the save fail.
    larga.descricao = QString(60, QLatin1Char('x'));
    EXPECT_THROW(SalvarFuncao(dm(), D, larga, false, &outra, Ana), ErroBanco);
    // A link to a function pair that already has one.
    EstruturaProcessos::IncluirLigacao(dm(), D, {1, "A", "P", 1, "Lê", {}}, Beto);
    EXPECT_THROW(EstruturaProcessos::IncluirLigacao(dm(), D, {1, "A", "P", 1, "Lê", {}}, Ana), ErroBanco);
    // Characteristics another station changed since they were read.
    ItensInfluencia lidos;
    LerItensInfluencia(dm(), "A", "P", lidos);
    ItensInfluencia mudados = lidos;
    // Beto's save moves the stored row away from lidos. Ana then sends the very same new levels
    // with the old state and is refused all the same, since the comparison is with what was read
    // and not with what is to be written.
    mudados.niveis[2] = 5;
    GravarItensInfluencia(dm(), "A", "P", mudados, D, &lidos, Beto);
    EXPECT_THROW(GravarItensInfluencia(dm(), "A", "P", mudados, D, &lidos, Ana), ErroBanco);
    // A change of a finalized project.
    finalizar("A", "P", D);
    // Taken after the finalization and before the last two attempts, so that those are measured
    // against a total which includes the finalization row.
    const int finalizado = linhas();
    Funcao depois = outra;
    depois.descricao = "Depois";
    // The state passed still matches the row, so this is not a stale save: the project's situation
    // forbids the change, which is reported as ErroContagem and not as ErroBanco.
    EXPECT_THROW(SalvarFuncao(dm(), D, depois, false, &outra, Ana), ErroContagem);
    EXPECT_THROW(ExecutarOperacaoCiclo(dm(), OperacaoCiclo::Suspender, "A", "P", D), ErroContagem);

    // Two rows before plus three accepted changes make five. The project has no conversion
    // functions, so its finalization adds a single row.
    EXPECT_EQ(finalizado, antes + 3) << "the link, the characteristics and the finalization";
    EXPECT_EQ(linhas(), finalizado);
    for (const Alteracao& a : historico("A", "P"))
        EXPECT_NE(a.quem.nome, "Ana Souza") << a.operacao.toStdString() << ' ' << a.tabela.toStdString();
}

// Finalizing an enhancement writes to the development project as well. The test prepares one
// change of each kind in M, finalizes it, and then reads the history of D.
TEST_P(Historico, FinalizacaoRegistraCadaMudancaDaBase)
{
    criarBaseEMelhoria("A");
    // The enhancement changes the ALI, excludes the AIE and the SE, includes an ALI and a conversion, and raises
    // a characteristic.
    Funcao cliente = ler(NaturezaFuncao::Dados, M, "A", "M", 1);
    PrepararAlteracao(cliente, M);
    cliente.itensDados = 60;
    cliente.contagem = 7;
    // No read state is passed, so the save is made without comparing the row with an earlier
    // reading.
    SalvarFuncao(dm(), M, cliente, false);
    Funcao banco = ler(NaturezaFuncao::Dados, M, "A", "M", 2);
    // These deletions mark the copies in M. The baseline rows themselves are untouched until the
    // finalization carries the marks over.
    ExcluirFuncao(dm(), M, banco);
    Funcao relatorio = ler(NaturezaFuncao::Transacao, M, "A", "M", 2);
    ExcluirFuncao(dm(), M, relatorio);
    incluir(M, "A", "M", "ALI", "Pedido", 1, 10);
    incluir(M, "A", "M", "EEC", "Carga", 1, 4);
    ItensInfluencia itens;
    LerItensInfluencia(dm(), "A", "M", itens);
    itens.niveis[4] = 3;
    GravarItensInfluencia(dm(), "A", "M", itens, M);

    // Sets a time later than the setup's, so the rows written by the finalization can be told from
    // the baseline's earlier history.
    em("2026-03-05 17:30:00");
    // D already has history from its own creation and finalization. This number is used below to
    // cut those rows off.
    const int antes = contar("HISTORICO", "CO_PROJETO = 'D'");
    ExecutarOperacaoCiclo(dm(), OperacaoCiclo::Finalizar, "A", "M", M, {}, Ana);

    QList<Alteracao> base = historico("A", "D");
    // With the newest rows first, the ones the finalization added are the first size minus antes.
    // If D had 6 rows before and has 11 now, the first 5 are kept.
    base = base.mid(0, base.size() - antes);
    QStringList vistas;
    for (const Alteracao& a : base) {
        EXPECT_EQ(a.quem.nome, "Ana Souza");
        EXPECT_EQ(a.quando, agora_);
        vistas << a.tabela + " " + a.item + " " + a.operacao;
    }
    // The rows share one instant and their order among themselves is not what is tested, so they
    // are sorted before the comparison.
    std::sort(vistas.begin(), vistas.end());
    // EE 1 of the baseline was not changed in the enhancement and has no row here. The two spaces
    // after ITEM_INF come from its empty item.
    EXPECT_EQ(vistas, (QStringList{"FUN_TD_D 1 Finalização: alteração", "FUN_TD_D 2 Finalização: exclusão",
                                   "FUN_TD_D 3 Finalização: inclusão", "FUN_TT_D 2 Finalização: exclusão",
                                   "ITEM_INF  Finalização: alteração"}))
        << "a conversion of the enhancement does not reach the baseline";
    for (const Alteracao& a : base) {
        // Before and after are the baseline's own values: 7 points as first counted, then 15 for 7
        // record types and 60 data items as changed in M.
        if (a.tabela == "FUN_TD_D" && a.item == "1") {
            EXPECT_EQ(a.antes.value("PONTOS_FUNCAO").toDouble(), 7);
            EXPECT_EQ(a.depois.value("PONTOS_FUNCAO").toDouble(), 15);
        }
        if (a.tabela == "FUN_TD_D" && a.item == "3") {
            EXPECT_EQ(a.depois.value("DESCRICAO").toString(), "Pedido");
            EXPECT_EQ(a.depois.value("PONTOS_FUNCAO").toDouble(), 7);
        }
        if (a.tabela == "ITEM_INF") {
            EXPECT_EQ(a.depois.value("VOLUME_TRANSACOES").toInt(), 3);
        }
    }
    const QList<Alteracao> melhoria = historico("A", "M");
    ASSERT_FALSE(melhoria.isEmpty());
    // The enhancement started as a copy of the four baseline functions, each recorded.
    QStringList copias;
    // Picks the rows written when M was created. CO_PROJETO_D names the project each copy came
    // from, which is D for all four.
    for (const Alteracao& a : melhoria)
        if (a.operacao == "Cópia da base")
            copias << a.tabela + " " + a.item + " " + a.depois.value("CO_PROJETO_D").toString();
    copias.sort();
    EXPECT_EQ(copias, (QStringList{"FUN_TD_M 1 D", "FUN_TD_M 2 D", "FUN_TT_M 1 D", "FUN_TT_M 2 D"}));
    // The project's own row is written last, so it comes first even though the other finalization
    // rows have the same time.
    EXPECT_EQ(melhoria.first().operacao, "Finalização");
    EXPECT_EQ(melhoria.first().depois.value("SITUACAO").toString(), "F");

    // A development finalization deletes the project's conversion functions: each is recorded.
    criarAplicacao("C");
    criarProjeto("C", "N", D);
    // An AEC is a conversion function and goes when the development is finalized; the plain ALI
    // next to it stays and must not get a deletion row.
    Funcao legado = incluir(D, "C", "N", "AEC", "Legado", 1, 4);
    incluir(D, "C", "N", "ALI", "Fica", 1, 4);
    finalizar("C", "N", D);
    // All these rows have the same time, so the positions checked below depend on rows of one
    // instant being listed with the last written first: the project's finalization, then the
    // deletion before it.
    const QList<Alteracao> n = historico("C", "N");
    ASSERT_GE(n.size(), 2);
    EXPECT_EQ(n.at(0).operacao, "Finalização");
    EXPECT_EQ(n.at(1).operacao, "Finalização: exclusão");
    EXPECT_EQ(n.at(1).item, QString::number(legado.id));
    EXPECT_EQ(n.at(1).antes.value("FUNCAO").toString(), "AEC");
}

// Deleting a transaction function takes its links along. Each link needs a row of its own, or the
// history could not tell which operations were lost.
TEST_P(Historico, ExclusaoDeFuncaoRegistraAsLigacoesQueSeVao)
{
    criarAplicacao("A");
    criarProjeto("A", "P", D);
    const Funcao cliente = incluir(D, "A", "P", "ALI", "Cliente", 1, 10);
    const Funcao pedido = incluir(D, "A", "P", "ALI", "Pedido", 1, 10);
    const Funcao entrada = incluir(D, "A", "P", "EE", "Entrada", 1, 4);
    EstruturaProcessos::IncluirLigacao(dm(), D, {entrada.id, "A", "P", cliente.id, "Grava", {}});
    EstruturaProcessos::IncluirLigacao(dm(), D, {entrada.id, "A", "P", pedido.id, "Lê", {}});
    const int antes = linhas();
    Funcao f = entrada;
    ExcluirFuncao(dm(), D, f, &entrada, Ana);
    // Two links and the function itself. The assertion is fatal because the newest three rows are
    // examined next.
    ASSERT_EQ(linhas(), antes + 3);
    QStringList vistas;
    for (const Alteracao& a : historico("A", "P").mid(0, 3)) {
        EXPECT_EQ(a.operacao, "Exclusão");
        EXPECT_TRUE(a.depois.isEmpty());
        vistas << a.tabela + " " + a.item + " " + a.antes.value("OPERACAO").toString();
    }
    vistas.sort();
    // In "1/2" the first number is the transaction and the second the data function. The entry for
    // the function ends in a space because FUN_TT_D has no OPERACAO value to add.
    EXPECT_EQ(vistas, (QStringList{"ESTR_TT_D 1/1 Grava", "ESTR_TT_D 1/2 Lê", "FUN_TT_D 1 "}));
}

// Breaks the history on purpose and then tries an inclusion, a deletion and a finalization, each
// of which must leave the data unchanged.
TEST_P(Historico, SemOHistoricoNenhumaAlteracaoSeGrava)
{
    criarBaseEMelhoria("A");
    Funcao lida = ler(NaturezaFuncao::Dados, M, "A", "M", 1);
    // Dropped only after the scenario and the reading are done, since building the scenario writes
    // history too.
    dm().ExecutarComando("DROP TABLE HISTORICO");
    // The history row goes with its change in one transaction: when it cannot be written the change is undone.
    Funcao f = NovaFuncao(NaturezaFuncao::Dados, M, "A", "M", "ALI");
    f.descricao = "Pedido";
    EXPECT_THROW(SalvarFuncao(dm(), M, f, true), ErroBanco);
    Funcao excluir = lida;
    EXPECT_THROW(ExcluirFuncao(dm(), M, excluir, &lida), ErroBanco);
    EXPECT_THROW(ExecutarOperacaoCiclo(dm(), OperacaoCiclo::Finalizar, "A", "M", M), ErroBanco);
    // The two baseline copies and nothing else: the inclusion of "Pedido" would have made it
    // three.
    EXPECT_EQ(contar("FUN_TD_M", "CO_PROJETO = 'M'"), 2);
    // An empty mark shows that the EXCLUSÃO set by the failed deletion was rolled back.
    EXPECT_EQ(valor("SELECT MELHORIA FROM FUN_TD_M WHERE ID_FTD = 1 AND CO_PROJETO = 'M'"), "");
    // The finalization takes several steps, and the project must still be active even though the
    // failure comes from writing the history.
    EXPECT_EQ(valor("SELECT SITUACAO FROM PROJETO WHERE CO_PROJETO = 'M'"), "A");
}

TEST_P(Historico, ImportacaoGravaUmaLinhaPorFuncao)
{
    criarAplicacao("A");
    criarProjeto("A", "P", D);
    QStringList linhasCsv{"Função;Descrição;Tipos de Registro / Arquivos Referenciados;TIPOS DE DADOS;Pontos de Função"};
    // Six more than one insertion group holds, so the import needs more than one group and a row
    // lost or repeated at the boundary would change the totals.
    const int total = GravacaoFuncoes::LinhasPorInsercao + 6; // more than one group
    // Odd lines become ALI and even lines EE, so both tables are filled. The data items grow with
    // i, which spreads the functions over different complexities, and the points column is 0
    // throughout.
    for (int i = 1; i <= total; ++i)
        linhasCsv << QStringLiteral("%1;Função %2;1;%3;0").arg(i % 2 ? "ALI" : "EE").arg(i).arg(i);
    const QString arquivo = base_.pasta() + "funcoes.csv";
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(linhasCsv.join("\r\n").toUtf8());
    f.close();
    // The true asks for the import to be written; the call at the end of the test passes false and
    // must leave the history as it is.
    const ResultadoImportacao r = ImportarArquivoFuncoes(dm(), "A", "P", arquivo, QString(), true, {}, Beto);
    ASSERT_TRUE(r.gravada);
    const QList<Alteracao> h = historico("A", "P");
    ASSERT_EQ(h.size(), total);
    // The key joins table and item because the two tables number their functions separately: ALI 1
    // and EE 1 are different functions with the same item.
    QSet<QString> funcoes;
    for (const Alteracao& a : h) {
        EXPECT_EQ(a.operacao, "Importação");
        EXPECT_EQ(a.quem.nome, "Beto Lima");
        EXPECT_TRUE(a.antes.isEmpty());
        // The recorded values are compared with the function read back from the store. The points
        // must be those actually saved, not the 0 given in the file.
        const Funcao gravada = ler(a.tabela == "FUN_TD_D" ? NaturezaFuncao::Dados : NaturezaFuncao::Transacao, D, "A",
                                   "P", a.item.toInt());
        EXPECT_EQ(a.depois.value("DESCRICAO").toString(), gravada.descricao);
        EXPECT_EQ(a.depois.value("PONTOS_FUNCAO").toDouble(), gravada.pontos);
        funcoes.insert(a.tabela + a.item);
    }
    // As many distinct functions as rows means that none was recorded twice in place of another.
    EXPECT_EQ(funcoes.size(), total);
    // A dry run records nothing.
    ImportarArquivoFuncoes(dm(), "A", "P", arquivo, QString(), false, {}, Beto);
    // Counts the whole table, so this also shows that creating the application and the project
    // wrote no history here.
    EXPECT_EQ(linhas(), total);
}

// Compares the figures a detailed count shows.
void ConferirContagem(const ContagemDetalhada& obtida, const ContagemDetalhada& esperada, const char* momento)
{
    // Adds the moment to each failure message, as this function is called many times with the same
    // checks.
    SCOPED_TRACE(momento);
    EXPECT_DOUBLE_EQ(obtida.naoAjustados, esperada.naoAjustados);
    EXPECT_DOUBLE_EQ(obtida.ajustados, esperada.ajustados);
    EXPECT_EQ(obtida.tamanho, esperada.tamanho);
    EXPECT_EQ(obtida.itens.total(), esperada.itens.total());
    EXPECT_DOUBLE_EQ(obtida.desenvolvimento.fatorAjuste, esperada.desenvolvimento.fatorAjuste);
    EXPECT_DOUBLE_EQ(obtida.melhoria.fatorDepois, esperada.melhoria.fatorDepois);
    EXPECT_DOUBLE_EQ(obtida.melhoria.fatorAntes, esperada.melhoria.fatorAntes);
    // Compares type by type, because two errors in opposite directions could cancel out in the
    // totals above.
    for (const QString& t : TiposDesenvolvimento())
        EXPECT_DOUBLE_EQ(obtida.desenvolvimento.valorTipo(t), esperada.desenvolvimento.valorTipo(t)) << t.toStdString();
    for (const QString& t : TiposMelhoria())
        EXPECT_DOUBLE_EQ(obtida.melhoria.valorTipo(t), esperada.melhoria.valorTipo(t)) << t.toStdString();
}

// Counts both projects live at three moments while their life goes on, and only at the end asks
// the history for the same moments. By then the data have moved on, so a match has to come from
// the recorded changes.
TEST_P(Historico, ContagemEmCadaMomentoIgualAContagemDeEntao)
{
    struct Momento {
        const char* quando;
        ContagemDetalhada d, m;
    };
    std::vector<Momento> tirados;
    // Stores the live counts under the given time without moving the clock. Both projects must
    // exist already, since contagem expects to find them.
    const auto tirar = [&](const char* quando) { tirados.push_back({quando, contagem("A", "D"), contagem("A", "M")}); };

    em("2026-03-02 09:00:00");
    criarAplicacao("A");
    criarProjeto("A", "D", D);
    incluir(D, "A", "D", "ALI", "Cliente", 1, 10);
    incluir(D, "A", "D", "AIE", "Banco", 2, 25);
    incluir(D, "A", "D", "EE", "Incluir", 1, 5);
    incluir(D, "A", "D", "AEC", "Legado", 1, 5);
    em("2026-03-02 10:00:00");
    Funcao cliente = ler(NaturezaFuncao::Dados, D, "A", "D", 1);
    // Lifts the ALI from 7 to 15 points, which separates the count at 09:30 from any taken after
    // 10:00.
    cliente.contagem = 7;
    cliente.itensDados = 60;
    SalvarFuncao(dm(), D, cliente, false);
    ItensInfluencia itens;
    itens.niveis.fill(3);
    GravarItensInfluencia(dm(), "A", "D", itens, D);
    Funcao banco = ler(NaturezaFuncao::Dados, D, "A", "D", 2);
    ExcluirFuncao(dm(), D, banco);
    incluir(D, "A", "D", "SE", "Relatório", 2, 20);
    em("2026-03-03 08:00:00");
    finalizar("A", "D", D); // the conversion goes
    em("2026-03-03 08:00:30");
    criarProjeto("A", "M", M);
    // The last change is at 08:00:30 and the moment asked for is 29 seconds later, so a moment
    // between recorded times has to give the state after the latest change before it.
    tirar("2026-03-03 08:00:59");

    em("2026-03-04 11:00:00");
    Funcao mc = ler(NaturezaFuncao::Dados, M, "A", "M", 1);
    const Funcao lida = mc;
    PrepararAlteracao(mc, M);
    mc.contagem = 1;
    mc.itensDados = 10;
    SalvarFuncao(dm(), M, mc, false, &lida);
    incluir(M, "A", "M", "CE", "Consulta", 2, 20);
    ItensInfluencia im;
    LerItensInfluencia(dm(), "A", "M", im);
    im.niveis[0] = 5;
    GravarItensInfluencia(dm(), "A", "M", im, M);
    // Uses the very second of the changes just made: a row whose time equals the moment asked for
    // has to be included.
    tirar("2026-03-04 11:00:00");

    em("2026-03-05 16:00:00");
    // Alters D as well as M. The counts of D stored earlier can now be obtained only by going back
    // past this finalization.
    ExecutarOperacaoCiclo(dm(), OperacaoCiclo::Finalizar, "A", "M", M); // the baseline changes
    tirar("2026-03-05 16:00:00");

    // The moments taken, one before anything and one between two changes of the same day.
    ContagemDetalhada vazia;
    // Nothing had been recorded by this moment, so the expected figures are those of a count with
    // no functions.
    vazia.categoria = D;
    ConferirContagem(CalcularContagemEm(dm(), "A", "D", QDateTime(QDate(2026, 3, 1), QTime(23, 0))), vazia,
                     "before the first change");
    for (const Momento& m : tirados) {
        const QDateTime quando = QDateTime::fromString(QString::fromLatin1(m.quando), "yyyy-MM-dd HH:mm:ss");
        ConferirContagem(CalcularContagemEm(dm(), "A", "D", quando), m.d, m.quando);
        ConferirContagem(CalcularContagemEm(dm(), "A", "M", quando), m.m, m.quando);
    }
    // Falls between the inclusions at 09:00 and the changes at 10:00 of the same day, so the
    // deleted AIE must be present and the ALI still at its first size.
    const ContagemDetalhada nove = CalcularContagemEm(dm(), "A", "D", QDateTime(QDate(2026, 3, 2), QTime(9, 30)));
    // Adds up to 22. The AEC counts here although the finalization later deletes it.
    EXPECT_DOUBLE_EQ(nove.naoAjustados, 7 + 7 + 3 + 5) << "ALI, AIE, EE and AEC as first included";
    // The levels were still all zero at 09:30; they are raised to 3 at 10:00.
    EXPECT_DOUBLE_EQ(nove.desenvolvimento.fatorAjuste, 0.65);

    // Through the command: --as-of gives what count gave then, and the present equals count.
    const auto json = [&](QStringList argumentos) {
        QString saida, erros;
        QTextStream s(&saida), e(&erros);
        EXPECT_EQ(ComandoCount(argumentos << "--json" << "--home" << base_.pasta(), s, e), 0) << erros.toStdString();
        s.flush();
        QJsonObject o = QJsonDocument::fromJson(saida.toUtf8()).object();
        return o;
    };
    const QJsonObject agora = json({"A", "D"});
    // A moment after every change must rebuild the present state, and the whole output is
    // compared, not just the totals.
    EXPECT_EQ(json({"A", "D", "--as-of", "2030-01-01 00:00:00"}), agora);
    EXPECT_EQ(json({"A", "M", "--as-of", "2030-01-01"}), json({"A", "M"}));
    const QJsonObject entao = json({"A", "D", "--as-of", "2026-03-04 11:00:00"});
    // Index 1 is the count taken on 4 March at 11:00. The command gives two decimals, so the
    // stored figure is rounded the same way before comparing.
    EXPECT_DOUBLE_EQ(entao["ajustados"].toDouble(), Arredondar(tirados.at(1).d.ajustados, 2));
    EXPECT_NE(entao["ajustados"].toDouble(), agora["ajustados"].toDouble()) << "the finalization changed the baseline";
    // A date without a time stands for the end of that day, and both ways of giving the option,
    // with "=" or as a separate argument, must be accepted.
    EXPECT_EQ(json({"A", "D", "--as-of=2026-03-02"}), json({"A", "D", "--as-of", "2026-03-02 23:59:59"}));

    QString saida, erros;
    QTextStream s(&saida), e(&erros);
    EXPECT_EQ(ComandoCount({"A", "D", "--as-of", "ontem", "--home", base_.pasta()}, s, e), 2);
    e.flush();
    EXPECT_TRUE(erros.contains("Data inválida em --as-of: ontem")) << erros.toStdString();
}

// Three changes on three days, two of them to data function 1 and one to transaction function 1,
// are enough to tell each filter's effect apart.
TEST_P(Historico, ComandoHistoryListaDoMaisRecenteComFiltros)
{
    criarAplicacao("A");
    criarProjeto("A", "P", D);
    em("2026-03-02 09:00:00");
    Funcao f = NovaFuncao(NaturezaFuncao::Dados, D, "A", "P", "ALI");
    f.descricao = "Cliente";
    f.contagem = 1;
    f.itensDados = 10;
    SalvarFuncao(dm(), D, f, true, nullptr, Ana);
    em("2026-03-03 10:00:00");
    // The save has already given f its identifier, so this copy is a complete picture of the
    // stored row for the next save to compare with.
    const Funcao lida = f;
    f.descricao = "Clientes";
    SalvarFuncao(dm(), D, f, false, &lida, Beto);
    em("2026-03-04 11:00:00");
    incluir(D, "A", "P", "EE", "Entrada", 1, 4);

    const auto rodar = [&](const QStringList& argumentos) {
        return ExecutarComandoCli(ComandoHistory, argumentos, base_.pasta());
    };
    const Execucao todos = rodar({"A", "P", "--json"});
    ASSERT_EQ(todos.codigo, 0) << todos.erros.toStdString();
    const QJsonArray lista = QJsonDocument::fromJson(todos.saida.toUtf8()).array();
    ASSERT_EQ(lista.size(), 3);
    // Position 1 of the newest-first list is Beto's change, the one row of the three with values
    // on both sides.
    const QJsonObject alteracao = lista.at(1).toObject();
    for (const char* campo : {"quando", "quem", "computador", "aplicacao", "projeto", "item", "operacao", "antes", "depois"})
        EXPECT_TRUE(alteracao.contains(QLatin1String(campo))) << campo;
    EXPECT_EQ(lista.at(0).toObject()["quando"].toString(), "2026-03-04 11:00:00");
    EXPECT_EQ(alteracao["quando"].toString(), "2026-03-03 10:00:00");
    EXPECT_EQ(alteracao["quem"].toString(), "Beto Lima");
    EXPECT_EQ(alteracao["codigo_usuario"].toInt(), 8);
    EXPECT_EQ(alteracao["computador"].toString(), "estacao-beto");
    EXPECT_EQ(alteracao["aplicacao"].toString(), "A");
    EXPECT_EQ(alteracao["projeto"].toString(), "P");
    EXPECT_EQ(alteracao["item"].toString(), "1");
    EXPECT_EQ(alteracao["operacao"].toString(), "Alteração");
    EXPECT_EQ(alteracao["antes"].toObject()["DESCRICAO"].toString(), "Cliente");
    EXPECT_EQ(alteracao["depois"].toObject()["DESCRICAO"].toString(), "Clientes");
    EXPECT_TRUE(lista.at(2).toObject()["antes"].toObject().isEmpty());
    // The services called without a person record the operating system's login (the command line's).
    EXPECT_EQ(lista.at(0).toObject()["quem"].toString(), PessoaDoSistema().nome);
    EXPECT_TRUE(lista.at(0).toObject()["codigo_usuario"].isNull());

    // A date alone covers the whole day: as --since it starts at its beginning, as --until it runs
    // to its end. With a time the bound is exact: 09:00:01 drops the row of 09:00:00, while an
    // --until of 10:00:00 keeps the row of that second. The function filter looks at the
    // identifier alone, so "1" finds both the data and the transaction function.
    struct Caso {
        QStringList argumentos;
        QStringList quando;
    } casos[] = {
        {{"--since", "2026-03-03"}, {"2026-03-04 11:00:00", "2026-03-03 10:00:00"}},
        {{"--until", "2026-03-03"}, {"2026-03-03 10:00:00", "2026-03-02 09:00:00"}},
        {{"--since", "2026-03-02 09:00:01", "--until=2026-03-03 10:00:00"}, {"2026-03-03 10:00:00"}},
        {{"--function", "1"}, {"2026-03-04 11:00:00", "2026-03-03 10:00:00", "2026-03-02 09:00:00"}},
        {{"--function", "1", "--until", "2026-03-03 23:00:00"}, {"2026-03-03 10:00:00", "2026-03-02 09:00:00"}},
        {{"--function", "2"}, {}},
    };
    for (const Caso& c : casos) {
        const Execucao r = rodar(QStringList{"A", "P", "--json"} + c.argumentos);
        ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
        QStringList obtidos;
        for (const QJsonValue& v : QJsonDocument::fromJson(r.saida.toUtf8()).array())
            obtidos << v.toObject()["quando"].toString();
        EXPECT_EQ(obtidos, c.quando) << c.argumentos.join(' ').toStdString();
    }

    const Execucao texto = rodar({"A", "P", "--function", "1"});
    ASSERT_EQ(texto.codigo, 0);
    // The text form puts the person's code in brackets after the name and shows each changed
    // column as old value, arrow, new value.
    EXPECT_TRUE(texto.saida.contains("2026-03-03 10:00:00  Beto Lima (8)  estacao-beto  Alteração  FUN_TD_D 1\n"
                                     "    DESCRICAO: Cliente -> Clientes\n"))
        << texto.saida.toStdString();

    // Status 2 stands for arguments that cannot be used and 1 for a well-formed request about a
    // project that does not exist.
    const struct {
        QStringList argumentos;
        int codigo;
        const char* erro;
    } erradas[] = {
        {{"A"}, 2, "Informe a aplicação e o projeto."},
        {{"A", "P", "--since", "amanhã"}, 2, "Data inválida em --since: amanhã"},
        {{"A", "P", "--function", "x"}, 2, "Identificador de função inválido: x"},
        {{"A", "P", "--function"}, 2, "Falta o valor de uma opção."},
        {{"A", "P", "--person", "x"}, 2, "Opção desconhecida: --person"},
        {{"A", "X"}, 1, "Projeto não registrado: A/X"},
    };
    for (const auto& c : erradas) {
        const Execucao r = rodar(c.argumentos);
        EXPECT_EQ(r.codigo, c.codigo) << c.argumentos.join(' ').toStdString();
        EXPECT_TRUE(r.erros.contains(QString::fromUtf8(c.erro))) << r.erros.toStdString();
    }
}

// Takes the JSON list as the reference and checks that the report shows the same changes in the
// same order.
TEST_P(Historico, ComandoHistoryGravaORelatorioDasMesmasAlteracoes)
{
    criarAplicacao("A");
    criarProjeto("A", "P", D);
    Funcao f = incluir(D, "A", "P", "ALI", "Cliente", 1, 10);
    em("2026-03-03 10:00:00");
    const Funcao lida = f;
    f.descricao = "Clientes";
    SalvarFuncao(dm(), D, f, false, &lida, Beto);
    em("2026-03-04 11:00:00");
    incluir(D, "A", "P", "AIE", "Banco", 1, 10);
    CopiarModelos(QStringLiteral(MEDIRIX_MODELOS), base_.pasta());

    // Both formats get the same function filter. The AIE has identifier 2 and must be left out of
    // both.
    const Execucao json = ExecutarComandoCli(ComandoHistory, {"A", "P", "--function", "1", "--json"}, base_.pasta());
    ASSERT_EQ(json.codigo, 0) << json.erros.toStdString();
    QStringList esperados;
    // The report prints day/month/year, so the JSON times are rewritten in that form before the
    // comparison.
    for (const QJsonValue& v : QJsonDocument::fromJson(json.saida.toUtf8()).array())
        esperados << QDateTime::fromString(v.toObject()["quando"].toString(), "yyyy-MM-dd HH:mm:ss")
                         .toString("dd/MM/yyyy HH:mm:ss");
    // The inclusion at the fixture's starting time and the change on 3 March; the check also keeps
    // two empty lists from passing as equal.
    ASSERT_EQ(esperados.size(), 2);

    // The program itself, as a user runs it: the same changes, written as the report.
    const QString html = base_.pasta() + "historico.html", pdf = base_.pasta() + "historico.pdf";
    // Runs as a separate process that finds the database through --home, so it sees only what the
    // test has really saved.
    QProcess programa;
    programa.start(QStringLiteral(MEDIRIX_CLI), {"--home", base_.pasta(), "history", "A", "P", "--function", "1",
                                                 "--html", html, "--pdf", pdf});
    ASSERT_TRUE(programa.waitForFinished(60000));
    ASSERT_EQ(programa.exitCode(), 0) << programa.readAllStandardError().toStdString();
    const QString escritos = QString::fromUtf8(programa.readAllStandardOutput());
    EXPECT_TRUE(escritos.contains(html) && escritos.contains(pdf)) << escritos.toStdString();
    QFile f1(html);
    ASSERT_TRUE(f1.open(QIODevice::ReadOnly));
    const QString pagina = QString::fromUtf8(f1.readAll());
    QStringList impressos;
    // Captures a date and time filling the first cell of a table row, which leaves out dates
    // printed elsewhere on the page.
    static const QRegularExpression quando(QStringLiteral("<tr><td[^>]*>(\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d)</td>"));
    for (auto m = quando.globalMatch(pagina); m.hasNext();)
        impressos << m.next().captured(1);
    // The matches are collected in page order, so a report sorted the other way fails even with
    // the right rows.
    EXPECT_EQ(impressos, esperados) << pagina.toStdString();
    EXPECT_TRUE(pagina.contains("Item: Função 1"));
    EXPECT_TRUE(pagina.contains("Clientes"));
    EXPECT_FALSE(pagina.contains("Banco")) << "the filter reached the report";
    QFile f2(pdf);
    ASSERT_TRUE(f2.open(QIODevice::ReadOnly));
    // A PDF file begins with this signature, so an empty or HTML file under that name is caught
    // without reading the content.
    EXPECT_TRUE(f2.read(5).startsWith("%PDF-"));

    // The first list leaves --pdf without a file name and the second asks for JSON and a report at
    // once; both must end with status 2 and the usage text.
    for (const QStringList& errado : {QStringList{"A", "P", "--pdf"}, QStringList{"A", "P", "--json", "--pdf", "x.pdf"}}) {
        const Execucao r = ExecutarComandoCli(ComandoHistory, errado, base_.pasta());
        EXPECT_EQ(r.codigo, 2) << errado.join(' ').toStdString();
        EXPECT_TRUE(r.erros.contains("Uso: medirix-cli history")) << r.erros.toStdString();
    }
}

// Runs every test above once on each of the two stores, so an expectation added here has to hold
// for both.
INSTANCIAR_NAS_DUAS_BASES(Historico);

} // namespace
