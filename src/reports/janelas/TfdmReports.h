#pragma once
// The report service of the windows: one request per report, with the outputs in their order (preview, print,
// PDF, HTML, spreadsheet, RTF). Errors are shown to the user; nothing is shown or printed after a data error.

#include "ServicoImpressao.h"

#include <QString>

class QWidget;
class TfdmApf;
class TfVisualizarRelatorio;

class TfdmReports {
public:
    explicit TfdmReports(TfdmApf& dm, QWidget* pai = nullptr) : dm_(dm), pai_(pai) {}

    /// Produces the report; returns its export base name, empty when it could not be produced.
    QString Emitir(Relatorio r, const PedidoRelatorio& pedido, const SaidasJanela& saidas);
    /// The preview window of the last request (nullptr when none was opened).
    TfVisualizarRelatorio* Visualizacao() const { return visualizacao_; }

    /// A request with today's date and the current category, for the current application and project.
    static PedidoRelatorio PedidoAtual();
    /// Prints straight to the default printer; false (message shown) when there is none.
    static bool ImprimirDireto(const DocumentoRelatorio& documento, QWidget* pai);

private:
    TfdmApf& dm_;
    QWidget* pai_;
    TfVisualizarRelatorio* visualizacao_ = nullptr;
};

/// The print service of the windows (`ServicoImpressao`), by a `TfdmReports` per request.
class ImpressaoJanelas : public ServicoImpressao {
public:
    QString Emitir(TfdmApf& dm, Relatorio r, const PedidoRelatorio& pedido, const SaidasJanela& saidas,
                   QWidget* pai) override;
    PedidoRelatorio PedidoAtual() const override { return TfdmReports::PedidoAtual(); }
};

/// Puts the windows' print service in place (once for the program).
void InstalarImpressaoJanelas();
