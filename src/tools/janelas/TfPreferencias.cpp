/*
 * Edits the preferences on three pages and writes them in one go. The constructor only builds the
 * widgets; the stored values are read at the first show, and from then on the widgets alone hold
 * the pending edits. Aplicar gathers them into one Preferencias value, and only a successful write
 * emits the signal and closes the window. The tab style is carried as an index shared by the
 * caption list and the word list, so both must keep the same order.
 */
#include "TfPreferencias.h"

#include "Dialogos.h"
#include "EstiloAbas.h"
#include "Preferencias.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QLineEdit* campo(const char* nome, QWidget* pai)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    return e;
}
} // namespace

TfPreferencias::TfPreferencias(QWidget* pai) : TfFormPadrao(QStringLiteral("fPreferencias"), pai)
{
    setWindowTitle(QStringLiteral("Preferências"));
    DefinirTopicoAjuda(340);

    pgcPreferencias_ = new QTabWidget(this);
    pgcPreferencias_->setObjectName(QStringLiteral("pgcPreferencias"));

    // "Sites"
    auto* sites = new QWidget;
    auto* laySites = new QFormLayout(sites);
    edtSite_ = campo("edtSite", sites);
    laySites->addRow(QStringLiteral("Site do desenvolvedor"), edtSite_);
    pgcPreferencias_->addTab(sites, QStringLiteral("Sites"));

    // "Operacional"
    auto* operacional = new QWidget;
    auto* layOper = new QFormLayout(operacional);
    // Builds one folder row and stores the new field in the member passed by reference. The
    // returned layout has no parent yet; addRow gives it to the page.
    const auto linhaPasta = [this, operacional](QLineEdit*& edt, const char* nomeCampo, const char* nomeBotao,
                                                const QString& rotulo) {
        edt = campo(nomeCampo, operacional);
        edt->setAccessibleName(rotulo);
        auto* botao = new QToolButton(operacional);
        botao->setObjectName(QLatin1String(nomeBotao));
        botao->setText(QStringLiteral("..."));
        botao->setToolTip(QStringLiteral("Selecione a pasta"));
        botao->setAccessibleName(QStringLiteral("Selecione a pasta"));
        // The click handler outlives this call, so it captures a copy of the field pointer.
        QLineEdit* alvo = edt;
        connect(botao, &QToolButton::clicked, this, [this, alvo] { EscolherPastaPara(alvo); });
        auto* linha = new QHBoxLayout;
        linha->addWidget(edt, 1);
        linha->addWidget(botao);
        return linha;
    };
    const QString rotuloBackup = QStringLiteral("Pasta para gravação de backup");
    const QString rotuloDocumentos = QStringLiteral("Pasta para gravação de documentos");
    layOper->addRow(rotuloBackup, linhaPasta(edtPastaBackup_, "edtPastaBackup", "btnPastaBackup", rotuloBackup));
    layOper->addRow(rotuloDocumentos,
                    linhaPasta(edtPastaDocumentos_, "edtPastaDocumentos", "btnPastaDocumentos", rotuloDocumentos));
    spnDiasBackup_ = new QSpinBox(operacional);
    spnDiasBackup_->setObjectName(QStringLiteral("spnDiasBackup"));
    // QSpinBox clamps to this range: a stored value outside it is shown as the nearest limit, and
    // Aplicar then writes that limit.
    spnDiasBackup_->setRange(0, MaximoDiasBackup);
    spnDiasBackup_->setAccessibleName(QStringLiteral("Lembrar backup a cada"));
    auto* dias = new QHBoxLayout;
    dias->addWidget(spnDiasBackup_);
    dias->addWidget(new QLabel(QStringLiteral("dias"), operacional));
    dias->addStretch(1);
    layOper->addRow(QStringLiteral("Lembrar backup a cada"), dias);
    edtFasesDeAte_ = campo("edtFasesDeAte", operacional);
    layOper->addRow(QStringLiteral("Fases (de até)"), edtFasesDeAte_);
    pgcPreferencias_->addTab(operacional, QStringLiteral("Operacional"));

    // "Interface"
    auto* interface = new QWidget;
    auto* layInterface = new QVBoxLayout(interface);
    chkPosicaoFixa_ = new QCheckBox(QStringLiteral("Sempre posicionar os formulários-filhos à esquerda, no topo."), interface);
    chkPosicaoFixa_->setObjectName(QStringLiteral("chkPosicaoFixa"));
    auto* estilo = new QGroupBox(QStringLiteral("Estilo das páginas de controle"), interface);
    estilo->setObjectName(QStringLiteral("grpEstilo"));
    auto* layEstilo = new QVBoxLayout(estilo);
    grpEstilo_ = new QButtonGroup(this);
    const QStringList& legendas = LegendasEstiloAbas();
    for (int i = 0; i < legendas.size(); ++i) {
        auto* opcao = new QRadioButton(legendas.at(i), estilo);
        opcao->setObjectName(QStringLiteral("rb") + legendas.at(i));
        // The id is the caption's index; mostrarEstilo, carregar and Aplicar use the same number
        // to look up the word in PalavrasEstiloAbas().
        grpEstilo_->addButton(opcao, i);
        layEstilo->addWidget(opcao);
    }
    // idClicked follows a click and not setChecked, so checking the stored option in carregar
    // starts no preview.
    connect(grpEstilo_, &QButtonGroup::idClicked, this, &TfPreferencias::mostrarEstilo);
    layInterface->addWidget(chkPosicaoFixa_);
    layInterface->addWidget(estilo);
    layInterface->addStretch(1);
    pgcPreferencias_->addTab(interface, QStringLiteral("Interface"));

    auto* aplicar = new QPushButton(QStringLiteral("Aplicar"), this);
    aplicar->setObjectName(QStringLiteral("btnAplicar"));
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    connect(aplicar, &QPushButton::clicked, this, &TfPreferencias::Aplicar);
    connect(cancelar, &QPushButton::clicked, this, &TfPreferencias::Cancelar);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(aplicar);
    botoes->addWidget(cancelar);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pgcPreferencias_, 1);
    layout->addLayout(botoes);
    // Needs the finished layout for its size hint. expandedTo takes the larger value of each
    // dimension: a hint of 420 x 340 gives 480 x 340.
    setFixedSize(sizeHint().expandedTo(QSize(480, 300)));
}

