#pragma once
// The archive component as the workstation uses it: the restore half plus collecting files and
// writing archives, to a file (optionally spread over volumes) or into the caller's stream.

#include "TbsBackupRestauracao.h"

#include <memory>
#include <vector>

class CompressorPedaco;
class GravacaoSegura;

class TbsBackup : public TbsBackupRestauracao {
public:
    using EventoInicioBackup = std::function<void(TbsBackup* Sender, const QString& PathName, const QString& Drive,
                                                  bool& Action, QStringList& FileList)>;
    using EventoFimBackup = std::function<void(TbsBackup* Sender, const QString& PathName, const QString& Drive)>;
    using EventoCompressao = std::function<void(TbsBackup* Sender, const QString& CurrentFile,
                                                const QString& OriginalFile, bool& Action)>;
    using EventoArquivoEncontrado =
        std::function<void(TbsBackup* Sender, const QString& CurrentFile, const QString& FileDate,
                           const QString& FileTime, qint64 FileSize, bool& Action)>;

    /// A component with the default settings and the workstation's reader.
    TbsBackup();
    ~TbsBackup() override;

    // ---- Settings ---------------------------------------------------------------

    /// Whether a backup starts from the files of the existing archive (boAppend) or not.
    TZBackupOption BackupOption() const { return m_backupOption; }
    /// Sets the backup option; a backup to an archive that does not exist turns it back to boFull.
    void SetBackupOption(TZBackupOption valor) { m_backupOption = valor; }
    /// The zlib level of the chunks: 0, 1, the library default or 9.
    TbsCompressionLevel CompressionLevel() const { return m_compressionLevel; }
    /// Sets the compression level of the next backups.
    void SetCompressionLevel(TbsCompressionLevel valor) { m_compressionLevel = valor; }
    /// Bytes per volume of an archive file; 0 writes one file. Volumes after the first are named
    /// like the archive with the extension ".002", ".003" and so on. Streams never span.
    qint64 CapacidadeVolume() const { return m_capacidadeVolume; }
    /// Sets the volume capacity in bytes (negative values mean 0).
    void SetCapacidadeVolume(qint64 bytes) { m_capacidadeVolume = bytes < 0 ? 0 : bytes; }

    // ---- Events -----------------------------------------------------------------

    /// Raised once with the collected list, before anything is written; may edit the list or stop.
    EventoInicioBackup OnStartBackup;
    /// Raised once at the end of a backup that got past its start, its first progress and disk 1.
    EventoFimBackup OnFinishBackup;
    /// Declared for the callers that set it; never raised.
    EventoCompressao OnCompressFile;
    /// Raised for every file found while collecting; clearing Action leaves it out.
    EventoArquivoEncontrado OnFindFiles;

    // ---- Operations -------------------------------------------------------------

    /// Writes the archive file from the specifications; true when it was completed. A run that
    /// fails or is cancelled leaves the previous archive (or none) in place.
    bool BackupFiles(const QStringList& especificacoes);
    /// Writes the archive into the caller's open stream at its position; false without a stream or on any failure.
    bool BackupToStream(const QStringList& especificacoes, QIODevice* fluxo);
    /// 100 minus the rounded percentage of bytes written (blocks) to the total size; 0 when that is not positive.
    int CompressionRatio() const;
    /// Bytes of the data blocks of the last backup: signatures, chunks and their length fields.
    qint64 BytesWritten() const { return m_bytesGravados; }

private:
    struct Volumes;
    bool executar(const QStringList& especificacoes, QIODevice* fluxo);
    bool coletar(const QStringList& especificacoes, const QString& nomeCompleto, bool anexar, QStringList& lista);
    bool encerrarSemFim();
    QByteArray montarLista(const QStringList& lista);
    void gravarArquivos(const QStringList& lista, const QByteArray& textoLista);
    void gravarEntrada(const QString& nome, quint32 data, QIODevice& origem, qint64 tamanho);
    bool gravarBloco(QIODevice& origem, qint64& restantes);
    bool trocarVolume();
    bool gravar(const void* dados, qint64 tamanho);
    bool gravarInteiro(qint32 valor);

    TZBackupOption m_backupOption = boFull;
    TbsCompressionLevel m_compressionLevel = clDefault;
    qint64 m_capacidadeVolume = 0;
    qint64 m_capacidade = 0;
    qint64 m_totalBackup = 0;
    qint64 m_bytesGravados = 0;
    int m_pedacosNoVolume = 0;
    std::unique_ptr<Volumes> m_volumes;
    std::unique_ptr<CompressorPedaco> m_compressor;
    QByteArray m_lido;
    QByteArray m_comprimido;
};
