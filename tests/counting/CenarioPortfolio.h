#pragma once
// A store of several applications for the portfolio tests, built through the counting services, with the sums
// the test keeps as it builds: finalizations moved to chosen dates, enhancements of every situation.

#include "CenarioContagem.h"
#include "CicloVida.h"
#include "ItensInfluencia.h"
#include "ModuloDados.h"
#include "RegrasContagem.h"
#include "Portfolio.h"

#include <QDate>
#include <QList>
#include <utility>

/// What the scenario expects of one application.
struct EsperadoPortfolio {
    double naoAjustados = 0, fator = 0.65;
    QList<std::pair<QDate, double>> evolucao; ///< finalization date, unadjusted baseline after it
};

class CenarioPortfolio : public CenarioContagem {
protected:
    const QString D = Codigos::Desenvolvimento, M = Codigos::Melhoria;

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

        // M1: excludes "Relatório", changes "Incluir" to a higher complexity, includes "Pedido".
        criarProjeto("A1", "M1", M);
        Funcao f = ler(NaturezaFuncao::Transacao, "A1", "M1", relatorio.id);
        ExcluirFuncao(dm(), M, f);
        f = ler(NaturezaFuncao::Transacao, "A1", "M1", 1);
        const double incluirAntes = f.pontos;
        PrepararAlteracao(f, M);
        f.contagem = 2;
        f.itensDados = 16;
        SalvarFuncao(dm(), M, f, false);
        EXPECT_GT(f.pontos, incluirAntes) << "the change must move the baseline";
        const TrabalhoMelhoria m1{incluir(M, "A1", "M1", "ALI", "Pedido", 1, 60).pontos, f.pontos, relatorio.pontos, 0};
        caracteristicas("A1", "M1", M, 4);
        finalizarEm("A1", "M1", M, QDate(2024, 9, 1));
        base += m1.incluidos - m1.excluidos + (f.pontos - incluirAntes);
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

    EsperadoPortfolio a1, a2, a3;
    TrabalhoMelhoria ano2024, ano2025;
    TrabalhoMelhoria a1Trabalho, a1Trabalho2025;
    double m1Ajustados = 0;
    static TrabalhoMelhoria soma(TrabalhoMelhoria a, const TrabalhoMelhoria& b) { return a += b; }
};

