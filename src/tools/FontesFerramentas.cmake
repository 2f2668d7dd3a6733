# Sources of this group (appended by its owner).
list(APPEND FONTES_TOOLS
  FerramentasExternas.cpp FerramentasExternas.h
  Preferencias.cpp Preferencias.h
  ArquivoConfiguracao.cpp ArquivoConfiguracao.h
)
