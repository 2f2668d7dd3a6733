// Drives the count windows and the export window over a throw-away SQLite base: the detailed count of both
// categories, the indicative and estimated counts, the refusal to print a project without size, and the export
// file with its confirmation.

#include "ApoioJanelas.h"
#include "AvisoFuncoes.h"
#include "ProjetoDeTeste.h"
#include "CicloVida.h"
#include "ExportacaoProjeto.h"
#include "Global.h"
#include "Historico.h"
#include "ItensInfluencia.h"
#include "ModuloDados.h"
#include "QuadroGrafico.h"
#include "Utilitarios.h"
#include "Projetos.h"
#include "RegrasContagem.h"
#include "ServicoFuncoes.h"
#include "TfContagemDetalhada.h"
#include "TfContagemPrevia.h"
#include "TfExportarProjeto.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QTabWidget>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The refusal shown when a count window is asked to print or preview while its total is still
// zero.
const QString SemTamanho = QStringLiteral("Projeto sem tamanho definido!");

class JanelasContagem : public ProjetoDeTeste {
protected:
    // Stores the levels of the general characteristics for one project. The adjustment factor
    // follows from their sum as 0,65 + sum / 100, so fourteen levels of 3 give 42 and a factor of
    // 1,07.
    void caracteristicas(const char* projeto, const QString& categoria, std::array<int, NumeroCaracteristicas> niveis)
    {
        ItensInfluencia itens;
        itens.niveis = niveis;
        GravarItensInfluencia(dm(), QStringLiteral("APP"), QString::fromLatin1(projeto), itens, categoria);
    }
    static std::array<int, NumeroCaracteristicas> todos(int nivel)
    {
        std::array<int, NumeroCaracteristicas> n;
        n.fill(nivel);
        return n;
    }
    // The shown figure, without the alignment blanks of its format.
    static QString mostrado(const TfJanelaContagem& j, const char* nome)
    {
        // A label that does not exist yields a text naming it, so the comparison fails with the
        // missing name instead of dereferencing null.
        QLabel* l = j.Valor(QLatin1String(nome));
        return l ? l->text().trimmed() : QStringLiteral("<sem %1>").arg(QLatin1String(nome));
    }
    // Triggers an action by its object name, as its menu entry or button would, then runs the
    // pending events so their effects are visible to the next line. The ASSERT leaves only this
    // helper: the calling test goes on after a missing action.
    static void acionar(QWidget& j, const char* acao)
    {
        auto* a = j.findChild<QAction*>(QLatin1String(acao));
        ASSERT_NE(a, nullptr) << acao;
        a->trigger();
        QApplication::processEvents();
    }

};

// One expected label: its object name and its text in UTF-8, written without the alignment blanks.
struct Figura {
    const char* nome;
    const char* texto;
};

// Checks a whole set of labels and reports each mismatch without stopping at the first. A missing
// label counts as empty text, so it fails against the non-empty figures used here. The case name
// tells apart several checks within one test.
void conferir(const TfJanelaContagem& j, const std::vector<Figura>& figuras, const char* caso)
{
    for (const Figura& f : figuras)
        EXPECT_EQ(j.Valor(QLatin1String(f.nome)) ? j.Valor(QLatin1String(f.nome))->text().trimmed() : QString(),
                  QString::fromUtf8(f.texto))
            << caso << ": " << f.nome;
}

