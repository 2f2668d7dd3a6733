// The update check without its window: the sites of the installation, the version file, the question, the
// progress and the package download against a local HTTP server.

#include "AtualizacaoVersao.h"
#include "RedeCurl.h"
#include "Ini.h"
#include "ServidoresRedeTeste.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QProcess>
#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {

// Creates the missing parent folders first, so the `Download` folder of a new site needs no setup.
// An existing file is truncated, which lets a test plant an old copy or replace a version file by
// calling this again.
void Gravar(const QString& caminho, const QByteArray& dados)
{
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    f.open(QIODevice::WriteOnly);
    f.write(dados);
}

/// A site: a folder served by the HTTP test server, with its version file and package.
class SiteTeste {
public:
    // The server is handed the folder, not its contents, so a test may start it first and write
    // the version file or the package afterwards, as the fixture's tests do.
    bool iniciar(const QString& modo, QString& motivo)
    {
        return servidor_.iniciar(QStringLiteral("ServidorHttpTeste.py"), {raiz_.path(), modo}, motivo);
    }
    void versao(const QByteArray& texto) { Gravar(raiz_.filePath(QStringLiteral("MedirixCurrentVersion.txt")), texto); }
    void pacote(const QByteArray& dados) { Gravar(raiz_.filePath(QStringLiteral("Download/InstallMedirix.zip")), dados); }
    // The request log holds one path per line. A log that cannot be opened counts as no requests,
    // and the empty piece after the last line break is skipped.
    QStringList pedidos() const
    {
        QFile f(raiz_.filePath(QStringLiteral("pedidos.log")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QString host() const { return servidor_.host(); }

private:
    // Declared before the server so that it is destroyed after it: members go in reverse order,
    // and the folder is removed only once the server object that was given its path is gone.
    QTemporaryDir raiz_;
    ProcessoServidor servidor_;
};

// The bytes follow a pattern with a period of 251 (0, 31, 62 ... 248, then 28), which no
// power-of-two block size is a multiple of, so a block lost, repeated or swapped during the
// transfer shows up in the comparison. The product i * 31 fits an int up to about 69 million
// bytes; the largest package made here is 2 MiB.
QByteArray Pacote(int tamanho)
{
    QByteArray dados(tamanho, '\0');
    for (int i = 0; i < tamanho; ++i)
        dados[i] = char(i * 31 % 251);
    return dados;
}

TEST(SitesAtualizacao, LidosDaInstalacaoComPadroes)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("Medirix.ini"));
    // The ini file does not exist yet, so both sites have to come from the defaults.
    SitesAtualizacao s = LerSitesAtualizacao(ini);
    EXPECT_EQ(s.site1, SiteAtualizacao1Padrao);
    EXPECT_EQ(s.site2, SiteAtualizacao2Padrao);
    // The blanks around the name must be trimmed off, since a site with a blank in it is refused
    // by EnderecoSite further down.
    GravarIni(ini, QStringLiteral("CurrentVersion"), QStringLiteral("UpdateSite1"), QStringLiteral(" espelho.exemplo.br "));
    GravarIni(ini, QStringLiteral("CurrentVersion"), QStringLiteral("UpdateSite2"), QStringLiteral(""));
    s = LerSitesAtualizacao(ini);
    EXPECT_EQ(s.site1, QStringLiteral("espelho.exemplo.br"));
    EXPECT_EQ(s.site2, SiteAtualizacao2Padrao) << "a blank value gives the default";

    EXPECT_EQ(EnderecoSite(QStringLiteral("127.0.0.1:8080"), CaminhoPacote),
              QStringLiteral("http://127.0.0.1:8080/Download/InstallMedirix.zip"));
    // EnderecoSite adds the scheme and the path itself and accepts just a host with an optional
    // port. A path, a user, a query, a blank or a scheme of its own gives an empty address instead
    // of a request to somewhere else.
    for (const char* ruim : {"host/caminho", "user@host", "host?x", "", "host com espaço", "http://host"})
        EXPECT_TRUE(EnderecoSite(QString::fromUtf8(ruim), CaminhoPacote).isEmpty()) << ruim;
}

TEST(PerguntaAtualizacao, ConformeRelease)
{
    VersaoOferecida v;
    v.versao = QStringLiteral("2.1.0");
    v.release = QStringLiteral("2.1");
    EXPECT_EQ(PerguntaAtualizacao(v, QStringLiteral("2.0.3.11"), QStringLiteral("2.0")),
              QStringLiteral("Sua versão atual é a 2.0.3.11.\nDeseja baixar a versão 2.1.0?"));
    EXPECT_EQ(PerguntaAtualizacao(v, QStringLiteral("2.1.0.4"), QStringLiteral("2.1")), MensagensAtualizacao::Atualizada);
}

TEST(PorcentagemDownload, SoComTamanhoDeclarado)
{
    // The percentage is rounded down: 199 of 200 is 99.5 and gives 99, so 100 appears only when
    // everything has arrived.
    EXPECT_EQ(PorcentagemDownload(0, 200, false), 0);
    EXPECT_EQ(PorcentagemDownload(199, 200, false), 99);
    EXPECT_EQ(PorcentagemDownload(200, 200, false), 100);
    EXPECT_EQ(PorcentagemDownload(5000000000LL, 10000000000LL, false), 50) << "no overflow past 2 GB";
    // -1 stands for "no percentage". A chunked transfer gives it even when a length is passed
    // along, and so does a length that is unknown (-1) or zero, which could not be divided by.
    EXPECT_EQ(PorcentagemDownload(100, 200, true), -1);
    EXPECT_EQ(PorcentagemDownload(100, -1, false), -1);
    EXPECT_EQ(PorcentagemDownload(100, 0, false), -1);
    EXPECT_EQ(LinhaDownloadConcluido(QStringLiteral("/opt/medirix/Temp/")),
              QStringLiteral("InstallMedirix.zip baixado em: /opt/medirix/Temp"));
}

// The first file has Windows line ends, which must not stay in the values. A size that is not a
// whole number falls back to 0 without spoiling the version and release beside it; a file without
// the section gives "0" for both texts.
TEST(VersaoOferecida, ValoresEPadroes)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("v.txt"));
    Gravar(arquivo, "[MedirixCurrentVersion]\r\nVersion=3.0.1\r\nRelease=3.0\r\nSize=1.234\r\n");
    VersaoOferecida v = LerVersaoOferecida(arquivo);
    EXPECT_EQ(v.versao, QStringLiteral("3.0.1"));
    EXPECT_EQ(v.release, QStringLiteral("3.0"));
    EXPECT_EQ(v.tamanho, 0) << "not a whole number";
    Gravar(arquivo, "qualquer coisa\n");
    v = LerVersaoOferecida(arquivo);
    EXPECT_EQ(v.versao, QStringLiteral("0"));
    EXPECT_EQ(v.release, QStringLiteral("0"));
}

