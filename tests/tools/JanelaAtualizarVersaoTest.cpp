// "Atualizar Versão" driven headless against two local HTTP servers standing for the two update sites.

#include "ApoioJanelas.h"
#include "AtualizacaoVersao.h"
#include "Global.h"
#include "Ini.h"
#include "ServidoresRedeTeste.h"
#include "TfAtualizarVersao.h"
#include "Utilitarios.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Creates the parent folder first, since QFile::open does not make missing folders: the package
// goes to a "Download" subfolder that a new site root lacks. Opening with WriteOnly truncates, so
// a second call on the same path replaces the content.
void Gravar(const QString& caminho, const QByteArray& dados)
{
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    f.open(QIODevice::WriteOnly);
    f.write(dados);
}

// Reads the requests a site has logged in its root, in order. A log that does not exist gives an
// empty list, the same as no request at all, and tests use that to show a site was left alone.
// SkipEmptyParts drops the piece after the last newline, so "a\nb\n" gives two entries, not three.
QStringList Pedidos(const QTemporaryDir& raiz)
{
    QFile f(raiz.filePath(QStringLiteral("pedidos.log")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

class JanelaAtualizarVersao : public ::testing::Test {
protected:
    void SetUp() override
    {
        uGlobal.VersaoArquivo = QStringLiteral("1.0.0.7");
        uGlobal.VersaoProduto = QStringLiteral("1.0");
    }
    void TearDown() override
    {
        // The window goes first, while the folders and servers of the fixture still exist. Objects
        // it handed to deleteLater() would otherwise wait for an event loop, so their deferred
        // deletions are delivered here and do not leak into the next test.
        janela_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    /// Starts the two sites in the given modes and names them in the settings file.
    void sites(const QString& modo1, const QString& modo2)
    {
        QString motivo;
        // A failed ASSERT returns only from this helper: the test is marked as failed, but its
        // body goes on after the call.
        ASSERT_TRUE(site1_.iniciar(QStringLiteral("ServidorHttpTeste.py"), {raiz1_.path(), modo1}, motivo)) << motivo.toStdString();
        ASSERT_TRUE(site2_.iniciar(QStringLiteral("ServidorHttpTeste.py"), {raiz2_.path(), modo2}, motivo)) << motivo.toStdString();
        GravarIni(uGlobal.ArquivoIni, QStringLiteral("CurrentVersion"), ChaveSiteAtualizacao1, site1_.host());
        GravarIni(uGlobal.ArquivoIni, QStringLiteral("CurrentVersion"), ChaveSiteAtualizacao2, site2_.host());
    }
    // Publishes a version file and a package that agree with each other. The version is the
    // release plus ".0", so "1.1" is published as 1.1.0, the number the question then quotes, and
    // Size is the real byte count of the package.
    static void publicar(const QTemporaryDir& raiz, const QByteArray& release, const QByteArray& pacote)
    {
        Gravar(raiz.filePath(QStringLiteral("MedirixCurrentVersion.txt")),
               "[MedirixCurrentVersion]\nVersion=" + release + ".0\nRelease=" + release + "\nSize=" + QByteArray::number(pacote.size()) + "\n");
        Gravar(raiz.filePath(QStringLiteral("Download/InstallMedirix.zip")), pacote);
    }
    void abrir()
    {
        // The new window is built before the assignment destroys one already held, so a test that
        // opens a second window resets the pointer first to avoid having both alive.
        janela_ = std::make_unique<TfAtualizarVersao>();
        Ativar(janela_.get());
    }
    // A missing package and an empty one both come back as an empty array, so tests about absence
    // ask QFile::exists instead.
    QByteArray pacoteLocal() const
    {
        QFile f(uGlobal.PastaTemp + ArquivoPacote);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    PastaProgramaTeste pasta_;
    RespostaCaixas caixas_;
    // Declared before the servers, so destroyed after them: the folders outlive the processes that
    // serve them.
    QTemporaryDir raiz1_, raiz2_;
    ProcessoServidor site1_, site2_;
    std::unique_ptr<TfAtualizarVersao> janela_;
};

TEST_F(JanelaAtualizarVersao, AparenciaInicial)
{
    // Only the second site is written to the settings, so the first button must fall back to the
    // default address while the second shows the configured one.
    GravarIni(uGlobal.ArquivoIni, QStringLiteral("CurrentVersion"), ChaveSiteAtualizacao2, QStringLiteral("espelho.exemplo.br"));
    abrir();
    EXPECT_EQ(janela_->windowTitle(), QStringLiteral("Atualizar Versão"));
    EXPECT_EQ(janela_->Site(0)->text(), QStringLiteral("Site 1 - ") + SiteAtualizacao1Padrao);
    EXPECT_EQ(janela_->Site(1)->text(), QStringLiteral("Site 2 - espelho.exemplo.br"));
    EXPECT_TRUE(janela_->Site(0)->isChecked());
    EXPECT_FALSE(janela_->Barra()->isVisible());
    EXPECT_FALSE(janela_->Linha()->isVisible());
    EXPECT_TRUE(janela_->findChild<QLabel*>(QStringLiteral("lblProduto"))->text() == QStringLiteral("Medirix - Análise de Pontos de Função"));
}

TEST_F(JanelaAtualizarVersao, VersaoAtualizadaPerguntaESimAindaBaixa)
{
    sites(QStringLiteral("tamanho"), QStringLiteral("tamanho"));
    const QByteArray pacote(250000, 'z');
    publicar(raiz1_, "1.0", pacote);
    abrir();
    // The answer is queued before the click because the question opens inside it. Nothing waits
    // after the click either: the expectations below hold only if the handler returns once the
    // download has ended.
    caixas_.proximas({QMessageBox::Yes});
    QTest::mouseClick(janela_->BotaoAtualizar(), Qt::LeftButton);
    EXPECT_EQ(caixas_.textos, QStringList{QStringLiteral("Sua versão está atualizada. Deseja baixar o arquivo assim mesmo?")});
    EXPECT_EQ(pacoteLocal(), pacote);
    EXPECT_TRUE(janela_->Barra()->isVisible());
    EXPECT_EQ(janela_->Barra()->value(), 100);
    EXPECT_EQ(janela_->Linha()->text(), QStringLiteral("InstallMedirix.zip baixado em: ") + SemBarra(uGlobal.PastaTemp));
    // The version file is only a means to ask the question, so it must be gone from the temporary
    // folder while the package stays.
    EXPECT_FALSE(QFile::exists(uGlobal.PastaTemp + ArquivoVersaoAtual));
    EXPECT_TRUE(Pedidos(raiz2_).isEmpty());
}

TEST_F(JanelaAtualizarVersao, NovaVersaoPerguntaENaoNaoBaixa)
{
    sites(QStringLiteral("tamanho"), QStringLiteral("tamanho"));
    publicar(raiz1_, "1.1", "pacote");
    abrir();
    caixas_.proximas({QMessageBox::No});
    QTest::mouseClick(janela_->BotaoAtualizar(), Qt::LeftButton);
    EXPECT_EQ(caixas_.textos, QStringList{QStringLiteral("Sua versão atual é a 1.0.0.7.\nDeseja baixar a versão 1.1.0?")});
    EXPECT_FALSE(QFile::exists(uGlobal.PastaTemp + ArquivoPacote));
    EXPECT_FALSE(janela_->Barra()->isVisible());
    // One request in the log: after a "No" the package is not even asked for, which the absence of
    // the local file alone would not show.
    EXPECT_EQ(Pedidos(raiz1_), QStringList{CaminhoVersaoAtual});
}

TEST_F(JanelaAtualizarVersao, PacoteChunkedSalvaSemMoverABarra)
{
    sites(QStringLiteral("chunked"), QStringLiteral("tamanho"));
    const QByteArray pacote(120000, 'c');
    publicar(raiz1_, "1.1", pacote);
    abrir();
    caixas_.proximas({QMessageBox::Yes});
    QTest::mouseClick(janela_->BotaoAtualizar(), Qt::LeftButton);
    EXPECT_EQ(pacoteLocal(), pacote);
    EXPECT_TRUE(janela_->Barra()->isVisible());
    EXPECT_EQ(janela_->Barra()->value(), 0);
    // Without a length the bar never reaches 100: the end of the download still says where the package is.
    EXPECT_EQ(janela_->Linha()->text(), QStringLiteral("InstallMedirix.zip baixado em: ") + SemBarra(uGlobal.PastaTemp));
}

// A redirection is not the version file: nothing is asked, nothing saved.
TEST_F(JanelaAtualizarVersao, RedirecionamentoNaoEAVersao)
{
    sites(QStringLiteral("redirecao"), QStringLiteral("tamanho"));
    abrir();
    QTest::mouseClick(janela_->BotaoAtualizar(), Qt::LeftButton);
    // Must be an ASSERT: the next lines call first(), which is not valid on an empty list.
    ASSERT_EQ(caixas_.textos.size(), 1);
    EXPECT_TRUE(caixas_.textos.first().startsWith(QStringLiteral("Não foi possível estabelecer conexão com o servidor!\n")));
    EXPECT_TRUE(caixas_.textos.first().contains(QStringLiteral("redirecionamento"))) << caixas_.textos.first().toStdString();
    EXPECT_FALSE(QFile::exists(uGlobal.PastaTemp + ArquivoPacote));
    EXPECT_FALSE(QFile::exists(uGlobal.PastaTemp + ArquivoVersaoAtual));
    EXPECT_FALSE(janela_->Barra()->isVisible());
}

TEST_F(JanelaAtualizarVersao, Site2BuscaOsDoisArquivosNoSegundoHost)
{
    sites(QStringLiteral("tamanho"), QStringLiteral("tamanho"));
    // The first site is a decoy with a higher version and another package. Using the wrong host
    // for either file would show in the question, in the saved bytes or in the logs.
    publicar(raiz1_, "9.9", "errado");
    publicar(raiz2_, "1.2", "pacote do site 2");
    abrir();
    janela_->Site(1)->click();
    caixas_.proximas({QMessageBox::Yes});
    QTest::mouseClick(janela_->BotaoAtualizar(), Qt::LeftButton);
    EXPECT_EQ(caixas_.textos, QStringList{QStringLiteral("Sua versão atual é a 1.0.0.7.\nDeseja baixar a versão 1.2.0?")});
    EXPECT_EQ(pacoteLocal(), QByteArray("pacote do site 2"));
    // The extra parentheses keep the comma between the braces from splitting the macro's
    // arguments; a list of one element does without them.
    EXPECT_EQ(Pedidos(raiz2_), (QStringList{CaminhoVersaoAtual, CaminhoPacote}));
    EXPECT_TRUE(Pedidos(raiz1_).isEmpty());
}

TEST_F(JanelaAtualizarVersao, SemVersaoNoServidorNaoHaConexao)
{
    sites(QStringLiteral("tamanho"), QStringLiteral("tamanho"));
    abrir();
    QTest::mouseClick(janela_->BotaoAtualizar(), Qt::LeftButton);
    // The text of the message, then the cause.
    ASSERT_EQ(caixas_.textos.size(), 1);
    EXPECT_TRUE(caixas_.textos.first().startsWith(QStringLiteral("Não foi possível estabelecer conexão com o servidor!\n")));
    EXPECT_TRUE(caixas_.textos.first().contains(QStringLiteral("não foi encontrado no servidor"))) << caixas_.textos.first().toStdString();
    EXPECT_FALSE(janela_->Barra()->isVisible());
    // After a failure the button must be usable again, so that the person can try once more or
    // choose the other site.
    EXPECT_TRUE(janela_->BotaoAtualizar()->isEnabled());

    // A host nobody answers on gives the same.
    PortaSemResposta mudo;
    GravarIni(uGlobal.ArquivoIni, QStringLiteral("CurrentVersion"), ChaveSiteAtualizacao1, QStringLiteral("127.0.0.1:%1").arg(mudo.porta()));
    janela_.reset();
    abrir();
    QTest::mouseClick(janela_->BotaoAtualizar(), Qt::LeftButton);
    // The collected texts span both windows: the first entry belongs to the 404 case above, so the
    // new message is the second and is read with last().
    ASSERT_EQ(caixas_.textos.size(), 2);
    EXPECT_TRUE(caixas_.textos.last().startsWith(QStringLiteral("Não foi possível estabelecer conexão com o servidor!\n")));
    EXPECT_TRUE(caixas_.textos.last().contains(QStringLiteral("não respondeu a tempo"))) << caixas_.textos.last().toStdString();
}

TEST_F(JanelaAtualizarVersao, PacoteAusenteMostraOErroEAJanelaFica)
{
    sites(QStringLiteral("tamanho"), QStringLiteral("tamanho"));
    // Written by hand because publicar() would also create the package. The version is there, so
    // the question comes up, and the failure happens only at the second request.
    Gravar(raiz1_.filePath(QStringLiteral("MedirixCurrentVersion.txt")), "[MedirixCurrentVersion]\nVersion=1.1.0\nRelease=1.1\n");
    // A package left from an earlier download. If it survived the failed one, it could be taken
    // for the new version, so the end of the test checks that it is gone.
    Gravar(uGlobal.PastaTemp + ArquivoPacote, "velho");
    abrir();
    caixas_.proximas({QMessageBox::Yes});
    QTest::mouseClick(janela_->BotaoAtualizar(), Qt::LeftButton);
    // Two boxes: the question answered with "Yes" at index 0, then the error at index 1.
    ASSERT_EQ(caixas_.textos.size(), 2);
    EXPECT_TRUE(caixas_.textos[1].startsWith(QStringLiteral("O arquivo não foi encontrado no servidor"))
                && caixas_.textos[1].contains(QStringLiteral("404 Not Found")))
        << caixas_.textos[1].toStdString();
    EXPECT_EQ(janela_->Linha()->text(), QStringLiteral("Não foi possível concluir o download do arquivo!"));
    // A screen reader reads the line by its name and the text it shows now.
    QAccessibleInterface* linha = QAccessible::queryAccessibleInterface(janela_->Linha());
    ASSERT_TRUE(linha);
    EXPECT_EQ(linha->text(QAccessible::Name), QStringLiteral("Situação do download"));
    EXPECT_EQ(linha->text(QAccessible::Description), QStringLiteral("Não foi possível concluir o download do arquivo!"));
    EXPECT_FALSE(QFile::exists(uGlobal.PastaTemp + ArquivoPacote));
    EXPECT_TRUE(janela_->isVisible());
}

// Assistive technology presents the window as the dialog it is, with its progress named.
TEST_F(JanelaAtualizarVersao, ExpostaComoDialogo)
{
    abrir();
    QAccessibleInterface* janela = QAccessible::queryAccessibleInterface(janela_.get());
    // Qt gives a null interface when it has none for a widget, so the pointer is asserted before
    // it is used.
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->role(), QAccessible::Dialog);
    QAccessibleInterface* barra = QAccessible::queryAccessibleInterface(janela_->Barra());
    ASSERT_NE(barra, nullptr);
    EXPECT_EQ(barra->text(QAccessible::Name), QStringLiteral("Progresso do download"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(janela_->Linha())->text(QAccessible::Name),
              QStringLiteral("Situação do download"));
    EXPECT_EQ(janela_->TopicoAjuda(), 730);
}

} // namespace
