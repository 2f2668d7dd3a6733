/*
 * Builds the table repair window and runs its three pages: check and rebuild, block size, and
 * packing. Choosing a table stores its name in tabela_, clears the old results and reads its
 * figures into propriedades_, which feeds the labels and the choices of the resize page. The
 * database work is done by functions that take the connection dm_; the methods here guard the
 * call, show the wait cursor, report the outcome and read the figures again. The table list is
 * filled on the first show, so a connection other than the default has to be given before that.
 */
#include "TfRepair.h"

#include "Cores.h"
#include "Dialogos.h"
#include "EstiloAbas.h"
#include "Global.h"
#include "LogManutencao.h"
#include "ModuloDados.h"
#include "Utilitarios.h"
#include "VerificacaoBase.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QGroupBox* grupo(const QString& titulo, const QColor& cor, QWidget* pai)
{
    auto* g = new QGroupBox(titulo, pai);
    PintarFundo(g, cor);
    return g;
}

// `nome` is read as Latin-1, so it has to stay free of UTF-8 accents, unlike `texto`.
QPushButton* botao(const QString& texto, const char* nome, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    return b;
}

// Entry i has to match entry i of `textos` in lerPropriedades, because valores_ is built in this
// order and filled by index. The text is also the search key of Propriedade, and zerar compares it
// with "Linguagem:", so a reworded label has to be changed there too.
const char* const Rotulos[] = {"Campos:", "Tamanho registro:", "Página de código:", "Tamanho bloco:", "Nível:",
                               "Versão da estrutura:", "Índices:", "Linguagem:", "Integridade Restrita:"};

} // namespace

