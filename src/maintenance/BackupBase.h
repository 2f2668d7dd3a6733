#pragma once
// The backups of the workstation, without windows: titles, the files of the database folder, the lock-file
// filter, and the service that writes an archive (or a self-extracting program) with the live database read
// from a consistent copy, and restores one with the connection closed, reopening it and checking the structure.

#include "TbsBackup.h"

#include <QDate>
#include <QString>
#include <QStringList>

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
/// The shipped self-extractor in the program folder.
QString ProgramaAutoExtrator();
/// True for the name of a self-extracting program (its suffix, any case).
bool EhAutoExtrator(const QString& nome);
/// The names (no folder) of the archives and self-extracting programs in the folder ("*.qxk*" and the suffix).
QStringList TitulosDisponiveis(const QString& pasta);

/// "Backup concluído!" with the expected and written file counts and the compression level.
QString TextoFimBackup(int previstos, int copiados, int compressao);
/// "Restauração concluída!" with the expected file count and the restore's counts.
QString TextoFimRestauracao(int previstos, const ContagemRestauracao& contagem);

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
    /// failure `erro` holds the message (empty when the component has already shown its own).
    bool Gravar(const QStringList& especificacoes, const QString& pasta, const QString& titulo, bool autoExtrator,
                QString& caminho, QString& erro);
    /// Restores the archive into `pasta` (`rpAbsolute`: every file by its name alone) with the connection closed,
    /// loads a PostgreSQL dump into the configured database, reopens the connection and runs the structure
    /// check (uGlobal.BaseReestruturada tells whether it changed a table). On failure `erro` as for Gravar.
    bool Restaurar(const QString& arquivo, const QString& pasta, TZRestorePath caminhos, QString& erro);

    /// What a backup saves of the database, for the windows.
    QString DescricaoBase() const;

private:
    TfdmApf& m_dm;
    TbsBackup m_componente;
    bool m_incluirBase = true;
};

/// The computers signed on to the database (rows of LOGON other than the security marker).
QStringList EstacoesConectadas(TfdmApf& dm);
