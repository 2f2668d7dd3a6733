// The cost estimation window driven as a user would: size, environment, allocation, appropriation and printing.

#include "CicloVida.h"
#include "DadosEstimativa.h"
#include "FasesCustos.h"
#include "Global.h"
#include "Ini.h"
#include "ModuloDados.h"
#include "PaginaCenarios.h"
#include "PaginaEstimativasGravadas.h"
#include "TfVisualizarRelatorio.h"
#include "QuadroGrafico.h"
#include "ProjetoDeTeste.h"
#include "RegrasContagem.h"
#include "TfCustoProjetoEstimar.h"
#include "Utilitarios.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QMap>
#include <QRegularExpression>
#include <QTest>
#include <cmath>

namespace {

// Each test fills the database first, then builds the window on ContextoProjetoAtual() and
// activates it. The fields are reached by object name, so the names used here must match the
// window's. The message boxes are collected in caixas_, where a test reads their texts or queues
// the next answer.
class JanelaCusto : public ProjetoDeTeste {
protected:
    // Project "D1" of 20 points (two ALI of 7 and two EE of 3), the environment 10 (16 h/pf) and two resources.
    void montar()
    {
        projeto("D1", Codigos::Desenvolvimento);
        funcao(Codigos::Desenvolvimento, "D1", Codigos::ALI, "Cliente");
        funcao(Codigos::Desenvolvimento, "D1", Codigos::ALI, "Pedido");
        funcao(Codigos::Desenvolvimento, "D1", Codigos::EE, "Incluir cliente", 1, 4);
        funcao(Codigos::Desenvolvimento, "D1", Codigos::EE, "Incluir pedido", 1, 4);
        // PRODUTIVIDADE is 1 / 16. With 50 lines per point the 20 points make T = 20 × 50 / 1000 =
        // 1, and 1 to any power is 1. Under the lines rule the effort of D1 therefore depends on
        // the multipliers and not on the effort exponent.
        dm().ExecutarComando("INSERT INTO AMBIENTE (CO_AMBIENTE, DESCRICAO, ESFORCO, PRODUTIVIDADE, SLOC) "
                             "VALUES (10, 'Java', 16, 0.0625, 50)");
        dm().ExecutarComando("INSERT INTO RECURSO (CO_RECURSO, DESCRICAO, CARGA_HORARIA, CUSTO_HORA) VALUES "
                             "(1, 'Analista', 8, 50), (2, 'Programador', 8, 40)");
    }
    template <typename T>
    T* campo(QWidget& j, const char* nome)
    {
        // findChild needs both the type and the object name to match. The name goes into the
        // failure text, so a renamed field can be told from a wrong figure.
        T* c = j.findChild<T*>(QLatin1String(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }
    // Types into a field as a user does: the field takes the focus, its text is replaced, the edit finishes.
    void digitar(QWidget& j, const char* nome, const QString& texto)
    {
        QLineEdit* e = campo<QLineEdit>(j, nome);
        // Keyboard focus needs an active window, which is why the tests call Ativar() before they
        // type.
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
        // Return makes the line edit signal that editing is finished, which setText() does not do.
        // The title of an estimate relies on it: there, Return saves the estimate.
        QTest::keyClick(e, Qt::Key_Return);
    }
    // click() has no effect on a disabled button, so a test that presses one too early sees no
    // change.
    void clicar(QWidget& j, const char* nome) { campo<QPushButton>(j, nome)->click(); }
    // Removing the padding keeps two states apart: an empty text means the output was cleared,
    // "0,0000" means it was calculated or reset to zero.
    QString saida(QWidget& j, const char* nome) { return campo<QLineEdit>(j, nome)->text().trimmed(); }
    double custo(int fase, int item)
    {
        QString v;
        // The two question marks are filled in order by the phase and the item. Item 0 holds the
        // share that the appropriation writes; the detail items have numbers of their own from 1
        // on.
        dm().ConsultarValor("SELECT VALOR FROM CUSTO WHERE CO_PROJETO = 'D1' AND NU_FASE = ? AND ITEM = ?", v,
                            {fase, item});
        return LerNumero(v);
    }
    // Chooses environment 10 and 20 days, then calculates.
    void escolherAmbiente(TfCustoProjetoEstimar& j)
    {
        // The days are set before the environment so that the calculation started on leaving the
        // environment field already uses 20.
        campo<QComboBox>(j, "cbxDias")->setCurrentText("20");
        digitar(j, "edtAmbiente", "10");
        // This loads the name and the rate of the environment and calculates. Tests read the
        // outputs straight after it without calling Calcular().
        j.AoSairAmbiente();
    }
};

} // namespace

TEST_F(JanelaCusto, TamanhoAmbienteEquipeECalculo)
{
    montar();
    TfCustoProjetoDEstimar j(ContextoProjetoAtual());
    Ativar(&j);
    EXPECT_EQ(campo<QLabel>(j, "lblTamanho")->text(), "20,00");
    EXPECT_EQ(campo<QLabel>(j, "lblClasse")->text(), "Muito Pequeno");
    escolherAmbiente(j);
    EXPECT_EQ(campo<QLabel>(j, "lblAmbiente")->text(), "Java");
    EXPECT_EQ(campo<QLineEdit>(j, "edtProdutividade")->text(), "0,0625");
    EXPECT_EQ(saida(j, "edtPrazoPrevisto"), "0,0000") << "no team yet";

    // Allocating a resource twice replaces its quantity.
    digitar(j, "edtRecurso", "1");
    digitar(j, "edtQuantidade", "1");
    clicar(j, "btnAlocar");
    digitar(j, "edtRecurso", "1");
    digitar(j, "edtQuantidade", "2");
    clicar(j, "btnAlocar");
    digitar(j, "edtRecurso", "2");
    digitar(j, "edtQuantidade", "3");
    clicar(j, "btnAlocar");
    QTableWidget* equipe = campo<QTableWidget>(j, "grdEquipe");
    // An assertion that stops the test, because the cells read next would not exist with fewer
    // rows. Two rows after three allocations show that the second allocation of resource 1
    // replaced the first.
    ASSERT_EQ(equipe->rowCount(), 2);
    EXPECT_EQ(equipe->item(0, 1)->text(), "2");
    EXPECT_EQ(equipe->item(1, 2)->text(), "Programador");
    // PM = 16 × 20 / 160 = 2; team 5; schedule 0,4; cost 220 × 20 × 8 × 0,4
    EXPECT_EQ(campo<QLineEdit>(j, "edtE")->text(), "2,00000000");
    EXPECT_EQ(saida(j, "edtPrazoPrevisto"), "0,4000");
    EXPECT_EQ(saida(j, "edtCustoPrazo"), "14.080,00");
    EXPECT_EQ(saida(j, "edtHorasPrevistas"), "320,0000");

    // Moving in the list fills the allocation fields; "Excluir" asks and removes.
    equipe->setCurrentCell(1, 0);
    // The row filled the allocation fields with resource 2, and that is the resource the question
    // from "Excluir" names below.
    EXPECT_EQ(campo<QLineEdit>(j, "edtRecurso")->text(), "2");
    EXPECT_EQ(campo<QLineEdit>(j, "edtQuantidade")->text(), "3");
    // The answer is queued before the click, since the question opens and is answered while the
    // click is still running.
    caixas_.proximas({QMessageBox::Yes});
    clicar(j, "btnExcluir");
    EXPECT_TRUE(caixas_.textos.contains("Excluir o recurso 2?"));
    EXPECT_EQ(equipe->rowCount(), 1);

    // Days out of range stop the calculation with the message.
    caixas_.textos.clear();
    campo<QComboBox>(j, "cbxDias")->setCurrentText("31");
    j.CalcularCusto();
    EXPECT_EQ(caixas_.textos, QStringList{"A quantidade deve estar entre 1 e 30."});
    // Two analysts remain allocated, so a figure left over from the last calculation would not be
    // zero.
    EXPECT_EQ(saida(j, "edtCustoPrazo"), "0,00");

    // Typing a valid number of days and leaving the field calculates again.
    Ativar(&j);
    QLineEdit* dias = campo<QComboBox>(j, "cbxDias")->lineEdit();
    dias->setFocus();
    dias->selectAll();
    QTest::keyClicks(dias, "20");
    // Moving the focus is the whole trigger here; the test does not call the calculation itself.
    campo<QLineEdit>(j, "edtQuantidade")->setFocus();
    EXPECT_EQ(saida(j, "edtCustoPrazo"), "16.000,00"); // PM 2 for two analysts: 50 × 20 × 8 × 2 × 1
}

// The page "Comparação de Cenários" shows what each scenario gives: the medium column is the calculation on screen
// with the default parameters, the pessimistic column what the window shows once "Pessimista" is pressed.
TEST_F(JanelaCusto, ComparacaoDeCenariosNaJanela)
{
    montar();
    TfCustoProjetoDEstimar j(ContextoProjetoAtual());
    Ativar(&j);
    escolherAmbiente(j);
    // These calls write to the database behind the window's back, so the outputs follow only after
    // Calcular() below.
    AlocarRecurso(dm(), uGlobal.AplicacaoAtual, "D1", 1, 2);
    AlocarRecurso(dm(), uGlobal.AplicacaoAtual, "D1", 2, 3);
    campo<QCheckBox>(j, "chkLinhas")->setChecked(true);
    j.Calcular();
    auto* paginas = campo<QTabWidget>(j, "pgcCusto");
    EXPECT_EQ(paginas->tabText(2), QStringLiteral("Comparação de Cenários"));
    QTableWidget* tabela = j.Cenarios()->Tabela();
    // The rows are found by their titles and not by position, so inserting a row in the table does
    // not break the test. The value -1 stays when a title is missing and is caught by the
    // assertions below.
    int linhaCusto = -1, linhaPrazo = -1;
    for (int i = 0; i < tabela->rowCount(); ++i) {
        if (tabela->verticalHeaderItem(i)->text() == "Custo Previsto (por prazo)")
            linhaCusto = i;
        if (tabela->verticalHeaderItem(i)->text() == "Prazo Previsto (meses)")
            linhaPrazo = i;
    }
    ASSERT_GE(linhaCusto, 0);
    ASSERT_GE(linhaPrazo, 0);
    // Each scenario's own parameters: E of its scale factors, its multipliers and their product M.
    QMap<QString, QStringList> parametros;
    for (int i = 0; i < tabela->rowCount(); ++i)
        parametros.insert(tabela->verticalHeaderItem(i)->text(),
                          {tabela->item(i, 0)->text(), tabela->item(i, 1)->text(), tabela->item(i, 2)->text()});
    // The columns run pessimistic, medium, optimistic. Five factors of 0,04, 0,03 and 0,02 add up
    // to 0,20, 0,15 and 0,10, and 0,91 + 0,01 × the sum gives the three exponents.
    EXPECT_EQ(parametros.value("E (expoente de esforço)"), QStringList({"0,9120", "0,9115", "0,9110"}));
    EXPECT_EQ(parametros.value("M (produto dos multiplicadores)").value(1), "1,0000");
    EXPECT_TRUE(parametros.value("Multiplicadores de esforço").value(0).startsWith("RELY 1,15; DATA 1,08"));
    EXPECT_TRUE(parametros.value("Fatores de escala").value(2).startsWith("PREC 0,02; FLEX 0,02"));
    EXPECT_EQ(tabela->item(linhaCusto, 1)->text(), saida(j, "edtCustoPrazo")) << "medium = the defaults on screen";
    // The texts are copied before the button is pressed, because pressing it changes the
    // parameters and recalculates the window.
    const QString pessimista = tabela->item(linhaCusto, 0)->text(), otimista = tabela->item(linhaCusto, 2)->text();
    EXPECT_GT(LerNumero(pessimista), LerNumero(otimista));
    const QString prazoPessimista = tabela->item(linhaPrazo, 0)->text();
    clicar(j, "btnPessimista");
    // The texts must be identical, not just close: the table and the window have to round in the
    // same way.
    EXPECT_EQ(saida(j, "edtCustoPrazo"), pessimista);
    EXPECT_EQ(saida(j, "edtPrazoPrevisto"), prazoPessimista);
    // The chart shows the same numbers: cost and schedule per scenario.
    const Grafico& g = j.Cenarios()->Quadro()->grafico();
    ASSERT_EQ(g.paineis.size(), 2);
    EXPECT_EQ(g.paineis.at(0).categorias, QStringList({"Pessimista", "Médio", "Otimista"}));
    // The comparison is exact against the number read back from the cell, so the chart has to plot
    // the rounded figure that the table shows.
    EXPECT_EQ(g.paineis.at(0).series.at(0).valores.at(0), LerNumero(pessimista));
    EXPECT_EQ(g.paineis.at(1).series.at(0).valores.at(0), LerNumero(prazoPessimista));
}

TEST_F(JanelaCusto, ImprimirProjetoSemTamanho)
{
    // The project has no functions and so no size. Comparing the whole list also proves that
    // printing stops after this one message.
    projeto("D0", Codigos::Desenvolvimento);
    TfCustoProjetoDEstimar j(ContextoProjetoAtual());
    Ativar(&j);
    caixas_.textos.clear();
    j.Imprimir();
    EXPECT_EQ(caixas_.textos, QStringList{TfCustoProjetoEstimar::SemTamanho});
}

TEST_F(JanelaCusto, ImprimirAntesDeCalcular)
{
    montar();
    TfCustoProjetoDEstimar j(ContextoProjetoAtual());
    Ativar(&j);
    // Earlier messages are dropped, so the list compared below holds just what the preview says.
    caixas_.textos.clear();
    j.Visualizar();
    EXPECT_EQ(caixas_.textos, QStringList{TfCustoProjetoEstimar::SemRecursos});
    // A cost by point and no team: the report goes by point.
    digitar(j, "edtCustoPF", "50,00");
    j.Calcular();
    caixas_.textos.clear();
    j.Imprimir();
    // The test never ticks this box. With a cost by point and no team, the window switches to the
    // cost by point itself, and 50 × 20 points gives 1.000,00.
    EXPECT_TRUE(campo<QCheckBox>(j, "chkCustoPF")->isChecked());
    EXPECT_EQ(j.EstimativaAtual().resultado.custoEscolhido(true).trimmed(), "1.000,00");
}

TEST_F(JanelaCusto, ApropriacaoPorFaixaDeFases)
{
    montar();
    GarantirFasesPadrao(dm());
    // The shares add up to 100 %, so a range that leaves phases out has a remainder to place
    // somewhere.
    for (const auto& [fase, percentual] : {std::pair{1, 10.0}, {2, 20.0}, {3, 30.0}, {4, 20.0}, {5, 20.0}})
        IncluirFaseProjeto(dm(), "APP", "D1", FaseProjeto{fase, percentual, {}, {}, {}, {}});
    // The item is passed with number 0 and gets number 1 in phase 2, where the check at the end
    // looks for it.
    IncluirItemCusto(dm(), "APP", "D1", ItemCusto{2, 0, "Licenças", 77, 0});
    TfCustoProjetoDEstimar j(ContextoProjetoAtual());
    Ativar(&j);
    caixas_.textos.clear();
    // No cost has been calculated yet, so the appropriation refuses before it writes a share.
    j.ApropriarCustos();
    EXPECT_EQ(caixas_.textos, QStringList{TfCustoProjetoEstimar::SemCusto});

    campo<QCheckBox>(j, "chkCustoPF")->setChecked(true);
    digitar(j, "edtCustoPF", "50,00"); // 50 × 20 points = 1.000,00
    j.Calcular();
    // In the range 1:3 phases 1 and 2 take their own 10 % and 20 %. The last phase takes what is
    // left, 1.000 - 100 - 200 = 700, and not its 30 %, so the total is always placed in full.
    digitar(j, "edtFases", "1:3");
    caixas_.textos.clear();
    j.ApropriarCustos();
    EXPECT_EQ(caixas_.textos, QStringList{"Operação concluída!"});
    EXPECT_DOUBLE_EQ(custo(1, 0), 100);
    EXPECT_DOUBLE_EQ(custo(2, 0), 200);
    EXPECT_DOUBLE_EQ(custo(3, 0), 700);

    digitar(j, "edtCustoPF", "10,00"); // 200,00 over 2:4
    j.Calcular();
    // Over 2:4 the 200,00 gives 40 and 60, and phase 4 takes the remaining 100. Phase 3 drops from
    // 700 to 60, so a new run replaces the old share and does not add to it.
    digitar(j, "edtFases", "2:4");
    j.ApropriarCustos();
    EXPECT_DOUBLE_EQ(custo(1, 0), 100) << "outside the range";
    EXPECT_DOUBLE_EQ(custo(2, 0), 40);
    EXPECT_DOUBLE_EQ(custo(3, 0), 60);
    EXPECT_DOUBLE_EQ(custo(4, 0), 100);
    EXPECT_DOUBLE_EQ(custo(5, 0), 0) << "phase 5 never received a share";
    EXPECT_DOUBLE_EQ(custo(2, 1), 77) << "detail items stay";

    // Closing saves the range and the modes for the next window.
    j.Fechar();
    // The values saved are the last ones typed, not those of the first appropriation.
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, "Preferences", "FasesDeAte"), "2:4");
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, "Preferences", "Utilizar Custo/PF"), "1");
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, "Preferences", "Custo/PF"), "10,00");
}

