// "Central de Documentos" driven headless: the document lists, the alternative accounts, the checks before a
// sending, and sendings to a local SMTP server from the worker thread, with the window answering meanwhile.

#include "ApoioJanelas.h"
#include "ContasEmail.h"
#include "EnvioEmail.h"
#include "Global.h"
#include "Ini.h"
#include "ServidoresRedeTeste.h"
#include "TfCentralDocumentos.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace {

// The test server is started with this user and password as the login it accepts; the same address
// serves as the sender in the alternative accounts.
const QString Usuario = QStringLiteral("analista@medirix.test");
const QString SenhaCerta = QStringLiteral("segredo-123");

// Keeps the order of the rows, so comparing the result with a list checks the order of the
// documents as well as their presence.
QStringList Itens(const QListWidget* lista)
{
    QStringList r;
    for (int i = 0; i < lista->count(); ++i)
        r << lista->item(i)->text();
    return r;
}

// Replaces the selection by the named rows. The order of the names has no effect and a name not in
// the list is silently ignored, so a misspelt one simply leaves nothing selected.
void Selecionar(QListWidget* lista, const QStringList& nomes)
{
    lista->clearSelection();
    for (int i = 0; i < lista->count(); ++i)
        lista->item(i)->setSelected(nomes.contains(lista->item(i)->text()));
}

class CentralDocumentos : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The files exist before the window is built, so its first listing already shows them. Two
        // PDFs, one XLS and one TXT give each filter a different result.
        for (const char* nome : {"contagem.pdf", "custos.pdf", "lista.xls", "leiame.txt"}) {
            QFile f(uGlobal.PastaDocumentos + QString::fromLatin1(nome));
            f.open(QIODevice::WriteOnly);
            // Each file holds its own name, so an attachment received by the server can be traced
            // back to the document it came from.
            f.write(QByteArray("conteúdo de ") + nome);
        }
        janela_ = std::make_unique<TfCentralDocumentos>();
        Ativar(janela_.get());
    }
    void TearDown() override
    {
        janela_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    /// Fills a row of page "E-mails alternativos".
    void linha(int i, const QString& servidor, const QString& conta, const QString& porta, const QString& aut)
    {
        // Only the fields on the page change here; the settings file is untouched until "Aplicar"
        // is pressed.
        janela_->Servidor(i)->setText(servidor);
        janela_->Conta(i)->setText(conta);
        janela_->Porta(i)->setText(porta);
        janela_->AutenticacaoConta(i)->setCurrentText(aut);
    }
    // Looks the button up by object name and gives null when there is none, which the callers do
    // not check: renaming a button in the window means renaming it here.
    QPushButton* botao(const char* nome) const { return janela_->findChild<QPushButton*>(QLatin1String(nome)); }

    PastaProgramaTeste pasta_;
    RespostaCaixas caixas_;
    std::unique_ptr<TfCentralDocumentos> janela_;
};

