#pragma once
// Building and sending one e-mail message through an SMTP server: recipients
// and copies as address lists, a text body, files attached in order, the
// priority headers, LOGIN authentication over TLS with the server's
// certificate verified (without authentication, STARTTLS whenever the server
// offers it), folded headers, and the status-line texts of the document centre.

#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <mutex>

enum class PrioridadeEmail { Alta, Normal, Baixa };

/// One address of an address list, with its display name when it had one.
struct EnderecoEmail {
    QString nome;
    QString endereco;
};

/// The result of reading an address list.
struct ListaEnderecos {
    QList<EnderecoEmail> enderecos;
    QString invalido; ///< the first entry that is not an address (empty when all are)
    bool ok() const { return invalido.isEmpty(); }
};

/// Reads "a@b.br; Nome <c@d.br>, \"Sobrenome, Nome\" <e@f.br>": entries split at "," or ";" outside quotes and
/// angle brackets; blank entries are skipped. An entry with a line break or another control character, or whose
/// unquoted name holds an address or a bracket, is not an address.
ListaEnderecos AnalisarEnderecos(const QString& texto);
/// True when the text is one bare address (local part "@" domain, no blanks, brackets or separators).
bool EnderecoValido(const QString& endereco);

/// Everything one sending needs. The password is used for the login only and never kept.
struct MensagemEmail {
    QString servidor;
    int porta = 25;
    QString usuario;
    QString senha;
    QString enderecoRemetente;
    QString nomeRemetente;
    QString destinatarios; ///< address list as typed
    QString copias;        ///< address list as typed; may be blank
    QString assunto;
    QString texto;
    QStringList anexos; ///< full paths, attached in this order
    PrioridadeEmail prioridade = PrioridadeEmail::Normal;
    /// LOGIN authentication; the connection then runs over TLS (port 465: from the start; otherwise STARTTLS, required).
    bool autenticacao = false;
    /// A PEM file of the certificates to trust instead of the system's store; empty: the system's store.
    QString arquivoCA;
    int tempoConexaoMs = 5000;
    /// The one limit for the server's reply once the whole message has gone out.
    int tempoRespostaFinalMs = 60000;
};

/// Status-line texts.
namespace StatusEnvio {
inline const QString Iniciando = QStringLiteral("Iniciando mensagem...");
inline const QString Anexando = QStringLiteral("Anexando documentos: ");
inline const QString Conectando = QStringLiteral("Estabelecendo conexão...");
inline const QString Enviando = QStringLiteral("Enviando mensagem...");
inline const QString Enviada = QStringLiteral("Mensagem enviada!");
inline const QString Erro = QStringLiteral("ERRO: ");
inline const QString Cancelado = QStringLiteral("Envio cancelado pelo usuário.");
inline const QString SemConfirmacao =
    QStringLiteral("A mensagem foi transmitida, mas o servidor não confirmou o recebimento em até um minuto: ela pode "
                   "ter sido entregue. Confira com o destinatário antes de enviá-la de novo.");
inline const QString SemAutenticacao =
    QStringLiteral("O servidor não oferece autenticação pelo método LOGIN, exigida pela conta; a mensagem não foi "
                   "enviada. Confira o servidor e a porta da conta.");
} // namespace StatusEnvio

/// Stops a sending from another thread. Setting the flag alone would wait for libcurl's next look at it, which never
/// comes while it blocks on a silent server (the reply after the message's data); so the connection is shut down
/// as well, and every wait on it ends at once.
class CancelamentoEnvio {
public:
    /// Marks the sending cancelled and shuts its connection down; safe from any thread, any number of times.
    void cancelar();
    bool cancelado() const { return cancelado_.load(); }

    // Used by the sending: the sockets of its connection, and a stop that is not the person's.
    int abrirSocket(int familia, int tipo, int protocolo);
    void fecharSocket(int socket);
    void interromper();
    /// True when the connection is open and everything written to it has been taken by the server.
    bool filaDeSaidaVazia();

private:
    std::atomic_bool cancelado_{false};
    std::mutex mutex_;
    int socket_ = -1; ///< the open connection's socket; -1 when none
};

struct ResultadoEnvio {
    bool enviado = false;
    QString erro; ///< the failure's text (the status line shows "ERRO: " + this)
};

/// Receives each status-line text, on the thread that sends.
using StatusEnvioFn = std::function<void(const QString&)>;

/// Sends the message and reports every status text, ending with "Mensagem enviada!" or "ERRO: " + the failure
/// (the server's own reply when it refused). Blocks until done: call it from a worker thread to keep a window
/// responsive. `cancelamento.cancelar()` stops it at once, whatever the server does. With authentication required
/// the message never leaves before the login succeeded. A server silent for a minute ends the sending too; once the
/// whole message has gone out, one limit (`tempoRespostaFinalMs`) holds for the server's reply, and a message the
/// server accepted is reported sent whatever follows. Subjects and names with a line break, and addresses that are
/// not ASCII, are refused.
ResultadoEnvio EnviarEmail(const MensagemEmail& mensagem, const StatusEnvioFn& status,
                           CancelamentoEnvio* cancelamento = nullptr);
