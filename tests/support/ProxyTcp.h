#pragma once
// A loopback TCP forwarder between the program and a server, that can be told to stop forwarding while keeping
// every connection open: the system still accepts and acknowledges what is sent, nothing ever reaches the other
// side nor comes back, as when a network drops packets without resetting the connection. It can also hold what it
// forwards for a while, as a distant server's network would.

#include <QString>

#include <atomic>
#include <thread>

class ProxyTcp {
public:
    /// Listens on a free loopback port and forwards each connection to `host`:`porta`.
    ProxyTcp(const QString& host, int porta);
    ~ProxyTcp();
    ProxyTcp(const ProxyTcp&) = delete;
    ProxyTcp& operator=(const ProxyTcp&) = delete;

    bool ouvindo() const { return porta_ != 0; }
    int porta() const { return porta_; }
    /// Stops forwarding in both directions; connections stay open and new ones are accepted but not forwarded.
    void suspender();
    /// Forwards again what was held and what comes next.
    void retomar();
    /// Adds `ms` milliseconds to every round trip: what is received is sent on half of it later, in each direction.
    void definirAtraso(int ms);
    /// Pieces the program has sent to the server so far: each a round trip that a distant server makes it wait.
    long envios() const { return envios_; }

private:
    void laco();
    void acordar();

    QString hostDestino_;
    int portaDestino_ = 0;
    int ouvinte_ = -1;
    int porta_ = 0;
    int aviso_[2] = {-1, -1};
    std::atomic<bool> suspenso_{false};
    std::atomic<bool> fim_{false};
    std::atomic<int> atrasoMs_{0};
    std::atomic<long> envios_{0};
    std::thread fio_;
};
