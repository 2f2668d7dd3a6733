// Help: F1 in the main window opens the manual at the anchor of the window in use, the help menu's
// information commands open their windows, and every topic number the code gives a window has its anchor
// in the shipped manual.

#include "ApoioJanelas.h"
#include "BaseDeTeste.h"
#include "Dialogos.h"
#include "ObservadorMensagens.h"
#include "Global.h"
#include "ModuloDados.h"
#include "RegistroJanelas.h"
#include "TfFormPadrao.h"
#include "TfMain.h"
#include "TopicosAjuda.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDirIterator>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTimer>
#include <QUrl>
#include <QMessageBox>
#include <QFileDialog>
#include <gtest/gtest.h>

namespace {

using C = Comando;

const QString Manual = QStringLiteral(MEDIRIX_FONTES "/instalacao/Help/Medirix.html");

QString LerTexto(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QSet<int> Capturas(const QString& texto, const QString& padrao)
{
    QSet<int> numeros;
    QRegularExpressionMatchIterator it = QRegularExpression(padrao).globalMatch(texto);
    while (it.hasNext())
        numeros.insert(it.next().captured(1).toInt());
    return numeros;
}

// The numeric anchors of the manual.
QSet<int> AncorasDoManual() { return Capturas(LerTexto(Manual), QStringLiteral(R"re(\bid="(\d+)")re")); }

} // namespace

// Receives the addresses the program asks the desktop to open.
class CapturaEnderecos : public QObject {
    Q_OBJECT
public:
    QList<QUrl> enderecos;
public slots:
    void abrir(const QUrl& url) { enderecos << url; }
};

namespace {

class Ajuda : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString motivo;
        ASSERT_TRUE(base_.abrir(TipoBase::SQLite, motivo)) << motivo.toStdString();
        LerVersaoPrograma();
        DefinirObservadorMensagens([this](TipoMensagem, const QString& m) {
            mensagens_ << m;
            return true;
        });
        ASSERT_TRUE(QFile::copy(Manual, uGlobal.PastaAjuda + QStringLiteral("Medirix.html")));
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &captura_, "abrir");
    }
    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        DefinirObservadorMensagens({});
    }
    // Presses F1 in `janela` and gives the one address opened.
    QUrl f1(QWidget* janela)
    {
        captura_.enderecos.clear();
        Teclar(janela, Qt::Key_F1);
        EXPECT_EQ(captura_.enderecos.size(), 1);
        return captura_.enderecos.value(0);
    }
    BaseDeTeste base_;
    CapturaEnderecos captura_;
    QStringList mensagens_;
};

TEST_F(Ajuda, F1AbreOManualNaAncoraDaJanelaEmUso)
{
    TfMain w;
    RegistrarJanelas(w);
    Ativar(&w);
    const QSet<int> ancoras = AncorasDoManual();
    const QString manualInstalado = uGlobal.PastaAjuda + QStringLiteral("Medirix.html");

    const QUrl principal = f1(&w);
    EXPECT_EQ(principal.toLocalFile(), manualInstalado);
    EXPECT_EQ(principal.fragment(), QStringLiteral("10"));

    const struct {
        C comando;
        const char* ancora;
    } casos[] = {{C::HistoricoVersoes, "720"}, {C::RegistrarAplicacao, "20"}, {C::BackupAvancado, "300"},
                 {C::InformacoesGerais, "0"}};
    QSet<QString> abertas{principal.fragment()};
    for (const auto& c : casos) {
        w.Executar(c.comando);
        QMdiSubWindow* sub = w.areaFilhas()->activeSubWindow();
        ASSERT_NE(sub, nullptr) << c.ancora;
        const QUrl url = f1(sub->widget());
        EXPECT_EQ(url.toLocalFile(), manualInstalado);
        EXPECT_EQ(url.fragment(), QLatin1String(c.ancora)) << sub->widget()->objectName().toStdString();
        abertas.insert(url.fragment());
    }
    EXPECT_EQ(abertas.size(), 5) << "each window opens its own anchor";
    for (const QString& a : abertas)
        EXPECT_TRUE(ancoras.contains(a.toInt())) << "the manual has no anchor " << a.toStdString();

    // Closing the child windows brings F1 back to the main window's topic.
    w.FecharJanelasFilhas();
    EXPECT_EQ(f1(&w).fragment(), QStringLiteral("10"));
    EXPECT_TRUE(mensagens_.isEmpty()) << mensagens_.join('|').toStdString();
}

