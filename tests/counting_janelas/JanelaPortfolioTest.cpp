// The "Portfólio" window over the store of the portfolio scenario: its table, its charts and its report show the
// figures of `medirix-cli portfolio --json`; the columns sort by value; the period filter reaches all of them.

#include "CenarioPortfolio.h"
#include "GraficosPortfolio.h"
#include "LeitorXlsx.h"
#include "QuadroGrafico.h"
#include "RelatorioPortfolio.h"
#include "ServicoRelatorios.h"
#include "TfPortfolio.h"
#include "Utilitarios.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <cmath>

namespace {

QString decimais(double v) { return FormatarExibicao(QStringLiteral("%.2n"), v).trimmed(); }

// A number as the table shows it ("1.234,50") or the workbook reader gives it back ("1234,5").
double numero(QString texto)
{
    bool ok = false;
    const double v = texto.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    EXPECT_TRUE(ok) << texto.toStdString();
    return v;
}

// The cells of the window's table by application code.
QMap<QString, QStringList> linhasDaTabela(const QTableView& t)
{
    QMap<QString, QStringList> linhas;
    const QAbstractItemModel* m = t.model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList celulas;
        for (int c = 0; c < m->columnCount(); ++c)
            celulas << m->index(r, c).data().toString();
        linhas.insert(celulas.first(), celulas);
    }
    return linhas;
}

QStringList colunaNaOrdem(const QTableView& t, int coluna)
{
    QStringList v;
    for (int r = 0; r < t.model()->rowCount(); ++r)
        v << t.model()->index(r, coluna).data().toString();
    return v;
}

} // namespace

class JanelaPortfolio : public CenarioPortfolio {
protected:
    // What `medirix-cli portfolio --json` writes (the command's own test runs it; run here it would take over the
    // connection of the test, whose name every data module of the process shares).
    QJsonObject json(const PeriodoPortfolio& periodo = {})
    {
        return PortfolioJson(CalcularPortfolio(dm(), periodo, LerEntradasPortfolio(dm())));
    }
};

