# Test program of this group.
# The RTF reader, the information documents and windows, the version history's font, and F1 in the main window.
add_executable(test_tools_informacao
  ${CMAKE_CURRENT_LIST_DIR}/LeitorRtfTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DocumentosInformacaoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JanelasInformacaoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AjudaTest.cpp
)
target_link_libraries(test_tools_informacao PRIVATE medirix_tools medirix_tools_janelas medirix_programa
                      medirix_janelas_test_apoio medirix_test_support)
# The tests read the shipped documents, the manual and the sources that name help topics.
target_compile_definitions(test_tools_informacao PRIVATE MEDIRIX_FONTES="${PROJECT_SOURCE_DIR}")
medirix_testes(test_tools_informacao)

# The RTF reader under libFuzzer for a bounded time, from the fuzz project that tests/archive builds (when
# clang++ has its fuzzer runtime); the shipped documents are the seeds.
if(TARGET fuzz_arquivo)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz/corpus_rtf)
  add_test(NAME rtf_fuzz_leitor
    COMMAND ${CMAKE_BINARY_DIR}/fuzz/fuzz_leitor_rtf -max_total_time=${MEDIRIX_FUZZ_SEGUNDOS} -max_len=4096
            -rss_limit_mb=512 -timeout=10 -print_final_stats=1 ${CMAKE_BINARY_DIR}/fuzz/corpus_rtf
            ${PROJECT_SOURCE_DIR}/instalacao)
  set_tests_properties(rtf_fuzz_leitor PROPERTIES TIMEOUT 300 ENVIRONMENT "ASAN_OPTIONS=quarantine_size_mb=64")
elseif(NOT MEDIRIX_SANITIZE)
  medirix_fuzz_indisponivel(rtf_fuzz_leitor)
endif()
