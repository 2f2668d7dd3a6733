// What the controls of the cost estimation window do; how they are laid out is in
// TfCustoProjetoEstimarPaineis.cpp.
#include "TfCustoProjetoEstimar.h"
#include "LogEstimativa.h"

#include "Calibracao.h"

#include "Cores.h"
#include "AvisoFuncoes.h"
#include "Dialogos.h"
#include "ErrosBanco.h"
#include "EstiloAbas.h"
#include "FasesCustos.h"
#include "Global.h"
#include "ModuloDados.h"
#include "PaginaCenarios.h"
#include "ParametrosSalvos.h"
#include "RegrasContagem.h"
#include "ServicoImpressao.h"
#include "TfAmbientePesquisar.h"
#include "TfRecursoPesquisar.h"
#include "Utilitarios.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <functional>

namespace {

// A whole number other than 0 typed in a field; 0 otherwise.
int inteiroDigitado(const QLineEdit* campo)
{
    // Blank text, "12a" and a typed 0 all come back as 0, so callers treat 0 as "no code" and stop
    // without a message; lerInteiro is the variant that reports bad text.
    bool ok = false;
    const int v = campo->text().trimmed().toInt(&ok);
    return ok ? v : 0;
}

// A text that is a number a person could have typed there and, where it must be, not negative.
bool legivel(const QString& texto, bool naoNegativo = false)
{
    // The legend is left empty because only the presence of a problem matters here; the text built
    // around it is thrown away.
    return ProblemaValorCusto(QString(), texto, naoNegativo).isEmpty();
}

const QString MensagemInteiroInvalido =
    QStringLiteral("O valor \"%1\" do campo \"%2\" não é um número inteiro.");

// A scroll area as large as what it holds wants, so that the window opens showing it all when there is room.
class AreaRolagem : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    // Qt limits a scroll area's own hint to a size based on the font, which would open the window
    // with scroll bars even on a large screen. The frame is added on both sides: a 1-pixel frame
    // adds 2 to the width and the height.
    QSize sizeHint() const override
    {
        const int moldura = 2 * frameWidth();
        return widget() ? widget()->sizeHint() + QSize(moldura, moldura) : QScrollArea::sizeHint();
    }
};

// Puts the two upper panels one above the other when the window is too narrow for what it holds side by side,
// and tells the window to lay its parameters and pages out narrower.
class EmpilharPaineis : public QObject {
public:
    // The layout and the content are borrowed, not owned. They must live as long as this filter,
    // which holds because the scroll area is its parent and also holds the content.
    EmpilharPaineis(QBoxLayout* topo, QWidget* conteudo, std::function<void(bool)> estreitar, QObject* pai)
        : QObject(pai), topo_(topo), conteudo_(conteudo), estreitar_(std::move(estreitar))
    {
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override
    {
        // lado_ is the width at which the panels go back side by side. If it is 900 and the
        // viewport shrinks to 800, the panels stack and lado_ stays 900. Measured again while
        // stacked, it might drop to 600, and the next resize at 800 would undo the stacking, over
        // and over.
        if (e->type() == QEvent::Resize) {
            // The width side by side is measured while side by side: stacked, the window needs less.
            if (topo_->direction() == QBoxLayout::LeftToRight)
                lado_ = conteudo_->minimumSizeHint().width();
            const bool estreita = static_cast<QWidget*>(objeto)->width() < lado_;
            const auto direcao = estreita ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
            // Acting only on a change of direction keeps the callback from laying the parameters
            // out again at each pixel of a drag.
            if (topo_->direction() != direcao) {
                topo_->setDirection(direcao);
                estreitar_(estreita);
            }
        }
        // The base class returns false, so the viewport still handles its own resize after this
        // look at it.
        return QObject::eventFilter(objeto, e);
    }

private:
    QBoxLayout* topo_;
    QWidget* conteudo_;
    std::function<void(bool)> estreitar_;
    int lado_ = 0;
};

// Takes over `conteudo` through setWidget; `topo` must already be part of its layout, since the
// filter measures one and turns the other.
QScrollArea* CriarRolagemPaineis(QWidget* conteudo, QBoxLayout* topo, std::function<void(bool)> estreitar, QWidget* pai)
{
    auto* rolagem = new AreaRolagem(pai);
    rolagem->setObjectName(QStringLiteral("rolPaineis"));
    rolagem->setFrameShape(QFrame::NoFrame);
    // Lets the content grow with the viewport; scroll bars appear only when the viewport is
    // smaller than the content's minimum.
    rolagem->setWidgetResizable(true);
    rolagem->setWidget(conteudo);
    // The viewport is watched rather than the scroll area because its width already excludes a
    // visible vertical scroll bar, and so is the room the panels really get.
    rolagem->viewport()->installEventFilter(new EmpilharPaineis(topo, conteudo, std::move(estreitar), rolagem));
    return rolagem;
}

} // namespace

