/*
 * Shows the logon rows in a read-only grid and lets the supervisor delete one. Atualizar fills the
 * model from the global dmApf, on the first show and on request; mover and Excluir then work from
 * the grid's current row. The model is emptied before each load, after a deletion and when the
 * window closes.
 */
#include "TfUsuariosAtividade.h"

#include "Dialogos.h"
#include "ErrosBanco.h"
#include "Global.h"
#include "ModuloDados.h"
#include "TabelasAcesso.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TfUsuariosAtividade::TfUsuariosAtividade(QWidget* pai) : TfFormPadrao(QStringLiteral("fUsuariosAtividade"), pai)
{
    setWindowTitle(QStringLiteral("Medirix - Usuários em Atividade"));
    // The window deletes itself on closing, so it must be created with new and no pointer to it
    // may be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    modelo_ = new QStandardItemModel(0, 4, this);
    // The order must match the values appended in Atualizar; Excluir relies on the computer name
    // being column 0.
    modelo_->setHorizontalHeaderLabels({QStringLiteral("Nome do Computador"), QStringLiteral("Nome do Usuário"),
                                        QStringLiteral("Conexão"), QStringLiteral("Usuário (Medirix)")});
    grade_ = new QTableView(this);
    grade_->setObjectName(QStringLiteral("grdLogon"));
    grade_->setAccessibleName(QStringLiteral("Usuários em atividade"));
    grade_->setModel(modelo_);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->horizontalHeader()->setStretchLastSection(true);

    auto* barra = new QHBoxLayout;
    // destino is a code for mover: -1 and 1 step by one row, -2 and 2 jump to the first and last.
    // The inner lambda copies it because the click comes long after this call has ended.
    const auto navegar = [this, barra](const char* nome, const QString& dica, const char* icone, int destino) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(nome));
        b->setToolTip(dica);
        b->setAccessibleName(dica);
        b->setIcon(QIcon::fromTheme(QLatin1String(icone)));
        connect(b, &QToolButton::clicked, this, [this, destino] { mover(destino); });
        barra->addWidget(b);
    };
    navegar("btnPrimeiro", QStringLiteral("Primeiro"), "go-first", -2);
    navegar("btnAnterior", QStringLiteral("Anterior"), "go-previous", -1);
    navegar("btnProximo", QStringLiteral("Próximo"), "go-next", 1);
    navegar("btnUltimo", QStringLiteral("Último"), "go-last", 2);
    barra->addStretch();
    const auto botao = [this, barra](const QString& texto, const char* nome) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nome));
        barra->addWidget(b);
        return b;
    };
    connect(botao(QStringLiteral("Atualizar"), "btnAtualizar"), &QPushButton::clicked, this, &TfUsuariosAtividade::Atualizar);
    connect(botao(QStringLiteral("Excluir"), "btnExcluir"), &QPushButton::clicked, this, &TfUsuariosAtividade::Excluir);
    connect(botao(QStringLiteral("Sair"), "btnSair"), &QPushButton::clicked, this, [this] { Fechar(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grade_);
    layout->addLayout(barra);
    resize(640, 320);
}

void TfUsuariosAtividade::showEvent(QShowEvent* e)
{
    TfFormPadrao::showEvent(e);
    // A show event also comes when a hidden or minimized window returns; only the first one loads
    // the list.
    if (!aberta_) {
        aberta_ = true;
        Atualizar();
    }
}

void TfUsuariosAtividade::closeEvent(QCloseEvent* e)
{
    TfFormPadrao::closeEvent(e);
    // The base may refuse the close, and the list must then stay as it is.
    if (e->isAccepted())
        modelo_->removeRows(0, modelo_->rowCount());
}

void TfUsuariosAtividade::Atualizar()
{
    // Emptied before the connection test, so a lost connection or a failed query leaves an empty
    // grid and not old rows.
    modelo_->removeRows(0, modelo_->rowCount());
    if (!dmApf || !dmApf->conectado())
        return;
    QList<SessaoLogon> sessoes;
    try {
        sessoes = ListarLogons(*dmApf);
    } catch (const ErroBanco& e) {
        MensagemErro(e.mensagem(), this);
        return;
    }
    for (const SessaoLogon& s : sessoes) {
        QList<QStandardItem*> linha;
        for (const QString& v : {s.computador, s.usuarioSistema, s.conexao, s.usuario})
            linha << new QStandardItem(v);
        // The model takes ownership of the items.
        modelo_->appendRow(linha);
    }
    // Selecting the row also makes it current, which gives mover and Excluir a row to start from.
    if (modelo_->rowCount() > 0)
        grade_->selectRow(0);
    AjustarColunasAoConteudo(grade_);
}

void TfUsuariosAtividade::mover(int destino)
{
    const int n = modelo_->rowCount();
    // With no rows the upper bound below would be -1, under the lower bound 0, which qBound does
    // not allow.
    if (n == 0)
        return;
    const int atual = grade_->currentIndex().isValid() ? grade_->currentIndex().row() : 0;
    int linha = destino == -2 ? 0 : destino == 2 ? n - 1 : atual + destino;
    // Steps past either end stay on the end row: with 5 rows, "Próximo" on row 4 asks for 5 and
    // gets 4, and "Anterior" on row 0 asks for -1 and gets 0.
    grade_->selectRow(qBound(0, linha, n - 1));
}

void TfUsuariosAtividade::Excluir()
{
    if (!SessaoAtual().supervisor()) {
        MensagemAviso(QStringLiteral("Somente o usuário Supervisor pode eliminar registros de logon!"), this);
        return;
    }
    const QModelIndex atual = grade_->currentIndex();
    if (!atual.isValid() || !dmApf)
        return;
    // The computer name alone tells ExcluirLogon which row to delete.
    const QString computador = modelo_->item(atual.row(), 0)->text().trimmed();
    if (!Confirmar(QStringLiteral("Excluir ") + computador + QStringLiteral("?"), QStringLiteral("Yes"), this))
        return;
    try {
        // A false result and a database error end alike: the same message, with the list left in
        // place.
        if (!ExcluirLogon(*dmApf, computador)) {
            MensagemErro(QStringLiteral("Erro ao excluir logon!"), this);
            return;
        }
    } catch (const ErroBanco&) {
        MensagemErro(QStringLiteral("Erro ao excluir logon!"), this);
        return;
    }
    // The list stays empty until "Atualizar".
    modelo_->removeRows(0, modelo_->rowCount());
}
