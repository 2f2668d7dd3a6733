// The portfolio over a store built through the counting services: several applications, finalizations on
// several dates, enhancements of every situation; its figures against sums the test keeps as it builds.

#include "CenarioPortfolio.h"
#include "ExecucaoComando.h"
#include "LeitorXlsx.h"
#include "ModuloDados.h"
#include "Portfolio.h"
#include "RegrasContagem.h"
#include "Utilitarios.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

// Checks the portfolio by three routes: the command run through ExecutarComandoCli,
// CalcularPortfolio called directly, and the separate program started with QProcess. Tests that
// compare figures call montar() first and then read the expected values kept in a1, a2, a3 and the
// yearly sums; the wrong-usage test builds nothing. Hours per point and late change dates are not
// part of that scenario, so two tests add them, one in a hand-made EntradasPortfolio and one
// through table rows read by LerEntradasPortfolio.
class PortfolioBase : public CenarioPortfolio {};

namespace {

// Uses EXPECT so that one wrong figure does not hide the other three; onde names the application,
// year or period in the failure text.
void compararTrabalho(const QJsonObject& o, const TrabalhoMelhoria& t, const std::string& onde)
{
    EXPECT_DOUBLE_EQ(o["incluidos"].toDouble(), t.incluidos) << onde;
    EXPECT_DOUBLE_EQ(o["alterados"].toDouble(), t.alterados) << onde;
    EXPECT_DOUBLE_EQ(o["excluidos"].toDouble(), t.excluidos) << onde;
    EXPECT_DOUBLE_EQ(o["convertidos"].toDouble(), t.convertidos) << onde;
}

// Finds an application by its code, not its position. A missing code records a failure and gives
// an empty object, so the caller goes on reading zeros and empty arrays; ASSERT cannot be used
// here because it returns void.
QJsonObject aplicacao(const QJsonObject& portfolio, const QString& codigo)
{
    for (const QJsonValue& v : portfolio["aplicacoes"].toArray())
        if (v.toObject()["aplicacao"].toString() == codigo)
            return v.toObject();
    ADD_FAILURE() << "sem a aplicação " << codigo.toStdString();
    return {};
}

} // namespace

TEST_P(PortfolioBase, JsonDaLinhaDeComandoIgualAsSomasDoCenario)
{
    montar();
    const Execucao r = ExecutarComandoCli(ComandoPortfolio, {"--json", "--home", base_.pasta()}, base_.pasta());
    // Stops here on a failed run, so the error text is reported instead of a string of mismatches
    // from parsing an empty output.
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.saida.toUtf8()).object();
    ASSERT_EQ(o["aplicacoes"].toArray().size(), 3);

    // The expected counts are those of enhancements by situation, in the order of the keys A, S
    // and F. The esperado member is a reference into the fixture, so it must point at figures that
    // montar() has already filled.
    const struct {
        QString codigo;
        const EsperadoPortfolio& esperado;
        int ativas, suspensas, finalizadas;
    } casos[] = {{"A1", a1, 1, 1, 2}, {"A2", a2, 0, 0, 0}, {"A3", a3, 0, 0, 1}};
    for (const auto& c : casos) {
        const std::string onde = c.codigo.toStdString();
        const QJsonObject a = aplicacao(o, c.codigo);
        EXPECT_DOUBLE_EQ(a["nao_ajustados"].toDouble(), c.esperado.naoAjustados) << onde;
        // The adjusted size is rounded once, after the product: 7 points at 0.65 must give 4.55.
        EXPECT_DOUBLE_EQ(a["ajustados"].toDouble(), Arredondar(c.esperado.naoAjustados * c.esperado.fator, 2)) << onde;
        // The size class goes by the rounded adjusted points, not the unadjusted ones.
        EXPECT_EQ(a["tamanho"].toString(), ClasseTamanho(Arredondar(c.esperado.naoAjustados * c.esperado.fator, 2)));
        EXPECT_EQ(a["melhorias"].toObject()["A"].toInt(), c.ativas) << onde;
        EXPECT_EQ(a["melhorias"].toObject()["S"].toInt(), c.suspensas) << onde;
        EXPECT_EQ(a["melhorias"].toObject()["F"].toInt(), c.finalizadas) << onde;
        const QJsonArray evolucao = a["evolucao"].toArray();
        // The sizes must agree before the loop, which indexes both lists with the same i; the
        // points are compared in order.
        ASSERT_EQ(evolucao.size(), c.esperado.evolucao.size()) << onde;
        for (int i = 0; i < evolucao.size(); ++i) {
            EXPECT_EQ(evolucao.at(i)["data"].toString(), c.esperado.evolucao.at(i).first.toString(Qt::ISODate));
            EXPECT_DOUBLE_EQ(evolucao.at(i)["nao_ajustados"].toDouble(), c.esperado.evolucao.at(i).second)
                << onde << " ponto " << i;
        }
        // isNull() holds only for a key present with a JSON null; an absent key reads as undefined
        // and would fail. No hours are recorded in this scenario.
        EXPECT_TRUE(a["horas_por_ponto"].isNull()) << onde;
        EXPECT_EQ(a["ultima_alteracao"].toString(), QDate::currentDate().toString(Qt::ISODate)) << onde;
    }
    // The factor after each finalization: the development's own, then each enhancement's "after".
    const QJsonArray e1 = aplicacao(o, "A1")["evolucao"].toArray();
    // Point 0 is the development's finalization and point 1 the first enhancement's, so each keeps
    // the factor of its own moment and not the current one.
    EXPECT_DOUBLE_EQ(e1.at(0)["ajustados"].toDouble(), Arredondar(a1.evolucao.at(0).second * 1.07, 2));
    EXPECT_DOUBLE_EQ(e1.at(1)["ajustados"].toDouble(), Arredondar(a1.evolucao.at(1).second * 1.21, 2));
    EXPECT_EQ(aplicacao(o, "A1")["projeto_desenvolvimento"].toString(), "D");

    compararTrabalho(aplicacao(o, "A1")["trabalho"].toObject(), a1Trabalho, "A1");
    // A2 has no enhancements, so its work must be zero in all four figures.
    compararTrabalho(aplicacao(o, "A2")["trabalho"].toObject(), {}, "A2");
    // The overall work covers all applications, and the two years together must account for all of
    // it.
    compararTrabalho(o["trabalho"].toObject(), soma(ano2024, ano2025), "total");
    const QJsonArray anos = o["por_ano"].toArray();
    ASSERT_EQ(anos.size(), 2);
    EXPECT_EQ(anos.at(0)["ano"].toInt(), 2024);
    compararTrabalho(anos.at(0).toObject(), ano2024, "2024");
    EXPECT_EQ(anos.at(1)["ano"].toInt(), 2025);
    compararTrabalho(anos.at(1).toObject(), ano2025, "2025");
}

