/*
 * Builds a MIME message and sends it over SMTP with libcurl, reporting progress as status texts.
 * EnviarEmail validates the input, parses the address lists, assembles parts, headers and
 * envelope, then blocks in curl_easy_perform. During that call libcurl runs the callbacks here:
 * Depurar follows the server's replies and the login, Progresso polls for a cancel, and the socket
 * callbacks go through CancelamentoEnvio. That object is the state shared with other threads,
 * guarded by a mutex and an atomic flag. After the transfer, the recorded state and the result
 * code decide which failure text is given.
 */
#include "EnvioEmail.h"

#include "RedeCurl.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QUuid>

#include <sys/socket.h>
#include <unistd.h>

namespace {

/// Seconds a server may stay silent before the sending gives up.
constexpr int SilencioMaximoServidor = 60;

// ---- Header texts --------------------------------------------------------------

/// Line breaks in a header value would start a header of their own.
QString UmaLinha(QString texto)
{
    texto.replace(QLatin1Char('\r'), QLatin1Char(' '));
    texto.replace(QLatin1Char('\n'), QLatin1Char(' '));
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

/// The text as it may stand in a header: as is when plain ASCII, otherwise as UTF-8 encoded words (each short
/// enough for the limit of 75 characters, split between characters).
QByteArray CodificarCabecalho(const QString& texto)
{
    if (SoAsciiVisivel(texto))
        return texto.toLatin1();
    QByteArray resultado;
    QByteArray pedaco;
    auto fechar = [&] {
        if (pedaco.isEmpty())
            return;
        // Decoders drop the blank between two adjacent encoded words, so the pieces join again
        // without a gap.
        if (!resultado.isEmpty())
            resultado += ' ';
        // At most 45 bytes become 60 base64 characters; with the 10 of the prefix and the 2 of the
        // suffix a word has 72, below the limit of 75.
        resultado += "=?UTF-8?B?" + pedaco.toBase64() + "?=";
        pedaco.clear();
    };
    for (int i = 0; i < texto.size(); ++i) {
        // A surrogate pair is one character.
        const int n = texto.at(i).isHighSurrogate() && i + 1 < texto.size() ? 2 : 1;
        const QByteArray c = texto.mid(i, n).toUtf8();
        // Skips the second half of a surrogate pair, which is already in `c`.
        i += n - 1;
        // Tested before the character is added, so its bytes stay together: with 44 bytes held, a
        // two-byte "ç" would make 46, so the word closes at 44 and "ç" opens the next.
        if (pedaco.size() + c.size() > 45)
            fechar();
        pedaco += c;
    }
    // Writes the last piece, which no later character would push out.
    fechar();
    return resultado;
}

QByteArray FormatarEndereco(const EnderecoEmail& e)
{
    const QString nome = UmaLinha(e.nome);
    const QByteArray endereco = e.endereco.toUtf8();
    if (nome.isEmpty())
        return endereco;
    // An encoded word is not recognised inside a quoted string, so such a name stands without
    // quotes.
    if (!SoAsciiVisivel(nome))
        return CodificarCabecalho(nome) + " <" + endereco + '>';
    QString citado = nome;
    citado.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    citado.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    // The quotes keep a name with a comma, such as Silva, Ana, from reading as two addresses in
    // the joined list.
    return '"' + citado.toLatin1() + "\" <" + endereco + '>';
}

QByteArray FormatarLista(const QList<EnderecoEmail>& lista)
{
    QByteArrayList partes;
    for (const EnderecoEmail& e : lista)
        partes << FormatarEndereco(e);
    return partes.join(", ");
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

// ---- libcurl callbacks ---------------------------------------------------------

struct EstadoTransferencia {
    // Points at the caller's function, which may be empty, so it is tested before each call.
    const StatusEnvioFn* status = nullptr;
    CancelamentoEnvio* cancelamento = nullptr;
    bool exigeAutenticacao = false;
    QByteArray ultimaResposta; ///< last line the server sent
    // Set at the first MAIL FROM, so the "sending" status is reported once.
    bool enviando = false;
    bool autenticado = false;   ///< the server accepted the login (235)
    bool semAutenticacao = false; ///< stopped before the envelope: authentication required and not done
};

bool ComecaCom(const char* dados, size_t tamanho, const char* prefixo)
{
    const size_t n = qstrlen(prefixo);
    // libcurl's buffer is not null-terminated, so the length is checked before the prefix is
    // compared, ignoring case.
    return tamanho >= n && qstrnicmp(dados, prefixo, n) == 0;
}

// Receives libcurl's trace, which is the way to see the server's replies as they come. It has to
// return 0, so it cannot stop the transfer by its result.
int Depurar(CURL*, curl_infotype tipo, char* dados, size_t tamanho, void* ponteiro)
{
    auto* e = static_cast<EstadoTransferencia*>(ponteiro);
    // Only the server's replies are kept. What we send (the login among it) is never looked at, except for
    // the start of the envelope, which marks the end of connecting and logging in.
    if (tipo == CURLINFO_HEADER_IN) {
        const QByteArray linha = QByteArray(dados, qsizetype(tamanho)).trimmed();
        if (!linha.isEmpty())
            e->ultimaResposta = linha;
        // 235 is the SMTP reply for a successful login; the MAIL FROM branch relies on this flag.
        if (linha.startsWith("235"))
            e->autenticado = true;
    } else if (tipo == CURLINFO_HEADER_OUT && !e->enviando && ComecaCom(dados, tamanho, "MAIL FROM")) {
        // libcurl goes on without a login when the server offers none: the message must not leave then.
        if (e->exigeAutenticacao && !e->autenticado) {
            e->semAutenticacao = true;
            // Shutting the connection down makes the transfer fail. The cancelled flag stays
            // false, so EnviarEmail reports the missing login and not a cancel by the user.
            e->cancelamento->interromper();
            return 0;
        }
        e->enviando = true;
        if (*e->status)
            (*e->status)(StatusEnvio::Enviando);
    }
    return 0;
}

int Progresso(void* ponteiro, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto* e = static_cast<EstadoTransferencia*>(ponteiro);
    // A non-zero result makes libcurl abort the transfer. This covers the moments when it is not
    // blocked on the socket.
    return e->cancelamento->cancelado() ? 1 : 0;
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

// Works in two passes: the first cuts the text at separators, the second splits each entry into
// name and address and validates it. A blank text gives an empty list for which ok() is still
// true, so callers that need a recipient must test for that themselves.
ListaEnderecos AnalisarEnderecos(const QString& texto)
{
    QStringList entradas;
    QString atual;
    bool aspas = false, angulo = false;
    for (int i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        // An escaped character inside quotes is copied with its backslash and not examined, so an
        // escaped quote does not end the name. The backslash is removed in the second pass.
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
    // The last entry has no separator after it. If it is blank, as after a trailing ";", the next
    // loop skips it.
    entradas << atual;

    ListaEnderecos r;
    for (const QString& bruta : std::as_const(entradas)) {
        const QString entrada = bruta.trimmed();
        if (entrada.isEmpty())
            continue;
        EnderecoEmail e;
        // The last "<" opens the address, so one inside a quoted name does no harm.
        const qsizetype abre = entrada.lastIndexOf(QLatin1Char('<'));
        if (abre >= 0 && entrada.endsWith(QLatin1Char('>'))) {
            e.endereco = entrada.mid(abre + 1, entrada.size() - abre - 2).trimmed();
            QString nome = entrada.left(abre).trimmed();
            // The size test keeps a name that is a single quote from counting as both opening and
            // closing quote.
            if (nome.size() >= 2 && nome.startsWith(QLatin1Char('"')) && nome.endsWith(QLatin1Char('"'))) {
                nome = nome.mid(1, nome.size() - 2);
                nome.replace(QStringLiteral("\\\""), QStringLiteral("\""));
                nome.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
            }
            e.nome = UmaLinha(nome);
        } else {
            e.endereco = entrada;
        }
        if (!EnderecoValido(e.endereco)) {
            r.invalido = entrada;
            // One bad entry voids the whole list, so a message is not sent to just some of the
            // people typed.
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
    // The rest of the function can use `controle` without a null test. The local object serves
    // even when nobody can cancel, as Depurar stops the transfer through it.
    CancelamentoEnvio& controle = cancelamento ? *cancelamento : proprio;
    auto informar = [&](const QString& t) {
        if (status)
            status(t);
    };
    // Reports the failure and builds the result in one step, so the status line and the returned
    // text agree.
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
    // A blank field passes ok(), so the empty list is refused here. Copies may be blank and have
    // no such test.
    if (para.enderecos.isEmpty())
        return falhar(QStringLiteral("Nenhum destinatário indicado."));
    const ListaEnderecos copias = AnalisarEnderecos(m.copias);
    if (!copias.ok())
        return falhar(QStringLiteral("Endereço inválido: ") + UmaLinha(copias.invalido));

    CurlPtr curl = NovoCurl("smtp,smtps");
    if (!curl)
        return falhar(QStringLiteral("Não foi possível iniciar o cliente de e-mail."));
    CURL* h = curl.get();
    // Starts empty, so an empty text means libcurl gave no detail. The buffer belongs to this
    // function and can still be read after the handle is gone.
    char erroCurl[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, erroCurl);

    // The message: a text part, then one part per document in list order.
    std::unique_ptr<curl_mime, LiberarMime> mime(curl_mime_init(h));
    curl_mimepart* corpo = curl_mime_addpart(mime.get());
    QString texto = m.texto;
    // Reduces line ends to "\n" before expanding them to the "\r\n" that mail requires; without
    // this step an existing "\r\n" would become "\r\r\n".
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const QByteArray textoUtf8 = texto.toUtf8();
    curl_mime_data(corpo, textoUtf8.constData(), size_t(textoUtf8.size()));
    curl_mime_type(corpo, "text/plain; charset=UTF-8");
    // Quoted-printable keeps accented text within ASCII and the lines short, for servers that do
    // not accept 8-bit data.
    curl_mime_encoder(corpo, "quoted-printable");

    QMimeDatabase tipos;
    for (const QString& anexo : m.anexos) {
        const QFileInfo info(anexo);
        informar(StatusEnvio::Anexando + info.fileName());
        // Checked before connecting, so an absent or unreadable document is reported by name and
        // nothing is sent.
        if (!info.isFile() || !info.isReadable())
            return falhar(QStringLiteral("Não foi possível ler o documento ") + info.fileName());
        curl_mimepart* parte = curl_mime_addpart(mime.get());
        if (curl_mime_filedata(parte, QFile::encodeName(info.absoluteFilePath()).constData()) != CURLE_OK)
            return falhar(QStringLiteral("Não foi possível ler o documento ") + info.fileName());
        // Has to follow curl_mime_filedata, which sets a name of its own from the path; this
        // replaces it with the UTF-8 name on one line.
        curl_mime_filename(parte, UmaLinha(info.fileName()).toUtf8().constData());
        curl_mime_type(parte, tipos.mimeTypeForFile(info).name().toLatin1().constData());
        curl_mime_encoder(parte, "base64");
    }

    QByteArray importancia;
    // Also fills `importancia`, so it must run before the headers are listed.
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
    cabecalhos << "Subject: " + CodificarCabecalho(UmaLinha(m.assunto))
               << "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + '@'
            + dominio.toUtf8() + '>'
               << prioridade << importancia;
    std::unique_ptr<curl_slist, LiberarLista> listaCabecalhos;
    // curl_slist_append copies the text and returns the head of the list, creating it when given
    // null. Ownership leaves the pointer for the call and comes back with the result.
    for (const QByteArray& c : std::as_const(cabecalhos))
        listaCabecalhos.reset(curl_slist_append(listaCabecalhos.release(), c.constData()));
    std::unique_ptr<curl_slist, LiberarLista> envelope;
    // The server delivers to the envelope and not to the To and Cc headers, so the copies must be
    // in it as well.
    for (const EnderecoEmail& e : para.enderecos + copias.enderecos)
        envelope.reset(curl_slist_append(envelope.release(), ('<' + e.endereco.toUtf8() + '>').constData()));

    // On port 465 TLS starts with the first byte, hence smtps; on other ports the session starts
    // in plain text and may be upgraded by STARTTLS.
    const bool tlsDireto = m.porta == 465;
    const QByteArray url = (tlsDireto ? QByteArrayLiteral("smtps://") : QByteArrayLiteral("smtp://"))
        + m.servidor.toUtf8() + ':' + QByteArray::number(m.porta);
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, ('<' + remetente.toUtf8() + '>').constData());
    // libcurl copies string options but keeps only the pointer to lists and MIME data, so
    // `envelope`, `listaCabecalhos` and `mime` must live until the handle has finished with them.
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, envelope.get());
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, listaCabecalhos.get());
    curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get());
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(m.tempoConexaoMs));
    // A server that stops answering ends the sending; a person's cancel ends it at once (CancelamentoEnvio).
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(SilencioMaximoServidor));
    // Together with the next option: less than 1 byte per second for 60 seconds ends the transfer.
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
        // CURLUSESSL_ALL makes the transfer fail when the server does not accept STARTTLS, instead
        // of going on in plain text.
        curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        curl_easy_setopt(h, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, senha.constData());
        // Restricts the login to the LOGIN method. If the server does not offer it, the login may
        // be left out, the case Depurar watches for.
        curl_easy_setopt(h, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
    } else if (!tlsDireto) {
        curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_NONE));
    }
    if (!m.arquivoCA.isEmpty()) {
        arquivoCA = QFile::encodeName(m.arquivoCA);
        curl_easy_setopt(h, CURLOPT_CAINFO, arquivoCA.constData());
    }

    EstadoTransferencia estado;
    estado.status = &status;
    estado.cancelamento = &controle;
    estado.exigeAutenticacao = m.autenticacao;
    // The debug function is called only in verbose mode; without this there would be no replies,
    // no login flag and no "sending" status.
    curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, Depurar);
    curl_easy_setopt(h, CURLOPT_DEBUGDATA, &estado);
    // libcurl calls the progress function only when this is 0, and Progresso depends on it.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, Progresso);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &estado);

    informar(StatusEnvio::Conectando);
    // Blocks until the transfer ends. The callbacks run inside this call, on this thread, so
    // `estado` needs no lock.
    const CURLcode r = curl_easy_perform(h);
    // Overwrites this function's copy of the password once the transfer no longer needs it.
    senha.fill('\0');
    // The handle (and with it the connection) goes before the message parts it refers to.
    curl.reset();

    // Success is tested before the cancel: a cancel that comes after the server accepted the
    // message does not turn it into a failure.
    if (r == CURLE_OK) {
        informar(StatusEnvio::Enviada);
        return ResultadoEnvio{true, QString()};
    }
    // Tested before the other causes, because the shut-down connection also yields an ordinary
    // network error that would hide the cancel.
    if (controle.cancelado())
        return falhar(StatusEnvio::Cancelado);
    // Looks only at the last reply. After a dropped connection that is often a positive one, which
    // gives an empty text and leads to libcurl's own error below.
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
