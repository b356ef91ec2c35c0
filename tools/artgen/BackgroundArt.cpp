#include <cmath>
#include <string>
#include <vector>

#include "tools/artgen/Art.h"
#include "tools/artgen/ArtKit.h"
#include "tools/artgen/Lcg.h"

namespace tools::art {

namespace {

using namespace shapes;
using namespace kit::palette;

constexpr float kPi = 3.14159265f;
// Every layer is one tile of this width; the game repeats it side by side.
constexpr int kTileWidth = 960;

// A ridge line that repeats exactly every tile: a sum of waves with whole numbers of periods.
struct Ridge {
  float base;
  struct Wave {
    float amplitude;
    int periods;
    float phase;
  };
  std::vector<Wave> waves;

  float operator()(float x) const {
    float y = base;
    for (const Wave& wave : waves) {
      y += wave.amplitude * std::sin(2 * kPi * static_cast<float>(wave.periods) * x / kTileWidth + wave.phase);
    }
    return y;
  }
};

Image drawSky() {
  Canvas canvas(kTileWidth, 720);
  canvas.fillAll([](float, float y) {
    const float t = y / 720.0f;
    // Deep indigo at the top, a touch of violet near the horizon.
    return t < 0.7f ? mix(rgb(kNightDeep), rgb(0x262a66), t / 0.7f) : mix(rgb(0x262a66), rgb(0x3d3577), (t - 0.7f) / 0.3f);
  });
  Lcg random(2024);
  // Faint bands of cloud.
  for (int i = 0; i < 7; ++i) {
    const float x = random.range(0, kTileWidth), y = random.range(260, 600);
    const float rx = random.range(120, 260), ry = random.range(10, 22);
    canvas.fillWrapped(ellipse(x, y, rx, ry), paints::radial(x, y, 0, rgb(0x5a5aa0, 0.18f), rx, rgb(0x5a5aa0, 0.0f)));
  }
  // Stars thin out towards the horizon.
  for (int i = 0; i < 170; ++i) {
    const float x = random.range(0, kTileWidth);
    const float y = 560.0f * random.range(0, 1) * random.range(0.2f, 1);
    const float r = random.range(0.5f, 1.5f);
    const float brightness = random.range(0.5f, 1.0f);
    canvas.fillWrapped(circle(x, y, r), paints::solid(rgb(0xfff6d8, brightness)));
    if (i % 9 == 0) {
      const float glowRadius = r * 5;
      canvas.fillWrapped(circle(x, y, glowRadius),
                         paints::radial(x, y, 0, rgb(0xfff6d8, 0.35f), glowRadius, rgb(0xfff6d8, 0.0f)));
    }
  }
  return canvas.toImage();
}

Image drawHills() {
  Canvas canvas(kTileWidth, 320);
  const Ridge far{120, {{30, 1, 0.3f}, {18, 3, 1.7f}, {8, 7, 0.9f}}};
  const Ridge near{190, {{26, 2, 2.1f}, {14, 5, 0.2f}, {5, 11, 1.3f}}};
  canvas.fill(belowCurve(far, 0, kTileWidth, 320), paints::linear(0, 70, rgb(0x34408a), 0, 320, rgb(0x222a5c)));
  canvas.fill(belowCurve(near, 0, kTileWidth, 320), paints::linear(0, 150, rgb(0x26306a), 0, 320, rgb(0x18204a)));
  // A pale rim where the moonlight catches the nearer ridge.
  canvas.fill(intersect(outline(belowCurve(near, -4, kTileWidth + 4, 400), 2.5f), roundRect(0, 0, kTileWidth, 318, 0)),
              rgb(0x4a58a8, 0.7f));
  return canvas.toImage();
}

Shape pine(float x, float groundY, float height) {
  const float width = height * 0.42f;
  Shape tree = roundRect(x - width * 0.06f, groundY - height * 0.25f, width * 0.12f, height * 0.3f, 1);
  for (int level = 0; level < 4; ++level) {
    const float t = static_cast<float>(level) / 4.0f;
    const float top = groundY - height + height * 0.2f * t;
    const float bottom = groundY - height * 0.2f - height * 0.5f * (1 - t) + height * 0.12f;
    const float half = width * (0.28f + 0.22f * t);
    tree = unite(tree, polygon({{x, top}, {x + half, bottom}, {x - half, bottom}}));
  }
  return tree;
}

Image drawTrees() {
  Canvas canvas(kTileWidth, 400);
  const Ridge ground{340, {{10, 1, 0.7f}, {6, 4, 2.0f}}};
  Lcg random(77);
  // Two rows: the back row paler and smaller, so the layer has depth of its own.
  for (int row = 0; row < 2; ++row) {
    const Color colour = row == 0 ? rgb(0x1a2450) : rgb(0x0e1532);
    const int count = row == 0 ? 16 : 11;
    for (int i = 0; i < count; ++i) {
      const float x = (static_cast<float>(i) + random.range(0.1f, 0.9f)) * kTileWidth / static_cast<float>(count);
      const float height = row == 0 ? random.range(110, 170) : random.range(170, 290);
      canvas.fillWrapped(pine(x, ground(x) + 12, height), paints::solid(colour));
    }
  }
  canvas.fill(belowCurve(ground, 0, kTileWidth, 400), paints::linear(0, 320, rgb(0x121a3c), 0, 400, rgb(0x0b1028)));
  // Fireflies: the only warm points in the night.
  for (int i = 0; i < 14; ++i) {
    const float x = random.range(0, kTileWidth), y = random.range(180, 330);
    canvas.fillWrapped(circle(x, y, 1.6f), paints::solid(rgb(kFlame)));
    canvas.fillWrapped(circle(x, y, 8), paints::radial(x, y, 0, rgb(kAmber, 0.45f), 8, rgb(kAmber, 0.0f)));
  }
  return canvas.toImage();
}

}  // namespace

void drawBackgrounds(ArtSet& set) {
  set.add("background_sky", drawSky());
  set.add("background_hills", drawHills());
  set.add("background_trees", drawTrees());
}

}  // namespace tools::art
