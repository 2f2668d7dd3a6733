#pragma once
// Windows-style INI files: case-insensitive sections and keys, values kept
// verbatim (a value may hold "="), UTF-8 text. Every operation opens, reads or
// writes, and closes the file; a write goes through a temporary file.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

/// A line of an INI file that reads as neither a section nor a key (a NUL byte, a line cut short).
struct DefeitoIni {
    int linha = 0;  ///< from 1
    QString motivo; ///< "byte nulo" or "linha incompleta"
};

/// One INI file held in memory between a load and a save.
class DocumentoIni {
public:
    explicit DocumentoIni(QString arquivo);
    ~DocumentoIni();
    DocumentoIni(const DocumentoIni&) = delete;
    DocumentoIni& operator=(const DocumentoIni&) = delete;

    /// Reads the file; a missing file reads as empty. False when it exists but cannot be read. A file with damaged
    /// lines loads every key it can read (a NUL byte ends a line, a section name cut short is closed) and lists the
    /// damage in defeitos().
    bool carregar();
    /// Writes the file atomically; false on failure, and always after a load that failed or found damaged lines
    /// (the file would lose what they held).
    bool salvar() const;
    /// The damaged lines the last load met, in file order.
    const QList<DefeitoIni>& defeitos() const;
    /// Once the damaged file is kept elsewhere: lets the keys that could be read be saved over it.
    void aceitarDefeitos();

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

/// What the check of a settings file found and did.
struct LaudoIni {
    QList<DefeitoIni> defeitos; ///< empty: the file reads whole and nothing was done
    QString copia;              ///< the dated copy of the damaged file; empty when none could be made
    bool regravado = false;     ///< the file now holds every key that could be read, without the damaged lines
};
/// Checks that the file reads whole. When it does not, keeps a dated copy beside it ("Medirix.ini" gives
/// "Medirix-danificado-yyyyMMdd-HHmmss.ini") and only then rewrites it with every key that could be read.
LaudoIni RepararIni(const QString& arquivo, const QDateTime& agora);
/// "linha 3 (byte nulo), linha 9 (linha incompleta)": the damaged lines for a message.
QString DescreverDefeitos(const QList<DefeitoIni>& defeitos);
