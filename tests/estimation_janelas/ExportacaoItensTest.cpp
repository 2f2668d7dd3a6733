// The spreadsheet export of the non-measurable items, read back from the workbook, and its remembered option.

#include "Global.h"
#include "DiaDaAcao.h"
#include "Ini.h"
#include "LeitorPlanilha.h"
#include "ModuloDados.h"
#include "PlanilhaItens.h"
#include "RegrasContagem.h"
#include "ProjetoDeTeste.h"
#include "TfItensNaoMensuraveisRegistrar.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>

namespace {

// Drives the export of a list window and checks the workbook it leaves on disk. The fixture swaps
// the file-name question and the file opener for recorders that accept at once, so no dialog
// blocks a run and both the proposed names and the opened files can be inspected. Each test seeds
// its rows, opens the window, triggers the export action and reads cells back from the file. Rows
// and uGlobal values are set before the window is activated, because its row count is checked
// right after that.
std::string s(const QString& t) { return t.toStdString(); }

class ExportacaoItens : public ProjetoDeTeste {
protected:
    void SetUp() override
    {
        ProjetoDeTeste::SetUp();
        // Returning true with nome untouched accepts the proposed path, so the workbook is written
        // where propostos says.
        TfPadraoLista::DefinirPerguntaArquivoPlanilha([this](QWidget*, QString& nome) {
            propostos << nome;
            return true;
        });
        TfPadraoLista::DefinirAbridorArquivo([this](const QString& arquivo) {
            abertos << arquivo;
            return true;
        });
    }
    void TearDown() override
    {
        // The hooks belong to the class, not to one window, and their lambdas hold this; emptying
        // them keeps them from outliving the fixture they point to.
        TfPadraoLista::DefinirPerguntaArquivoPlanilha({});
        TfPadraoLista::DefinirAbridorArquivo({});
        ProjetoDeTeste::TearDown();
    }
    void parametro(int id, const char* titulo, const char* base, double pontos)
    {
        dm().ExecutarComando("INSERT INTO PARMS_N (ID_PARAMETRO, TITULO, DESCRICAO, BASE_CALCULO, QT_PONTOS_FUNCAO) "
                             "VALUES (?, ?, ?, ?, ?)",
                             {id, QString::fromUtf8(titulo), QString::fromUtf8(titulo), QString::fromUtf8(base), pontos});
    }
    // pontos is stored as given, not worked out here: callers pass the quantity times the
    // parameter's points, as in 4 × 2.5 = 10.
    void item(int parametro, const char* projeto, int quantidade, double pontos)
    {
        dm().ExecutarComando("INSERT INTO ITENS_N (ID_PARAMETRO, CO_APLICATIVO, CO_PROJETO, QT_ITENS, PONTOS_FUNCAO) "
                             "VALUES (?, 'APP', ?, ?, ?)",
                             {parametro, QString::fromLatin1(projeto), quantidade, pontos});
    }
    static void exportar(TfPadraoLista& j)
    {
        auto* acao = j.findChild<QAction*>(QStringLiteral("acExcel"));
        ASSERT_NE(acao, nullptr);
        ASSERT_TRUE(acao->isVisible());
        acao->trigger();
    }