TEST_F(CentralDocumentos, ContasAlternativasGravadasEmChavesSeguidas)
{
    janela_->Paginas()->setCurrentIndex(2);
    janela_->Alternativos()->setChecked(true); // reloads the rows from the file, so it comes first
    linha(0, QStringLiteral("smtp.um.br"), QStringLiteral("um@um.br"), QStringLiteral("587"), AutenticacaoSim);
    // The row in the middle has no account, so it is not saved. The third row then takes key 2,
    // leaving no gap in the numbering.
    linha(1, QStringLiteral("smtp.dois.br"), QString(), QStringLiteral("25"), AutenticacaoNao);
    linha(2, QStringLiteral("smtp.tres.br"), QStringLiteral("tres@tres.br"), QStringLiteral("25"), AutenticacaoNao);
    QTest::mouseClick(botao("btnAplicar"), Qt::LeftButton);

    const QString ini = uGlobal.ArquivoIni;
    DocumentoIni doc(ini);
    ASSERT_TRUE(doc.carregar());
    // Three rows were filled, yet the section holds just the switch and the keys 1 and 2, in that
    // order.
    EXPECT_EQ(doc.chaves(SecaoEmails), (QStringList{QStringLiteral("Carregar"), QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(doc.ler(SecaoEmails, QStringLiteral("2")), QStringLiteral("smtp.tres.br;tres@tres.br;25;0 - Não"));

    // The page shows the file again: row 2 now holds the third account, row 3 is empty.
    EXPECT_EQ(janela_->Conta(1)->text(), QStringLiteral("tres@tres.br"));
    EXPECT_TRUE(janela_->Servidor(2)->text().isEmpty());
    // The sender list holds the two accounts; the first is shown and its authentication ticked.
    EXPECT_EQ(janela_->Origem()->count(), 2);
    EXPECT_EQ(janela_->Origem()->currentText(), QStringLiteral("um@um.br;smtp.um.br;587;1 - Sim"));
    EXPECT_TRUE(janela_->Autenticacao()->isChecked());
    // The second account was saved with "0 - Não", so choosing it must clear the box that the
    // first one had ticked.
    janela_->Origem()->setCurrentIndex(1);
    EXPECT_FALSE(janela_->Autenticacao()->isChecked());

    // Edits not applied are thrown away by "Cancelar".
    janela_->Servidor(0)->setText(QStringLiteral("outro"));
    QTest::mouseClick(botao("btnCancelarContas"), Qt::LeftButton);
    EXPECT_EQ(janela_->Servidor(0)->text(), QStringLiteral("smtp.um.br"));
}

// "Aplicar" refuses a row the file could not hold: the message, the focus on the field, the file as it was.
TEST_F(CentralDocumentos, AplicarRecusaSeparadorEPortaInvalida)
{
    janela_->Paginas()->setCurrentIndex(2);
    janela_->Alternativos()->setChecked(true);
    linha(0, QStringLiteral("smtp.um.br"), QStringLiteral("um@um.br"), QStringLiteral("587"), AutenticacaoSim);
    QTest::mouseClick(botao("btnAplicar"), Qt::LeftButton);
    // The raw bytes of the file after one valid "Aplicar". Comparing whole contents later shows
    // that a refused row changes nothing, not even in other sections.
    const QByteArray antes = [] {
        QFile f(uGlobal.ArquivoIni);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // Guards the comparisons below: had the first "Aplicar" written nothing, an unchanged file
    // would prove little.
    ASSERT_TRUE(antes.contains("smtp.um.br"));
    struct Caso {
        const char* conta;
        const char* porta;
        // The accessor of the field expected to receive the focus; it is called below with row 1,
        // the row being refused.
        QLineEdit* (TfCentralDocumentos::*campo)(int) const;
        const char* trecho;
    };
    for (const Caso& c : {Caso{"b;c@x.br", "25", &TfCentralDocumentos::Conta, "não pode conter"},
                          Caso{"b@x.br", "70000", &TfCentralDocumentos::Porta, "de 1 a 65535"}}) {
        SCOPED_TRACE(c.conta);
        linha(1, QStringLiteral("smtp.dois.br"), QString::fromUtf8(c.conta), QString::fromUtf8(c.porta), AutenticacaoNao);
        // Emptied for each case, so that a count of 1 means one message for this refusal and not a
        // sum over the cases.
        caixas_.textos.clear();
        caixas_.proximas({QMessageBox::Ok});
        QTest::mouseClick(botao("btnAplicar"), Qt::LeftButton);
        caixas_.verificarUsadas();
        ASSERT_EQ(caixas_.textos.size(), 1);
        EXPECT_TRUE(caixas_.textos.first().contains(QString::fromUtf8(c.trecho))) << caixas_.textos.first().toStdString();
        EXPECT_EQ(janela_->focusWidget(), (janela_.get()->*c.campo)(1));
        QFile f(uGlobal.ArquivoIni);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), antes);
        EXPECT_EQ(janela_->Conta(1)->text(), QString::fromUtf8(c.conta)) << "the row is kept for correction";
    }
}

TEST_F(CentralDocumentos, CaixaDeAlternativosGravaNaHoraETrocaALista)
{
    // An account is saved with the switch off: it is in the file, but the sender list must stay
    // empty until the box is ticked.
    GravarContasAlternativas(uGlobal.ArquivoIni, false, {ContaAlternativa{QStringLiteral("smtp.x.br"), Usuario,
                                                                          QStringLiteral("25"), AutenticacaoNao}});
    // The file was changed behind the window's back; this makes the window read the mode and the
    // accounts again.
    janela_->CarregarModoConta();
    EXPECT_FALSE(janela_->Alternativos()->isChecked());
    EXPECT_EQ(janela_->Origem()->count(), 0) << "no mail client accounts on this platform";

    // No "Aplicar" follows: the click alone must write the switch and refill the sender list. The
    // second click takes both back, to "0" and an empty list.
    janela_->Alternativos()->click();
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, SecaoEmails, ChaveCarregar), QStringLiteral("1"));
    EXPECT_EQ(janela_->Origem()->count(), 1);
    janela_->Alternativos()->click();
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, SecaoEmails, ChaveCarregar), QStringLiteral("0"));
    EXPECT_EQ(janela_->Origem()->count(), 0);
}

TEST_F(CentralDocumentos, TrocarDeContaApagaASenha)
{
    // Rows not assigned keep their default, empty account and add nothing to the sender list.
    ContasAlternativas contas;
    contas[0] = ContaAlternativa{QStringLiteral("smtp.a.br"), QStringLiteral("a@a.br"), QStringLiteral("25"), AutenticacaoNao};
    contas[1] = ContaAlternativa{QStringLiteral("smtp.b.br"), QStringLiteral("b@b.br"), QStringLiteral("25"), AutenticacaoSim};
    GravarContasAlternativas(uGlobal.ArquivoIni, true, contas);
    janela_->CarregarModoConta();
    // A password typed for one account must not be sent to the server of another, so changing the
    // sender has to empty the field.
    QTest::keyClicks(janela_->Senha(), QStringLiteral("digitada"));
    EXPECT_EQ(janela_->Senha()->text(), QStringLiteral("digitada"));
    EXPECT_EQ(janela_->Senha()->echoMode(), QLineEdit::Password);
    janela_->Origem()->setCurrentIndex(1);
    EXPECT_TRUE(janela_->Senha()->text().isEmpty());
    EXPECT_TRUE(janela_->Autenticacao()->isChecked());
}

