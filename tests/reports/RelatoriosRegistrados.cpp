// A test program of the reports starts as the programs do: with the builders of every subsystem's reports
// registered with the engine.

#include "RelatoriosContagem.h"
#include "RelatoriosEstimativa.h"

namespace {

const bool registrados = [] {
    RegistrarRelatoriosContagem();
    RegistrarRelatoriosEstimativa();
    return true;
}();

} // namespace
