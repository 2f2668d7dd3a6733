// The backup windows inside the workstation: a simplified backup restored while the main window is open
// shows its rows in the windows opened afterwards; the advanced window restores the selected files flat
// into a chosen folder; the reminder question on close moves the date forward whatever the answer.

#include "ApoioJanelas.h"
#include "DiaDaAcao.h"
#include "BackupBase.h"
#include "BaseDeTeste.h"
#include "Dialogos.h"
#include "ObservadorMensagens.h"
#include "Global.h"
#include "ModuloDados.h"
#include "RegistroJanelas.h"
#include "Tf2QXBackup.h"
#include "TbsBackup.h"
#include "TfBackupRestore.h"
#include "TfMain.h"
#include "Utilitarios.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

// The default title of a backup taken during the test: of the day the test began, or of the next one when the
// backup ran past midnight.
QString TituloDoBackup(const DiaDaAcao& hoje, const QString& pasta)
{
    const QString depois = TituloPadraoBackup(QDate::currentDate());
    return QFile::exists(ComBarra(pasta) + depois) ? depois : TituloPadraoBackup(hoje.antes());
}

using C = Comando;

template <typename T>
T* JanelaAberta(TfMain& w)
{
    for (QMdiSubWindow* s : w.areaFilhas()->subWindowList())
        if (auto* j = qobject_cast<T*>(s->widget()); j && s->isVisible())
            return j;
    return nullptr;
}

// Every text the grids of the window show.
QStringList TextosGrade(QWidget* janela)
{
    QStringList textos;
    for (QTableView* grade : janela->findChildren<QTableView*>()) {
        QAbstractItemModel* m = grade->model();
        for (int l = 0; m && l < m->rowCount(); ++l)
            for (int c = 0; c < m->columnCount(); ++c)
                textos << m->index(l, c).data().toString();
    }
    return textos;
}

class JanelasBackup : public TesteBase {
protected:
    void SetUp() override
    {
        TesteBase::SetUp();
        if (IsSkipped())
            return;
        LerVersaoPrograma();
        DefinirObservadorMensagens([this](TipoMensagem, const QString& m) {
            mensagens << m;
            return true;
        });
    }
    void TearDown() override { DefinirObservadorMensagens({}); }
    QStringList mensagens;
};

TEST_P(JanelasBackup, RestauracaoSimplificadaComAEstacaoAbertaMostraAsLinhasNasJanelas)
{
    const DiaDaAcao hoje; // before the backup: a run across midnight passes
    dm().InserirLinha("APLICATI", {"APP1", "Antes", "Ana", QVariant(), QVariant(), QVariant()});
    RespostaCaixas caixas;
    TfMain w;
    RegistrarJanelas(w);
    w.show();
    w.Executar(C::BackupSimplificado);
    TfBackupRestore* j = JanelaAberta<TfBackupRestore>(w);
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->windowTitle(), QStringLiteral("Backup / Restore (Simplificada)"));
    j->Gravar();
    ASSERT_EQ(mensagens.size(), 1) << mensagens.join('\n').toStdString();
    EXPECT_TRUE(mensagens.first().startsWith("Backup concluído!\n\nTotal de arquivos previsto: 1\nTotal de arquivos copiados: 1\n"));
    auto* titulos = j->findChild<QListWidget*>("lstTitulos");
    const QString titulo = TituloDoBackup(hoje, uGlobal.PastaBackup);
    ASSERT_EQ(titulos->findItems(titulo, Qt::MatchExactly).size(), 1);

    // The data change in the open workstation, and the application window shows it.
    dm().ExecutarComando("UPDATE APLICATI SET NO_APLICATIVO = ?", {QStringLiteral("Depois")});
    dm().InserirLinha("APLICATI", {"APP2", "Nova", "Ana", QVariant(), QVariant(), QVariant()});
    w.Executar(C::RegistrarAplicacao);
    QWidget* aplicacoes = w.areaFilhas()->activeSubWindow()->widget();
    EXPECT_TRUE(TextosGrade(aplicacoes).contains("Depois"));

    // The windows closed are freed before the command runs again (a window closed and reopened by the same
    // command would otherwise be the one being freed).
    w.FecharJanelasFilhas();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w.Executar(C::BackupSimplificado);
    j = JanelaAberta<TfBackupRestore>(w);
    ASSERT_NE(j, nullptr);
    titulos = j->findChild<QListWidget*>("lstTitulos");
    QListWidgetItem* item = titulos->findItems(titulo, Qt::MatchExactly).value(0);
    ASSERT_NE(item, nullptr);
    titulos->setCurrentItem(item);
    emit titulos->itemClicked(item);
    EXPECT_EQ(j->findChild<QLineEdit*>("edtTituloSelecionado")->text(), titulo);
    mensagens.clear();
    caixas.proximas({QMessageBox::Yes});
    j->Recuperar();
    EXPECT_EQ(caixas.textos.value(0), PerguntaSubstituirBase(uGlobal.PastaBackup + titulo));
    // The live database file is written over; the server's dump is written afresh.
    const int sobrescritos = dm().tipoBase() == TipoBase::SQLite ? 1 : 0;
    EXPECT_EQ(mensagens, QStringList{TextoFimRestauracao(1, {1, sobrescritos, 0})});
    ASSERT_TRUE(dm().conectado());

    w.Executar(C::RegistrarAplicacao);
    aplicacoes = w.areaFilhas()->activeSubWindow()->widget();
    const QStringList textos = TextosGrade(aplicacoes);
    EXPECT_TRUE(textos.contains("APP1"));
    EXPECT_TRUE(textos.contains("Antes"));
    EXPECT_FALSE(textos.contains("APP2"));
    EXPECT_FALSE(textos.contains("Depois"));
}

