# Installation (cmake --install) and the Debian package (cpack -G DEB): the
# two programs, the desktop entry, the icon in the hicolor theme, the
# AppStream metadata, the SER and XISF MIME types, the manual pages and the
# documentation folder by which an installed program knows it is installed.
include(GNUInstallDirs)

set(KVELDOR_ID org.kveldor.Kveldor)
set(KVELDOR_URL "https://kveldor.org" CACHE STRING "The project's home page; the AppStream screenshots lie below it")
set(KVELDOR_BALENI ${PROJECT_SOURCE_DIR}/packaging)
# Debian's policy names the documentation folder after the package.
set(KVELDOR_DOKUMENTACE ${CMAKE_INSTALL_DATAROOTDIR}/doc/kveldor)

install(TARGETS kveldor kveldor-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${KVELDOR_BALENI}/${KVELDOR_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
configure_file(${KVELDOR_BALENI}/${KVELDOR_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/${KVELDOR_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${KVELDOR_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
install(FILES ${KVELDOR_BALENI}/kveldor-ser.xml ${KVELDOR_BALENI}/kveldor-xisf.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/mime/packages)

set(KVELDOR_IKONY ${PROJECT_SOURCE_DIR}/resources/aplikace)
install(FILES ${KVELDOR_IKONY}/kveldor.svg
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps RENAME ${KVELDOR_ID}.svg)
foreach(velikost 48 128 256)
  install(FILES ${KVELDOR_IKONY}/kveldor-${velikost}.png
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${velikost}x${velikost}/apps RENAME ${KVELDOR_ID}.png)
endforeach()

# Debian wants the changelog compressed with maximal compression and no
# time stamp, so that the package builds the same twice.
find_program(KVELDOR_GZIP gzip REQUIRED)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
  COMMAND ${KVELDOR_GZIP} -9 -n -c ${KVELDOR_BALENI}/changelog > ${CMAKE_BINARY_DIR}/changelog.gz
  DEPENDS ${KVELDOR_BALENI}/changelog VERBATIM)

# The manual pages come from the programs' own --help and --version, with the
# sections that help does not hold from an include file each, so that they
# never fall behind the verbs and options.
find_program(KVELDOR_HELP2MAN help2man)
set(KVELDOR_MANUALY "")
if(KVELDOR_HELP2MAN)
  foreach(program kveldor kveldor-cli)
    set(stranka ${CMAKE_BINARY_DIR}/${program}.1)
    add_custom_command(
      OUTPUT ${stranka}.gz
      COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
              ${KVELDOR_HELP2MAN} --no-info --no-discard-stderr --section=1
              --include=${KVELDOR_BALENI}/${program}.h2m --output=${stranka} $<TARGET_FILE:${program}>
      COMMAND ${KVELDOR_GZIP} -9 -n -f ${stranka}
      DEPENDS ${program} ${KVELDOR_BALENI}/${program}.h2m VERBATIM)
    list(APPEND KVELDOR_MANUALY ${stranka}.gz)
  endforeach()
  install(FILES ${KVELDOR_MANUALY} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(WARNING "help2man not found: the manual pages are neither built nor installed")
endif()
add_custom_target(kveldor_baleni ALL DEPENDS ${KVELDOR_MANUALY} ${CMAKE_BINARY_DIR}/changelog.gz)

install(FILES ${PROJECT_SOURCE_DIR}/README.md ${KVELDOR_BALENI}/copyright ${CMAKE_BINARY_DIR}/changelog.gz
        DESTINATION ${KVELDOR_DOKUMENTACE})

# The Debian package. LibRaw is opened by name at run time, so no linked
# library pulls it in: it is named here beside what dpkg-shlibdeps computes.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kveldor)
set(CPACK_PACKAGE_VENDOR "Kveldor developers")
set(CPACK_PACKAGE_CONTACT "Kveldor developers <kveldor@kveldor.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fast viewer for astronomical and photographic images")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Kveldor is made for the amateur astronomer checking a night's captures: a\n"
    "folder of FITS frames, SER planetary videos and camera RAW files, looked at\n"
    "one by one, stretched, debayered, compared by their medians and culled into\n"
    "a side folder. The package holds the viewer, kveldor, and its command-line\n"
    "companion, kveldor-cli.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KVELDOR_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libraw20 | libraw23")
set(CPACK_STRIP_FILES ON)
include(CPack)