TEST_F(JanelaCusto, ParametrosCenariosEUtilizar)
{
    montar();
    // The resource is allocated before the window opens, so the window finds a team without going
    // through the allocation fields.
    AlocarRecurso(dm(), "APP", "D1", 1, 1);
    TfCustoProjetoDEstimar j(ContextoProjetoAtual());
    Ativar(&j);
    QComboBox* rely = j.Fator("RELY");
    EXPECT_FALSE(rely->isEnabled()) << "multipliers only under the lines rule";
    escolherAmbiente(j);
    campo<QCheckBox>(j, "chkLinhas")->setChecked(true);
    EXPECT_TRUE(rely->isEnabled());
    // With the lines rule on, the scenario changes the multipliers as well as the scale factors,
    // and edtC follows at once: 0,28 + 0,002 × 0,20 = 0,2804.
    j.AplicarCenario(Cenario::Pessimista);
    EXPECT_EQ(rely->currentText(), "1,15");
    EXPECT_EQ(j.Fator("PREC")->currentText(), "0,04");
    EXPECT_EQ(campo<QLineEdit>(j, "edtC")->text(), "0,28040000");
    // The medium scenario brings the defaults back, and these are the values that closing the
    // window saves at the end.
    j.AplicarCenario(Cenario::Medio);
    EXPECT_EQ(rely->currentText(), "1,00");

    // The setting is written while the window is already open. It still reaches edtN, so ticking
    // the box reads the file again. No C is saved, so edtC shows the exponent calculated from the
    // factors.
    GravarIni(uGlobal.ArquivoIni, "CurrentParameters", "N", "4");
    campo<QCheckBox>(j, "chkUtilizar")->setChecked(true);
    EXPECT_EQ(campo<QLineEdit>(j, "edtN")->text(), "4,00");
    EXPECT_EQ(campo<QLineEdit>(j, "edtC")->text(), "0,28030000");
    j.Fechar();
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, "CurrentParameters", "PREC"), "0,03");
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, "Preferences", "Utilizar KSLOC/PF"), "1");
}

