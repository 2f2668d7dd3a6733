#pragma once
// The restore half of the archive component: settings, events, restore, listing and cancel.
// The self-extractor links only this half; TbsBackup adds the backup operations.
// Everything runs on the caller's thread; one operation at a time per instance.

#include "PedacosZlib.h"
#include "TiposArquivo.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>
#include <memory>

class GravacaoSegura;
class QIODevice;

/// What a restore did with the stored files: written (overwritten ones included), written over a file that
/// was already there (before the run or written earlier by the same run), and kept out by the overwrite rule.
struct ContagemRestauracao {
    int restaurados = 0;
    int sobrescritos = 0;
    int ignorados = 0;
};

class TbsBackupRestauracao {
public:
    using EventoInicioRestauracao =
        std::function<void(TbsBackupRestauracao* Sender, const QString& PathName, const QString& Drive, bool& Action)>;
    using EventoFimRestauracao =
        std::function<void(TbsBackupRestauracao* Sender, const QString& PathName, const QString& Drive)>;
    using EventoDescompressao = std::function<void(TbsBackupRestauracao* Sender, const QString& CurrentFile,
                                                   const QString& OriginalFile, bool& Action)>;
    using EventoProgresso = std::function<void(TbsBackupRestauracao* Sender, const QString& FileName, int Percent,
                                               TZOperation Operation, bool& Action)>;
    using EventoDisco = std::function<void(TbsBackupRestauracao* Sender, int Segment, const QString& Drive,
                                           TZOperation Operation, bool& Action)>;
    using EventoMensagem =
        std::function<void(TbsBackupRestauracao* Sender, const QString& msg, TZOperation Operation, bool& Action)>;
    using EventoEntrada =
        std::function<void(TbsBackupRestauracao* Sender, const QString& CurrentFile, const QString& FileDate,
                           const QString& FileTime, qint64 FileSize, qint64 TotalSize)>;

    /// A component with the default settings and the reader of the given variant.
    explicit TbsBackupRestauracao(VarianteLeitor variante = VarianteLeitor::Estacao);
    virtual ~TbsBackupRestauracao();
    TbsBackupRestauracao(const TbsBackupRestauracao&) = delete;
    TbsBackupRestauracao& operator=(const TbsBackupRestauracao&) = delete;

    // ---- Settings ---------------------------------------------------------------

    /// The archive's file name (default "backup.qxk").
    const QString& ArchiveName() const { return m_archiveName; }
    /// Keeps only the file-name part; a blank value gives "backup.qxk".
    void SetArchiveName(const QString& valor);
    /// The archive's folder (blank: the program's folder at use).
    const QString& ArchivePath() const { return m_archivePath; }
    /// A value without a folder part (the empty value included) gives the current directory.
    void SetArchivePath(const QString& valor);
    /// Which stored files a restore writes, by the target's existence and date.
    TZRestoreOption RestoreOption() const { return m_restoreOption; }
    /// Sets the overwrite rule of the next restores.
    void SetRestoreOption(TZRestoreOption valor) { m_restoreOption = valor; }
    /// The language of the messages.
    TZLanguage Language() const { return m_language; }
    /// Sets the language of the messages.
    void SetLanguage(TZLanguage valor) { m_language = valor; }
    /// Whether a backup writes the entry list.
    TZFileEntry FileEntry() const { return m_fileEntry; }
    /// Sets whether the next backups write the entry list.
    void SetFileEntry(TZFileEntry valor) { m_fileEntry = valor; }
    /// Always "1.0".
    QString Version() const { return QStringLiteral("1.0"); }
    /// Has no effect: the version is fixed.
    void SetVersion(const QString&) {}
    /// Where a restore writes: the stored paths, below the chosen folder, or flat in it.
    TZRestorePath RestorePath() const { return m_restorePath; }
    /// Sets the restore path mode of the next restores.
    void SetRestorePath(TZRestorePath valor) { m_restorePath = valor; }
    /// The reader variant chosen at construction.
    VarianteLeitor Variante() const { return m_variante; }

