// The panels, pages and commands of the cost estimation window: how it is laid out and what each control
// is connected to. What the controls do is in TfCustoProjetoEstimar.cpp.
#include "TfCustoProjetoEstimar.h"

#include "AcoesBarra.h"
#include "PaginaCenarios.h"
#include "RegrasContagem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The outputs of the "PLANILHA", in screen order: key, caption.
const std::pair<const char*, const char*> Saidas[] = {
    {"prazoIdeal", "Prazo Ideal (meses)"},         {"equipeIdeal", "Equipe Ideal (pessoas)"},
    {"custoPrazo", "Custo Previsto (por prazo)"},  {"custoPF", "Custo Previsto (por PF)"},
    {"horasPrevistas", "Horas Previstas"},         {"prazoPrevisto", "Prazo Previsto (meses)"},
    {"equipePrevista", "Equipe Prevista (pessoas)"}, {"itensNaoMensuraveis", "Itens não-mensuráveis"}};

// Read-only rather than disabled, so the value can still be focused, selected and copied. The
// parent owns the field.
QLineEdit* campoLeitura(QWidget* pai, const char* nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(true);
    return e;
}

} // namespace

// Builds the toolbar and the menu over the same slots, so Calcular does the same from either. The
// window must already have its layout when this runs.
void TfCustoProjetoEstimar::criarComandos()
{
    QAction* calcular = CriarAcaoBarra(this, "acCalcular", QStringLiteral("Calcular"), "accessories-calculator", QStyle::SP_BrowserReload);
    QAction* imprimir = CriarAcaoBarra(this, "acImprimir", QStringLiteral("Imprimir"), "document-print", QStyle::SP_DialogSaveButton);
    QAction* visualizar =
        CriarAcaoBarra(this, "acVisualizar", QStringLiteral("Visualizar"), "document-print-preview", QStyle::SP_FileDialogContentsView);
    QAction* sair = CriarAcaoBarra(this, "acSair", QStringLiteral("Sair da tela"), "application-exit", QStyle::SP_DialogCloseButton);
    connect(calcular, &QAction::triggered, this, &TfCustoProjetoEstimar::Calcular);
    connect(imprimir, &QAction::triggered, this, &TfCustoProjetoEstimar::Imprimir);
    connect(visualizar, &QAction::triggered, this, &TfCustoProjetoEstimar::Visualizar);
    connect(sair, &QAction::triggered, this, [this] { Fechar(); });
    auto* barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("tbrCusto"));
    barra->addActions({calcular, imprimir, visualizar, sair});

    auto* menus = new QMenuBar(this);
    menus->setObjectName(QStringLiteral("mnuPrincipal"));
    QMenu* custo = menus->addMenu(QStringLiteral("&Custo"));
    custo->setObjectName(QStringLiteral("mnuCusto"));
    custo->addAction(QStringLiteral("Calcular Custo"), this, &TfCustoProjetoEstimar::Calcular)
        ->setObjectName(QStringLiteral("mnuCalcular"));
    // The menu's "Imprimir" previews, as "Visualizar" does; only the enhancement window's "Visualizar" acts.
    custo->addAction(QStringLiteral("Imprimir"), this, &TfCustoProjetoEstimar::Visualizar)
        ->setObjectName(QStringLiteral("mnuImprimir"));
    QAction* menuVisualizar = custo->addAction(QStringLiteral("Visualizar"));
    menuVisualizar->setObjectName(QStringLiteral("mnuVisualizar"));
    if (melhoria_)
        connect(menuVisualizar, &QAction::triggered, this, &TfCustoProjetoEstimar::Visualizar);
    custo->addAction(QStringLiteral("Gravar Estimativa"), this, &TfCustoProjetoEstimar::GravarEstimativa)
        ->setObjectName(QStringLiteral("mnuGravarEstimativa"));
    custo->addSeparator();
    custo->addAction(QStringLiteral("Sair"), this, [this] { Fechar(); })->setObjectName(QStringLiteral("mnuSair"));
    // The cast is not checked at run time, so the window's layout must be a QVBoxLayout. addWidget
    // places the toolbar after whatever the layout already holds, so the moment of this call
    // decides its position, while the menu bar goes on top regardless.
    layout()->setMenuBar(menus);
    static_cast<QVBoxLayout*>(layout())->addWidget(barra);
}

