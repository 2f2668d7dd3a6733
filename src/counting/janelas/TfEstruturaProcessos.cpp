/*
 * Edits the links between transactional and data functions, with melhoria_ choosing between the
 * development and the enhancement variant. The look-ups copy a chosen function into the form,
 * Salvar checks the link and writes it, and the list is then queried again and the row found by
 * its pair of identifiers. That pair identifies a link, so its fields and buttons are open during
 * an insertion and locked otherwise. Application and project codes come from uGlobal, which must
 * already hold the current project.
 */
#include "TfEstruturaProcessos.h"

#include "AuxiliaresBanco.h"
#include "ConjuntosCompartilhados.h"
#include "Dialogos.h"
#include "ErrosBanco.h"
#include "ExportacaoPlanilha.h"
#include "EstruturaProcessos.h"
#include "Global.h"
#include "ModuloDados.h"
#include "PessoaDaSessao.h"
#include "ServicoFuncoes.h"
#include "TfFuncaoPesquisar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace EstruturaProcessos;

namespace {

const QString ColIdTransacao = QStringLiteral("ID_FTT");
const QString ColIdDados = QStringLiteral("ID_FTD");
const QString ColAplicativo = QStringLiteral("CO_APLICATIVO");
const QString ColProjeto = QStringLiteral("CO_PROJETO");
const QString ColProjetoD = QStringLiteral("CO_PROJETO_D");
const QString ColFuncaoT = QStringLiteral("FUNCAO_T");
const QString ColDescricaoT = QStringLiteral("DESCRICAO_T");
const QString ColMelhoriaT = QStringLiteral("MELHORIA_T");
const QString ColFuncaoD = QStringLiteral("FUNCAO_D");
const QString ColDescricaoD = QStringLiteral("DESCRICAO_D");
const QString ColOperacao = QStringLiteral("OPERACAO");
const QString ColMelhoriaD = QStringLiteral("MELHORIA_D");

// The join of the list; the current codes are appended as bound values.
const QString JuncaoD = QStringLiteral(
    " where b.ID_FTT = a.ID_FTT and b.CO_APLICATIVO = a.CO_APLICATIVO and c.ID_FTD = a.ID_FTD "
    "and c.CO_APLICATIVO = a.CO_APLICATIVO and a.CO_APLICATIVO = ? ");
// Joins on the project as well as the application, so it takes two bound values where JuncaoD
// takes one. AtivarBase must pass them in the order of the question marks, application first.
const QString JuncaoM = QStringLiteral(
    " where b.ID_FTT = a.ID_FTT and b.CO_APLICATIVO = a.CO_APLICATIVO and b.CO_PROJETO = a.CO_PROJETO "
    "and c.ID_FTD = a.ID_FTD and c.CO_APLICATIVO = a.CO_APLICATIVO and c.CO_PROJETO = a.CO_PROJETO "
    "and a.CO_APLICATIVO = ? and a.CO_PROJETO = ? ");

} // namespace

TfEstruturaProcessos::TfEstruturaProcessos(bool melhoria, QWidget* pai)
    : TfPadraoCadastro(melhoria ? QStringLiteral("fEstruturaProcessosM") : QStringLiteral("fEstruturaProcessosD"), pai),
      melhoria_(melhoria)
{
    // Set before anything else, because the captions below are put on the set returned by
    // Conjunto() and criarCampos then binds its fields to that set's columns.
    DefinirConsulta(*ConjuntoCompartilhado(melhoria_ ? QStringLiteral("qryEstrTTm") : QStringLiteral("qryEstrTTd")));
    // Each column of the join has a caption of its own (both identifiers are "ID Função" in their tables).
    const std::pair<const QString&, const char*> titulos[] = {
        {ColIdTransacao, "ID Transação"},        {ColIdDados, "ID Dados"}, {ColProjeto, "Projeto"},
        {ColProjetoD, "Projeto de Desenvolvimento"}, {ColFuncaoT, "Função Transação"},
        {ColDescricaoT, "Descrição da Transação"}, {ColMelhoriaT, "Melhoria da Transação"},
        {ColFuncaoD, "Função Dados"},            {ColDescricaoD, "Descrição dos Dados"},
        {ColMelhoriaD, "Melhoria dos Dados"}};
    for (const auto& [coluna, titulo] : titulos)
        Conjunto()->definirTitulo(coluna, QString::fromUtf8(titulo));
    criarCampos();
    // The window opens with no edit in progress, so the identifiers start locked; iniciarInclusao
    // unlocks them.
    habilitarIdentificadores(false);
    HabilitarPlanilha();
    setWindowTitle(QStringLiteral("Estruturar Processos"));
}

