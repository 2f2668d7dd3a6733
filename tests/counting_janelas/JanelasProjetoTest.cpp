// Drives the application and project windows over a throw-away SQLite base.

#include "ApoioJanelas.h"
#include "DiaDaAcao.h"
#include "BaseDeTeste.h"
#include "CicloVida.h"
#include "Global.h"
#include "Ini.h"
#include "ModuloDados.h"
#include "TfAplicativoPesquisar.h"
#include "TfAplicativoRegistrar.h"
#include "TfProjetoPesquisar.h"
#include "TfProjetoRegistrar.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// gtest builds a new fixture for each test, so a test starts from its own base holding the
// applications CONTAB, FOLHA and RH and no project. The counts of 3 in the tests refer to these
// rows. A test opens a window with abrir, drives it by function keys, then checks the message
// texts in caixas_ and the stored rows through contar.
class JanelasProjeto : public ::testing::Test {
protected:
    // A failed ASSERT_TRUE here is fatal, so gtest skips the test body instead of running it
    // against a base that did not open.
    void SetUp() override
    {
        QString motivo;
        ASSERT_TRUE(base_.abrir(TipoBase::SQLite, motivo)) << motivo.toStdString();
        aplicacao("CONTAB", "Contabilidade");
        aplicacao("FOLHA", "Folha de pagamento");
        aplicacao("RH", "Recursos humanos");
    }

    // The values go in by position, in the column order of APLICATI. The fixed registration date
    // of 2006 lies far from today, so a save that renews the date can be told from one that keeps
    // it.
    void aplicacao(const char* codigo, const char* nome)
    {
        base_.dm().InserirLinha(QStringLiteral("APLICATI"), {QString::fromUtf8(codigo), QString::fromUtf8(nome),
                                                             QStringLiteral("Maria"), QVariant(), QVariant(), QDate(2006, 3, 5)});
    }

    // Writes straight to the table, past the rules of the project window, so a test can set up any
    // state. Only the PROJETO row is made: companion rows such as PONTOS_D must be inserted by the
    // test. Leaving out fim gives an invalid QDate, which is stored as NULL.
    void projeto(const char* app, const char* prj, const char* categoria, const char* situacao, QDate fim = {})
    {
        base_.dm().InserirLinha(QStringLiteral("PROJETO"),
                                {QString::fromUtf8(app), QString::fromUtf8(prj), QStringLiteral("Projeto ") + prj,
                                 QString::fromUtf8(categoria), QDate(2006, 1, 1), fim.isValid() ? QVariant(fim) : QVariant(),
                                 QString::fromUtf8(situacao)});
    }

    // Table and condition become part of the SQL text, while valores are bound to the question
    // marks in order. The default condition 1 = 1 keeps the WHERE clause valid when the whole
    // table is counted. Both texts go through a single arg call, so a percent mark inside the
    // condition is not taken for a placeholder.
    int contar(const QString& tabela, const QString& condicao = QStringLiteral("1 = 1"), const QVariantList& valores = {})
    {
        QString n;
        base_.dm().ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(tabela, condicao), n, valores);
        return n.toInt();
    }

    // The window is created without a parent, and the tests hold the result in a QPointer, which
    // turns null if the window is destroyed. Activation comes before any key is sent, because
    // focus changes need an active window.
    template <typename J>
    J* abrir()
    {
        auto* j = new J;
        Ativar(j);
        return j;
    }

    // Searches the whole widget tree by object name and gives null when no line edit has that
    // name, so the names used in the tests must match the form exactly.
    static QLineEdit* caixa(QWidget* j, const char* nome) { return j->findChild<QLineEdit*>(QLatin1String(nome)); }

    /// Fills the project form of a new row and saves it.
    void incluirProjeto(TfProjetoRegistrar* j, const QString& app, const QString& prj, const QString& categoria)
    {
        // F2 has to come first: it starts the new row that the following lines fill. setText does
        // not move the focus from field to field, so the checks made on leaving a field are tested
        // separately with real focus changes.
        Teclar(j, Qt::Key_F2);
        caixa(j, "edtAplicacao")->setText(app);
        caixa(j, "edtProjeto")->setText(prj);
        caixa(j, "edtTitulo")->setText(QStringLiteral("Título de ") + prj);
        auto* categorias = j->findChild<QComboBox*>(QStringLiteral("cbxCategoria"));
        // findText gives -1 for a category that is not in the list, and setCurrentIndex(-1) then
        // leaves the box with nothing selected.
        categorias->setCurrentIndex(categorias->findText(categoria));
        Teclar(j, Qt::Key_F5);
    }

    BaseDeTeste base_;
    // Stands in for the user at message boxes: textos gathers the texts shown, and proximas queues
    // the answers. The list keeps growing until a test clears it, which is why some tests clear it
    // between steps.
    RespostaCaixas caixas_;
};

// ---- applications ------------------------------------------------------

