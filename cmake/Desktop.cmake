# SPDX-License-Identifier: GPL-3.0-or-later
#
# What makes Ditmora a desktop program: the window icon compiled in, and what
# `cmake --install` puts in place (program, menu entry, icons, AppStream
# metainfo, manual page, licence). Included from the top CMakeLists.txt after
# the program's targets exist.

include(GNUInstallDirs)

# Raise together with the project version.
set(DITMORA_RELEASE_DATE "2026-12-16")
set(DITMORA_VERSION_STRING "v${PROJECT_VERSION}b")

set(DITMORA_HOMEPAGE_URL "https://ditmora.example.org/ditmora" CACHE STRING
  "Home page named in the AppStream metainfo and the Debian package")
set(DITMORA_SCREENSHOT_URL "${DITMORA_HOMEPAGE_URL}/screenshot.png" CACHE STRING
  "Where software centres fetch the screenshot (docs/screenshot.png published)")
set(DITMORA_SCREENSHOT_DARK_URL "${DITMORA_HOMEPAGE_URL}/screenshot-dark.png" CACHE STRING
  "Where software centres fetch the dark screenshot (docs/screenshot-dark.png published)")
set(DITMORA_MAINTAINER "The Ditmora authors <ditmora@example.org>" CACHE STRING
  "Maintainer named in the Debian package")

set(DITMORA_DATA_DIR ${CMAKE_SOURCE_DIR}/data)
set(DITMORA_APPSTREAM_ID org.ditmora.Ditmora)

# The window icon, at the sizes a window manager asks for.
qt_add_resources(ditmora_app ditmora_icons
  PREFIX /icons
  BASE ${DITMORA_DATA_DIR}/icons
  FILES
    ${DITMORA_DATA_DIR}/icons/ditmora-48.png
    ${DITMORA_DATA_DIR}/icons/ditmora-128.png
    ${DITMORA_DATA_DIR}/icons/ditmora-256.png)

set(generated ${CMAKE_BINARY_DIR}/generated)
configure_file(${DITMORA_DATA_DIR}/ditmora.metainfo.xml.in
  ${generated}/${DITMORA_APPSTREAM_ID}.metainfo.xml @ONLY)
configure_file(${DITMORA_DATA_DIR}/copyright.in ${generated}/copyright @ONLY)
configure_file(${DITMORA_DATA_DIR}/ditmora.1.in ${generated}/ditmora.1 @ONLY)

# Manual pages are installed compressed, as Debian's policy asks; man reads them
# the same way from any prefix.
find_program(GZIP_PROGRAM gzip REQUIRED)
add_custom_command(
  OUTPUT ${generated}/ditmora.1.gz
  COMMAND ${GZIP_PROGRAM} -9 -n -c ${generated}/ditmora.1 > ${generated}/ditmora.1.gz
  DEPENDS ${generated}/ditmora.1
  VERBATIM)
add_custom_target(ditmora_manpage ALL DEPENDS ${generated}/ditmora.1.gz)

set(component COMPONENT ditmora)
install(TARGETS ditmora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} ${component})
install(FILES ${DITMORA_DATA_DIR}/ditmora.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications ${component})
install(FILES ${generated}/${DITMORA_APPSTREAM_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo ${component})
install(FILES ${DITMORA_DATA_DIR}/icons/ditmora.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps ${component})
foreach(size 48 128 256)
  install(FILES ${DITMORA_DATA_DIR}/icons/ditmora-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ditmora.png ${component})
endforeach()
install(FILES ${generated}/ditmora.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 ${component})
install(FILES ${generated}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR} ${component})
