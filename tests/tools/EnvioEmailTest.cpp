// The mail client against a local SMTP server: what arrives (attachments in order, copies, priority, subject,
// body), the login over verified TLS, the server's refusal, the connect timeout and the cancellation.

#include "EnvioEmail.h"
#include "ServidoresRedeTeste.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <future>
#include <gtest/gtest.h>

namespace {

const QString Usuario = QStringLiteral("conta@medirix.test");
// The space, the "@" and the "Ç" make the login depend on the password being encoded exactly. The
// server process is started with this same text, so a change in encoding on either side shows up
// as a refused login.
const QString SenhaCerta = QStringLiteral("s3nh@ Çorreta");

/// A message from the test account to one recipient, through the local server on `porta`.
MensagemEmail MensagemLocal(int porta, const QString& assunto, const QString& texto)
{
    // Fields not set here keep the defaults of MensagemEmail. In particular autenticacao stays
    // off, so the password filled in below is used only by the tests that turn it on.
    MensagemEmail m;
    m.servidor = QStringLiteral("127.0.0.1");
    m.porta = porta;
    m.usuario = Usuario;
    m.senha = SenhaCerta;
    m.enderecoRemetente = Usuario;
    m.destinatarios = QStringLiteral("gerente@medirix.test");
    m.assunto = assunto;
    m.texto = texto;
    return m;
}

class EnvioEmailTeste : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // falta_ holds the reason the suite cannot run, and empty means it can. The certificate is
        // tried only when the server has what it needs, and the last test of the condition
        // supplies a generic reason when GerarCertificado fails without giving one.
        falta_ = FaltaServidorSmtp();
        if (falta_.isEmpty() && !GerarCertificado(pastaSuite_.path(), certificado_, chave_, falta_) && falta_.isEmpty())
            falta_ = QStringLiteral("no certificate");
    }

    void SetUp() override
    {
        if (!falta_.isEmpty())
            SEM_SERVIDOR_SMTP(falta_);
        QString motivo;
        ASSERT_TRUE(servidor_.iniciar(QStringLiteral("ServidorSmtpTeste.py"),
                                      {recebidas_.path(), certificado_, chave_, Usuario, SenhaCerta}, motivo))
            << motivo.toStdString();
    }

    MensagemEmail mensagem() const
    {
        MensagemEmail m = MensagemLocal(servidor_.porta(), QStringLiteral("Medirix - Remessa de documentos"),
                                        QStringLiteral("Segue a contagem."));
        // The accented name makes the From header need encoding, which the full message test
        // checks after the server has decoded it.
        m.nomeRemetente = QStringLiteral("Analista de Função");
        return m;
    }

    /// Sends and records every status text.
    ResultadoEnvio enviar(const MensagemEmail& m, CancelamentoEnvio* cancelamento = nullptr)
    {
        // Cleared on each call, so after several sends in one test status_ describes only the
        // latest one.
        status_.clear();
        return EnviarEmail(m, [this](const QString& t) { status_ << t; }, cancelamento);
    }

    /// The n-th message the server accepted, as its summary.
    QJsonObject recebida(int n) const
    {
        // Files are numbered from 1. A file that is absent or cannot be opened gives an empty
        // object, on which a check that some header is missing would pass as well, so tests with
        // such checks first assert that the message was sent.
        QFile f(QDir(recebidas_.path()).filePath(QStringLiteral("%1.json").arg(n)));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(f.readAll()).object();
    }
    int quantasRecebidas() const
    {
        return int(QDir(recebidas_.path()).entryList({QStringLiteral("*.json")}, QDir::Files).size());
    }

    // Creates a document and returns its full path, the form that anexos takes. The file is closed
    // on return, so its content is on disk before the sending reads it.
    QString documento(const QString& nome, const QByteArray& dados)
    {
        const QString caminho = QDir(documentos_.path()).filePath(nome);
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        f.write(dados);
        return caminho;
    }

    // Static because SetUpTestSuite runs without a fixture object. The folder lives as long as the
    // program, which keeps the certificate and key paths valid for every test of the suite.
    static inline QTemporaryDir pastaSuite_;
    static inline QString certificado_, chave_, falta_;
    // Declared before servidor_ on purpose or not, the order matters: members are destroyed in
    // reverse, so the server object goes before the folder its process writes to.
    QTemporaryDir recebidas_, documentos_;
    ProcessoServidor servidor_;
    QStringList status_;
};