// The application and project names are copied, so the window stays with the project it was opened
// for. Only widgets are built here: settings, colours, size and saved estimates wait for the first
// showEvent, which leaves time for DefinirBaseDados to replace the default database.
TfCustoProjetoEstimar::TfCustoProjetoEstimar(bool melhoria, const QString& nomeJanela, int topico,
                                             const ContextoProjeto& projeto, QWidget* pai)
    : TfFormPadrao(nomeJanela, pai), dm_(dmApf), melhoria_(melhoria), aplicacao_(projeto.AplicacaoAtual),
      projeto_(projeto.ProjetoAtual)
{
    setWindowTitle(QStringLiteral("Estimar Custo de Projetos"));
    DefinirTopicoAjuda(topico);
    auto* principal = new QVBoxLayout(this);
    criarComandos();
    // Panels and pages keep the room their text needs at any font size: what the window cannot hold scrolls.
    auto* conteudo = new QWidget;
    auto* colunas = new QVBoxLayout(conteudo);
    colunas->setContentsMargins(0, 0, 0, 0);
    auto* topo = new QBoxLayout(QBoxLayout::LeftToRight);
    QWidget* tamanho = criarPainelTamanho();
    QWidget* parametros = criarPainelParametros();
    topo->addWidget(tamanho);
    topo->addWidget(parametros, 1);
    colunas->addLayout(topo);
    paginas_ = new QTabWidget(this);
    paginas_->setObjectName(QStringLiteral("pgcCusto"));
    paginas_->addTab(criarPaginaCusto(), QStringLiteral("Custo Previsto"));
    paginas_->addTab(criarPaginaCocomo(), QStringLiteral("Parâmetros COCOMO II"));
    paginas_->addTab(criarPaginaCenarios(), QStringLiteral("Comparação de Cenários"));
    paginas_->addTab(criarPaginaGravadas(), QStringLiteral("Estimativas Gravadas"));
    colunas->addWidget(paginas_, 1);
    principal->addWidget(
        CriarRolagemPaineis(conteudo, topo, [this](bool estreita) { disporParametros(estreita); }, this), 1);
    // The signal only marks the size as out of date. The recalculation waits until this window is
    // brought forward, so a save in another window does not start queries or messages here.
    connect(&AvisoFuncoes::instancia(), &AvisoFuncoes::FuncoesAlteradas, this,
            [this](const QString& aplicativo, const QString& projeto) {
                if (aplicativo == aplicacao_ && projeto == projeto_)
                    tamanhoAntigo_ = true;
            });
}

bool TfCustoProjetoEstimar::eventFilter(QObject* alvo, QEvent* evento)
{
    // An editable combo box gives the focus to its inner line edit, so both objects are compared.
    // Gaining the focus shows the factor's hint and losing it empties the label.
    if (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut) {
        for (const DefinicaoFator& d : FatoresEscala() + MultiplicadoresEsforco()) {
            QComboBox* c = fatores_.value(d.chave);
            if (c && (alvo == c || alvo == c->lineEdit()))
                lblDica_->setText(evento->type() == QEvent::FocusIn ? d.dica : QString());
        }
    }
    // calculando_ mutes these handlers while a calculation, a message or terminarEdicao moves the
    // focus; without it, a message box opened from a handler would trigger the same check again.
    if (evento->type() == QEvent::FocusOut && !calculando_) {
        if (alvo == edtAmbiente_)
            AoSairAmbiente();
        else if (alvo == edtRecurso_)
            aoSairRecurso();
        else if (alvo == edtCustoPF_)
            aoSairValorDoCalculo();
    }
    return TfFormPadrao::eventFilter(alvo, evento);
}

void TfCustoProjetoEstimar::showEvent(QShowEvent* e)
{
    TfFormPadrao::showEvent(e);
    // Qt sends a show event each time the window is shown again, and a second pass would overwrite
    // typed parameters with the saved ones and connect the activation signal twice.
    if (preparada_)
        return;
    preparada_ = true;
    paginas_->setCurrentIndex(0);
    carregarPreferencias();
    const EstadoGlobal& g = uGlobal;
    AplicarEstiloAbas(paginas_);
    PintarFundo(findChild<QWidget*>(QStringLiteral("pnlTamanho")), g.CorDestaque1);
    PintarFundo(findChild<QWidget*>(QStringLiteral("pnlParametros")), g.CorDestaque2);
    AplicarCoresGrade(grdEquipe_);
    if (!tamanhoMostrado_)
        CalcularTamanho();
    carregarGravadas();
    // Inside the main window, a window brought forward after the project's functions were saved elsewhere
    // computes its size and its figures again.
    if (QMdiSubWindow* moldura = JanelaFilha())
        if (QMdiArea* area = moldura->mdiArea())
            connect(area, &QMdiArea::subWindowActivated, this, [this, moldura](QMdiSubWindow* ativa) {
                // The signal is sent for whichever subwindow becomes active, and with null when
                // none is, so anything but this window's own frame is ignored.
                if (ativa != moldura || !tamanhoAntigo_)
                    return;
                // Lowered before the work, so that an activation arriving during a message of
                // CalcularCusto does not start the same work again.
                tamanhoAntigo_ = false;
                CalcularTamanho();
                // A cost is refreshed only if the team was read before; a window where nothing has
                // been calculated gets just its new size.
                if (equipeLida_)
                    CalcularCusto();
            });
}

