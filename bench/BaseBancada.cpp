/*
 * Creates a database in a given folder, fills it with generated functions and times SQL scripts on
 * it in an external shell. PrepararBaseBancada comes first, because PovoarBancada inserts into the
 * tables it creates. TempoShell does not use the module's connection but opens the file in a
 * process of its own, so it sees only rows already committed.
 */
#include "BaseBancada.h"

#include "EstruturaBase.h"
#include "Global.h"
#include "ModuloDados.h"
#include "TotaisProjeto.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>

#include <cstdio>

QString PrepararBaseBancada(const QString& pasta, TfdmApf& dm)
{
    LerVersaoPrograma();
    PrepararPastas(pasta);
    // Only the address is kept, so `dm` has to outlive everything that uses the global.
    dmApf = &dm;
    dm.Conectar();
    CriarTabelasInstalacao(dm);
    return QDir(uGlobal.PastaBaseDados).filePath(TfdmApf::ArquivoBase);
}

void PovoarBancada(TfdmApf& dm, bool finalizada, int funcoes)
{
    Transacao t(dm);
    dm.ExecutarComando("INSERT INTO APLICATI VALUES ('BENCH', 'Bancada', 'Gestor', NULL, NULL, '2026-01-01')");
    dm.ExecutarComando("INSERT INTO PROJETO VALUES ('BENCH', 'D', 'Base', 'DESENVOLVIMENTO', '2026-01-01', ?, ?)",
                       {finalizada ? QVariant(QStringLiteral("2026-02-01")) : QVariant(),
                        finalizada ? QStringLiteral("F") : QStringLiteral("A")});
    // The recursive query counts i from 1 to `funcoes` and derives every column from it, so the
    // rows are repeatable. For i = 10: 'ALI', 'Arquivo 10', 1 + 3 = 4, 10, 'Média', 7 + 1 = 8.
    dm.ExecutarComando(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                      "INSERT INTO FUN_TD_D SELECT i, 'BENCH', 'D', CASE i % 2 WHEN 0 THEN 'ALI' ELSE "
                                      "'AIE' END, 'Arquivo ' || i, 1 + i % 7, i % 60, 'Média', 7 + i % 3 FROM n")
                           .arg(funcoes));
    dm.ExecutarComando(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                      "INSERT INTO FUN_TT_D SELECT i, 'BENCH', 'D', CASE i % 3 WHEN 0 THEN 'EE' WHEN 1 "
                                      "THEN 'SE' ELSE 'CE' END, 'Processo ' || i, i % 5, i % 25, 'Baixa', 3 + i % 4 "
                                      "FROM n")
                           .arg(funcoes));
    GarantirPontosDesenvolvimento(dm, "BENCH", "D");
    t.confirmar();
}

double TempoShell(const QString& arquivo, const QString& script)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {arquivo});
    if (!p.waitForStarted())
        return -1;
    p.write(QStringLiteral(".timer on\nBEGIN;\n%1\nCOMMIT;\n").arg(script).toUtf8());
    // End of input makes the shell finish; without it the wait below would not end.
    p.closeWriteChannel();
    p.waitForFinished(-1);
    const QString saida = QString::fromUtf8(p.readAllStandardOutput());
    const QString erros = QString::fromUtf8(p.readAllStandardError());
    if (!erros.trimmed().isEmpty())
        std::fprintf(stderr, "sqlite3: %s\n", qPrintable(erros));
    // The timer prints one such line per statement, BEGIN and COMMIT included: 0.010 and 0.250 add
    // up to 0.260.
    static const QRegularExpression real(QStringLiteral("Run Time: real ([0-9.]+)"));
    double total = 0;
    for (auto it = real.globalMatch(saida); it.hasNext();)
        total += it.next().captured(1).toDouble();
    return total;
}
