/*
 * Follows settings on their way from the settings file into the preferences window, from its
 * fields back to the file, and on to uGlobal, which other windows read. Some tests call the
 * reading and writing functions directly; others open the window through a TfMain command and work
 * its controls, found by object name. uGlobal is shared state and its ArquivoIni decides which
 * file is touched, so starting values are written before TfMain is built and the windows
 * registered. Where a button closes the window, deferred deletions are delivered before the
 * QPointer is checked.
 */
#include "ApoioFerramentas.h"
#include "DiaDaAcao.h"
#include "ApoioJanelas.h"
#include "EstiloAbas.h"
#include "Global.h"
#include "Ini.h"
#include "LogFerramentas.h"
#include "PreparacaoProcesso.h"
#include "Preferencias.h"
#include "RegistroJanelas.h"
#include "TfAddTools.h"
#include "TfConfig.h"
#include "TfMain.h"
#include "TfPreferencias.h"
#include "Utilitarios.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// Goes by the file that uGlobal names at the moment of the call, so a test can compare what is
// stored with what uGlobal holds in memory.
QString lerPref(const char* chave) { return LerIni(uGlobal.ArquivoIni, "Preferences", chave); }

FormaAba formaDasAbas(QTabWidget* paginas)
{
    // The cast gives null when the tab bar uses some other style. The failure is recorded without
    // leaving the test, so a value must still be returned. That value is also the default shape,
    // so the caller's own comparison may pass while the test has already failed here.
    const auto* estilo = dynamic_cast<const EstiloPaginas*>(paginas->tabBar()->style());
    EXPECT_NE(estilo, nullptr) << "the pages carry no tab style";
    return estilo ? estilo->forma() : FormaAba::CantosCortados;
}

} // namespace

// The messages of the "medirix.*" categories, captured while a test runs.
struct CapturaLog {
    // Starts from an empty list, because the list is static and would still hold the messages of
    // an earlier capture.
    CapturaLog()
    {
        capturadas().clear();
        // Qt takes a plain function pointer here, so the lambda can capture nothing and reaches
        // the list through the static function. Messages of other categories are dropped while
        // this handler is installed, not passed on to the previous one.
        anterior_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& c, const QString& m) {
            if (c.category && QByteArray(c.category).startsWith("medirix."))
                capturadas() << QString::fromLatin1(c.category) + QStringLiteral(": ") + m;
        });
    }
    // Handler and filter rules belong to the whole process; both are reset here so that a rule set
    // during the capture does not reach later tests.
    ~CapturaLog()
    {
        qInstallMessageHandler(anterior_);
        QLoggingCategory::setFilterRules(QString());
    }
    // One list serves all instances, so two captures alive at once would share it.
    static QStringList& capturadas()
    {
        static QStringList c;
        return c;
    }
    QtMessageHandler anterior_;
};

TEST(PreferenciasLidas, IntervaloIlegivelViraZeroEFicaNoLog)
{
    // This test does not use the fixture, so it keeps its own copy of the global state and puts it
    // back at the end; PrepararPastas makes uGlobal point into the temporary folder.
    const EstadoGlobal antes = uGlobal;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    PrepararPastas(dir.path());
    // Has to come before the filter rule below, which turns these same messages on.
    EXPECT_FALSE(LogFerramentas().isInfoEnabled()) << "the infos of a silent fallback are off by default";
    CapturaLog log;
    QLoggingCategory::setFilterRules(QStringLiteral("medirix.tools.info=true"));

    ASSERT_TRUE(GravarIni(uGlobal.ArquivoIni, "Preferences", "DiasBackup", "7"));
    EXPECT_EQ(LerPreferencias().diasBackup, 7);
    EXPECT_TRUE(CapturaLog::capturadas().isEmpty()) << CapturaLog::capturadas().join("|").toStdString();

    // A readable "7" gave 7 and no message. "sete" is no number, so the read gives 0 and adds
    // exactly one message that quotes the text. The size is asserted because first() needs a list
    // that is not empty.
    ASSERT_TRUE(GravarIni(uGlobal.ArquivoIni, "Preferences", "DiasBackup", "sete"));
    EXPECT_EQ(LerPreferencias().diasBackup, 0);
    ASSERT_EQ(CapturaLog::capturadas().size(), 1);
    EXPECT_TRUE(CapturaLog::capturadas().first().startsWith("medirix.tools: "));
    EXPECT_TRUE(CapturaLog::capturadas().first().contains("sete")) << CapturaLog::capturadas().first().toStdString();
    uGlobal = antes;
}

