/*
 * Builds a window with two pages, one to analyse the database and one to re-create its tables,
 * each holding a read-only report and the button that fills it. Both actions follow one path: run
 * the check on the connection in dm_, then pass the report's text and error count to mostrar,
 * which replaces the page's content and colours it. Without a connection both return at once. The
 * first showing also decides whether to warn about a restructured database and ask for the index
 * rebuild by signal.
 */
#include "TfVerificarBaseDados.h"

#include "Dialogos.h"
#include "EstiloAbas.h"
#include "EstruturaBase.h"
#include "Global.h"
#include "ModuloDados.h"
#include "VerificacaoBase.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Hands the new button and report back through the reference parameters; the page has no parent
// until addTab takes it over.
QWidget* pagina(const QString& titulo, const QString& botao, const char* nomeBotao, QPushButton*& btn,
                QPlainTextEdit*& relatorio, const char* nomeRelatorio)
{
    auto* p = new QWidget;
    auto* l = new QVBoxLayout(p);
    auto* rotulo = new QLabel(titulo, p);
    QFont f = rotulo->font();
    f.setBold(true);
    rotulo->setFont(f);
    btn = new QPushButton(botao, p);
    btn->setObjectName(QLatin1String(nomeBotao));
    relatorio = new QPlainTextEdit(p);
    relatorio->setObjectName(QLatin1String(nomeRelatorio));
    relatorio->setReadOnly(true);
    // A fixed-width font keeps text aligned with spaces in its columns.
    relatorio->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    relatorio->setAccessibleName(titulo);
    l->addWidget(rotulo);
    l->addWidget(relatorio, 1);
    l->addWidget(btn, 0, Qt::AlignRight);
    return p;
}

} // namespace

// Copies the pointer held by dmApf at this moment, so a later change to dmApf reaches the window
// only through DefinirBaseDados.
TfVerificarBaseDados::TfVerificarBaseDados(QWidget* pai)
    : TfFormPadrao(QStringLiteral("fVerificarBaseDados"), pai), dm_(dmApf)
{
    setWindowTitle(QStringLiteral("Verificar Base de Dados"));
    DefinirTopicoAjuda(307);

    auto* barra = new QToolBar(this);
    QAction* sair = barra->addAction(QIcon::fromTheme(QStringLiteral("application-exit")), QStringLiteral("Sair"));
    sair->setObjectName(QStringLiteral("actSair"));
    connect(sair, &QAction::triggered, this, [this] { Fechar(); });

    auto* cabecalho = new QLabel(this);
    cabecalho->setObjectName(QStringLiteral("lblAtencao"));
    cabecalho->setWordWrap(true);
    cabecalho->setText(QStringLiteral(
        "<b>Atenção:</b><br>"
        "1) Execute primeiro a rotina \"Analisar\".<br>"
        "2) Execute a rotina \"Recriar\" somente quando a análise mostrar alguma mensagem de erro.<br>"
        "3) A rotina \"Recriar\" recria todas as tabelas ausentes; execute-a somente quando tiver certeza.<br>"
        "Tecle F1 para obter mais instruções."));

    paginas_ = new QTabWidget(this);
    paginas_->setObjectName(QStringLiteral("pgcVerificar"));
    paginas_->addTab(pagina(QStringLiteral("Verificação de Tabelas"), QStringLiteral("Analisar"), "btnAnalisar", btnAnalisar_,
                            mmoAnalise_, "mmoAnalise"),
                     QStringLiteral("Analisar"));
    paginas_->addTab(pagina(QStringLiteral("Recriação de Tabelas"), QStringLiteral("Recriar"), "btnRecriar", btnRecriar_,
                            mmoRecriacao_, "mmoRecriacao"),
                     QStringLiteral("Recriar"));
    // The members used from here on are set by the pagina calls above, so this must stay below
    // both addTab calls.
    connect(btnAnalisar_, &QPushButton::clicked, this, &TfVerificarBaseDados::Analisar);
    connect(btnRecriar_, &QPushButton::clicked, this, &TfVerificarBaseDados::Recriar);
    mostrar(mmoAnalise_, QString(), 0);
    mostrar(mmoRecriacao_, QString(), 0);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(barra);
    layout->addWidget(cabecalho);
    layout->addWidget(paginas_, 1);
    resize(640, 520);
}

// Black text is forced because the background comes from CorRelatorio, not from the desktop theme,
// whose own text colour might not be readable on it.
void TfVerificarBaseDados::mostrar(QPlainTextEdit* relatorio, const QString& texto, int erros)
{
    relatorio->setPlainText(texto);
    QPalette p = relatorio->palette();
    p.setColor(QPalette::Base, CorRelatorio(erros));
    p.setColor(QPalette::Text, Qt::black);
    relatorio->setPalette(p);
}

void TfVerificarBaseDados::showEvent(QShowEvent* e)
{
    TfFormPadrao::showEvent(e);
    AplicarEstiloAbas(paginas_);
    if (avisoMostrado_)
        return;
    // Set before BaseReestruturada is tested, so the decision is made once per window: reopening
    // neither repeats the warning nor resets the page.
    avisoMostrado_ = true;
    paginas_->setCurrentIndex(0);
    if (uGlobal.BaseReestruturada)
        QTimer::singleShot(0, this, [this] {
            MensagemAviso(AvisoReestruturacao, this);
            emit indexacaoPedida();
        });
}

void TfVerificarBaseDados::Analisar()
{
    if (!dm_)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const RelatorioVerificacao r = AnalisarBase(*dm_);
    QApplication::restoreOverrideCursor();
    mostrar(mmoAnalise_, r.texto(), r.erros);
}

void TfVerificarBaseDados::Recriar()
{
    if (!dm_)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The script is chosen by the base type of the connection it will run on.
    const RelatorioVerificacao r = RecriarBase(*dm_, ScriptCriacao(dm_->tipoBase()));
    QApplication::restoreOverrideCursor();
    mostrar(mmoRecriacao_, r.texto(), r.erros);
}