TEST_F(JanelaCusto, MelhoriaMostraRedutorESemContagensPrevias)
{
    projeto("D1", Codigos::Desenvolvimento);
    funcao(Codigos::Desenvolvimento, "D1", Codigos::ALI, "Cliente");
    // The development project is finalised first, so that the enhancement M1 starts from an
    // application that already has a finished count.
    ExecutarOperacaoCiclo(dm(), OperacaoCiclo::Finalizar, QStringLiteral("APP"), QStringLiteral("D1"),
                          Codigos::Desenvolvimento);
    projeto("M1", Codigos::Melhoria);
    funcao(Codigos::Melhoria, "M1", Codigos::ALI, "Pedido");
    dm().ExecutarComando("INSERT INTO AMBIENTE (CO_AMBIENTE, DESCRICAO, ESFORCO, PRODUTIVIDADE, SLOC) "
                         "VALUES (10, 'Java', 16, 0.0625, 0)");
    dm().ExecutarComando("INSERT INTO RECURSO (CO_RECURSO, DESCRICAO, CARGA_HORARIA, CUSTO_HORA) VALUES (1, 'A', 8, 1)");
    AlocarRecurso(dm(), "APP", "M1", 1, 1);
    TfCustoProjetoMEstimar j(ContextoProjetoAtual());
    Ativar(&j);
    // findChild is called directly because the absence of the box is what is wanted; campo() would
    // record a failure.
    EXPECT_EQ(j.findChild<QCheckBox*>("chkIndicativa"), nullptr);
    EXPECT_EQ(j.findChild<QCheckBox*>("chkEstimada"), nullptr);
    QComboBox* redutor = campo<QComboBox>(j, "cbxRedutor");
    EXPECT_EQ(redutor->currentText(), "1");
    digitar(j, "edtAmbiente", "10");
    j.AoSairAmbiente();
    EXPECT_EQ(redutor->currentText(), "1,00") << "only added points: the weighting factor is 1";
    // The value 7 lies outside 1 to 5. The calculation replaces it by 4 in the drop-down as well
    // as in the entry, so the screen shows the factor really used.
    redutor->setCurrentText("7");
    j.CalcularCusto();
    EXPECT_EQ(redutor->currentText(), "4");
    EXPECT_EQ(j.EstimativaAtual().entrada.redutor, "4");

    // The enhancement window saves its estimate too, with its category and the reduction factor used.
    j.Gravadas()->CampoTitulo()->setText("Melhoria com redutor 4");
    caixas_.textos.clear();
    j.GravarEstimativa();
    // The list must hold the estimate before at(0) is read, so this assertion stops the test and
    // prints the messages collected.
    ASSERT_EQ(j.Gravadas()->Lista().size(), 1) << caixas_.textos.join('|').toStdString();
    const EstimativaSalva& s = j.Gravadas()->Lista().at(0);
    EXPECT_EQ(s.categoria, Codigos::Melhoria);
    EXPECT_EQ(s.projeto, "M1");
    EXPECT_EQ(s.estimativa.entrada.redutor, "4");
    // The flag proves that the loop met the line "Redutor". Without it, a saved estimate lacking
    // that line would pass, because the check inside the loop would never run.
    bool redutorGravado = false;
    for (const LinhaEstimativa& l : s.entradas)
        if (l.chave == "Redutor") {
            redutorGravado = true;
            EXPECT_EQ(l.valor, "4");
        }
    EXPECT_TRUE(redutorGravado);
}

