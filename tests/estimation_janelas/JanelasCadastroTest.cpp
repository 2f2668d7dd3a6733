// The estimation registrations and detail windows driven headless: environments, resources, teams, phases,
// parameters, non-measurable items, project phases and cost items.

#include "DadosEstimativa.h"
#include "FasesCustos.h"
#include "Global.h"
#include "Ini.h"
#include "ModuloDados.h"
#include "ProjetoDeTeste.h"
#include "RegrasContagem.h"
#include "TfAmbienteRegistrar.h"
#include "TfDetalharCustos.h"
#include "TfDetalharFases.h"
#include "TfEquipeRegistrar.h"
#include "TfFaseRegistrar.h"
#include "TfItensNaoMensuraveisRegistrar.h"
#include "TfParametrosRegistrar.h"
#include "TfRecursoRegistrar.h"
#include "Utilitarios.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

// Gives the tests short ways to drive a window through its fields and keys and then check the
// outcome in the database itself. Rows a test only needs as background go in by SQL before the
// window opens, and results are read back by SQL, so a window that shows the right thing but
// stores the wrong one still fails. Message boxes are captured in caixas_, whose texts pile up
// until cleared, hence the clear before most steps that expect one.
class JanelasEstimativa : public ProjetoDeTeste {
protected:
    // Table and condition are pasted into the SQL as they are, so pass literals only. The default
    // condition counts the whole table.
    int contar(const QString& tabela, const QString& condicao = QStringLiteral("1 = 1"))
    {
        QString n;
        dm().ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(tabela, condicao), n);
        // An empty answer converts to 0, the same as a table without rows.
        return n.toInt();
    }
    // Returns the value as text, so callers compare against the form the data module delivers,
    // such as "0,125" with a decimal comma.
    QString valor(const QString& sql)
    {
        QString v;
        dm().ConsultarValor(sql, v);
        return v;
    }
    // The name must match the widget's object name. A wrong one is reported by EXPECT_NE, which
    // does not stop the test, so the null pointer still reaches the caller.
    static QLineEdit* caixa(QWidget& j, const char* nome)
    {
        auto* e = j.findChild<QLineEdit*>(QLatin1String(nome));
        EXPECT_NE(e, nullptr) << nome;
        return e;
    }
    // Types as a user does, so the edit signals fire.
    static void digitar(QWidget& j, const char* nome, const QString& texto)
    {
        QLineEdit* e = caixa(j, nome);
        e->setFocus();
        // With everything selected, the first key typed replaces the old content instead of adding
        // to it.
        e->selectAll();
        // Accented text such as "Homologação" goes through setText, which emits textChanged but
        // not textEdited.
        const bool ascii = std::all_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.unicode() < 128; });
        if (ascii)
            QTest::keyClicks(e, texto);
        else
            e->setText(texto); // the key simulation types ASCII only
    }
    // Stores the resource without its window, with a fixed 8 hours a day and a cost of 10 an hour.
    void recurso(int codigo, const char* descricao)
    {
        dm().ExecutarComando("INSERT INTO RECURSO (CO_RECURSO, DESCRICAO, CARGA_HORARIA, CUSTO_HORA) VALUES (?, ?, 8, 10)",
                             {codigo, QString::fromUtf8(descricao)});
    }
    // The title also serves as the description, and pontos is the weight each non-measurable item
    // is multiplied by later.
    void parametro(int id, const char* titulo, double pontos)
    {
        dm().ExecutarComando("INSERT INTO PARMS_N (ID_PARAMETRO, TITULO, DESCRICAO, BASE_CALCULO, QT_PONTOS_FUNCAO) "
                             "VALUES (?, ?, ?, 'Tela', ?)",
                             {id, QString::fromUtf8(titulo), QString::fromUtf8(titulo), pontos});
    }
    // Another application with its own development project, for rows of more than one project.
    void outroProjeto(const char* app)
    {
        // The project code is always 'P', so two such projects differ only by their application
        // code.
        dm().ExecutarComando("INSERT INTO APLICATI (CO_APLICATIVO, NO_APLICATIVO, NO_USUARIO) VALUES (?, 'Outra', 'Ana')",
                             {app});
        dm().ExecutarComando("INSERT INTO PROJETO (CO_APLICATIVO, CO_PROJETO, TITULO, CATEGORIA, SITUACAO) "
                             "VALUES (?, 'P', 'Outro', 'DESENVOLVIMENTO', 'A')",
                             {app});
    }
};

} // namespace

