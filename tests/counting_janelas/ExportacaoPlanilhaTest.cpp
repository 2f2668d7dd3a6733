// The spreadsheet exports of the function and process structure windows, read back from the workbooks.

#include "CicloVida.h"
#include "DiaDaAcao.h"
#include "EstruturaProcessos.h"
#include "ExportacaoPlanilha.h"
#include "Global.h"
#include "Ini.h"
#include "LeitorPlanilha.h"
#include "ModuloDados.h"
#include "ProjetoDeTeste.h"
#include "TfEstruturaProcessos.h"
#include "TfFuncaoRegistrar.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLocale>

namespace {

// Presses the spreadsheet button of the counting list windows and reads the written workbooks back
// cell by cell, so headings, rows, the sum formula, formats and widths are checked as they stand
// in the file. The fixture puts two lambdas in place of the file question and the file opener;
// they note what they are given in propostos and abertos and answer from resposta and cancelar. A
// window test creates a project with functions, activates a window, exports, and then compares the
// proposed path, the messages and the workbook. The last test checks the column definitions
// without a window.
std::string s(const QString& t) { return t.toStdString(); }

class ExportacaoPlanilha : public ProjetoDeTeste {
protected:
    // Both hooks are static settings of TfPadraoLista that capture this fixture, so they outlive
    // the test unless TearDown() takes them out again.
    void SetUp() override
    {
        ProjetoDeTeste::SetUp();
        // The question gets the proposed path in nome and may overwrite it; false stands for a
        // cancelled dialog. The proposal is noted before cancelar is looked at, so a cancelled
        // export leaves an entry too.
        TfPadraoLista::DefinirPerguntaArquivoPlanilha([this](QWidget*, QString& nome) {
            propostos << nome;
            if (cancelar)
                return false;
            if (!resposta.isEmpty())
                nome = resposta;
            return true;
        });
        // Only notes the path, so no external program starts during a test.
        TfPadraoLista::DefinirAbridorArquivo([this](const QString& arquivo) {
            abertos << arquivo;
            return true;
        });
    }
    void TearDown() override
    {
        // Empty functions replace the lambdas before the fixture goes; left in place they would
        // point to a destroyed object.
        TfPadraoLista::DefinirPerguntaArquivoPlanilha({});
        TfPadraoLista::DefinirAbridorArquivo({});
        ProjetoDeTeste::TearDown();
    }
    // nome is read as Latin-1, so the expected file names here have to keep to plain characters.
    static QString documento(const char* nome) { return QDir(uGlobal.PastaDocumentos).filePath(QLatin1String(nome)); }
    /// Presses the tool bar's spreadsheet button, which must be shown.
    static void exportar(TfPadraoLista& j)
    {
        // A failed assertion in this helper returns only from the helper. The calling test goes
        // on, and its check of propostos then shows that no export took place.
        auto* acao = j.findChild<QAction*>(QStringLiteral("acExcel"));
        ASSERT_NE(acao, nullptr);
        ASSERT_TRUE(acao->isVisible());
        acao->trigger();
    }
    // A workbook that cannot be opened is reported with the reader's message, but the test goes
    // on: gtest's ASSERT macros cannot be used in a function that returns a value.
    PlanilhaLida ler(const QString& arquivo)
    {
        PlanilhaLida p;
        QString erro;
        EXPECT_TRUE(p.abrir(arquivo, erro)) << s(erro);
        return p;
    }
    /// Points as the reader shows a number ("7", "1234.5").
    static QString numero(double v) { return QLocale::c().toString(v, 'g', 15); }