TEST_F(CentralDocumentos, FiltroEAtualizacaoDaLista)
{
    EXPECT_EQ(Itens(janela_->Documentos()).size(), 4);
    janela_->Filtro()->setCurrentText(QStringLiteral("pdf"));
    // setCurrentText does not emit editingFinished, which Qt sends when Enter is pressed or the
    // field loses focus, so the signal is emitted by hand to stand for a person who has finished
    // typing. The lower-case "pdf" shows that case does not matter.
    emit janela_->Filtro()->lineEdit()->editingFinished();
    EXPECT_EQ(Itens(janela_->Documentos()), (QStringList{QStringLiteral("contagem.pdf"), QStringLiteral("custos.pdf")}));
    // Choosing an entry from the list filters at once, with no editingFinished.
    janela_->Filtro()->setCurrentIndex(4); // "XLS"
    EXPECT_EQ(Itens(janela_->Documentos()), QStringList{QStringLiteral("lista.xls")});
    janela_->Filtro()->setCurrentText(QStringLiteral("todos"));
    emit janela_->Filtro()->lineEdit()->editingFinished();
    EXPECT_EQ(Itens(janela_->Documentos()).size(), 4);

    // "Atualizar lista de documentos" lists everything whatever the filter says, and sees new files.
    janela_->Filtro()->setCurrentIndex(1);
    // The new file is of a type the current PDF filter leaves out. A refresh that kept the filter
    // would show two documents; the expected five are the four original ones plus this one.
    QFile f(uGlobal.PastaDocumentos + QStringLiteral("novo.html"));
    f.open(QIODevice::WriteOnly);
    f.close();
    QTest::mouseClick(botao("btnAtualizar"), Qt::LeftButton);
    EXPECT_EQ(Itens(janela_->Documentos()).size(), 5);
}

TEST_F(CentralDocumentos, ListaDeSelecionados)
{
    QListWidget* docs = janela_->Documentos();
    QListWidget* sel = janela_->Selecionados();
    Selecionar(docs, {QStringLiteral("custos.pdf")});
    QTest::mouseClick(botao("btnIncluir"), Qt::LeftButton);
    QTest::mouseClick(botao("btnIncluir"), Qt::LeftButton);
    EXPECT_EQ(Itens(sel), QStringList{QStringLiteral("custos.pdf")}) << "\">\" twice leaves one entry";
    // One of the two is already in the list. It keeps its place and only the other is appended, so
    // the result follows the order of inclusion and not that of the folder list.
    Selecionar(docs, {QStringLiteral("contagem.pdf"), QStringLiteral("custos.pdf")});
    QTest::mouseClick(botao("btnIncluir"), Qt::LeftButton);
    EXPECT_EQ(Itens(sel), (QStringList{QStringLiteral("custos.pdf"), QStringLiteral("contagem.pdf")}));

    Selecionar(sel, {QStringLiteral("custos.pdf")});
    QTest::mouseClick(botao("btnRemover"), Qt::LeftButton);
    EXPECT_EQ(Itens(sel), QStringList{QStringLiteral("contagem.pdf")});
    // contagem.pdf is already there and must not be doubled, so both lists end up equal.
    QTest::mouseClick(botao("btnIncluirTodos"), Qt::LeftButton);
    EXPECT_EQ(Itens(sel), Itens(docs));
    QTest::mouseClick(botao("btnLimpar"), Qt::LeftButton);
    EXPECT_EQ(sel->count(), 0);

    // One button selects all, then deselects; its hint says which comes next.
    QPushButton* todos = janela_->BotaoSelecionar();
    EXPECT_EQ(todos->toolTip(), QStringLiteral("Selecionar todos"));
    QTest::mouseClick(todos, Qt::LeftButton);
    EXPECT_EQ(docs->selectedItems().size(), 4);
    EXPECT_EQ(todos->toolTip(), QStringLiteral("Desmarcar todos"));
    QTest::mouseClick(todos, Qt::LeftButton);
    EXPECT_TRUE(docs->selectedItems().isEmpty());
    EXPECT_EQ(todos->toolTip(), QStringLiteral("Selecionar todos"));
}

TEST_F(CentralDocumentos, LixeiraPerguntaAntes)
{
    // On Linux the trash of the home folder lies under XDG_DATA_HOME. Pointing it to a temporary
    // folder keeps the test's files out of the real trash of whoever runs it.
    QTemporaryDir dados;
    qputenv("XDG_DATA_HOME", dados.path().toLocal8Bit());
    QListWidget* docs = janela_->Documentos();
    Selecionar(docs, {QStringLiteral("lista.xls")});
    caixas_.proximas({QMessageBox::No});
    // The signal is emitted directly in place of a right click on the list.
    emit docs->customContextMenuRequested(QPoint(1, 1));
    EXPECT_EQ(caixas_.textos, QStringList{QStringLiteral("Confirma envio do(s) documento(s) selecionado(s) para a lixeira?")});
    EXPECT_TRUE(QFile::exists(uGlobal.PastaDocumentos + QStringLiteral("lista.xls")));

    janela_->Filtro()->setCurrentIndex(1); // "PDF": the list comes back with this filter
    Selecionar(docs, {QStringLiteral("custos.pdf")});
    caixas_.proximas({QMessageBox::Yes});
    emit docs->customContextMenuRequested(QPoint(1, 1));
    // The environment belongs to the whole process: without this, later tests would inherit a path
    // to a folder deleted at the end of this one.
    qunsetenv("XDG_DATA_HOME");
    EXPECT_FALSE(QFile::exists(uGlobal.PastaDocumentos + QStringLiteral("custos.pdf")));
    // Only one PDF is left. The XLS and TXT files still exist, so their absence here shows that
    // the list was refilled under the filter in force.
    EXPECT_EQ(Itens(docs), QStringList{QStringLiteral("contagem.pdf")});
    EXPECT_EQ(caixas_.textos.size(), 2);
}

