// What medirix-cli tells a person: the help and the manual page name every report and estimate option, the usage
// lines use Portuguese placeholders, --version answers, and the toolkit's own warnings stay off the terminal.
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Result of one run of the program. The code stays at -1 unless the process ended normally, so no
// expected exit code can match a run that hung or crashed.
struct Saida {
    int codigo = -1;
    QString saida, erros;
};

// Runs the program with the given arguments and waits for its end, keeping standard output and
// standard error apart so that tests can check each one.
Saida Rodar(const QStringList& argumentos, const QProcessEnvironment& ambiente = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(ambiente);
    p.start(QStringLiteral(MEDIRIX_CLI), argumentos);
    Saida s;
    // False after 60 seconds without an end, and also when the program could not start; the caller
    // then gets the default result with empty texts.
    if (!p.waitForFinished(60000))
        return s;
    // An exit code has meaning only after a normal exit, so a crash is reported as -1.
    s.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    s.saida = QString::fromUtf8(p.readAllStandardOutput());
    s.erros = QString::fromUtf8(p.readAllStandardError());
    return s;
}

// Report names as typed on the command line. A new report belongs here too, or its absence from
// the help and the manual goes unnoticed.
const QStringList Relatorios{"funcoes-dados", "funcoes-transacao", "processos", "contagem-detalhada",
                             "contagem-estimada", "contagem-indicativa", "custo-previsto", "detalhamento-custos",
                             "comparacao-cenarios"};
const QStringList OpcoesEstimativa{"--size", "--factor", "--environment", "--days", "--cost-per-point", "--lines",
                                   "--reduction", "--n", "--c", "--scale", "--multiplier", "--scenario",
                                   "--all-scenarios", "--cost-basis", "--json", "--save", "--saved-time"};

// Looks up the same names in the help output and in the manual's source file, so neither can fall
// behind the other.
TEST(AjudaCli, AjudaEManualNomeiamCadaRelatorioEOpcao)
{
    const Saida ajuda = Rodar({"--help"});
    // Stops here on failure, since each lookup below would otherwise fail against an empty help
    // text.
    ASSERT_EQ(ajuda.codigo, 0) << ajuda.erros.toStdString();
    QFile arquivo(QStringLiteral(MEDIRIX_MANUAL_CLI));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    // The manual's source escapes the hyphens of options.
    const QString manual = QString::fromUtf8(arquivo.readAll()).remove(QStringLiteral("\\"));
    for (const QString& texto : Relatorios + OpcoesEstimativa
                                    + QStringList{"--version", "--phase", "actuals", "calibrate", "--apply", "--hours"}) {
        EXPECT_TRUE(ajuda.saida.contains(texto)) << "--help lacks " << texto.toStdString();
        EXPECT_TRUE(manual.contains(texto)) << "man medirix-cli lacks " << texto.toStdString();
    }
    for (const char* chave : {"PREC", "PMAT", "RELY", "SCED"}) {
        EXPECT_TRUE(ajuda.saida.contains(QLatin1String(chave))) << chave;
        EXPECT_TRUE(manual.contains(QLatin1String(chave))) << chave;
    }
}

TEST(AjudaCli, LinhasDeUsoEmPortugues)
{
    // English placeholders a person would otherwise meet in a usage line.
    const QRegularExpression ingles(QStringLiteral("\\b(APP|PROJECT|FILE|CODE|KEY|NAME|DIR)\\b|estimate options"));
    QTemporaryDir casa;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // An empty home folder of its own, so that commands such as restore-db never meet the data of
    // the person running the tests.
    ambiente.insert(QStringLiteral("MEDIRIX_HOME"), casa.path());
    QStringList vistas;
    const Saida ajuda = Rodar({"--help"}, ambiente);
    vistas << ajuda.saida;
    // Each command called without its arguments answers with its own usage line.
    for (const char* comando : {"estimate", "estimates", "report", "count", "export", "finalize", "import", "export-functions",
                                "backup", "restore", "rate", "backup-db", "restore-db", "portfolio", "actuals", "calibrate"}) {
        // The unknown option makes the command complain, and the complaint is read from standard
        // error.
        const Saida s = Rodar({QString::fromLatin1(comando), "--nao-existe"}, ambiente);
        vistas << s.erros;
        // Only answers that carry a usage line are checked; a command that replies with another
        // error is passed over.
        if (s.erros.contains(QLatin1String("Uso:"))) {
            // The pattern is case-sensitive and matches whole words, so APLICACAO and PROJETO pass
            // while APP and PROJECT do not.
            EXPECT_FALSE(s.erros.contains(ingles)) << comando << ": " << s.erros.toStdString();
        }
    }
    EXPECT_FALSE(ajuda.saida.contains(ingles)) << ajuda.saida.toStdString();
    const Saida estimar = Rodar({"estimate"}, ambiente);
    // Wrong usage exits with 2, whereas a report without a database exits with 1 in the test
    // further down.
    EXPECT_EQ(estimar.codigo, 2);
    EXPECT_TRUE(estimar.erros.contains(QLatin1String("Uso: medirix-cli estimate APLICACAO PROJETO")))
        << estimar.erros.toStdString();
    const Saida relatorio = Rodar({"report"}, ambiente);
    EXPECT_TRUE(relatorio.erros.contains(QLatin1String("APLICACAO PROJETO [--pdf ARQUIVO]"))) << relatorio.erros.toStdString();
}

TEST(AjudaCli, Versao)
{
    for (const char* opcao : {"--version", "-V"}) {
        const Saida s = Rodar({QString::fromLatin1(opcao)});
        EXPECT_EQ(s.codigo, 0) << opcao;
        // Trimming drops the line end. The version is a string literal set by the build, joined to
        // the name at compile time.
        EXPECT_EQ(s.saida.trimmed(), QStringLiteral("medirix-cli " MEDIRIX_VERSAO)) << opcao;
    }
}

TEST(AjudaCli, AvisosDoQtForaDoTerminal)
{
    // A report starts the toolkit's widgets; without a runtime folder Qt warns about it.
    QTemporaryDir casa;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // Removing the runtime folder provokes the Qt warning, and removing the logging rules keeps
    // the caller's own settings from changing what Qt prints.
    ambiente.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    ambiente.remove(QStringLiteral("QT_LOGGING_RULES"));
    ambiente.insert(QStringLiteral("MEDIRIX_HOME"), casa.path());
    const Saida calado = Rodar({"report", "processos", "APP", "P1"}, ambiente);
    EXPECT_EQ(calado.codigo, 1);
    EXPECT_FALSE(calado.erros.contains(QLatin1String("QStandardPaths"))) << calado.erros.toStdString();
    // The program's own error must still come through, which shows that it is Qt's warnings that
    // are held back and not the whole error output.
    EXPECT_TRUE(calado.erros.contains(QString::fromUtf8("Base de dados não encontrada"))) << calado.erros.toStdString();
    // Asked for, they show.
    ambiente.insert(QStringLiteral("MEDIRIX_MENSAGENS_QT"), QStringLiteral("1"));
    const Saida falante = Rodar({"report", "processos", "APP", "P1"}, ambiente);
    // This second run also proves that the warning does arise in this environment; without it, the
    // silence checked above could mean that Qt had nothing to say.
    EXPECT_TRUE(falante.erros.contains(QLatin1String("QStandardPaths"))) << falante.erros.toStdString();
}

} // namespace
