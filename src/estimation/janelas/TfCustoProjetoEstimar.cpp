#include "TfCustoProjetoEstimar.h"

#include "AcoesBarra.h"
#include "AvisoFuncoes.h"
#include "Dialogos.h"
#include "ErrosBanco.h"
#include "EstiloAbas.h"
#include "FasesCustos.h"
#include "TfdmReports.h"
#include "Global.h"
#include "ModuloDados.h"
#include "ParametrosSalvos.h"
#include "RegrasContagem.h"
#include "TfAmbientePesquisar.h"
#include "TfRecursoPesquisar.h"
#include "Utilitarios.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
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

// A whole number other than 0 typed in a field; 0 otherwise.
int inteiroDigitado(const QLineEdit* campo)
{
    bool ok = false;
    const int v = campo->text().trimmed().toInt(&ok);
    return ok ? v : 0;
}

QLineEdit* campoLeitura(QWidget* pai, const char* nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(true);
    return e;
}

void pintar(QWidget* painel, const QColor& cor)
{
    if (!cor.isValid())
        return;
    QPalette p = painel->palette();
    p.setColor(QPalette::Window, cor);
    painel->setPalette(p);
    painel->setAutoFillBackground(true);
}

} // namespace

TfCustoProjetoEstimar::TfCustoProjetoEstimar(bool melhoria, const QString& nomeJanela, int topico, QWidget* pai)
    : TfFormPadrao(nomeJanela, pai), dm_(dmApf), melhoria_(melhoria), aplicacao_(uGlobal.AplicacaoAtual),
      projeto_(uGlobal.ProjetoAtual)
{
    setWindowTitle(QStringLiteral("Estimar Custo de Projetos"));
    DefinirTopicoAjuda(topico);
    auto* principal = new QVBoxLayout(this);
    criarComandos();
    auto* topo = new QHBoxLayout;
    topo->addWidget(criarPainelTamanho());
    topo->addWidget(criarPainelParametros(), 1);
    principal->addLayout(topo);
    paginas_ = new QTabWidget(this);
    paginas_->setObjectName(QStringLiteral("pgcCusto"));
    paginas_->addTab(criarPaginaCusto(), QStringLiteral("Custo Previsto"));
    paginas_->addTab(criarPaginaCocomo(), QStringLiteral("Parâmetros COCOMO II"));
    principal->addWidget(paginas_, 1);
    connect(&AvisoFuncoes::instancia(), &AvisoFuncoes::FuncoesAlteradas, this,
            [this](const QString& aplicativo, const QString& projeto) {
                if (aplicativo == aplicacao_ && projeto == projeto_)
                    tamanhoAntigo_ = true;
            });
}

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
    custo->addSeparator();
    custo->addAction(QStringLiteral("Sair"), this, [this] { Fechar(); })->setObjectName(QStringLiteral("mnuSair"));
    layout()->setMenuBar(menus);
    static_cast<QVBoxLayout*>(layout())->addWidget(barra);
}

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
    auto rotulo = [painel, grade](const QString& texto, QWidget* campo, int linha, int par) {
        auto* l = new QLabel(texto, painel);
        l->setBuddy(campo);
        // An editable drop-down would otherwise be announced by its value ("19"), not by what it is.
        if (campo->accessibleName().isEmpty())
            campo->setAccessibleName(texto);
        grade->addWidget(l, linha, 2 * par);
        grade->addWidget(campo, linha, 2 * par + 1);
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
    auto* equacao = new QHBoxLayout;
    equacao->addWidget(new QLabel(QStringLiteral("Equação de Tempo = 3.67 x (E^C)  ==> "), painel));
    equacao->addWidget(edtN_);
    equacao->addWidget(new QLabel(QStringLiteral("x ("), painel));
    equacao->addWidget(edtE_);
    equacao->addWidget(new QLabel(QStringLiteral("^"), painel));
    equacao->addWidget(edtC_);
    equacao->addWidget(new QLabel(QStringLiteral(")  <=="), painel));
    equacao->addWidget(chkUtilizar_);
    grade->addLayout(equacao, 3, 0, 1, 6);

    edtAmbiente_->installEventFilter(this);
    connect(btnAmbiente_, &QToolButton::clicked, this, &TfCustoProjetoEstimar::pesquisarAmbiente);
    connect(edtLinhas_, &QLineEdit::textChanged, this, [this] { ajustarMultiplicadores(true); });
    // The focus of an editable drop-down belongs to the drop-down, not to its text: leaving it (Tab, a click
    // elsewhere, Enter) is seen as the end of the text's edit.
    connect(cbxDias_, &QComboBox::activated, this, &TfCustoProjetoEstimar::CalcularCusto);
    connect(cbxDias_->lineEdit(), &QLineEdit::editingFinished, this, &TfCustoProjetoEstimar::aoSairValorDoCalculo);
    connect(edtCustoPF_, &QLineEdit::returnPressed, this, &TfCustoProjetoEstimar::aoSairValorDoCalculo);
    edtCustoPF_->installEventFilter(this);
    connect(edtN_, &QLineEdit::editingFinished, this, [this] { gravarParametroTempo(edtN_, QStringLiteral("N")); });
    connect(edtC_, &QLineEdit::editingFinished, this, [this] { gravarParametroTempo(edtC_, QStringLiteral("C")); });
    connect(chkUtilizar_, &QCheckBox::toggled, this, &TfCustoProjetoEstimar::trocarUtilizar);
    return painel;
}