TfRepair::TfRepair(QWidget* pai) : TfFormPadrao(QStringLiteral("fRepair"), pai), dm_(dmApf)
{
    setWindowTitle(QStringLiteral("Reparar Tabelas"));
    DefinirTopicoAjuda(305);

    // Table choice.
    auto* selecao = grupo(QStringLiteral(" Seleção de tabelas "), uGlobal.CorDestaque1, this);
    auto* formSelecao = new QFormLayout(selecao);
    cbTabelas_ = new QComboBox(selecao);
    cbTabelas_->setObjectName(QStringLiteral("cbTabelas"));
    edtSelecionada_ = new QLineEdit(selecao);
    edtSelecionada_->setObjectName(QStringLiteral("edtSelecionada"));
    edtSelecionada_->setReadOnly(true);
    formSelecao->addRow(QStringLiteral("Tabelas disponíveis"), cbTabelas_);
    formSelecao->addRow(QStringLiteral("Tabela selecionada"), edtSelecionada_);
    // `activated` comes from a pick by the user and not from setCurrentIndex, so SelecionarTabela
    // can move the list without being called again. Picking the same entry twice reads the table
    // again.
    connect(cbTabelas_, &QComboBox::activated, this, [this](int i) { SelecionarTabela(cbTabelas_->itemText(i)); });

    paginas_ = new QTabWidget(this);
    paginas_->setObjectName(QStringLiteral("pgcRepair"));

    // Page "Reparar".
    auto* reparar = new QWidget;
    auto* info = grupo(QStringLiteral(" Informações da tabela "), uGlobal.CorDestaque2, reparar);
    auto* formInfo = new QGridLayout(info);
    for (int i = 0; i < 9; ++i) {
        auto* valor = new QLabel(info);
        valor->setObjectName(QStringLiteral("lblPropriedade%1").arg(i));
        valores_ << qMakePair(QString::fromUtf8(Rotulos[i]), valor);
        // Five properties to a column pair: i = 7 gives row 7 % 5 = 2 and label column (7 / 5) * 2
        // = 2, with its value in column 3. Row 5 stays free for the maximum size.
        formInfo->addWidget(new QLabel(QString::fromUtf8(Rotulos[i]), info), i % 5, (i / 5) * 2);
        formInfo->addWidget(valor, i % 5, (i / 5) * 2 + 1);
    }
    lblMaximo_ = new QLabel(info);
    lblMaximo_->setObjectName(QStringLiteral("lblMaximo"));
    formInfo->addWidget(lblMaximo_, 5, 0, 1, 4);

    auto* relatorio = grupo(QStringLiteral(" Relatório de verificação ou reparação "), uGlobal.CorDestaque3, reparar);
    auto* formRel = new QFormLayout(relatorio);
    const char* fases[] = {"Cabeçalho", "Índices", "Dados", "Reparação"};
    // Bars 0 to 2 belong to the check and bar 3 to the rebuild; Verificar and Reparar rely on
    // these positions.
    for (int i = 0; i < 4; ++i) {
        barras_[i] = new QProgressBar(relatorio);
        barras_[i]->setObjectName(QStringLiteral("pbFase%1").arg(i));
        barras_[i]->setRange(0, 100);
        formRel->addRow(QString::fromUtf8(fases[i]), barras_[i]);
    }
    lblMensagem_ = new QLabel(relatorio);
    lblMensagem_->setWordWrap(true);
    lblMensagem_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblMensagem_->setObjectName(QStringLiteral("lblMensagem"));
    formRel->addRow(lblMensagem_);
    btnVerificar_ = botao(QStringLiteral("Verificar"), "btnVerificar", reparar);
    btnReparar_ = botao(QStringLiteral("Reparar"), "btnReparar", reparar);
    connect(btnVerificar_, &QPushButton::clicked, this, &TfRepair::Verificar);
    connect(btnReparar_, &QPushButton::clicked, this, &TfRepair::Reparar);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnVerificar_);
    botoes->addWidget(btnReparar_);
    auto* lr = new QVBoxLayout(reparar);
    lr->addWidget(info);
    lr->addWidget(relatorio);
    lr->addLayout(botoes);
    // The page was made without a parent; addTab hands it to the tab widget, which then owns it.
    paginas_->addTab(reparar, QStringLiteral("Reparar"));

    // Page "Redimensionar".
    auto* redim = new QWidget;
    auto* lrd = new QVBoxLayout(redim);
    lrd->addWidget(new QLabel(QStringLiteral("Após o redimensionamento, realize a operação de indexação da tabela ou das tabelas\n"
                                             "redimensionadas."),
                              redim));
    lblMaximoRedimensionar_ = new QLabel(redim);
    lblMaximoRedimensionar_->setObjectName(QStringLiteral("lblMaximoRedimensionar"));
    lrd->addWidget(lblMaximoRedimensionar_);
    auto* escolhas = new QGroupBox(QStringLiteral("Redimensionar para:"), redim);
    auto* le = new QHBoxLayout(escolhas);
    const char* tamanhos[] = {"128 MB", "256 MB", "1 GB", "4 GB"};
    // The button index is what Redimensionar passes to BytesDoBloco and what
    // OpcoesDeRedimensionamento answers with, so the order of the sizes must agree with both.
    for (int i = 0; i < 4; ++i) {
        rbTamanhos_[i] = new QRadioButton(QLatin1String(tamanhos[i]), escolhas);
        rbTamanhos_[i]->setObjectName(QStringLiteral("rbTamanho%1").arg(i));
        le->addWidget(rbTamanhos_[i]);
    }
    lrd->addWidget(escolhas);
    lblMensagemRedimensionar_ = new QLabel(redim);
    lrd->addWidget(lblMensagemRedimensionar_);
    lrd->addStretch();
    btnRedimensionar_ = botao(QStringLiteral("Redimensionar"), "btnRedimensionar", redim);
    connect(btnRedimensionar_, &QPushButton::clicked, this, &TfRepair::Redimensionar);
    lrd->addWidget(btnRedimensionar_, 0, Qt::AlignRight);
    paginas_->addTab(redim, QStringLiteral("Redimensionar"));

    // Page "Compactar".
    auto* compactar = new QWidget;
    auto* lc = new QVBoxLayout(compactar);
    lc->addWidget(new QLabel(QStringLiteral("A compactação das tabela irá eliminar os espaços deixados pelas sucessivas exclusões\n"
                                            "de\ndados.\n\nApós a compactação, realize a operação de indexação de tabelas."),
                             compactar));
    mmoCompactacao_ = new QPlainTextEdit(compactar);
    mmoCompactacao_->setObjectName(QStringLiteral("mmoCompactacao"));
    mmoCompactacao_->setReadOnly(true);
    lc->addWidget(mmoCompactacao_, 1);
    chkTodas_ = new QCheckBox(QStringLiteral("Compactar todas as tabelas"), compactar);
    chkTodas_->setObjectName(QStringLiteral("chkTodas"));
    btnCompactar_ = botao(QStringLiteral("Compactar"), "btnCompactar", compactar);
    connect(btnCompactar_, &QPushButton::clicked, this, &TfRepair::Compactar);
    // Packing everything needs no chosen table, so this box alone can enable the button;
    // habilitarAcoes applies the same rule.
    connect(chkTodas_, &QCheckBox::toggled, this, [this](bool marcado) { btnCompactar_->setEnabled(marcado || !tabela_.isEmpty()); });
    auto* lcb = new QHBoxLayout;
    lcb->addWidget(chkTodas_);
    lcb->addStretch();
    lcb->addWidget(btnCompactar_);
    lc->addLayout(lcb);
    paginas_->addTab(compactar, QStringLiteral("Compactar"));
    // Connected after the pages are added, so building them does not trigger it. The size choices
    // are worked out on entering the page, from the figures read last.
    connect(paginas_, &QTabWidget::currentChanged, this, [this, redim](int) {
        if (paginas_->currentWidget() == redim)
            prepararRedimensionar();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(selecao);
    layout->addWidget(paginas_, 1);
    // Has to stay after the widgets are made: both calls use controls from several pages, and
    // those pointers have no value before.
    zerar();
    habilitarAcoes(false);
    resize(620, 560);
}

// Exact match, including case and the final colon; an unknown label gives null, which the caller
// has to check.
QLabel* TfRepair::Propriedade(const QString& rotulo) const
{
    for (const auto& v : valores_)
        if (v.first == rotulo)
            return v.second;
    return nullptr;
}

// The flag makes the filling happen once, so hiding and showing the window again keeps the list,
// the page and the chosen table.
void TfRepair::showEvent(QShowEvent* e)
{
    TfFormPadrao::showEvent(e);
    if (preenchida_)
        return;
    preenchida_ = true;
    AplicarEstiloAbas(paginas_);
    paginas_->setCurrentIndex(0);
    preencher();
}

void TfRepair::preencher()
{
    cbTabelas_->clear();
    if (!dm_)
        return;
    try {
        cbTabelas_->addItems(TabelasDaBase(*dm_));
    } catch (const ErroBanco& e) {
        MensagemErro(e.mensagemComCausa(), this);
    }
    // Adding items to an empty combo box selects the first one; -1 undoes that, so the list does
    // not show a table that was never chosen.
    cbTabelas_->setCurrentIndex(-1);
}

// Clears the results and the stored figures but keeps tabela_, so the callers can go on to work on
// the same table. "Linguagem:" holds text rather than a figure and gets a dash.
void TfRepair::zerar()
{
    for (QProgressBar* b : barras_)
        b->setValue(0);
    lblMensagem_->clear();
    lblMensagem_->setToolTip(QString());
    propriedades_ = PropriedadesTabela{};
    for (const auto& v : valores_)
        v.second->setText(v.first == QStringLiteral("Linguagem:") ? QStringLiteral("-") : QStringLiteral("0"));
    lblMaximo_->clear();
}

// Packing stays available with `sim` false while "all tables" is ticked.
void TfRepair::habilitarAcoes(bool sim)
{
    btnVerificar_->setEnabled(sim);
    btnReparar_->setEnabled(sim);
    btnRedimensionar_->setEnabled(sim);
    btnCompactar_->setEnabled(sim || chkTodas_->isChecked());
}

// The reset comes before the reading: if the properties cannot be read, the labels show zeros and
// not the figures of the previous table.
void TfRepair::SelecionarTabela(const QString& tabela)
{
    tabela_ = tabela;
    // MatchFixedString ignores case, so "clientes" finds "CLIENTES". A name not in the list leaves
    // the list where it was but still becomes the chosen table.
    const int i = cbTabelas_->findText(tabela, Qt::MatchFixedString);
    if (i >= 0)
        cbTabelas_->setCurrentIndex(i);
    edtSelecionada_->setText(dm_ ? SemBarra(LocalizacaoBase(*dm_)) + QDir::separator() + tabela : tabela);
    habilitarAcoes(true);
    zerar();
    lerPropriedades();
}

// Read errors go to the log without a message box, so the callers can use it after a failure of
// their own without a second error on screen. It leaves the bars and the result message alone.
void TfRepair::lerPropriedades()
{
    if (!dm_ || tabela_.isEmpty())
        return;
    try {
        propriedades_ = LerPropriedades(*dm_, tabela_);
    } catch (const ErroBanco& e) {
        qCInfo(LogManutencao).noquote() << "table properties not read:" << e.mensagemComCausa();
        return; // a table that cannot be read leaves the figures as they are
    }
    const PropriedadesTabela& p = propriedades_;
    const QString textos[] = {p.campos, p.tamanhoRegistro, p.paginaCodigo, p.tamanhoBloco, p.nivel,
                              p.versaoEstrutura, p.indices, p.linguagem, p.integridadeRestrita};
    for (int i = 0; i < 9; ++i)
        valores_.at(i).second->setText(textos[i]);
    lblMaximo_->setText(TextoTamanhoMaximo(p.tamanhoMaximo));
}

// The bars show finished phases, not running progress: they go from 0 to 100 once the check
// returns, and stay at 0 when it throws.
void TfRepair::Verificar()
{
    if (!dm_ || tabela_.isEmpty())
        return;
    zerar();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const ResultadoVerificacao r = VerificarTabela(*dm_, tabela_);
        for (int i = 0; i < 3; ++i)
            barras_[i]->setValue(100);
        lblMensagem_->setText(MensagemVerificacao(r));
        lblMensagem_->setToolTip(r.problemas.join(QLatin1Char('\n')));
        QApplication::restoreOverrideCursor();
    } catch (const ErroBanco& e) {
        // The cursor is restored before the error box, which would otherwise open under the wait
        // cursor. The properties are read again because zerar has just blanked them.
        QApplication::restoreOverrideCursor();
        lerPropriedades();
        MensagemErro(e.mensagemComCausa(), this);
        return;
    }
    lerPropriedades();
}