TEST_F(Ajuda, ComandosDoMenuAjudaAbremAsJanelasDeInformacao)
{
    TfMain w;
    RegistrarJanelas(w);
    w.show();
    const struct {
        C comando;
        const char* janela;
        const char* titulo;
    } casos[] = {
        {C::InformacoesGerais, "fLeiame", "Informações Gerais sobre o Aplicativo"},
        {C::TermoLicenciamento, "fLicenca", "Termo de Licenciamento da Ferramenta Medirix"},
        {C::SolucionandoProblemas, "fSolucionandoProblemas", "Solucionando Problemas"},
        {C::InstalacaoRede, "fMedirixEmRede", "Medirix em Rede"},
        {C::HistoricoVersoes, "fHistoricoVersao", "Histórico de Versões"},
    };
    for (const auto& c : casos) {
        w.Executar(c.comando);
        w.Executar(c.comando);
        QMdiSubWindow* sub = w.areaFilhas()->activeSubWindow();
        ASSERT_NE(sub, nullptr) << c.janela;
        EXPECT_EQ(sub->widget()->objectName(), QLatin1String(c.janela));
        EXPECT_EQ(sub->widget()->windowTitle(), QString::fromUtf8(c.titulo));
    }
    EXPECT_EQ(w.areaFilhas()->subWindowList().size(), 5) << "a second command shows the window already open";
    EXPECT_EQ(w.abas()->count(), 5);
    EXPECT_TRUE(mensagens_.isEmpty()) << mensagens_.join('|').toStdString();
    w.FecharJanelasFilhas();
}

// A modal window blocks the application's shortcuts: F1 there still opens the manual, at the modal window's topic.
TEST_F(Ajuda, F1NasJanelasModais)
{
    TfMain w;
    RegistrarJanelas(w);
    Ativar(&w);
    // "Atualizar Versão": modal over the main window.
    w.Executar(C::AtualizarVersao);
    QWidget* atualizar = QApplication::activeModalWidget();
    ASSERT_NE(atualizar, nullptr);
    EXPECT_EQ(atualizar->windowTitle(), QStringLiteral("Atualizar Versão"));
    Ativar(atualizar);
    EXPECT_EQ(f1(atualizar).fragment(), QStringLiteral("730"));
    atualizar->close();

    // "Configurar Ferramentas": a dialog run to its end.
    QString fragmento, fragmentoPergunta, fragmentoArquivos;
    QTimer::singleShot(0, [&] {
        QWidget* dialogo = QApplication::activeModalWidget();
        if (!dialogo)
            return;
        fragmento = f1(dialogo).fragment();
        // Its question and its file dialog take the dialog's topic, not the main window's.
        QMessageBox pergunta(QMessageBox::Question, QStringLiteral("Confirmação"),
                             QStringLiteral("Excluir o item selecionado?"), QMessageBox::Yes | QMessageBox::No, dialogo);
        pergunta.open();
        Ativar(&pergunta);
        fragmentoPergunta = f1(&pergunta).fragment();
        pergunta.close();
        QFileDialog arquivos(dialogo, QStringLiteral("Selecione o programa"));
        arquivos.setOption(QFileDialog::DontUseNativeDialog);
        arquivos.open();
        Ativar(&arquivos);
        fragmentoArquivos = f1(&arquivos).fragment();
        arquivos.close();
        dialogo->close();
    });
    w.Executar(C::ConfigurarFerramentas);
    EXPECT_EQ(fragmento, QStringLiteral("350"));
    EXPECT_EQ(fragmentoPergunta, QStringLiteral("350"));
    EXPECT_EQ(fragmentoArquivos, QStringLiteral("350"));
    for (const QString& a : {QStringLiteral("730"), QStringLiteral("350")})
        EXPECT_TRUE(AncorasDoManual().contains(a.toInt())) << a.toStdString();

    // Without a modal window F1 keeps the topic of the window in use.
    EXPECT_EQ(f1(&w).fragment(), QStringLiteral("10"));
}