// The simplified restore replaces the live database only after the question; while another session uses the
// database it says so and goes on only on the supervisor's second, explicit answer; the live session rows stay.
TEST_P(JanelasBackup, RecuperarPerguntaEConfereAsOutrasSessoes)
{
    const DiaDaAcao hoje; // before the backup: a run across midnight passes
    dm().InserirLinha("APLICATI", {"APP1", "Antes", "Ana", QVariant(), QVariant(), QVariant()});
    // The archive carries a session row of its time; the live database has other ones.
    dm().InserirLinha("LOGON", {"antiga-estacao#12", "ivo", "01/01/2026 09:00:00", "Ivo"});
    RespostaCaixas caixas;
    TfBackupRestore j(dm());
    j.show();
    j.Gravar();
    const QString titulo = TituloDoBackup(hoje, uGlobal.PastaBackup);
    ASSERT_TRUE(QFileInfo::exists(uGlobal.PastaBackup + titulo));
    dm().ExecutarComando("DELETE FROM LOGON WHERE COMPUTER_NAME = ?", {"antiga-estacao#12"});
    dm().ExecutarComando("UPDATE APLICATI SET NO_APLICATIVO = ?", {QStringLiteral("Depois")});
    const auto nome = [this] {
        QString n;
        dm().ConsultarValor("SELECT NO_APLICATIVO FROM APLICATI WHERE CO_APLICATIVO = ?", n, {"APP1"});
        return n;
    };
    auto* titulos = j.findChild<QListWidget*>("lstTitulos");
    QListWidgetItem* item = titulos->findItems(titulo, Qt::MatchExactly).value(0);
    ASSERT_NE(item, nullptr);
    titulos->setCurrentItem(item);
    emit titulos->itemClicked(item);

    // No to the question: nothing happens.
    mensagens.clear();
    caixas.textos.clear();
    caixas.proximas({QMessageBox::No});
    j.Recuperar();
    EXPECT_EQ(caixas.textos, QStringList{PerguntaSubstituirBase(uGlobal.PastaBackup + titulo)});
    EXPECT_TRUE(caixas.textos.value(0).startsWith("Substituir a base de dados atual pelo backup de "));
    EXPECT_TRUE(mensagens.isEmpty());
    EXPECT_EQ(nome(), "Depois");

    // Another workstation signed on: a user other than the supervisor is refused after the question.
    dm().InserirLinha("LOGON", {"outra-estacao#77", "rui", "01/02/2026 10:00:00", "Rui"});
    dm().InserirLinha("LOGON", {NomeSessao(), "eu", "01/02/2026 10:00:00", "Eu"});
    uGlobal.UsuarioAtual = "5";
    caixas.textos.clear();
    caixas.proximas({QMessageBox::Yes});
    j.Recuperar();
    EXPECT_EQ(mensagens, QStringList{TextoBaseEmUso({"outra-estacao#77"})}) << "this program's own row is no other session";
    EXPECT_EQ(nome(), "Depois");

    // The supervisor is asked a second time; No stops, Yes restores.
    uGlobal.UsuarioAtual = "0";
    mensagens.clear();
    caixas.textos.clear();
    caixas.proximas({QMessageBox::Yes, QMessageBox::No});
    j.Recuperar();
    ASSERT_EQ(caixas.textos.size(), 2);
    EXPECT_TRUE(caixas.textos.at(1).startsWith(TextoBaseEmUso({"outra-estacao#77"}))) << caixas.textos.at(1).toStdString();
    EXPECT_EQ(nome(), "Depois");
    caixas.proximas({QMessageBox::Yes, QMessageBox::Yes});
    j.Recuperar();
    EXPECT_EQ(mensagens, QStringList{TextoFimRestauracao(1, {1, dm().tipoBase() == TipoBase::SQLite ? 1 : 0, 0})});
    ASSERT_TRUE(dm().conectado());
    EXPECT_EQ(nome(), "Antes");
    QStringList sessoes = EstacoesConectadas(dm());
    sessoes.sort();
    QStringList esperadas{"outra-estacao#77", NomeSessao()};
    esperadas.sort();
    EXPECT_EQ(sessoes, esperadas) << "the live sessions stay, none comes back from the archive";
}

