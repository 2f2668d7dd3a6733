#pragma once
// Where the stored files go and how they are written: below a chosen folder every component is opened
// with openat and O_NOFOLLOW, so that nothing is written outside it or through a symbolic link inside it;
// each file is written beside its name and renamed over it only when complete.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace destino {

/// The stored paths, the tree below the chosen folder, or every file flat in it.
enum class Modo { Original, Relativo, Plano };

/// A stored file's place: the folders below the base and the file name.
struct Alvo {
    std::vector<std::string> pastas;
    std::string nome;
    std::string texto; // the full path, for messages and for telling targets apart
};

/// The place of a stored name under the mode; false when the name is unusable: blank, holding a NUL,
/// naming no file, holding a ".." component, or (Original) not absolute. '\' separates folders as '/' does.
bool CaminhoAlvo(Modo modo, const std::string& base, const std::string& armazenado, Alvo& alvo);

/// What is at a target before anything is written.
struct Situacao {
    bool existe = false;
    uint32_t dataHora = 0; // DOS date-time of the existing file
    dev_t dispositivo = 0; // of the deepest folder of the chain that exists
    int64_t livres = 0;    // bytes free there for this user
    int64_t bloco = 4096;  // the file system's block size
    std::string pastaExistente;
};

/// The base folder of a run: "/" for the stored paths, otherwise the chosen folder (created when written).
class Base {
public:
    Base(Modo modo, std::string pasta);
    ~Base();
    Base(const Base&) = delete;
    Base& operator=(const Base&) = delete;

    Modo modo() const { return modo_; }
    const std::string& pasta() const { return pasta_; }
    /// Looks at the target without changing anything. Throws ErroPacote for a symbolic link on the way below a
    /// chosen folder, or for a file where a folder is needed, or a folder where the file goes.
    Situacao examinar(const Alvo& alvo) const;
    /// The descriptor of the target's folder, created as needed (the caller closes it); throws on failure.
    int abrirPasta(const Alvo& alvo);

private:
    int abrirBase(bool criar);
    Modo modo_;
    std::string pasta_;
    int fd_ = -1;
};

/// One file being written: a hidden file beside the target, renamed over it by confirmar().
class Gravacao {
public:
    /// Creates the folders and the hidden file; an existing target's permissions are kept.
    Gravacao(Base& base, const Alvo& alvo);
    /// Removes the hidden file unless confirmed.
    ~Gravacao();
    Gravacao(const Gravacao&) = delete;
    Gravacao& operator=(const Gravacao&) = delete;

    /// Writes the bytes; throws ErroPacote on failure (a full disk named as such).
    void escrever(const char* dados, int tamanho);
    /// Closes the file, gives it the date (when valid) and puts it in place of the target.
    void confirmar(uint32_t dataHora);

private:
    void falharGravacao(int erro);
    std::string texto_;
    std::string nome_;
    std::string provisorio_;
    int pasta_ = -1;
    int fd_ = -1;
    bool confirmado_ = false;
};

/// Removes the unfinished file of the running extraction when a signal ends the program.
void InstalarLimpezaSinais();

} // namespace destino