void TfCustoProjetoEstimar::carregarPreferencias()
{
    // Defaults go in first and saved values over them, so a multiplier missing from the settings
    // ends at its default rather than at whatever the box held.
    ajustarMultiplicadores(true);
    const PreferenciasCusto p = LerPreferenciasCusto(uGlobal.ArquivoIni);
    // With the signals blocked, nothing connected to these two boxes runs on a half-loaded form.
    // The multipliers' enabled state is therefore brought up to date by hand at the end.
    QSignalBlocker b1(chkLinhas_), b2(chkCustoPF_);
    chkLinhas_->setChecked(p.modoLinhas);
    chkCustoPF_->setChecked(p.custoPorPF);
    edtCustoPF_->setText(p.custoPF);
    edtFases_->setText(p.faixaFases);
    // A saved key with no combo box in this window is skipped.
    for (auto it = p.fatores.cbegin(); it != p.fatores.cend(); ++it)
        if (QComboBox* c = fatores_.value(it.key()))
            c->setCurrentText(it.value());
    ajustarMultiplicadores(false);
}

void TfCustoProjetoEstimar::salvarPreferencias()
{
    // A text that does not read as a number is never saved: the settings keep their last good value.
    const QString& ini = uGlobal.ArquivoIni;
    // N and C are the user's own values only while this box is ticked; otherwise mostrarResultado
    // fills them with calculated ones, which must not replace the saved pair.
    if (chkUtilizar_->isChecked()) {
        for (auto [campo, chave] : {std::pair{edtN_, "N"}, std::pair{edtC_, "C"}})
            if (legivel(campo->text(), true))
                GravarParametroTempo(ini, QLatin1String(chave), campo->text());
    }
    // The stored preferences are read back first and then changed, so whatever is not set here
    // keeps its stored value: the cost per point, which aoSairValorDoCalculo saves, and any factor
    // whose text does not read.
    PreferenciasCusto p = LerPreferenciasCusto(ini);
    p.modoLinhas = chkLinhas_->isChecked();
    p.custoPorPF = chkCustoPF_->isChecked();
    p.faixaFases = edtFases_->text();
    for (auto it = fatores_.cbegin(); it != fatores_.cend(); ++it)
        if (legivel(it.value()->currentText()))
            p.fatores.insert(it.key(), it.value()->currentText());
    GravarPreferenciasCusto(ini, p);
}

void TfCustoProjetoEstimar::gravarParametroTempo(QLineEdit* campo, const QString& chave)
{
    // While a command finishes the edit, the command's own check names an unreadable text, once.
    if (calculando_ ? legivel(campo->text(), true) : conferirNumero(campo, campo->text(), chave, true))
        GravarParametroTempo(uGlobal.ArquivoIni, chave, campo->text());
}

// Used by commands that need finished input. Clearing the focus delivers FocusOut at once, so the
// field's handler has run by the time clearFocus returns, and the check that follows sees the
// final texts.
bool TfCustoProjetoEstimar::terminarEdicao()
{
    const bool antes = calculando_;
    calculando_ = true; // leaving the field saves what reads; nothing is calculated or asked meanwhile
    if (QWidget* foco = focusWidget())
        foco->clearFocus();
    // The earlier value is put back instead of false, so a call made inside a calculation does not
    // lift that calculation's guard.
    calculando_ = antes;
    return camposLegiveis();
}

bool TfCustoProjetoEstimar::conferirNumero(QWidget* campo, const QString& texto, const QString& legenda,
                                           bool naoNegativo)
{
    const QString problema = ProblemaValorCusto(legenda, texto, naoNegativo);
    if (problema.isEmpty())
        return true;
    // The old figures go before the message opens, so they are not seen beside an input that they
    // do not belong to.
    limparSaidas();
    const bool antes = calculando_;
    calculando_ = true; // the message takes the focus; no second check meanwhile
    MensagemAviso(problema, this);
    calculando_ = antes;
    // A window not on screen, such as one driven directly by code, is left without a focus change.
    if (isVisible())
        campo->setFocus();
    return false;
}

