/*
 * Builds the pieces that several drawings share out of Canvas fills, laid from back to front so
 * that later fills cover earlier ones. The figures get their dark border from rimmed, and the
 * lantern adds its light with glow. The lettering is only returned as a shape, for the caller to
 * fill, while fade works on the bytes of a finished image.
 */
#include "tools/artgen/ArtKit.h"

#include <cmath>
#include <vector>

namespace tools::art::kit {

using namespace shapes;

void glow(Canvas& canvas, float x, float y, float radius, Color color) {
  // Falls off with the square of the distance, so the light has a bright core and a wide soft edge.
  const Paint paint = [=](float px, float py) {
    // Offsets are in units of the radius, so t is 1 at the centre and 0 at the rim. Halfway out t
    // is 0.75 and the light keeps 0.5625 of its alpha.
    const float dx = (px - x) / radius, dy = (py - y) / radius;
    const float t = 1.0f - (dx * dx + dy * dy);
    // Pixels on the soft edge can lie just beyond the radius, where t is negative; squaring it
    // would light them again.
    return withAlpha(color, t <= 0 ? 0.0f : color.a * t * t);
  };
  canvas.fill(circle(x, y, radius), paint, Canvas::Blend::kAdd);
}

void lantern(Canvas& canvas, float x, float y, float size, float swing, bool lit) {
  const Transform saved = canvas.transform();
  // The rightmost transform acts first: scale, swing about the handle's top, then move into the
  // caller's space. A size of 28 doubles every measure below, rims included.
  canvas.setTransform(saved * Transform::translation(x, y) * Transform::rotation(swing) *
                      Transform::scaling(size / 14.0f, size / 14.0f));
  const Color ink = rgb(palette::kInk);
  // Shape space: the handle's top at (0, 0), the body 14 tall below it.
  canvas.fill(ring(0, 3.0f, 3.0f, 1.6f), ink);
  rimmed(canvas, roundRect(-4.0f, 5.0f, 8.0f, 2.6f, 1.0f), paints::solid(rgb(palette::kBrass)), ink, 1.2f);
  const Paint glass = lit ? paints::radial(0, 11.5f, 0.5f, rgb(0xfff6c8), 5.0f, rgb(palette::kAmber))
                          : paints::solid(rgb(0x6b6f86));
  rimmed(canvas, roundRect(-5.0f, 7.0f, 10.0f, 9.0f, 2.5f), glass, ink, 1.4f);
  canvas.fill(roundRect(-0.6f, 7.2f, 1.2f, 8.6f, 0.5f), rgb(palette::kBrass, 0.8f));
  rimmed(canvas, roundRect(-4.0f, 15.5f, 8.0f, 2.6f, 1.0f), paints::solid(rgb(palette::kBrass)), ink, 1.2f);
  // Added last so the light falls over the glass and the brass; drawn earlier, the opaque fills
  // would hide its core.
  if (lit) glow(canvas, 0, 11.5f, 13.0f, rgb(palette::kAmber, 0.55f));
  // Without this, whatever the caller draws next would hang from the lantern's handle.
  canvas.setTransform(saved);
}

void rimmed(Canvas& canvas, const Shape& shape, const Paint& paint, Color rim, float width) {
  // The rim lies outside the shape, so the figure ends up width larger on each side.
  canvas.fill(grow(shape, width), rim);
  canvas.fill(shape, paint);
}

void hood(Canvas& canvas, float x, float y, float r, Color light, Color main) {
  const Color ink = rgb(palette::kInk);
  // The triangle lifts the hood's tip to 1.35 r above y, where the circle alone reaches 0.9 r.
  const Shape head = unite(circle(x, y + r * 0.1f, r), polygon({{x - r * 0.55f, y - r * 0.6f}, {x, y - r * 1.35f},
                                                                 {x + r * 0.55f, y - r * 0.6f}}));
  rimmed(canvas, head, paints::linear(x - r, y - r, light, x + r, y + r, main), ink, r * 0.1f);
  canvas.fill(ellipse(x, y + r * 0.2f, r * 0.62f, r * 0.52f), ink);
  canvas.fill(ellipse(x - r * 0.24f, y + r * 0.16f, r * 0.12f, r * 0.18f), rgb(palette::kCream));
  canvas.fill(ellipse(x + r * 0.24f, y + r * 0.16f, r * 0.12f, r * 0.18f), rgb(palette::kCream));
}

Shape lettering(const char* text, float x, float y, float unit, float strokeRadius) {
  // Each letter: strokes as point lists on the grid, x from 0 to 4, y from 0 (top) to 6.
  struct Letter {
    char c;
    std::vector<std::vector<Vec2>> strokes;
  };
  static const Letter kLetters[] = {
      {'L', {{{0, 0}, {0, 6}, {4, 6}}}},
      {'A', {{{0, 6}, {2, 0}, {4, 6}}, {{0.8f, 3.8f}, {3.2f, 3.8f}}}},
      {'N', {{{0, 6}, {0, 0}, {4, 6}, {4, 0}}}},
      {'T', {{{0, 0}, {4, 0}}, {{2, 0}, {2, 6}}}},
      {'E', {{{4, 0}, {0, 0}, {0, 6}, {4, 6}}, {{0, 3}, {3, 3}}}},
      {'R', {{{0, 6}, {0, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}, {0, 3}}, {{2, 3}, {4, 6}}}},
      {'U', {{{0, 0}, {0, 4.5f}, {0.5f, 5.6f}, {2, 6}, {3.5f, 5.6f}, {4, 4.5f}, {4, 0}}}},
  };
  Shape result;
  bool first = true;
  float penX = x;
  for (const char* p = text; *p != '\0'; ++p) {
    // A character missing from the table draws nothing but still moves the pen.
    for (const Letter& letter : kLetters) {
      if (letter.c != *p) continue;
      for (const auto& stroke : letter.strokes) {
        std::vector<Vec2> points;
        for (const Vec2& v : stroke) points.push_back({penX + v.x * unit, y + v.y * unit});
        const Shape line = polyline(points, strokeRadius);
        // The first stroke replaces the default Shape instead of joining it, so the union holds
        // strokes only.
        result = first ? line : unite(result, line);
        first = false;
      }
    }
    // A letter is 4 units wide plus a gap of 2; at unit 10 the next one starts 60 pixels further
    // on.
    penX += (*p == ' ' ? 3.0f : 6.0f) * unit;
  }
  return result;
}

void fade(Image& image, float opacity) {
  if (opacity >= 1.0f) return;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      std::uint8_t* p = image.pixel(x, y);
      p[3] = static_cast<std::uint8_t>(std::lround(p[3] * opacity));
    }
  }
}

}  // namespace tools::art::kit
