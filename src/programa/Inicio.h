#pragma once
// The start-up steps that need no window: folders and settings, the database
// connection, the version check of the window profiles and the preparation
// of the database. The windows call them in order and show what they report.

#include <QString>
#include <QStringList>
#include <functional>

class TfdmApf;

/// Names the program for the per-user settings store, loads the toolkit's Portuguese texts and sets the icon
/// theme; needs the application object.
void IdentificarAplicacao();
/// Version texts, folders, the check of the settings file, settings and removal of the installation placeholders
/// ("dummy.txt"). Returns what the check of the settings file has to tell (empty when the file read whole).
QString PrepararAbertura(const QString& pastaPrograma);
/// The line of version texts shown by the splash and about windows.
QString TextoVersao();
/// When the product version changed since the last run, deletes every "f*.txt" profile; then records this version.
bool VerificarMudancaVersao();
struct ResultadoPreparacao {
    bool reestruturada = false; ///< an upgrade changed a table
    QString erro;               ///< a database error met on the way, with the store's text (the remaining steps still ran)
    QStringList tabelasAusentes; ///< tables still missing afterwards: the program must not open its main window
    QString aviso;               ///< a warning the start shows and goes on (the settings file could not be protected)
    /// The message that ends the start when tables are missing; empty when the start may go on.
    QString mensagemFatal() const;
};

/// The database folder check and the connection; raises ErroPastaBase or ErroConexao, whose text ends the program.
void AbrirBase(TfdmApf& dm);
/// The work of the main window's creation before it shows: regional formats, help topic, settings, the profile
/// version check and the database preparation below.
ResultadoPreparacao PrepararEstacao(TfdmApf& dm, const std::function<void()>& aoReestruturar = {});
/// Access tables, missing tables, structure upgrades and complexity words, then the user values of a new run.
/// `aoReestruturar` runs right after the upgrades when they changed a table (the restructure notice).
/// A missing database folder raises ErroPastaBase; database errors are returned, not raised, except a failed
/// security check, which raises ErroBanco (the start ends, never opening the commands the security level closes).
ResultadoPreparacao PrepararBaseNaAbertura(TfdmApf& dm, const std::function<void()>& aoReestruturar = {});
