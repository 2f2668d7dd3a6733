#pragma once
// A small HTTP client over libcurl for the update check: a GET that reports its progress and puts the body into
// memory (with a size limit) or straight into a file, taking only a 200 reply as data.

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
    QByteArray dados;   ///< the body, when ok (GET into memory only)
    QString erro;       ///< the failure in Portuguese, followed by its technical cause in parentheses
};

/// Limits of every transfer: time to connect, and how long a transfer may stall before it is given up.
inline constexpr long TempoConexaoHttpMs = 5000;
inline constexpr long TempoParadoHttpS = 30;
/// Most bytes a GET into memory takes unless told otherwise.
inline constexpr qint64 LimiteMemoriaHttp = 1024 * 1024;

/// GETs the address into memory. Only a 200 reply is data: a redirection (not followed) or an error is a failure
/// whose text says so, with the status line as its cause. A body above `limite` bytes fails the GET.
/// Blocks until done; `cancelado` stops it.
RespostaHttp ObterHttp(const QString& url, const ProgressoHttp& progresso = {}, const std::atomic_bool* cancelado = nullptr,
                       qint64 limite = LimiteMemoriaHttp);
/// Fetches the address into the file as it arrives (the program's memory does not grow with it): the file is
/// written whole or not at all. Only a 200 reply is data; a body above `limite` bytes (when >= 0) fails the fetch.
/// False with the failure's text.
bool BaixarArquivo(const QString& url, const QString& arquivo, QString* erro = nullptr,
                   const std::atomic_bool* cancelado = nullptr, qint64 limite = -1, const ProgressoHttp& progresso = {});
