// Every window of the commands under a light and a dark desktop palette: each text against what is drawn behind it
// (the widget's palette, the fixed colours of the grids and panels, the colours of documents and models).
#include "BaseDeTeste.h"
#include "Cores.h"
#include "Dialogos.h"
#include "ObservadorMensagens.h"
#include "Global.h"
#include "Ini.h"
#include "ModuloDados.h"
#include "RegistroJanelas.h"
#include "RegrasContagem.h"
#include "ServicoFuncoes.h"
#include "TbsMenu.h"
#include "TfMain.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

namespace {
using C = Comando;

// The dark scheme a desktop gives Fusion (qt6ct's "darker", KDE's Breeze Dark are alike).
QPalette PaletaEscuraDesktop()
{
    // The palette starts from Qt's defaults, so a role not set below keeps its default colour.
    QPalette p;
    const QColor janela(53, 53, 53), base(42, 42, 42), texto(Qt::white), desabilitado(127, 127, 127);
    p.setColor(QPalette::Window, janela);
    p.setColor(QPalette::WindowText, texto);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
    p.setColor(QPalette::ToolTipBase, janela);
    p.setColor(QPalette::ToolTipText, texto);
    p.setColor(QPalette::PlaceholderText, QColor(160, 160, 160));
    p.setColor(QPalette::Text, texto);
    p.setColor(QPalette::Button, janela);
    p.setColor(QPalette::ButtonText, texto);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Link, QColor(42, 130, 218));
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::Light, QColor(80, 80, 80));
    p.setColor(QPalette::Midlight, QColor(66, 66, 66));
    p.setColor(QPalette::Mid, QColor(40, 40, 40));
    p.setColor(QPalette::Dark, QColor(25, 25, 25));
    p.setColor(QPalette::Shadow, Qt::black);
    // setColor without a group writes the active, inactive and disabled groups alike, so these
    // greys must come after the roles above; set earlier, they would be overwritten with white.
    for (auto papel : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, papel, desabilitado);
    return p;
}

// What is drawn behind a widget that paints no background of its own: the nearest ancestor that does.
QColor FundoAtras(const QWidget* w)
{
    // The walk starts at the parent because the caller has already found that w fills no
    // background itself. An MDI subwindow or a top-level window ends it, since both paint the
    // Window colour.
    for (const QWidget* x = w->parentWidget(); x; x = x->parentWidget()) {
        if (qobject_cast<const QMdiSubWindow*>(x) || x->isWindow())
            return x->palette().color(QPalette::Window);
        // Filling with NoRole names no colour to compare with, so such an ancestor is passed over.
        if (x->autoFillBackground() && x->backgroundRole() != QPalette::NoRole)
            return x->palette().color(x->backgroundRole());
    }
    // Only a widget without a parent gets here, and it then stands on its own Window colour.
    return w->palette().color(QPalette::Window);
}