TEST_F(CentralDocumentos, AbrirDocumentoQueFalha)
{
    QStringList abertos;
    // Replaces the program that would open the file by a function that records the path and
    // reports failure for ".xls", so one document opens and the other does not.
    janela_->DefinirAbridor([&](const QString& caminho) {
        abertos << caminho;
        return !caminho.endsWith(QLatin1String(".xls"));
    });
    Selecionar(janela_->Documentos(), {QStringLiteral("lista.xls"), QStringLiteral("leiame.txt")});
    // The signal carries row 0, contagem.pdf, which is not selected. What opens is the selection,
    // in the order of the list: leiame.txt comes before lista.xls although the names were given
    // the other way round.
    emit janela_->Documentos()->itemDoubleClicked(janela_->Documentos()->item(0));
    EXPECT_EQ(abertos, (QStringList{uGlobal.PastaDocumentos + QStringLiteral("leiame.txt"),
                                    uGlobal.PastaDocumentos + QStringLiteral("lista.xls")}));
    // One message, for the one that failed; the document that opened adds none.
    EXPECT_EQ(caixas_.textos, QStringList{QStringLiteral("Não foi possível abrir o arquivo!")});
}

// Walks through the checks by supplying one missing item at a time, so that each press of "Enviar"
// gets past the previous check and stops at the next. The texts are read with value(n), which
// gives an empty string instead of an invalid access when a box did not come up.
TEST_F(CentralDocumentos, VerificacoesAntesDeEnviarNaOrdem)
{
    janela_->Assunto()->clear();
    QTest::mouseClick(janela_->BotaoEnviar(), Qt::LeftButton);
    EXPECT_EQ(caixas_.textos.value(0), QStringLiteral("E-mail de origem não indicado!"));
    EXPECT_TRUE(janela_->Assunto()->text().isEmpty()) << "the subject is filled only after sender and password";

    GravarContasAlternativas(uGlobal.ArquivoIni, true,
                             {ContaAlternativa{QStringLiteral("smtp.x.br"), Usuario, QStringLiteral("25"), AutenticacaoNao}});
    janela_->CarregarModoConta();
    QTest::mouseClick(janela_->BotaoEnviar(), Qt::LeftButton);
    // The password is asked for even though this account is saved as needing no authentication.
    EXPECT_EQ(caixas_.textos.value(1), QStringLiteral("Digite a senha!"));
    EXPECT_EQ(janela_->focusWidget(), janela_->Senha());

    janela_->Senha()->setText(QStringLiteral("x"));
    QTest::mouseClick(janela_->BotaoEnviar(), Qt::LeftButton);
    EXPECT_EQ(caixas_.textos.value(2), QStringLiteral("E-mail do destinatário não indicado!"));
    // The subject gets its default before the recipient is checked, so it is already filled
    // although this attempt stopped.
    EXPECT_EQ(janela_->Assunto()->text(), AssuntoPadrao);
    EXPECT_EQ(janela_->focusWidget(), janela_->Destinatario());
    // A check that fails leaves no trace of a sending: no status text and nothing running.
    EXPECT_TRUE(janela_->Status()->text().isEmpty());
    EXPECT_FALSE(janela_->EmEnvio());

    // An entry without a server.
    janela_->Origem()->clear();
    // The server field holds a single space, which must count as missing just like an empty one.
    janela_->Origem()->addItem(Usuario + QStringLiteral("; ;25;0 - Não"));
    // The password is set again after each change in the sender list, because a change of sender
    // empties it and the attempt would stop at "Digite a senha!".
    janela_->Senha()->setText(QStringLiteral("x"));
    janela_->Destinatario()->setText(QStringLiteral("d@medirix.test"));
    QTest::mouseClick(janela_->BotaoEnviar(), Qt::LeftButton);
    EXPECT_EQ(caixas_.textos.value(3), QStringLiteral("Server não identificado!"));
    janela_->Origem()->clear();
    // The entry begins with the separator, so here it is the account that is empty while the
    // server is present.
    janela_->Origem()->addItem(QStringLiteral(";smtp.x.br;25;0 - Não"));
    janela_->Senha()->setText(QStringLiteral("x"));
    QTest::mouseClick(janela_->BotaoEnviar(), Qt::LeftButton);
    EXPECT_EQ(caixas_.textos.value(4), QStringLiteral("User Name não identificado!"));
    EXPECT_EQ(caixas_.textos.size(), 5);
}

TEST_F(CentralDocumentos, AssuntoPadraoACadaExibicao)
{
    janela_->Assunto()->setText(QStringLiteral("outro"));
    // The default subject is put back whenever the window is shown, not only when it is built, so
    // the text typed before hiding is lost.
    janela_->hide();
    janela_->show();
    EXPECT_EQ(janela_->Assunto()->text(), QStringLiteral("Medirix - Remessa de documentos"));
    EXPECT_EQ(janela_->TopicoAjuda(), 260);
    EXPECT_EQ(janela_->windowTitle(), QStringLiteral("Central de Documentos"));
}

/// Sendings to a real server from the window.
class CentralDocumentosEnvio : public CentralDocumentos {
protected:
    // Runs once for the suite, so the certificate is made a single time and shared by its tests.
    static void SetUpTestSuite()
    {
        falta_ = FaltaServidorSmtp();
        // The certificate is tried only if nothing is missing so far. When making it fails with a
        // reason, falta_ already holds that reason and is kept; the fixed text is used only for a
        // failure that gave none.
        if (falta_.isEmpty() && !GerarCertificado(pastaSuite_.path(), certificado_, chave_, falta_) && falta_.isEmpty())
            falta_ = QStringLiteral("no certificate");
    }
    void SetUp() override
    {
        if (!falta_.isEmpty())
            SEM_SERVIDOR_SMTP(falta_);
        CentralDocumentos::SetUp();
        QString motivo;
        // The server gets the folder for received messages, its certificate and key, and the one
        // login it accepts.
        ASSERT_TRUE(servidor_.iniciar(QStringLiteral("ServidorSmtpTeste.py"),
                                      {recebidas_.path(), certificado_, chave_, Usuario, SenhaCerta}, motivo))
            << motivo.toStdString();
        // The certificate was made for this suite and no system store knows it, so the window is
        // given it as the authority to check the server against.
        janela_->DefinirArquivoCA(certificado_);
    }