QWidget* TfCustoProjetoEstimar::criarPaginaCusto()
{
    auto* pagina = new QWidget(this);
    auto* colunas = new QHBoxLayout(pagina);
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
    for (const auto& [chave, legenda] : Saidas) {
        QString nome = QString::fromLatin1(chave);
        nome[0] = nome[0].toUpper();
        QLineEdit* e = campoLeitura(planilha, qPrintable(QStringLiteral("edt") + nome));
        e->setAlignment(Qt::AlignRight);
        form->addRow(QString::fromUtf8(legenda), e);
        e->setAccessibleName(QString::fromUtf8(legenda));
        saidas_.insert(QString::fromLatin1(chave), e);
    }
    edtFases_ = new QLineEdit(planilha);
    edtFases_->setObjectName(QStringLiteral("edtFases"));
    edtFases_->setAccessibleName(QStringLiteral("Fases atuais"));
    auto* apropriar = new QPushButton(QStringLiteral("Apropriar Custos"), planilha);
    apropriar->setObjectName(QStringLiteral("btnApropriar"));
    auto* fases = new QHBoxLayout;
    fases->addWidget(edtFases_, 1);
    fases->addWidget(apropriar);
    form->addRow(QStringLiteral("Fases atuais"), fases);
    colunas->addWidget(planilha, 2);

    edtRecurso_->installEventFilter(this);
    connect(btnRecurso_, &QToolButton::clicked, this, &TfCustoProjetoEstimar::pesquisarRecurso);
    connect(alocar, &QPushButton::clicked, this, &TfCustoProjetoEstimar::Alocar);
    connect(excluir, &QPushButton::clicked, this, &TfCustoProjetoEstimar::Excluir);
    connect(apropriar, &QPushButton::clicked, this, &TfCustoProjetoEstimar::ApropriarCustos);
    connect(grdEquipe_, &QTableWidget::currentCellChanged, this, [this](int linha) {
        if (linha < 0 || linha >= equipe_.size())
            return;
        edtRecurso_->setText(QString::number(equipe_.at(linha).recurso));
        edtQuantidade_->setText(QString::number(equipe_.at(linha).quantidade));
    });
    return pagina;
}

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
            c->setEditable(true);
            c->addItems(d.opcoes);
            c->setCurrentText(d.padrao);
            c->setAccessibleName(d.chave);
            c->setToolTip(d.dica);
            c->installEventFilter(this);
            c->lineEdit()->installEventFilter(this);
            auto* rotulo = new QLabel(d.chave, caixa);
            rotulo->setBuddy(c);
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
        connect(b, &QPushButton::clicked, this, [this, c = cenario] { AplicarCenario(c); });
        cenarios->addWidget(b);
    }
    cenarios->addWidget(new QLabel(QStringLiteral("<== Utilizar cenário"), pagina));
    cenarios->addStretch(1);
    principal->addLayout(cenarios);
    principal->addStretch(1);
    return pagina;
}

