/*
 * Inflates one chunk per call, resetting a single zlib stream instead of creating a new one each
 * time.
 */
#include "PedacosZlib.h"

DescompressorPedaco::DescompressorPedaco()
{
    m_pronto = inflateInit2(&m_fluxo, 15) == Z_OK;
}

DescompressorPedaco::~DescompressorPedaco()
{
    if (m_pronto)
        inflateEnd(&m_fluxo);
}

int DescompressorPedaco::Descomprimir(const char* entrada, int tamanho, char* saida, int capacidade)
{
    if (!m_pronto || inflateReset(&m_fluxo) != Z_OK)
        return -1;
    m_fluxo.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(entrada));
    m_fluxo.avail_in = uInt(tamanho);
    m_fluxo.next_out = reinterpret_cast<Bytef*>(saida);
    m_fluxo.avail_out = uInt(capacidade);
    // The whole stream must end within this call: cut-off input or output beyond the capacity
    // gives -1, never a partial length.
    if (inflate(&m_fluxo, Z_FINISH) != Z_STREAM_END)
        return -1;
    return capacidade - int(m_fluxo.avail_out);
}
