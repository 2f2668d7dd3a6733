// Drives the data and transactional function windows, and their opening from
// the main window, over a throw-away SQLite base.

#include "ApoioJanelas.h"
#include "BaseDeTeste.h"
#include "Global.h"
#include "Ini.h"
#include "ModuloDados.h"
#include "RegistroJanelas.h"
#include "TfFuncaoPesquisar.h"
#include "TfFuncaoRegistrar.h"
#include "TfHistorico.h"
#include "PessoaDaSessao.h"
#include "Utilitarios.h"
#include "TfMain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <functional>
#include <QTableView>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// Works the function windows as a user would, by keys, fields and buttons, and checks the screen,
// the message boxes and the stored rows against each other. The fixture opens a base for each test
// and seeds application APP with projects D1 and M1 and a function 1 in the four function tables.
// Helpers set the current project in uGlobal before a window is built, and reading a stored row
// relies on that same project still being current. Queued answers must be in place before the key
// that raises the question. The closing test needs neither base nor window and checks only how the
// recorded person is worked out.
const VarianteFuncao DadosD{NaturezaFuncao::Dados, false};
const VarianteFuncao DadosM{NaturezaFuncao::Dados, true};
const VarianteFuncao TransacaoD{NaturezaFuncao::Transacao, false};
const VarianteFuncao TransacaoM{NaturezaFuncao::Transacao, true};

std::string nome(const VarianteFuncao& v) { return v.nomeJanela().toStdString(); }

// Owns the base and the box answers, both created again for each test, so ids start over: function
// 1 exists and the next one included is 2.
class JanelasFuncao : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString motivo;
        // A fatal failure here keeps gtest from running the test body, so no test works on a base
        // that did not open; motivo tells why.
        ASSERT_TRUE(base_.abrir(TipoBase::SQLite, motivo)) << motivo.toStdString();
        dm().InserirLinha(QStringLiteral("APLICATI"), {QStringLiteral("APP"), QStringLiteral("Aplicação"),
                                                       QStringLiteral("Maria"), QVariant(), QVariant(), QDate(2006, 3, 5)});
        projeto("D1", Codigos::Desenvolvimento);
        projeto("M1", Codigos::Melhoria);
        // Function 1 of the baseline, copied unchanged into the enhancement M1.
        for (NaturezaFuncao n : {NaturezaFuncao::Dados, NaturezaFuncao::Transacao}) {
            const QString tipo = n == NaturezaFuncao::Dados ? Codigos::ALI : Codigos::SE;
            const int itens = itensBase(n);
            const double pontos = n == NaturezaFuncao::Dados ? 10 : 5;
            dm().InserirLinha(TabelasDaNatureza(n).desenvolvimento,
                              {1, "APP", "D1", tipo, "Clientes", 2, itens, Codigos::Media, pontos});
            // The copy has D1 as its source project and a null mark, which is how a function not
            // yet touched by the enhancement looks.
            funcaoM(n, 1, "APP", "M1", "D1", tipo, "Clientes", 2, itens, Codigos::Media, pontos, QVariant());
        }
    }

    void TearDown() override
    {
        // These globals outlive the fixture. The situation matters most, since abrir keeps one it
        // finds set.
        uGlobal.AplicacaoAtual.clear();
        uGlobal.ProjetoAtual.clear();
        uGlobal.CategoriaAtual.clear();
        uGlobal.SituacaoAtual.clear();
    }

    TfdmApf& dm() { return base_.dm(); }
    /// Data items of the baseline function 1: "Média" with 2 record types or files referenced.
    static int itensBase(NaturezaFuncao n) { return n == NaturezaFuncao::Dados ? 30 : 10; }

    // The application can be given because one test needs the same project code under two
    // applications.
    void projeto(const char* prj, const QString& categoria, const char* app = "APP")
    {
        dm().InserirLinha(QStringLiteral("PROJETO"), {QString::fromUtf8(app), QString::fromUtf8(prj), QStringLiteral("Projeto"),
                                                      categoria, QDate(2006, 1, 1), QVariant(), QStringLiteral("A")});
    }

    // Adds one row to the enhancement table of the nature, values in column order. A null prjD
    // means a function born in the enhancement; a null melhoria means a copy without changes.
    void funcaoM(NaturezaFuncao n, int id, const char* app, const char* prj, const QVariant& prjD, const QString& tipo,
                 const char* descricao, int contagem, int itens, const QString& complexidade, double pontos,
                 const QVariant& melhoria)
    {
        dm().InserirLinha(TabelasDaNatureza(n).melhoria, {id, QString::fromUtf8(app), QString::fromUtf8(prj), prjD, tipo,
                                                          QString::fromUtf8(descricao), contagem, itens, complexidade, pontos,
                                                          melhoria});
    }

    /// The current project of the variant's category: D1 or M1, in the situation given.
    void contexto(const VarianteFuncao& v, const QString& situacao = Codigos::Ativo)
    {
        uGlobal.AplicacaoAtual = QStringLiteral("APP");
        uGlobal.ProjetoAtual = v.melhoria ? QStringLiteral("M1") : QStringLiteral("D1");
        uGlobal.CategoriaAtual = v.categoria();
        uGlobal.SituacaoAtual = situacao;
        // The situation goes to the project's row as well as to the global, so a window finds the
        // same answer in either place.
        dm().ExecutarComando(QStringLiteral("UPDATE PROJETO SET SITUACAO = ? WHERE CO_PROJETO = ?"),
                             {situacao, uGlobal.ProjetoAtual});
    }

    TfFuncaoRegistrar* abrir(const VarianteFuncao& v)
    {
        // A situation set earlier by contexto is kept, which lets a test open the window on a
        // suspended project; with none set the project is active.
        contexto(v, uGlobal.SituacaoAtual.isEmpty() ? Codigos::Ativo : uGlobal.SituacaoAtual);
        auto* j = new TfFuncaoRegistrar(v);
        Ativar(j);
        return j;
    }

    /// A column of the stored function.
    QVariant gravado(const VarianteFuncao& v, int id, const QString& coluna)
    {
        // The project comes from uGlobal, not from the variant, so this is to be called while that
        // variant's context is current. With M1 current, a row of D1 would come back as
        // "<ausente>".
        const TabelasFuncao& t = TabelasDaNatureza(v.natureza);
        auto q = dm().AbrirConsulta(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND CO_APLICATIVO = ? AND CO_PROJETO = ?")
                                        .arg(coluna, v.tabela(), t.colunaId),
                                    {id, QStringLiteral("APP"), uGlobal.ProjetoAtual});
        return q->next() ? q->value(0) : QVariant(QStringLiteral("<ausente>"));
    }

    // Counts the rows of all projects in the table, the seeded function included.
    int linhas(const QString& tabela)
    {
        QString n;
        dm().ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabela), n);
        return n.toInt();
    }

    // Finds a field by object name and gives null when there is none; the tests use the result
    // without a check.
    static QLineEdit* caixa(QWidget* j, const char* nome) { return j->findChild<QLineEdit*>(QLatin1String(nome)); }
    static QComboBox* tipos(QWidget* j) { return j->findChild<QComboBox*>(QStringLiteral("cbxFuncao")); }

    // Makes the row with this id current, wherever the list shows it; an id not listed leaves the
    // current row alone.
    static void selecionar(TfFuncaoRegistrar* j, int id)
    {
        const QString coluna = TabelasDaNatureza(j->Variante().natureza).colunaId;
        for (int linha = 0; linha < j->Conjunto()->rowCount(); ++linha)
            if (j->Conjunto()->valor(linha, coluna).toInt() == id)
                j->DefinirLinhaAtual(linha);
    }

    /// Types a function into the "Cadastro" page.
    static void digitar(QWidget* j, const QString& tipo, const QString& descricao, int contagem, int itens)
    {
        // findText gives -1 for a type the box does not offer, and that index leaves the box with
        // nothing chosen. The fields are filled with setText, so no key events are involved here.
        tipos(j)->setCurrentIndex(tipos(j)->findText(tipo));
        caixa(j, "edtDescricao")->setText(descricao);
        caixa(j, "edtContagem")->setText(QString::number(contagem));
        caixa(j, "edtItens")->setText(QString::number(itens));
    }

    BaseDeTeste base_;
    RespostaCaixas caixas_;
};