class ServidorAtualizacao : public ::testing::Test {
protected:
    void iniciar(const QString& modo)
    {
        QString motivo;
        ASSERT_TRUE(site_.iniciar(modo, motivo)) << motivo.toStdString();
    }
    // The trailing slash is part of the contract: the folder is joined to file names by plain
    // concatenation, here and in the expectations.
    QString temp() const { return temp_.path() + QLatin1Char('/'); }
    SiteTeste site_;
    QTemporaryDir temp_;
};

TEST_F(ServidorAtualizacao, VersaoLidaEApagada)
{
    iniciar(QStringLiteral("tamanho"));
    site_.versao("[MedirixCurrentVersion]\nVersion=2.5.0\nRelease=2.5\nSize=123456\n");
    // A copy left by an earlier check: if it were read in place of the reply, the version would
    // come out as "velha".
    Gravar(temp() + ArquivoVersaoAtual, "[MedirixCurrentVersion]\nVersion=velha\n");
    const auto v = ConsultarVersao(site_.host(), temp());
    ASSERT_TRUE(v);
    EXPECT_EQ(v->versao, QStringLiteral("2.5.0"));
    EXPECT_EQ(v->release, QStringLiteral("2.5"));
    EXPECT_EQ(v->tamanho, 123456);
    EXPECT_FALSE(QFile::exists(temp() + ArquivoVersaoAtual)) << "the local copy is deleted";
    // Exactly one request, for the version file: asking for the version must not start the package
    // download.
    EXPECT_EQ(site_.pedidos(), QStringList{CaminhoVersaoAtual});
}

