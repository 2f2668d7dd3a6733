/*
 * Shows the phases of one project in a list and lets the user include, change or delete them,
 * using the list page and operation page of TfDetalheProjeto. Incluir and Alterar write nothing:
 * they prepare the fields and open the operation page, and Confirmar then checks what was typed
 * and inserts or updates according to Operacao(). A successful write or deletion ends in LerLista,
 * which reads the rows again. Database errors arrive as ErroBanco and are shown in a message,
 * leaving the window open. The phase range is read from the ini file and written back by
 * PodeFechar.
 */
#include "TfDetalharFases.h"

#include "Dialogos.h"
#include "ErrosBanco.h"
#include "FasesCustos.h"
#include "Global.h"
#include "ParametrosSalvos.h"
#include "TfFasePesquisar.h"
#include "Utilitarios.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QTableWidget>
#include <QToolButton>

namespace {
// Same order as edtDatas_ and as list columns 3 to 6, because the form, Alterar and Confirmar all
// work by position.
const char* const RotulosDatas[] = {"Data Início Prevista", "Data Fim Prevista", "Data Início Efetiva",
                                    "Data Fim Efetiva"};
} // namespace

// The headings fix the column numbers used elsewhere: 0 is the number, 1 the description, 2 the
// percentage, 3 to 6 the dates. Moving a heading means changing the row built in LerLista and the
// columns read by Alterar and Excluir.
TfDetalharFases::TfDetalharFases(const ContextoProjeto& projeto, QWidget* pai)
    : TfDetalheProjeto(QStringLiteral("fDetalharFases"), QStringLiteral("Detalhar Fases"), 210, QStringLiteral("Fases"),
                       {"Número", "Descrição", "Percentual", "Data Início Prevista", "Data Fim Prevista",
                        "Data Início Efetiva", "Data Fim Efetiva"},
                       projeto, pai)
{
    edtFaixa_ = new QLineEdit(this);
    edtFaixa_->setObjectName(QStringLiteral("edtFaixa"));
    edtFaixa_->setAccessibleName(QStringLiteral("Fases de:a"));
    chkConsiderar_ = new QCheckBox(QStringLiteral("Considerar PREFERÊNCIAS na consulta"), this);
    chkConsiderar_->setObjectName(QStringLiteral("chkConsiderar"));
    chkConsiderar_->setChecked(true);
    chkSalvar_ = new QCheckBox(QStringLiteral("Salvar PREFERÊNCIAS ao sair"), this);
    chkSalvar_->setObjectName(QStringLiteral("chkSalvar"));
    chkSalvar_->setChecked(true);
    auto* atualizar = new QPushButton(QStringLiteral("Atualizar"), this);
    atualizar->setObjectName(QStringLiteral("btnAtualizar"));
    // The range keeps room for its digits; the two options stand one above the other, so that the row fits a
    // small screen at a large font.
    edtFaixa_->setMinimumWidth(edtFaixa_->fontMetrics().horizontalAdvance(QStringLiteral("00:00")) + 16);
    PainelSuperior()->addWidget(new QLabel(QStringLiteral("Fases de:a (Exemplo: 1:6) =>"), this));
    PainelSuperior()->addWidget(edtFaixa_);
    PainelSuperior()->addWidget(new QLabel(QStringLiteral("PREFERÊNCIAS"), this));
    auto* opcoes = new QVBoxLayout;
    opcoes->setSpacing(0);
    opcoes->addWidget(chkConsiderar_);
    opcoes->addWidget(chkSalvar_);
    PainelSuperior()->addLayout(opcoes);
    PainelSuperior()->addWidget(atualizar);
    PainelSuperior()->addStretch(1);
    connect(atualizar, &QPushButton::clicked, this, &TfDetalharFases::LerLista);

    edtFase_ = new QLineEdit(this);
    edtFase_->setObjectName(QStringLiteral("edtFase"));
    edtFase_->setAccessibleName(QStringLiteral("Fase"));
    btnFase_ = new QToolButton(this);
    btnFase_->setObjectName(QStringLiteral("btnFase"));
    btnFase_->setText(QStringLiteral("..."));
    btnFase_->setToolTip(QStringLiteral("Selecionar Fase"));
    edtDescricao_ = new QLineEdit(this);
    edtDescricao_->setObjectName(QStringLiteral("edtDescricao"));
    // Filled by VerificarFase or Alterar, not by typing, since Confirmar takes a description here
    // as the sign that a phase was found.
    edtDescricao_->setReadOnly(true);
    edtPercentual_ = new QLineEdit(this);
    edtPercentual_->setObjectName(QStringLiteral("edtPercentual"));
    auto* linhaFase = new QHBoxLayout;
    linhaFase->addWidget(edtFase_);
    linhaFase->addWidget(btnFase_);
    FormularioOperacao()->addRow(QStringLiteral("Fase"), linhaFase);
    FormularioOperacao()->addRow(QStringLiteral("Descrição"), edtDescricao_);
    FormularioOperacao()->addRow(QStringLiteral("Percentual"), edtPercentual_);
    for (int i = 0; i < 4; ++i) {
        edtDatas_[i] = new QLineEdit(this);
        // Object names count from 1 while the array counts from 0, so edtDatas_[0] is edtData1.
        edtDatas_[i]->setObjectName(QStringLiteral("edtData%1").arg(i + 1));
        edtDatas_[i]->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
        FormularioOperacao()->addRow(QString::fromUtf8(RotulosDatas[i]), edtDatas_[i]);
    }
    edtFase_->installEventFilter(this);
    // While Alterar has the number locked, no search opens. The check runs after a cancelled
    // search too, so the description follows whatever number is in the field.
    connect(btnFase_, &QToolButton::clicked, this, [this] {
        int fase = 0;
        if (edtFase_->isEnabled() && SelecionarFase(this, fase))
            edtFase_->setText(QString::number(fase));
        VerificarFase();
    });

    // Runs before the first LerLista, so that rows added here already appear in it. After an error
    // the message is shown and the constructor still goes on to read the list.
    if (dm_ && !aplicacao_.isEmpty()) {
        try {
            GarantirFasesPadrao(*dm_);
            GarantirFasesProjeto(*dm_, aplicacao_, projeto_);
        } catch (const ErroBanco& erro) {
            MensagemErro(erro.mensagem(), this);
        }
    }
    // PodeFechar stores the text of this field, so it has to start with the saved range; otherwise
    // closing an untouched window would overwrite the preference with an empty text.
    edtFaixa_->setText(LerFaixaFases(uGlobal.ArquivoIni));
    LerLista();
}