bool TfCustoProjetoEstimar::eventFilter(QObject* alvo, QEvent* evento)
{
    if (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut) {
        for (const DefinicaoFator& d : FatoresEscala() + MultiplicadoresEsforco()) {
            QComboBox* c = fatores_.value(d.chave);
            if (c && (alvo == c || alvo == c->lineEdit()))
                lblDica_->setText(evento->type() == QEvent::FocusIn ? d.dica : QString());
        }
    }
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
    if (preparada_)
        return;
    preparada_ = true;
    paginas_->setCurrentIndex(0);
    carregarPreferencias();
    const EstadoGlobal& g = uGlobal;
    AplicarEstiloAbas(paginas_);
    pintar(findChild<QWidget*>(QStringLiteral("pnlTamanho")), g.CorDestaque1);
    pintar(findChild<QWidget*>(QStringLiteral("pnlParametros")), g.CorDestaque2);
    AplicarCoresGrade(grdEquipe_);
    if (!tamanhoMostrado_)
        CalcularTamanho();
    // Inside the main window, a window brought forward after the project's functions were saved elsewhere
    // computes its size and its figures again.
    if (QMdiSubWindow* moldura = JanelaFilha())
        if (QMdiArea* area = moldura->mdiArea())
            connect(area, &QMdiArea::subWindowActivated, this, [this, moldura](QMdiSubWindow* ativa) {
                if (ativa != moldura || !tamanhoAntigo_)
                    return;
                tamanhoAntigo_ = false;
                CalcularTamanho();
                if (equipeLida_)
                    CalcularCusto();
            });
}

void TfCustoProjetoEstimar::carregarPreferencias()
{
    ajustarMultiplicadores(true);
    const PreferenciasCusto p = LerPreferenciasCusto(uGlobal.ArquivoIni);
    QSignalBlocker b1(chkLinhas_), b2(chkCustoPF_);
    chkLinhas_->setChecked(p.modoLinhas);
    chkCustoPF_->setChecked(p.custoPorPF);
    edtCustoPF_->setText(p.custoPF);
    edtFases_->setText(p.faixaFases);
    for (auto it = p.fatores.cbegin(); it != p.fatores.cend(); ++it)
        if (QComboBox* c = fatores_.value(it.key()))
            c->setCurrentText(it.value());
    ajustarMultiplicadores(false);
}

void TfCustoProjetoEstimar::salvarPreferencias()
{
    // A text that does not read as a number is never saved: the settings keep their last good value.
    const QString& ini = uGlobal.ArquivoIni;
    if (chkUtilizar_->isChecked()) {
        for (auto [campo, chave] : {std::pair{edtN_, "N"}, std::pair{edtC_, "C"}})
            if (NumeroLegivel(campo->text()))
                GravarParametroTempo(ini, QLatin1String(chave), campo->text());
    }
    PreferenciasCusto p = LerPreferenciasCusto(ini);
    p.modoLinhas = chkLinhas_->isChecked();
    p.custoPorPF = chkCustoPF_->isChecked();
    p.faixaFases = edtFases_->text();
    for (auto it = fatores_.cbegin(); it != fatores_.cend(); ++it)
        if (NumeroLegivel(it.value()->currentText()))
            p.fatores.insert(it.key(), it.value()->currentText());
    GravarPreferenciasCusto(ini, p);
}

void TfCustoProjetoEstimar::gravarParametroTempo(QLineEdit* campo, const QString& chave)
{
    // While a command finishes the edit, the command's own check names an unreadable text, once.
    if (calculando_ ? NumeroLegivel(campo->text()) : conferirNumero(campo, campo->text(), chave))
        GravarParametroTempo(uGlobal.ArquivoIni, chave, campo->text());
}

bool TfCustoProjetoEstimar::terminarEdicao()
{
    const bool antes = calculando_;
    calculando_ = true; // leaving the field saves what reads; nothing is calculated or asked meanwhile
    if (QWidget* foco = focusWidget())
        foco->clearFocus();
    calculando_ = antes;
    return camposLegiveis();
}

bool TfCustoProjetoEstimar::conferirNumero(QWidget* campo, const QString& texto, const QString& legenda)
{
    if (NumeroLegivel(texto))
        return true;
    const bool antes = calculando_;
    calculando_ = true; // the message takes the focus; no second check meanwhile
    MensagemAviso(MensagemNumeroInvalido(legenda, texto), this);
    calculando_ = antes;
    if (isVisible())
        campo->setFocus();
    return false;
}

