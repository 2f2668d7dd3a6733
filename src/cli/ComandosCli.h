#pragma once
// What every medirix-cli command receives, and the commands themselves. A command is a
// function of its own arguments (the command name removed) that returns the exit code:
// 0 done, 1 failed, 2 wrong usage. Messages for the user go to `erros`, in Portuguese.

#include <QString>
#include <QStringList>

class QTextStream;

struct ContextoComando {
    QString pastaInicial; // --home DIR: the workstation's program folder (unused by the archive commands)
    QTextStream& saida;
    QTextStream& erros;
};

using FuncaoComando = int (*)(const QStringList& argumentos, ContextoComando& contexto);

/// True once the program was asked to stop (Ctrl+C, SIGTERM): archive runs cancel at their next chunk, so that
/// their temporary files go the ordinary way.
bool Interrompido();
/// Makes the component stop at its next chunk once the program was asked to stop.
template <typename Componente>
void CancelarAoInterromper(Componente& componente)
{
    componente.ProcessarEventos = [&componente] {
        if (Interrompido())
            componente.Cancel();
    };
}

// ---- Archive commands (ComandosArquivo.cpp) -------------------------------------

/// backup ARQUIVO [--level none|fastest|default|maximum] [--no-entry-list] [--sfx] ESPEC...
int ComandoBackup(const QStringList& argumentos, ContextoComando& contexto);
/// list ARQUIVO: one line per stored file, then the totals.
int ComandoList(const QStringList& argumentos, ContextoComando& contexto);
/// restore ARQUIVO [--to PASTA] [--rule 1-5] [--path original|relative|none]: with --to the folder tree is
/// kept below PASTA unless `--path none` puts every file, by its name alone, into PASTA.
int ComandoRestore(const QStringList& argumentos, ContextoComando& contexto);

// ---- Installation check (ComandosVerificacao.cpp) -------------------------------

/// check: the configured store, server version, encoding and locale, tables present and missing; 0 only when the
/// workstation would start on it.
int ComandoCheck(const QStringList& argumentos, ContextoComando& contexto);

// ---- Maintenance (ComandosManutencao.cpp) ----------------------------------------

/// verify: the database verification's analysis, one line per table; 1 when it reports any "Erro:".
int ComandoVerify(const QStringList& argumentos, ContextoComando& contexto);

// ---- Cost estimation (ComandosEstimativa.cpp) ------------------------------------

/// estimate APP PROJECT [options]: the estimation window's outputs for a saved project, with the inputs used;
/// --save TITLE also saves the estimate (person: the operating-system login); --all-scenarios gives the three scenarios side by side (an object per scenario with --json). 1 when the
/// calculation stops (days out of range), 2 for an unknown application, project, environment or option.
int ComandoEstimate(const QStringList& argumentos, ContextoComando& contexto);

/// The usage line of estimate, with every option (its errors and --help show it).
extern const char* const FormaEstimate;

// ---- Saved estimates (ComandosEstimativasSalvas.cpp) -----------------------------

/// estimates APP PROJECT [--json]: the project's saved estimates, newest first (`estimate --save` saves one).
int ComandoEstimates(const QStringList& argumentos, ContextoComando& contexto);
extern const char* const FormaEstimates;

// ---- Reports (ComandosRelatorio.cpp) ----------------------------------------------

/// The usage line of report, with every report name.
extern const char* const FormaReport;

/// report NAME APP PROJECT [--pdf|--html|--xlsx|--rtf FILE]... [--phase N] [estimate options]: writes a report
/// without windows; with no output option the PDF under the default name in the documents folder. 1 when the
/// report is refused ("Projeto sem tamanho definido!", a template problem), 2 for bad arguments.
int ComandoReport(const QStringList& argumentos, ContextoComando& contexto);

// ---- History of the changes (ComandosHistorico.cpp) ------------------------------

/// history APP PROJECT [--function ID] [--since DATE] [--until DATE] [--json]: the project's recorded changes,
/// newest first, with the values before and after.
int ComandoHistory(const QStringList& argumentos, ContextoComando& contexto);

// ---- Project life cycle (ComandosCiclo.cpp) --------------------------------------

/// finalize APP PROJECT: the finalization the life-cycle window runs; progress lines on the output. 1 when the
/// project's situation refuses it or a step fails (the project stays as it was), 2 for bad arguments or an unknown
/// project.
int ComandoFinalize(const QStringList& argumentos, ContextoComando& contexto);
/// suspend APP PROJECT: as finalize, for the suspension.
int ComandoSuspend(const QStringList& argumentos, ContextoComando& contexto);
/// reactivate APP PROJECT: as finalize, for the reactivation.
int ComandoReactivate(const QStringList& argumentos, ContextoComando& contexto);

// ---- Database backups (ComandosBackup.cpp) --------------------------------------

/// backup-db [--to PASTA] [--title NOME] [--sfx]: the simplified backup of the database folder; prints the archive.
int ComandoBackupDb(const QStringList& argumentos, ContextoComando& contexto);
/// restore-db ARQUIVO [--force]: the simplified restore and the structure check; refused while a workstation is
/// signed on, unless --force.
int ComandoRestoreDb(const QStringList& argumentos, ContextoComando& contexto);

// ---- Access (ComandosAcesso.cpp) -------------------------------------------------

/// reset-supervisor: a new password for the supervisor account (code 0), asked twice on a terminal or read from the
/// first line of standard input; needs the rights of the store.
int ComandoResetSupervisor(const QStringList& argumentos, ContextoComando& contexto);

// ---- Function import and export (ComandosImportacao.cpp) -------------------------

/// import APP PROJECT FILE [--dry-run] [--sheet NAME]: checks every row of a CSV file or workbook with the rules of
/// the function windows and saves them all in one transaction; the errors (line, column, reason) go to `erros` and
/// nothing is saved. 1 when refused, 2 for bad arguments.
int ComandoImport(const QStringList& argumentos, ContextoComando& contexto);
/// export-functions APP PROJECT FILE.csv|FILE.xlsx: the project's functions in the columns import reads.
int ComandoExportFunctions(const QStringList& argumentos, ContextoComando& contexto);

// ---- Portfolio (ComandosPortfolio.cpp) -------------------------------------------

/// The usage line of portfolio.
extern const char* const FormaPortfolio;
/// portfolio [--since DATE] [--until DATE] [--json] [--pdf|--html|--xlsx|--rtf FILE]...: every application's
/// baseline size, enhancement projects by situation and the work of the finalized enhancements of the period, per
/// year; with files, the report "Portfólio" written into them. 1 when the report cannot be written, 2 for bad
/// arguments.
int ComandoPortfolio(const QStringList& argumentos, ContextoComando& contexto);

// ---- Actuals and calibration (ComandosCalibracao.cpp) -----------------------------

/// actuals APP PROJECT [--environment CODE] --hours H --months M [--days D] [--team T] [--end DATE]: records what the
/// project really took, replacing what it had; without --environment, the environment of its last saved estimate. 1 for an unknown project or environment, 2 for bad arguments.
int ComandoActuals(const QStringList& argumentos, ContextoComando& contexto);
/// calibrate --environment CODE [--factor] [--scale K=V]... [--multiplier K=V]... [--apply] [--json]: the
/// calibration of the environment from its projects with actuals; --apply writes it. 1 with fewer than 3 projects
/// (nothing changed), 2 for bad arguments or an unknown environment.
int ComandoCalibrate(const QStringList& argumentos, ContextoComando& contexto);
