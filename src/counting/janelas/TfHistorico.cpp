/*
 * Shows the recorded changes of a project, or of one of its items, in an upper list, and the
 * values of the chosen change in a lower table. Filtrar turns the controls into a filter, reads
 * the changes into alteracoes_ and resets the model, which looks at that same list; making the
 * first row current then fills the lower table through mostrarValores. The filter of the last
 * reading is kept in filtro_, and the report is built from it, not from the controls. The first
 * reading waits until the window is shown or a report is asked for, so the connection can still be
 * replaced before then.
 */
#include "TfHistorico.h"

#include "Dialogos.h"
#include "ErrosBanco.h"
#include "ModuloDados.h"
#include "Projetos.h"
#include "ServicoImpressao.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

// The changes as rows of the list: a history of many thousands of changes is shown without an item per cell.
class ModeloAlteracoes : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    // The model keeps only a pointer: the list belongs to the window. TfHistorico passes the same
    // address at each reading, so it is the reset, not a changed pointer, that makes the view drop
    // its old rows and ask for the new count.
    void definir(const QList<Alteracao>* alteracoes)
    {
        beginResetModel();
        alteracoes_ = alteracoes;
        endResetModel();
    }
    int rowCount(const QModelIndex& pai = QModelIndex()) const override
    {
        // A valid parent is a cell, and cells of a flat table have no children. Before the first
        // definir the pointer is null and the list counts as empty.
        return pai.isValid() || !alteracoes_ ? 0 : int(alteracoes_->size());
    }
    int columnCount(const QModelIndex& pai = QModelIndex()) const override { return pai.isValid() ? 0 : 6; }
    QVariant data(const QModelIndex& i, int papel) const override
    {
        // Roles other than the displayed text get an empty QVariant, which leaves font, colours
        // and alignment to the view. The text is made on request, so only the cells the view asks
        // for are formatted.
        if (papel != Qt::DisplayRole || !alteracoes_ || i.row() >= alteracoes_->size())
            return {};
        const Alteracao& a = alteracoes_->at(i.row());
        switch (i.column()) {
        case 0: return a.quando.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        case 1: return a.quem.nome;
        case 2: return a.quem.computador;
        case 3: return a.operacao;
        case 4: return a.tabela;
        default: return a.item;
        }
    }
    QVariant headerData(int secao, Qt::Orientation o, int papel) const override
    {
        // The order must match the cases of data() and the count in columnCount: the title at
        // index 3, "Operação", stands over case 3, a.operacao.
        static const QStringList titulos{QStringLiteral("Data e Hora"), QStringLiteral("Usuário"),
                                         QStringLiteral("Computador"), QStringLiteral("Operação"),
                                         QStringLiteral("Tabela"), QStringLiteral("Item")};
        if (o == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < titulos.size())
            return titulos.at(secao);
        return QAbstractTableModel::headerData(secao, o, papel);
    }

private:
    const QList<Alteracao>* alteracoes_ = nullptr;
};