// Collects the texts of one window. janela() sorts the widgets by class, documento() and lista()
// split the ones with many texts, and all of them end in par(), the one place that counts and
// judges. The caller reads faltas and pares afterwards.
class Verificacao {
public:
    explicit Verificacao(QString janela) : janela_(std::move(janela)) {}
    // Compares one text colour with one background. A ratio equal to ContrasteMinimo passes; a
    // lower one becomes a line with the window, class, object name, the first 40 characters, both
    // colours and the ratio to two decimals.
    void par(const QWidget* w, const QString& texto, const QColor& frente, const QColor& fundo)
    {
        const double c = Contraste(frente, fundo);
        // Counted before the judgement, so the total tells how many texts were read and not how
        // many were good.
        ++pares;
        if (c < ContrasteMinimo)
            faltas << QStringLiteral("%1: %2 \"%3\" \"%4\": %5 on %6 = %7")
                          .arg(janela_, QString::fromLatin1(w->metaObject()->className()), w->objectName(),
                               texto.left(40), frente.name(), fundo.name(), QString::number(c, 'f', 2));
    }
    // A fragment is a run of characters with one format, so a block with a coloured word in the
    // middle gives three separate pairs.
    void documento(const QWidget* w, const QTextDocument* d, const QColor& texto, const QColor& fundo)
    {
        for (QTextBlock b = d->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat f = it.fragment().charFormat();
                // Blank runs draw no glyphs, so their colour cannot make anything unreadable.
                if (it.fragment().text().trimmed().isEmpty())
                    continue;
                // The property is asked for first because foreground() and background() return a
                // default brush when the format sets none, and its black would be measured instead
                // of the widget's colour.
                par(w, it.fragment().text(), f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : texto,
                    f.hasProperty(QTextFormat::BackgroundBrush) ? f.background().color() : fundo);
            }
    }
    // Reads the cells, then the header of a table, then the plain row colours. A view without a
    // model gives only the last.
    void lista(const QAbstractItemView* v)
    {
        const QPalette p = v->palette();
        const QAbstractItemModel* m = v->model();
        const auto* tabela = qobject_cast<const QTableView*>(v);
        if (m) {
            // Six rows cover both stripe colours and keep long lists quick; the cells below them
            // are not read.
            const int linhas = std::min(m->rowCount(v->rootIndex()), 6);
            for (int r = 0; r < linhas; ++r)
                for (int c = 0; c < m->columnCount(v->rootIndex()); ++c) {
                    const QModelIndex i = m->index(r, c, v->rootIndex());
                    const QVariant frente = m->data(i, Qt::ForegroundRole), fundo = m->data(i, Qt::BackgroundRole);
                    // Stripes follow the row's parity: with alternating colours on, rows 0, 2 and
                    // 4 stand on Base and rows 1, 3 and 5 on AlternateBase.
                    const QColor base = v->alternatingRowColors() && r % 2 ? p.color(QPalette::AlternateBase)
                                                                          : p.color(QPalette::Base);
                    // A colour from the model wins over the palette, separately for text and
                    // background, so a cell may mix a fixed background with the palette's text.
                    // That mix is the case most likely to fail under a dark palette.
                    par(v, m->data(i).toString(), frente.isValid() ? frente.value<QBrush>().color() : p.color(QPalette::Text),
                        fundo.isValid() ? fundo.value<QBrush>().color() : base);
                }
            // Lists and trees leave tabela null and skip this step; a hidden header draws nothing.
            if (tabela && tabela->horizontalHeader()->isVisible()) {
                const QPalette ph = tabela->horizontalHeader()->palette();
                for (int c = 0; c < m->columnCount(v->rootIndex()); ++c) {
                    const QVariant frente = m->headerData(c, Qt::Horizontal, Qt::ForegroundRole);
                    const QVariant fundo = m->headerData(c, Qt::Horizontal, Qt::BackgroundRole);
                    par(tabela->horizontalHeader(), m->headerData(c, Qt::Horizontal).toString(),
                        frente.isValid() ? frente.value<QBrush>().color() : ph.color(QPalette::ButtonText),
                        fundo.isValid() ? fundo.value<QBrush>().color() : ph.color(QPalette::Button));
                }
            }
        }
        // An empty list still shows its rows' colours once filled.
        par(v, QStringLiteral("(linhas)"), p.color(QPalette::Text), p.color(QPalette::Base));
        if (v->alternatingRowColors())
            par(v, QStringLiteral("(linhas alternadas)"), p.color(QPalette::Text), p.color(QPalette::AlternateBase));
    }
    // Reads raiz and its descendants. raiz is a whole window or a single page of a tab widget.
    void janela(QWidget* raiz)
    {
        QList<QWidget*> todos = raiz->findChildren<QWidget*>();
        // findChildren leaves out the object it is called on, and raiz may itself be a label or a
        // list.
        todos.prepend(raiz);
        for (QWidget* w : todos) {
            // isVisibleTo looks only at the ancestors below raiz. A control on a tab page that is
            // not in front is therefore skipped when the window is read, and is read when its page
            // is passed as raiz.
            if (!w->isVisibleTo(raiz) && w != raiz)
                continue;
            if (!w->isEnabled())
                continue; // disabled texts need no contrast
            const QPalette p = w->palette();
            // The order of the casts matters: push and tool buttons are also QAbstractButtons and
            // must be caught before the general branch, which measures the text on the parent's
            // background instead of on a button face.
            if (auto* l = qobject_cast<QLabel*>(w)) {
                // foregroundRole() follows a role set on the label, so a label told to use another
                // palette colour is measured with that colour.
                if (!l->text().trimmed().isEmpty())
                    par(w, l->text(), p.color(w->foregroundRole()),
                        w->autoFillBackground() ? p.color(w->backgroundRole()) : FundoAtras(w));
            } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
                if (!g->title().trimmed().isEmpty())
                    par(w, g->title(), p.color(QPalette::WindowText),
                        w->autoFillBackground() ? p.color(QPalette::Window) : FundoAtras(w));
            } else if (qobject_cast<QPushButton*>(w) || qobject_cast<QToolButton*>(w)) {
                const auto* b = static_cast<QAbstractButton*>(w);
                if (!b->text().trimmed().isEmpty())
                    par(w, b->text(), p.color(QPalette::ButtonText), p.color(QPalette::Button));
            } else if (auto* b = qobject_cast<QAbstractButton*>(w)) { // check boxes, radio buttons
                if (!b->text().trimmed().isEmpty())
                    par(w, b->text(), p.color(QPalette::WindowText),
                        w->autoFillBackground() ? p.color(QPalette::Window) : FundoAtras(w));
            } else if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w)) {
                // Both classes expose a "text" property, so one call serves them. Empty fields are
                // measured too, since their colours matter as soon as something is typed.
                par(w, w->property("text").toString(), p.color(QPalette::Text), p.color(QPalette::Base));
            } else if (auto* c = qobject_cast<QComboBox*>(w)) {
                // An editable combo is drawn as an input field, the others as a button, hence the
                // two pairs of roles.
                par(w, c->currentText(), p.color(c->isEditable() ? QPalette::Text : QPalette::ButtonText),
                    p.color(c->isEditable() ? QPalette::Base : QPalette::Button));
            } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
                documento(w, t->document(), p.color(QPalette::Text), p.color(QPalette::Base));
            } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
                // QPlainTextEdit does not derive from QTextEdit, so it needs a branch of its own.
                documento(w, t->document(), p.color(QPalette::Text), p.color(QPalette::Base));
            } else if (auto* v = qobject_cast<QAbstractItemView*>(w)) {
                // A combo's list is read with the combo, a table's header with the table.
                if (!qobject_cast<QComboBox*>(w->parentWidget()) && !qobject_cast<QHeaderView*>(w))
                    lista(v);
            } else if (auto* a = qobject_cast<QTabBar*>(w)) {
                // The tab in front shares the colour of the page, the others are drawn like
                // buttons.
                for (int i = 0; i < a->count(); ++i)
                    par(w, a->tabText(i), p.color(QPalette::WindowText),
                        i == a->currentIndex() ? p.color(QPalette::Window) : p.color(QPalette::Button));
            }
        }
    }
    QStringList faltas;
    int pares = 0;

