#include "engine/core/float_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <version>

namespace engine {
namespace {

bool ReadsBackAs(const std::string& text, float value) {
  return std::strtof(text.c_str(), nullptr) == value;
}

// `digits` significant digits in scientific notation, correctly rounded ("1.25e-03").
std::string Scientific(double value, int digits) {
  char text[40];
  int length = std::snprintf(text, sizeof text, "%.*e", digits - 1, value);
  return std::string(text, static_cast<size_t>(length));
}

// The decimal of the same length one unit in the last place away from `text` (a Scientific() result),
// towards `up` or down; empty when that would change the exponent's digit count (then it is no nearer).
std::string Neighbour(const std::string& text, bool up) {
  size_t exponentAt = text.find('e');
  std::string mantissa = text.substr(0, exponentAt);
  bool negative = mantissa[0] == '-';
  // Away from zero for the magnitude's "up".
  bool increase = up != negative;
  std::string digits;
  for (char c : mantissa)
    if (c >= '0' && c <= '9') digits += c;
  int i = static_cast<int>(digits.size()) - 1;
  if (increase) {
    while (i >= 0 && digits[static_cast<size_t>(i)] == '9') digits[static_cast<size_t>(i--)] = '0';
    if (i < 0) return {};
    ++digits[static_cast<size_t>(i)];
  } else {
    while (i >= 0 && digits[static_cast<size_t>(i)] == '0') digits[static_cast<size_t>(i--)] = '9';
    if (i < 0 || (i == 0 && digits[0] == '1')) return {};
    --digits[static_cast<size_t>(i)];
  }
  std::string result;
  if (negative) result.push_back('-');
  result.push_back(digits[0]);
  if (digits.size() > 1) {
    result.push_back('.');
    result.append(digits, 1, std::string::npos);
  }
  result.append(text, exponentAt, std::string::npos);
  return result;
}

// The shortest digits of `value` in scientific notation ("1.25e-03").
std::string ShortestScientific(float value) {
  const double exact = value;
  for (int digits = 1; digits < 9; ++digits) {
    std::string nearest = Scientific(exact, digits);
    if (ReadsBackAs(nearest, value)) return nearest;
    // Just above a power of two the float's rounding interval is lopsided: the nearest decimal can fall
    // outside it while the one on the other side of the value still falls inside.
    double readBack = std::strtod(nearest.c_str(), nullptr);
    std::string other = Neighbour(nearest, readBack < exact);
    if (!other.empty() && ReadsBackAs(other, value)) return other;
  }
  // Nine significant digits always read back exactly.
  return Scientific(exact, 9);
}

// The same digits in fixed notation, as the standard library writes them: an integer too long for its
// digits is written exactly ("123456792", not "123456790"); a fraction gets leading zeros ("0.00125").
std::string Fixed(float value, const std::string& digits, int exponent) {
  std::string text;
  if (value < 0.0f) text.push_back('-');
  int count = static_cast<int>(digits.size());
  if (exponent >= count - 1) {
    char exactText[64];
    int length = std::snprintf(exactText, sizeof exactText, "%.0f", std::fabs(static_cast<double>(value)));
    text.append(exactText, static_cast<size_t>(length));
  } else if (exponent >= 0) {
    size_t point = static_cast<size_t>(exponent) + 1;  // digits before the decimal point
    text.append(digits, 0, point);
    text.push_back('.');
    text.append(digits, point, std::string::npos);
  } else {
    text.append("0.");
    text.append(static_cast<size_t>(-exponent) - 1, '0');
    text.append(digits);
  }
  return text;
}

}  // namespace

std::string ShortestFloatTextFallback(float value) {
  if (value == 0.0f) return std::signbit(value) ? "-0" : "0";
  std::string scientific = ShortestScientific(value);
  size_t exponentAt = scientific.find('e');
  int exponent = std::atoi(scientific.c_str() + exponentAt + 1);
  std::string digits;
  for (size_t i = 0; i < exponentAt; ++i)
    if (scientific[i] >= '0' && scientific[i] <= '9') digits.push_back(scientific[i]);
  // Trailing zeros are not digits of the shortest form ("1.0e+02" would never be the shortest anyway).
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  // Like the standard library: fixed notation unless scientific is shorter.
  std::string fixed = Fixed(value, digits, exponent);
  return fixed.size() <= scientific.size() ? fixed : scientific;
}

// Float to_chars arrived in libc++ 14; libstdc++ has had it since GCC 11.
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
std::string ShortestFloatText(float value) {
  return ShortestFloatTextFallback(value);
}
#else
std::string ShortestFloatText(float value) {
  char text[32];
  auto [end, error] = std::to_chars(text, text + sizeof text, value);
  if (error != std::errc()) return ShortestFloatTextFallback(value);
  return std::string(text, end);
}
#endif

}  // namespace engine