// The detailed count's chart, on a page of its own, shows the figures of the count: raw and adjusted points per
// type, the bars drawn in proportion.
TEST_F(JanelasContagem, GraficoDaContagemNumaPaginaPropria)
{
    projeto("D1", Codigos::Desenvolvimento);
    funcao(Codigos::Desenvolvimento, "D1", Codigos::ALI, "Clientes");      // 7 points
    funcao(Codigos::Desenvolvimento, "D1", Codigos::AIE, "Bancos");        // 5 points
    caracteristicas("D1", Codigos::Desenvolvimento, todos(3));             // factor 1,07
    TfContagemDetalhada j(Codigos::Desenvolvimento);
    Ativar(&j);
    auto* paginas = j.findChild<QTabWidget*>(QStringLiteral("pgcContagem"));
    ASSERT_NE(paginas, nullptr);
    EXPECT_EQ(paginas->tabText(0), QStringLiteral("Contagem"));
    EXPECT_EQ(paginas->tabText(1), QStringLiteral("Gráfico"));
    ASSERT_NE(j.QuadroDoGrafico(), nullptr);
    const Grafico& g = j.QuadroDoGrafico()->grafico();
    ASSERT_EQ(g.paineis.size(), 1);
    const PainelGrafico& p = g.paineis.first();
    // The position of a type is looked up by its code, so the test does not depend on the order in
    // which the chart lists the types.
    const int ali = int(p.categorias.indexOf(Codigos::ALI)), aie = int(p.categorias.indexOf(Codigos::AIE));
    ASSERT_GE(ali, 0);
    // Series 0 holds the raw points and is compared with the numbers parsed back from the labels,
    // so chart and page cannot drift apart.
    EXPECT_EQ(p.series.at(0).valores.at(ali), LerNumero(j.Valor("lblALI")->text()));
    EXPECT_EQ(p.series.at(0).valores.at(aie), LerNumero(j.Valor("lblAIE")->text()));
    // Series 1 holds the adjusted points: 7 × 1,07 = 7,49 and 5 × 1,07 = 5,35.
    EXPECT_DOUBLE_EQ(p.series.at(1).valores.at(ali), 7.49);
    EXPECT_DOUBLE_EQ(p.series.at(1).valores.at(aie), 5.35);
    // A screen reader hears each figure with its caption.
    for (const char* nome : {"lblALI", "lblAIE", "lblTotalPontos", "lblTamanho"}) {
        QLabel* valor = j.findChild<QLabel*>(QLatin1String(nome));
        ASSERT_NE(valor, nullptr) << nome;
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(valor);
        ASSERT_NE(i, nullptr);
        // Name and description are joined because the figure may be announced by either of them.
        const QString dito = i->text(QAccessible::Name) + QLatin1Char(' ') + i->text(QAccessible::Description);
        EXPECT_TRUE(dito.contains(valor->text().trimmed())) << nome << ": " << dito.toStdString();
        EXPECT_FALSE(valor->text().trimmed().isEmpty());
    }
    EXPECT_EQ(j.Valor("lblALI")->accessibleName(), "Arquivos Lógicos Internos: " + j.Valor("lblALI")->text().trimmed());

    // The page as drawn: the raw bars of ALI and AIE stand 7 to 5.
    paginas->setCurrentIndex(1);
    // A fixed size makes the pixel heights below independent of the layout the window happened to
    // get.
    j.QuadroDoGrafico()->resize(800, 400);
    const QImage imagem = j.QuadroDoGrafico()->grab().toImage();
    QList<int> alturas;
    int atual = 0;
    // Sweeps the image column by column and counts the pixels in the colour of the first series.
    // Neighbouring columns with that colour form one bar, and atual keeps the height of its
    // tallest column.
    for (int x = 0; x < imagem.width(); ++x) {
        int n = 0;
        for (int y = 0; y < imagem.height(); ++y)
            n += imagem.pixelColor(x, y) == CoresSeries().at(0);
        // A column without the colour ends the bar: its height is stored and atual returns to 0
        // for the next one. A bar is therefore recorded only when such a gap follows it.
        if (n == 0 && atual > 0)
            alturas << std::exchange(atual, 0);
        atual = std::max(atual, n);
    }
    ASSERT_EQ(alturas.size(), 2) << "ALI and AIE; the other types are 0";
    // Bars are found from left to right, ALI first, so the quotient is 5 / 7, about 0,714. The
    // tolerance absorbs the rounding of heights to whole pixels.
    EXPECT_NEAR(double(alturas.at(1)) / alturas.at(0), 5.0 / 7, 0.02);
}