// Shows the size and its class above the calculation options. The two count options are created
// only when melhoria_ is false, so code that reads chkIndicativa_ or chkEstimada_ must allow for
// their absence.
QWidget* TfCustoProjetoEstimar::criarPainelTamanho()
{
    auto* painel = new QGroupBox(QStringLiteral(" Pontos de Função "), this);
    painel->setObjectName(QStringLiteral("pnlTamanho"));
    // Rows close together keep the panel about as low as the parameters beside it.
    auto* grade = new QGridLayout(painel);
    grade->setVerticalSpacing(2);
    lblTamanho_ = new QLabel(painel);
    lblTamanho_->setObjectName(QStringLiteral("lblTamanho"));
    lblClasse_ = new QLabel(ClasseTamanho(0), painel);
    lblClasse_->setObjectName(QStringLiteral("lblClasse"));
    grade->addWidget(new QLabel(QStringLiteral("Pontos de Função:"), painel), 0, 0);
    grade->addWidget(lblTamanho_, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Definição do Projeto:"), painel), 1, 0);
    grade->addWidget(lblClasse_, 1, 1);
    int opcoes = 0;
    // Adds one option across both columns, below the two rows of labels. The counter is shared by
    // reference: chkFator_ lands on row 4 when the two count options come first (2 + 2) and on row
    // 2 when they are left out. The lambda must not outlive this method, as it refers to a local
    // variable.
    auto opcao = [painel, grade, &opcoes](const char* nome, const QString& texto) {
        auto* c = new QCheckBox(texto, painel);
        c->setObjectName(QLatin1String(nome));
        grade->addWidget(c, 2 + opcoes, 0, 1, 2);
        ++opcoes;
        return c;
    };
    if (!melhoria_) {
        chkIndicativa_ = opcao("chkIndicativa", QStringLiteral("Utilizar Contagem Indicativa"));
        chkEstimada_ = opcao("chkEstimada", QStringLiteral("Utilizar Contagem Estimada"));
        // The two count options exclude each other but may both be off. Switching this one on
        // while the other is on unticks the other, whose own toggled handler then runs with false
        // and recalculates before this one does; it changes no box back, so the exchange ends
        // there.
        connect(chkIndicativa_, &QCheckBox::toggled, this, [this](bool ligado) {
            if (ligado)
                chkEstimada_->setChecked(false);
            CalcularTamanho();
            CalcularCusto();
        });
        connect(chkEstimada_, &QCheckBox::toggled, this, [this](bool ligado) {
            if (ligado)
                chkIndicativa_->setChecked(false);
            CalcularTamanho();
            CalcularCusto();
        });
    }
    chkFator_ = opcao("chkFator", QStringLiteral("Utilizar Fator de Ajuste"));
    chkLinhas_ = opcao("chkLinhas", QStringLiteral("Trabalhar com KSLOC/PF"));
    chkCustoPF_ = opcao("chkCustoPF", QStringLiteral("Trabalhar com Custo/PF"));
    // The size is recalculated before the cost, here as in the count options, so that the cost is
    // not worked out from the size of the previous setting.
    connect(chkFator_, &QCheckBox::toggled, this, [this] {
        CalcularTamanho();
        CalcularCusto();
    });
    connect(chkLinhas_, &QCheckBox::toggled, this, [this] {
        AoSairAmbiente();
        ajustarMultiplicadores(true);
    });
    return painel;
}

// Lays out row 0 for the environment, rows 1 and 2 for the label and field pairs and row 3 for the
// time equation, in the wide arrangement. disporParametros later moves the pairs and the equation,
// using the grid, the pair list and the equation layout stored here.
QWidget* TfCustoProjetoEstimar::criarPainelParametros()
{
    auto* painel = new QGroupBox(QStringLiteral(" Parâmetros para Cálculo "), this);
    painel->setObjectName(QStringLiteral("pnlParametros"));
    auto* grade = new QGridLayout(painel);
    edtAmbiente_ = new QLineEdit(painel);
    edtAmbiente_->setObjectName(QStringLiteral("edtAmbiente"));
    edtAmbiente_->setAccessibleName(QStringLiteral("Ambiente"));
    btnAmbiente_ = new QToolButton(painel);
    btnAmbiente_->setObjectName(QStringLiteral("btnAmbiente"));
    btnAmbiente_->setText(QStringLiteral("..."));
    btnAmbiente_->setToolTip(QStringLiteral("Selecionar Ambiente"));
    lblAmbiente_ = new QLabel(painel);
    lblAmbiente_->setObjectName(QStringLiteral("lblAmbiente"));
    edtEsforco_ = campoLeitura(painel, "edtEsforco");
    edtProdutividade_ = campoLeitura(painel, "edtProdutividade");
    edtLinhas_ = campoLeitura(painel, "edtLinhas");
    cbxDias_ = new QComboBox(painel);
    cbxDias_->setObjectName(QStringLiteral("cbxDias"));
    cbxDias_->setEditable(true);
    cbxDias_->addItems({"19", "20", "21", "22", "30"});
    edtCustoPF_ = new QLineEdit(QStringLiteral("0,00"), painel);
    edtCustoPF_->setObjectName(QStringLiteral("edtCustoPF"));

    // Label and field pairs, up to three in a row (columns 0-1, 2-3, 4-5), keep the panel low enough for the
    // page below it on a small screen.
    gradeParametros_ = grade;
    // A pair takes columns 2 * par and 2 * par + 1, so par 2 fills columns 4 and 5. Pairs below
    // row 0 are also recorded in call order, the order in which disporParametros deals them out
    // again; the environment row is left out because it stays where it is.
    auto rotulo = [this, painel, grade](const QString& texto, QWidget* campo, int linha, int par) {
        auto* l = new QLabel(texto, painel);
        l->setBuddy(campo);
        // An editable drop-down would otherwise be announced by its value ("19"), not by what it is.
        if (campo->accessibleName().isEmpty())
            campo->setAccessibleName(texto);
        grade->addWidget(l, linha, 2 * par);
        grade->addWidget(campo, linha, 2 * par + 1);
        if (linha > 0)
            paresParametros_.append({l, campo});
    };
    auto* ambiente = new QWidget(painel);
    auto* linhaAmbiente = new QHBoxLayout(ambiente);
    linhaAmbiente->setContentsMargins(0, 0, 0, 0);
    linhaAmbiente->addWidget(edtAmbiente_, 1);
    linhaAmbiente->addWidget(btnAmbiente_);
    rotulo(QStringLiteral("Ambiente"), ambiente, 0, 0);
    grade->addWidget(lblAmbiente_, 0, 2, 1, 4);
    rotulo(QStringLiteral("Esforço (h/pf)"), edtEsforco_, 1, 0);
    rotulo(QStringLiteral("Produtividade (pf/h)"), edtProdutividade_, 1, 1);
    rotulo(QStringLiteral("KSLOC/PF (Backfiring)"), edtLinhas_, 1, 2);
    rotulo(QStringLiteral("Quantidade de dias no mês"), cbxDias_, 2, 0);
    rotulo(QStringLiteral("Custo/PF"), edtCustoPF_, 2, 1);
    if (melhoria_) {
        cbxRedutor_ = new QComboBox(painel);
        cbxRedutor_->setObjectName(QStringLiteral("cbxRedutor"));
        cbxRedutor_->setEditable(true);
        cbxRedutor_->addItems({"5", "4", "3", "2", "1"});
        cbxRedutor_->setCurrentText(QStringLiteral("1"));
        rotulo(QStringLiteral("Redutor"), cbxRedutor_, 2, 2);
        // activated answers a choice made by the user, not a value set by code; typed text arrives
        // through editingFinished, so both are needed.
        connect(cbxRedutor_, &QComboBox::activated, this, &TfCustoProjetoEstimar::CalcularCusto);
        connect(cbxRedutor_->lineEdit(), &QLineEdit::editingFinished, this, &TfCustoProjetoEstimar::aoSairValorDoCalculo);
    }
    edtN_ = new QLineEdit(QStringLiteral("3,67"), painel);
    edtN_->setObjectName(QStringLiteral("edtN"));
    edtN_->setAccessibleName(QStringLiteral("N"));
    edtE_ = campoLeitura(painel, "edtE");
    edtE_->setAccessibleName(QStringLiteral("E"));
    edtC_ = new QLineEdit(painel);
    edtC_->setObjectName(QStringLiteral("edtC"));
    edtC_->setAccessibleName(QStringLiteral("C"));
    chkUtilizar_ = new QCheckBox(QStringLiteral("Utilizar"), painel);
    chkUtilizar_->setObjectName(QStringLiteral("chkUtilizar"));
    // The time equation's fields keep room for their eight decimals when the window is narrow.
    const int largura = edtE_->fontMetrics().horizontalAdvance(QStringLiteral("00,00000000")) + 12;
    for (QLineEdit* e : {edtN_, edtE_, edtC_})
        e->setMinimumWidth(largura);
    // The equation's text and its fields: one line, or the text above the fields when the window is narrow.
    auto* linhaEquacao = linhaEquacao_ = new QBoxLayout(QBoxLayout::LeftToRight);
    // The layout is kept in a member because disporParametros turns its direction and moves it to
    // another row. It has no parent until grade->addLayout adopts it.
    linhaEquacao->setObjectName(QStringLiteral("layEquacao"));
    linhaEquacao->addWidget(new QLabel(QStringLiteral("Equação de Tempo = 3.67 x (E^C)  ==> "), painel));
    auto* equacao = new QHBoxLayout;
    linhaEquacao->addLayout(equacao, 1);
    equacao->addWidget(edtN_);
    equacao->addWidget(new QLabel(QStringLiteral("x ("), painel));
    equacao->addWidget(edtE_);
    equacao->addWidget(new QLabel(QStringLiteral("^"), painel));
    equacao->addWidget(edtC_);
    equacao->addWidget(new QLabel(QStringLiteral(")  <=="), painel));
    equacao->addWidget(chkUtilizar_);
    equacao->addStretch(1);
    grade->addLayout(linhaEquacao, 3, 0, 1, 6);

    edtAmbiente_->installEventFilter(this);
    connect(btnAmbiente_, &QToolButton::clicked, this, &TfCustoProjetoEstimar::pesquisarAmbiente);
    // The field is read-only, so its text changes through code; textChanged reports such changes,
    // whereas textEdited would not.
    connect(edtLinhas_, &QLineEdit::textChanged, this, [this] { ajustarMultiplicadores(true); });
    // The focus of an editable drop-down belongs to the drop-down, not to its text: leaving it (Tab, a click
    // elsewhere, Enter) is seen as the end of the text's edit.
    connect(cbxDias_, &QComboBox::activated, this, &TfCustoProjetoEstimar::CalcularCusto);
    connect(cbxDias_->lineEdit(), &QLineEdit::editingFinished, this, &TfCustoProjetoEstimar::aoSairValorDoCalculo);
    connect(edtCustoPF_, &QLineEdit::returnPressed, this, &TfCustoProjetoEstimar::aoSairValorDoCalculo);
    edtCustoPF_->installEventFilter(this);
    // The same method serves both editable fields of the equation and is told by the key which one
    // it is dealing with. editingFinished does not fire for text set by code, so filling the
    // fields does not call it.
    connect(edtN_, &QLineEdit::editingFinished, this, [this] { gravarParametroTempo(edtN_, QStringLiteral("N")); });
    connect(edtC_, &QLineEdit::editingFinished, this, [this] { gravarParametroTempo(edtC_, QStringLiteral("C")); });
    connect(chkUtilizar_, &QCheckBox::toggled, this, &TfCustoProjetoEstimar::trocarUtilizar);
    return painel;
}

// Rearranges existing widgets for the window's width; nothing is created. It needs both
// criarPainelParametros and criarPaginaCusto to have run, because the grid, the equation layout
// and colunasCusto_ are used without a null test.
void TfCustoProjetoEstimar::disporParametros(bool estreita)
{
    const int porLinha = estreita ? 2 : 3;
    // The pairs leave the grid before the first is placed again, so that no cell is given to a new
    // pair while an old one still sits in it. removeWidget drops the layout entry; the widgets
    // stay alive as children of the panel.
    for (const auto& [rotulo, campo] : paresParametros_) {
        gradeParametros_->removeWidget(rotulo);
        gradeParametros_->removeWidget(campo);
    }
    // removeItem does not delete the layout; it has no owner until addLayout gives it to the grid
    // again, so no early return may be placed in between.
    gradeParametros_->removeItem(linhaEquacao_);
    // Row 0 is left to the environment, hence the 1. The fifth pair (i = 4) goes to row 2, columns
    // 2 and 3, with three pairs to a row, and to row 3, columns 0 and 1, with two.
    for (int i = 0; i < paresParametros_.size(); ++i) {
        gradeParametros_->addWidget(paresParametros_.at(i).first, 1 + i / porLinha, 2 * (i % porLinha));
        gradeParametros_->addWidget(paresParametros_.at(i).second, 1 + i / porLinha, 2 * (i % porLinha) + 1);
    }
    // Division rounded up, so a partly filled row still counts. Five pairs give (5 + 2) / 3 = 2
    // rows when wide and (5 + 1) / 2 = 3 when narrow, which puts the equation on row 3 or row 4,
    // below the last pair.
    const int linhas = (int(paresParametros_.size()) + porLinha - 1) / porLinha;
    gradeParametros_->addLayout(linhaEquacao_, 1 + linhas, 0, 1, 6);
    linhaEquacao_->setDirection(estreita ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // The team and the "PLANILHA": side by side, or the outputs under the team.
    colunasCusto_->setDirection(estreita ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

// Puts the team with its allocation fields on the left and the outputs on the right, sharing the
// width 3 to 2. The layout is kept in colunasCusto_ so that disporParametros can stack the two
// parts.
QWidget* TfCustoProjetoEstimar::criarPaginaCusto()
{
    auto* pagina = new QWidget(this);
    auto* colunas = colunasCusto_ = new QBoxLayout(QBoxLayout::LeftToRight, pagina);
    auto* esquerda = new QVBoxLayout;
    grdEquipe_ = new QTableWidget(0, 5, pagina);
    grdEquipe_->setObjectName(QStringLiteral("grdEquipe"));
    grdEquipe_->setHorizontalHeaderLabels(
        {"Código do Recurso", "Quantidade de Recursos", "Recurso", "Carga Horária/Dia", "Custo/Hora"});
    grdEquipe_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdEquipe_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdEquipe_->setSelectionMode(QAbstractItemView::SingleSelection);
    grdEquipe_->setAlternatingRowColors(true);
    grdEquipe_->verticalHeader()->hide();
    grdEquipe_->setAccessibleName(QStringLiteral("Equipe do projeto"));
    esquerda->addWidget(grdEquipe_, 1);
    edtRecurso_ = new QLineEdit(pagina);
    edtRecurso_->setObjectName(QStringLiteral("edtRecurso"));
    edtRecurso_->setAccessibleName(QStringLiteral("Código do Recurso"));
    btnRecurso_ = new QToolButton(pagina);
    btnRecurso_->setObjectName(QStringLiteral("btnRecurso"));
    btnRecurso_->setText(QStringLiteral("..."));
    btnRecurso_->setToolTip(QStringLiteral("Selecionar Recurso"));
    edtQuantidade_ = new QLineEdit(pagina);
    edtQuantidade_->setObjectName(QStringLiteral("edtQuantidade"));
    edtQuantidade_->setAccessibleName(QStringLiteral("Quantidade de Recursos"));
    auto* alocar = new QPushButton(QStringLiteral("Alocar"), pagina);
    alocar->setObjectName(QStringLiteral("btnAlocar"));
    auto* excluir = new QPushButton(QStringLiteral("Excluir"), pagina);
    excluir->setObjectName(QStringLiteral("btnExcluir"));
    // Codes, quantities and the phase range keep room for their digits when the page is narrow.
    const int digitos = edtRecurso_->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12;
    edtRecurso_->setMinimumWidth(digitos);
    edtQuantidade_->setMinimumWidth(digitos);
    auto* alocacao = new QHBoxLayout;
    alocacao->addWidget(new QLabel(QStringLiteral("Código do Recurso"), pagina));
    alocacao->addWidget(edtRecurso_);
    alocacao->addWidget(btnRecurso_);
    alocacao->addWidget(new QLabel(QStringLiteral("Quantidade de Recursos"), pagina));
    alocacao->addWidget(edtQuantidade_);
    alocacao->addWidget(alocar);
    alocacao->addWidget(excluir);
    esquerda->addLayout(alocacao);
    colunas->addLayout(esquerda, 3);

    auto* planilha = new QGroupBox(QStringLiteral("PLANILHA"), pagina);
    planilha->setObjectName(QStringLiteral("pnlPlanilha"));
    auto* form = new QFormLayout(planilha);
    form->setVerticalSpacing(3);
    // One read-only field per output. Key prazoIdeal gives a field named edtPrazoIdeal, stored in
    // saidas_ under prazoIdeal unchanged, so a key altered in the table must be altered wherever
    // saidas_ is looked up.
    for (const auto& [chave, legenda] : Saidas) {
        QString nome = QString::fromLatin1(chave);
        nome[0] = nome[0].toUpper();
        // qPrintable points into a temporary that lives until the end of this statement, which is
        // enough because campoLeitura makes its own string from it.
        QLineEdit* e = campoLeitura(planilha, qPrintable(QStringLiteral("edt") + nome));
        e->setAlignment(Qt::AlignRight);
        form->addRow(QString::fromUtf8(legenda), e);
        e->setAccessibleName(QString::fromUtf8(legenda));
        saidas_.insert(QString::fromLatin1(chave), e);
    }
    edtFases_ = new QLineEdit(planilha);
    edtFases_->setObjectName(QStringLiteral("edtFases"));
    edtFases_->setAccessibleName(QStringLiteral("Fases atuais"));
    edtFases_->setMinimumWidth(digitos);
    auto* apropriar = new QPushButton(QStringLiteral("Apropriar Custos"), planilha);
    apropriar->setObjectName(QStringLiteral("btnApropriar"));
    auto* fases = new QHBoxLayout;
    fases->addWidget(edtFases_, 1);
    fases->addWidget(apropriar);
    form->addRow(QStringLiteral("Fases atuais"), fases);
    lblAvisos_ = new QLabel(planilha);
    lblAvisos_->setObjectName(QStringLiteral("lblAvisos"));
    lblAvisos_->setWordWrap(true);
    lblAvisos_->setAccessibleName(QStringLiteral("Avisos do cálculo"));
    // Both warning labels start hidden and wrap their text, so they take no room without a
    // warning, and a long one grows downwards instead of widening the page.
    lblAvisos_->hide();
    form->addRow(lblAvisos_);
    lblCompressao_ = new QLabel(planilha);
    lblCompressao_->setObjectName(QStringLiteral("lblCompressao"));
    lblCompressao_->setWordWrap(true);
    lblCompressao_->setAccessibleName(QStringLiteral("Aviso de compressão do prazo"));
    lblCompressao_->hide();
    form->addRow(lblCompressao_);
    colunas->addWidget(planilha, 2);

    edtRecurso_->installEventFilter(this);
    connect(btnRecurso_, &QToolButton::clicked, this, &TfCustoProjetoEstimar::pesquisarRecurso);
    connect(alocar, &QPushButton::clicked, this, &TfCustoProjetoEstimar::Alocar);
    connect(excluir, &QPushButton::clicked, this, &TfCustoProjetoEstimar::Excluir);
    connect(apropriar, &QPushButton::clicked, this, &TfCustoProjetoEstimar::ApropriarCustos);
    // Copies the selected team member into the allocation fields. Row n of the table must be entry
    // n of equipe_. The range test covers row -1, sent when the table loses its current cell, and
    // a row that equipe_ does not hold.
    connect(grdEquipe_, &QTableWidget::currentCellChanged, this, [this](int linha) {
        if (linha < 0 || linha >= equipe_.size())
            return;
        edtRecurso_->setText(QString::number(equipe_.at(linha).recurso));
        edtQuantidade_->setText(QString::number(equipe_.at(linha).quantidade));
    });
    return pagina;
}

// Builds the factor drop-downs from the definition lists and registers them in fatores_ by key.
// Both groups share that container, so a key must be unique across the two lists.
QWidget* TfCustoProjetoEstimar::criarPaginaCocomo()
{
    auto* pagina = new QWidget(this);
    auto* principal = new QVBoxLayout(pagina);
    auto* grupos = new QHBoxLayout;
    auto grupo = [this, pagina](const QString& titulo, const QList<DefinicaoFator>& lista, int colunas) {
        auto* caixa = new QGroupBox(titulo, pagina);
        auto* grade = new QGridLayout(caixa);
        for (int i = 0; i < lista.size(); ++i) {
            const DefinicaoFator& d = lista.at(i);
            auto* c = new QComboBox(caixa);
            c->setObjectName(QStringLiteral("cbx") + d.chave);
            // Because the drop-down is editable, setCurrentText below shows the default even if it
            // is not among the options, and the user can type other values.
            c->setEditable(true);
            c->addItems(d.opcoes);
            c->setCurrentText(d.padrao);
            c->setAccessibleName(d.chave);
            c->setToolTip(d.dica);
            // An editable drop-down and its text field are separate objects with their own events,
            // so the filter is installed on both.
            c->installEventFilter(this);
            c->lineEdit()->installEventFilter(this);
            auto* rotulo = new QLabel(d.chave, caixa);
            rotulo->setBuddy(c);
            // A label and its drop-down use two columns. With three pairs to a row, index 7 goes
            // to row 2, columns 2 and 3; with one pair to a row, index i simply takes row i.
            grade->addWidget(rotulo, i / colunas, (i % colunas) * 2);
            grade->addWidget(c, i / colunas, (i % colunas) * 2 + 1);
            fatores_.insert(d.chave, c);
        }
        return caixa;
    };
    grupos->addWidget(grupo(QStringLiteral("Fatores de Escala"), FatoresEscala(), 1));
    grupos->addWidget(grupo(QStringLiteral("Multiplicadores de Esforço"), MultiplicadoresEsforco(), 3), 1);
    principal->addLayout(grupos);
    lblDica_ = new QLabel(pagina);
    lblDica_->setObjectName(QStringLiteral("lblDica"));
    principal->addWidget(lblDica_);
    auto* cenarios = new QHBoxLayout;
    const std::pair<const char*, Cenario> botoes[] = {
        {"Pessimista", Cenario::Pessimista}, {"Médio", Cenario::Medio}, {"Otimista", Cenario::Otimista}};
    for (const auto& [texto, cenario] : botoes) {
        auto* b = new QPushButton(QString::fromUtf8(texto), pagina);
        b->setObjectName(QStringLiteral("btn") + QString::fromUtf8(texto));
        // The scenario is copied into the lambda under a new name: the loop variable is gone by
        // the time of the click, and C++17 does not allow a structured binding to be captured
        // directly.
        connect(b, &QPushButton::clicked, this, [this, c = cenario] { AplicarCenario(c); });
        cenarios->addWidget(b);
    }
    cenarios->addWidget(new QLabel(QStringLiteral("<== Utilizar cenário"), pagina));
    cenarios->addStretch(1);
    principal->addLayout(cenarios);
    principal->addStretch(1);
    return pagina;
}


// Preview requests from the page are answered by the window, as on the page of saved estimates;
// cenarios_ stays the window's way to reach the page.
QWidget* TfCustoProjetoEstimar::criarPaginaCenarios()
{
    cenarios_ = new PaginaCenarios(this);
    connect(cenarios_, &PaginaCenarios::VisualizarPedido, this, &TfCustoProjetoEstimar::VisualizarCenarios);
    return cenarios_;
}