DefinicaoPlanilha TfEstruturaProcessos::DescreverPlanilha() const
{
    return PlanilhaEstruturaProcessos(melhoria_, uGlobal.ProjetoBaseAtual);
}

// Derived from melhoria_ on each call, so the reads, inserts, updates and deletions of one window
// all work with the same category.
QString TfEstruturaProcessos::Categoria() const { return melhoria_ ? Codigos::Melhoria : Codigos::Desenvolvimento; }

// The fields sit in one panel per function, some only in the enhancement variant: placed here, not declared.
void TfEstruturaProcessos::criarCampos()
{
    const auto caixa = [this](const char* objeto, const QString& coluna, bool obrigatorio = false) {
        QLineEdit* e = CaixaCampo(objeto);
        VincularCampo(e, coluna, obrigatorio, true);
        return e;
    };
    // Strong focus makes the button reachable by Tab as well as by click, which suits the keyboard
    // flow in which the transactional look-up hands the focus to btnDados_.
    const auto botao = [this](const char* objeto) {
        auto* b = new QPushButton(QStringLiteral("..."), AreaCadastro());
        b->setObjectName(QLatin1String(objeto));
        b->setFocusPolicy(Qt::StrongFocus);
        return b;
    };
    // The row layout is created without a parent; addRow on the form layout takes ownership of it.
    const auto comBotao = [](QLineEdit* e, QPushButton* b) {
        auto* l = new QHBoxLayout;
        l->addWidget(e);
        l->addWidget(b);
        return l;
    };

    auto* codigos = new QFormLayout;
    codigos->addRow(QStringLiteral("Código da Aplicação"), caixa("edtAplicacao", ColAplicativo));
    codigos->addRow(QStringLiteral("Código do Projeto"), caixa("edtProjeto", ColProjeto));

    auto* grpTransacao = new QGroupBox(QStringLiteral("Função Transação"), AreaCadastro());
    grpTransacao->setObjectName(QStringLiteral("grpFuncaoTransacao"));
    auto* fT = new QFormLayout(grpTransacao);
    edtIdTransacao_ = caixa("edtIdTransacao", ColIdTransacao);
    btnTransacao_ = botao("btnFuncaoTransacao");
    fT->addRow(QStringLiteral("Identificador"), comBotao(edtIdTransacao_, btnTransacao_));
    // The enhancement fields created in this method are the ones the two Mostrar methods fill
    // under the same test of melhoria_. A field added under one test needs its value set under the
    // other.
    if (melhoria_)
        fT->addRow(QStringLiteral("Projeto de Desenvolvimento"), caixa("edtProjetoD", ColProjetoD));
    fT->addRow(QStringLiteral("Função"), caixa("edtFuncaoT", ColFuncaoT));
    fT->addRow(QStringLiteral("Descrição"), caixa("edtDescricaoT", ColDescricaoT));
    if (melhoria_)
        fT->addRow(QStringLiteral("Melhoria"), caixa("edtMelhoriaT", ColMelhoriaT));

    auto* grpDados = new QGroupBox(QStringLiteral("Função Dados"), AreaCadastro());
    grpDados->setObjectName(QStringLiteral("grpFuncaoDados"));
    auto* fD = new QFormLayout(grpDados);
    // Bound as obligatory, so the check for empty fields in Salvar covers it.
    edtIdDados_ = caixa("edtIdDados", ColIdDados, true);
    btnDados_ = botao("btnFuncaoDados");
    fD->addRow(QStringLiteral("Identificador"), comBotao(edtIdDados_, btnDados_));
    fD->addRow(QStringLiteral("Função"), caixa("edtFuncaoD", ColFuncaoD));
    fD->addRow(QStringLiteral("Descrição"), caixa("edtDescricaoD", ColDescricaoD));
    if (melhoria_)
        fD->addRow(QStringLiteral("Melhoria"), caixa("edtMelhoriaD", ColMelhoriaD));

    cbxOperacao_ = new QComboBox(AreaCadastro());
    cbxOperacao_->setObjectName(QStringLiteral("cbxOperacao"));
    cbxOperacao_->addItems(Operacoes());
    // Adding items to an empty combo box selects the first one. Index -1 clears that, so no
    // operation looks chosen before the user picks one.
    cbxOperacao_->setCurrentIndex(-1);
    VincularCampo(cbxOperacao_, ColOperacao);
    auto* fOp = new QFormLayout;
    fOp->addRow(QStringLiteral("Operação"), cbxOperacao_);

    chkPermanecer_ = new QCheckBox(QStringLiteral("Permanecer em inclusão"), AreaCadastro());
    chkPermanecer_->setObjectName(QStringLiteral("chkPermanecer"));

    // The layouts codigos and fOp have no parent until addLayout hands them to this one, which
    // belongs to the registration area.
    auto* l = new QVBoxLayout(AreaCadastro());
    l->addLayout(codigos);
    l->addWidget(grpTransacao);
    l->addWidget(grpDados);
    l->addLayout(fOp);
    l->addWidget(chkPermanecer_);
    l->addStretch(1);

    connect(btnTransacao_, &QPushButton::clicked, this, &TfEstruturaProcessos::PesquisarFuncaoTransacao);
    connect(btnDados_, &QPushButton::clicked, this, &TfEstruturaProcessos::PesquisarFuncaoDados);
}

