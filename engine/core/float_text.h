// The shortest decimal text that reads back as exactly the same float, the way scene files and state dumps
// write numbers (0.1f is "0.1", not "0.100000001").
//
// std::to_chars does this where the standard library has it for floats; the browser toolchain's libc++ 13
// does not, so there the same digits come from ShortestFloatTextFallback. Both give the same value, which
// keeps the browser's dumps byte-identical to the desktop's.
#pragma once

#include <string>

namespace engine {

// `value` must be finite. Either fixed or scientific notation ("1e+30"); strtof reads both back exactly.
std::string ShortestFloatText(float value);

// The portable way: the fewest significant digits (1 to 9) whose correctly rounded decimal reads back as
// `value`, and among decimals of that many digits the one nearest to it. Used where std::to_chars cannot
// write floats, and tested against it everywhere else.
std::string ShortestFloatTextFallback(float value);

}  // namespace engine
