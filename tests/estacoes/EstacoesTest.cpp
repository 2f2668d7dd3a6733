// Four stations for twenty seconds on each store, through the load driver: every function a station saved is
// stored once with what it saved, the totals match their functions, and only the expected refusals occur.

#include "BaseDeTeste.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

class Estacoes : public ::testing::TestWithParam<TipoBase> {};

TEST_P(Estacoes, QuatroEstacoesNaoPerdemNemDuplicamGravacoes)
{
    const bool pg = GetParam() == TipoBase::PostgreSQL;
    QProcess driver;
    driver.start(QStringLiteral(MEDIRIX_BENCH_ESTACOES),
                 {QStringLiteral("--stations"), QStringLiteral("4"), QStringLiteral("--seconds"), QStringLiteral("20"),
                  QStringLiteral("--store"), pg ? QStringLiteral("postgres") : QStringLiteral("sqlite"),
                  QStringLiteral("--json")});
    ASSERT_TRUE(driver.waitForStarted());
    // The stations stop by themselves after their time; the wait only bounds a hung run.
    ASSERT_TRUE(driver.waitForFinished(240000)) << "o driver não terminou";
    const QString erros = QString::fromUtf8(driver.readAllStandardError());
    if (driver.exitCode() == 2 && erros.contains(QStringLiteral("PostgreSQL indisponível")))
        SEM_BASE_DISPONIVEL(erros.trimmed());
    const QByteArray saida = driver.readAllStandardOutput();
    QJsonParseError falha;
    const QJsonObject r = QJsonDocument::fromJson(saida, &falha).object();
    ASSERT_EQ(falha.error, QJsonParseError::NoError) << saida.toStdString() << erros.toStdString();

    std::string mensagens;
    for (const QJsonValue& m : r.value("mensagens").toArray())
        mensagens += m.toString().toStdString() + "\n";
    EXPECT_EQ(r.value("estacoes").toInt(), 4);
    EXPECT_GT(r.value("operacoes").toInt(), 40) << "as estações quase não trabalharam";
    EXPECT_GT(r.value("linhas").toInt(), 0);
    EXPECT_EQ(r.value("erros").toInt(), 0) << mensagens;
    EXPECT_EQ(r.value("perdidas").toInt(), 0) << mensagens;
    EXPECT_EQ(r.value("duplicadas").toInt(), 0) << mensagens;
    EXPECT_EQ(r.value("divergentes").toInt(), 0) << mensagens;
    EXPECT_EQ(r.value("totais_divergentes").toInt(), 0) << mensagens;
    for (const char* chave : {"recusas", "p50_ms", "p95_ms", "p99_ms"})
        EXPECT_TRUE(r.contains(chave)) << chave;
    EXPECT_EQ(driver.exitCode(), 0) << saida.toStdString() << erros.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Bases, Estacoes, ::testing::Values(TipoBase::SQLite, TipoBase::PostgreSQL), NomeBase);

} // namespace
