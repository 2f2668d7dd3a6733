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

QString TraduzirCausaCurl(const QString& causa)
{
    struct Traducao {
        const char* padrao;
        const char* texto; ///< %1, %2: the captured parts
    };
    static const Traducao traducoes[] = {
        {R"(server response timeout)", "o servidor deixou de responder"},
        {R"(Operation timed out after (\d+) milliseconds.*)", "tempo esgotado após %1 ms sem resposta"},
        {R"(Connection timed out after (\d+) milliseconds.*)", "a conexão não se completou em %1 ms"},
        {R"(Connection timeout after (\d+) ms.*)", "a conexão não se completou em %1 ms"},
        {R"(Failed to connect to (\S+) port (\d+) after (\d+) ms: (?:Timeout was reached|Connection timed out))",
         "%1 não respondeu na porta %2 em %3 ms"},
        {R"(Failed to connect to (\S+) port (\d+).*Connection refused.*)", "%1 recusou a conexão na porta %2"},
        {R"(Failed to connect to (\S+) port (\d+).*)", "não foi possível conectar a %1 na porta %2"},
        {R"(Could not resolve host: (\S+).*)", "o nome %1 não foi encontrado"},
        {R"((?:Send|Recv) failure: Connection reset by peer)", "a conexão foi encerrada pelo servidor"},
        {R"((?:Send|Recv) failure: Broken pipe)", "a conexão foi encerrada pelo servidor"},
        {R"(transfer closed with (\d+) bytes remaining to read)", "a transferência terminou faltando %1 bytes"},
        {R"(transfer closed with outstanding read data remaining)", "a transferência terminou antes do fim dos dados"},
        {R"(Empty reply from server)", "o servidor fechou a conexão sem responder"},
        {R"(SSL certificate problem: self[- ]signed certificate.*)", "o certificado do servidor é autoassinado"},
        {R"(SSL certificate problem: unable to get local issuer certificate)",
         "o emissor do certificado do servidor não é conhecido"},
        {R"(SSL certificate problem: certificate has expired)", "o certificado do servidor expirou"},
        {R"(SSL: no alternative certificate subject name matches target host name '(.*)')",
         "o certificado do servidor não é do nome %1"},
        {R"(Maximum file size exceeded)", "o arquivo passa do tamanho máximo"},
        {R"(Failed writing body.*|Failure writing output to destination.*)", "os dados recebidos não puderam ser gravados"},
        {R"(Callback aborted)", "transferência interrompida"},
    };
    for (const Traducao& t : traducoes) {
        const QRegularExpression re(QStringLiteral("^(?:") + QString::fromUtf8(t.padrao) + QStringLiteral(")$"));
        const QRegularExpressionMatch m = re.match(causa.trimmed());
        if (!m.hasMatch())
            continue;
        QString texto = QString::fromUtf8(t.texto);
        for (int i = 1; i <= m.lastCapturedIndex(); ++i)
            texto = texto.arg(m.captured(i));
        return texto;
    }
    return QString();
}

QString TextoErroCurl(CURLcode codigo, const char* buffer)
{
    const QString causa = buffer && *buffer ? QString::fromUtf8(buffer).trimmed()
                                            : QString::fromUtf8(curl_easy_strerror(codigo));
    // libcurl's English only where no translation exists.
    const QString traduzida = TraduzirCausaCurl(causa);
    if (!traduzida.isEmpty())
        return FraseErroRede(codigo) + QStringLiteral(" (") + traduzida + QStringLiteral(").");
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
