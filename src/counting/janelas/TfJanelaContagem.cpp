/*
 * Builds the frame that the count windows have in common and keeps its figures current. A derived
 * window adds its groups first; each figure's label is entered in a hash under its object name,
 * and the Mostrar methods later find it there by the same name. Calcular, which the derived window
 * supplies, runs from the tool bar or menu, on showing, when the window becomes the active child,
 * and when the functions of the current project change. Printing and previewing share one path
 * that depends on the size class on screen, so the count has to be shown before a report can go
 * out.
 */
#include "TfJanelaContagem.h"

#include "AcoesBarra.h"
#include "AvisoFuncoes.h"
#include "Dialogos.h"
#include "EstiloAbas.h"
#include "Global.h"
#include "ItensInfluencia.h"
#include "ModuloDados.h"
#include "QuadroGrafico.h"
#include "RegrasContagem.h"
#include "ServicoImpressao.h"
#include "TbsMenu.h"
#include "Utilitarios.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Stands in a figure's label until Mostrar writes to it, so a figure that was never computed can
// be told from a zero.
const QString Marcador = QStringLiteral("..........");
const QString FormatoInteiro = QStringLiteral("%8.0f");
const QString FormatoDecimal = QStringLiteral("%8.2n");
const QString SemTamanho = QStringLiteral("Projeto sem tamanho definido!");
} // namespace

// Leaves the frame without figures: corpo_ is empty and valores_ has no entries until the derived
// constructor calls the Adicionar methods. Calcular is pure virtual, so it must not run from here;
// the first count waits for showEvent.
TfJanelaContagem::TfJanelaContagem(const QString& nomeJanela, const QString& titulo, int topico, const QString& sair,
                                   Relatorio relatorio, QWidget* pai)
    : TfFormPadrao(nomeJanela, pai), dm_(dmApf), relatorio_(relatorio)
{
    setWindowTitle(titulo);
    DefinirTopicoAjuda(topico);

    QAction* calcular = CriarAcaoBarra(this, "acCalcular", QStringLiteral("Calcular"), "accessories-calculator", QStyle::SP_BrowserReload);
    QAction* imprimir = CriarAcaoBarra(this, "acImprimir", QStringLiteral("Imprimir"), "document-print", QStyle::SP_DialogSaveButton);
    QAction* visualizar =
        CriarAcaoBarra(this, "acVisualizar", QStringLiteral("Visualizar"), "document-print-preview", QStyle::SP_FileDialogContentsView);
    QAction* exit = CriarAcaoBarra(this, "acExit", QStringLiteral("Exit"), "application-exit", QStyle::SP_DialogCloseButton);
    exit->setToolTip(QStringLiteral("Sair da tela"));
    // The lambdas call the virtual Calcular when the action fires, by which time the derived
    // override is in place.
    connect(calcular, &QAction::triggered, this, [this] { Calcular(); });
    connect(imprimir, &QAction::triggered, this, [this] { Imprimir(); });
    connect(visualizar, &QAction::triggered, this, [this] { Visualizar(); });
    connect(exit, &QAction::triggered, this, [this] { Fechar(); });

    auto* barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("tbrContagem"));
    barra->addActions({calcular, imprimir, visualizar, exit});

    auto* menus = new QMenuBar(this);
    menus->setObjectName(QStringLiteral("mnuPrincipal"));
    QMenu* pontos = menus->addMenu(QStringLiteral("&Pontos"));
    pontos->setObjectName(QStringLiteral("mnuPontos"));
    // A menu entry has no handler of its own but triggers the matching tool bar action, so both
    // routes run the same code. The exit entry takes its caption from the derived window, while
    // the action keeps "Exit".
    auto entrada = [pontos](const char* nome, const QString& texto, QAction* igual) {
        QAction* a = pontos->addAction(texto);
        a->setObjectName(QLatin1String(nome));
        connect(a, &QAction::triggered, igual, &QAction::trigger);
    };
    entrada("mnuCalcular", QStringLiteral("Calcular"), calcular);
    entrada("mnuImprimir", QStringLiteral("Imprimir"), imprimir);
    entrada("mnuVisualizar", QStringLiteral("Visualizar"), visualizar);
    pontos->addSeparator();
    entrada("mnuSair", sair, exit);

    pintorMenu_ = new TbsMenu(this);
    pintorMenu_->cores = CoresMenu::DasJanelas();
    pintorMenu_->Atualizar();

    principal_ = new QVBoxLayout(this);
    principal_->setMenuBar(menus);
    principal_->addWidget(barra);
    // The figures sit in a widget of their own rather than directly in the window's layout, which
    // lets AdicionarGrafico move them as a whole onto a tab.
    paginaContagem_ = new QWidget(this);
    colunas_ = new QHBoxLayout(paginaContagem_);
    colunas_->setContentsMargins(0, 0, 0, 0);
    // corpo_ stacks the groups and takes the spare width with its stretch of 1; what is added to
    // colunas_ afterwards stands to its right.
    corpo_ = new QVBoxLayout;
    colunas_->addLayout(corpo_, 1);
    principal_->addWidget(paginaContagem_, 1);
    // Having this window as the receiver ends the connection when the window is destroyed, though
    // the notifier is a shared instance.
    connect(&AvisoFuncoes::instancia(), &AvisoFuncoes::FuncoesAlteradas, this, &TfJanelaContagem::aoMudarFuncoes);
}

