// The backup windows inside the workstation: a simplified backup restored while the main window is open
// shows its rows in the windows opened afterwards; the advanced window restores the selected files flat
// into a chosen folder; the reminder question on close moves the date forward whatever the answer.

#include "ApoioJanelas.h"
#include "BackupBase.h"
#include "BaseDeTeste.h"
#include "Dialogos.h"
#include "Global.h"
#include "ModuloDados.h"
#include "RegistroJanelas.h"
#include "Tf2QXBackup.h"
#include "TfBackupRestore.h"
#include "TfMain.h"
#include "Utilitarios.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QTableView>
#include <QTreeWidget>

namespace {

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
    const QString titulo = TituloPadraoBackup(QDate::currentDate());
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
    j->Recuperar();
    // The live database file is written over.
    EXPECT_EQ(mensagens, QStringList{TextoFimRestauracao(1, {1, 1, 0})});
    ASSERT_TRUE(dm().conectado());

    w.Executar(C::RegistrarAplicacao);
    aplicacoes = w.areaFilhas()->activeSubWindow()->widget();
    const QStringList textos = TextosGrade(aplicacoes);
    EXPECT_TRUE(textos.contains("APP1"));
    EXPECT_TRUE(textos.contains("Antes"));
    EXPECT_FALSE(textos.contains("APP2"));
    EXPECT_FALSE(textos.contains("Depois"));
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

    const QString titulo = TituloPadraoBackup(QDate::currentDate());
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
    j.RecuperarBackup();
    EXPECT_EQ(mensagens, QStringList{TextoFimRestauracao(2, {2, 0, 0})});
    QStringList escritos = QDir(destino).entryList(QDir::Files);
    escritos.sort();
    EXPECT_EQ(escritos, (QStringList{"a.txt", "c.txt"}));
    EXPECT_TRUE(dm().conectado());
}

TEST_P(JanelasBackup, CancelarDuranteOBackupNaoDeixaArquivoNemMensagemDeConclusao)
{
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
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
    EXPECT_FALSE(QFile::exists(ComBarra(uGlobal.PastaBackup) + TituloPadraoBackup(QDate::currentDate())));
    EXPECT_FALSE(cancelar->isEnabled());
    EXPECT_TRUE(dm().conectado());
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

TEST_F(LembreteAoFechar, NaoAvancaAData)
{
    const QDate hoje = QDate::currentDate();
    Agendar(hoje.addDays(-3));
    RespostaCaixas caixas;
    TfMain w;
    RegistrarJanelas(w);
    w.show();
    caixas.proximas({QMessageBox::No});
    EXPECT_TRUE(w.close());
    EXPECT_EQ(caixas.textos, QStringList{"Backup agendado para " + TextoData(hoje.addDays(-3)) + ". Deseja realizar a operação?"});
    EXPECT_EQ(Proximo(), TextoData(hoje.addDays(7)));
}

TEST_F(LembreteAoFechar, SimAbreOBackupAvancaADataENaoPerguntaDeNovo)
{
    const QDate hoje = QDate::currentDate();
    Agendar(hoje);
    RespostaCaixas caixas;
    TfMain w;
    RegistrarJanelas(w);
    w.show();
    caixas.proximas({QMessageBox::Yes});
    EXPECT_FALSE(w.close()) << "the close waits for the backup";
    EXPECT_EQ(caixas.textos.size(), 1);
    EXPECT_NE(JanelaAberta<TfBackupRestore>(w), nullptr);
    EXPECT_EQ(Proximo(), TextoData(hoje.addDays(7)));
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