private:
    QString janela_;
};

// Runs the walk once per palette; the parameter is true for the dark one. Style, palette and
// message observer belong to the whole process, so TearDown gives them back for the tests that
// follow.
class ContrasteJanelas : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        paletaAntes_ = QApplication::palette();
        estiloAntes_ = QApplication::style()->name();
        // The style goes in before the palette, because the light case takes its colours from the
        // style just installed.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(GetParam() ? PaletaEscuraDesktop() : QApplication::style()->standardPalette());
        QString motivo;
        ASSERT_TRUE(base_.abrir(TipoBase::SQLite, motivo)) << motivo.toStdString();
        LerVersaoPrograma();
        // Messages are answered with true and their text is dropped, since this test looks only at
        // colours.
        DefinirObservadorMensagens([](TipoMensagem, const QString&) { return true; });
    }
    void TearDown() override
    {
        DefinirObservadorMensagens({});
        // Same order as in SetUp, style and then palette, so the saved palette is the last one
        // applied.
        QApplication::setStyle(QStyleFactory::create(estiloAntes_));
        QApplication::setPalette(paletaAntes_);
    }
    BaseDeTeste base_;
    QPalette paletaAntes_;
    QString estiloAntes_;
};

TEST_P(ContrasteJanelas, TodoTextoSeLeSobreSeuFundo)
{
    TfdmApf& dm = base_.dm();
    // The project that the three INI keys below point to; both are in place before the main window
    // is built.
    dm.InserirLinha("PROJETO", {"APP", "P1", "Título", "DESENVOLVIMENTO", QDate::currentDate(), QVariant(), "A"});
    GravarIni(uGlobal.ArquivoIni, "CurrentProject", "Aplicativo", "APP");
    GravarIni(uGlobal.ArquivoIni, "CurrentProject", "Projeto", "P1");
    GravarIni(uGlobal.ArquivoIni, "CurrentProject", "Categoria", "DESENVOLVIMENTO");
    // Rows in the lists, so that the alternate rows are drawn.
    for (const char* tipo : {"ALI", "ALI", "AIE", "EE", "EE", "SE"}) {
        // NaturezaDoTipo overwrites this starting value with the nature that belongs to the type
        // code.
        NaturezaFuncao natureza = NaturezaFuncao::Dados;
        NaturezaDoTipo(QString::fromLatin1(tipo), natureza);
        Funcao f = NovaFuncao(natureza, "DESENVOLVIMENTO", "APP", "P1", QString::fromLatin1(tipo));
        f.descricao = QStringLiteral("Função %1").arg(QString::fromLatin1(tipo));
        f.contagem = 1;
        f.itensDados = 3;
        SalvarFuncao(dm, "DESENVOLVIMENTO", f, true);
    }
    TfMain w;
    RegistrarJanelas(w);
    w.resize(1366, 768);
    w.show();
    QStringList faltas;
    {
        // The main window is read once, before any command runs. Its failures are kept, but its
        // texts do not enter the total checked at the end.
        Verificacao v(QStringLiteral("Janela principal"));
        v.janela(&w);
        faltas << v.faltas;
    }
    // Commands the loop passes over. Any other enabled command is really executed, so one that
    // acts outside a window of its own belongs in this set.
    const QSet<C> semJanela{C::Sair, C::VerBarraPrincipal, C::VerBarraAuxiliar, C::VerBarraLateral, C::VerBarraMensagens,
                            C::FiltroPdf, C::FiltroHtml, C::FiltroXls, C::FiltroDoc, C::FiltroTxt, C::FiltroTodos,
                            C::DesativarSeguranca, C::ManualHlp, C::ManualRtf, C::ManualHtml, C::SiteAutor,
                            C::ConfiguracoesRegionais, C::DataHora, C::PropriedadesVideo, C::ArranjoCascata,
                            C::ArranjoHorizontal, C::ArranjoVertical};
    // Titles already read. The title is the identity of a window here, so a second window with the
    // same title is not measured again.
    QSet<QString> vistas;
    int pares = 0;
    auto verificar = [&](QWidget* janela) {
        const QString titulo = janela->windowTitle();
        if (vistas.contains(titulo))
            return;
        vistas.insert(titulo);
        Verificacao v(titulo);
        v.janela(janela);
        // Each page of a page control in turn.
        for (QTabWidget* paginas : janela->findChildren<QTabWidget*>()) {
            // The page in front is put back afterwards, so the window is left as it was found.
            const int atual = paginas->currentIndex();
            for (int i = 0; i < paginas->count(); ++i) {
                paginas->setCurrentIndex(i);
                // Lets the page just brought to the front handle its pending events before its
                // texts are read.
                QCoreApplication::processEvents();
                v.janela(paginas->widget(i));
            }
            paginas->setCurrentIndex(atual);
        }
        pares += v.pares;
        // The page in front is read twice, once with the window and once as a page, and yields the
        // same line both times; only one is kept. The total still counts both readings.
        for (const QString& f : v.faltas)
            if (!faltas.contains(f))
                faltas << f;
    };
    // Reads and then closes each visible top-level window that is not the main one. Message boxes,
    // menus, popups and tool tips are left alone.
    auto lerJanelasProprias = [&] {
        for (QWidget* topo : QApplication::topLevelWidgets()) {
            if (topo == &w || !topo->isVisible() || qobject_cast<QMessageBox*>(topo) || qobject_cast<QMenu*>(topo)
                || topo->windowFlags().testFlag(Qt::Popup) || topo->windowType() == Qt::ToolTip)
                continue;
            verificar(topo);
            topo->close();
        }
    };
    // A command that opens a modal dialog does not return until the dialog closes. The timer still
    // fires inside the dialog's own event loop, where it reads and closes it; without the timer
    // the first such command would hang the test.
    QTimer leitor;
    QObject::connect(&leitor, &QTimer::timeout, lerJanelasProprias);
    leitor.start(50);
    for (const DefinicaoComando& d : ComandosMenu()) {
        if (semJanela.contains(d.comando) || !w.acao(d.comando)->isEnabled())
            continue;
        w.Executar(d.comando);
        QCoreApplication::processEvents();
        // Catches a window that stays open without blocking, without waiting for the next tick of
        // the timer.
        lerJanelasProprias();
        // A child window is measured by its inner widget, so the subwindow's frame and title bar
        // stay out.
        if (QMdiSubWindow* sub = w.areaFilhas()->activeSubWindow(); sub && sub->isVisible())
            verificar(sub->widget());
        w.FecharJanelasFilhas();
        // Deletions asked for with deleteLater may wait for a return to the event loop, which does
        // not happen inside this test, so they are delivered here before the next command.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    leitor.stop();
    for (const char* titulo : {"Funções", "Estimar Custo de Projetos", "Informações Gerais", "Reparar Tabelas"})
        EXPECT_TRUE(std::any_of(vistas.cbegin(), vistas.cend(), [titulo](const QString& t) { return t.contains(QString::fromUtf8(titulo)); }))
            << titulo << " was not read; read: " << QStringList(vistas.values()).join("|").toStdString();
    // The lower limits keep the test from passing emptily: a walk that opened nothing would also
    // find no failures.
    EXPECT_GT(vistas.size(), 35);
    EXPECT_GT(pares, 2000);
    std::cout << vistas.size() << " windows, " << pares << " texts\n";
    EXPECT_TRUE(faltas.isEmpty()) << faltas.size() << " texts below 4.5:1\n" << faltas.join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Paletas, ContrasteJanelas, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Escura" : "Clara"; });

// The colour rules themselves, without a window.
TEST(Cores, ContrasteEDerivacao)
{
    // The highest ratio is (1 + 0.05) / (0 + 0.05) = 21, for white against black; equal colours
    // give 1, the lowest.
    EXPECT_NEAR(Contraste(Qt::black, Qt::white), 21.0, 0.01);
    EXPECT_NEAR(Contraste(QColor(250, 245, 200), QColor(250, 245, 200)), 1.0, 0.001);
    const QPalette escura = PaletaEscuraDesktop();
    // Created only for its standard palette and not installed in the application, so the test owns
    // it.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const QPalette clara = fusion->standardPalette();
    EXPECT_TRUE(PaletaEscura(escura));
    EXPECT_FALSE(PaletaEscura(clara));
    for (const QColor fixa : {QColor(Qt::white), QColor(250, 245, 200), QColor(198, 213, 241), QColor(215, 207, 220),
                              QColor(235, 211, 222)}) {
        // Light palette: the fixed colour itself.
        EXPECT_EQ(CorFundoParaPaleta(fixa, clara), fixa);
        // Dark palette: a dark colour the palette's text reads on.
        const QColor derivada = CorFundoParaPaleta(fixa, escura);
        // Legibility and darkness are checked separately, because a colour may pass the first and
        // still look like a bright patch in a dark window.
        EXPECT_GE(Contraste(escura.color(QPalette::Text), derivada), ContrasteMinimo) << fixa.name().toStdString();
        EXPECT_LT(derivada.lightnessF(), 0.5) << fixa.name().toStdString();
    }
    // The flat menus: fixed in the light palette, readable in both.
    EXPECT_EQ(CoresMenu::DasJanelas().ParaPaleta(clara).BackColor, QColor(Qt::white));
    for (const QPalette& p : {clara, escura}) {
        // Normal text, text over the icon strip and selected text each have a background of their
        // own, so one legible pair says nothing about the other two.
        const CoresMenu m = CoresMenu::DasJanelas().ParaPaleta(p);
        EXPECT_GE(Contraste(m.FontColor, m.BackColor), ContrasteMinimo);
        EXPECT_GE(Contraste(m.FontColor, m.IconBackColor), ContrasteMinimo);
        EXPECT_GE(Contraste(m.SelectedFontColor, m.SelectedBackColor), ContrasteMinimo);
    }
    // The two grid colours stay apart in a dark palette, so that the alternate rows still show.
    EXPECT_NE(CorFundoParaPaleta(Qt::white, escura), CorFundoParaPaleta(QColor(250, 245, 200), escura));
    // A dark-blue heading on a dark page becomes a light blue; on white it stays.
    const QColor azul(0, 0, 128);
    // Dark blue has a ratio of about 16 on white, so it comes back unchanged. On (42, 42, 42) it
    // has only about 1.1 and must be lightened.
    EXPECT_EQ(CorTextoLegivel(azul, Qt::white), azul);
    const QColor clareado = CorTextoLegivel(azul, QColor(42, 42, 42));
    EXPECT_GE(Contraste(clareado, QColor(42, 42, 42)), ContrasteMinimo);
    // White or grey would pass the contrast check as well; more blue than red shows that the hue
    // survived.
    EXPECT_GT(clareado.blue(), clareado.red());
}

} // namespace
