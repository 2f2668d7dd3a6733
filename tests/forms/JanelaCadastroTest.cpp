// Drives real registration and look-up windows over a throw-away SQLite base.

#include "ApoioJanelas.h"
#include "BaseDeTeste.h"
#include "ConjuntosCompartilhados.h"
#include "Dialogos.h"
#include "EstiloAbas.h"
#include "Global.h"
#include "Ini.h"
#include "ModuloDados.h"
#include "TfPadraoCadastro.h"
#include "TfPadraoPesquisa.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

/// A registration window over one shared dataset with one edit box per column.
class JanelaTeste : public TfPadraoCadastro {
public:
    // Builds the page from the dataset's own column list: one edit box for each column it can
    // save, each bound to its column. The columns named in obrigatorias are bound as mandatory; an
    // empty list makes a window where no field is required.
    JanelaTeste(const QString& conjunto, const QString& nome, const QStringList& obrigatorias)
        : TfPadraoCadastro(nome)
    {
        // The name has to be one ConjuntoCompartilhado knows, because the result is used at once
        // without a test for null. An unknown name is a mistake in the test itself.
        const DefinicaoConjunto* d = ConjuntoCompartilhado(conjunto);
        DefinirConsulta(*d);
        // The clause is built on the first key column, so a row with a key passes it and the list
        // starts complete. It is not counted as a search condition: after a search is cleared,
        // quantidadeCondicoes() gives 0 while this clause is still in place.
        DefinirFiltro(QStringLiteral(" where %1 is not null ").arg(d->atualizacao.chave.value(0)));
        auto* form = new QFormLayout(AreaCadastro());
        for (const QString& coluna : d->atualizacao.colunas) {
            auto* e = new QLineEdit(AreaCadastro());
            // The object name is "edt" plus the column, for example edtCO_APLICATIVO. campo()
            // looks the box up by this name, so the two must be changed together.
            e->setObjectName(QStringLiteral("edt") + coluna);
            form->addRow(coluna, e);
            VincularCampo(e, coluna, obrigatorias.contains(coluna));
        }
    }
    // Gives null for a column the dataset does not save or for a misspelt name. The tests use the
    // result directly, so the name passed must be one of the dataset's columns.
    QLineEdit* campo(const QString& coluna) { return findChild<QLineEdit*>(QStringLiteral("edt") + coluna); }
};

/// A registration window over the applications that declares its fields.
class JanelaDeclarada : public TfPadraoCadastro {
public:
    JanelaDeclarada() : TfPadraoCadastro(QStringLiteral("fTesteDeclarada"))
    {
        DefinirConsulta(*ConjuntoCompartilhado(QStringLiteral("qryAplicativo")));
        DefinirFiltro(QStringLiteral(" where CO_APLICATIVO is not null "));
        using C = CampoCadastro;
        // Five fields are declared but they take four form rows, since AoLado puts edtUsuario on
        // the row of the field before it. The order of the entries is therefore part of the
        // layout. The returned layout is kept so that a test can look at rows and captions.
        form = DeclararCampos({
            {"edtCodigo", QStringLiteral("CO_APLICATIVO"), QStringLiteral("Código"), C::Obrigatorio | C::Maiusculas, {},
             "btnCodigo", QStringLiteral("Escolher aplicação")},
            {"edtUsuario", QStringLiteral("NO_USUARIO"), QString(), C::Obrigatorio | C::AoLado},
            {"edtNome", QStringLiteral("NO_APLICATIVO"), QStringLiteral("Nome"), C::Obrigatorio},
            {"cbxTelefones", QStringLiteral("TELEFONES"), QStringLiteral("Telefones"), 0,
             {QStringLiteral("1111"), QStringLiteral("2222")}},
            {"edtRegistro", QStringLiteral("DT_REGISTRO"), QStringLiteral("Registro"), C::SomenteLeitura, {}, nullptr, {},
             {QStringLiteral("preenchido ao salvar")}},
        });
    }
    // The mandatory check comes first and shows its own message. When it returns true the row is
    // not saved and stays in edit mode, so what was typed can be completed. Outside an edit the
    // method does nothing.
    void Salvar() override
    {
        if (EmEdicao() && !CamposObrigatoriosVazios(PaginaCadastro()))
            SalvarRegistro();
    }
    // Searches under the registration area, not the whole window, so a control of the list page
    // with the same name cannot be returned. The type must match as well: asking for a QLineEdit
    // under a combo box's name gives null.
    template <class T> T* controle(const char* nome) const { return AreaCadastro()->findChild<T*>(QLatin1String(nome)); }
    // Set in the constructor body from what DeclararCampos returns; there is no valid value before
    // that.
    QFormLayout* form;
};

/// A registration window over the environments, with a numeric code declared as one.
class AmbienteDeclarado : public TfPadraoCadastro {
public:
    AmbienteDeclarado() : TfPadraoCadastro(QStringLiteral("fTesteAmbiente"))
    {
        DefinirConsulta(*ConjuntoCompartilhado(QStringLiteral("qryAmbiente")));
        DefinirFiltro(QStringLiteral(" where CO_AMBIENTE is not null "));
        using C = CampoCadastro;
        // The Codigo flag marks edtCodigo as a numeric code. The range test depends on this
        // declaration: it types values outside 0 to 2147483647 and expects messages that carry the
        // caption "Código" given here.
        DeclararCampos({
            {"edtCodigo", QStringLiteral("CO_AMBIENTE"), QStringLiteral("Código"), C::Obrigatorio | C::Codigo},
            {"edtDescricao", QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), C::Obrigatorio},
        });
    }
    // Same order as in the applications window: an empty mandatory field ends the attempt before
    // the record reaches the database.
    void Salvar() override
    {
        if (EmEdicao() && !CamposObrigatoriosVazios(PaginaCadastro()))
            SalvarRegistro();
    }
    template <class T> T* controle(const char* nome) const { return AreaCadastro()->findChild<T*>(QLatin1String(nome)); }
};

/// A registration window over the applications that keeps typed handles of what it declares.
class JanelaComAlcas : public TfPadraoCadastro {
public:
    JanelaComAlcas() : TfPadraoCadastro(QStringLiteral("fTesteAlcas"))
    {
        DefinirConsulta(*ConjuntoCompartilhado(QStringLiteral("qryAplicativo")));
        DefinirFiltro(QStringLiteral(" where CO_APLICATIVO is not null "));
        using C = CampoCadastro;
        // guardarEm and guardarBotaoEm name the member that is to receive the control. The members
        // are filled while DeclararCampos runs, so they can be used as soon as the constructor
        // ends. Each handle's type has to fit the control: an edit box for the plain fields, a
        // combo box for the one with a list of values.
        DeclararCampos({
            C{"edtCodigo", QStringLiteral("CO_APLICATIVO"), QStringLiteral("Código"), C::Obrigatorio, {}, "btnCodigo"}
                .guardarEm(codigo)
                .guardarBotaoEm(botao),
            C{"edtNome", QStringLiteral("NO_APLICATIVO"), QStringLiteral("Nome"), C::Obrigatorio}.guardarEm(nome),
            C{"cbxTelefones", QStringLiteral("TELEFONES"), QStringLiteral("Telefones"), 0, {QStringLiteral("1111")}}
                .guardarEm(telefones),
        });
    }
    /// Declares one more field with a handle of the wrong kind (a list handle on an edit box, or the reverse).
    void declararErrado(bool listaNaCaixa)
    {
        // These handles are locals because they are never meant to be filled: both calls below
        // should end in an exception. Giving the window's own members here would mix up the
        // handles the test has already compared.
        QComboBox* lista = nullptr;
        QLineEdit* caixa = nullptr;
        QToolButton* semBotao = nullptr;
        if (listaNaCaixa)
            DeclararCampos({CampoCadastro{"edtErrado", QString(), QStringLiteral("Errado")}.guardarEm(lista)});
        else
            DeclararCampos({CampoCadastro{"cbxErrado", QString(), QStringLiteral("Errado"), 0, {QStringLiteral("A")}}
                                .guardarEm(caixa)
                                .guardarBotaoEm(semBotao)});
    }
    // The null defaults are applied before the constructor body runs, so they do not wipe the
    // values DeclararCampos stores there. The page owns the controls; these pointers are valid
    // while the window lives.
    QLineEdit* codigo = nullptr;
    QLineEdit* nome = nullptr;
    QComboBox* telefones = nullptr;
    QToolButton* botao = nullptr;
};