TEST_F(JanelaCusto, NumerosMalFormadosDaoMensagemENadaGravam)
{
    montar();
    AlocarRecurso(dm(), "APP", "D1", 1, 1);
    // A good value is saved before the window opens. The end of the test expects to find it again,
    // which shows that closing did not overwrite it with "1-2".
    GravarIni(uGlobal.ArquivoIni, "Preferences", "Custo/PF", "10,00");
    TfCustoProjetoDEstimar j(ContextoProjetoAtual());
    Ativar(&j);
    escolherAmbiente(j);
    campo<QCheckBox>(j, "chkLinhas")->setChecked(true); // the multipliers take typed values only under this rule
    campo<QCheckBox>(j, "chkUtilizar")->setChecked(true);
    // The caption does two jobs: it is the name expected in the message and the key passed to
    // Fator(), which returns null for fields that are not factors.
    const std::pair<QLineEdit*, QString> campos[] = {
        {campo<QComboBox>(j, "cbxDias")->lineEdit(), "Quantidade de dias no mês"},
        {campo<QLineEdit>(j, "edtCustoPF"), "Custo/PF"},
        {j.Fator("PREC")->lineEdit(), "PREC"},
        {j.Fator("RELY")->lineEdit(), "RELY"},
        {campo<QLineEdit>(j, "edtN"), "N"},
        {campo<QLineEdit>(j, "edtC"), "C"},
    };
    for (const auto& [caixa, legenda] : campos) {
        for (const char* texto : {"350,,50", "1-2", "E", "2,,0", "1e309", "12,5%"}) {
            SCOPED_TRACE(legenda.toStdString() + " " + texto);
            const QString antes = caixa->text();
            // The factors are on page 1 and the other fields on page 0. The page is brought to the
            // front first, because a field on a hidden page cannot take the focus.
            j.findChild<QTabWidget*>("pgcCusto")->setCurrentIndex(j.Fator(legenda) ? 1 : 0);
            caixa->setFocus();
            caixa->selectAll();
            QTest::keyClicks(caixa, QString::fromUtf8(texto));
            caixas_.textos.clear();
            // The calculation is started through the action, the path a menu or toolbar takes.
            j.findChild<QAction*>("acCalcular")->trigger();
            EXPECT_TRUE(caixas_.textos.contains(MensagemNumeroInvalido(legenda, QString::fromUtf8(texto))))
                << caixas_.textos.join('|').toStdString();
            // The good text is put back so that the next round meets a single bad field and its
            // message can be tied to that field.
            caixa->setText(antes);
        }
    }
    // Nothing unreadable reaches the settings file, not even when the window closes with such a value on screen.
    campo<QLineEdit>(j, "edtCustoPF")->setText("1-2");
    j.Fator("PREC")->setCurrentText("E");
    j.Fator("RELY")->setCurrentText("2,,0");
    j.Fechar();
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, "Preferences", "Custo/PF"), "10,00");
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, "CurrentParameters", "PREC"), "0,03");
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, "CurrentParameters", "RELY"), "1,00");
    for (const char* chave : {"N", "C"})
        EXPECT_TRUE(NumeroLegivel(LerIni(uGlobal.ArquivoIni, "CurrentParameters", chave))) << chave;
}