TEST_F(JanelasEstimativa, AmbienteDerivaAProdutividade)
{
    TfAmbienteRegistrar j;
    Ativar(&j);
    // F2 starts an inclusion. In the registration windows below F5 saves, F3 changes the current
    // row, F4 deletes it and F6 cancels.
    Teclar(&j, Qt::Key_F2);
    digitar(j, "edtCodigo", "1");
    digitar(j, "edtDescricao", "Java");
    // Productivity is 1 / effort rounded to four places: 1 / 8 gives 0,125 and 1 / 3 gives 0,3333.
    // An effort of zero shows 0 instead of being divided by.
    const std::pair<const char*, const char*> casos[] = {{"8", "0,125"}, {"3", "0,3333"}, {"0", "0"}, {"", "0"}};
    for (const auto& [esforco, produtividade] : casos) {
        digitar(j, "edtEsforco", QString::fromUtf8(esforco));
        EXPECT_EQ(caixa(j, "edtProdutividade")->text(), produtividade) << esforco;
    }
    // The loop ends without a usable effort in the field, so 8 is typed again to make 0,125 the
    // value that gets saved.
    digitar(j, "edtEsforco", "8");
    digitar(j, "edtLinhas", "53");
    Teclar(&j, Qt::Key_F5);
    EXPECT_FALSE(j.EmEdicao());
    EXPECT_EQ(valor("SELECT PRODUTIVIDADE FROM AMBIENTE WHERE CO_AMBIENTE = 1"), "0,125");
    EXPECT_EQ(valor("SELECT SLOC FROM AMBIENTE WHERE CO_AMBIENTE = 1"), "53");
}

TEST_F(JanelasEstimativa, ValorIlegivelNaoGravaEMantemAEdicao)
{
    // A number that cannot be read is refused with its field named; before, it was stored as nothing.
    struct Caso {
        const char* campo;
        const char* texto;
        const char* mensagem;
    };
    // Each case spoils one field of an otherwise valid row, so the message has to name exactly
    // that field. "12,5" is refused for the lines because they take whole numbers, while the
    // effort accepts decimals. "1e309" is well formed but exceeds the largest double, about
    // 1.8e308.
    const Caso casos[] = {
        {"edtEsforco", "1,2,3abc", "O valor \"1,2,3abc\" do campo \"Esforço (h/pf)\" não é um número válido."},
        {"edtLinhas", "x", "O valor \"x\" do campo \"KSLOC/PF (Backfiring)\" não é um número válido."},
        {"edtLinhas", "12,5", "O valor \"12,5\" do campo \"KSLOC/PF (Backfiring)\" não é um número válido."},
        {"edtCodigo", "7-", "O valor \"7-\" do campo \"Código\" não é um número válido."},
        // Text beside a number, or a number beyond what the calculation holds, is no number either.
        {"edtEsforco", "1e309", "O valor \"1e309\" do campo \"Esforço (h/pf)\" não é um número válido."},
        {"edtEsforco", "12,5%", "O valor \"12,5%\" do campo \"Esforço (h/pf)\" não é um número válido."},
        {"edtEsforco", "8 h", "O valor \"8 h\" do campo \"Esforço (h/pf)\" não é um número válido."},
    };
    TfAmbienteRegistrar j;
    Ativar(&j);
    for (const Caso& c : casos) {
        // The window and the captured texts are shared by all cases; without this the count of one
        // box would fail from the second case on.
        caixas_.textos.clear();
        Teclar(&j, Qt::Key_F2);
        digitar(j, "edtCodigo", "7");
        digitar(j, "edtDescricao", "Java");
        digitar(j, "edtEsforco", "8");
        // setText puts the text in whole, whereas typing key by key would let a validator on the
        // field drop characters.
        caixa(j, c.campo)->setText(QString::fromUtf8(c.texto));
        Teclar(&j, Qt::Key_F5);
        // Stops the test when no box appeared, because first() below needs a non-empty list.
        ASSERT_EQ(caixas_.textos.size(), 1) << c.texto;
        // Only the beginning is compared, so the box may add more text after the message.
        EXPECT_TRUE(caixas_.textos.first().startsWith(QString::fromUtf8(c.mensagem))) << caixas_.textos.first().toStdString();
        EXPECT_TRUE(j.EmEdicao()) << c.texto;
        EXPECT_EQ(caixa(j, c.campo)->text(), QString::fromUtf8(c.texto)) << "what was typed stays";
        EXPECT_EQ(contar("AMBIENTE"), 0) << c.texto;
        // Leaves the refused inclusion, so that F2 in the next case starts from a fresh one.
        Teclar(&j, Qt::Key_F6);
    }
}

