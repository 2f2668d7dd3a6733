/*
 * Lists, inserts, changes and deletes the functions of the current project, with VarianteFuncao
 * supplying the window name, data set, table and extra fields for data or transactional functions
 * in development or enhancement. Values move between the list row, the form and a Funcao, which
 * the service calls receive and write. Incluir, Alterar and Eliminar stop if an edit is open or
 * the project's situation forbids changes. After a successful write the change is announced
 * through AvisoFuncoes, and the list is brought up to date before the function is selected again
 * by its identifier.
 */
#include "TfFuncaoRegistrar.h"
#include "AvisoFuncoes.h"

#include "ConjuntosCompartilhados.h"
#include "Dialogos.h"
#include "ExportacaoPlanilha.h"
#include "FiltroProjetoAtual.h"
#include "Global.h"
#include "Ini.h"
#include "ModuloDados.h"
#include "OperacaoNaJanela.h"
#include "PessoaDaSessao.h"
#include "TfHistorico.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

namespace {

// Columns with one name for both natures. The identifier and the first count differ between them,
// so their names come from the TabelasFuncao of the nature.
const QString ColAplicativo = QStringLiteral("CO_APLICATIVO");
const QString ColProjeto = QStringLiteral("CO_PROJETO");
const QString ColProjetoD = QStringLiteral("CO_PROJETO_D");
const QString ColFuncao = QStringLiteral("FUNCAO");
const QString ColDescricao = QStringLiteral("DESCRICAO");
const QString ColItens = QStringLiteral("ITENS_DADOS");
const QString ColComplexidade = QStringLiteral("COMPLEXIDADE");
const QString ColPontos = QStringLiteral("PONTOS_FUNCAO");
const QString ColMelhoria = QStringLiteral("MELHORIA");

// The captions shown beside the type list.
QStringList legendasTipos(NaturezaFuncao natureza)
{
    if (natureza == NaturezaFuncao::Dados)
        return {QStringLiteral("ALI (Arquivo Lógico Interno)"), QStringLiteral("AIE (Arquivo de Interface Externa)"),
                QStringLiteral("AEC (Arquivo de Interface Externa - Conversão)")};
    return {QStringLiteral("<<-- EE (Entrada Externa)  EEC (Conversão)"), QStringLiteral("       SE (Saída Externa)"),
            QStringLiteral("       CE (Consulta Externa)")};
}

// Null and blank values both become an empty text, so callers need a single isEmpty() test. The
// test for a baseline copy in Eliminar depends on this.
QString texto(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }

} // namespace

// ---- variants ----------------------------------------------------------

QString VarianteFuncao::nomeJanela() const
{
    // Data functions in an enhancement give "fFuncaoTipoDadosMRegistrar".
    return QStringLiteral("fFuncaoTipo%1%2Registrar")
        .arg(natureza == NaturezaFuncao::Dados ? QStringLiteral("Dados") : QStringLiteral("Transacao"),
             melhoria ? QStringLiteral("M") : QStringLiteral("D"));
}

QString VarianteFuncao::titulo() const
{
    return natureza == NaturezaFuncao::Dados ? QStringLiteral("Funções Tipo Dados")
                                             : QStringLiteral("Funções Tipo Transação");
}

QString VarianteFuncao::conjunto() const
{
    // The suffix is lower case here, unlike in the window name: transactional functions in
    // development give "qryFunTTd". The result must match the name of a shared set, since the
    // constructor dereferences what the look-up returns.
    return QStringLiteral("qryFun%1%2")
        .arg(natureza == NaturezaFuncao::Dados ? QStringLiteral("TD") : QStringLiteral("TT"),
             melhoria ? QStringLiteral("m") : QStringLiteral("d"));
}

const QString& VarianteFuncao::tabela() const { return TabelasDaNatureza(natureza).tabela(categoria()); }

// ---- window ------------------------------------------------------------

