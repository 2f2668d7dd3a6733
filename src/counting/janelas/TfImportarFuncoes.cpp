/*
 * Lets the user choose a CSV or XLSX file, checks its rows against a project and then imports the
 * functions. Verificar reads and checks the file and, when there are no errors, runs a trial
 * import; the result stays in verificacao_, and Importar works from it without reading the file
 * again. Editing the path, browsing or choosing another sheet goes through limpar, which drops
 * that result, so a new check is needed. Check and import run inside the button's handler: their
 * progress callbacks let events through, and importando_ and cancelar_ link the buttons to the
 * running work.
 */
#include "TfImportarFuncoes.h"

#include "Dialogos.h"
#include "ErroContagem.h"
#include "ErrosBanco.h"
#include "LeitorXlsx.h"
#include "LogContagem.h"
#include "ModuloDados.h"
#include "PessoaDaSessao.h"
#include "QuadroProjeto.h"
#include "Utilitarios.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Figures as everywhere else, with thousands separators.
QString quantidade(qsizetype n) { return FormatarExibicao(QStringLiteral("%0.0n"), double(n)); }
QString pontos(double v) { return FormatarExibicao(QStringLiteral("%0.2n"), v); }

// Goes by the last suffix of the name alone, without opening the file: "Funcoes.XLSX" counts as a
// workbook, "dados.xlsx.csv" does not. compare returns 0 for equal texts.
bool ehPlanilha(const QString& arquivo)
{
    return QFileInfo(arquivo.trimmed()).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0;
}

// Starts with the columns of the titles and no rows; rows are added by acrescentar. The parent
// widget owns the grid.
QTableWidget* novaGrade(QWidget* pai, const char* nome, const QString& acessivel, const QStringList& titulos)
{
    auto* g = new QTableWidget(0, int(titulos.size()), pai);
    g->setObjectName(QLatin1String(nome));
    g->setAccessibleName(acessivel);
    g->setHorizontalHeaderLabels(titulos);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->setVisible(false);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

void acrescentar(QTableWidget* g, const QStringList& celulas, int alinhadasADireita = 0)
{
    const int linha = g->rowCount();
    g->insertRow(linha);
    for (int c = 0; c < celulas.size(); ++c) {
        auto* item = new QTableWidgetItem(celulas.at(c));
        // The count is taken from the end of the row: with three cells and 2 to align, cells 1 and
        // 2 go to the right and cell 0 stays on the left. With the default 0 no cell qualifies.
        if (c >= celulas.size() - alinhadasADireita)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->setItem(linha, c, item);
    }
}

} // namespace

