// The windows follow the font: at the sizes a 96, 120 and 144 dpi screen gives the desktop's font, on a
// 1366x768 screen, no label is clipped, no field is squeezed below what its text needs, and what does not fit
// scrolls.
#include "BaseDeTeste.h"
#include "Dialogos.h"
#include "ObservadorMensagens.h"
#include "Global.h"
#include "Ini.h"
#include "ModuloDados.h"
#include "RegistroJanelas.h"
#include "RegrasContagem.h"
#include "ServicoFuncoes.h"
#include "TfFormPadrao.h"
#include "TfMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {
using C = Comando;

// What a person cannot read in the window: clipped labels and buttons, squeezed fields.
QStringList Ilegiveis(QWidget* janela)
{
    // Findings are gathered as text rather than asserted here, so the caller can put the window's
    // title in front of each and report several windows together. An empty list means nothing was
    // found.
    QStringList faltas;
    // Asks whether the widget would show once janela is shown, so the state of the ancestors above
    // janela does not matter.
    auto visivel = [janela](QWidget* w) { return w->isVisibleTo(janela); };
    for (QLabel* l : janela->findChildren<QLabel*>()) {
        // A wrapped label may be narrower than its text on one line, and a label with a picture
        // has no text width to compare.
        if (!visivel(l) || l->text().trimmed().isEmpty() || l->wordWrap() || !l->pixmap().isNull())
            continue;
        // The accelerator mark takes no width on screen, so it is removed first. text() returns a
        // copy, so the label keeps its mark.
        const int precisa = l->fontMetrics().horizontalAdvance(l->text().remove(QLatin1Char('&')));
        if (l->contentsRect().width() < precisa)
            faltas << QStringLiteral("rótulo \"%1\" cortado: %2 < %3").arg(l->text()).arg(l->contentsRect().width()).arg(precisa);
    }
    for (QLineEdit* e : janela->findChildren<QLineEdit*>()) {
        // The line edit inside a combo box gets its size from the box, so it is not judged as a
        // field of its own.
        if (!visivel(e) || qobject_cast<QComboBox*>(e->parentWidget()))
            continue;
        // Room for a few digits at least, and the height of one line of text.
        const int minimo = e->fontMetrics().horizontalAdvance(QStringLiteral("00000"));
        // Both limits come from the field's own font, so they grow with the dpi under test instead
        // of being fixed pixel counts.
        if (e->width() < minimo || e->height() < e->minimumSizeHint().height())
            faltas << QStringLiteral("campo \"%1\" espremido: %2x%3").arg(e->accessibleName()).arg(e->width()).arg(e->height());
    }
    for (QAbstractButton* b : janela->findChildren<QAbstractButton*>()) {
        const QString texto = b->text().remove(QLatin1Char('&'));
        // A button that shows only its icon does not draw its text, so a width below that of the
        // text clips nothing. Without an icon the button still goes through the check below.
        if (auto* t = qobject_cast<QToolButton*>(b); t && t->toolButtonStyle() == Qt::ToolButtonIconOnly && !t->icon().isNull())
            continue;
        // Only the text is measured, without frame or margins, so this is the least width a button
        // can have.
        if (visivel(b) && !texto.isEmpty() && b->width() < b->fontMetrics().horizontalAdvance(texto))
            faltas << QStringLiteral("botão \"%1\" cortado: %2").arg(texto).arg(b->width());
    }
    // Every control lies inside the window (or inside the scroll area that holds it).
    for (QWidget* w : janela->findChildren<QWidget*>()) {
        const bool controle = qobject_cast<QLabel*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w);
        // findChildren also returns widgets that live in a top-level window of their own, such as
        // popups. Their position says nothing about this window.
        if (!controle || !visivel(w) || w->window() != janela->window())
            continue;
        bool rolando = false;
        // Climbs from the control to janela looking for a scroll area. A control inside one may
        // lie beyond the visible part, since scrolling brings it into view.
        for (QWidget* p = w->parentWidget(); p && p != janela; p = p->parentWidget())
            rolando = rolando || qobject_cast<QScrollArea*>(p);
        if (rolando || qobject_cast<QToolButton*>(w))
            continue;
        // The position is translated to janela's coordinates because rect() starts at 0,0 there,
        // while pos() would be relative to the direct parent.
        const QRect r(w->mapTo(janela, QPoint(0, 0)), w->size());
        if (!janela->rect().contains(r))
            faltas << QStringLiteral("%1 \"%2\" fora da janela").arg(QString::fromLatin1(w->metaObject()->className()),
                                                                     w->accessibleName().isEmpty() ? w->objectName() : w->accessibleName());
    }
    return faltas;
}

