// The portfolio over a store built through the counting services: several applications, finalizations on
// several dates, enhancements of every situation; its figures against sums the test keeps as it builds.

#include "CenarioContagem.h"
#include "CicloVida.h"
#include "ExecucaoComando.h"
#include "ItensInfluencia.h"
#include "ModuloDados.h"
#include "Portfolio.h"
#include "Utilitarios.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString D = Codigos::Desenvolvimento, M = Codigos::Melhoria;

struct Esperado {
    double naoAjustados = 0, fator = 0.65;
    QList<std::pair<QDate, double>> evolucao; // finalization date, unadjusted baseline after it
};

} // namespace

class PortfolioBase : public CenarioContagem {
protected:
    // Finalizes through the life-cycle procedure and moves the finalization to `data`, as if run on that day.
    void finalizarEm(const QString& app, const QString& proj, const QString& categoria, const QDate& data)
    {
        finalizar(app, proj, categoria);
        ASSERT_TRUE(dm().ExecutarComando(
            QStringLiteral("UPDATE PROJETO SET DT_FINALIZACAO = ? WHERE CO_APLICATIVO = ? AND CO_PROJETO = ?"),
            {data, app, proj}));
    }
    void caracteristicas(const QString& app, const QString& proj, const QString& categoria, int nivel)
    {
        ItensInfluencia itens;
        itens.niveis.fill(nivel);
        GravarItensInfluencia(dm(), app, proj, itens, categoria);
    }
    Funcao ler(NaturezaFuncao natureza, const QString& app, const QString& proj, int id)
    {
        Funcao f;
        EXPECT_TRUE(LerFuncao(dm(), natureza, M, app, proj, id, f));
        return f;
    }

    // A1: a development project (with a conversion input, gone at finalization) and four enhancements: two
    // finalized in 2024 and 2025, one active, one suspended. A2: a development project still open. A3: a
    // development project and one enhancement, both finalized in 2025.
    void montar()
    {
        criarAplicacao("A1");
        criarProjeto("A1", "D", D);
        double base = incluir(D, "A1", "D", "ALI", "Cliente", 1, 10).pontos;
        base += incluir(D, "A1", "D", "AIE", "Banco", 2, 25).pontos;
        base += incluir(D, "A1", "D", "EE", "Incluir", 1, 5).pontos;
        const Funcao relatorio = incluir(D, "A1", "D", "SE", "Relatório", 2, 10);
        base += relatorio.pontos;
        incluir(D, "A1", "D", "EEC", "Carga", 1, 5);
        caracteristicas("A1", "D", D, 3);
        finalizarEm("A1", "D", D, QDate(2024, 3, 10));
        a1.evolucao << std::pair{QDate(2024, 3, 10), base};

        // M1: excludes "Relatório", changes "Incluir" within its complexity, includes "Pedido".
        criarProjeto("A1", "M1", M);
        Funcao f = ler(NaturezaFuncao::Transacao, "A1", "M1", relatorio.id);
        ExcluirFuncao(dm(), M, f);
        f = ler(NaturezaFuncao::Transacao, "A1", "M1", 1);
        PrepararAlteracao(f, M);
        f.itensDados = 10;
        SalvarFuncao(dm(), M, f, false);
        const TrabalhoMelhoria m1{incluir(M, "A1", "M1", "ALI", "Pedido", 1, 60).pontos, f.pontos, relatorio.pontos, 0};
        caracteristicas("A1", "M1", M, 4);
        finalizarEm("A1", "M1", M, QDate(2024, 9, 1));
        base += m1.incluidos - m1.excluidos;
        a1.evolucao << std::pair{QDate(2024, 9, 1), base};
        ano2024 = m1;
        m1Ajustados = (m1.incluidos + m1.alterados) * 1.21 + m1.excluidos * 1.07;

        // M2: an inclusion and a conversion file, which never reaches the baseline.
        criarProjeto("A1", "M2", M);
        TrabalhoMelhoria m2;
        m2.incluidos = incluir(M, "A1", "M2", "EE", "Novo", 2, 10).pontos;
        m2.convertidos = incluir(M, "A1", "M2", "AEC", "Migração", 1, 10).pontos;
        finalizarEm("A1", "M2", M, QDate(2025, 2, 15));
        base += m2.incluidos;
        a1.evolucao << std::pair{QDate(2025, 2, 15), base};
        a1.naoAjustados = base;
        a1.fator = 1.21;
        ano2025 = m2;
        a1Trabalho = soma(m1, m2);
        a1Trabalho2025 = m2;

        criarProjeto("A1", "M3", M);
        incluir(M, "A1", "M3", "CE", "Consulta", 1, 5);
        criarProjeto("A1", "M4", M);
        ExecutarOperacaoCiclo(dm(), OperacaoCiclo::Suspender, "A1", "M4", M);

        criarAplicacao("A2");
        criarProjeto("A2", "D", D);
        a2.naoAjustados = incluir(D, "A2", "D", "ALI", "Conta", 1, 10).pontos;

        criarAplicacao("A3");
        criarProjeto("A3", "D", D);
        const Funcao unico = incluir(D, "A3", "D", "ALI", "Item", 2, 30);
        finalizarEm("A3", "D", D, QDate(2025, 5, 5));
        a3.evolucao << std::pair{QDate(2025, 5, 5), unico.pontos};
        criarProjeto("A3", "M", M);
        f = ler(NaturezaFuncao::Dados, "A3", "M", unico.id);
        ExcluirFuncao(dm(), M, f);
        const double ee = incluir(M, "A3", "M", "EE", "Entrada", 3, 20).pontos;
        finalizarEm("A3", "M", M, QDate(2025, 6, 30));
        a3.naoAjustados = ee;
        a3.evolucao << std::pair{QDate(2025, 6, 30), ee};
        ano2025.incluidos += ee;
        ano2025.excluidos += unico.pontos;
    }

