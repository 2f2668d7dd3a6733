#pragma once
// Fixture of the counting window tests: a throw-away SQLite base with the application "APP", projects and
// functions made through the counting core, and the current project cleared after each test.

#include "ApoioJanelas.h"
#include "BaseDeTeste.h"
#include "ServicoFuncoes.h"

#include <gtest/gtest.h>

class TfdmApf;

class ProjetoDeTeste : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    TfdmApf& dm();

    /// Saves the project of "APP" through the project save, which also makes it the current project.
    void projeto(const char* codigo, const QString& categoria);
    /// Includes a function rated by the core in a project of "APP".
    Funcao funcao(const QString& categoria, const char* projeto, const QString& tipo, const char* descricao,
                  int contagem = 1, int itens = 10);
    /// The stored situation of a project of "APP".
    QString situacao(const char* projeto);

    BaseDeTeste base_;
    RespostaCaixas caixas_;
};
