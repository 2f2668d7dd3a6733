/*
 * Fills the test database through the save and life-cycle services, so that their rules and
 * derived columns apply to the test data too, and reads results back with plain SQL.
 * criarBaseEMelhoria chains the smaller helpers in order: application, development project,
 * functions, finalization, and then the enhancement. contar builds its query on top of valor. The
 * helpers share the database module returned by dm().
 */
#include "CenarioContagem.h"

#include "CicloVida.h"
#include "ModuloDados.h"
#include "Projetos.h"

#include <QSqlQuery>

void CenarioContagem::criarAplicacao(const QString& app)
{
    Aplicacao a{app, QStringLiteral("Aplicação ") + app, QStringLiteral("Gestor"), QString(), QString(), QDate()};
    SalvarAplicacao(dm(), a, true);
}

void CenarioContagem::criarProjeto(const QString& app, const QString& proj, const QString& categoria)
{
    Projeto p{app, proj, QStringLiteral("Projeto ") + proj, categoria, QDate(), QDate(), QString()};
    SalvarProjeto(dm(), p, true);
}

Funcao CenarioContagem::incluir(const QString& categoria, const QString& app, const QString& proj,
                                const QString& tipo, const QString& descricao, int contagem, int itens)
{
    NaturezaFuncao natureza = NaturezaFuncao::Dados;
    // The type code decides between data and transactional; the value set above is just the
    // starting one.
    NaturezaDoTipo(tipo, natureza);
    Funcao f = NovaFuncao(natureza, categoria, app, proj, tipo);
    f.descricao = descricao;
    f.contagem = contagem;
    f.itensDados = itens;
    // The save works on the object that is returned, so the identifier it gives reaches the
    // caller.
    SalvarFuncao(dm(), categoria, f, true);
    return f;
}

void CenarioContagem::finalizar(const QString& app, const QString& proj, const QString& categoria)
{
    ExecutarOperacaoCiclo(dm(), OperacaoCiclo::Finalizar, app, proj, categoria);
}

void CenarioContagem::criarBaseEMelhoria(const QString& app)
{
    criarAplicacao(app);
    criarProjeto(app, QStringLiteral("D"), Codigos::Desenvolvimento);
    incluir(Codigos::Desenvolvimento, app, QStringLiteral("D"), Codigos::ALI, QStringLiteral("Cliente"), 1, 10);
    incluir(Codigos::Desenvolvimento, app, QStringLiteral("D"), Codigos::AIE, QStringLiteral("Banco"), 2, 25);
    incluir(Codigos::Desenvolvimento, app, QStringLiteral("D"), Codigos::EE, QStringLiteral("Incluir"), 1, 5);
    incluir(Codigos::Desenvolvimento, app, QStringLiteral("D"), Codigos::SE, QStringLiteral("Relatório"), 2, 10);
    finalizar(app, QStringLiteral("D"), Codigos::Desenvolvimento);
    // Created after the functions, since the copy taken for it holds what the baseline has at that
    // moment.
    criarProjeto(app, QStringLiteral("M"), Codigos::Melhoria);
}

QString CenarioContagem::valor(const QString& sql, const QVariantList& parametros)
{
    // The value as the driver gives it ("0.65", ISO dates), not the regional text of ConsultarValor.
    auto q = dm().AbrirConsulta(sql, parametros);
    // A null value and a query without rows both give an empty text; a test that must tell them
    // apart has to use contar.
    return q->next() && !q->value(0).isNull() ? q->value(0).toString() : QString();
}

int CenarioContagem::contar(const QString& tabela, const QString& condicao, const QVariantList& parametros)
{
    return valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(tabela, condicao), parametros).toInt();
}
