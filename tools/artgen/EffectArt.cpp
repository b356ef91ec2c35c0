#include <cmath>
#include <vector>

#include "tools/artgen/Art.h"
#include "tools/artgen/ArtKit.h"

namespace tools::art {

namespace {

using namespace shapes;
using namespace kit::palette;

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
float smooth(float t) { return t * t * (3 - 2 * t); }

// The light's fan is textured with coordinates that run from -0.1 to 1.1 across its square, clamped
// at the edge: white, brightest at the centre, reaching nothing before the border so the clamped
// outside stays dark.
Image drawLightMap() {
  Canvas canvas(256, 256);
  canvas.fillAll([](float x, float y) {
    const float dx = x / 256.0f - 0.5f, dy = y / 256.0f - 0.5f;
    const float r = std::sqrt(dx * dx + dy * dy) / 0.48f;
    const float falloff = clamp01(1 - r);
    return Color{1, 1, 1, falloff * falloff * (0.6f + 0.4f * falloff)};
  });
  return canvas.toImage();
}

// A trail strip: u runs along the ribbon from its head (left) to its tail, v across it. Opaque at
// the head, gone at the tail, soft at both sides.
Image drawTrailStrip(Color head, Color tail) {
  Canvas canvas(256, 64);
  canvas.fillAll([head, tail](float x, float y) {
    const float u = x / 256.0f, v = y / 64.0f;
    const float across = smooth(clamp01((1 - std::fabs(2 * v - 1)) * 1.6f));
    const float along = (1 - u) * (1 - u);
    const Color colour = mix(head, tail, u);
    return withAlpha(colour, across * along);
  });
  return canvas.toImage();
}

// A banner for the waving flag: u from the pole to the free end, v across. Stripes and an emblem, all
// opaque except a soft fringe at the free end.
Image drawBanner(unsigned main, unsigned stripe, unsigned emblem) {
  Canvas canvas(128, 64);
  canvas.fillAll([=](float x, float y) {
    const bool band = (y > 8 && y < 14) || (y > 50 && y < 56);
    const Color colour = band ? rgb(stripe) : mix(rgb(main), rgb(stripe), 0.25f * y / 64.0f);
    return withAlpha(colour, x > 120 ? clamp01((128 - x) / 8.0f) : 1.0f);
  });
  canvas.fill(roundRect(0, 0, 8, 64, 0), rgb(kInk));
  const Shape flame = unite(circle(60, 36, 9), polygon({{51, 35}, {61, 16}, {69, 35}}));
  canvas.fill(grow(flame, 2.5f), rgb(kInk));
  canvas.fill(flame, rgb(emblem));
  return canvas.toImage();
}

}  // namespace

void drawEffects(ArtSet& set) {
  set.add("light_map", drawLightMap());
  set.add("trail_map", drawTrailStrip({1, 1, 1, 1}, {1, 1, 1, 1}));
  set.add("flag_map", drawBanner(kAmber, kAmberDeep, kFlame));
  set.add("trail_ember", drawTrailStrip(rgb(kFlame), rgb(0xe0402a)));
  set.add("banner_frost", drawBanner(0x3a9fc4, 0x236f92, kCream));
}

std::vector<Image> drawIcon() {
  std::vector<Image> sizes;
  for (int size : {48, 32, 16}) {
    Canvas canvas(size, size);
    const float s = static_cast<float>(size);
    canvas.fill(roundRect(0.5f, 0.5f, s - 1, s - 1, s * 0.22f), paints::linear(0, 0, rgb(0x2c3670), 0, s, rgb(kNightDeep)));
    kit::glow(canvas, s * 0.5f, s * 0.6f, s * 0.45f, rgb(kAmber, 0.7f));
    kit::lantern(canvas, s * 0.5f, s * 0.12f, s * 0.72f, 0, true);
    sizes.push_back(canvas.toImage());
  }
  return sizes;
}

}  // namespace tools::art
