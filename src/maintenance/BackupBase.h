#pragma once
// The backups of the workstation, without windows: titles, the files of the database folder, the lock-file
// filter, and the service that writes an archive (or a self-extracting program) with the live database read
// from a consistent copy, and restores one with the connection closed, reopening it and checking the structure.

#include "TbsBackup.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class SnapshotBase;
class TfdmApf;

/// The application title that starts the default archive names.
inline const QString TituloAplicacaoBackup = QStringLiteral("Medirix");
/// Suffix of a self-extracting program (title + suffix).
QString SufixoAutoExtrator();

/// "Medirix_" + the date as DDMMAAAA + ".qxk".
QString TituloPadraoBackup(const QDate& hoje);
/// A blank title becomes the default one; a title whose extension is not ".qxk" (any case) gets it instead.
QString AjustarTituloBackup(const QString& titulo, const QDate& hoje);
/// True for the table driver's lock files ("PDOXUSRS.", "PARADOX." in the path) and ".GID" files, never archived.
bool ArquivoDeTrava(const QString& caminho);
/// The specifications of the database folder's files, in the order of the simplified backup.
QStringList EspecificacoesBase(const QString& pastaBase);
/// The shipped self-extractor stub: in the program folder, beside the programs, or where the package puts it.
QString ProgramaAutoExtrator();
/// True for the name of a self-extracting program (its suffix, any case).
bool EhAutoExtrator(const QString& nome);
/// The names (no folder) of the archives and self-extracting programs in the folder ("*.qxk*" and the suffix).
QStringList TitulosDisponiveis(const QString& pasta);

/// What a backup stopped by the user reports; no file of it is left.
inline const QString MensagemBackupCancelado = QStringLiteral("Backup cancelado.");
/// "Backup concluído!" with the expected and written file counts and the compression level.
QString TextoFimBackup(int previstos, int copiados, int compressao);
/// "Restauração concluída!" with the expected file count and the restore's counts.
QString TextoFimRestauracao(int previstos, const ContagemRestauracao& contagem);

/// True for the files the store keeps beside the SQLite database `base` while it is in use (its "-journal", "-wal"
/// and "-shm"); a consistent copy of the database already holds their content.
bool EhCompanheiroBase(const QString& arquivo, const QString& base);

/// While it lives, the component's backups leave out the journal files of every SQLite database named
/// `nomeBase` (the workstation's "Medirix.db") and archive, for each such database the file list holds, a consistent
/// copy under its own name instead of the file another program may be writing. The events set before are called
/// first and put back at the end.
class CopiaConsistenteNoBackup {
public:
    CopiaConsistenteNoBackup(TbsBackup& componente, const QString& nomeBase);
    ~CopiaConsistenteNoBackup();
    CopiaConsistenteNoBackup(const CopiaConsistenteNoBackup&) = delete;
    CopiaConsistenteNoBackup& operator=(const CopiaConsistenteNoBackup&) = delete;
    /// Why a copy could not be taken (the backup was then stopped); empty otherwise.
    const QString& Erro() const { return m_erro; }

private:
    TbsBackup& m_componente;
    TbsBackup::EventoArquivoEncontrado m_achado;
    TbsBackup::EventoInicioBackup m_inicio;
    std::vector<std::unique_ptr<SnapshotBase>> m_copias;
    QString m_erro;
};

/// Writes and restores archives of the live database with one component, whose events the caller may set
/// (progress, messages, OnDecompressFile for a selection); the service adds its own filters around them.
class ServicoBackup {
public:
    explicit ServicoBackup(TfdmApf& dm);

    TbsBackup& Componente() { return m_componente; }
    /// Whether the database is archived even when no specification names its file (the database of a
    /// PostgreSQL store lives on the server: its dump is added to every backup unless this is false).
    void SetIncluirBase(bool incluir) { m_incluirBase = incluir; }

    /// Archives the specifications into `pasta` under `titulo` as AjustarTituloBackup makes it (a self-extracting
    /// program pasta/titulo + suffix when `autoExtrator`). The live database is read from a consistent copy; lock files and the database's
    /// journal are left out. On success `caminho` is the file written and the reminder moves forward; on
    /// failure `erro` holds the message (empty when the component has already shown its own; MensagemBackupCancelado
    /// when the run was cancelled).
    bool Gravar(const QStringList& especificacoes, const QString& pasta, const QString& titulo, bool autoExtrator,
                QString& caminho, QString& erro);
    /// Restores the archive into `pasta` (`rpAbsolute`: every file by its name alone) with the connection closed
    /// (the live session rows are kept: the restored database gets them instead of those it carried). The archive is
    /// read whole first (a damaged or untrue one changes nothing); the database file (its name in any case) is
    /// written beside the live one and checked (ProblemaBaseRestaurada) before it replaces anything, and the replaced
    /// database is kept as a dated copy until the restored one has opened,
    /// loads a PostgreSQL dump into the configured database, reopens the connection and runs the structure
    /// check (uGlobal.BaseReestruturada tells whether it changed a table). On failure `erro` as for Gravar.
    bool Restaurar(const QString& arquivo, const QString& pasta, TZRestorePath caminhos, QString& erro);

    /// Whether a restore must find the database (the file of the SQLite store, any case, or the dump of the server
    /// store) in the archive: one without it writes nothing. The simplified restore and restore-db set it.
    void SetExigirBase(bool exigir) { m_exigirBase = exigir; }

    /// What a backup saves of the database, for the windows.
    QString DescricaoBase() const;

private:
    TfdmApf& m_dm;
    TbsBackup m_componente;
    bool m_incluirBase = true;
    bool m_exigirBase = false;
};

/// Why the SQLite file cannot take the place of the live database: it does not open as a database, fails the store's
/// integrity check, or lacks tables of the catalogue. Empty when it can.
QString ProblemaBaseRestaurada(const QString& arquivo);

/// Removes what killed runs left: the database copies in the program's Temp folder (and the system's), the unfinished
/// archives in the backup folder and the unfinished files in the database folder. Files of running programs stay.
void RemoverSobrasTemporarias();
/// The computers signed on to the database (rows of LOGON other than the security marker) and, on the server, the
/// other sessions it has open on the database.
QStringList EstacoesConectadas(TfdmApf& dm);
/// EstacoesConectadas without this running program's own session.
QStringList OutrasSessoes(TfdmApf& dm);
/// "Substituir a base de dados atual pelo backup de <data>?", the date being the archive file's.
QString PerguntaSubstituirBase(const QString& arquivo);
/// True when a stored file of that name restored into that folder replaces the live database (its file, or the
/// dump of the server store, in the database folder).
bool EscreveBaseAtual(TfdmApf& dm, const QString& nome, const QString& pastaDestino);
/// The refusal of a restore while other sessions use the database, naming them.
QString TextoBaseEmUso(const QStringList& sessoes);
