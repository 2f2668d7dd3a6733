/*
 * Builds the window shared by the project detail screens and runs its switch between list and
 * operation page. Derived classes put their widgets into the upper panel and the form, and supply
 * the commands and LerLista as virtual methods. Whether an operation is open is not kept in a
 * flag: it follows from the operation page being a tab, which AbrirOperacao adds and Retornar
 * removes. The current grid row is the other shared state, read through TemLinha and TextoAtual
 * and kept in place by MostrarLinhas across a new read.
 */
#include "TfDetalheProjeto.h"

#include "AcoesBarra.h"
#include "Dialogos.h"
#include "EstiloAbas.h"
#include "FasesCustos.h"
#include "Global.h"
#include "ModuloDados.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

// Application and project are copied when the window opens, so a later change of the current
// project does not redirect its reads and writes.
TfDetalheProjeto::TfDetalheProjeto(const QString& nomeJanela, const QString& titulo, int topico,
                                   const QString& paginaLista, const QStringList& colunas,
                                   const ContextoProjeto& projeto, QWidget* pai)
    : TfFormPadrao(nomeJanela, pai), dm_(dmApf), aplicacao_(projeto.AplicacaoAtual), projeto_(projeto.ProjetoAtual)
{
    setWindowTitle(titulo);
    DefinirTopicoAjuda(topico);
    auto* principal = new QVBoxLayout(this);
    painel_ = new QHBoxLayout;
    principal->addLayout(painel_);
    barra_ = new QToolBar(this);
    barra_->setObjectName(QStringLiteral("tbrDetalhe"));
    principal->addWidget(barra_);
    AdicionarComando("acIncluir", QStringLiteral("Incluir"), "list-add");
    AdicionarComando("acAlterar", QStringLiteral("Alterar"), "document-edit");
    AdicionarComando("acExcluir", QStringLiteral("Excluir"), "list-remove");
    // Created after the three commands above, which were appended while sair_ was still null. From
    // here on AdicionarComando inserts before it.
    sair_ = CriarAcaoBarra(this, "acSair", QStringLiteral("Sair"), "application-exit", QStyle::SP_DialogCloseButton);
    barra_->addAction(sair_);
    connect(sair_, &QAction::triggered, this, [this] { Fechar(); });
    // The actions are found by object name, so these names must match those given to
    // AdicionarComando. The lambdas make the virtual call at the click, when the derived object is
    // complete.
    connect(findChild<QAction*>(QStringLiteral("acIncluir")), &QAction::triggered, this, [this] { Incluir(); });
    connect(findChild<QAction*>(QStringLiteral("acAlterar")), &QAction::triggered, this, [this] { Alterar(); });
    connect(findChild<QAction*>(QStringLiteral("acExcluir")), &QAction::triggered, this, [this] { Excluir(); });

    paginas_ = new QTabWidget(this);
    paginas_->setObjectName(QStringLiteral("pgcDetalhe"));
    grade_ = new QTableWidget(0, int(colunas.size()), paginas_);
    grade_->setObjectName(QStringLiteral("grdLista"));
    grade_->setHorizontalHeaderLabels(colunas);
    // Cells are not edited in place; values change through the operation page and Confirmar.
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at a time, because the commands act on the current row.
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->setAlternatingRowColors(true);
    grade_->verticalHeader()->hide();
    grade_->setAccessibleName(QStringLiteral("Lista - ") + titulo);
    paginas_->addTab(grade_, paginaLista);

    paginaOperacao_ = new QWidget(paginas_);
    // The page becomes a tab only while an operation is open; until then it is not drawn over the list.
    paginaOperacao_->hide();
    auto* operacao = new QVBoxLayout(paginaOperacao_);
    lblOperacao_ = new QLabel(paginaOperacao_);
    lblOperacao_->setObjectName(QStringLiteral("lblOperacao"));
    operacao->addWidget(lblOperacao_);
    // Left empty here; the derived constructors add their rows through FormularioOperacao().
    formulario_ = new QFormLayout;
    operacao->addLayout(formulario_);
    auto* botoes = new QHBoxLayout;
    auto* confirmar = new QPushButton(QStringLiteral("Confirmar"), paginaOperacao_);
    confirmar->setObjectName(QStringLiteral("btnConfirmar"));
    auto* retornar = new QPushButton(QStringLiteral("Retornar"), paginaOperacao_);
    retornar->setObjectName(QStringLiteral("btnRetornar"));
    botoes->addStretch(1);
    botoes->addWidget(confirmar);
    botoes->addWidget(retornar);
    operacao->addLayout(botoes);
    operacao->addStretch(1);
    connect(confirmar, &QPushButton::clicked, this, [this] { Confirmar(); });
    connect(retornar, &QPushButton::clicked, this, &TfDetalheProjeto::Retornar);
    principal->addWidget(paginas_, 1);
}