void TfEstruturaProcessos::habilitarIdentificadores(bool habilitar)
{
    // The casts give the braced list a single element type, which the loop needs for a mix of
    // fields and buttons. Both kinds are switched together, so a locked identifier cannot be
    // replaced through its look-up button.
    for (QWidget* w : {static_cast<QWidget*>(edtIdTransacao_), static_cast<QWidget*>(btnTransacao_),
                       static_cast<QWidget*>(edtIdDados_), static_cast<QWidget*>(btnDados_)})
        w->setEnabled(habilitar);
}

// ---- list --------------------------------------------------------------

void TfEstruturaProcessos::AtivarBase()
{
    // The codes are read at the time of the call, so a change of project reaches the list at the
    // next activation. The filter is set before the base activation, which is to start from it.
    const EstadoGlobal& g = uGlobal;
    if (melhoria_)
        DefinirFiltro(JuncaoM, {g.AplicacaoAtual, g.ProjetoAtual});
    else
        DefinirFiltro(JuncaoD, {g.AplicacaoAtual});
    TfPadraoCadastro::AtivarBase();
}

void TfEstruturaProcessos::selecionarLigacao(int idTransacao, int idDados)
{
    // Row numbers do not survive a new query, so the link is searched by both identifiers. One
    // transaction can use several data functions: with rows (5, 1) and (5, 2), a search for (5, 2)
    // passes the first row and stops at the second. Without a match the current row is left alone.
    for (int linha = 0; linha < Conjunto()->rowCount(); ++linha)
        if (Conjunto()->valor(linha, ColIdTransacao).toInt() == idTransacao
            && Conjunto()->valor(linha, ColIdDados).toInt() == idDados) {
            DefinirLinhaAtual(linha);
            return;
        }
}

// ---- look-ups ----------------------------------------------------------

bool TfEstruturaProcessos::MostrarFuncaoTransacao(int id)
{
    Funcao f;
    // The connection is tested first, so it is dereferenced only when there is one. No field is
    // written before the function has been read, and a false result therefore leaves the form as
    // it was.
    if (!BaseDados()
        || !LerFuncao(*BaseDados(), NaturezaFuncao::Transacao, Categoria(), uGlobal.AplicacaoAtual,
                      uGlobal.ProjetoAtual, id, f))
        return false;
    DefinirValorCampo(ColIdTransacao, f.id);
    DefinirValorCampo(ColFuncaoT, f.tipo);
    DefinirValorCampo(ColDescricaoT, f.descricao);
    // A development window has no fields for these two columns, so they are set in an enhancement
    // only.
    if (melhoria_) {
        DefinirValorCampo(ColProjetoD, contagem::nuloSeVazio(f.projetoD));
        DefinirValorCampo(ColMelhoriaT, contagem::nuloSeVazio(f.melhoria));
    }
    return true;
}