TEST_F(ServidorAtualizacao, VersaoAusenteOuServidorForaNaoDaResultado)
{
    // The site has no version file, so the server answers 404. The old copy must go all the same,
    // or a later reading would take it for the site's answer.
    iniciar(QStringLiteral("tamanho"));
    Gravar(temp() + ArquivoVersaoAtual, "[MedirixCurrentVersion]\nVersion=velha\n");
    EXPECT_FALSE(ConsultarVersao(site_.host(), temp())) << "404";
    EXPECT_FALSE(QFile::exists(temp() + ArquivoVersaoAtual)) << "neither the old copy nor an error page is left";

    // A port where nobody answers makes the download fail without any HTTP status. The reason must
    // then arrive through `erro`, and no empty target file may remain.
    PortaSemResposta mudo;
    QString erro;
    EXPECT_FALSE(BaixarArquivo(QStringLiteral("http://127.0.0.1:%1/x").arg(mudo.porta()), temp() + QStringLiteral("x"), &erro));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_FALSE(QFile::exists(temp() + QStringLiteral("x")));
}

TEST_F(ServidorAtualizacao, PacoteComTamanhoAvancaAte100)
{
    iniciar(QStringLiteral("tamanho"));
    const QByteArray dados = Pacote(300000);
    site_.pacote(dados);
    // An older package is in the way; the comparison of the whole contents at the end proves that
    // it was replaced, not appended to or kept.
    Gravar(temp() + ArquivoPacote, "antigo");
    QList<int> porcentagens;
    // The callback gets the bytes received so far, the declared length and whether the reply is
    // chunked; returning true lets the transfer go on.
    const ResultadoPacote r = BaixarPacote(site_.host(), temp(), [&](qint64 recebidos, qint64 declarado, bool chunked) {
        EXPECT_FALSE(chunked);
        EXPECT_EQ(declarado, dados.size());
        porcentagens << PorcentagemDownload(recebidos, declarado, chunked);
        return true;
    });
    ASSERT_TRUE(r.salvo) << r.erroHttp.toStdString();
    EXPECT_TRUE(r.erroHttp.isEmpty());
    ASSERT_FALSE(porcentagens.isEmpty());
    // The last call must come with the complete count, otherwise the window would stop short of
    // 100. The sorted check below allows repeated values but no step back.
    EXPECT_EQ(porcentagens.last(), 100);
    EXPECT_TRUE(std::is_sorted(porcentagens.begin(), porcentagens.end()));
    QFile f(temp() + ArquivoPacote);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), dados);
    EXPECT_FALSE(QFileInfo(f).isExecutable()) << "saved, never made runnable";
}

TEST_F(ServidorAtualizacao, PacoteChunkedNaoTemTamanhoMasESalvo)
{
    iniciar(QStringLiteral("chunked"));
    const QByteArray dados = Pacote(100000);
    site_.pacote(dados);
    // How many calls arrive depends on how the data is split on the way, so the test asks only for
    // at least one. A chunked reply declares no length, hence the -1 and no percentage.
    int chamadas = 0;
    const ResultadoPacote r = BaixarPacote(site_.host(), temp(), [&](qint64, qint64 declarado, bool chunked) {
        EXPECT_TRUE(chunked);
        EXPECT_EQ(declarado, -1);
        ++chamadas;
        return true;
    });
    ASSERT_TRUE(r.salvo) << r.erroHttp.toStdString();
    EXPECT_GT(chamadas, 0);
    QFile f(temp() + ArquivoPacote);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), dados);
}

TEST_F(ServidorAtualizacao, ErroHttpDaALinhaDeStatusENaoDeixaArquivo)
{
    iniciar(QStringLiteral("tamanho"));
    Gravar(temp() + ArquivoPacote, "antigo");
    // No package was put on the site, so this is a 404. The empty callback shows that progress
    // reporting is optional.
    const ResultadoPacote r = BaixarPacote(site_.host(), temp(), {});
    EXPECT_FALSE(r.salvo);
    // Only the start and the end of the status line are compared, which leaves the minor HTTP
    // version free.
    EXPECT_TRUE(r.erroHttp.startsWith(QStringLiteral("O arquivo não foi encontrado no servidor (HTTP/1."))
                && r.erroHttp.endsWith(QStringLiteral("404 Not Found).")))
        << r.erroHttp.toStdString();
    EXPECT_FALSE(QFile::exists(temp() + ArquivoPacote)) << "the old package is deleted first";
}