TEST_F(JanelaCusto, ConfiguracaoComNumerosIlegiveisAbreECalcula)
{
    montar();
    AlocarRecurso(dm(), "APP", "D1", 1, 1);
    // The file holds a different kind of unreadable text for most values, written before the
    // window is built because the window reads them as it opens.
    GravarIni(uGlobal.ArquivoIni, "Preferences", "Custo/PF", "350,,50");
    GravarIni(uGlobal.ArquivoIni, "CurrentParameters", "PREC", "1-2");
    GravarIni(uGlobal.ArquivoIni, "CurrentParameters", "FLEX", "1e309");
    GravarIni(uGlobal.ArquivoIni, "CurrentParameters", "TEAM", "12,5%");
    GravarIni(uGlobal.ArquivoIni, "CurrentParameters", "RELY", "E");
    GravarIni(uGlobal.ArquivoIni, "CurrentParameters", "N", "2,,0");
    GravarIni(uGlobal.ArquivoIni, "CurrentParameters", "C", "E");
    TfCustoProjetoDEstimar j(ContextoProjetoAtual());
    Ativar(&j);
    caixas_.textos.clear();
    escolherAmbiente(j);
    // Ticking the box asks for the saved N and C, both unreadable here, so the calculation has to
    // go on with 3,67 and 0,2803.
    campo<QCheckBox>(j, "chkUtilizar")->setChecked(true);
    j.Calcular();
    EXPECT_TRUE(caixas_.textos.isEmpty()) << caixas_.textos.join('|').toStdString();
    // A saved text that is not a number reads as the value's default, never as the digits it holds ("1e309" as 1309).
    EXPECT_EQ(campo<QLineEdit>(j, "edtCustoPF")->text(), "0,00");
    for (const char* chave : {"PREC", "FLEX", "TEAM"})
        EXPECT_EQ(j.Fator(chave)->currentText(), "0,03") << chave;
    EXPECT_EQ(campo<QLineEdit>(j, "edtN")->text(), "3,67");
    EXPECT_EQ(campo<QLineEdit>(j, "edtC")->text(), "0,28030000");
    EXPECT_EQ(j.EstimativaAtual().resultado.custoPF.trimmed(), "0,00");
    // The effort is 16 × 20 / 160 = 2 for one person. The ideal schedule below is 3,67 × 2^0,2803,
    // about 4,46 months.
    EXPECT_EQ(saida(j, "edtPrazoPrevisto"), "2,0000");
    EXPECT_EQ(saida(j, "edtPrazoIdeal"), FormatarNumero(Arredondar(3.67 * std::pow(2.0, 0.2803), 4), 4));
}

// A refused value leaves no figure of the last good calculation beside it; a value out of the range of numbers
// draws a message, never "inf"; a factor far outside its table draws a warning beside the figures.
TEST_F(JanelaCusto, ValorRecusadoLimpaAsSaidas)
{
    montar();
    AlocarRecurso(dm(), "APP", "D1", 1, 1);
    TfCustoProjetoDEstimar j(ContextoProjetoAtual());
    Ativar(&j);
    escolherAmbiente(j);
    // These outputs must end up empty and not zero. That sets a refused text apart from days
    // outside 1 to 30, which leave zeros.
    const char* saidas[] = {"edtPrazoIdeal", "edtEquipeIdeal", "edtCustoPrazo", "edtHorasPrevistas",
                            "edtPrazoPrevisto", "edtEquipePrevista", "edtItensNaoMensuraveis"};
    struct Caso {
        const char* campo; ///< a line edit, or the days' drop-down
        const char* texto;
        QString mensagem;
    } casos[] = {
        {"edtCustoPF", "12,5%", MensagemNumeroInvalido("Custo/PF", "12,5%")},
        {"edtCustoPF", "-5", "O valor \"-5\" do campo \"Custo/PF\" não pode ser negativo."},
        {"cbxDias", "1e309", MensagemNumeroInvalido("Quantidade de dias no mês", "1e309")},
        {"cbxDias", "20 dias", MensagemNumeroInvalido("Quantidade de dias no mês", "20 dias")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " " + c.texto);
        // Every round first makes a good calculation, checked by the assertion below. Outputs
        // found empty afterwards were therefore cleared by the refusal and had not been empty all
        // along.
        digitar(j, "edtCustoPF", "10,00");
        campo<QComboBox>(j, "cbxDias")->setCurrentText("20");
        j.Calcular();
        ASSERT_EQ(saida(j, "edtPrazoPrevisto"), "2,0000");
        // A drop-down keeps its typed text in an inner line edit, so both kinds of field can be
        // handled as a QLineEdit from here on.
        QLineEdit* e = QLatin1String(c.campo) == "cbxDias" ? campo<QComboBox>(j, "cbxDias")->lineEdit()
                                                           : campo<QLineEdit>(j, c.campo);
        e->setText(QString::fromUtf8(c.texto));
        caixas_.textos.clear();
        j.Calcular();
        // One message and no more: for 1e309 days the complaint is about the number, and the one
        // about 1 to 30 does not follow.
        EXPECT_EQ(caixas_.textos, QStringList{c.mensagem});
        for (const char* s : saidas)
            EXPECT_EQ(saida(j, s), "") << s;
        const ResultadoCusto r = j.EstimativaAtual().resultado;
        // Joining the two texts checks in one step that both are empty.
        EXPECT_EQ(r.custoPrazo + r.custoPF, "") << "the report and the appropriation see no figure";
        EXPECT_EQ(j.Cenarios()->Tabela()->rowCount(), 0) << "nor the comparison of the scenarios";
        Ativar(&j);
    }

    // An environment code that is not a whole number: said, and no environment is used until one is typed.
    digitar(j, "edtCustoPF", "10,00");
    campo<QComboBox>(j, "cbxDias")->setCurrentText("20");
    j.Calcular();
    for (const char* codigo : {"1-2", "12,5%", "10,5"}) {
        SCOPED_TRACE(codigo);
        // A valid environment is loaded before each bad code, so the empty name and the code 0
        // below show that it was dropped. "10,5" is a readable number but still no code.
        escolherAmbiente(j);
        ASSERT_EQ(campo<QLabel>(j, "lblAmbiente")->text(), "Java");
        campo<QLineEdit>(j, "edtAmbiente")->setText(QString::fromUtf8(codigo));
        caixas_.textos.clear();
        j.AoSairAmbiente();
        EXPECT_EQ(caixas_.textos,
                  QStringList{QStringLiteral("O valor \"%1\" do campo \"Ambiente\" não é um número inteiro.").arg(codigo)});
        EXPECT_EQ(campo<QLabel>(j, "lblAmbiente")->text(), "");
        EXPECT_EQ(campo<QLineEdit>(j, "edtEsforco")->text(), "");
        EXPECT_EQ(j.EstimativaAtual().entrada.ambiente.codigo, 0);
        EXPECT_EQ(saida(j, "edtPrazoPrevisto"), "");
        Ativar(&j);
    }

    // N and C beyond the range of numbers: the output is named, no figure is shown.
    escolherAmbiente(j);
    // The effort of 2 raised to this exponent passes the range of a double, so the ideal schedule
    // is the output named in the message.
    GravarIni(uGlobal.ArquivoIni, "CurrentParameters", "C", "99999999999999");
    campo<QCheckBox>(j, "chkUtilizar")->setChecked(true);
    caixas_.textos.clear();
    j.Calcular();
    EXPECT_EQ(caixas_.textos, QStringList{MensagemForaDoAlcance.arg("Prazo Ideal (meses)")});
    // The window is searched for "inf" and "nan" as whole words, so a longer word containing those
    // letters does not count.
    for (QLineEdit* e : j.findChildren<QLineEdit*>())
        EXPECT_FALSE(e->text().contains(QRegularExpression("\\b(inf|nan)\\b", QRegularExpression::CaseInsensitiveOption)))
            << e->objectName().toStdString();
    // The saved value, the field and the check box are all put back, so that the part on warnings
    // below works with the calculated exponent.
    GravarIni(uGlobal.ArquivoIni, "CurrentParameters", "C", "0,2803");
    campo<QLineEdit>(j, "edtC")->setText("0,2803");
    campo<QCheckBox>(j, "chkUtilizar")->setChecked(false);
    Ativar(&j);

    // A scale factor typed far outside its table is used, with a warning beside the figures.
    QLabel* avisos = campo<QLabel>(j, "lblAvisos");
    // isHidden() tells whether the label itself was hidden and does not depend on which page is in
    // front.
    EXPECT_TRUE(avisos->isHidden());
    j.Fator("PREC")->setCurrentText("0,50");
    caixas_.textos.clear();
    j.Calcular();
    EXPECT_TRUE(caixas_.textos.isEmpty()) << caixas_.textos.join('|').toStdString();
    EXPECT_FALSE(avisos->isHidden());
    EXPECT_EQ(avisos->text(), "PREC 0,50 está muito fora da tabela (0,00 a 0,05).");
    // The schedule does not move, because PREC enters the exponents and the rate rule takes the
    // effort from the hours per point alone.
    EXPECT_EQ(saida(j, "edtPrazoPrevisto"), "2,0000");
    j.Fator("PREC")->setCurrentText("0,03");
    j.Calcular();
    EXPECT_TRUE(avisos->isHidden());
}

