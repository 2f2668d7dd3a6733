#include "EnvioEmail.h"

#include "RedeCurl.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QUuid>

#include <chrono>
#include <condition_variable>
#include <thread>
#include <optional>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

/// Seconds a server may stay silent before the sending gives up.
constexpr int SilencioMaximoServidor = 60;

// ---- Header texts --------------------------------------------------------------

/// Line breaks and other control characters in a header value would start a header of their own, or end the
/// header block: such a value is refused, never flattened.
bool TemQuebraOuControle(const QString& texto)
{
    for (QChar c : texto)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    return false;
}

/// For the error texts: the value on one line.
QString UmaLinha(QString texto)
{
    for (QChar& c : texto)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char(' ');
    return texto.trimmed();
}

bool SoAsciiVisivel(const QString& texto)
{
    // The accepted range runs from the blank (0x20) to "~" (0x7e), so tabs and other control
    // characters also force encoding. An empty text passes.
    for (QChar c : texto)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

/// A header line (field name included) is kept within 78 characters where it can be: longer values are folded,
/// a fold being a line break followed by a blank.
constexpr int LinhaCabecalho = 78;
const QByteArray Dobra = "\r\n ";
/// Raw octets per encoded word: 39 octets give 52 characters of base64 and a word of 64, which with the field
/// name stays within the line.
constexpr int OctetosPalavra = 39;

/// The text as UTF-8 encoded words, one per folded line, split between characters.
QByteArray PalavrasCodificadas(const QString& texto)
{
    QByteArrayList palavras;
    QByteArray pedaco;
    auto fechar = [&] {
        if (!pedaco.isEmpty())
            palavras << "=?UTF-8?B?" + pedaco.toBase64() + "?=";
        pedaco.clear();
    };
    for (int i = 0; i < texto.size(); ++i) {
        // A surrogate pair is one character.
        const int n = texto.at(i).isHighSurrogate() && i + 1 < texto.size() ? 2 : 1;
        const QByteArray c = texto.mid(i, n).toUtf8();
        i += n - 1;
        if (pedaco.size() + c.size() > OctetosPalavra)
            fechar();
        pedaco += c;
    }
    fechar();
    return palavras.join(Dobra);
}

/// The text as it may stand in a header whose field name (with ": ") takes `inicio` characters: plain ASCII
/// folded at its blanks, otherwise (or when a word would not fit a line) as encoded words. No line of the
/// result goes over the limit of 998 octets.
QByteArray CodificarCabecalho(const QString& texto, int inicio)
{
    if (!SoAsciiVisivel(texto))
        return PalavrasCodificadas(texto);
    // A word that looks like an encoded word would be decoded by the reader: the text is encoded instead.
    if (texto.contains(QLatin1String("=?")))
        return PalavrasCodificadas(texto);
    const QStringList palavras = texto.split(QLatin1Char(' '));
    QByteArray r;
    int coluna = inicio;
    for (int i = 0; i < palavras.size(); ++i) {
        const QByteArray p = palavras.at(i).toLatin1();
        if (p.size() > 900)
            return PalavrasCodificadas(texto);
        if (i == 0) {
            r += p;
            coluna += int(p.size());
        } else if (coluna + 1 + p.size() > LinhaCabecalho && coluna > 1) {
            r += Dobra + p; // the blank of the fold is the blank between the words
            coluna = 1 + int(p.size());
        } else {
            r += ' ' + p;
            coluna += 1 + int(p.size());
        }
    }
    return r;
}

QByteArray FormatarEndereco(const EnderecoEmail& e)
{
    const QString nome = e.nome.trimmed();
    const QByteArray endereco = e.endereco.toUtf8();
    if (nome.isEmpty())
        return endereco;
    if (!SoAsciiVisivel(nome) || nome.contains(QLatin1String("=?")) || nome.size() > 60)
        return PalavrasCodificadas(nome) + Dobra + '<' + endereco + '>';
    QString citado = nome;
    citado.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    citado.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return '"' + citado.toLatin1() + "\" <" + endereco + '>';
}

QByteArray FormatarLista(const QList<EnderecoEmail>& lista)
{
    QByteArrayList partes;
    for (const EnderecoEmail& e : lista)
        partes << FormatarEndereco(e);
    // One address a line: a long list never makes a line over the limit.
    return partes.join("," + Dobra);
}

// Gives two header lines: X-Priority as the result and Importance through `importancia`. Normal
// leaves the switch and takes the lines at the end.
QByteArray CabecalhosPrioridade(PrioridadeEmail p, QByteArray& importancia)
{
    switch (p) {
    case PrioridadeEmail::Alta:
        importancia = "Importance: High";
        return "X-Priority: 1 (Highest)";
    case PrioridadeEmail::Baixa:
        importancia = "Importance: Low";
        return "X-Priority: 5 (Lowest)";
    case PrioridadeEmail::Normal:
        break;
    }
    importancia = "Importance: Normal";
    return "X-Priority: 3 (Normal)";
}

QStringList enderecosDe(const ListaEnderecos& lista)
{
    QStringList r;
    for (const EnderecoEmail& e : lista.enderecos)
        r << e.endereco;
    return r;
}

/// The value of an attachment's Content-Disposition: the name quoted when it is plain ASCII that no reader takes
/// for something else, otherwise in RFC 2231 form (UTF-8, percent-encoded, in folded pieces of whole characters).
QByteArray DisposicaoAnexo(const QString& nome)
{
    const bool simples = SoAsciiVisivel(nome) && !nome.contains(QLatin1Char('"')) && !nome.contains(QLatin1Char('\\'))
        && !nome.contains(QLatin1String("=?")) && nome.size() <= 60;
    if (simples)
        return "attachment; filename=\"" + nome.toLatin1() + '"';
    QByteArrayList pedacos;
    QByteArray pedaco;
    for (int i = 0; i < nome.size(); ++i) {
        const int n = nome.at(i).isHighSurrogate() && i + 1 < nome.size() ? 2 : 1;
        const QByteArray c = nome.mid(i, n).toUtf8().toPercentEncoding();
        i += n - 1;
        if (pedaco.size() + c.size() > 60) {
            pedacos << pedaco;
            pedaco.clear();
        }
        pedaco += c;
    }
    pedacos << pedaco;
    if (pedacos.size() == 1)
        return "attachment;" + Dobra + "filename*=UTF-8''" + pedacos.first();
    QByteArray r = "attachment";
    for (int i = 0; i < pedacos.size(); ++i)
        r += ";" + Dobra + "filename*" + QByteArray::number(i) + "*=" + (i == 0 ? "UTF-8''" : "") + pedacos.at(i);
    return r;
}

// ---- libcurl callbacks ---------------------------------------------------------

struct EstadoTransferencia {
    const StatusEnvioFn* status = nullptr;
    CancelamentoEnvio* cancelamento = nullptr;
    bool exigeAutenticacao = false;
    QByteArray ultimaResposta; ///< last line the server sent
    bool enviando = false;
    bool autenticado = false;   ///< the server accepted the login (235)
    bool semAutenticacao = false; ///< stopped before the envelope: authentication required and not done
    bool dados = false;           ///< the server took "DATA" (354): the message's text is going out
    std::optional<std::chrono::steady_clock::time_point> fimDados; ///< when the whole text had gone out
    bool aceita = false;          ///< the server's reply after the text accepted the message (2xx)
    /// Once the message is accepted, the rest ("QUIT") gets the same limit; libcurl waits for it without calling
    /// back, so a watch of its own shuts the connection down when it runs out.
    std::mutex mutexVigia;
    std::condition_variable avisoVigia;
    std::optional<std::chrono::steady_clock::time_point> prazoAposAceite;
    bool terminou = false;
    std::chrono::milliseconds limiteRespostaFinal{60000};
    curl_off_t enviados = 0; ///< bytes of the text written at the last look
};

bool ComecaCom(const char* dados, size_t tamanho, const char* prefixo)
{
    const size_t n = qstrlen(prefixo);
    // libcurl's buffer is not null-terminated, so the length is checked before the prefix is
    // compared, ignoring case.
    return tamanho >= n && qstrnicmp(dados, prefixo, n) == 0;
}

int Depurar(CURL*, curl_infotype tipo, char* dados, size_t tamanho, void* ponteiro)
{
    auto* e = static_cast<EstadoTransferencia*>(ponteiro);
    // Only the server's replies are kept. What we send (the login among it) is never looked at, except for
    // the start of the envelope, which marks the end of connecting and logging in.
    if (tipo == CURLINFO_HEADER_IN) {
        const QByteArray linha = QByteArray(dados, qsizetype(tamanho)).trimmed();
        if (!linha.isEmpty())
            e->ultimaResposta = linha;
        if (linha.startsWith("235"))
            e->autenticado = true;
        if (e->dados && !e->aceita && !linha.startsWith("354") && linha.startsWith('2')) {
            e->aceita = true;
            std::lock_guard trava(e->mutexVigia);
            e->prazoAposAceite = std::chrono::steady_clock::now() + e->limiteRespostaFinal;
            e->avisoVigia.notify_all();
        }
        if (linha.startsWith("354"))
            e->dados = true;
    } else if (tipo == CURLINFO_HEADER_OUT && !e->enviando && ComecaCom(dados, tamanho, "MAIL FROM")) {
        // libcurl goes on without a login when the server offers none: the message must not leave then.
        if (e->exigeAutenticacao && !e->autenticado) {
            e->semAutenticacao = true;
            e->cancelamento->interromper();
            return 0;
        }
        e->enviando = true;
        if (*e->status)
            (*e->status)(StatusEnvio::Enviando);
    }
    return 0;
}

int Progresso(void* ponteiro, curl_off_t, curl_off_t, curl_off_t, curl_off_t ulnow)
{
    auto* e = static_cast<EstadoTransferencia*>(ponteiro);
    if (e->cancelamento->cancelado())
        return 1;
    // One limit for everything after the text has gone out (libcurl's own limits count per reply and per read,
    // and a reply trickling in or a stalled "QUIT" would outlast them). Called at least once a second.
    const auto agora = std::chrono::steady_clock::now();
    // libcurl gives no total for a message it builds itself: the text has gone out when nothing more was written
    // since the last call and the connection holds nothing unsent (libcurl writes whenever it has something).
    if (e->dados && ulnow > 0) {
        if (ulnow != e->enviados) {
            e->enviados = ulnow;
            e->fimDados.reset();
        } else if (!e->fimDados && e->cancelamento->filaDeSaidaVazia()) {
            e->fimDados = agora;
        }
    }
    if (!e->fimDados || agora - *e->fimDados <= e->limiteRespostaFinal)
        return 0;
    // libcurl does not look at this answer while it waits for a reply: the connection is shut down as well.
    e->cancelamento->interromper();
    return 1;
}

curl_socket_t AbrirSocket(void* ponteiro, curlsocktype, curl_sockaddr* endereco)
{
    auto* c = static_cast<CancelamentoEnvio*>(ponteiro);
    // The socket is created by the control object, so another thread can shut it down. A failure
    // or an earlier cancel gives -1, which becomes CURL_SOCKET_BAD and ends the connection
    // attempt.
    const int s = c->abrirSocket(endereco->family, endereco->socktype, endereco->protocol);
    return s < 0 ? CURL_SOCKET_BAD : s;
}

int FecharSocket(void* ponteiro, curl_socket_t socket)
{
    static_cast<CancelamentoEnvio*>(ponteiro)->fecharSocket(socket);
    return 0;
}

/// The text of a refusal by the server ("535 5.7.8 Bad credentials" gives "5.7.8 Bad credentials"); empty when
/// the last reply was not one.
QString RecusaServidor(const QByteArray& linha)
{
    // Codes 4xx and 5xx are refusals, also in the continued form "550-text". A reply such as "250
    // OK" does not match and gives an empty text.
    static const QRegularExpression recusa(QStringLiteral("^[45][0-9]{2}[ -]?(.*)$"));
    const QRegularExpressionMatch m = recusa.match(QString::fromUtf8(linha));
    if (!m.hasMatch())
        return QString();
    const QString texto = m.captured(1).trimmed();
    // A bare code such as "550" has no words of its own, so the code itself is returned; an empty
    // result would mean no refusal.
    return texto.isEmpty() ? QString::fromUtf8(linha) : texto;
}

struct LiberarMime {
    void operator()(curl_mime* m) const { curl_mime_free(m); }
};
struct LiberarLista {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

} // namespace

void CancelamentoEnvio::cancelar()
{
    // The flag is set before the lock is taken. A socket being opened at that moment is then
    // either refused by abrirSocket, which sees the flag, or already recorded and shut down by
    // interromper.
    cancelado_ = true;
    interromper();
}

void CancelamentoEnvio::interromper()
{
    // The socket stays open (libcurl closes it): shutting it down cannot touch a descriptor reused elsewhere.
    std::lock_guard trava(mutex_);
    // shutdown wakes a thread blocked on the socket, which close from another thread would not
    // reliably do.
    if (socket_ >= 0)
        ::shutdown(socket_, SHUT_RDWR);
}

bool CancelamentoEnvio::filaDeSaidaVazia()
{
    std::lock_guard trava(mutex_);
    int fila = 0;
    return socket_ >= 0 && ::ioctl(socket_, SIOCOUTQ, &fila) == 0 && fila == 0;
}

int CancelamentoEnvio::abrirSocket(int familia, int tipo, int protocolo)
{
    std::lock_guard trava(mutex_);
    // Once cancelled, no further socket is opened, for instance for the next address of the same
    // server.
    if (cancelado_)
        return -1;
    // SOCK_CLOEXEC keeps programs started meanwhile from inheriting the connection.
    socket_ = ::socket(familia, tipo | SOCK_CLOEXEC, protocolo);
    return socket_;
}

void CancelamentoEnvio::fecharSocket(int socket)
{
    std::lock_guard trava(mutex_);
    // Only the recorded socket is forgotten; closing an older one leaves a newer one within reach
    // of interromper. Forgetting and closing share one lock, so interromper cannot meet a number
    // that has been closed and reused.
    if (socket == socket_)
        socket_ = -1;
    ::close(socket);
}

bool EnderecoValido(const QString& endereco)
{
    // Needs one "@" with at least one character on each side: "a@b@c" fails. A dot in the domain
    // is not required, so "ana@localhost" passes.
    static const QRegularExpression padrao(
        QStringLiteral(R"(^[^\s\x00-\x1f\x7f@<>(),;:"\[\]\\]+@[^\s\x00-\x1f\x7f@<>(),;:"\[\]\\]+$)"));
    return padrao.match(endereco).hasMatch();
}

ListaEnderecos AnalisarEnderecos(const QString& texto)
{
    QStringList entradas;
    QString atual;
    bool aspas = false, angulo = false;
    for (int i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (aspas && c == QLatin1Char('\\') && i + 1 < texto.size()) {
            atual += c;
            atual += texto.at(++i);
            continue;
        }
        if (c == QLatin1Char('"') && !angulo)
            aspas = !aspas;
        else if (c == QLatin1Char('<') && !aspas)
            angulo = true;
        else if (c == QLatin1Char('>') && !aspas)
            angulo = false;
        else if ((c == QLatin1Char(',') || c == QLatin1Char(';')) && !aspas && !angulo) {
            entradas << atual;
            atual.clear();
            continue;
        }
        atual += c;
    }
    entradas << atual;

    ListaEnderecos r;
    for (const QString& bruta : std::as_const(entradas)) {
        const QString entrada = bruta.trimmed();
        if (entrada.isEmpty())
            continue;
        EnderecoEmail e;
        // A line break in an entry would reach the envelope or start a header of its own.
        bool valida = !TemQuebraOuControle(entrada);
        const qsizetype abre = entrada.lastIndexOf(QLatin1Char('<'));
        if (valida && abre >= 0 && entrada.endsWith(QLatin1Char('>'))) {
            e.endereco = entrada.mid(abre + 1, entrada.size() - abre - 2).trimmed();
            QString nome = entrada.left(abre).trimmed();
            if (nome.size() >= 2 && nome.startsWith(QLatin1Char('"')) && nome.endsWith(QLatin1Char('"'))) {
                nome = nome.mid(1, nome.size() - 2);
                nome.replace(QStringLiteral("\\\""), QStringLiteral("\""));
                nome.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
            } else {
                // Unquoted, a display name holds no address, bracket or quote: "<a@b.br> x <c@d.br>" is no name.
                static const QRegularExpression especiais(QStringLiteral(R"([<>@"\[\]\\():])"));
                valida = !nome.contains(especiais);
            }
            e.nome = nome;
        } else {
            e.endereco = entrada;
        }
        if (!valida || !EnderecoValido(e.endereco)) {
            r.invalido = entrada;
            r.enderecos.clear();
            return r;
        }
        r.enderecos << e;
    }
    return r;
}

ResultadoEnvio EnviarEmail(const MensagemEmail& m, const StatusEnvioFn& status, CancelamentoEnvio* cancelamento)
{
    // Declared before the handle: the handle closes its sockets through it.
    CancelamentoEnvio proprio;
    CancelamentoEnvio& controle = cancelamento ? *cancelamento : proprio;
    auto informar = [&](const QString& t) {
        if (status)
            status(t);
    };
    auto falhar = [&](const QString& erro) {
        informar(StatusEnvio::Erro + erro);
        return ResultadoEnvio{false, erro};
    };

    informar(StatusEnvio::Iniciando);

    // Everything that goes into the envelope or the headers is checked before a byte is sent.
    if (m.porta < 1 || m.porta > 65535)
        return falhar(QStringLiteral("Porta inválida: %1").arg(m.porta));
    if (!HostValido(m.servidor + QLatin1Char(':') + QString::number(m.porta)))
        return falhar(QStringLiteral("Servidor inválido: ") + UmaLinha(m.servidor));
    const QString remetente = m.enderecoRemetente.trimmed();
    if (!EnderecoValido(remetente))
        return falhar(QStringLiteral("Endereço do remetente inválido: ") + UmaLinha(remetente));
    const ListaEnderecos para = AnalisarEnderecos(m.destinatarios);
    if (!para.ok())
        return falhar(QStringLiteral("Endereço inválido: ") + UmaLinha(para.invalido));
    if (para.enderecos.isEmpty())
        return falhar(QStringLiteral("Nenhum destinatário indicado."));
    const ListaEnderecos copias = AnalisarEnderecos(m.copias);
    if (!copias.ok())
        return falhar(QStringLiteral("Endereço inválido: ") + UmaLinha(copias.invalido));
    // Without the server's SMTPUTF8 extension (not used here) an address travels in ASCII only.
    for (const QString& endereco : QStringList{remetente} + enderecosDe(para) + enderecosDe(copias))
        if (!SoAsciiVisivel(endereco))
            return falhar(QStringLiteral("O endereço %1 tem letras acentuadas ou outros caracteres fora do padrão "
                                         "ASCII, que o envio não aceita: use a forma ASCII do endereço.")
                              .arg(endereco));
    if (TemQuebraOuControle(m.assunto))
        return falhar(QStringLiteral("O assunto não pode ter quebras de linha: escreva-o em uma linha só."));
    if (TemQuebraOuControle(m.nomeRemetente))
        return falhar(QStringLiteral("O nome do remetente não pode ter quebras de linha: confira a conta."));

    CurlPtr curl = NovoCurl("smtp,smtps");
    if (!curl)
        return falhar(QStringLiteral("Não foi possível iniciar o cliente de e-mail."));
    CURL* h = curl.get();
    char erroCurl[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, erroCurl);

    // The message: a text part, then one part per document in list order.
    std::unique_ptr<curl_mime, LiberarMime> mime(curl_mime_init(h));
    curl_mimepart* corpo = curl_mime_addpart(mime.get());
    QString texto = m.texto;
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const QByteArray textoUtf8 = texto.toUtf8();
    curl_mime_data(corpo, textoUtf8.constData(), size_t(textoUtf8.size()));
    curl_mime_type(corpo, "text/plain; charset=UTF-8");
    curl_mime_encoder(corpo, "quoted-printable");

    QMimeDatabase tipos;
    for (const QString& anexo : m.anexos) {
        const QFileInfo info(anexo);
        informar(StatusEnvio::Anexando + info.fileName());
        if (!info.isFile() || !info.isReadable())
            return falhar(QStringLiteral("Não foi possível ler o documento ") + info.fileName());
        curl_mimepart* parte = curl_mime_addpart(mime.get());
        if (curl_mime_filedata(parte, QFile::encodeName(info.absoluteFilePath()).constData()) != CURLE_OK)
            return falhar(QStringLiteral("Não foi possível ler o documento ") + info.fileName());
        // The name goes in a disposition header of our own (RFC 2231 where it is not plain ASCII).
        curl_mime_filename(parte, nullptr);
        curl_slist* disposicao = curl_slist_append(nullptr, ("Content-Disposition: " + DisposicaoAnexo(info.fileName())).constData());
        curl_mime_headers(parte, disposicao, 1);
        curl_mime_type(parte, tipos.mimeTypeForFile(info).name().toLatin1().constData());
        curl_mime_encoder(parte, "base64");
    }

    QByteArray importancia;
    const QByteArray prioridade = CabecalhosPrioridade(m.prioridade, importancia);
    const QString dominio = remetente.mid(remetente.indexOf(QLatin1Char('@')) + 1);
    EnderecoEmail de{m.nomeRemetente, remetente};
    QByteArrayList cabecalhos{
        "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1(),
        "From: " + FormatarEndereco(de),
        "To: " + FormatarLista(para.enderecos),
    };
    if (!copias.enderecos.isEmpty())
        cabecalhos << "Cc: " + FormatarLista(copias.enderecos);
    cabecalhos << "Subject: " + CodificarCabecalho(m.assunto.trimmed(), 9)
               << "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + '@'
            + dominio.toUtf8() + '>'
               << prioridade << importancia;
    std::unique_ptr<curl_slist, LiberarLista> listaCabecalhos;
    for (const QByteArray& c : std::as_const(cabecalhos))
        listaCabecalhos.reset(curl_slist_append(listaCabecalhos.release(), c.constData()));
    std::unique_ptr<curl_slist, LiberarLista> envelope;
    for (const EnderecoEmail& e : para.enderecos + copias.enderecos)
        envelope.reset(curl_slist_append(envelope.release(), ('<' + e.endereco.toUtf8() + '>').constData()));

    const bool tlsDireto = m.porta == 465;
    const QByteArray url = (tlsDireto ? QByteArrayLiteral("smtps://") : QByteArrayLiteral("smtp://"))
        + m.servidor.toUtf8() + ':' + QByteArray::number(m.porta);
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, ('<' + remetente.toUtf8() + '>').constData());
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, envelope.get());
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, listaCabecalhos.get());
    curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get());
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(m.tempoConexaoMs));
    // A server that stops answering ends the sending; a person's cancel ends it at once (CancelamentoEnvio).
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(SilencioMaximoServidor));
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long(SilencioMaximoServidor));
    curl_easy_setopt(h, CURLOPT_OPENSOCKETFUNCTION, AbrirSocket);
    curl_easy_setopt(h, CURLOPT_OPENSOCKETDATA, &controle);
    curl_easy_setopt(h, CURLOPT_CLOSESOCKETFUNCTION, FecharSocket);
    curl_easy_setopt(h, CURLOPT_CLOSESOCKETDATA, &controle);

    QByteArray usuario, senha, arquivoCA;
    if (m.autenticacao) {
        // Credentials only ever travel inside TLS, and the server must prove who it is.
        usuario = m.usuario.toUtf8();
        senha = m.senha.toUtf8();
        curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        curl_easy_setopt(h, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, senha.constData());
        curl_easy_setopt(h, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
    } else if (!tlsDireto) {
        // Opportunistic: STARTTLS when the server offers it, in clear otherwise. No credentials travel, so a
        // certificate that cannot be checked does not stop the message (it would have gone in clear).
        curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 0L);
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 0L);
    }
    if (!m.arquivoCA.isEmpty()) {
        arquivoCA = QFile::encodeName(m.arquivoCA);
        curl_easy_setopt(h, CURLOPT_CAINFO, arquivoCA.constData());
    }

    EstadoTransferencia estado;
    estado.status = &status;
    estado.cancelamento = &controle;
    estado.exigeAutenticacao = m.autenticacao;
    estado.limiteRespostaFinal = std::chrono::milliseconds(m.tempoRespostaFinalMs);
    curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, Depurar);
    curl_easy_setopt(h, CURLOPT_DEBUGDATA, &estado);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, Progresso);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &estado);

    informar(StatusEnvio::Conectando);
    std::thread vigia([&estado, &controle] {
        std::unique_lock trava(estado.mutexVigia);
        while (!estado.terminou) {
            if (estado.prazoAposAceite && std::chrono::steady_clock::now() >= *estado.prazoAposAceite) {
                controle.interromper();
                return;
            }
            estado.avisoVigia.wait_for(trava, std::chrono::milliseconds(100));
        }
    });
    const CURLcode r = curl_easy_perform(h);
    senha.fill('\0');
    // The handle (and with it the connection) goes before the message parts it refers to. Its "QUIT" is sent
    // here, still under the watch.
    curl.reset();
    {
        std::lock_guard trava(estado.mutexVigia);
        estado.terminou = true;
        estado.avisoVigia.notify_all();
    }
    vigia.join();

    // A message the server accepted is sent, whatever happens after its reply (a stalled "QUIT", a reset).
    if (r == CURLE_OK || estado.aceita) {
        informar(StatusEnvio::Enviada);
        return ResultadoEnvio{true, QString()};
    }
    if (controle.cancelado())
        return falhar(StatusEnvio::Cancelado);
    // The whole message went out and no reply came: it may have been delivered.
    if (estado.fimDados && RecusaServidor(estado.ultimaResposta).isEmpty())
        return falhar(StatusEnvio::SemConfirmacao);
    const QString recusa = RecusaServidor(estado.ultimaResposta);
    // A login refused by the server carries its reply; without one, libcurl found no method it could use.
    if (estado.semAutenticacao || (m.autenticacao && r == CURLE_LOGIN_DENIED && recusa.isEmpty()))
        return falhar(StatusEnvio::SemAutenticacao);
    if (recusa.isEmpty())
        return falhar(TextoErroCurl(r, erroCurl));
    // The server's own words are the cause.
    const QString frase = r == CURLE_LOGIN_DENIED ? FraseErroRede(r)
                                                  : QStringLiteral("O servidor recusou a mensagem: confira os endereços");
    return falhar(frase + QStringLiteral(" (") + recusa + QStringLiteral(")."));
}
