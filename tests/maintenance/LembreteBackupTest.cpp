// The backup reminder: when it is due, how it moves forward, and that it is kept in the settings file.

#include "BackupBase.h"
#include "DiaDaAcao.h"
#include "BaseDeTeste.h"
#include "Global.h"
#include "LembreteBackup.h"

namespace {

// Runs on the embedded store alone. The reminder itself lives in uGlobal as two texts, the
// interval in days and the next date, which each test sets before use. If the base does not open,
// the fatal check in SetUp keeps the test body from running.
class Lembrete : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString motivo;
        ASSERT_TRUE(base.abrir(TipoBase::SQLite, motivo)) << motivo.toStdString();
    }
    // Changes only the values in memory; nothing is written to the settings file here.
    static void Definir(const char* dias, const char* proximo)
    {
        uGlobal.DiasBackup = QString::fromUtf8(dias);
        uGlobal.ProximoBackup = QString::fromUtf8(proximo);
    }
    BaseDeTeste base;
};

TEST_F(Lembrete, DevidoNoDiaEDepoisNuncaAntesNemDesligado)
{
    // A reminder stays due after its day: one for 10/03 is still due on 01/04. An interval or a
    // date that is "0" or empty turns it off.
    const struct {
        const char* dias;
        const char* proximo;
        QDate hoje;
        bool devido;
    } casos[] = {
        {"7", "10/03/2026", QDate(2026, 3, 10), true},  {"7", "10/03/2026", QDate(2026, 3, 9), false},
        {"7", "10/03/2026", QDate(2026, 4, 1), true},   {"0", "10/03/2026", QDate(2026, 3, 10), false},
        {"7", "0", QDate(2026, 3, 10), false},          {"", "10/03/2026", QDate(2026, 3, 10), false},
        {"7", "", QDate(2026, 3, 10), false},
    };
    for (const auto& c : casos) {
        Definir(c.dias, c.proximo);
        EXPECT_EQ(LembreteBackupDevido(c.hoje), c.devido) << c.dias << " " << c.proximo << " " << qPrintable(c.hoje.toString());
    }
    Definir("7", "10/03/2026");
    EXPECT_EQ(PerguntaLembreteBackup(), QStringLiteral("Backup agendado para 10/03/2026. Deseja realizar a operação?"));
}

TEST_F(Lembrete, AvancaEGravaSoQuandoLigado)
{
    Definir("7", "10/03/2026");
    ASSERT_TRUE(AvancarLembreteBackup(QDate(2026, 3, 10)));
    EXPECT_EQ(uGlobal.ProximoBackup, QStringLiteral("17/03/2026"));
    // Cleared so that the date can only come back from the settings file.
    uGlobal.ProximoBackup.clear();
    CarregarConfiguracao();
    EXPECT_EQ(uGlobal.ProximoBackup, QStringLiteral("17/03/2026"));
    EXPECT_EQ(uGlobal.DiasBackup, QStringLiteral("7"));

    // When the reminder is off, the call still returns true but leaves both texts as they were.
    for (const auto& [dias, proximo] : {std::pair{"0", "10/03/2026"}, std::pair{"7", "0"}}) {
        Definir(dias, proximo);
        ASSERT_TRUE(AvancarLembreteBackup(QDate(2026, 3, 10)));
        EXPECT_EQ(uGlobal.ProximoBackup, QString::fromUtf8(proximo));
        EXPECT_EQ(uGlobal.DiasBackup, QString::fromUtf8(dias));
    }
}

TEST_F(Lembrete, BackupConcluidoAvancaFalhoNao)
{
    const DiaDaAcao hoje; // before the action: a run across midnight passes
    Definir("7", "01/01/2020");
    ServicoBackup servico(base.dm());
    QString caminho, erro;
    // A target that cannot be created: nothing written, the reminder stays.
    servico.Componente().OnDisplayMessage = [](TbsBackupRestauracao*, const QString&, TZOperation, bool&) {};
    EXPECT_FALSE(servico.Gravar(EspecificacoesBase(PastaArquivosBase()), "/proc/nao-existe", "x.qxk", false, caminho, erro));
    EXPECT_EQ(uGlobal.ProximoBackup, QStringLiteral("01/01/2020"));
    ASSERT_TRUE(servico.Gravar(EspecificacoesBase(PastaArquivosBase()), uGlobal.PastaBackup, "x.qxk", false, caminho, erro));
    // The new date counts from today, not from the old date, which would give 08/01/2020. Taking
    // the 7 days off again must therefore give the day of the run.
    EXPECT_TRUE(hoje.contem(QDate::fromString(uGlobal.ProximoBackup, QStringLiteral("dd/MM/yyyy")).addDays(-7))) << (uGlobal.ProximoBackup).toStdString();
}

} // namespace
