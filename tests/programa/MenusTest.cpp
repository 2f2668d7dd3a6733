// The keyboard and the bars of the main window: mnemonics, the quit keys, the lock-key panes, the pictures of the
// menu entries and the Visualizar entries following the bars.
#include "BaseDeTeste.h"
#include "Cores.h"
#include "Comandos.h"
#include "Dialogos.h"
#include "ObservadorMensagens.h"
#include "Global.h"
#include "Icones.h"
#include "Ini.h"
#include "TfMain.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {
using C = Comando;

// Opens the database and installs an observer that answers true to each message before a test
// builds its main window. The observer is removed in TearDown, so it does not outlast the test.
class MenusPrincipal : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString motivo;
        ASSERT_TRUE(base_.abrir(TipoBase::SQLite, motivo)) << motivo.toStdString();
        LerVersaoPrograma();
        DefinirObservadorMensagens([](TipoMensagem, const QString&) { return true; });
    }
    void TearDown() override { DefinirObservadorMensagens({}); }
    BaseDeTeste base_;
};

// The letter after the single accelerator mark of a caption; 0 when it has none or more than one.
QChar Mnemonico(const QString& legenda)
{
    QString t = legenda;
    // A doubled mark is Qt's way of writing a literal ampersand, so it goes before the count. "A
    // && &B" is left with one mark and gives b.
    t.replace(QStringLiteral("&&"), QString());
    // Two marks are treated like none, since it would not be clear which letter counts.
    if (t.count(QLatin1Char('&')) != 1)
        return QChar();
    const qsizetype i = t.indexOf(QLatin1Char('&'));
    // A mark at the very end has no letter after it: in "Sair&" the mark is at 4 and the size is
    // 5, so the result is null. Lower case makes "&S" and "&s" the same key.
    return i + 1 < t.size() ? t.at(i + 1).toLower() : QChar();
}

// Letters must be unique within one level only: the menus of the bar among themselves, and the
// entries of one menu among themselves. The same letter may serve in two different menus.
TEST_F(MenusPrincipal, CadaMenuEEntradaTemMnemonicoUnico)
{
    TfMain w;
    QSet<QChar> barra;
    QStringList faltas;
    for (QAction* m : w.menuBar()->actions()) {
        const QChar letra = Mnemonico(m->text());
        // The null test comes first, so a caption without a mark is reported as such even though
        // the set below may already hold a null letter.
        if (letra.isNull() || barra.contains(letra))
            faltas << QStringLiteral("menu %1").arg(m->text());
        barra.insert(letra);
        QSet<QChar> entradas;
        // Each action of the bar must carry a menu, as the pointer is used unchecked. Only direct
        // entries are visited; a submenu counts as one entry and its own entries are not descended
        // into.
        for (QAction* a : m->menu()->actions()) {
            // The user's external tools follow "Configurar..." with the names they were given.
            if (a->isSeparator() || a->objectName().isEmpty())
                continue;
            const QChar l = Mnemonico(a->text());
            if (l.isNull() || entradas.contains(l))
                faltas << QStringLiteral("%1 > %2").arg(m->text(), a->text());
            entradas.insert(l);
        }
    }
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join("\n").toStdString();
    // Catches a menu that is in the bar but not in the table, or the other way round.
    EXPECT_EQ(w.menuBar()->actions().size(), MenusPrincipais().size());
    // The captions themselves stay as they are, the mark aside.
    const struct {
        C comando;
        const char* legenda;
    } casos[] = {{C::RegistrarAplicacao, "Registrar Aplicação"}, {C::Sair, "Sair"},
                 {C::ContagemEstimada, "Contagem Estimada"}, {C::EstimarCusto, "Estimar Custo de Projetos"},
                 {C::FiltroTodos, "Todos"}, {C::BackupSimplificado, "Backup / Restore (Simplificada)"},
                 {C::ConfigurarFerramentas, "Configurar..."}, {C::ArranjoVertical, "Arranjo Vertical"}};
    // The caption is checked twice: as LegendaComando gives it, and as the action shows it once
    // the mark is removed.
    for (const auto& c : casos) {
        EXPECT_EQ(LegendaComando(c.comando), QString::fromUtf8(c.legenda));
        EXPECT_EQ(w.acao(c.comando)->text().remove(QLatin1Char('&')), QString::fromUtf8(c.legenda));
    }
    for (const char* menu : {"&Documentos", "&Janelas"})
        EXPECT_TRUE(MenusPrincipais().contains(QString::fromUtf8(menu))) << menu;
}

TEST_F(MenusPrincipal, CtrlQFechaOPrograma)
{
    TfMain w;
    w.show();
    // Shortcuts fire only in the active window, so the key press has to wait for activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_TRUE(w.acao(C::Sair)->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Q)));
    QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
    // The window may close only after events are processed, so the state is polled for up to 5
    // seconds.
    EXPECT_TRUE(QTest::qWaitFor([&w] { return !w.isVisible(); }, 5000));
}