TEST_P(PortfolioBase, PeriodoRestringeOTrabalhoEAEvolucao)
{
    montar();
    // One limit is written day first and the other in ISO form: both are accepted, and the answer
    // gives both back in ISO.
    const Execucao r = ExecutarComandoCli(ComandoPortfolio, {"--since", "01/01/2025", "--until", "2025-05-31", "--json",
                                                             "--home", base_.pasta()}, base_.pasta());
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.saida.toUtf8()).object();
    EXPECT_EQ(o["desde"].toString(), "2025-01-01");
    EXPECT_EQ(o["ate"].toString(), "2025-05-31");
    // Only M2 of A1 falls in the period; A3's enhancement comes after it, its development inside.
    compararTrabalho(o["trabalho"].toObject(), a1Trabalho2025, "período");
    const QJsonObject a1j = aplicacao(o, "A1"), a3j = aplicacao(o, "A3");
    ASSERT_EQ(a1j["evolucao"].toArray().size(), 1);
    // The one point left is the third of the full history, at index 2, after the development and
    // M1; its size is the whole baseline at that moment and not just what the period added.
    EXPECT_DOUBLE_EQ(a1j["evolucao"].toArray().at(0)["nao_ajustados"].toDouble(), a1.evolucao.at(2).second);
    ASSERT_EQ(a3j["evolucao"].toArray().size(), 1);
    EXPECT_EQ(a3j["evolucao"].toArray().at(0)["projeto"].toString(), "D");
    // The baseline and the situations are those of today, whatever the period.
    EXPECT_DOUBLE_EQ(a1j["nao_ajustados"].toDouble(), a1.naoAjustados);
    // M1 was finalized before the period and is still counted here.
    EXPECT_EQ(a1j["melhorias"].toObject()["F"].toInt(), 2);
}

