/*
 * Calibrates a development environment from its projects, shows the outcome and, on request,
 * writes it back. Calibrar stores its outcome in resultado_ and the environment it was made for in
 * ambienteCalibrado_; mostrar, Visualizar and Aplicar work from those two, not from what the combo
 * box says now. Calibrar therefore has to succeed before the other two do anything, and both
 * return early while the result is not valid. Changing the environment or the adjustment-factor
 * choice withdraws Aplicar until the next calibration, while the preview of the last result stays
 * available.
 */
#include "TfAmbienteCalibrar.h"

#include "Dialogos.h"
#include "ErrosBanco.h"
#include "EstiloAbas.h"
#include "Global.h"
#include "GraficosEstimativa.h"
#include "ModuloDados.h"
#include "ParametrosSalvos.h"
#include "QuadroGrafico.h"
#include "PessoaDaSessao.h"
#include "ServicoImpressao.h"
#include "Utilitarios.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The result fields: key (as calibrate --json names it) and caption.
const QList<std::pair<const char*, const char*>> Campos{
    {"horas_por_ponto", "Horas por ponto (H*)"},
    {"coeficiente_esforco", "Coeficiente de esforço (A*)"},
    {"coeficiente_prazo", "Coeficiente de prazo (N*)"},
    {"mmre_antes", "MMRE antes"},
    {"mmre_depois", "MMRE depois"},
    {"pred25_antes", "PRED(25) antes"},
    {"pred25_depois", "PRED(25) depois"},
    {"mmre_validacao_cruzada", "MMRE validação cruzada"},
};

// Rounds to four decimals before formatting with four, so 12.34567 is shown as 12.3457.
QString n4(double v) { return FormatarNumero(Arredondar(v, 4), 4); }

} // namespace

// The data module is taken once from the global dmApf and may be null, which the methods that
// reach the database check for. The signals are connected before lerAmbientes fills the combo box,
// so its first index change already runs the handler that disables Aplicar; the button therefore
// has to exist by then.
TfAmbienteCalibrar::TfAmbienteCalibrar(QWidget* pai) : TfFormPadrao(QStringLiteral("fAmbienteCalibrar"), pai), dm_(dmApf)
{
    setWindowTitle(QStringLiteral("Calibrar Ambiente"));
    DefinirTopicoAjuda(136);
    auto* principal = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Ambiente:"), this));
    cbxAmbiente_ = new QComboBox(this);
    cbxAmbiente_->setObjectName(QStringLiteral("cbxAmbiente"));
    cbxAmbiente_->setAccessibleName(QStringLiteral("Ambiente"));
    topo->addWidget(cbxAmbiente_, 1);
    chkFator_ = new QCheckBox(QStringLiteral("Utilizar Fator de Ajuste"), this);
    chkFator_->setObjectName(QStringLiteral("chkFator"));
    chkFator_->setAccessibleName(QStringLiteral("Utilizar Fator de Ajuste"));
    topo->addWidget(chkFator_);
    auto* calibrar = new QPushButton(QStringLiteral("Calibrar"), this);
    calibrar->setObjectName(QStringLiteral("btnCalibrar"));
    calibrar->setAccessibleName(QStringLiteral("Calibrar"));
    topo->addWidget(calibrar);
    btnAplicar_ = new QPushButton(QStringLiteral("Aplicar"), this);
    btnAplicar_->setObjectName(QStringLiteral("btnAplicar"));
    btnAplicar_->setAccessibleName(QStringLiteral("Aplicar"));
    // There is nothing to apply or preview until a calibration has given a valid result.
    btnAplicar_->setEnabled(false);
    topo->addWidget(btnAplicar_);
    btnVisualizar_ = new QPushButton(QStringLiteral("Visualizar"), this);
    btnVisualizar_->setObjectName(QStringLiteral("btnVisualizar"));
    btnVisualizar_->setAccessibleName(QStringLiteral("Visualizar o relatório Calibração"));
    btnVisualizar_->setEnabled(false);
    topo->addWidget(btnVisualizar_);
    auto* sair = new QPushButton(QStringLiteral("Sair"), this);
    sair->setObjectName(QStringLiteral("btnSair"));
    sair->setAccessibleName(QStringLiteral("Sair"));
    topo->addWidget(sair);
    principal->addLayout(topo);

    lblMensagem_ = new QLabel(this);
    lblMensagem_->setObjectName(QStringLiteral("lblMensagem"));
    lblMensagem_->setWordWrap(true);
    principal->addWidget(lblMensagem_);

    // The values stay in sight; the projects and the chart share the room below them, one page each.
    auto* paginas = new QTabWidget(this);
    paginas->setObjectName(QStringLiteral("pgcCalibracao"));
    grdProjetos_ = new QTableWidget(0, 8, paginas);
    grdProjetos_->setObjectName(QStringLiteral("grdProjetos"));
    grdProjetos_->setAccessibleName(QStringLiteral("Projetos da calibração"));
    grdProjetos_->setHorizontalHeaderLabels({"Aplicação", "Projeto", "PF", "Redutor", "Horas", "Meses",
                                             "Estimadas antes", "Estimadas depois"});
    grdProjetos_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdProjetos_->verticalHeader()->hide();

    auto* grade = new QGridLayout;
    for (int i = 0; i < Campos.size(); ++i) {
        auto* rotulo = new QLabel(QString::fromUtf8(Campos.at(i).second) + QLatin1Char(':'), this);
        auto* e = new QLineEdit(this);
        e->setReadOnly(true);
        e->setObjectName(QStringLiteral("edt_") + QLatin1String(Campos.at(i).first));
        e->setAccessibleName(QString::fromUtf8(Campos.at(i).second));
        e->setAlignment(Qt::AlignRight);
        // The field is stored under its key, which is how mostrar and Valor find it.
        valores_.insert(QLatin1String(Campos.at(i).first), e);
        // Two caption and field pairs per row: for i = 5 the row is 2, the caption goes in column
        // 2 and the field in column 3.
        grade->addWidget(rotulo, i / 2, (i % 2) * 2);
        grade->addWidget(e, i / 2, (i % 2) * 2 + 1);
    }
    principal->addLayout(grade);
    grafico_ = new QuadroGrafico(paginas);
    grafico_->setObjectName(QStringLiteral("pnlGrafico"));
    grafico_->setAccessibleName(QStringLiteral("Gráfico da calibração"));
    paginas->addTab(grdProjetos_, QStringLiteral("Projetos"));
    paginas->addTab(grafico_, QStringLiteral("Gráfico"));
    AplicarEstiloAbas(paginas);
    principal->addWidget(paginas, 1);

    connect(calibrar, &QPushButton::clicked, this, [this] { Calibrar(); });
    connect(btnAplicar_, &QPushButton::clicked, this, [this] { Aplicar(); });
    connect(btnVisualizar_, &QPushButton::clicked, this, [this] { Visualizar(); });
    connect(sair, &QPushButton::clicked, this, [this] { Fechar(); });
    // The result on hand was computed for the previous choice, so it must not be applied under the
    // new one. The same holds for the adjustment factor below.
    connect(cbxAmbiente_, &QComboBox::currentIndexChanged, this, [this] { btnAplicar_->setEnabled(false); });
    connect(chkFator_, &QCheckBox::toggled, this, [this] { btnAplicar_->setEnabled(false); });
    lerAmbientes();
}

