#pragma once
// Windows-style INI files: case-insensitive sections and keys, values kept
// verbatim (a value may hold "="), UTF-8 text. Every operation opens, reads or
// writes, and closes the file; a write goes through a temporary file.

#include <QString>
#include <QStringList>
#include <memory>

/// One INI file held in memory between a load and a save.
class DocumentoIni {
public:
    explicit DocumentoIni(QString arquivo);
    ~DocumentoIni();
    DocumentoIni(const DocumentoIni&) = delete;
    DocumentoIni& operator=(const DocumentoIni&) = delete;

    /// Reads the file; a missing file reads as empty. False when it exists but cannot be read.
    bool carregar();
    /// Writes the file atomically; false on failure, and always after a load that failed (nothing is lost).
    bool salvar() const;

    QString ler(const QString& secao, const QString& chave, const QString& padrao = QString()) const;
    bool gravar(const QString& secao, const QString& chave, const QString& valor);
    /// Removes a key; true when it existed.
    bool apagarChave(const QString& secao, const QString& chave);
    /// Removes a section; true when it existed.
    bool apagarSecao(const QString& secao);
    QStringList chaves(const QString& secao) const;
    QStringList secoes() const;

private:
    struct Dados;
    QString arquivo_;
    std::unique_ptr<Dados> d_;
};

/// Writes a value; blank section or key does nothing and returns true; false when the write fails.
bool GravarIni(const QString& arquivo, const QString& secao, const QString& chave, const QString& valor);
/// The stored value or the default; empty when the section or key is blank.
QString LerIni(const QString& arquivo, const QString& secao, const QString& chave, const QString& padrao = QString());
/// Removes one key; false only when the file cannot be rewritten.
bool ApagarChaveIni(const QString& arquivo, const QString& secao, const QString& chave);
/// Removes a whole section; false only when the file cannot be rewritten.
bool ApagarSecaoIni(const QString& arquivo, const QString& secao);