void TfDetalharFases::LerLista()
{
    if (!dm_ || aplicacao_.isEmpty())
        return;
    // The saved preference decides, not the text typed in the range field.
    std::optional<std::pair<int, int>> faixa;
    // With the box unticked the range stays without a value, and the phases are read with no range
    // given.
    if (chkConsiderar_->isChecked())
        faixa = FaixaFases(LerFaixaFases(uGlobal.ArquivoIni));
    // The rows are gathered first and handed to the grid only when the whole read has succeeded,
    // so an error halfway leaves the previous list on the screen.
    QList<QStringList> linhas;
    try {
        for (const LinhaFaseProjeto& l : LerFasesProjeto(*dm_, aplicacao_, projeto_, faixa))
            linhas << QStringList{QString::number(l.fase.fase), l.descricao,
                                  FormatarExibicao(QStringLiteral("%0.2n"), l.fase.percentual).trimmed(),
                                  TextoData(l.fase.inicio), TextoData(l.fase.fim), TextoData(l.fase.inicioEfetivo),
                                  TextoData(l.fase.fimEfetivo)};
    } catch (const ErroBanco& erro) {
        MensagemErro(erro.mensagem(), this);
        return;
    }
    // Number and percentage are aligned to the right. These texts are also what Alterar copies
    // into the form.
    MostrarLinhas(linhas, {0, 2});
}

void TfDetalharFases::Incluir()
{
    if (!dm_ || aplicacao_.isEmpty())
        return;
    for (QLineEdit* e : {edtFase_, edtDescricao_, edtPercentual_})
        e->clear();
    for (QLineEdit* e : edtDatas_)
        e->clear();
    // Undoes the lock left by an earlier Alterar. It must come before setFocus, as a disabled
    // field cannot take the focus.
    edtFase_->setEnabled(true);
    btnFase_->setEnabled(true);
    AbrirOperacao(Inclusao);
    edtFase_->setFocus();
}

