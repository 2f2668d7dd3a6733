# Sources of this group (appended by its owner).
# The RTF reader, the information documents and their built-in copies (a resource file).
qt_add_resources(FONTES_INFORMACAO_RECURSOS ${CMAKE_CURRENT_LIST_DIR}/informacao/Informacao.qrc)
list(APPEND FONTES_TOOLS
  LeitorRtf.cpp LeitorRtf.h
  DocumentosInformacao.cpp DocumentosInformacao.h
  ${FONTES_INFORMACAO_RECURSOS}
)