// Creates and places the action only. The caller connects it, through the returned pointer or its
// name.
QAction* TfDetalheProjeto::AdicionarComando(const char* nome, const QString& texto, const char* icone)
{
    QAction* a = CriarAcaoBarra(this, nome, texto, icone, QStyle::SP_FileIcon);
    barra_->insertAction(sair_, a); // before "Sair"; at the end while the frame is built
    return a;
}

void TfDetalheProjeto::showEvent(QShowEvent* e)
{
    TfFormPadrao::showEvent(e);
    // A window can be shown many times; styles and colours are applied at the first showing only.
    if (preparada_)
        return;
    preparada_ = true;
    AplicarEstiloAbas(paginas_);
    AplicarCoresGrade(grade_);
}

QString TfDetalheProjeto::Operacao() const
{
    // The label keeps its last caption after the page is removed, so its text counts only while
    // the page is a tab.
    return paginas_->indexOf(paginaOperacao_) >= 0 ? lblOperacao_->text() : QString();
}

void TfDetalheProjeto::AbrirOperacao(const QString& operacao)
{
    lblOperacao_->setText(operacao);
    // If the page is already open, for instance when Incluir follows Alterar, it is reused and
    // just the caption changes.
    if (paginas_->indexOf(paginaOperacao_) < 0)
        paginas_->addTab(paginaOperacao_, QStringLiteral("Operação"));
    paginas_->setCurrentWidget(paginaOperacao_);
}

void TfDetalheProjeto::Retornar()
{
    const int pagina = paginas_->indexOf(paginaOperacao_);
    // removeTab takes the page out without deleting it, so the form and its fields are there for
    // the next operation.
    if (pagina >= 0)
        paginas_->removeTab(pagina);
    paginas_->setCurrentWidget(grade_);
    LerLista();
}

void TfDetalheProjeto::MostrarLinhas(const QList<QStringList>& linhas, const QList<int>& colunasNumericas)
{
    // Remembered before the row count changes, since shrinking the grid can move the current row.
    const int atual = grade_->currentRow();
    grade_->setRowCount(int(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i)
        for (int c = 0; c < linhas.at(i).size(); ++c) {
            auto* item = new QTableWidgetItem(linhas.at(i).at(c));
            if (colunasNumericas.contains(c))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The grid takes ownership of the item and deletes the one that was in the cell.
            grade_->setItem(i, c, item);
        }
    // Keeps the selection near its old place. With row 4 current and the last of five rows
    // deleted, four remain and the bound gives row 3; with no current row, -1 becomes 0. An empty
    // list leaves no current row, so TemLinha is false.
    if (!linhas.isEmpty())
        grade_->setCurrentCell(qBound(0, atual, int(linhas.size()) - 1), 0);
}

QString TfDetalheProjeto::TextoAtual(int coluna) const
{
    const int linha = grade_->currentRow();
    if (linha < 0 || !grade_->item(linha, coluna))
        return {};
    return grade_->item(linha, coluna)->text();
}

bool TfDetalheProjeto::TemLinha() const { return grade_->rowCount() > 0 && grade_->currentRow() >= 0; }

bool TfDetalheProjeto::ConferirFase(QLineEdit* numero, QLineEdit* descricao)
{
    const QString texto = numero->text().trimmed();
    // True here means there is nothing to object to: a warning is already open, or there is no
    // database to ask.
    if (verificando_ || !dm_)
        return true;
    if (texto.isEmpty()) {
        descricao->clear();
        return true;
    }
    // An empty description is taken as an unregistered phase. toInt gives 0 for text that is not a
    // number, so such text is looked up as phase 0.
    descricao->setText(DescricaoFase(*dm_, texto.toInt()));
    if (!descricao->text().isEmpty())
        return true;
    verificando_ = true; // the message takes the focus; no second check meanwhile
    MensagemAviso(FaseNaoRegistrada, this);
    verificando_ = false;
    // Done after the message has closed, so the user returns to the number that has to be
    // corrected.
    numero->setFocus();
    return false;
}
