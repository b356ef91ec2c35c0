/*
 * Plain colour and blend-factor aggregates with helpers to build, convert and compare them. Byte
 * colours become float colours through the two conversions; nothing here goes the other way.
 */
#pragma once

namespace cc {

// Colours: bytes for tints and sprite data, floats (0 to 1) for particles and draw primitives.

struct ccColor3B {
  unsigned char r, g, b;
};

struct ccColor4B {
  unsigned char r, g, b, a;
};

struct ccColor4F {
  float r, g, b, a;
};

inline ccColor3B ccc3(unsigned char r, unsigned char g, unsigned char b) { return ccColor3B{r, g, b}; }
inline ccColor4B ccc4(unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
  return ccColor4B{r, g, b, a};
}
inline ccColor4F ccc4f(float r, float g, float b, float a) { return ccColor4F{r, g, b, a}; }
// The float divisor avoids integer division: 255 becomes 1.0 and 51 becomes 0.2.
inline ccColor4F ccc4FFromccc4B(ccColor4B c) {
  return ccColor4F{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}
// A three-byte colour has no alpha, so the result is fully opaque.
inline ccColor4F ccc4FFromccc3B(ccColor3B c) { return ccColor4F{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f}; }
inline bool ccc3BEqual(ccColor3B a, ccColor3B b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
// Exact comparison, without tolerance: channels that differ only by rounding count as different.
inline bool ccc4FEqual(ccColor4F a, ccColor4F b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

constexpr ccColor3B ccWHITE = {255, 255, 255};
constexpr ccColor3B ccBLACK = {0, 0, 0};
constexpr ccColor3B ccRED = {255, 0, 0};
constexpr ccColor3B ccGREEN = {0, 255, 0};
constexpr ccColor3B ccBLUE = {0, 0, 255};
constexpr ccColor3B ccYELLOW = {255, 255, 0};
constexpr ccColor3B ccGRAY = {166, 166, 166};

// GL blend factors, as the GL enums (GL_ONE = 1, GL_ONE_MINUS_SRC_ALPHA = 0x0303 ...).
struct ccBlendFunc {
  // Factor for the incoming colour; dst is the factor for the colour already in the framebuffer.
  unsigned int src;
  unsigned int dst;
};

}  // namespace cc