TEST_F(JanelasContagem, DetalhadaDesenvolvimentoDoVazioAoAli)
{
    projeto("D1", Codigos::Desenvolvimento);
    TfContagemDetalhada j(Codigos::Desenvolvimento);
    EXPECT_EQ(j.objectName(), QStringLiteral("fContagemDetalhadaD"));
    EXPECT_EQ(j.windowTitle(), QStringLiteral("Contagem Detalhada"));
    EXPECT_EQ(j.TopicoAjuda(), 180);
    Ativar(&j); // computed when shown
    // With no characteristics saved their sum is 0, which leaves the factor at its base of 0,65
    // rather than at 0.
    conferir(j, {{"lblALI", "0"}, {"lblAEC", "0"}, {"lblTotalItens", "0"}, {"lblNaoAjustados", "0,00"},
                 {"lblFatorAjuste", "0,65"}, {"lblTotalPontos", "0,00"}},
             "sem funções");
    EXPECT_EQ(j.Tamanho()->text(), QStringLiteral("Sem definição"));
    acionar(j, "acImprimir");
    acionar(j, "mnuVisualizar");
    // One refusal for each of the two actions, print and preview, so neither gets past the check
    // of the size.
    EXPECT_EQ(caixas_.textos, (QStringList{SemTamanho, SemTamanho}));

    funcao(Codigos::Desenvolvimento, "D1", Codigos::ALI, "Clientes"); // 1 record type, 10 items: 7 points
    caracteristicas("D1", Codigos::Desenvolvimento, todos(3));
    // The function and the levels were saved straight to the base, so the open window is told to
    // compute again. The new total is 7 × 1,07 = 7,49.
    acionar(j, "mnuCalcular");
    conferir(j, {{"lblALI", "7"}, {"lblAIE", "0"}, {"lblEE", "0"}, {"lblSE", "0"}, {"lblCE", "0"}, {"lblEEC", "0"},
                 {"lblAEC", "0"}, {"lblItem1", "3"}, {"lblItem14", "3"}, {"lblTotalItens", "42"},
                 {"lblNaoAjustados", "7,00"}, {"lblFatorAjuste", "1,07"}, {"lblTotalPontos", "7,49"}},
             "um ALI");
    // Read without trimming, unlike in conferir: the number is padded on the left to eight
    // characters, here four blanks and "7,49".
    EXPECT_EQ(j.Valor(QStringLiteral("lblTotalPontos"))->text(), QStringLiteral("    7,49")) << "\"%8.2n\"";
    EXPECT_EQ(j.Tamanho()->text(), QStringLiteral("Muito Pequeno"));

    // With a size the report is asked for: here the Reports folder has no template.
    caixas_.textos.clear();
    QTemporaryDir semModelos;
    // An empty folder makes the report stop at its missing template. The message then differs from
    // the refusal above, which shows that the size check was passed without a report being
    // produced.
    uGlobal.PastaRelatorios = semModelos.path();
    acionar(j, "acImprimir");
    acionar(j, "acVisualizar");
    const QString semModelo = "Modelo de relatório não encontrado: " + semModelos.filePath("ContagemDetalhadaD.html");
    EXPECT_EQ(caixas_.textos, (QStringList{semModelo, semModelo}));
}

TEST_F(JanelasContagem, DetalhadaEmUmMomentoPassado)
{
    QDateTime agora(QDate(2026, 3, 2), QTime(9, 0, 0));
    // The clock reads agora by reference, so moving the variable forward moves the time stamped on
    // whatever is saved next.
    DefinirRelogioHistorico([&agora] { return agora; });
    projeto("D1", Codigos::Desenvolvimento);
    funcao(Codigos::Desenvolvimento, "D1", Codigos::ALI, "Clientes"); // 7 points
    // From here on everything is saved on 3 March: the second ALI and the characteristics. The
    // count as of 2 March must know neither.
    agora = agora.addDays(1);
    funcao(Codigos::Desenvolvimento, "D1", Codigos::ALI, "Pedidos");
    caracteristicas("D1", Codigos::Desenvolvimento, todos(3));
    TfContagemDetalhada j(Codigos::Desenvolvimento);
    Ativar(&j);
    conferir(j, {{"lblALI", "14"}, {"lblFatorAjuste", "1,07"}}, "agora");
    ASSERT_FALSE(j.Momento()->isEnabled());
    j.Momento()->setText("02/03/2026 12:00:00");
    // Setting the text by code does not emit editingFinished, which Qt sends when the user leaves
    // the field or presses Enter, so the test emits it.
    emit j.Momento()->editingFinished();
    conferir(j, {{"lblALI", "14"}}, "the moment counts only once ticked");
    // Ticking the box applies the moment already typed. At noon on 2 March only "Clientes" exists
    // and no level is saved: 7 × 0,65 = 4,55.
    j.MarcaMomento()->setChecked(true);
    EXPECT_TRUE(j.Momento()->isEnabled());
    conferir(j, {{"lblALI", "7"}, {"lblTotalItens", "0"}, {"lblFatorAjuste", "0,65"}, {"lblTotalPontos", "4,55"}},
             "no dia 2");
    // A day before the first save the count is empty, which is a valid result and not an error.
    j.Momento()->setText("01/03/2026 12:00:00");
    emit j.Momento()->editingFinished();
    conferir(j, {{"lblALI", "0"}, {"lblNaoAjustados", "0,00"}}, "antes de tudo");
    // Unticking brings back the present figures, although the field still holds the old moment.
    j.MarcaMomento()->setChecked(false);
    conferir(j, {{"lblALI", "14"}, {"lblTotalItens", "42"}}, "de novo agora");
    // The clock holds a reference to the local agora, so it is taken away before the variable goes
    // out of scope.
    DefinirRelogioHistorico({});
}

