/*
 * Maps a window name to the number of its help topic through one fixed table. No entry uses 0, so
 * the 0 returned for an unlisted name can't be mistaken for a real topic.
 */
#include "TopicosAjuda.h"

#include <QHash>

// The match is exact and case-sensitive, as QString keys compare that way: "fPortfolio" gives 245,
// "fportfolio" gives 0. A renamed window therefore loses its topic until its key here is changed
// too.
int TopicoAjudaDaJanela(const QString& nomeJanela)
{
    // Built on the first call and kept for the rest of the run. Windows may share a number (both
    // fEstruturaProcessosD and fEstruturaProcessosM give 130), but a key must stay unique: a
    // repeated one would replace the earlier value.
    static const QHash<QString, int> topicos{
        {QStringLiteral("fAplicativoRegistrar"), 20},
        {QStringLiteral("fProjetoRegistrar"), 30},
        {QStringLiteral("fFaseRegistrar"), 40},
        {QStringLiteral("fAmbienteRegistrar"), 50},
        {QStringLiteral("fRecursoRegistrar"), 60},
        {QStringLiteral("fEquipeRegistrar"), 70},
        {QStringLiteral("fParametrosRegistrar"), 75},
        {QStringLiteral("fUsuarioRegistrar"), 80},
        {QStringLiteral("fGrupoRegistrar"), 90},
        {QStringLiteral("fFuncaoTipoDadosDRegistrar"), 100},
        {QStringLiteral("fFuncaoTipoTransacaoDRegistrar"), 110},
        {QStringLiteral("fItensInfluenciaRegistrar"), 120},
        {QStringLiteral("fItensNaoMensuraveisRegistrar"), 125},
        {QStringLiteral("fEstruturaProcessosD"), 130},
        {QStringLiteral("fEstruturaProcessosM"), 130},
        {QStringLiteral("fFuncaoTipoDadosMRegistrar"), 140},
        {QStringLiteral("fFuncaoTipoTransacaoMRegistrar"), 150},
        {QStringLiteral("fContagemIndicativa"), 160},
        {QStringLiteral("fContagemEstimada"), 170},
        {QStringLiteral("fContagemDetalhadaD"), 180},
        {QStringLiteral("fContagemDetalhadaM"), 180},
        {QStringLiteral("fCustoProjetoDEstimar"), 190},
        {QStringLiteral("fCustoProjetoMEstimar"), 200},
        {QStringLiteral("fDetalharFases"), 210},
        {QStringLiteral("fDetalharCustos"), 215},
        {QStringLiteral("fProjetoPesquisar"), 220},
        {QStringLiteral("fProjetoFinalizar"), 230},
        {QStringLiteral("fExportarProjeto"), 230},
        {QStringLiteral("fPortfolio"), 245},
        {QStringLiteral("fCentralDocumentos"), 260},
        {QStringLiteral("fCriarNivelSeguranca"), 270},
        {QStringLiteral("fIndexar"), 290},
        {QStringLiteral("f2QXBackup"), 300},
        {QStringLiteral("fBackupRestore"), 302},
        {QStringLiteral("fRepair"), 305},
        {QStringLiteral("fVerificarBaseDados"), 307},
        {QStringLiteral("fPreferencias"), 340},
        {QStringLiteral("fConfig"), 345},
        {QStringLiteral("fHistoricoVersao"), 720},
    };
    // TopicoAjudaPrincipal is not substituted here; falling back to it is left to the caller.
    return topicos.value(nomeJanela, 0);
}
