#include "PedacosZlib.h"

CompressorPedaco::CompressorPedaco(int nivel)
    : m_nivel(nivel)
{
    if (nivel != 0)
        m_pronto = deflateInit2(&m_fluxo, nivel, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
}

CompressorPedaco::~CompressorPedaco()
{
    if (m_pronto)
        deflateEnd(&m_fluxo);
}

int CompressorPedaco::Comprimir(const char* entrada, int tamanho, char* saida, int capacidade)
{
    // Level 0 only wraps the bytes in stored blocks, always longer than the bytes themselves.
    if (m_nivel == 0)
        return 0;
    if (!m_pronto || deflateReset(&m_fluxo) != Z_OK)
        return -1;
    m_fluxo.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(entrada));
    m_fluxo.avail_in = uInt(tamanho);
    m_fluxo.next_out = reinterpret_cast<Bytef*>(saida);
    m_fluxo.avail_out = uInt(capacidade);
    const int resultado = deflate(&m_fluxo, Z_FINISH);
    if (resultado == Z_STREAM_END) {
        const int produzidos = capacidade - int(m_fluxo.avail_out);
        return produzidos < tamanho ? produzidos : 0;
    }
    // The output did not fit: the chunk does not shrink.
    return resultado == Z_OK || resultado == Z_BUF_ERROR ? 0 : -1;
}
