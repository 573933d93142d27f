# SPDX-License-Identifier: GPL-3.0-or-later
#
# Translations. Every build writes the template of the program's texts,
# build/translations/ditmora.ts, from the sources (Qt Linguist's lupdate): a
# translator copies it to translations/ditmora_<language>.ts and translates it
# there. Each translations/ditmora_*.ts is compiled (lrelease) into
# build/translations/ditmora_*.qm, beside the program, and installed to
# share/ditmora/translations, where the program looks for the user's language.
#
# The template is written under the build folder, not into the sources: a build
# leaves the checkout as it was (read-only sources, package builds, a clean git
# status), and the template is always current with the code it was built from.
# Without Qt's Linguist tools the program builds as before, in English only.

find_package(Qt6 QUIET COMPONENTS LinguistTools)
set(DITMORA_TRANSLATIONS_DIR ${CMAKE_BINARY_DIR}/translations)
file(MAKE_DIRECTORY ${DITMORA_TRANSLATIONS_DIR})

if(NOT TARGET Qt6::lupdate OR NOT TARGET Qt6::lrelease)
  message(STATUS "Qt Linguist tools not found: no translation template, English only")
  return()
endif()

file(GLOB_RECURSE DITMORA_TRANSLATABLE_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
# The include path lets lupdate resolve the classes' namespaces, so each text's
# context is the class name Qt looks it up by at run time.
set(DITMORA_LUPDATE_OPTIONS
  -silent -source-language en -no-obsolete -locations relative
  -I ${CMAKE_SOURCE_DIR}/src)

# One file name per line: the list is longer than a command line should be.
set(_lupdate_list ${DITMORA_TRANSLATIONS_DIR}/sources.lst)
list(JOIN DITMORA_TRANSLATABLE_SOURCES "\n" _lupdate_lines)
file(CONFIGURE OUTPUT ${_lupdate_list} CONTENT "${_lupdate_lines}\n")

set(DITMORA_TRANSLATION_TEMPLATE ${DITMORA_TRANSLATIONS_DIR}/ditmora.ts)
add_custom_command(
  OUTPUT ${DITMORA_TRANSLATION_TEMPLATE}
  COMMAND Qt6::lupdate ${DITMORA_LUPDATE_OPTIONS} @${_lupdate_list}
          -ts ${DITMORA_TRANSLATION_TEMPLATE}
  DEPENDS ${DITMORA_TRANSLATABLE_SOURCES} ${_lupdate_list}
  COMMENT "Writing the translation template translations/ditmora.ts"
  VERBATIM)
add_custom_target(ditmora_translation_template ALL DEPENDS ${DITMORA_TRANSLATION_TEMPLATE})

# The translations: `cmake --build build --target update_translations` brings
# them up to date with the sources (new texts, moved lines); every build
# compiles them.
file(GLOB DITMORA_TS_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/translations/ditmora_*.ts)
if(DITMORA_TS_FILES)
  qt_add_lupdate(ditmora
    TS_FILES ${DITMORA_TS_FILES}
    SOURCES ${DITMORA_TRANSLATABLE_SOURCES}
    INCLUDE_DIRECTORIES ${CMAKE_SOURCE_DIR}/src
    OPTIONS -no-obsolete -locations relative)
  set_source_files_properties(${DITMORA_TS_FILES} PROPERTIES OUTPUT_LOCATION ${DITMORA_TRANSLATIONS_DIR})
  qt_add_lrelease(ditmora TS_FILES ${DITMORA_TS_FILES} QM_FILES_OUTPUT_VARIABLE DITMORA_QM_FILES)
  install(FILES ${DITMORA_QM_FILES}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/ditmora/translations COMPONENT ditmora)
endif()
