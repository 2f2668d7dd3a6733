#!/usr/bin/env bash
# Checks that the folders keep their layers: the ground (src/shell, then src/data) includes nothing from above it,
# nothing includes the top of the program (src/programa), and the logic folders include no widget header.
# Usage: TesteCamadas.sh SRC_DIR QT_WIDGETS_INCLUDE_DIR
set -uo pipefail
src=$1
widgets=$2
falhas=0

falha() { echo "$1"; falhas=$((falhas + 1)); }

# The quoted includes of a folder's own files (not of its subfolders), as "file: header".
inclusoes() { grep -H -o '^#include "[^"]*"' "$1"/*.h "$1"/*.cpp 2>/dev/null | sed 's/:#include "\(.*\)"/: \1/'; }

# Headers of a set of folders, by name.
cabecalhos() { for d in "$@"; do ls "$src/$d"/*.h 2>/dev/null; done | xargs -r -n1 basename | sort -u; }

# A folder includes only headers of the folders named.
so_de() {
    local pasta=$1; shift
    local permitidos
    permitidos=$(cabecalhos "$@")
    while IFS= read -r linha; do
        [ -n "$linha" ] || continue
        local cab=${linha##*: }
        grep -qxF "$cab" <<<"$permitidos" || falha "camada: ${linha#"$src/"} vem de fora de: $*"
    done < <(inclusoes "$src/$pasta")
}

so_de shell shell
so_de data data shell
# The self-extractor stub stands alone: its own headers, and no Qt at all.
so_de sfxstub sfxstub
grep -H '^#include <Q' "$src"/sfxstub/*.h "$src"/sfxstub/*.cpp && falha "sfxstub: inclui Qt"

# The top of the program: included only from within.
padroes=$(cabecalhos programa | sed 's/.*/#include "&"/')
while IFS= read -r linha; do
    [ -n "$linha" ] && falha "topo: ${linha#"$src/"} vem de programa/"
done < <(find "$src" \( -name '*.h' -o -name '*.cpp' \) -not -path "$src/programa/*" -print0 \
             | xargs -0 grep -H -x -F -f <(printf '%s\n' "$padroes"))

# Logic folders need no window.
[ -d "$widgets" ] || { echo "pasta de cabeçalhos do QtWidgets não encontrada: $widgets"; exit 1; }
for pasta in data counting estimation access maintenance tools reports archive; do
    while IFS= read -r linha; do
        cab=${linha##*<}; cab=${cab%>}
        [ -e "$widgets/$cab" ] && falha "janela: ${linha%%:*} inclui <$cab> (QtWidgets)"
    done < <(grep -H -o '^#include <[^>]*>' "$src/$pasta"/*.h "$src/$pasta"/*.cpp 2>/dev/null)
done

# The controller of the registration windows and the row set it drives live beside the windows but need none:
# no widget header, and of the project only the ground and each other.
permitidos=$(cabecalhos data shell; printf '%s\n' ConjuntoCache.h ControleCadastro.h)
for f in "$src"/forms/ControleCadastro.h "$src"/forms/ControleCadastro.cpp "$src"/forms/ConjuntoCache.h \
         "$src"/forms/ConjuntoCache.cpp; do
    while IFS= read -r linha; do
        cab=${linha##*<}; cab=${cab%>}
        [ -e "$widgets/$cab" ] && falha "janela: ${linha%%:*} inclui <$cab> (QtWidgets)"
    done < <(grep -H -o '^#include <[^>]*>' "$f")
    while IFS= read -r cab; do
        grep -qxF "$cab" <<<"$permitidos" || falha "camada: ${f#"$src/"} inclui $cab"
    done < <(sed -n 's/^#include "\(.*\)"/\1/p' "$f")
done

[ "$falhas" -eq 0 ] && echo "camadas em ordem" || echo "$falhas inclusão(ões) fora da camada"
[ "$falhas" -eq 0 ]