// The state of the keys at the start is unknown, so the test compares each pane with its earlier
// text instead of expecting a fixed one.
TEST_F(MenusPrincipal, PaineisDeCapsLockENumLock)
{
    TfMain w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto* caps = w.findChild<QLabel*>("pnlCapsLock");
    auto* num = w.findChild<QLabel*>("pnlNumLock");
    ASSERT_TRUE(caps && num);
    EXPECT_TRUE(caps->isVisible());
    EXPECT_TRUE(num->isVisible());
    // Without a display server to ask, each press of the key flips its pane.
    const QString capsAntes = caps->text(), numAntes = num->text();
    QTest::keyClick(&w, Qt::Key_CapsLock);
    EXPECT_NE(caps->text(), capsAntes);
    // A press of one key must leave the other pane alone.
    EXPECT_EQ(num->text(), numAntes);
    QTest::keyClick(&w, Qt::Key_NumLock);
    EXPECT_NE(num->text(), numAntes);
    // The second press has to bring back the first text, which shows that the pane toggles rather
    // than just changes.
    QTest::keyClick(&w, Qt::Key_CapsLock);
    EXPECT_EQ(caps->text(), capsAntes);
    EXPECT_TRUE(caps->text().isEmpty() || caps->text() == "CAPS");
    EXPECT_TRUE(num->text() == "NUM" || num->text().isEmpty());
    // The accessible name must agree with the text: it ends in "desligado" exactly when the pane
    // is empty, so a screen reader gets the state that an empty pane cannot tell.
    EXPECT_EQ(caps->text().isEmpty(), caps->accessibleName().endsWith("desligado"));
}

TEST_F(MenusPrincipal, EntradasMostramAFiguraDaAcao)
{
    PrepararIcones();
    TfMain w;
    // This attribute hides menu icons for the whole application and would make the check of each
    // action below meaningless.
    ASSERT_FALSE(QCoreApplication::testAttribute(Qt::AA_DontShowIconsInMenus));
    int comFigura = 0;
    for (const DefinicaoComando& d : ComandosMenu()) {
        QAction* a = w.acao(d.comando);
        // An entry may have no picture. Those that have one are counted, and the final comparison
        // keeps the test from passing with too few of them.
        if (a->icon().isNull())
            continue;
        ++comFigura;
        EXPECT_TRUE(a->isIconVisibleInMenu()) << a->text().toStdString();
    }
    EXPECT_GE(comFigura, BotoesFerramentas().size());
}

// Bars are closed by their own controls and not by the menu entry, and each time the entry's check
// mark and the stored preference must follow. Reopening through the entry must store 1 again.
TEST_F(MenusPrincipal, EntradasDeVisualizarSeguemAsBarrasFechadasPorSeusControles)
{
    TfMain w;
    w.show();
    auto* lateral = w.findChild<QDockWidget*>("dkLateral");
    auto* principal = w.findChild<QToolBar*>("tbPrincipal");
    auto* auxiliar = w.findChild<QToolBar*>("tbAuxiliar");
    ASSERT_TRUE(lateral && principal && auxiliar);
    // The side bar's own close button.
    EXPECT_TRUE(lateral->features().testFlag(QDockWidget::DockWidgetClosable));
    lateral->close();
    // No events are processed between the close and this line, so the entry and the setting have
    // to follow within the same call.
    EXPECT_FALSE(w.acao(C::VerBarraLateral)->isChecked());
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, "Preferences", "GroupBar"), "0");
    // One click brings it back.
    w.acao(C::VerBarraLateral)->trigger();
    EXPECT_TRUE(lateral->isVisible());
    EXPECT_TRUE(w.acao(C::VerBarraLateral)->isChecked());
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, "Preferences", "GroupBar"), "1");
    // The bars' context menu.
    std::unique_ptr<QMenu> contexto(w.createPopupMenu());
    // The caller owns the menu that createPopupMenu returns, hence the unique_ptr. It can be null
    // when there is nothing to list.
    ASSERT_TRUE(contexto);
    ASSERT_TRUE(contexto->actions().contains(principal->toggleViewAction()));
    // Triggering the bar's own toggle action is what a click in the context menu does.
    principal->toggleViewAction()->trigger();
    EXPECT_FALSE(principal->isVisible());
    EXPECT_FALSE(w.acao(C::VerBarraPrincipal)->isChecked());
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, "Preferences", "ProcessingBar"), "0");
    auxiliar->toggleViewAction()->trigger();
    EXPECT_FALSE(w.acao(C::VerBarraAuxiliar)->isChecked());
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, "Preferences", "UtilsBar"), "0");
    w.acao(C::VerBarraPrincipal)->trigger();
    EXPECT_TRUE(principal->isVisible());
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, "Preferences", "ProcessingBar"), "1");
}

} // namespace

