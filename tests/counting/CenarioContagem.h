#pragma once
// Fixture of the counting tests: builds applications, projects and functions
// through the counting services themselves and reads rows back in one line.

#include "BaseDeTeste.h"
#include "ServicoFuncoes.h"

#include <QString>
#include <QVariantList>

struct Projeto;

class CenarioContagem : public TesteBase {
protected:
    /// Registers an application.
    void criarAplicacao(const QString& app);
    /// Registers a project through the project save (rows and baseline copy included).
    void criarProjeto(const QString& app, const QString& proj, const QString& categoria);
    /// Includes a function and returns it as saved.
    Funcao incluir(const QString& categoria, const QString& app, const QString& proj, const QString& tipo,
                   const QString& descricao, int contagem, int itens);
    /// Finalizes a project through the life-cycle procedure.
    void finalizar(const QString& app, const QString& proj, const QString& categoria);
    /// An application with a finalized development project "D" and the enhancement project "M" created from it;
    /// the baseline holds an ALI "Cliente" (id 1), an AIE "Banco" (id 2), an EE "Incluir" (id 1), an SE "Relatório" (id 2).
    void criarBaseEMelhoria(const QString& app);

    /// First column of the first row, as text ("" without rows).
    QString valor(const QString& sql, const QVariantList& parametros = {});
    /// Number of rows of a table that satisfy a condition.
    int contar(const QString& tabela, const QString& condicao = QStringLiteral("1 = 1"),
               const QVariantList& parametros = {});
};