    // These grow with each call of the hooks and are not emptied between exports, so a test that
    // exports more than once clears them or counts on the earlier entries.
    QStringList propostos, abertos;
    // Path that replaces the proposal; empty accepts the proposal as it is.
    QString resposta;
    bool cancelar = false;
};

// With the option to open the file left unticked, the export ends in the success message and opens
// nothing. Five heading rows come first, the column titles stand in row 6, the functions start in
// row 7 and the sum follows the last of them.
TEST_F(ExportacaoPlanilha, FuncoesDeDadosDoDesenvolvimento)
{
    const DiaDaAcao hoje; // before the action: a run across midnight passes
    projeto("D1", Codigos::Desenvolvimento);
    // The created function comes back with its complexity and points, so the expected rows need no
    // rating figures of their own.
    const Funcao a = funcao(Codigos::Desenvolvimento, "D1", Codigos::ALI, "Clientes", 2, 30);
    const Funcao b = funcao(Codigos::Desenvolvimento, "D1", Codigos::AIE, "Tabela de CEP", 1, 10);
    TfFuncaoTipoDadosDRegistrar j;
    Ativar(&j);
    ASSERT_EQ(j.Conjunto()->rowCount(), 2);
    // Drops earlier messages, so the list compared below holds just what the export says.
    caixas_.textos.clear();
    exportar(j);
    ASSERT_EQ(propostos, QStringList{documento("APP_D1_Funcoes_Dados.xlsx")});
    EXPECT_EQ(caixas_.textos, QStringList{"Exportação concluída!"});
    EXPECT_TRUE(abertos.isEmpty());

    PlanilhaLida p = ler(documento("APP_D1_Funcoes_Dados.xlsx"));
    EXPECT_EQ(s(p.texto("A1")), "Medirix - Análise de Pontos de Função");
    EXPECT_EQ(s(p.texto("A2")), "Funções Dados");
    // The date stands in the last column of the list: F with six columns here, G in the
    // enhancement list with seven.
    EXPECT_TRUE(hoje.contemTexto(p.texto("F2"))) << (p.texto("F2")).toStdString();
    EXPECT_FALSE(p.texto("F3").isEmpty());
    EXPECT_EQ(s(p.texto("A3")), "Aplicativo: APP");
    EXPECT_EQ(s(p.texto("A4")), "Projeto: D1");
    EXPECT_EQ(s(p.texto("A5")), "Categoria: DESENVOLVIMENTO");
    // Reads one column more than the list has; the empty G6 shows that a development list has no
    // "Melhoria" column.
    EXPECT_EQ(p.linha(6, QStringLiteral("G")), (QStringList{"Função", "Descrição", "Tipos de Registro", "Tipos de Dados",
                                                            "Complexidade", "Pontos de Função", ""}));
    EXPECT_EQ(p.linha(7, QStringLiteral("F")),
              (QStringList{"ALI", "Clientes", "2", "30", a.complexidade, numero(a.pontos)}));
    EXPECT_EQ(p.linha(8, QStringLiteral("F")),
              (QStringList{"AIE", "Tabela de CEP", "1", "10", b.complexidade, numero(b.pontos)}));
    // Two functions in rows 7 and 8 give SUM(F7:F8) in row 9; the formula must cover exactly the
    // listed rows. The next check wants the sum itself as the text of the same cell.
    EXPECT_EQ(s(p.celula("F9").formula), "SUM(F7:F8)");
    EXPECT_EQ(p.texto("F9").toDouble(), a.pontos + b.pontos);
    EXPECT_EQ(s(p.estilo(QStringLiteral("F7")).formato), "#,##0.00");
    EXPECT_EQ(p.ultimaLinha(), 9);
    // The half-open range lets a fraction pass: 25.7 is accepted, 26 is not.
    EXPECT_GE(p.largura(2), 25);
    EXPECT_LT(p.largura(2), 26);
}

// The enhancement lists its own inclusion together with the function of the finished D1, and the
// total covers both. D1 therefore has to be finished before M1 is created.
TEST_F(ExportacaoPlanilha, FuncoesTransacionaisDaMelhoriaSomamTambemAsDaBase)
{
    const DiaDaAcao hoje; // before the action: a run across midnight passes
    projeto("D1", Codigos::Desenvolvimento);
    const Funcao base = funcao(Codigos::Desenvolvimento, "D1", Codigos::SE, "Relatório", 1, 10);
    ExecutarOperacaoCiclo(dm(), OperacaoCiclo::Finalizar, QStringLiteral("APP"), QStringLiteral("D1"),
                          Codigos::Desenvolvimento);
    projeto("M1", Codigos::Melhoria);
    const Funcao nova = funcao(Codigos::Melhoria, "M1", Codigos::EE, "Entrada de pedidos", 2, 16);
    // Set by hand, so the window does not depend on what finishing D1 may have left in this
    // global.
    uGlobal.SituacaoAtual = Codigos::Ativo;
    TfFuncaoTipoTransacaoMRegistrar j;
    Ativar(&j);
    ASSERT_EQ(j.Conjunto()->rowCount(), 2);
    exportar(j);
    ASSERT_EQ(propostos, QStringList{documento("APP_M1_Funcoes_Transacionais.xlsx")});

    PlanilhaLida p = ler(documento("APP_M1_Funcoes_Transacionais.xlsx"));
    EXPECT_EQ(s(p.texto("A2")), "Funções Transacionais");
    EXPECT_EQ(s(p.texto("A5")), "Categoria: MELHORIA");
    EXPECT_TRUE(hoje.contemTexto(p.texto("G2"))) << (p.texto("G2")).toStdString();
    // The seventh column moves the date to G; an entry still in F2 would mean that the place is
    // fixed instead of following the last column.
    EXPECT_TRUE(p.texto("F2").isEmpty());
    EXPECT_EQ(p.linha(6, QStringLiteral("G")), (QStringList{"Função", "Descrição", "Arquivos Referenciados",
                                                            "Tipos de Dados", "Complexidade", "Pontos de Função",
                                                            "Melhoria"}));
    // The rows are joined with "|" and sorted, so the test does not rely on the order of the list:
    // "EE|..." always comes before "SE|...". The function of the base has no "Melhoria" value, so
    // its expected text ends in "|".
    QStringList linhas;
    for (int l : {7, 8})
        linhas << p.linha(l, QStringLiteral("G")).join(QLatin1Char('|'));
    linhas.sort();
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("EE|Entrada de pedidos|2|16|%1|%2|INCLUSÃO")
                                       .arg(nova.complexidade, numero(nova.pontos)),
                                   QStringLiteral("SE|Relatório|1|10|%1|%2|").arg(base.complexidade, numero(base.pontos))}));
    // The sum stays under the points in F although "Melhoria" follows in G.
    EXPECT_EQ(s(p.celula("F9").formula), "SUM(F7:F8)");
    EXPECT_EQ(p.texto("F9").toDouble(), base.pontos + nova.pontos);
    EXPECT_GE(p.largura(3), 20);
    EXPECT_LT(p.largura(3), 21);
}

