# Sources of this group (appended by its owner).
list(APPEND FONTES_TOOLS_JANELAS
  MenuFerramentas.cpp MenuFerramentas.h
  TfAddTools.cpp TfAddTools.h
  TfPreferencias.cpp TfPreferencias.h
  TfConfig.cpp TfConfig.h
)
list(APPEND FONTES_TOOLS_JANELAS_LIBS medirix_access)
