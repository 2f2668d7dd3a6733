#include "CompressorParalelo.h"

#include "FormatoArquivo.h"
#include "PedacosZlib.h"

#include <sched.h>

CompressorParalelo::CompressorParalelo(int nivel, int nucleos)
    : m_proprio(std::make_unique<CompressorPedaco>(nivel))
{
    const int total = nucleos > 0 ? nucleos : NucleosDisponiveis();
    // All deflaters exist before the first thread starts, because the threads index this vector. A
    // total of 4 gives three deflaters and threads besides the caller's.
    for (int i = 1; i < total; ++i)
        m_compressores.push_back(std::make_unique<CompressorPedaco>(nivel));
    for (int i = 0; i + 1 < total; ++i)
        m_linhas.emplace_back([this, i] { trabalhar(i); });
}

CompressorParalelo::~CompressorParalelo()
{
    {
        std::lock_guard trava(m_mutex);
        m_parar = true;
    }
    m_trabalho.notify_all();
    for (std::thread& linha : m_linhas)
        linha.join();
}

int CompressorParalelo::NucleosDisponiveis()
{
    // The cores this process may run on (taskset, a container's cpuset), not every core of the machine.
    cpu_set_t permitidos;
    CPU_ZERO(&permitidos);
    if (sched_getaffinity(0, sizeof permitidos, &permitidos) == 0) {
        const int n = CPU_COUNT(&permitidos);
        if (n > 0)
            return n;
    }
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? int(n) : 1;
}

void CompressorParalelo::Iniciar(std::vector<PedacoLote>& lote, int quantos)
{
    {
        std::lock_guard trava(m_mutex);
        m_lote = lote.data();
        m_total = quantos;
        m_proximo.store(0);
        m_feitos = 0;
        ++m_geracao;
    }
    // One chunk (a small file) is deflated by the caller in Concluir: waking the pool would cost more than it.
    if (!m_linhas.empty() && quantos > 1)
        m_trabalho.notify_all();
}

void CompressorParalelo::Concluir()
{
    std::unique_lock trava(m_mutex);
    PedacoLote* lote = m_lote;
    const int total = m_total;
    trava.unlock();
    const int feitos = executar(*m_proprio, lote, total);
    trava.lock();
    m_feitos += feitos;
    // A thread that took this batch may still hold its pointer: wait for it too, or the next batch could reach it.
    m_concluido.wait(trava, [&] { return m_feitos >= m_total && m_ativos == 0; });
    // A thread that wakes late finds no batch and goes on waiting.
    m_lote = nullptr;
    m_total = 0;
}

void CompressorParalelo::trabalhar(int indice)
{
    CompressorPedaco& compressor = *m_compressores[size_t(indice)];
    unsigned vista = 0;
    std::unique_lock trava(m_mutex);
    for (;;) {
        m_trabalho.wait(trava, [&] { return m_parar || (m_geracao != vista && m_lote); });
        if (m_parar)
            return;
        vista = m_geracao;
        PedacoLote* lote = m_lote;
        const int total = m_total;
        // Counted before the mutex is released, so Concluir cannot return while this thread uses
        // the batch.
        ++m_ativos;
        trava.unlock();
        const int feitos = executar(compressor, lote, total);
        trava.lock();
        m_feitos += feitos;
        --m_ativos;
        if (m_feitos >= m_total && m_ativos == 0)
            m_concluido.notify_all();
    }
}

int CompressorParalelo::executar(CompressorPedaco& compressor, PedacoLote* lote, int total)
{
    int feitos = 0;
    // With 3 chunks the claims 0, 1 and 2 do work and higher ones end the loop. Failed reads count
    // as done too, or Concluir would wait forever.
    for (int i; (i = m_proximo.fetch_add(1)) < total; ++feitos) {
        PedacoLote& p = lote[i];
        p.resultado = p.lido ? compressor.Comprimir(p.bruto.constData(), p.tamanho, p.comprimido.data(),
                                                    formato::TamanhoPedaco)
                             : 0;
    }
    return feitos;
}