    // ---- Events (any may be left empty) -------------------------------------------

    EventoInicioRestauracao OnStartRestore;
    EventoFimRestauracao OnFinishRestore;
    EventoDescompressao OnDecompressFile;
    EventoProgresso OnFileProgress;
    EventoDisco OnExpectDisk;
    /// Receives every message; without it the message goes to the standard error output.
    EventoMensagem OnDisplayMessage;
    EventoEntrada OnGetFileEntry;
    /// Where a stored file that is to be extracted is written instead of its target (given the target and the stored
    /// name); empty keeps the target. For callers that check a file before it takes its place.
    std::function<QString(const QString& alvo, const QString& original)> DesviarDestino;
    /// Lets the interface process its pending events; called after every chunk (a cancel arrives here).
    std::function<void()> ProcessarEventos;

    // ---- Operations -------------------------------------------------------------

    /// Restores the archive file into the folder (empty: the stored paths); true when no error occurred and the run was not stopped.
    /// When the archive carries an entry list, every stored file must be named by it (in its order) and hold the size
    /// it declares: one that does not stops the restore before it is written. No link inside the folder is followed.
    bool RestoreFiles(const QString& pastaDestino);
    /// As RestoreFiles, reading from the caller's open stream at its current position; false without a stream.
    bool RestoreFromStream(const QString& pastaDestino, QIODevice* fluxo);
    /// Fills the list with "path, date, time, size" per file really stored in the archive file; the sum of the sizes.
    /// Every stored file is read and checked against the entry list as a restore checks it, and reported
    /// (OnGetFileEntry) once read whole; a listed file with no stored body is not shown. When the archive turns out
    /// damaged or its list untrue, the output is emptied, 0 is returned and ErrorCode is set, and the entries already
    /// reported are to be dropped.
    qint64 ListEntries(QStringList& saida);
    /// As ListEntries, reading from the caller's stream at its current position.
    qint64 ListEntries(QStringList& saida, QIODevice* fluxo);
    /// Stops the running operation at its next chunk or entry.
    void Cancel() { m_continuar = false; }
    /// The archive path (the program's folder when blank), a separator, and the archive name.
    QString FullArchiveName() const;

    // ---- Run state --------------------------------------------------------------

    /// The running operation; opNone between runs.
    TZOperation Operation() const { return m_operacao; }
    /// The code of the last run's error (see CodigoMensagemArquivo); 0 when there was none.
    int ErrorCode() const { return m_erro; }
    /// The header's total size of the last archive read or written.
    qint64 TotalSize() const { return m_tamanhoTotal; }
    /// Bytes of stored files read (backup) or written (restore) so far in the running operation.
    qint64 BytesProcessed() const { return m_bytesProcessados; }
    /// The header's file count of the last archive read or written.
    int FileCount() const { return m_numeroArquivos; }
    /// Files written by the last backup or restored by the last restore.
    int FilesProcessed() const { return m_arquivosProcessados; }
    /// Files written, overwritten and kept out by the overwrite rule in the last restore.
    ContagemRestauracao Contagem() const { return {m_arquivosProcessados, m_arquivosSobrescritos, m_arquivosIgnorados}; }
    /// The disk (part) number reached by the last run.
    int Disk() const { return m_disco; }
    /// The drive letter of the last backup (empty before any).
    const QString& Drive() const { return m_unidade; }

protected:
    struct LinhaLista {
        QString caminho;
        quint32 dataHora = 0;
        qint64 tamanho = 0;
    };
    // Receives the bytes of each chunk; false stops the block (the consumer sets the error).
    using ConsumidorPedaco = std::function<bool(const char* dados, int tamanho)>;