bool TfCustoProjetoEstimar::camposLegiveis()
{
    if (chkUtilizar_->isChecked()
        && (!conferirNumero(edtN_, edtN_->text(), QStringLiteral("N"))
            || !conferirNumero(edtC_, edtC_->text(), QStringLiteral("C"))))
        return false;
    if (!conferirNumero(cbxDias_, cbxDias_->currentText(), QStringLiteral("Quantidade de dias no mês"))
        || !conferirNumero(edtCustoPF_, edtCustoPF_->text(), QStringLiteral("Custo/PF"))
        || (cbxRedutor_ && !conferirNumero(cbxRedutor_, cbxRedutor_->currentText(), QStringLiteral("Redutor"))))
        return false;
    for (const DefinicaoFator& d : FatoresEscala() + MultiplicadoresEsforco()) {
        QComboBox* c = fatores_.value(d.chave);
        if (!conferirNumero(c, c->currentText(), d.chave)) {
            paginas_->setCurrentIndex(1);
            c->setFocus();
            return false;
        }
    }
    return true;
}

bool TfCustoProjetoEstimar::PodeFechar()
{
    if (QWidget* foco = focusWidget())
        foco->clearFocus(); // finishes the edit in progress
    salvarPreferencias();
    return true;
}

void TfCustoProjetoEstimar::ajustarMultiplicadores(bool reiniciar)
{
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
        tamanho_ = ::CalcularTamanho(*dm_, aplicacao_, projeto_, melhoria_, modo(), chkFator_->isChecked());
        lblTamanho_->setText(tamanho_.texto);
        lblClasse_->setText(tamanho_.classe);
        tamanhoMostrado_ = true;
    } catch (const ErroBanco&) {
        lblClasse_->setText(ClasseTamanho(0)); // the size shown stays; no message
    }
}

EntradaCusto TfCustoProjetoEstimar::entrada() const
{
    EntradaCusto e;
    e.melhoria = melhoria_;
    e.naoAjustado = tamanho_.naoAjustado;
    e.usado = tamanho_.usado;
    e.ambiente = ambiente_;
    e.diasMes = cbxDias_->currentText();
    e.custoPF = edtCustoPF_->text();
    e.modoLinhas = chkLinhas_->isChecked();
    e.utilizarSalvos = chkUtilizar_->isChecked();
    e.nSalvo = LerParametroTempo(uGlobal.ArquivoIni, QStringLiteral("N"));
    e.cSalvo = LerParametroTempo(uGlobal.ArquivoIni, QStringLiteral("C"));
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
    if (calculando_ || !dm_ || !camposLegiveis())
        return;
    calculando_ = true;
    try {
        equipe_ = LerEquipeProjeto(*dm_, aplicacao_, projeto_);
        equipeLida_ = true;
        pontosNaoMensuraveis_ = PontosNaoMensuraveis(*dm_, aplicacao_, projeto_);
    } catch (const ErroBanco& erro) {
        MensagemErro(erro.mensagem(), this);
    }
    mostrarEquipe(equipe_);
    ultimaEntrada_ = entrada();
    resultado_ = ::CalcularCusto(ultimaEntrada_);
    mostrarResultado(resultado_);
    calculando_ = false;
    if (!resultado_.mensagem.isEmpty())
        MensagemAviso(resultado_.mensagem, this);
    if (resultado_.foco == FocoCusto::Dias)
        cbxDias_->setFocus();
    else if (resultado_.foco == FocoCusto::Ambiente && isVisible())
        edtAmbiente_->setFocus();
}

void TfCustoProjetoEstimar::aoSairValorDoCalculo()
{
    // Leaving the days, the cost per point or the reduction factor recalculates when the text differs from the
    // last calculation's; the cost per point is also saved.
    if (edtCustoPF_->text() != ultimaEntrada_.custoPF && NumeroLegivel(edtCustoPF_->text()))
        GravarCustoPF(uGlobal.ArquivoIni, edtCustoPF_->text());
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
        const QStringList textos{QString::number(m.recurso), QString::number(m.quantidade), m.descricao,
                                 FormatarExibicao(QStringLiteral("%0.2n"), m.cargaHoraria).trimmed(),
                                 FormatarExibicao(QStringLiteral("%0.2n"), m.custoHora).trimmed()};
        for (int c = 0; c < textos.size(); ++c) {
            auto* item = new QTableWidgetItem(textos.at(c));
            if (c != 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdEquipe_->setItem(i, c, item);
        }
    }
    AjustarColunasAoConteudo(grdEquipe_);
}

void TfCustoProjetoEstimar::mostrarResultado(const ResultadoCusto& r)
{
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
    if (cbxRedutor_ && cbxRedutor_->currentText() != r.redutor)
        cbxRedutor_->setCurrentText(r.redutor);
}

void TfCustoProjetoEstimar::Calcular()
{
    if (!terminarEdicao())
        return;
    if (!tamanhoMostrado_)
        CalcularTamanho();
    CalcularCusto();
}

