// The saved estimates of the cost estimation window: saving the estimate on screen, the list, the side-by-side
// comparison, the report of a saved estimate, and the schedule-compression warning beside the figures.
#include "TfCustoProjetoEstimar.h"

#include "Dialogos.h"
#include "ErrosBanco.h"
#include "ModuloDados.h"
#include "PaginaEstimativasGravadas.h"
#include "PessoaDaSessao.h"
#include "RegrasContagem.h"
#include "ServicoImpressao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <stdexcept>

namespace {
const QString SelecioneEstimativa = QStringLiteral("Selecione uma estimativa gravada!");
const QString SelecioneComparacao =
    QStringLiteral("Selecione duas estimativas gravadas, ou uma para compará-la com a estimativa atual!");
} // namespace

// The page raises requests and the window answers them. The page returned must also become a tab
// of paginas_, because GravarEstimativa brings it to the front with setCurrentWidget.
QWidget* TfCustoProjetoEstimar::criarPaginaGravadas()
{
    gravadas_ = new PaginaEstimativasGravadas(this);
    connect(gravadas_, &PaginaEstimativasGravadas::GravarPedido, this, &TfCustoProjetoEstimar::GravarEstimativa);
    connect(gravadas_, &PaginaEstimativasGravadas::CompararPedido, this, &TfCustoProjetoEstimar::CompararEstimativas);
    connect(gravadas_, &PaginaEstimativasGravadas::VisualizarPedido, this,
            &TfCustoProjetoEstimar::VisualizarEstimativaGravada);
    connect(gravadas_, &PaginaEstimativasGravadas::ExcluirPedido, this,
            &TfCustoProjetoEstimar::ExcluirEstimativaGravada);
    return gravadas_;
}

// An empty text from AvisoCompressaoPrazo means there is nothing to warn about, so the label is
// hidden and takes no room. A null label is passed over.
void TfCustoProjetoEstimar::mostrarCompressao(const ResultadoCusto& r)
{
    if (!lblCompressao_)
        return;
    const QString aviso = AvisoCompressaoPrazo(r);
    lblCompressao_->setText(aviso);
    lblCompressao_->setVisible(!aviso.isEmpty());
}

void TfCustoProjetoEstimar::carregarGravadas()
{
    if (!dm_ || !gravadas_)
        return;
    // When the read fails Mostrar is not reached, so the page keeps the list it had.
    try {
        gravadas_->Mostrar(EstimativasDoProjeto(*dm_, aplicacao_, projeto_));
    } catch (const ErroBanco& erro) {
        MensagemErro(erro.mensagem(), this);
    }
}

// Works in a fixed order: close the edit in progress, recalculate if needed, check that there is a
// size, check the estimate and its title, then write. A failed check ends the method before
// anything is stored.
void TfCustoProjetoEstimar::GravarEstimativa()
{
    if (!terminarEdicao() || !dm_)
        return;
    // The figures saved are those of the values on screen: a change not yet calculated is calculated first.
    if (!equipeLida_ || cbxDias_->currentText() != ultimaEntrada_.diasMes
        || edtCustoPF_->text() != ultimaEntrada_.custoPF)
        CalcularCusto();
    // The class label doubles as the test for a size: criarPainelTamanho starts it with the text
    // for size 0, so the same text here means there is nothing to save.
    if (lblClasse_->text() == ClasseTamanho(0)) {
        MensagemAviso(SemTamanho, this);
        return;
    }
    const Estimativa e = EstimativaAtual();
    const QString problema = ProblemaGravacao(e, gravadas_->Titulo());
    if (!problema.isEmpty()) {
        paginas_->setCurrentWidget(gravadas_);
        MensagemAviso(problema, this);
        if (isVisible())
            gravadas_->CampoTitulo()->setFocus();
        return;
    }
    try {
        // The leading :: picks the free function; inside the class the bare name would find this
        // method, which takes no arguments.
        const EstimativaSalva s = ::GravarEstimativa(*dm_, aplicacao_, projeto_,
                                                     melhoria_ ? Codigos::Melhoria : Codigos::Desenvolvimento, e,
                                                     gravadas_->Titulo(), PessoaDaSessao());
        // Reached only when the write did not throw, so after a database error the title is still
        // there for another attempt.
        gravadas_->CampoTitulo()->clear();
        carregarGravadas();
        MensagemInformacao(QStringLiteral("Estimativa gravada: %1.").arg(DescricaoEstimativa(s)), this);
    } catch (const ErroBanco& erro) {
        MensagemErro(erro.mensagem(), this);
    }
}

void TfCustoProjetoEstimar::CompararEstimativas()
{
    const QList<EstimativaSalva> escolhidas = gravadas_->Selecionadas();
    if (escolhidas.size() == 2) {
        // The older one on the left.
        gravadas_->MostrarComparacao(escolhidas.at(1), escolhidas.at(0));
        return;
    }
    if (escolhidas.size() != 1) {
        MensagemAviso(SelecioneComparacao, this);
        return;
    }
    // One saved estimate is set against the figures on screen, so the open edit is finished first,
    // and a calculation is made if the team has not been read yet.
    if (!terminarEdicao())
        return;
    if (!equipeLida_)
        CalcularCusto();
    gravadas_->MostrarComparacao(escolhidas.at(0), EstimativaNaoSalva(aplicacao_, projeto_, EstimativaAtual()));
}

void TfCustoProjetoEstimar::VisualizarEstimativaGravada()
{
    const QList<EstimativaSalva> escolhidas = gravadas_->Selecionadas();
    if (escolhidas.size() != 1 || !dm_) {
        MensagemAviso(SelecioneEstimativa, this);
        return;
    }
    const EstimativaSalva& s = escolhidas.at(0);
    const ConteudoRelatorioEstimativa c = ConteudoRelatorioEstimativaSalva(s);
    // The current request is the starting point, but application, project and category are
    // replaced by those of the saved estimate, so that the request describes what was saved.
    PedidoRelatorio pedido = Impressao().PedidoAtual();
    pedido.aplicacao = s.aplicacao;
    pedido.projeto = s.projeto;
    pedido.categoria = s.categoria;
    pedido.conteudo = ConteudoPronto{c.variaveis, c.colunas, c.saidas, {{ConjuntoEntradasEstimativa, c.entradas}}};
    SaidasJanela saidas;
    saidas.visualizar = true;
    Impressao().Emitir(*dm_, Relatorio::EstimativaGravada, pedido, saidas, this);
}

void TfCustoProjetoEstimar::ExcluirEstimativaGravada()
{
    const QList<EstimativaSalva> escolhidas = gravadas_->Selecionadas();
    if (escolhidas.size() != 1 || !dm_) {
        MensagemAviso(SelecioneEstimativa, this);
        return;
    }
    const EstimativaSalva& s = escolhidas.at(0);
    if (!Confirmar(QStringLiteral("Excluir a estimativa %1?").arg(DescricaoEstimativa(s)), QStringLiteral("Yes"), this))
        return;
    try {
        ExcluirEstimativaSalva(*dm_, s.aplicacao, s.projeto, s.numero);
    } catch (const ErroBanco& erro) {
        MensagemErro(erro.mensagem(), this);
    }
    // Runs after a failed deletion too, so the list is read again from the database in either
    // case.
    carregarGravadas();
}