    /// One alternative account on the test server, chosen in the window.
    void usarConta(int porta, bool autenticacao)
    {
        // It is the only account and the switch is on, so loading it makes it the chosen sender,
        // and the authentication box follows it.
        GravarContasAlternativas(uGlobal.ArquivoIni, true,
                                 {ContaAlternativa{QStringLiteral("127.0.0.1"), Usuario, QString::number(porta),
                                                   autenticacao ? AutenticacaoSim : AutenticacaoNao}});
        janela_->CarregarModoConta();
    }

    /// Presses "Enviar" and waits for the end, recording the status texts; the window's event loop runs meanwhile.
    bool enviar(int esperaMs = 20000)
    {
        // Set up before the click, so that the end of even a very quick sending is recorded.
        QSignalSpy fim(janela_.get(), &TfCentralDocumentos::envioConcluido);
        // Each call adds a connection that lasts as long as the window: call this once in a test,
        // or every status text will be recorded twice.
        QObject::connect(janela_.get(), &TfCentralDocumentos::statusEnvio, janela_.get(),
                         [this](const QString& t) { status_ << t; });
        QTest::mouseClick(janela_->BotaoEnviar(), Qt::LeftButton);
        // Checked right after the click, before any wait: the window must already count as
        // sending, with "Enviar" disabled and "Cancelar" enabled, when the handler returns.
        EXPECT_TRUE(janela_->EmEnvio());
        EXPECT_FALSE(janela_->BotaoEnviar()->isEnabled());
        EXPECT_TRUE(janela_->BotaoCancelar()->isEnabled());
        // A timeout gives false just as a failed sending does, so tests that expect a failure also
        // check the status text to tell the two apart.
        if (!fim.wait(esperaMs))
            return false;
        return fim.first().first().toBool();
    }

    // Reads the n-th message the server saved, counted from 1. A missing file gives an empty
    // object, whose lookups yield empty strings and arrays instead of failing.
    QJsonObject recebida(int n) const
    {
        QFile f(QDir(recebidas_.path()).filePath(QStringLiteral("%1.json").arg(n)));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(f.readAll()).object();
    }

    static inline QTemporaryDir pastaSuite_;
    static inline QString certificado_, chave_, falta_;
    // A new folder for each test, so its first message is always "1.json". It is declared before
    // the server and therefore outlives it.
    QTemporaryDir recebidas_;
    ProcessoServidor servidor_;
    QStringList status_;
};

TEST_F(CentralDocumentosEnvio, DoisDocumentosComCopiaEPrioridadeAlta)
{
    usarConta(servidor_.porta(), true);
    janela_->Senha()->setText(SenhaCerta);
    janela_->Prioridade(0)->setChecked(true);
    // Included one at a time, in the reverse of the folder list's order. The attachments must
    // follow the order of inclusion, which including both at once would not show.
    Selecionar(janela_->Documentos(), {QStringLiteral("leiame.txt")});
    QTest::mouseClick(botao("btnIncluir"), Qt::LeftButton);
    Selecionar(janela_->Documentos(), {QStringLiteral("contagem.pdf")});
    QTest::mouseClick(botao("btnIncluir"), Qt::LeftButton);
    janela_->Destinatario()->setText(QStringLiteral("gerente@medirix.test"));
    janela_->Copia()->setText(QStringLiteral("copia@medirix.test"));
    janela_->Texto()->setPlainText(QStringLiteral("Documentos em anexo."));

    ASSERT_TRUE(enviar()) << status_.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(janela_->Status()->text(), QStringLiteral("Mensagem enviada!"));
    // The whole sequence is compared, which fixes its order too: the documents are attached before
    // the connection is made, and nothing is reported twice.
    EXPECT_EQ(status_, (QStringList{StatusEnvio::Iniciando, StatusEnvio::Anexando + QStringLiteral("leiame.txt"),
                                    StatusEnvio::Anexando + QStringLiteral("contagem.pdf"), StatusEnvio::Conectando,
                                    StatusEnvio::Enviando, StatusEnvio::Enviada}));
    EXPECT_TRUE(janela_->BotaoEnviar()->isEnabled());
    EXPECT_FALSE(janela_->BotaoCancelar()->isEnabled());

    const QJsonObject msg = recebida(1);
    const QJsonObject cab = msg[QStringLiteral("cabecalhos")].toObject();
    EXPECT_EQ(cab[QStringLiteral("Subject")].toString(), AssuntoPadrao);
    EXPECT_EQ(cab[QStringLiteral("Cc")].toString(), QStringLiteral("copia@medirix.test"));
    EXPECT_EQ(cab[QStringLiteral("X-Priority")].toString(), QStringLiteral("1 (Highest)"));
    // The address doubles as the display name, in quotes, as the account holds no other name.
    EXPECT_EQ(cab[QStringLiteral("From")].toString(), QStringLiteral("\"analista@medirix.test\" <analista@medirix.test>"));
    EXPECT_EQ(msg[QStringLiteral("mecanismo")].toString(), QStringLiteral("LOGIN"));
    EXPECT_EQ(msg[QStringLiteral("corpo")].toString(), QStringLiteral("Documentos em anexo."));
    const QJsonArray anexos = msg[QStringLiteral("anexos")].toArray();
    ASSERT_EQ(anexos.size(), 2);
    EXPECT_EQ(anexos[0].toObject()[QStringLiteral("nome")].toString(), QStringLiteral("leiame.txt"));
    EXPECT_EQ(anexos[1].toObject()[QStringLiteral("nome")].toString(), QStringLiteral("contagem.pdf"));
    // The content travels in base64; decoded, it must equal the bytes SetUp wrote to this file.
    EXPECT_EQ(QByteArray::fromBase64(anexos[1].toObject()[QStringLiteral("dados")].toString().toLatin1()),
              QByteArray("conteúdo de contagem.pdf"));
}

