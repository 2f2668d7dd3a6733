/*
 * Turns a report request into a document ready to show, then writes that document to the chosen
 * file formats. PrepararRelatorio collects the data and takes one of two paths: a list gets a
 * drawing that reads its rows on demand, any other report is rendered whole from its template.
 * ExportarRelatorio then works only from the prepared result, adding an extension to its base path
 * for each format.
 */
#include "ServicoRelatorios.h"

#include "ExportacaoRelatorio.h"

#include <QDir>
#include <QFileInfo>

#include <climits>

RelatorioPreparado PrepararRelatorio(TfdmApf& dm, Relatorio r, const PedidoRelatorio& pedido,
                                     const QString& pastaRelatorios, const QString& pastaDocumentos)
{
    const DefinicaoRelatorio& def = DefinicaoDe(r);
    // The template is checked before any data is read or any total refreshed.
    ExigirModelo(pastaRelatorios, def.modelo);
    const std::optional<DefinicaoLista> lista = DefinicaoListaDe(r);
    const DadosRelatorio dados = ColetarDados(dm, r, pedido, lista.has_value());
    RelatorioPreparado p{r, {}, dados.aviso, dados.variaveis, nullptr};
    if (lista) {
        // The rows stay in the database: the pages, the exports and the search read them again, a range at a
        // time. The template gives the header and footer, and the whole page to the RTF export only.
        QStringList campos;
        for (const ColunaLista& c : lista->colunas)
            campos << c.campo;
        const ConsultaLista consulta = *ConsultaDaLista(r, pedido, campos);
        // The row source keeps this pointer and ends up inside the document, so dm must outlive
        // the prepared report; the query is captured by value.
        TfdmApf* base = &dm;
        FonteLinhas fonte = [base, consulta](int inicio, int fim, const std::function<bool(const QStringList&)>& linha) {
            LerLinhasLista(*base, consulta, inicio, fim, linha);
        };
        // Captures its own copy of fonte, so it has to be built before fonte is moved into the
        // drawing below.
        auto pagina = [fonte, campos, dados, pastaRelatorios, modelo = def.modelo] {
            DadosRelatorio completo = dados;
            // One list of column names is shared by all the rows instead of being copied into
            // each.
            const auto colunas = std::make_shared<const QStringList>(campos);
            fonte(0, INT_MAX, [&completo, &colunas](const QStringList& valores) {
                completo.linhas << LinhaDados(colunas, valores);
                return true;
            });
            return RenderizarRelatorio(pastaRelatorios, modelo, completo).corpo;
        };
        RelatorioRenderizado moldura = RenderizarRelatorio(pastaRelatorios, def.modelo, dados);
        // A missing or non-numeric TotalRegistros becomes 0, a list without rows.
        const int linhas = dados.variaveis.value(QStringLiteral("TotalRegistros")).toInt();
        // Takes moldura by copy, because the next statement moves it into the document.
        auto desenho = std::make_shared<ListaRelatorio>(*lista, linhas, std::move(fonte), dados.variaveis, moldura);
        p.documento = std::make_shared<DocumentoRelatorio>(def.titulo, std::move(moldura), std::move(desenho), std::move(pagina));
    } else {
        p.documento = std::make_shared<DocumentoRelatorio>(def.titulo, RenderizarRelatorio(pastaRelatorios, def.modelo, dados));
    }
    const QString base = pedido.baseExportacao.trimmed().isEmpty()
                             ? BaseExportacaoPadrao(r, pedido.aplicacao, pedido.projeto)
                             : pedido.baseExportacao.trimmed();
    // A relative base such as "vendas/maio" lands under pastaDocumentos; an absolute one is kept
    // as it is.
    p.base = QDir::isAbsolutePath(base) ? base : QDir(pastaDocumentos).filePath(base);
    return p;
}

bool ExportarRelatorio(const RelatorioPreparado& relatorio, const SaidasRelatorio& saidas, QStringList& arquivos,
                       QString& erro)
{
    struct Exportacao {
        bool escolhida;
        const char* extensao;
        std::function<bool(const DocumentoRelatorio&, const QString&, QString&)> exportar;
    };
    auto pdf = [&saidas](const DocumentoRelatorio& d, const QString& arquivo, QString& erro) {
        return ExportarPdf(d, arquivo, erro, saidas.andamentoPdf);
    };
    const Exportacao exportacoes[] = {{saidas.pdf, ".pdf", pdf},
                                      {saidas.html, ".html", ExportarHtml},
                                      {saidas.xls, ".xlsx", ExportarPlanilha},
                                      {saidas.rtf, ".rtf", ExportarRtf}};
    if (saidas.alguma())
        QDir().mkpath(QFileInfo(relatorio.base).absolutePath());
    for (const Exportacao& e : exportacoes) {
        if (!e.escolhida)
            continue;
        // The extension is appended, never substituted: a base "rel.v2" gives "rel.v2.pdf".
        const QString arquivo = relatorio.base + QLatin1String(e.extensao);
        // The first failure ends the loop; arquivos still lists the files finished before it.
        if (!e.exportar(*relatorio.documento, arquivo, erro))
            return false;
        arquivos << arquivo;
    }
    return true;
}