void TfPreferencias::showEvent(QShowEvent* e)
{
    TfFormPadrao::showEvent(e);
    // A window can be shown more than once; without the flag a later show would reload the stored
    // values over edits not yet applied.
    if (!carregado_) {
        carregado_ = true;
        carregar();
    }
    centralizar();
}

void TfPreferencias::centralizar()
{
    QMdiSubWindow* sub = JanelaFilha();
    // Outside an MDI area there is no frame to size or move.
    if (!sub)
        return;
    // A fixed size: the frame takes the window's size whatever size was remembered, and offers no maximising.
    if (sub->windowFlags().testFlag(Qt::WindowMaximizeButtonHint))
        sub->setWindowFlags((sub->windowFlags() & ~Qt::WindowMaximizeButtonHint) | Qt::CustomizeWindowHint
                            | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                            | Qt::WindowCloseButtonHint);
    sub->adjustSize();
    sub->setFixedSize(sub->sizeHint());
    // Centres the frame in the visible area and never at a negative position: 1000 wide with a
    // frame of 500 gives x = 250, while 400 wide would give -50 and becomes 0, which keeps the
    // left edge in view.
    if (QMdiArea* area = sub->mdiArea())
        sub->move(qMax(0, (area->viewport()->width() - sub->width()) / 2),
                  qMax(0, (area->viewport()->height() - sub->height()) / 2));
    // Runs after the centring, so that a position it sets is not overwritten by the move above.
    AplicarPosicaoFixa();
}

void TfPreferencias::carregar()
{
    const Preferencias p = LerPreferencias();
    AplicarEstiloAbas(pgcPreferencias_);
    pgcPreferencias_->setCurrentIndex(0);
    edtSite_->setText(p.site);
    edtPastaBackup_->setText(p.pastaBackup);
    edtPastaDocumentos_->setText(p.pastaDocumentos);
    spnDiasBackup_->setValue(p.diasBackup);
    edtFasesDeAte_->setText(p.fasesDeAte);
    chkPosicaoFixa_->setChecked(p.posicaoFixa);
    // An unknown word has index -1, for which the group has no button; no option is then checked
    // and Aplicar falls back to its default word.
    if (QAbstractButton* b = grpEstilo_->button(int(PalavrasEstiloAbas().indexOf(p.estiloAbas))))
        b->setChecked(true);
}

void TfPreferencias::mostrarEstilo(int opcao)
{
    // A preview on the window's own pages; the others take the style when it is applied.
    QTabBar* abas = pgcPreferencias_->tabBar();
    // Fetched before setStyle replaces it, because the old style can only be released once the tab
    // bar no longer uses it.
    QStyle* anterior = abas->style();
    auto* estilo = new EstiloPaginas(FormaAbaDaPalavra(PalavrasEstiloAbas().value(opcao)));
    // setStyle does not take ownership, so the tab widget is made the parent and deletes the style
    // with itself.
    estilo->setParent(pgcPreferencias_);
    abas->setStyle(estilo);
    // Without a style of its own the tab bar returns the application's shared style, which must
    // survive. Only an EstiloPaginas that belongs to this tab widget is deleted.
    if (dynamic_cast<EstiloPaginas*>(anterior) && anterior->parent() == pgcPreferencias_)
        anterior->deleteLater();
}

void TfPreferencias::Aplicar()
{
    Preferencias p;
    p.site = edtSite_->text();
    p.pastaBackup = edtPastaBackup_->text();
    p.pastaDocumentos = edtPastaDocumentos_->text();
    p.diasBackup = spnDiasBackup_->value();
    p.fasesDeAte = edtFasesDeAte_->text();
    p.posicaoFixa = chkPosicaoFixa_->isChecked();
    // With no option checked checkedId() is -1, outside the list, and value() returns the given
    // default.
    p.estiloAbas = PalavrasEstiloAbas().value(grpEstilo_->checkedId(), QStringLiteral("CutCorner"));
    if (!AplicarPreferencias(p, QDate::currentDate())) {
        MensagemErro(QStringLiteral("Erro ao gravar o arquivo de configuração."), this);
        return;
    }
    // Emitted before closing, while this object still exists for the receivers.
    emit aplicadas();
    Fechar();
}

// Nothing has to be undone: the edits live in the widgets and the style preview only on this
// window's tab bar.
void TfPreferencias::Cancelar() { Fechar(); }

void TfPreferencias::EscolherPastaPara(QLineEdit* campoPasta)
{
    const QString pasta = EscolherPasta(QStringLiteral("Selecione a pasta"), this);
    // An empty result means that no folder was chosen; the field keeps its text.
    if (!pasta.isEmpty())
        campoPasta->setText(PastaSemBarra(pasta));
}
