// The update check without its window: the sites of the installation, the version file, the question, the
// progress and the package download against a local HTTP server.

#include "AtualizacaoVersao.h"
#include "Ini.h"
#include "ServidoresRedeTeste.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks the update code by serving files from one temporary folder and examining what arrives in
// another. The network tests start a local HTTP server with a mode string that decides how it
// replies: with a declared length, chunked, with a redirection or with a very large body. They
// then put a version file or a package in the served folder, call the code under test, and compare
// the result, the error text and the files left on disk. Settings, question text, percentages and
// version parsing are tested without a server.
void Gravar(const QString& caminho, const QByteArray& dados)
{
    // QFile does not create missing folders, and the package goes into a Download subfolder that a
    // new site does not have yet.
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    // WriteOnly truncates, so a second call on the same path replaces the whole content;
    // ValoresEPadroes relies on this to reuse v.txt.
    f.open(QIODevice::WriteOnly);
    f.write(dados);
}

/// A site: a folder served by the HTTP test server, with its version file and package.
class SiteTeste {
public:
    // The script receives the served folder first and the reply mode second. The mode is fixed at
    // start, so a test that needs another mode needs another SiteTeste.
    bool iniciar(const QString& modo, QString& motivo)
    {
        return servidor_.iniciar(QStringLiteral("ServidorHttpTeste.py"), {raiz_.path(), modo}, motivo);
    }
    void versao(const QByteArray& texto) { Gravar(raiz_.filePath(QStringLiteral("MedirixCurrentVersion.txt")), texto); }
    void pacote(const QByteArray& dados) { Gravar(raiz_.filePath(QStringLiteral("Download/InstallMedirix.zip")), dados); }
    // Reads the request log kept in the served folder. No log gives an empty list, and
    // SkipEmptyParts drops the empty piece after a final newline, so one request compares equal to
    // a list of one.
    QStringList pedidos() const
    {
        QFile f(raiz_.filePath(QStringLiteral("pedidos.log")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QString host() const { return servidor_.host(); }

private:
    // Declared before servidor_ and therefore destroyed after it: the folder outlives the server
    // that uses it.
    QTemporaryDir raiz_;
    ProcessoServidor servidor_;
};

// The pattern repeats after 251 bytes, which does not divide the usual block sizes, so a lost or
// repeated block shifts the content and the comparison fails. Byte 8 is 248 and byte 9 is 279 %
// 251 = 28. The product i * 31 is an int, so sizes must stay below about 69 million.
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
    // The settings file does not exist yet, so both sites must come from the defaults.
    SitesAtualizacao s = LerSitesAtualizacao(ini);
    EXPECT_EQ(s.site1, SiteAtualizacao1Padrao);
    EXPECT_EQ(s.site2, SiteAtualizacao2Padrao);
    // The surrounding spaces are deliberate: the value must come back trimmed.
    GravarIni(ini, QStringLiteral("CurrentVersion"), QStringLiteral("UpdateSite1"), QStringLiteral(" espelho.exemplo.br "));
    GravarIni(ini, QStringLiteral("CurrentVersion"), QStringLiteral("UpdateSite2"), QStringLiteral(""));
    s = LerSitesAtualizacao(ini);
    EXPECT_EQ(s.site1, QStringLiteral("espelho.exemplo.br"));
    EXPECT_EQ(s.site2, SiteAtualizacao2Padrao) << "a blank value gives the default";

    // A port is part of an acceptable host, which the other tests need because they reach the test
    // server through host().
    EXPECT_EQ(EnderecoSite(QStringLiteral("127.0.0.1:8080"), CaminhoPacote),
              QStringLiteral("http://127.0.0.1:8080/Download/InstallMedirix.zip"));
    // A site must be a bare host: a path, a user, a query, a space, a scheme or nothing at all
    // gives an empty address. One of the strings has an accent, hence fromUtf8.
    for (const char* ruim : {"host/caminho", "user@host", "host?x", "", "host com espaço", "http://host"})
        EXPECT_TRUE(EnderecoSite(QString::fromUtf8(ruim), CaminhoPacote).isEmpty()) << ruim;
}

TEST(PerguntaAtualizacao, ConformeRelease)
{
    VersaoOferecida v;
    v.versao = QStringLiteral("2.1.0");
    v.release = QStringLiteral("2.1");
    // The releases decide, not the full versions: installed 2.0 against offered 2.1 leads to the
    // question, which then shows the full version numbers.
    EXPECT_EQ(PerguntaAtualizacao(v, QStringLiteral("2.0.3.11"), QStringLiteral("2.0")),
              QStringLiteral("Sua versão atual é a 2.0.3.11.\nDeseja baixar a versão 2.1.0?"));
    EXPECT_EQ(PerguntaAtualizacao(v, QStringLiteral("2.1.0.4"), QStringLiteral("2.1")), MensagensAtualizacao::Atualizada);
}

TEST(PorcentagemDownload, SoComTamanhoDeclarado)
{
    EXPECT_EQ(PorcentagemDownload(0, 200, false), 0);
    // 199 of 200 is 99.5 percent and is cut to 99, so rounding cannot show 100 before the last
    // byte.
    EXPECT_EQ(PorcentagemDownload(199, 200, false), 99);
    EXPECT_EQ(PorcentagemDownload(200, 200, false), 100);
    EXPECT_EQ(PorcentagemDownload(5000000000LL, 10000000000LL, false), 50) << "no overflow past 2 GB";
    // -1 means that no percentage can be given: for a chunked reply even if a length is passed,
    // for an unknown length, and for a length of zero, which could not be a divisor.
    EXPECT_EQ(PorcentagemDownload(100, 200, true), -1);
    EXPECT_EQ(PorcentagemDownload(100, -1, false), -1);
    EXPECT_EQ(PorcentagemDownload(100, 0, false), -1);
    EXPECT_EQ(LinhaDownloadConcluido(QStringLiteral("/opt/medirix/Temp/")),
              QStringLiteral("InstallMedirix.zip baixado em: /opt/medirix/Temp"));
}

TEST(VersaoOferecida, ValoresEPadroes)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("v.txt"));
    Gravar(arquivo, "[MedirixCurrentVersion]\r\nVersion=3.0.1\r\nRelease=3.0\r\nSize=1.234\r\n");
    VersaoOferecida v = LerVersaoOferecida(arquivo);
    EXPECT_EQ(v.versao, QStringLiteral("3.0.1"));
    EXPECT_EQ(v.release, QStringLiteral("3.0"));
    EXPECT_EQ(v.tamanho, 0) << "not a whole number";
    // Without the section and its keys, version and release become "0" rather than empty strings.
    Gravar(arquivo, "qualquer coisa\n");
    v = LerVersaoOferecida(arquivo);
    EXPECT_EQ(v.versao, QStringLiteral("0"));
    EXPECT_EQ(v.release, QStringLiteral("0"));
}

