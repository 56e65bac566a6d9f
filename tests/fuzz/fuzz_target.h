// What every fuzz target defines: libFuzzer's entry point, called once for each input. The same sources build
// two ways (tests/fuzz/CMakeLists.txt): with clang's libFuzzer for fuzzing (scripts/fuzz), and with a plain
// main (replay_main.cc) that feeds the committed corpora and every kept crash once, as a regression test in
// any build.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
