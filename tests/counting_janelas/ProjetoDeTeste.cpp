/*
 * Fills the test base through the save functions of the core instead of raw inserts, so the rows
 * get whatever those saves add. SetUp stores APP first, because the project and function helpers
 * file everything under that code. A function is meant to follow its project, which it names by
 * code.
 */
#include "ProjetoDeTeste.h"

#include "Global.h"
#include "ModuloDados.h"
#include "Projetos.h"
#include "RegrasContagem.h"

void ProjetoDeTeste::SetUp()
{
    QString motivo;
    ASSERT_TRUE(base_.abrir(TipoBase::SQLite, motivo)) << motivo.toStdString();
    Aplicacao a{QStringLiteral("APP"), QStringLiteral("Aplicação Ímpar"), QStringLiteral("Maria"), QString(),
                QStringLiteral("maria@exemplo.com"), QDate()};
    SalvarAplicacao(dm(), a, true);
}

// uGlobal outlives the fixture, so a project saved in one test would otherwise still be current in
// the next.
void ProjetoDeTeste::TearDown()
{
    EstadoGlobal& g = uGlobal;
    g.AplicacaoAtual.clear();
    g.ProjetoAtual.clear();
    g.CategoriaAtual.clear();
    g.SituacaoAtual.clear();
}

TfdmApf& ProjetoDeTeste::dm() { return base_.dm(); }

void ProjetoDeTeste::projeto(const char* codigo, const QString& categoria)
{
    Projeto p{QStringLiteral("APP"), QString::fromLatin1(codigo), QStringLiteral("Projeto Ação"), categoria, QDate(),
              QDate(), QString()};
    SalvarProjeto(dm(), p, true);
}

Funcao ProjetoDeTeste::funcao(const QString& categoria, const char* projeto, const QString& tipo, const char* descricao,
                              int contagem, int itens)
{
    NaturezaFuncao natureza = NaturezaFuncao::Dados;
    // Replaces the initial value with the nature belonging to the type, and must run before
    // NovaFuncao, which takes it.
    NaturezaDoTipo(tipo, natureza);
    Funcao f = NovaFuncao(natureza, categoria, QStringLiteral("APP"), QString::fromLatin1(projeto), tipo);
    f.descricao = QString::fromUtf8(descricao);
    f.contagem = contagem;
    f.itensDados = itens;
    SalvarFuncao(dm(), categoria, f, true);
    return f;
}

QString ProjetoDeTeste::situacao(const char* projeto)
{
    return SituacaoProjeto(dm(), QStringLiteral("APP"), QString::fromLatin1(projeto));
}
