#pragma once
// One chunk at a time through zlib: every chunk is a complete zlib stream of its own
// (15-bit window, memory level 8, default strategy). The streams are reset, not rebuilt,
// between chunks.

#include <zlib.h>

/// Inflates whole chunks; each must end its stream within one output buffer.
class DescompressorPedaco {
public:
    /// Prepares one inflate stream for all the chunks.
    DescompressorPedaco();
    ~DescompressorPedaco();
    DescompressorPedaco(const DescompressorPedaco&) = delete;
    DescompressorPedaco& operator=(const DescompressorPedaco&) = delete;

    /// Inflates `tamanho` bytes into `saida` (room for `capacidade`); the bytes produced, or -1
    /// when the stream is damaged or does not end within the room.
    int Descomprimir(const char* entrada, int tamanho, char* saida, int capacidade);

private:
    z_stream m_fluxo{};
    bool m_pronto = false;
};

/// Deflates whole chunks at one zlib level.
class CompressorPedaco {
public:
    /// `nivel` is a zlib level: 0, 1, -1 (the library default) or 9.
    explicit CompressorPedaco(int nivel);
    ~CompressorPedaco();
    CompressorPedaco(const CompressorPedaco&) = delete;
    CompressorPedaco& operator=(const CompressorPedaco&) = delete;

    /// Deflates `tamanho` bytes into `saida` (room for `capacidade`); the stream's length when it
    /// ended shorter than the input, 0 when the chunk is better stored raw, -1 on a zlib error.
    int Comprimir(const char* entrada, int tamanho, char* saida, int capacidade);

private:
    z_stream m_fluxo{};
    int m_nivel;
    bool m_pronto = false;
};