TEST_F(CentralDocumentosEnvio, SemDocumentosSelecionadosVaiSemAnexos)
{
    usarConta(servidor_.porta(), false);
    // No login takes place here: any password will do, and it is there only to pass the check made
    // before a sending.
    janela_->Senha()->setText(QStringLiteral("qualquer"));
    Selecionar(janela_->Documentos(), {QStringLiteral("contagem.pdf")}); // selected in the folder list only
    janela_->Destinatario()->setText(QStringLiteral("gerente@medirix.test"));
    ASSERT_TRUE(enviar()) << status_.join(QLatin1Char('|')).toStdString();
    // A message that never arrived would also show no attachments; the priority read next proves
    // that there was one. It is "3 (Normal)" because the test chooses none.
    EXPECT_TRUE(recebida(1)[QStringLiteral("anexos")].toArray().isEmpty());
    EXPECT_EQ(recebida(1)[QStringLiteral("cabecalhos")].toObject()[QStringLiteral("X-Priority")].toString(),
              QStringLiteral("3 (Normal)"));
}

TEST_F(CentralDocumentosEnvio, SenhaErradaNaLinhaDeStatus)
{
    usarConta(servidor_.porta(), true);
    janela_->Senha()->setText(QStringLiteral("errada"));
    janela_->Destinatario()->setText(QStringLiteral("gerente@medirix.test"));
    EXPECT_FALSE(enviar());
    // The text joins the window's explanation with the server's own reply in brackets, and it also
    // shows that the false above was a refusal and not a timeout.
    EXPECT_EQ(janela_->Status()->text(), QStringLiteral("ERRO: O servidor recusou o usuário ou a senha: confira a conta "
                                                        "e a senha (5.7.8 Authentication credentials invalid)."));
    EXPECT_TRUE(caixas_.textos.isEmpty()) << "failures of the sending go to the status line only";
    // A screen reader reads the line by its name and the last text, never an older one.
    QAccessibleInterface* linha = QAccessible::queryAccessibleInterface(janela_->Status());
    ASSERT_TRUE(linha);
    EXPECT_EQ(linha->text(QAccessible::Name), QStringLiteral("Situação do envio"));
    EXPECT_EQ(linha->text(QAccessible::Description), janela_->Status()->text());
}

TEST_F(CentralDocumentosEnvio, CancelarParaUmEnvioQueEspera)
{
    // A port where no answer comes, so the sending stays waiting until something stops it.
    PortaSemResposta mudo;
    usarConta(mudo.porta(), false);
    janela_->Senha()->setText(QStringLiteral("x"));
    janela_->Destinatario()->setText(QStringLiteral("gerente@medirix.test"));
    // The window keeps handling events during the sending: a timer of its thread fires and presses "Cancelar".
    // The status tells a cancel from the connect timeout, however long a busy machine took.
    QTimer::singleShot(300, janela_->BotaoCancelar(), [this] { QTest::mouseClick(janela_->BotaoCancelar(), Qt::LeftButton); });
    // enviar() first checks the state of the buttons and then waits in an event loop, and it is
    // that loop which lets the timer fire.
    EXPECT_FALSE(enviar());
    EXPECT_EQ(janela_->Status()->text(), StatusEnvio::Erro + StatusEnvio::Cancelado);
    EXPECT_FALSE(janela_->EmEnvio());
}

TEST_F(CentralDocumentosEnvio, FecharDuranteOEnvioEsperaOFimSemTravar)
{
    PortaSemResposta mudo;
    usarConta(mudo.porta(), false);
    janela_->Senha()->setText(QStringLiteral("x"));
    janela_->Destinatario()->setText(QStringLiteral("gerente@medirix.test"));
    QTest::mouseClick(janela_->BotaoEnviar(), Qt::LeftButton);
    ASSERT_TRUE(janela_->EmEnvio());
    // That the close does not wait for the network is shown against a server silent for a minute
    // (FecharDepoisDosDadosNaoEsperaARede); here the close of a sending window completes.
    EXPECT_TRUE(janela_->Fechar());
    // Destroyed here and not in TearDown, while the silent port still exists: mudo is local and
    // goes away when the test body ends.
    janela_.reset();
}