TEST_F(JanelasEstimativa, AmbienteGravadoTemProdutividadeUmSobreOEsforco)
{
    TfAmbienteRegistrar j;
    Ativar(&j);
    // The dot separates thousands and the comma decimals: "1.000" and "1E3" both mean 1000 and
    // give 0.001, and "0,5" gives 2.
    const std::pair<const char*, double> casos[] = {{"3", 0.3333}, {"1E3", 0.001}, {"1.000", 0.001}, {"0,5", 2}};
    int codigo = 1;
    for (const auto& [esforco, produtividade] : casos) {
        SCOPED_TRACE(esforco);
        Teclar(&j, Qt::Key_F2);
        digitar(j, "edtCodigo", QString::number(codigo));
        digitar(j, "edtDescricao", "Java");
        digitar(j, "edtEsforco", QString::fromUtf8(esforco));
        Teclar(&j, Qt::Key_F5);
        ASSERT_FALSE(j.EmEdicao()) << caixas_.textos.join('|').toStdString();
        // Points at the row just saved and moves on to the next code, so each case has a row of
        // its own.
        const QString onde = QStringLiteral(" FROM AMBIENTE WHERE CO_AMBIENTE = %1").arg(codigo++);
        const double gravado = LerNumero(valor("SELECT ESFORCO" + onde));
        // The typed text goes through the strict reader and the stored one through LerNumero; both
        // must arrive at the same number.
        EXPECT_DOUBLE_EQ(gravado, LerNumeroEstrito(QString::fromUtf8(esforco)));
        EXPECT_DOUBLE_EQ(LerNumero(valor("SELECT PRODUTIVIDADE" + onde)), produtividade);
        // Recomputes the productivity from the stored effort, so the two columns are also checked
        // against each other: 1 / 3 rounds to 0.3333.
        EXPECT_DOUBLE_EQ(Arredondar(1 / gravado, 4), produtividade);
    }
}

TEST_F(JanelasEstimativa, RecursoRecusaTextoQueNaoENumero)
{
    TfRecursoRegistrar j;
    Ativar(&j);
    // Two fields times three texts gives six refusals, each carrying the label of the field that
    // was spoiled.
    for (const auto& [nome, legenda] : {std::pair{"edtCargaHoraria", "Carga Horária/Dia"}, {"edtCustoHora", "Custo/Hora"}})
        for (const char* texto : {"12,5%", "1e309", "R$ 50"}) {
            SCOPED_TRACE(std::string(nome) + " " + texto);
            caixas_.textos.clear();
            Teclar(&j, Qt::Key_F2);
            digitar(j, "edtCodigo", "3");
            digitar(j, "edtDescricao", "Analista");
            digitar(j, "edtCargaHoraria", "8");
            // Overwrites the valid 8 when the hours are under test, and otherwise fills the cost,
            // which was not typed before.
            caixa(j, nome)->setText(QString::fromUtf8(texto));
            Teclar(&j, Qt::Key_F5);
            // Comparing the whole list also proves that only one box appeared.
            EXPECT_EQ(caixas_.textos, QStringList{MensagemNumeroInvalido(QString::fromUtf8(legenda), QString::fromUtf8(texto))});
            EXPECT_TRUE(j.EmEdicao());
            EXPECT_EQ(contar("RECURSO"), 0);
            Teclar(&j, Qt::Key_F6);
        }
}

