// The information windows and the version history driven headless: the document shown (file or built-in
// copy), printing under the print titles, and the history's font kept between openings.

#include "ApoioJanelas.h"
#include "BaseDeTeste.h"
#include "Dialogos.h"
#include "ObservadorMensagens.h"
#include "FonteConfigurada.h"
#include "Global.h"
#include "Ini.h"
#include "ModuloDados.h"
#include "Tf2QXBackup.h"
#include "TfHistoricoVersao.h"
#include "TfLeiame.h"
#include "TfLicenca.h"
#include "TfMedirixEmRede.h"
#include "TfSolucionandoProblemas.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPrinter>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeWidget>
#include <functional>
#include <memory>

namespace {

// Every test starts with an empty message list and its own temporary folder. What a window reports
// lands in mensagens_ and what a question box shows lands in caixas_, so a test can check that
// nothing was said as well as what was said.
class JanelasInformacao : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here returns from SetUp and the framework skips the test body, so no
        // window opens on a folder that could not be created.
        ASSERT_TRUE(dir_.isValid());
        PrepararPastas(dir_.path());
        LerVersaoPrograma();
        // The lambda keeps a pointer to the fixture and ignores the message's kind; only the texts
        // are compared.
        DefinirObservadorMensagens([this](TipoMensagem, const QString& m) {
            mensagens_ << m;
            return true;
        });
    }
    // The observer captured this fixture, so it has to go before the fixture is destroyed, or a
    // later message would write to a dead list.
    void TearDown() override { DefinirObservadorMensagens({}); }
    // A failed open ends only this helper, not the calling test, which goes on and fails at its
    // own checks. The file is closed, and so flushed, when f goes out of scope, before any window
    // reads it.
    static void Escrever(const QString& caminho, const QByteArray& conteudo)
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    // Collects the texts of the actions that have both a text and an object name, searching all
    // descendants. The callers compare whole lists, so an action added, renamed or moved breaks
    // them too.
    static QStringList Acoes(QWidget* janela)
    {
        QStringList textos;
        for (QAction* a : janela->findChildren<QAction*>())
            if (!a->text().isEmpty() && !a->objectName().isEmpty())
                textos << a->text();
        return textos;
    }
    // Removes the folder and its contents when the fixture is destroyed.
    QTemporaryDir dir_;
    // Answers are queued with proximas before the step that asks, and textos keeps the questions
    // that were shown.
    RespostaCaixas caixas_;
    QStringList mensagens_;
};

// The same window class is opened twice, without and then with leiame.rtf in the application
// folder, to show that the document is chosen anew for each window.
TEST_F(JanelasInformacao, InformacoesGeraisSemArquivoMostramOTextoEmbutido)
{
    // The first half proves nothing if a file is already there, so its absence is a precondition.
    ASSERT_FALSE(QFile::exists(uGlobal.PastaAplicacao + "leiame.rtf"));
    {
        TfLeiame j;
        j.show();
        EXPECT_EQ(j.windowTitle(), QStringLiteral("Informações Gerais sobre o Aplicativo"));
        EXPECT_EQ(j.Origem(), OrigemDocumento::Embutido);
        EXPECT_TRUE(j.Texto()->toPlainText().contains(QStringLiteral("O que é o Medirix"))) << j.Texto()->toPlainText().left(200).toStdString();
        EXPECT_TRUE(j.Texto()->isReadOnly());
    }
    // Written only after the first window is gone. The escapes \'e7 and \'e3 are ç and ã, which
    // tells a decoded RTF from one shown as raw text.
    Escrever(uGlobal.PastaAplicacao + "leiame.rtf", "{\\rtf1\\ansi {\\b Leia-me} desta instala\\'e7\\'e3o.\\par}");
    TfLeiame j;
    j.show();
    EXPECT_EQ(j.Origem(), OrigemDocumento::Arquivo);
    // The closing \par ends the paragraph and leaves an empty one after it, hence the line feed at
    // the end.
    EXPECT_EQ(j.Texto()->toPlainText(), QStringLiteral("Leia-me desta instalação.\n"));
    EXPECT_TRUE(mensagens_.isEmpty()) << mensagens_.join('|').toStdString();
}

