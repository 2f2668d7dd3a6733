#include "TfPadraoPesquisa.h"

#include <QAction>
#include <QEventLoop>
#include <QPointer>
#include <QTableView>
#include <QToolBar>

TfPadraoPesquisa::TfPadraoPesquisa(const QString& nomeJanela, QWidget* pai) : TfPadraoLista(nomeJanela, pai)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    QToolBar* barra = BarraFerramentas();
    barra->addActions({acPrimeiro_, acAnterior_, acProximo_, acUltimo_, acAtualizar_});
    barra->addSeparator();
    barra->addActions({acAscendente_, acDescendente_});
    barra->addSeparator();
    barra->addActions({acExcel_, acSair_});
    connect(Grade(), &QTableView::doubleClicked, this, [this] { Fechar(); });
}

TfPadraoPesquisa::~TfPadraoPesquisa() = default;

int TfPadraoPesquisa::Executar()
{
    QEventLoop laco;
    QPointer<TfPadraoPesquisa> guarda(this);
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
    const int escolhido = pesquisa.ValorEscolhido(coluna).toInt();
    if (escolhido == 0)
        return false;
    codigo = escolhido;
    return true;
}