// Takes the values from the texts of the current list row, without reading the database again.
void TfDetalharFases::Alterar()
{
    if (!TemLinha())
        return;
    edtFase_->setText(TextoAtual(0));
    edtDescricao_->setText(TextoAtual(1));
    edtPercentual_->setText(TextoAtual(2));
    // For example, i = 2 copies column 5, the actual start date, into edtData3.
    for (int i = 0; i < 4; ++i)
        edtDatas_[i]->setText(TextoAtual(3 + i));
    // The number tells which phase is updated, so it cannot be edited here. Being disabled also
    // keeps eventFilter from checking it.
    edtFase_->setEnabled(false);
    btnFase_->setEnabled(false);
    AbrirOperacao(Alteracao);
    edtPercentual_->setFocus();
}

void TfDetalharFases::Excluir()
{
    if (!TemLinha() || !dm_)
        return;
    const QString fase = TextoAtual(0);
    // The leading :: is needed: inside the class, plain Confirmar means the member without
    // parameters, which hides the global question function.
    if (!::Confirmar(QStringLiteral("Excluir a fase %1?").arg(fase), QStringLiteral("Yes"), this))
        return;
    try {
        ExcluirFaseProjeto(*dm_, aplicacao_, projeto_, fase.toInt());
    } catch (const ErroBanco& erro) {
        MensagemErro(erro.mensagem(), this);
        return;
    }
    LerLista();
}

// Checks run in the order phase, readable number, valid percentage. The first one that fails shows
// its message, puts the focus on its field and leaves without writing.
void TfDetalharFases::Confirmar()
{
    if (!dm_ || Operacao().isEmpty())
        return;
    if (edtDescricao_->text().trimmed().isEmpty()) {
        MensagemAviso(QStringLiteral("Indique uma fase!"), this);
        edtFase_->setFocus();
        return;
    }
    // Tested before the conversion, so that unreadable text gets a message quoting it instead of
    // reaching the range check as a number.
    if (!NumeroEstritoLegivel(edtPercentual_->text())) {
        MensagemAviso(MensagemNumeroInvalido(QStringLiteral("Percentual"), edtPercentual_->text()), this);
        edtPercentual_->setFocus();
        return;
    }
    const double percentual = LerNumeroEstrito(edtPercentual_->text());
    if (!PercentualValido(percentual)) {
        MensagemAviso(MensagemPercentual, this);
        edtPercentual_->setFocus();
        return;
    }
    // Filled by position: number, percentage, planned start, planned end, actual start, actual
    // end.
    FaseProjeto f{edtFase_->text().trimmed().toInt(), percentual, LerData(edtDatas_[0]->text().trimmed()),
                  LerData(edtDatas_[1]->text().trimmed()), LerData(edtDatas_[2]->text().trimmed()),
                  LerData(edtDatas_[3]->text().trimmed())};
    try {
        if (Operacao() == Inclusao)
            IncluirFaseProjeto(*dm_, aplicacao_, projeto_, f);
        else
            AlterarFaseProjeto(*dm_, aplicacao_, projeto_, f);
    } catch (const ErroBanco& erro) {
        MensagemErro(erro.mensagem(), this);
        // The operation page stays open with the typed values, so the user can correct them and
        // confirm again.
        return;
    }
    // Refreshes the grid only. The operation page remains a tab until Retornar removes it.
    LerLista();
}

bool TfDetalharFases::VerificarFase() { return ConferirFase(edtFase_, edtDescricao_); }

bool TfDetalharFases::eventFilter(QObject* alvo, QEvent* evento)
{
    // By the time FocusOut arrives, focusWidget() already names the widget that receives the
    // focus. The check runs only when that is another widget of this window, so switching to
    // another application or opening a dialog raises no warning.
    if (alvo == edtFase_ && evento->type() == QEvent::FocusOut && edtFase_->isEnabled()) {
        const QWidget* foco = QApplication::focusWidget();
        if (foco && foco != alvo && isAncestorOf(foco))
            VerificarFase();
    }
    // The event is passed on, so the field still does its own work on losing the focus.
    return TfDetalheProjeto::eventFilter(alvo, evento);
}

// Uses the closing as the moment to store the range as typed, if the box is ticked. It does not
// refuse to close.
bool TfDetalharFases::PodeFechar()
{
    if (chkSalvar_->isChecked())
        GravarFaixaFases(uGlobal.ArquivoIni, edtFaixa_->text());
    return true;
}