TEST_F(EnvioEmailTeste, MensagemCompletaChegaComoFoiMontada)
{
    QByteArray binario;
    // Since 7 and 256 share no factor, every run of 256 bytes holds each byte value once: i = 36
    // gives 252 and i = 37 wraps to 3. Zero bytes, line breaks and bytes above 127 are therefore
    // all in the attachment, and any text conversion on the way would alter it.
    for (int i = 0; i < 70000; ++i)
        binario += char(i * 7 % 256);
    MensagemEmail m = mensagem();
    // Listed in the opposite of alphabetical order: the attachments keep the list order.
    m.anexos = {documento(QStringLiteral("z_contagem.pdf"), binario),
                documento(QStringLiteral("a_custos.txt"), QByteArrayLiteral("linha 1\nlinha 2\n"))};
    // The comma inside the quotes belongs to the name and the semicolon separates, so this text
    // holds two addresses, not three.
    m.copias = QStringLiteral("\"Silva, Ana\" <ana@medirix.test>; beto@medirix.test");
    m.prioridade = PrioridadeEmail::Alta;
    m.assunto = QStringLiteral("Contagem de março – versão final");
    // A line of a single dot would end the message on the wire; a long line needs soft breaks.
    m.texto = QStringLiteral("Olá,\nsegue a contagem detalhada.\n.\n") + QString(200, QLatin1Char('x'))
        + QStringLiteral("\n\nAtenciosamente");
    // Login goes over verified TLS, so the test's own certificate has to be given as the
    // authority. Without it the connection is refused before the login.
    m.autenticacao = true;
    m.arquivoCA = certificado_;

    const ResultadoEnvio r = enviar(m);
    ASSERT_TRUE(r.enviado) << r.erro.toStdString();
    // The complete sequence is compared, which also fixes its order: both attachments are handled,
    // in list order, before the connection is tried. A document that cannot be read therefore
    // fails without touching the network.
    EXPECT_EQ(status_, (QStringList{StatusEnvio::Iniciando, StatusEnvio::Anexando + QStringLiteral("z_contagem.pdf"),
                                    StatusEnvio::Anexando + QStringLiteral("a_custos.txt"), StatusEnvio::Conectando,
                                    StatusEnvio::Enviando, StatusEnvio::Enviada}));

    ASSERT_EQ(quantasRecebidas(), 1);
    const QJsonObject msg = recebida(1);
    EXPECT_EQ(msg[QStringLiteral("mecanismo")].toString(), QStringLiteral("LOGIN"));
    EXPECT_TRUE(msg[QStringLiteral("tls")].toBool());
    EXPECT_EQ(msg[QStringLiteral("remetente")].toString(), Usuario);
    // These are the recipients of the SMTP envelope, which decide who gets the message. The To
    // address and both copies must be here, as a Cc header alone delivers nothing.
    EXPECT_EQ(msg[QStringLiteral("destinatarios")].toArray().toVariantList(),
              (QVariantList{QStringLiteral("gerente@medirix.test"), QStringLiteral("ana@medirix.test"),
                            QStringLiteral("beto@medirix.test")}));
    const QJsonObject cab = msg[QStringLiteral("cabecalhos")].toObject();
    EXPECT_EQ(cab[QStringLiteral("Subject")].toString(), m.assunto);
    EXPECT_EQ(cab[QStringLiteral("To")].toString(), QStringLiteral("gerente@medirix.test"));
    // The semicolon typed by the user becomes a comma in the header, and the name keeps its quotes
    // because it contains a comma of its own.
    EXPECT_EQ(cab[QStringLiteral("Cc")].toString(), QStringLiteral("\"Silva, Ana\" <ana@medirix.test>, beto@medirix.test"));
    EXPECT_EQ(cab[QStringLiteral("From")].toString(), QStringLiteral("Analista de Função <conta@medirix.test>"));
    EXPECT_EQ(cab[QStringLiteral("X-Priority")].toString(), QStringLiteral("1 (Highest)"));
    EXPECT_EQ(cab[QStringLiteral("Importance")].toString(), QStringLiteral("High"));
    // Equality with the original text shows that the line with the single dot was neither lost nor
    // doubled and that the 200 letters were joined again after the soft breaks.
    EXPECT_EQ(msg[QStringLiteral("corpo")].toString(), m.texto);

    const QJsonArray anexos = msg[QStringLiteral("anexos")].toArray();
    ASSERT_EQ(anexos.size(), 2);
    EXPECT_EQ(anexos[0].toObject()[QStringLiteral("nome")].toString(), QStringLiteral("z_contagem.pdf"));
    EXPECT_EQ(anexos[0].toObject()[QStringLiteral("tipo")].toString(), QStringLiteral("application/pdf"));
    // The server's summary carries attachment bytes in base64 because JSON text cannot hold them
    // raw. Decoding them allows a byte-for-byte comparison.
    EXPECT_EQ(QByteArray::fromBase64(anexos[0].toObject()[QStringLiteral("dados")].toString().toLatin1()), binario);
    EXPECT_EQ(anexos[1].toObject()[QStringLiteral("nome")].toString(), QStringLiteral("a_custos.txt"));
    EXPECT_EQ(QByteArray::fromBase64(anexos[1].toObject()[QStringLiteral("dados")].toString().toLatin1()),
              QByteArrayLiteral("linha 1\nlinha 2\n"));
}

