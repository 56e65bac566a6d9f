# Project-wide compile settings: warnings for our own targets, optional sanitizers.
add_library(snip_options INTERFACE)
target_compile_options(snip_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                              -Wold-style-cast -Wcast-align -Woverloaded-virtual)
target_compile_definitions(snip_options INTERFACE GLM_ENABLE_EXPERIMENTAL)
if(SNIP_WERROR)
  target_compile_options(snip_options INTERFACE -Werror)
endif()
if(SNIP_SANITIZE)
  target_compile_options(snip_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                -fno-sanitize-recover=undefined)
  target_link_options(snip_options INTERFACE -fsanitize=address,undefined)
endif()
