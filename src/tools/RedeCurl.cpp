/*
 * Hands out configured libcurl easy handles and turns transfer failures into Portuguese text.
 * NovoCurl runs IniciarCurl before it creates a handle, so its callers need no start-up step of
 * their own. The CURLcode of a failed transfer can go to TextoErroCurl, which joins the phrase
 * chosen by FraseErroRede with the technical cause. HostValido stands apart: it tests the text
 * alone and looks nothing up on the network.
 */
#include "RedeCurl.h"

#include <QRegularExpression>
#include <mutex>

void IniciarCurl()
{
    static std::once_flag unica;
    // Threads that arrive during the first call wait for it to end, so none creates a handle from
    // a half-initialised library.
    std::call_once(unica, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlPtr NovoCurl(const char* protocolos)
{
    IniciarCurl();
    CurlPtr c(curl_easy_init());
    // A null handle goes back as it is, so callers must test the result before use.
    if (!c)
        return c;
    // Transfers run on worker threads: no alarm signals for name resolution.
    curl_easy_setopt(c.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c.get(), CURLOPT_PROTOCOLS_STR, protocolos);
    // A redirect answer reaches the caller as the final response.
    curl_easy_setopt(c.get(), CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c.get(), CURLOPT_SSL_VERIFYPEER, 1L);
    // VERIFYPEER checks the certificate's chain; the value 2 here also requires the certificate to
    // name the requested host.
    curl_easy_setopt(c.get(), CURLOPT_SSL_VERIFYHOST, 2L);
    return c;
}

QString FraseErroRede(CURLcode codigo)
{
    switch (codigo) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QStringLiteral("Não foi possível encontrar o servidor: confira o nome do servidor e a conexão com a rede");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("Não foi possível conectar ao servidor: confira o servidor, a porta e a conexão com a rede");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("O servidor não respondeu a tempo: confira o servidor e a porta, ou tente mais tarde");
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("O servidor recusou o usuário ou a senha: confira a conta e a senha");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        return QStringLiteral("O certificado do servidor não é confiável: a conexão foi recusada antes de enviar a senha");
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("Não foi possível estabelecer a conexão segura (TLS) com o servidor: confira a porta");
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("O servidor não oferece conexão segura (STARTTLS), exigida para enviar a senha");
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
        return QStringLiteral("A conexão com o servidor foi interrompida: tente novamente");
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return QStringLiteral("O endereço do servidor é inválido");
    case CURLE_WRITE_ERROR:
        return QStringLiteral("Não foi possível gravar os dados recebidos");
    case CURLE_READ_ERROR:
        return QStringLiteral("Não foi possível ler um dos arquivos a enviar");
    case CURLE_FILESIZE_EXCEEDED:
        return QStringLiteral("O arquivo recebido é maior do que o permitido");
    case CURLE_ABORTED_BY_CALLBACK:
        return QStringLiteral("Transferência cancelada");
    default:
        return QStringLiteral("Falha na comunicação com o servidor");
    }
}

QString TextoErroCurl(CURLcode codigo, const char* buffer)
{
    // A null or empty buffer falls back to the general text of the code.
    const QString causa = buffer && *buffer ? QString::fromUtf8(buffer).trimmed()
                                            : QString::fromUtf8(curl_easy_strerror(codigo));
    return FraseErroRede(codigo) + QStringLiteral(" (") + causa + QStringLiteral(").");
}

bool HostValido(const QString& host)
{
    // A name or IPv4 address, or an IPv6 address in brackets; then an optional port. Nothing that would change
    // the meaning of the address it is put into (user, path, query).
    static const QRegularExpression padrao(
        QStringLiteral(R"(^(?:[A-Za-z0-9](?:[A-Za-z0-9.\-]*[A-Za-z0-9])?|\[[0-9A-Fa-f:.]+\])(?::[0-9]{1,5})?$)"));
    return padrao.match(host).hasMatch();
}