// Runs the same checks over the four document windows. With no file written by this test, the
// excerpts are looked for in whatever text the window loads by itself.
TEST_F(JanelasInformacao, CadaDocumentoEmSuaJanela)
{
    // The factories return a raw pointer that the loop takes over in a unique_ptr, so each window
    // is destroyed before the next one is created.
    const struct {
        std::function<TfPadraoInformacao*()> criar;
        const char* nome;
        const char* titulo;
        const char* trecho;
    } casos[] = {
        {[] { return new TfLeiame; }, "fLeiame", "Informações Gerais sobre o Aplicativo", "Pastas da instalação"},
        {[] { return new TfLicenca; }, "fLicenca", "Termo de Licenciamento da Ferramenta Medirix", "Concessão de licença"},
        {[] { return new TfSolucionandoProblemas; }, "fSolucionandoProblemas", "Solucionando Problemas",
         "A base de dados parece danificada"},
        {[] { return new TfMedirixEmRede; }, "fMedirixEmRede", "Medirix em Rede", "Base em servidor PostgreSQL"},
    };
    for (const auto& c : casos) {
        std::unique_ptr<TfPadraoInformacao> j(c.criar());
        j->show();
        EXPECT_EQ(j->objectName(), QLatin1String(c.nome));
        // Titles and excerpts carry accents and are decoded as UTF-8; the object names are plain
        // ASCII, for which Latin-1 is enough.
        EXPECT_EQ(j->windowTitle(), QString::fromUtf8(c.titulo));
        EXPECT_TRUE(j->Texto()->toPlainText().contains(QString::fromUtf8(c.trecho))) << c.nome;
        EXPECT_EQ(Acoes(j.get()), (QStringList{"Imprimir", "Sair da tela"})) << c.nome;
        // The help context is 0 while the window is open and 10 once it is closed, as checked
        // below. From the second case on, this also shows that opening a window changes the 10
        // left by the previous one.
        EXPECT_EQ(uGlobal.ContextoAjuda, 0) << "a window without its own topic opens the manual's contents";
        // "Sair da tela" closes the window.
        j->findChild<QAction*>("actSair")->trigger();
        EXPECT_FALSE(j->isVisible()) << c.nome;
        EXPECT_EQ(uGlobal.ContextoAjuda, 10);
    }
}

// Printing goes to the printer under the print title (the job's name, which a PDF keeps as its title).
TEST_F(JanelasInformacao, ImprimeComOTituloDeImpressao)
{
    // Prints through the given action to a PDF and looks for the title both in the printer and in
    // the file. The ASSERT inside leaves only the lambda, so the remaining documents are still
    // tried.
    auto imprimir = [this](const std::function<bool(QPrinter&)>& acao, const QString& titulo) {
        const QString pdf = dir_.filePath(QStringLiteral("impressao.pdf"));
        // All the documents share one path; without the removal, a job that wrote nothing could
        // pass on the previous PDF.
        QFile::remove(pdf);
        QPrinter impressora;
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(pdf);
        EXPECT_TRUE(acao(impressora)) << titulo.toStdString();
        EXPECT_EQ(impressora.docName(), titulo);
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << titulo.toStdString();
        const QByteArray conteudo = f.readAll();
        EXPECT_TRUE(conteudo.startsWith("%PDF"));
        // The title may be stored as big-endian UTF-16 or as UTF-8, so both are accepted. In
        // UTF-16 the ó of "Histórico", U+00F3, becomes the bytes 00 F3.
        QByteArray tituloUtf16;
        for (QChar ch : titulo)
            tituloUtf16 += char(ch.unicode() >> 8), tituloUtf16 += char(ch.unicode() & 0xFF);
        EXPECT_TRUE(conteudo.contains(tituloUtf16) || conteudo.contains(titulo.toUtf8())) << titulo.toStdString();
    };
    TfLicenca licenca;
    imprimir([&](QPrinter& p) { return licenca.ImprimirEm(p); }, QStringLiteral("Termo de Licenciamento do Medirix"));
    TfMedirixEmRede rede;
    imprimir([&](QPrinter& p) { return rede.ImprimirEm(p); }, QStringLiteral("Medirix em Rede - Medirix"));
    TfHistoricoVersao historico;
    imprimir([&](QPrinter& p) { return historico.ImprimirHistoricoEm(p); }, QStringLiteral("Histórico Versão"));
    imprimir([&](QPrinter& p) { return historico.ImprimirNotasEm(p); }, QStringLiteral("Notas"));
    EXPECT_TRUE(mensagens_.isEmpty()) << mensagens_.join('|').toStdString();

    // A printer that cannot write says so.
    QPrinter falha;
    falha.setOutputFormat(QPrinter::PdfFormat);
    // The parent folders do not exist, so the output file cannot be created.
    falha.setOutputFileName(dir_.filePath(QStringLiteral("nao/existe/impressao.pdf")));
    EXPECT_FALSE(licenca.ImprimirEm(falha));
    // The list was still empty after the successful jobs, so this exact comparison also proves
    // that the failure is reported once.
    EXPECT_EQ(mensagens_, QStringList{QStringLiteral("Erro durante a impressão")});
}

