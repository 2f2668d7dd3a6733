#!/usr/bin/env bash
# Checks that the folders keep their layers, in the includes of the sources and in the links of the targets: each
# folder uses only itself and the folders the table below allows it (nothing uses the top of the program, src/programa,
# nor src/cli); a folder the table does not name fails; the logic folders include no widget header; the
# self-extractor stub includes nothing of Qt.
# Usage: TesteCamadas.sh SRC_DIR QT_WIDGETS_INCLUDE_DIR LINKS_FILE
# LINKS_FILE has a line "target folder dependency dependency-folder" per link between the program's own targets
# (written at configure time by Ligacoes.cmake).
set -uo pipefail
src=$1
widgets=$2
ligacoes=$3
falhas=0

falha() { echo "$1"; falhas=$((falhas + 1)); }

# The layers, from the ground up: what each folder may use besides itself.
declare -A permitidas=(
    [shell]=""
    [planilha]=""
    [archive]=""
    [sfxstub]=""
    [data]="shell"
    [reports]="shell data planilha"
    [access]="shell data"
    [tools]="shell"
    [counting]="shell data planilha reports"
    [estimation]="shell data planilha reports counting"
    [maintenance]="shell data archive"
    [forms]="shell data planilha reports"
    [reports/janelas]="shell data planilha reports"
    [counting/janelas]="shell data planilha reports forms counting"
    [access/janelas]="shell data planilha reports forms access"
    [estimation/janelas]="shell data planilha reports forms counting counting/janelas estimation"
    [maintenance/janelas]="shell data planilha reports forms archive maintenance"
    [tools/janelas]="shell data planilha reports forms access tools"
    [sfx]="archive"
    [cli]="shell data planilha reports access archive counting estimation maintenance tools"
    [programa]="shell data planilha reports access archive counting estimation maintenance tools forms
                reports/janelas counting/janelas access/janelas estimation/janelas maintenance/janelas tools/janelas"
)

permitido() { # pasta usada
    [ "$1" = "$2" ] && return 0
    local p
    for p in ${permitidas[$1]}; do [ "$p" = "$2" ] && return 0; done
    return 1
}

# Every folder of sources has its layer.
declare -A pastaDe
pastas=$(find "$src" \( -name '*.h' -o -name '*.cpp' \) -printf '%h\n' | sort -u | sed "s|^$src/||")
for pasta in $pastas; do
    [ -n "${permitidas[$pasta]+x}" ] || falha "camada: a pasta $pasta não tem lugar na tabela das camadas"
    for h in "$src/$pasta"/*.h; do
        [ -e "$h" ] && pastaDe[$(basename "$h")]=$pasta
    done
done

# Includes: the quoted ones of each folder's own files, by the folder of the header (headers are named uniquely).
for pasta in $pastas; do
    [ -n "${permitidas[$pasta]+x}" ] || continue
    while IFS= read -r linha; do
        [ -n "$linha" ] || continue
        arquivo=${linha%%:*}
        cab=${linha##*#include \"}
        cab=${cab%\"}
        usada=${pastaDe[$cab]:-}
        if [ -z "$usada" ]; then
            falha "camada: ${arquivo#"$src/"} inclui \"$cab\", que não é de nenhuma pasta"
        elif ! permitido "$pasta" "$usada"; then
            falha "camada: ${arquivo#"$src/"} inclui \"$cab\" de $usada/"
        fi
    done < <(grep -H -o '^#include "[^"]*"' "$src/$pasta"/*.h "$src/$pasta"/*.cpp 2>/dev/null)
done

# Links: every link between the program's targets, by the folders that define them.
[ -r "$ligacoes" ] || { echo "ligações dos alvos não encontradas: $ligacoes"; exit 1; }
[ -s "$ligacoes" ] || { echo "ligações dos alvos vazias: $ligacoes"; exit 1; }
while read -r alvo pasta dependencia pastaDep; do
    [ -n "$alvo" ] || continue
    if [ -z "${permitidas[$pasta]+x}" ]; then
        falha "ligação: $alvo é de $pasta/, que não tem lugar na tabela das camadas"
    elif ! permitido "$pasta" "$pastaDep"; then
        falha "ligação: $alvo ($pasta/) liga $dependencia de $pastaDep/"
    fi
done <"$ligacoes"

# The self-extractor stub stands alone: no Qt at all.
grep -H '^#include <Q' "$src"/sfxstub/*.h "$src"/sfxstub/*.cpp && falha "sfxstub: inclui Qt"

# Logic folders need no window.
[ -d "$widgets" ] || { echo "pasta de cabeçalhos do QtWidgets não encontrada: $widgets"; exit 1; }
for pasta in data planilha reports counting estimation access maintenance tools archive; do
    while IFS= read -r linha; do
        cab=${linha##*<}; cab=${cab%>}
        [ -e "$widgets/$cab" ] && falha "janela: ${linha%%:*} inclui <$cab> (QtWidgets)"
    done < <(grep -H -o '^#include <[^>]*>' "$src/$pasta"/*.h "$src/$pasta"/*.cpp 2>/dev/null)
done

# The controller of the registration windows and the row set it drives live beside the windows but need none:
# no widget header, and of the project only the ground and each other.
permitidos=$(for d in data shell; do ls "$src/$d"/*.h; done | xargs -r -n1 basename; printf '%s\n' ConjuntoCache.h ControleCadastro.h)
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

# A Latin-1 view of a literal with accents holds the bytes of its UTF-8 text, so it never equals the text.
while IFS= read -r linha; do
    falha "texto: $linha (QLatin1String de um texto com acentos; use QStringLiteral)"
done < <(grep -rnP 'QLatin1String(View)?\("[^"]*[^\x00-\x7f]' "$src" --include='*.cpp' --include='*.h' | sed "s|^$src/||")

[ "$falhas" -eq 0 ] && echo "camadas em ordem" || echo "$falhas inclusão(ões) ou ligação(ões) fora da camada"
[ "$falhas" -eq 0 ]