// A desktop that opens nothing, or a manual that is missing: F1 says so instead of doing nothing.
TEST_F(Ajuda, F1SemProgramaQueAbraOManualAvisa)
{
    TfMain w;
    RegistrarJanelas(w);
    Ativar(&w);
    // The offscreen platform has no program for documents: its opener fails, as a desktop without one does.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    Teclar(&w, Qt::Key_F1);
    ASSERT_EQ(mensagens_.size(), 1);
    EXPECT_TRUE(mensagens_.first().startsWith(QStringLiteral("Não foi possível abrir o manual"))) << mensagens_.first().toStdString();
    EXPECT_TRUE(mensagens_.first().contains(QStringLiteral("Medirix.html")));
    ASSERT_TRUE(QFile::remove(uGlobal.PastaAjuda + QStringLiteral("Medirix.html")));
    Teclar(&w, Qt::Key_F1);
    ASSERT_EQ(mensagens_.size(), 2);
    EXPECT_TRUE(mensagens_.last().contains(QStringLiteral("não foi encontrado"))) << mensagens_.last().toStdString();
}

// Every topic number the code gives a window (the topic table, DefinirTopicoAjuda and the topic arguments of
// the window bases), the main window's 10 and the 0 of windows without a topic has its anchor in the manual.
TEST(ManualAjuda, TodoTopicoDasJanelasTemAncora)
{
    QSet<int> topicos{0, TopicoAjudaPrincipal};
    QDirIterator it(QStringLiteral(MEDIRIX_FONTES "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString codigo = LerTexto(it.next());
        topicos += Capturas(codigo, QStringLiteral(R"re(DefinirTopicoAjuda\(\s*(\d+)\s*\))re"));
        topicos += Capturas(codigo, QStringLiteral(R"re(setProperty\("topicoAjuda",\s*(\d+)\))re"));
        topicos += Capturas(codigo, QStringLiteral(R"re(\{QStringLiteral\("f\w+"\),\s*(\d+)\})re"));
        topicos += Capturas(codigo, QStringLiteral(R"re(QStringLiteral\("f[A-Z0-9]\w*"\)\s*,\s*(?:QStringLiteral\("[^"]*"\)\s*,\s*)?(\d+)\s*[,)])re"));
    }
    for (int conhecido : {10, 20, 40, 180, 190, 200, 210, 215, 260, 290, 300, 340, 345, 720})
        EXPECT_TRUE(topicos.contains(conhecido)) << "the scan of the sources missed topic " << conhecido;
    for (const char* janela : {"fCentralDocumentos", "fPreferencias", "fConfig", "fHistoricoVersao", "fLeiame"})
        topicos.insert(TopicoAjudaDaJanela(QLatin1String(janela)));

    const QString manual = LerTexto(Manual);
    ASSERT_FALSE(manual.isEmpty());
    const QSet<int> ancoras = AncorasDoManual();
    for (int t : topicos)
        EXPECT_TRUE(ancoras.contains(t)) << "topic " << t << " has no id=\"" << t << "\" in Medirix.html";

    // Each anchor once; every link of the contents leads to an anchor.
    QRegularExpressionMatchIterator ids = QRegularExpression(QStringLiteral(R"re(\bid="([^"]+)")re")).globalMatch(manual);
    QStringList vistos;
    while (ids.hasNext()) {
        const QString id = ids.next().captured(1);
        EXPECT_FALSE(vistos.contains(id)) << "anchor " << id.toStdString() << " appears twice";
        vistos << id;
    }
    QRegularExpressionMatchIterator links = QRegularExpression(QStringLiteral(R"re(href="#([^"]+)")re")).globalMatch(manual);
    int quantos = 0;
    while (links.hasNext()) {
        const QString alvo = links.next().captured(1);
        EXPECT_TRUE(vistos.contains(alvo)) << "link to #" << alvo.toStdString() << " leads nowhere";
        ++quantos;
    }
    EXPECT_GE(quantos, topicos.size() - 1) << "the contents list every topic";
    EXPECT_TRUE(manual.contains(QStringLiteral("lang=\"pt-BR\"")));
}

} // namespace

#include "AjudaTest.moc"
