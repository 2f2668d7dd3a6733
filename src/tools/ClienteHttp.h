#pragma once
// A small HTTP client over libcurl for the update check: a GET into memory
// that reports its progress, and the fetch of an address into a file.

#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>

/// Progress of a GET after every block received: bytes so far, the declared length (-1 when the response has
/// none) and whether the response is chunked. Returning false stops the transfer.
using ProgressoHttp = std::function<bool(qint64 recebidos, qint64 declarado, bool chunked)>;

struct RespostaHttp {
    bool ok = false;
    int status = 0;     ///< HTTP status code (0 when no response arrived)
    QByteArray dados;   ///< the body, when ok
    QString erro;       ///< the failure's text: the status line of an HTTP error, or the transfer's failure
};

/// Limits of every transfer: time to connect, and how long a transfer may stall before it is given up.
inline constexpr long TempoConexaoHttpMs = 5000;
inline constexpr long TempoParadoHttpS = 30;

/// GETs the address into memory. A status of 400 or more is a failure whose text is the status line
/// ("HTTP/1.1 404 Not Found"). Redirections are not followed. Blocks until done; `cancelado` stops it.
RespostaHttp ObterHttp(const QString& url, const ProgressoHttp& progresso = {}, const std::atomic_bool* cancelado = nullptr);
/// Fetches the address into the file: the file is written whole or not at all. False with the failure's text.
bool BaixarArquivo(const QString& url, const QString& arquivo, QString* erro = nullptr,
                   const std::atomic_bool* cancelado = nullptr);