// A server that goes silent after the message's data: "Cancelar" ends the sending at once and closing the window
// never waits for the network.
class CentralDocumentosServidorParado : public CentralDocumentos {
protected:
    void SetUp() override
    {
        // The base fixture comes first: it builds the window that the lines below fill in.
        CentralDocumentos::SetUp();
        QString motivo;
        ASSERT_TRUE(servidor_.iniciar(QStringLiteral("ServidorSmtpFalho.py"), {QStringLiteral("parado"), pastaServidor_.path()},
                                      motivo))
            << motivo.toStdString();
        // Sender, password and recipient are all set here, so each test has only to press
        // "Enviar".
        GravarContasAlternativas(uGlobal.ArquivoIni, true,
                                 {ContaAlternativa{QStringLiteral("127.0.0.1"), Usuario,
                                                   QString::number(servidor_.porta()), AutenticacaoNao}});
        janela_->CarregarModoConta();
        janela_->Senha()->setText(QStringLiteral("x"));
        janela_->Destinatario()->setText(QStringLiteral("gerente@medirix.test"));
    }
    // Path of a marker file by which the server tells how far it got: "dados" once it has the
    // message's data, "fechada" once it has seen the connection go.
    QString marca(const char* nome) const { return QDir(pastaServidor_.path()).filePath(QLatin1String(nome)); }

    QTemporaryDir pastaServidor_;
    ProcessoServidor servidor_;
};

TEST_F(CentralDocumentosServidorParado, CancelarDepoisDosDadosTerminaNaHora)
{
    QSignalSpy fim(janela_.get(), &TfCentralDocumentos::envioConcluido);
    QTest::mouseClick(janela_->BotaoEnviar(), Qt::LeftButton);
    // qWaitFor handles events while it polls, so the window stays alive. The 30 seconds are a
    // ceiling and not a delay: the wait ends as soon as the marker appears.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marca("dados")); }, 30000));
    EXPECT_TRUE(janela_->EmEnvio());
    // QSignalSpy::wait sees only signals emitted after it is called. If the end is signalled
    // during this click it would time out, which is why the count is looked at as well.
    QTest::mouseClick(janela_->BotaoCancelar(), Qt::LeftButton);
    // The server would stay silent for a minute: the end comes from the cancel.
    ASSERT_TRUE(fim.wait(30000) || fim.count() == 1);
    EXPECT_FALSE(fim.first().first().toBool());
    EXPECT_EQ(janela_->Status()->text(), StatusEnvio::Erro + StatusEnvio::Cancelado);
    EXPECT_FALSE(janela_->EmEnvio());
    EXPECT_TRUE(janela_->BotaoEnviar()->isEnabled());
}

TEST_F(CentralDocumentosServidorParado, FecharDepoisDosDadosNaoEsperaARede)
{
    QTest::mouseClick(janela_->BotaoEnviar(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marca("dados")); }, 30000));
    // The server stays silent for a minute: a close that waited for it would not return within the watch's
    // ceiling, which is far from both that and a close that does not wait.
    std::promise<void> fechou;
    // The main thread may be the one that is stuck, so a second thread keeps the time. It takes
    // over the future and reports a failure if the promise is not kept within 30 seconds.
    std::thread vigia([fechada = fechou.get_future()] {
        if (fechada.wait_for(std::chrono::seconds(30)) != std::future_status::ready)
            ADD_FAILURE() << "the close waited for the silent server";
    });
    // An EXPECT and not an ASSERT: returning here would destroy a thread not yet joined, which
    // ends the whole program.
    EXPECT_TRUE(janela_->Fechar());
    janela_.reset();
    // Set only after the window is destroyed, so the time limit covers the destructor as well as
    // the close.
    fechou.set_value();
    vigia.join();
    // The sending ended by itself afterwards: the server saw the connection go.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marca("fechada")); }, 30000));
}

// The name a screen reader would speak for a control, or an empty string when Qt has no accessible
// interface for it or a combo has no label, so that a missing name shows up as a failed
// comparison.
QString NomeAcessivel(QWidget* w)
{
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    if (!i)
        return QString();
    // A combo's own name is the value it shows; it is named by the label that leads to it.
    if (qobject_cast<QComboBox*>(w)) {
        // Each relation is a pair of an interface and its kind. Filtering by Label leaves the
        // labels of this combo, and the text of the first one is taken as its name.
        const auto rotulos = i->relations(QAccessible::Label);
        return rotulos.isEmpty() ? QString() : rotulos.first().first->text(QAccessible::Name);
    }
    return i->text(QAccessible::Name);
}

