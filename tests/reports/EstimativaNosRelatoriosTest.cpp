// What the cost reports show a manager, on both stores: every input of the estimate with the value used, the
// scenarios side by side, planned against actual per phase, and the charts (a picture in the PDF and in the
// HTML, its bars in proportion to the numbers).

#include "CenarioEstimativa.h"
#include "CenariosEstimativa.h"
#include "ComandosCli.h"
#include "DadosEstimativa.h"
#include "EstimativaProjeto.h"
#include "EstimativasSalvas.h"
#include "ExecucaoComando.h"
#include "FasesCustos.h"
#include "GraficosContagem.h"
#include "GraficosEstimativa.h"
#include "LeitorPlanilha.h"
#include "ModuloDados.h"
#include "RegrasContagem.h"
#include "ServicoRelatorios.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <functional>

namespace {

const QString Modelos = QStringLiteral(MEDIRIX_MODELOS);

QString executarPrograma(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of a PDF with its white space made single, so that a value found is the value beside its caption.
QString textoPdf(const QString& arquivo)
{
    return executarPrograma("pdftotext", {"-layout", arquivo, "-"}).simplified();
}

// The pictures of a PDF: the rows of `pdfimages -list` after its two heading lines.
int imagensPdf(const QString& arquivo)
{
    return std::max<int>(0, int(executarPrograma("pdfimages", {"-list", arquivo}).trimmed().split('\n').size()) - 2);
}

QString lerTexto(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The first PNG embedded in an HTML page.
QImage imagemDoHtml(const QString& html)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("src=\"data:image/png;base64,([A-Za-z0-9+/=]+)\"")).match(html);
    return m.hasMatch() ? QImage::fromData(QByteArray::fromBase64(m.captured(1).toLatin1()), "PNG") : QImage();
}

// The bars of one colour, left to right: the height in pixels of each run of columns holding that colour.
QList<int> alturasDasBarras(const QImage& imagem, const QColor& cor)
{
    QList<int> alturas;
    int atual = 0;
    for (int x = 0; x < imagem.width(); ++x) {
        int n = 0;
        for (int y = 0; y < imagem.height(); ++y)
            n += imagem.pixelColor(x, y) == cor;
        if (n > 0)
            atual = std::max(atual, n);
        else if (atual > 0) {
            alturas << atual;
            atual = 0;
        }
    }
    if (atual > 0)
        alturas << atual;
    return alturas;
}

class EstimativaNosRelatorios : public CenarioEstimativa {
protected:
    void SetUp() override
    {
        CenarioEstimativa::SetUp();
        CopiarModelos(Modelos, base_.pasta());
    }
    Execucao relatorio(const QStringList& argumentos)
    {
        return ExecutarComandoCli(ComandoReport, argumentos, base_.pasta());
    }
    void custo(int fase, int item, const char* descricao, double previsto, double efetivo)
    {
        dm().ExecutarComando("INSERT INTO CUSTO (CO_APLICATIVO, CO_PROJETO, NU_FASE, ITEM, DESCRICAO, VALOR, VALOR_EFETIVO) "
                             "VALUES ('APP', 'D', ?, ?, ?, ?, ?)",
                             {fase, item, QString::fromUtf8(descricao), previsto, efetivo});
    }
    QString arquivo(const QString& nome) const { return pasta_.filePath(nome); }
    QTemporaryDir pasta_;
};

// Every input of the estimate, with the value the calculation used, is in the PDF text of the cost report.
TEST_P(EstimativaNosRelatorios, RelatorioDeCustoImprimeAsEntradasUsadas)
{
    projetoComEquipe();
    const QStringList todosMultiplicadores{"RELY", "DATA", "CPLX", "RUSE", "DOCU", "TIME", "STOR", "PVOL", "ACAP",
                                           "PCAP", "AEXP", "PEXP", "LTEX", "PCON", "TOOL", "SITE", "SCED"};
    struct Caso {
        QStringList opcoes;
        QStringList esperados;
    };
    const Caso casos[] = {
        // Rate rule, detailed size with the factor (19 × 0,65), a custom scale factor, saved N and C typed.
        {{"--environment", "10", "--days", "20", "--factor", "--scale", "PREC=0,05", "--n", "3,5", "--c", "0,3"},
         {"Tamanho utilizado Contagem detalhada, com fator de ajuste", "Pontos não ajustados 19,00",
          "Pontos utilizados 12,35", "Ambiente 10 - Java", "Esforço (h/pf) 16,00", "Produtividade (pf/h) 0,0625",
          "Dias no mês 20", "Regra de esforço Taxa de esforço (16,00 h/pf)",
          "Fatores de escala PREC 0,05; FLEX 0,03; RESL 0,03; TEAM 0,03; PMAT 0,03", "Cenário Personalizado",
          "Equação de tempo N = 3,50; C = 0,30000000", "Base de custo Por prazo (equipe alocada)",
          "Fator de ajuste 0,65", "Custo por ponto de função 0,00", "Pontos não-mensuráveis 0,00",
          "Equipe 2 × 1 - Analista (8,00 h/dia, 50,00/hora); 3 × 2 - Programador (8,00 h/dia, 40,00/"}},
        // Under the schedule basis the cost per point still prices the non-measurable items: it is printed. A scale
        // factor far outside its table is printed with its warning.
        {{"--environment", "10", "--cost-per-point", "75,50", "--scale", "TEAM=0,9"},
         {"Base de custo Por prazo (equipe alocada)", "Custo por ponto de função 75,50",
          "Fator de ajuste 0,65 (não utilizado)", "Avisos TEAM 0,9 está muito fora da tabela (0,00 a 0,05)."}},
        // Lines rule under the pessimistic scenario: its multipliers, estimated size without the factor.
        {{"--environment", "10", "--lines", "--scenario", "pessimista", "--size", "estimated"},
         {"Tamanho utilizado Contagem estimada, sem fator de ajuste", "Pontos não ajustados 19,00",
          "Dias no mês 19", "Regra de esforço Linhas de código (KSLOC/PF 50)", "PREC 0,04; FLEX 0,04",
          "RELY 1,15; DATA 1,08; CPLX 1,15", "SITE 1,10; SCED 1,08", "Cenário Pessimista",
          "Equação de tempo N = 3,67; C = 0,28040000"}},
        // Cost by point.
        {{"--environment", "10", "--cost-per-point", "100,00", "--cost-basis", "pf", "--scenario", "otimista"},
         {"Cenário Otimista", "Base de custo Por ponto de função (Custo/PF 100,00)", "Pontos utilizados 19,00"}},
    };
    int n = 0;
    for (const Caso& c : casos) {
        const QString pdf = arquivo(QStringLiteral("custo%1.pdf").arg(++n));
        const Execucao r = relatorio(QStringList{"custo-previsto", "APP", "D", "--pdf", pdf} + c.opcoes);
        ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
        const QString texto = textoPdf(pdf);
        for (const QString& esperado : c.esperados)
            EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
        for (const QString& m : todosMultiplicadores)
            EXPECT_TRUE(texto.contains(QRegularExpression(m + " \\d,\\d\\d"))) << m.toStdString();
    }
}

// The reduction factor of an enhancement is printed with the value the calculation used.
TEST_P(EstimativaNosRelatorios, RelatorioDeMelhoriaImprimeORedutor)
{
    criarBaseEMelhoria("APP");
    incluir(Codigos::Melhoria, "APP", "M", "ALI", "Novo", 1, 10);
    equipe("M");
    for (const auto& [redutor, impresso] : {std::pair{"2", "Fator de redução 2"}, std::pair{"7", "Fator de redução 4"}}) {
        const QString pdf = arquivo(QStringLiteral("melhoria%1.pdf").arg(redutor));
        const Execucao r = relatorio({"custo-previsto", "APP", "M", "--environment", "10", "--reduction", redutor,
                                      "--pdf", pdf});
        ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
        const QString texto = textoPdf(pdf);
        EXPECT_TRUE(texto.contains(QString::fromUtf8(impresso))) << texto.toStdString();
        EXPECT_TRUE(texto.contains("Contagem detalhada, sem fator de ajuste"));
    }
}

// "Detalhamento de Custos": planned, actual and the deviation (value and per cent) per phase and for the project.
TEST_P(EstimativaNosRelatorios, DetalhamentoPrevistoContraEfetivoPorFase)
{
    criarAplicacao("APP");
    criarProjeto("APP", "D", Codigos::Desenvolvimento);
    GarantirFasesPadrao(dm());
    custo(1, 0, "Proposta", 100, 120);
    custo(3, 0, "Desenho", 200, 150);
    custo(3, 1, "Protótipo", 50.5, 50);
    custo(6, 0, "Manutenção", 40, 0);
    const QList<CustoFase> fases = CustosPorFase(dm(), "APP", "D");
    ASSERT_EQ(fases.size(), 3);
    EXPECT_DOUBLE_EQ(fases.at(1).previsto, 250.5);
    EXPECT_DOUBLE_EQ(fases.at(1).desvio(), -50.5);
    EXPECT_FALSE(CustoFase{}.desvioPercentual().has_value()) << "nothing planned: no per cent";

    const QString pdf = arquivo("detalhe.pdf");
    const Execucao r = relatorio({"detalhamento-custos", "APP", "D", "--pdf", pdf});
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    const QString texto = textoPdf(pdf);
    for (const char* linha : {"1 Proposta 100,00 120,00 20,00 20,00 %", "3 Desenho 250,50 200,00 -50,50 -20,16 %",
                              "6 Manutenção Corretiva 40,00 0,00 -40,00 -100,00 %",
                              "Total do projeto 390,50 320,00 -70,50 -18,05 %"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(linha))) << linha << "\n" << texto.toStdString();
}

// Each charted report carries its chart as a picture in the PDF and in the HTML; the picture of the cost detail
// has its bars in proportion to the planned and actual costs.
TEST_P(EstimativaNosRelatorios, GraficosNoPdfENoHtml)
{
    projetoComEquipe();
    GarantirFasesPadrao(dm());
    custo(1, 0, "Proposta", 100, 120);
    custo(3, 0, "Desenho", 400, 300);
    criarBaseEMelhoria("OUT");
    const QStringList relatorios[] = {{"contagem-detalhada", "APP", "D"},
                                      {"contagem-detalhada", "OUT", "D"},
                                      {"comparacao-cenarios", "APP", "D", "--environment", "10"},
                                      {"detalhamento-custos", "APP", "D"}};
    for (const QStringList& pedido : relatorios) {
        const QString base = arquivo(pedido.first() + pedido.at(1));
        const Execucao r = relatorio(pedido + QStringList{"--pdf", base + ".pdf", "--html", base + ".html"});
        ASSERT_EQ(r.codigo, 0) << pedido.join(' ').toStdString() << r.erros.toStdString();
        EXPECT_GE(imagensPdf(base + ".pdf"), 1) << pedido.join(' ').toStdString();
        const QImage imagem = imagemDoHtml(lerTexto(base + ".html"));
        EXPECT_EQ(imagem.width(), 1240) << pedido.join(' ').toStdString(); // drawn at twice its size on the page
        EXPECT_GE(imagem.height(), 500) << pedido.join(' ').toStdString();
    }
    // The workbook of the count carries the numbers its chart shows: ALI 14 raw, 9,10 adjusted (× 0,65).
    const QString xlsx = arquivo("contagem.xlsx");
    ASSERT_EQ(relatorio({"contagem-detalhada", "APP", "D", "--xlsx", xlsx}).codigo, 0);
    PlanilhaLida planilha;
    QString erro;
    ASSERT_TRUE(planilha.abrir(xlsx, erro)) << erro.toStdString();
    bool achada = false;
    for (int l = 1; l <= planilha.ultimaLinha() && !achada; ++l) {
        const QStringList linha = planilha.linha(l, "C");
        achada = linha.value(0).contains("(ALI)") && linha.value(1).toDouble() == 14 && linha.value(2).toDouble() == 9.1;
    }
    EXPECT_TRUE(achada) << "a row ALI | 14 | 9,10 in the workbook";

    const QImage custos = imagemDoHtml(lerTexto(arquivo("detalhamento-custosAPP.html")));
    const QList<int> previstos = alturasDasBarras(custos, CoresSeries().at(0));
    const QList<int> efetivos = alturasDasBarras(custos, CoresSeries().at(1));
    ASSERT_EQ(previstos.size(), 2);
    ASSERT_EQ(efetivos.size(), 2);
    // 100 and 400 planned, 120 and 300 actual: the scale tops at 500.
    EXPECT_NEAR(double(previstos.at(0)) / previstos.at(1), 100.0 / 400, 0.01);
    EXPECT_NEAR(double(efetivos.at(0)) / previstos.at(1), 120.0 / 400, 0.01);
    EXPECT_NEAR(double(efetivos.at(1)) / previstos.at(1), 300.0 / 400, 0.01);
}

// The workbook and the RTF of each charted report carry the chart as a picture (never a lone U+FFFC), and the
// deviation per cent is a number with a per-cent format, as every other figure is a number.
TEST_P(EstimativaNosRelatorios, GraficosNaPlanilhaENoRtf)
{
    projetoComEquipe();
    GarantirFasesPadrao(dm());
    custo(1, 0, "Proposta", 100, 120);
    custo(3, 0, "Desenho", 400, 300);
    const QStringList relatorios[] = {{"contagem-detalhada", "APP", "D"},
                                      {"comparacao-cenarios", "APP", "D", "--environment", "10"},
                                      {"detalhamento-custos", "APP", "D"}};
    for (const QStringList& pedido : relatorios) {
        SCOPED_TRACE(pedido.join(' ').toStdString());
        const QString base = arquivo(pedido.first());
        const Execucao r = relatorio(pedido + QStringList{"--xlsx", base + ".xlsx", "--rtf", base + ".rtf"});
        ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
        // The picture inside the workbook's zip, and no cell holding the object character.
        const QString conteudo = executarPrograma("unzip", {"-l", base + ".xlsx"});
        EXPECT_TRUE(conteudo.contains(QRegularExpression("xl/media/image1\\.png"))) << conteudo.toStdString();
        EXPECT_TRUE(conteudo.contains("xl/drawings/drawing1.xml")) << conteudo.toStdString();
        const QString textos = executarPrograma("unzip", {"-p", base + ".xlsx", "xl/sharedStrings.xml"});
        EXPECT_FALSE(textos.contains(QChar(0xFFFC))) << "a cell with only the object character";
        PlanilhaLida planilha;
        QString erro;
        ASSERT_TRUE(planilha.abrir(base + ".xlsx", erro)) << erro.toStdString();
        for (int l = 1; l <= planilha.ultimaLinha(); ++l)
            for (const QString& t : planilha.linha(l, "H"))
                EXPECT_FALSE(t.contains(QChar(0xFFFC))) << l;
        // The RTF embeds the PNG: its signature in hexadecimal follows the picture's control words.
        const QString rtf = lerTexto(base + ".rtf");
        EXPECT_TRUE(rtf.contains(QRegularExpression("\\{\\\\pict\\\\pngblip\\\\picw\\d+\\\\pich\\d+\\\\picwgoal\\d+"
                                                    "\\\\pichgoal\\d+\\s*89504e470d0a1a0a")))
            << rtf.left(2000).toStdString();
        EXPECT_FALSE(rtf.contains("\\u-4?")) << "no object character in the text";
        EXPECT_EQ(rtf.count('{'), rtf.count('}'));
    }
    // "Desvio (%)": 20 % over on phase 1, 25 % under on phase 3, 16 % under for the project (420 against 500).
    PlanilhaLida planilha;
    QString erro;
    ASSERT_TRUE(planilha.abrir(arquivo("detalhamento-custos.xlsx"), erro)) << erro.toStdString();
    QStringList percentuais;
    for (int l = 1; l <= planilha.ultimaLinha(); ++l)
        for (const char* coluna : {"A", "B", "C", "D", "E", "F", "G", "H"}) {
            const QString ref = QString::fromLatin1(coluna) + QString::number(l);
            if (planilha.estilo(ref).formato.endsWith('%')) {
                EXPECT_EQ(planilha.estilo(ref).formato, "0.00%") << ref.toStdString();
                EXPECT_EQ(planilha.celula(ref).tipo, "n") << ref.toStdString();
                percentuais << planilha.texto(ref);
            }
            EXPECT_FALSE(planilha.texto(ref).endsWith(QLatin1Char(0x25))) << ref.toStdString() << " a per cent stored as text";
        }
    ASSERT_EQ(percentuais.size(), 3) << percentuais.join(' ').toStdString();
    EXPECT_DOUBLE_EQ(percentuais.at(0).toDouble(), 0.2);
    EXPECT_DOUBLE_EQ(percentuais.at(1).toDouble(), -0.25);
    EXPECT_DOUBLE_EQ(percentuais.at(2).toDouble(), -0.16);
}

// The comparison report shows, for each scenario, the figures of that scenario's own estimate.
TEST_P(EstimativaNosRelatorios, ComparacaoDeCenariosComoTresEstimativas)
{
    projetoComEquipe();
    QStringList custos;
    for (Cenario c : Cenarios()) {
        OpcoesEstimativa o;
        o.ambiente = 10;
        o.modoLinhas = true;
        o.cenario = c;
        custos << EstimarProjeto(dm(), "APP", "D", false, o).resultado.custoPrazo.trimmed();
    }
    EXPECT_NE(custos.at(0), custos.at(2)) << "the scenarios differ under the lines rule";
    // The command takes the connection over: the estimates above are made first.
    const QString pdf = arquivo("cenarios.pdf");
    const Execucao r = relatorio({"comparacao-cenarios", "APP", "D", "--environment", "10", "--lines", "--pdf", pdf});
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    const QString texto = textoPdf(pdf);
    EXPECT_TRUE(texto.contains("Comparação de Cenários"));
    EXPECT_TRUE(texto.contains("Medida Pessimista Médio Otimista")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Pontos de função: 19,00 - Ambiente: Java")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Custo Previsto (por prazo) " + custos.join(' '))) << texto.toStdString();
    // Each scenario's own parameters: scale factors, multipliers, E and M (0,91 + 0,01 × 5 × 0,04, 0,03, 0,02).
    EXPECT_TRUE(texto.contains("E (expoente de esforço) 0,9120 0,9115 0,9110")) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QRegularExpression("M \\(produto dos multiplicadores\\) (\\d+,\\d{4}) 1,0000 (\\d+,\\d{4})")))
        << texto.toStdString();
    for (const char* lista : {"Pessimista PREC 0,04; FLEX 0,04", "Otimista PREC 0,02; FLEX 0,02", "RELY 1,15; DATA 1,08",
                              "RELY 0,88; DATA 0,94"})
        EXPECT_TRUE(texto.contains(lista)) << lista;
    EXPECT_TRUE(texto.contains("Fatores de escala Por cenário, nas tabelas acima")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Multiplicadores de esforço Por cenário, nas tabelas acima"));
}

