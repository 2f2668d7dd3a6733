/*
 * Lists the cost items of a project with their forecast and actual totals, optionally narrowed to
 * a phase, and lets the user add, change, delete and print them. LerLista fills itens_ and shows
 * one row per entry in the same order, so the current row of the table is also the index into
 * itens_. Incluir and Alterar prepare the entry fields and open an operation; Confirmar checks the
 * fields, writes according to that operation and reads the list again. Phase codes are checked
 * when focus leaves their fields or a phase search closes.
 */
#include "TfDetalharCustos.h"

#include "Dialogos.h"
#include "ErrosBanco.h"
#include "FasesCustos.h"
#include "Global.h"
#include "ParametrosSalvos.h"
#include "ServicoImpressao.h"
#include "TfFasePesquisar.h"
#include "Utilitarios.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>

namespace {
// Two decimals, with surrounding blanks removed. Alterar puts this text into the value fields and
// Confirmar reads them back with LerNumeroEstrito, so the format must remain one that the reader
// accepts.
QString dinheiro(double v) { return FormatarExibicao(QStringLiteral("%0.2n"), v).trimmed(); }

QLineEdit* caixa(QWidget* pai, const char* nome, bool leitura = false)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(leitura);
    return e;
}

QToolButton* botaoFase(QWidget* pai, const char* nome)
{
    auto* b = new QToolButton(pai);
    b->setObjectName(QLatin1String(nome));
    b->setText(QStringLiteral("..."));
    b->setToolTip(QStringLiteral("Selecionar Fase"));
    return b;
}
} // namespace

TfDetalharCustos::TfDetalharCustos(const ContextoProjeto& projeto, QWidget* pai)
    : TfDetalheProjeto(QStringLiteral("fDetalharCustos"), QStringLiteral("Detalhar Custos"), 215, QStringLiteral("Custos"),
                       {"Número", "Fase", "Item", "Descrição do Custo", "Valor Previsto", "Valor Efetivo"}, projeto, pai)
{
    connect(AdicionarComando("acListar", QStringLiteral("Listar"), "document-print-preview"), &QAction::triggered, this,
            &TfDetalharCustos::Listar);
    edtFiltro_ = caixa(this, "edtFiltroFase");
    edtFiltro_->setAccessibleName(QStringLiteral("Fase"));
    QToolButton* btnFiltro = botaoFase(this, "btnFiltroFase");
    edtFiltroDescricao_ = caixa(this, "edtFiltroDescricao", true);
    edtTotalPrevisto_ = caixa(this, "edtTotalPrevisto", true);
    edtTotalEfetivo_ = caixa(this, "edtTotalEfetivo", true);
    edtTotalPrevisto_->setAlignment(Qt::AlignRight);
    edtTotalEfetivo_->setAlignment(Qt::AlignRight);
    PainelSuperior()->addWidget(new QLabel(QStringLiteral("Fase"), this));
    PainelSuperior()->addWidget(edtFiltro_);
    PainelSuperior()->addWidget(btnFiltro);
    PainelSuperior()->addWidget(edtFiltroDescricao_, 1);
    PainelSuperior()->addWidget(new QLabel(QStringLiteral("Custo Total Previsto"), this));
    PainelSuperior()->addWidget(edtTotalPrevisto_);
    PainelSuperior()->addWidget(new QLabel(QStringLiteral("Custo Total Efetivo"), this));
    PainelSuperior()->addWidget(edtTotalEfetivo_);

    edtFase_ = caixa(this, "edtFase");
    edtFase_->setAccessibleName(QStringLiteral("Fase"));
    btnFase_ = botaoFase(this, "btnFase");
    edtFaseDescricao_ = caixa(this, "edtFaseDescricao", true);
    edtItem_ = caixa(this, "edtItem", true);
    edtDescricao_ = caixa(this, "edtDescricao");
    edtDescricao_->setMaxLength(40);
    edtValor_ = caixa(this, "edtValor");
    edtValorEfetivo_ = caixa(this, "edtValorEfetivo");
    auto* linhaFase = new QHBoxLayout;
    linhaFase->addWidget(edtFase_);
    linhaFase->addWidget(btnFase_);
    linhaFase->addWidget(edtFaseDescricao_, 1);
    FormularioOperacao()->addRow(QStringLiteral("Fase"), linhaFase);
    FormularioOperacao()->addRow(QStringLiteral("Item"), edtItem_);
    FormularioOperacao()->addRow(QStringLiteral("Descrição do Custo"), edtDescricao_);
    FormularioOperacao()->addRow(QStringLiteral("Valor Previsto"), edtValor_);
    FormularioOperacao()->addRow(QStringLiteral("Valor Efetivo"), edtValorEfetivo_);

    const std::pair<QLineEdit*, const char*> nomes[] = {
        {edtFiltro_, "Filtrar pela fase"},      {edtFiltroDescricao_, "Descrição da fase filtrada"},
        {edtTotalPrevisto_, "Custo Total Previsto"}, {edtTotalEfetivo_, "Custo Total Efetivo"},
        {edtFaseDescricao_, "Descrição da fase"}};
    for (const auto& [campo, nome] : nomes)
        campo->setAccessibleName(QString::fromUtf8(nome));
    edtFiltro_->installEventFilter(this);
    edtFase_->installEventFilter(this);
    // The filter offers only the phases of the range.
    connect(btnFiltro, &QToolButton::clicked, this, [this] {
        // Without a usable range in the settings the search covers phases 1 to 6. The two limits
        // fill the two question marks in order, lower first.
        const auto faixa = FaixaFases(LerFaixaFases(uGlobal.ArquivoIni)).value_or(std::pair<int, int>{1, 6});
        int fase = 0;
        if (SelecionarFase(this, fase, QStringLiteral(" and NU_FASE between ? and ? "), {faixa.first, faixa.second}))
            edtFiltro_->setText(QString::number(fase));
        // Runs even when the search is cancelled; the list is then read again with the filter text
        // left as it was.
        AoSairFiltro();
    });
    connect(btnFase_, &QToolButton::clicked, this, [this] {
        int fase = 0;
        // The enabled test comes first, so the search does not open while Alterar keeps the phase
        // locked.
        if (edtFase_->isEnabled() && SelecionarFase(this, fase))
            edtFase_->setText(QString::number(fase));
        ConferirFase(edtFase_, edtFaseDescricao_);
    });
    // Must come last: it reads the filter field and writes the totals, which have to exist by
    // then.
    LerLista();
}