TEST_F(JanelasEstimativa, PontosDoParametroRecusamTextoQueNaoENumero)
{
    TfParametrosRegistrar j;
    Ativar(&j);
    for (const char* texto : {"2,5 pf", "1e309", "12,5%"}) {
        SCOPED_TRACE(texto);
        caixas_.textos.clear();
        Teclar(&j, Qt::Key_F2);
        digitar(j, "edtId", "5");
        digitar(j, "edtTitulo", "Tela");
        digitar(j, "edtDescricao", "Tela");
        // The other fields are filled in so that the points are the only thing left to refuse.
        j.findChild<QComboBox*>("cbxBaseCalculo")->setCurrentIndex(0);
        caixa(j, "edtPontos")->setText(QString::fromUtf8(texto));
        Teclar(&j, Qt::Key_F5);
        EXPECT_EQ(caixas_.textos, QStringList{MensagemNumeroInvalido("Qt. Pontos de Função", QString::fromUtf8(texto))});
        EXPECT_TRUE(j.EmEdicao());
        EXPECT_EQ(contar("PARMS_N"), 0);
        Teclar(&j, Qt::Key_F6);
    }
}

TEST_F(JanelasEstimativa, CodigoComSeparadorDeMilharVoltaInteiroAoGravar)
{
    // Whole numbers show with a thousands separator; saving the row reads them back as the same number.
    dm().ExecutarComando("INSERT INTO AMBIENTE (CO_AMBIENTE, DESCRICAO, ESFORCO, PRODUTIVIDADE, SLOC) "
                         "VALUES (1500, 'Java', 8, 0.125, 1200)");
    // The window is created after the insert, so the row is there to be shown when it loads.
    TfAmbienteRegistrar j;
    Ativar(&j);
    ASSERT_EQ(caixa(j, "edtCodigo")->text(), "1.500");
    ASSERT_EQ(caixa(j, "edtLinhas")->text(), "1.200");
    Teclar(&j, Qt::Key_F3);
    // Only the description is touched; code and lines go back just as displayed, "1.500" and
    // "1.200". Read with the dot as a decimal point, the code would become 1.5 and row 1500 would
    // not be updated.
    digitar(j, "edtDescricao", "Java corporativo");
    Teclar(&j, Qt::Key_F5);
    EXPECT_TRUE(caixas_.textos.isEmpty()) << caixas_.textos.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(j.EmEdicao());
    EXPECT_EQ(valor("SELECT DESCRICAO FROM AMBIENTE WHERE CO_AMBIENTE = 1500"), "Java corporativo");
    EXPECT_EQ(valor("SELECT SLOC FROM AMBIENTE WHERE CO_AMBIENTE = 1500"), "1200");
}

TEST_F(JanelasEstimativa, RecursoEliminadoLevaAsEquipesDosProjetos)
{
    projeto("D1", Codigos::Desenvolvimento);
    outroProjeto("B");
    outroProjeto("C");
    recurso(1, "Analista");
    recurso(2, "Programador");
    // Resource 1 joins a team in three projects and resource 2 in one, four rows in all. The last
    // two arguments are the resource and its quantity.
    for (const char* app : {"APP", "B", "C"})
        AlocarRecurso(dm(), app, app == QLatin1String("APP") ? "D1" : "P", 1, 2);
    AlocarRecurso(dm(), "APP", "D1", 2, 1);
    TfRecursoRegistrar j;
    Ativar(&j);
    j.DefinirLinhaAtual(0); // resource 1
    ASSERT_EQ(caixa(j, "edtCodigo")->text(), "1");
    // The answer is queued before the key, since the confirmation is asked and answered while F4
    // is being handled.
    caixas_.proximas({QMessageBox::Yes});
    Teclar(&j, Qt::Key_F4);
    EXPECT_EQ(contar("RECURSO"), 1);
    EXPECT_EQ(contar("EQUIPE"), 1) << "the three team rows of resource 1 went with it";
    EXPECT_EQ(contar("EQUIPE", "CO_RECURSO = 2"), 1);
}

