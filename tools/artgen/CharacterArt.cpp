#include <cmath>
#include <string>

#include "tools/artgen/Art.h"
#include "tools/artgen/ArtKit.h"

namespace tools::art {

namespace {

using namespace shapes;
using namespace kit::palette;

constexpr int kWidth = 80;
constexpr int kHeight = 96;
constexpr float kPi = 3.14159265f;

struct Cloak {
  unsigned light, main, dark;
};

enum class Eyes { kOpen, kBlink, kWide, kCrossed };

// Everything that changes from frame to frame; the figure faces right, its feet near y = 90.
struct Pose {
  float bob = 0;          // whole body up (negative) or down
  float lean = 0;         // degrees, clockwise, about the feet
  float stretch = 1;      // vertical scale of the body about the feet (squash below 1)
  Vec2 backFoot{34, 88};
  Vec2 frontFoot{46, 88};
  Vec2 hand{60, 56};
  float swing = 0;        // lantern, degrees
  float flare = 0;        // cloak hem spread, pixels
  Eyes eyes = Eyes::kOpen;
  bool lit = true;
  float spin = 0;         // degrees about the body's middle (death)
  float opacity = 1;
};

Image drawHero(const Cloak& cloak, const Pose& pose) {
  Canvas canvas(kWidth, kHeight);
  const Color ink = rgb(kInk);
  const Transform body = Transform::translation(40, 66) * Transform::rotation(pose.spin) *
                         Transform::translation(-40, -66) * Transform::translation(40, 90) *
                         Transform::rotation(pose.lean) * Transform::scaling(1.0f / std::sqrt(pose.stretch), pose.stretch) *
                         Transform::translation(-40, -90 + pose.bob);
  canvas.setTransform(body);

  // Feet first: the cloak hangs over them.
  for (const Vec2& foot : {pose.backFoot, pose.frontFoot}) {
    canvas.fill(ellipse(foot.x, foot.y, 7.0f, 4.5f), ink);
  }
  const Color main = rgb(cloak.main), light = rgb(cloak.light), dark = rgb(cloak.dark);

  // The arm behind the lantern; the lantern hangs from the hand.
  canvas.fill(capsule(48, 52, pose.hand.x, pose.hand.y, 4.5f), ink);
  canvas.fill(capsule(48, 52, pose.hand.x, pose.hand.y, 3.0f), dark);

  // Bell-shaped cloak.
  const float hem = 82 + pose.flare * 0.3f;
  const Shape cloakShape = grow(polygon({{31, 42}, {49, 42}, {57 + pose.flare, hem}, {23 - pose.flare, hem}}), 4.0f);
  kit::rimmed(canvas, cloakShape, paints::linear(30, 40, light, 50, 86, main), ink, 2.0f);
  canvas.fill(intersect(cloakShape, roundRect(0, hem - 4, 80, 20, 0)), dark);
  // A clasp at the collar in the lantern's colour.
  canvas.fill(circle(44, 46, 2.6f), rgb(kAmber));

  // Hood with its point trailing behind.
  const Shape hood = unite(circle(40, 31, 18.0f), polygon({{24, 26}, {27, 10}, {38, 16}}));
  kit::rimmed(canvas, hood, paints::linear(26, 14, light, 50, 48, main), ink, 2.0f);
  canvas.fill(ellipse(46, 33, 11.5f, 10.0f), ink);
  const Color eye = rgb(kCream);
  for (float ex : {42.0f, 50.5f}) {
    switch (pose.eyes) {
      case Eyes::kOpen: canvas.fill(ellipse(ex, 33, 2.4f, 3.4f), eye); break;
      case Eyes::kBlink: canvas.fill(capsule(ex - 2.4f, 34, ex + 2.4f, 34, 0.9f), eye); break;
      case Eyes::kWide: canvas.fill(circle(ex, 32.5f, 3.2f), eye); break;
      case Eyes::kCrossed:
        canvas.fill(capsule(ex - 2.4f, 30.6f, ex + 2.4f, 35.4f, 0.9f), eye);
        canvas.fill(capsule(ex - 2.4f, 35.4f, ex + 2.4f, 30.6f, 0.9f), eye);
        break;
    }
  }
  // The hand over the lantern's handle.
  kit::lantern(canvas, pose.hand.x, pose.hand.y, 20, pose.swing, pose.lit);
  canvas.fill(circle(pose.hand.x, pose.hand.y, 3.6f), ink);
  canvas.fill(circle(pose.hand.x, pose.hand.y, 2.4f), main);
  // Faded as one picture, so the parts do not show through each other.
  Image image = canvas.toImage();
  kit::fade(image, pose.opacity);
  return image;
}

void addHero(ArtSet& set, const std::string& name, const Cloak& cloak) {
  // Idle: a slow breath and a blink on the third frame.
  for (int i = 0; i < 4; ++i) {
    Pose pose;
    const float phase = static_cast<float>(i) / 4.0f * 2 * kPi;
    pose.bob = -1.5f + 1.5f * std::cos(phase);
    pose.stretch = 1.0f + 0.015f * std::sin(phase);
    pose.swing = 6.0f * std::sin(phase);
    pose.eyes = i == 2 ? Eyes::kBlink : Eyes::kOpen;
    set.add(name + "_idle_" + std::to_string(i), drawHero(cloak, pose));
  }
  // Run: the feet circle under the body, the lantern trails behind.
  for (int i = 0; i < 6; ++i) {
    Pose pose;
    const float phase = static_cast<float>(i) / 6.0f * 2 * kPi;
    pose.lean = 8;
    pose.bob = -3.0f * std::fabs(std::sin(phase));
    pose.frontFoot = {40 + 11 * std::cos(phase), 88 - std::max(0.0f, 6 * std::sin(phase))};
    pose.backFoot = {40 - 11 * std::cos(phase), 88 - std::max(0.0f, -6 * std::sin(phase))};
    pose.hand = {58, 58 + 2 * std::sin(phase)};
    pose.swing = 18 + 8 * std::cos(phase);
    pose.flare = 2;
    set.add(name + "_run_" + std::to_string(i), drawHero(cloak, pose));
  }
  // Jump: rising (tucked, stretched) and falling (hem lifted, lantern high).
  {
    Pose up;
    up.stretch = 1.06f;
    up.backFoot = {33, 82};
    up.frontFoot = {47, 80};
    up.hand = {60, 48};
    up.swing = 25;
    up.flare = -2;
    up.eyes = Eyes::kWide;
    set.add(name + "_jump_0", drawHero(cloak, up));
    Pose down;
    down.stretch = 0.96f;
    down.backFoot = {30, 88};
    down.frontFoot = {50, 87};
    down.hand = {62, 44};
    down.swing = -20;
    down.flare = 6;
    set.add(name + "_jump_1", drawHero(cloak, down));
  }
  // Death: a start, then the figure tips over, the lantern out, fading.
  for (int i = 0; i < 4; ++i) {
    Pose pose;
    pose.eyes = i == 0 ? Eyes::kWide : Eyes::kCrossed;
    pose.lit = i == 0;
    const float step = static_cast<float>(i);
    pose.stretch = i == 0 ? 0.9f : 1.0f - 0.06f * step;
    pose.spin = -22.0f * step;
    pose.bob = 2.0f * step;
    pose.opacity = 1.0f - 0.25f * step;
    pose.hand = {60, 60};
    pose.swing = 40;
    set.add(name + "_death_" + std::to_string(i), drawHero(cloak, pose));
  }
}

}  // namespace

void drawCharacters(ArtSet& set) {
  addHero(set, "hero_ember", {0xf29a5a, 0xe0703a, 0xa84a26});
  addHero(set, "hero_frost", {0x74cfe6, 0x3a9fc4, 0x236f92});
}

}  // namespace tools::art
