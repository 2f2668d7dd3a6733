/*
 * Shows the detailed count of the current project, with one set of labels for enhancements and
 * another for developments, chosen once from the category. The constructor builds the groups and
 * the row for a past moment; Calcular then fills a single result structure, from the stored
 * functions or from the history, and copies it to the labels, the chart and the size class.
 * Ticking the box, unticking it or finishing an edit of the moment runs Calcular again, and a
 * report request receives the same moment.
 */
#include "TfContagemDetalhada.h"

#include "ContagemEm.h"
#include "DadosRelatorios.h"
#include "ErroContagem.h"
#include "ErrosBanco.h"
#include "Global.h"
#include "GraficosContagem.h"
#include "LogContagem.h"
#include "RegrasContagem.h"
#include "TotaisProjeto.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// Both writes and parses the text of edtMomento_, so it must keep the digit positions of the
// field's input mask. Case matters: MM is the month, mm the minutes, and HH counts 24 hours.
const QString FormaMomento = QStringLiteral("dd/MM/yyyy HH:mm:ss");

// Value label of each enhancement kind total.
const struct {
    // Held by reference, so the text is read only when the figures are shown and the table does
    // not depend on the code strings being initialized first.
    const QString& melhoria;
    // Must equal the label name given in the constructor's enhancement group, since Calcular finds
    // the label by it.
    const char* nome;
} LinhasMelhorias[] = {{Codigos::Inclusao, "lblIncluidos"},
                       {Codigos::Alteracao, "lblAlterados"},
                       {Codigos::Conversao, "lblConvertidos"},
                       {Codigos::Exclusao, "lblExcluidos"}};
} // namespace

// The base is built before categoria_ is set, so its arguments test the parameter; melhoria() is
// usable only from the constructor's body on.
TfContagemDetalhada::TfContagemDetalhada(const QString& categoria, QWidget* pai)
    : TfJanelaContagem(categoria == Codigos::Melhoria ? QStringLiteral("fContagemDetalhadaM")
                                                      : QStringLiteral("fContagemDetalhadaD"),
                       QStringLiteral("Contagem Detalhada"), 180, QStringLiteral("Sair"),
                       categoria == Codigos::Melhoria ? Relatorio::ContagemDetalhadaM : Relatorio::ContagemDetalhadaD, pai),
      categoria_(categoria)
{
    if (melhoria()) {
        AdicionarGrupo(QStringLiteral(" Pontos do Projeto "), {{"Pontos Incluídos", "lblIncluidos"},
                                                                {"Pontos Alterados", "lblAlterados"},
                                                                {"Pontos Convertidos", "lblConvertidos"},
                                                                {"Pontos Excluídos", "lblExcluidos"},
                                                                {"Pontos Não Ajustados", "lblNaoAjustados"},
                                                                {"Fator de Ajuste Anterior", "lblFatorAnterior"},
                                                                {"Fator de Ajuste Atual", "lblFatorAjuste"},
                                                                {"Pontos Ajustados", "lblTotalPontos"}});
        AdicionarTamanho(QStringLiteral("Pontos de Função (resumo)"), QStringLiteral("Tamanho da aplicação"));
    } else {
        AdicionarFuncoes();
        AdicionarDetalhe();
        AdicionarTamanho(QStringLiteral("Pontos de Função (resumo)"), QStringLiteral("Tamanho do Projeto"));
    }
    AdicionarCaracteristicas();
    AdicionarGrafico();
    // The count of a past moment, rebuilt from the history of the changes.
    auto* linha = new QWidget(this);
    auto* camadas = new QHBoxLayout(linha);
    camadas->setContentsMargins(0, 0, 0, 0);
    chkMomento_ = new QCheckBox(QStringLiteral("Contagem em:"), linha);
    chkMomento_->setObjectName(QStringLiteral("chkMomento"));
    chkMomento_->setAccessibleName(QStringLiteral("Contagem em uma data passada"));
    edtMomento_ = new QLineEdit(linha);
    edtMomento_->setObjectName(QStringLiteral("edtMomento"));
    edtMomento_->setAccessibleName(QStringLiteral("Data e hora da contagem"));
    edtMomento_->setInputMask(QStringLiteral("99/99/9999 99:99:99"));
    edtMomento_->setText(QDateTime::currentDateTime().toString(FormaMomento));
    edtMomento_->setEnabled(false);
    linha->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    camadas->addWidget(chkMomento_);
    camadas->addWidget(edtMomento_);
    camadas->addStretch(1);
    // Position 1 puts the row right after the first item of the window's layout, above the groups
    // added before it.
    if (auto* principal = qobject_cast<QVBoxLayout*>(layout()))
        principal->insertWidget(1, linha);
    // Runs in both directions: ticking counts at the moment in the field, unticking returns to the
    // current count.
    connect(chkMomento_, &QCheckBox::toggled, this, [this](bool marcada) {
        edtMomento_->setEnabled(marcada);
        Calcular();
    });
    // Also fires when the field merely loses the focus, hence the test of the box before counting
    // again.
    connect(edtMomento_, &QLineEdit::editingFinished, this, [this] {
        if (chkMomento_->isChecked())
            Calcular();
    });
    resize(700, 500);
}

