#pragma once
// A file written beside its final name and renamed over it only when complete, so that a failed
// or cancelled run leaves the previous file (or nothing) instead of a half-written one.

#include <QFile>
#include <QString>

class GravacaoSegura {
public:
    /// Nothing is created until Abrir.
    explicit GravacaoSegura(const QString& destino);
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
    /// Closes and removes the temporary file; the final name is left untouched.
    void Descartar();
    /// The final name.
    const QString& Destino() const { return m_destino; }
    /// The marker of this process in the unfinished file's name ("<process>@<computer>").
    static QString MarcaProcesso();
    /// Removes the unfinished files that runs of this computer killed before they could clean up left in the folder
    /// (those of processes still running, and those of other computers, are kept); returns how many went.
    static int RemoverSobras(const QString& pasta);

private:
    QString m_destino;
    QFile m_arquivo;
    bool m_confirmado = false;
    bool m_falhou = false;
};