TEST_F(JanelasProjeto, AplicacaoDuplicadaFicaEmEdicao)
{
    const DiaDaAcao hoje; // before the action: a run across midnight passes
    QPointer<TfAplicativoRegistrar> j = abrir<TfAplicativoRegistrar>();
    EXPECT_EQ(j->windowTitle(), QStringLiteral("Registrar Aplicação"));
    // Columns count from 0, so 5 is the sixth one, the same position at which the fixture inserts
    // the 2006 date.
    EXPECT_EQ(j->Conjunto()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Data Registro"));
    Teclar(j, Qt::Key_F2);
    EXPECT_TRUE(caixa(j, "edtCodigo")->isEnabled());
    // Real key events are used here rather than setText, to test the conversion while typing:
    // "folha" becomes FOLHA, which is already a key in the base.
    QTest::keyClicks(caixa(j, "edtCodigo"), QStringLiteral("folha"));
    EXPECT_EQ(caixa(j, "edtCodigo")->text(), QStringLiteral("FOLHA")) << "the code is typed in upper case";
    caixa(j, "edtNome")->setText(QStringLiteral("Outra folha"));
    caixa(j, "edtUsuario")->setText(QStringLiteral("Ana"));
    Teclar(j, Qt::Key_F5);
    EXPECT_EQ(caixas_.textos, QStringList{"Registro duplicado!"});
    EXPECT_TRUE(j->EmEdicao());
    EXPECT_TRUE(caixa(j, "edtCodigo")->isEnabled());
    EXPECT_EQ(contar(QStringLiteral("APLICATI")), 3);

    // The refused row is still in edit with name and user kept, so changing the code alone is
    // enough for the second save to pass.
    caixa(j, "edtCodigo")->setText(QStringLiteral("FOLHA2"));
    Teclar(j, Qt::Key_F5);
    EXPECT_FALSE(j->EmEdicao());
    EXPECT_FALSE(caixa(j, "edtCodigo")->isEnabled());
    // Either date is accepted. If the test starts at 23:59 on the 5th and the save runs on the
    // 6th, the stored date matches the second value; otherwise it matches both.
    EXPECT_EQ(contar(QStringLiteral("APLICATI"), QStringLiteral("CO_APLICATIVO = ? AND DT_REGISTRO IN (?, ?)"),
                     {QStringLiteral("FOLHA2"), hoje.antes(), QDate::currentDate()}),
              1);
    j->Fechar();
}

TEST_F(JanelasProjeto, SalvarAplicacaoMoveODataRegistroParaHoje)
{
    const DiaDaAcao hoje; // before the action: a run across midnight passes
    QPointer<TfAplicativoRegistrar> j = abrir<TfAplicativoRegistrar>();
    // Rows count from 0 and the list shows CONTAB, FOLHA, RH, so this selects FOLHA.
    j->DefinirLinhaAtual(1);
    Teclar(j, Qt::Key_F3);
    ASSERT_TRUE(j->EmEdicao());
    // The code is the key of the row, so it can be typed for a new row but is locked when an
    // existing one is altered.
    EXPECT_FALSE(caixa(j, "edtCodigo")->isEnabled());
    EXPECT_EQ(j->Situacao(), QStringLiteral("Alteração em andamento..."));
    // Only the telephone is changed by hand. The registration date must still move from 5 March
    // 2006 to today, which shows that the save itself sets it.
    caixa(j, "edtTelefones")->setText(QStringLiteral("555-1234"));
    Teclar(j, Qt::Key_F5);
    EXPECT_TRUE(caixas_.textos.isEmpty());
    EXPECT_EQ(contar(QStringLiteral("APLICATI"), QStringLiteral("CO_APLICATIVO = 'FOLHA' AND TELEFONES = ? AND DT_REGISTRO IN (?, ?)"),
                     {QStringLiteral("555-1234"), hoje.antes(), QDate::currentDate()}),
              1);
    EXPECT_TRUE(hoje.contemTexto(caixa(j, "edtRegistro")->text())) << (caixa(j, "edtRegistro")->text()).toStdString();
    j->Fechar();
}

TEST_F(JanelasProjeto, AplicacaoSemNomeNomeiaACOluna)
{
    QPointer<TfAplicativoRegistrar> j = abrir<TfAplicativoRegistrar>();
    Teclar(j, Qt::Key_F2);
    caixa(j, "edtCodigo")->setText(QStringLiteral("NOVA"));
    caixa(j, "edtUsuario")->setText(QStringLiteral("Ana"));
    Teclar(j, Qt::Key_F5);
    EXPECT_EQ(caixas_.textos, QStringList{"O campo \"Nome da Aplicação\" deve conter valor!"}) << "named as on screen";
    EXPECT_TRUE(j->EmEdicao());
    EXPECT_EQ(contar(QStringLiteral("APLICATI")), 3);
    // The refused save left the row in edit, so F6 is sent to end the edit before the window is
    // closed.
    Teclar(j, Qt::Key_F6);
    j->Fechar();
}

// Deleting an application must take its projects and their count rows along, spare those of other
// applications, and reset the current project in memory, in the ini file and in the window
// caption.
TEST_F(JanelasProjeto, EliminarAplicacaoLevaSeusDadosELimpaOContexto)
{
    projeto("CONTAB", "P1", "DESENVOLVIMENTO", "A");
    base_.dm().InserirLinha(QStringLiteral("PONTOS_D"), {QStringLiteral("CONTAB"), QStringLiteral("P1"), 0, 0, 0, 0, 0, 0, 0, 0.65, 0});
    base_.dm().InserirLinha(QStringLiteral("PROJETO"), {QStringLiteral("FOLHA"), QStringLiteral("F1"), QStringLiteral("t"),
                                                        QStringLiteral("DESENVOLVIMENTO"), QVariant(), QVariant(), QStringLiteral("A")});
    // The current context points at FOLHA, while the row deleted below is CONTAB, the first in the
    // list. The context is expected to be cleared all the same, so the reset does not depend on
    // which application was deleted.
    uGlobal.AplicacaoAtual = QStringLiteral("FOLHA");
    uGlobal.ProjetoAtual = QStringLiteral("F1");
    QPointer<TfAplicativoRegistrar> j = abrir<TfAplicativoRegistrar>();
    // The spy has to exist before the deletion, since it records only signals emitted after it is
    // connected.
    QSignalSpy limpo(j.data(), &TfAplicativoRegistrar::contextoProjetoLimpo);

    // The answer is queued before the key is sent, because F4 raises the question and waits for
    // the reply within the same call.
    caixas_.proximas({QMessageBox::No});
    Teclar(j, Qt::Key_F4);
    EXPECT_EQ(caixas_.textos, QStringList{"Eliminar o registro e todos os dados relacionados?"});
    EXPECT_EQ(contar(QStringLiteral("APLICATI")), 3);

    caixas_.proximas({QMessageBox::Yes});
    Teclar(j, Qt::Key_F4);
    EXPECT_EQ(contar(QStringLiteral("APLICATI"), QStringLiteral("CO_APLICATIVO = 'CONTAB'")), 0);
    EXPECT_EQ(contar(QStringLiteral("PROJETO"), QStringLiteral("CO_APLICATIVO = 'CONTAB'")), 0);
    EXPECT_EQ(contar(QStringLiteral("PONTOS_D")), 0);
    // Two projects were inserted, P1 for CONTAB and F1 for FOLHA; only F1 may remain.
    EXPECT_EQ(contar(QStringLiteral("PROJETO")), 1) << "other applications keep their projects";
    EXPECT_EQ(j->Conjunto()->rowCount(), 2);
    EXPECT_TRUE(uGlobal.AplicacaoAtual.isEmpty());
    EXPECT_TRUE(LerIni(uGlobal.ArquivoIni, QStringLiteral("CurrentProject"), QStringLiteral("Projeto")).isEmpty());
    ASSERT_EQ(limpo.size(), 1);
    // The first argument of the only emission is the caption for a window with no project, so
    // nothing stands on either side of the slash.
    EXPECT_EQ(limpo.first().first().toString(), QStringLiteral("Análise de Pontos de Função- [//]"));
    j->Fechar();
}

TEST_F(JanelasProjeto, EliminarRecusadoDevolveOFocoAoControle)
{
    // "Não" to the question leaves the keyboard where it was: on the list, or on the field of the record page.
    QPointer<TfAplicativoRegistrar> j = abrir<TfAplicativoRegistrar>();
    auto* nome = j->findChild<QLineEdit*>(QStringLiteral("edtNome"));
    ASSERT_TRUE(nome);
    // Runs once for the list and once for the name field. The casts give both pointers one common
    // type, which the braced list needs.
    for (QWidget* alvo : {static_cast<QWidget*>(j->Grade()), static_cast<QWidget*>(nome)}) {
        SCOPED_TRACE(alvo->objectName().toStdString());
        // The page holding the target must be in front first, as a widget on a hidden tab page
        // cannot receive the focus.
        j->Paginas()->setCurrentWidget(alvo == nome ? j->PaginaCadastro() : j->PaginaLista());
        alvo->setFocus();
        // The starting focus is confirmed before F4; without it, the later check could not tell
        // returned focus from focus that was never there.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == alvo; }));
        caixas_.textos.clear();
        caixas_.proximas({QMessageBox::No});
        Teclar(j, Qt::Key_F4);
        EXPECT_EQ(caixas_.textos, QStringList{"Eliminar o registro e todos os dados relacionados?"});
        // Focus may come back only after further events are handled, so the test polls for it
        // instead of comparing at once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == alvo; }))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
    }
    EXPECT_EQ(contar(QStringLiteral("APLICATI")), 3);
    j->Fechar();
}

TEST_F(JanelasProjeto, PesquisaDeAplicacaoMostraCodigoENome)
{
    // A value that matches no application, so the later RH can only have come from the selection.
    QString codigo = QStringLiteral("nada");
    TfAplicativoPesquisar* aberta = nullptr;
    // SelecionarAplicacao blocks in the event loop of its modal window. The zero timer is set
    // beforehand and fires inside that loop, where it finds the window and works it. The same
    // pattern serves each lookup below.
    QTimer::singleShot(0, [&] {
        aberta = qobject_cast<TfAplicativoPesquisar*>(QApplication::activeModalWidget());
        ASSERT_NE(aberta, nullptr);
        EXPECT_EQ(aberta->windowTitle(), QStringLiteral("Selecionar Aplicação"));
        EXPECT_EQ(aberta->Conjunto()->quantidadeColunas(), 2);
        EXPECT_EQ(aberta->Conjunto()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código"));
        EXPECT_EQ(aberta->Conjunto()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome"));
        // Moves to the third row, RH; closing with Fechar counts as choosing the current row,
        // unlike Esc.
        aberta->Ultimo();
        aberta->Fechar();
    });
    EXPECT_TRUE(SelecionarAplicacao(nullptr, codigo));
    EXPECT_EQ(codigo, QStringLiteral("RH"));
    QTimer::singleShot(0, [] { Teclar(QApplication::activeModalWidget(), Qt::Key_Escape); });
    // After Esc the function returns false and leaves the caller's variable as it was.
    EXPECT_FALSE(SelecionarAplicacao(nullptr, codigo));
    EXPECT_EQ(codigo, QStringLiteral("RH"));
}

// ---- projects ----------------------------------------------------------

TEST_F(JanelasProjeto, RegrasDeCategoriaRecusamSemGravarNada)
{
    // An enhancement needs a development project that is finalized: none, an active one (A) and a
    // suspended one (S) each have their own message. A second development project is refused even
    // when the first is already finalized (F).
    struct Caso {
        const char* situacaoBase; ///< nullptr: no development project
        const char* categoria;
        const char* mensagem;
    } casos[] = {
        {nullptr, "MELHORIA", "Não existe projeto de desenvolvimento para a aplicação!"},
        {"A", "MELHORIA", "O projeto de desenvolvimento ainda não foi finalizado!"},
        {"S", "MELHORIA", "O projeto está suspenso!"},
        {"A", "DESENVOLVIMENTO", "Já existe um projeto de desenvolvimento para a aplicação: D1"},
        {"F", "DESENVOLVIMENTO", "Já existe um projeto de desenvolvimento para a aplicação: D1"},
    };
    for (const Caso& c : casos) {
        // Removes the D1 of the previous case, so that each case sees only its own base project.
        // The window is opened afterwards and thus lists the current state.
        base_.dm().ExecutarComando(QStringLiteral("DELETE FROM PROJETO"));
        if (c.situacaoBase)
            projeto("CONTAB", "D1", "DESENVOLVIMENTO", c.situacaoBase);
        caixas_.textos.clear();
        QPointer<TfProjetoRegistrar> j = abrir<TfProjetoRegistrar>();
        incluirProjeto(j, QStringLiteral("CONTAB"), QStringLiteral("N1"), QString::fromUtf8(c.categoria));
        EXPECT_EQ(caixas_.textos, QStringList{QString::fromUtf8(c.mensagem)}) << c.categoria << " " << (c.situacaoBase ? c.situacaoBase : "-");
        EXPECT_TRUE(j->EmEdicao());
        EXPECT_EQ(contar(QStringLiteral("PROJETO"), QStringLiteral("CO_PROJETO = 'N1'")), 0);
        // Counts cannot be negative, so a sum of 0 proves that each of the three tables is empty.
        EXPECT_EQ(contar(QStringLiteral("PONTOS_D")) + contar(QStringLiteral("PONTOS_M")) + contar(QStringLiteral("ITEM_INF")), 0);
        Teclar(j, Qt::Key_F6);
        j->Fechar();
    }
}

// Saving a development project also creates one row in PONTOS_D and one in ITEM_INF, and makes the
// project current both in uGlobal and in the ini file.
TEST_F(JanelasProjeto, NovoProjetoDeDesenvolvimentoCriaSuasLinhasETornaSeOAtual)
{
    const DiaDaAcao hoje; // before the action: a run across midnight passes
    QPointer<TfProjetoRegistrar> j = abrir<TfProjetoRegistrar>();
    EXPECT_EQ(j->windowTitle(), QStringLiteral("Registrar Projeto"));
    QSignalSpy gravado(j.data(), &TfProjetoRegistrar::projetoGravado);
    // Lower case is passed on purpose: the row is looked up below as CONTAB and D1, so the codes
    // are converted even when they are not typed key by key.
    incluirProjeto(j, QStringLiteral("contab"), QStringLiteral("d1"), QStringLiteral("DESENVOLVIMENTO"));
    EXPECT_TRUE(caixas_.textos.isEmpty()) << caixas_.textos.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(j->EmEdicao());
    EXPECT_EQ(contar(QStringLiteral("PROJETO"), QStringLiteral("CO_APLICATIVO = 'CONTAB' AND CO_PROJETO = 'D1' AND "
                                                               "SITUACAO = 'A' AND DT_CRIACAO IN (?, ?)"),
                     {hoje.antes(), QDate::currentDate()}),
              1);
    EXPECT_EQ(contar(QStringLiteral("PONTOS_D"), QStringLiteral("CO_APLICATIVO = 'CONTAB' AND CO_PROJETO = 'D1'")), 1);
    EXPECT_EQ(contar(QStringLiteral("ITEM_INF"), QStringLiteral("CO_APLICATIVO = 'CONTAB' AND CO_PROJETO = 'D1'")), 1);
    EXPECT_EQ(uGlobal.AplicacaoAtual, QStringLiteral("CONTAB"));
    EXPECT_EQ(uGlobal.ProjetoAtual, QStringLiteral("D1"));
    EXPECT_EQ(uGlobal.CategoriaAtual, QStringLiteral("DESENVOLVIMENTO"));
    EXPECT_EQ(uGlobal.SituacaoAtual, QStringLiteral("A"));
    EXPECT_EQ(TextoSeguranca(uGlobal.EstadoSeguranca), QStringLiteral("Sem acesso"));
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, QStringLiteral("CurrentProject"), QStringLiteral("Projeto")), QStringLiteral("D1"));
    EXPECT_EQ(gravado.size(), 1);
    j->Fechar();
}

// A finalized base allows the enhancement, and its functions are copied from the development
// tables to the enhancement tables.
TEST_F(JanelasProjeto, MelhoriaComBaseFinalizadaCopiaABase)
{
    projeto("CONTAB", "D1", "DESENVOLVIMENTO", "F", QDate(2007, 1, 1));
    // The single function to be copied. Its copy in FUN_TD_M belongs to M1 and keeps D1 in
    // CO_PROJETO_D as the project it came from.
    base_.dm().InserirLinha(QStringLiteral("FUN_TD_D"), {1, QStringLiteral("CONTAB"), QStringLiteral("D1"), QStringLiteral("ALI"),
                                                         QStringLiteral("Clientes"), 1, 10, QStringLiteral("Baixa"), 7.0});
    base_.dm().InserirLinha(QStringLiteral("PONTOS_D"), {QStringLiteral("CONTAB"), QStringLiteral("D1"), 7, 0, 0, 0, 0, 0, 0, 0.8, 0});
    QPointer<TfProjetoRegistrar> j = abrir<TfProjetoRegistrar>();
    incluirProjeto(j, QStringLiteral("CONTAB"), QStringLiteral("M1"), QStringLiteral("MELHORIA"));
    EXPECT_TRUE(caixas_.textos.isEmpty()) << caixas_.textos.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(contar(QStringLiteral("PROJETO"), QStringLiteral("CO_PROJETO = 'M1' AND CATEGORIA = 'MELHORIA'")), 1);
    EXPECT_EQ(contar(QStringLiteral("PONTOS_M"), QStringLiteral("CO_PROJETO = 'M1'")), 1);
    EXPECT_EQ(contar(QStringLiteral("FUN_TD_M"), QStringLiteral("CO_PROJETO = 'M1' AND CO_PROJETO_D = 'D1'")), 1);
    EXPECT_EQ(uGlobal.CategoriaAtual, QStringLiteral("MELHORIA"));
    j->Fechar();
}

TEST_F(JanelasProjeto, ProjetoJaRegistradoEAplicacaoInexistente)
{
    projeto("CONTAB", "D1", "DESENVOLVIMENTO", "A");
    QPointer<TfProjetoRegistrar> j = abrir<TfProjetoRegistrar>();
    Teclar(j, Qt::Key_F2);
    QLineEdit* app = caixa(j, "edtAplicacao");
    QLineEdit* prj = caixa(j, "edtProjeto");
    app->setFocus();
    QTest::keyClicks(app, QStringLiteral("xyz"));
    // Moving the focus away is what triggers the check of the application code; the refusal sends
    // the focus back to the field.
    prj->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(caixas_.textos, QStringList{"Aplicação não registrada!"});
    // The window's own focusWidget is asked, not that of QApplication, because it still names the
    // field when the window is not active.
    EXPECT_EQ(j->focusWidget(), app);

    Ativar(j); // the closed box leaves no active window offscreen; focus changes need one
    app->setText(QStringLiteral("CONTAB"));
    prj->setFocus();
    QTest::keyClicks(prj, QStringLiteral("d1"));
    caixa(j, "edtTitulo")->setFocus();
    QApplication::processEvents();
    // Calling last() on an empty list is undefined, so an empty list must stop the test here. The
    // message about XYZ is still in the list, hence only the last text is compared.
    ASSERT_FALSE(caixas_.textos.isEmpty());
    EXPECT_EQ(caixas_.textos.last(), QStringLiteral("Projeto já registrado!"));
    EXPECT_EQ(j->focusWidget(), prj);

    // Saving from inside the field runs the same check and writes nothing.
    Ativar(j);
    caixas_.textos.clear();
    caixa(j, "edtTitulo")->setText(QStringLiteral("Outro"));
    j->findChild<QComboBox*>(QStringLiteral("cbxCategoria"))->setCurrentIndex(1);
    prj->setFocus();
    Teclar(j, Qt::Key_F5);
    // Exactly one text is expected: the save must not report the same duplicate a second time.
    EXPECT_EQ(caixas_.textos, QStringList{"Projeto já registrado!"});
    EXPECT_TRUE(j->EmEdicao());
    EXPECT_EQ(contar(QStringLiteral("PONTOS_M")) + contar(QStringLiteral("FUN_TD_M")) + contar(QStringLiteral("ITEM_INF")), 0);
    Teclar(j, Qt::Key_F6);
    j->Fechar();
}

// Altering D1 would fail the rule against a second development project if that rule ran, as D1
// itself already exists.
TEST_F(JanelasProjeto, AlterarProjetoPulaAsRegrasENaoCriaLinhas)
{
    projeto("CONTAB", "D1", "DESENVOLVIMENTO", "S");
    QPointer<TfProjetoRegistrar> j = abrir<TfProjetoRegistrar>();
    Teclar(j, Qt::Key_F3);
    ASSERT_TRUE(j->EmEdicao());
    EXPECT_FALSE(caixa(j, "edtAplicacao")->isEnabled());
    EXPECT_FALSE(caixa(j, "edtProjeto")->isEnabled());
    EXPECT_FALSE(j->findChild<QComboBox*>(QStringLiteral("cbxCategoria"))->isEnabled());
    caixa(j, "edtTitulo")->setText(QStringLiteral("Novo título"));
    Teclar(j, Qt::Key_F5);
    EXPECT_TRUE(caixas_.textos.isEmpty()) << caixas_.textos.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(contar(QStringLiteral("PROJETO"), QStringLiteral("TITULO = 'Novo título' AND SITUACAO = 'S'")), 1);
    // The fixture wrote only the PROJETO row, so both tables start empty; a count of 0 shows that
    // an alteration does not create companion rows.
    EXPECT_EQ(contar(QStringLiteral("PONTOS_D")) + contar(QStringLiteral("ITEM_INF")), 0);
    j->Fechar();
}

TEST_F(JanelasProjeto, SalvarComOListadoAntesDaFinalizacaoNaoReabreOProjeto)
{
    const DiaDaAcao hoje; // before the action: a run across midnight passes
    projeto("CONTAB", "D1", "DESENVOLVIMENTO", "A");
    QPointer<TfProjetoRegistrar> j = abrir<TfProjetoRegistrar>(); // lists D1 as active
    // Finalizes D1 in the base while the open window still holds it with situation A. A save that
    // wrote back the whole listed row would return the project to A and lose its finalization
    // date.
    ExecutarOperacaoCiclo(base_.dm(), OperacaoCiclo::Finalizar, "CONTAB", "D1", "DESENVOLVIMENTO");
    Teclar(j, Qt::Key_F3);
    ASSERT_TRUE(j->EmEdicao());
    caixa(j, "edtTitulo")->setText(QStringLiteral("Novo título"));
    Teclar(j, Qt::Key_F5);
    EXPECT_TRUE(caixas_.textos.isEmpty()) << caixas_.textos.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(j->EmEdicao());
    // All parts must hold in one row: the new title from the window, the creation date of 2006
    // left alone, and the situation and date set by the finalization.
    EXPECT_EQ(contar(QStringLiteral("PROJETO"), QStringLiteral("TITULO = ? AND SITUACAO = 'F' AND DT_CRIACAO = ? AND "
                                                               "DT_FINALIZACAO IN (?, ?)"),
                     {QStringLiteral("Novo título"), QDate(2006, 1, 1), hoje.antes(), QDate::currentDate()}),
              1);
    // The window shows the row as stored, and nothing is left to apply.
    EXPECT_EQ(caixa(j, "edtSituacao")->text(), QStringLiteral("F"));
    EXPECT_EQ(caixa(j, "edtTitulo")->text(), QStringLiteral("Novo título"));
    EXPECT_EQ(uGlobal.SituacaoAtual, QStringLiteral("F"));
    EXPECT_FALSE(j->Conjunto()->temPendencias());

    // A new project comes back from the same save, active since today, as the current row.
    incluirProjeto(j, QStringLiteral("FOLHA"), QStringLiteral("F1"), QStringLiteral("DESENVOLVIMENTO"));
    EXPECT_TRUE(caixas_.textos.isEmpty()) << caixas_.textos.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(caixa(j, "edtProjeto")->text(), QStringLiteral("F1"));
    EXPECT_EQ(caixa(j, "edtSituacao")->text(), QStringLiteral("A"));
    EXPECT_TRUE(hoje.contemTexto(caixa(j, "edtCriacao")->text())) << (caixa(j, "edtCriacao")->text()).toStdString();
    // D1 and the new F1: reading the saved row back must not list it twice.
    EXPECT_EQ(j->Conjunto()->rowCount(), 2);
    EXPECT_FALSE(j->Conjunto()->temPendencias());
    j->Fechar();
}

// The structure rows of a development project carry the application but no project code, so
// deleting an enhancement of the same application must not sweep them away.
TEST_F(JanelasProjeto, EliminarMelhoriaMantemAEstruturaDaBase)
{
    projeto("CONTAB", "D1", "DESENVOLVIMENTO", "F", QDate(2007, 1, 1));
    projeto("CONTAB", "M1", "MELHORIA", "A");
    base_.dm().InserirLinha(QStringLiteral("ESTR_TT_D"), {1, QStringLiteral("CONTAB"), 1, QStringLiteral("Lê")});
    base_.dm().InserirLinha(QStringLiteral("ESTR_TT_M"), {1, QStringLiteral("CONTAB"), QStringLiteral("M1"), 1, QStringLiteral("Lê")});
    QPointer<TfProjetoRegistrar> j = abrir<TfProjetoRegistrar>();
    QSignalSpy limpo(j.data(), &TfProjetoRegistrar::contextoProjetoLimpo);
    // Row 0 is D1 and row 1 is M1, the enhancement to delete first.
    j->DefinirLinhaAtual(1);
    caixas_.proximas({QMessageBox::Yes});
    Teclar(j, Qt::Key_F4);
    EXPECT_EQ(caixas_.textos, QStringList{"Eliminar o registro e todos os dados relacionados?"});
    EXPECT_EQ(contar(QStringLiteral("PROJETO")), 1);
    EXPECT_EQ(contar(QStringLiteral("ESTR_TT_M")), 0);
    EXPECT_EQ(contar(QStringLiteral("ESTR_TT_D")), 1);
    EXPECT_EQ(limpo.size(), 1);

    // With M1 gone, D1 is the only row. Deleting it does take the ESTR_TT_D row, which shows that
    // the row survived before by rule and not because nothing ever removes it.
    caixas_.proximas({QMessageBox::Yes});
    j->DefinirLinhaAtual(0);
    Teclar(j, Qt::Key_F4);
    EXPECT_EQ(contar(QStringLiteral("PROJETO")), 0);
    EXPECT_EQ(contar(QStringLiteral("ESTR_TT_D")), 0);
    j->Fechar();
}

TEST_F(JanelasProjeto, TabVaiDoTituloParaACategoriaSemPassarPelosCamposDeLeitura)
{
    QPointer<TfProjetoRegistrar> j = abrir<TfProjetoRegistrar>();
    Teclar(j, Qt::Key_F2);
    QLineEdit* titulo = caixa(j, "edtTitulo");
    titulo->setFocus();
    // The Tab key is only meaningful once the title really has the focus, so the test waits up to
    // 5000 ms for it.
    ASSERT_TRUE(QTest::qWaitFor([titulo] { return titulo->hasFocus(); }, 5000));
    QTest::keyClick(titulo, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), j->findChild<QComboBox*>(QStringLiteral("cbxCategoria")))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    for (const char* leitura : {"edtCriacao", "edtFinalizacao", "edtSituacao"}) {
        QLineEdit* e = caixa(j, leitura);
        EXPECT_TRUE(e->isReadOnly()) << leitura;
        // ClickFocus keeps the field out of the Tab order while the mouse can still enter it, for
        // instance to copy its text.
        EXPECT_EQ(e->focusPolicy(), Qt::ClickFocus) << leitura;
        // The field background equals the window background, which marks the field as not
        // editable.
        EXPECT_EQ(e->palette().color(QPalette::Base), e->palette().color(QPalette::Window)) << leitura;
    }
    Teclar(j, Qt::Key_F6);
    j->Fechar();
}