// Assistive technology reads each control by what it is for: the lists, the message, the status line, the fields of
// every alternative account, a combo by its label (never by the value it shows) and the arrow buttons by their action.
TEST_F(CentralDocumentos, NomesParaTecnologiaAssistiva)
{
    // The account gives the sender combo a value to show; without one, a combo wrongly read by its
    // value could not be told from one with no name.
    GravarContasAlternativas(uGlobal.ArquivoIni, true,
                             {ContaAlternativa{QStringLiteral("smtp.x.br"), Usuario, QStringLiteral("25"), AutenticacaoNao}});
    janela_->CarregarModoConta();
    const std::pair<QWidget*, QString> esperados[] = {
        {janela_->Documentos(), QStringLiteral("Lista de documentos")},
        {janela_->Selecionados(), QStringLiteral("Lista de documentos selecionados")},
        {janela_->Texto(), QStringLiteral("Texto da mensagem")},
        {janela_->Status(), QStringLiteral("Situação do envio")},
        {janela_->Origem(), QStringLiteral("E-mail de origem")},
        {janela_->Filtro(), QStringLiteral("Filtrar")},
        {janela_->Senha(), QStringLiteral("Senha")},
        {janela_->Destinatario(), QStringLiteral("Email do destinatário")},
    };
    for (const auto& [w, nome] : esperados)
        EXPECT_EQ(NomeAcessivel(w), nome) << w->objectName().toStdString();
    // The text field of the editable "Filtrar" is read by its own name.
    ASSERT_TRUE(janela_->Filtro()->lineEdit());
    EXPECT_EQ(NomeAcessivel(janela_->Filtro()->lineEdit()), QStringLiteral("Filtrar"));
    // A set drops repeated names, so its final size equals the number of fields only if no two are
    // named alike.
    QSet<QString> nomesContas;
    for (int i = 0; i < NumeroContasAlternativas; ++i)
        for (QWidget* w : std::initializer_list<QWidget*>{janela_->Servidor(i), janela_->Conta(i), janela_->Porta(i),
                                                          janela_->AutenticacaoConta(i)}) {
            const QString nome = NomeAcessivel(w);
            // Rows count from 0 in the code but from 1 in speech: row 0 is read as "da conta 1".
            EXPECT_TRUE(nome.endsWith(QStringLiteral(" da conta %1").arg(i + 1))) << nome.toStdString();
            nomesContas.insert(nome);
        }
    EXPECT_EQ(nomesContas.size(), 4 * NumeroContasAlternativas) << "each field has a name of its own";
    EXPECT_EQ(NomeAcessivel(janela_->AutenticacaoConta(0)), QStringLiteral("Requer autenticação da conta 1"));
    for (const char* nome : {"btnIncluir", "btnIncluirTodos", "btnLimpar", "btnRemover"}) {
        const QString falado = NomeAcessivel(botao(nome));
        // These buttons show little more than an arrow such as ">". Asking for more than ten
        // characters makes sure that a phrase is spoken and not the symbol.
        EXPECT_GT(falado.size(), 10) << nome << ": " << falado.toStdString();
        EXPECT_EQ(botao(nome)->toolTip(), falado);
    }
    // A long failure wraps: the status line is never cut.
    EXPECT_TRUE(janela_->Status()->wordWrap());
}

// With no account yet, the empty sender list says where accounts are made and the send leads there.
TEST_F(CentralDocumentos, SemContaLevaAosEmailsAlternativos)
{
    // The rest depends on a settings file without accounts, hence the ASSERT.
    ASSERT_EQ(janela_->Origem()->count(), 0);
    janela_->Paginas()->setCurrentIndex(1);
    QTest::mouseClick(janela_->BotaoEnviar(), Qt::LeftButton);
    EXPECT_EQ(caixas_.textos, QStringList{QStringLiteral("E-mail de origem não indicado!")});
    // Page 2 is "E-mails alternativos", the page where an account can be made.
    EXPECT_EQ(janela_->Paginas()->currentIndex(), 2);
    janela_->Paginas()->setCurrentIndex(0);
    QTest::mouseClick(botao("btnContas"), Qt::LeftButton);
    EXPECT_EQ(janela_->Paginas()->currentIndex(), 2);
}

// "Requer autenticação" decides the sending: ticked over an account without it, a server that offers no login does
// not get the message; cleared, the same server takes it.
TEST_F(CentralDocumentos, CaixaRequerAutenticacaoAge)
{
    QTemporaryDir chaves, marcas;
    QString certificado, chave, motivo;
    ASSERT_TRUE(GerarCertificado(chaves.path(), certificado, chave, motivo)) << motivo.toStdString();
    // A server of its own, as this fixture starts none. It is a local object, so it stops when the
    // test ends, before the folders declared above it are removed.
    ProcessoServidor servidor;
    ASSERT_TRUE(servidor.iniciar(QStringLiteral("ServidorSmtpFalho.py"),
                                 {QStringLiteral("semauth"), marcas.path(), certificado, chave}, motivo))
        << motivo.toStdString();
    janela_->DefinirArquivoCA(certificado);
    GravarContasAlternativas(uGlobal.ArquivoIni, true,
                             {ContaAlternativa{QStringLiteral("127.0.0.1"), Usuario, QString::number(servidor.porta()),
                                               AutenticacaoNao}});
    janela_->CarregarModoConta();
    EXPECT_FALSE(janela_->Autenticacao()->isChecked());
    // Ticked after the account is loaded, because loading sets the box from the saved value, here
    // "0 - Não".
    janela_->Autenticacao()->setChecked(true);
    janela_->Senha()->setText(QStringLiteral("x"));
    janela_->Destinatario()->setText(QStringLiteral("gerente@medirix.test"));
    // One spy for both sendings: its records add up, so each result is read with last().
    QSignalSpy fim(janela_.get(), &TfCentralDocumentos::envioConcluido);
    QTest::mouseClick(janela_->BotaoEnviar(), Qt::LeftButton);
    ASSERT_TRUE(fim.wait(30000));
    EXPECT_FALSE(fim.last().first().toBool());
    EXPECT_EQ(janela_->Status()->text(), StatusEnvio::Erro + StatusEnvio::SemAutenticacao);
    EXPECT_TRUE(janela_->Autenticacao()->isChecked()) << "the box keeps what the person chose";
    // The marker for a received message must be missing: the sending stops before handing the
    // message to a server that offers no login.
    EXPECT_FALSE(QFile::exists(QDir(marcas.path()).filePath(QStringLiteral("mensagem"))));

    // Only the box changes. Password and recipient are not typed again, so the second attempt also
    // shows that a failed sending leaves them in place.
    janela_->Autenticacao()->setChecked(false);
    QTest::mouseClick(janela_->BotaoEnviar(), Qt::LeftButton);
    ASSERT_TRUE(fim.wait(30000));
    EXPECT_TRUE(fim.last().first().toBool()) << janela_->Status()->text().toStdString();
    EXPECT_TRUE(QFile::exists(QDir(marcas.path()).filePath(QStringLiteral("mensagem"))));
}

} // namespace