/// A look-up window over the applications.
class PesquisaTeste : public TfPadraoPesquisa {
public:
    PesquisaTeste() : TfPadraoPesquisa(QStringLiteral("fTestePesquisar"))
    {
        // This window brings its own select with two columns, so column 1 is NO_APLICATIVO and the
        // result has fewer columns than the registration window over the same shared dataset. The
        // tests count these two columns and click titles by index.
        DefinirSelecao(QStringLiteral(" select CO_APLICATIVO, NO_APLICATIVO from APLICATI "));
        DefinirConsulta(*ConjuntoCompartilhado(QStringLiteral("qryAplicativo")));
        DefinirFiltro(QStringLiteral(" where CO_APLICATIVO is not null "));
    }
};

// Opens a fresh base for each test and fills it with four applications and three environments. The
// tests quote these rows by number. In key order the applications are CONFIS, CONTAB, CONTR and
// FOLHA at rows 0 to 3, so a row added here shifts many expected values.
class JanelasTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString motivo;
        // A fatal failure in SetUp makes the framework skip the test body, so no test goes on to
        // use a base that did not open.
        ASSERT_TRUE(base_.abrir(TipoBase::SQLite, motivo)) << motivo.toStdString();
        TfdmApf& dm = base_.dm();
        // The values go in by position: code, name, user, two nulls, then the date. FOLHA gets a
        // null date, and CONTAB and CONFIS are one day apart so that a date search has to tell
        // neighbours apart.
        const auto app = [&](const char* c, const char* n, const char* u, QVariant data) {
            dm.InserirLinha(QStringLiteral("APLICATI"), {QString::fromUtf8(c), QString::fromUtf8(n), QString::fromUtf8(u),
                                                         QVariant(), QVariant(), data});
        };
        app("CONTAB", "Contabilidade", "Maria", QDate(2006, 3, 5));
        app("CONTR", "Controle", "Maria", QDate(2007, 1, 2));
        app("FOLHA", "Folha", "Maria", QVariant());
        app("CONFIS", "Contab fiscal", "Pedro", QDate(2006, 3, 6));
        // The fourth value is the inverse of the third, so e must not be zero: 12.5 gives 0.08 and
        // 10 gives 0.1.
        const auto amb = [&](int c, const char* d, double e) {
            dm.InserirLinha(QStringLiteral("AMBIENTE"), {c, QString::fromUtf8(d), e, 1.0 / e, 0});
        };
        amb(1, "Java", 12.5);
        amb(2, "Cobol", 10);
        amb(3, "Delphi", 7.25);
    }

    // The window is created on the heap and frees itself when closed, which is why callers hold it
    // in a QPointer. The name fAplicativoRegistrar is fixed on purpose for the profile tests: a
    // second window opened in the same test finds the widths and hidden columns the first one
    // saved.
    JanelaTeste* aplicacoes()
    {
        auto* j = new JanelaTeste(QStringLiteral("qryAplicativo"), QStringLiteral("fAplicativoRegistrar"),
                                  {QStringLiteral("CO_APLICATIVO"), QStringLiteral("NO_APLICATIVO"), QStringLiteral("NO_USUARIO")});
        Ativar(j);
        return j;
    }

    // Works like aplicacoes() but over the environments, with just the code mandatory. Its columns
    // 0, 1 and 2 are an integer, a text and a decimal, which lets one window cover three ways of
    // reading the search text.
    JanelaTeste* ambientes()
    {
        auto* j = new JanelaTeste(QStringLiteral("qryAmbiente"), QStringLiteral("fAmbienteRegistrar"), {QStringLiteral("CO_AMBIENTE")});
        Ativar(j);
        return j;
    }

    // Clicks a column title as a user would, which makes that column the search column. A header
    // takes its mouse events on its viewport, and the point is four pixels inside the column's
    // left edge so that it falls on the column and not on the border.
    static void clicarTitulo(TfPadraoLista* j, int coluna)
    {
        QHeaderView* h = j->Grade()->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(coluna) + 4, h->height() / 2));
    }

    // Reads one column of the window's dataset from top to bottom. The rows keep the order of the
    // list, so comparing the result checks the order as well as the contents, and a column hidden
    // in the grid can still be read.
    static QStringList coluna(TfPadraoLista* j, const QString& nome)
    {
        QStringList r;
        for (int i = 0; i < j->Conjunto()->rowCount(); ++i)
            r << j->Conjunto()->valor(i, nome).toString();
        return r;
    }

    // Asks the database itself and not the window's dataset, which is how a test tells a saved row
    // from one still pending in memory. The answer comes as text, so counts are compared with
    // strings such as "4".
    QString texto(const QString& sql, const QVariantList& valores = {})
    {
        QString v;
        base_.dm().ConsultarValor(sql, v, valores);
        return v;
    }

    // Declared before caixas_, so it is destroyed after it.
    BaseDeTeste base_;
    // Answers message boxes in place of a user: proximas() queues the replies and textos collects
    // the messages shown. The list grows until it is cleared, so a test that compares it more than
    // once has to clear it or count on the earlier entries.
    RespostaCaixas caixas_;
};