TfFuncaoRegistrar::TfFuncaoRegistrar(const VarianteFuncao& variante, QWidget* pai)
    : TfPadraoCadastro(variante.nomeJanela(), pai), variante_(variante), tabelas_(TabelasDaNatureza(variante.natureza))
{
    // The set comes first because the fields are then declared by the names of its columns.
    DefinirConsulta(*ConjuntoCompartilhado(variante_.conjunto()));
    criarCampos();
    criarOpcoesLista();
    HabilitarPlanilha();
    setWindowTitle(variante_.titulo());
}

DefinicaoPlanilha TfFuncaoRegistrar::DescreverPlanilha() const
{
    return PlanilhaFuncoes(variante_.natureza, variante_.melhoria);
}

void TfFuncaoRegistrar::criarCampos()
{
    using C = CampoCadastro;
    const bool dados = variante_.natureza == NaturezaFuncao::Dados;
    // The list only describes the fields. It is built in steps so that the enhancement fields can
    // be slotted in at their places, and DeclararCampos receives it whole.
    QList<CampoCadastro> campos{
        C{"edtIdentificador", tabelas_.colunaId, QStringLiteral("Identificador"), C::SomenteLeitura}.guardarEm(edtIdentificador_),
        {"edtAplicacao", ColAplicativo, QStringLiteral("Código da Aplicação"), C::SomenteLeitura},
        {"edtProjeto", ColProjeto, QStringLiteral("Código do Projeto"), C::SomenteLeitura},
    };
    if (variante_.melhoria)
        campos << CampoCadastro{"edtProjetoD", ColProjetoD, QStringLiteral("Projeto de Desenvimento"), C::SomenteLeitura};
    // The type, the description and both counts are obligatory, so Salvar stops while one is
    // empty. Complexity and points are read-only because the service rates the function when it is
    // saved.
    campos << CampoCadastro{"cbxFuncao", ColFuncao, QStringLiteral("Função"), C::Obrigatorio,
                            TiposFuncao(variante_.natureza), nullptr, {}, legendasTipos(variante_.natureza)}
                  .guardarEm(cbxFuncao_)
           << CampoCadastro{"edtDescricao", ColDescricao, QStringLiteral("Descrição"), C::Obrigatorio}.guardarEm(edtDescricao_)
           << CampoCadastro{"edtContagem", tabelas_.colunaContagem,
                            dados ? QStringLiteral("Tipos de Registro") : QStringLiteral("Arquivos Referenciados"),
                            C::Obrigatorio | C::Inteiro}
           << CampoCadastro{"edtItens", ColItens, QStringLiteral("Tipos de Dados"), C::Obrigatorio | C::Inteiro}
           << CampoCadastro{"edtComplexidade", ColComplexidade, QStringLiteral("Complexidade"), C::SomenteLeitura}
           << CampoCadastro{"edtPontos", ColPontos, QStringLiteral("Pontos de Função"), C::SomenteLeitura};
    if (variante_.melhoria)
        campos << CampoCadastro{"edtMelhoria", ColMelhoria, QStringLiteral("Melhoria"), C::SomenteLeitura};

    auto* l = new QVBoxLayout(AreaCadastro());
    l->addLayout(DeclararCampos(campos));

    chkPermanecer_ = new QCheckBox(QStringLiteral("Permanecer em inclusão"), AreaCadastro());
    chkPermanecer_->setObjectName(QStringLiteral("chkPermanecer"));
    auto* opcoes = new QHBoxLayout;
    opcoes->addWidget(chkPermanecer_);
    opcoes->addStretch(1);
    if (variante_.melhoria) {
        btnDadosOriginais_ = new QPushButton(QStringLiteral("Dados Originais"), AreaCadastro());
        btnDadosOriginais_->setObjectName(QStringLiteral("btnDadosOriginais"));
        // Disabled by hand at first, because the handler below runs only when the edit state
        // changes.
        btnDadosOriginais_->setEnabled(false);
        connect(btnDadosOriginais_, &QPushButton::clicked, this, &TfFuncaoRegistrar::RestaurarDadosOriginais);
        // Offered only while a listed function is being changed.
        connect(this, &TfPadraoCadastro::EstadoAlterado, btnDadosOriginais_, [this] {
            btnDadosOriginais_->setEnabled(ControleEdicao().estado() == EstadoCadastro::Alteracao);
        });
        opcoes->addWidget(btnDadosOriginais_);
    }
    // The recorded changes of the function in the current row.
    auto* historico = new QPushButton(QStringLiteral("&Histórico"), AreaCadastro());
    historico->setObjectName(QStringLiteral("btnHistorico"));
    historico->setAccessibleName(QStringLiteral("Histórico da função"));
    connect(historico, &QPushButton::clicked, this, [this] {
        if (LinhaAtual() < 0)
            return;
        // The codes and the identifier come from the row itself, so the history belongs to the
        // function listed there.
        const Funcao f = funcaoDaLinha(LinhaAtual());
        AbrirHistorico(this, f.aplicativo, f.projeto, TabelaHistoricoFuncao(f.natureza, variante_.melhoria),
                       QString::number(f.id));
    });
    opcoes->addWidget(historico);
    l->addLayout(opcoes);
    l->addStretch(1);
}