TEST_F(JanelasContagem, DetalhadaMostraOQueOsDadosDaoAoVoltarEAposCadaGravacao)
{
    projeto("D1", Codigos::Desenvolvimento);
    funcao(Codigos::Desenvolvimento, "D1", Codigos::ALI, "Clientes");
    QMdiArea area;
    auto* j = new TfContagemDetalhada(Codigos::Desenvolvimento);
    // The two frames returned are the count's own and that of another window; switching between
    // them takes the count out of the foreground and back.
    const auto [moldura, outra] = AtivarComOutra(area, j);
    EXPECT_EQ(mostrado(*j, "lblALI"), "7");

    // Functions saved behind the window's back: shown when the window is brought forward again.
    area.setActiveSubWindow(outra);
    funcao(Codigos::Desenvolvimento, "D1", Codigos::ALI, "Pedidos");
    // Still the old figure: saving through the service alone notifies no window.
    EXPECT_EQ(mostrado(*j, "lblALI"), "7");
    area.setActiveSubWindow(moldura);
    EXPECT_EQ(mostrado(*j, "lblALI"), "14");
    EXPECT_EQ(mostrado(*j, "lblNaoAjustados"), "14,00");

    // A function window's save tells every count of the project on screen, active or not.
    area.setActiveSubWindow(outra);
    funcao(Codigos::Desenvolvimento, "D1", Codigos::AIE, "Bancos");
    // The notice names application and project. The other window stays active here, so the new
    // figures, 14 + 5 = 19, can only come from the notice and not from activation.
    AvisoFuncoes::Avisar(QStringLiteral("APP"), QStringLiteral("D1"));
    EXPECT_EQ(mostrado(*j, "lblAIE"), "5");
    EXPECT_EQ(mostrado(*j, "lblNaoAjustados"), "19,00");
}