    Esperado a1, a2, a3;
    TrabalhoMelhoria ano2024, ano2025;
    TrabalhoMelhoria a1Trabalho, a1Trabalho2025;
    double m1Ajustados = 0;
    static TrabalhoMelhoria soma(TrabalhoMelhoria a, const TrabalhoMelhoria& b) { return a += b; }
};

namespace {

void compararTrabalho(const QJsonObject& o, const TrabalhoMelhoria& t, const std::string& onde)
{
    EXPECT_DOUBLE_EQ(o["incluidos"].toDouble(), t.incluidos) << onde;
    EXPECT_DOUBLE_EQ(o["alterados"].toDouble(), t.alterados) << onde;
    EXPECT_DOUBLE_EQ(o["excluidos"].toDouble(), t.excluidos) << onde;
    EXPECT_DOUBLE_EQ(o["convertidos"].toDouble(), t.convertidos) << onde;
}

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
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.saida.toUtf8()).object();
    ASSERT_EQ(o["aplicacoes"].toArray().size(), 3);

    const struct {
        QString codigo;
        const Esperado& esperado;
        int ativas, suspensas, finalizadas;
    } casos[] = {{"A1", a1, 1, 1, 2}, {"A2", a2, 0, 0, 0}, {"A3", a3, 0, 0, 1}};
    for (const auto& c : casos) {
        const std::string onde = c.codigo.toStdString();
        const QJsonObject a = aplicacao(o, c.codigo);
        EXPECT_DOUBLE_EQ(a["nao_ajustados"].toDouble(), c.esperado.naoAjustados) << onde;
        EXPECT_DOUBLE_EQ(a["ajustados"].toDouble(), Arredondar(c.esperado.naoAjustados * c.esperado.fator, 2)) << onde;
        EXPECT_EQ(a["tamanho"].toString(), ClasseTamanho(Arredondar(c.esperado.naoAjustados * c.esperado.fator, 2)));
        EXPECT_EQ(a["melhorias"].toObject()["A"].toInt(), c.ativas) << onde;
        EXPECT_EQ(a["melhorias"].toObject()["S"].toInt(), c.suspensas) << onde;
        EXPECT_EQ(a["melhorias"].toObject()["F"].toInt(), c.finalizadas) << onde;
        const QJsonArray evolucao = a["evolucao"].toArray();
        ASSERT_EQ(evolucao.size(), c.esperado.evolucao.size()) << onde;
        for (int i = 0; i < evolucao.size(); ++i) {
            EXPECT_EQ(evolucao.at(i)["data"].toString(), c.esperado.evolucao.at(i).first.toString(Qt::ISODate));
            EXPECT_DOUBLE_EQ(evolucao.at(i)["nao_ajustados"].toDouble(), c.esperado.evolucao.at(i).second)
                << onde << " ponto " << i;
        }
        EXPECT_TRUE(a["horas_por_ponto"].isNull()) << onde;
        EXPECT_EQ(a["ultima_alteracao"].toString(), QDate::currentDate().toString(Qt::ISODate)) << onde;
    }
    // The factor after each finalization: the development's own, then each enhancement's "after".
    const QJsonArray e1 = aplicacao(o, "A1")["evolucao"].toArray();
    EXPECT_DOUBLE_EQ(e1.at(0)["ajustados"].toDouble(), Arredondar(a1.evolucao.at(0).second * 1.07, 2));
    EXPECT_DOUBLE_EQ(e1.at(1)["ajustados"].toDouble(), Arredondar(a1.evolucao.at(1).second * 1.21, 2));
    EXPECT_EQ(aplicacao(o, "A1")["projeto_desenvolvimento"].toString(), "D");

    compararTrabalho(aplicacao(o, "A1")["trabalho"].toObject(), a1Trabalho, "A1");
    compararTrabalho(aplicacao(o, "A2")["trabalho"].toObject(), {}, "A2");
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
    EXPECT_DOUBLE_EQ(a1j["evolucao"].toArray().at(0)["nao_ajustados"].toDouble(), a1.evolucao.at(2).second);
    ASSERT_EQ(a3j["evolucao"].toArray().size(), 1);
    EXPECT_EQ(a3j["evolucao"].toArray().at(0)["projeto"].toString(), "D");
    // The baseline and the situations are those of today, whatever the period.
    EXPECT_DOUBLE_EQ(a1j["nao_ajustados"].toDouble(), a1.naoAjustados);
    EXPECT_EQ(a1j["melhorias"].toObject()["F"].toInt(), 2);
}