// Each entry carries the environment code as its item data, from which Calibrar reads it, so the
// visible text can change without affecting the calibration. A database error is reported and
// leaves the window open with the entries read so far.
void TfAmbienteCalibrar::lerAmbientes()
{
    if (!dm_)
        return;
    try {
        auto q = dm_->AbrirConsulta(QStringLiteral("SELECT CO_AMBIENTE, DESCRICAO FROM AMBIENTE ORDER BY CO_AMBIENTE"));
        while (q->next())
            cbxAmbiente_->addItem(QStringLiteral("%1 - %2").arg(q->value(0).toInt()).arg(q->value(1).toString()),
                                  q->value(0).toInt());
    } catch (const ErroBanco& e) {
        MensagemErro(e.mensagem(), this);
    }
}

// An unknown key gives an empty string, as does a field that has not been filled.
QString TfAmbienteCalibrar::Valor(const QString& chave) const
{
    const QLineEdit* e = valores_.value(chave);
    return e ? e->text() : QString();
}

// Runs in a fixed order: withdraw the old result, check the choice, compute, show, then enable the
// buttons according to validity. Both an unusable result and a database error end in a message to
// the user.
void TfAmbienteCalibrar::Calibrar()
{
    btnAplicar_->setEnabled(false);
    // Cleared before anything can fail, so that after an early return Aplicar and Visualizar find
    // no valid result left over from an earlier run.
    resultado_ = ResultadoCalibracao{};
    if (!dm_ || cbxAmbiente_->currentIndex() < 0) {
        MensagemAviso(QStringLiteral("Escolha o ambiente a calibrar."), this);
        return;
    }
    // Remembered because the combo box may move on while this result is still on screen.
    ambienteCalibrado_ = cbxAmbiente_->currentData().toInt();
    try {
        ParametrosCalibracao p;
        // The current effort coefficient comes from the same settings file that Aplicar later
        // hands to AplicarCalibracao.
        p.coeficienteAtual = LerCoeficienteEsforco(uGlobal.ArquivoIni);
        resultado_ = CalibrarAmbiente(*dm_, ambienteCalibrado_, chkFator_->isChecked(), p);
    } catch (const ErroBanco& e) {
        MensagemErro(e.mensagem(), this);
        return;
    }
    // Called for an invalid result too: the projects found are still listed, with the value fields
    // empty.
    mostrar();
    if (!resultado_.valido())
        MensagemAviso(resultado_.mensagem, this);
    btnAplicar_->setEnabled(resultado_.valido());
    btnVisualizar_->setEnabled(resultado_.valido());
}

