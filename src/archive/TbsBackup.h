#pragma once
// The archive component as the workstation uses it: the restore half plus collecting files and
// writing archives, to a file (optionally spread over volumes) or into the caller's stream.

#include "TbsBackupRestauracao.h"

#include <QHash>

#include <memory>
#include <vector>

class CompressorParalelo;
class GravacaoSegura;
struct PedacoLote;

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
    /// Cores that deflate the chunks; 0 (the default) uses every core. The archive bytes are the same for any value.
    int Nucleos() const { return m_nucleos; }
    /// Sets the cores of the next backups (negative values mean 0).
    void SetNucleos(int nucleos) { m_nucleos = nucleos < 0 ? 0 : nucleos; }

    /// Makes a listed file be read from `origem` while it is stored under `caminho` (its size and date are
    /// those of `origem`); this is how a consistent copy of a live file is archived under the file's own name.
    /// A path added to the list by OnStartBackup is stored the same way even when no such file exists.
    void SubstituirOrigem(const QString& caminho, const QString& origem) { m_origens.insert(caminho, origem); }
    /// Forgets every substitution.
    void LimparOrigens() { m_origens.clear(); }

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
    bool executarProtegido(const QStringList& especificacoes, QIODevice* fluxo);
    bool executar(const QStringList& especificacoes, QIODevice* fluxo);
    bool coletar(const QStringList& especificacoes, const QString& nomeCompleto, bool anexar, QStringList& lista);
    bool encerrarSemFim();
    QByteArray montarLista(const QStringList& lista);
    void gravarArquivos(const QStringList& lista, const QByteArray& textoLista);
    qsizetype gravarMiudos(const QStringList& lista, qsizetype inicio);
    qsizetype lerGrupo(const QStringList& lista, qsizetype inicio, int lote, int& pedacos);
    bool gravarGrupo(int lote);
    void gravarEntrada(const QString& nome, quint32 data, QIODevice& origem, qint64 tamanho);
    bool gravarBloco(QIODevice& origem, qint64& restantes);
    PedacoLote* proximoPedaco(QIODevice& origem);
    int lerLote(QIODevice& origem, std::vector<PedacoLote>& lote);
    void encerrarLotes();
    bool trocarVolume();
    bool gravar(const void* dados, qint64 tamanho);
    /// A write that failed for want of space becomes the "disk full" error, naming the folder.
    void verificarDiscoCheio();
    bool gravarInteiro(qint32 valor);

    TZBackupOption m_backupOption = boFull;
    TbsCompressionLevel m_compressionLevel = clDefault;
    qint64 m_capacidadeVolume = 0;
    qint64 m_capacidade = 0;
    qint64 m_totalBackup = 0;
    // The size each listed file had when the list was made: its body holds exactly that many bytes.
    QHash<QString, qint64> m_tamanhosListados;
    qint64 m_bytesGravados = 0;
    int m_pedacosNoVolume = 0;
    std::unique_ptr<Volumes> m_volumes;
    QString origemDe(const QString& caminho) const { return m_origens.value(caminho, caminho); }

    int m_nucleos = 0;
    QHash<QString, QString> m_origens;
    std::unique_ptr<CompressorParalelo> m_compressor;
    // Two batches of chunks of the current file: one being written while the other is deflated.
    std::vector<PedacoLote> m_lotes[2];
    int m_quantos[2] = {0, 0};
    int m_loteAtual = 0;
    int m_proximoPedaco = 0;
    bool m_loteEmCurso = false;
    qint64 m_naoLidos = 0;

    // Files of a few chunks are read ahead in groups, so that a batch holds the chunks of many files and every core
    // deflates even when no file fills a batch alone. The entry being written takes its chunks from the group.
    struct EntradaGrupo {
        QString caminho;
        quint32 data = 0;
        qint64 tamanho = 0;
        int primeiro = 0;
        bool aberto = false;
    };
    std::vector<EntradaGrupo> m_grupo[2];
    PedacoLote* m_preLidos = nullptr;
    int m_restamPreLidos = 0;
};