TEST_F(JanelasInformacao, HistoricoComDoisPaineis)
{
    TfHistoricoVersao j;
    j.show();
    EXPECT_EQ(j.objectName(), QStringLiteral("fHistoricoVersao"));
    EXPECT_EQ(j.windowTitle(), QStringLiteral("Histórico de Versões"));
    EXPECT_EQ(j.TopicoAjuda(), 720);
    // The context follows the window's own topic, unlike the document windows without one, which
    // give 0.
    EXPECT_EQ(uGlobal.ContextoAjuda, 720);
    ASSERT_EQ(j.Paineis()->count(), 2);
    EXPECT_EQ(j.Paineis()->tabText(0), QStringLiteral("Histórico"));
    EXPECT_EQ(j.Paineis()->tabText(1), QStringLiteral("Notas"));
    EXPECT_TRUE(j.Historico()->toPlainText().contains(QStringLiteral("Versão ") + uGlobal.VersaoProduto));
    EXPECT_TRUE(j.Notas()->toPlainText().contains(QStringLiteral("NOTAS DA VERSÃO")));
    EXPECT_TRUE(j.Historico()->isReadOnly() && j.Notas()->isReadOnly());
    EXPECT_EQ(Acoes(&j), (QStringList{"Alterar fonte", "Imprimir histórico", "Imprimir notas", "Sair da tela"}));

    // A new font keeps the text and shows it from the top.
    const QString texto = j.Historico()->toPlainText();
    // Scrolled to the end first, so that the check for 0 below notices a view left where it was.
    j.Historico()->verticalScrollBar()->setValue(j.Historico()->verticalScrollBar()->maximum());
    QFont f = j.Historico()->font();
    f.setPointSize(f.pointSize() + 3);
    j.AplicarFonte(f, QColor(0, 0, 128));
    EXPECT_EQ(j.Historico()->toPlainText(), texto);
    EXPECT_EQ(j.Historico()->verticalScrollBar()->value(), 0);
    EXPECT_EQ(j.Historico()->textCursor().position(), 0);
    // The font was changed above, so closing asks whether to save it; the answer must be queued
    // before close().
    caixas_.proximas({QMessageBox::No});
    j.close();
}