TEST_F(JanelasProjeto, F7EscolheAAplicacaoEscNaoMudaOCampo)
{
    QPointer<TfProjetoRegistrar> j = abrir<TfProjetoRegistrar>();
    Teclar(j, Qt::Key_F2);
    QLineEdit* app = caixa(j, "edtAplicacao");
    app->setFocus();
    QTimer::singleShot(0, [] {
        auto* p = qobject_cast<TfAplicativoPesquisar*>(QApplication::activeModalWidget());
        ASSERT_NE(p, nullptr);
        // The lookup opens on CONTAB, so one step forward gives FOLHA. This time the choice is
        // confirmed through the acSair action.
        p->Proximo();
        p->findChild<QAction*>(QStringLiteral("acSair"))->trigger();
    });
    QTest::keyClick(app, Qt::Key_F7);
    EXPECT_EQ(app->text(), QStringLiteral("FOLHA"));
    QTimer::singleShot(0, [] { Teclar(QApplication::activeModalWidget(), Qt::Key_Escape); });
    QTest::keyClick(app, Qt::Key_F7);
    EXPECT_EQ(app->text(), QStringLiteral("FOLHA"));
    Teclar(j, Qt::Key_F6);
    j->Fechar();
}

TEST_F(JanelasProjeto, F7ComCodigoIncompletoNaoAvisaSobreALookUp)
{
    QPointer<TfProjetoRegistrar> j = abrir<TfProjetoRegistrar>();
    Teclar(j, Qt::Key_F2);
    QLineEdit* app = caixa(j, "edtAplicacao");
    app->setFocus();
    // "CON" is only the start of CONTAB and not a registered code. Opening the lookup takes the
    // focus from the field, yet that must not raise the warning, since the user is just about to
    // choose a code.
    QTest::keyClicks(app, QStringLiteral("con"));
    QTimer::singleShot(0, [] { Teclar(QApplication::activeModalWidget(), Qt::Key_Escape); });
    QTest::keyClick(app, Qt::Key_F7);
    EXPECT_TRUE(caixas_.textos.isEmpty()) << caixas_.textos.join("|").toStdString();
    EXPECT_EQ(app->text(), QStringLiteral("CON"));
    // Leaving the field for another field of the window runs the check.
    Ativar(j);
    app->setFocus();
    caixa(j, "edtProjeto")->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(caixas_.textos, QStringList{"Aplicação não registrada!"});
    Teclar(j, Qt::Key_F6);
    j->Fechar();
}

