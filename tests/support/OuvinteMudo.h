#pragma once
// A loopback port that accepts connections and never answers them, as a hung server or a wrong service would:
// the system completes the handshake into the listen queue, nothing ever reads or writes.

#include <QString>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

class OuvinteMudo {
public:
    OuvinteMudo()
    {
        soquete_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in endereco{};
        endereco.sin_family = AF_INET;
        endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t tamanho = sizeof endereco;
        if (soquete_ < 0 || ::bind(soquete_, reinterpret_cast<sockaddr*>(&endereco), tamanho) != 0
            || ::listen(soquete_, 16) != 0
            || ::getsockname(soquete_, reinterpret_cast<sockaddr*>(&endereco), &tamanho) != 0)
            return;
        porta_ = ntohs(endereco.sin_port);
    }
    ~OuvinteMudo()
    {
        if (soquete_ >= 0)
            ::close(soquete_);
    }
    OuvinteMudo(const OuvinteMudo&) = delete;
    OuvinteMudo& operator=(const OuvinteMudo&) = delete;

    bool ouvindo() const { return porta_ != 0; }
    /// "127.0.0.1:port", as the settings file names a server.
    QString endereco() const { return QStringLiteral("127.0.0.1:%1").arg(porta_); }

private:
    int soquete_ = -1;
    int porta_ = 0;
};