// Covers the whole round trip: choose a font, accept saving on close, check the stored keys, then
// open a second window that can know the font only from the settings.
TEST_F(JanelasInformacao, FonteNegritoItalicoVoltaNaProximaAbertura)
{
    {
        TfHistoricoVersao j;
        j.show();
        // Without saved settings the text is not bold, so the bold seen later comes from
        // AplicarFonte.
        EXPECT_FALSE(j.Historico()->font().bold());
        QFont f = j.Historico()->font();
        f.setBold(true);
        f.setItalic(true);
        f.setPointSize(15);
        j.AplicarFonte(f, QColor(0, 0, 128));
        for (QTextEdit* painel : {j.Historico(), j.Notas()})
            EXPECT_TRUE(painel->font().bold() && painel->font().italic());
        // Shown again before closing, the window keeps the font just chosen.
        j.hide();
        j.show();
        EXPECT_TRUE(j.Notas()->font().bold());
        caixas_.proximas({QMessageBox::Yes});
        j.close();
    }
    EXPECT_EQ(caixas_.textos,
              QStringList{QStringLiteral("As configurações da fonte foram alteradas.\nSalvar as novas configurações?")});
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, "SETTINGS", "History FontStyle"), "NB;I;");
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, "SETTINGS", "History FontSize"), "15");
    // The colour is stored as a decimal number with blue in the high byte: blue 128 shifted left
    // by 16 bits is 0x800000, written as 8388608.
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, "SETTINGS", "History FontColor"), QString::number(0x800000));

    TfHistoricoVersao j;
    j.show();
    for (QTextEdit* painel : {j.Historico(), j.Notas()}) {
        EXPECT_TRUE(painel->font().bold()) << painel->objectName().toStdString();
        EXPECT_TRUE(painel->font().italic()) << painel->objectName().toStdString();
        EXPECT_EQ(painel->font().pointSize(), 15);
        EXPECT_EQ(painel->palette().color(QPalette::Text), QColor(0, 0, 128));
    }
    j.close();
    // The one question counted is from the first window; this one closed without adding another.
    EXPECT_EQ(caixas_.textos.size(), 1) << "an unchanged font asks nothing";
}

TEST_F(JanelasInformacao, FonteNaoSalvaDeixaAsConfiguracoes)
{
    // The values after the first are size, colour and style. Starting from a saved underline gives
    // the refused change something to overwrite.
    ASSERT_TRUE(GravarFonteConfigurada(uGlobal.ArquivoIni, QStringLiteral("History"), {"", "11", "", "NU;"}));
    {
        TfHistoricoVersao j;
        j.show();
        EXPECT_TRUE(j.Historico()->font().underline());
        QFont f = j.Historico()->font();
        f.setUnderline(false);
        f.setBold(true);
        j.AplicarFonte(f, QColor(255, 0, 0));
        // Refusing must discard both the removed underline and the added bold, which the stored
        // key and the new window below confirm.
        caixas_.proximas({QMessageBox::No});
        j.close();
    }
    EXPECT_EQ(caixas_.textos.size(), 1);
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, "SETTINGS", "History FontStyle"), "NU;");
    TfHistoricoVersao j;
    j.show();
    EXPECT_TRUE(j.Notas()->font().underline());
    EXPECT_FALSE(j.Notas()->font().bold());
}

// The advanced backup window reads its own keys with the same rules, through the same helper.
class FonteBackup : public TesteBase {};

TEST_P(FonteBackup, JanelaDeBackupLeSuasChaves)
{
    ASSERT_TRUE(GravarFonteConfigurada(uGlobal.ArquivoIni, QStringLiteral("Backup"), {"", "13", "255", "NB;I;"}));
    // The history's keys get a different size and style, so a window reading the wrong prefix
    // would show 8 points and an underline.
    ASSERT_TRUE(GravarFonteConfigurada(uGlobal.ArquivoIni, QStringLiteral("History"), {"", "8", "", "NU;"}));
    RespostaCaixas caixas;
    Tf2QXBackup j(dm());
    j.show();
    // Looked up by object name, so renaming one of these widgets breaks the test at the null check
    // instead of crashing it.
    for (const char* nome : {"lstArquivos", "lstBackups", "grdConteudo"}) {
        auto* w = j.findChild<QWidget*>(QLatin1String(nome));
        ASSERT_NE(w, nullptr) << nome;
        EXPECT_TRUE(w->font().bold() && w->font().italic() && !w->font().underline()) << nome;
        EXPECT_EQ(w->font().pointSize(), 13) << nome;
        // Red is the low byte of the stored number, so 255 reads back as pure red.
        EXPECT_EQ(w->palette().color(QPalette::Text), QColor(255, 0, 0)) << nome;
    }
    j.close();
    EXPECT_TRUE(caixas.textos.isEmpty());
}

// A parameterised test has no cases to run until it is instantiated.
INSTANCIAR_NAS_DUAS_BASES(FonteBackup);

} // namespace