TEST_P(JanelasBackup, RecuperarRecusaOQueNaoEhABaseEDeixaABaseIntacta)
{
    if (dm().tipoBase() != TipoBase::SQLite)
        return; // the server store restores a dump
    QTemporaryDir forja;
    QDir().mkpath(forja.filePath("db"));
    QFile lixo(forja.filePath("db/medirix.db"));
    ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
    lixo.write("texto com o nome da base");
    lixo.close();
    QFile notas(forja.filePath("notas.txt"));
    ASSERT_TRUE(notas.open(QIODevice::WriteOnly));
    notas.write("notas");
    notas.close();
    struct Caso {
        const char* titulo;
        QString origem;
        const char* mensagem;
    } casos[] = {
        {"lixo.qxk", forja.filePath("db/medirix.db"), "não é uma base de dados válida"},
        {"notas.qxk", forja.filePath("notas.txt"), "não contém a base de dados"},
    };
    for (const Caso& c : casos) {
        TbsBackup arquivo;
        arquivo.SetArchiveName(QString::fromLatin1(c.titulo));
        arquivo.SetArchivePath(uGlobal.PastaBackup);
        ASSERT_TRUE(arquivo.BackupFiles({c.origem}));
    }
    RespostaCaixas caixas;
    TfBackupRestore j(dm());
    j.show();
    const QString viva = dm().dbApf().databaseName();
    auto* titulos = j.findChild<QListWidget*>("lstTitulos");
    for (const Caso& c : casos) {
        QListWidgetItem* item = titulos->findItems(QString::fromLatin1(c.titulo), Qt::MatchExactly).value(0);
        ASSERT_NE(item, nullptr) << c.titulo;
        titulos->setCurrentItem(item);
        emit titulos->itemClicked(item);
        QFile f(viva);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray antes = f.readAll();
        f.close();
        const QStringList pasta = QDir(PastaArquivosBase()).entryList(QDir::Files | QDir::Hidden);
        mensagens.clear();
        caixas.proximas({QMessageBox::Yes});
        j.Recuperar();
        ASSERT_EQ(mensagens.size(), 1) << c.titulo;
        EXPECT_TRUE(mensagens.first().contains(QString::fromUtf8(c.mensagem))) << mensagens.first().toStdString();
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), antes) << c.titulo;
        EXPECT_EQ(QDir(PastaArquivosBase()).entryList(QDir::Files | QDir::Hidden), pasta) << c.titulo;
        EXPECT_TRUE(dm().conectado());
    }
}

TEST_P(JanelasBackup, RecuperarSemTituloAvisa)
{
    TfBackupRestore j(dm());
    j.show();
    j.Recuperar();
    EXPECT_EQ(mensagens, QStringList{"O título deve ser selecionado!"});
}