// Without authentication the message still goes inside TLS when the server offers STARTTLS (its certificate is
// self-signed here and not trusted: no credentials travel, and in clear it would have been readable anyway).
TEST_F(EnvioEmailTeste, SemDocumentosESemAutenticacaoVaiSemAnexosPorStartTlsOferecido)
{
    MensagemEmail m = mensagem();
    m.prioridade = PrioridadeEmail::Baixa;
    const ResultadoEnvio r = enviar(m);
    ASSERT_TRUE(r.enviado) << r.erro.toStdString();
    const QJsonObject msg = recebida(1);
    EXPECT_TRUE(msg[QStringLiteral("anexos")].toArray().isEmpty());
    EXPECT_EQ(msg[QStringLiteral("mecanismo")].toString(), QString());
    EXPECT_TRUE(msg[QStringLiteral("tls")].toBool());
    const QJsonObject cab = msg[QStringLiteral("cabecalhos")].toObject();
    EXPECT_FALSE(cab.contains(QStringLiteral("Cc")));
    EXPECT_EQ(cab[QStringLiteral("X-Priority")].toString(), QStringLiteral("5 (Lowest)"));
    EXPECT_EQ(cab[QStringLiteral("Importance")].toString(), QStringLiteral("Low"));
    EXPECT_EQ(msg[QStringLiteral("corpo")].toString(), QStringLiteral("Segue a contagem."));
}

TEST_F(EnvioEmailTeste, SenhaErradaDaOTextoDoServidor)
{
    MensagemEmail m = mensagem();
    m.autenticacao = true;
    m.arquivoCA = certificado_;
    m.senha = QStringLiteral("errada");
    const ResultadoEnvio r = enviar(m);
    EXPECT_FALSE(r.enviado);
    EXPECT_EQ(r.erro, QStringLiteral("O servidor recusou o usuário ou a senha: confira a conta e a senha "
                                     "(5.7.8 Authentication credentials invalid)."));
    ASSERT_FALSE(status_.isEmpty());
    EXPECT_EQ(status_.last(), StatusEnvio::Erro + r.erro);
    EXPECT_FALSE(status_.contains(StatusEnvio::Enviando));
    for (const QString& s : std::as_const(status_))
        EXPECT_FALSE(s.contains(QStringLiteral("errada"))) << "the password never reaches the status line";
    EXPECT_EQ(quantasRecebidas(), 0);
}

