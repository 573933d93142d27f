# SPDX-License-Identifier: GPL-3.0-or-later
#
# One static library per folder of src/, built from the floors of Floors.cmake
# so that an include running up does not compile:
#
# - A folder's code finds headers through an include root of its own,
#   build/floors/<folder>/, that holds a link to each folder it may include:
#   itself, every folder on a lower floor, and its neighbours on its own floor
#   (with theirs, since their headers include them). "ui/FormMain.h" from the
#   player is simply not there.
# - A folder links only the Qt modules its floor allows (DITMORA_QT_<floor>),
#   so <QWidget> is not found on the logic floor either. A floor's modules
#   reach the floors above it through the libraries they link.
#
# `ditmora_core` stays the one name the program, the tests and the benchmarks
# link: it links every folder's library.

include(${CMAKE_CURRENT_LIST_DIR}/Floors.cmake)

set(_floor_root ${CMAKE_BINARY_DIR}/floors)
file(REMOVE_RECURSE ${_floor_root})

# Every placed folder in floor order, and the floor of each.
set(_all_folders)
foreach(_floor IN LISTS DITMORA_FLOORS)
  foreach(_folder IN LISTS DITMORA_FLOOR_${_floor})
    list(APPEND _all_folders ${_folder})
    set(_floor_of_${_folder} ${_floor})
  endforeach()
endforeach()

file(GLOB _src_entries RELATIVE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/src/*)
foreach(_entry IN LISTS _src_entries)
  if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/src/${_entry} AND NOT _entry IN_LIST _all_folders)
    message(FATAL_ERROR "src/${_entry} has no floor: place it in cmake/Floors.cmake")
  endif()
endforeach()

# The neighbours a folder reaches on its own floor, directly or through theirs.
function(_ditmora_beside_closure folder out)
  set(_seen)
  set(_todo ${DITMORA_BESIDE_${folder}})
  while(_todo)
    list(POP_FRONT _todo _next)
    if(NOT _next IN_LIST _seen)
      list(APPEND _seen ${_next})
      list(APPEND _todo ${DITMORA_BESIDE_${_next}})
    endif()
  endwhile()
  set(${out} ${_seen} PARENT_SCOPE)
endfunction()

set(_lower_folders)
foreach(_floor IN LISTS DITMORA_FLOORS)
  foreach(_folder IN LISTS DITMORA_FLOOR_${_floor})
    _ditmora_beside_closure(${_folder} _beside)

    # The include root: a link per reachable folder.
    set(_root ${_floor_root}/${_folder})
    file(MAKE_DIRECTORY ${_root})
    foreach(_reach IN LISTS _lower_folders _beside _folder)
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${_reach} ${_root}/${_reach} SYMBOLIC)
    endforeach()

    file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/src/${_folder}/*.cpp ${CMAKE_SOURCE_DIR}/src/${_folder}/*.h)
    list(FILTER _sources EXCLUDE REGEX ".*/src/app/main\\.cpp$")
    set(_target ditmora_${_folder})
    add_library(${_target} STATIC ${_sources})
    target_include_directories(${_target} PUBLIC
      $<BUILD_INTERFACE:${_root}> ${CMAKE_BINARY_DIR}/generated)
    target_compile_options(${_target} PRIVATE -Wall -Wextra)
    foreach(_module IN LISTS DITMORA_QT_${_floor})
      target_link_libraries(${_target} PUBLIC Qt6::${_module})
    endforeach()
    foreach(_reach IN LISTS _lower_folders _beside)
      target_link_libraries(${_target} PUBLIC ditmora_${_reach})
    endforeach()
    foreach(_library IN LISTS DITMORA_LIBS_${_folder})
      target_link_libraries(${_target} PUBLIC ${_library})
    endforeach()
  endforeach()
  # Folders of this floor are lower for the next one.
  list(APPEND _lower_folders ${DITMORA_FLOOR_${_floor}})
endforeach()

add_library(ditmora_core INTERFACE)
# Tests and benchmarks reach every folder, as they always did, through src/.
target_include_directories(ditmora_core INTERFACE
  ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
foreach(_folder IN LISTS _all_folders)
  target_link_libraries(ditmora_core INTERFACE ditmora_${_folder})
endforeach()
