#include "ClienteHttp.h"

#include "RedeCurl.h"

#include <QSaveFile>

namespace {

struct EstadoGet {
    const ProgressoHttp* progresso = nullptr;
    const std::atomic_bool* cancelado = nullptr;
    QByteArray dados;
    QByteArray linhaStatus;
    qint64 declarado = -1;
    bool chunked = false;
    bool interrompido = false;
};

size_t Cabecalho(char* dados, size_t tamanho, size_t n, void* ponteiro)
{
    auto* e = static_cast<EstadoGet*>(ponteiro);
    const QByteArray linha = QByteArray(dados, qsizetype(tamanho * n)).trimmed();
    if (linha.startsWith("HTTP/")) {
        // A new response (after an interim "100 Continue") starts over.
        e->linhaStatus = linha;
        e->declarado = -1;
        e->chunked = false;
    } else if (const qsizetype dois = linha.indexOf(':'); dois > 0) {
        const QByteArray nome = linha.left(dois).trimmed().toLower();
        const QByteArray valor = linha.mid(dois + 1).trimmed();
        if (nome == "content-length") {
            bool ok = false;
            const qint64 v = valor.toLongLong(&ok);
            e->declarado = ok && v >= 0 ? v : -1;
        } else if (nome == "transfer-encoding") {
            e->chunked = valor.toLower().contains("chunked");
        }
    }
    return tamanho * n;
}

size_t Escrever(char* dados, size_t tamanho, size_t n, void* ponteiro)
{
    auto* e = static_cast<EstadoGet*>(ponteiro);
    e->dados.append(dados, qsizetype(tamanho * n));
    if (*e->progresso && !(*e->progresso)(e->dados.size(), e->chunked ? -1 : e->declarado, e->chunked)) {
        e->interrompido = true;
        return 0;
    }
    return tamanho * n;
}

int Progresso(void* ponteiro, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto* e = static_cast<EstadoGet*>(ponteiro);
    return e->cancelado && e->cancelado->load() ? 1 : 0;
}

} // namespace

RespostaHttp ObterHttp(const QString& url, const ProgressoHttp& progresso, const std::atomic_bool* cancelado)
{
    RespostaHttp r;
    CurlPtr curl = NovoCurl("http,https");
    if (!curl) {
        r.erro = QStringLiteral("Não foi possível iniciar o cliente HTTP.");
        return r;
    }
    CURL* h = curl.get();
    char erroCurl[CURL_ERROR_SIZE] = {};
    EstadoGet estado;
    estado.progresso = &progresso;
    estado.cancelado = cancelado;
    const QByteArray endereco = url.toUtf8();
    curl_easy_setopt(h, CURLOPT_URL, endereco.constData());
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, erroCurl);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, TempoConexaoHttpMs);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, TempoParadoHttpS);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, Cabecalho);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &estado);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, Escrever);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &estado);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, Progresso);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &estado);
    // The body of an error page is not the file asked for.
    curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);

    const CURLcode codigo = curl_easy_perform(h);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    r.status = int(status);
    if (codigo == CURLE_OK) {
        r.ok = true;
        r.dados = std::move(estado.dados);
    } else if (codigo == CURLE_HTTP_RETURNED_ERROR && !estado.linhaStatus.isEmpty()) {
        r.erro = QString::fromUtf8(estado.linhaStatus);
    } else if (codigo == CURLE_ABORTED_BY_CALLBACK || estado.interrompido) {
        r.erro = QStringLiteral("Transferência cancelada.");
    } else {
        r.erro = TextoErroCurl(codigo, erroCurl);
    }
    return r;
}

bool BaixarArquivo(const QString& url, const QString& arquivo, QString* erro, const std::atomic_bool* cancelado)
{
    const RespostaHttp r = ObterHttp(url, {}, cancelado);
    QString falha = r.erro;
    if (r.ok) {
        QSaveFile saida(arquivo);
        if (saida.open(QIODevice::WriteOnly) && saida.write(r.dados) == r.dados.size() && saida.commit())
            return true;
        falha = saida.errorString();
    }
    if (erro)
        *erro = falha;
    return false;
}