void TfJanelaContagem::showEvent(QShowEvent* e)
{
    TfFormPadrao::showEvent(e);
    // paginas_ is null unless the window asked for a chart page.
    if (paginas_)
        AplicarEstiloAbas(paginas_);
    Calcular();
    // Inside the main window the count is read again each time this child becomes the active one, so that a
    // count brought forward (by its tab or its command) shows what the data gives now.
    if (conectadaAtivacao_)
        return;
    // Outside an MDI area the flag stays false, so a later show looks for the area again. Once
    // connected, the flag stops further shows from adding a second connection, which would repeat
    // the count on each activation.
    if (QMdiSubWindow* moldura = JanelaFilha())
        if (QMdiArea* area = moldura->mdiArea()) {
            conectadaAtivacao_ = true;
            connect(area, &QMdiArea::subWindowActivated, this, [this, moldura](QMdiSubWindow* ativa) {
                // The signal reports whichever child became active, null included, so the
                // comparison lets through only this window's own frame.
                if (ativa == moldura)
                    Calcular();
            });
        }
}

// A hidden window skips the notice without losing anything, since showEvent counts again when it
// appears. A change to some other application or project doesn't touch the figures shown.
void TfJanelaContagem::aoMudarFuncoes(const QString& aplicativo, const QString& projeto)
{
    const EstadoGlobal& g = uGlobal;
    if (isVisible() && aplicativo == g.AplicacaoAtual && projeto == g.ProjetoAtual)
        Calcular();
}

QGroupBox* TfJanelaContagem::AdicionarGrupo(const QString& titulo, std::initializer_list<LinhaContagem> linhas)
{
    auto* grupo = new QGroupBox(titulo, this);
    auto* formulario = new QFormLayout(grupo);
    for (const LinhaContagem& l : linhas)
        adicionarValor(formulario, QString::fromUtf8(l.legenda), QLatin1String(l.nome));
    // The group lands below those added before it, so the order of the calls is the order on
    // screen.
    corpo_->addWidget(grupo);
    return grupo;
}

void TfJanelaContagem::adicionarValor(QFormLayout* formulario, const QString& legenda, const QString& nome)
{
    auto* valor = new QLabel(Marcador, formulario->parentWidget());
    valor->setObjectName(nome);
    valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The caption is kept on the label because later updates have only the label at hand. It must
    // be set before anunciarValor, which reads it back.
    valor->setProperty(PropriedadeLegenda, legenda);
    anunciarValor(valor);
    formulario->addRow(legenda, valor);
    // Names must be unique within a window: a second label with the same name would replace this
    // entry, and the first would keep its placeholder.
    valores_.insert(nome, valor);
}