TEST_F(JanelasEstimativa, EquipeComProjetoCorrenteDuplicataEPermanecer)
{
    projeto("D1", Codigos::Desenvolvimento);
    recurso(1, "Analista");
    recurso(2, "Programador");
    TfEquipeRegistrar j;
    Ativar(&j);
    // With this box checked, a successful save opens another inclusion instead of ending the edit.
    j.findChild<QCheckBox*>("chkPermanecer")->setChecked(true);
    Teclar(&j, Qt::Key_F2);
    EXPECT_EQ(caixa(j, "edtAplicacao")->text(), "APP");
    EXPECT_EQ(caixa(j, "edtProjeto")->text(), "D1");
    // The current project has already filled both codes, so the focus goes straight to the first
    // field left to type.
    EXPECT_EQ(QApplication::focusWidget(), caixa(j, "edtRecurso"));
    digitar(j, "edtRecurso", "1");
    EXPECT_TRUE(j.VerificarRecurso());
    EXPECT_EQ(caixa(j, "edtDescricao")->text(), "Analista");
    digitar(j, "edtQuantidade", "2");
    Teclar(&j, Qt::Key_F5);
    EXPECT_EQ(contar("EQUIPE"), 1);
    EXPECT_TRUE(j.EmEdicao()) << "\"Permanecer em inclusão\" starts the next row";

    // The same resource again is refused by the key and the window stays in its insertion.
    digitar(j, "edtRecurso", "1");
    digitar(j, "edtQuantidade", "5");
    caixas_.textos.clear();
    Teclar(&j, Qt::Key_F5);
    EXPECT_EQ(caixas_.textos, QStringList{"Registro duplicado!"});
    EXPECT_TRUE(j.EmEdicao());

    // Unknown codes; a project typed in lower case with blanks is stored trimmed and upper-cased.
    digitar(j, "edtRecurso", "9");
    caixas_.textos.clear();
    EXPECT_FALSE(j.VerificarRecurso());
    EXPECT_EQ(caixas_.textos, QStringList{TfEquipeRegistrar::RecursoNaoRegistrado});
    // A failed look-up also clears the description, so "Analista" does not stay beside an unknown
    // code.
    EXPECT_TRUE(caixa(j, "edtDescricao")->text().isEmpty());
    digitar(j, "edtProjeto", "XX");
    EXPECT_FALSE(j.VerificarProjeto());
    digitar(j, "edtProjeto", " d1 ");
    EXPECT_TRUE(j.VerificarProjeto());
    EXPECT_EQ(caixa(j, "edtProjeto")->text(), "D1");
    digitar(j, "edtRecurso", "2");
    digitar(j, "edtQuantidade", "3");
    Teclar(&j, Qt::Key_F5);
    EXPECT_EQ(contar("EQUIPE", "CO_PROJETO = 'D1' AND CO_RECURSO = 2 AND QT_RECURSO = 3"), 1);
    // The save above opened yet another inclusion, which must be cancelled before a stored row can
    // be selected and changed.
    Teclar(&j, Qt::Key_F6);

    // Change: only the quantity; delete asks "Eliminar o registro?".
    j.DefinirLinhaAtual(0);
    Teclar(&j, Qt::Key_F3);
    // The resource is part of what identifies the row, so a change leaves it closed.
    EXPECT_FALSE(caixa(j, "edtRecurso")->isEnabled());
    digitar(j, "edtQuantidade", "7");
    Teclar(&j, Qt::Key_F5);
    EXPECT_EQ(contar("EQUIPE", "QT_RECURSO = 7"), 1);
    caixas_.textos.clear();
    caixas_.proximas({QMessageBox::Yes});
    Teclar(&j, Qt::Key_F4);
    EXPECT_EQ(caixas_.textos, QStringList{"Eliminar o registro?"});
    // Resources 1 and 2 were stored, so one deletion leaves one row.
    EXPECT_EQ(contar("EQUIPE"), 1);
}