TEST_P(JanelaPortfolio, TabelaGraficosERelatorioComOsNumerosDaLinhaDeComando)
{
    montar();
    const QJsonObject o = json();
    TfPortfolio janela;
    janela.DefinirBaseDados(&dm());
    janela.show();
    const QMap<QString, QStringList> tabela = linhasDaTabela(*janela.Tabela());
    const QJsonArray apps = o["aplicacoes"].toArray();
    ASSERT_EQ(tabela.size(), apps.size());
    const QStringList colunas = ColunasPortfolio();
    for (const QJsonValue& v : apps) {
        const QJsonObject a = v.toObject();
        const QStringList linha = tabela.value(a["aplicacao"].toString());
        ASSERT_EQ(linha.size(), colunas.size());
        const auto celula = [&](const char* coluna) { return linha.at(colunas.indexOf(QString::fromUtf8(coluna))); };
        const std::string onde = a["aplicacao"].toString().toStdString();
        EXPECT_EQ(celula("Não Ajustados"), decimais(a["nao_ajustados"].toDouble())) << onde;
        EXPECT_EQ(celula("Ajustados"), decimais(a["ajustados"].toDouble())) << onde;
        EXPECT_EQ(celula("Tamanho"), a["tamanho"].toString()) << onde;
        EXPECT_EQ(celula("Melhorias Ativas"), QString::number(a["melhorias"].toObject()["A"].toInt())) << onde;
        EXPECT_EQ(celula("Suspensas"), QString::number(a["melhorias"].toObject()["S"].toInt())) << onde;
        EXPECT_EQ(celula("Finalizadas"), QString::number(a["melhorias"].toObject()["F"].toInt())) << onde;
        const QJsonObject t = a["trabalho"].toObject();
        EXPECT_EQ(celula("Incluídos"), decimais(t["incluidos"].toDouble())) << onde;
        EXPECT_EQ(celula("Alterados"), decimais(t["alterados"].toDouble())) << onde;
        EXPECT_EQ(celula("Excluídos"), decimais(t["excluidos"].toDouble())) << onde;
        EXPECT_EQ(celula("Convertidos"), decimais(t["convertidos"].toDouble())) << onde;
        EXPECT_EQ(celula("Horas/PF"), QString()) << onde;
        EXPECT_EQ(celula("Última Alteração"), TextoData(QDate::fromString(a["ultima_alteracao"].toString(), Qt::ISODate)));
    }
    // And the sums the scenario kept, not only what both read alike.
    EXPECT_EQ(tabela.value("A1").at(2), decimais(a1.naoAjustados));
    EXPECT_EQ(tabela.value("A1").at(8), decimais(a1Trabalho.incluidos));

    // The charts: the baseline per application, the size after each finalization, the work per year by kind.
    const Grafico tamanho = janela.GraficoTamanho()->grafico();
    ASSERT_EQ(tamanho.paineis.size(), 1);
    ASSERT_EQ(tamanho.paineis.at(0).series.size(), 2);
    for (int i = 0; i < apps.size(); ++i) {
        EXPECT_EQ(tamanho.paineis.at(0).categorias.at(i), apps.at(i)["aplicacao"].toString());
        EXPECT_DOUBLE_EQ(tamanho.paineis.at(0).series.at(0).valores.at(i), apps.at(i)["nao_ajustados"].toDouble());
        EXPECT_DOUBLE_EQ(tamanho.paineis.at(0).series.at(1).valores.at(i), apps.at(i)["ajustados"].toDouble());
    }
    const PainelGrafico evolucao = janela.GraficoEvolucao()->grafico().paineis.value(0);
    EXPECT_EQ(evolucao.forma, FormaPainel::Linhas);
    // A1 and A3 have finalizations, A2 none: two lines over the five dates of both.
    ASSERT_EQ(evolucao.series.size(), 2);
    ASSERT_EQ(evolucao.categorias.size(), 5);
    for (const SerieGrafico& s : evolucao.series) {
        QJsonArray pontos;
        for (const QJsonValue& v : apps)
            if (v.toObject()["aplicacao"].toString() == s.nome)
                pontos = v.toObject()["evolucao"].toArray();
        ASSERT_FALSE(pontos.isEmpty()) << s.nome.toStdString();
        for (const QJsonValue& p : pontos) {
            const int c = int(evolucao.categorias.indexOf(
                TextoData(QDate::fromString(p.toObject()["data"].toString(), Qt::ISODate))));
            ASSERT_GE(c, 0);
            EXPECT_DOUBLE_EQ(s.valores.at(c), p.toObject()["ajustados"].toDouble()) << s.nome.toStdString();
        }
    }
    // Each line has values at its own finalizations only, and the dates stand at their day.
    EXPECT_TRUE(std::isnan(evolucao.series.at(1).valores.at(0)));
    EXPECT_TRUE(std::isnan(evolucao.series.at(0).valores.at(3)));
    ASSERT_EQ(evolucao.posicoes.size(), 5);
    EXPECT_DOUBLE_EQ(evolucao.posicoes.at(1) - evolucao.posicoes.at(0), QDate(2024, 3, 10).daysTo(QDate(2024, 9, 1)));
    const PainelGrafico trabalho = janela.GraficoTrabalho()->grafico().paineis.value(0);
    EXPECT_EQ(trabalho.forma, FormaPainel::Empilhadas);
    const QJsonArray anos = o["por_ano"].toArray();
    ASSERT_EQ(trabalho.categorias.size(), anos.size());
    const char* tipos[] = {"incluidos", "alterados", "excluidos", "convertidos"};
    for (int i = 0; i < anos.size(); ++i) {
        EXPECT_EQ(trabalho.categorias.at(i), QString::number(anos.at(i)["ano"].toInt()));
        for (int s = 0; s < 4; ++s) {
            EXPECT_DOUBLE_EQ(trabalho.series.at(s).valores.at(i), anos.at(i)[tipos[s]].toDouble()) << tipos[s];
        }
    }
    // The stack of a year sets the scale, not its largest kind alone.
    EXPECT_GE(TopoEscala(trabalho), ano2025.total());

    // The report: its rows are the window's lines, and every export carries them.
    QTemporaryDir pasta;
    PedidoRelatorio pedido;
    pedido.dataEmissao = TextoData(QDate::currentDate());
    pedido.baseExportacao = pasta.filePath("Portfolio");
    const RelatorioPreparado r =
        PrepararRelatorio(dm(), Relatorio::Portfolio, pedido, QStringLiteral(MEDIRIX_MODELOS), pasta.path());
    const DadosRelatorio dados = ColetarDados(dm(), Relatorio::Portfolio, pedido);
    ASSERT_EQ(dados.linhas.size(), tabela.size());
    for (const LinhaDados& l : dados.linhas) {
        EXPECT_EQ(l.valores(), tabela.value(l.value("APLICACAO")));
    }
    EXPECT_EQ(dados.listas.value("frxDBPortfolioAnos").size(), anos.size());
    EXPECT_EQ(r.variaveis.value("titulo"), QStringLiteral("Portfólio"));
    SaidasRelatorio saidas;
    saidas.pdf = saidas.html = saidas.xls = saidas.rtf = true;
    QStringList arquivos;
    QString erro;
    ASSERT_TRUE(ExportarRelatorio(r, saidas, arquivos, erro)) << erro.toStdString();
    ASSERT_EQ(arquivos.size(), 4);
    for (const QString& a : arquivos) {
        EXPECT_GT(QFileInfo(a).size(), 0) << a.toStdString();
    }
    QFile html(pedido.baseExportacao + ".html");
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QString textoHtml = QString::fromUtf8(html.readAll());
    for (const QStringList& linha : tabela) {
        EXPECT_TRUE(textoHtml.contains(linha.at(1))) << linha.at(1).toStdString();
    }
    // The workbook read back holds each application's line, numbers and all.
    const LinhasPlanilha planilha = LerXlsx(pedido.baseExportacao + ".xlsx");
    for (const QStringList& linha : tabela) {
        bool achou = false;
        for (const LinhaPlanilha& l : planilha) {
            if (l.celula(0) != linha.at(0))
                continue;
            achou = true;
            EXPECT_DOUBLE_EQ(numero(l.celula(2)), numero(linha.at(2))) << linha.at(0).toStdString();
            EXPECT_DOUBLE_EQ(numero(l.celula(8)), numero(linha.at(8))) << linha.at(0).toStdString();
        }
        EXPECT_TRUE(achou) << linha.at(0).toStdString();
    }
}