// Stops at the first unreadable field, so one attempt gives one message. N and C are checked only
// when the saved values are to be used, because otherwise they are outputs of the calculation.
bool TfCustoProjetoEstimar::camposLegiveis()
{
    if (chkUtilizar_->isChecked()
        && (!conferirNumero(edtN_, edtN_->text(), QStringLiteral("N"), true)
            || !conferirNumero(edtC_, edtC_->text(), QStringLiteral("C"), true)))
        return false;
    // The reduction factor takes part only when its box exists; cbxRedutor_ starts as null. The &&
    // and || chain must keep that test ahead of the call.
    if (!conferirNumero(cbxDias_, cbxDias_->currentText(), QStringLiteral("Quantidade de dias no mês"))
        || !conferirNumero(edtCustoPF_, edtCustoPF_->text(), QStringLiteral("Custo/PF"), true)
        || (cbxRedutor_ && !conferirNumero(cbxRedutor_, cbxRedutor_->currentText(), QStringLiteral("Redutor"))))
        return false;
    for (const DefinicaoFator& d : FatoresEscala() + MultiplicadoresEsforco()) {
        QComboBox* c = fatores_.value(d.chave);
        // No null test here: each key of both factor tables needs a combo box in fatores_.
        if (!conferirNumero(c, c->currentText(), d.chave)) {
            // The factor may sit on a page that is not showing, where conferirNumero's setFocus
            // cannot take hold, so its page is brought up and the focus is given again.
            paginas_->setCurrentIndex(1);
            c->setFocus();
            return false;
        }
    }
    return true;
}

bool TfCustoProjetoEstimar::PodeFechar()
{
    // calculando_ is not raised here, so the field's normal leaving handler runs, with its saving
    // and its possible recalculation, before the preferences are written.
    if (QWidget* foco = focusWidget())
        foco->clearFocus(); // finishes the edit in progress
    salvarPreferencias();
    return true;
}

void TfCustoProjetoEstimar::ajustarMultiplicadores(bool reiniciar)
{
    // The lines rule needs both a non-zero line count from the environment and the ticked box;
    // either one missing disables the multipliers. A disabled multiplier keeps its text unless
    // `reiniciar` is set.
    const bool regraLinhas = LerNumeroTolerante(edtLinhas_->text()) != 0 && chkLinhas_->isChecked();
    for (const DefinicaoFator& d : MultiplicadoresEsforco()) {
        QComboBox* c = fatores_.value(d.chave);
        if (reiniciar)
            c->setCurrentText(d.padrao);
        c->setEnabled(regraLinhas);
    }
}

ModoTamanho TfCustoProjetoEstimar::modo() const
{
    // Both boxes are optional, hence the null tests. If both are ticked the indicative mode wins,
    // and with neither the count is detailed.
    if (chkIndicativa_ && chkIndicativa_->isChecked())
        return ModoTamanho::Indicativa;
    if (chkEstimada_ && chkEstimada_->isChecked())
        return ModoTamanho::Estimada;
    return ModoTamanho::Detalhada;
}

void TfCustoProjetoEstimar::CalcularTamanho()
{
    if (!dm_ || aplicacao_.isEmpty())
        return;
    try {
        // The leading :: picks the free function; without it the name would find this method.
        // tamanho_ is assigned only after the call returns, so an exception leaves the previous
        // size whole.
        tamanho_ = ::CalcularTamanho(*dm_, aplicacao_, projeto_, melhoria_, modo(), chkFator_->isChecked());
        lblTamanho_->setText(tamanho_.texto);
        lblClasse_->setText(tamanho_.classe);
        tamanhoMostrado_ = true;
    } catch (const ErroBanco& e) {
        // The class of size 0 doubles as the "no size" mark: AoSairAmbiente and conferirImpressao
        // compare the label with it and refuse to go on. tamanhoMostrado_ is not raised, so a
        // first failure is tried again by Calcular.
        lblClasse_->setText(ClasseTamanho(0)); // the size shown stays; no message
        qCWarning(LogEstimativa).noquote() << "size not computed:" << e.mensagemComCausa();
    }
}

EntradaCusto TfCustoProjetoEstimar::entrada() const
{
    // The number fields are passed on as typed text, and CalcularCusto runs camposLegiveis before
    // it builds this.
    EntradaCusto e;
    e.melhoria = melhoria_;
    e.naoAjustado = tamanho_.naoAjustado;
    e.usado = tamanho_.usado;
    e.ambiente = ambiente_;
    e.diasMes = cbxDias_->currentText();
    e.custoPF = edtCustoPF_->text();
    e.modoLinhas = chkLinhas_->isChecked();
    e.utilizarSalvos = chkUtilizar_->isChecked();
    // N and C come from the settings file, not from the boxes, so a newly typed value counts only
    // once gravarParametroTempo has saved it on leaving the field.
    e.nSalvo = LerParametroTempo(uGlobal.ArquivoIni, QStringLiteral("N"));
    e.cSalvo = LerParametroTempo(uGlobal.ArquivoIni, QStringLiteral("C"));
    e.coeficienteEsforco = LerCoeficienteEsforco(uGlobal.ArquivoIni);
    for (auto it = fatores_.cbegin(); it != fatores_.cend(); ++it)
        e.fatores.insert(it.key(), it.value()->currentText());
    if (cbxRedutor_)
        e.redutor = cbxRedutor_->currentText();
    e.equipe = equipe_;
    e.pontosNaoMensuraveis = pontosNaoMensuraveis_;
    return e;
}