// The codes and their look-up buttons are open exactly while a row is included, also after a refused save.
TEST_F(JanelasEstimativa, EquipeCodigosSoNaInclusao)
{
    projeto("D1", Codigos::Desenvolvimento);
    recurso(1, "Analista");
    TfEquipeRegistrar j;
    Ativar(&j);
    // The steps run in order on one window, each starting from the state the previous one left;
    // they cannot be reordered or run alone.
    const struct Passo {
        const char* nome;
        std::function<void()> fazer;
        bool abertos;
    } passos[] = {
        {"lista", [] {}, false},
        {"incluir", [&] { Teclar(&j, Qt::Key_F2); }, true},
        {"salvar sem quantidade", [&] {
             // Without a quantity the save is refused, so the inclusion goes on and the codes stay
             // open.
             digitar(j, "edtRecurso", "1");
             Teclar(&j, Qt::Key_F5);
         }, true},
        {"salvar", [&] {
             // Resource 1 is still in its field from the refused save, so the quantity alone
             // completes the row. This time the inclusion ends and the codes close.
             digitar(j, "edtQuantidade", "2");
             Teclar(&j, Qt::Key_F5);
         }, false},
        {"alterar", [&] { Teclar(&j, Qt::Key_F3); }, false},
        {"cancelar a alteração", [&] { Teclar(&j, Qt::Key_F6); }, false},
        {"incluir de novo", [&] { Teclar(&j, Qt::Key_F2); }, true},
        {"cancelar a inclusão", [&] { Teclar(&j, Qt::Key_F6); }, false},
    };
    for (const Passo& p : passos) {
        p.fazer();
        // Edits and buttons are mixed here, so they are looked up as plain QWidget.
        for (const char* nome : {"edtAplicacao", "edtProjeto", "btnProjeto", "edtRecurso", "btnRecurso"})
            EXPECT_EQ(j.findChild<QWidget*>(QLatin1String(nome))->isEnabled(), p.abertos) << p.nome << " " << nome;
    }
    // Only the completed save left a row; the second inclusion was cancelled.
    EXPECT_EQ(contar("EQUIPE"), 1);
}

TEST_F(JanelasEstimativa, EquipeSemProjetoCorrente)
{
    // No project is set up beforehand, so the inclusion has no current codes to fill in.
    TfEquipeRegistrar j;
    Ativar(&j);
    Teclar(&j, Qt::Key_F2);
    EXPECT_TRUE(caixa(j, "edtAplicacao")->text().isEmpty());
    EXPECT_TRUE(caixa(j, "edtProjeto")->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), caixa(j, "edtRecurso")) << "the option stays on; only the codes are empty";
}

TEST_F(JanelasEstimativa, FasesPadraoNaoSaoEliminadas)
{
    TfFaseRegistrar j;
    Ativar(&j);
    EXPECT_EQ(contar("FASE"), 6);
    Teclar(&j, Qt::Key_F2);
    digitar(j, "edtNumero", "7");
    digitar(j, "edtDescricao", "Homologação");
    Teclar(&j, Qt::Key_F5);
    EXPECT_EQ(contar("FASE"), 7);
    // Rows count from 0, so row 5 is phase 6, the last standard one, and row 6 is the phase 7
    // added above.
    j.DefinirLinhaAtual(5);
    ASSERT_EQ(caixa(j, "edtNumero")->text(), "6");
    caixas_.textos.clear();
    Teclar(&j, Qt::Key_F4);
    EXPECT_EQ(caixas_.textos, QStringList{MensagemFasePadrao});
    EXPECT_EQ(contar("FASE"), 7);
    j.DefinirLinhaAtual(6);
    caixas_.proximas({QMessageBox::Yes});
    Teclar(&j, Qt::Key_F4);
    EXPECT_EQ(contar("FASE"), 6);
}