TEST_P(JanelaPortfolio, OrdenaPorValorEFiltraPeloPeriodo)
{
    montar();
    TfPortfolio janela;
    janela.DefinirBaseDados(&dm());
    janela.show();
    QTableView& t = *janela.Tabela();
    // "31,00" sorts after "6,00" and "7,00" by value, not before them as text would.
    t.sortByColumn(2, Qt::AscendingOrder);
    EXPECT_EQ(colunaNaOrdem(t, 0), (QStringList{"A3", "A2", "A1"}));
    t.sortByColumn(2, Qt::DescendingOrder);
    EXPECT_EQ(colunaNaOrdem(t, 0), (QStringList{"A1", "A2", "A3"}));
    t.sortByColumn(7, Qt::DescendingOrder); // finalized enhancements: 2, 1, 0
    EXPECT_EQ(colunaNaOrdem(t, 0).first(), "A1");
    EXPECT_EQ(colunaNaOrdem(t, 0).last(), "A2");

    // The period keeps the chosen order and gives the figures of the command line for the same period.
    janela.DefinirPeriodo({QDate(2025, 1, 1), QDate(2025, 5, 31)});
    janela.Calcular();
    EXPECT_EQ(colunaNaOrdem(t, 0).first(), "A1");
    const QJsonObject o = json({QDate(2025, 1, 1), QDate(2025, 5, 31)});
    const QMap<QString, QStringList> tabela = linhasDaTabela(t);
    for (const QJsonValue& v : o["aplicacoes"].toArray()) {
        const QJsonObject a = v.toObject();
        EXPECT_EQ(tabela.value(a["aplicacao"].toString()).at(8), decimais(a["trabalho"].toObject()["incluidos"].toDouble()));
    }
    EXPECT_EQ(tabela.value("A1").at(8), decimais(a1Trabalho2025.incluidos));
    EXPECT_EQ(tabela.value("A3").at(10), decimais(0));
    EXPECT_EQ(janela.GraficoEvolucao()->grafico().paineis.value(0).categorias,
              (QStringList{"15/02/2025", "05/05/2025"}));
    EXPECT_EQ(janela.TabelaAnos()->model()->rowCount(), 1);

    // The report of the window's period says it and counts the same.
    PedidoRelatorio pedido;
    pedido.periodoDesde = janela.Periodo().desde;
    pedido.periodoAte = janela.Periodo().ate;
    const DadosRelatorio dados = ColetarDados(dm(), Relatorio::Portfolio, pedido);
    EXPECT_EQ(dados.variaveis.value("Periodo"), "Finalizadas de 01/01/2025 a 31/05/2025");
    EXPECT_EQ(dados.variaveis.value("TotalIncluidos"), decimais(a1Trabalho2025.incluidos));
}

INSTANCIAR_NAS_DUAS_BASES(JanelaPortfolio);