class ServidorAtualizacao : public ::testing::Test {
protected:
    // Called from the test body rather than SetUp because the mode differs between tests. It
    // returns void because ASSERT_TRUE leaves the function without a value.
    void iniciar(const QString& modo)
    {
        QString motivo;
        ASSERT_TRUE(site_.iniciar(modo, motivo)) << motivo.toStdString();
    }
    // The trailing slash is needed because file names are appended directly to this path.
    QString temp() const { return temp_.path() + QLatin1Char('/'); }
    SiteTeste site_;
    // Kept apart from the served folder, so a file found here was put here by the test or by the
    // download.
    QTemporaryDir temp_;
};

TEST_F(ServidorAtualizacao, VersaoLidaEApagada)
{
    iniciar(QStringLiteral("tamanho"));
    site_.versao("[MedirixCurrentVersion]\nVersion=2.5.0\nRelease=2.5\nSize=123456\n");
    // A stale copy lies in the way: reading 2.5.0 afterwards proves that the answer came from the
    // server and not from this file.
    Gravar(temp() + ArquivoVersaoAtual, "[MedirixCurrentVersion]\nVersion=velha\n");
    const auto v = ConsultarVersao(site_.host(), temp());
    ASSERT_TRUE(v);
    EXPECT_EQ(v->versao, QStringLiteral("2.5.0"));
    EXPECT_EQ(v->release, QStringLiteral("2.5"));
    EXPECT_EQ(v->tamanho, 123456);
    EXPECT_FALSE(QFile::exists(temp() + ArquivoVersaoAtual)) << "the local copy is deleted";
    // Exactly one request is expected, so an additional probe before the download would fail here.
    EXPECT_EQ(site_.pedidos(), QStringList{CaminhoVersaoAtual});
}