TEST_F(JanelasContagem, DetalhadaMelhoriaMostraOsGruposDaMelhoria)
{
    projeto("D1", Codigos::Desenvolvimento);
    const Funcao cliente = funcao(Codigos::Desenvolvimento, "D1", Codigos::ALI, "Cliente");
    const Funcao banco = funcao(Codigos::Desenvolvimento, "D1", Codigos::AIE, "Banco");
    // Finalizing D1 makes its functions available to the enhancement: the reads below find them by
    // their D1 identifiers while asking for project M1.
    ExecutarOperacaoCiclo(dm(), OperacaoCiclo::Finalizar, QStringLiteral("APP"), QStringLiteral("D1"),
                          Codigos::Desenvolvimento);
    projeto("M1", Codigos::Melhoria);
    funcao(Codigos::Melhoria, "M1", Codigos::ALI, "Pedido"); // inclusion, 7 points
    Funcao f;
    ASSERT_TRUE(LerFuncao(dm(), NaturezaFuncao::Dados, Codigos::Melhoria, QStringLiteral("APP"), QStringLiteral("M1"),
                          cliente.id, f));
    PrepararAlteracao(f, Codigos::Melhoria);
    // With a single record type, 60 items lift the ALI from 7 to 10 points. The changed function
    // counts with its whole new size, not with the difference of 3.
    f.itensDados = 60; // change, now 10 points
    SalvarFuncao(dm(), Codigos::Melhoria, f, false);
    // The same variable is filled again, now with "Banco"; the change to "Cliente" has already
    // been saved.
    ASSERT_TRUE(LerFuncao(dm(), NaturezaFuncao::Dados, Codigos::Melhoria, QStringLiteral("APP"), QStringLiteral("M1"),
                          banco.id, f));
    // In an enhancement a removed function does not vanish from the count: its 5 points appear
    // under the excluded ones.
    ExcluirFuncao(dm(), Codigos::Melhoria, f); // exclusion of 5 points
    // D1 was finalized without characteristics, so the previous factor is 0,65, and it weighs the
    // excluded points alone. Included and changed points take the new factor 1,07. The unadjusted
    // total is the plain sum 7 + 10 + 5 = 22.
    caracteristicas("M1", Codigos::Melhoria, todos(3));

    TfContagemDetalhada j(Codigos::Melhoria);
    EXPECT_EQ(j.objectName(), QStringLiteral("fContagemDetalhadaM"));
    EXPECT_EQ(j.windowTitle(), QStringLiteral("Contagem Detalhada"));
    EXPECT_EQ(j.Valor(QStringLiteral("lblALI")), nullptr) << "no development figures";
    Ativar(&j);
    // (7 + 10 + 0) × 1,07 + 5 × 0,65 = 21,44
    conferir(j, {{"lblIncluidos", "7"}, {"lblAlterados", "10"}, {"lblConvertidos", "0"}, {"lblExcluidos", "5"},
                 {"lblNaoAjustados", "22,00"}, {"lblFatorAnterior", "0,65"}, {"lblFatorAjuste", "1,07"},
                 {"lblTotalPontos", "21,44"}, {"lblItem7", "3"}, {"lblTotalItens", "42"}},
             "melhoria");
    EXPECT_EQ(j.Tamanho()->text(), QStringLiteral("Muito Pequeno"));
}