// Each sheet must end at the row of its single link, 7 for development and 8 for the enhancement,
// which shows that no sum row is written below it.
TEST_F(ExportacaoPlanilha, EstruturaDeProcessosSemLinhaDeSoma)
{
    projeto("D1", Codigos::Desenvolvimento);
    const Funcao cliente = funcao(Codigos::Desenvolvimento, "D1", Codigos::ALI, "Clientes");
    const Funcao entrada = funcao(Codigos::Desenvolvimento, "D1", Codigos::EE, "Cadastro de clientes");
    // The values run transaction function, application, project, data function, operation. Both
    // identifiers are plain numbers, so swapping them would still compile.
    EstruturaProcessos::IncluirLigacao(dm(), Codigos::Desenvolvimento, {entrada.id, "APP", "D1", cliente.id, "Grava", {}});
    {
        // The window lives only in this block and is gone before D1 is finished and the
        // enhancement window opens.
        TfEstruturaProcessosD j;
        Ativar(&j);
        exportar(j);
    }
    ASSERT_EQ(propostos, QStringList{documento("APP_D1_Processos.xlsx")});
    PlanilhaLida d = ler(documento("APP_D1_Processos.xlsx"));
    EXPECT_EQ(s(d.texto("A2")), "Estrutura de Processos");
    EXPECT_EQ(d.linha(6, QStringLiteral("E")),
              (QStringList{"Função Transação", "Descrição", "Função Dados", "Descrição", "Operação"}));
    EXPECT_EQ(d.linha(7, QStringLiteral("E")), (QStringList{"EE", "Cadastro de clientes", "ALI", "Clientes", "Grava"}));
    EXPECT_EQ(d.ultimaLinha(), 7);
    EXPECT_FALSE(d.texto("E2").isEmpty());

    // The enhancement names its development project in row 6 and lists from row 8.
    ExecutarOperacaoCiclo(dm(), OperacaoCiclo::Finalizar, QStringLiteral("APP"), QStringLiteral("D1"),
                          Codigos::Desenvolvimento);
    projeto("M1", Codigos::Melhoria);
    uGlobal.SituacaoAtual = Codigos::Ativo;
    const Funcao pedidos = funcao(Codigos::Melhoria, "M1", Codigos::ALI, "Pedidos");
    // Links a transaction function of the finished D1 to a data function added by M1, so the
    // exported row has an empty "Melhoria" for the first and "INCLUSÃO" for the second.
    EstruturaProcessos::IncluirLigacao(dm(), Codigos::Melhoria, {entrada.id, "APP", "M1", pedidos.id, "Lê", {}});
    // The path of the first export is still in the list and would break the comparison with a
    // single path below.
    propostos.clear();
    {
        TfEstruturaProcessosM j;
        Ativar(&j);
        ASSERT_EQ(j.Conjunto()->rowCount(), 1);
        exportar(j);
    }
    ASSERT_EQ(propostos, QStringList{documento("APP_M1_Processos.xlsx")});
    PlanilhaLida m = ler(documento("APP_M1_Processos.xlsx"));
    EXPECT_EQ(s(m.texto("A6")), "Projeto de Desenvolvimento: D1");
    EXPECT_EQ(m.linha(7, QStringLiteral("G")), (QStringList{"Função Transação", "Descrição", "Melhoria", "Função Dados",
                                                            "Descrição", "Melhoria", "Operação"}));
    EXPECT_EQ(m.linha(8, QStringLiteral("G")),
              (QStringList{"EE", "Cadastro de clientes", "", "ALI", "Pedidos", "INCLUSÃO", "Lê"}));
    EXPECT_EQ(m.ultimaLinha(), 8);
    EXPECT_FALSE(m.texto("G3").isEmpty());
}