void TfJanelaContagem::anunciarValor(QLabel* valor)
{
    // A screen reader hears the caption with its figure, not the caption alone.
    const QString legenda = valor->property(PropriedadeLegenda).toString();
    // The trim drops padding from the formatted text: the caption "Total" with the text "      12"
    // is announced as "Total: 12". Passing both strings to one arg call keeps a "%2" inside a
    // caption from being taken for a marker.
    valor->setAccessibleName(QStringLiteral("%1: %2").arg(legenda, valor->text().trimmed()));
    valor->setAccessibleDescription(valor->text().trimmed());
}

void TfJanelaContagem::AdicionarFuncoes(bool conversaoUnica)
{
    QGroupBox* grupo = AdicionarGrupo(QStringLiteral(" Funções "), {{"Arquivos Lógicos Internos", "lblALI"},
                                                                     {"Arquivos de Interface Externa", "lblAIE"},
                                                                     {"Entradas Externas", "lblEE"},
                                                                     {"Saídas Externas", "lblSE"},
                                                                     {"Consultas Externas", "lblCE"}});
    // The cast holds because AdicionarGrupo gives every group a QFormLayout; a change of layout
    // there must be followed here.
    auto* formulario = static_cast<QFormLayout*>(grupo->layout());
    auto linha = [&](const QString& legenda, const QString& nome) { adicionarValor(formulario, legenda, nome); };
    if (conversaoUnica) {
        linha(QStringLiteral("Conversão de Dados"), QStringLiteral("lblConversao"));
    } else {
        linha(QStringLiteral("Conversão de Dados (EE)"), QStringLiteral("lblEEC"));
        linha(QStringLiteral("Conversão de Dados (AIE)"), QStringLiteral("lblAEC"));
    }
}

void TfJanelaContagem::AdicionarDetalhe()
{
    AdicionarGrupo(QStringLiteral("Pontos de Função (detalhe)"), {{"Não Ajustados", "lblNaoAjustados"},
                                                                  {"Fator de Ajuste", "lblFatorAjuste"},
                                                                  {"Total de Pontos", "lblTotalPontos"}});
}

void TfJanelaContagem::AdicionarCaracteristicas()
{
    // Built by hand instead of through AdicionarGrupo, which would place the group in corpo_.
    auto* grupo = new QGroupBox(QStringLiteral(" Características Gerais da Aplicação "), this);
    auto* formulario = new QFormLayout(grupo);
    auto linha = [&](const QString& legenda, const QString& nome) { adicionarValor(formulario, legenda, nome); };
    // The label names count from 1 and the captions from 0, so the caption at index 0 belongs to
    // "lblItem1". MostrarCaracteristicas relies on the same shift.
    for (int i = 0; i < NumeroCaracteristicas; ++i)
        linha(RotulosCaracteristicas().at(i), QStringLiteral("lblItem%1").arg(i + 1));
    linha(QStringLiteral("Total"), QStringLiteral("lblTotalItens"));
    // The characteristics stand in a column of their own beside the figures.
    colunas_->addWidget(grupo);
}

void TfJanelaContagem::AdicionarTamanho(const QString& titulo, const QString& legenda)
{
    auto* grupo = new QGroupBox(titulo, this);
    auto* formulario = new QFormLayout(grupo);
    // Starts with the class of size 0, the very text that relatorio takes as "no size". This label
    // isn't entered in valores_, so Mostrar and Valor don't find it; MostrarTamanho and Tamanho
    // reach it.
    tamanho_ = new QLabel(ClasseTamanho(0), grupo);
    tamanho_->setObjectName(QStringLiteral("lblTamanho"));
    tamanho_->setProperty(PropriedadeLegenda, legenda);
    anunciarValor(tamanho_);
    formulario->addRow(legenda, tamanho_);
    corpo_->addWidget(grupo);
}