TEST_P(JanelasBackup, AvancadaRestauraOsSelecionadosNaPastaIndicada)
{
    const DiaDaAcao hoje; // before the backup: a run across midnight passes
    const QString origem = base_.pasta() + "origem";
    QDir().mkpath(origem + "/sub");
    for (const char* nome : {"a.txt", "b.txt", "sub/c.txt", "PARADOX.LCK"}) {
        QFile f(origem + "/" + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(nome) + " conteúdo");
    }
    RespostaCaixas caixas;
    Tf2QXBackup j(dm());
    j.show();
    const QStringList padrao = j.ListaArquivos();
    if (dm().tipoBase() == TipoBase::SQLite) {
        EXPECT_TRUE(padrao.contains(QDir::cleanPath(PastaArquivosBase() + TfdmApf::ArquivoBase)))
            << padrao.join(',').toStdString();
    }
    j.AdicionarLinha(origem + "/*.* /s");
    j.IniciarBackup();
    // The database (its copy, or the dump), a.txt, b.txt and sub/c.txt; never the lock file.
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens.first().contains("Total de arquivos copiados: 4")) << mensagens.first().toStdString();

    const QString titulo = TituloDoBackup(hoje, uGlobal.PastaBackup);
    j.DefinirLocalArquivos(uGlobal.PastaBackup);
    j.EscolherArquivo(titulo);
    auto* grade = j.findChild<QTreeWidget*>("grdConteudo");
    ASSERT_EQ(grade->topLevelItemCount(), 4);
    for (int i = 0; i < grade->topLevelItemCount(); ++i)
        if (grade->topLevelItem(i)->text(0) == "a.txt" || grade->topLevelItem(i)->text(0) == "c.txt")
            grade->topLevelItem(i)->setSelected(true);
    EXPECT_EQ(j.findChild<QLabel*>("lblSelecao")->text().left(26), QStringLiteral("Selecionados: 2 arquivos, "));
    const QString destino = base_.pasta() + "destino";
    QDir().mkpath(destino);
    j.DefinirPastaAlternativa(destino);
    mensagens.clear();
    caixas.textos.clear();
    j.RecuperarBackup();
    EXPECT_TRUE(caixas.textos.isEmpty()) << "files that are not the live database are restored without the question";
    EXPECT_EQ(mensagens, QStringList{TextoFimRestauracao(2, {2, 0, 0})});
    QStringList escritos = QDir(destino).entryList(QDir::Files);
    escritos.sort();
    EXPECT_EQ(escritos, (QStringList{"a.txt", "c.txt"}));
    EXPECT_TRUE(dm().conectado());

    // The database going back to its own folder is asked for first; No restores nothing.
    grade->clearSelection();
    j.DefinirPastaAlternativa(PastaArquivosBase());
    mensagens.clear();
    caixas.textos.clear();
    caixas.proximas({QMessageBox::No});
    j.RecuperarBackup();
    EXPECT_EQ(caixas.textos, QStringList{PerguntaSubstituirBase(uGlobal.PastaBackup + titulo)});
    EXPECT_TRUE(mensagens.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(PastaArquivosBase() + "a.txt"));
}

TEST_P(JanelasBackup, CancelarDuranteOBackupDizQueCancelouENaoDeixaArquivo)
{
    const DiaDaAcao hoje; // before the backup: a run across midnight passes
    const QString origem = base_.pasta() + "grande";
    QDir().mkpath(origem);
    QFile f(origem + "/grande.bin");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (int i = 0; i < 400; ++i)
        f.write(QByteArray(64 * 1024, char('a' + i % 26)) + QByteArray::number(i));
    f.close();
    RespostaCaixas caixas;
    Tf2QXBackup j(dm());
    j.show();
    j.AdicionarLinha(origem + "/grande.bin");
    auto* cancelar = j.findChild<QPushButton*>("btnCancelarBackup");
    EXPECT_FALSE(cancelar->isEnabled());
    // The click arrives while the run lets the interface process its events.
    QTimer::singleShot(0, cancelar, [cancelar] {
        EXPECT_TRUE(cancelar->isEnabled());
        cancelar->click();
    });
    caixas.proximas({QMessageBox::Yes});
    j.IniciarBackup();
    EXPECT_EQ(caixas.textos, QStringList{"Cancelar a operação?"});
    EXPECT_EQ(mensagens, QStringList{"Backup cancelado."}) << "no completion message";
    EXPECT_FALSE(QFile::exists(ComBarra(uGlobal.PastaBackup) + TituloDoBackup(hoje, uGlobal.PastaBackup)));
    EXPECT_EQ(QDir(uGlobal.PastaBackup).entryList(QDir::Files | QDir::Hidden), QStringList{}) << "nor a hidden partial file";
    EXPECT_FALSE(cancelar->isEnabled());
    EXPECT_TRUE(dm().conectado());
}