TEST_F(JanelasContagem, PreviasCalculamOsCasosFeitosAMao)
{
    // Each case carries the window's identity and the figures expected from the same set of
    // functions. Rows of dots stand where the indicative count has no figure to give, which is not
    // the same as a count of 0.
    const struct {
        TipoContagemPrevia tipo;
        const char* nome;
        const char* titulo;
        int topico;
        std::vector<Figura> figuras;
        const char* tamanho;
    } casos[] = {
        // 3 × 35 + 2 × 15; transactional functions do not count.
        {TipoContagemPrevia::Indicativa, "fContagemIndicativa", "Contagem Indicativa", 160,
         {{"lblALI", "105"}, {"lblAIE", "30"}, {"lblEE", ".........."}, {"lblSE", ".........."},
          {"lblCE", ".........."}, {"lblConversao", ".........."}, {"lblNaoAjustados", "135,00"},
          {"lblFatorAjuste", "1,00"}, {"lblTotalPontos", "135,00"}, {"lblTotalItens", "35"}},
         "Pequeno"},
        // 3 × 7 + 2 × 5 + 4 × 4 + 2 × 5 + 1 × 4
        {TipoContagemPrevia::Estimada, "fContagemEstimada", "Contagem Estimada", 170,
         {{"lblALI", "21"}, {"lblAIE", "10"}, {"lblEE", "16"}, {"lblSE", "10"}, {"lblCE", "4"}, {"lblEEC", "0"},
          {"lblAEC", "0"}, {"lblNaoAjustados", "61,00"}, {"lblFatorAjuste", "1,00"}, {"lblTotalPontos", "61,00"}},
         "Muito Pequeno"},
    };
    projeto("D1", Codigos::Desenvolvimento);
    for (const auto& c : casos) {
        // Both cases share project D1, so the functions of the previous one are deleted and its
        // levels set back to 0. Without this the second window would not start empty.
        dm().ExecutarComando(QStringLiteral("DELETE FROM FUN_TD_D"));
        dm().ExecutarComando(QStringLiteral("DELETE FROM FUN_TT_D"));
        caracteristicas("D1", Codigos::Desenvolvimento, todos(0));
        TfContagemPrevia j(c.tipo);
        EXPECT_EQ(j.objectName(), QLatin1String(c.nome));
        EXPECT_EQ(j.windowTitle(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(j.TopicoAjuda(), c.topico);
        Ativar(&j);
        EXPECT_EQ(mostrado(j, "lblALI"), QStringLiteral("0")) << c.nome;
        EXPECT_EQ(j.Tamanho()->text(), QStringLiteral("Sem definição")) << c.nome;
        // Drops the messages of the previous case, so exactly one refusal is expected from this
        // window.
        caixas_.textos.clear();
        acionar(j, "mnuImprimir");
        EXPECT_EQ(caixas_.textos, QStringList{SemTamanho}) << c.nome;

        // Three ALI, two AIE, four EE, two SE and one CE; each letter is only a description that
        // keeps the functions apart.
        for (const char* d : {"A", "B", "C"})
            funcao(Codigos::Desenvolvimento, "D1", Codigos::ALI, d);
        for (const char* d : {"D", "E"})
            funcao(Codigos::Desenvolvimento, "D1", Codigos::AIE, d);
        for (const char* d : {"F", "G", "H", "I"})
            funcao(Codigos::Desenvolvimento, "D1", Codigos::EE, d);
        for (const char* d : {"J", "K"})
            funcao(Codigos::Desenvolvimento, "D1", Codigos::SE, d);
        funcao(Codigos::Desenvolvimento, "D1", Codigos::CE, "L");
        // Seven levels of 3 and seven of 2 add up to 35, and 0,65 + 0,35 = 1,00. Adjusted and
        // unadjusted points are then equal, so the totals can be checked by hand.
        caracteristicas("D1", Codigos::Desenvolvimento, {3, 3, 3, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2, 2}); // factor 1,00
        acionar(j, "acCalcular");
        conferir(j, c.figuras, c.nome);
        EXPECT_EQ(j.Tamanho()->text(), QString::fromUtf8(c.tamanho)) << c.nome;
    }
}

// Adds to the count fixture a folder of its own, removed with the test, and a fixed clock. The
// exported file carries date and time, so two exports can be compared byte for byte only when both
// use this clock.
class ExportarJanela : public JanelasContagem {
protected:
    static QDateTime relogio() { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); }
    // A file that cannot be opened gives a marker text instead of empty bytes, so a missing file
    // is not mistaken for an empty one.
    static QByteArray ler(const QString& caminho)
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
    }
    static void gravar(const QString& caminho, const QByteArray& conteudo)
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    QTemporaryDir pasta_;
};