TEST_F(JanelaCusto, AlocarComQuantidadeIlegivelDiz)
{
    montar();
    TfCustoProjetoDEstimar j(ContextoProjetoAtual());
    Ativar(&j);
    escolherAmbiente(j);
    // The first two cases have a bad quantity and the third a bad resource code. "1e3" would read
    // as 1000 in a cost field, but here a whole number in plain digits is required.
    for (const auto& [recurso, quantidade, mensagem] :
         {std::tuple{"1", "2,5", "O valor \"2,5\" do campo \"Quantidade de Recursos\" não é um número inteiro."},
          std::tuple{"1", "1e3", "O valor \"1e3\" do campo \"Quantidade de Recursos\" não é um número inteiro."},
          std::tuple{"1-", "2", "O valor \"1-\" do campo \"Código do Recurso\" não é um número inteiro."}}) {
        SCOPED_TRACE(quantidade);
        campo<QLineEdit>(j, "edtRecurso")->setText(QString::fromUtf8(recurso));
        campo<QLineEdit>(j, "edtQuantidade")->setText(QString::fromUtf8(quantidade));
        caixas_.textos.clear();
        clicar(j, "btnAlocar");
        EXPECT_EQ(caixas_.textos, QStringList{QString::fromUtf8(mensagem)});
        // The team is read from the database and not from the grid, so this proves that nothing
        // was stored.
        EXPECT_EQ(LerEquipeProjeto(dm(), "APP", "D1").size(), 0);
        EXPECT_EQ(campo<QLineEdit>(j, "edtQuantidade")->text(), QString::fromUtf8(quantidade)) << "the text stays";
        Ativar(&j);
    }
}

// A phase range that cannot be read, typed or saved in the settings file, is refused and nothing is rewritten.
TEST_F(JanelaCusto, FaixaDeFasesIlegivelNaoApropria)
{
    montar();
    GarantirFasesPadrao(dm());
    GarantirFasesProjeto(dm(), "APP", "D1");
    // The rows are counted again at each call, so the same helper serves before and after the
    // appropriation.
    const auto itens = [this]() {
        QString n;
        dm().ConsultarValor("SELECT COUNT(*) FROM CUSTO WHERE CO_PROJETO = 'D1'", n);
        return n.toInt();
    };
    for (const char* faixa : {"350,,50", "1e309", "a:b"}) {
        SCOPED_TRACE(faixa);
        // Each range is saved before a new window is built, and the window shows the text
        // unchanged so that the user can see what is being refused.
        GravarIni(uGlobal.ArquivoIni, "Preferences", "FasesDeAte", faixa);
        TfCustoProjetoDEstimar j(ContextoProjetoAtual());
        Ativar(&j);
        EXPECT_EQ(campo<QLineEdit>(j, "edtFases")->text(), faixa);
        campo<QCheckBox>(j, "chkCustoPF")->setChecked(true);
        digitar(j, "edtCustoPF", "50,00");
        j.Calcular();
        caixas_.textos.clear();
        j.ApropriarCustos();
        EXPECT_EQ(caixas_.textos, QStringList{MensagemFaixaFasesInvalida.arg(faixa)});
        EXPECT_EQ(itens(), 0);
        // The same window works once a readable range is typed. The phases 1 to 6 give one row
        // each, hence the count of 6.
        digitar(j, "edtFases", "1:6");
        caixas_.textos.clear();
        j.ApropriarCustos();
        EXPECT_EQ(caixas_.textos, QStringList{"Operação concluída!"});
        EXPECT_EQ(itens(), 6);
        // The rows are removed so that the next range starts from zero and its refusal can be
        // checked again.
        dm().ExecutarComando("DELETE FROM CUSTO");
    }
}