void TfFuncaoRegistrar::criarOpcoesLista()
{
    // In development the box is not created and its pointer stays null, which AtivarBase has to
    // allow for.
    if (!variante_.melhoria)
        return;
    chkSomenteMelhorias_ = new QCheckBox(QStringLiteral("Exibir somente as melhorias"), PaginaLista());
    chkSomenteMelhorias_->setObjectName(QStringLiteral("chkSomenteMelhorias"));
    PaginaLista()->layout()->addWidget(chkSomenteMelhorias_);
    // A missing key reads as "0" and leaves the box clear. Restoring the tick does not reach the
    // handler: clicked is emitted for the user's clicks and not by setChecked, so nothing is
    // written back or reloaded here.
    chkSomenteMelhorias_->setChecked(
        LerIni(uGlobal.ArquivoIni, QStringLiteral("Preferences"), chaveSomenteMelhorias(), QStringLiteral("0"))
        == QLatin1String("1"));
    connect(chkSomenteMelhorias_, &QCheckBox::clicked, this, &TfFuncaoRegistrar::aoMarcarSomenteMelhorias);
}

// The window name is part of the key, so the data and transactional windows remember their choices
// separately.
QString TfFuncaoRegistrar::chaveSomenteMelhorias() const { return QStringLiteral("Ativos") + NomeJanela(); }

void TfFuncaoRegistrar::aoMarcarSomenteMelhorias(bool marcado)
{
    // Stored before the reload, which returns at once during an edit. In that case the preference
    // is kept and the list follows at its next reload.
    GravarIni(uGlobal.ArquivoIni, QStringLiteral("Preferences"), chaveSomenteMelhorias(),
              marcado ? QStringLiteral("1") : QStringLiteral("0"));
    RecarregarLista();
}

// ---- list --------------------------------------------------------------

void TfFuncaoRegistrar::AtivarBase()
{
    // The pointer is tested first because the development variant has no such box. When it is
    // ticked, the second condition is appended to the first and narrows the same list.
    const bool somenteMelhorias = chkSomenteMelhorias_ && chkSomenteMelhorias_->isChecked();
    RestringirAoProjeto(Filtro(), CondicaoLista + (somenteMelhorias ? CondicaoMelhorias : QString()),
                        uGlobal.AplicacaoAtual, uGlobal.ProjetoAtual);
    TfPadraoCadastro::AtivarBase();
}

void TfFuncaoRegistrar::RecarregarLista()
{
    // Running the query during an edit would replace the rows under the values being typed.
    if (EmEdicao())
        return;
    // Row numbers may change with the query, so the function is remembered by identifier. The null
    // variant stands for an empty list, with nothing to select again.
    const int linha = LinhaAtual();
    const QVariant id = linha >= 0 ? Conjunto()->valor(linha, tabelas_.colunaId) : QVariant();
    AtivarBase();
    // The search text is emptied so that the box does not show a search the rebuilt filter no
    // longer holds.
    CaixaPesquisa()->clear();
    ExecutarConsulta();
    if (!id.isNull())
        selecionarFuncao(id.toInt());
}