TEST_F(EnvioEmailTeste, CertificadoNaoConfiavelRecusaALigacaoAntesDoLogin)
{
    // The server's certificate is self-signed: without trusting it, nothing is sent and no login is tried.
    MensagemEmail m = mensagem();
    m.autenticacao = true;
    const ResultadoEnvio r = enviar(m);
    EXPECT_FALSE(r.enviado);
    EXPECT_TRUE(r.erro.startsWith(QStringLiteral("O certificado do servidor não é confiável"))) << r.erro.toStdString();
    // The cause follows in Portuguese.
    EXPECT_TRUE(r.erro.contains(QStringLiteral("autoassinado"))) << r.erro.toStdString();
    ASSERT_FALSE(status_.isEmpty());
    EXPECT_TRUE(status_.last().startsWith(StatusEnvio::Erro));
    EXPECT_EQ(quantasRecebidas(), 0);

    m.arquivoCA = certificado_;
    const ResultadoEnvio confiavel = enviar(m);
    EXPECT_TRUE(confiavel.enviado) << confiavel.erro.toStdString();
    EXPECT_EQ(quantasRecebidas(), 1);
}

TEST_F(EnvioEmailTeste, EnderecosInvalidosNaoChegamAoServidor)
{
    const struct {
        QString destinatarios, copias, remetente;
    } casos[] = {
        {QStringLiteral("gerente@medirix.test\r\nBcc: x@y.z"), QString(), Usuario},
        {QStringLiteral("gerente"), QString(), Usuario},
        {QStringLiteral("gerente@medirix.test"), QStringLiteral("a@b.c, sem-arroba"), Usuario},
        {QStringLiteral("gerente@medirix.test"), QString(), QStringLiteral("conta@medirix.test>\r\nRCPT TO:<x@y.z")},
        {QStringLiteral("<gerente@medirix.test>\r\nRCPT TO:<intruso@medirix.test>"), QString(), Usuario},
        {QStringLiteral("gerente@medirix.test <intruso@medirix.test>"), QString(), Usuario},
        {QStringLiteral("joão@medirix.test"), QString(), Usuario},
        {QStringLiteral("gerente@medirix.test"), QStringLiteral("Ana <ana@médirix.test>"), Usuario},
        {QStringLiteral(" ; , "), QString(), Usuario},
    };
    for (const auto& c : casos) {
        MensagemEmail m = mensagem();
        m.destinatarios = c.destinatarios;
        m.copias = c.copias;
        m.enderecoRemetente = c.remetente;
        const ResultadoEnvio r = enviar(m);
        EXPECT_FALSE(r.enviado) << c.destinatarios.toStdString();
        EXPECT_FALSE(status_.contains(StatusEnvio::Conectando));
    }
    EXPECT_EQ(quantasRecebidas(), 0);

    // A subject or a sender name with a line break would be a header of its own: refused, never flattened.
    for (const auto& [assunto, nome] : {std::pair{QStringLiteral("Assunto\r\nBcc: intruso@medirix.test"), QString()},
                                        std::pair{QStringLiteral("Assunto"), QStringLiteral("Ana\nBcc: x@y.z")},
                                        std::pair{QStringLiteral("Assunto\n"), QString()}}) {
        MensagemEmail m = mensagem();
        m.assunto = assunto;
        m.nomeRemetente = nome;
        const ResultadoEnvio r = enviar(m);
        EXPECT_FALSE(r.enviado) << assunto.toStdString();
        EXPECT_TRUE(r.erro.contains(QStringLiteral("quebras de linha"))) << r.erro.toStdString();
        EXPECT_FALSE(status_.contains(StatusEnvio::Conectando));
    }
    EXPECT_EQ(quantasRecebidas(), 0);
}

