/*
 * Relays TCP connections from a loopback port to one destination server, and can pause the traffic
 * or delay it while connections stay open. The constructor opens the listener and a pipe, then
 * starts a thread that runs the poll loop and owns the client/server socket pairs. The control
 * methods set a field and write a byte to the pipe, so a loop blocked in poll wakes and reads the
 * new value. Destruction ends the loop the same way and joins the thread before closing the
 * descriptors it polls.
 */
#include "ProxyTcp.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {
// Writes all of `n` bytes; false when the other side is gone.
bool escreverTudo(int fd, const char* dados, ssize_t n)
{
    while (n > 0) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return; otherwise SIGPIPE
        // would end the process. A send may take only part: of 10 bytes it may accept 6, and the
        // next turn sends the other 4.
        const ssize_t w = ::send(fd, dados, size_t(n), MSG_NOSIGNAL);
        if (w <= 0)
            return false;
        dados += w;
        n -= w;
    }
    return true;
}
} // namespace

ProxyTcp::ProxyTcp(const QString& host, int porta) : hostDestino_(host), portaDestino_(porta)
{
    ouvinte_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, so bind picks a free one and getsockname reads it back.
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof endereco;
    if (ouvinte_ < 0 || ::bind(ouvinte_, reinterpret_cast<sockaddr*>(&endereco), tamanho) != 0
        || ::listen(ouvinte_, 16) != 0
        || ::getsockname(ouvinte_, reinterpret_cast<sockaddr*>(&endereco), &tamanho) != 0 || ::pipe(aviso_) != 0)
        return;
    porta_ = ntohs(endereco.sin_port);
    fio_ = std::thread([this] { laco(); });
}

ProxyTcp::~ProxyTcp()
{
    // Set before the wake-up, or the loop could wake, see the old value and block again.
    fim_ = true;
    acordar();
    // Not joinable when the constructor returned early, before starting the thread.
    if (fio_.joinable())
        fio_.join();
    for (int fd : {ouvinte_, aviso_[0], aviso_[1]})
        if (fd >= 0)
            ::close(fd);
}

void ProxyTcp::acordar()
{
    if (aviso_[1] >= 0) {
        const char c = 1;
        [[maybe_unused]] const ssize_t r = ::write(aviso_[1], &c, 1);
    }
}

void ProxyTcp::suspender()
{
    suspenso_ = true;
    acordar();
}

void ProxyTcp::retomar()
{
    suspenso_ = false;
    acordar();
}

void ProxyTcp::definirAtraso(int ms)
{
    atrasoMs_ = ms;
    acordar();
}

void ProxyTcp::laco()
{
    using Relogio = std::chrono::steady_clock;
    // What was received and waits for its time to be sent on, in the order received.
    struct Retido {
        Relogio::time_point hora;
        int para;
        std::string dados;
    };
    std::deque<Retido> retidos;
    std::vector<std::pair<int, int>> pares; // client, server
    auto fechar = [&retidos](std::pair<int, int>& p) {
        // Held data goes with its pair: the system may give the same descriptor number to a later
        // connection, which would then receive these bytes.
        std::erase_if(retidos, [&p](const Retido& r) { return r.para == p.first || r.para == p.second; });
        ::close(p.first);
        ::close(p.second);
        // Only marks the pair, so the list can be walked by index or reference while pairs close;
        // the marked ones are erased afterwards.
        p = {-1, -1};
    };
    while (!fim_) {
        // Sends what is due; a side that is gone closes its pair.
        if (!suspenso_)
            while (!retidos.empty() && retidos.front().hora <= Relogio::now()) {
                // Taken out of the queue before sending, because closing the pair on failure
                // erases entries from that queue.
                const Retido r = std::move(retidos.front());
                retidos.pop_front();
                if (!escreverTudo(r.para, r.dados.data(), ssize_t(r.dados.size())))
                    for (auto& p : pares)
                        if (p.first == r.para || p.second == r.para)
                            fechar(p);
            }
        std::erase_if(pares, [](const auto& p) { return p.first < 0; });
        // Without a deadline, poll waits until a socket or the pipe has something. Otherwise the
        // truncated milliseconds are rounded up: 19.6 ms left gives 19 + 1 = 20.
        int espera = -1;
        if (!suspenso_ && !retidos.empty())
            espera = int(std::max<long long>(
                1, std::chrono::duration_cast<std::chrono::milliseconds>(retidos.front().hora - Relogio::now()).count()
                       + 1));
        std::vector<pollfd> fds{{ouvinte_, POLLIN, 0}, {aviso_[0], POLLIN, 0}};
        const bool encaminhar = !suspenso_;
        if (encaminhar)
            for (const auto& p : pares) {
                // While paused the pairs are left out of poll, so unread data waits in the
                // system's socket buffers; new connections are still accepted.
                fds.push_back({p.first, POLLIN, 0});
                fds.push_back({p.second, POLLIN, 0});
            }
        if (::poll(fds.data(), fds.size(), espera) < 0)
            continue;
        if (fds[1].revents & POLLIN) {
            char lixo[64];
            // Unless drained, the pipe would stay readable and poll would return at once on each
            // turn.
            [[maybe_unused]] const ssize_t r = ::read(aviso_[0], lixo, sizeof lixo);
        }
        if (fds[0].revents & POLLIN) {
            const int cliente = ::accept(ouvinte_, nullptr, nullptr);
            if (cliente >= 0) {
                const int servidor = ::socket(AF_INET, SOCK_STREAM, 0);
                sockaddr_in destino{};
                destino.sin_family = AF_INET;
                // The host must be a dotted IPv4 address, since inet_pton resolves no names.
                destino.sin_port = htons(uint16_t(portaDestino_));
                ::inet_pton(AF_INET, hostDestino_.toLatin1().constData(), &destino.sin_addr);
                if (servidor >= 0 && ::connect(servidor, reinterpret_cast<sockaddr*>(&destino), sizeof destino) == 0) {
                    pares.emplace_back(cliente, servidor);
                } else {
                    ::close(cliente);
                    if (servidor >= 0)
                        ::close(servidor);
                }
            }
        }
        if (!encaminhar)
            continue;
        // The pairs polled are the first ones of the list, in order (accepted ones came after them).
        for (size_t i = 0; 2 + 2 * i + 1 < fds.size(); ++i) {
            auto& p = pares[i];
            char dados[65536];
            for (const auto& [de, para, ev] : {std::tuple{p.first, p.second, fds[2 + 2 * i].revents},
                                                std::tuple{p.second, p.first, fds[3 + 2 * i].revents}}) {
                // Checked for each direction, as the first one may have just closed both sockets.
                if (p.first < 0 || !(ev & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                const ssize_t n = ::recv(de, dados, sizeof dados, 0);
                // Counts chunks received from the client, not messages: one read may join several
                // or split one.
                if (n > 0 && de == p.first)
                    ++envios_;
                const int atraso = atrasoMs_;
                // Each direction waits half the delay, so a round trip gains the whole: 40 ms
                // gives 40 * 500 = 20000 microseconds each way.
                if (n > 0 && atraso > 0)
                    retidos.push_back({Relogio::now() + std::chrono::microseconds(atraso * 500), para,
                                       std::string(dados, size_t(n))});
                else if (n <= 0 || !escreverTudo(para, dados, n))
                    fechar(p);
            }
        }
        std::erase_if(pares, [](const auto& p) { return p.first < 0; });
    }
    for (auto& p : pares)
        if (p.first >= 0)
            fechar(p);
}
