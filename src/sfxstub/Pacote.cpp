/*
 * Finds an archive appended to a program file and decodes it. LocalizarPacote turns the file's
 * last four bytes into a byte range, Fonte serves that range as a bounded, buffered source, and
 * Leitor decodes records from it. lerIndice rewinds, reads the header and the optional list, and
 * leaves the source at the first file entry; from there proximaEntrada and lerBloco must alternate
 * until proximaEntrada returns false. The Fonte position is the state these calls share, so moving
 * it between them breaks the sequence. The date functions at the end convert between packed DOS
 * values and local time.
 */
#include "Pacote.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace pacote {

namespace {
// Name length, total size, file count and the closing zero of the smallest archive.
constexpr int64_t MenorPacote = 16;
constexpr size_t TamanhoBuffer = 256 * 1024;
constexpr char Assinatura[4] = {'Q', 'X', '1', '\0'};
constexpr char AssinaturaAntiga[4] = {'E', 'C', '2', '\0'};

// Each byte is widened to uint32_t before its shift, since moving a high byte into the sign bit of
// an int would overflow. The bytes FE FF FF FF give -2.
int32_t DeLittleEndian(const unsigned char* b)
{
    return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}

[[noreturn]] void ListaDanificada()
{
    throw ErroPacote(MensagemLista());
}

// A decimal integer with optional blanks around it and an optional sign; false for anything else.
bool LerDecimal(const std::string& texto, int64_t& valor)
{
    size_t i = 0, fim = texto.size();
    while (i < fim && (texto[i] == ' ' || texto[i] == '\t'))
        ++i;
    while (fim > i && (texto[fim - 1] == ' ' || texto[fim - 1] == '\t'))
        --fim;
    bool negativo = false;
    if (i < fim && (texto[i] == '-' || texto[i] == '+'))
        negativo = texto[i++] == '-';
    // Refuses a lone sign or an empty text, and more than 18 digits: 18 nines still fit in an
    // int64_t, so the loop below cannot overflow.
    if (i == fim || fim - i > 18)
        return false;
    int64_t v = 0;
    for (; i < fim; ++i) {
        if (texto[i] < '0' || texto[i] > '9')
            return false;
        v = v * 10 + (texto[i] - '0');
    }
    valor = negativo ? -v : v;
    return true;
}

// One line of the list (without its LF); false for a line that names no file (no TAB). The path may hold a
// TAB or "="; the date-time and the size never do.
bool LinhaDaLista(std::string bruta, Declarado& d)
{
    if (!bruta.empty() && bruta.back() == '\r')
        bruta.pop_back();
    // The last TAB ends the path and the first '=' after it splits the numbers. With <TAB> for the
    // character, "/a=b/x<TAB>100=45" gives path "/a=b/x", date 100 and size 45; the '=' inside the
    // path is not considered.
    const size_t tab = bruta.rfind('\t');
    if (tab == std::string::npos)
        return false;
    const size_t igual = bruta.find('=', tab);
    int64_t data = 0, tamanho = 0;
    // The date may be written signed or unsigned. From 2044 on its top bit is set, so a signed
    // writer gives a negative number, and the cast to uint32_t below restores the same 32 bits.
    if (igual == std::string::npos || !LerDecimal(bruta.substr(tab + 1, igual - tab - 1), data) ||
        !LerDecimal(bruta.substr(igual + 1), tamanho) || data < INT32_MIN || data > int64_t(UINT32_MAX) ||
        tamanho < 0)
        ListaDanificada();
    d.caminho = bruta.substr(0, tab);
    d.dataHora = uint32_t(data);
    d.tamanho = tamanho;
    return true;
}

struct Campos {
    int ano, mes, dia, hora, minuto, segundo;
};

// Seconds are stored halved. 0x586F53CA unpacks to year 44 + 1980 = 2024, month 3, day 15, 10:30
// and 10 * 2 = 20 seconds. Nothing is checked here: a month of 0 or 15 comes out as it is, and
// DataValida rejects it.
Campos CamposDos(uint32_t v)
{
    return {int((v >> 25) & 0x7f) + 1980, int((v >> 21) & 0x0f), int((v >> 16) & 0x1f),
            int((v >> 11) & 0x1f),        int((v >> 5) & 0x3f),  int(v & 0x1f) * 2};
}

bool Bissexto(int ano)
{
    return (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0;
}
} // namespace

std::string MensagemLeitura(const std::string& arquivo)
{
    return "Erro ao ler o arquivo " + arquivo;
}

std::string MensagemLista()
{
    return "Erro ao ler o arquivo FileEntry";
}

// The last four bytes of the file give the offset where the archive begins. A 1000-byte program
// with a 200-byte archive makes a file of 1204 bytes ending in the number 1000, and the range is
// 1000 up to 1200, end excluded. `trecho` is left unchanged on false.
bool LocalizarPacote(int fd, Trecho& trecho)
{
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    const int64_t tamanho = info.st_size;
    unsigned char bytes[4];
    if (tamanho < 4 + MenorPacote || pread(fd, bytes, 4, tamanho - 4) != 4)
        return false;
    const int32_t valor = DeLittleEndian(bytes);
    // 0 means no program before it: a bare program ends in zeros.
    if (valor <= 0 || valor > tamanho - 4 - MenorPacote)
        return false;
    trecho = {valor, tamanho - 4};
    return true;
}

// ---- Fonte ---------------------------------------------------------------------------

Fonte::Fonte(int fd, Trecho trecho, std::string nome)
    : fd_(fd)
    , trecho_(trecho)
    , nome_(std::move(nome))
    , buffer_(TamanhoBuffer)
{
}

void Fonte::falhar() const
{
    throw ErroPacote(MensagemLeitura(nome_));
}

// Positions count from the archive's start, not the file's. The end itself is a legal position,
// from which only a read of zero bytes succeeds.
void Fonte::irPara(int64_t posicao)
{
    if (posicao < 0 || posicao > trecho_.fim - trecho_.inicio)
        falhar();
    posicao_ = posicao;
}

// Copies from the buffer and refills it whenever the position lies outside the buffered window.
// With 0 to 262143 buffered, 10 bytes from 262140 take 4 from the buffer, then refill at 262144
// and take 6. The request is checked against the range first, so a damaged length fails before
// anything is copied.
void Fonte::ler(void* destino, size_t n)
{
    if (int64_t(n) > restante())
        falhar();
    char* saida = static_cast<char*>(destino);
    while (n > 0) {
        if (posicao_ < bufferInicio_ || posicao_ >= bufferInicio_ + int64_t(bufferTamanho_)) {
            const size_t querido = size_t(std::min<int64_t>(int64_t(buffer_.size()), restante()));
            ssize_t lidos;
            // pread leaves the descriptor's own offset alone, so posicao_ is the only position
            // that counts. A short read is accepted and the outer loop asks again; 0 here means
            // the file ended before its range did.
            do
                lidos = pread(fd_, buffer_.data(), querido, trecho_.inicio + posicao_);
            while (lidos < 0 && errno == EINTR);
            if (lidos <= 0)
                falhar();
            bufferInicio_ = posicao_;
            bufferTamanho_ = size_t(lidos);
        }
        const size_t deslocamento = size_t(posicao_ - bufferInicio_);
        const size_t parte = std::min(n, bufferTamanho_ - deslocamento);
        std::memcpy(saida, buffer_.data() + deslocamento, parte);
        saida += parte;
        n -= parte;
        posicao_ += int64_t(parte);
    }
}

int32_t Fonte::inteiro()
{
    unsigned char b[4];
    ler(b, 4);
    return DeLittleEndian(b);
}

void Fonte::pular(int64_t n)
{
    if (n < 0 || n > restante())
        falhar();
    // Moves the position without reading. The buffer stays as it is, since ler checks its window
    // against the position anyway.
    posicao_ += n;
}

// ---- Leitor --------------------------------------------------------------------------

Leitor::Leitor(Fonte& fonte)
    : fonte_(fonte)
    , entrada_(TamanhoPedaco)
    , saida_(TamanhoPedaco)
{
    // A failure is only remembered, so that listing names and copying stored chunks still work;
    // lerBloco throws at the first compressed chunk. 15 selects the largest zlib window, which
    // accepts streams made with smaller ones.
    pronto_ = inflateInit2(&fluxo_, 15) == Z_OK;
}

Leitor::~Leitor()
{
    if (pronto_)
        inflateEnd(&fluxo_);
}

bool Leitor::EhLista(const std::string& nome)
{
    return nome == "FILE:ENTRY" || nome == "FILE:LIST";
}

// Reads the name and date and stops at the start of the entry's data. lerBloco must consume that
// data before the next call, or its bytes would be taken for a name length. A length of zero
// closes the archive.
bool Leitor::proximaEntrada(std::string& nome, uint32_t& dataHora)
{
    const int32_t tamanho = fonte_.inteiro();
    if (tamanho == 0)
        return false;
    // Checked before the resize, so a damaged length cannot demand a huge allocation.
    if (tamanho < 0 || tamanho > TamanhoMaximoNome)
        fonte_.falhar();
    nome.resize(size_t(tamanho));
    fonte_.ler(nome.data(), nome.size());
    // A stream never spans disks: a disk change here is a damaged archive.
    if (nome.compare(0, 9, "NEXT:DISK") == 0)
        fonte_.falhar();
    dataHora = uint32_t(fonte_.inteiro());
    return true;
}

// The data is a run of chunks, each led by its length: positive for compressed, negative for
// stored as is, zero for the end. So -500 means 500 raw bytes follow. An empty consumidor skips
// the chunks without inflating or checking their content. The pointer handed to the consumer is
// valid only during that call, because the next chunk reuses the buffer.
void Leitor::lerBloco(const Consumidor& consumidor)
{
    char assinatura[4];
    fonte_.ler(assinatura, 4);
    if (std::memcmp(assinatura, Assinatura, 4) != 0 && std::memcmp(assinatura, AssinaturaAntiga, 4) != 0)
        throw ErroPacote("Assinatura QX1 não encontrada.");
    for (;;) {
        const int32_t n = fonte_.inteiro();
        if (n == 0)
            return;
        // This range test also protects the negation below, as INT32_MIN has no positive
        // counterpart.
        if (n < -TamanhoPedaco || n > TamanhoPedaco)
            fonte_.falhar();
        const int tamanho = n < 0 ? -n : n;
        if (!consumidor) {
            fonte_.pular(tamanho);
            continue;
        }
        fonte_.ler(entrada_.data(), size_t(tamanho));
        if (n < 0) {
            consumidor(entrada_.data(), tamanho);
            continue;
        }
        // One complete zlib stream that inflates to at most one chunk.
        if (!pronto_ || inflateReset(&fluxo_) != Z_OK)
            throw ErroPacote("Erro na compressão");
        fluxo_.next_in = reinterpret_cast<Bytef*>(entrada_.data());
        fluxo_.avail_in = uInt(tamanho);
        fluxo_.next_out = reinterpret_cast<Bytef*>(saida_.data());
        fluxo_.avail_out = uInt(saida_.size());
        // Z_FINISH demands the whole stream in one call. A truncated chunk, or one that inflates
        // beyond saida_, gives another code and is refused instead of being delivered in part.
        if (inflate(&fluxo_, Z_FINISH) != Z_STREAM_END)
            throw ErroPacote("Erro na compressão");
        consumidor(saida_.data(), int(saida_.size() - fluxo_.avail_out));
    }
}

Indice Leitor::lerIndice()
{
    Indice indice;
    fonte_.irPara(0);
    const int32_t tamanhoNome = fonte_.inteiro();
    if (tamanhoNome < 0 || tamanhoNome > TamanhoMaximoNome)
        ListaDanificada();
    fonte_.pular(tamanhoNome);
    indice.total = fonte_.inteiro();
    indice.quantidade = fonte_.inteiro();
    indice.inicioEntradas = fonte_.posicao();
    std::string nome;
    uint32_t data = 0;
    if (!proximaEntrada(nome, data) || !EhLista(nome)) {
        // The entry just read was an ordinary file, or the end. Going back lets the caller's
        // proximaEntrada read it again; otherwise the first file would be lost.
        fonte_.irPara(indice.inicioEntradas);
        return indice;
    }
    indice.temLista = true;
    // Every file the list names has an entry of its own after the list, holding its name again: the rest of
    // the archive bounds the lines and their bytes, as the header's count bounds the lines.
    const int64_t espaco = fonte_.restante();
    int64_t ocupado = 0;
    std::string parcial; // the line the next chunk continues
    const auto entregar = [&](std::string& bruta) {
        Declarado d;
        if (!LinhaDaLista(bruta, d))
            return;
        ocupado += int64_t(d.caminho.size()) + TamanhoMinimoEntrada;
        if (int64_t(indice.arquivos.size()) >= indice.quantidade || ocupado > espaco || d.caminho.empty())
            ListaDanificada();
        // The size before push_back is the index this file is about to get. It must be taken, and
        // the path copied as the key, before `d` is moved away below. A repeated path makes the
        // list damaged.
        if (!indice.porCaminho.emplace(d.caminho, indice.arquivos.size()).second)
            ListaDanificada();
        indice.somaTamanhos += d.tamanho;
        indice.arquivos.push_back(std::move(d));
    };
    try {
        lerBloco([&](const char* dados, int tamanho) {
            const char* const fim = dados + tamanho;
            // Chunks are cut without regard to lines. If one ends in "/a/b" and the next starts
            // with "c", the pieces meet in parcial and give "/a/bc". The length is tested before
            // each append, so a list with no line breaks cannot grow it without limit.
            while (dados < fim) {
                const auto* quebra = static_cast<const char*>(std::memchr(dados, '\n', size_t(fim - dados)));
                const char* const ate = quebra ? quebra : fim;
                if (int64_t(parcial.size()) + (ate - dados) > TamanhoMaximoLinhaLista)
                    ListaDanificada();
                parcial.append(dados, size_t(ate - dados));
                if (!quebra)
                    break;
                entregar(parcial);
                parcial.clear();
                dados = quebra + 1;
            }
        });
    } catch (const ErroPacote& erro) {
        // Inside the list every failure is the list's.
        if (std::string(erro.what()) != MensagemLista())
            ListaDanificada();
        throw;
    }
    // The last line may lack its LF, in which case it is still waiting here.
    if (!parcial.empty())
        entregar(parcial);
    indice.inicioEntradas = fonte_.posicao();
    return indice;
}

// ---- Dates -----------------------------------------------------------------------------

bool DataValida(uint32_t v)
{
    // The packed fields can hold impossible values: months up to 15, hours up to 31 and seconds up
    // to 62. The month is tested before it indexes dias.
    const Campos c = CamposDos(v);
    static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (c.mes < 1 || c.mes > 12 || c.dia < 1)
        return false;
    const int maximo = dias[c.mes - 1] + (c.mes == 2 && Bissexto(c.ano) ? 1 : 0);
    return c.dia <= maximo && c.hora < 24 && c.minuto < 60 && c.segundo < 60;
}

std::string TextoData(uint32_t v)
{
    if (!DataValida(v))
        return {};
    const Campos c = CamposDos(v);
    char texto[16];
    std::snprintf(texto, sizeof texto, "%02d/%02d/%04d", c.dia, c.mes, c.ano);
    return texto;
}

std::string TextoHora(uint32_t v)
{
    if (!DataValida(v))
        return {};
    const Campos c = CamposDos(v);
    char texto[16];
    std::snprintf(texto, sizeof texto, "%02d:%02d:%02d", c.hora, c.minuto, c.segundo);
    return texto;
}

// Reads the fields as local time, since DOS dates carry no zone; tm_isdst = -1 lets mktime decide
// about daylight saving. Returns -1 for an invalid date or one mktime cannot represent.
int64_t MomentoDos(uint32_t v)
{
    if (!DataValida(v))
        return -1;
    const Campos c = CamposDos(v);
    std::tm t{};
    t.tm_year = c.ano - 1900;
    t.tm_mon = c.mes - 1;
    t.tm_mday = c.dia;
    t.tm_hour = c.hora;
    t.tm_min = c.minuto;
    t.tm_sec = c.segundo;
    t.tm_isdst = -1;
    const std::time_t momento = std::mktime(&t);
    return momento == std::time_t(-1) ? -1 : int64_t(momento);
}

// The reverse of MomentoDos, also in local time, and the result is always a valid DOS date: years
// before 1980 become 1980-01-01 00:00:00 and years after 2107 become 2107-12-31 23:59:58.
uint32_t DataHoraDos(int64_t momento)
{
    const std::time_t instante = std::time_t(momento);
    std::tm t{};
    if (!localtime_r(&instante, &t) || t.tm_year + 1900 < 1980)
        return (0u << 25) | (1u << 21) | (1u << 16);
    if (t.tm_year + 1900 > 2107)
        return (127u << 25) | (12u << 21) | (31u << 16) | (23u << 11) | (59u << 5) | 29u;
    const uint32_t data = (uint32_t(t.tm_year + 1900 - 1980) << 9) | (uint32_t(t.tm_mon + 1) << 5) | uint32_t(t.tm_mday);
    // Odd seconds round down: 21 is stored as 10 and reads back as 20, so a date can return one
    // second earlier. A leap second of 60 is held to 59, because 60 / 2 = 30 would read back as an
    // invalid 60.
    const uint32_t hora = (uint32_t(t.tm_hour) << 11) | (uint32_t(t.tm_min) << 5) | uint32_t(std::min(t.tm_sec, 59) / 2);
    return (data << 16) | hora;
}

} // namespace pacote