TEST_F(ServidorAtualizacao, ProgressoQueRecusaParaATransferencia)
{
    iniciar(QStringLiteral("tamanho"));
    site_.pacote(Pacote(500000));
    // Returning false from the first progress call aborts the transfer. The result must then count
    // as not saved and carry a text, so that the caller can tell it from a finished download.
    const ResultadoPacote r = BaixarPacote(site_.host(), temp(), [](qint64, qint64, bool) { return false; });
    EXPECT_FALSE(r.salvo);
    EXPECT_FALSE(r.erroHttp.isEmpty());
}

// Only a 200 reply is data: a redirection, with a body that looks like a version file or with none, gives neither
// a version nor a package.
TEST(ServidorRedirecao, NadaESalvoDeUmRedirecionamento)
{
    // The mode is fixed when the server starts, so each pass has a site and a target folder of its
    // own: the first is expected to answer 302, the second 301.
    for (const QString& modo : {QStringLiteral("redirecao"), QStringLiteral("redirecao-vazia")}) {
        SCOPED_TRACE(modo.toStdString());
        SiteTeste site;
        QTemporaryDir temp;
        QString motivo;
        ASSERT_TRUE(site.iniciar(modo, motivo)) << motivo.toStdString();
        const QString pasta = temp.path() + QLatin1Char('/');
        EXPECT_FALSE(ConsultarVersao(site.host(), pasta));
        EXPECT_FALSE(QFile::exists(pasta + ArquivoVersaoAtual));
        const ResultadoPacote r = BaixarPacote(site.host(), pasta, {});
        EXPECT_FALSE(r.salvo);
        EXPECT_FALSE(QFile::exists(pasta + ArquivoPacote));
        EXPECT_TRUE(r.erroHttp.startsWith(QStringLiteral("O servidor respondeu com um redirecionamento"))) << r.erroHttp.toStdString();
        EXPECT_TRUE(r.erroHttp.contains(modo == QStringLiteral("redirecao") ? QStringLiteral("302 Found")
                                                                            : QStringLiteral("301 Moved Permanently")))
            << r.erroHttp.toStdString();
        // Hidden files are listed too, so a partial download under a dotted name would be noticed.
        EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList()) << "no temporary file is left";
    }
}

TEST_F(ServidorAtualizacao, ArquivoDeVersaoGrandeDemaisERecusado)
{
    iniciar(QStringLiteral("tamanho"));
    // The section and the version are in place, so only the size can be the reason for refusing
    // it: the two lines add 34 bytes to a filler that already fills the whole limit.
    site_.versao("[MedirixCurrentVersion]\nVersion=2\n" + QByteArray(LimiteArquivoVersao, ';'));
    EXPECT_FALSE(ConsultarVersao(site_.host(), temp()));
    EXPECT_FALSE(QFile::exists(temp() + ArquivoVersaoAtual));

    // The limit holds for a body without a declared length too.
    QString erro;
    SiteTeste chunked;
    QString motivo;
    ASSERT_TRUE(chunked.iniciar(QStringLiteral("chunked"), motivo)) << motivo.toStdString();
    chunked.pacote(Pacote(5000));
    // A chunked reply announces no length, so the limit can only be enforced by counting what
    // arrives: 5000 bytes against 1000 is refused and leaves no file. The next call sets the limit
    // to exactly 5000 and succeeds, so the limit itself is still allowed.
    EXPECT_FALSE(BaixarArquivo(EnderecoSite(chunked.host(), CaminhoPacote), temp() + QStringLiteral("x"), &erro, nullptr, 1000));
    EXPECT_TRUE(erro.startsWith(QStringLiteral("O arquivo recebido é maior do que o esperado"))) << erro.toStdString();
    EXPECT_FALSE(QFile::exists(temp() + QStringLiteral("x")));
    EXPECT_TRUE(BaixarArquivo(EnderecoSite(chunked.host(), CaminhoPacote), temp() + QStringLiteral("x"), &erro, nullptr, 5000))
        << erro.toStdString();
}