void TfFuncaoRegistrar::showEvent(QShowEvent* e)
{
    TfPadraoCadastro::showEvent(e);
    // Inside the main window the list is rebuilt each time the window becomes the active child.
    if (!ativacaoConectada_ && JanelaFilha()) {
        // A window can be shown many times. Without this flag each show would add a connection,
        // and one activation would reload the list several times over. With no child window yet,
        // the flag stays false and the next show tries again.
        ativacaoConectada_ = true;
        connect(JanelaFilha(), &QMdiSubWindow::aboutToActivate, this, &TfFuncaoRegistrar::RecarregarLista);
    }
}

void TfFuncaoRegistrar::selecionarFuncao(int id)
{
    // If the identifier is not listed, for instance because the filter now hides that function,
    // the current row stays as it is.
    for (int linha = 0; linha < Conjunto()->rowCount(); ++linha)
        if (Conjunto()->valor(linha, tabelas_.colunaId).toInt() == id) {
            DefinirLinhaAtual(linha);
            return;
        }
}

// ---- the function on screen --------------------------------------------

namespace {
// The reader is a parameter so that one mapping serves both the current values and the values as
// first read. Null or non-numeric counts become 0. The two enhancement columns are not requested
// in development, where their members stay empty.
Funcao funcaoDosValores(const VarianteFuncao& variante, const TabelasFuncao& tabelas,
                        const std::function<QVariant(const QString&)>& valor)
{
    Funcao f;
    f.natureza = variante.natureza;
    f.id = valor(tabelas.colunaId).toInt();
    f.aplicativo = texto(valor(ColAplicativo));
    f.projeto = texto(valor(ColProjeto));
    f.tipo = texto(valor(ColFuncao));
    f.descricao = texto(valor(ColDescricao));
    f.contagem = valor(tabelas.colunaContagem).toInt();
    f.itensDados = valor(ColItens).toInt();
    f.complexidade = texto(valor(ColComplexidade));
    f.pontos = valor(ColPontos).toDouble();
    if (variante.melhoria) {
        f.projetoD = texto(valor(ColProjetoD));
        f.melhoria = texto(valor(ColMelhoria));
    }
    return f;
}
} // namespace

Funcao TfFuncaoRegistrar::funcaoDaLinha(int linha) const
{
    return funcaoDosValores(variante_, tabelas_, [&](const QString& coluna) { return Conjunto()->valor(linha, coluna); });
}

// The function as it was read from the database, before any change on screen. Saving and deleting
// pass it to the service beside the current one.
Funcao TfFuncaoRegistrar::funcaoLida(int linha) const
{
    return funcaoDosValores(variante_, tabelas_,
                            [&](const QString& coluna) { return Conjunto()->valorLido(linha, coluna); });
}

Funcao TfFuncaoRegistrar::funcaoEditada() const
{
    // Starts from the edited row to carry along what the user cannot type, such as the identifier
    // and the codes, then puts the four editable entries on top. It needs an open edit, since it
    // reads the row being edited.
    Funcao f = funcaoDaLinha(Conjunto()->linhaEditada());
    f.tipo = cbxFuncao_->currentText();
    f.descricao = edtDescricao_->text();
    f.contagem = ValorCampo(tabelas_.colunaContagem).toInt();
    f.itensDados = ValorCampo(ColItens).toInt();
    return f;
}

// Serves new and changed functions alike. Description, complexity and points are left out, so a
// change keeps what the row already shows for them.
void TfFuncaoRegistrar::mostrarFuncao(const Funcao& f)
{
    DefinirValorCampo(ColAplicativo, f.aplicativo);
    DefinirValorCampo(ColProjeto, f.projeto);
    DefinirValorCampo(ColFuncao, f.tipo);
    DefinirValorCampo(tabelas_.colunaContagem, f.contagem);
    DefinirValorCampo(ColItens, f.itensDados);
    // An empty enhancement kind is set as null, not as an empty text.
    if (variante_.melhoria)
        DefinirValorCampo(ColMelhoria, f.melhoria.isEmpty() ? QVariant() : QVariant(f.melhoria));
}