TfImportarFuncoes::TfImportarFuncoes(const QString& aplicativo, const QString& projeto, QWidget* pai)
    : TfFormPadrao(QStringLiteral("fImportarFuncoes"), pai), aplicativo_(aplicativo), projeto_(projeto), dm_(dmApf)
{
    setWindowTitle(QStringLiteral("Importar Funções"));
    DefinirTopicoAjuda(185);

    QGroupBox* grupoProjeto = QuadroProjeto(this, aplicativo_, projeto_);

    auto* grupoArquivo = new QGroupBox(QStringLiteral(" Arquivo (CSV ou planilha XLSX) "), this);
    auto* formArquivo = new QFormLayout(grupoArquivo);
    auto* linhaArquivo = new QHBoxLayout;
    edtArquivo_ = new QLineEdit(grupoArquivo);
    edtArquivo_->setObjectName(QStringLiteral("edtArquivo"));
    edtArquivo_->setAccessibleName(QStringLiteral("Arquivo"));
    btnProcurar_ = new QToolButton(grupoArquivo);
    btnProcurar_->setObjectName(QStringLiteral("btnProcurar"));
    btnProcurar_->setText(QStringLiteral("..."));
    btnProcurar_->setToolTip(QStringLiteral("Selecionar o arquivo"));
    btnProcurar_->setAccessibleName(QStringLiteral("Selecionar o arquivo"));
    linhaArquivo->addWidget(edtArquivo_, 1);
    linhaArquivo->addWidget(btnProcurar_);
    formArquivo->addRow(QStringLiteral("Arquivo:"), linhaArquivo);
    cmbPlanilha_ = new QComboBox(grupoArquivo);
    cmbPlanilha_->setObjectName(QStringLiteral("cmbPlanilha"));
    cmbPlanilha_->setAccessibleName(QStringLiteral("Planilha"));
    // Stays disabled until listarPlanilhas finds a workbook with more than one sheet.
    cmbPlanilha_->setEnabled(false);
    formArquivo->addRow(QStringLiteral("Planilha:"), cmbPlanilha_);
    btnVerificar_ = new QPushButton(QStringLiteral("Verificar"), grupoArquivo);
    btnVerificar_->setObjectName(QStringLiteral("btnVerificar"));
    formArquivo->addRow(QString(), btnVerificar_);

    grdResumo_ = novaGrade(this, "grdResumo", QStringLiteral("Resumo por tipo"),
                           {QStringLiteral("Tipo"), QStringLiteral("Funções"), QStringLiteral("Pontos")});
    grdErros_ = novaGrade(this, "grdErros", QStringLiteral("Erros do arquivo"),
                          {QStringLiteral("Linha"), QStringLiteral("Coluna"), QStringLiteral("Motivo")});
    lblSituacao_ = new QLabel(this);
    lblSituacao_->setObjectName(QStringLiteral("lblSituacao"));
    lblSituacao_->setWordWrap(true);
    lblSituacao_->setAccessibleName(QStringLiteral("Situação da verificação"));

    barProgresso_ = new QProgressBar(this);
    barProgresso_->setObjectName(QStringLiteral("barProgresso"));
    barProgresso_->setAccessibleName(QStringLiteral("Progresso da importação"));
    barProgresso_->setValue(0);
    btnImportar_ = new QPushButton(QStringLiteral("Importar"), this);
    btnImportar_->setObjectName(QStringLiteral("btnImportar"));
    // Only a check that finds something to import enables this button; "Cancelar" is enabled only
    // while a check or an import runs.
    btnImportar_->setEnabled(false);
    btnCancelar_ = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar_->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar_->setEnabled(false);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(barProgresso_, 1);
    botoes->addWidget(btnImportar_);
    botoes->addWidget(btnCancelar_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grupoProjeto);
    layout->addWidget(grupoArquivo);
    // The summary and the errors side by side, so that both keep their height in a small main window.
    auto* resultado = new QHBoxLayout;
    resultado->addWidget(grdResumo_, 2);
    resultado->addWidget(grdErros_, 5);
    layout->addLayout(resultado, 1);
    layout->addWidget(lblSituacao_);
    layout->addLayout(botoes);

    connect(btnProcurar_, &QToolButton::clicked, this, &TfImportarFuncoes::ProcurarArquivo);
    connect(edtArquivo_, &QLineEdit::editingFinished, this, &TfImportarFuncoes::arquivoMudou);
    // A check holds for one sheet only, so choosing another drops its result. listarPlanilhas
    // blocks this signal while it refills the list.
    connect(cmbPlanilha_, &QComboBox::currentIndexChanged, this, [this] { limpar(); });
    connect(btnVerificar_, &QPushButton::clicked, this, [this] { Verificar(); });
    connect(btnImportar_, &QPushButton::clicked, this, &TfImportarFuncoes::Importar);
    connect(btnCancelar_, &QPushButton::clicked, this, &TfImportarFuncoes::Cancelar);
    resize(620, 560);
}

void TfImportarFuncoes::ProcurarArquivo()
{
    const QString escolhido = QFileDialog::getOpenFileName(
        this, QStringLiteral("Arquivo de funções"), edtArquivo_->text().trimmed(),
        QStringLiteral("Planilhas e arquivos CSV (*.xlsx *.csv *.txt);;Todos (*)"));
    // An empty name means the dialog was cancelled; the path and a check already made are kept.
    if (escolhido.isEmpty())
        return;
    edtArquivo_->setText(escolhido);
    // setText does not emit editingFinished, so the change has to be announced by hand.
    arquivoMudou();
}

