/*
 * Turns the list window into a modal chooser that returns its outcome like a function call.
 * Executar shows the window and waits in a local event loop until the `fechada` signal.
 * Double-click and Enter close it with the initial Confirmado result, while Esc records Cancelado
 * first. EscolherCodigo wraps the whole sequence: set the condition, run, then read the code from
 * the current row, so the window object must still exist after Executar.
 */
#include "TfPadraoPesquisa.h"

#include "Acessibilidade.h"

#include <QAction>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QTableView>
#include <QToolBar>

#include <functional>

namespace {
// Runs the choice when Enter is pressed on the list; the key goes on when there is nothing to choose.
class FiltroEnter : public QObject {
public:
    FiltroEnter(QObject* dono, std::function<bool()> escolher) : QObject(dono), escolher_(std::move(escolher)) {}
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        if (evento->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            // Qt tells the main Enter key (Key_Return) from the keypad one (Key_Enter); both
            // choose. The key is consumed only when escolher_ returns true.
            if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && escolher_())
                return true;
        }
        return QObject::eventFilter(alvo, evento);
    }

private:
    std::function<bool()> escolher_;
};
} // namespace

TfPadraoPesquisa::TfPadraoPesquisa(const QString& nomeJanela, QWidget* pai) : TfPadraoLista(nomeJanela, pai)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    ExporComoDialogo(this);
    QToolBar* barra = BarraFerramentas();
    barra->addActions({acPrimeiro_, acAnterior_, acProximo_, acUltimo_, acAtualizar_});
    barra->addSeparator();
    barra->addActions({acAscendente_, acDescendente_});
    barra->addSeparator();
    barra->addActions({acExcel_, acSair_});
    connect(Grade(), &QTableView::doubleClicked, this, [this] { Fechar(); });
    // Enter on the list chooses its current row, as the double-click does.
    Grade()->installEventFilter(new FiltroEnter(this, [this] {
        // A negative row means no current row, so the window stays open and Enter is passed on.
        if (LinhaAtual() < 0)
            return false;
        Fechar();
        return true;
    }));
}

TfPadraoPesquisa::~TfPadraoPesquisa() = default;

int TfPadraoPesquisa::Executar()
{
    QEventLoop laco;
    QPointer<TfPadraoPesquisa> guarda(this);
    // Connected before show(), so that a close during showing is not missed.
    auto conexao = connect(this, &TfFormPadrao::fechada, &laco, &QEventLoop::quit);
    show();
    raise();
    activateWindow();
    laco.exec(QEventLoop::DialogExec);
    if (guarda)
        disconnect(conexao);
    return resultado_;
}

void TfPadraoPesquisa::AtivarBase()
{
    TfPadraoLista::AtivarBase();
    // Runs after the base activation, since it extends the filter found there. Text and values are
    // both appended at the end, which keeps each "?" paired with its value.
    if (!condicaoExtra_.isEmpty())
        DefinirFiltro(Filtro().texto() + QLatin1Char(' ') + condicaoExtra_, Filtro().valores() + valoresExtra_);
}

QVariant TfPadraoPesquisa::ValorEscolhido(const QString& coluna) const
{
    const int linha = LinhaAtual();
    return linha < 0 ? QVariant() : Conjunto()->valor(linha, coluna);
}

void TfPadraoPesquisa::AoPressionarEsc()
{
    resultado_ = Cancelado;
    Fechar();
}

bool EscolherCodigo(TfPadraoPesquisa& pesquisa, const QString& coluna, int& codigo, const QString& condicao,
                    const QVariantList& valores)
{
    if (!condicao.isEmpty())
        pesquisa.DefinirCondicaoExtra(condicao, valores);
    if (pesquisa.Executar() != TfPadraoPesquisa::Confirmado)
        return false;
    // A null value or text that is not a number converts to 0, which counts as no choice. `codigo`
    // is written only on success, so the caller's old value survives a false result.
    const int escolhido = pesquisa.ValorEscolhido(coluna).toInt();
    if (escolhido == 0)
        return false;
    codigo = escolhido;
    return true;
}
