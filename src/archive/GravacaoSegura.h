#pragma once
// A file written beside its final name and renamed over it only when complete, so that a failed
// or cancelled run leaves the previous file (or nothing) instead of a half-written one.

#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <QString>

class GravacaoSegura {
public:
    /// Nothing is created until Abrir.
    explicit GravacaoSegura(const QString& destino);
    /// Writes `relativo` below `raiz`: `raiz` is taken as it is (created when missing), the folders of `relativo`
    /// are created and opened one by one without following a link, and the final name is replaced, never written
    /// through. A link (or a file) in place of one of those folders makes Abrir fail with LinkNoCaminho().
    GravacaoSegura(const QString& raiz, const QString& relativo);
    /// Removes the unfinished file unless Confirmar succeeded.
    ~GravacaoSegura();
    GravacaoSegura(const GravacaoSegura&) = delete;
    GravacaoSegura& operator=(const GravacaoSegura&) = delete;

    /// Creates the temporary file beside the final name; false when the folder refuses it.
    bool Abrir();
    /// The open temporary file, for writing.
    QFile& Dispositivo() { return m_arquivo; }
    /// Closes the temporary file (it stays unfinished until Confirmar); false when a write failed.
    bool Fechar();
    /// Closes the file and puts it in place of the final name (keeping that file's permissions).
    bool Confirmar();
    /// Closes and removes the temporary file, and the folders Abrir created for it; the final name is left untouched.
    void Descartar();
    /// The modification time the file gets when confirmed (set on the open file, before it takes the final name).
    void DefinirMomento(const QDateTime& momento) { m_momento = momento; }
    /// The file is created readable and writable by its owner alone, whatever the file it replaces allowed
    /// (archives hold the access tables); call before Abrir.
    void TornarPrivado() { m_privado = true; }
    /// Whether Abrir failed because a component below the root is a link or no folder.
    bool LinkNoCaminho() const { return m_link; }
    /// The final name.
    const QString& Destino() const { return m_destino; }
    /// The marker of this process in the unfinished file's name ("<process>@<computer>").
    static QString MarcaProcesso();
    /// Removes the unfinished files that runs of this computer killed before they could clean up left in the folder
    /// (those of processes still running, and those of other computers, are kept); returns how many went.
    static int RemoverSobras(const QString& pasta);

private:
    bool abrirSemLinks();
    bool abrirNoCaminho();
    void removerPastasCriadas();

    QString m_destino;
    QString m_raiz;
    QString m_relativo;
    QString m_temporario; // name of the unfinished file in its folder
    int m_pasta = -1;     // the open folder of the final name (no-link mode)
    QStringList m_pastasCriadas;
    QDateTime m_momento;
    bool m_link = false;
    bool m_privado = false;
    QFile m_arquivo;
    bool m_confirmado = false;
    bool m_falhou = false;
};
