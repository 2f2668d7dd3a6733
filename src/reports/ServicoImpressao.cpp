/*
 * Holds one process-wide pointer to the report service: DefinirServicoImpressao must have set it
 * before Impressao() is called, otherwise qFatal ends the program.
 */
#include "ServicoImpressao.h"

#include <QtGlobal>

#include <atomic>

namespace {

std::atomic<ServicoImpressao*> servicoAtual{nullptr};

} // namespace

void DefinirServicoImpressao(ServicoImpressao* servico) { servicoAtual = servico; }

ServicoImpressao& Impressao()
{
    ServicoImpressao* s = servicoAtual;
    if (!s)
        qFatal("nenhum serviço de impressão de relatórios foi definido (DefinirServicoImpressao)");
    return *s;
}
