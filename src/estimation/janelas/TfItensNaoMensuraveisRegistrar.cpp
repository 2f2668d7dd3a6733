/*
 * Maintains the current project's items, each a quantity of one parameter, and stores the function
 * points that follow from it. Inserting, changing and deleting all pass the same check of the
 * project's situation first. A parameter id, typed or chosen in the look-up, goes through one
 * verification that copies the parameter's columns into the read-only fields. Saving multiplies
 * the quantity by the points per unit shown there, so those fields must be filled before it runs.
 */
#include "TfItensNaoMensuraveisRegistrar.h"

#include "ConjuntosCompartilhados.h"
#include "Dialogos.h"
#include "ErrosBanco.h"
#include "FasesCustos.h"
#include "FiltroProjetoAtual.h"
#include "Global.h"
#include "Ini.h"
#include "LogEstimativa.h"
#include "PlanilhaItens.h"
#include "RegrasContagem.h"
#include "TfParametrosPesquisar.h"
#include "Utilitarios.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The parameter's columns the window shows read-only.
const char* const ColunasParametro[] = {"TITULO", "DESCRICAO", "BASE_CALCULO", "QT_PONTOS_FUNCAO"};
} // namespace

TfItensNaoMensuraveisRegistrar::TfItensNaoMensuraveisRegistrar(QWidget* pai)
    : TfPadraoCadastro(QStringLiteral("fItensNaoMensuraveisRegistrar"), pai)
{
    DefinirConsulta(*ConjuntoCompartilhado(QStringLiteral("qryItemN")));
    setWindowTitle(QStringLiteral("Itens não-mensuráveis"));
    DefinirTopicoAjuda(125);
    Conjunto()->definirTitulo(QStringLiteral("ID_PARAMETRO"), QStringLiteral("Parâmetro"));
    chkPermanecer_ = new QCheckBox(QStringLiteral("Permanecer em inclusão"), AreaCadastro());
    chkPermanecer_->setObjectName(QStringLiteral("chkPermanecer"));
    using C = CampoCadastro;
    QFormLayout* form = DeclararCampos({
        C{"edtParametro", QStringLiteral("ID_PARAMETRO"), QStringLiteral("Parâmetro"), C::Obrigatorio, {},
          "btnParametro", QStringLiteral("Selecionar Parâmetros")}
            .guardarEm(edtParametro_).guardarBotaoEm(btnParametro_),
        {"edtTitulo", QStringLiteral("TITULO"), QStringLiteral("Título"), C::SomenteLeitura},
        {"edtDescricao", QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), C::SomenteLeitura},
        {"edtBaseCalculo", QStringLiteral("BASE_CALCULO"), QStringLiteral("Base de Cálculo"), C::SomenteLeitura},
        C{"edtPontosUnidade", QStringLiteral("QT_PONTOS_FUNCAO"), QStringLiteral("Qt. Pontos de Função"),
          C::SomenteLeitura}.guardarEm(edtPontosUnidade_),
        C{"edtQuantidade", QStringLiteral("QT_ITENS"), QStringLiteral("Qt. de Itens"), C::Obrigatorio}
            .guardarEm(edtQuantidade_),
        {"edtPontos", QStringLiteral("PONTOS_FUNCAO"), QStringLiteral("Pontos de Função"), C::SomenteLeitura},
    });
    form->insertRow(0, chkPermanecer_);
    setTabOrder(edtParametro_, btnParametro_); // the look-up button right after its field

    HabilitarPlanilha(); // "Abrir Excel ao exportar": "Preferences" / "ExcelfItensNaoMensuraveisRegistrar"
    // Without this filter, eventFilter would not see the parameter field lose focus and a typed id
    // would stay unverified.
    edtParametro_->installEventFilter(this);
    connect(btnParametro_, &QToolButton::clicked, this, &TfItensNaoMensuraveisRegistrar::PesquisarParametro);
}

DefinicaoPlanilha TfItensNaoMensuraveisRegistrar::DescreverPlanilha() const { return PlanilhaItensNaoMensuraveis(); }

void TfItensNaoMensuraveisRegistrar::AtivarBase()
{
    // Built here and not in the constructor, because the current project can differ between
    // activations; it has to be in place before the base class activates.
    RestringirAoProjeto(Filtro(), QStringLiteral(" where A.ID_PARAMETRO is not null "), uGlobal.AplicacaoAtual,
                        uGlobal.ProjetoAtual);
    TfPadraoCadastro::AtivarBase();
}

// Without a current project the situation is not looked at. Situations other than finalized and
// suspended give an empty text, which podeEditar takes as permission.
QString TfItensNaoMensuraveisRegistrar::recusaSituacao() const
{
    if (uGlobal.AplicacaoAtual.isEmpty())
        return QStringLiteral("Você deve selecionar um projeto!"); // an item always belongs to the current project
    const QString& situacao = uGlobal.SituacaoAtual;
    if (situacao == Codigos::Finalizado)
        return QStringLiteral("O projeto já foi finalizado!");
    if (situacao == Codigos::Suspenso)
        return QStringLiteral("O projeto está suspenso!");
    return {};
}

bool TfItensNaoMensuraveisRegistrar::podeEditar()
{
    const QString recusa = recusaSituacao();
    if (recusa.isEmpty())
        return true;
    MensagemAviso(recusa, this);
    return false;
}