void TfDetalharCustos::LerLista()
{
    if (!dm_ || aplicacao_.isEmpty())
        return;
    const QString faixa = LerFaixaFases(uGlobal.ArquivoIni);
    // Empty or non-numeric filter text becomes phase 0.
    const int fase = edtFiltro_->text().trimmed().toInt();
    // On failure the method leaves before itens_, the rows or the totals are touched, so the three
    // still agree with one another.
    try {
        itens_ = LerItensCusto(*dm_, aplicacao_, projeto_, faixa, fase);
    } catch (const ErroBanco& erro) {
        MensagemErro(erro.mensagem(), this);
        return;
    }
    QList<QStringList> linhas;
    double previsto = 0, efetivo = 0;
    // The totals add the stored values, not the formatted texts, so the rounding of single rows
    // does not build up in them.
    for (const LinhaCusto& l : itens_) {
        linhas << QStringList{QString::number(l.custo.fase), l.descricaoFase, QString::number(l.custo.item),
                              l.custo.descricao, dinheiro(l.custo.valor), dinheiro(l.custo.valorEfetivo)};
        previsto += l.custo.valor;
        efetivo += l.custo.valorEfetivo;
    }
    MostrarLinhas(linhas, {0, 2, 4, 5});
    edtTotalPrevisto_->setText(dinheiro(previsto));
    edtTotalEfetivo_->setText(dinheiro(efetivo));
}

void TfDetalharCustos::Incluir()
{
    if (!dm_ || aplicacao_.isEmpty())
        return;
    for (QLineEdit* e : {edtFase_, edtFaseDescricao_, edtItem_, edtDescricao_, edtValor_, edtValorEfetivo_})
        e->clear();
    // A previous Alterar may have left the phase locked, so it is opened again. The item number
    // stays blank until IncluirItemCusto returns one.
    edtFase_->setEnabled(true);
    btnFase_->setEnabled(true);
    AbrirOperacao(Inclusao);
    edtFase_->setFocus();
}

void TfDetalharCustos::Alterar()
{
    if (!TemLinha())
        return;
    const LinhaCusto& l = itens_.at(Lista()->currentRow());
    edtFase_->setText(QString::number(l.custo.fase));
    edtFaseDescricao_->setText(l.descricaoFase);
    edtItem_->setText(QString::number(l.custo.item));
    edtDescricao_->setText(l.custo.descricao);
    edtValor_->setText(dinheiro(l.custo.valor));
    edtValorEfetivo_->setText(dinheiro(l.custo.valorEfetivo));
    // Phase and item number together identify the cost, as the call in Excluir shows, so the phase
    // cannot be edited here; a different phase would point the update at another item.
    edtFase_->setEnabled(false);
    btnFase_->setEnabled(false);
    AbrirOperacao(Alteracao);
    edtDescricao_->setFocus();
}

