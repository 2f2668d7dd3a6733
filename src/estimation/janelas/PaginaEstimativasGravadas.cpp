/*
 * Lists saved estimates and shows two of them side by side with their differences marked. Mostrar
 * keeps the list it is given in lista_ and fills one table row per entry, and Selecionadas relies
 * on that shared order to turn selected rows back into estimates. The buttons only emit signals:
 * saving, choosing what to compare, previewing and deleting belong to the receiver, which reads
 * Titulo and Selecionadas and hands a pair to MostrarComparacao. Each call of Mostrar discards the
 * comparison on screen.
 */
#include "PaginaEstimativasGravadas.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QPushButton* botao(const QString& texto, const char* nome, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    b->setAccessibleName(texto);
    return b;
}

// Looks an output up by its key and returns the text as it was saved, without reformatting. The
// first match wins, and an estimate that lacks the key gives an empty string, so its cell stays
// blank.
QString saida(const EstimativaSalva& s, const char* chave)
{
    for (const LinhaEstimativa& l : s.saidas)
        if (l.chave == QLatin1String(chave))
            return l.valor;
    return {};
}

// The tooltip repeats the whole text because a column may be narrower than its content. The
// caller's table takes ownership of the item through setItem.
QTableWidgetItem* item(const QString& texto, bool numero = false)
{
    auto* i = new QTableWidgetItem(texto);
    i->setToolTip(texto);
    if (numero)
        i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}

} // namespace

PaginaEstimativasGravadas::PaginaEstimativasGravadas(QWidget* pai) : QWidget(pai)
{
    setObjectName(QStringLiteral("pagEstimativasGravadas"));
    auto* principal = new QVBoxLayout(this);
    auto* gravar = new QHBoxLayout;
    auto* rotulo = new QLabel(QStringLiteral("Título:"), this);
    edtTitulo_ = new QLineEdit(this);
    edtTitulo_->setObjectName(QStringLiteral("edtTituloEstimativa"));
    edtTitulo_->setAccessibleName(QStringLiteral("Título da estimativa"));
    edtTitulo_->setMaxLength(100);
    rotulo->setBuddy(edtTitulo_);
    QPushButton* btnGravar = botao(QStringLiteral("Gravar Estimativa"), "btnGravarEstimativa", this);
    gravar->addWidget(rotulo);
    gravar->addWidget(edtTitulo_, 1);
    gravar->addWidget(btnGravar);
    principal->addLayout(gravar);

    // The nine columns are filled by fixed index in Mostrar, so a column added or moved here has
    // to be changed there too.
    grdEstimativas_ = new QTableWidget(0, 9, this);
    grdEstimativas_->setObjectName(QStringLiteral("grdEstimativas"));
    grdEstimativas_->setAccessibleName(QStringLiteral("Estimativas gravadas"));
    grdEstimativas_->setHorizontalHeaderLabels({QStringLiteral("Nº"), QStringLiteral("Título"),
                                                QStringLiteral("Gravada em"), QStringLiteral("Usuário"),
                                                QStringLiteral("Ambiente"), QStringLiteral("Pontos de Função"),
                                                QStringLiteral("Horas Previstas"), QStringLiteral("Prazo Previsto"),
                                                QStringLiteral("Custo Total")});
    grdEstimativas_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdEstimativas_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows can be selected because a comparison may need two; the number selected is not
    // limited here.
    grdEstimativas_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdEstimativas_->verticalHeader()->hide();
    principal->addWidget(grdEstimativas_, 1);

    auto* comandos = new QHBoxLayout;
    QPushButton* comparar = botao(QStringLiteral("Comparar"), "btnCompararEstimativas", this);
    comparar->setToolTip(QStringLiteral("Duas estimativas selecionadas lado a lado, ou uma e a estimativa atual"));
    QPushButton* visualizar = botao(QStringLiteral("Visualizar Estimativa"), "btnVisualizarEstimativa", this);
    QPushButton* excluir = botao(QStringLiteral("Excluir Estimativa"), "btnExcluirEstimativa", this);
    comandos->addWidget(comparar);
    comandos->addWidget(visualizar);
    comandos->addWidget(excluir);
    comandos->addStretch(1);
    principal->addLayout(comandos);

    lblComparacao_ = new QLabel(this);
    lblComparacao_->setObjectName(QStringLiteral("lblComparacao"));
    lblComparacao_->setWordWrap(true);
    principal->addWidget(lblComparacao_);
    grdComparacao_ = new QTableWidget(0, 5, this);
    grdComparacao_->setObjectName(QStringLiteral("grdComparacao"));
    grdComparacao_->setAccessibleName(QStringLiteral("Comparação de estimativas"));
    grdComparacao_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdComparacao_->setWordWrap(true);
    grdComparacao_->verticalHeader()->hide();
    // The user can drag the column widths. MostrarComparacao sets them from the contents each
    // time, and without a stretched last section the narrow mark column stays narrow.
    grdComparacao_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grdComparacao_->horizontalHeader()->setStretchLastSection(false);
    principal->addWidget(grdComparacao_, 2);

    connect(btnGravar, &QPushButton::clicked, this, &PaginaEstimativasGravadas::GravarPedido);
    // Enter in the title field asks for the same save as the button.
    connect(edtTitulo_, &QLineEdit::returnPressed, this, &PaginaEstimativasGravadas::GravarPedido);
    connect(comparar, &QPushButton::clicked, this, &PaginaEstimativasGravadas::CompararPedido);
    connect(visualizar, &QPushButton::clicked, this, &PaginaEstimativasGravadas::VisualizarPedido);
    connect(excluir, &QPushButton::clicked, this, &PaginaEstimativasGravadas::ExcluirPedido);
}