bool TfEstruturaProcessos::MostrarFuncaoDados(int id)
{
    Funcao f;
    if (!BaseDados()
        || !LerFuncao(*BaseDados(), NaturezaFuncao::Dados, Categoria(), uGlobal.AplicacaoAtual, uGlobal.ProjetoAtual,
                      id, f))
        return false;
    DefinirValorCampo(ColIdDados, f.id);
    // Salvar takes this type from the column and validates the operation against it, so choosing a
    // data function must fill it along with the identifier.
    DefinirValorCampo(ColFuncaoD, f.tipo);
    DefinirValorCampo(ColDescricaoD, f.descricao);
    if (melhoria_)
        DefinirValorCampo(ColMelhoriaD, contagem::nuloSeVazio(f.melhoria));
    return true;
}

void TfEstruturaProcessos::PesquisarFuncaoTransacao()
{
    if (!EmEdicao())
        return;
    int id = 0;
    if (SelecionarFuncao(this, {NaturezaFuncao::Transacao, melhoria_}, id))
        MostrarFuncaoTransacao(id);
    // The focus moves on even if the look-up was cancelled: from here to the data look-up, and
    // from there to the operation. A cancelled look-up leaves the form unchanged.
    btnDados_->setFocus();
}

void TfEstruturaProcessos::PesquisarFuncaoDados()
{
    if (!EmEdicao())
        return;
    int id = 0;
    if (SelecionarFuncao(this, {NaturezaFuncao::Dados, melhoria_}, id))
        MostrarFuncaoDados(id);
    cbxOperacao_->setFocus();
}

// ---- commands ----------------------------------------------------------

void TfEstruturaProcessos::Incluir()
{
    if (EmEdicao())
        return;
    iniciarInclusao();
}

// Shared by the user's command and by Salvar, which calls it to open the next insertion when the
// window is to stay in that mode.
void TfEstruturaProcessos::iniciarInclusao()
{
    TfPadraoCadastro::Incluir();
    // The base may not have entered the edit. Going on would unlock the identifiers and fill
    // fields with no edit behind them.
    if (!EmEdicao())
        return;
    DefinirValorCampo(ColAplicativo, uGlobal.AplicacaoAtual);
    DefinirValorCampo(ColProjeto, uGlobal.ProjetoAtual);
    habilitarIdentificadores(true);
    edtIdTransacao_->setFocus();
}

void TfEstruturaProcessos::Alterar()
{
    // An empty identifier means that no link is on screen, so there is nothing to change.
    if (EmEdicao() || edtIdTransacao_->text().trimmed().isEmpty())
        return;
    TfPadraoCadastro::Alterar();
    if (!EmEdicao())
        return;
    DefinirValorCampo(ColAplicativo, uGlobal.AplicacaoAtual);
    DefinirValorCampo(ColProjeto, uGlobal.ProjetoAtual);
    // The update finds the link by its identifiers, so they stay locked; to change the pair, the
    // user eliminates the link and includes another.
    habilitarIdentificadores(false);
    cbxOperacao_->setFocus();
}

