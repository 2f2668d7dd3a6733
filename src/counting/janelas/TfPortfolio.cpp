/*
 * Shows the applications of the portfolio in a sortable table, the work per year in a second one,
 * and three charts, all drawn from the single result that Calcular stores. The two ends of the
 * period come from check boxes paired with date fields, and Periodo turns them into the filter for
 * both the calculation and the report. The first show calculates by itself; after that the figures
 * change only when Calcular is called, as the Calcular and Aplicar buttons do. Table cells hold
 * their text for display and a separate key for sorting.
 */
#include "TfPortfolio.h"

#include "AcoesBarra.h"
#include "Dialogos.h"
#include "ErrosBanco.h"
#include "EstiloAbas.h"
#include "GraficosPortfolio.h"
#include "ModuloDados.h"
#include "QuadroGrafico.h"
#include "ServicoImpressao.h"
#include "Utilitarios.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The value a column sorts by: numbers as numbers, dates by their day, the rest as text.
QVariant chaveOrdem(const AplicacaoPortfolio& a, int coluna)
{
    // The case numbers are column positions and must keep step with the cells of LinhaPortfolio
    // and the headings of ColunasPortfolio; a column inserted there shifts every case after it,
    // and the alignment test in Calcular too.
    switch (coluna) {
    case 0: return a.aplicativo;
    case 1: return a.nome;
    case 2: return a.naoAjustados;
    case 3: return a.ajustados;
    case 4: return a.ajustados; // the size class follows the adjusted points
    case 5: return a.melhoriasAtivas;
    case 6: return a.melhoriasSuspensas;
    case 7: return a.melhoriasFinalizadas;
    case 8: return a.trabalho.incluidos;
    case 9: return a.trabalho.alterados;
    case 10: return a.trabalho.excluidos;
    case 11: return a.trabalho.convertidos;
    // An application without hours per point gets -1, which puts it below any value from zero up
    // instead of mixing it with the real ones.
    case 12: return a.horasPorPonto ? *a.horasPorPonto : -1.0;
    // A missing date likewise becomes -1, below the day numbers of ordinary dates. Sorting the
    // "dd/MM/yyyy" style of text would instead compare days before years.
    case 13: return a.ultimaAlteracao.isValid() ? a.ultimaAlteracao.toJulianDay() : qint64(-1);
    }
    // A column without a case gives an invalid key, so it has no order of its own.
    return {};
}

// A role of its own keeps the key apart from the displayed text. As text "10" would come before
// "9"; as numbers under this role 9 comes first.
constexpr int PapelOrdem = Qt::UserRole + 1;

// The view only refers to the model and doesn't own it; both models are children of the window, so
// the view's parent has no say in their lifetime.
QTableView* novaTabela(QWidget* pai, const char* nome, const QString& acessivel, QStandardItemModel* modelo)
{
    auto* t = new QTableView(pai);
    t->setObjectName(QLatin1String(nome));
    t->setAccessibleName(acessivel);
    t->setModel(modelo);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->verticalHeader()->hide();
    return t;
}

} // namespace

