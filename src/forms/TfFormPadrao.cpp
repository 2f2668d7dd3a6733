#include "TfFormPadrao.h"

#include "Acessibilidade.h"

#include "Global.h"
#include "PerfisJanela.h"
#include "TopicosAjuda.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QTimer>

namespace {
// Starting size, lower limit of TamanhoInicial(), and the size stored for a child window closed
// while maximized.
const QSize TamanhoPadrao(700, 500);

// The width a grid lacks to show every visible column whole, beside its layout's own hint.
int larguraQueFalta(const QTableView* grade)
{
    const int vertical = grade->verticalHeader()->isHidden() ? 0 : grade->verticalHeader()->sizeHint().width();
    // The scroll bar is counted even while it is hidden. Columns of 600, a header of 30, a frame
    // of 1 on each side, a bar of 16 and the spare 2 need 650; with a hint of 256 the grid lacks
    // 394.
    const int precisa = grade->horizontalHeader()->length() + vertical + 2 * grade->frameWidth()
                        + grade->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grade) + 2;
    return qMax(0, precisa - grade->sizeHint().width());
}
} // namespace

QSize TfFormPadrao::TamanhoInicial() const
{
    // The frame's hint holds the fields at their natural size; the lists add what their columns need. Nothing
    // here depends on where the widgets lie now, which changes as the frame is laid out.
    const QMdiSubWindow* sub = JanelaFilha();
    const QWidget* externa = sub ? static_cast<const QWidget*>(sub) : this;
    int falta = 0;
    for (const QTableView* grade : findChildren<QTableView*>())
        if (grade->isVisibleTo(this) && grade->model())
            falta = qMax(falta, larguraQueFalta(grade));
    QSize natural = externa->sizeHint().expandedTo(externa->minimumSizeHint());
    natural.rwidth() += falta;
    QRect area;
    if (sub)
        area = sub->mdiArea() ? sub->mdiArea()->viewport()->rect() : QRect();
    else if (screen())
        area = screen()->availableGeometry();
    // Never below the size every window had before it knew its contents, but always within the area: a small
    // screen (or a large scale factor) leaves less than that size, and a window reaching past the area's edge hides
    // its last row.
    natural = natural.expandedTo(TamanhoPadrao);
    return area.isValid() ? natural.boundedTo(area.size()) : natural;
}

TfFormPadrao::TfFormPadrao(const QString& nomeJanela, QWidget* pai)
    : QWidget(pai), nome_(nomeJanela), topico_(TopicoAjudaDaJanela(nomeJanela))
{
    InstalarAcessibilidade(); // combos named after their labels as they are shown
    setObjectName(nomeJanela);
    resize(TamanhoPadrao);
}

TfFormPadrao::~TfFormPadrao()
{
    // The children go after this (in ~QWidget), when the window's own parts are already destroyed: a signal one of
    // them sends while going (a list's model reset, a tab change) must not reach a slot or lambda of the window.
    for (QObject* filho : findChildren<QObject*>())
        disconnect(filho, nullptr, this, nullptr);
}

QMdiSubWindow* TfFormPadrao::JanelaFilha() const { return qobject_cast<QMdiSubWindow*>(parentWidget()); }

QWidget* TfFormPadrao::JanelaExterna()
{
    if (QMdiSubWindow* sub = JanelaFilha())
        return sub;
    return this;
}

bool TfFormPadrao::Fechar()
{
    // The frame passes the close on to the widget inside it, so closeEvent() and PodeFechar()
    // decide in both cases.
    if (QMdiSubWindow* sub = JanelaFilha())
        return sub->close();
    return close();
}

void TfFormPadrao::RestaurarLargurasGrades()
{
    for (QTableView* grade : findChildren<QTableView*>()) {
        QAbstractItemModel* modelo = grade->model();
        const int colunas = modelo ? modelo->columnCount() : 0;
        QString linha;
        if (colunas == 0)
            continue;
        if (!LerPerfilGrade(ArquivoPerfilGrade(uGlobal.PastaPerfis, nome_, grade->objectName()), linha)) {
            AjustarColunasAoConteudo(grade);
            continue;
        }
        // The loop reads one entry per column with at(), so the list must hold at least `colunas`
        // widths.
        const QList<int> larguras = LerLarguras(linha, colunas);
        for (int i = 0; i < colunas; ++i)
            grade->setColumnWidth(i, larguras.at(i));
    }
}

void AjustarColunasAoConteudo(QTableView* grade)
{
    // The first hundred rows are enough to judge a width, and keep long lists quick to open.
    grade->horizontalHeader()->setResizeContentsPrecision(100);
    // Needs the precision set above. The loop afterwards only narrows: a column of 500 becomes
    // 320, one of 90 stays.
    grade->resizeColumnsToContents();
    const QAbstractItemModel* modelo = grade->model();
    for (int i = 0; modelo && i < modelo->columnCount(); ++i)
        if (grade->columnWidth(i) > LarguraMaximaAjustada)
            grade->setColumnWidth(i, LarguraMaximaAjustada);
}

