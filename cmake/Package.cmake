# SPDX-License-Identifier: GPL-3.0-or-later
#
# The Debian package (`make package`): what `cmake --install` puts in place,
# under /usr, with the runtime dependencies worked out from the program itself.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ditmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Ditmora authors")
set(CPACK_PACKAGE_CONTACT "${DITMORA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Morse code trainer")
set(CPACK_PACKAGE_DESCRIPTION
  "Ditmora is a desktop trainer for learning to copy Morse code (CW) by ear.
It sounds typed texts, canned contact phrases, text files and endless random
or sequence sets as a shaped sine tone with exact Morse timing at 5 to 45
words per minute, while a large display shows each character.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Only the program's own files: libraries or tools that bring install rules of
# their own stay out of the package.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};ditmora;/")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${DITMORA_HOMEPAGE_URL}")
# dpkg-shlibdeps names the runtime packages of every library the program links
# (Qt 6, SDL2 and whatever else it comes to link).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# Some libraries need data that no library dependency brings: those packages are
# added when the program, as built, links the library (see PackageDataDeps.cmake).
# The program as built (the top-level build folder holds it).
set(CPACK_DITMORA_PROGRAM "${CMAKE_BINARY_DIR}/ditmora")
set(CPACK_DITMORA_OBJDUMP "${CMAKE_OBJDUMP}")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackageDataDeps.cmake)

include(CPack)
