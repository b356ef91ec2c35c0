#include <cmath>
#include <string>

#include "tools/artgen/Art.h"
#include "tools/artgen/ArtKit.h"

namespace tools::art {

namespace {

using namespace shapes;
using namespace kit::palette;

constexpr float kPi = 3.14159265f;

// A small flame, the coin's emblem and the shield's crest, centred on (x, y), h tall.
Shape flame(float x, float y, float h) {
  const float w = h * 0.62f;
  return unite(circle(x, y + h * 0.18f, w * 0.5f),
               polygon({{x - w * 0.48f, y + h * 0.12f}, {x + w * 0.05f, y - h * 0.5f}, {x + w * 0.48f, y + h * 0.12f}}));
}

// One frame of the coin's turn: width follows the cosine of the angle, the edge shows its thickness.
Image drawCoin(float angle) {
  Canvas canvas(44, 44);
  const Color ink = rgb(kInk);
  const float c = std::cos(angle);
  const float sx = std::max(0.1f, std::fabs(c));
  const float r = 17.0f;
  // The edge band lies behind the face, offset to the side the coin turns away from.
  const float edge = 2.5f * std::sin(angle);
  canvas.fill(grow(ellipse(22 + edge, 22, r * sx + 0.01f, r), 1.8f), ink);
  canvas.fill(ellipse(22 + edge, 22, r * sx + 0.01f, r), rgb(0xc07a20));
  canvas.fill(grow(ellipse(22, 22, r * sx, r), 1.8f), ink);
  const Paint face = paints::linear(12, 8, rgb(0xfff0a0), 32, 38, rgb(0xf2a81e));
  canvas.fill(ellipse(22, 22, r * sx, r), face);
  canvas.fill(outline(ellipse(22, 22, r * sx * 0.74f, r * 0.74f), 2.0f), rgb(0xd98a1c));
  if (sx > 0.3f) {
    canvas.setTransform(Transform::translation(22, 22) * Transform::scaling(sx, 1) * Transform::translation(-22, -22));
    canvas.fill(flame(22, 22, 15), rgb(0xd98a1c));
    canvas.setTransform(Transform());
  }
  // A glint that runs across the face as it turns.
  canvas.fill(ellipse(22 - r * sx * 0.45f, 14, 2.5f * sx + 0.5f, 4.5f), rgb(0xffffff, 0.8f));
  return canvas.toImage();
}

Image drawMagnet() {
  Canvas canvas(64, 64);
  const Color ink = rgb(kInk);
  kit::glow(canvas, 32, 32, 30, rgb(0x7fb6ff, 0.45f));
  // A horseshoe: the lower half of a thick ring with two straight arms, tipped with steel.
  const Shape arc = intersect(ring(32, 30, 14, 11), roundRect(0, 30, 64, 34, 0));
  const Shape arms = unite(roundRect(12.5f, 12, 11, 19, 0), roundRect(40.5f, 12, 11, 19, 0));
  const Shape horseshoe = unite(arc, arms);
  kit::rimmed(canvas, horseshoe, paints::linear(18, 20, rgb(0xff7a6a), 44, 48, rgb(0xc8323a)), ink, 2.2f);
  canvas.fill(roundRect(12.5f, 8, 11, 9, 2), rgb(0xe6edf5));
  canvas.fill(roundRect(40.5f, 8, 11, 9, 2), rgb(0xe6edf5));
  canvas.fill(outline(roundRect(12.5f, 8, 11, 9, 2), 1.8f), ink);
  canvas.fill(outline(roundRect(40.5f, 8, 11, 9, 2), 1.8f), ink);
  canvas.fill(capsule(20, 36, 26, 42, 1.6f), rgb(0xffffff, 0.55f));
  return canvas.toImage();
}

Image drawShield() {
  Canvas canvas(64, 64);
  const Color ink = rgb(kInk);
  kit::glow(canvas, 32, 32, 30, rgb(0x5ad2ff, 0.45f));
  const Shape crest = grow(polygon({{19, 15}, {45, 15}, {45, 33}, {32, 49}, {19, 33}}), 3.0f);
  kit::rimmed(canvas, crest, paints::linear(20, 12, rgb(0x9ff0ff), 44, 52, rgb(0x2b8fc4)), ink, 2.2f);
  canvas.fill(outline(grow(polygon({{23, 19}, {41, 19}, {41, 32}, {32, 43}, {23, 32}}), 1.0f), 1.6f), rgb(0xffffff, 0.7f));
  canvas.fill(flame(32, 30, 14), rgb(kAmber));
  return canvas.toImage();
}

// The bubble that surrounds a shielded character.
Image drawShieldBubble() {
  Canvas canvas(128, 128);
  canvas.fill(circle(64, 64, 60), paints::radial(64, 64, 30, rgb(0x5ad2ff, 0.0f), 60, rgb(0x5ad2ff, 0.35f)));
  canvas.fill(ring(64, 64, 59, 3), rgb(0xb8f0ff, 0.8f));
  canvas.fill(intersect(ring(64, 64, 50, 4), roundRect(0, 0, 60, 60, 0)), rgb(0xffffff, 0.45f));
  return canvas.toImage();
}

}  // namespace

void drawPickups(ArtSet& set) {
  for (int i = 0; i < 8; ++i) {
    set.add("coin_" + std::to_string(i), drawCoin(static_cast<float>(i) / 8.0f * kPi));
  }
  set.add("powerup_magnet", drawMagnet());
  set.add("powerup_shield", drawShield());
  set.add("shield_bubble", drawShieldBubble());
}

}  // namespace tools::art