TEST_F(JanelaCusto, DiasDigitadosForaDaListaRecalculamAoSair)
{
    montar();
    AlocarRecurso(dm(), "APP", "D1", 1, 1);
    TfCustoProjetoDEstimar j(ContextoProjetoAtual());
    Ativar(&j);
    escolherAmbiente(j);
    ASSERT_EQ(saida(j, "edtPrazoPrevisto"), "2,0000"); // PM = 16 × 20 / (20 × 8)
    QComboBox* dias = campo<QComboBox>(j, "cbxDias");
    // PM = 16 × 20 / (D × 8) for one person: the schedule shows the days typed, as the report does.
    const std::pair<const char*, const char*> casos[] = {{"25", "1,6000"}, {"7", "5,7143"}, {"19", "2,1053"}};
    for (const auto& [texto, prazo] : casos) {
        SCOPED_TRACE(texto);
        dias->setFocus();
        dias->lineEdit()->selectAll();
        QTest::keyClicks(dias->lineEdit(), QString::fromLatin1(texto));
        // Tab goes to whichever widget holds the focus, since a drop-down may pass it on to its
        // edit box. Leaving the field is what starts the calculation.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(saida(j, "edtPrazoPrevisto"), prazo);
        // The estimate handed to the report must carry the same days and schedule as the screen,
        // not those of the previous calculation.
        const Estimativa e = j.EstimativaAtual();
        EXPECT_EQ(e.entrada.diasMes, QString::fromLatin1(texto));
        EXPECT_EQ(e.resultado.prazoPrevisto.trimmed(), prazo);
    }
    caixas_.textos.clear();
    dias->setFocus();
    dias->lineEdit()->selectAll();
    QTest::keyClicks(dias->lineEdit(), "0");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(caixas_.textos.contains("A quantidade deve estar entre 1 e 30."));
    EXPECT_EQ(saida(j, "edtPrazoPrevisto"), "0,0000");
}

TEST_F(JanelaCusto, CadaCampoTemNomeAcessivel)
{
    montar();
    TfCustoProjetoDEstimar j(ContextoProjetoAtual());
    Ativar(&j);
    // The fields without a name are collected first, so one failure lists them together.
    QStringList sem;
    for (QWidget* w : j.findChildren<QWidget*>()) {
        if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w))
            continue;
        if (qobject_cast<QComboBox*>(w->parentWidget())) // a drop-down's own edit box is named through it
            continue;
        // A drop-down is announced by its value on this platform; the window gives it a name of its own.
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
        const QString nome = qobject_cast<QComboBox*>(w) ? w->accessibleName()
                                                         : (i ? i->text(QAccessible::Name) : QString());
        if (nome.trimmed().isEmpty())
            sem << w->objectName();
    }
    EXPECT_TRUE(sem.isEmpty()) << sem.join(' ').toStdString();
}

