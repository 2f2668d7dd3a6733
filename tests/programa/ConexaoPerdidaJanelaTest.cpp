// A registration window on the server store when the server ends the session under it (as a restart does).

#include "ApoioJanelas.h"
#include "BaseDeTeste.h"
#include "Global.h"
#include "ModuloDados.h"
#include "ProxyTcp.h"
#include "ServidorPostgres.h"
#include "TfAplicativoRegistrar.h"

#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

QLineEdit* caixa(QWidget* j, const char* nome) { return j->findChild<QLineEdit*>(QLatin1String(nome)); }

// Opens "Registrar Aplicação" and types an application without saving it.
QPointer<TfAplicativoRegistrar> digitarAplicacao(const QString& codigo, const QString& nome)
{
    QPointer<TfAplicativoRegistrar> j = new TfAplicativoRegistrar;
    Ativar(j);
    Teclar(j, Qt::Key_F2);
    QTest::keyClicks(caixa(j, "edtCodigo"), codigo);
    caixa(j, "edtNome")->setText(nome);
    caixa(j, "edtUsuario")->setText(QStringLiteral("Ana"));
    return j;
}

// The server ended the session between two operations (as a restart does): nothing was pending in it, so the save
// opens a new session and stores the row without a word.
TEST(ConexaoPerdidaJanela, SessaoEncerradaSemNadaPendenteGravaNaNovaSessao)
{
    BaseDeTeste base;
    QString motivo;
    if (!base.abrir(TipoBase::PostgreSQL, motivo))
        SEM_BASE_DISPONIVEL(motivo);
    RespostaCaixas caixas;
    QPointer<TfAplicativoRegistrar> j = digitarAplicacao(QStringLiteral("NOVA"), QStringLiteral("Aplicação digitada"));

    ASSERT_TRUE(ServidorPostgres::instancia()->executar(
        QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '%1' "
                       "AND pid <> pg_backend_pid()")
            .arg(base.dm().dbApf().databaseName())));
    Teclar(j, Qt::Key_F5);
    EXPECT_TRUE(caixas.textos.isEmpty()) << caixas.textos.join(" | ").toStdString();
    EXPECT_FALSE(j->EmEdicao());
    QString nome;
    base.dm().ConsultarValor(QStringLiteral("SELECT NO_APLICATIVO FROM APLICATI WHERE CO_APLICATIVO = ?"), nome,
                             {QStringLiteral("NOVA")});
    EXPECT_EQ(nome, QStringLiteral("Aplicação digitada"));
    j->Fechar();
}