void TfCustoProjetoEstimar::CalcularCusto()
{
    // The guard comes first: camposLegiveis can open a message, and a nested call must return
    // before it gets that far.
    if (calculando_ || !dm_ || !camposLegiveis())
        return;
    calculando_ = true;
    try {
        // If a read fails, the message is shown and the calculation still goes on with the values
        // held from before. equipeLida_ is raised between the two reads, so it speaks only for the
        // team.
        equipe_ = LerEquipeProjeto(*dm_, aplicacao_, projeto_);
        equipeLida_ = true;
        pontosNaoMensuraveis_ = PontosNaoMensuraveis(*dm_, aplicacao_, projeto_);
    } catch (const ErroBanco& erro) {
        MensagemErro(erro.mensagem(), this);
    }
    mostrarEquipe(equipe_);
    // Kept as the reference for later: aoSairValorDoCalculo and relatorio compare the fields with
    // it to tell whether the figures on screen are still current.
    ultimaEntrada_ = entrada();
    resultado_ = ::CalcularCusto(ultimaEntrada_);
    try { // a calibrated environment warns when the size lies outside the projects it was fitted on
        // Code 0 means that no environment is chosen, so there is no calibration to look up.
        if (ambiente_.codigo != 0)
            if (const QString aviso = AvisoForaDaCalibracao(LerCalibracaoAplicada(*dm_, ambiente_.codigo), tamanho_.usado);
                !aviso.isEmpty())
                resultado_.avisos << aviso;
    } catch (const ErroBanco&) {
        // The warning is advice only: a failed read leaves the figures without it.
    }
    mostrarResultado(resultado_);
    // Must follow the assignment of resultado_ and mostrarResultado, because EstimativaAtual
    // combines that result with the texts then on screen, including a reduction factor the
    // calculation may have changed.
    cenarios_->Mostrar(EstimativaAtual());
    calculando_ = false;
    if (!resultado_.mensagem.isEmpty())
        MensagemAviso(resultado_.mensagem, this);
    // The focus moves last, once the message has closed; set earlier, the dialog would take it
    // away.
    if (resultado_.foco == FocoCusto::Dias)
        cbxDias_->setFocus();
    else if (resultado_.foco == FocoCusto::Ambiente && isVisible())
        edtAmbiente_->setFocus();
}

void TfCustoProjetoEstimar::aoSairValorDoCalculo()
{
    // Leaving the days, the cost per point or the reduction factor recalculates when the text differs from the
    // last calculation's; the cost per point is also saved.
    if (edtCustoPF_->text() != ultimaEntrada_.custoPF && legivel(edtCustoPF_->text(), true))
        GravarCustoPF(uGlobal.ArquivoIni, edtCustoPF_->text());
    // The reduction factor is compared with the result, not with the last input, because
    // mostrarResultado writes the result's text back into the box. If "0,5" came back as "0,50",
    // comparing with the input would recalculate on each exit from the field.
    if (cbxDias_->currentText() != ultimaEntrada_.diasMes || edtCustoPF_->text() != ultimaEntrada_.custoPF
        || (cbxRedutor_ && cbxRedutor_->currentText() != resultado_.redutor))
        CalcularCusto();
}

