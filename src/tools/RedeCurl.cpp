#include "RedeCurl.h"

#include <QRegularExpression>
#include <mutex>

void IniciarCurl()
{
    static std::once_flag unica;
    std::call_once(unica, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlPtr NovoCurl(const char* protocolos)
{
    IniciarCurl();
    CurlPtr c(curl_easy_init());
    if (!c)
        return c;
    // Transfers run on worker threads: no alarm signals for name resolution.
    curl_easy_setopt(c.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c.get(), CURLOPT_PROTOCOLS_STR, protocolos);
    curl_easy_setopt(c.get(), CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c.get(), CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c.get(), CURLOPT_SSL_VERIFYHOST, 2L);
    return c;
}

QString TextoErroCurl(CURLcode codigo, const char* buffer)
{
    if (buffer && *buffer)
        return QString::fromUtf8(buffer).trimmed();
    return QString::fromUtf8(curl_easy_strerror(codigo));
}

bool HostValido(const QString& host)
{
    // A name or IPv4 address, or an IPv6 address in brackets; then an optional port. Nothing that would change
    // the meaning of the address it is put into (user, path, query).
    static const QRegularExpression padrao(
        QStringLiteral(R"(^(?:[A-Za-z0-9](?:[A-Za-z0-9.\-]*[A-Za-z0-9])?|\[[0-9A-Fa-f:.]+\])(?::[0-9]{1,5})?$)"));
    return padrao.match(host).hasMatch();
}
