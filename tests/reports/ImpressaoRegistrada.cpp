// A test program of the windows starts as the workstation does: with the builders of every subsystem's reports
// registered with the engine and the windows' print service in place.

#include "RelatoriosContagem.h"
#include "RelatoriosEstimativa.h"
#include "TfdmReports.h"

namespace {

const bool registrados = [] {
    RegistrarRelatoriosContagem();
    RegistrarRelatoriosEstimativa();
    InstalarImpressaoJanelas();
    return true;
}();

} // namespace