namespace {

// Used both to fill the two day fields and to parse them, and it must also fit their input mask; a
// mismatch would turn each typed day into an invalid date.
const QString FormaDia = QStringLiteral("dd/MM/yyyy");

// Builds a read-only table with one column per title and no rows yet. The parent widget owns it,
// so callers don't delete it.
QTableWidget* novaTabela(const QString& nome, const QString& acessivel, const QStringList& titulos, QWidget* pai)
{
    auto* t = new QTableWidget(0, int(titulos.size()), pai);
    t->setObjectName(nome);
    t->setAccessibleName(acessivel);
    t->setHorizontalHeaderLabels(titulos);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

} // namespace

TfHistorico::TfHistorico(const QString& aplicativo, const QString& projeto, const QString& tabela,
                         const QString& item, QWidget* pai)
    : TfFormPadrao(QStringLiteral("fHistorico"), pai), aplicativo_(aplicativo), projeto_(projeto), tabela_(tabela),
      item_(item), dm_(dmApf)
{
    // The forms of arg with several arguments replace the markers in one pass, so a name that
    // itself contains "%2" is left as it is. With a table but no item the pattern would end in a
    // space, which trimmed() removes.
    setWindowTitle(item.isEmpty() && tabela.isEmpty()
                       ? QStringLiteral("Histórico - %1 / %2").arg(aplicativo, projeto)
                       : QStringLiteral("Histórico - %1 / %2 - %3 %4").arg(aplicativo, projeto, tabela, item).trimmed());
    DefinirTopicoAjuda(187);

    auto* filtro = new QGridLayout;
    chkPeriodo_ = new QCheckBox(QStringLiteral("Período de"), this);
    chkPeriodo_->setObjectName(QStringLiteral("chkPeriodo"));
    chkPeriodo_->setAccessibleName(QStringLiteral("Filtrar por período"));
    const QDate hoje = QDate::currentDate();
    // The suggested period runs from a month ago to today; addMonths falls back to the last day of
    // a shorter month, so on 31 March it starts on the last day of February. Filtrar ignores both
    // fields until the period box is ticked.
    edtDesde_ = new QLineEdit(hoje.addMonths(-1).toString(FormaDia), this);
    edtDesde_->setObjectName(QStringLiteral("edtDesde"));
    edtDesde_->setAccessibleName(QStringLiteral("De"));
    edtAte_ = new QLineEdit(hoje.toString(FormaDia), this);
    edtAte_->setObjectName(QStringLiteral("edtAte"));
    edtAte_->setAccessibleName(QStringLiteral("Até"));
    for (QLineEdit* d : {edtDesde_, edtAte_}) {
        // The mask fixes the places of the digits but does not check the calendar: 31/02/2024 fits
        // it, so Filtrar still has to test each day with isValid.
        d->setInputMask(QStringLiteral("99/99/9999"));
        d->setEnabled(false);
    }
    auto* ate = new QLabel(QStringLiteral("até"), this);
    auto* usuario = new QLabel(QStringLiteral("&Usuário:"), this);
    edtUsuario_ = new QLineEdit(this);
    edtUsuario_->setObjectName(QStringLiteral("edtUsuario"));
    edtUsuario_->setAccessibleName(QStringLiteral("Usuário"));
    usuario->setBuddy(edtUsuario_);
    btnFiltrar_ = new QPushButton(QStringLiteral("&Filtrar"), this);
    btnFiltrar_->setObjectName(QStringLiteral("btnFiltrar"));
    btnFiltrar_->setAccessibleName(QStringLiteral("Filtrar"));
    filtro->addWidget(chkPeriodo_, 0, 0);
    filtro->addWidget(edtDesde_, 0, 1);
    filtro->addWidget(ate, 0, 2);
    filtro->addWidget(edtAte_, 0, 3);
    filtro->addWidget(usuario, 0, 4);
    filtro->addWidget(edtUsuario_, 0, 5);
    filtro->addWidget(btnFiltrar_, 0, 6);
    btnImprimir_ = new QPushButton(QStringLiteral("&Imprimir"), this);
    btnImprimir_->setObjectName(QStringLiteral("btnImprimir"));
    btnImprimir_->setAccessibleName(QStringLiteral("Imprimir"));
    btnVisualizar_ = new QPushButton(QStringLiteral("&Visualizar"), this);
    btnVisualizar_->setObjectName(QStringLiteral("btnVisualizar"));
    btnVisualizar_->setAccessibleName(QStringLiteral("Visualizar"));
    filtro->addWidget(btnImprimir_, 0, 7);
    filtro->addWidget(btnVisualizar_, 0, 8);
    filtro->setColumnStretch(5, 1);

    lista_ = new QTableView(this);
    lista_->setObjectName(QStringLiteral("grdAlteracoes"));
    lista_->setAccessibleName(QStringLiteral("Alterações"));
    lista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista_->setSelectionMode(QAbstractItemView::SingleSelection);
    lista_->verticalHeader()->hide();
    lista_->horizontalHeader()->setStretchLastSection(true);
    // The widths from the first rows: measuring every row of a long history would take longer than reading it.
    lista_->horizontalHeader()->setResizeContentsPrecision(200);
    // The view is made the parent because setModel does not take ownership; this way the model is
    // destroyed together with the view.
    modelo_ = new ModeloAlteracoes(lista_);
    lista_->setModel(modelo_);
    valores_ = novaTabela(QStringLiteral("grdValores"), QStringLiteral("Valores antes e depois"),
                          {QStringLiteral("Coluna"), QStringLiteral("Antes"), QStringLiteral("Depois")}, this);
    auto* divisao = new QSplitter(Qt::Vertical, this);
    divisao->setObjectName(QStringLiteral("pnlHistorico"));
    divisao->addWidget(lista_);
    divisao->addWidget(valores_);

    auto* principal = new QVBoxLayout(this);
    principal->addLayout(filtro);
    principal->addWidget(divisao, 1);

    connect(chkPeriodo_, &QCheckBox::toggled, this, [this](bool marcada) {
        edtDesde_->setEnabled(marcada);
        edtAte_->setEnabled(marcada);
    });
    connect(btnFiltrar_, &QPushButton::clicked, this, &TfHistorico::Filtrar);
    connect(edtUsuario_, &QLineEdit::returnPressed, this, &TfHistorico::Filtrar);
    connect(btnImprimir_, &QPushButton::clicked, this, &TfHistorico::Imprimir);
    connect(btnVisualizar_, &QPushButton::clicked, this, &TfHistorico::Visualizar);
    // This has to come after setModel, which gives the view the selection model connected here.
    // When no row is current, atual.row() is -1, which mostrarValores takes as nothing to show.
    connect(lista_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) { mostrarValores(atual.row()); });
    resize(760, 520);
}

// Qt::Window keeps it a separate window although it has a parent, and the flag is set before
// show() because changing it hides a widget. The window deletes itself on closing, so the returned
// pointer must not be used after that.
TfHistorico* AbrirHistorico(QWidget* origem, const QString& aplicativo, const QString& projeto, const QString& tabela,
                            const QString& item)
{
    auto* janela = new TfHistorico(aplicativo, projeto, tabela, item, origem);
    janela->setWindowFlag(Qt::Window);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->show();
    return janela;
}

