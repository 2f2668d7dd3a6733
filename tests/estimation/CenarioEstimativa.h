#pragma once
// Fixture of the estimation tests: the counting fixture plus resources, environments and a project with its team.

#include "CenarioContagem.h"
#include "DadosEstimativa.h"
#include "ModuloDados.h"
#include "RegrasContagem.h"

class CenarioEstimativa : public CenarioContagem {
protected:
    void recurso(int codigo, const char* descricao, double carga, double custo)
    {
        dm().ExecutarComando("INSERT INTO RECURSO (CO_RECURSO, DESCRICAO, CARGA_HORARIA, CUSTO_HORA) VALUES (?, ?, ?, ?)",
                             {codigo, QString::fromUtf8(descricao), carga, custo});
    }
    /// An environment whose productivity follows from its effort rate.
    void ambiente(int codigo, const char* descricao, double esforco, double linhas)
    {
        dm().ExecutarComando("INSERT INTO AMBIENTE (CO_AMBIENTE, DESCRICAO, ESFORCO, PRODUTIVIDADE, SLOC) VALUES (?, ?, ?, ?, ?)",
                             {codigo, QString::fromUtf8(descricao), esforco, 1 / esforco, linhas});
    }
    /// 2 analysts (resource 1: 8 h a day at 50) and 3 programmers (resource 2: 8 h at 40) on project `proj` of APP,
    /// and the environment 10 "Java" (16 h/pf, 50 lines per point).
    void equipe(const char* proj)
    {
        recurso(1, "Analista", 8, 50);
        recurso(2, "Programador", 8, 40);
        AlocarRecurso(dm(), "APP", proj, 1, 2);
        AlocarRecurso(dm(), "APP", proj, 2, 3);
        ambiente(10, "Java", 16, 50);
    }
    /// A development project "D" of APP with 2 ALI (7 each) and 1 AIE (5), 19 points, and the team of `equipe`.
    void projetoComEquipe()
    {
        criarAplicacao("APP");
        criarProjeto("APP", "D", Codigos::Desenvolvimento);
        incluir(Codigos::Desenvolvimento, "APP", "D", "ALI", "Cliente", 1, 10);
        incluir(Codigos::Desenvolvimento, "APP", "D", "ALI", "Pedido", 1, 10);
        incluir(Codigos::Desenvolvimento, "APP", "D", "AIE", "Banco", 1, 10);
        equipe("D");
    }
};