TEST_F(ServidorAtualizacao, VersaoAusenteOuServidorForaNaoDaResultado)
{
    iniciar(QStringLiteral("tamanho"));
    Gravar(temp() + ArquivoVersaoAtual, "[MedirixCurrentVersion]\nVersion=velha\n");
    // No version file was published, so the server has nothing to return for that path.
    EXPECT_FALSE(ConsultarVersao(site_.host(), temp())) << "404";
    EXPECT_FALSE(QFile::exists(temp() + ArquivoVersaoAtual)) << "neither the old copy nor an error page is left";

    PortaSemResposta mudo;
    QString erro;
    // With no usable reply the download must return false, explain itself in erro and leave
    // nothing at the destination.
    EXPECT_FALSE(BaixarArquivo(QStringLiteral("http://127.0.0.1:%1/x").arg(mudo.porta()), temp() + QStringLiteral("x"), &erro));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_FALSE(QFile::exists(temp() + QStringLiteral("x")));
}

TEST_F(ServidorAtualizacao, PacoteComTamanhoAvancaAte100)
{
    iniciar(QStringLiteral("tamanho"));
    const QByteArray dados = Pacote(300000);
    site_.pacote(dados);
    Gravar(temp() + ArquivoPacote, "antigo");
    QList<int> porcentagens;
    // Returning true lets the transfer go on. The declared length must be the same in every call,
    // since the percentage is computed from it.
    const ResultadoPacote r = BaixarPacote(site_.host(), temp(), [&](qint64 recebidos, qint64 declarado, bool chunked) {
        EXPECT_FALSE(chunked);
        EXPECT_EQ(declarado, dados.size());
        porcentagens << PorcentagemDownload(recebidos, declarado, chunked);
        return true;
    });
    ASSERT_TRUE(r.salvo) << r.erroHttp.toStdString();
    EXPECT_TRUE(r.erroHttp.isEmpty());
    ASSERT_FALSE(porcentagens.isEmpty());
    EXPECT_EQ(porcentagens.last(), 100);
    // Progress may repeat a value but must never go back.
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
    int chamadas = 0;
    // A chunked reply announces no total, so the callback gets -1 as the length. Comparing the
    // file with the data below also shows that no chunk framing ends up in it.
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
    // An empty callback is accepted, so a caller that shows no progress can pass none.
    const ResultadoPacote r = BaixarPacote(site_.host(), temp(), {});
    EXPECT_FALSE(r.salvo);
    // The message quotes the server's status line. Checking just its start and end leaves the
    // minor HTTP version open.
    EXPECT_TRUE(r.erroHttp.startsWith(QStringLiteral("O arquivo não foi encontrado no servidor (HTTP/1."))
                && r.erroHttp.endsWith(QStringLiteral("404 Not Found).")))
        << r.erroHttp.toStdString();
    EXPECT_FALSE(QFile::exists(temp() + ArquivoPacote)) << "the old package is deleted first";
}

TEST_F(ServidorAtualizacao, ProgressoQueRecusaParaATransferencia)
{
    iniciar(QStringLiteral("tamanho"));
    site_.pacote(Pacote(500000));
    // Returning false stops the transfer, and the caller sees it as a failure: nothing saved and a
    // non-empty error text.
    const ResultadoPacote r = BaixarPacote(site_.host(), temp(), [](qint64, qint64, bool) { return false; });
    EXPECT_FALSE(r.salvo);
    EXPECT_FALSE(r.erroHttp.isEmpty());
}

