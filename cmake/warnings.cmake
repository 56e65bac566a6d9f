# Project-wide compile settings: warnings for our own targets, optional sanitizers.
add_library(snip_options INTERFACE)
target_compile_options(snip_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                              -Wold-style-cast -Wcast-align -Woverloaded-virtual)
target_compile_definitions(snip_options INTERFACE GLM_ENABLE_EXPERIMENTAL)
if(SNIP_WERROR)
  target_compile_options(snip_options INTERFACE -Werror)
endif()
# The sanitizer build keeps line tables only (-g1): its reports still name every function, file and line,
# and its thirty statically linked binaries take a quarter less disk and link time than with full debug info.
if(SNIP_SANITIZE)
  target_compile_options(snip_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                -fno-sanitize-recover=undefined -g1)
  target_link_options(snip_options INTERFACE -fsanitize=address,undefined)
endif()
# Fuzzing (scripts/fuzz; clang only): every library gets libFuzzer's coverage hooks and both sanitizers, so the
# fuzz targets in tests/fuzz see the whole game. -fno-sanitize=function: with the coverage hooks, clang 14
# cannot compile a coroutine (every frame task of engine/tasks and the game) under the function-type check
# that "undefined" includes; it stops with "error: Cannot represent a difference across sections".
if(SNIP_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "SNIP_FUZZ needs clang (CMAKE_CXX_COMPILER=clang++): libFuzzer is clang's")
  endif()
  target_compile_options(snip_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                                                -fno-sanitize=function -fno-sanitize-recover=undefined
                                                -fno-omit-frame-pointer)
  target_link_options(snip_options INTERFACE -fsanitize=address,undefined)
endif()
