# The Debian package (scripts/package): the three programs in /usr/bin, the self-extractor stub that backups
# start with in /usr/libexec/medirix, the files of instalacao/ in /usr/share/medirix, the menu entry, the AppStream metadata, the manual pages and the package documents.
include(GNUInstallDirs)
set(MEDIRIX_EMBALAGEM ${PROJECT_SOURCE_DIR}/packaging)
set(MEDIRIX_EMBALAGEM_GERADA ${PROJECT_BINARY_DIR}/packaging)

install(TARGETS Medirix medirix-cli TarvokSFX RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Not a command of its own: it is copied into every self-extracting backup (found below the programs' prefix).
install(TARGETS TarvokSFX-stub RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/medirix)
# The stub is static on purpose (with zlib inside), so that a backup opens where Medirix is not installed.
install(FILES ${MEDIRIX_EMBALAGEM}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME medirix)
# The placeholders that keep empty folders in the repository stay out.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/instalacao/ DESTINATION ${CMAKE_INSTALL_DATADIR}/medirix PATTERN ".keep" EXCLUDE)
install(FILES ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/ArquivosDistribuidos.lst DESTINATION ${CMAKE_INSTALL_DATADIR}/medirix)
install(FILES ${MEDIRIX_EMBALAGEM}/br.com.tarvok.Medirix.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${MEDIRIX_EMBALAGEM}/br.com.tarvok.Medirix.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The program's icon: the drawing and the sizes the desktop looks up, drawn from it (rsvg-convert) and kept here.
install(DIRECTORY ${MEDIRIX_EMBALAGEM}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${MEDIRIX_EMBALAGEM}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/medirix)

# Manual pages and the changelog go compressed, without the time stamp gzip would store.
set(comprimidos)
foreach(arquivo medirix-cli.1 Medirix.1 TarvokSFX.1 changelog)
  set(saida ${MEDIRIX_EMBALAGEM_GERADA}/${arquivo}.gz)
  add_custom_command(OUTPUT ${saida}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${MEDIRIX_EMBALAGEM_GERADA}
    COMMAND gzip -9 -n -c ${MEDIRIX_EMBALAGEM}/${arquivo} > ${saida}
    DEPENDS ${MEDIRIX_EMBALAGEM}/${arquivo} VERBATIM)
  list(APPEND comprimidos ${saida})
endforeach()
add_custom_target(medirix_embalagem ALL DEPENDS ${comprimidos})
install(FILES ${MEDIRIX_EMBALAGEM_GERADA}/medirix-cli.1.gz ${MEDIRIX_EMBALAGEM_GERADA}/Medirix.1.gz
              ${MEDIRIX_EMBALAGEM_GERADA}/TarvokSFX.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${MEDIRIX_EMBALAGEM_GERADA}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/medirix)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME medirix)
set(CPACK_PACKAGE_VENDOR Tarvok)
set(CPACK_PACKAGE_CONTACT "Tarvok <suporte@tarvok.com.br>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "software measurement workstation for Function Point Analysis")
# Lines of at most 79 characters: Debian shows them as they are.
set(CPACK_PACKAGE_DESCRIPTION
  "Medirix counts the function points of applications and of their development
and enhancement projects, estimates effort, schedule, team and cost, prints
and exports reports, and keeps compressed backups, also as self-extracting
programs. Its data lives in an embedded SQLite file or in a shared PostgreSQL
database. The interface is in Brazilian Portuguese.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.tarvok.com.br/medirix/")
# dpkg-shlibdeps adds the libraries the programs link; these are loaded at run time: the SQL drivers, the
# icon theme of the windows and the toolkit's Portuguese texts (its dialogs are English without them).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6sql6-psql, adwaita-icon-theme, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "postgresql-client")
include(CPack)
