# Sources of this group (appended by its owner).
# The information windows over their shared base, the version history and the printing they share.
list(APPEND FONTES_TOOLS_JANELAS
  ImpressaoDocumento.cpp ImpressaoDocumento.h
  TfPadraoInformacao.cpp TfPadraoInformacao.h
  TfLeiame.h TfLicenca.h TfSolucionandoProblemas.h TfMedirixEmRede.h
  TfHistoricoVersao.cpp TfHistoricoVersao.h
)