void TfAmbienteCalibrar::Visualizar()
{
    if (!dm_ || !resultado_.valido())
        return;
    PedidoRelatorio pedido = Impressao().PedidoAtual();
    // The name is looked up by the calibrated code, not taken from the current entry, so the
    // report names the right environment even after the user has selected another.
    pedido.ambiente = cbxAmbiente_->itemText(cbxAmbiente_->findData(ambienteCalibrado_));
    pedido.calibracao = resultado_;
    SaidasJanela saidas;
    saidas.visualizar = true;
    Impressao().Emitir(*dm_, Relatorio::Calibracao, pedido, saidas, this);
}

// Fills the window from resultado_ alone. The project rows and the message are shown in either
// case; the fitted values, the summary line and the chart need a valid result.
void TfAmbienteCalibrar::mostrar()
{
    const ResultadoCalibracao& r = resultado_;
    lblMensagem_->setText(r.mensagem);
    grdProjetos_->setRowCount(int(r.projetos.size()));
    for (int i = 0; i < r.projetos.size(); ++i) {
        const ProjetoCalibracao& p = r.projetos.at(i);
        // The estimated hours are read by the project's index, so those lists run parallel to
        // r.projetos. Without a valid calibration the two columns stay blank instead of showing
        // zeros.
        const bool ok = r.valido();
        const QStringList textos{p.aplicativo, p.projeto, FormatarNumero(p.tamanho, 2), FormatarNumero(p.redutor, 2),
                                 FormatarNumero(p.horas, 2), FormatarNumero(p.meses, 2),
                                 ok ? FormatarNumero(r.taxa.estimadasAntes.value(i), 2) : QString(),
                                 ok ? FormatarNumero(r.taxa.estimadasDepois.value(i), 2) : QString()};
        for (int c = 0; c < textos.size(); ++c) {
            auto* item = new QTableWidgetItem(textos.at(c));
            // The first two columns, application and project, are text; the rest are numbers and
            // align right.
            if (c >= 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdProjetos_->setItem(i, c, item);
        }
    }
    grdProjetos_->resizeColumnsToContents();
    // All the fields are emptied first, so an invalid result cannot leave the figures of the
    // previous calibration on screen. The const view keeps the loop from detaching the map.
    for (QLineEdit* e : std::as_const(valores_))
        e->clear();
    if (!r.valido()) {
        grafico_->DefinirGrafico(Grafico{});
        return;
    }
    // These keys must match those in Campos letter for letter: value() returns a null pointer for
    // an unknown key, and it is used here unchecked.
    valores_.value("horas_por_ponto")->setText(n4(r.horasPorPonto));
    // The effort coefficient is shown only when regraLinhas is set; otherwise a dash tells "not
    // fitted" apart from a value of zero.
    valores_.value("coeficiente_esforco")->setText(r.regraLinhas ? n4(r.coeficienteEsforco) : QStringLiteral("—"));
    valores_.value("coeficiente_prazo")->setText(n4(r.coeficientePrazo));
    valores_.value("mmre_antes")->setText(n4(r.taxa.mmreAntes));
    valores_.value("mmre_depois")->setText(n4(r.taxa.mmreDepois));
    valores_.value("pred25_antes")->setText(n4(r.taxa.pred25Antes));
    valores_.value("pred25_depois")->setText(n4(r.taxa.pred25Depois));
    valores_.value("mmre_validacao_cruzada")->setText(n4(r.taxa.mmreValidacaoCruzada));
    // Replaces the message set above. The count fills %1, then the two-string arg fills %2 and %3
    // in a single pass.
    lblMensagem_->setText(QStringLiteral("%1 projetos, de %2 a %3 pontos de função.")
                              .arg(r.projetos.size())
                              .arg(FormatarNumero(r.tamanhoMinimo, 2), FormatarNumero(r.tamanhoMaximo, 2)));
    grafico_->DefinirGrafico(GraficoCalibracao(r));
}

// Returns false when there is nothing valid to write, when the user declines and when writing
// fails; the failures are also reported.
bool TfAmbienteCalibrar::Aplicar()
{
    if (!dm_ || !resultado_.valido())
        return false;
    if (!Confirmar(QStringLiteral("Aplicar a calibração ao ambiente %1? O esforço do ambiente e os coeficientes "
                                  "salvos serão substituídos.")
                       .arg(ambienteCalibrado_),
                   QStringLiteral("No"), this))
        return false;
    try {
        // AplicarCalibracao reports failure in two ways: a returned text, where empty means it was
        // written, and an ErroBanco exception. Both have to be handled before success is
        // announced.
        if (const QString problema = AplicarCalibracao(*dm_, uGlobal.ArquivoIni, ambienteCalibrado_, resultado_, PessoaDaSessao());
            !problema.isEmpty()) {
            MensagemErro(problema, this);
            return false;
        }
    } catch (const ErroBanco& e) {
        MensagemErro(e.mensagem(), this);
        return false;
    }
    // The same result is not offered for writing twice; a new calibration enables the button
    // again.
    btnAplicar_->setEnabled(false);
    lblMensagem_->setText(QStringLiteral("Calibração aplicada ao ambiente %1.").arg(ambienteCalibrado_));
    return true;
}