TfPortfolio::TfPortfolio(QWidget* pai) : TfFormPadrao(QStringLiteral("fPortfolio"), pai), dm_(dmApf)
{
    setWindowTitle(QStringLiteral("Portfólio"));
    DefinirTopicoAjuda(245);

    QAction* calcular = CriarAcaoBarra(this, "acCalcular", QStringLiteral("Calcular"), "accessories-calculator",
                                       QStyle::SP_BrowserReload);
    QAction* imprimir = CriarAcaoBarra(this, "acImprimir", QStringLiteral("Imprimir"), "document-print",
                                       QStyle::SP_DialogSaveButton);
    QAction* visualizar = CriarAcaoBarra(this, "acVisualizar", QStringLiteral("Visualizar"), "document-print-preview",
                                         QStyle::SP_FileDialogContentsView);
    QAction* sair = CriarAcaoBarra(this, "acExit", QStringLiteral("Exit"), "application-exit",
                                   QStyle::SP_DialogCloseButton);
    sair->setToolTip(QStringLiteral("Sair da tela"));
    connect(calcular, &QAction::triggered, this, [this] { Calcular(); });
    connect(imprimir, &QAction::triggered, this, [this] { Imprimir(); });
    connect(visualizar, &QAction::triggered, this, [this] { Visualizar(); });
    connect(sair, &QAction::triggered, this, [this] { Fechar(); });
    auto* barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("tbrPortfolio"));
    barra->addActions({calcular, imprimir, visualizar, sair});

    // The period of the finalization dates; an end left unticked is open.
    auto* filtro = new QHBoxLayout;
    // The last two parameters are references to pointers, so each call fills in the window's own
    // members. Periodo and DefinirPeriodo depend on both calls having been made.
    auto data = [this, filtro](const char* caixa, const QString& legenda, const char* campo, QCheckBox*& chk,
                               QDateEdit*& edt) {
        chk = new QCheckBox(legenda, this);
        chk->setObjectName(QLatin1String(caixa));
        // The field starts at today but is disabled, matching the unticked box. Today's date
        // therefore doesn't limit the period until the user ticks it.
        edt = new QDateEdit(QDate::currentDate(), this);
        edt->setObjectName(QLatin1String(campo));
        edt->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        edt->setCalendarPopup(true);
        edt->setEnabled(false);
        edt->setAccessibleName(legenda);
        connect(chk, &QCheckBox::toggled, edt, &QWidget::setEnabled);
        filtro->addWidget(chk);
        filtro->addWidget(edt);
    };
    data("chkDesde", QStringLiteral("Finalizadas desde"), "edtDesde", chkDesde_, edtDesde_);
    data("chkAte", QStringLiteral("até"), "edtAte", chkAte_, edtAte_);
    auto* aplicar = new QPushButton(QStringLiteral("Aplicar"), this);
    aplicar->setObjectName(QStringLiteral("btnAplicar"));
    // Changing a date or a tick recalculates nothing by itself; the new period takes effect here
    // or through the Calcular action.
    connect(aplicar, &QPushButton::clicked, this, [this] { Calcular(); });
    filtro->addWidget(aplicar);
    filtro->addStretch(1);

    modelo_ = new QStandardItemModel(this);
    // Has to be the role under which Calcular stores its keys, or the table would sort by
    // something else.
    modelo_->setSortRole(PapelOrdem);
    modelo_->setHorizontalHeaderLabels(ColunasPortfolio());
    modeloAnos_ = new QStandardItemModel(this);
    paginas_ = new QTabWidget(this);
    paginas_->setObjectName(QStringLiteral("pgcPortfolio"));
    tabela_ = novaTabela(paginas_, "grdPortfolio", QStringLiteral("Aplicações"), modelo_);
    tabela_->setSortingEnabled(true);
    paginas_->addTab(tabela_, QStringLiteral("Aplicações"));
    anos_ = novaTabela(paginas_, "grdAnos", QStringLiteral("Trabalho por ano"), modeloAnos_);
    paginas_->addTab(anos_, QStringLiteral("Por Ano"));
    auto grafico = [this](const char* nome, const QString& aba) {
        auto* q = new QuadroGrafico(paginas_);
        q->setObjectName(QLatin1String(nome));
        q->setAccessibleName(aba);
        paginas_->addTab(q, aba);
        return q;
    };
    tamanho_ = grafico("grfTamanho", QStringLiteral("Tamanho"));
    evolucao_ = grafico("grfEvolucao", QStringLiteral("Evolução"));
    trabalho_ = grafico("grfTrabalho", QStringLiteral("Trabalho"));

    auto* principal = new QVBoxLayout(this);
    // The tool bar takes the layout's menu bar place, which keeps it at the top, above the filter
    // row.
    principal->setMenuBar(barra);
    principal->addLayout(filtro);
    principal->addWidget(paginas_, 1);
    resize(900, 520);
}

// Only sets the fields. Before the first show that is enough, since showEvent then calculates with
// them; on a window already calculated, Calcular has to follow.
void TfPortfolio::DefinirPeriodo(const PeriodoPortfolio& periodo)
{
    // Ticking also enables the date field through the toggled signal. An invalid end just unticks
    // the box and leaves the old date in the field, where Periodo ignores it.
    chkDesde_->setChecked(periodo.desde.isValid());
    if (periodo.desde.isValid())
        edtDesde_->setDate(periodo.desde);
    chkAte_->setChecked(periodo.ate.isValid());
    if (periodo.ate.isValid())
        edtAte_->setDate(periodo.ate);
}