// The report of a saved estimate prints what was saved, after the environment's name and rate, a resource's cost
// and the team changed.
TEST_P(EstimativaNosRelatorios, EstimativaGravadaImpressaComoFoiGravada)
{
    projetoComEquipe();
    OpcoesEstimativa o;
    o.ambiente = 10;
    o.diasMes = "20";
    const Estimativa e = EstimarProjeto(dm(), "APP", "D", false, o);
    ASSERT_EQ(e.resultado.custoPrazo.trimmed(), "13.376,00");
    GravarEstimativa(dm(), "APP", "D", Codigos::Desenvolvimento, e, "Proposta de janeiro",
                     Pessoa{3, "Ana Lima", "estacao-3"}, QDateTime(QDate(2027, 1, 4), QTime(9, 5, 0)));
    dm().ExecutarComando("UPDATE AMBIENTE SET DESCRICAO = 'Cobol', ESFORCO = 32, PRODUTIVIDADE = 0.03125");
    dm().ExecutarComando("UPDATE RECURSO SET CUSTO_HORA = 99 WHERE CO_RECURSO = 1");
    AlocarRecurso(dm(), "APP", "D", 2, 9);

    const EstimativaSalva s = *LerEstimativaSalva(dm(), "APP", "D", 1);
    const ConteudoRelatorioEstimativa c = ConteudoRelatorioEstimativaSalva(s);
    PedidoRelatorio p;
    p.aplicacao = "APP";
    p.projeto = "D";
    p.categoria = s.categoria;
    p.dataEmissao = "05/01/2027";
    p.conteudo = ConteudoPronto{c.variaveis, c.colunas, c.saidas, {{ConjuntoEntradasEstimativa, c.entradas}}};
    const RelatorioPreparado r = PrepararRelatorio(dm(), Relatorio::EstimativaGravada, p, Modelos, pasta_.path());
    QStringList arquivos;
    QString erro;
    SaidasRelatorio saidas;
    saidas.pdf = true;
    ASSERT_TRUE(ExportarRelatorio(r, saidas, arquivos, erro)) << erro.toStdString();
    ASSERT_EQ(arquivos.size(), 1);
    EXPECT_TRUE(arquivos.at(0).endsWith("Estimativa_Gravada_APP_D.pdf")) << arquivos.at(0).toStdString();
    const QString texto = textoPdf(arquivos.at(0));
    for (const char* esperado :
         {"Estimativa Gravada", "Proposta de janeiro", "Gravada em 04/01/2027 09:05:00", "Gravada por Ana Lima",
          "Custo Previsto (por prazo) 13.376,00", "Custo Total 13.376,00", "Ambiente: Java", "Esforço (h/pf) 16,00",
          "Ambiente utilizado 10 - Java", "Dias no mês 20",
          "Equipe 2 × 1 - Analista (8,00 h/dia, 50,00/hora); 3 × 2 - Programador (8,00 h/dia, 40,00/"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    for (const char* ausente : {"Cobol", "32,00", "99,00", "9 × 2"})
        EXPECT_FALSE(texto.contains(QString::fromUtf8(ausente))) << ausente << "\n" << texto.toStdString();
}

INSTANCIAR_NAS_DUAS_BASES(EstimativaNosRelatorios);

// A rendering of a chart against its numbers: each bar as high as its value over the top of the scale, in a
// picture with room for the chart and in one too small for it (laid out larger and drawn scaled down).
TEST(GraficoBarras, AlturasProporcionaisAosValores)
{
    const Grafico g{QStringLiteral("Teste"),
                    {PainelGrafico{QStringLiteral("Painel"),
                                   {"A", "B", "C", "D"},
                                   {SerieGrafico{"um", CoresSeries().at(0), {7, 14, 3.5, 21}},
                                    SerieGrafico{"dois", CoresSeries().at(1), {10, 0, 1, 5.25}}},
                                   2}}};
    const double topo = TopoEscala(g.paineis.first());
    EXPECT_EQ(topo, 25);
    for (const QSize tamanho : {QSize(900, 420), QSize(300, 170)}) {
        const QImage imagem = ImagemGrafico(g, tamanho);
        const double area = AreaBarras(g, QRectF(QPointF(0, 0), QSizeF(tamanho)), 0).height();
        EXPECT_GT(area, tamanho.height() / 3) << tamanho.width();
        const QList<int> um = alturasDasBarras(imagem, CoresSeries().at(0));
        const QList<int> dois = alturasDasBarras(imagem, CoresSeries().at(1));
        ASSERT_EQ(um.size(), 4) << tamanho.width();
        ASSERT_EQ(dois.size(), 3) << "a bar of 0 has no height";
        const double valoresUm[] = {7, 14, 3.5, 21}, valoresDois[] = {10, 1, 5.25};
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(um.at(i), area * valoresUm[i] / topo, 1.0) << tamanho.width() << " " << i;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(dois.at(i), area * valoresDois[i] / topo, 1.0) << tamanho.width() << " " << i;
    }

    struct Caso {
        double maior, topo;
    };
    for (const Caso& c : {Caso{0, 1}, Caso{0.3, 0.5}, Caso{1, 1}, Caso{19, 20}, Caso{21, 25}, Caso{101, 200},
                          Caso{13376, 20000}, Caso{45000, 50000}})
        EXPECT_DOUBLE_EQ(TopoEscala(PainelGrafico{{}, {"x"}, {SerieGrafico{{}, Qt::red, {c.maior}}}, 0}), c.topo)
            << c.maior;
}

// A scatter panel: each point where its abscissa and value put it on equal scales from 0, the dashed diagonal
// through the plot, and only the series in the legend.
TEST(GraficoBarras, DispersaoComDiagonal)
{
    const QColor cor(0xc0, 0x20, 0x20);
    PainelGrafico painel{QStringLiteral("Estimadas contra realizadas"), {"P1", "P2"}, {}, 0};
    painel.dispersao = true;
    SerieGrafico serie{QStringLiteral("Depois"), cor, {100, 180}};
    serie.abscissas = {200, 60};
    painel.series = {serie};
    const Grafico g{QStringLiteral("Calibração"), {painel}};
    EXPECT_EQ(TopoEscala(painel), 200) << "the abscissas count toward the scale";
    const QSize tamanho(600, 420);
    const QImage imagem = ImagemGrafico(g, tamanho);
    const QRectF area = AreaBarras(g, QRectF(QPointF(0, 0), QSizeF(tamanho)), 0);
    ASSERT_GT(area.width(), 200);
    // Some pixel of `quer` within `raio` of the point (x, y) of the plot.
    const auto perto = [&](double x, double y, const std::function<bool(QColor)>& quer, int raio) {
        const QPointF p(area.left() + area.width() * x / 200, area.bottom() - area.height() * y / 200);
        for (int dx = -raio; dx <= raio; ++dx)
            for (int dy = -raio; dy <= raio; ++dy) {
                const QPoint q(int(p.x()) + dx, int(p.y()) + dy);
                if (imagem.rect().contains(q) && quer(imagem.pixelColor(q)))
                    return true;
            }
        return false;
    };
    const auto daSerie = [&](QColor c) { return std::abs(c.red() - cor.red()) < 40 && c.green() < 90 && c.blue() < 90; };
    const auto cinza = [](QColor c) {
        return c.red() < 200 && std::abs(c.red() - c.green()) < 12 && std::abs(c.green() - c.blue()) < 12;
    };
    EXPECT_TRUE(perto(200, 100, daSerie, 3));
    EXPECT_TRUE(perto(60, 180, daSerie, 3));
    EXPECT_FALSE(perto(100, 100, daSerie, 6)) << "no point where none was given";
    int naDiagonal = 0;
    for (double t : {30.0, 70.0, 110.0, 150.0, 190.0})
        naDiagonal += perto(t, t, cinza, 2) ? 1 : 0;
    EXPECT_GE(naDiagonal, 3) << "the dashed diagonal runs through the plot";
    QStringList textos;
    for (const TextoGrafico& t : TextosGrafico(g, tamanho))
        textos << t.texto;
    EXPECT_TRUE(textos.contains("Depois")) << textos.join('|').toStdString();
    EXPECT_EQ(textos.count("Depois"), 1);
}

// The texts of a chart: category labels whole when there is room, values with the panel's decimals, and no two
// values on top of each other.
TEST(GraficoBarras, RotulosInteirosValoresSemColisao)
{
    PainelGrafico fases{QStringLiteral("Custo por fase"), {}, {}, 2};
    SerieGrafico previsto{"Previsto", CoresSeries().at(0), {}}, efetivo{"Efetivo", CoresSeries().at(1), {}};
    const char* nomes[] = {"1 Proposta", "2 Requerimentos", "3 Desenho", "4 Construção", "5 Entrega",
                           "6 Manutenção Corretiva"};
    for (int i = 0; i < 6; ++i) {
        fases.categorias << QString::fromUtf8(nomes[i]);
        previsto.valores << 62500000 + i;
        efetivo.valores << 66875000 + i;
    }
    fases.series = {previsto, efetivo};
    PainelGrafico cenarios{QStringLiteral("Prazo (meses)"), {"Pessimista", "Médio", "Otimista"},
                           {SerieGrafico{"Prazo previsto", CoresSeries().at(1), {17.8, 12.92, 3}},
                            SerieGrafico{"Prazo ideal", CoresSeries().at(2), {9.5, 8.25, 7}}},
                           2};
    for (const QSize tamanho : {QSize(620, 280), QSize(900, 420)}) {
        SCOPED_TRACE(tamanho.width());
        const QList<TextoGrafico> textos = TextosGrafico(Grafico{"Custo", {fases}}, tamanho);
        QStringList todos;
        for (const TextoGrafico& t : textos)
            todos << t.texto;
        for (const char* nome : nomes)
            EXPECT_TRUE(todos.contains(QString::fromUtf8(nome))) << nome << ": " << todos.join('|').toStdString();
        EXPECT_FALSE(todos.join(QString()).contains(QChar(0x2026))) << todos.join('|').toStdString();
        // The twelve values, none overlapping another.
        QList<QRectF> valores;
        for (const TextoGrafico& t : textos)
            if (t.texto.contains(QRegularExpression("^6\\d\\.\\d{3}\\.\\d{3}$")))
                valores << t.caixa;
        ASSERT_EQ(valores.size(), 12) << todos.join('|').toStdString();
        for (int a = 0; a < valores.size(); ++a)
            for (int b = a + 1; b < valores.size(); ++b)
                EXPECT_FALSE(valores.at(a).intersects(valores.at(b))) << a << " and " << b;

        // One series of wide values: neighbours never overlap either.
        PainelGrafico uma = fases;
        uma.series = {previsto};
        QList<QRectF> sozinhos;
        for (const TextoGrafico& t : TextosGrafico(Grafico{"Custo", {uma}}, tamanho))
            if (t.texto.contains(QRegularExpression("^6\\d\\.\\d{3}\\.\\d{3}$")))
                sozinhos << t.caixa;
        ASSERT_EQ(sozinhos.size(), 6);
        for (int a = 0; a + 1 < sozinhos.size(); ++a)
            EXPECT_FALSE(sozinhos.at(a).intersects(sozinhos.at(a + 1))) << a;

        const QList<TextoGrafico> prazos = TextosGrafico(Grafico{"Cenários", {cenarios, cenarios}}, tamanho);
        QStringList textosPrazo;
        for (const TextoGrafico& t : prazos)
            textosPrazo << t.texto;
        for (const char* v : {"17,80", "12,92", "3,00", "9,50", "8,25", "7,00", "Pessimista", "Otimista"})
            EXPECT_TRUE(textosPrazo.contains(QString::fromUtf8(v))) << v << ": " << textosPrazo.join('|').toStdString();
    }
}

// The count's chart lists the function types in the order of the count's table and window.
TEST(GraficoBarras, CategoriasNaOrdemDaTabela)
{
    PontosDesenvolvimento p;
    EXPECT_EQ(GraficoContagemDesenvolvimento(p).paineis.value(0).categorias,
              QStringList({"ALI", "AIE", "EE", "SE", "CE", "EEC", "AEC"}));
}

} // namespace