// Searches narrow each other. "cont" matches Contabilidade, Controle and Contab fiscal whatever
// the case; "maria" on the user column then removes CONFIS, which belongs to Pedro. Repeating a
// search leaves two conditions, and Enter on an empty box drops both and brings back the four
// rows.
TEST_F(JanelasTeste, PesquisasEmColunasDiferentesAcumulamERepetirNaoAcrescenta)
{
    QPointer<JanelaTeste> j = aplicacoes();
    ASSERT_EQ(j->Conjunto()->rowCount(), 4);
    EXPECT_EQ(j->ColunaPesquisa(), 0);
    EXPECT_EQ(j->findChild<QLabel*>(QStringLiteral("lblColunaPesquisa"))->text(), QStringLiteral("Cód. Aplicação"));

    clicarTitulo(j, 1);
    EXPECT_EQ(j->ColunaPesquisa(), 1);
    // The dataset carries the highlight, so the header colour on the next line comes from its
    // headerData and must follow the search column.
    EXPECT_EQ(j->Conjunto()->colunaDestacada(), 1);
    EXPECT_EQ(j->Conjunto()->headerData(1, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color(), QColor(165, 187, 228));
    DigitarEnter(j->CaixaPesquisa(), QStringLiteral("cont"));
    EXPECT_EQ(coluna(j, QStringLiteral("CO_APLICATIVO")), (QStringList{"CONFIS", "CONTAB", "CONTR"}));

    clicarTitulo(j, 2);
    DigitarEnter(j->CaixaPesquisa(), QStringLiteral("maria"));
    EXPECT_EQ(coluna(j, QStringLiteral("CO_APLICATIVO")), (QStringList{"CONTAB", "CONTR"}));
    EXPECT_EQ(j->Filtro().quantidadeCondicoes(), 2);

    DigitarEnter(j->CaixaPesquisa(), QStringLiteral("maria"));
    EXPECT_EQ(j->Filtro().quantidadeCondicoes(), 2);
    EXPECT_EQ(j->Conjunto()->rowCount(), 2);

    DigitarEnter(j->CaixaPesquisa(), QString());
    EXPECT_EQ(j->Conjunto()->rowCount(), 4);
    EXPECT_EQ(j->Filtro().quantidadeCondicoes(), 0);
    EXPECT_TRUE(caixas_.textos.isEmpty());
    j->Fechar();
}

// The typed decimal comma has to reach the database as the number 12.5, or Java would not be
// found. On the way back the column shows two decimals, so the same value reads 12,50.
TEST_F(JanelasTeste, NumeroComVirgulaNaColunaDecimal)
{
    QPointer<JanelaTeste> j = ambientes();
    clicarTitulo(j, 2);
    DigitarEnter(j->CaixaPesquisa(), QStringLiteral("12,5"));
    EXPECT_EQ(coluna(j, QStringLiteral("DESCRICAO")), QStringList{"Java"});
    EXPECT_EQ(j->Conjunto()->data(j->Conjunto()->index(0, 2)).toString(), QStringLiteral("12,50"));
    j->Fechar();
}

TEST_F(JanelasTeste, LetrasNaColunaInteiraTrazemALista)
{
    QPointer<JanelaTeste> j = ambientes();
    clicarTitulo(j, 1);
    // Cobol and Delphi contain an "l" and Java does not, so two rows remain. This sets up a filter
    // for the next search to remove.
    DigitarEnter(j->CaixaPesquisa(), QStringLiteral("l"));
    ASSERT_EQ(j->Conjunto()->rowCount(), 2);
    clicarTitulo(j, 0);
    // Letters can match nothing in an integer column. The search is treated like an empty one: the
    // earlier condition goes too, the box is emptied, three rows return and no message appears.
    DigitarEnter(j->CaixaPesquisa(), QStringLiteral("abc"));
    EXPECT_EQ(j->Conjunto()->rowCount(), 3);
    EXPECT_TRUE(j->CaixaPesquisa()->text().isEmpty());
    EXPECT_EQ(j->Filtro().quantidadeCondicoes(), 0);
    EXPECT_TRUE(caixas_.textos.isEmpty());
    j->Fechar();
}

TEST_F(JanelasTeste, DataNaColunaDeData)
{
    QPointer<JanelaTeste> j = aplicacoes();
    clicarTitulo(j, 5);
    // The day comes first: this is 5 March, the date of CONTAB. CONFIS is dated 6 March and must
    // stay out.
    DigitarEnter(j->CaixaPesquisa(), QStringLiteral("05/03/2006"));
    EXPECT_EQ(coluna(j, QStringLiteral("CO_APLICATIVO")), QStringList{"CONTAB"});
    // There is no day 32, so the text is refused with a message before the filter is touched.
    // Unlike letters in an integer column, a bad date does not bring the full list back.
    DigitarEnter(j->CaixaPesquisa(), QStringLiteral("32/03/2006"));
    EXPECT_EQ(caixas_.textos, QStringList{"'32/03/2006' não é uma data válida."});
    EXPECT_EQ(j->Filtro().quantidadeCondicoes(), 1) << "the filter stays as it was";
    EXPECT_EQ(coluna(j, QStringLiteral("CO_APLICATIVO")), QStringList{"CONTAB"});
    j->Fechar();
}

TEST_F(JanelasTeste, CodigoDuplicadoFicaEmEdicaoEF6VoltaAoMarcador)
{
    QPointer<JanelaTeste> j = aplicacoes();
    // Row 2 is CONTR in key order. It is neither the first nor the last row, so returning to it
    // after the cancel cannot happen by chance.
    j->DefinirLinhaAtual(2);
    Teclar(j, Qt::Key_F2);
    ASSERT_TRUE(j->EmEdicao());
    EXPECT_EQ(j->Situacao(), QStringLiteral("Inclusão em andamento..."));
    // The list page is hidden during an edit, so the user cannot move to another row while this
    // one is unsaved.
    EXPECT_FALSE(j->Paginas()->isTabVisible(j->Paginas()->indexOf(j->PaginaLista())));
    EXPECT_FALSE(j->AcaoIncluir()->isEnabled());
    // CONTAB already exists, so saving breaks the key. The other fields are filled in to get past
    // the mandatory check and reach the duplicate.
    j->campo(QStringLiteral("CO_APLICATIVO"))->setText(QStringLiteral("CONTAB"));
    j->campo(QStringLiteral("NO_APLICATIVO"))->setText(QStringLiteral("Outra"));
    j->campo(QStringLiteral("NO_USUARIO"))->setText(QStringLiteral("Ana"));
    j->campo(QStringLiteral("NO_USUARIO"))->setFocus();
    Teclar(j, Qt::Key_F5);
    EXPECT_EQ(caixas_.textos, QStringList{"Registro duplicado!"});
    EXPECT_TRUE(j->EmEdicao());
    EXPECT_TRUE(j->AcaoSalvar()->isEnabled());
    EXPECT_EQ(j->campo(QStringLiteral("NO_APLICATIVO"))->text(), QStringLiteral("Outra"));
    // The stored row keeps its old name: the failed insert must not turn into an update of the
    // existing record.
    EXPECT_EQ(texto(QStringLiteral("SELECT NO_APLICATIVO FROM APLICATI WHERE CO_APLICATIVO = 'CONTAB'")),
              QStringLiteral("Contabilidade"));

    // Cancelling drops the new row and goes back to the row that was current before F2. The count
    // read from the database confirms that nothing was left behind.
    Teclar(j, Qt::Key_F6);
    EXPECT_FALSE(j->EmEdicao());
    EXPECT_EQ(j->Conjunto()->rowCount(), 4);
    EXPECT_EQ(j->LinhaAtual(), 2);
    EXPECT_EQ(j->Conjunto()->valor(j->LinhaAtual(), QStringLiteral("CO_APLICATIVO")).toString(), QStringLiteral("CONTR"));
    EXPECT_TRUE(j->Paginas()->isTabVisible(j->Paginas()->indexOf(j->PaginaLista())));
    EXPECT_EQ(texto(QStringLiteral("SELECT COUNT(*) FROM APLICATI")), QStringLiteral("4"));
    j->Fechar();
}

TEST_F(JanelasTeste, LinhaEmDigitacaoNaoSePerdeAoFechar)
{
    // Both answers to the closing question are tried, each with its own window and its own code.
    // Distinct codes keep the two passes apart: the row SIM saved by the first cannot be counted
    // for NAO in the second.
    for (const auto resposta : {QMessageBox::Yes, QMessageBox::No}) {
        QPointer<JanelaTeste> j = aplicacoes();
        Teclar(j, Qt::Key_F2);
        // Leaving is disabled during an edit, in the toolbar and in the menu alike. The test
        // therefore closes the window with close(), the path that is still open to the user.
        EXPECT_FALSE(j->findChild<QAction*>(QStringLiteral("acSair"))->isEnabled());
        EXPECT_FALSE(j->findChild<QAction*>(QStringLiteral("mnuSair"))->isEnabled());
        const QString codigo = resposta == QMessageBox::Yes ? QStringLiteral("SIM") : QStringLiteral("NAO");
        j->campo(QStringLiteral("CO_APLICATIVO"))->setText(codigo);
        j->campo(QStringLiteral("NO_APLICATIVO"))->setText(QStringLiteral("Digitada"));
        j->campo(QStringLiteral("NO_USUARIO"))->setText(QStringLiteral("Ana"));
        caixas_.textos.clear();
        // The reply must be queued before close(), because the question is asked while close() is
        // running.
        caixas_.proximas({resposta});
        j->close();
        // The window deletes itself through a deferred delete, which waits for the event loop.
        // Sending those events here makes the deletion happen now, so the QPointer can be checked
        // on the following lines.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(caixas_.textos, QStringList{"Confirmar atualizações pendentes?"});
        EXPECT_TRUE(j.isNull());
        EXPECT_EQ(texto(QStringLiteral("SELECT COUNT(*) FROM APLICATI WHERE CO_APLICATIVO = ?"), {codigo}),
                  resposta == QMessageBox::Yes ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

TEST_F(JanelasTeste, IncluirESalvarGravaALinha)
{
    QPointer<JanelaTeste> j = aplicacoes();
    Teclar(j, Qt::Key_F2);
    j->campo(QStringLiteral("CO_APLICATIVO"))->setText(QStringLiteral("RH"));
    j->campo(QStringLiteral("NO_APLICATIVO"))->setText(QStringLiteral("Recursos humanos"));
    j->campo(QStringLiteral("NO_USUARIO"))->setText(QStringLiteral("Ana"));
    // The text is read day first: it is 7 August, not 8 July. Both parts are below 13, so a swap
    // would still be a valid date and only the comparison below would show it.
    j->campo(QStringLiteral("DT_REGISTRO"))->setText(QStringLiteral("07/08/2009"));
    Teclar(j, Qt::Key_F5);
    EXPECT_TRUE(caixas_.textos.isEmpty()) << caixas_.textos.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(j->EmEdicao());
    EXPECT_EQ(texto(QStringLiteral("SELECT NO_USUARIO FROM APLICATI WHERE CO_APLICATIVO = ?"), {QStringLiteral("RH")}),
              QStringLiteral("Ana"));
    // SQLite has no date type of its own, so the column comes back as text and LerDataColuna turns
    // it into a date before the comparison.
    EXPECT_EQ(LerDataColuna(texto(QStringLiteral("SELECT DT_REGISTRO FROM APLICATI WHERE CO_APLICATIVO = ?"),
                                  {QStringLiteral("RH")})),
              QDate(2009, 8, 7));
    // After the save the new record is the current one.
    EXPECT_EQ(j->Conjunto()->valor(j->LinhaAtual(), QStringLiteral("CO_APLICATIVO")).toString(), QStringLiteral("RH"));
    j->Fechar();
}

TEST_F(JanelasTeste, CampoObrigatorioNomeiaAColuna)
{
    QPointer<JanelaTeste> j = aplicacoes();
    Teclar(j, Qt::Key_F2);
    j->campo(QStringLiteral("CO_APLICATIVO"))->setText(QStringLiteral("RH"));
    // Two mandatory fields are empty here, the name and the user, but the check stops at the
    // first: one message is shown and that field gets the focus. The message uses the column's
    // title, as this window gives its fields no caption of their own.
    EXPECT_TRUE(j->CamposObrigatoriosVazios(j->PaginaCadastro()));
    EXPECT_EQ(caixas_.textos, QStringList{"O campo \"Nome Aplicação\" deve conter valor!"});
    EXPECT_EQ(j->focusWidget(), j->campo(QStringLiteral("NO_APLICATIVO")));
    j->campo(QStringLiteral("NO_APLICATIVO"))->setText(QStringLiteral("   "));
    j->campo(QStringLiteral("NO_USUARIO"))->setText(QStringLiteral("Ana"));
    EXPECT_TRUE(j->CamposObrigatoriosVazios(j->PaginaCadastro())) << "blanks count as empty";
    j->campo(QStringLiteral("NO_APLICATIVO"))->setText(QStringLiteral("RH"));
    EXPECT_FALSE(j->CamposObrigatoriosVazios(j->PaginaCadastro()));
    // One message for each of the two failed checks; the check that passed showed none.
    EXPECT_EQ(caixas_.textos.size(), 2);
    // The row has been typed in, so it is dropped before closing; a typed row left open leads to
    // the question about pending updates.
    j->CancelarEdicao();
    j->Fechar();
}

// Esc means two things. During an insert it is ignored and the window stays in edit mode, so a
// stray key does not lose the row; on the list it closes the window. F6 in between is what moves
// from one state to the other.
TEST_F(JanelasTeste, EscAoIncluirNaoFechaEscNaListaFecha)
{
    QPointer<JanelaTeste> j = aplicacoes();
    Teclar(j, Qt::Key_F2);
    j->campo(QStringLiteral("CO_APLICATIVO"))->setFocus();
    Teclar(j, Qt::Key_Escape);
    ASSERT_FALSE(j.isNull());
    EXPECT_TRUE(j->isVisible());
    EXPECT_TRUE(j->EmEdicao());
    Teclar(j, Qt::Key_F6);
    Teclar(j, Qt::Key_Escape);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(j.isNull()) << "a registration window frees itself when closed";
    EXPECT_TRUE(caixas_.textos.isEmpty()) << "an appended row that was never saved asks nothing";
}

TEST_F(JanelasTeste, ColunaOcultaContinuaOcultaAoReabrir)
{
    QPointer<JanelaTeste> j = aplicacoes();
    // Hiding acts on the search column, so the title is clicked first. A hidden column cannot
    // remain the search column, and the choice falls back to column 0.
    clicarTitulo(j, 2);
    j->findChild<QToolButton*>(QStringLiteral("btnOcultarColuna"))->click();
    EXPECT_TRUE(j->Grade()->isColumnHidden(2));
    EXPECT_EQ(j->ColunaPesquisa(), 0);
    const int largura = j->Grade()->columnWidth(1);
    // An odd amount is added so that the width found later cannot be the default one.
    j->Grade()->setColumnWidth(1, largura + 37);
    j->Fechar();
    // The first window has to be closed before the profile is read, and it is freed before a
    // second window with the same name is opened.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The file takes its name from the window plus "ComboBox". An entry starts with the column's
    // title and its index, here "Nome Usuário" and 2; the rest of the line is not compared.
    QFile f(uGlobal.PastaPerfis + QStringLiteral("fAplicativoRegistrarComboBox.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("Nome Usuário:2:"));

    QPointer<JanelaTeste> k = aplicacoes();
    EXPECT_TRUE(k->Grade()->isColumnHidden(2));
    EXPECT_FALSE(k->Grade()->isColumnHidden(1));
    EXPECT_EQ(k->Grade()->columnWidth(1), largura + 37) << "grid widths come back from the profile file";
    // The text before the first colon is the title; the list of hidden columns shows the same kind
    // of entry as the file holds.
    EXPECT_EQ(k->findChild<QComboBox*>(QStringLiteral("ComboBox"))->currentText().section(QLatin1Char(':'), 0, 0),
              QStringLiteral("Nome Usuário"));
    // A new query keeps it hidden as well.
    k->AtualizarDados();
    EXPECT_TRUE(k->Grade()->isColumnHidden(2));
    k->findChild<QToolButton*>(QStringLiteral("btnExibirColuna"))->click();
    EXPECT_FALSE(k->Grade()->isColumnHidden(2));
    // Showing a column also makes it the search column, the reverse of what hiding it did.
    EXPECT_EQ(k->ColunaPesquisa(), 2);
    EXPECT_TRUE(k->ListaColunasOcultas().entradas().isEmpty());
    k->Fechar();
}

TEST_F(JanelasTeste, ExibirTodasDevolveCadaColuna)
{
    QPointer<JanelaTeste> j = aplicacoes();
    // Each pass picks a column and hides it. Hiding leaves the indexes of the others as they were,
    // so 4 still means the same column after 3 is gone.
    for (int c : {3, 4}) {
        clicarTitulo(j, c);
        j->OcultarColunaPesquisa();
    }
    EXPECT_EQ(j->ListaColunasOcultas().entradas().size(), 2);
    j->ExibirTodasColunas();
    EXPECT_FALSE(j->Grade()->isColumnHidden(3));
    EXPECT_FALSE(j->Grade()->isColumnHidden(4));
    // Showing them together does not choose one of them: the search column stays at 0, unlike with
    // the button that shows a single column.
    EXPECT_EQ(j->ColunaPesquisa(), 0);
    j->Fechar();
}

TEST_F(JanelasTeste, OrdemValeAteAProximaConsulta)
{
    QPointer<JanelaTeste> j = aplicacoes();
    clicarTitulo(j, 1);
    // The argument true sorts downwards. Contabilidade comes before Contab fiscal because a space
    // sorts below the letter "i", so in descending order the name with the space goes last.
    j->Ordenar(true);
    EXPECT_EQ(coluna(j, QStringLiteral("NO_APLICATIVO")),
              (QStringList{"Folha", "Controle", "Contabilidade", "Contab fiscal"}));
    EXPECT_EQ(j->Conjunto()->colunaDestacada(), 1);
    // Running the query again discards the sort; the order belonged to the rows that were loaded.
    j->AtualizarDados();
    EXPECT_EQ(coluna(j, QStringLiteral("CO_APLICATIVO")), (QStringList{"CONFIS", "CONTAB", "CONTR", "FOLHA"}))
        << "without an order of its own the list comes in key order";
    j->Fechar();
}

// Blanks around a code would make " ESP " and "ESP" two different keys, so they are removed on
// saving. In a name they are data and are stored as typed.
TEST_F(JanelasTeste, CodigoGravadoSemBrancosEmVolta)
{
    QPointer<JanelaTeste> j = aplicacoes();
    Teclar(j, Qt::Key_F2);
    j->campo(QStringLiteral("CO_APLICATIVO"))->setText(QStringLiteral(" ESP "));
    j->campo(QStringLiteral("NO_APLICATIVO"))->setText(QStringLiteral(" Especial "));
    j->campo(QStringLiteral("NO_USUARIO"))->setText(QStringLiteral("Ana"));
    Teclar(j, Qt::Key_F5);
    ASSERT_FALSE(j->EmEdicao()) << caixas_.textos.join("|").toStdString();
    EXPECT_EQ(texto(QStringLiteral("SELECT COUNT(*) FROM APLICATI WHERE CO_APLICATIVO = ?"), {QStringLiteral("ESP")}), "1");
    EXPECT_EQ(texto(QStringLiteral("SELECT NO_APLICATIVO FROM APLICATI WHERE CO_APLICATIVO = ?"), {QStringLiteral("ESP")}),
              " Especial ")
        << "only codes are trimmed";
    j->Fechar();
}

TEST_F(JanelasTeste, ListaLegivelSemPerfilEComPerfil)
{
    // A name longer than the seeded ones makes the column's fitted width depend on the contents
    // and not on the title.
    base_.dm().InserirLinha(QStringLiteral("APLICATI"),
                            {QStringLiteral("LONGO"), QStringLiteral("Sistema integrado de gestão de recursos"),
                             QStringLiteral("Maria"), QVariant(), QVariant(), QDate(2008, 1, 1)});
    QPointer<JanelaTeste> j = aplicacoes();
    ASSERT_EQ(j->size(), QSize(700, 500)) << "the default size";
    // Layout and column fitting finish through posted events; widths measured before this could be
    // those of a window not yet laid out.
    QApplication::processEvents();
    EXPECT_GE(j->CaixaPesquisa()->width(), 150);
    // Nothing on the search lines is squeezed under what it needs to be read.
    for (const char* nome : {"lblColunaPesquisa", "lblColunasOcultas", "ComboBox", "btnOcultarColuna",
                             "btnExibirColuna", "btnExibirTodas"}) {
        auto* w = j->findChild<QWidget*>(QLatin1String(nome));
        ASSERT_NE(w, nullptr) << nome;
        EXPECT_GE(w->width(), w->sizeHint().width()) << nome;
    }
    const int nome = j->Conjunto()->indiceColuna(QStringLiteral("NO_APLICATIVO"));
    const QFontMetrics fm(j->Grade()->font());
    const int largura = j->Grade()->columnWidth(nome);
    EXPECT_GE(largura, fm.horizontalAdvance(QStringLiteral("Sistema integrado de gestão de recursos")));
    // Fitting to the contents has an upper limit, so one very long value cannot take over the
    // whole grid.
    EXPECT_LE(largura, LarguraMaximaAjustada);
    const int data = j->Conjunto()->indiceColuna(QStringLiteral("DT_REGISTRO"));
    EXPECT_GE(j->Grade()->columnWidth(data), fm.horizontalAdvance(j->Conjunto()->headerData(data, Qt::Horizontal).toString()))
        << "a column is never narrower than its title";
    // 77 pixels is less than the long name needs. If the second window fitted the column to its
    // contents again, the width would be larger and the last check would fail.
    j->Grade()->setColumnWidth(nome, 77);
    j->Fechar();

    QPointer<JanelaTeste> outra = aplicacoes();
    EXPECT_EQ(outra->Grade()->columnWidth(outra->Conjunto()->indiceColuna(QStringLiteral("NO_APLICATIVO"))), 77)
        << "the profile's widths win over the contents";
    outra->Fechar();
}

TEST_F(JanelasTeste, CampoSemRotuloTemONomeDaColuna)
{
    // A field laid out without a label: the base names it after its column for a screen reader.
    auto* j = new TfPadraoCadastro(QStringLiteral("fSemRotulo"));
    j->DefinirConsulta(*ConjuntoCompartilhado(QStringLiteral("qryAplicativo")));
    auto* solto = new QLineEdit(j->AreaCadastro());
    auto* rotulado = new QLineEdit(j->AreaCadastro());
    auto* form = new QFormLayout(j->AreaCadastro());
    // A row added without a caption leaves the box with no label to take a name from.
    form->addRow(solto);
    // Here the form creates the label and makes it the buddy of the box, which is where the
    // accessible name comes from.
    form->addRow(QStringLiteral("Nome da Aplicação"), rotulado);
    j->VincularCampo(solto, QStringLiteral("TELEFONES"), false);
    j->VincularCampo(rotulado, QStringLiteral("NO_APLICATIVO"), false);
    QPointer<TfPadraoCadastro> janela = j;
    Ativar(j);
    // The name is asked through the accessibility interface, the way a screen reader gets it, so
    // it covers both a name set on the control and one taken from its label.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(solto)->text(QAccessible::Name), QStringLiteral("Telefones"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(rotulado)->text(QAccessible::Name), QStringLiteral("Nome da Aplicação"))
        << "a label's caption is kept";
    janela->Fechar();
}

// Follows a declared page from layout to database: the controls exist under their names, rows and
// focus order match the declaration, a missing name stops the save, and the completed record is
// stored with the values typed and chosen.
TEST_F(JanelasTeste, CamposDeclaradosMontamAPaginaEGravam)
{
    auto* j = new JanelaDeclarada;
    QPointer<JanelaDeclarada> janela = j;
    Ativar(j);
    auto* codigo = j->controle<QLineEdit>("edtCodigo");
    auto* usuario = j->controle<QLineEdit>("edtUsuario");
    auto* nome = j->controle<QLineEdit>("edtNome");
    auto* telefones = j->controle<QComboBox>("cbxTelefones");
    auto* registro = j->controle<QLineEdit>("edtRegistro");
    auto* botao = j->controle<QToolButton>("btnCodigo");
    ASSERT_TRUE(codigo && usuario && nome && telefones && registro && botao);

    // The rows: the button and the joined field share the first row, the others carry their captions.
    EXPECT_EQ(j->form->rowCount(), 4);
    const auto legenda = [&](QWidget* w) { return qobject_cast<QLabel*>(j->form->labelForField(w))->text(); };
    EXPECT_EQ(legenda(nome), QStringLiteral("Nome"));
    EXPECT_EQ(legenda(telefones), QStringLiteral("Telefones"));
    // The field side of the first row holds a layout and not a single widget, since three controls
    // share it. Their order is code, button, user: the button stays next to the field it serves.
    auto* linha = qobject_cast<QHBoxLayout*>(j->form->itemAt(0, QFormLayout::FieldRole)->layout());
    ASSERT_TRUE(linha);
    EXPECT_EQ(linha->itemAt(0)->widget(), codigo);
    EXPECT_EQ(linha->itemAt(1)->widget(), botao);
    EXPECT_EQ(linha->itemAt(2)->widget(), usuario);
    EXPECT_EQ(botao->toolTip(), QStringLiteral("Escolher aplicação"));
    EXPECT_EQ(codigo->accessibleName(), QStringLiteral("Código"));
    // An index of -1 is Qt's value for no choice, so the list does not start on "1111" as if the
    // user had picked it.
    EXPECT_EQ(telefones->currentIndex(), -1);
    // Tab runs through the fields before it reaches the look-up button.
    QWidget* w = codigo;
    // Walks the focus chain from the code box until it meets the button or the name box. The chain
    // is circular and holds both, so the loop ends; whichever comes first decides the check.
    while (w != botao && w != nome)
        w = w->nextInFocusChain();
    EXPECT_EQ(w, nome);

    Teclar(j, Qt::Key_F2);
    EXPECT_TRUE(registro->isReadOnly());
    codigo->setFocus();
    // Typed key by key, as a user does; the Maiusculas flag turns "rh" into "RH" in the box
    // itself, and the later queries look for the capitals.
    QTest::keyClicks(codigo, QStringLiteral("rh"));
    EXPECT_EQ(codigo->text(), QStringLiteral("RH"));
    usuario->setText(QStringLiteral("Ana"));
    Teclar(j, Qt::Key_F5);
    // The message uses the declared caption "Nome", where a window without captions would use the
    // column's title.
    EXPECT_EQ(caixas_.textos, QStringList{"O campo \"Nome\" deve conter valor!"});
    EXPECT_TRUE(j->EmEdicao());
    nome->setText(QStringLiteral("Recursos humanos"));
    // Index 1 is the second declared value, "2222"; it is the text that is stored, not the index.
    telefones->setCurrentIndex(1);
    Teclar(j, Qt::Key_F5);
    EXPECT_FALSE(j->EmEdicao());
    EXPECT_EQ(texto(QStringLiteral("SELECT TELEFONES FROM APLICATI WHERE CO_APLICATIVO = ?"), {QStringLiteral("RH")}),
              QStringLiteral("2222"));
    EXPECT_EQ(texto(QStringLiteral("SELECT NO_USUARIO FROM APLICATI WHERE CO_APLICATIVO = ?"), {QStringLiteral("RH")}),
              QStringLiteral("Ana"));
    janela->Fechar();
}

TEST_F(JanelasTeste, CamposDeclaradosEntregamAlcasTipadas)
{
    auto* j = new JanelaComAlcas;
    Ativar(j);
    // Each handle is the control the page shows under the declared name.
    EXPECT_EQ(j->codigo, j->AreaCadastro()->findChild<QLineEdit*>(QStringLiteral("edtCodigo")));
    EXPECT_EQ(j->nome, j->AreaCadastro()->findChild<QLineEdit*>(QStringLiteral("edtNome")));
    EXPECT_EQ(j->telefones, j->AreaCadastro()->findChild<QComboBox*>(QStringLiteral("cbxTelefones")));
    EXPECT_EQ(j->botao, j->AreaCadastro()->findChild<QToolButton*>(QStringLiteral("btnCodigo")));
    ASSERT_TRUE(j->codigo && j->nome && j->telefones && j->botao);
    // The binding can also be followed from the column: asking for the control of NO_APLICATIVO
    // gives the same object as the handle.
    EXPECT_EQ(j->Controle(QStringLiteral("NO_APLICATIVO")), j->nome);
    // A handle of the wrong kind is refused where the window declares it, never left null for later.
    EXPECT_THROW(j->declararErrado(true), std::logic_error);
    EXPECT_THROW(j->declararErrado(false), std::logic_error);
    j->Fechar();
}

// The commands and pages of the window are the controller's enabling, through every state change.
TEST_F(JanelasTeste, ComandosSeguemAHabilitacaoDoControle)
{
    QPointer<JanelaComAlcas> j = new JanelaComAlcas;
    Ativar(j);
    int mudancas = 0;
    // Connected after the window is active, so the signals of opening it are not counted.
    QObject::connect(j, &TfPadraoCadastro::EstadoAlterado, j, [&] { ++mudancas; });
    // Compares three things at one step: the state the controller is in, the enabling computed
    // from that state with the row count and current row, and what the actions, page and fields
    // really show. A command that is not updated after a change fails under the name of the step.
    const auto conferir = [&](const char* passo, EstadoCadastro estado) {
        SCOPED_TRACE(passo);
        const HabilitacaoCadastro h = j->Habilitacao();
        EXPECT_EQ(j->ControleEdicao().estado(), estado);
        EXPECT_EQ(h, HabilitacaoDoEstado(estado, {j->Conjunto()->rowCount(), j->LinhaAtual()}));
        const std::pair<const char*, bool> acoes[] = {
            {"acIncluir", h.incluir},     {"acAlterar", h.alterar},     {"acEliminar", h.eliminar},
            {"acSalvar", h.salvar},       {"acCancelar", h.cancelar},   {"acPrimeiro", h.primeiro},
            {"acAnterior", h.anterior},   {"acProximo", h.proximo},     {"acUltimo", h.ultimo},
            {"acAtualizar", h.atualizar}, {"acAscendente", h.ascendente}, {"acDescendente", h.descendente},
            {"acSair", h.sair},           {"mnuSair", h.sair}};
        // acSair and mnuSair share one value, so the toolbar and the menu cannot disagree about
        // leaving.
        for (const auto& [nome, ligada] : acoes) {
            auto* acao = j->findChild<QAction*>(QLatin1String(nome));
            ASSERT_TRUE(acao) << nome;
            EXPECT_EQ(acao->isEnabled(), ligada) << nome;
        }
        EXPECT_EQ(j->Paginas()->isTabVisible(j->Paginas()->indexOf(j->PaginaLista())), h.listaVisivel);
        // Outside an edit, text boxes become read-only while combo boxes are disabled, because a
        // QComboBox has no read-only mode. Both follow the same value.
        EXPECT_EQ(!j->nome->isReadOnly(), h.camposEditaveis);
        EXPECT_EQ(j->telefones->isEnabled(), h.camposEditaveis);
        EXPECT_EQ(j->Situacao(), j->ControleEdicao().textoSituacao());
    };
    conferir("lista aberta na primeira linha", EstadoCadastro::Consulta);
    // The state remains Consulta but the current row changes, and the enabling of the navigation
    // commands depends on that row.
    j->Ultimo();
    conferir("na última linha", EstadoCadastro::Consulta);
    Teclar(j, Qt::Key_F2);
    conferir("incluindo", EstadoCadastro::Inclusao);
    Teclar(j, Qt::Key_F6);
    conferir("inclusão cancelada", EstadoCadastro::Consulta);
    // Row 3 is the last of the four, where the window stood before the insert.
    EXPECT_EQ(j->LinhaAtual(), 3);
    Teclar(j, Qt::Key_F3);
    conferir("alterando", EstadoCadastro::Alteracao);
    j->nome->setText(QStringLiteral("Outro nome"));
    Teclar(j, Qt::Key_F5);
    conferir("alteração salva", EstadoCadastro::Consulta);
    // The four changes are insert, cancel, edit and save. Moving to the last row and typing in a
    // field do not change the state and must not emit the signal.
    EXPECT_EQ(mudancas, 4);
    j->Fechar();
}

TEST_F(JanelasTeste, CodigoForaDaFaixaDizAFaixa)
{
    // A code past the integer range is a number too large, not one to write with a decimal comma.
    struct Caso {
        const char* texto;
        const char* mensagem;
    } casos[] = {
        {"2147483648", "O valor \"2147483648\" do campo \"Código\" é grande demais. Digite um número inteiro de 0 a "
                       "2.147.483.647."},
        {"99999999999999999999", "O valor \"99999999999999999999\" do campo \"Código\" é grande demais. Digite um "
                                 "número inteiro de 0 a 2.147.483.647."},
        {"12a", "O valor \"12a\" do campo \"Código\" não é um número válido. Digite um número inteiro de 0 a "
                "2.147.483.647, sem casas decimais."},
    };
    auto* j = new AmbienteDeclarado;
    QPointer<AmbienteDeclarado> janela = j;
    Ativar(j);
    auto* codigo = j->controle<QLineEdit>("edtCodigo");
    auto* descricao = j->controle<QLineEdit>("edtDescricao");
    ASSERT_TRUE(codigo && descricao);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        caixas_.textos.clear();
        Teclar(j, Qt::Key_F2);
        ASSERT_TRUE(j->EmEdicao());
        codigo->setText(QString::fromUtf8(c.texto));
        descricao->setText(QStringLiteral("Rust"));
        // The focus is put on the other field first. Finding it on the code box afterwards shows
        // that the failed save moved it there.
        descricao->setFocus();
        Teclar(j, Qt::Key_F5);
        EXPECT_EQ(caixas_.textos, QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_TRUE(j->EmEdicao());
        EXPECT_EQ(QApplication::focusWidget(), codigo) << "the field at fault has the focus";
        // Cancelling returns to the list, so F2 can start a new record for the next case.
        Teclar(j, Qt::Key_F6);
    }
    EXPECT_EQ(texto(QStringLiteral("SELECT COUNT(*) FROM AMBIENTE")), QStringLiteral("3"));
    caixas_.textos.clear();
    Teclar(j, Qt::Key_F2);
    // The largest accepted value, to show that the limit itself is inside the range.
    codigo->setText(QStringLiteral("2147483647"));
    descricao->setText(QStringLiteral("Rust"));
    Teclar(j, Qt::Key_F5);
    EXPECT_FALSE(j->EmEdicao()) << caixas_.textos.join('|').toStdString();
    EXPECT_EQ(texto(QStringLiteral("SELECT DESCRICAO FROM AMBIENTE WHERE CO_AMBIENTE = ?"), {2147483647}),
              QStringLiteral("Rust"));
    janela->Fechar();
}

TEST_F(JanelasTeste, PerguntaDevolveOFocoAoCampoEmQueEstava)
{
    // Whatever the answer, the keyboard is back on the control it was on: a field being typed, a field or the list
    // in consultation.
    QPointer<JanelaTeste> j = aplicacoes();
    QLineEdit* usuario = j->campo(QStringLiteral("NO_USUARIO"));
    for (const QMessageBox::StandardButton resposta : {QMessageBox::Yes, QMessageBox::No}) {
        for (QWidget* alvo : {static_cast<QWidget*>(usuario), static_cast<QWidget*>(j->Grade())}) {
            SCOPED_TRACE(alvo->objectName().toStdString() + (resposta == QMessageBox::Yes ? " sim" : " não"));
            // The page that holds the target has to be in front first: a widget on a hidden page
            // cannot take the keyboard focus, and the check below would stop the test.
            j->Paginas()->setCurrentWidget(alvo == j->Grade() ? j->PaginaLista() : j->PaginaCadastro());
            alvo->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), alvo);
            caixas_.textos.clear();
            caixas_.proximas({resposta});
            EXPECT_EQ(Confirmar(QStringLiteral("Eliminar o registro?"), QStringLiteral("Yes"), j), resposta == QMessageBox::Yes);
            EXPECT_EQ(caixas_.textos, QStringList{"Eliminar o registro?"});
            // The focus may come back after Confirmar has returned, through events still in the
            // queue, so the test waits for it and does not compare at once.
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == alvo; }))
                << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
            EXPECT_EQ(QApplication::activeWindow(), j->window());
        }
    }
    j->Fechar();
}

TEST_F(JanelasTeste, PendenciasPerguntamAoFechar)
{
    QPointer<JanelaTeste> j = aplicacoes();
    // Row 1 is CONTAB. Posting ends the edit of the row but keeps the change in the dataset; it is
    // the Yes given on closing that writes it to the base.
    j->Conjunto()->alterar(1);
    j->Conjunto()->definirValor(QStringLiteral("NO_USUARIO"), QStringLiteral("Paulo"));
    j->Conjunto()->postar();
    caixas_.proximas({QMessageBox::Yes});
    j->Fechar();
    EXPECT_EQ(caixas_.textos, QStringList{"Confirmar atualizações pendentes?"});
    EXPECT_EQ(texto(QStringLiteral("SELECT NO_USUARIO FROM APLICATI WHERE CO_APLICATIVO = 'CONTAB'")), QStringLiteral("Paulo"));
}

// A window inside an MDI area keeps its place between openings. With LeftTop at N the saved
// geometry is restored; with S the window goes to the corner whatever was saved. The help context
// follows the open window too, 50 while it is active and 10 after it has gone.
TEST_F(JanelasTeste, AjudaPosicaoECantoNaAreaDeFilhas)
{
    // Written before the first window is created, so that it opens under this preference.
    GravarIni(uGlobal.ArquivoIni, QStringLiteral("Preferences"), QStringLiteral("LeftTop"), QStringLiteral("N"));
    QMdiArea area;
    area.resize(1000, 800);
    area.show();
    auto* j = new JanelaTeste(QStringLiteral("qryAmbiente"), QStringLiteral("fAmbienteRegistrar"), {});
    QMdiSubWindow* sub = area.addSubWindow(j);
    j->show();
    QApplication::processEvents();
    EXPECT_EQ(uGlobal.ContextoAjuda, 50);
    EXPECT_EQ(sub->size(), QSize(700, 500));
    // Differs from the default 700 by 500 in position and size, so finding it again on the second
    // window means that it was saved.
    sub->setGeometry(40, 30, 600, 400);
    j->Fechar();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(uGlobal.ContextoAjuda, 10);
    EXPECT_EQ(area.subWindowList().size(), 0);
    // The position is stored on closing, in a section named after the window plus "FormState".
    EXPECT_EQ(LerIni(uGlobal.PastaAplicacao + QStringLiteral("MedirixCfg.ini"), QStringLiteral("fAmbienteRegistrarFormState"),
                     QStringLiteral("Left")),
              QStringLiteral("40"));

    auto* k = new JanelaTeste(QStringLiteral("qryAmbiente"), QStringLiteral("fAmbienteRegistrar"), {});
    QMdiSubWindow* sub2 = area.addSubWindow(k);
    k->show();
    QApplication::processEvents();
    EXPECT_EQ(sub2->geometry(), QRect(40, 30, 600, 400));
    k->Fechar();

    GravarIni(uGlobal.ArquivoIni, QStringLiteral("Preferences"), QStringLiteral("LeftTop"), QStringLiteral("S"));
    auto* m = new JanelaTeste(QStringLiteral("qryAmbiente"), QStringLiteral("fAmbienteRegistrar"), {});
    QMdiSubWindow* sub3 = area.addSubWindow(m);
    m->show();
    QApplication::processEvents();
    // The saved position is still 40, 30 from the earlier windows; the preference wins over it.
    EXPECT_EQ(sub3->pos(), QPoint(0, 0));
    EXPECT_EQ(uGlobal.PosicaoFixa, QStringLiteral("S"));
    m->Fechar();
}

TEST_F(JanelasTeste, AbasECoresDaLista)
{
    // Set before the window is built; the tab style is chosen from this name.
    uGlobal.EstiloAbas = QStringLiteral("RoundCorners");
    QPointer<JanelaTeste> j = aplicacoes();
    auto* estilo = dynamic_cast<EstiloPaginas*>(j->Paginas()->tabBar()->style());
    ASSERT_NE(estilo, nullptr);
    EXPECT_EQ(estilo->forma(), FormaAba::CantosRedondos);
    EXPECT_EQ(j->Grade()->palette().color(QPalette::Base), uGlobal.CorGrade);
    EXPECT_EQ(j->Grade()->palette().color(QPalette::AlternateBase), QColor(250, 245, 200));
    EXPECT_TRUE(j->Grade()->alternatingRowColors());
    EXPECT_EQ(j->PaginaLista()->palette().color(QPalette::Window), uGlobal.CorPainel);
    EXPECT_EQ(j->Paginas()->tabText(0), QStringLiteral("Lista"));
    EXPECT_EQ(j->Paginas()->tabText(1), QStringLiteral("Cadastro"));
    EXPECT_EQ(j->AcaoSalvar()->toolTip(), QStringLiteral("Salvar Registro (F5)"));
    EXPECT_EQ(j->AcaoSalvar()->shortcut(), QKeySequence(Qt::Key_F5));
    j->Fechar();
    // With no style named, the tabs take the cut-corner form. A new window is opened to see it.
    uGlobal.EstiloAbas.clear();
    QPointer<JanelaTeste> k = aplicacoes();
    auto* padrao = dynamic_cast<EstiloPaginas*>(k->Paginas()->tabBar()->style());
    ASSERT_NE(padrao, nullptr);
    EXPECT_EQ(padrao->forma(), FormaAba::CantosCortados);
    k->Fechar();
}

// Covers the ways out of a look-up: Esc cancels, while leaving, a double-click and Enter confirm
// the current row. The window is on the stack, since it must outlive its own closing for
// ValorEscolhido to be read.
TEST_F(JanelasTeste, PesquisaEscCancelaESairEscolheALinhaAtual)
{
    {
        PesquisaTeste p;
        // Executar() does not return until the window closes, so what the user does is queued
        // beforehand and runs once its event loop starts.
        QTimer::singleShot(0, &p, [&] { Teclar(&p, Qt::Key_Escape); });
        EXPECT_EQ(p.Executar(), TfPadraoPesquisa::Cancelado);
    }
    {
        PesquisaTeste p;
        QTimer::singleShot(0, &p, [&] {
            ASSERT_EQ(QApplication::activeModalWidget(), &p);
            // The list opens on row 0, CONFIS; two steps forward reach row 2, CONTR. Leaving by
            // acSair then chooses that row.
            p.Proximo();
            p.Proximo();
            p.findChild<QAction*>(QStringLiteral("acSair"))->trigger();
        });
        EXPECT_EQ(p.Executar(), TfPadraoPesquisa::Confirmado);
        EXPECT_EQ(p.ValorEscolhido(QStringLiteral("CO_APLICATIVO")).toString(), QStringLiteral("CONTR"));
        EXPECT_EQ(p.Conjunto()->quantidadeColunas(), 2);
    }
    {
        PesquisaTeste p;
        QTimer::singleShot(0, &p, [&] {
            clicarTitulo(&p, 1);
            // "fisc" is found inside "Contab fiscal", so the match is not tied to the start of the
            // text, and the list is left with the single row CONFIS.
            DigitarEnter(p.CaixaPesquisa(), QStringLiteral("fisc"));
            const QModelIndex i = p.Conjunto()->index(0, 1);
            // The position is computed after the search, because the filter changes which row is
            // at the top. A plain click selects the row and the double-click then chooses it.
            QTest::mouseClick(p.Grade()->viewport(), Qt::LeftButton, {}, p.Grade()->visualRect(i).center());
            QTest::mouseDClick(p.Grade()->viewport(), Qt::LeftButton, {}, p.Grade()->visualRect(i).center());
        });
        EXPECT_EQ(p.Executar(), TfPadraoPesquisa::Confirmado);
        EXPECT_EQ(p.Conjunto()->rowCount(), 1);
        EXPECT_EQ(p.ValorEscolhido(QStringLiteral("CO_APLICATIVO")).toString(), QStringLiteral("CONFIS"));
    }
    {
        // Enter on the list chooses its current row, as the double-click does.
        PesquisaTeste p;
        QTimer::singleShot(0, &p, [&] {
            p.Grade()->setFocus();
            p.Proximo();
            p.Proximo();
            QTest::keyClick(p.Grade(), Qt::Key_Return);
        });
        EXPECT_EQ(p.Executar(), TfPadraoPesquisa::Confirmado);
        EXPECT_EQ(p.ValorEscolhido(QStringLiteral("CO_APLICATIVO")).toString(), QStringLiteral("CONTR"));
    }
}

TEST_F(JanelasTeste, PesquisaGuardaColunasOcultas)
{
    {
        PesquisaTeste p;
        // The first window hides NO_APLICATIVO and closes. It is destroyed at the end of the
        // block, so the second one can know of the hidden column just from the saved profile of
        // the same window name.
        QTimer::singleShot(0, &p, [&] {
            clicarTitulo(&p, 1);
            p.OcultarColunaPesquisa();
            p.Fechar();
        });
        p.Executar();
    }
    PesquisaTeste p;
    QTimer::singleShot(0, &p, [&] {
        // Checked while the window is running, since the list is set up by then; Esc afterwards
        // lets Executar() return.
        EXPECT_TRUE(p.Grade()->isColumnHidden(1));
        Teclar(&p, Qt::Key_Escape);
    });
    EXPECT_EQ(p.Executar(), TfPadraoPesquisa::Cancelado);
}

// ---- both stores ------------------------------------------------------

class ListaNasDuasBases : public TesteBase {};

// Runs once on each store. The codes are inserted as M, B, Z, A, so neither the order of insertion
// nor its reverse gives the expected A, B, M, Z; the list has to ask for key order itself.
TEST_P(ListaNasDuasBases, ListaNaOrdemDaChave)
{
    for (const char* c : {"M", "B", "Z", "A"})
        dm().InserirLinha(QStringLiteral("APLICATI"), {QString::fromLatin1(c), QStringLiteral("Nome"), QStringLiteral("Ana"),
                                                       QVariant(), QVariant(), QVariant()});
    // An update moves the row to the end of the heap on PostgreSQL.
    dm().ExecutarComando(QStringLiteral("UPDATE APLICATI SET NO_USUARIO = ? WHERE CO_APLICATIVO = ?"),
                         {QStringLiteral("Bia"), QStringLiteral("B")});
    QPointer<JanelaTeste> j = new JanelaTeste(QStringLiteral("qryAplicativo"), QStringLiteral("fAplicativoRegistrar"), {});
    // The base must be set before the window is activated, so that its list is loaded from the
    // store under test.
    j->DefinirBaseDados(&dm());
    Ativar(j);
    QStringList codigos;
    for (int i = 0; i < j->Conjunto()->rowCount(); ++i)
        codigos << j->Conjunto()->valor(i, QStringLiteral("CO_APLICATIVO")).toString();
    EXPECT_EQ(codigos, (QStringList{"A", "B", "M", "Z"}));
    j->Fechar();
}

// Supplies the stores as parameters; a parameterized test that is not instantiated does not run.
INSTANCIAR_NAS_DUAS_BASES(ListaNasDuasBases);

} // namespace