PeriodoPortfolio TfPortfolio::Periodo() const
{
    // An unticked box gives a null date, the mark of an open end: only "até" ticked means
    // everything up to that day.
    return {chkDesde_->isChecked() ? edtDesde_->date() : QDate(), chkAte_->isChecked() ? edtAte_->date() : QDate()};
}

void TfPortfolio::showEvent(QShowEvent* e)
{
    TfFormPadrao::showEvent(e);
    AplicarEstiloAbas(paginas_);
    // Hiding and showing the window again keeps the figures, and a Calcular made before the first
    // show isn't repeated.
    if (!calculado_)
        Calcular();
}

void TfPortfolio::Calcular()
{
    if (!dm_)
        return;
    // Set before the read, so a read that fails isn't tried again, with its message, on each show.
    // Without a connection the flag stays false and the next show makes another attempt.
    calculado_ = true;
    try {
        // If the read throws, the assignment doesn't happen: portfolio_, the tables and the charts
        // all keep the previous result together.
        portfolio_ = CalcularPortfolio(*dm_, Periodo(), LerEntradasPortfolio(*dm_));
    } catch (const ErroBanco& erro) {
        MensagemErro(erro.mensagem(), this);
        return;
    }
    // Sorting is off while the rows are replaced and comes back once all are in, so the order is
    // worked out on the full set.
    tabela_->setSortingEnabled(false);
    // Removes the rows but keeps the headings, which were set once in the constructor.
    modelo_->removeRows(0, modelo_->rowCount());
    for (const AplicacaoPortfolio& a : portfolio_.aplicacoes) {
        const QStringList celulas = LinhaPortfolio(a);
        QList<QStandardItem*> linha;
        for (int c = 0; c < celulas.size(); ++c) {
            auto* item = new QStandardItem(celulas.at(c));
            item->setData(chaveOrdem(a, c), PapelOrdem);
            // Right-aligns the figures, columns 2, 3 and 5 to 12; the two texts, the size class in
            // 4 and the date in 13 keep the default alignment.
            if (c >= 2 && c != 4 && c != 13)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            linha << item;
        }
        modelo_->appendRow(linha);
    }
    tabela_->setSortingEnabled(true);
    // Sorts by the column and direction the header already indicates, so the user's choice
    // survives a recalculation.
    tabela_->sortByColumn(tabela_->horizontalHeader()->sortIndicatorSection(),
                          tabela_->horizontalHeader()->sortIndicatorOrder());

    // Unlike removeRows, clear drops the headings too, hence the line that sets them again.
    modeloAnos_->clear();
    modeloAnos_->setHorizontalHeaderLabels(ColunasAnosPortfolio());
    for (auto it = portfolio_.porAno.cbegin(); it != portfolio_.porAno.cend(); ++it) {
        QList<QStandardItem*> linha;
        for (const QString& celula : LinhaAnoPortfolio(it.key(), it.value())) {
            auto* item = new QStandardItem(celula);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            linha << item;
        }
        modeloAnos_->appendRow(linha);
    }
    // The charts are built from portfolio_, the same result as the tables, and without a further
    // read of the data.
    tamanho_->DefinirGrafico(GraficoTamanhoPortfolio(portfolio_));
    evolucao_->DefinirGrafico(GraficoEvolucaoPortfolio(portfolio_));
    trabalho_->DefinirGrafico(GraficoTrabalhoPortfolio(portfolio_));
}

// Here true means print, the reverse of the flag taken by the relatorio of the count windows.
void TfPortfolio::Imprimir() { relatorio(true); }
void TfPortfolio::Visualizar() { relatorio(false); }

void TfPortfolio::relatorio(bool imprimir)
{
    if (!dm_)
        return;
    PedidoRelatorio pedido = Impressao().PedidoAtual();
    // The period is taken from the filter fields at the moment of the request and goes with it as
    // two separate dates.
    pedido.periodoDesde = Periodo().desde;
    pedido.periodoAte = Periodo().ate;
    SaidasJanela saidas;
    (imprimir ? saidas.imprimir : saidas.visualizar) = true;
    Impressao().Emitir(*dm_, Relatorio::Portfolio, pedido, saidas, this);
}
