/*
 * Carries out one report request: prepares the data and the document once, then feeds the same
 * result to the preview, the printer and the export files. An exception while preparing ends the
 * request with a message and an empty name, whereas a failed print or export is shown and the base
 * name is still returned. ImpressaoJanelas wraps this as the installed print service, with a new
 * TfdmReports per request.
 */
#include "TfdmReports.h"

#include "Dialogos.h"
#include "ErrosBanco.h"
#include "Global.h"
#include "TfVisualizarRelatorio.h"
#include "Utilitarios.h"

#include <QPrinter>
#include <QPrinterInfo>

PedidoRelatorio TfdmReports::PedidoAtual()
{
    PedidoRelatorio p;
    p.aplicacao = uGlobal.AplicacaoAtual;
    p.projeto = uGlobal.ProjetoAtual;
    p.categoria = uGlobal.CategoriaAtual;
    p.dataEmissao = DataHoje();
    return p;
}

bool TfdmReports::ImprimirDireto(const DocumentoRelatorio& documento, QWidget* pai)
{
    const QPrinterInfo padrao = QPrinterInfo::defaultPrinter();
    if (padrao.isNull()) {
        MensagemErro(QStringLiteral("Não há impressora instalada para imprimir o relatório."), pai);
        return false;
    }
    QPrinter impressora(padrao, QPrinter::HighResolution);
    PrepararPagina(impressora);
    impressora.setDocName(documento.titulo());
    documento.Desenhar(impressora);
    return true;
}

QString TfdmReports::Emitir(Relatorio r, const PedidoRelatorio& pedido, const SaidasJanela& saidas)
{
    // Cleared first so that a failed request does not leave the previous window as its result.
    visualizacao_ = nullptr;
    RelatorioPreparado relatorio;
    try {
        relatorio = PrepararRelatorio(dm_, r, pedido, uGlobal.PastaRelatorios, uGlobal.PastaDocumentos);
    } catch (const ErroRelatorio& erro) {
        MensagemErro(erro.mensagem(), pai_);
        return {};
    } catch (const ErroBanco& erro) {
        MensagemErro(erro.mensagem(), pai_);
        return {};
    }
    if (!relatorio.aviso.isEmpty())
        MensagemErro(relatorio.aviso, pai_); // the count is still printed with the figures reached
    if (saidas.visualizar) {
        // The window gets its own copy of the structure, whose shared pointer keeps the document
        // alive after this call returns; show() does not wait for it to close.
        visualizacao_ = new TfVisualizarRelatorio(relatorio, pai_);
        visualizacao_->show();
    }
    if (saidas.imprimir)
        ImprimirDireto(*relatorio.documento, pai_);
    QStringList arquivos;
    QString erro;
    if (!ExportarRelatorio(relatorio, saidas.exportacoes, arquivos, erro))
        MensagemErro(erro, pai_);
    return relatorio.base;
}

QString ImpressaoJanelas::Emitir(TfdmApf& dm, Relatorio r, const PedidoRelatorio& pedido, const SaidasJanela& saidas,
                                 QWidget* pai)
{
    return TfdmReports(dm, pai).Emitir(r, pedido, saidas);
}

void InstalarImpressaoJanelas()
{
    // Static because the service is registered by address and must outlive this function.
    static ImpressaoJanelas servico;
    DefinirServicoImpressao(&servico);
}