TEST_P(PortfolioBase, HorasRealizadasEUltimaAlteracaoVindasDeFora)
{
    montar();
    // Entries filled by hand test the calculation apart from the reading of the tables. Hours are
    // keyed by application and project, change dates by application alone.
    EntradasPortfolio entradas;
    entradas.horasRealizadas.insert({"A1", "M1"}, 100);
    entradas.horasRealizadas.insert({"A3", "D"}, 70);
    entradas.ultimaAlteracao.insert("A2", QDate(2030, 1, 2));
    entradas.ultimaAlteracao.insert("A3", QDate(2001, 1, 2)); // older than what its rows say: not shown
    const Portfolio p = CalcularPortfolio(dm(), {}, entradas);
    // From here on positions 0, 1 and 2 are read as A1, A2 and A3, so the order of the result
    // matters as well as its size.
    ASSERT_EQ(p.aplicacoes.size(), 3);
    const AplicacaoPortfolio& a1p = p.aplicacoes.at(0);
    ASSERT_TRUE(a1p.horasPorPonto.has_value());
    // Only M1 has hours, so only its points go into the divisor; M2 is finalized too but must not
    // dilute the ratio.
    EXPECT_DOUBLE_EQ(*a1p.horasPorPonto, Arredondar(100 / m1Ajustados, 2));
    // The development project by the baseline it left: 7 or more points at the factor 0.65.
    ASSERT_TRUE(p.aplicacoes.at(2).horasPorPonto.has_value());
    // Two roundings in this order: the points first, then the ratio. With 7 points, 7 × 0.65 =
    // 4.55 and 70 / 4.55 gives 15.38.
    EXPECT_DOUBLE_EQ(*p.aplicacoes.at(2).horasPorPonto,
                     Arredondar(70 / Arredondar(a3.evolucao.at(0).second * 0.65, 2), 2));
    // Without hours the ratio is absent, not zero, and the text line shows an empty cell for it.
    EXPECT_FALSE(p.aplicacoes.at(1).horasPorPonto.has_value());
    EXPECT_EQ(p.aplicacoes.at(1).ultimaAlteracao, QDate(2030, 1, 2));
    EXPECT_EQ(LinhaPortfolio(p.aplicacoes.at(1)).constLast(), "02/01/2030");
    EXPECT_GT(p.aplicacoes.at(2).ultimaAlteracao, QDate(2001, 1, 2));
    // The column is found by its heading, so new columns do not disturb the check; a renamed
    // heading must be changed here too, since indexOf would give -1.
    EXPECT_TRUE(LinhaPortfolio(p.aplicacoes.at(1)).at(ColunasPortfolio().indexOf("Horas/PF")).isEmpty());
}

// The last change of an application is the latest row of its history when that is later than its rows' dates;
// the hours per point come from the recorded actuals.
TEST_P(PortfolioBase, UltimaAlteracaoVemDoHistoricoEAsHorasDoRealizado)
{
    montar();
    // Written straight to the table to give A2 a moment far later than the dates of its own rows;
    // the time of day must be dropped when it is read.
    dm().ExecutarComando(QStringLiteral("INSERT INTO HISTORICO (CO_APLICATIVO, CO_PROJETO, ID_HISTORICO, QUANDO, "
                                        "NO_USUARIO, TABELA, ITEM, OPERACAO) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                         {QStringLiteral("A2"), QStringLiteral("D"), 9999, QStringLiteral("2031-05-06 07:08:09"),
                          QStringLiteral("ana"), QStringLiteral("FUN_TD_D"), QStringLiteral("1"), QStringLiteral("Alteração")});
    dm().ExecutarComando(QStringLiteral("INSERT INTO REALIZADO (CO_APLICATIVO, CO_PROJETO, CO_AMBIENTE, NU_HORAS, "
                                        "NU_MESES, NU_DIAS_MES) VALUES (?, ?, ?, ?, ?, ?)"),
                         {QStringLiteral("A1"), QStringLiteral("M1"), 10, 100.0, 2.0, 19.0});
    const EntradasPortfolio entradas = LerEntradasPortfolio(dm());
    EXPECT_EQ(entradas.ultimaAlteracao.value(QStringLiteral("A2")), QDate(2031, 5, 6));
    EXPECT_EQ(entradas.horasRealizadas.value({QStringLiteral("A1"), QStringLiteral("M1")}), 100.0);
    const Portfolio p = CalcularPortfolio(dm(), {}, entradas);
    ASSERT_EQ(p.aplicacoes.size(), 3);
    EXPECT_EQ(p.aplicacoes.at(1).ultimaAlteracao, QDate(2031, 5, 6));
    // A history row of A2 must not move the date of A1.
    EXPECT_LT(p.aplicacoes.at(0).ultimaAlteracao, QDate(2031, 5, 6));
    ASSERT_TRUE(p.aplicacoes.at(0).horasPorPonto.has_value());
    // The same 100 hours as in the hand-filled test, now read from REALIZADO, must give the same
    // ratio.
    EXPECT_DOUBLE_EQ(*p.aplicacoes.at(0).horasPorPonto, Arredondar(100 / m1Ajustados, 2));
}