    QStringList propostos, abertos;
};

TEST_F(ExportacaoItens, ItensDoProjetoComSomaEOpcaoLembrada)
{
    const DiaDaAcao hoje; // before the action: a run across midnight passes
    projeto("D1", Codigos::Desenvolvimento);
    dm().InserirLinha(QStringLiteral("PROJETO"),
                      {"APP", "M9", "Outro", Codigos::Melhoria, QDate(2006, 1, 1), QVariant(), Codigos::Ativo});
    parametro(1, "Tela", "Tela", 2.5);
    parametro(2, "Migração", "Tabela", 1.25);
    item(1, "D1", 4, 10);
    item(2, "D1", 3, 3.75);
    item(1, "M9", 100, 250); // another project: not listed, not summed
    uGlobal.ProjetoAtual = QStringLiteral("D1");
    uGlobal.SituacaoAtual = Codigos::Ativo;

    const QString arquivo = QDir(uGlobal.PastaDocumentos).filePath(QStringLiteral("APP_D1_Itens_Nao_Mensuraveis.xlsx"));
    {
        // The block ends the first window's life before the settings file is read, so the second
        // window further down can start only from what was saved.
        TfItensNaoMensuraveisRegistrar j;
        Ativar(&j);
        ASSERT_EQ(j.Conjunto()->rowCount(), 2);
        EXPECT_FALSE(j.CaixaAbrirPlanilha()->isChecked());
        caixas_.textos.clear();
        exportar(j);
        EXPECT_EQ(propostos, QStringList{arquivo});
        EXPECT_EQ(caixas_.textos, QStringList{"Exportação concluída!"});
        // Ticked only after the first export, which therefore has to end with the message and not
        // by opening the file.
        j.CaixaAbrirPlanilha()->setChecked(true);
    }
    EXPECT_EQ(s(LerIni(uGlobal.ArquivoIni, "Preferences", "ExcelfItensNaoMensuraveisRegistrar")), "1");

    PlanilhaLida p;
    QString erro;
    ASSERT_TRUE(p.abrir(arquivo, erro)) << s(erro);
    EXPECT_EQ(s(p.texto("A1")), "Medirix - Análise de Pontos de Função");
    EXPECT_EQ(s(p.texto("A2")), "Itens não-mensuráveis");
    EXPECT_TRUE(hoje.contemTexto(p.texto("F2"))) << (p.texto("F2")).toStdString();
    EXPECT_FALSE(p.texto("F3").isEmpty());
    EXPECT_EQ(s(p.texto("A4")), "Projeto: D1");
    EXPECT_EQ(p.linha(6, QStringLiteral("F")), (QStringList{"Parâmetro", "Título", "Base de Cálculo", "Qt. Itens",
                                                            "Qt. Pontos Funcao", "Total Pontos de Função"}));
    // Sorted because the test does not fix the order of the two rows in the sheet.
    QStringList linhas{p.linha(7, QStringLiteral("F")).join('|'), p.linha(8, QStringLiteral("F")).join('|')};
    linhas.sort();
    EXPECT_EQ(linhas, (QStringList{"1|Tela|Tela|4|2.5|10", "2|Migração|Tabela|3|1.25|3.75"}));
    for (const char* c : {"E7", "F7", "E8", "F8"})
        EXPECT_EQ(s(p.estilo(QString::fromLatin1(c)).formato), "#,##0.00") << c;
    EXPECT_EQ(s(p.estilo(QStringLiteral("B7")).fonte), "Arial");
    EXPECT_EQ(s(p.estilo(QStringLiteral("A1")).fonte), "Times New Roman");
    // 10 + 3.75 = 13.75; had the item of M9 slipped in, its 250 would show here. The formula and
    // its stored value are checked separately.
    EXPECT_EQ(s(p.celula("F9").formula), "SUM(F7:F8)");
    EXPECT_DOUBLE_EQ(p.texto("F9").toDouble(), 13.75);
    EXPECT_TRUE(p.texto("E9").isEmpty()) << "only the points are summed";
    EXPECT_EQ(p.ultimaLinha(), 9);

    // Shown again, the window reads the option back: the export opens the file instead of the message.
    TfItensNaoMensuraveisRegistrar j;
    Ativar(&j);
    ASSERT_TRUE(j.CaixaAbrirPlanilha()->isChecked());
    caixas_.textos.clear();
    exportar(j);
    // abertos is not cleared between the exports, so a single entry also shows that the first one
    // opened nothing.
    EXPECT_EQ(abertos, QStringList{arquivo});
    EXPECT_TRUE(caixas_.textos.isEmpty()) << s(caixas_.textos.join('|'));
}

TEST_F(ExportacaoItens, ListaVaziaDaSomaZero)
{
    projeto("D1", Codigos::Desenvolvimento);
    uGlobal.SituacaoAtual = Codigos::Ativo;
    TfItensNaoMensuraveisRegistrar j;
    Ativar(&j);
    ASSERT_EQ(j.Conjunto()->rowCount(), 0);
    exportar(j);
    ASSERT_EQ(propostos.size(), 1);
    PlanilhaLida p;
    QString erro;
    ASSERT_TRUE(p.abrir(propostos.first(), erro)) << s(erro);
    EXPECT_EQ(s(p.texto("A6")), "Parâmetro");
    // With no items the total moves up to row 7, right under the headings, and must read as 0
    // instead of an empty cell.
    EXPECT_EQ(s(p.texto("F7")), "0");
    EXPECT_TRUE(p.texto("A7").isEmpty());
    EXPECT_EQ(p.ultimaLinha(), 7);
    EXPECT_EQ(PlanilhaItensNaoMensuraveis().colunas.size(), 6);
}

} // namespace
