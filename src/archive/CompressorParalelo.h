#pragma once
// Compressing a batch of independent chunks on several cores. Each chunk is its own zlib stream,
// so the bytes of a chunk do not depend on the thread that deflated it: the archive is the same
// on one core and on many.

#include <QByteArray>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CompressorPedaco;

/// One chunk of a batch: the bytes read and, after the batch, what deflate made of them.
struct PedacoLote {
    QByteArray bruto;      // room for one chunk
    QByteArray comprimido; // room for one chunk
    int tamanho = 0;       // bytes read into `bruto`
    bool lido = false;     // false: the read failed, nothing to compress
    int resultado = 0;     // as CompressorPedaco::Comprimir: length, 0 = store raw, -1 = zlib error
};

/// A pool of deflaters: the caller starts a batch, does other work, then helps finish it.
class CompressorParalelo {
public:
    /// `nucleos` threads deflate at the zlib `nivel` (the caller's own thread is one of them); 0 = every core the
    /// process may run on.
    CompressorParalelo(int nivel, int nucleos);
    ~CompressorParalelo();
    CompressorParalelo(const CompressorParalelo&) = delete;
    CompressorParalelo& operator=(const CompressorParalelo&) = delete;

    /// Hands the first `quantos` chunks of `lote` to the other threads; the batch must stay untouched until Concluir.
    void Iniciar(std::vector<PedacoLote>& lote, int quantos);
    /// Deflates what the other threads have not taken and waits until the whole batch is done.
    void Concluir();
    /// Threads that deflate, the caller's included.
    int Nucleos() const { return int(m_linhas.size()) + 1; }

    /// Cores this process may run on (at least 1).
    static int NucleosDisponiveis();

private:
    void trabalhar(int indice);
    int executar(CompressorPedaco& compressor, PedacoLote* lote, int total);

    std::unique_ptr<CompressorPedaco> m_proprio;
    std::vector<std::unique_ptr<CompressorPedaco>> m_compressores;
    std::vector<std::thread> m_linhas;
    std::mutex m_mutex;
    std::condition_variable m_trabalho;
    std::condition_variable m_concluido;
    PedacoLote* m_lote = nullptr;
    int m_total = 0;
    std::atomic<int> m_proximo{0};
    int m_feitos = 0;
    int m_ativos = 0;
    unsigned m_geracao = 0;
    bool m_parar = false;
};