void TfJanelaContagem::Mostrar(const QString& nome, const QString& formato, double valor)
{
    // For an unknown name the hash gives a null pointer and the call does nothing, so the shared
    // Mostrar methods can serve a window that has only some of the figures.
    if (QLabel* l = valores_.value(nome)) {
        l->setText(FormatarExibicao(formato, valor));
        anunciarValor(l);
    }
}

void TfJanelaContagem::MostrarTipos(const PontosDesenvolvimento& pontos, const QStringList& tipos)
{
    // The type code completes the label name: "ALI" writes to "lblALI". A type without a line in
    // this window is passed over.
    for (const QString& tipo : tipos)
        Mostrar(QStringLiteral("lbl") + tipo, FormatoInteiro, pontos.valorTipo(tipo));
}

void TfJanelaContagem::MostrarDetalhe(double naoAjustados, double fator, double ajustados)
{
    Mostrar(QStringLiteral("lblNaoAjustados"), FormatoDecimal, naoAjustados);
    Mostrar(QStringLiteral("lblFatorAjuste"), FormatoDecimal, fator);
    Mostrar(QStringLiteral("lblTotalPontos"), FormatoDecimal, ajustados);
}

void TfJanelaContagem::MostrarCaracteristicas(const ItensInfluencia& itens)
{
    // The enhancement window's "%8.0g" shows a whole level exactly as "%8.0f" does.
    for (int i = 0; i < NumeroCaracteristicas; ++i)
        Mostrar(QStringLiteral("lblItem%1").arg(i + 1), FormatoInteiro, itens.niveis.at(i));
    Mostrar(QStringLiteral("lblTotalItens"), FormatoInteiro, itens.total());
}

void TfJanelaContagem::MostrarTamanho(const QString& classe)
{
    if (tamanho_) {
        tamanho_->setText(classe);
        anunciarValor(tamanho_);
    }
}

void TfJanelaContagem::AdicionarGrafico()
{
    // A second call changes nothing, so the page is moved only once.
    if (paginas_)
        return;
    paginas_ = new QTabWidget(this);
    paginas_->setObjectName(QStringLiteral("pgcContagem"));
    // The page leaves the window's layout before the tab widget takes it as a child. Its inner
    // layouts go with it, so groups can still be added to corpo_ afterwards.
    principal_->removeWidget(paginaContagem_);
    paginas_->addTab(paginaContagem_, QStringLiteral("Contagem"));
    grafico_ = new QuadroGrafico(paginas_);
    paginas_->addTab(grafico_, QStringLiteral("Gráfico"));
    principal_->addWidget(paginas_, 1);
}

void TfJanelaContagem::MostrarGrafico(const Grafico& grafico)
{
    if (grafico_)
        grafico_->DefinirGrafico(grafico);
}

void TfJanelaContagem::Imprimir() { relatorio(false); }

void TfJanelaContagem::Visualizar() { relatorio(true); }

void TfJanelaContagem::relatorio(bool visualizar)
{
    // The test reads the label's text, not a stored number, so it reflects the last
    // MostrarTamanho. A window without a size group is refused as well.
    if (!tamanho_ || tamanho_->text() == ClasseTamanho(0)) {
        MensagemAviso(SemTamanho, this);
        return;
    }
    if (!dm_)
        return;
    // The conditional picks which of the two fields is set to true, so one call asks for either
    // print or preview.
    SaidasJanela saidas;
    (visualizar ? saidas.visualizar : saidas.imprimir) = true;
    PedidoRelatorio pedido = Impressao().PedidoAtual();
    // The derived window adds its part after the current request is filled in, so it can also
    // override what is already there.
    CompletarPedido(pedido);
    Impressao().Emitir(*dm_, relatorio_, pedido, saidas, this);
}

void TfJanelaContagem::CompletarPedido(PedidoRelatorio&) const {}