// Every failure of the version file says its cause in Portuguese (never libcurl's English where a translation
// exists), after the text the window shows.
TEST(CausasAtualizacao, CadaFalhaDizSuaCausa)
{
    // Has to outlive the loop, because one of the cases connects to its port.
    PortaSemResposta mudo;
    struct Caso {
        const char* modo;    ///< of the test server; empty: no server
        QByteArray versao;   ///< the version file it serves; empty: none
        QString host;        ///< when there is no server
        const char* trecho;
    };
    // The first six cases need a server: no file, a server error, a redirection, a file ten bytes
    // over the limit, a page small enough but without the section, and a body cut short. The last
    // three fail earlier: a port that stays silent, a name under .invalid, which is reserved so
    // that it does not resolve, and a host that cannot form an address.
    const Caso casos[] = {
        {"tamanho", {}, {}, "O arquivo não foi encontrado no servidor (HTTP/1.1 404"},
        {"erro500", {}, {}, "O servidor falhou ao atender o pedido"},
        {"redirecao", {}, {}, "redirecionamento"},
        {"tamanho", QByteArray(LimiteArquivoVersao + 10, 'x'), {}, "não entregou um arquivo de versão"},
        {"tamanho", "<html><body>Página inicial</body></html>\n", {}, "não tem a seção [MedirixCurrentVersion]"},
        {"cortado", {}, {}, "faltando 90 bytes"},
        {"", {}, QStringLiteral("127.0.0.1:%1").arg(mudo.porta()), "O servidor não respondeu a tempo"},
        {"", {}, QStringLiteral("medirix-sem-nome.invalid"), "Não foi possível encontrar o servidor"},
        {"", {}, QStringLiteral("host com brancos"), "O endereço do site é inválido"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.modo) + " " + c.host.toStdString() + " " + c.trecho);
        SiteTeste site;
        QString host = c.host;
        // An empty mode means that no server is started and the host of the case is used as it
        // stands.
        if (*c.modo) {
            QString motivo;
            ASSERT_TRUE(site.iniciar(QString::fromLatin1(c.modo), motivo)) << motivo.toStdString();
            if (!c.versao.isEmpty())
                site.versao(c.versao);
            host = site.host();
        }
        QTemporaryDir temp;
        QString causa;
        EXPECT_FALSE(ConsultarVersao(host, temp.path() + QLatin1Char('/'), nullptr, &causa));
        EXPECT_TRUE(causa.contains(QString::fromUtf8(c.trecho))) << causa.toStdString();
        // Pieces of libcurl's own messages, compared without regard to case: one of them in the
        // text means that a cause went through untranslated.
        for (const char* ingles : {"timeout", "timed out", "failure", "transfer closed", "Could not", "Failed"})
            EXPECT_FALSE(causa.contains(QLatin1String(ingles), Qt::CaseInsensitive)) << causa.toStdString();
        EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files | QDir::Hidden), QStringList()) << "nothing is left";
    }
}

TEST(CausasAtualizacao, TextosDaLibcurlTraduzidos)
{
    // The numbers, names and ports of the message must be carried over into the translation. The
    // two "Failed to connect" cases begin alike and differ in their ending, so the translation has
    // to look at the whole text. An unknown message gives an empty string.
    const std::pair<const char*, const char*> casos[] = {
        {"server response timeout", "o servidor deixou de responder"},
        {"Send failure: Connection reset by peer", "a conexão foi encerrada pelo servidor"},
        {"transfer closed with 1234 bytes remaining to read", "a transferência terminou faltando 1234 bytes"},
        {"Operation timed out after 30001 milliseconds with 0 bytes received", "tempo esgotado após 30001 ms sem resposta"},
        {"Could not resolve host: x.invalid", "o nome x.invalid não foi encontrado"},
        {"Failed to connect to 127.0.0.1 port 9 after 0 ms: Connection refused", "127.0.0.1 recusou a conexão na porta 9"},
        {"Failed to connect to 127.0.0.1 port 9 after 5001 ms: Timeout was reached",
         "127.0.0.1 não respondeu na porta 9 em 5001 ms"},
        {"SSL certificate problem: self-signed certificate", "o certificado do servidor é autoassinado"},
        {"something libcurl says that we do not know", ""},
    };
    for (const auto& [ingles, portugues] : casos)
        EXPECT_EQ(TraduzirCausaCurl(QString::fromLatin1(ingles)), QString::fromUtf8(portugues)) << ingles;
    // The full text is a sentence chosen by the error code, with the translated cause in brackets.
    // When the translation is empty, the original message goes into the brackets, so the detail is
    // not lost.
    EXPECT_EQ(TextoErroCurl(CURLE_RECV_ERROR, "Recv failure: Connection reset by peer"),
              QStringLiteral("A conexão com o servidor foi interrompida: tente novamente (a conexão foi encerrada pelo "
                             "servidor)."));
    EXPECT_TRUE(TextoErroCurl(CURLE_RECV_ERROR, "texto novo").endsWith(QStringLiteral("(texto novo).")))
        << "no translation: libcurl's text stays";
}