    /// Whether a failed write to `destino` (a file in `pasta`) ran out of disk space.
    static bool FaltaEspaco(const QIODevice& destino, const QString& pasta);
    /// Sets the error of a failed write of `arquivo`: the full disk, or the file's own error.
    void definirErroGravacao(const QIODevice& destino, const QString& arquivo);
    void iniciarExecucao(TZOperation operacao);
    void definirErro(int codigo, const QString& argumento);
    /// Shows a message of the table; the handler's Action.
    bool exibirMensagem(int codigo, const QString& argumento);
    void exibirErro();
    bool pedirDisco(int disco);
    void processarEventos();
    void informarProgresso(const QString& nome, int percentual);
    int percentualAtual() const;
    void falhaLeitura();
    bool lerCabecalho(QIODevice& origem);
    bool copiarBloco(QIODevice& origem, const ConsumidorPedaco& consumidor);
    using ReceptorLinha = std::function<void(const LinhaLista& linha)>;
    /// Reads the header and, when the first entry is the entry list, hands its lines over as its chunks
    /// arrive, holding no more than one chunk and one unfinished line. More lines than the header's file
    /// count or than the rest of the archive has room entries for, or a line longer than a stored name
    /// allows, is a damaged list: a read error, false.
    bool lerLista(QIODevice& origem, const ReceptorLinha& receber);
    /// The lines of the entry-list block at the current position (after its date), with the bounds of lerLista.
    bool lerLinhasLista(QIODevice& origem, const ReceptorLinha& receber);
    bool ehListaEntradas(const QString& nome) const;
    /// One line of the entry list (without its LF); false for a line that names no file (no TAB).
    static bool linhaDaLista(const QByteArray& bruta, LinhaLista& linha);

    TZOperation m_operacao = opNone;
    bool m_continuar = true;
    int m_erro = 0;
    QString m_argumentoErro;
    int m_codigoLeitura = msgLerArquivo;
    QString m_nomeParte;
    qint64 m_tamanhoTotal = 0;
    int m_numeroArquivos = 0;
    int m_arquivosProcessados = 0;
    int m_arquivosSobrescritos = 0;
    int m_arquivosIgnorados = 0;
    qint64 m_bytesProcessados = 0;
    int m_disco = 1;
    QString m_unidade;
    QString m_arquivoAtual;

private:
    struct Pendente;
    struct LinhaConferida {
        std::array<char, 16> resumo{};
        qint64 tamanho = 0;
    };
    bool lerListaConferida(QIODevice& origem);
    /// The size the list declares for the next stored file of that name; -1 when the list does not name it.
    qint64 conferir(const QString& nome);
    ConsumidorPedaco consumidorCorpo(Pendente& pendente, QFile* saida, const QString& alvo);
    bool restaurar(const QString& pasta, QIODevice* fluxo);
    void lerEntradas(QIODevice* origem, QFile& parte, const QString& destino, bool ehFluxo);
    bool restaurarArquivo(QIODevice& origem, const QString& nome, quint32 data, const QString& destino, Pendente& pendente);
    bool trocarDisco(int disco, QFile& parte, bool ehFluxo, Pendente& pendente);
    bool confirmarPendente(Pendente& pendente);
    qint64 listar(QStringList& saida, QIODevice* fluxo);

    QString m_archiveName = QStringLiteral("backup.qxk");
    QString m_archivePath;
    TZRestoreOption m_restoreOption = roOverride;
    TZLanguage m_language = lgPortuguese;
    TZFileEntry m_fileEntry = feCreate;
    TZRestorePath m_restorePath = rpOriginal;
    VarianteLeitor m_variante;
    DescompressorPedaco m_descompressor;
    QByteArray m_entrada;
    QByteArray m_saida;
    // The entry list of the archive being read, as digests of the names and the declared sizes.
    std::vector<LinhaConferida> m_conferidas;
    size_t m_proximaConferida = 0;
    int m_corpos = 0; // stored files read so far
    bool m_comLista = false;
    // While listing: the output, and the sum of the sizes listed.
    QStringList* m_listagem = nullptr;
    // Folders whose leftovers of killed runs this restore has already removed.
    QStringList m_pastasLimpas;
    qint64 m_totalListado = 0;
};
