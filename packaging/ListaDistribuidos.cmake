# cmake -DORIGEM=instalacao -DSAIDA=bin/ArquivosDistribuidos.lst -P ListaDistribuidos.cmake
# Writes the list of the shipped files (one path a line, relative to ORIGEM), so that a build folder, which holds
# the programs and the tests beside them, shows which of its files are the shipped ones.
file(GLOB_RECURSE arquivos RELATIVE "${ORIGEM}" "${ORIGEM}/*")
list(FILTER arquivos EXCLUDE REGEX "(^|/)\\.keep$")
list(SORT arquivos)
string(REPLACE ";" "\n" texto "${arquivos}")
file(WRITE "${SAIDA}.novo" "${texto}\n")
file(COPY_FILE "${SAIDA}.novo" "${SAIDA}" ONLY_IF_DIFFERENT)
file(REMOVE "${SAIDA}.novo")