void TfHistorico::showEvent(QShowEvent* e)
{
    TfFormPadrao::showEvent(e);
    if (!lida_) {
        // Set before the reading, so that a show event arriving while an error message is open
        // does not start a second one. Later shows keep the list as it is.
        lida_ = true;
        Filtrar();
    }
}

// Application, project, table and item are fixed by the constructor; only the period and the
// person come from the controls. Without a connection the list is just emptied.
void TfHistorico::Filtrar()
{
    FiltroHistorico f;
    f.aplicativo = aplicativo_;
    f.projeto = projeto_;
    f.tabela = tabela_;
    f.item = item_;
    if (chkPeriodo_->isChecked()) {
        // A day that is not a date leaves its end of the period open.
        const QDate desde = QDate::fromString(edtDesde_->text(), FormaDia), ate = QDate::fromString(edtAte_->text(), FormaDia);
        // The period covers whole days: with 01/03/2024 in both fields it runs from 00:00:00 to
        // 23:59:59 of that day instead of shrinking to a single instant.
        if (desde.isValid())
            f.desde = QDateTime(desde, QTime(0, 0, 0));
        if (ate.isValid())
            f.ate = QDateTime(ate, QTime(23, 59, 59));
    }
    f.pessoa = edtUsuario_->text();
    // Stored before the reading is tried, so that filtro_ also matches the list when the reading
    // fails and leaves it empty.
    filtro_ = f;
    alteracoes_.clear();
    try {
        if (dm_)
            alteracoes_ = LerHistorico(*dm_, f);
    } catch (const ErroBanco& e) {
        MensagemErro(e.mensagem(), this);
    }
    // Runs after a failed reading too, so the view shows an empty list and not the rows of the
    // previous filter.
    modelo_->definir(&alteracoes_);
    lista_->resizeColumnsToContents();
    // A model reset drops the current row without emitting currentRowChanged. Without this line a
    // filter that finds nothing would leave the values of a change that is no longer listed.
    valores_->setRowCount(0);
    // Making row 0 current emits currentRowChanged, and that is what fills the lower table.
    if (!alteracoes_.isEmpty())
        lista_->setCurrentIndex(modelo_->index(0, 0));
}

void TfHistorico::mostrarValores(int linha)
{
    valores_->setRowCount(0);
    if (linha < 0 || linha >= alteracoes_.size())
        return;
    const Alteracao& a = alteracoes_.at(linha);
    const QList<ColunaAlteracao> colunas = ColunasAlteracao(a, false);
    valores_->setRowCount(int(colunas.size()));
    for (int i = 0; i < colunas.size(); ++i) {
        const ColunaAlteracao& c = colunas.at(i);
        int coluna = 0;
        // The order follows the headings "Coluna", "Antes" and "Depois", with coluna counting 0,
        // 1, 2. A changed column gets all three of its cells in bold, since the font is set per
        // item.
        for (const QString& texto : {c.coluna, c.antes, c.depois}) {
            auto* item = new QTableWidgetItem(texto);
            if (c.mudou) {
                QFont negrito = item->font();
                negrito.setBold(true);
                item->setFont(negrito);
            }
            // The table takes ownership of the item; setRowCount(0) at the next change of row
            // deletes it.
            valores_->setItem(i, coluna++, item);
        }
    }
    valores_->resizeColumnsToContents();
}

void TfHistorico::Imprimir() { relatorio(true); }

void TfHistorico::Visualizar() { relatorio(false); }

void TfHistorico::relatorio(bool imprimir)
{
    if (!dm_)
        return;
    // Only Filtrar fills filtro_, so a report asked for before the window was ever shown reads the
    // list first. Setting lida_ keeps showEvent from reading it again.
    if (!lida_) {
        lida_ = true;
        Filtrar();
    }
    // The request starts from the current one, and what belongs to this window's project is then
    // replaced. If the project is not found, the category of the current request stays; if reading
    // it fails, no report is made.
    PedidoRelatorio pedido = Impressao().PedidoAtual();
    pedido.aplicacao = aplicativo_;
    pedido.projeto = projeto_;
    try {
        // The subtitle names this project's category, which need not be the current project's.
        Projeto p;
        if (LerProjeto(*dm_, aplicativo_, projeto_, p))
            pedido.categoria = p.categoria;
    } catch (const ErroBanco& e) {
        MensagemErro(e.mensagem(), this);
        return;
    }
    // A period or person typed after the last reading does not reach the report until Filtrar has
    // run.
    pedido.historico = filtro_;
    // The conditional below yields the member itself, not a copy, so the assignment sets exactly
    // one of the two outputs.
    SaidasJanela saidas;
    (imprimir ? saidas.imprimir : saidas.visualizar) = true;
    Impressao().Emitir(*dm_, Relatorio::HistoricoAlteracoes, pedido, saidas, this);
}