TEST_F(JanelasEstimativa, ParametroEItensNaoMensuraveis)
{
    projeto("D1", Codigos::Desenvolvimento);
    outroProjeto("B");
    // Each item of this parameter is worth 2.5 points.
    parametro(1, "Tela", 2.5);
    {
        TfItensNaoMensuraveisRegistrar j;
        Ativar(&j);
        Teclar(&j, Qt::Key_F2);
        digitar(j, "edtParametro", "9");
        caixas_.textos.clear();
        EXPECT_FALSE(j.VerificarParametro());
        EXPECT_EQ(caixas_.textos, QStringList{"Parâmetro \"9\" não registrado!"});
        digitar(j, "edtParametro", "1");
        EXPECT_TRUE(j.VerificarParametro());
        EXPECT_EQ(caixa(j, "edtTitulo")->text(), "Tela");
        caixas_.textos.clear();
        Teclar(&j, Qt::Key_F5);
        EXPECT_EQ(caixas_.textos, QStringList{"O campo \"Qt. de Itens\" deve conter valor!"});
        digitar(j, "edtQuantidade", "4");
        Teclar(&j, Qt::Key_F5);
        EXPECT_FALSE(j.EmEdicao());
    }
    // Four items at 2.5 points each make 10.
    EXPECT_DOUBLE_EQ(PontosNaoMensuraveis(dm(), "APP", "D1"), 10);
    // Puts an item of the same parameter in another project, which must stay out of the list but
    // go when the parameter is deleted. Without column names, the values depend on the column
    // order of the table.
    dm().ExecutarComando("INSERT INTO ITENS_N VALUES (1, 'B', 'P', 2, 5)");

    // The windows read this global state, so it is set before the window is created and put back
    // afterwards for the steps that follow.
    uGlobal.SituacaoAtual = Codigos::Suspenso;
    {
        TfItensNaoMensuraveisRegistrar j;
        Ativar(&j);
        caixas_.textos.clear();
        Teclar(&j, Qt::Key_F2);
        EXPECT_EQ(caixas_.textos, QStringList{"O projeto está suspenso!"});
        EXPECT_FALSE(j.EmEdicao());
        EXPECT_EQ(j.Conjunto()->rowCount(), 1) << "only the current project's items are listed";
    }
    uGlobal.SituacaoAtual = Codigos::Ativo;
    {
        // Keeps the current application so it can be restored once the case without a project is
        // done.
        const QString atual = uGlobal.AplicacaoAtual;
        uGlobal.AplicacaoAtual.clear();
        TfItensNaoMensuraveisRegistrar semProjeto;
        Ativar(&semProjeto);
        caixas_.textos.clear();
        Teclar(&semProjeto, Qt::Key_F2);
        EXPECT_EQ(caixas_.textos, QStringList{"Você deve selecionar um projeto!"});
        EXPECT_EQ(semProjeto.Conjunto()->rowCount(), 0);
        uGlobal.AplicacaoAtual = atual;
    }

    TfParametrosRegistrar p;
    Ativar(&p);
    caixas_.proximas({QMessageBox::Yes});
    Teclar(&p, Qt::Key_F4);
    EXPECT_EQ(contar("PARMS_N"), 0);
    EXPECT_EQ(contar("ITENS_N"), 0) << "both projects' items went with the parameter";
}

TEST_F(JanelasEstimativa, DetalharFasesPadraoPercentualEFaixa)
{
    projeto("D1", Codigos::Desenvolvimento);
    {
        TfDetalharFases j(ContextoProjetoAtual());
        Ativar(&j);
        EXPECT_EQ(j.Lista()->rowCount(), 6);
        EXPECT_EQ(valor("SELECT SUM(PERCENTUAL) FROM FASE_PRJ"), "100");
        EXPECT_EQ(j.Lista()->item(2, 1)->text(), "Desenho");
        // Row 2 is phase 3, whose standard share is 30 of the 100 percent.
        EXPECT_EQ(j.Lista()->item(2, 2)->text(), "30,00");

        // A user phase: 0 and 100,01 are refused, 100 is accepted.
        dm().ExecutarComando("INSERT INTO FASE (NU_FASE, DESCRICAO) VALUES (7, 'Homologação')");
        j.Incluir();
        EXPECT_EQ(j.Operacao(), "INCLUIR");
        digitar(j, "edtFase", "7");
        EXPECT_TRUE(j.VerificarFase());
        // The bounds are greater than 0 and up to 100, per phase. The sum is not limited: phase 7
        // is accepted with 100 although the six standard phases already add up to 100.
        for (const char* errado : {"0", "100,01"}) {
            digitar(j, "edtPercentual", errado);
            caixas_.textos.clear();
            j.Confirmar();
            EXPECT_EQ(caixas_.textos, QStringList{MensagemPercentual}) << errado;
        }
        digitar(j, "edtPercentual", "100");
        digitar(j, "edtData1", "01/02/2027");
        digitar(j, "edtData2", "31/02/2027");
        j.Confirmar();
        EXPECT_EQ(contar("FASE_PRJ"), 7);
        EXPECT_EQ(valor("SELECT DT_INICIO FROM FASE_PRJ WHERE NU_FASE = 7"), "01/02/2027");
        EXPECT_EQ(valor("SELECT DT_FIM FROM FASE_PRJ WHERE NU_FASE = 7"), "") << "an invalid date is stored empty";
        j.Retornar();
        EXPECT_TRUE(j.Operacao().isEmpty());

        // The range typed lists nothing new until it is saved on close and the window opens again.
        caixa(j, "edtFaixa")->setText("2:4");
        j.findChild<QPushButton*>("btnAtualizar")->click();
        EXPECT_EQ(j.Lista()->rowCount(), 6) << "the saved range (1:6) still decides";
        // Closing through Fechar is what saves the range "2:4" for the next window.
        j.Fechar();
    }
    TfDetalharFases j(ContextoProjetoAtual());
    Ativar(&j);
    // The range 2:4 keeps phases 2, 3 and 4; phase 7 falls outside it too.
    EXPECT_EQ(j.Lista()->rowCount(), 3);
    EXPECT_EQ(j.Lista()->item(0, 0)->text(), "2");
    caixas_.proximas({QMessageBox::Yes});
    caixas_.textos.clear();
    j.Excluir();
    EXPECT_EQ(caixas_.textos, QStringList{"Excluir a fase 2?"});
    EXPECT_EQ(j.Lista()->rowCount(), 2);
}