void TfCustoProjetoEstimar::mostrarEquipe(const QList<MembroEquipe>& equipe)
{
    QSignalBlocker bloqueio(grdEquipe_);
    grdEquipe_->setRowCount(int(equipe.size()));
    for (int i = 0; i < equipe.size(); ++i) {
        const MembroEquipe& m = equipe.at(i);
        // The order of these texts is the column order of the grid; the alignment test below
        // relies on the description being at index 2.
        const QStringList textos{QString::number(m.recurso), QString::number(m.quantidade), m.descricao,
                                 FormatarExibicao(QStringLiteral("%0.2n"), m.cargaHoraria).trimmed(),
                                 FormatarExibicao(QStringLiteral("%0.2n"), m.custoHora).trimmed()};
        for (int c = 0; c < textos.size(); ++c) {
            auto* item = new QTableWidgetItem(textos.at(c));
            if (c != 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item and deletes the one it replaces.
            grdEquipe_->setItem(i, c, item);
        }
    }
    AjustarColunasAoConteudo(grdEquipe_);
}

void TfCustoProjetoEstimar::mostrarResultado(const ResultadoCusto& r)
{
    // The names must match the keys under which the panels registered their fields: value() gives
    // null for an unknown key, and it is dereferenced at once.
    saidas_.value("prazoIdeal")->setText(r.prazoIdeal);
    saidas_.value("equipeIdeal")->setText(r.equipeIdeal);
    saidas_.value("custoPrazo")->setText(r.custoPrazo);
    saidas_.value("custoPF")->setText(r.custoPF);
    saidas_.value("horasPrevistas")->setText(r.horasPrevistas);
    saidas_.value("prazoPrevisto")->setText(r.prazoPrevisto);
    saidas_.value("equipePrevista")->setText(r.equipePrevista);
    saidas_.value("itensNaoMensuraveis")->setText(r.itensNaoMensuraveis);
    if (!r.e.isEmpty()) { // the time equation ran
        edtN_->setText(r.n);
        edtE_->setText(r.e);
        edtC_->setText(r.c);
    }
    // Written only when different, so an unchanged factor sends no change signal.
    if (cbxRedutor_ && cbxRedutor_->currentText() != r.redutor)
        cbxRedutor_->setCurrentText(r.redutor);
    lblAvisos_->setText(r.avisos.join(QLatin1Char('\n')));
    lblAvisos_->setVisible(!r.avisos.isEmpty());
    mostrarCompressao(r);
}

void TfCustoProjetoEstimar::limparSaidas()
{
    // The stored result is reset as well as the fields, because reports and ApropriarCustos read
    // resultado_ and would otherwise go on using the old figures.
    resultado_ = ResultadoCusto{};
    for (QLineEdit* e : std::as_const(saidas_))
        e->clear();
    // E is not in saidas_ and is cleared apart. N and C are left alone, since they may be the
    // user's own input.
    edtE_->clear();
    lblAvisos_->clear();
    lblAvisos_->hide();
    mostrarCompressao(resultado_);
    cenarios_->Limpar();
}

bool TfCustoProjetoEstimar::lerInteiro(QLineEdit* campo, const QString& legenda, int& valor)
{
    valor = 0;
    const QString texto = campo->text().trimmed();
    // An empty field is valid and reads as 0; callers decide whether 0 means "nothing to do". By
    // contrast "2,5" fails toInt and leads to the message.
    if (texto.isEmpty())
        return true;
    bool ok = false;
    valor = texto.toInt(&ok);
    if (ok)
        return true;
    valor = 0;
    const bool antes = calculando_;
    calculando_ = true; // the message takes the focus; no second check meanwhile
    // The two-argument form of arg() fills both places in one pass, so a "%2" typed by the user is
    // shown as typed.
    MensagemAviso(MensagemInteiroInvalido.arg(texto, legenda), this);
    calculando_ = antes;
    if (isVisible())
        campo->setFocus();
    return false;
}

void TfCustoProjetoEstimar::Calcular()
{
    // The edit is finished before anything is computed, so that values saved on leaving a field
    // are in the settings when entrada() reads them.
    if (!terminarEdicao())
        return;
    if (!tamanhoMostrado_)
        CalcularTamanho();
    CalcularCusto();
}

void TfCustoProjetoEstimar::AoSairAmbiente()
{
    int codigo = 0;
    if (!lerInteiro(edtAmbiente_, QStringLiteral("Ambiente"), codigo)) {
        // The environment of the last good code is no longer the one shown: none is used until one is typed.
        ambiente_ = AmbienteEscolhido{};
        lblAmbiente_->clear();
        edtEsforco_->clear();
        edtProdutividade_->clear();
        edtLinhas_->clear();
        limparSaidas();
        return;
    }
    if (!dm_ || lblClasse_->text() == ClasseTamanho(0) || codigo == 0)
        return;
    // Empty means that the code was read but no such environment exists; the fields below then go
    // blank and ambiente_ returns to its default.
    std::optional<AmbienteEscolhido> lido;
    try {
        lido = LerAmbiente(*dm_, codigo);
        // cbxRedutor_ is used without a null test, so the enhancement window must have created it.
        // Both reads come before ambiente_ changes: an error in either leaves the previous
        // environment in force.
        if (lido && melhoria_)
            cbxRedutor_->setCurrentText(SugestaoRedutor(*dm_, aplicacao_, projeto_));
    } catch (const ErroBanco& erro) {
        MensagemErro(erro.mensagem(), this);
        return;
    }
    ambiente_ = lido.value_or(AmbienteEscolhido{});
    lblAmbiente_->setText(ambiente_.descricao);
    edtEsforco_->setText(lido ? FormatarExibicao(QStringLiteral("%0.2n"), ambiente_.esforco).trimmed() : QString());
    edtProdutividade_->setText(lido ? FormatarExibicao(QStringLiteral("%0.4n"), ambiente_.produtividade).trimmed()
                                    : QString());
    // Rounding is for display: 53.6 shows as "54" while the calculation gets the unrounded value
    // through ambiente_. The lines rule reads this text, though, so 0.4 shows as "0" and counts as
    // no lines.
    edtLinhas_->setText(lido ? QString::number(qRound(ambiente_.linhas)) : QString());
    CalcularCusto();
}

void TfCustoProjetoEstimar::trocarUtilizar(bool ligado)
{
    // Switching off reads the environment again, which recalculates when there is a size and a
    // code. Switching on only fills N and C; the figures change at the next calculation.
    if (!ligado) {
        AoSairAmbiente();
        return;
    }
    QString n, c;
    TextosUtilizar(LerParametroTempo(uGlobal.ArquivoIni, QStringLiteral("N")),
                   LerParametroTempo(uGlobal.ArquivoIni, QStringLiteral("C")), n, c);
    edtN_->setText(n);
    edtC_->setText(c);
}

void TfCustoProjetoEstimar::pesquisarAmbiente()
{
    int codigo = 0;
    if (SelecionarAmbiente(this, codigo))
        edtAmbiente_->setText(QString::number(codigo));
    // Runs even when the search is cancelled, so the code already in the field is read again, as
    // if the field had been left.
    AoSairAmbiente();
}

void TfCustoProjetoEstimar::pesquisarRecurso()
{
    int codigo = 0;
    if (SelecionarRecurso(this, codigo))
        edtRecurso_->setText(QString::number(codigo));
    aoSairRecurso();
}

void TfCustoProjetoEstimar::aoSairRecurso()
{
    const int codigo = inteiroDigitado(edtRecurso_);
    if (!dm_ || codigo == 0)
        return;
    bool existe = true;
    try {
        existe = RecursoExiste(*dm_, codigo);
    } catch (const ErroBanco& e) {
        // A failed look-up proves nothing about the code, so the typed text stays and only the log
        // is told.
        qCInfo(LogEstimativa).noquote() << "resource look-up failed:" << e.mensagemComCausa();
        return;
    }
    if (existe)
        return;
    edtRecurso_->clear();
    calculando_ = true; // the message takes the focus; no second check meanwhile
    MensagemAviso(QStringLiteral("Recurso não registrado!"), this);
    calculando_ = false;
    edtRecurso_->setFocus();
}

void TfCustoProjetoEstimar::Alocar()
{
    int recurso = 0, quantidade = 0;
    // The || stops at the first bad field, so at most one message appears.
    if (!lerInteiro(edtRecurso_, QStringLiteral("Código do Recurso"), recurso)
        || !lerInteiro(edtQuantidade_, QStringLiteral("Quantidade de Recursos"), quantidade))
        return;
    if (!dm_ || recurso == 0 || quantidade == 0)
        return;
    try {
        AlocarRecurso(*dm_, aplicacao_, projeto_, recurso, quantidade);
    } catch (const ErroBanco& e) {
        // ignored: the list read again shows what the team holds
        qCWarning(LogEstimativa).noquote() << "resource not allocated:" << e.mensagemComCausa();
    }
    edtRecurso_->clear();
    edtQuantidade_->clear();
    // Reads the team back from the database, so the grid shows what was really stored whether or
    // not the allocation succeeded.
    CalcularCusto();
}

void TfCustoProjetoEstimar::Excluir()
{
    const int recurso = inteiroDigitado(edtRecurso_);
    if (!dm_ || recurso == 0)
        return;
    // Nothing is touched before the answer; a refusal leaves the typed code in place.
    if (!Confirmar(QStringLiteral("Excluir o recurso %1?").arg(recurso), QStringLiteral("Yes"), this))
        return;
    try {
        RemoverRecurso(*dm_, aplicacao_, projeto_, recurso);
    } catch (const ErroBanco& e) {
        // the list read again shows what the team holds
        qCWarning(LogEstimativa).noquote() << "resource not removed:" << e.mensagemComCausa();
    }
    edtRecurso_->clear();
    edtQuantidade_->clear();
    CalcularCusto();
}

bool TfCustoProjetoEstimar::conferirImpressao()
{
    if (lblClasse_->text() == ClasseTamanho(0)) {
        MensagemAviso(SemTamanho, this);
        return false;
    }
    // When only the cost per point has a value, the box is ticked for the user, and relatorio then
    // picks that report. With a schedule cost of 0 and a cost per point of 500,
    // Relatorio::CustoPontoFuncao is printed.
    if (LerNumeroTolerante(resultado_.custoPrazo) == 0 && LerNumeroTolerante(resultado_.custoPF) != 0)
        chkCustoPF_->setChecked(true);
    if (!equipeLida_) {
        MensagemAviso(SemRecursos, this);
        return false;
    }
    return true;
}

void TfCustoProjetoEstimar::Imprimir() { relatorio(false); }

void TfCustoProjetoEstimar::Visualizar() { relatorio(true); }

void TfCustoProjetoEstimar::VisualizarCenarios() { relatorio(true, true); }

void TfCustoProjetoEstimar::relatorio(bool visualizar, bool cenarios)
{
    // A value still being typed is finished first: the report shows the figures of the texts on screen.
    if (!terminarEdicao())
        return;
    // Needed because terminarEdicao mutes the leaving handlers: a days or cost text changed just
    // now has not been recalculated. Before the first calculation there is nothing to bring up to
    // date.
    if (equipeLida_
        && (cbxDias_->currentText() != ultimaEntrada_.diasMes || edtCustoPF_->text() != ultimaEntrada_.custoPF))
        CalcularCusto();
    if (!conferirImpressao() || !dm_)
        return;
    // Starts from the print service's current request and replaces only the parts this window
    // knows.
    PedidoRelatorio pedido = Impressao().PedidoAtual();
    pedido.aplicacao = aplicacao_;
    pedido.projeto = projeto_;
    pedido.linhaCusto = LinhaRelatorioCusto(EstimativaAtual());
    pedido.custoPontoFuncao = edtCustoPF_->text();
    pedido.estimativa = EstimativaAtual();
    // The conditional below yields the chosen member itself, so exactly one of the two output
    // flags is set.
    SaidasJanela saidas;
    (visualizar ? saidas.visualizar : saidas.imprimir) = true;
    // The scenario comparison takes precedence over the cost-per-point box, which
    // conferirImpressao may just have ticked; the choice must therefore come after that check.
    const Relatorio r = cenarios                     ? Relatorio::ComparacaoCenarios
                        : chkCustoPF_->isChecked() ? Relatorio::CustoPontoFuncao
                                                   : Relatorio::CustoPrazo;
    Impressao().Emitir(*dm_, r, pedido, saidas, this);
}

void TfCustoProjetoEstimar::ApropriarCustos()
{
    // Unlike terminarEdicao, this leaves the handlers active, so a changed cost or number of days
    // is recalculated before the base is read from resultado_.
    if (QWidget* foco = focusWidget())
        foco->clearFocus();
    const double base = LerNumeroTolerante(chkCustoPF_->isChecked() ? resultado_.custoPF : resultado_.custoPrazo);
    if (base == 0) {
        MensagemAviso(SemCusto, this);
        return;
    }
    // A blank range falls back to the one in the settings and is put in the field, so the user
    // sees which phases receive the cost.
    if (edtFases_->text().trimmed().isEmpty())
        edtFases_->setText(LerFaixaFases(uGlobal.ArquivoIni));
    if (!FaixaFases(edtFases_->text())) {
        MensagemAviso(MensagemFaixaFasesInvalida.arg(edtFases_->text().trimmed()), this);
        edtFases_->setFocus();
        return;
    }
    try {
        // A negative return ends the command without the completion message; only a count of 0 or
        // more reaches it.
        if (::ApropriarCustos(*dm_, aplicacao_, projeto_, base, edtFases_->text()) < 0)
            return; // the phases could not be read
    } catch (const ErroBanco& erro) {
        MensagemErro(erro.mensagem(), this);
        return;
    }
    MensagemInformacao(QStringLiteral("Operação concluída!"), this);
}

void TfCustoProjetoEstimar::AplicarCenario(Cenario cenario)
{
    // The scenario works on a copy of all the current texts, so factors it does not change are
    // written back as they were.
    QMap<QString, QString> valores;
    for (auto it = fatores_.cbegin(); it != fatores_.cend(); ++it)
        valores.insert(it.key(), it.value()->currentText());
    AplicarFatoresCenario(cenario, LerNumeroTolerante(edtLinhas_->text()) != 0 && chkLinhas_->isChecked(), valores);
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        fatores_.value(it.key())->setCurrentText(it.value());
    // Calculated after the whole set is in place, so that the figures do not come from a mix of
    // the old and new factors.
    CalcularCusto();
}

Estimativa TfCustoProjetoEstimar::EstimativaAtual() const
{
    // The inputs are read from the screen at the time of the call, while the result is the last
    // one calculated. The two agree only if pending edits were finished and calculated first, as
    // relatorio does.
    Estimativa e;
    e.tamanho = tamanho_;
    e.entrada = entrada();
    e.resultado = resultado_;
    e.custoPorPF = chkCustoPF_->isChecked();
    e.modo = modo();
    e.comFator = chkFator_->isChecked();
    return e;
}

// Development variant: `false` selects the model without enhancement, and 190 is the topic handed
// to DefinirTopicoAjuda.
TfCustoProjetoDEstimar::TfCustoProjetoDEstimar(const ContextoProjeto& projeto, QWidget* pai)
    : TfCustoProjetoEstimar(false, QStringLiteral("fCustoProjetoDEstimar"), 190, projeto, pai)
{
}

// Enhancement variant: `true` reaches the size and cost functions through melhoria_ and makes
// AoSairAmbiente suggest a reduction factor.
TfCustoProjetoMEstimar::TfCustoProjetoMEstimar(const ContextoProjeto& projeto, QWidget* pai)
    : TfCustoProjetoEstimar(true, QStringLiteral("fCustoProjetoMEstimar"), 200, projeto, pai)
{
}