void TfEstruturaProcessos::Salvar()
{
    if (!EmEdicao() || !BaseDados())
        return;
    if (CamposObrigatoriosVazios(PaginaCadastro()))
        return;
    Ligacao l;
    l.idTransacao = edtIdTransacao_->text().trimmed().toInt();
    l.aplicativo = ValorCampo(ColAplicativo).toString();
    l.projeto = ValorCampo(ColProjeto).toString();
    l.idDados = edtIdDados_->text().trimmed().toInt();
    l.operacao = cbxOperacao_->currentText();
    // The operation as it was read goes along with the one now chosen, so the write receives both
    // the old and the new value.
    l.operacaoLida = Conjunto()->valorLido(Conjunto()->linhaEditada(), ColOperacao).toString();
    // Checked before any statement runs. A refusal returns with the edit still open and the
    // entries in place.
    const Recusa recusa = ValidarLigacao(ValorCampo(ColFuncaoD).toString(), l.operacao);
    if (recusa != Recusa::Nenhuma) {
        // Either refusal is mended by another operation for this data function.
        MensagemAviso(MensagemRecusa(recusa), this);
        DevolverFoco(cbxOperacao_);
        return;
    }
    // Must be read while the edit is open, since ModoConsulta below changes the state. It picks
    // the statement, the field that gets the focus after an error, and whether another insertion
    // may follow.
    const bool inclusao = ControleEdicao().estado() == EstadoCadastro::Inclusao;
    try {
        if (inclusao)
            IncluirLigacao(*BaseDados(), Categoria(), l, PessoaDaSessao());
        else
            AlterarOperacao(*BaseDados(), Categoria(), l, PessoaDaSessao());
    } catch (const ErroBanco& e) {
        TraduzirErroBanco(e);
        // A link that exists already ("Registro duplicado!") is mended by choosing another data function.
        DevolverFoco(inclusao ? static_cast<QWidget*>(btnDados_) : cbxOperacao_);
        return;
    }
    // The link is already in the database, so the pending edit of the set is dropped and not saved
    // a second time. The edit has to be closed before the list is queried again, which brings the
    // written row back.
    Conjunto()->cancelarEdicao();
    ModoConsulta();
    habilitarIdentificadores(false);
    ExecutarConsulta();
    // Uses the identifiers kept in the local link, because the new query may have put another
    // row's values in the fields.
    selecionarLigacao(l.idTransacao, l.idDados);
    // A window that is closing must not open a new insertion, even with the box ticked.
    if (inclusao && chkPermanecer_->isChecked() && !Fechando()) {
        iniciarInclusao();
        MarcarInclusaoAutomatica();
    }
}

void TfEstruturaProcessos::Eliminar()
{
    if (EmEdicao() || !BaseDados())
        return;
    // Taken before the deletion, to know where to return in the shortened list.
    const int linha = LinhaAtual();
    if (linha < 0 || edtIdTransacao_->text().trimmed().isEmpty())
        return;
    if (!Confirmar(PerguntaEliminar, QStringLiteral("Yes"), this))
        return;
    Ligacao l;
    l.idTransacao = edtIdTransacao_->text().trimmed().toInt();
    l.aplicativo = ValorCampo(ColAplicativo).toString();
    l.projeto = ValorCampo(ColProjeto).toString();
    l.idDados = edtIdDados_->text().trimmed().toInt();
    // No edit is open here, so the old operation comes from the current row, where Salvar uses the
    // edited one.
    l.operacaoLida = Conjunto()->valorLido(linha, ColOperacao).toString();
    try {
        EliminarLigacao(*BaseDados(), Categoria(), l, PessoaDaSessao());
    } catch (const ErroBanco& e) {
        TraduzirErroBanco(e);
        return;
    }
    ExecutarConsulta();
    // Stays at the same position, or steps back if the last row went. Deleting row 4 of five
    // leaves four rows and gives min(4, 3) = 3; deleting the only row gives min(0, -1) = -1, no
    // row.
    DefinirLinhaAtual(qMin(linha, Conjunto()->rowCount() - 1));
}

void TfEstruturaProcessos::CancelarEdicao()
{
    TfPadraoCadastro::CancelarEdicao();
    // An insertion had unlocked the identifiers, so leaving the edit has to lock them again.
    habilitarIdentificadores(false);
}

// ---- the two variants ----------------------------------------------------

TfEstruturaProcessosD::TfEstruturaProcessosD(QWidget* pai) : TfEstruturaProcessos(false, pai) {}

// Both variants differ from the base class just by the flag passed here, which no method changes
// afterwards.
TfEstruturaProcessosM::TfEstruturaProcessosM(QWidget* pai) : TfEstruturaProcessos(true, pai) {}
