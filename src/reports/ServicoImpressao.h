#pragma once
// How a window asks for a report: through this service, provided by the report windows (preview, printer, the
// messages to the user) and put in place at start-up by the program. A window knows only this interface.

#include "ServicoRelatorios.h"

#include <QString>

class QWidget;
class TfdmApf;

/// The outputs of a request.
struct SaidasJanela {
    bool visualizar = false, imprimir = false;
    SaidasRelatorio exportacoes;
};

class ServicoImpressao {
public:
    virtual ~ServicoImpressao() = default;
    /// Produces the report with the outputs chosen; returns its export base name, empty when it could not be
    /// produced (the user has been told why).
    virtual QString Emitir(TfdmApf& dm, Relatorio r, const PedidoRelatorio& pedido, const SaidasJanela& saidas,
                           QWidget* pai) = 0;
    /// A request with today's date and the current category, for the current application and project.
    virtual PedidoRelatorio PedidoAtual() const = 0;
};

/// Puts the service in place (not owned; it lives as long as the program). nullptr takes it away.
void DefinirServicoImpressao(ServicoImpressao* servico);
/// The service in place; a program that never put one in place stops here with a message saying so.
ServicoImpressao& Impressao();
