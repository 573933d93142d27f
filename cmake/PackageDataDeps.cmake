# SPDX-License-Identifier: GPL-3.0-or-later
#
# Read by cpack. Adds to the package's dependencies the data packages that the
# libraries the program links need at run time but do not depend on themselves:
# libespeak-ng speaks nothing without its voices in espeak-ng-data, and Qt SQL
# opens no history file without its SQLite driver, a plugin of its own package.

# library (as the program names it) -> package with its data or plugin
set(_ditmora_data_packages
  "libespeak-ng.so" "espeak-ng-data"
  "libQt6Sql.so" "libqt6sql6-sqlite")

if(CPACK_GENERATOR STREQUAL "DEB")
  execute_process(
    COMMAND "${CPACK_DITMORA_OBJDUMP}" -p "${CPACK_DITMORA_PROGRAM}"
    OUTPUT_VARIABLE _headers
    RESULT_VARIABLE _result)
  if(NOT _result EQUAL 0)
    message(FATAL_ERROR "cannot read the libraries ${CPACK_DITMORA_PROGRAM} links")
  endif()
  set(_extra)
  list(LENGTH _ditmora_data_packages _n)
  math(EXPR _last "${_n} - 1")
  foreach(_i RANGE 0 ${_last} 2)
    math(EXPR _j "${_i} + 1")
    list(GET _ditmora_data_packages ${_i} _library)
    list(GET _ditmora_data_packages ${_j} _package)
    string(REGEX MATCH "NEEDED +${_library}" _found "${_headers}")
    if(_found)
      list(APPEND _extra ${_package})
    endif()
  endforeach()
  if(_extra)
    string(REPLACE ";" ", " _extra "${_extra}")
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "${_extra}")
  endif()
endif()