// ---- commands ----------------------------------------------------------

bool TfFuncaoRegistrar::projetoEditavel()
{
    // An empty message means that the situation allows changes; a text is the reason shown to the
    // user.
    const QString recusa = MensagemSituacao(uGlobal.SituacaoAtual);
    if (recusa.isEmpty())
        return true;
    MensagemAviso(recusa, this);
    return false;
}

void TfFuncaoRegistrar::Incluir()
{
    // The order matters: during an edit the first test ends the command, and no warning about the
    // project appears.
    if (EmEdicao() || !projetoEditavel())
        return;
    iniciarInclusao(QString());
}

// The type is empty for the user's command. Salvar passes the type just chosen, so a run of
// similar functions does not need it picked again.
void TfFuncaoRegistrar::iniciarInclusao(const QString& tipo)
{
    TfPadraoCadastro::Incluir();
    if (!EmEdicao())
        return;
    mostrarFuncao(
        NovaFuncao(variante_.natureza, variante_.categoria(), uGlobal.AplicacaoAtual, uGlobal.ProjetoAtual, tipo));
    // An earlier change may have locked the type, and a new function has to be given one.
    cbxFuncao_->setEnabled(true);
    cbxFuncao_->setFocus();
}

void TfFuncaoRegistrar::Alterar()
{
    if (EmEdicao() || !projetoEditavel() || edtIdentificador_->text().trimmed().isEmpty())
        return;
    TfPadraoCadastro::Alterar();
    if (!EmEdicao())
        return;
    // The row's values are completed with the current codes and passed through PrepararAlteracao
    // before being shown. Its result says whether the type may be changed, and the focus goes to
    // the first field open to the user.
    Funcao f = funcaoDaLinha(Conjunto()->linhaEditada());
    f.aplicativo = uGlobal.AplicacaoAtual;
    f.projeto = uGlobal.ProjetoAtual;
    const bool tipoLivre = PrepararAlteracao(f, variante_.categoria());
    mostrarFuncao(f);
    cbxFuncao_->setEnabled(tipoLivre);
    if (tipoLivre)
        cbxFuncao_->setFocus();
    else
        edtDescricao_->setFocus();
}

void TfFuncaoRegistrar::Eliminar()
{
    if (EmEdicao() || !BaseDados() || !projetoEditavel())
        return;
    const int linha = LinhaAtual();
    if (linha < 0 || edtIdentificador_->text().trimmed().isEmpty())
        return;
    Funcao f = funcaoDaLinha(linha);
    // Read before the deletion, while the row is still in the list.
    const Funcao comoLida = funcaoLida(linha);
    // A baseline function of an enhancement is only marked "EXCLUSÃO": nothing is removed, nothing is asked.
    const bool copiaDaBase = variante_.melhoria && !f.projetoD.isEmpty();
    if (!copiaDaBase && !Confirmar(PerguntaEliminar, QStringLiteral("Yes"), this))
        return;
    // When the operation fails, the method returns before any announcement and the list is not
    // queried again.
    ResultadoExclusao resultado;
    if (!ExecutarNaJanela(*this, [&] {
            resultado = ExcluirFuncao(*BaseDados(), variante_.categoria(), f, &comoLida, PessoaDaSessao());
        }))
        return;
    AvisoFuncoes::Avisar(uGlobal.AplicacaoAtual, uGlobal.ProjetoAtual);
    ExecutarConsulta();
    // A function that was only marked is still there and is selected by its identifier. After a
    // real removal the position is kept, or the last row taken: removing row 2 of three leaves two
    // rows and gives min(2, 1) = 1.
    if (resultado == ResultadoExclusao::MarcadaExclusao)
        selecionarFuncao(f.id);
    else
        DefinirLinhaAtual(qMin(linha, Conjunto()->rowCount() - 1));
}