// A full disk says so and where, not "unknown error"; the package is not left half-written.
TEST(CausasAtualizacao, DiscoCheioDizOndeEstaCheio)
{
    QTemporaryDir pequeno;
    QProcess montar;
    montar.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                           QStringLiteral("size=256k"), QStringLiteral("tmpfs"), pequeno.path()});
    // All three conditions are needed: the exit code means nothing if mount did not start, did not
    // end within ten seconds or crashed.
    const bool montado = montar.waitForFinished(10000) && montar.exitStatus() == QProcess::NormalExit
        && montar.exitCode() == 0;
    if (!montado) {
        // With the CI variable set, a missing mount fails the test, so that it cannot be skipped
        // there unnoticed; elsewhere an ordinary user just gets a skip.
        ASSERT_TRUE(qEnvironmentVariableIsEmpty("CI")) << "a small file system is needed (mount as root)";
        GTEST_SKIP() << "mount of a small tmpfs not permitted (not root)";
    }
    // Runs on every way out, including a failed ASSERT. Being declared after the temporary folder,
    // it unmounts before that folder is removed.
    const auto desmontar = qScopeGuard([&] { QProcess::execute(QStringLiteral("umount"), {pequeno.path()}); });
    SiteTeste site;
    QString motivo;
    ASSERT_TRUE(site.iniciar(QStringLiteral("tamanho"), motivo)) << motivo.toStdString();
    // 2 MiB against a file system of 256 KB: the disk fills up after about an eighth of the
    // package. The site's own copy lies in another folder, outside the small file system.
    site.pacote(Pacote(2 * 1024 * 1024));
    const ResultadoPacote r = BaixarPacote(site.host(), pequeno.path() + QLatin1Char('/'), {});
    EXPECT_FALSE(r.salvo);
    EXPECT_TRUE(r.erroHttp.contains(QStringLiteral("O disco está cheio"))) << r.erroHttp.toStdString();
    EXPECT_TRUE(r.erroHttp.contains(pequeno.path())) << r.erroHttp.toStdString();
    EXPECT_FALSE(r.erroHttp.contains(QStringLiteral("desconhecido"))) << r.erroHttp.toStdString();
    EXPECT_EQ(QDir(pequeno.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// Reads the peak resident memory of this process: from a line such as "VmHWM: 51200 kB" the label
// is cut off and the first word, 51200, is the result. -1 means that the file or the line is not
// there.
qint64 PicoMemoriaKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (linha.startsWith("VmHWM:"))
            return linha.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

// The package goes to its file as it arrives: a package far bigger than the program does not raise its memory.
TEST(ServidorPacoteGrande, MemoriaNaoCresceComOPacote)
{
    constexpr qint64 tamanho = 192LL * 1024 * 1024;
    SiteTeste site;
    QTemporaryDir temp;
    QString motivo;
    // The size travels inside the mode, so the test writes no package file and builds nothing of
    // that size in its own memory.
    ASSERT_TRUE(site.iniciar(QStringLiteral("grande:%1").arg(tamanho), motivo)) << motivo.toStdString();
    // Taken once the server is running, so that the cost of starting it is not counted as growth.
    const qint64 antes = PicoMemoriaKb();
    if (antes < 0)
        GTEST_SKIP() << "no /proc/self/status";
    // Starts at a value that fails the check below if progress is not reported at all.
    int ultima = -1;
    const ResultadoPacote r = BaixarPacote(site.host(), temp.path() + QLatin1Char('/'), [&](qint64 recebidos, qint64 declarado, bool chunked) {
        ultima = PorcentagemDownload(recebidos, declarado, chunked);
        return true;
    });
    ASSERT_TRUE(r.salvo) << r.erroHttp.toStdString();
    EXPECT_EQ(ultima, 100);
    // Only the size is compared: reading the file back would itself raise the peak that the next
    // line measures.
    EXPECT_EQ(QFileInfo(temp.filePath(ArquivoPacote)).size(), tamanho);
    const qint64 crescimentoKb = PicoMemoriaKb() - antes;
    // The margin is 32768 KB for a package of 196608 KB, a sixth of it: room for buffers, but not
    // for holding the package in memory.
    EXPECT_LT(crescimentoKb, 32 * 1024) << "the peak memory grew by " << crescimentoKb << " KB for a package of "
                                        << tamanho / 1024 << " KB";
}

} // namespace