TEST_P(JanelasBackup, SimplificadaCancelaDuranteOBackupEEscondeOAndamento)
{
    const DiaDaAcao hoje; // before the backup: a run across midnight passes
    QFile f(PastaArquivosBase() + "grande.bin");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (int i = 0; i < 400; ++i)
        f.write(QByteArray(64 * 1024, char('a' + i % 26)) + QByteArray::number(i));
    f.close();
    TfBackupRestore j(dm());
    j.show();
    auto* cancelar = j.findChild<QPushButton*>("btnCancelar");
    auto* barra = j.findChild<QProgressBar*>("prgProgresso");
    ASSERT_TRUE(cancelar && barra);
    EXPECT_FALSE(cancelar->isVisible());
    bool visiveis = false;
    // The click arrives while the run lets the interface process its events.
    QTimer::singleShot(0, cancelar, [&] {
        visiveis = cancelar->isVisible() && barra->isVisible();
        cancelar->click();
    });
    j.Gravar();
    EXPECT_TRUE(visiveis);
    EXPECT_EQ(mensagens, QStringList{"Backup cancelado."});
    EXPECT_FALSE(QFile::exists(ComBarra(uGlobal.PastaBackup) + TituloDoBackup(hoje, uGlobal.PastaBackup)));
    EXPECT_FALSE(cancelar->isVisible());
    EXPECT_FALSE(barra->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor ends with the run";
}

INSTANCIAR_NAS_DUAS_BASES(JanelasBackup);

class LembreteAoFechar : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString motivo;
        ASSERT_TRUE(base.abrir(TipoBase::SQLite, motivo)) << motivo.toStdString();
        LerVersaoPrograma();
        DefinirObservadorMensagens([](TipoMensagem, const QString&) { return true; });
    }
    void TearDown() override { DefinirObservadorMensagens({}); }
    static void Agendar(const QDate& data)
    {
        uGlobal.DiasBackup = QStringLiteral("7");
        uGlobal.ProximoBackup = TextoData(data);
        ASSERT_TRUE(GravarConfiguracao());
    }
    static QString Proximo()
    {
        CarregarConfiguracao();
        return uGlobal.ProximoBackup;
    }
    BaseDeTeste base;
};

// The reminder moves to a week after the day of the close, which a run across midnight reads as either day.
bool SemanaDepois(const DiaDaAcao& hoje, const QString& proximo)
{
    return hoje.escrito(proximo, [](const QDate& d) { return TextoData(d.addDays(7)); });
}

TEST_F(LembreteAoFechar, NaoAvancaAData)
{
    const DiaDaAcao hoje; // before the close: a run across midnight passes
    Agendar(hoje.antes().addDays(-3));
    RespostaCaixas caixas;
    TfMain w;
    RegistrarJanelas(w);
    w.show();
    caixas.proximas({QMessageBox::No});
    EXPECT_TRUE(w.close());
    EXPECT_EQ(caixas.textos,
              QStringList{"Backup agendado para " + TextoData(hoje.antes().addDays(-3)) + ". Deseja realizar a operação?"});
    const QString proximo = Proximo();
    EXPECT_TRUE(SemanaDepois(hoje, proximo)) << proximo.toStdString();
}

TEST_F(LembreteAoFechar, SimAbreOBackupAvancaADataENaoPerguntaDeNovo)
{
    const DiaDaAcao hoje; // before the close: a run across midnight passes
    Agendar(hoje.antes());
    RespostaCaixas caixas;
    TfMain w;
    RegistrarJanelas(w);
    w.show();
    caixas.proximas({QMessageBox::Yes});
    EXPECT_FALSE(w.close()) << "the close waits for the backup";
    EXPECT_EQ(caixas.textos.size(), 1);
    EXPECT_NE(JanelaAberta<TfBackupRestore>(w), nullptr);
    const QString proximo = Proximo();
    EXPECT_TRUE(SemanaDepois(hoje, proximo)) << proximo.toStdString();
    EXPECT_TRUE(w.close());
    EXPECT_EQ(caixas.textos.size(), 1) << "the reminder moved: no second question";
}

TEST_F(LembreteAoFechar, AntesDaDataOuDesligadoNaoPergunta)
{
    const QDate hoje = QDate::currentDate();
    for (const auto& [dias, data] : {std::pair{"7", TextoData(hoje.addDays(1))}, std::pair{"0", TextoData(hoje)}}) {
        uGlobal.DiasBackup = QString::fromUtf8(dias);
        uGlobal.ProximoBackup = data;
        ASSERT_TRUE(GravarConfiguracao());
        RespostaCaixas caixas;
        TfMain w;
        RegistrarJanelas(w);
        w.show();
        EXPECT_TRUE(w.close());
        EXPECT_TRUE(caixas.textos.isEmpty()) << caixas.textos.join('\n').toStdString();
        EXPECT_EQ(Proximo(), data);
    }
}

} // namespace