void TfFuncaoRegistrar::Salvar()
{
    if (!EmEdicao() || !BaseDados())
        return;
    if (CamposObrigatoriosVazios(PaginaCadastro()))
        return;
    // Read while the edit is open, because ModoConsulta resets the state that the final test on
    // staying in insertion needs.
    const bool inclusao = ControleEdicao().estado() == EstadoCadastro::Inclusao;
    Funcao f = funcaoEditada();
    // The type as chosen: the service stores an enhancement's conversion under the plain type ("AEC" as "AIE").
    const QString tipoEscolhido = f.tipo;
    // The function is written by the service (rating, identifier, enhancement kind) in one transaction.
    const Funcao comoLida = funcaoLida(Conjunto()->linhaEditada());
    // A failed save returns with the edit open, so the entries can be corrected. An insertion has
    // no earlier values, hence the null pointer in place of the function as read.
    if (!ExecutarNaJanela(*this, [&] {
            SalvarFuncao(*BaseDados(), variante_.categoria(), f, inclusao, inclusao ? nullptr : &comoLida,
                         PessoaDaSessao());
        }))
        return;
    AvisoFuncoes::Avisar(f.aplicativo, f.projeto);
    // Only the saved row is read back: re-running a list of thousands of functions would slow every save.
    const bool lida = FixarLinhaGravada(QStringLiteral("%1 = ? and CO_APLICATIVO = ? and CO_PROJETO = ?").arg(tabelas_.colunaId),
                                        {f.id, f.aplicativo, f.projeto});
    // The row could not be read back, so the pending edit is discarded here and the whole list is
    // queried below, once the window has left edit mode.
    if (!lida)
        Conjunto()->cancelarEdicao();
    ModoConsulta();
    if (!lida)
        ExecutarConsulta();
    // The identifier comes from the saved function, since a new one receives it from the service
    // and had none in the form.
    selecionarFuncao(f.id);
    // The fields are refilled even if the row was already the current one, so that they show the
    // stored rating.
    MostrarLinhaAtual();
    // A closing window does not start another insertion. The chosen type is passed on because the
    // saved function may carry a different one.
    if (inclusao && chkPermanecer_->isChecked() && !Fechando()) {
        iniciarInclusao(tipoEscolhido);
        MarcarInclusaoAutomatica();
    }
}

void TfFuncaoRegistrar::RestaurarDadosOriginais()
{
    if (!EmEdicao() || !BaseDados())
        return;
    // The typed values serve as the starting point, and the original ones replace them in this
    // copy. If no original is found, the form is not touched.
    Funcao f = funcaoEditada();
    if (!DadosOriginais(*BaseDados(), f))
        return;
    DefinirValorCampo(ColDescricao, f.descricao);
    DefinirValorCampo(tabelas_.colunaContagem, f.contagem);
    DefinirValorCampo(ColItens, f.itensDados);
    DefinirValorCampo(ColComplexidade, f.complexidade);
    // With its original data back, the function no longer counts as an enhancement, so the kind is
    // cleared. All of this happens in the open edit: Salvar makes it permanent, and cancelling
    // discards it.
    DefinirValorCampo(ColMelhoria, QVariant());
}

// ---- the four variants --------------------------------------------------

TfFuncaoTipoDadosDRegistrar::TfFuncaoTipoDadosDRegistrar(QWidget* pai)
    : TfFuncaoRegistrar({NaturezaFuncao::Dados, false}, pai)
{
}

TfFuncaoTipoDadosMRegistrar::TfFuncaoTipoDadosMRegistrar(QWidget* pai)
    : TfFuncaoRegistrar({NaturezaFuncao::Dados, true}, pai)
{
}

TfFuncaoTipoTransacaoDRegistrar::TfFuncaoTipoTransacaoDRegistrar(QWidget* pai)
    : TfFuncaoRegistrar({NaturezaFuncao::Transacao, false}, pai)
{
}

// The braces give the nature first and the enhancement flag second. The pair alone sets the
// variants apart: this one leads to "fFuncaoTipoTransacaoMRegistrar" and the set "qryFunTTm".
TfFuncaoTipoTransacaoMRegistrar::TfFuncaoTipoTransacaoMRegistrar(QWidget* pai)
    : TfFuncaoRegistrar({NaturezaFuncao::Transacao, true}, pai)
{
}
