# Test program of this group: the external tools, the preferences and the settings file editor.
add_executable(test_tools_ferramentas
  ApoioFerramentas.cpp ApoioFerramentas.h
  FerramentasExternasTest.cpp
  PreferenciasTest.cpp
  ArquivoConfiguracaoTest.cpp
)
target_link_libraries(test_tools_ferramentas PRIVATE medirix_programa medirix_janelas_test_apoio medirix_test_support)
medirix_testes(test_tools_ferramentas)