// The parameter is the dpi. The font belongs to the whole application, so it is changed before the
// test builds its window and put back afterwards.
class LayoutFonte : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        fonteAntes_ = QApplication::font();
        QFont f = fonteAntes_;
        // The desktop's font at this dpi: the same points take dpi/96 as many pixels.
        f.setPointSizeF(fonteAntes_.pointSizeF() * GetParam() / 96.0);
        // A 10 point font stays at 10 for 96 dpi, becomes 12.5 for 120 and 15 for 144.
        QApplication::setFont(f);
        QString motivo;
        // A fatal failure here skips the test body, but TearDown still runs and restores the font.
        ASSERT_TRUE(base_.abrir(TipoBase::SQLite, motivo)) << motivo.toStdString();
        LerVersaoPrograma();
        DefinirObservadorMensagens([](TipoMensagem, const QString&) { return true; });
        TfdmApf& dm = base_.dm();
        // The application, project and category of this row are repeated in the CurrentProject
        // section and in the function below. The three places must be changed together.
        dm.InserirLinha("PROJETO", {"FIN", "DES01", "Título", "DESENVOLVIMENTO", QDate::currentDate(), QVariant(), "A"});
        GravarIni(uGlobal.ArquivoIni, "CurrentProject", "Aplicativo", "FIN");
        GravarIni(uGlobal.ArquivoIni, "CurrentProject", "Projeto", "DES01");
        GravarIni(uGlobal.ArquivoIni, "CurrentProject", "Categoria", "DESENVOLVIMENTO");
        Funcao f1 = NovaFuncao(NaturezaFuncao::Dados, "DESENVOLVIMENTO", "FIN", "DES01", "ALI");
        f1.descricao = QStringLiteral("Contas a pagar a fornecedores do exterior");
        f1.contagem = 2;
        f1.itensDados = 25;
        SalvarFuncao(dm, "DESENVOLVIMENTO", f1, true);
    }
    void TearDown() override
    {
        DefinirObservadorMensagens({});
        // Without this the next parameter would scale a font already scaled: 10 points would go to
        // 12.5 at 120 dpi and then to 18.75 instead of 15 at 144.
        QApplication::setFont(fonteAntes_);
    }
    BaseDeTeste base_;
    QFont fonteAntes_;
};

