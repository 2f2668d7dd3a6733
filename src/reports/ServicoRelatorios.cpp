/*
 * Turns a report request into a rendered document and then into files. PrepararRelatorio checks
 * the template, collects the data, renders it and settles the base path; ExportarRelatorio takes
 * that result and writes the chosen formats from the one document, to paths that differ only in
 * extension. VarianteDaCategoria stands apart and only maps a report and a category to a report.
 */
#include "ServicoRelatorios.h"

#include "ExportacaoRelatorio.h"
#include "RegrasContagem.h"

#include <QDir>
#include <QFileInfo>

RelatorioPreparado PrepararRelatorio(TfdmApf& dm, Relatorio r, const PedidoRelatorio& pedido,
                                     const QString& pastaRelatorios, const QString& pastaDocumentos)
{
    const DefinicaoRelatorio& def = DefinicaoDe(r);
    // The template is checked before any data is read or any total refreshed.
    ExigirModelo(pastaRelatorios, def.modelo);
    const DadosRelatorio dados = ColetarDados(dm, r, pedido);
    RelatorioPreparado p{r, {}, dados.aviso, dados.variaveis, nullptr};
    // Copies of the result share this one document, so preview, printing and exports need no
    // second rendering.
    p.documento = std::make_shared<DocumentoRelatorio>(def.titulo, RenderizarRelatorio(pastaRelatorios, def.modelo, dados));
    const QString base = pedido.baseExportacao.trimmed().isEmpty()
                             ? BaseExportacaoPadrao(r, pedido.aplicacao, pedido.projeto)
                             : pedido.baseExportacao.trimmed();
    // A relative base lands in the documents folder: with /docs, "Lista" becomes /docs/Lista,
    // while /tmp/Lista stays as it is.
    p.base = QDir::isAbsolutePath(base) ? base : QDir(pastaDocumentos).filePath(base);
    return p;
}

bool ExportarRelatorio(const RelatorioPreparado& relatorio, const SaidasRelatorio& saidas, QStringList& arquivos,
                       QString& erro)
{
    struct Exportacao {
        bool escolhida;
        const char* extensao;
        bool (*exportar)(const DocumentoRelatorio&, const QString&, QString&);
    };
    const Exportacao exportacoes[] = {{saidas.pdf, ".pdf", ExportarPdf},
                                      {saidas.html, ".html", ExportarHtml},
                                      {saidas.xls, ".xlsx", ExportarPlanilha},
                                      {saidas.rtf, ".rtf", ExportarRtf}};
    if (saidas.alguma())
        QDir().mkpath(QFileInfo(relatorio.base).absolutePath());
    for (const Exportacao& e : exportacoes) {
        if (!e.escolhida)
            continue;
        // The extension is appended, not swapped, so a dot in the base survives: "Lista.v2" gives
        // "Lista.v2.pdf".
        const QString arquivo = relatorio.base + QLatin1String(e.extensao);
        // Files written before a failure stay in the list: if HTML fails after PDF, .xlsx and .rtf
        // are not tried.
        if (!e.exportar(*relatorio.documento, arquivo, erro))
            return false;
        arquivos << arquivo;
    }
    return true;
}

std::optional<Relatorio> VarianteDaCategoria(Relatorio desenvolvimento, const QString& categoria)
{
    const bool d = categoria == Codigos::Desenvolvimento, m = categoria == Codigos::Melhoria;
    if (!d && !m)
        return std::nullopt;
    switch (desenvolvimento) {
    case Relatorio::FuncoesDadosD: return d ? Relatorio::FuncoesDadosD : Relatorio::FuncoesDadosM;
    case Relatorio::FuncoesTransacaoD: return d ? Relatorio::FuncoesTransacaoD : Relatorio::FuncoesTransacaoM;
    case Relatorio::ContagemDetalhadaD: return d ? Relatorio::ContagemDetalhadaD : Relatorio::ContagemDetalhadaM;
    // Reports without a pair, and those already in their M variant, come back unchanged.
    default: return desenvolvimento;
    }
}
