#pragma once
// The report service without windows: gathers a report's data, renders its template, lays it out and writes the
// export files. The windows add the preview and the printer on top of it.

#include "DadosRelatorios.h"
#include "DocumentoRelatorio.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class TfdmApf;

/// The exports chosen for a request, written in this order.
struct SaidasRelatorio {
    bool pdf = false, html = false, xls = false, rtf = false;
    /// Told after each page of the PDF is written.
    std::function<void(int pagina, int paginas)> andamentoPdf = {};
    bool alguma() const { return pdf || html || xls || rtf; }
};

struct RelatorioPreparado {
    Relatorio id = Relatorio::FuncoesDadosD;
    QString base;  ///< export base name with its folder, without extension
    QString aviso; ///< a database error the count reports printed past
    QMap<QString, QString> variaveis; ///< as handed to the template
    std::shared_ptr<DocumentoRelatorio> documento;
};

/// Gathers and renders a report. Throws ErroRelatorio (template) or ErroBanco (data, except the counts).
RelatorioPreparado PrepararRelatorio(TfdmApf& dm, Relatorio r, const PedidoRelatorio& pedido,
                                     const QString& pastaRelatorios, const QString& pastaDocumentos);
/// Writes the chosen exports; the files written are appended to `arquivos`. Stops at the first failure.
bool ExportarRelatorio(const RelatorioPreparado& relatorio, const SaidasRelatorio& saidas, QStringList& arquivos,
                       QString& erro);