TEST_F(ExportarJanela, GravaOArquivoDoEscritorEPerguntaAntesDeSubstituir)
{
    projeto("D1", Codigos::Desenvolvimento);
    funcao(Codigos::Desenvolvimento, "D1", Codigos::ALI, "Clientes ativos", 2, 20);
    funcao(Codigos::Desenvolvimento, "D1", Codigos::AIE, "Tabela de preços", 1, 0);
    funcao(Codigos::Desenvolvimento, "D1", Codigos::SE, "Relatório", 2, 7);
    const QString arquivo = pasta_.filePath(QStringLiteral("APP.txt"));
    const QString referencia = pasta_.filePath(QStringLiteral("referencia.txt"));
    // The reference is written by calling the export directly, with the same data and clock. The
    // window's file must equal it, which shows that the window adds and changes nothing.
    ExportarProjeto(dm(), QStringLiteral("APP"), QStringLiteral("D1"), referencia, {}, relogio);
    const QByteArray esperado = ler(referencia);
    ASSERT_EQ(esperado.count("\r\n"), 7); // records 0, 1, 2, two 3, one 4 and 9
    // The accented letters are single bytes, as in Latin-1: \xe7 and \xe3 in "Aplicação", \xcd in
    // "Ímpar". Written as UTF-8 they would take two bytes each and the comparison would fail.
    ASSERT_TRUE(esperado.startsWith("0;Medirix;05/03/2024;14:07:09\r\n1;APP;Aplica\xe7\xe3o \xcdmpar;Maria;"))
        << esperado.left(80).toStdString();

    TfExportarProjeto j(QStringLiteral("APP"), QStringLiteral("D1"), arquivo);
    // Has to be set before confirming; with the real time the first record would differ from the
    // reference.
    j.DefinirRelogio(relogio);
    EXPECT_EQ(j.objectName(), QStringLiteral("fExportarProjeto"));
    EXPECT_EQ(j.windowTitle(), QStringLiteral("Medirix"));
    EXPECT_EQ(j.TopicoAjuda(), 230);
    EXPECT_EQ(j.Arquivo()->text(), arquivo);
    Ativar(&j);

    caixas_.proximas({QMessageBox::No});
    j.Confirmar();
    EXPECT_EQ(caixas_.textos, QStringList{"Confirma a exportação?"});
    EXPECT_FALSE(QFile::exists(arquivo)) << "No writes nothing";

    caixas_.proximas({QMessageBox::Yes});
    j.Confirmar();
    EXPECT_EQ(ler(arquivo), esperado);
    // The whole log is compared, so it also shows that the attempt answered with No left no line
    // behind.
    EXPECT_EQ(j.Log()->toPlainText().split(QLatin1Char('\n')),
              (QStringList{"Recuperando dados da aplicação...", "Recuperando dados do projeto...",
                           "Recuperando funções dados...", "Recuperando funções transacionais...",
                           "Exportação concluída!"}));

    // An existing file: the question comes first, No keeps it and Yes replaces it.
    gravar(arquivo, "conteúdo antigo, bem mais longo que o arquivo novo? não: apenas diferente\r\n");
    // The old content is read back from disk and kept, to prove below that No leaves it byte for
    // byte as it was.
    const QByteArray antigo = ler(arquivo);
    caixas_.textos.clear();
    caixas_.proximas({QMessageBox::No});
    // This time through the button, while the calls above went straight to Confirmar: both ways
    // must ask first.
    j.BotaoConfirmar()->click();
    EXPECT_EQ(caixas_.textos, QStringList{"Confirma a exportação?"});
    EXPECT_EQ(ler(arquivo), antigo);
    caixas_.proximas({QMessageBox::Yes});
    j.BotaoConfirmar()->click();
    EXPECT_EQ(ler(arquivo), esperado);

    // A blank name is refused after the question, with the focus on the name.
    caixas_.textos.clear();
    // A name made only of blanks counts as no name, although the field is not empty.
    j.Arquivo()->setText(QStringLiteral("   "));
    caixas_.proximas({QMessageBox::Yes});
    j.Confirmar();
    EXPECT_EQ(caixas_.textos,
              (QStringList{"Confirma a exportação?", "O nome do arquivo de exportação deve ser indicado!"}));
    // Pending events are run first, so a focus change still in the queue is done. The window's own
    // focusWidget is asked, which holds even if the window is not the active one on the desktop.
    QApplication::processEvents();
    EXPECT_EQ(j.focusWidget(), j.Arquivo());
}

TEST_F(ExportarJanela, OLogRecomecaQuandoAJanelaVoltaASerAtiva)
{
    projeto("D1", Codigos::Desenvolvimento);
    QMdiArea area;
    auto* j = new TfExportarProjeto(QStringLiteral("APP"), QStringLiteral("D1"), pasta_.filePath(QStringLiteral("APP.txt")));
    const auto [moldura, outra] = AtivarComOutra(area, j);
    caixas_.proximas({QMessageBox::Yes});
    j->Confirmar();
    // Only the last line matters here: it proves that an export ran to its end and that there is a
    // log to be cleared.
    EXPECT_EQ(j->Log()->toPlainText().split(QLatin1Char('\n')).last(), QStringLiteral("Exportação concluída!"));
    area.setActiveSubWindow(outra);
    EXPECT_FALSE(j->Log()->toPlainText().isEmpty()) << "leaving the window keeps the log";
    // The log is emptied on the return to the window, not on leaving it, so the result stays
    // readable while another window is in front.
    area.setActiveSubWindow(moldura);
    EXPECT_TRUE(j->Log()->toPlainText().isEmpty());
}

} // namespace