// Long subjects and names are folded: no line of the message goes over 998 octets, and each reads back whole.
// Attachment names that are not plain ASCII, or that a reader would decode, arrive as they are.
TEST_F(EnvioEmailTeste, CabecalhosDobradosENomesDeAnexoExatos)
{
    const QString acentuado = QStringLiteral("Relação de funções – ").repeated(60).trimmed();
    const QString longoAscii = QStringLiteral("Contagem ").repeated(220).trimmed();
    const QString semBrancos = QString(1500, QLatin1Char('x'));
    const QStringList nomes{QStringLiteral("relação de funções.pdf"), QStringLiteral("=?UTF-8?B?SGk=?=.txt"),
                            QStringLiteral("Planilha \"final\".xlsx"),
                            QStringLiteral("Estimativa de custos do módulo de faturamento – versão revisada ").repeated(2)
                                + QStringLiteral(".pdf")};
    int n = 0;
    for (const QString& assunto : {acentuado, longoAscii, semBrancos}) {
        SCOPED_TRACE(assunto.left(20).toStdString());
        MensagemEmail m = mensagem();
        m.assunto = assunto;
        m.nomeRemetente = QStringLiteral("Analista de Função da Equipe de Medição ").repeated(5).trimmed();
        m.copias = QStringLiteral("Ana <ana@medirix.test>, ").repeated(60);
        if (n == 0)
            for (const QString& nome : nomes)
                m.anexos << documento(nome, nome.toUtf8());
        const ResultadoEnvio r = enviar(m);
        ASSERT_TRUE(r.enviado) << r.erro.toStdString();
        ++n;
        QFile eml(QDir(recebidas_.path()).filePath(QStringLiteral("%1.eml").arg(n)));
        ASSERT_TRUE(eml.open(QIODevice::ReadOnly));
        int maior = 0;
        for (const QByteArray& linha : eml.readAll().split('\n'))
            maior = std::max(maior, int(linha.size()));
        EXPECT_LE(maior, 998);
        const QJsonObject msg = recebida(n);
        const QJsonObject cab = msg[QStringLiteral("cabecalhos")].toObject();
        EXPECT_EQ(cab[QStringLiteral("Subject")].toString(), assunto);
        const QJsonObject decodificados = msg[QStringLiteral("decodificados")].toObject();
        EXPECT_EQ(decodificados[QStringLiteral("From")].toString(), m.nomeRemetente + " <" + Usuario + ">");
        EXPECT_EQ(msg[QStringLiteral("destinatarios")].toArray().size(), 61);
        if (n == 1) {
            const QJsonArray anexos = msg[QStringLiteral("anexos")].toArray();
            ASSERT_EQ(anexos.size(), nomes.size());
            for (int i = 0; i < nomes.size(); ++i) {
                EXPECT_EQ(anexos[i].toObject()[QStringLiteral("nome")].toString(), nomes.at(i));
                EXPECT_EQ(QByteArray::fromBase64(anexos[i].toObject()[QStringLiteral("dados")].toString().toLatin1()),
                          nomes.at(i).toUtf8());
            }
        }
    }
}

TEST_F(EnvioEmailTeste, DocumentoQueSumiuFalhaSemEnviar)
{
    MensagemEmail m = mensagem();
    // The path is built but no file is created, as if the document had been deleted after it was
    // picked. The error has to name the file so the user knows which one to remove from the list.
    m.anexos = {QDir(documentos_.path()).filePath(QStringLiteral("apagado.pdf"))};
    const ResultadoEnvio r = enviar(m);
    EXPECT_FALSE(r.enviado);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("apagado.pdf")));
    EXPECT_EQ(quantasRecebidas(), 0);
}

TEST(EnvioEmailSemServidor, ServidorQueNaoRespondeDesisteNoTempoDeConexao)
{
    PortaSemResposta mudo;
    ASSERT_GT(mudo.porta(), 0);
    MensagemEmail m;
    m.servidor = QStringLiteral("127.0.0.1");
    m.porta = mudo.porta();
    m.enderecoRemetente = Usuario;
    m.destinatarios = QStringLiteral("gerente@medirix.test");
    EXPECT_EQ(m.tempoConexaoMs, 5000);
    QStringList status;
    // Gives up at the connect timeout of 5 s, not at the system's own (over two minutes): the sending must end
    // within a ceiling far from both, so that a busy machine does not fail it.
    std::future<ResultadoEnvio> envio =
        std::async(std::launch::async, [&] { return EnviarEmail(m, [&](const QString& t) { status << t; }); });
    ASSERT_EQ(envio.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "the system's connect timeout";
    const ResultadoEnvio r = envio.get();
    EXPECT_FALSE(r.enviado);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("não respondeu na porta"))) << r.erro.toStdString();
    ASSERT_FALSE(status.isEmpty());
    EXPECT_EQ(status.last(), StatusEnvio::Erro + r.erro);
}