// The steps build on each other: the ticked option, the messages and the list of opened files
// carry over from one export to the next, so their order cannot be changed freely.
TEST_F(ExportacaoPlanilha, OpcaoLembradaPorJanelaNomeDigitadoECancelar)
{
    projeto("D1", Codigos::Desenvolvimento);
    funcao(Codigos::Desenvolvimento, "D1", Codigos::ALI, "Clientes");
    {
        TfFuncaoTipoDadosDRegistrar j;
        Ativar(&j);
        ASSERT_NE(j.CaixaAbrirPlanilha(), nullptr);
        EXPECT_FALSE(j.CaixaAbrirPlanilha()->isChecked());
        j.CaixaAbrirPlanilha()->setChecked(true);
    }
    // Read only after the first window is gone, so it does not matter whether the option is stored
    // at the click or on closing. The key ends in the window's name, and the transaction list's
    // key stays empty.
    EXPECT_EQ(s(LerIni(uGlobal.ArquivoIni, "Preferences", "ExcelfFuncaoTipoDadosDRegistrar")), "1");
    EXPECT_EQ(s(LerIni(uGlobal.ArquivoIni, "Preferences", "ExcelfFuncaoTipoTransacaoDRegistrar")), "");

    TfFuncaoTipoDadosDRegistrar j;
    Ativar(&j);
    ASSERT_TRUE(j.CaixaAbrirPlanilha()->isChecked());
    // A typed name without extension; a file of that name is replaced.
    resposta = QDir(uGlobal.PastaDocumentos).filePath(QStringLiteral("minha lista"));
    // The old file holds plain text, so reading "Clientes" from B7 afterwards proves that it was
    // replaced and not kept or added to.
    QFile velho(resposta + QStringLiteral(".xlsx"));
    ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
    velho.write("não é planilha");
    velho.close();
    caixas_.textos.clear();
    exportar(j);
    // The export adds ".xlsx" to the typed name. With the option ticked the file goes to the
    // opener and the success message is left out.
    EXPECT_EQ(abertos, QStringList{resposta + QStringLiteral(".xlsx")});
    EXPECT_TRUE(caixas_.textos.isEmpty()) << s(caixas_.textos.join('|'));
    EXPECT_EQ(s(ler(resposta + QStringLiteral(".xlsx")).texto("B7")), "Clientes");

    // Cancel writes nothing and says nothing.
    cancelar = true;
    // An empty answer would accept the proposal, so it is the cancel alone that keeps the default
    // file from being written.
    resposta.clear();
    exportar(j);
    EXPECT_FALSE(QFile::exists(documento("APP_D1_Funcoes_Dados.xlsx")));
    EXPECT_TRUE(caixas_.textos.isEmpty());

    // A folder that does not exist: the error, not the success message.
    cancelar = false;
    resposta = QDir(uGlobal.PastaDocumentos).filePath(QStringLiteral("falta/lista"));
    // With the option off a successful export would show its message, so the one text counted
    // below has to be the error.
    j.CaixaAbrirPlanilha()->setChecked(false);
    exportar(j);
    ASSERT_EQ(caixas_.textos.size(), 1);
    EXPECT_TRUE(caixas_.textos.first().startsWith(QStringLiteral("Não foi possível gravar o arquivo")))
        << s(caixas_.textos.first());
    // Still the single opening from the typed name; neither the cancel nor the failed write
    // reached the opener.
    EXPECT_EQ(abertos.size(), 1);
}

