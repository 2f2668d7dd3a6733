#include "TfHistorico.h"

#include "Dialogos.h"
#include "ErrosBanco.h"
#include "ModuloDados.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFont>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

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

QString textoValor(const QJsonObject& valores, const QString& coluna)
{
    if (valores.isEmpty() || !valores.contains(coluna))
        return QString();
    const QJsonValue v = valores.value(coluna);
    return v.isDouble() ? QString::number(v.toDouble()) : v.toString();
}

} // namespace

TfHistorico::TfHistorico(const QString& aplicativo, const QString& projeto, const QString& tabela,
                         const QString& item, QWidget* pai)
    : TfFormPadrao(QStringLiteral("fHistorico"), pai), aplicativo_(aplicativo), projeto_(projeto), tabela_(tabela),
      item_(item), dm_(dmApf)
{
    setWindowTitle(item.isEmpty() && tabela.isEmpty()
                       ? QStringLiteral("Histórico - %1 / %2").arg(aplicativo, projeto)
                       : QStringLiteral("Histórico - %1 / %2 - %3 %4").arg(aplicativo, projeto, tabela, item).trimmed());
    DefinirTopicoAjuda(187);

    auto* filtro = new QGridLayout;
    chkPeriodo_ = new QCheckBox(QStringLiteral("Período de"), this);
    chkPeriodo_->setObjectName(QStringLiteral("chkPeriodo"));
    chkPeriodo_->setAccessibleName(QStringLiteral("Filtrar por período"));
    const QDate hoje = QDate::currentDate();
    edtDesde_ = new QDateEdit(hoje.addMonths(-1), this);
    edtDesde_->setObjectName(QStringLiteral("edtDesde"));
    edtDesde_->setAccessibleName(QStringLiteral("De"));
    edtAte_ = new QDateEdit(hoje, this);
    edtAte_->setObjectName(QStringLiteral("edtAte"));
    edtAte_->setAccessibleName(QStringLiteral("Até"));
    for (QDateEdit* d : {edtDesde_, edtAte_}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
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
    filtro->setColumnStretch(5, 1);

    lista_ = novaTabela(QStringLiteral("grdAlteracoes"), QStringLiteral("Alterações"),
                        {QStringLiteral("Data e Hora"), QStringLiteral("Usuário"), QStringLiteral("Computador"),
                         QStringLiteral("Operação"), QStringLiteral("Tabela"), QStringLiteral("Item")},
                        this);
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
    connect(lista_, &QTableWidget::currentCellChanged, this, [this](int linha) { mostrarValores(linha); });
    resize(760, 520);
}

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
        lida_ = true;
        Filtrar();
    }
}

void TfHistorico::Filtrar()
{
    FiltroHistorico f;
    f.aplicativo = aplicativo_;
    f.projeto = projeto_;
    f.tabela = tabela_;
    f.item = item_;
    if (chkPeriodo_->isChecked()) {
        f.desde = QDateTime(edtDesde_->date(), QTime(0, 0, 0));
        f.ate = QDateTime(edtAte_->date(), QTime(23, 59, 59));
    }
    f.pessoa = edtUsuario_->text();
    alteracoes_.clear();
    try {
        if (dm_)
            alteracoes_ = LerHistorico(*dm_, f);
    } catch (const ErroBanco& e) {
        MensagemErro(e.mensagem(), this);
    }
    lista_->setRowCount(0);
    lista_->setRowCount(int(alteracoes_.size()));
    for (int i = 0; i < alteracoes_.size(); ++i) {
        const Alteracao& a = alteracoes_.at(i);
        const QStringList colunas{a.quando.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), a.quem.nome,
                                  a.quem.computador, a.operacao, a.tabela, a.item};
        for (int c = 0; c < colunas.size(); ++c)
            lista_->setItem(i, c, new QTableWidgetItem(colunas.at(c)));
    }
    lista_->resizeColumnsToContents();
    valores_->setRowCount(0);
    if (!alteracoes_.isEmpty())
        lista_->setCurrentCell(0, 0);
}

void TfHistorico::mostrarValores(int linha)
{
    valores_->setRowCount(0);
    if (linha < 0 || linha >= alteracoes_.size())
        return;
    const Alteracao& a = alteracoes_.at(linha);
    QStringList colunas = a.antes.keys();
    for (const QString& c : a.depois.keys())
        if (!colunas.contains(c))
            colunas << c;
    valores_->setRowCount(int(colunas.size()));
    for (int i = 0; i < colunas.size(); ++i) {
        const QString& c = colunas.at(i);
        const QString antes = textoValor(a.antes, c), depois = textoValor(a.depois, c);
        const bool mudou = a.antes.value(c) != a.depois.value(c);
        int coluna = 0;
        for (const QString& texto : {c, antes, depois}) {
            auto* item = new QTableWidgetItem(texto);
            if (mudou) {
                QFont negrito = item->font();
                negrito.setBold(true);
                item->setFont(negrito);
            }
            valores_->setItem(i, coluna++, item);
        }
    }
    valores_->resizeColumnsToContents();
}
