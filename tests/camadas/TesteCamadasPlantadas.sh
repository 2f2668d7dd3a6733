#!/usr/bin/env bash
# The layer check fails on what it is there to catch: an upward include planted in a copy of the sources, a folder
# left out of its table, and an upward link planted in a small project whose links are written by the same
# extraction as the program's (Ligacoes.cmake). Each planted case names the fault; the unplanted ones pass.
# Usage: TesteCamadasPlantadas.sh CAMADAS_DIR SRC_DIR QT_WIDGETS_INCLUDE_DIR LINKS_FILE CMAKE
set -uo pipefail
camadas=$1
src=$2
widgets=$3
ligacoes=$4
cmake=$5
falhas=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

falha() { echo "FALHA: $1"; falhas=$((falhas + 1)); }

# checar NOME SRC LIGACOES ESPERADO: ESPERADO empty means the check must pass; otherwise it must fail saying it.
checar() {
    local nome=$1 fontes=$2 arquivo=$3 esperado=$4 saida codigo
    saida=$(bash "$camadas/TesteCamadas.sh" "$fontes" "$widgets" "$arquivo" 2>&1)
    codigo=$?
    if [ -z "$esperado" ]; then
        [ "$codigo" -eq 0 ] || falha "$nome: devia passar, saiu $codigo: $saida"
    elif [ "$codigo" -eq 0 ]; then
        falha "$nome: passou com o plantio"
    elif ! grep -qF -- "$esperado" <<<"$saida"; then
        falha "$nome: falhou sem dizer \"$esperado\": $saida"
    else
        echo "ok: $nome"
    fi
}

checar "fontes como estão" "$src" "$ligacoes" ""

# Upward includes, each in a fresh copy of the sources: FOLDER FILE HEADER EXPECTED.
while IFS='|' read -r pasta arquivo cabecalho esperado; do
    copia="$tmp/src-$RANDOM"
    cp -r "$src" "$copia"
    printf '#include "%s"\n' "$cabecalho" >>"$copia/$pasta/$arquivo"
    checar "inclusão $pasta/$arquivo -> $cabecalho" "$copia" "$ligacoes" "$esperado"
    rm -rf "$copia"
done <<'CASOS'
data|Catalogo.cpp|ServicoRelatorios.h|camada: data/Catalogo.cpp inclui "ServicoRelatorios.h" de reports/
reports|DadosRelatorios.cpp|RegrasContagem.h|camada: reports/DadosRelatorios.cpp inclui "RegrasContagem.h" de counting/
counting/janelas|TfJanelaContagem.cpp|TfdmReports.h|camada: counting/janelas/TfJanelaContagem.cpp inclui "TfdmReports.h" de reports/janelas/
access/janelas|TfGrupoRegistrar.cpp|TfProjetoPesquisar.h|camada: access/janelas/TfGrupoRegistrar.cpp inclui "TfProjetoPesquisar.h" de counting/janelas/
shell|Utilitarios.cpp|TfMain.h|camada: shell/Utilitarios.cpp inclui "TfMain.h" de programa/
CASOS

# A folder the table does not name.
copia="$tmp/src-nova"
cp -r "$src" "$copia"
mkdir -p "$copia/novidade"
printf '#pragma once\n' >"$copia/novidade/Novidade.h"
checar "pasta fora da tabela" "$copia" "$ligacoes" "a pasta novidade não tem lugar na tabela"
rm -rf "$copia"

# Links, from a small project with the program's folder names: "FOLDER TARGET DEPENDENCY..." per line of a case;
# the targets are interface libraries (no compiler needed), their links read as the program's are.
projeto() { # NAME EXPECTED, the lines on standard input
    local nome=$1 esperado=$2 p="$tmp/projeto-$RANDOM"
    mkdir -p "$p/src"
    {
        echo 'cmake_minimum_required(VERSION 3.20)'
        echo 'project(plantio NONE)'
        echo "include($camadas/Ligacoes.cmake)"
        echo 'add_subdirectory(src)'
        echo 'medirix_escrever_ligacoes(${CMAKE_CURRENT_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/ligacoes.txt)'
    } >"$p/CMakeLists.txt"
    : >"$p/src/CMakeLists.txt"
    while read -r pasta alvo dependencias; do
        [ -n "$pasta" ] || continue
        mkdir -p "$p/src/$pasta"
        grep -qxF "add_subdirectory($pasta)" "$p/src/CMakeLists.txt" || echo "add_subdirectory($pasta)" >>"$p/src/CMakeLists.txt"
        echo "add_library($alvo INTERFACE)" >>"$p/src/$pasta/CMakeLists.txt"
        [ -n "$dependencias" ] && echo "target_link_libraries($alvo INTERFACE $dependencias)" >>"$p/src/$pasta/CMakeLists.txt"
    done
    if ! "$cmake" -S "$p" -B "$p/b" >"$p/cmake.log" 2>&1; then
        falha "$nome: o projeto pequeno não configurou: $(cat "$p/cmake.log")"
        return
    fi
    checar "$nome" "$src" "$p/b/ligacoes.txt" "$esperado"
}

projeto "ligações para baixo" "" <<'LINHAS'
shell medirix_shell
data medirix_data medirix_shell
reports medirix_reports medirix_data medirix_shell
counting medirix_counting medirix_reports medirix_data
LINHAS
projeto "ligação de data para reports" "ligação: medirix_data (data/) liga medirix_reports de reports/" <<'LINHAS'
shell medirix_shell
reports medirix_reports medirix_shell
data medirix_data medirix_shell medirix_reports
LINHAS
projeto "ligação do motor a uma contagem" "ligação: medirix_reports (reports/) liga medirix_counting de counting/" <<'LINHAS'
data medirix_data
counting medirix_counting medirix_data
reports medirix_reports medirix_data medirix_counting
LINHAS
projeto "ligação das janelas de contagem às de relatórios" \
    "ligação: medirix_counting_janelas (counting/janelas/) liga medirix_reports_janelas de reports/janelas/" <<'LINHAS'
reports medirix_reports
reports/janelas medirix_reports_janelas medirix_reports
counting/janelas medirix_counting_janelas medirix_reports_janelas
LINHAS

[ "$falhas" -eq 0 ] && echo "o teste das camadas pega o que foi plantado"
[ "$falhas" -eq 0 ]