// Checks first, then rebuilds. Bar 3 fills on success alone, so a failed rebuild shows three full
// bars and an empty one, with the error in the tooltip.
void TfRepair::Reparar()
{
    if (!dm_ || tabela_.isEmpty())
        return;
    zerar();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The result is not used: problems found do not stop the rebuild, while an ErroBanco ends
        // it here before the table is touched by RepararTabela.
        VerificarTabela(*dm_, tabela_);
    } catch (const ErroBanco& e) {
        QApplication::restoreOverrideCursor();
        lerPropriedades();
        MensagemErro(e.mensagemComCausa(), this);
        return;
    }
    for (int i = 0; i < 3; ++i)
        barras_[i]->setValue(100);
    const ResultadoReparo r = RepararTabela(*dm_, tabela_, uGlobal.PastaTemp);
    QApplication::restoreOverrideCursor();
    if (r.sucesso) {
        barras_[3]->setValue(100);
        lblMensagem_->setToolTip(QStringLiteral("Registros mantidos: %1").arg(r.mantidos));
    } else {
        lblMensagem_->setToolTip(r.erro);
    }
    lblMensagem_->setText(MensagemReparo(r));
    lerPropriedades();
    // Rows taken out of the table are never left to a tooltip.
    if (r.duplicados > 0 || r.problemas > 0)
        MensagemAviso(MensagemReparo(r), this);
}