// The filter for projects not finalized is stored in the ini file and must be applied when the
// lookup is next opened, even if the lookup was left with Esc.
TEST_F(JanelasProjeto, PesquisaSoNaoFinalizadosLembradaNaProximaVez)
{
    projeto("CONTAB", "D1", "DESENVOLVIMENTO", "F", QDate(2007, 1, 1));
    projeto("CONTAB", "M1", "MELHORIA", "A");
    projeto("FOLHA", "F1", "DESENVOLVIMENTO", "S");
    {
        TfProjetoPesquisar p;
        // With p as context object, the timer call is dropped if p is destroyed first, so the
        // lambda cannot touch a dead window.
        QTimer::singleShot(0, &p, [&] {
            EXPECT_EQ(p.windowTitle(), QStringLiteral("Selecionar Projeto"));
            EXPECT_FALSE(p.CaixaPendentes()->isChecked());
            EXPECT_EQ(p.Conjunto()->rowCount(), 3);
            p.CaixaPendentes()->click();
            // Only D1 is finalized and drops out. The suspended F1 stays, since the filter
            // excludes F and not everything but A.
            EXPECT_EQ(p.Conjunto()->rowCount(), 2);
            Teclar(&p, Qt::Key_Escape);
        });
        EXPECT_EQ(p.Executar(), TfPadraoPesquisa::Cancelado);
    }
    // The window was cancelled, yet the preference is saved: Esc discards the choice of a project,
    // not the state of the filter.
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, QStringLiteral("Preferences"), QStringLiteral("PendentesfProjetoPesquisar")),
              QStringLiteral("1"));
    Projeto escolhido;
    QTimer::singleShot(0, [] {
        auto* p = qobject_cast<TfProjetoPesquisar*>(QApplication::activeModalWidget());
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->CaixaPendentes()->isChecked());
        EXPECT_EQ(p->Conjunto()->rowCount(), 2);
        // With the filter on, the rows are M1 and F1, so the last one is F1 of FOLHA.
        p->Ultimo();
        p->Fechar();
    });
    ASSERT_TRUE(SelecionarProjeto(nullptr, escolhido));
    EXPECT_EQ(escolhido.aplicativo, QStringLiteral("FOLHA"));
    EXPECT_EQ(escolhido.projeto, QStringLiteral("F1"));
    EXPECT_EQ(escolhido.categoria, QStringLiteral("DESENVOLVIMENTO"));
    EXPECT_EQ(escolhido.situacao, QStringLiteral("S"));
    EXPECT_EQ(escolhido.criacao, QDate(2006, 1, 1));

    QTimer::singleShot(0, [] {
        auto* p = qobject_cast<TfProjetoPesquisar*>(QApplication::activeModalWidget());
        ASSERT_NE(p, nullptr);
        // Unticking brings D1 back, from 2 rows to 3, and leaves 0 in the ini file, so both states
        // of the box are stored.
        p->CaixaPendentes()->click();
        EXPECT_EQ(p->Conjunto()->rowCount(), 3);
        Teclar(p, Qt::Key_Escape);
    });
    EXPECT_FALSE(SelecionarProjeto(nullptr, escolhido));
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, QStringLiteral("Preferences"), QStringLiteral("PendentesfProjetoPesquisar")),
              QStringLiteral("0"));
}

} // namespace