TEST_P(PortfolioBase, TextoEArquivosDoRelatorioPelaLinhaDeComando)
{
    montar();
    // The models must be in the home folder before the program is started on it below.
    CopiarModelos(QStringLiteral(MEDIRIX_MODELOS), base_.pasta());
    const Execucao texto = ExecutarComandoCli(ComandoPortfolio, {"--home", base_.pasta()}, base_.pasta());
    ASSERT_EQ(texto.codigo, 0) << texto.erros.toStdString();
    const QStringList linhas = texto.saida.split('\n');
    // A heading and one line for each of the three applications, at the least.
    ASSERT_GE(linhas.size(), 4);
    EXPECT_TRUE(linhas.at(0).startsWith("Aplicação")) << linhas.at(0).toStdString();
    // simplified() reduces the column padding to single spaces, so the check does not depend on
    // widths. The space that ends the expected text makes the last count exactly 2 and not the
    // start of 20.
    const QString linhaA1 = linhas.at(1).simplified();
    const QString esperadaA1 = QStringLiteral("A1 Aplicação A1 %1 %2 Muito Pequeno 1 1 2 ")
                                   .arg(FormatarNumero(a1.naoAjustados, 2), FormatarNumero(Arredondar(a1.naoAjustados * 1.21, 2), 2));
    EXPECT_TRUE(linhaA1.startsWith(esperadaA1)) << linhaA1.toStdString() << " / " << esperadaA1.toStdString();
    // A pattern, because the spaces between columns vary; the line breaks at both ends make it
    // match a whole line.
    const QString ano = QStringLiteral("\n2024 +%1 +%2 +%3 +%4\n")
                            .arg(FormatarNumero(ano2024.incluidos, 2), FormatarNumero(ano2024.alterados, 2),
                                 FormatarNumero(ano2024.excluidos, 2), FormatarNumero(ano2024.convertidos, 2));
    EXPECT_TRUE(texto.saida.contains(QRegularExpression(ano))) << texto.saida.toStdString();

    // The program itself (this test program links another zip library, which the workbook writer's would meet).
    const QString pdf = base_.pasta() + "portfolio.pdf", xlsx = base_.pasta() + "portfolio.xlsx";
    QProcess programa;
    programa.start(QStringLiteral(MEDIRIX_CLI), {"--home", base_.pasta(), "portfolio", "--since", "2025-01-01",
                                                 "--pdf", pdf, "--xlsx", xlsx});
    // False on a time-out or a failed start, so the exit code is read only from a program that has
    // ended.
    ASSERT_TRUE(programa.waitForFinished(60000));
    ASSERT_EQ(programa.exitCode(), 0) << programa.readAllStandardError().toStdString();
    EXPECT_TRUE(QString::fromUtf8(programa.readAllStandardOutput()).contains(pdf));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF-"));
    // The workbook read back: A1's line with the inclusions of the period (M2 alone).
    bool achou = false;
    for (const LinhaPlanilha& l : LerXlsx(xlsx)) {
        // Column 0 holds the code, 2 the unadjusted points and 8 the inclusions, after the size
        // class and the three situation counts. Numbers are compared in plain form, not as
        // FormatarNumero writes them.
        if (l.celula(0) != "A1")
            continue;
        achou = true;
        EXPECT_EQ(l.celula(2), QString::number(a1.naoAjustados));
        EXPECT_EQ(l.celula(8), QString::number(a1Trabalho2025.incluidos));
    }
    // Without this flag, a workbook with no A1 line would pass with nothing compared.
    EXPECT_TRUE(achou);
}

TEST_P(PortfolioBase, UsoErradoDaLinhaDeComando)
{
    // In turn: an impossible date, an option without its value, an unknown option, a period that
    // ends before it starts, a file option without its path, and JSON asked together with a file.
    // Each must end with code 2, the usage on the error output and nothing on the normal one.
    for (const QStringList& errado : {QStringList{"--since", "32/13/2025"}, QStringList{"--since"},
                                      QStringList{"--xml"}, QStringList{"--since", "2025-02-01", "--until", "2025-01-01"},
                                      QStringList{"--pdf"}, QStringList{"--json", "--pdf", "x.pdf"}}) {
        const Execucao r = ExecutarComandoCli(ComandoPortfolio, errado, base_.pasta());
        EXPECT_EQ(r.codigo, 2) << errado.join(' ').toStdString();
        EXPECT_TRUE(r.erros.contains("Uso: medirix-cli portfolio")) << r.erros.toStdString();
        EXPECT_TRUE(r.saida.isEmpty());
    }
}

// TEST_P bodies run only through an instantiation; this one covers all the tests above.
INSTANCIAR_NAS_DUAS_BASES(PortfolioBase);