TEST(EstiloAbasPalavra, ComparadaSemCaixaEPadraoRecortado)
{
    // Case and surrounding blanks do not count: " ROUNDCORNERS " gives "RoundCorners". A word
    // outside the known ones, such as "Quadrado", gives "CutCorner".
    const struct {
        const char* valor;
        const char* palavra;
    } casos[] = {
        {"SquareCorners", "SquareCorners"}, {"squarecorners", "SquareCorners"}, {" ROUNDCORNERS ", "RoundCorners"},
        {"singleslant", "SingleSlant"},     {"CutCorner", "CutCorner"},         {"", "CutCorner"},
        {"Quadrado", "CutCorner"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(PalavraEstiloAbas(c.valor), QString(c.palavra)) << c.valor;
    // There must be one caption for each style word; adding a style means extending both lists.
    EXPECT_EQ(LegendasEstiloAbas().size(), PalavrasEstiloAbas().size());
}

TEST(PastaEscolhida, SemASeparadoraFinal)
{
    // All trailing separators go, so "/srv/backup//" loses two. A root keeps its own: without it
    // "/" would be empty, and "C:" alone means the current folder of that drive.
    const struct {
        const char* pasta;
        const char* campo;
    } casos[] = {
        {"/srv/backup/", "/srv/backup"}, {"/srv/backup", "/srv/backup"}, {"/srv/backup//", "/srv/backup"},
        {"C:\\Backup\\", "C:\\Backup"},  {"/", "/"},                     {"C:\\", "C:\\"},
        {"", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(PastaSemBarra(c.pasta), QString(c.campo)) << c.pasta;
}

class JanelaPreferencias : public TesteFerramentas {
protected:
    // Opens the window by the main window's command instead of constructing it, so registration
    // and the MDI area take part. Null comes back when no child is open or the first one holds
    // another type, hence the callers' assertion.
    TfPreferencias* abrir(TfMain& w)
    {
        w.Executar(Comando::Preferencias);
        const QList<QMdiSubWindow*> abertas = w.areaFilhas()->subWindowList();
        EXPECT_EQ(abertas.size(), 1);
        return abertas.isEmpty() ? nullptr : qobject_cast<TfPreferencias*>(abertas.first()->widget());
    }
};

TEST_F(JanelaPreferencias, MostraOsValoresGuardados)
{
    // Stored before TfMain exists, since the window is expected to show what was read from the
    // file. "roundcorners" is in lower case on purpose: uGlobal must end up with the canonical
    // "RoundCorners".
    GravarIni(uGlobal.ArquivoIni, "Sites", "Home", "https://exemplo.com.br/?a=1");
    GravarIni(uGlobal.ArquivoIni, "Preferences", "DiasBackup", "15");
    GravarIni(uGlobal.ArquivoIni, "Preferences", "LeftTop", "S");
    GravarIni(uGlobal.ArquivoIni, "Preferences", "PageControlStyle", "roundcorners");
    TfMain w;
    RegistrarJanelas(w);
    w.resize(1200, 800);
    w.show();
    TfPreferencias* j = abrir(w);
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->windowTitle(), "Preferências");
    EXPECT_EQ(j->TopicoAjuda(), 340);
    // Opening the window also publishes its help topic in the global state.
    EXPECT_EQ(uGlobal.ContextoAjuda, 340);
    QTabWidget* paginas = j->Paginas();
    ASSERT_EQ(paginas->count(), 3);
    EXPECT_EQ(paginas->tabText(0), "Sites");
    EXPECT_EQ(paginas->tabText(1), "Operacional");
    EXPECT_EQ(paginas->tabText(2), "Interface");
    EXPECT_EQ(paginas->currentIndex(), 0);
    EXPECT_EQ(j->findChild<QLineEdit*>("edtSite")->text(), "https://exemplo.com.br/?a=1");
    // This test stores no backup folder, so the field shows the default below the application
    // folder; the "1:6" further down is likewise a value not written here.
    EXPECT_EQ(j->findChild<QLineEdit*>("edtPastaBackup")->text(), uGlobal.PastaAplicacao + "Backup/");
    EXPECT_EQ(j->findChild<QSpinBox*>("spnDiasBackup")->value(), 15);
    EXPECT_EQ(j->findChild<QLineEdit*>("edtFasesDeAte")->text(), "1:6");
    EXPECT_TRUE(j->findChild<QCheckBox*>("chkPosicaoFixa")->isChecked());
    EXPECT_TRUE(j->findChild<QRadioButton*>("rbArredondado")->isChecked());
    EXPECT_EQ(formaDasAbas(paginas), FormaAba::CantosRedondos);
    EXPECT_EQ(uGlobal.EstiloAbas, "RoundCorners");

    // Fixed size; one instance.
    QMdiSubWindow* sub = j->JanelaFilha();
    EXPECT_EQ(sub->minimumSize(), sub->maximumSize());
    // Nothing to maximise: no button, and the frame's menu offers no "Maximizar".
    EXPECT_FALSE(sub->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(sub->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(sub->isVisible());
    // The menu may be absent. An entry with this text is accepted as long as it is hidden or
    // disabled.
    if (QMenu* menu = sub->systemMenu()) {
        for (QAction* a : menu->actions()) {
            EXPECT_FALSE(a->isVisible() && a->isEnabled() && a->text().contains(QStringLiteral("Maximiz")))
                << a->text().toStdString();
        }
    }
    // Running the command again must reuse the open window, so the count stays at 1.
    w.Executar(Comando::Preferencias);
    EXPECT_EQ(w.areaFilhas()->subWindowList().size(), 1);
}

TEST_F(JanelaPreferencias, CentradaNaJanelaPrincipal)
{
    TfMain w;
    RegistrarJanelas(w);
    w.resize(1200, 800);
    w.show();
    TfPreferencias* j = abrir(w);
    ASSERT_NE(j, nullptr);
    QMdiSubWindow* sub = j->JanelaFilha();
    // Geometry of an MDI child is relative to the area's viewport, so the centre is taken from
    // there. Two pixels of tolerance absorb integer rounding and odd sizes.
    const QRect area = w.areaFilhas()->viewport()->rect();
    EXPECT_NEAR(sub->geometry().center().x(), area.center().x(), 2);
    EXPECT_NEAR(sub->geometry().center().y(), area.center().y(), 2);
}

TEST_F(JanelaPreferencias, QuadradoAplicadoValeParaAsJanelasSeguintes)
{
    TfMain w;
    RegistrarJanelas(w);
    w.show();
    // A QPointer turns null when the window is destroyed, which is how the closing is detected
    // below.
    QPointer<TfPreferencias> j = abrir(w);
    ASSERT_TRUE(j);
    EXPECT_EQ(formaDasAbas(j->Paginas()), FormaAba::CantosCortados) << "default: cut corners";
    j->findChild<QRadioButton*>("rbQuadrado")->click();
    EXPECT_EQ(formaDasAbas(j->Paginas()), FormaAba::CantosRetos) << "the choice is previewed at once";
    EXPECT_EQ(lerPref("PageControlStyle"), "") << "nothing is written before Aplicar";
    j->findChild<QPushButton*>("btnAplicar")->click();
    // No event loop runs in the test, so the deletion that closing posts must be delivered by
    // hand; without this the pointer would still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(j) << "Aplicar closes the window";
    EXPECT_EQ(lerPref("PageControlStyle"), "SquareCorners");
    EXPECT_EQ(uGlobal.EstiloAbas, "SquareCorners");

    // Opens a different window to show that the style is taken up outside the preferences. The
    // count of 1 also proves that the closed window has left the area.
    w.Executar(Comando::RegistrarAplicacao);
    const QList<QMdiSubWindow*> abertas = w.areaFilhas()->subWindowList();
    ASSERT_EQ(abertas.size(), 1);
    auto* paginas = abertas.first()->widget()->findChild<QTabWidget*>();
    ASSERT_NE(paginas, nullptr);
    EXPECT_EQ(formaDasAbas(paginas), FormaAba::CantosRetos) << "a window opened later uses the style";
    EXPECT_TRUE(mensagens_.isEmpty()) << mensagens_.join("|").toStdString();
}

TEST_F(JanelaPreferencias, EstiloGuardadoValeDesdeOInicio)
{
    GravarIni(uGlobal.ArquivoIni, "Preferences", "PageControlStyle", "SingleSlant");
    // Emptied so that the value found afterwards can only come from the file, read while the main
    // window is built and the windows are registered.
    uGlobal.EstiloAbas.clear();
    TfMain w;
    RegistrarJanelas(w);
    EXPECT_EQ(uGlobal.EstiloAbas, "SingleSlant");
}

TEST_F(JanelaPreferencias, CancelarDescarta)
{
    // The whole text is compared, not single keys, so a change anywhere in the file is noticed. A
    // file that cannot be opened counts as empty text both before and after.
    const QString iniAntes = [] {
        QFile f(uGlobal.ArquivoIni);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }();
    TfMain w;
    RegistrarJanelas(w);
    w.show();
    QPointer<TfPreferencias> j = abrir(w);
    ASSERT_TRUE(j);
    j->findChild<QLineEdit*>("edtSite")->setText("https://outro.example/");
    // This click changes the previewed style, so cancelling has both a typed and a previewed
    // change to discard.
    j->findChild<QRadioButton*>("rbInclinado")->click();
    j->findChild<QPushButton*>("btnCancelar")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(j);
    QFile f(uGlobal.ArquivoIni);
    EXPECT_EQ(f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString(), iniAntes) << "nothing written";
    EXPECT_NE(uGlobal.SiteInicial, "https://outro.example/");
}

TEST_F(JanelaPreferencias, DiasDoLembreteEGravacaoDosCampos)
{
    const DiaDaAcao hoje; // before the action: a run across midnight passes
    // Handed over as a function, so that the expected text can be worked out from whichever day
    // the action ran on.
    const auto daquiASete = [](const QDate& d) { return TextoData(d.addDays(7)); };
    // A null proximoDepois marks the case whose date depends on today. It is tested with isNull,
    // and the "0" of the first case is an ordinary expected text.
    const struct {
        const char* diasAntes;
        const char* proximoAntes;
        int dias;
        QString diasDepois;
        QString proximoDepois;
    } casos[] = {
        {"7", "20/01/2027", 0, "0", "0"},           // 0 switches the reminder off
        {"0", "0", 7, "7", QString()},              // a first reminder date is set, a week from today
        {"7", "20/01/2027", 30, "30", "20/01/2027"}, // a due date stays
    };
    // Each case writes its keys first and then builds a new main window, so nothing loaded for the
    // previous case is carried over.
    for (const auto& c : casos) {
        GravarIni(uGlobal.ArquivoIni, "Preferences", "DiasBackup", c.diasAntes);
        GravarIni(uGlobal.ArquivoIni, "Preferences", "ProximoBackup", c.proximoAntes);
        TfMain w;
        RegistrarJanelas(w);
        w.show();
        TfPreferencias* j = abrir(w);
        ASSERT_NE(j, nullptr);
        j->findChild<QSpinBox*>("spnDiasBackup")->setValue(c.dias);
        j->findChild<QLineEdit*>("edtFasesDeAte")->setText("2:5");
        j->findChild<QCheckBox*>("chkPosicaoFixa")->setChecked(false);
        j->findChild<QLineEdit*>("edtSite")->setText("https://exemplo.com.br/?x=1&y=2");
        // Called directly instead of through the button. The window pointer is not used after
        // this, because applying closes the window; the checks read the file and uGlobal.
        j->Aplicar();
        EXPECT_EQ(lerPref("DiasBackup"), c.diasDepois) << c.dias;
        if (c.proximoDepois.isNull()) {
            EXPECT_TRUE(hoje.escrito(lerPref("ProximoBackup"), daquiASete)) << lerPref("ProximoBackup").toStdString();
            EXPECT_EQ(uGlobal.ProximoBackup, lerPref("ProximoBackup"));
        } else {
            EXPECT_EQ(lerPref("ProximoBackup"), c.proximoDepois) << c.dias;
            EXPECT_EQ(uGlobal.ProximoBackup, c.proximoDepois);
        }
        EXPECT_EQ(uGlobal.DiasBackup, c.diasDepois);
        EXPECT_EQ(lerPref("FasesDeAte"), "2:5");
        // The unticked box is stored as "N"; "S" is the ticked state.
        EXPECT_EQ(lerPref("LeftTop"), "N");
        EXPECT_EQ(uGlobal.PosicaoFixa, "N");
        // The address holds two "=" signs and an "&"; it must come back whole, not cut at the
        // second "=".
        EXPECT_EQ(LerIni(uGlobal.ArquivoIni, "Sites", "Home"), "https://exemplo.com.br/?x=1&y=2");
    }
    EXPECT_TRUE(mensagens_.isEmpty()) << mensagens_.join("|").toStdString();
}

TEST_F(JanelaPreferencias, PastaEscolhidaSemBarraVoltaComBarra)
{
    const QString pasta = base_.pasta() + "CopiasDeSeguranca";
    ASSERT_TRUE(QDir().mkpath(pasta));
    TfMain w;
    RegistrarJanelas(w);
    w.show();
    TfPreferencias* j = abrir(w);
    ASSERT_NE(j, nullptr);
    {
        // Must exist before the click, which opens the folder dialog and returns only once that is
        // answered. The block limits the prepared answer to this one dialog.
        RespostaDialogoArquivo resposta(pasta);
        j->findChild<QToolButton*>("btnPastaBackup")->click();
        ASSERT_TRUE(resposta.atendida);
    }
    EXPECT_EQ(j->findChild<QLineEdit*>("edtPastaBackup")->text(), pasta);
    // The text set here is already without its final separator: ".../Docs/" becomes ".../Docs".
    j->findChild<QLineEdit*>("edtPastaDocumentos")->setText(PastaSemBarra(pasta + "/Docs/"));
    j->Aplicar();
    EXPECT_EQ(lerPref("PastaBackup"), pasta) << "stored without the trailing separator";
    EXPECT_EQ(lerPref("PastaDocumentos"), pasta + "/Docs");
    // The main window re-applied its settings: the globals came back from the file with the separator.
    EXPECT_EQ(uGlobal.PastaBackup, pasta + "/");
    EXPECT_EQ(uGlobal.PastaDocumentos, pasta + "/Docs/");
    // Loading once more must give the same folder, with one separator and not two.
    CarregarConfiguracao();
    EXPECT_EQ(uGlobal.PastaBackup, pasta + "/");
}

TEST_F(JanelaPreferencias, ArquivoQueNaoGravaMantemAJanela)
{
    TfMain w;
    RegistrarJanelas(w);
    w.show();
    QPointer<TfPreferencias> j = abrir(w);
    ASSERT_TRUE(j);
    // The settings file turned into a folder: nothing can be written.
    ASSERT_TRUE(QFile::remove(uGlobal.ArquivoIni) || !QFile::exists(uGlobal.ArquivoIni));
    ASSERT_TRUE(QDir().mkpath(uGlobal.ArquivoIni));
    j->findChild<QLineEdit*>("edtSite")->setText("https://novo.example/");
    j->findChild<QPushButton*>("btnAplicar")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Exactly one message is expected, so a failed save must not report each key separately.
    EXPECT_EQ(mensagens_, QStringList{"Erro ao gravar o arquivo de configuração."});
    ASSERT_TRUE(j) << "the typed values are not lost";
    EXPECT_TRUE(j->isVisible());
    // Frees the path again, since a folder left there would block later writing to the settings
    // file.
    QDir(uGlobal.ArquivoIni).removeRecursively();
}

TEST_F(JanelaPreferencias, ControlesDasJanelasTemNomeAcessivel)
{
    TfPreferencias preferencias;
    Ativar(&preferencias);
    // Each page is made current before its check, because a tab widget hides the controls of the
    // others.
    for (int pagina = 0; pagina < preferencias.Paginas()->count(); ++pagina) {
        preferencias.Paginas()->setCurrentIndex(pagina);
        EXPECT_TRUE(ControlesSemNome(&preferencias).isEmpty())
            << "Preferências, page " << pagina << ":\n" << ControlesSemNome(&preferencias).join("\n").toStdString();
    }
    TfAddTools ferramentas;
    Ativar(&ferramentas);
    // Runs before the check so that the controls are examined in the state it leaves them in.
    ferramentas.Novo();
    EXPECT_TRUE(ControlesSemNome(&ferramentas).isEmpty()) << ControlesSemNome(&ferramentas).join("\n").toStdString();
    TfConfig config;
    Ativar(&config);
    EXPECT_TRUE(ControlesSemNome(&config).isEmpty()) << ControlesSemNome(&config).join("\n").toStdString();
}

// "Aplicar" over a settings file that cannot be read whole writes nothing; once the start has kept a copy of it,
// applying changes only the keys of the window.
TEST_F(JanelaPreferencias, AplicarNuncaGravaPadroesSobreOArquivo)
{
    // The zero byte is joined as a separate array because a QByteArray built from a C string ends
    // at the first one. It follows "2:5", with whole sections behind it.
    const QByteArray original = QByteArray("[Preferences]\nDiasBackup=12\nFasesDeAte=2:5") + QByteArray(1, '\0')
        + "\n[Sites]\nHome=http://meu.site/\n[CurrentParameters]\nPREC=3,72\n[Emails]\nCarregar=1\n";
    // The assertion inside leaves by a bare return, so this lambda must not return a value.
    auto escrever = [&] {
        QFile f(uGlobal.ArquivoIni);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(original);
    };
    escrever();
    // Reading still gets past the zero byte: the site after it and the "2:5" just before it both
    // arrive intact. Only writing is refused.
    const Preferencias lidas = LerPreferencias();
    EXPECT_EQ(lidas.site, "http://meu.site/");
    EXPECT_EQ(lidas.diasBackup, 12);
    EXPECT_EQ(lidas.fasesDeAte, "2:5");
    Preferencias p = lidas;
    p.posicaoFixa = true;
    EXPECT_FALSE(AplicarPreferencias(p, QDate(2026, 12, 15)));
    QFile f(uGlobal.ArquivoIni);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compared byte for byte, zero byte included, so even a rewrite with equal values would be
    // noticed.
    EXPECT_EQ(f.readAll(), original);
    f.close();

    // The text returned reports the damaged file. After this call the same change that was refused
    // above is accepted.
    EXPECT_FALSE(VerificarArquivoConfiguracao().isEmpty());
    p = LerPreferencias();
    p.posicaoFixa = true;
    ASSERT_TRUE(AplicarPreferencias(p, QDate(2026, 12, 15)));
    EXPECT_EQ(lerPref("LeftTop"), "S");
    EXPECT_EQ(lerPref("DiasBackup"), "12");
    EXPECT_EQ(lerPref("FasesDeAte"), "2:5");
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, "Sites", "Home"), "http://meu.site/");
    // The window has no fields for this section or for "Emails", so both must outlive the write,
    // with the comma in "3,72" unchanged.
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, "CurrentParameters", "PREC"), "3,72");
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, "Emails", "Carregar"), "1");
}
