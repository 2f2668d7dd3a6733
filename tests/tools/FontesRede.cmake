# Test program of this group: the document centre and its mail client, the update check, against SMTP and HTTP
# servers started by the tests (Python's standard library and aiosmtpd) and a certificate made with openssl.
find_program(MEDIRIX_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(MEDIRIX_PYTHON3 python3)
find_program(MEDIRIX_OPENSSL openssl REQUIRED)
add_executable(test_tools_rede
  ServidoresRedeTeste.cpp ServidoresRedeTeste.h
  EnvioEmailTest.cpp
  ContasEmailTest.cpp
  DocumentosPastaTest.cpp
  AtualizacaoVersaoTest.cpp
  JanelaCentralDocumentosTest.cpp
  JanelaAtualizarVersaoTest.cpp
  ComandosRedeTest.cpp
)
target_link_libraries(test_tools_rede PRIVATE medirix_tools medirix_tools_janelas medirix_programa
                      medirix_janelas_test_apoio medirix_test_support)
target_compile_definitions(test_tools_rede PRIVATE MEDIRIX_PYTHON3="${MEDIRIX_PYTHON3}"
                           MEDIRIX_OPENSSL="${MEDIRIX_OPENSSL}" MEDIRIX_TESTES_REDE="${CMAKE_CURRENT_SOURCE_DIR}")
medirix_testes(test_tools_rede)
