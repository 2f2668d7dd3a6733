/*
 * Runs a blocking libcurl GET and delivers the body in memory or in a file. ObterHttp and
 * BaixarArquivo each prepare an EstadoGet with the destination and limits, and Transferir hands it
 * to libcurl, whose callbacks receive it back as their user pointer. Cabecalho records the status
 * line and length, Escrever stores the body and Progresso watches for cancellation. A callback can
 * only tell libcurl to stop, so Escrever notes the reason in a flag that Transferir later turns
 * into a message. BaixarArquivo commits its file only after a complete 200 reply.
 */
#include "ClienteHttp.h"

#include "RedeCurl.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <cerrno>

namespace {

// State of one transfer, kept on the stack of the entry function while libcurl runs. Its pointers
// are borrowed. `progresso` must be set, even if to an empty function, because Escrever
// dereferences it without a null test; `cancelado` may be null.
struct EstadoGet {
    CURL* curl = nullptr;
    const ProgressoHttp* progresso = nullptr;
    const std::atomic_bool* cancelado = nullptr;
    QIODevice* saida = nullptr; ///< where the body goes; null: into `dados`
    QString nomeSaida;          ///< its file name
    qint64 limite = -1;         ///< most bytes of the body; -1: no limit
    QByteArray dados;
    qint64 recebidos = 0;
    QByteArray linhaStatus;
    qint64 declarado = -1;
    bool chunked = false;
    bool interrompido = false; ///< stopped by the progress callback
    bool excedido = false;     ///< the body passed the limit
    bool naoDados = false;     ///< a body of a reply other than 200
    bool falhaGravacao = false;
};

// libcurl calls this once per header line. Names are compared in lower case because HTTP header
// names ignore case. "Content-Length: 2048" gives 2048, while a negative or unreadable length
// gives -1, the mark for unknown. Returning the full size lets the transfer go on.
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

/// Puts what the file holds in memory on disk, so that a full disk shows while the data still arrive.
bool Descarregar(QIODevice* saida)
{
    // A device that is not a file has nothing to flush here and counts as success.
    auto* arquivo = qobject_cast<QFileDevice*>(saida);
    return !arquivo || arquivo->flush();
}

// Takes one block of the body. Returning 0 makes libcurl end the transfer with a write error
// whatever the cause, so each refusal sets its own flag first.
size_t Escrever(char* dados, size_t tamanho, size_t n, void* ponteiro)
{
    auto* e = static_cast<EstadoGet*>(ponteiro);
    const qint64 bytes = qint64(tamanho * n);
    long status = 0;
    curl_easy_getinfo(e->curl, CURLINFO_RESPONSE_CODE, &status);
    // The page of a redirection or an error is not the file asked for.
    if (status != 200) {
        e->naoDados = true;
        return 0;
    }
    // The test comes before the block is stored, so the limit is never passed: with a limit of
    // 1024 and 1000 bytes held, a block of 100 is refused whole.
    if (e->limite >= 0 && e->recebidos + bytes > e->limite) {
        e->excedido = true;
        return 0;
    }
    e->recebidos += bytes;
    if (e->saida) {
        // Cleared so that a disk-full code found later does not stem from an earlier call.
        errno = 0;
        // The remainder is below the block size just when this block reached or crossed a multiple
        // of 1 MiB. With blocks of 16384, a total of 1050000 leaves 1424 and flushes; the next
        // total leaves 17808 and does not.
        if (e->saida->write(dados, bytes) != bytes || (e->recebidos % (1 << 20) < bytes && !Descarregar(e->saida))) {
            e->falhaGravacao = true;
            return 0;
        }
    } else {
        e->dados.append(dados, bytes);
    }
    // An empty std::function throws when called, hence the first test. A chunked reply reports no
    // length even if it declared one.
    if (*e->progresso && !(*e->progresso)(e->recebidos, e->chunked ? -1 : e->declarado, e->chunked)) {
        e->interrompido = true;
        return 0;
    }
    return tamanho * n;
}

// libcurl calls this even while no data arrive, so a cancellation also works during the connection
// or a stall. A result other than 0 aborts the transfer.
int Progresso(void* ponteiro, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto* e = static_cast<EstadoGet*>(ponteiro);
    return e->cancelado && e->cancelado->load() ? 1 : 0;
}

/// A reply other than 200, in Portuguese, with its status line.
QString TextoStatusHttp(int status, const QByteArray& linha)
{
    const QString causa = QStringLiteral(" (") + QString::fromUtf8(linha) + QLatin1Char(')');
    if (status >= 300 && status < 400)
        return QStringLiteral("O servidor respondeu com um redirecionamento para outro endereço em vez do arquivo")
            + causa + QLatin1Char('.');
    // Has to precede the general 400 to 499 case, which would otherwise take it. Codes that match
    // no case, such as 204, reach the last text.
    if (status == 404)
        return QStringLiteral("O arquivo não foi encontrado no servidor") + causa + QLatin1Char('.');
    if (status >= 400 && status < 500)
        return QStringLiteral("O servidor recusou o pedido do arquivo") + causa + QLatin1Char('.');
    if (status >= 500)
        return QStringLiteral("O servidor falhou ao atender o pedido; tente mais tarde") + causa + QLatin1Char('.');
    return QStringLiteral("O servidor não entregou o arquivo") + causa + QLatin1Char('.');
}

/// A file that could not be written: a full disk says so and where, anything else gives the system's reason.
QString TextoFalhaGravacao(const QString& arquivo, const QString& razao)
{
    const QFileInfo info(arquivo);
    const QStorageInfo disco(info.absolutePath());
    // Less than 64 KiB free also counts as a full disk, for failures that arrive without the
    // system's disk-full code.
    if (errno == ENOSPC || (disco.isValid() && disco.bytesAvailable() < 64 * 1024))
        return QStringLiteral("O disco está cheio: não há espaço em %1 (%2) para gravar %3.")
            .arg(QDir::toNativeSeparators(info.absolutePath()), QDir::toNativeSeparators(disco.rootPath()),
                 info.fileName());
    return QStringLiteral("Não foi possível gravar o arquivo %1 (%2).").arg(QDir::toNativeSeparators(arquivo), razao);
}

/// Runs the GET with the state's destination and returns the outcome (the body stays in the state).
RespostaHttp Transferir(const QString& url, EstadoGet& estado)
{
    RespostaHttp r;
    CurlPtr curl = NovoCurl("http,https");
    if (!curl) {
        r.erro = QStringLiteral("Não foi possível iniciar o cliente HTTP.");
        return r;
    }
    CURL* h = curl.get();
    estado.curl = h;
    // libcurl writes its error text here during the transfer, so the buffer has to live until the
    // message is built below.
    char erroCurl[CURL_ERROR_SIZE] = {};
    const QByteArray endereco = url.toUtf8();
    curl_easy_setopt(h, CURLOPT_URL, endereco.constData());
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, erroCurl);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, TempoConexaoHttpMs);
    // Together with the next option this gives up when the speed stays under 1 byte per second for
    // TempoParadoHttpS seconds. Neither limits the total time, so a slow but steady download can
    // finish.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, TempoParadoHttpS);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, Cabecalho);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &estado);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, Escrever);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &estado);
    // libcurl calls the progress function only when this option is 0; without it `cancelado` would
    // have no effect.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, Progresso);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &estado);
    // Refuses at once a reply whose declared length is too big. Escrever covers replies that
    // declare none.
    if (estado.limite >= 0)
        curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(estado.limite));

    const CURLcode codigo = curl_easy_perform(h);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    r.status = int(status);
    // A 200 alone is not enough, since the connection may break halfway through the body. The
    // order of the cases below matters: a refused error page also ends as a write error in
    // libcurl, so the HTTP status is reported ahead of the flags, and libcurl's own text is the
    // last resort.
    if (codigo == CURLE_OK && status == 200) {
        r.ok = true;
    } else if (status != 0 && status != 200 && (codigo == CURLE_OK || estado.naoDados)) {
        r.erro = TextoStatusHttp(int(status), estado.linhaStatus);
    } else if (estado.excedido || codigo == CURLE_FILESIZE_EXCEEDED) {
        r.erro = QStringLiteral("O arquivo recebido é maior do que o esperado (mais de %1 bytes); a transferência foi "
                                "interrompida.")
                     .arg(estado.limite);
    } else if (estado.falhaGravacao) {
        r.erro = TextoFalhaGravacao(estado.nomeSaida, estado.saida->errorString());
    } else if (codigo == CURLE_ABORTED_BY_CALLBACK || estado.interrompido) {
        r.erro = QStringLiteral("Transferência cancelada.");
    } else {
        r.erro = TextoErroCurl(codigo, erroCurl);
    }
    return r;
}

} // namespace

