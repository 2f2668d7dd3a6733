// The report windows over a throw-away SQLite base: the preview of a detailed count (pages, search, exports,
// the Work folder), the main window's Relatórios menu, the estimation window's reports and "Listar" of the cost
// detail.

#include "ApoioJanelas.h"
#include "DadosEstimativa.h"
#include "FasesCustos.h"
#include "Historico.h"
#include "Global.h"
#include "ModuloDados.h"
#include "ProjetoDeTeste.h"
#include "RegistroJanelas.h"
#include "RegrasContagem.h"
#include "TfContagemDetalhada.h"
#include "TfCustoProjetoEstimar.h"
#include "TfDetalharCustos.h"
#include "TfHistorico.h"
#include "TfMain.h"
#include "TfVisualizarRelatorio.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QImage>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableView>
#include <QTextDocumentFragment>
#include <QPrinterInfo>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Drives the report windows as a user would, over a project built for the test, and checks what
// the preview shows and exports. A window or menu command opens a TfVisualizarRelatorio;
// visualizacoes finds it among the application's visible top-level windows, and exported HTML is
// read back with lerArquivo. Messages the program shows are gathered in caixas_, which the failure
// texts print. PreviaContando repeats the long list with a tiny counting step, so that its tests
// can act while pages are still being counted. Previews have to be closed between openings,
// because several tests expect exactly one.
QString lerArquivo(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The rows of the history's list in an exported page (eight cells), as plain texts.
QList<QStringList> linhasHistorico(const QString& html)
{
    QList<QStringList> linhas;
    static const QRegularExpression linha(QStringLiteral("<tr>(.*?)</tr>"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression celula(QStringLiteral("<td[^>]*>(.*?)</td>"), QRegularExpression::DotMatchesEverythingOption);
    for (auto l = linha.globalMatch(html); l.hasNext();) {
        QStringList celulas;
        const QString corpo = l.next().captured(1);
        for (auto c = celula.globalMatch(corpo); c.hasNext();)
            celulas << QTextDocumentFragment::fromHtml(c.next().captured(1)).toPlainText().remove(QChar(0x200B)).trimmed();
        // Rows of other tables and header rows, which have no td, give another count and are
        // dropped; what is left can be indexed from 0 to 7.
        if (celulas.size() == 8)
            linhas << celulas;
    }
    return linhas;
}

// Takes care of cleaning up the previews: they are top-level windows, not children of the test, so
// one left open would be counted by the next test.
class JanelasRelatorio : public ProjetoDeTeste {
protected:
    void SetUp() override
    {
        ProjetoDeTeste::SetUp();
        uGlobal.PastaRelatorios = QStringLiteral(MEDIRIX_MODELOS);
    }
    void TearDown() override
    {
        fecharVisualizacoes();
        ProjetoDeTeste::TearDown();
    }
    static QList<TfVisualizarRelatorio*> visualizacoes()
    {
        QList<TfVisualizarRelatorio*> v;
        // A closed preview may still exist until its deferred deletion runs, so only visible ones
        // count.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<TfVisualizarRelatorio*>(w); p && p->isVisible())
                v << p;
        return v;
    }
    static void fecharVisualizacoes()
    {
        for (TfVisualizarRelatorio* v : visualizacoes())
            v->close();
        // No event loop runs between the steps of a test, and a deferred deletion waits for one;
        // it is sent by hand here so the windows are gone on return.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void funcoesEmPaginas(int quantidade)
    {
        for (int i = 1; i <= quantidade; ++i)
            funcao(Codigos::Desenvolvimento, "D1", Codigos::ALI, QString("Cadastro %1").arg(i).toUtf8().constData());
    }
};

// Follows one preview from the window's count to the files. The single function fits one page, the
// search finds a characteristic's text and returns false for text that is not there, and the
// proposed name joins report, application and project under the Work folder.
TEST_F(JanelasRelatorio, VisualizarContagemDetalhadaPaginaLocalizaEExporta)
{
    projeto("D1", Codigos::Desenvolvimento);
    funcao(Codigos::Desenvolvimento, "D1", Codigos::ALI, "Clientes");
    TfContagemDetalhada j(Codigos::Desenvolvimento);
    Ativar(&j);
    j.Calcular();
    j.Visualizar();
    ASSERT_EQ(visualizacoes().size(), 1) << caixas_.textos.join('|').toStdString();
    TfVisualizarRelatorio* v = visualizacoes().first();
    EXPECT_EQ(v->windowTitle(), "Visualizar - Contagem Detalhada");
    EXPECT_EQ(v->TotalPaginas(), 1);
    EXPECT_EQ(v->findChild<QLabel*>("lblPagina")->text(), "Página 1 de 1");
    EXPECT_TRUE(v->Localizar("Comunicação de dados"));
    EXPECT_FALSE(v->Localizar("texto que não existe"));
    EXPECT_EQ(v->ArquivoProposto(TfVisualizarRelatorio::Formato::Pdf),
              QDir(uGlobal.PastaAplicacao + "Work").filePath("Contagem_Detalhada_APP_D1.pdf"));
    QTemporaryDir pasta;
    for (auto [formato, nome] : {std::pair{TfVisualizarRelatorio::Formato::Pdf, "c.pdf"},
                                 {TfVisualizarRelatorio::Formato::Html, "c.html"},
                                 {TfVisualizarRelatorio::Formato::Planilha, "c.xlsx"},
                                 {TfVisualizarRelatorio::Formato::Rtf, "c.rtf"}}) {
        EXPECT_TRUE(v->Exportar(formato, pasta.filePath(nome))) << nome;
        EXPECT_GT(QFileInfo(pasta.filePath(nome)).size(), 200) << nome;
    }
    // An export that cannot be written is a message, not a half file.
    caixas_.textos.clear();
    // The folder nao/existe is absent from the temporary folder, so the file cannot be opened. The
    // messages were cleared first, so exactly one must come from this call.
    EXPECT_FALSE(v->Exportar(TfVisualizarRelatorio::Formato::Pdf, pasta.filePath("nao/existe/c.pdf")));
    EXPECT_EQ(caixas_.textos.size(), 1);
}

// The print must follow the filter last applied to the list. The box is emptied after filtering,
// so a print that read the box would show three changes instead of Beto's one.
TEST_F(JanelasRelatorio, HistoricoVisualizaAsAlteracoesQueAListaMostra)
{
    QDateTime agora(QDate(2026, 3, 2), QTime(9, 0, 0));
    // The clock reads the local agora by reference, so adding an hour dates the saves that come
    // after; the lambda is taken out again at the end because agora goes with the test.
    DefinirRelogioHistorico([&agora] { return agora; });
    projeto("D1", Codigos::Desenvolvimento);
    Funcao clientes = funcao(Codigos::Desenvolvimento, "D1", Codigos::ALI, "Clientes");
    agora = agora.addSecs(3600);
    const Funcao lida = clientes;
    clientes.descricao = QStringLiteral("Clientes ativos");
    SalvarFuncao(dm(), Codigos::Desenvolvimento, clientes, false, &lida, Pessoa{8, "Beto Lima", "estacao-beto"});
    agora = agora.addSecs(3600);
    funcao(Codigos::Desenvolvimento, "D1", Codigos::EE, "Entrada");

    TfHistorico h(QStringLiteral("APP"), QStringLiteral("D1"));
    h.DefinirBaseDados(&dm());
    Ativar(&h);
    ASSERT_EQ(h.Lista()->model()->rowCount(), 3);
    h.Usuario()->setText(QStringLiteral("beto"));
    h.Filtrar();
    ASSERT_EQ(h.Lista()->model()->rowCount(), 1);
    h.Usuario()->clear(); // typed, not filtered: the print follows the list, not the box
    h.findChild<QPushButton*>(QStringLiteral("btnVisualizar"))->click();
    ASSERT_EQ(visualizacoes().size(), 1) << caixas_.textos.join('|').toStdString();
    TfVisualizarRelatorio* v = visualizacoes().first();
    EXPECT_EQ(v->windowTitle(), "Visualizar - Histórico de Alterações");
    QTemporaryDir pasta;
    ASSERT_TRUE(v->Exportar(TfVisualizarRelatorio::Formato::Html, pasta.filePath("h.html")));
    const QString html = lerArquivo(pasta.filePath("h.html"));
    EXPECT_TRUE(html.contains("Usuário: beto"));
    // Each change of the list heads its lines in the print, in the list's order, its changed columns below it.
    QList<QStringList> cabecas;
    QStringList colunas;
    for (const QStringList& l : linhasHistorico(html)) {
        // A filled first cell marks the start of a change; its further lines leave the first five
        // cells blank. Heads are gathered apart from the column texts, so the two can be checked
        // separately.
        if (!l.at(0).isEmpty())
            cabecas << l.mid(0, 5);
        colunas << l.at(5) + ": " + l.at(6) + " -> " + l.at(7);
    }
    QList<QStringList> lista;
    QAbstractItemModel* m = h.Lista()->model();
    // The list's first four columns are moment, person, computer and operation, so the item's name
    // is worked out from the change at the same index; model rows and Alteracoes must therefore be
    // in the same order.
    for (int i = 0; i < m->rowCount(); ++i)
        lista << QStringList{m->index(i, 0).data().toString(), m->index(i, 1).data().toString(),
                             m->index(i, 2).data().toString(), ItemAlteracao(h.Alteracoes().at(i)),
                             m->index(i, 3).data().toString()};
    EXPECT_EQ(cabecas, lista);
    EXPECT_EQ(lista.value(0).value(3), "Função de Dados 1");
    EXPECT_EQ(colunas, QStringList{"DESCRICAO: Clientes -> Clientes ativos"});
    DefinirRelogioHistorico({});
}

// Prints today's count and then a past one from the same window. One ALI of 7 points exists at the
// chosen moment and two more are added a day later, so 7 and 21 tell the two prints apart.
TEST_F(JanelasRelatorio, ContagemDetalhadaImprimeOMomentoEscolhido)
{
    QDateTime agora(QDate(2026, 3, 2), QTime(9, 0, 0));
    DefinirRelogioHistorico([&agora] { return agora; });
    projeto("D1", Codigos::Desenvolvimento);
    funcao(Codigos::Desenvolvimento, "D1", Codigos::ALI, "Clientes"); // 7 points
    agora = agora.addDays(1);
    funcao(Codigos::Desenvolvimento, "D1", Codigos::ALI, "Pedidos");
    funcao(Codigos::Desenvolvimento, "D1", Codigos::ALI, "Produtos");
    TfContagemDetalhada j(Codigos::Desenvolvimento);
    Ativar(&j);
    QTemporaryDir pasta;
    const auto impresso = [&](const char* nome) {
        j.Visualizar();
        EXPECT_EQ(visualizacoes().size(), 1) << caixas_.textos.join('|').toStdString();
        // The lambda returns a value, so ASSERT cannot be used; the early return avoids calling
        // first on an empty list.
        if (visualizacoes().isEmpty())
            return QString();
        const QString arquivo = pasta.filePath(QString::fromLatin1(nome));
        EXPECT_TRUE(visualizacoes().first()->Exportar(TfVisualizarRelatorio::Formato::Html, arquivo));
        fecharVisualizacoes();
        return QTextDocumentFragment::fromHtml(lerArquivo(arquivo)).toPlainText().simplified();
    };
    const QString hoje = impresso("hoje.html");
    EXPECT_TRUE(hoje.contains(j.Valor("lblNaoAjustados")->text().trimmed())) << hoje.toStdString();
    EXPECT_FALSE(hoje.contains(" - em ")) << hoje.toStdString();
    // Noon on 2 March falls between the first save at 09:00 that day and the others at 09:00 on 3
    // March. The moment is typed before the box is ticked, and ticking it is enough for the window
    // to recount: the label is read with no call to Calcular.
    j.Momento()->setText("02/03/2026 12:00:00");
    j.MarcaMomento()->setChecked(true);
    ASSERT_EQ(j.Valor("lblALI")->text().trimmed(), "7");
    const QString entao = impresso("entao.html");
    EXPECT_TRUE(entao.contains("Categoria: DESENVOLVIMENTO - em 02/03/2026 12:00:00")) << entao.toStdString();
    EXPECT_TRUE(entao.contains(j.Valor("lblNaoAjustados")->text().trimmed())) << entao.toStdString();
    EXPECT_TRUE(entao.contains(j.Valor("lblTotalPontos")->text().trimmed())) << entao.toStdString();
    EXPECT_FALSE(entao.contains("21,00")) << "the three ALI of now";
    DefinirRelogioHistorico({});
}

// A search must turn to the page that holds the text. It starts from page 1, stops at "Cadastro
// 99" somewhere inside the list, and a second search for the totals ends on the last page.
TEST_F(JanelasRelatorio, ListaLongaPaginaELocalizaNaPaginaCerta)
{
    projeto("D1", Codigos::Desenvolvimento);
    funcoesEmPaginas(120);
    TfMain w;
    RegistrarJanelas(w);
    w.show();
    w.Executar(Comando::RelatorioDados);
    ASSERT_EQ(visualizacoes().size(), 1) << caixas_.textos.join('|').toStdString();
    TfVisualizarRelatorio* v = visualizacoes().first();
    EXPECT_EQ(v->windowTitle(), "Visualizar - Lista de Funções Dados");
    ASSERT_GE(v->TotalPaginas(), 3);
    v->IrParaPagina(v->TotalPaginas());
    EXPECT_EQ(v->findChild<QLabel*>("lblPagina")->text(),
              QString("Página %1 de %1").arg(v->TotalPaginas()));
    v->IrParaPagina(1);
    ASSERT_TRUE(v->Localizar("Cadastro 99"));
    const int pagina = v->PaginaAtual();
    EXPECT_GT(pagina, 1);
    EXPECT_LT(pagina, v->TotalPaginas() + 1);
    ASSERT_TRUE(v->Localizar("Pontos ajustados")); // the totals block ends the last page
    EXPECT_EQ(v->PaginaAtual(), v->TotalPaginas());
}

// The preview draws the page shown when it is painted: the first and the last page of a long list both hold
// text and differ.
TEST_F(JanelasRelatorio, PreviaDesenhaAPaginaMostrada)
{
    projeto("D1", Codigos::Desenvolvimento);
    funcoesEmPaginas(120);
    TfMain w;
    RegistrarJanelas(w);
    w.show();
    w.Executar(Comando::RelatorioDados);
    ASSERT_EQ(visualizacoes().size(), 1) << caixas_.textos.join('|').toStdString();
    TfVisualizarRelatorio* v = visualizacoes().first();
    auto* area = v->findChild<QScrollArea*>("pnlPrevia");
    ASSERT_TRUE(area && area->widget());
    // Counts dark pixels as a measure of ink: a blank sheet gives next to none.
    auto escuros = [](const QImage& imagem) {
        int n = 0;
        for (int y = 0; y < imagem.height(); ++y)
            for (int x = 0; x < imagem.width(); ++x)
                n += qGray(imagem.pixel(x, y)) < 128;
        return n;
    };
    const QImage primeira = area->widget()->grab().toImage();
    v->IrParaPagina(v->TotalPaginas());
    const QImage ultima = area->widget()->grab().toImage();
    EXPECT_GT(primeira.width(), 200);
    EXPECT_GT(escuros(primeira), 1000);
    // The last page may hold few rows, hence the lower floor for its ink.
    EXPECT_GT(escuros(ultima), 300);
    EXPECT_NE(primeira, ultima);
}

// The pages of a list counted a few rows at each turn of the event loop, so that the count outlasts the opening.
class PreviaContando : public JanelasRelatorio {
protected:
    // Seven rows a step against 120 functions leaves many turns of counting, so a preview just
    // opened is still counting when a test looks at it. The step is set last, once the list
    // exists.
    void SetUp() override
    {
        JanelasRelatorio::SetUp();
        projeto("D1", Codigos::Desenvolvimento);
        funcoesEmPaginas(120);
        TfVisualizarRelatorio::DefinirLinhasPorPasso(7);
    }
    void TearDown() override
    {
        // The step is a static setting that outlives the test, so it is put back for the tests
        // that run next.
        TfVisualizarRelatorio::DefinirLinhasPorPasso(20000);
        JanelasRelatorio::TearDown();
    }
    /// The page count of a preview that counts it all at once.
    int paginasDeUmaVez(TfMain& w)
    {
        // A step far larger than the list finishes the count in one go, which gives the tests a
        // total to compare with. The preview is deleted and the step returns to 7 before the
        // result is handed back, so the next opening counts slowly and stands alone.
        TfVisualizarRelatorio::DefinirLinhasPorPasso(1 << 30);
        w.Executar(Comando::RelatorioDados);
        TfVisualizarRelatorio* v = visualizacoes().last();
        const int n = v->TotalPaginas();
        v->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TfVisualizarRelatorio::DefinirLinhasPorPasso(7);
        return n;
    }
    static int escuros(const QImage& imagem)
    {
        int n = 0;
        for (int y = 0; y < imagem.height(); ++y)
            for (int x = 0; x < imagem.width(); ++x)
                n += qGray(imagem.pixel(x, y)) < 128;
        return n;
    }
};

// Drawing the page and triggering the action do not turn the event loop, so the count stays at a
// known stage while the first page, the label with "..." and the move to page 2 are checked. When
// the count ends, the reader must still be on page 2, now with the total.
TEST_F(PreviaContando, MostraAPrimeiraPaginaEContaAsOutrasDepois)
{
    TfMain w;
    RegistrarJanelas(w);
    w.show();
    const int esperadas = paginasDeUmaVez(w);
    ASSERT_GE(esperadas, 3);
    w.Executar(Comando::RelatorioDados);
    ASSERT_EQ(visualizacoes().size(), 1) << caixas_.textos.join('|').toStdString();
    TfVisualizarRelatorio* v = visualizacoes().first();
    // Connected before the test waits on the event loop, or the signal could be missed.
    QSignalSpy contadas(v, &TfVisualizarRelatorio::PaginasContadas);
    auto* rotulo = v->findChild<QLabel*>("lblPagina");
    auto* folha = v->findChild<QScrollArea*>("pnlPrevia")->widget();
    ASSERT_TRUE(v->Contando());
    EXPECT_EQ(rotulo->text(), "Página 1 de ...");
    const QImage primeira = folha->grab().toImage(); // page 1 drawn while the count goes on
    EXPECT_GT(escuros(primeira), 1000);
    EXPECT_TRUE(v->Contando());
    EXPECT_EQ(contadas.count(), 0);
    v->findChild<QAction*>("actProxima")->trigger(); // a page known before the count ends
    EXPECT_EQ(v->PaginaAtual(), 2);
    EXPECT_TRUE(v->Contando());
    EXPECT_EQ(rotulo->text(), "Página 2 de ...");
    ASSERT_TRUE(contadas.wait(10000));
    EXPECT_FALSE(v->Contando());
    ASSERT_EQ(contadas.count(), 1);
    EXPECT_EQ(contadas.first().first().toInt(), esperadas);
    EXPECT_EQ(v->TotalPaginas(), esperadas);
    EXPECT_EQ(rotulo->text(), QString("Página 2 de %1").arg(esperadas));
    v->IrParaPagina(1);
    EXPECT_NE(folha->grab().toImage(), primeira); // the footer with the count drawn now
}

// Going to the last page needs the total, so the request must complete the count at once: page and
// label are checked without a turn of the event loop.
TEST_F(PreviaContando, UltimaPaginaDuranteAContagemEAUltima)
{
    TfMain w;
    RegistrarJanelas(w);
    w.show();
    const int esperadas = paginasDeUmaVez(w);
    w.Executar(Comando::RelatorioDados);
    TfVisualizarRelatorio* v = visualizacoes().first();
    auto* folha = v->findChild<QScrollArea*>("pnlPrevia")->widget();
    ASSERT_TRUE(v->Contando());
    v->findChild<QAction*>("actUltima")->trigger();
    EXPECT_EQ(v->PaginaAtual(), esperadas);
    EXPECT_EQ(v->findChild<QLabel*>("lblPagina")->text(), QString("Página %1 de %1").arg(esperadas));
    EXPECT_GT(escuros(folha->grab().toImage()), 300);
    v->IrParaPagina(esperadas + 5); // past the end: the last
    EXPECT_EQ(v->PaginaAtual(), esperadas);
}

// Closing in the middle of a count must end it along with the window. The QPointer turns null when
// the object is destroyed, which proves the deletion and not just the hiding.
TEST_F(PreviaContando, FecharDuranteAContagem)
{
    TfMain w;
    RegistrarJanelas(w);
    w.show();
    w.Executar(Comando::RelatorioDados);
    QPointer<TfVisualizarRelatorio> v = visualizacoes().first();
    ASSERT_TRUE(v->Contando());
    v->findChild<QScrollArea*>("pnlPrevia")->widget()->grab();
    v->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(v.isNull());
    // At 7 rows a step, 120 functions take about 18 turns, so 50 go well past the point where a
    // leftover step would have run.
    for (int i = 0; i < 50; ++i) // the turns the count would have taken
        QCoreApplication::processEvents();
    EXPECT_TRUE(visualizacoes().isEmpty());
}

// Runs each menu command in two states: with the project's category, where even a list without
// rows opens a preview, and with an unknown one, where a message takes its place.
TEST_F(JanelasRelatorio, MenuRelatoriosSegueACategoria)
{
    TfMain w;
    RegistrarJanelas(w);
    w.show();
    struct Caso {
        Comando comando;
        const char* titulo;
        const char* semRelatorio;
    };
    const Caso casos[] = {
        {Comando::RelatorioDados, "Visualizar - Lista de Funções Dados", "Não há funções do tipo Dados para o projeto!"},
        {Comando::RelatorioTransacao, "Visualizar - Lista de Funções Transação",
         "Não há funções do tipo Transação para o projeto!"},
        {Comando::RelatorioProcessos, "Visualizar - Processos", "Não há processos registrados para o projeto!"},
    };
    projeto("D1", Codigos::Desenvolvimento);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.titulo);
        // Set again in each round, because the round before leaves OUTRA in the shared uGlobal.
        uGlobal.CategoriaAtual = Codigos::Desenvolvimento;
        caixas_.textos.clear();
        w.Executar(c.comando);
        ASSERT_EQ(visualizacoes().size(), 1) << caixas_.textos.join('|').toStdString();
        EXPECT_EQ(visualizacoes().first()->windowTitle(), c.titulo);
        EXPECT_TRUE(caixas_.textos.isEmpty()) << "an empty list is still a report";
        fecharVisualizacoes();
        uGlobal.CategoriaAtual = QStringLiteral("OUTRA");
        w.Executar(c.comando);
        EXPECT_TRUE(visualizacoes().isEmpty());
        EXPECT_EQ(caixas_.textos, QStringList{QString::fromUtf8(c.semRelatorio)});
    }
}

// One window prints two reports, by time or by function point, as the box chkCustoPF decides. The
// second half prepares its data in order: the default phases, then the project's phases, then the
// cost of 1000, which the report shows as 1.000,00.
TEST_F(JanelasRelatorio, EstimativaPorPrazoOuPorPontoEDetalhamentoDeCustos)
{
    projeto("D1", Codigos::Desenvolvimento);
    funcao(Codigos::Desenvolvimento, "D1", Codigos::ALI, "Clientes");
    dm().ExecutarComando("INSERT INTO RECURSO (CO_RECURSO, DESCRICAO, CARGA_HORARIA, CUSTO_HORA) VALUES (1, 'Analista', 8, 50)");
    AlocarRecurso(dm(), "APP", "D1", 1, 2);
    {
        TfCustoProjetoDEstimar j(ContextoProjetoAtual());
        Ativar(&j);
        j.Calcular();
        j.Visualizar();
        ASSERT_EQ(visualizacoes().size(), 1) << caixas_.textos.join('|').toStdString();
        EXPECT_EQ(visualizacoes().first()->windowTitle(), "Visualizar - Custo Previsto por Prazo");
        EXPECT_TRUE(visualizacoes().first()->Localizar("Analista"));
        fecharVisualizacoes();
        j.findChild<QCheckBox*>("chkCustoPF")->setChecked(true);
        j.Visualizar();
        ASSERT_EQ(visualizacoes().size(), 1);
        EXPECT_EQ(visualizacoes().first()->windowTitle(), "Visualizar - Custo Previsto por Ponto de Função");
        fecharVisualizacoes();
    }
    GarantirFasesPadrao(dm());
    GarantirFasesProjeto(dm(), "APP", "D1");
    ApropriarCustos(dm(), "APP", "D1", 1000, "1:6");
    TfDetalharCustos d(ContextoProjetoAtual());
    Ativar(&d);
    d.LerLista();
    d.Listar();
    ASSERT_EQ(visualizacoes().size(), 1) << caixas_.textos.join('|').toStdString();
    TfVisualizarRelatorio* v = visualizacoes().first();
    EXPECT_EQ(v->windowTitle(), "Visualizar - Detalhamento de Custos");
    EXPECT_TRUE(v->Localizar("1.000,00"));
}

// "Imprimir" goes straight to the default printer; without one the user is told so and nothing is shown.
TEST_F(JanelasRelatorio, ImprimirSemImpressora)
{
    // With a default printer the test would send a page to paper, so it is skipped there.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a default printer";
    projeto("D1", Codigos::Desenvolvimento);
    funcao(Codigos::Desenvolvimento, "D1", Codigos::ALI, "Clientes");
    TfContagemDetalhada j(Codigos::Desenvolvimento);
    Ativar(&j);
    j.Calcular();
    caixas_.textos.clear();
    j.Imprimir();
    EXPECT_EQ(caixas_.textos, QStringList{"Não há impressora instalada para imprimir o relatório."});
    EXPECT_TRUE(visualizacoes().isEmpty());
}

} // namespace