void TfDetalharCustos::Excluir()
{
    if (!TemLinha() || !dm_)
        return;
    // A copy, not a reference: the question below runs its own event loop, and the entry must stay
    // valid even if itens_ is replaced meanwhile. The :: is needed because this class has its own
    // Confirmar.
    const LinhaCusto l = itens_.at(Lista()->currentRow());
    if (!::Confirmar(QStringLiteral("Excluir o custo selecionado?"), QStringLiteral("Yes"), this))
        return;
    try {
        ExcluirItemCusto(*dm_, aplicacao_, projeto_, l.custo.fase, l.custo.item);
    } catch (const ErroBanco& erro) {
        MensagemErro(erro.mensagem(), this);
        return;
    }
    LerLista();
}

// Stops at the first problem, with the focus on the field concerned. The phase needs its
// description as well as its code; that field is read-only, so the user cannot type it in place of
// a valid phase.
void TfDetalharCustos::Confirmar()
{
    if (!dm_ || Operacao().isEmpty())
        return;
    if (edtFase_->text().trimmed().isEmpty() || edtFaseDescricao_->text().isEmpty()) {
        MensagemAviso(QStringLiteral("Indique uma fase!"), this);
        edtFase_->setFocus();
        return;
    }
    if (edtDescricao_->text().trimmed().isEmpty()) {
        MensagemAviso(QStringLiteral("Preencha o campo!"), this);
        edtDescricao_->setFocus();
        return;
    }
    for (auto [campo, legenda] : {std::pair{edtValor_, "Valor Previsto"}, std::pair{edtValorEfetivo_, "Valor Efetivo"}}) {
        const QString problema = ProblemaValorCustoItem(QString::fromUtf8(legenda), campo->text());
        if (problema.isEmpty())
            continue;
        MensagemAviso(problema, this);
        campo->setFocus();
        return;
    }
    // The values are converted only after both have passed ProblemaValorCustoItem. For a new cost
    // the item field is blank, so the item number here is 0.
    ItemCusto c{edtFase_->text().trimmed().toInt(), edtItem_->text().toInt(), edtDescricao_->text(),
                LerNumeroEstrito(edtValor_->text()), LerNumeroEstrito(edtValorEfetivo_->text())};
    try {
        if (Operacao() == Inclusao)
            edtItem_->setText(QString::number(IncluirItemCusto(*dm_, aplicacao_, projeto_, c)));
        else
            AlterarItemCusto(*dm_, aplicacao_, projeto_, c);
    } catch (const ErroBanco& erro) {
        MensagemErro(erro.mensagem(), this);
        return;
    }
    LerLista();
}

void TfDetalharCustos::Listar()
{
    // itens_ is filled only by LerLista, which requires dm_, so a list with rows also means there
    // was a database module to read it.
    if (itens_.isEmpty()) {
        MensagemAviso(QStringLiteral("Não existem dados a serem listados!"), this);
        return;
    }
    PedidoRelatorio pedido = Impressao().PedidoAtual();
    pedido.aplicacao = aplicacao_;
    pedido.projeto = projeto_;
    bool numero = false;
    const int fase = edtFiltro_->text().trimmed().toInt(&numero);
    // The phase is set only when the filter holds a number; otherwise the request keeps the value
    // it came with.
    if (numero)
        pedido.fase = fase;
    SaidasJanela saidas;
    saidas.visualizar = true;
    Impressao().Emitir(*dm_, Relatorio::DetalhamentoCustos, pedido, saidas, this);
}

// The description is brought up to date before the list is read, as ConferirFase works on the same
// filter field that LerLista reads.
void TfDetalharCustos::AoSairFiltro()
{
    ConferirFase(edtFiltro_, edtFiltroDescricao_);
    LerLista();
}

bool TfDetalharCustos::eventFilter(QObject* alvo, QEvent* evento)
{
    // Checks a phase only when focus moves to another widget inside this window. Switching to
    // another application leaves no focus widget, and a dialog is a separate window, so neither
    // starts a check; Conferindo() holds back a further one. A locked phase is skipped.
    if (evento->type() == QEvent::FocusOut && (alvo == edtFiltro_ || (alvo == edtFase_ && edtFase_->isEnabled()))) {
        const QWidget* foco = QApplication::focusWidget();
        if (foco && foco != alvo && isAncestorOf(foco) && !Conferindo()) {
            if (alvo == edtFiltro_)
                AoSairFiltro();
            else
                ConferirFase(edtFase_, edtFaseDescricao_);
        }
    }
    // The event is passed on whether or not a check ran, so the base class still sees it.
    return TfDetalheProjeto::eventFilter(alvo, evento);
}