TEST(EnvioEmailSemServidor, CancelarInterrompeAEspera)
{
    PortaSemResposta mudo;
    MensagemEmail m;
    m.servidor = QStringLiteral("127.0.0.1");
    m.porta = mudo.porta();
    m.enderecoRemetente = Usuario;
    m.destinatarios = QStringLiteral("gerente@medirix.test");
    // The limit is raised to a minute so that the connect timeout does not compete with the
    // cancel. The error text tells which of the two ended the wait.
    m.tempoConexaoMs = 60000;
    CancelamentoEnvio cancelamento;
    // Cancelled before the sending begins: the request is kept in the object, so a call that
    // starts later still obeys it. The empty callback in that call shows that status reporting is
    // optional.
    cancelamento.cancelar();
    const ResultadoEnvio r = EnviarEmail(m, {}, &cancelamento);
    EXPECT_FALSE(r.enviado);
    EXPECT_EQ(r.erro, StatusEnvio::Cancelado);
}

// Servers that misbehave: one that goes silent after the message's data, one that offers no login at all.
class EnvioEmailServidorFalho : public ::testing::Test {
protected:
    // Returns a bool because a fatal assertion cannot be used in a function that returns a value.
    // Callers wrap the call in ASSERT_TRUE to stop the test when the server does not start.
    bool iniciar(const QString& modo, const QStringList& extras = {})
    {
        QString motivo;
        const bool ok = servidor_.iniciar(QStringLiteral("ServidorSmtpFalho.py"), QStringList{modo, pasta_.path()} + extras,
                                          motivo);
        EXPECT_TRUE(ok) << motivo.toStdString();
        return ok;
    }
    MensagemEmail mensagem() const
    {
        return MensagemLocal(servidor_.porta(), QStringLiteral("Assunto"), QStringLiteral("Texto"));
    }
    /// Waits for the server to mark an event with a file, with a generous ceiling.
    bool marcado(const char* nome, int tetoMs = 30000) const
    {
        const QString arquivo = QDir(pasta_.path()).filePath(QLatin1String(nome));
        QElapsedTimer relogio;
        relogio.start();
        // Looks for the file every 20 ms, so it returns soon after the event and the ceiling costs
        // time only on failure. Existence is tested before the clock, so an event that has already
        // happened succeeds at once.
        while (!QFile::exists(arquivo)) {
            if (relogio.elapsed() > tetoMs)
                return false;
            QThread::msleep(20);
        }
        return true;
    }

    QTemporaryDir pasta_;
    ProcessoServidor servidor_;
};