TEST_P(LayoutFonte, JanelasLegiveisEm1366x768)
{
    TfMain w;
    RegistrarJanelas(w);
    w.resize(1366, 768);
    w.show();
    QStringList faltas;
    for (C c : {C::EstimarCusto, C::FuncoesDados, C::FuncoesTransacao, C::RegistrarProjeto, C::ContagemDetalhada,
                C::ContagemIndicativa, C::DetalharFases, C::DetalharCustos, C::RegistrarAmbiente, C::ItensInfluencia}) {
        w.Executar(c);
        QMdiSubWindow* sub = w.areaFilhas()->activeSubWindow();
        // Fatal on purpose, since the lines below dereference the pointer.
        ASSERT_NE(sub, nullptr) << int(c);
        auto* janela = qobject_cast<TfFormPadrao*>(sub->widget());
        ASSERT_NE(janela, nullptr);
        // The initial size may be applied only after the window opens, so the geometry is read
        // once the flag is set, after up to 10 seconds, and the pending layout events have run.
        EXPECT_TRUE(QTest::qWaitFor([janela] { return janela->TamanhoInicialAplicado(); }, 10000));
        QCoreApplication::processEvents();
        // The window stays inside the child area; what does not fit there scrolls inside it.
        EXPECT_TRUE(w.areaFilhas()->viewport()->rect().contains(sub->geometry()))
            << janela->windowTitle().toStdString() << " " << GetParam() << " dpi: outside the child area";
        for (const QString& f : Ilegiveis(janela))
            faltas << QStringLiteral("%1: %2").arg(janela->windowTitle(), f);
        w.FecharJanelasFilhas();
        // processEvents does not by itself carry out deletions postponed with deleteLater at this
        // level, so they are sent explicitly before the next window opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(faltas.isEmpty()) << GetParam() << " dpi:\n" << faltas.join("\n").toStdString();
}

// Does not use the fixture, because the font must stay unscaled here. The database, the settings
// and the observer are therefore prepared in the test itself, and the observer is cleared at its
// end.
TEST(LayoutTelaPequena, JanelasDentroDaAreaEmTelaEscalada)
{
    // A 1366x768 screen at 144 dpi is scaled by 1.5: the program sees 911x512 with the font of 96 dpi. Every window
    // opens inside the child area, its last row (the spreadsheet option of the lists) in sight.
    BaseDeTeste base;
    QString motivo;
    ASSERT_TRUE(base.abrir(TipoBase::SQLite, motivo)) << motivo.toStdString();
    LerVersaoPrograma();
    DefinirObservadorMensagens([](TipoMensagem, const QString&) { return true; });
    base.dm().InserirLinha("PROJETO", {"FIN", "DES01", "Título", "DESENVOLVIMENTO", QDate::currentDate(), QVariant(), "A"});
    GravarIni(uGlobal.ArquivoIni, "CurrentProject", "Aplicativo", "FIN");
    GravarIni(uGlobal.ArquivoIni, "CurrentProject", "Projeto", "DES01");
    GravarIni(uGlobal.ArquivoIni, "CurrentProject", "Categoria", "DESENVOLVIMENTO");
    TfMain w;
    RegistrarJanelas(w);
    // 1366 / 1.5 is 910.67, rounded to 911, and 768 / 1.5 is 512.
    w.resize(911, 512);
    w.show();
    QStringList faltas;
    for (C c : {C::FuncoesDados, C::FuncoesTransacao, C::RegistrarAplicacao, C::RegistrarProjeto, C::RegistrarAmbiente,
                C::ItensInfluencia, C::EstimarCusto}) {
        w.Executar(c);
        QMdiSubWindow* sub = w.areaFilhas()->activeSubWindow();
        ASSERT_NE(sub, nullptr) << int(c);
        auto* janela = qobject_cast<TfFormPadrao*>(sub->widget());
        ASSERT_NE(janela, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([janela] { return janela->TamanhoInicialAplicado(); }, 10000));
        QCoreApplication::processEvents();
        if (!w.areaFilhas()->viewport()->rect().contains(sub->geometry()))
            faltas << QStringLiteral("%1: fora da área").arg(janela->windowTitle());
        // The check box is found by its object name, so renaming it would silently skip this
        // check. Windows that lack it or hide it are passed over.
        if (auto* excel = janela->findChild<QCheckBox*>(QStringLiteral("chkAbrirExcel")); excel && excel->isVisibleTo(janela)) {
            // Mapped to the viewport of the child area rather than to its own window, because the
            // box has to be in sight in the main window.
            const QRect r(excel->mapTo(w.areaFilhas()->viewport(), QPoint(0, 0)), excel->size());
            if (!w.areaFilhas()->viewport()->rect().contains(r))
                faltas << QStringLiteral("%1: \"Abrir Excel ao exportar\" fora da vista").arg(janela->windowTitle());
        }
        w.FecharJanelasFilhas();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join("\n").toStdString();
    DefinirObservadorMensagens({});
}

// The generated names, such as 96dpi, become part of the test name, where only letters, digits and
// underscores are accepted.
INSTANTIATE_TEST_SUITE_P(Resolucoes, LayoutFonte, ::testing::Values(96, 120, 144),
                         [](const ::testing::TestParamInfo<int>& i) { return std::to_string(i.param) + "dpi"; });

} // namespace