void TfImportarFuncoes::arquivoMudou()
{
    limpar();
    listarPlanilhas();
}

void TfImportarFuncoes::listarPlanilhas()
{
    // Clearing and filling the list would emit currentIndexChanged and run limpar as if the user
    // had chosen another sheet.
    const QSignalBlocker bloqueio(cmbPlanilha_);
    cmbPlanilha_->clear();
    const QString arquivo = edtArquivo_->text().trimmed();
    cmbPlanilha_->setEnabled(false);
    // A CSV file or a path that does not exist leaves the list empty and disabled, without a
    // message; this runs whenever the path has been edited, too early to complain.
    if (!ehPlanilha(arquivo) || !QFileInfo(arquivo).isFile())
        return;
    try {
        cmbPlanilha_->addItems(PlanilhasXlsx(arquivo));
        // A single sheet is still listed, so that Verificar can pass its name, but there is
        // nothing to choose.
        cmbPlanilha_->setEnabled(cmbPlanilha_->count() > 1);
    } catch (const ErroContagem& e) {
        // The check says what is wrong with the file.
        qCInfo(LogContagem) << "sheets not listed:" << e.what();
    }
}

// Puts the window back to the state before a check. verificada_ and the import button are reset
// together, since Importar tests the flag and the user sees the button.
void TfImportarFuncoes::limpar()
{
    verificada_ = false;
    verificacao_ = VerificacaoImportacao();
    grdResumo_->setRowCount(0);
    grdErros_->setRowCount(0);
    lblSituacao_->clear();
    barProgresso_->setValue(0);
    btnImportar_->setEnabled(false);
}

// Returns whether the file has no errors, which is not the same as having something to import: a
// file without functions to import gives true but leaves "Importar" disabled. A missing path, a
// failure or a cancelled check gives false.
bool TfImportarFuncoes::Verificar()
{
    // The progress callback processes events, so a second call can arrive while the first one is
    // still running.
    if (importando_)
        return false;
    limpar();
    const QString arquivo = edtArquivo_->text().trimmed();
    if (arquivo.isEmpty()) {
        MensagemAviso(QStringLiteral("Informe o arquivo a importar!"), this);
        edtArquivo_->setFocus();
        return false;
    }
    // The list can still be empty here, for instance when the path was set by code or the sheets
    // could not be read before.
    if (ehPlanilha(arquivo) && cmbPlanilha_->count() == 0)
        listarPlanilhas();
    // A large file takes a while: the bar shows the rows checked, then the rows of the trial import, and
    // "Cancelar" stops the check.
    ocupar(true);
    QString falha;
    bool simulada = false;
    ContagemDetalhada depois;
    try {
        // Thrown inside the try block so that a missing connection takes the same way out as any
        // other failure: controls released, results cleared, message shown.
        if (!dm_)
            throw ErroBanco(ErroOutro, QString(), QStringLiteral("Não há conexão com a base de dados."), QString());
        lblSituacao_->setText(QStringLiteral("Lendo o arquivo..."));
        // The reading that follows reports no progress, so the label has to be painted now or the
        // text would not be seen until later.
        QApplication::processEvents();
        const LinhasPlanilha linhas = LerArquivoFuncoes(arquivo, cmbPlanilha_->currentText());
        lblSituacao_->setText(QStringLiteral("Verificando as linhas..."));
        verificacao_ = VerificarImportacao(*dm_, aplicativo_, projeto_, linhas,
                                           [this](int feitas, int total) { return andamento(feitas, total); });
        // The trial import gives the project's count as it would be afterwards; with errors in the
        // file it is skipped, and depois is not used.
        if (verificacao_.valida()) {
            lblSituacao_->setText(QStringLiteral("Calculando a contagem do projeto após a importação..."));
            simulada = SimularImportacao(*dm_, verificacao_, depois,
                                         [this](int feitas, int total) { return andamento(feitas, total); });
        }
    } catch (const ErroContagem& e) {
        falha = e.mensagem();
    } catch (const ErroBanco& e) {
        falha = e.mensagem();
    }
    // Must be read before ocupar(false), which resets cancelar_; otherwise a cancelled check would
    // be shown as a finished one.
    const bool cancelada = cancelar_;
    ocupar(false);
    barProgresso_->setValue(0);
    // The message waits until here so that the cursor and the controls are already back to normal
    // when it appears. Clearing also removes a partial result that the failed check may have left.
    if (!falha.isEmpty()) {
        limpar();
        MensagemErro(falha, this);
        return false;
    }
    if (cancelada) {
        limpar();
        lblSituacao_->setText(QStringLiteral("Verificação cancelada."));
        return false;
    }
    mostrarVerificacao(simulada ? &depois : nullptr);
    // Both conditions are needed: a file can be free of errors and still bring no changes, and
    // then there is nothing to confirm or import.
    verificada_ = verificacao_.valida() && verificacao_.alteracoes() > 0;
    btnImportar_->setEnabled(verificada_);
    return verificacao_.valida();
}