TEST_P(PortfolioBase, HorasRealizadasEUltimaAlteracaoVindasDeFora)
{
    montar();
    EntradasPortfolio entradas;
    entradas.horasRealizadas.insert({"A1", "M1"}, 100);
    entradas.horasRealizadas.insert({"A3", "D"}, 70);
    entradas.ultimaAlteracao.insert("A2", QDate(2020, 1, 2));
    const Portfolio p = CalcularPortfolio(dm(), {}, entradas);
    ASSERT_EQ(p.aplicacoes.size(), 3);
    const AplicacaoPortfolio& a1p = p.aplicacoes.at(0);
    ASSERT_TRUE(a1p.horasPorPonto.has_value());
    EXPECT_DOUBLE_EQ(*a1p.horasPorPonto, Arredondar(100 / m1Ajustados, 2));
    // The development project by the baseline it left: 7 or more points at the factor 0.65.
    ASSERT_TRUE(p.aplicacoes.at(2).horasPorPonto.has_value());
    EXPECT_DOUBLE_EQ(*p.aplicacoes.at(2).horasPorPonto,
                     Arredondar(70 / Arredondar(a3.evolucao.at(0).second * 0.65, 2), 2));
    EXPECT_FALSE(p.aplicacoes.at(1).horasPorPonto.has_value());
    EXPECT_EQ(p.aplicacoes.at(1).ultimaAlteracao, QDate(2020, 1, 2));
    EXPECT_EQ(LinhaPortfolio(p.aplicacoes.at(1)).constLast(), "02/01/2020");
    EXPECT_TRUE(LinhaPortfolio(p.aplicacoes.at(1)).at(ColunasPortfolio().indexOf("Horas/PF")).isEmpty());
}

TEST_P(PortfolioBase, UsoErradoDaLinhaDeComando)
{
    for (const QStringList& errado : {QStringList{"--since", "32/13/2025"}, QStringList{"--since"},
                                      QStringList{"--xml"}, QStringList{"--since", "2025-02-01", "--until", "2025-01-01"}}) {
        const Execucao r = ExecutarComandoCli(ComandoPortfolio, errado, base_.pasta());
        EXPECT_EQ(r.codigo, 2) << errado.join(' ').toStdString();
        EXPECT_TRUE(r.erros.contains("Uso: medirix-cli portfolio")) << r.erros.toStdString();
        EXPECT_TRUE(r.saida.isEmpty());
    }
}

INSTANCIAR_NAS_DUAS_BASES(PortfolioBase);
