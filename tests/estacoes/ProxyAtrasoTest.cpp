// The loopback forwarder that holds what it forwards: a session through it gets every answer, in order, and each
// statement sent is counted as a round trip.

#include "BaseDeTeste.h"
#include "ProxyTcp.h"
#include "ServidorPostgres.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

TEST(ProxyAtraso, SessaoAtrasadaRecebeCadaRespostaEmOrdemEContaAsViagens)
{
    QString motivo;
    ServidorPostgres* pg = ServidorPostgres::instancia(&motivo);
    if (!pg)
        SEM_BASE_DISPONIVEL(motivo);
    ProxyTcp proxy(pg->host(), pg->porta());
    ASSERT_TRUE(proxy.ouvindo());
    proxy.definirAtraso(20);
    const QString nome = QStringLiteral("pelo_proxy");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nome);
        db.setHostName(pg->host());
        db.setPort(proxy.porta());
        db.setUserName(QStringLiteral("postgres"));
        db.setDatabaseName(QStringLiteral("postgres"));
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery q(db);
        for (int i = 1; i <= 15; ++i) {
            const long antes = proxy.envios();
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT %1, repeat('x', %1 * 1000)").arg(i)))
                << q.lastError().text().toStdString();
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q.value(0).toInt(), i);
            EXPECT_EQ(q.value(1).toString().size(), i * 1000) << "uma resposta chegou cortada ou fora de ordem";
            EXPECT_GE(proxy.envios() - antes, 1) << "o comando não foi contado";
        }
        // Without the delay the same session goes on as before.
        proxy.definirAtraso(0);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT 42")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 42);
    }
    QSqlDatabase::removeDatabase(nome);
}

} // namespace
