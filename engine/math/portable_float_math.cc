// The float trigonometry every build uses, so that the desktop and the browser compute the same bits.
//
// glibc's sinf, cosf, tanf, asinf, acosf, atanf and atan2f and the browser toolchain's (musl) round their
// last bit differently now and then, which is enough to move a node the layouts place on the dress by one
// unit in the last place and to make a browser run's state dump differ from the desktop's. Here each is
// worked out in double and rounded once to float, which both libraries get right to the last bit for all
// but a vanishing share of inputs. The program's own definitions take the place of the C library's at link
// time (std::sin(float) and glm call these names); pow, exp, log and sqrt already agree and are left alone.
#include <cmath>

extern "C" {

float sinf(float x) {
  return static_cast<float>(std::sin(static_cast<double>(x)));
}
float cosf(float x) {
  return static_cast<float>(std::cos(static_cast<double>(x)));
}
// Compilers merge sinf and cosf of one angle into this.
void sincosf(float x, float* sine, float* cosine) {
  *sine = static_cast<float>(std::sin(static_cast<double>(x)));
  *cosine = static_cast<float>(std::cos(static_cast<double>(x)));
}
float tanf(float x) {
  return static_cast<float>(std::tan(static_cast<double>(x)));
}
float asinf(float x) {
  return static_cast<float>(std::asin(static_cast<double>(x)));
}
float acosf(float x) {
  return static_cast<float>(std::acos(static_cast<double>(x)));
}
float atanf(float x) {
  return static_cast<float>(std::atan(static_cast<double>(x)));
}
float atan2f(float y, float x) {
  return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

}  // extern "C"