// Marks the start and the end of a check. Each call with true needs exactly one with false,
// because Qt keeps override cursors on a stack and a missing restore would leave the busy cursor
// on.
void TfImportarFuncoes::ocupar(bool ocupada)
{
    importando_ = ocupada;
    cancelar_ = false;
    btnVerificar_->setEnabled(!ocupada);
    // Off in both directions: when the check ends, Verificar alone decides whether it may be
    // enabled.
    btnImportar_->setEnabled(false);
    btnCancelar_->setEnabled(ocupada);
    edtArquivo_->setEnabled(!ocupada);
    btnProcurar_->setEnabled(!ocupada);
    if (ocupada)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
}

// Progress callback of the check and of the trial import; returning false asks the running work to
// stop. The step is total / 100, but at least 1 so that the remainder is never taken by zero: 5000
// rows update the bar every 50, 40 rows at every row.
bool TfImportarFuncoes::andamento(int feitas, int total)
{
    // The bar moves about a hundred times; the clicks on "Cancelar" are taken between rows.
    if (feitas == total || feitas % qMax(1, total / 100) == 0) {
        // The check and the trial import may count different totals, so the range is adjusted when
        // the total changes.
        if (barProgresso_->maximum() != total)
            barProgresso_->setRange(0, total);
        barProgresso_->setValue(feitas);
        QApplication::processEvents();
    }
    return !cancelar_;
}

// Only appends rows, so it relies on the limpar at the start of Verificar for empty grids. depois
// is null when the trial import did not run or did not complete.
void TfImportarFuncoes::mostrarVerificacao(const ContagemDetalhada* depois)
{
    const VerificacaoImportacao& v = verificacao_;
    for (auto it = v.porTipo.cbegin(); it != v.porTipo.cend(); ++it)
        acrescentar(grdResumo_, {it.key(), quantidade(it->quantidade), pontos(it->pontos)}, 2);
    for (auto it = v.porMelhoria.cbegin(); it != v.porMelhoria.cend(); ++it)
        acrescentar(grdResumo_, {it.key(), quantidade(it->quantidade), pontos(it->pontos)}, 2);
    // The last row takes its figures from the check as a whole; it does not add up the rows above,
    // where the types are followed by the enhancement kinds.
    acrescentar(grdResumo_, {QStringLiteral("Não ajustados"), quantidade(v.alteracoes()), pontos(v.naoAjustados)}, 2);
    for (const ErroImportacao& e : v.erros)
        acrescentar(grdErros_, {quantidade(e.linha), e.textoColuna(), e.motivo});
    grdErros_->resizeColumnsToContents();
    // Applied again after the columns were sized to their contents, so that "Motivo" fills the
    // remaining width.
    grdErros_->horizontalHeader()->setStretchLastSection(true);
    // Errors come first: a file with errors and no functions to import is reported as having
    // errors, not as empty.
    if (!v.valida())
        lblSituacao_->setText(QStringLiteral("O arquivo tem %1 erro(s): corrija-os e verifique de novo. Nenhuma função "
                                             "será importada enquanto houver erros.")
                                  .arg(quantidade(v.erros.size())));
    else if (v.alteracoes() == 0)
        lblSituacao_->setText(QStringLiteral("O arquivo não tem funções a importar."));
    else
        lblSituacao_->setText(QStringLiteral("Arquivo sem erros: %1 função(ões) a importar. Pontos não ajustados do "
                                             "projeto após a importação: %2.")
                                  .arg(quantidade(v.alteracoes()), pontos(depois ? depois->naoAjustados : 0)));
}