// Follows a new data function from the empty form to the stored row. The user types only type,
// description and counts; the id, the complexity and the points are filled in by the save.
TEST_F(JanelasFuncao, IncluirMostraComplexidadeEPontosEPermaneceEmInclusao)
{
    QPointer<TfFuncaoRegistrar> j = abrir(DadosD);
    EXPECT_EQ(j->windowTitle(), QStringLiteral("Funções Tipo Dados"));
    EXPECT_EQ(j->NomeJanela(), QStringLiteral("fFuncaoTipoDadosDRegistrar"));
    EXPECT_EQ(j->TopicoAjuda(), 100);
    ASSERT_EQ(j->Conjunto()->rowCount(), 1);
    EXPECT_EQ(j->Conjunto()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Tipos Registro"));

    Teclar(j, Qt::Key_F2);
    ASSERT_TRUE(j->EmEdicao());
    EXPECT_EQ(tipos(j)->currentText(), Codigos::ALI);
    EXPECT_EQ(caixa(j, "edtAplicacao")->text(), QStringLiteral("APP"));
    EXPECT_EQ(caixa(j, "edtProjeto")->text(), QStringLiteral("D1"));
    // A new function starts with both counts at 0, not with those of the row that was current.
    EXPECT_EQ(caixa(j, "edtContagem")->text(), QStringLiteral("0"));
    EXPECT_EQ(caixa(j, "edtItens")->text(), QStringLiteral("0"));
    digitar(j, Codigos::ALI, QStringLiteral("Pedidos"), 3, 30);
    Teclar(j, Qt::Key_F5);
    EXPECT_TRUE(caixas_.textos.isEmpty()) << caixas_.textos.join('|').toStdString();
    ASSERT_FALSE(j->EmEdicao());
    // The seeded function has id 1, so the first inclusion gets 2.
    EXPECT_EQ(caixa(j, "edtIdentificador")->text(), QStringLiteral("2"));
    // An ALI with 3 record types and 30 items is "Média", worth 10 points; the screen and the
    // table must agree on it.
    EXPECT_EQ(caixa(j, "edtComplexidade")->text(), Codigos::Media);
    EXPECT_EQ(caixa(j, "edtPontos")->text(), QStringLiteral("10"));
    EXPECT_EQ(gravado(DadosD, 2, QStringLiteral("COMPLEXIDADE")).toString(), Codigos::Media);
    EXPECT_EQ(gravado(DadosD, 2, QStringLiteral("PONTOS_FUNCAO")).toDouble(), 10);
    EXPECT_EQ(j->Conjunto()->rowCount(), 2);

    // "Permanecer em inclusão": after the save a new inclusion starts with the type just saved.
    j->CaixaPermanecer()->setChecked(true);
    Teclar(j, Qt::Key_F2);
    // One record type with 51 items also comes to "Média", but an AIE of that complexity is worth
    // 7 points where an ALI is worth 10.
    digitar(j, Codigos::AIE, QStringLiteral("Tabela de CEP"), 1, 51);
    Teclar(j, Qt::Key_F5);
    EXPECT_TRUE(j->EmEdicao());
    EXPECT_EQ(j->Situacao(), TfPadraoCadastro::TextoInclusao);
    EXPECT_EQ(tipos(j)->currentText(), Codigos::AIE);
    // Only the type is carried over to the next inclusion; the description starts empty.
    EXPECT_TRUE(caixa(j, "edtDescricao")->text().isEmpty());
    EXPECT_EQ(gravado(DadosD, 3, QStringLiteral("COMPLEXIDADE")).toString(), Codigos::Media);
    EXPECT_EQ(gravado(DadosD, 3, QStringLiteral("PONTOS_FUNCAO")).toDouble(), 7);
    Teclar(j, Qt::Key_F6);
    EXPECT_FALSE(j->EmEdicao());
    // Functions 1, 2 and 3: the inclusion dropped with F6 left no row.
    EXPECT_EQ(linhas(QStringLiteral("FUN_TD_D")), 3);
    j->Fechar();
}

// Shows what becomes of the conversion types. A development project stores AEC and EEC as typed;
// an enhancement stores the plain type, AIE or EE, and records the conversion in the mark instead.
TEST_F(JanelasFuncao, FuncoesDeConversaoPorCategoria)
{
    const struct Caso {
        VarianteFuncao variante;
        QString tipo;
        int contagem, itens;
        // What the save is expected to store. An empty melhoria belongs to the development cases,
        // where the mark is not checked.
        QString tipoGravado, melhoria, complexidade;
        double pontos;
    } casos[] = {
        {DadosD, Codigos::AEC, 3, 30, Codigos::AEC, QString(), Codigos::Media, 7},
        {DadosM, Codigos::AEC, 3, 30, Codigos::AIE, Codigos::Conversao, Codigos::Media, 7},
        {TransacaoD, Codigos::EEC, 2, 10, Codigos::EEC, QString(), Codigos::Media, 4},
        {TransacaoM, Codigos::EEC, 2, 10, Codigos::EE, Codigos::Conversao, Codigos::Media, 4},
        {TransacaoD, Codigos::SE, 4, 5, Codigos::SE, QString(), Codigos::Media, 5},
        {TransacaoM, Codigos::CE, 4, 5, Codigos::CE, Codigos::Inclusao, Codigos::Media, 4},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(nome(c.variante) + " " + c.tipo.toStdString());
        QPointer<TfFuncaoRegistrar> j = abrir(c.variante);
        Teclar(j, Qt::Key_F2);
        if (c.variante.melhoria) {
            // Before a type is chosen the mark shows an inclusion; for AEC and EEC the save turns
            // it into a conversion.
            EXPECT_EQ(caixa(j, "edtMelhoria")->text(), Codigos::Inclusao);
        }
        digitar(j, c.tipo, QStringLiteral("Carga inicial"), c.contagem, c.itens);
        Teclar(j, Qt::Key_F5);
        ASSERT_FALSE(j->EmEdicao()) << caixas_.textos.join('|').toStdString();
        EXPECT_EQ(gravado(c.variante, 2, QStringLiteral("FUNCAO")).toString(), c.tipoGravado);
        EXPECT_EQ(gravado(c.variante, 2, QStringLiteral("COMPLEXIDADE")).toString(), c.complexidade);
        EXPECT_EQ(gravado(c.variante, 2, QStringLiteral("PONTOS_FUNCAO")).toDouble(), c.pontos);
        // After the save the box shows the stored type, so AEC typed into an enhancement reads
        // AIE.
        EXPECT_EQ(tipos(j)->currentText(), c.tipoGravado);
        if (c.variante.melhoria) {
            EXPECT_EQ(gravado(c.variante, 2, QStringLiteral("MELHORIA")).toString(), c.melhoria);
            EXPECT_EQ(caixa(j, "edtMelhoria")->text(), c.melhoria);
        }
        j->Fechar();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Frees id 2 for the next case. TransacaoD and TransacaoM come twice, and without this
        // their second function would get another id while the checks still read function 2.
        dm().ExecutarComando(QStringLiteral("DELETE FROM %1 WHERE %2 = 2")
                                 .arg(c.variante.tabela(), TabelasDaNatureza(c.variante.natureza).colunaId));
    }
}

TEST_F(JanelasFuncao, PermanecerEmInclusaoMantemAConversao)
{
    // A series of conversion functions typed one after another stays a series of conversions.
    for (const auto& [variante, tipo] : {std::pair{DadosM, Codigos::AEC}, std::pair{TransacaoM, Codigos::EEC}}) {
        SCOPED_TRACE(nome(variante));
        QPointer<TfFuncaoRegistrar> j = abrir(variante);
        j->CaixaPermanecer()->setChecked(true);
        Teclar(j, Qt::Key_F2);
        digitar(j, tipo, QStringLiteral("Carga 1"), 1, 5);
        Teclar(j, Qt::Key_F5);
        ASSERT_TRUE(j->EmEdicao()) << caixas_.textos.join('|').toStdString();
        // The row just saved holds the plain type, so carrying that one over would turn the second
        // function into an ordinary inclusion.
        EXPECT_EQ(tipos(j)->currentText(), tipo) << "the next inclusion keeps the kind chosen";
        // The type is deliberately left alone this time, so the mark of function 3 depends on what
        // the window kept.
        caixa(j, "edtDescricao")->setText(QStringLiteral("Carga 2"));
        caixa(j, "edtContagem")->setText(QStringLiteral("1"));
        caixa(j, "edtItens")->setText(QStringLiteral("5"));
        Teclar(j, Qt::Key_F5);
        // The second save has started a third inclusion, which is dropped here.
        Teclar(j, Qt::Key_F6);
        EXPECT_FALSE(j->EmEdicao());
        // Each variant has its own table, so the two functions get ids 2 and 3 in both rounds.
        for (int id : {2, 3})
            EXPECT_EQ(gravado(variante, id, QStringLiteral("MELHORIA")).toString(), Codigos::Conversao) << id;
        j->Fechar();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(JanelasFuncao, FecharComInclusaoPendenteGravaEFecha)
{
    // Typed row pending, "Permanecer em inclusão" ticked: "Sim" saves it and the window closes.
    QPointer<TfFuncaoRegistrar> j = abrir(DadosD);
    // With this box ticked a save normally starts another inclusion; closing must not be held up
    // by that.
    j->CaixaPermanecer()->setChecked(true);
    Teclar(j, Qt::Key_F2);
    digitar(j, Codigos::ALI, QStringLiteral("Pedidos"), 3, 30);
    // The answer is queued first because the question comes up inside Fechar.
    caixas_.proximas({QMessageBox::Yes});
    EXPECT_TRUE(j->Fechar());
    EXPECT_EQ(caixas_.textos, QStringList{TfPadraoCadastro::PerguntaPendentes});
    EXPECT_EQ(gravado(DadosD, 2, QStringLiteral("DESCRICAO")).toString(), QStringLiteral("Pedidos"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The pointer turns null once the window is deleted, which proves that closing also frees it.
    EXPECT_TRUE(j.isNull());

    // The inclusion the window starts by itself after a save is dropped on close without a question; one the
    // user has typed into is asked about as any other.
    caixas_.textos.clear();
    j = abrir(DadosD);
    j->CaixaPermanecer()->setChecked(true);
    Teclar(j, Qt::Key_F2);
    digitar(j, Codigos::AIE, QStringLiteral("Tabela de CEP"), 1, 51);
    Teclar(j, Qt::Key_F5);
    ASSERT_TRUE(j->EmEdicao());
    EXPECT_TRUE(j->Fechar());
    EXPECT_TRUE(caixas_.textos.isEmpty()) << caixas_.textos.join('|').toStdString();
    // The seeded function, "Pedidos" from the first window and "Tabela de CEP"; nothing came of
    // the inclusion that was dropped.
    EXPECT_EQ(linhas(QStringLiteral("FUN_TD_D")), 3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(j.isNull());

    j = abrir(DadosD);
    j->CaixaPermanecer()->setChecked(true);
    Teclar(j, Qt::Key_F2);
    digitar(j, Codigos::AIE, QStringLiteral("Bancos"), 1, 5);
    Teclar(j, Qt::Key_F5);
    // One changed field is enough to make the inclusion the user's own, so closing now asks.
    caixa(j, "edtDescricao")->setText(QStringLiteral("Agências"));
    caixas_.proximas({QMessageBox::Yes});
    EXPECT_TRUE(j->Fechar());
    EXPECT_EQ(caixas_.textos, QStringList{TfPadraoCadastro::PerguntaPendentes});
    // "Bancos" is the fourth row and "Agências", saved by the answer to the question, the fifth.
    EXPECT_EQ(linhas(QStringLiteral("FUN_TD_D")), 5);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// One key has two outcomes in an enhancement. A function copied from the baseline stays in the
// list with the mark of an exclusion, while one included by the enhancement is deleted together
// with its links, after a question.
TEST_F(JanelasFuncao, EliminarNaMelhoriaMarcaFuncaoDaBaseEApagaAIncluida)
{
    for (const VarianteFuncao& v : {DadosM, TransacaoM}) {
        SCOPED_TRACE(nome(v));
        // first() may not be called on an empty list, so the test stops here if the nature has no
        // types.
        ASSERT_FALSE(TiposFuncao(v.natureza).isEmpty());
        const QString tipo = TiposFuncao(v.natureza).first();
        // The null source project is what makes function 2 the enhancement's own; function 1 came
        // from D1.
        funcaoM(v.natureza, 2, "APP", "M1", QVariant(), tipo, "Nova", 1, 1, Codigos::Baixa, 3, Codigos::Inclusao);
        // The link carries id 2 on both sides, so the same row serves the round of data functions
        // and that of transactions.
        dm().InserirLinha(QStringLiteral("ESTR_TT_M"), {2, "APP", "M1", 2, "Inclusão"});
        QPointer<TfFuncaoRegistrar> j = abrir(v);
        ASSERT_EQ(j->Conjunto()->rowCount(), 2);

        selecionar(j, 1);
        Teclar(j, Qt::Key_F4);
        EXPECT_TRUE(caixas_.textos.isEmpty()) << "a baseline function is marked without a question";
        EXPECT_EQ(gravado(v, 1, QStringLiteral("MELHORIA")).toString(), Codigos::Exclusao);
        // Marking does not touch the points: they stay at the 10 or 5 of the baseline.
        EXPECT_EQ(gravado(v, 1, QStringLiteral("PONTOS_FUNCAO")).toDouble(), v.natureza == NaturezaFuncao::Dados ? 10 : 5);
        ASSERT_EQ(j->Conjunto()->rowCount(), 2) << "the excluded function stays listed";
        EXPECT_EQ(caixa(j, "edtMelhoria")->text(), Codigos::Exclusao);
        EXPECT_FALSE(j->EmEdicao());

        selecionar(j, 2);
        caixas_.proximas({QMessageBox::No});
        Teclar(j, Qt::Key_F4);
        // The list was empty until now, so equality also shows that the question came up just
        // once.
        EXPECT_EQ(caixas_.textos, QStringList{TfFuncaoRegistrar::PerguntaEliminar});
        EXPECT_EQ(j->Conjunto()->rowCount(), 2);
        caixas_.proximas({QMessageBox::Yes});
        Teclar(j, Qt::Key_F4);
        EXPECT_EQ(gravado(v, 2, QStringLiteral("FUNCAO")).toString(), QStringLiteral("<ausente>"));
        EXPECT_EQ(j->Conjunto()->rowCount(), 1);
        // The texts pile up over the rounds, and the next variant begins by expecting none.
        caixas_.textos.clear();
        j->Fechar();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(linhas(QStringLiteral("ESTR_TT_M")), 0) << "the links of the deleted functions went with them";
}

// Another station changes function 1 while this window edits it, or before this window deletes it: the save and
// the delete are refused with the message, what was typed stays in edit, and the other station's change stands.
TEST_F(JanelasFuncao, AlteracaoDeOutraEstacaoNaoESobrescrita)
{
    // The four variants are tried because the refusal has to hold in each table, for a plain
    // delete as well as for a mark.
    for (const VarianteFuncao& v : {DadosD, DadosM, TransacaoD, TransacaoM}) {
        SCOPED_TRACE(nome(v));
        QPointer<TfFuncaoRegistrar> j = abrir(v);
        // The other station changes only the item count, a column this window does not edit in the
        // test, so the refusal cannot come from both having changed the same field.
        const QString outraEstacao = QStringLiteral("UPDATE %1 SET ITENS_DADOS = ITENS_DADOS + 1 WHERE %2 = 1")
                                         .arg(v.tabela(), TabelasDaNatureza(v.natureza).colunaId);
        const int itensOutra = itensBase(v.natureza) + 1;
        selecionar(j, 1);
        Teclar(j, Qt::Key_F3);
        ASSERT_TRUE(j->EmEdicao());
        caixa(j, "edtDescricao")->setText(QStringLiteral("Clientes desta estação"));
        // Runs between the reading of the row by F3 and the save by F5. The call gives an empty
        // text when the command went through, so a failure here is not mistaken for a refusal.
        ASSERT_EQ(base_.executarEmOutraEstacao({outraEstacao}), QString());
        Teclar(j, Qt::Key_F5);
        EXPECT_EQ(caixas_.textos, QStringList{MensagemRegistroAlterado});
        EXPECT_TRUE(j->EmEdicao());
        EXPECT_EQ(caixa(j, "edtDescricao")->text(), QStringLiteral("Clientes desta estação"));
        EXPECT_EQ(gravado(v, 1, QStringLiteral("DESCRICAO")).toString(), QStringLiteral("Clientes"));
        // The row has the old description and the other station's count: 31 items for data, 11 for
        // transactions. Nothing of this window's edit got through.
        EXPECT_EQ(gravado(v, 1, QStringLiteral("ITENS_DADOS")).toInt(), itensOutra);
        // Ends the edit without saving, since the delete is tried from the list.
        Teclar(j, Qt::Key_F6);
        caixas_.textos.clear();

        // The list still holds the row as read before the other station's change: its delete is refused too.
        ASSERT_EQ(base_.executarEmOutraEstacao({outraEstacao}), QString());
        selecionar(j, 1);
        if (!v.melhoria) // a baseline copy of an enhancement is marked without a question
            caixas_.proximas({QMessageBox::Yes});
        Teclar(j, Qt::Key_F4);
        ASSERT_FALSE(caixas_.textos.isEmpty());
        // A development variant asks before deleting, so its question comes first and the refusal
        // is the last text; an enhancement has the refusal alone.
        EXPECT_EQ(caixas_.textos.last(), MensagemRegistroAlterado);
        // The second change brings the count to 32 or 12, and the row is still there to show it.
        EXPECT_EQ(gravado(v, 1, QStringLiteral("ITENS_DADOS")).toInt(), itensOutra + 1);
        if (v.melhoria) {
            EXPECT_EQ(gravado(v, 1, QStringLiteral("MELHORIA")).toString(), QString()) << "not marked EXCLUSÃO";
        }
        caixas_.textos.clear();
        j->Fechar();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Changes a copied function, saves it and then takes the change back by the button. What must
// return is the whole state of an untouched copy: values, complexity, points and the null mark.
TEST_F(JanelasFuncao, DadosOriginaisDesfazemAAlteracao)
{
    for (const VarianteFuncao& v : {DadosM, TransacaoM}) {
        SCOPED_TRACE(nome(v));
        const double pontosBase = v.natureza == NaturezaFuncao::Dados ? 10 : 5; // the baseline's "Média"
        QPointer<TfFuncaoRegistrar> j = abrir(v);
        selecionar(j, 1);
        EXPECT_FALSE(j->BotaoDadosOriginais()->isEnabled());
        Teclar(j, Qt::Key_F3);
        ASSERT_TRUE(j->EmEdicao());
        // The mark turns to a change as soon as the edit begins, before a field is touched.
        EXPECT_EQ(caixa(j, "edtMelhoria")->text(), Codigos::Alteracao);
        EXPECT_FALSE(tipos(j)->isEnabled()) << "a baseline function keeps its type";
        EXPECT_TRUE(j->BotaoDadosOriginais()->isEnabled());
        caixa(j, "edtDescricao")->setText(QStringLiteral("Clientes e contatos"));
        // Counts of 6 and 60 are high enough to reach "Alta" for data and for transactions alike,
        // so one pair serves both rounds.
        caixa(j, "edtContagem")->setText(QStringLiteral("6"));
        caixa(j, "edtItens")->setText(QStringLiteral("60"));
        Teclar(j, Qt::Key_F5);
        ASSERT_FALSE(j->EmEdicao()) << caixas_.textos.join('|').toStdString();
        EXPECT_EQ(gravado(v, 1, QStringLiteral("MELHORIA")).toString(), Codigos::Alteracao);
        EXPECT_EQ(gravado(v, 1, QStringLiteral("COMPLEXIDADE")).toString(), Codigos::Alta);

        Teclar(j, Qt::Key_F3);
        // The M1 row was overwritten by the save above, so the old values can no longer be read
        // from it; function 1 of D1 still has them.
        j->BotaoDadosOriginais()->click();
        EXPECT_EQ(caixa(j, "edtDescricao")->text(), QStringLiteral("Clientes"));
        EXPECT_EQ(caixa(j, "edtContagem")->text(), QStringLiteral("2"));
        EXPECT_EQ(caixa(j, "edtItens")->text(), QString::number(itensBase(v.natureza)));
        // The complexity is worked out again at once, while the edit is still open, and not only
        // by the save.
        EXPECT_EQ(caixa(j, "edtComplexidade")->text(), Codigos::Media);
        EXPECT_TRUE(caixa(j, "edtMelhoria")->text().isEmpty());
        Teclar(j, Qt::Key_F5);
        ASSERT_FALSE(j->EmEdicao());
        // The mark has to be stored as null, as SetUp left it for an unchanged copy; that is also
        // what "Somente Melhorias" goes by when it hides such rows.
        EXPECT_TRUE(gravado(v, 1, QStringLiteral("MELHORIA")).isNull());
        EXPECT_EQ(gravado(v, 1, QStringLiteral("DESCRICAO")).toString(), QStringLiteral("Clientes"));
        EXPECT_EQ(gravado(v, 1, QStringLiteral("COMPLEXIDADE")).toString(), Codigos::Media);
        EXPECT_EQ(gravado(v, 1, QStringLiteral("PONTOS_FUNCAO")).toDouble(), pontosBase);
        EXPECT_FALSE(j->BotaoDadosOriginais()->isEnabled());
        j->Fechar();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// "Dados Originais" is offered exactly while a listed function is being changed, also after a refused save.
TEST_F(JanelasFuncao, DadosOriginaisSoDuranteAAlteracao)
{
    QPointer<TfFuncaoRegistrar> j = abrir(DadosM);
    selecionar(j, 1);
    // A step with its name for the failure message and whether the button is to be enabled after
    // it. The steps share one window and run in this order, each starting from the state the one
    // before left.
    const struct Passo {
        const char* nome;
        std::function<void()> fazer;
        bool oferecido;
    } passos[] = {
        {"alterar", [&] { Teclar(j, Qt::Key_F3); }, true},
        {"cancelar", [&] { Teclar(j, Qt::Key_F6); }, false},
        {"incluir", [&] { Teclar(j, Qt::Key_F2); }, false},
        {"cancelar a inclusão", [&] { Teclar(j, Qt::Key_F6); }, false},
        {"alterar de novo", [&] { Teclar(j, Qt::Key_F3); }, true},
        {"salvar sem descrição", [&] {
             // An empty description makes the save fail, so the window stays in edit and the
             // button has to stay enabled.
             caixa(j, "edtDescricao")->clear();
             Teclar(j, Qt::Key_F5);
         }, true},
        {"salvar", [&] {
             // Putting the description back lets the same edit be saved, which ends it.
             caixa(j, "edtDescricao")->setText(QStringLiteral("Clientes"));
             Teclar(j, Qt::Key_F5);
         }, false},
    };
    for (const Passo& p : passos) {
        p.fazer();
        EXPECT_EQ(j->BotaoDadosOriginais()->isEnabled(), p.oferecido) << p.nome;
    }
    // A single text over the whole run: only the save without a description raised a box.
    EXPECT_EQ(caixas_.textos, QStringList{"O campo \"Descrição\" deve conter valor!"});
    EXPECT_FALSE(j->EmEdicao());
    j->Fechar();
}

TEST_F(JanelasFuncao, ProjetoSuspensoOuFinalizadoRecusaIncluirAlterarEliminar)
{
    const struct Caso {
        QString situacao, mensagem;
    } casos[] = {{Codigos::Suspenso, QStringLiteral("O projeto está suspenso!")},
                 {Codigos::Finalizado, QStringLiteral("O projeto já foi finalizado!")}};
    for (const Caso& c : casos)
        for (const VarianteFuncao& v : {DadosD, TransacaoM}) {
            SCOPED_TRACE(nome(v) + " " + c.situacao.toStdString());
            // Comes before abrir, which then keeps this situation instead of falling back to the
            // active one.
            contexto(v, c.situacao);
            QPointer<TfFuncaoRegistrar> j = abrir(v);
            selecionar(j, 1);
            for (int tecla : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F4}) {
                caixas_.textos.clear();
                Teclar(j, tecla);
                // One text for each key means that the delete is refused before its question; a
                // question would have added a second one.
                EXPECT_EQ(caixas_.textos, QStringList{c.mensagem}) << tecla;
                EXPECT_FALSE(j->EmEdicao()) << tecla;
            }
            EXPECT_EQ(gravado(v, 1, QStringLiteral("DESCRICAO")).toString(), QStringLiteral("Clientes"));
            // Only the seeded function is left, so the refused inclusion stored nothing.
            EXPECT_EQ(linhas(v.tabela()), 1);
            j->Fechar();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            uGlobal.SituacaoAtual.clear();
        }
}

TEST_F(JanelasFuncao, ListaDoProjetoAtualESomenteMelhoriasLembrado)
{
    // Rows of other projects and of an application whose code contains "APP" stay out of the list.
    dm().InserirLinha(QStringLiteral("APLICATI"), {QStringLiteral("APP2"), QStringLiteral("Outra"), QStringLiteral("Maria"),
                                                   QVariant(), QVariant(), QDate(2006, 3, 5)});
    // Application APP2 gets a project with the same code, M1, and APP gets M10, which begins with
    // M1. A list that compared either code only in part, or the project without its application,
    // would show too many rows.
    projeto("M1", Codigos::Melhoria, "APP2");
    projeto("M10", Codigos::Melhoria);
    funcaoM(NaturezaFuncao::Dados, 5, "APP2", "M1", QVariant(), Codigos::ALI, "Outra app", 1, 1, Codigos::Baixa, 7, Codigos::Inclusao);
    funcaoM(NaturezaFuncao::Dados, 6, "APP", "M10", QVariant(), Codigos::ALI, "Outro projeto", 1, 1, Codigos::Baixa, 7, Codigos::Inclusao);
    funcaoM(NaturezaFuncao::Dados, 2, "APP", "M1", QVariant(), Codigos::ALI, "Nova", 1, 1, Codigos::Baixa, 7, Codigos::Inclusao);

    QPointer<TfFuncaoRegistrar> j = abrir(DadosM);
    // Function 2 and the seeded function 1; functions 5 and 6 belong to the other projects.
    EXPECT_EQ(j->Conjunto()->rowCount(), 2);
    EXPECT_FALSE(j->CaixaSomenteMelhorias()->isChecked());
    j->CaixaSomenteMelhorias()->click();
    // Function 1 has no mark and is hidden, which leaves function 2.
    EXPECT_EQ(j->Conjunto()->rowCount(), 1);
    // The setting is stored under the window's own name, so each variant remembers its box
    // separately, and it is written at the click rather than on closing.
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, QStringLiteral("Preferences"), QStringLiteral("AtivosfFuncaoTipoDadosMRegistrar")),
              QStringLiteral("1"));
    j->Fechar();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    j = abrir(DadosM);
    // A new window reads the setting back and already applies it to its first list.
    EXPECT_TRUE(j->CaixaSomenteMelhorias()->isChecked());
    ASSERT_EQ(j->Conjunto()->rowCount(), 1);
    EXPECT_EQ(j->Conjunto()->valor(0, QStringLiteral("DESCRICAO")).toString(), QStringLiteral("Nova"));
    j->CaixaSomenteMelhorias()->click();
    EXPECT_EQ(j->Conjunto()->rowCount(), 2);
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, QStringLiteral("Preferences"), QStringLiteral("AtivosfFuncaoTipoDadosMRegistrar")),
              QStringLiteral("0"));
    j->Fechar();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The look-up lists the same rows, with its own (not remembered) box.
    TfFunTipoDadosMPesquisar pesquisa;
    EXPECT_EQ(pesquisa.windowTitle(), QStringLiteral("Selecionar Função Tipo Dados"));
    Ativar(&pesquisa);
    EXPECT_EQ(pesquisa.Conjunto()->rowCount(), 2);
    EXPECT_EQ(pesquisa.Conjunto()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Proj. Desenvolvimento"));
    pesquisa.CaixaSomenteMelhorias()->click();
    ASSERT_EQ(pesquisa.Conjunto()->rowCount(), 1);
    // The choice is the id of the current row, here the only one the filter leaves.
    EXPECT_EQ(pesquisa.FuncaoEscolhida(), 2);
    pesquisa.Fechar();
}

TEST_F(JanelasFuncao, PesquisaComUmaLinhaNaoOfereceAnteriorNemProximo)
{
    // A move that cannot go anywhere is not offered: with one row neither previous nor next, as first and last.
    const auto habilitada = [](QWidget& j, const char* nome) {
        auto* a = j.findChild<QAction*>(QLatin1String(nome));
        return a ? a->isEnabled() : true;
    };
    // The look-up is built directly and not through abrir, so the current project has to be set by
    // hand.
    contexto(DadosD);
    TfFuncaoPesquisar uma(DadosD);
    Ativar(&uma);
    ASSERT_EQ(uma.Conjunto()->rowCount(), 1);
    for (const char* nome : {"acPrimeiro", "acAnterior", "acProximo", "acUltimo"})
        EXPECT_FALSE(habilitada(uma, nome)) << nome;
    uma.close();

    dm().InserirLinha(TabelasDaNatureza(NaturezaFuncao::Dados).desenvolvimento,
                      {2, "APP", "D1", Codigos::ALI, "Pedidos", 1, 5, Codigos::Baixa, 7.0});
    // A second window is built after the insert, so that its list is read with both rows.
    TfFuncaoPesquisar duas(DadosD);
    Ativar(&duas);
    ASSERT_EQ(duas.Conjunto()->rowCount(), 2);
    // On the first of two rows only the way forward is open, on the last only the way back.
    duas.DefinirLinhaAtual(0);
    EXPECT_FALSE(habilitada(duas, "acAnterior"));
    EXPECT_TRUE(habilitada(duas, "acProximo"));
    duas.DefinirLinhaAtual(1);
    EXPECT_TRUE(habilitada(duas, "acAnterior"));
    EXPECT_FALSE(habilitada(duas, "acProximo"));
    duas.close();
}

// Checks that one menu command opens the window that fits the category of the current project:
// with D1 current FuncoesDados opens the development variant, with M1 the enhancement one.
TEST_F(JanelasFuncao, JanelaPrincipalAbreAVarianteDaCategoria)
{
    const struct Caso {
        const char* projeto;
        QString categoria;
        Comando comando;
        QString janela, titulo;
    } casos[] = {
        {"D1", Codigos::Desenvolvimento, Comando::FuncoesDados, "fFuncaoTipoDadosDRegistrar", "Funções Tipo Dados"},
        {"M1", Codigos::Melhoria, Comando::FuncoesDados, "fFuncaoTipoDadosMRegistrar", "Funções Tipo Dados"},
        {"D1", Codigos::Desenvolvimento, Comando::FuncoesTransacao, "fFuncaoTipoTransacaoDRegistrar",
         "Funções Tipo Transação"},
        {"M1", Codigos::Melhoria, Comando::FuncoesTransacao, "fFuncaoTipoTransacaoMRegistrar", "Funções Tipo Transação"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.janela.toStdString());
        // The current project reaches the main window through the settings file, not through
        // uGlobal, so it is written before the window is built.
        GravarIni(uGlobal.ArquivoIni, QStringLiteral("CurrentProject"), QStringLiteral("Aplicativo"), QStringLiteral("APP"));
        GravarIni(uGlobal.ArquivoIni, QStringLiteral("CurrentProject"), QStringLiteral("Projeto"), QString::fromUtf8(c.projeto));
        GravarIni(uGlobal.ArquivoIni, QStringLiteral("CurrentProject"), QStringLiteral("Categoria"), c.categoria);
        TfMain w;
        RegistrarJanelas(w);
        w.show();
        w.AtualizarJanelaPrincipal();
        w.Executar(c.comando);
        // Given twice on purpose: the second command must find the window already open, so the
        // list of child windows still has one entry.
        w.Executar(c.comando);
        ASSERT_EQ(w.areaFilhas()->subWindowList().size(), 1);
        // The cast gives null for a window of another type, and the assertion after it stops the
        // test before the pointer is used.
        auto* janela = qobject_cast<TfFuncaoRegistrar*>(w.areaFilhas()->subWindowList().first()->widget());
        ASSERT_NE(janela, nullptr);
        EXPECT_EQ(janela->NomeJanela(), c.janela);
        ASSERT_EQ(w.abas()->count(), 1);
        EXPECT_EQ(w.abas()->tabText(0), c.titulo);
        EXPECT_EQ(janela->Conjunto()->rowCount(), 1) << "the function of the current project is listed";
        // The child windows are closed and their deletion delivered while the main window still
        // exists; the next round starts with a new one.
        w.FecharJanelasFilhas();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(caixas_.textos.isEmpty()) << caixas_.textos.join('|').toStdString();
}

// A function changed by two signed-on people: each save records its person, and "Histórico" of the current row
// shows both changes newest first with the values before and after.
TEST_F(JanelasFuncao, HistoricoDaFuncaoAlteradaPorDuasPessoas)
{
    // Stands in for the sign-on by setting the three globals from which PessoaDaSessao takes the
    // person.
    const auto assinar = [](const char* codigo, const char* nome) {
        uGlobal.EstadoSeguranca = Seguranca::TabelaExiste;
        uGlobal.UsuarioAtual = QString::fromLatin1(codigo);
        uGlobal.NomeUsuarioAtual = QString::fromUtf8(nome);
    };
    assinar("7", "Ana Souza");
    // The code is kept as text in the session and comes out as a number.
    EXPECT_EQ(PessoaDaSessao().codigo, 7);
    EXPECT_EQ(PessoaDaSessao().nome, QStringLiteral("Ana Souza"));
    EXPECT_EQ(PessoaDaSessao().computador, NomeComputador());
    QPointer<TfFuncaoRegistrar> j = abrir(DadosD);
    Teclar(j, Qt::Key_F2);
    digitar(j, Codigos::ALI, QStringLiteral("Pedidos"), 3, 30);
    Teclar(j, Qt::Key_F5);
    // The person changes while the register window stays open, so the second save must take the
    // person of that moment and not the one who opened it.
    assinar("8", "Beto Lima");
    selecionar(j, 2);
    Teclar(j, Qt::Key_F3);
    caixa(j, "edtDescricao")->setText(QStringLiteral("Pedidos de venda"));
    caixa(j, "edtItens")->setText(QStringLiteral("60"));
    Teclar(j, Qt::Key_F5);
    EXPECT_TRUE(caixas_.textos.isEmpty()) << caixas_.textos.join('|').toStdString();

    selecionar(j, 2);
    QPushButton* botao = j->findChild<QPushButton*>(QStringLiteral("btnHistorico"));
    ASSERT_NE(botao, nullptr);
    botao->click();
    // The history window is a child of the register window, which is how it is found here.
    QPointer<TfHistorico> h = j->findChild<TfHistorico*>();
    ASSERT_FALSE(h.isNull());
    EXPECT_EQ(h->TopicoAjuda(), 187);
    QTableView* lista = h->Lista();
    // Asks the view for its model at each call, so it still reads the right rows if a filter puts
    // another model in place.
    const auto celula = [&](int linha, int coluna) { return lista->model()->index(linha, coluna).data().toString(); };
    // The inclusion and the change of function 2, the current row. The seeded function was stored
    // without a window and is not the one chosen.
    ASSERT_EQ(lista->model()->rowCount(), 2);
    EXPECT_EQ(celula(0, 1), QStringLiteral("Beto Lima"));
    EXPECT_EQ(celula(0, 3), QStringLiteral("Alteração"));
    EXPECT_EQ(celula(1, 1), QStringLiteral("Ana Souza"));
    EXPECT_EQ(celula(1, 3), QStringLiteral("Inclusão"));
    EXPECT_EQ(celula(0, 5), QStringLiteral("2"));
    // The chosen change, before and after side by side, the changed columns in bold.
    QTableWidget* valores = h->Valores();
    // Keyed by column name, so the checks do not depend on the order of the rows. The values are
    // the text before, the text after and "mudou" when the latter is in bold.
    QHash<QString, QStringList> linhas;
    for (int i = 0; i < valores->rowCount(); ++i)
        linhas.insert(valores->item(i, 0)->text(), {valores->item(i, 1)->text(), valores->item(i, 2)->text(),
                                                   valores->item(i, 2)->font().bold() ? "mudou" : ""});
    EXPECT_EQ(linhas.value("DESCRICAO"), (QStringList{"Pedidos", "Pedidos de venda", "mudou"}));
    EXPECT_EQ(linhas.value("ITENS_DADOS"), (QStringList{"30", "60", "mudou"}));
    EXPECT_EQ(linhas.value("FUNCAO"), (QStringList{"ALI", "ALI", ""}));
    // Moving to the older row refills the table of values; for an inclusion the side before is
    // empty.
    lista->setCurrentIndex(lista->model()->index(1, 0));
    EXPECT_EQ(valores->item(0, 1)->text(), QString()) << "an inclusion has nothing before";

    // Part of the name is enough and case does not count: "ana" finds "Ana Souza" and leaves out
    // "Beto Lima".
    h->Usuario()->setText(QStringLiteral("ana"));
    h->Filtrar();
    ASSERT_EQ(lista->model()->rowCount(), 1);
    EXPECT_EQ(celula(0, 1), QStringLiteral("Ana Souza"));
    // The name is cleared first, so that the empty list further on is due to the period alone.
    h->Usuario()->clear();
    h->MarcaPeriodo()->setChecked(true);
    // The dates are typed as day, month and year, and the range from tomorrow to the day after
    // cannot hold a change made during the test.
    h->Desde()->setText(QDate::currentDate().addDays(1).toString("dd/MM/yyyy"));
    h->Ate()->setText(QDate::currentDate().addDays(2).toString("dd/MM/yyyy"));
    h->Filtrar();
    EXPECT_EQ(lista->model()->rowCount(), 0) << "nothing changed tomorrow";
    h->close();

    // Without security the operating-system login is recorded.
    uGlobal.EstadoSeguranca = Seguranca::LiberarOpcoes;
    EXPECT_EQ(PessoaDaSessao().nome, NomeUsuarioSistema());
    EXPECT_EQ(PessoaDaSessao().codigo, -1);
    // The session globals go back to nobody signed on. TearDown does not reset them, and later
    // tests in the same process would record this person.
    uGlobal.EstadoSeguranca = Seguranca::Vazio;
    uGlobal.UsuarioAtual = QStringLiteral("0");
    uGlobal.NomeUsuarioAtual.clear();
    j->Fechar();
}

// Who a window records: the signed-on user while the security level is on, the operating-system login otherwise.
TEST(PessoaDaSessao, UsuarioComSegurancaLoginSemEla)
{
    struct Caso {
        Seguranca estado;
        const char *codigo, *nome;
        // Code and name have to be read together: "0" with a name is a user of its own, while "0"
        // with an empty name means nobody has signed on.
        int codigoEsperado; // -1: an operating-system login
        QString nomeEsperado;
    };
    const Caso casos[] = {
        {Seguranca::Acesso, "5", "Carla Dias", 5, "Carla Dias"},
        {Seguranca::TabelaExiste, "0", "Supervisor", 0, "Supervisor"},
        {Seguranca::SemAcesso, " 12 ", " Rui ", 12, "Rui"},
        {Seguranca::LiberarOpcoes, "5", "Carla Dias", -1, NomeUsuarioSistema()},
        {Seguranca::Acesso, "0", "", -1, NomeUsuarioSistema()}, // nobody signed on yet
    };
    for (const Caso& c : casos) {
        // A session of its own is filled and passed in, so the globals are neither read nor
        // changed by these cases.
        SessaoUsuario s;
        s.EstadoSeguranca = c.estado;
        s.UsuarioAtual = QString::fromUtf8(c.codigo);
        s.NomeUsuarioAtual = QString::fromUtf8(c.nome);
        const Pessoa p = PessoaDaSessao(s);
        EXPECT_EQ(p.codigo, c.codigoEsperado) << c.codigo << ' ' << c.nome;
        EXPECT_EQ(p.nome, c.nomeEsperado) << c.codigo << ' ' << c.nome;
        // The computer is recorded in the same way whether the person comes from the session or
        // from the login.
        EXPECT_EQ(p.computador, NomeComputador());
    }
}

} // namespace