// Only a 200 reply is data: a redirection, with a body that looks like a version file or with none, gives neither
// a version nor a package.
TEST(ServidorRedirecao, NadaESalvoDeUmRedirecionamento)
{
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
        // The message must quote the status actually received: 302 in the mode with a body, 301 in
        // the one without.
        EXPECT_TRUE(r.erroHttp.contains(modo == QStringLiteral("redirecao") ? QStringLiteral("302 Found")
                                                                            : QStringLiteral("301 Moved Permanently")))
            << r.erroHttp.toStdString();
        // QDir::Hidden is needed because entryList otherwise leaves out dot files, a likely form
        // for a temporary file.
        EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList()) << "no temporary file is left";
    }
}

TEST_F(ServidorAtualizacao, ArquivoDeVersaoGrandeDemaisERecusado)
{
    iniciar(QStringLiteral("tamanho"));
    // The text starts as a valid version file and passes the limit by the 34 bytes before the
    // padding, so reading just the permitted part would wrongly yield version 2.
    site_.versao("[MedirixCurrentVersion]\nVersion=2\n" + QByteArray(LimiteArquivoVersao, ';'));
    EXPECT_FALSE(ConsultarVersao(site_.host(), temp()));
    EXPECT_FALSE(QFile::exists(temp() + ArquivoVersaoAtual));

    // The limit holds for a body without a declared length too.
    QString erro;
    SiteTeste chunked;
    QString motivo;
    ASSERT_TRUE(chunked.iniciar(QStringLiteral("chunked"), motivo)) << motivo.toStdString();
    chunked.pacote(Pacote(5000));
    EXPECT_FALSE(BaixarArquivo(EnderecoSite(chunked.host(), CaminhoPacote), temp() + QStringLiteral("x"), &erro, nullptr, 1000));
    EXPECT_TRUE(erro.startsWith(QStringLiteral("O arquivo recebido é maior do que o esperado"))) << erro.toStdString();
    EXPECT_FALSE(QFile::exists(temp() + QStringLiteral("x")));
    // The limit is inclusive: the same 5000 bytes that fail against 1000 are accepted against
    // exactly 5000.
    EXPECT_TRUE(BaixarArquivo(EnderecoSite(chunked.host(), CaminhoPacote), temp() + QStringLiteral("x"), &erro, nullptr, 5000))
        << erro.toStdString();
}

// Returns the peak resident memory of this process in KB, or -1 where the file or the line is
// missing. From a line such as "VmHWM: 51234 kB", mid(6) drops the label and the first word left
// is 51234. The peak never falls by itself, so the difference of two readings is its growth.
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
    ASSERT_TRUE(site.iniciar(QStringLiteral("grande:%1").arg(tamanho), motivo)) << motivo.toStdString();
    // Taken after the server has started and just before the download, so that setup does not
    // count as growth. The server is a process of its own and is not included.
    const qint64 antes = PicoMemoriaKb();
    if (antes < 0)
        GTEST_SKIP() << "no /proc/self/status";
    int ultima = -1;
    const ResultadoPacote r = BaixarPacote(site.host(), temp.path() + QLatin1Char('/'), [&](qint64 recebidos, qint64 declarado, bool chunked) {
        ultima = PorcentagemDownload(recebidos, declarado, chunked);
        return true;
    });
    ASSERT_TRUE(r.salvo) << r.erroHttp.toStdString();
    EXPECT_EQ(ultima, 100);
    EXPECT_EQ(QFileInfo(temp.filePath(ArquivoPacote)).size(), tamanho);
    // Holding the whole package in memory would add about 196608 KB. The allowance of 32768 KB is
    // a sixth of that, which leaves room for buffers and ordinary allocations.
    const qint64 crescimentoKb = PicoMemoriaKb() - antes;
    EXPECT_LT(crescimentoKb, 32 * 1024) << "the peak memory grew by " << crescimentoKb << " KB for a package of "
                                        << tamanho / 1024 << " KB";
}

} // namespace
