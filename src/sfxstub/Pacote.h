#pragma once
// Reading the archive appended to a self-extracting program, with the C library and zlib only: the
// header, the entry list, the entries and their chunked data blocks. Every failure throws ErroPacote
// with the message the user sees.

#include <zlib.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace pacote {

/// Largest number of file bytes in one chunk.
constexpr int TamanhoPedaco = 16384;
/// Longest stored name a reader accepts; longer lengths mean a damaged archive.
constexpr int32_t TamanhoMaximoNome = 32768;
/// Longest entry-list line: a stored name, a TAB, the date-time, "=", the size and CR LF.
constexpr int32_t TamanhoMaximoLinhaLista = TamanhoMaximoNome + 64;
/// Fewest bytes a stored file takes after its name: name length, date, signature and end marker.
constexpr int32_t TamanhoMinimoEntrada = 16;

/// A failure with its message for the user.
struct ErroPacote : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The archive inside the program file: its first byte and the first byte after it (the 4-byte offset).
struct Trecho {
    int64_t inicio = 0;
    int64_t fim = 0;
};

/// Reads the offset in the last 4 bytes of the open file; false when no archive fits there.
bool LocalizarPacote(int fd, Trecho& trecho);

/// Reads the archive bytes through one buffer; never past the end of the archive.
class Fonte {
public:
    /// `nome` names the file in read-error messages.
    Fonte(int fd, Trecho trecho, std::string nome);
    /// Moves to a position inside the archive (0 = its first byte).
    void irPara(int64_t posicao);
    /// Exactly `n` bytes, or a read error.
    void ler(void* destino, size_t n);
    /// One signed little-endian 32-bit integer.
    int32_t inteiro();
    /// Skips `n` bytes.
    void pular(int64_t n);
    /// The position inside the archive.
    int64_t posicao() const { return posicao_; }
    /// Bytes of the archive after the position.
    int64_t restante() const { return trecho_.fim - trecho_.inicio - posicao_; }
    /// The read-error message of the archive file.
    [[noreturn]] void falhar() const;

private:
    int fd_;
    Trecho trecho_;
    std::string nome_;
    int64_t posicao_ = 0;
    std::vector<char> buffer_;
    int64_t bufferInicio_ = 0; // archive position of buffer_[0]
    size_t bufferTamanho_ = 0;
};

/// One line of the entry list: a stored file as the list declares it.
struct Declarado {
    std::string caminho;
    uint32_t dataHora = 0;
    int64_t tamanho = 0;
};

/// The header and the entry list of an archive.
struct Indice {
    int32_t total = 0;      // the header's total size
    int32_t quantidade = 0; // the header's file count
    bool temLista = false;  // false: the first entry is a stored file, or there is none
    std::vector<Declarado> arquivos;
    std::unordered_map<std::string, size_t> porCaminho;
    int64_t somaTamanhos = 0;
    int64_t inicioEntradas = 0; // position of the first entry after the list
};

/// Receives the bytes of each chunk of a block.
using Consumidor = std::function<void(const char* dados, int tamanho)>;

/// Reads entries and their blocks, inflating one chunk at a time.
class Leitor {
public:
    explicit Leitor(Fonte& fonte);
    ~Leitor();
    Leitor(const Leitor&) = delete;
    Leitor& operator=(const Leitor&) = delete;

    /// Reads the header and the entry list from the archive's start. A list that names a file twice, holds
    /// more lines than the header counts or than the rest of the archive has room for, or a line that cannot
    /// be read, is damaged ("Erro ao ler o arquivo FileEntry").
    Indice lerIndice();
    /// Reads the next entry's name and date; false at the closing zero.
    bool proximaEntrada(std::string& nome, uint32_t& dataHora);
    /// Reads the data block: with a consumer every chunk is decoded and handed over; without one the chunks are
    /// skipped undecoded.
    void lerBloco(const Consumidor& consumidor);
    /// Whether a name is the entry list's ("FILE:ENTRY", or "FILE:LIST" of older archives).
    static bool EhLista(const std::string& nome);

private:
    Fonte& fonte_;
    z_stream fluxo_{};
    bool pronto_ = false;
    std::vector<char> entrada_;
    std::vector<char> saida_;
};

/// The date ("dd/MM/yyyy") and time ("hh:mm:ss") texts of a DOS date-time; empty when it is not a valid one.
std::string TextoData(uint32_t dataHora);
std::string TextoHora(uint32_t dataHora);
/// Whether the DOS date-time names a real moment.
bool DataValida(uint32_t dataHora);
/// The local moment of a valid DOS date-time, -1 otherwise.
int64_t MomentoDos(uint32_t dataHora);
/// The DOS date-time of a moment in local time (clamped to 1980..2107, odd seconds rounded down).
uint32_t DataHoraDos(int64_t momento);

/// The message of a read failure of the archive file.
std::string MensagemLeitura(const std::string& arquivo);
/// The message of a damaged entry list.
std::string MensagemLista();

} // namespace pacote