bool TfContagemDetalhada::melhoria() const { return categoria_ == Codigos::Melhoria; }

QDateTime TfContagemDetalhada::momento() const
{
    // The mask only asks for digits, so 31/02/2024 10:00:00 can be typed but parses to an invalid
    // moment. Calcular treats that like an unticked box and shows the current count.
    return chkMomento_->isChecked() ? QDateTime::fromString(edtMomento_->text(), FormaMomento) : QDateTime();
}

void TfContagemDetalhada::CompletarPedido(PedidoRelatorio& pedido) const { pedido.momento = momento(); }

void TfContagemDetalhada::Calcular()
{
    const EstadoGlobal& g = uGlobal;
    // Starts with zero figures, which are what the window shows when there is no database. The
    // count of a past moment is assigned only when it succeeds, so its failure leaves these zeros,
    // while the current count fills the structure in place and may leave part of its figures.
    ContagemDetalhada c;
    try {
        if (dm_ && momento().isValid())
            c = CalcularContagemEm(*dm_, g.AplicacaoAtual, g.ProjetoAtual, momento());
        else if (dm_)
            CalcularContagemDetalhada(*dm_, g.AplicacaoAtual, g.ProjetoAtual, categoria_, c);
    } catch (const ErroBanco& e) {
        // The figures reached stay on screen, the size class from the adjusted points found so far.
        qCWarning(LogContagem).noquote() << "count not completed:" << e.mensagemComCausa();
    } catch (const ErroContagem&) {
        // A project no longer registered counts as empty.
    }
    // Reached after a caught error too, so the labels never keep the figures of an earlier count.
    if (melhoria()) {
        for (const auto& l : LinhasMelhorias)
            Mostrar(QLatin1String(l.nome), QStringLiteral("%8.0f"), c.melhoria.valorTipo(l.melhoria));
        Mostrar(QStringLiteral("lblFatorAnterior"), QStringLiteral("%8.2n"), c.melhoria.fatorAntes);
        MostrarDetalhe(c.naoAjustados, c.melhoria.fatorDepois, c.ajustados);
        MostrarGrafico(GraficoContagemMelhoria(c.melhoria));
    } else {
        MostrarTipos(c.desenvolvimento, TiposDesenvolvimento());
        MostrarDetalhe(c.naoAjustados, c.desenvolvimento.fatorAjuste, c.ajustados);
        MostrarGrafico(GraficoContagemDesenvolvimento(c.desenvolvimento));
    }
    MostrarCaracteristicas(c.itens);
    MostrarTamanho(c.tamanho);
}