void TfImportarFuncoes::Importar()
{
    // The flag is tested as well as the button's state, so a call that does not come from the
    // button cannot import without a finished check.
    if (!verificada_ || importando_)
        return;
    // The leading :: selects the global function of that name.
    if (!::Confirmar(QStringLiteral("Importar %1 função(ões) para o projeto %2?").arg(quantidade(verificacao_.alteracoes()), projeto_),
                     QStringLiteral("Yes"), this))
        return;
    importando_ = true;
    cancelar_ = false;
    btnImportar_->setEnabled(false);
    btnVerificar_->setEnabled(false);
    btnCancelar_->setEnabled(true);
    // The range is set once here; the callback below only moves the value.
    barProgresso_->setRange(0, int(verificacao_.funcoes.size()));
    barProgresso_->setValue(0);
    bool concluida = false;
    QString falha;
    try {
        // A false result without an exception means that the import was stopped by the callback,
        // so it is told apart from a failure further down.
        concluida = ImportarFuncoes(*dm_, verificacao_, [this](int feitas, int total) {
            // The bar moves about a hundred times; the clicks on "Cancelar" are taken between rows.
            if (feitas == total || feitas % qMax(1, total / 100) == 0) {
                barProgresso_->setValue(feitas);
                QApplication::processEvents();
            }
            return !cancelar_;
        }, PessoaDaSessao());
    } catch (const ErroContagem& e) {
        falha = e.mensagem();
    } catch (const ErroBanco& e) {
        falha = e.mensagem();
    }
    importando_ = false;
    btnCancelar_->setEnabled(false);
    btnVerificar_->setEnabled(true);
    if (!falha.isEmpty()) {
        barProgresso_->setValue(0);
        // The text promises that nothing was imported. Nothing is undone in this window, so the
        // promise rests on ImportarFuncoes writing all the functions or none.
        MensagemErro(falha + QStringLiteral("\nNenhuma função foi importada."), this);
        return;
    }
    if (!concluida) {
        barProgresso_->setValue(0);
        lblSituacao_->setText(QStringLiteral("Importação cancelada: nenhuma função foi gravada."));
        MensagemInformacao(QStringLiteral("Importação cancelada: nenhuma função foi gravada."), this);
        // After a cancelled import the check is kept and verificada_ is still true, so the same
        // functions can be imported without checking the file again.
        btnImportar_->setEnabled(true);
        return;
    }
    const int gravadas = verificacao_.alteracoes();
    // From here the same check cannot be imported a second time; the file has to be verified
    // again.
    verificada_ = false;
    lblSituacao_->setText(QStringLiteral("Importação concluída: %1 função(ões) gravada(s).").arg(quantidade(gravadas)));
    // Emitted before the closing message, so that directly connected listeners have already run
    // when it appears.
    emit funcoesImportadas();
    MensagemInformacao(QStringLiteral("Importação concluída: %1 função(ões) gravada(s).").arg(quantidade(gravadas)), this);
}

// Only raises a flag; the work stops when its callback next returns false. Outside a run it does
// nothing, so no old request is left for the next one.
void TfImportarFuncoes::Cancelar()
{
    if (importando_)
        cancelar_ = true;
}

bool TfImportarFuncoes::PodeFechar()
{
    // Closing while the import runs cancels it; the window closes once it has stopped.
    if (!importando_)
        return true;
    // importando_ is also set during a check, so closing is refused then too and the check is
    // asked to stop.
    cancelar_ = true;
    return false;
}