namespace {

// The rows of the comparison grid by item: the two values and whether the line is marked.
struct LinhaComparada {
    QString a, b;
    bool marcada = false;
};
// The item text in column 1 is the key. An item that is not in the grid reads as two empty values
// and unmarked.
QMap<QString, LinhaComparada> comparadas(QTableWidget* g)
{
    QMap<QString, LinhaComparada> m;
    for (int i = 0; i < g->rowCount(); ++i)
        m.insert(g->item(i, 1)->text(),
                 {g->item(i, 2)->text(), g->item(i, 3)->text(),
                  g->item(i, PaginaEstimativasGravadas::ColunaMarca)->text() == PaginaEstimativasGravadas::Marca});
    return m;
}

// Reads the first value of a query as text, which is why the counts are compared with "0" and "1"
// in quotes.
QString lido(TfdmApf& dm, const QString& sql)
{
    QString v;
    dm.ConsultarValor(sql, v);
    return v;
}

// Rows are added through the selection model, so a second row joins the first and does not replace
// it. Clearing first keeps rows from an earlier step out of the comparison.
void selecionar(QTableWidget* g, std::initializer_list<int> linhas)
{
    g->clearSelection();
    for (int l : linhas)
        g->selectionModel()->select(g->model()->index(l, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

} // namespace

// "Gravar Estimativa" keeps the estimate on screen with its title and person; the page lists the saved ones newest
// first, sets two of them (or one and the estimate on screen) side by side with the differences marked, and
// previews a saved one exactly as it was saved after the environment and the team changed.
TEST_F(JanelaCusto, GravarCompararEVisualizarEstimativas)
{
    montar();
    // The preview near the end needs the report templates, so the folder is set before the window
    // opens.
    uGlobal.PastaRelatorios = QStringLiteral(MEDIRIX_MODELOS);
    AlocarRecurso(dm(), uGlobal.AplicacaoAtual, "D1", 1, 2);
    AlocarRecurso(dm(), uGlobal.AplicacaoAtual, "D1", 2, 3);
    TfCustoProjetoDEstimar j(ContextoProjetoAtual());
    Ativar(&j);
    escolherAmbiente(j);
    PaginaEstimativasGravadas* pagina = j.Gravadas();
    ASSERT_NE(pagina, nullptr);
    EXPECT_EQ(campo<QTabWidget>(j, "pgcCusto")->tabText(3), QStringLiteral("Estimativas Gravadas"));
    EXPECT_EQ(pagina->Tabela()->rowCount(), 0);

    caixas_.textos.clear();
    clicar(j, "btnGravarEstimativa");
    // A missing title stops the saving before anything is inserted, which the count in the
    // database confirms.
    EXPECT_EQ(caixas_.textos, QStringList{MensagemSemTitulo});
    EXPECT_EQ(lido(dm(), "SELECT COUNT(*) FROM ESTIMATIVA"), "0");

    // Typed and confirmed with Enter, as a user does.
    caixas_.textos.clear();
    // The Return sent by digitar() saves the estimate, so no button is pressed here.
    digitar(j, "edtTituloEstimativa", "Vinte dias");
    ASSERT_EQ(caixas_.textos.size(), 1);
    EXPECT_TRUE(caixas_.textos.at(0).startsWith("Estimativa gravada: Nº 1 - Vinte dias (")) << caixas_.textos.at(0).toStdString();
    EXPECT_EQ(pagina->CampoTitulo()->text(), "") << "the title is not offered again";
    EXPECT_EQ(lido(dm(), "SELECT NO_USUARIO FROM ESTIMATIVA"), NomeUsuarioSistema()) << "security off: the login";
    EXPECT_EQ(lido(dm(), "SELECT NO_COMPUTADOR FROM ESTIMATIVA"), NomeComputador());

    // A second estimate, calculated with 21 days; the menu entry saves it too.
    campo<QComboBox>(j, "cbxDias")->setCurrentText("21");
    pagina->CampoTitulo()->setText("Vinte e um dias");
    // The test does not ask for a calculation after changing the days. The row saved must still
    // agree with the cost on screen.
    j.findChild<QAction*>("mnuGravarEstimativa")->trigger();
    ASSERT_EQ(pagina->Tabela()->rowCount(), 2);
    EXPECT_EQ(pagina->Tabela()->item(0, 1)->text(), "Vinte e um dias");
    EXPECT_EQ(pagina->Tabela()->item(0, 8)->text(), saida(j, "edtCustoPrazo")) << "saved as calculated on screen";

    // Both selected: the older on the left; only what the days change is marked.
    selecionar(pagina->Tabela(), {0, 1});
    clicar(j, "btnCompararEstimativas");
    QMap<QString, LinhaComparada> m = comparadas(pagina->Comparacao());
    EXPECT_EQ(m.value("Dias no mês").a, "20");
    EXPECT_EQ(m.value("Dias no mês").b, "21");
    EXPECT_TRUE(m.value("Dias no mês").marcada);
    // The effort drops from 320 / 160 to 320 / 168 person-months and the schedule with it. The
    // hours stay at 16 × 20 = 320 whatever the days, so they must not be marked.
    EXPECT_TRUE(m.value("Prazo Previsto (meses)").marcada);
    EXPECT_FALSE(m.value("Horas Previstas").marcada);
    EXPECT_FALSE(m.value("Equipe").marcada);
    EXPECT_TRUE(pagina->Comparacao()->horizontalHeaderItem(2)->text().startsWith("Nº 1 - Vinte dias"));
    int marcadas = 0;
    // Each mark adds one, and the sum has to agree with the number announced in the label.
    for (const LinhaComparada& l : m)
        marcadas += l.marcada;
    EXPECT_EQ(j.findChild<QLabel*>("lblComparacao")->text(), QStringLiteral("%1 itens diferem (marcados com ≠).").arg(marcadas));

    // One selected beside the estimate on screen, after the team changed: the team and its figures are marked.
    AlocarRecurso(dm(), uGlobal.AplicacaoAtual, "D1", 2, 1);
    j.CalcularCusto();
    selecionar(pagina->Tabela(), {0});
    clicar(j, "btnCompararEstimativas");
    m = comparadas(pagina->Comparacao());
    EXPECT_EQ(pagina->Comparacao()->horizontalHeaderItem(3)->text(), "Estimativa atual");
    EXPECT_FALSE(m.value("Dias no mês").marcada);
    EXPECT_TRUE(m.value("Equipe").marcada);
    EXPECT_TRUE(m.value("Equipe Prevista (pessoas)").marcada);
    EXPECT_EQ(m.value("Equipe Prevista (pessoas)").a, "5,0000");
    EXPECT_EQ(m.value("Equipe Prevista (pessoas)").b, "3,0000");

    // The saved estimate previewed after the environment changed name and rate: the saved figures.
    dm().ExecutarComando("UPDATE AMBIENTE SET DESCRICAO = 'Cobol', ESFORCO = 40");
    // The list is newest first, so position 1 is the estimate of twenty days, the same one that
    // row 1 selects.
    const QString custoGravado = pagina->Lista().at(1).estimativa.resultado.custoPrazo.trimmed();
    selecionar(pagina->Tabela(), {1});
    clicar(j, "btnVisualizarEstimativa");
    TfVisualizarRelatorio* previa = nullptr;
    // The preview is a window of its own and not a child of this one, so it is looked for among
    // the visible top-level windows.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TfVisualizarRelatorio*>(w); p && p->isVisible())
            previa = p;
    ASSERT_NE(previa, nullptr);
    EXPECT_TRUE(previa->Localizar("Vinte dias"));
    EXPECT_TRUE(previa->Localizar(custoGravado)) << custoGravado.toStdString();
    EXPECT_TRUE(previa->Localizar("Java"));
    // Finding the old name and not the new one shows that the report was built from the saved
    // texts and not from the environment table.
    EXPECT_FALSE(previa->Localizar("Cobol"));
    previa->close();
    // Deletions put off until later run from an event loop, and the test has none running here.
    // They are carried out by hand so that the preview is gone before the next step.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Deleting asks first.
    caixas_.proximas({QMessageBox::Yes});
    selecionar(pagina->Tabela(), {0});
    clicar(j, "btnExcluirEstimativa");
    EXPECT_EQ(pagina->Tabela()->rowCount(), 1);
    EXPECT_EQ(lido(dm(), "SELECT COUNT(*) FROM ESTIMATIVA"), "1");
}

// The team that compresses the schedule below 75 % of the ideal one draws a warning beside the figures, which are
// still shown; one person over the whole effort draws none.
TEST_F(JanelaCusto, AvisoDeCompressaoDoPrazo)
{
    montar();
    // 20 points at 64 h/pf over 20 days: PM 8, ideal schedule 3,67 × 8^0,2803 = 6,57 months.
    dm().ExecutarComando("UPDATE AMBIENTE SET ESFORCO = 64, PRODUTIVIDADE = 0.015625");
    AlocarRecurso(dm(), uGlobal.AplicacaoAtual, "D1", 1, 1);
    TfCustoProjetoDEstimar j(ContextoProjetoAtual());
    Ativar(&j);
    caixas_.textos.clear();
    escolherAmbiente(j);
    QLabel* aviso = campo<QLabel>(j, "lblCompressao");
    EXPECT_EQ(saida(j, "edtPrazoPrevisto"), "8,0000");
    // One person needs 8 months, more than the ideal 6,57, so nothing is compressed. isVisibleTo()
    // asks whether the label would show with its window and does not need the window to be on
    // screen.
    EXPECT_FALSE(aviso->isVisibleTo(&j)) << aviso->text().toStdString();
    // Two people: 4 months, 61 % of the ideal schedule.
    AlocarRecurso(dm(), uGlobal.AplicacaoAtual, "D1", 1, 2);
    j.CalcularCusto();
    EXPECT_EQ(saida(j, "edtPrazoPrevisto"), "4,0000");
    EXPECT_TRUE(aviso->isVisibleTo(&j));
    // The share is 4 / 6,57, shown with one decimal as 60,8 and below the limit of 75 %.
    EXPECT_TRUE(aviso->text().contains("comprime o prazo para 60,8 % do prazo ideal")) << aviso->text().toStdString();
    EXPECT_TRUE(caixas_.textos.isEmpty()) << "a warning, never a message box that stops the work";
    // A calculation that cannot run leaves no warning behind.
    campo<QComboBox>(j, "cbxDias")->setCurrentText("31");
    caixas_.proximas({QMessageBox::Ok});
    j.CalcularCusto();
    EXPECT_FALSE(aviso->isVisibleTo(&j));
}

