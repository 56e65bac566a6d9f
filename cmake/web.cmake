# The browser build (Debian's Emscripten 3.1.6: clang 14, libc++ 13). Included by the top-level CMakeLists when
# the toolchain is Emscripten, in place of the desktop's packages.
#
# The header-only libraries come from Debian's packages, but Emscripten must not search /usr/include (its own
# libc would be shadowed by the system's), so each library gets a folder of its own: a staging folder in the
# build tree with links to glm/ and nlohmann/, and stb's own folder.
set(SNIP_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${SNIP_WEB_INCLUDE})
foreach(library glm nlohmann gtest)
  if(NOT EXISTS /usr/include/${library})
    message(FATAL_ERROR "/usr/include/${library} is missing: install libglm-dev, nlohmann-json3-dev and libgtest-dev")
  endif()
  file(CREATE_LINK /usr/include/${library} ${SNIP_WEB_INCLUDE}/${library} SYMBOLIC)
endforeach()
if(NOT EXISTS /usr/include/stb/stb_truetype.h)
  message(FATAL_ERROR "/usr/include/stb is missing: install libstb-dev")
endif()

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${SNIP_WEB_INCLUDE})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${SNIP_WEB_INCLUDE})
add_library(snip_stb INTERFACE)
target_include_directories(snip_stb SYSTEM INTERFACE /usr/include/stb)

# -O2: the first frame comes about 0.1 s sooner than with -Os (the font atlas and the scene's textures are made
# at start), for 40 KB more download, well inside the budget.
set(SNIP_WEB_OPTIMIZE "-O2" CACHE STRING "The browser build's optimisation level (compile and link)")
set(CMAKE_CXX_FLAGS_RELEASE "${SNIP_WEB_OPTIMIZE} -DNDEBUG")

# Every object of the browser build:
#   -fexceptions   scene and saved-values files are parsed with exceptions, so a bad file gets its message
#                  instead of an abort;
#   (no -mtail-call: clang 14 miscompiles functions that return large values by tail call with it, e.g. a
#                  node's world position came out wrong; engine/tasks/task.h resumes nested tasks without
#                  symmetric transfer instead, which needs no tail calls)
#   -Wno-deprecated-experimental-coroutine   libc++ 13 has only <experimental/coroutine>, which
#                  engine/tasks/coroutine.h falls back to; the fallback is expected here and only here.
set(SNIP_WEB_COMPILE_FLAGS -fexceptions -Wno-deprecated-experimental-coroutine)
target_compile_options(snip_options INTERFACE ${SNIP_WEB_COMPILE_FLAGS})
target_link_options(snip_options INTERFACE -fexceptions)