// Crosses both natures with both categories. An enhancement adds exactly one column, from 6 to 7,
// and leaves title and suffix alone.
TEST(DefinicoesPlanilha, ColunasDasListasDeContagem)
{
    const struct {
        NaturezaFuncao natureza;
        bool melhoria;
        const char* titulo;
        const char* sufixo;
        int colunas;
    } casos[] = {{NaturezaFuncao::Dados, false, "Funções Dados", "_Funcoes_Dados", 6},
                 {NaturezaFuncao::Dados, true, "Funções Dados", "_Funcoes_Dados", 7},
                 {NaturezaFuncao::Transacao, false, "Funções Transacionais", "_Funcoes_Transacionais", 6},
                 {NaturezaFuncao::Transacao, true, "Funções Transacionais", "_Funcoes_Transacionais", 7}};
    for (const auto& c : casos) {
        const DefinicaoPlanilha d = PlanilhaFuncoes(c.natureza, c.melhoria);
        EXPECT_EQ(s(d.titulo), c.titulo);
        EXPECT_EQ(s(d.sufixo), c.sufixo);
        EXPECT_TRUE(d.somaPontos);
        // Stops here on a shorter list, where at(5) would be out of range.
        ASSERT_EQ(d.colunas.size(), c.colunas);
        EXPECT_TRUE(d.colunas.at(5).pontos);
        EXPECT_EQ(s(d.colunas.at(5).campo), "PONTOS_FUNCAO");
        // Index 5 is the sixth column, F in the sheet, where the sums stand. No other column may
        // be marked as points, not even the seventh of an enhancement.
        for (int i = 0; i < d.colunas.size(); ++i)
            EXPECT_EQ(d.colunas.at(i).pontos, i == 5) << i;
    }
    EXPECT_FALSE(PlanilhaEstruturaProcessos(false).somaPontos);
    EXPECT_TRUE(PlanilhaEstruturaProcessos(false).linhaAdicional.isEmpty());
    // The extra heading row of an enhancement moves the titles from row 6 to row 7.
    EXPECT_EQ(PlanilhaLista::LinhaTitulos(PlanilhaEstruturaProcessos(true, QStringLiteral("D9"))), 7);
}

} // namespace