void TfItensNaoMensuraveisRegistrar::Incluir()
{
    if (EmEdicao() || !podeEditar())
        return;
    // The base class opens the new record first, so that the two project keys are written into it;
    // they have no field of their own in the form.
    TfPadraoCadastro::Incluir();
    DefinirValorCampo(QStringLiteral("CO_APLICATIVO"), uGlobal.AplicacaoAtual);
    DefinirValorCampo(QStringLiteral("CO_PROJETO"), uGlobal.ProjetoAtual);
    edtParametro_->setEnabled(true);
    edtParametro_->setFocus();
}

void TfItensNaoMensuraveisRegistrar::Alterar()
{
    if (EmEdicao() || !podeEditar() || edtParametro_->text().trimmed().isEmpty())
        return;
    TfPadraoCadastro::Alterar();
    DefinirValorCampo(QStringLiteral("CO_APLICATIVO"), uGlobal.AplicacaoAtual);
    DefinirValorCampo(QStringLiteral("CO_PROJETO"), uGlobal.ProjetoAtual);
    edtParametro_->setFocus();
}

void TfItensNaoMensuraveisRegistrar::Salvar()
{
    if (!EmEdicao() || CamposObrigatoriosVazios(PaginaCadastro()))
        return;
    // Read before saving, because the save may end the insertion and the test below would no
    // longer recognise it.
    const bool inclusao = Conjunto()->edicao() == ConjuntoCache::Edicao::Inclusao;
    // For example, 4 items of a parameter worth 3 points each store 12. The product is set before
    // SalvarRegistro so that it is saved with the record.
    const double pontos = ValorCampo(QStringLiteral("QT_ITENS")).toDouble() * LerNumeroTolerante(edtPontosUnidade_->text());
    DefinirValorCampo(QStringLiteral("PONTOS_FUNCAO"), pontos);
    // Only a successful insertion starts another; a changed record, a failed save or a closing
    // window ends here.
    if (SalvarRegistro() && inclusao && chkPermanecer_->isChecked() && !Fechando()) {
        Incluir();
        MarcarInclusaoAutomatica();
    }
}

void TfItensNaoMensuraveisRegistrar::Eliminar()
{
    if (EmEdicao() || !podeEditar() || edtParametro_->text().trimmed().isEmpty())
        return;
    if (Confirmar(QStringLiteral("Eliminar o registro e todos os dados relacionados?"), QStringLiteral("Yes"), this))
        ExcluirRegistro();
}

bool TfItensNaoMensuraveisRegistrar::eventFilter(QObject* alvo, QEvent* evento)
{
    if (alvo == edtParametro_ && evento->type() == QEvent::FocusOut && EmEdicao()) {
        const QWidget* foco = QApplication::focusWidget();
        // Focus that went nowhere, to another window or back to the same field does not count as
        // leaving it, so switching windows brings up no message.
        if (foco && foco != alvo && isAncestorOf(foco))
            VerificarParametro();
    }
    return TfPadraoCadastro::eventFilter(alvo, evento);
}

void TfItensNaoMensuraveisRegistrar::PesquisarParametro()
{
    if (!EmEdicao())
        return;
    int id = 0;
    if (SelecionarParametro(this, id)) {
        // VerificarParametro reads the id back from the field's text, so the value is set first.
        DefinirValorCampo(QStringLiteral("ID_PARAMETRO"), id);
        VerificarParametro();
        edtQuantidade_->setFocus();
    }
}

bool TfItensNaoMensuraveisRegistrar::VerificarParametro()
{
    if (verificando_ || !BaseDados())
        return true;
    const QString texto = edtParametro_->text().trimmed();
    bool ok = false;
    const int id = texto.toInt(&ok);
    // Blank, non-numeric and zero ids clear the copied columns and raise no message; a blank one
    // is left to the required-field check in Salvar.
    if (!ok || id == 0) {
        for (const char* coluna : ColunasParametro)
            DefinirValorCampo(QLatin1String(coluna), QVariant());
        return true;
    }
    // All four columns are read before any is written, so a database error halfway leaves the
    // shown values as they were.
    QStringList valores;
    try {
        for (const char* coluna : ColunasParametro)
            valores << ValorParametro(*BaseDados(), id, QLatin1String(coluna));
    } catch (const ErroBanco& e) {
        qCInfo(LogEstimativa).noquote() << "parameter look-up failed:" << e.mensagemComCausa();
        // A failed look-up says nothing about the id, so the user is not held in the field.
        return true;
    }
    for (int i = 0; i < valores.size(); ++i) {
        const QString coluna = QLatin1String(ColunasParametro[i]);
        DefinirValorCampo(coluna, coluna == QLatin1String("QT_PONTOS_FUNCAO") ? QVariant(LerNumeroTolerante(valores.at(i)))
                                                                              : QVariant(valores.at(i)));
    }
    // The first column is TITULO; an empty one is taken to mean that no such parameter exists.
    if (!valores.first().isEmpty())
        return true;
    // The message box takes the focus and can lead back here; the flag keeps a second message from
    // opening on top of the first.
    verificando_ = true;
    MensagemAviso(QStringLiteral("Parâmetro \"%1\" não registrado!").arg(texto), this);
    verificando_ = false;
    edtParametro_->setFocus();
    return false;
}
