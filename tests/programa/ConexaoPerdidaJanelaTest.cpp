// A registration window on the server store when the server ends the session under it (as a restart does).

#include "ApoioJanelas.h"
#include "BaseDeTeste.h"
#include "ModuloDados.h"
#include "ServidorPostgres.h"
#include "TfAplicativoRegistrar.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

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

// The save fails with the lost connection, the typed row stays in edit and is stored by the next save.
TEST(ConexaoPerdidaJanela, LinhaDigitadaGravadaAposReconexao)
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
    ASSERT_EQ(caixas.textos.size(), 1);
    EXPECT_TRUE(caixas.textos.first().startsWith("A conexão com o servidor de banco de dados foi perdida"))
        << caixas.textos.first().toStdString();
    EXPECT_TRUE(j->EmEdicao());
    EXPECT_EQ(caixa(j, "edtNome")->text(), QStringLiteral("Aplicação digitada"));

    Teclar(j, Qt::Key_F5);
    EXPECT_EQ(caixas.textos.size(), 1) << caixas.textos.join(" | ").toStdString();
    EXPECT_FALSE(j->EmEdicao());
    QString nome;
    base.dm().ConsultarValor(QStringLiteral("SELECT NO_APLICATIVO FROM APLICATI WHERE CO_APLICATIVO = ?"), nome,
                             {QStringLiteral("NOVA")});
    EXPECT_EQ(nome, QStringLiteral("Aplicação digitada"));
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
    EXPECT_TRUE(caixas.textos.first().startsWith(
        "A conexão com o servidor de banco de dados foi perdida e ainda não pôde ser restabelecida"))
        << caixas.textos.first().toStdString();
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
