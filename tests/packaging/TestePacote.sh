#!/usr/bin/env bash
# Makes the Debian package from this build's programs (CPack, into a throw-away folder), checks it with lintian,
# desktop-file-validate and appstreamcli, unpacks it with dpkg-deb into a throw-away root and starts the unpacked
# workstation as an ordinary user (and, when we are root, as root) under throw-away HOME folders with the timed
# close: the program folder, its database and its settings must appear under that HOME, nothing under the root;
# the program icon resolves in hicolor, and a newer package keeps the template a user edited.
# Usage: TestePacote.sh BUILD_DIR VERSION PACKAGING_DIR
set -euo pipefail
build=$1 versao=$2 embalagem=$3

faltam=()
for programa in cpack dpkg-deb dpkg-shlibdeps lintian desktop-file-validate appstreamcli sqlite3; do
    command -v "$programa" >/dev/null || faltam+=("$programa")
done
if [ ${#faltam[@]} -gt 0 ]; then
    echo "Faltam ${faltam[*]}: scripts/install-deps os instala."
    # A green CI run always checked the package.
    [ -n "${CI:-}" ] && exit 1
    exit 77
fi

falhar() { echo "FALHOU: $*" >&2; exit 1; }

tmp=$(mktemp -d /tmp/medirix-pacote.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
chmod 755 "$tmp"

# ---- The package -----------------------------------------------------------------------------------------------
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/pacote" >"$tmp/cpack.log" 2>&1 \
    || { cat "$tmp/cpack.log"; falhar "cpack"; }
deb="$tmp/pacote/medirix_${versao}_amd64.deb"
[ -f "$deb" ] || { ls "$tmp/pacote"; falhar "o pacote $(basename "$deb") não foi gerado"; }

# Dependencies found by dpkg-shlibdeps, beside the ones loaded at run time.
depende=$(dpkg-deb -f "$deb" Depends)
for pacote in libqt6widgets6 libqt6sql6 libsodium23 zlib1g libc6 libqt6sql6-sqlite adwaita-icon-theme \
              qt6-translations-l10n; do
    grep -Eq "(^|, )$pacote( |,|$)" <<<"$depende" || falhar "Depends sem $pacote: $depende"
done

# Lintian: no error (its warnings are printed for the record).
lintian --fail-on error --tag-display-limit 0 "$deb" | tee "$tmp/lintian.log" || falhar "lintian encontrou erros"

# ---- Its files -------------------------------------------------------------------------------------------------
raiz="$tmp/raiz"
dpkg-deb -x "$deb" "$raiz"
chmod 755 "$raiz"
for arquivo in usr/bin/Medirix usr/bin/medirix-cli usr/bin/TarvokSFX usr/libexec/medirix/TarvokSFX-stub \
               usr/share/medirix/Reports/ContagemDetalhadaD.html usr/share/medirix/Help/Medirix.html \
               usr/share/medirix/leiame.rtf usr/share/medirix/licenca.rtf \
               usr/share/applications/br.com.tarvok.Medirix.desktop \
               usr/share/metainfo/br.com.tarvok.Medirix.metainfo.xml \
               usr/share/man/man1/medirix-cli.1.gz usr/share/doc/medirix/copyright; do
    [ -f "$raiz/$arquivo" ] || falhar "o pacote não instala /$arquivo"
done
[ -z "$(find "$raiz" -name .keep -print -quit)" ] || falhar "o pacote instala marcadores .keep"
# The stub that self-extracting backups start with needs no shared library at all.
stub="$raiz/usr/libexec/medirix/TarvokSFX-stub"
if readelf -d "$stub" | grep -q NEEDED; then falhar "o TarvokSFX-stub instalado usa bibliotecas: $(readelf -d "$stub" | grep NEEDED)"; fi
[ "$(stat -c %s "$stub")" -le 1572864 ] || falhar "o TarvokSFX-stub instalado tem $(stat -c %s "$stub") bytes"
desktop-file-validate "$raiz/usr/share/applications/br.com.tarvok.Medirix.desktop" || falhar "desktop-file-validate"
grep -qx 'Categories=Office;.*' "$raiz/usr/share/applications/br.com.tarvok.Medirix.desktop" || falhar "entrada fora de Office"
appstreamcli validate --no-net "$raiz/usr/share/metainfo/br.com.tarvok.Medirix.metainfo.xml" || falhar "appstreamcli validate"
# The program's own icon, as the menu entry and the metadata name it, in the hicolor theme.
icone=$(sed -n 's/^Icon=//p' "$raiz/usr/share/applications/br.com.tarvok.Medirix.desktop")
[ "$icone" = br.com.tarvok.Medirix ] || falhar "a entrada do menu usa o ícone $icone"
grep -q "<icon type=\"stock\">$icone</icon>" "$raiz/usr/share/metainfo/br.com.tarvok.Medirix.metainfo.xml" \
    || falhar "os metadados AppStream não nomeiam o ícone $icone"
[ -f "$raiz/usr/share/icons/hicolor/scalable/apps/$icone.svg" ] || falhar "sem o desenho do ícone em hicolor/scalable"
for tamanho in 16 22 24 32 48 64 128 256; do
    png="$raiz/usr/share/icons/hicolor/${tamanho}x${tamanho}/apps/$icone.png"
    [ -f "$png" ] || falhar "sem o ícone $tamanho×$tamanho em hicolor"
    # The picture is of the size its folder says (PNG header: width and height at bytes 16 to 23).
    read -r largura altura < <(od -An -tu4 --endian=big -j16 -N8 "$png")
    [ "$largura $altura" = "$tamanho $tamanho" ] || falhar "$png tem ${largura}×$altura, não $tamanho×$tamanho"
done
grep -q "<release version=\"$versao\"" "$raiz/usr/share/metainfo/br.com.tarvok.Medirix.metainfo.xml" \
    || falhar "a versão $versao não está nos metadados AppStream"
grep -q "Medirix $versao" "$embalagem/medirix-cli.1" || falhar "a versão $versao não está no manual"

# ---- The installed programs keep each user's files under that user's HOME --------------------------------------
retrato() { find "$raiz" -printf '%p %y %s %T@ %m %U\n' | sort; }
retrato >"$tmp/antes"

# Runs the unpacked program as USER under HOME with a clean environment.
rodar() { # USUARIO CASA PROGRAMA (in the unpacked bin, or a path) [VAR=VALOR...] -- [ARGUMENTOS...]
    local usuario=$1 casa=$2 programa=$3; shift 3
    local ambiente=(HOME="$casa" PATH=/usr/bin:/bin LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen)
    while [ $# -gt 0 ] && [ "$1" != -- ]; do ambiente+=("$1"); shift; done
    [ $# -gt 0 ] && shift
    [[ $programa == /* ]] || programa="$raiz/usr/bin/$programa"
    if [ "$usuario" = "$(id -un)" ]; then
        env -i "${ambiente[@]}" "$programa" "$@"
    else
        runuser -u "$usuario" -- env -i "${ambiente[@]}" "$programa" "$@"
    fi
}

# First start of USER under a new HOME: the program folder with its database, settings and shipped files.
primeiraExecucao() { # USUARIO
    local usuario=$1 casa="$tmp/casa-$1"
    install -d -m 700 -o "$usuario" "$casa"
    rodar "$usuario" "$casa" Medirix MEDIRIX_ENCERRAR_APOS_MS=500 MEDIRIX_MENSAGENS_AUTOMATICAS=1 \
        >"$tmp/saida-$usuario" 2>&1 || { cat "$tmp/saida-$usuario"; falhar "Medirix como $usuario"; }
    local pasta="$casa/.local/share/Medirix"
    [ -d "$pasta" ] || falhar "sem pasta do programa em $pasta ($usuario)"
    grep -q "^ProductVersion=$versao" "$pasta/Medirix.ini" || falhar "Medirix.ini sem a versão em $pasta"
    local tabelas
    tabelas=$(sqlite3 "$pasta/Database/Medirix.db" "SELECT COUNT(*) FROM sqlite_master WHERE type='table'")
    [ "$tabelas" -ge 26 ] || falhar "a base em $pasta tem $tabelas tabelas"
    for pastaFilha in Backup Perfis Temp Work; do
        [ -d "$pasta/$pastaFilha" ] || falhar "sem $pastaFilha em $pasta"
    done
    for copiado in Reports/ContagemDetalhadaD.html Reports/_Cabecalho.html Help/Medirix.html leiame.rtf licenca.rtf; do
        cmp -s "$raiz/usr/share/medirix/$copiado" "$pasta/$copiado" || falhar "$copiado não foi copiado para $pasta"
    done
    [ -z "$(find "$casa" ! -user "$usuario" -print -quit)" ] || falhar "arquivos de outro dono em $casa"
    # The command-line companion finds the same program folder by the same rule.
    rodar "$usuario" "$casa" medirix-cli -- check >"$tmp/check-$usuario" 2>&1 \
        || { cat "$tmp/check-$usuario"; falhar "medirix-cli check como $usuario"; }
    # A self-extracting backup starts with the unpacked stub, found below the programs' prefix.
    local autoExtrator
    autoExtrator=$(rodar "$usuario" "$casa" medirix-cli -- backup-db --sfx 2>"$tmp/sfx-$usuario") \
        || { cat "$tmp/sfx-$usuario"; falhar "medirix-cli backup-db --sfx como $usuario"; }
    cmp -s -n "$(stat -c %s "$stub")" "$stub" "$autoExtrator" || falhar "$autoExtrator não começa pelo TarvokSFX-stub instalado"
    rodar "$usuario" "$casa" "$autoExtrator" -- --list | grep -q 'Medirix\.db' || falhar "$autoExtrator sem a base"
    # With a display and no options it opens the installed window over itself.
    rodar "$usuario" "$casa" "$autoExtrator" DISPLAY=:99 PATH="$raiz/usr/bin:/usr/bin:/bin" -- \
        >"$tmp/janela-$usuario" 2>&1 &
    local inicio=$! aberta=
    # The window is the process (below runuser, when another user runs it) whose program is the installed
    # TarvokSFX and which holds the backup open.
    for _ in $(seq 1 200); do
        for processo in /proc/[0-9]*; do
            if [ "$(readlink "$processo/exe" 2>/dev/null)" = "$raiz/usr/bin/TarvokSFX" ] \
                && ls -l "$processo/fd" 2>/dev/null | grep -qF -- "-> $autoExtrator"; then
                aberta=${processo#/proc/}
                break 2
            fi
        done
        sleep 0.1
    done
    [ -n "$aberta" ] && kill "$aberta" 2>/dev/null
    kill "$inicio" 2>/dev/null || true
    wait "$inicio" 2>/dev/null || true
    [ -n "$aberta" ] || { cat "$tmp/janela-$usuario"; falhar "$autoExtrator não abriu a janela do TarvokSFX instalado"; }
    retrato | diff "$tmp/antes" - || falhar "a execução como $usuario gravou na árvore instalada"
    echo "ok: $usuario guarda a pasta do programa em $pasta"
}

if [ "$(id -u)" = 0 ]; then
    primeiraExecucao nobody
    primeiraExecucao root
else
    primeiraExecucao "$(id -un)"
fi

# MEDIRIX_HOME names another program folder.
outra="$tmp/outra"
install -d -m 700 -o "$(id -un)" "$tmp/casa-variavel"
rodar "$(id -un)" "$tmp/casa-variavel" Medirix MEDIRIX_HOME="$outra" MEDIRIX_ENCERRAR_APOS_MS=500 \
    MEDIRIX_MENSAGENS_AUTOMATICAS=1 >"$tmp/saida-variavel" 2>&1 || { cat "$tmp/saida-variavel"; falhar "MEDIRIX_HOME"; }
[ -f "$outra/Database/Medirix.db" ] && [ -f "$outra/Medirix.ini" ] || falhar "MEDIRIX_HOME não foi usada"
[ ! -e "$tmp/casa-variavel/.local/share/Medirix" ] || falhar "com MEDIRIX_HOME a pasta do usuário foi criada"
retrato | diff "$tmp/antes" - || falhar "a execução com MEDIRIX_HOME gravou na árvore instalada"
echo "ok: MEDIRIX_HOME"

# ---- An upgrade keeps what the user edited ---------------------------------------------------------------------
usuario=$(id -un)
casa="$tmp/casa-$usuario"
pasta="$casa/.local/share/Medirix"
modelo="$pasta/Reports/ContagemDetalhadaD.html"
instalado="$raiz/usr/share/medirix/Reports/ContagemDetalhadaD.html"
editar() { printf '<!-- alterado pelo usuário -->\n' >>"$1"; }
rodarDeNovo() { # SAIDA
    rodar "$usuario" "$casa" Medirix MEDIRIX_ENCERRAR_APOS_MS=500 MEDIRIX_MENSAGENS_AUTOMATICAS=1 >"$1" 2>&1 \
        || { cat "$1"; falhar "Medirix depois da atualização"; }
}
editar "$modelo"
cp "$modelo" "$tmp/editado"
# A newer package with the same templates: every file is newer, as each build makes them.
find "$raiz/usr/share/medirix" -type f -exec touch -d '+1 day' {} +
rodarDeNovo "$tmp/saida-mesma-versao"
cmp -s "$tmp/editado" "$modelo" || falhar "o modelo editado foi substituído por um pacote de mesmo conteúdo"
[ ! -e "$modelo.novo" ] || falhar "um pacote de mesmo conteúdo pôs $modelo.novo"
# A newer package that changes both the edited template and one the user left alone.
outro="$pasta/Reports/CustoPrevistoPorPrazo.html"
printf '<!-- versão nova -->\n' >>"$instalado"
printf '<!-- versão nova -->\n' >>"$raiz/usr/share/medirix/Reports/CustoPrevistoPorPrazo.html"
rodarDeNovo "$tmp/saida-nova-versao"
cmp -s "$tmp/editado" "$modelo" || falhar "a atualização substituiu o modelo editado"
cmp -s "$instalado" "$modelo.novo" || falhar "a versão nova do modelo editado não foi posta ao lado"
cmp -s "$raiz/usr/share/medirix/Reports/CustoPrevistoPorPrazo.html" "$outro" || falhar "o modelo não editado não foi atualizado"
grep -q "ContagemDetalhadaD.html" "$tmp/saida-nova-versao" || { cat "$tmp/saida-nova-versao"; falhar "a pessoa não foi avisada"; }
rodarDeNovo "$tmp/saida-de-novo"
! grep -q "ContagemDetalhadaD.html" "$tmp/saida-de-novo" || falhar "o aviso se repete a cada início"
echo "ok: a atualização manteve o modelo editado e pôs o novo ao lado"