// The server holds its reply after the data: libcurl waits for it without looking at the cancel flag, and would
// wait for minutes. The cancel shuts the connection down: the sending ends at once, long before the server's
// silence would end it (a minute).
TEST_F(EnvioEmailServidorFalho, CancelarDepoisDosDadosTerminaNaHora)
{
    ASSERT_TRUE(iniciar(QStringLiteral("parado")));
    CancelamentoEnvio cancelamento;
    const MensagemEmail m = mensagem();
    // The lambda holds references to the message and the cancel object, both declared before the
    // future. The destructor of a future from std::async waits for its task, so even when an
    // assertion leaves the test early the references stay valid until the sending ends.
    auto envio = std::async(std::launch::async, [&] { return EnviarEmail(m, {}, &cancelamento); });
    ASSERT_TRUE(marcado("dados")) << "the server never got the message's data";
    // A timeout is the expected result: the sending must still be waiting 200 ms after the data
    // arrived. Otherwise the cancel below would act on a call that had already finished and prove
    // nothing.
    EXPECT_EQ(envio.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout) << "the server is silent";
    cancelamento.cancelar();
    // Thirty seconds is well under the minute after which the server would give up, so a sending
    // that ends within it was ended by the cancel.
    ASSERT_EQ(envio.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "the cancel did not end the wait";
    const ResultadoEnvio r = envio.get();
    EXPECT_FALSE(r.enviado);
    EXPECT_EQ(r.erro, StatusEnvio::Cancelado);
    EXPECT_TRUE(marcado("fechada"));
}

// After the message's text one limit holds for the server's reply: a silent server ends the sending at that limit
// with a text that says the message may have arrived (never "error, send again").
TEST_F(EnvioEmailServidorFalho, SilencioDepoisDosDadosTerminaNoLimiteSemDizerQueFalhou)
{
    ASSERT_TRUE(iniciar(QStringLiteral("parado")));
    MensagemEmail m = mensagem();
    m.tempoRespostaFinalMs = 1500;
    auto envio = std::async(std::launch::async, [&] { return EnviarEmail(m, {}); });
    ASSERT_TRUE(marcado("dados"));
    // The server stays silent for ever: only the limit can end the wait (libcurl's own would take minutes).
    ASSERT_EQ(envio.wait_for(std::chrono::seconds(45)), std::future_status::ready);
    const ResultadoEnvio r = envio.get();
    EXPECT_FALSE(r.enviado);
    EXPECT_EQ(r.erro, StatusEnvio::SemConfirmacao);
}

// A message the server accepted is sent: a reply that trickles in (one byte a tenth of a second), and a server that
// never answers "QUIT" after its "250".
TEST_F(EnvioEmailServidorFalho, MensagemAceitaPorRespostaLentaEEnviada)
{
    ASSERT_TRUE(iniciar(QStringLiteral("lento")));
    MensagemEmail m = mensagem();
    QStringList status;
    const ResultadoEnvio r = EnviarEmail(m, [&](const QString& t) { status << t; });
    EXPECT_TRUE(r.enviado) << r.erro.toStdString();
    EXPECT_EQ(status.last(), StatusEnvio::Enviada);
    EXPECT_TRUE(marcado("mensagem"));
}

TEST_F(EnvioEmailServidorFalho, MensagemAceitaEEnviadaMesmoSemRespostaAoQuit)
{
    ASSERT_TRUE(iniciar(QStringLiteral("aceitaparado")));
    MensagemEmail m = mensagem();
    m.tempoRespostaFinalMs = 1500;
    QStringList status;
    const ResultadoEnvio r = EnviarEmail(m, [&](const QString& t) { status << t; });
    EXPECT_TRUE(r.enviado) << r.erro.toStdString();
    EXPECT_EQ(status.last(), StatusEnvio::Enviada);
    EXPECT_TRUE(marcado("mensagem"));
}

// With authentication required, a server whose only method is not LOGIN does not get the message either.
TEST_F(EnvioEmailServidorFalho, AutenticacaoExigidaSemLoginNoServidorFalha)
{
    QTemporaryDir chaves;
    QString certificado, chave, motivo;
    ASSERT_TRUE(GerarCertificado(chaves.path(), certificado, chave, motivo)) << motivo.toStdString();
    // The server gets a certificate that the message trusts, so TLS succeeds and the missing login
    // method is the only reason left for the failure.
    ASSERT_TRUE(iniciar(QStringLiteral("semlogin"), {certificado, chave}));
    MensagemEmail m = mensagem();
    m.autenticacao = true;
    m.arquivoCA = certificado;
    const ResultadoEnvio r = EnviarEmail(m, {});
    EXPECT_FALSE(r.enviado);
    EXPECT_EQ(r.erro, StatusEnvio::SemAutenticacao);
    // Waits until the server has seen the connection close before looking for the message. Checked
    // earlier, the file could be absent just because the server had not written it yet.
    ASSERT_TRUE(marcado("fechada"));
    EXPECT_FALSE(QFile::exists(QDir(pasta_.path()).filePath("mensagem")));
}

// With authentication required, a server that offers no login never gets the message: libcurl would go on without
// logging in and report it sent.
TEST_F(EnvioEmailServidorFalho, AutenticacaoExigidaSemAuthNoServidorFalha)
{
    QTemporaryDir chaves;
    QString certificado, chave, motivo;
    ASSERT_TRUE(GerarCertificado(chaves.path(), certificado, chave, motivo)) << motivo.toStdString();
    ASSERT_TRUE(iniciar(QStringLiteral("semauth"), {certificado, chave}));
    MensagemEmail m = mensagem();
    m.autenticacao = true;
    m.arquivoCA = certificado;
    QStringList status;
    const ResultadoEnvio r = EnviarEmail(m, [&](const QString& t) { status << t; });
    EXPECT_FALSE(r.enviado);
    EXPECT_EQ(r.erro, StatusEnvio::SemAutenticacao);
    ASSERT_FALSE(status.isEmpty());
    EXPECT_EQ(status.last(), StatusEnvio::Erro + StatusEnvio::SemAutenticacao);
    EXPECT_FALSE(status.contains(StatusEnvio::Enviada));
    ASSERT_TRUE(marcado("fechada"));
    EXPECT_FALSE(QFile::exists(QDir(pasta_.path()).filePath("mensagem"))) << "the message left without a login";

    // Without the requirement the same server takes it.
    m.autenticacao = false;
    EXPECT_TRUE(EnviarEmail(m, {}).enviado);
    EXPECT_TRUE(marcado("mensagem"));
}

TEST(ListaEnderecos, FormasAceitasERecusadas)
{
    const struct {
        QString texto;
        QStringList enderecos;
        QStringList nomes;
        bool ok;
    } casos[] = {
        {QStringLiteral("a@b.br"), {QStringLiteral("a@b.br")}, {QString()}, true},
        {QStringLiteral("a@b.br; c@d.br,e@f.br"),
         {QStringLiteral("a@b.br"), QStringLiteral("c@d.br"), QStringLiteral("e@f.br")},
         {QString(), QString(), QString()},
         true},
        {QStringLiteral("Ana <a@b.br>, \"Silva; Beto\" <c@d.br>"),
         {QStringLiteral("a@b.br"), QStringLiteral("c@d.br")},
         {QStringLiteral("Ana"), QStringLiteral("Silva; Beto")},
         true},
        {QStringLiteral("  ;a@b.br;; "), {QStringLiteral("a@b.br")}, {QString()}, true},
        {QString(), {}, {}, true},
        {QStringLiteral("a@b.br, nome sem endereço"), {}, {}, false},
        {QStringLiteral("a b@c.br"), {}, {}, false},
        {QStringLiteral("<a@b.br>x@y.z"), {}, {}, false},
        {QStringLiteral("a@b.br\nBcc: c@d.br"), {}, {}, false},
        {QStringLiteral("<dest@x.br>\r\nRCPT TO:<evil@evil.br>"), {}, {}, false},
        {QStringLiteral("dest@x.br <evil@evil.br>"), {}, {}, false},
        {QStringLiteral("<dest@x.br> <evil@evil.br>"), {}, {}, false},
        {QStringLiteral("Ana\tSilva <a@b.br>"), {}, {}, false},
        {QStringLiteral("\"dest@x.br\" <a@b.br>"), {QStringLiteral("a@b.br")}, {QStringLiteral("dest@x.br")}, true},
    };
    for (const auto& c : casos) {
        const ListaEnderecos l = AnalisarEnderecos(c.texto);
        EXPECT_EQ(l.ok(), c.ok) << c.texto.toStdString();
        QStringList enderecos, nomes;
        for (const EnderecoEmail& e : l.enderecos) {
            enderecos << e.endereco;
            nomes << e.nome;
        }
        EXPECT_EQ(enderecos, c.enderecos) << c.texto.toStdString();
        EXPECT_EQ(nomes, c.nomes) << c.texto.toStdString();
    }
}

} // namespace