TEST_F(JanelasEstimativa, DetalharCustosItensETotais)
{
    projeto("D1", Codigos::Desenvolvimento);
    // The standard phases come first, then the project's own, which the cost items are spread
    // over.
    GarantirFasesPadrao(dm());
    GarantirFasesProjeto(dm(), "APP", "D1");
    TfDetalharCustos j(ContextoProjetoAtual());
    Ativar(&j);
    caixas_.textos.clear();
    j.Listar();
    EXPECT_EQ(caixas_.textos, QStringList{"Não existem dados a serem listados!"});
    Ativar(&j); // back from the message box
    ApropriarCustos(dm(), "APP", "D1", 1000, "1:6"); // item 0 of every phase
    // The costs were written directly to the database, so the open window has to read its list
    // again.
    j.LerLista();
    EXPECT_EQ(j.Lista()->rowCount(), 6);
    EXPECT_EQ(caixa(j, "edtTotalPrevisto")->text(), "1.000,00");

    j.Incluir();
    digitar(j, "edtFase", "3");
    digitar(j, "edtDescricao", "");
    caixas_.textos.clear();
    j.Confirmar();
    // value(0) yields an empty string when no box appeared, so the check fails without indexing an
    // empty list.
    EXPECT_EQ(caixas_.textos.value(0), "Preencha o campo!");
    digitar(j, "edtDescricao", "Licenças");
    digitar(j, "edtValor", "1.234,56");
    j.Confirmar();
    EXPECT_EQ(caixa(j, "edtItem")->text(), "1") << "the first detail item after the appropriated item 0";
    // Confirming again without retyping stores the same data as a further item, numbered next
    // within the phase.
    j.Confirmar();
    EXPECT_EQ(caixa(j, "edtItem")->text(), "2");
    // The appropriated 1.000,00 plus twice 1.234,56 gives 3.469,12.
    EXPECT_EQ(caixa(j, "edtTotalPrevisto")->text(), "3.469,12");

    // A value that is not a number, or too large to keep to the cent, is refused; nothing is written.
    for (const QString& texto : {QString(60, QLatin1Char('9')), QStringLiteral("12,5%"), QStringLiteral("1e309")}) {
        SCOPED_TRACE(texto.toStdString());
        // The refusal in the previous round took the activation away, so the window gets it back
        // before the next inclusion.
        Ativar(&j);
        j.Incluir();
        digitar(j, "edtFase", "3");
        digitar(j, "edtDescricao", "Viagens");
        digitar(j, "edtValor", texto);
        caixas_.textos.clear();
        j.Confirmar();
        EXPECT_EQ(caixas_.textos, QStringList{ProblemaValorCustoItem("Valor Previsto", texto)});
        // Six appropriated items and the two detail items; a refused value adds none.
        EXPECT_EQ(contar("CUSTO"), 8);
    }
    // Sixty nines still fit a double, so they read as a number and are refused for their size,
    // with a message of their own.
    EXPECT_TRUE(ProblemaValorCustoItem("Valor Previsto", QString(60, QLatin1Char('9'))).contains("maior valor aceito"));

    digitar(j, "edtFiltroFase", "3");
    j.AoSairFiltro();
    EXPECT_EQ(caixa(j, "edtFiltroDescricao")->text(), "Desenho");
    // Phase 3 holds its appropriated item 0 and the detail items 1 and 2.
    EXPECT_EQ(j.Lista()->rowCount(), 3);
    // The totals follow the filter: 30 percent of 1.000,00 is 300,00, plus 2.469,12 for the two
    // detail items.
    EXPECT_EQ(caixa(j, "edtTotalPrevisto")->text(), "2.769,12");
}