// columnWidth() gives 0 for a hidden column, so a screen that hides columns overrides this to keep
// their real width in the profile.
int TfFormPadrao::LarguraParaSalvar(QTableView* grade, int coluna) const { return grade->columnWidth(coluna); }

void TfFormPadrao::SalvarLargurasGrades()
{
    for (QTableView* grade : findChildren<QTableView*>()) {
        QAbstractItemModel* modelo = grade->model();
        const int colunas = modelo ? modelo->columnCount() : 0;
        // Skipping a grid without columns also leaves its stored profile as it was.
        if (colunas == 0)
            continue;
        QList<int> larguras;
        for (int i = 0; i < colunas; ++i)
            larguras << LarguraParaSalvar(grade, i);
        GravarPerfilGrade(ArquivoPerfilGrade(uGlobal.PastaPerfis, nome_, grade->objectName()), LinhaLarguras(larguras));
    }
}

void TfFormPadrao::AplicarPosicaoFixa()
{
    if (!PosicaoFixaAtiva())
        return;
    if (QMdiSubWindow* sub = JanelaFilha())
        sub->move(0, 0);
    else if (isWindow())
        move(192, 106);
}

void TfFormPadrao::restaurarPosicao()
{
    QWidget* externa = JanelaExterna();
    const PosicaoJanela p = LerPosicaoJanela(ArquivoPosicoes(), nome_);
    if (p.salva) {
        QRect r = p.retangulo;
        // A corner that lies outside every visible area moves the window to the origin.
        const bool visivel = JanelaFilha() ? JanelaFilha()->mdiArea() == nullptr
                                                 || JanelaFilha()->mdiArea()->viewport()->rect().contains(r.topLeft())
                                           : QGuiApplication::screenAt(r.topLeft()) != nullptr;
        if (!visivel)
            r.moveTopLeft(QPoint(0, 0));
        // Set before maximizing, so that the stored rectangle is the one the window returns to
        // when it is restored.
        externa->setGeometry(r);
        if (p.maximizada)
            externa->setWindowState(externa->windowState() | Qt::WindowMaximized);
    } else {
        // Windows fill their lists as they are shown, after this point: the size that shows them waits for the
        // events already queued.
        aplicarTamanhoInicial();
        // With `this` as context, the call is dropped if the window is destroyed first. The flag
        // is set even when the window is hidden or maximized by then and the size is left alone.
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && !JanelaExterna()->isMaximized())
                aplicarTamanhoInicial();
            tamanhoInicialAplicado_ = true;
        });
        return;
    }
    tamanhoInicialAplicado_ = true;
}

void TfFormPadrao::aplicarTamanhoInicial()
{
    if (QMdiSubWindow* sub = JanelaFilha()) {
        sub->resize(TamanhoInicial());
        // Centres the frame without letting it start outside the area: 1000 wide with a frame of
        // 700 gives x = 150, while 800 with a frame of 1000 gives 0 instead of -100.
        if (QMdiArea* area = sub->mdiArea())
            sub->move(qMax(0, (area->viewport()->width() - sub->width()) / 2),
                      qMax(0, (area->viewport()->height() - sub->height()) / 2));
    } else if (isWindow()) {
        const QRect referencia = parentWidget() ? parentWidget()->window()->geometry()
                                                : (screen() ? screen()->availableGeometry() : QRect());
        if (referencia.isValid())
            move(referencia.center() - rect().center());
    }
}

void TfFormPadrao::salvarPosicao()
{
    QWidget* externa = JanelaExterna();
    PosicaoJanela p;
    p.maximizada = externa->isMaximized();
    // normalGeometry() is meaningful only for top-level windows; there it gives the rectangle from
    // before maximizing.
    p.retangulo = externa->isWindow() ? externa->normalGeometry() : externa->geometry();
    if (p.maximizada && JanelaFilha())
        p.retangulo = QRect(externa->pos(), TamanhoPadrao);
    if (!p.retangulo.isValid())
        p.retangulo = externa->geometry();
    GravarPosicaoJanela(ArquivoPosicoes(), nome_, p);
}

void TfFormPadrao::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!posicaoRestaurada_) {
        posicaoRestaurada_ = true;
        // The derived window has built its grids by now; the constructor was too early for them.
        RestaurarLargurasGrades();
        restaurarPosicao();
    }
    // Repeated on every show, unlike the restoring above. The fixed position comes last, so it
    // overrides a restored one.
    uGlobal.ContextoAjuda = topico_;
    AplicarPosicaoFixa();
}

void TfFormPadrao::closeEvent(QCloseEvent* e)
{
    // Asked before anything is written: a refused close leaves the profiles and the help topic
    // untouched.
    if (!PodeFechar()) {
        e->ignore();
        return;
    }
    SalvarLargurasGrades();
    salvarPosicao();
    uGlobal.ContextoAjuda = TopicoAjudaPrincipal;
    e->accept();
    emit fechada();
}

void TfFormPadrao::AoPressionarEsc() { Fechar(); }

void TfFormPadrao::keyPressEvent(QKeyEvent* e)
{
    // Esc with a modifier goes on to QWidget like any other key.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        e->accept();
        AoPressionarEsc();
        return;
    }
    QWidget::keyPressEvent(e);
}