namespace {

// The mean colour of the visible pixels of a picture.
QColor CorMedia(const QImage& figura)
{
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = 0; y < figura.height(); ++y)
        for (int x = 0; x < figura.width(); ++x) {
            // fromRgba keeps the alpha of the pixel, which the next test needs; a QColor built
            // straight from the QRgb value would be opaque.
            const QColor c = QColor::fromRgba(figura.pixel(x, y));
            // Pixels less than about half opaque, such as softened edges, would pull the mean away
            // from the colour the eye sees.
            if (c.alpha() < 128)
                continue;
            r += c.redF();
            g += c.greenF();
            b += c.blueF();
            ++n;
        }
    // Channels run from 0 to 1, so red values of 1.0 and 0.5 in two pixels give 0.75. A picture
    // with no visible pixel gives an invalid colour instead of a division by zero.
    return n ? QColor::fromRgbF(float(r / n), float(g / n), float(b / n)) : QColor();
}

TEST_F(MenusPrincipal, ComandosHabilitadosNaoParecemDesabilitados)
{
    PrepararIcones();
    TfMain w;
    const QColor fundo = QApplication::palette().color(QPalette::Button);
    QStringList palidas;
    for (const BotaoFerramenta& b : BotoesFerramentas()) {
        const QIcon icone = w.acao(b.comando)->icon();
        const QImage normal = icone.pixmap(24, 24).toImage();
        const QImage desabilitada = icone.pixmap(24, 24, QIcon::Disabled).toImage();
        ASSERT_FALSE(normal.isNull()) << b.dica.toStdString();
        // If both modes gave the same image, a user could not tell an enabled command from a
        // disabled one.
        EXPECT_NE(normal, desabilitada) << b.dica.toStdString();
        // A one-colour picture takes the palette's text colour; its contrast is that of a control's outline.
        if (FiguraMonocromatica(normal) && Contraste(CorMedia(normal), fundo) < 3.0)
            palidas << b.dica + QStringLiteral(" ") + CorMedia(normal).name();
    }
    EXPECT_TRUE(palidas.isEmpty()) << palidas.join("\n").toStdString();
    // A coloured picture (one pixel in ten or more with a colour) is drawn as the theme gives it.
    int coloridas = 0;
    for (const BotaoFerramenta& b : BotoesFerramentas()) {
        // Images in different pixel formats compare as unequal, so both sides of the comparison
        // below are converted to ARGB32.
        const QImage tema = QIcon::fromTheme(b.icone).pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
        int visiveis = 0, comCor = 0;
        for (int y = 0; y < tema.height(); ++y)
            for (int x = 0; x < tema.width(); ++x)
                if (const QColor c = QColor::fromRgba(tema.pixel(x, y)); c.alpha() >= 128) {
                    ++visiveis;
                    // The comparison adds 1 or 0. Saturation runs from 0 to 255, so near-grey
                    // pixels do not count as coloured.
                    comCor += c.hslSaturation() > 40;
                }
        // Integer form of the one in ten rule: with 300 visible pixels, 29 coloured ones give 290
        // and the picture is skipped, while 30 give 300 and it is compared.
        if (comCor * 10 < visiveis)
            continue;
        ++coloridas;
        EXPECT_EQ(w.acao(b.comando)->icon().pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32), tema)
            << b.dica.toStdString() << " was redrawn";
    }
    // Keeps the loop from passing without having compared enough coloured pictures.
    EXPECT_GT(coloridas, 10);
    // These commands are held to the contrast limit whether or not their picture has a single
    // colour, unlike in the first loop.
    for (C c : {C::Suspender, C::Reativar, C::ContagemIndicativa, C::FuncoesDados}) {
        const QImage figura = w.acao(c)->icon().pixmap(24, 24).toImage();
        EXPECT_GE(Contraste(CorMedia(figura), fundo), 3.0) << LegendaComando(c).toStdString();
    }
}

TEST_F(MenusPrincipal, IconeProprioNoTemaHicolor)
{
    PrepararIcones();
    const QIcon icone = QIcon::fromTheme(IconePrograma);
    ASSERT_FALSE(icone.isNull()) << "the program's icon is not found in the hicolor theme";
    EXPECT_EQ(IconePrograma, QStringLiteral("br.com.tarvok.Medirix"));
    // The sizes the desktop asks for come from the drawn files.
    for (int tamanho : {16, 24, 32, 48, 64, 128, 256}) {
        // QIcon may return a picture smaller than asked when it has no larger source, so an exact
        // width shows that the size is really available.
        const QImage figura = icone.pixmap(tamanho, tamanho).toImage();
        EXPECT_EQ(figura.width(), tamanho);
        EXPECT_FALSE(FiguraMonocromatica(figura));
    }
    TfMain w;
    // name() is the name the icon was looked up by in the theme, so this tells a themed icon from
    // one loaded as a plain picture. The window and the application must both use it.
    EXPECT_EQ(w.windowIcon().name(), IconePrograma);
    EXPECT_EQ(QApplication::windowIcon().name(), IconePrograma);
}

} // namespace
