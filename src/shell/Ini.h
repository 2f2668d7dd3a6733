#pragma once
// Windows-style INI files: case-insensitive sections and keys, values kept
// verbatim (a value may hold "="). Read as UTF-16 when the file starts with its
// byte-order mark, otherwise as UTF-8 line by line, a line that is not UTF-8
// being Windows-1252; written back in the encoding it was read in. The first of
// repeated sections and keys holds, as Windows reads them. Every operation
// opens, reads or writes, and closes the file; a write makes a new file beside
// the file's name and renames it over that name, so a symbolic link there is
// replaced and never written through.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

/// A line of an INI file that reads as neither a section nor a key (a NUL byte, a line cut short), repeats one
/// read before it, or a run of key lines left out because the section above them is damaged or repeated.
struct DefeitoIni {
    int linha = 0;  ///< from 1
    QString motivo; ///< "byte nulo", "linha incompleta", "chave repetida", "seção repetida", "chaves fora da leitura"
    int ate = 0;    ///< last line of a run of lines; 0 for one line
};

/// What the last load of an INI file found.
enum class LeituraIni {
    Ausente,          ///< no file: every key is absent
    Lida,             ///< read (possibly with damaged lines, see defeitos())
    Ilegivel,         ///< it exists but cannot be opened
    Pasta,            ///< the name is a folder
    NaoConfiguracao,  ///< no line of it is a section or a key: it is some other file
    CodificacaoIlegivel, ///< an encoding the reader does not take (UTF-32, UTF-16 without its byte-order mark)
};

/// One INI file held in memory between a load and a save.
class DocumentoIni {
public:
    explicit DocumentoIni(QString arquivo);
    ~DocumentoIni();
    DocumentoIni(const DocumentoIni&) = delete;
    DocumentoIni& operator=(const DocumentoIni&) = delete;

    /// Reads the file; a missing file reads as empty. False when it exists but cannot be read, is a folder, is not
    /// an INI file or is in an encoding not read (leitura() says which); nothing is loaded then. A file with damaged
    /// lines loads every key it can read (a NUL byte ends its line's text; the keys under a section name that is
    /// damaged or repeated, and a repeated key, are left out) and lists the damage in defeitos().
    bool carregar();
    /// Writes the file atomically, in the encoding it was read in; false on failure, and always after a load that
    /// failed or found damaged lines (the file would lose what they held) and when the file is read-only.
    bool salvar() const;
    /// What the last load found.
    LeituraIni leitura() const;
    /// The encoding the last load read ("UTF-8", "UTF-16LE", ...) or, when it could not, the one it met.
    QString codificacao() const;
    /// The last load read a value that is not UTF-8 (as Windows-1252).
    bool leuWindows1252() const;
    /// New contents of the file are readable by its owner only (its other permissions dropped, 0600 for a new file).
    void restringirAoDono();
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

/// True when the file exists and its permissions (or the current user's rights) do not let it be written: a
/// read-only settings file is the administrator's choice and is never rewritten.
bool IniSomenteLeitura(const QString& arquivo);
/// Makes an existing file readable and writable by its owner only without adding a permission it lacks and
/// without following a symbolic link; true when afterwards no one else may read it (true for a missing file).
bool RestringirArquivoIni(const QString& arquivo);

/// Writes a value; blank section or key does nothing and returns true; false when the write fails.
bool GravarIni(const QString& arquivo, const QString& secao, const QString& chave, const QString& valor);
/// The stored value or the default; empty when the section or key is blank.
QString LerIni(const QString& arquivo, const QString& secao, const QString& chave, const QString& padrao = QString());
/// As GravarIni, and the file is left readable by its owner only (0600 when it is new).
bool GravarIniRestrito(const QString& arquivo, const QString& secao, const QString& chave, const QString& valor);
/// Removes one key; false only when the file cannot be rewritten.
bool ApagarChaveIni(const QString& arquivo, const QString& secao, const QString& chave);
/// Removes a whole section; false only when the file cannot be rewritten.
bool ApagarSecaoIni(const QString& arquivo, const QString& secao);

/// What the check of a settings file found and did.
struct LaudoIni {
    LeituraIni leitura = LeituraIni::Ausente;
    QString codificacao;        ///< the encoding read, or the one met when it could not be read
    bool somenteLeitura = false; ///< the file may not be written: nothing was done and nothing will be saved
    QList<DefeitoIni> defeitos; ///< empty: the file reads whole and nothing was done
    QString copia;              ///< the dated copy of the damaged file; empty when none could be made
    bool regravado = false;     ///< the file now holds every key that could be read, without the damaged lines
};
/// Checks that the file reads whole. When it does not, keeps a dated copy beside it ("Medirix.ini" gives
/// "Medirix-danificado-yyyyMMdd-HHmmss.ini", readable by its owner only) and only then rewrites it with every key
/// that could be read. A file that is not an INI file, cannot be read or is read-only is never touched.
LaudoIni RepararIni(const QString& arquivo, const QDateTime& agora);
/// "linha 3 (byte nulo), linha 9 (linha incompleta), linhas 10 a 12 (...)": the damaged lines for a message.
QString DescreverDefeitos(const QList<DefeitoIni>& defeitos);
