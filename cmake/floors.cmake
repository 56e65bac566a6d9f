# Libraries built floor by floor, one per module of an area (engine/, game/), each linked to the modules it
# stands on. Every module adds its line to the area's table, <build>/<area>_floors.txt, which the
# <area>_floors test reads (scripts/check_floors.cmake): "<module dir>|<extra dirs>|<modules it stands on>".
#
# snip_floors_begin(<area>)
#   Starts the area's table afresh.
# snip_floor_module(<area> <dir> [DEPS <dir>...] [EXTRA_DIRS <dir>...] [PUBLIC <lib>...] [PRIVATE <lib>...])
#   Makes <area>_<dir with _ for /> from the .cc files of <dir> (and EXTRA_DIRS), relative to the calling
#   folder, linked to its floors' libraries and to PUBLIC and PRIVATE.
# snip_floors_line(<area> <line>)
#   Adds a line of its own to the table (the area's top, or a folder outside it that reaches in).

function(snip_floors_begin area)
  file(WRITE ${CMAKE_BINARY_DIR}/${area}_floors.txt "")
endfunction()

function(snip_floors_line area line)
  file(APPEND ${CMAKE_BINARY_DIR}/${area}_floors.txt "${line}\n")
endfunction()

function(snip_floor_module area dir)
  cmake_parse_arguments(M "" "" "DEPS;EXTRA_DIRS;PUBLIC;PRIVATE" ${ARGN})
  string(REPLACE "/" "_" name ${dir})
  set(sources)
  foreach(source_dir ${dir} ${M_EXTRA_DIRS})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${source_dir}/*.cc)
    list(APPEND sources ${found})
  endforeach()
  set(deps)
  foreach(dep ${M_DEPS})
    string(REPLACE "/" "_" dep_name ${dep})
    list(APPEND deps ${area}_${dep_name})
  endforeach()
  add_library(${area}_${name} STATIC ${sources})
  target_include_directories(${area}_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${area}_${name} PUBLIC ${deps} ${M_PUBLIC} PRIVATE ${M_PRIVATE})
  string(REPLACE ";" " " deps_text "${M_DEPS}")
  string(REPLACE ";" " " extra_text "${M_EXTRA_DIRS}")
  snip_floors_line(${area} "${dir}|${extra_text}|${deps_text}")
endfunction()