// The network stops carrying packets during a save while the connection stays open (nothing is reset, nothing
// answers): the save ends with the message that the server stopped answering, the row stays in edit, and once the
// network is back the next save stores it.
TEST(ConexaoPerdidaJanela, ServidorQueParaDeResponderNaoPrendeAGravacao)
{
    BaseDeTeste base;
    QString motivo;
    if (!base.abrir(TipoBase::PostgreSQL, motivo))
        SEM_BASE_DISPONIVEL(motivo);
    const ServidorPostgres* pg = ServidorPostgres::instancia();
    ProxyTcp proxy(pg->host(), pg->porta());
    ASSERT_TRUE(proxy.ouvindo());
    {
        QFile ini(uGlobal.ArquivoIni);
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        QString texto = QString::fromUtf8(ini.readAll());
        ini.close();
        texto.replace(QRegularExpression(QStringLiteral("IPServer=[^\\n]*")),
                      QStringLiteral("IPServer=127.0.0.1:%1").arg(proxy.porta()));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(texto.toUtf8());
    }
    base.dm().Conectar(); // through the forwarder from now on
    QString limite;
    ASSERT_TRUE(base.dm().ConsultarValor(QStringLiteral("SHOW statement_timeout"), limite));
    EXPECT_EQ(limite, QStringLiteral("10s"));
    ASSERT_TRUE(base.dm().ConsultarValor(QStringLiteral("SHOW lock_timeout"), limite));
    EXPECT_EQ(limite, QStringLiteral("5s"));

    RespostaCaixas caixas;
    QPointer<TfAplicativoRegistrar> j = digitarAplicacao(QStringLiteral("REDE"), QStringLiteral("Digitada antes do corte"));
    proxy.suspender();
    // Should the save wait on the network for good, the forwarder comes back after a minute and the test fails.
    std::mutex m;
    std::condition_variable cv;
    bool terminou = false, valvula = false;
    std::thread guarda([&] {
        std::unique_lock<std::mutex> l(m);
        if (!cv.wait_for(l, std::chrono::seconds(60), [&] { return terminou; })) {
            valvula = true;
            proxy.retomar();
        }
    });
    Teclar(j, Qt::Key_F5);
    {
        std::lock_guard<std::mutex> l(m);
        terminou = true;
    }
    cv.notify_all();
    guarda.join();
    EXPECT_FALSE(valvula) << "the save waited on the network until it came back";
    ASSERT_EQ(caixas.textos.size(), 1);
    EXPECT_TRUE(caixas.textos.first().startsWith("O servidor de banco de dados parou de responder"))
        << caixas.textos.first().toStdString();
    EXPECT_TRUE(j->EmEdicao());
    EXPECT_EQ(caixa(j, "edtNome")->text(), QStringLiteral("Digitada antes do corte"));
    QString nome;
    EXPECT_EQ(base.executarEmOutraEstacao({QStringLiteral("SELECT 1")}), QString());

    proxy.retomar();
    Teclar(j, Qt::Key_F5);
    EXPECT_EQ(caixas.textos.size(), 1) << caixas.textos.join(" | ").toStdString();
    EXPECT_FALSE(j->EmEdicao());
    base.dm().ConsultarValor(QStringLiteral("SELECT NO_APLICATIVO FROM APLICATI WHERE CO_APLICATIVO = ?"), nome,
                             {QStringLiteral("REDE")});
    EXPECT_EQ(nome, QStringLiteral("Digitada antes do corte"));
    j->Fechar();
}

// The server itself stops under the open window and starts again: the save while it is down says so and keeps the
// row in edit; the save after it is back stores the row. The server is this test's own, so no other test program
// loses its sessions.
TEST(ConexaoPerdidaJanela, ServidorReiniciadoSobJanelaAbertaGravaALinhaDigitada)
{
    QString motivo;
    const std::unique_ptr<ServidorPostgres> servidor = ServidorPostgres::Proprio(motivo);
    if (!servidor)
        SEM_BASE_DISPONIVEL(motivo);
    BaseDeTeste base;
    base.usarServidor(servidor.get());
    if (!base.abrir(TipoBase::PostgreSQL, motivo))
        SEM_BASE_DISPONIVEL(motivo);
    RespostaCaixas caixas;
    QPointer<TfAplicativoRegistrar> j =
        digitarAplicacao(QStringLiteral("REINICIO"), QStringLiteral("Digitada antes da parada"));

    ASSERT_TRUE(servidor->interromper());
    Teclar(j, Qt::Key_F5);
    ASSERT_EQ(caixas.textos.size(), 1);
    // In Portuguese only: the driver's English text is no part of the message.
    EXPECT_EQ(caixas.textos.first(),
              QStringLiteral("A conexão com o servidor de banco de dados foi perdida e ainda não pôde ser "
                             "restabelecida. Verifique a rede e o servidor e tente novamente."));
    EXPECT_TRUE(j->EmEdicao());
    EXPECT_EQ(caixa(j, "edtNome")->text(), QStringLiteral("Digitada antes da parada"));

    ASSERT_TRUE(servidor->retomar());
    Teclar(j, Qt::Key_F5);
    EXPECT_EQ(caixas.textos.size(), 1) << caixas.textos.join(" | ").toStdString();
    EXPECT_FALSE(j->EmEdicao());
    QString nome;
    base.dm().ConsultarValor(QStringLiteral("SELECT NO_APLICATIVO FROM APLICATI WHERE CO_APLICATIVO = ?"), nome,
                             {QStringLiteral("REINICIO")});
    EXPECT_EQ(nome, QStringLiteral("Digitada antes da parada"));
    j->Fechar();
}

} // namespace
