# The document centre and the update check windows.
list(APPEND FONTES_TOOLS_JANELAS
  TfCentralDocumentos.cpp TfCentralDocumentosEnvio.cpp TfCentralDocumentos.h
  TfAtualizarVersao.cpp TfAtualizarVersao.h
)