RespostaHttp ObterHttp(const QString& url, const ProgressoHttp& progresso, const std::atomic_bool* cancelado,
                       qint64 limite)
{
    EstadoGet estado;
    estado.progresso = &progresso;
    estado.cancelado = cancelado;
    estado.limite = limite;
    // `saida` stays null, so the body gathers in `dados`. It is handed over only on success, and a
    // failed GET returns no partial body.
    RespostaHttp r = Transferir(url, estado);
    if (r.ok)
        r.dados = std::move(estado.dados);
    return r;
}

bool BaixarArquivo(const QString& url, const QString& arquivo, QString* erro, const std::atomic_bool* cancelado,
                   qint64 limite, const ProgressoHttp& progresso)
{
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failure at any
    // point leaves an earlier file as it was.
    QSaveFile saida(arquivo);
    QString falha;
    if (!saida.open(QIODevice::WriteOnly)) {
        falha = QStringLiteral("Não foi possível criar o arquivo %1 (%2).").arg(arquivo, saida.errorString());
    } else {
        EstadoGet estado;
        estado.progresso = &progresso;
        estado.cancelado = cancelado;
        estado.limite = limite;
        estado.saida = &saida;
        estado.nomeSaida = arquivo;
        const RespostaHttp r = Transferir(url, estado);
        // A failed transfer already has its text in `r`, so errno can be cleared here to reflect
        // the commit alone.
        errno = 0;
        if (r.ok && saida.commit())
            return true;
        falha = r.ok ? TextoFalhaGravacao(arquivo, saida.errorString()) : r.erro;
        saida.cancelWriting();
    }
    if (erro)
        *erro = falha;
    return false;
}