void PaginaEstimativasGravadas::Mostrar(const QList<EstimativaSalva>& lista)
{
    // The copy must stay in step with the rows: row i of the table is lista_.at(i).
    lista_ = lista;
    // setRowCount keeps the rows that remain, so without this a selection made on the old list
    // would carry over to whichever estimates now occupy those rows.
    grdEstimativas_->clearSelection();
    grdEstimativas_->setRowCount(int(lista.size()));
    for (int i = 0; i < lista.size(); ++i) {
        const EstimativaSalva& s = lista.at(i);
        grdEstimativas_->setItem(i, 0, item(QString::number(s.numero), true));
        grdEstimativas_->setItem(i, 1, item(s.titulo));
        grdEstimativas_->setItem(i, 2, item(s.quando.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))));
        grdEstimativas_->setItem(i, 3, item(s.pessoa.nome));
        grdEstimativas_->setItem(i, 4, item(saida(s, "Ambiente")));
        grdEstimativas_->setItem(i, 5, item(saida(s, "PontosFuncao"), true));
        grdEstimativas_->setItem(i, 6, item(saida(s, "HorasPrevistas"), true));
        grdEstimativas_->setItem(i, 7, item(saida(s, "PrazoPrevistoMeses"), true));
        grdEstimativas_->setItem(i, 8, item(saida(s, "CustoTotal"), true));
    }
    grdEstimativas_->resizeColumnsToContents();
    // The compared pair may no longer be in the new list, so its rows and its summary go together.
    grdComparacao_->setRowCount(0);
    lblComparacao_->clear();
}

// Column 0 stands for the whole row, since selection is by rows. Walking lista_ by index rather
// than the selection model gives list order whatever order the user clicked in: clicking row 4 and
// then row 1 returns the estimates of rows 1 and 4.
QList<EstimativaSalva> PaginaEstimativasGravadas::Selecionadas() const
{
    QList<EstimativaSalva> r;
    for (int i = 0; i < lista_.size(); ++i)
        if (grdEstimativas_->item(i, 0) && grdEstimativas_->item(i, 0)->isSelected())
            r << lista_.at(i);
    return r;
}

// Surrounding blanks are dropped, so a title typed as spaces only comes back empty.
QString PaginaEstimativasGravadas::Titulo() const { return edtTitulo_->text().trimmed(); }

void PaginaEstimativasGravadas::MostrarComparacao(const EstimativaSalva& a, const EstimativaSalva& b)
{
    const QList<LinhaDiferenca> linhas = CompararEstimativas(a, b);
    // The two middle headers describe the estimates being compared, so they are set anew on each
    // call, while the other three stay the same.
    grdComparacao_->setHorizontalHeaderLabels(
        {QStringLiteral("Seção"), QStringLiteral("Item"), DescricaoEstimativa(a), DescricaoEstimativa(b),
         QStringLiteral("Difere")});
    grdComparacao_->setRowCount(int(linhas.size()));
    int diferencas = 0;
    for (int i = 0; i < linhas.size(); ++i) {
        const LinhaDiferenca& l = linhas.at(i);
        // One text per column, in header order; the last, at index ColunaMarca, is the mark, or
        // blank when the line is equal.
        const QStringList textos{l.secao, l.rotulo, l.valorA, l.valorB, l.difere ? Marca : QString()};
        for (int c = 0; c < textos.size(); ++c) {
            QTableWidgetItem* x = item(textos.at(c));
            // The whole row goes bold, not only the mark, so a difference can be seen without
            // scrolling to the last column.
            if (l.difere) {
                QFont f = x->font();
                f.setBold(true);
                x->setFont(f);
            }
            grdComparacao_->setItem(i, c, x);
        }
        // The bool counts as 0 or 1.
        diferencas += l.difere;
    }
    grdComparacao_->resizeColumnsToContents();
    // The three cases keep the Portuguese agreement right: 0 gives the "iguais" sentence, 1 gives
    // "1 item difere", and 3 gives "3 itens diferem (marcados com ≠)."
    lblComparacao_->setText(diferencas == 0 ? QStringLiteral("As duas estimativas são iguais.")
                            : diferencas == 1 ? QStringLiteral("1 item difere (marcado com %1).").arg(Marca)
                                              : QStringLiteral("%1 itens diferem (marcados com %2).").arg(diferencas).arg(Marca));
}