void TfCustoProjetoEstimar::AoSairAmbiente()
{
    const int codigo = inteiroDigitado(edtAmbiente_);
    if (!dm_ || lblClasse_->text() == ClasseTamanho(0) || codigo == 0)
        return;
    std::optional<AmbienteEscolhido> lido;
    try {
        lido = LerAmbiente(*dm_, codigo);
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
    edtLinhas_->setText(lido ? QString::number(qRound(ambiente_.linhas)) : QString());
    CalcularCusto();
}

void TfCustoProjetoEstimar::trocarUtilizar(bool ligado)
{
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
    } catch (const ErroBanco&) {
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
    const int recurso = inteiroDigitado(edtRecurso_), quantidade = inteiroDigitado(edtQuantidade_);
    if (!dm_ || recurso == 0 || quantidade == 0)
        return;
    try {
        AlocarRecurso(*dm_, aplicacao_, projeto_, recurso, quantidade);
    } catch (const ErroBanco&) {
        // ignored: the list read again shows what the team holds
    }
    edtRecurso_->clear();
    edtQuantidade_->clear();
    CalcularCusto();
}

void TfCustoProjetoEstimar::Excluir()
{
    const int recurso = inteiroDigitado(edtRecurso_);
    if (!dm_ || recurso == 0)
        return;
    if (!Confirmar(QStringLiteral("Excluir o recurso %1?").arg(recurso), QStringLiteral("Yes"), this))
        return;
    try {
        RemoverRecurso(*dm_, aplicacao_, projeto_, recurso);
    } catch (const ErroBanco&) {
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

void TfCustoProjetoEstimar::relatorio(bool visualizar)
{
    // A value still being typed is finished first: the report shows the figures of the texts on screen.
    if (!terminarEdicao())
        return;
    if (equipeLida_
        && (cbxDias_->currentText() != ultimaEntrada_.diasMes || edtCustoPF_->text() != ultimaEntrada_.custoPF))
        CalcularCusto();
    if (!conferirImpressao() || !dm_)
        return;
    PedidoRelatorio pedido = TfdmReports::PedidoAtual();
    pedido.aplicacao = aplicacao_;
    pedido.projeto = projeto_;
    pedido.linhaCusto = LinhaRelatorioCusto(EstimativaAtual());
    pedido.custoPontoFuncao = edtCustoPF_->text();
    SaidasJanela saidas;
    (visualizar ? saidas.visualizar : saidas.imprimir) = true;
    TfdmReports(*dm_, this).Emitir(chkCustoPF_->isChecked() ? Relatorio::CustoPontoFuncao : Relatorio::CustoPrazo,
                                   pedido, saidas);
}

void TfCustoProjetoEstimar::ApropriarCustos()
{
    if (QWidget* foco = focusWidget())
        foco->clearFocus();
    const double base = LerNumeroTolerante(chkCustoPF_->isChecked() ? resultado_.custoPF : resultado_.custoPrazo);
    if (base == 0) {
        MensagemAviso(SemCusto, this);
        return;
    }
    if (edtFases_->text().trimmed().isEmpty())
        edtFases_->setText(LerFaixaFases(uGlobal.ArquivoIni));
    try {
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
    QMap<QString, QString> valores;
    for (auto it = fatores_.cbegin(); it != fatores_.cend(); ++it)
        valores.insert(it.key(), it.value()->currentText());
    AplicarFatoresCenario(cenario, LerNumeroTolerante(edtLinhas_->text()) != 0 && chkLinhas_->isChecked(), valores);
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        fatores_.value(it.key())->setCurrentText(it.value());
    CalcularCusto();
}

Estimativa TfCustoProjetoEstimar::EstimativaAtual() const
{
    Estimativa e;
    e.tamanho = tamanho_;
    e.entrada = entrada();
    e.resultado = resultado_;
    e.custoPorPF = chkCustoPF_->isChecked();
    return e;
}

TfCustoProjetoDEstimar::TfCustoProjetoDEstimar(QWidget* pai)
    : TfCustoProjetoEstimar(false, QStringLiteral("fCustoProjetoDEstimar"), 190, pai)
{
}

TfCustoProjetoMEstimar::TfCustoProjetoMEstimar(QWidget* pai)
    : TfCustoProjetoEstimar(true, QStringLiteral("fCustoProjetoMEstimar"), 200, pai)
{
}