void TfRepair::prepararRedimensionar()
{
    for (QRadioButton* rb : rbTamanhos_) {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted while the old choice is cleared and put back afterwards.
        rb->setAutoExclusive(false);
        rb->setChecked(false);
        rb->setEnabled(false);
        rb->setAutoExclusive(true);
    }
    lblMensagemRedimensionar_->clear();
    lblMaximoRedimensionar_->setText(lblMaximo_->text());
    const OpcoesRedimensionar o = OpcoesDeRedimensionamento(propriedades_.blocoKb);
    for (int i = 0; i < 4; ++i)
        rbTamanhos_[i]->setEnabled(o.habilitadas[i]);
    // A negative `escolhida` means no suggestion, and the buttons are left unchecked.
    if (o.escolhida >= 0)
        rbTamanhos_[o.escolhida]->setChecked(true);
}

void TfRepair::Redimensionar()
{
    if (!dm_ || tabela_.isEmpty())
        return;
    // A button has to be both checked and enabled to count; -1 stands for no choice.
    int escolha = -1;
    for (int i = 0; i < 4; ++i)
        if (rbTamanhos_[i]->isChecked() && rbTamanhos_[i]->isEnabled())
            escolha = i;
    if (escolha >= 0) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            RedimensionarBase(*dm_, BytesDoBloco(escolha));
            QApplication::restoreOverrideCursor();
        } catch (const ErroBanco& e) {
            QApplication::restoreOverrideCursor();
            MensagemErro(e.mensagemComCausa(), this);
            return;
        }
    }
    MensagemInformacao(QStringLiteral("Tabela redimensionada!"), this);
    // Going back to the first page shows the new figures there; the resize choices are worked out
    // again from them on the next visit.
    paginas_->setCurrentIndex(0);
    lerPropriedades();
}

void TfRepair::Compactar()
{
    if (!dm_)
        return;
    mmoCompactacao_->clear();
    QStringList tabelas;
    // "All" takes the names loaded into the list on the first show, not a fresh reading of the
    // database, and wins over the chosen table.
    if (chkTodas_->isChecked()) {
        for (int i = 0; i < cbTabelas_->count(); ++i)
            tabelas << cbTabelas_->itemText(i);
    } else if (!tabela_.isEmpty()) {
        tabelas << tabela_;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QStringList relatorio = CompactarTabelas(*dm_, tabelas);
    QApplication::restoreOverrideCursor();
    mmoCompactacao_->setPlainText(relatorio.join(QLatin1Char('\n')));
    // Refreshes the chosen table's figures; with "all" ticked and no table chosen it returns at
    // once.
    lerPropriedades();
}
