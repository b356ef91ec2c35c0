/*
 * Draws the scenery of the example game, from ground and platform tiles to particles, and puts
 * each picture into the caller's ArtSet under a name. drawWorld is the entry point; each function
 * it calls makes its own canvas, paints shapes from back to front and returns an image, so no
 * drawing state passes between them. Paint order matters, since later fills cover earlier ones.
 * Random details come from generators with constant seeds, so they repeat on every run.
 */
#include <cmath>
#include <string>

#include "tools/artgen/Art.h"
#include "tools/artgen/ArtKit.h"
#include "tools/artgen/Lcg.h"

namespace tools::art {

namespace {

using namespace shapes;
using namespace kit::palette;

constexpr float kPi = 3.14159265f;
constexpr int kTile = 64;

// Stone with a mossy top. The left and right pieces round their outer top corner; the middle and
// fill pieces repeat side by side without a seam (their speckles repeat every tile).
enum class Edge { kLeft, kMiddle, kRight, kNone };

Paint stonePaint() { return paints::linear(0, 0, rgb(0x3e3a66), 0, 64, rgb(0x2b2850)); }

// One seed gives the left, middle and right ground pieces the same speckles, each clipped to its
// own block. Centres keep 6 from either side and the widest speckle reaches 3.5 * 1.6 = 5.6, so it
// spans at most 0.4 to 63.6 and is not cut where tiles meet.
void speckles(Canvas& canvas, const Shape& inside, unsigned seed, float top) {
  Lcg random(seed);
  for (int i = 0; i < 9; ++i) {
    // Each declarator finishes before the next starts, so the draws come in the order x, y, r.
    // Inside one argument list their order would be left to the compiler.
    const float x = random.range(6, 58), y = random.range(top, 60), r = random.range(1.5f, 3.5f);
    canvas.fill(intersect(ellipse(x, y, r * 1.6f, r), inside), rgb(0x514c80, 0.9f));
  }
}

Image drawGround(Edge edge) {
  Canvas canvas(kTile, kTile);
  // An open side runs 8 past the canvas, which takes its outline and nearly all of the rounded
  // corner out of view. The left piece spans 4 to 72, the middle one -8 to 72.
  const float left = edge == Edge::kLeft ? 4 : -8;
  const float right = edge == Edge::kRight ? 60 : 72;
  // The fill piece spans y -12 to 68 and so covers the whole tile; the others start at 4 and run
  // off the bottom.
  const Shape block = roundRect(left, edge == Edge::kNone ? -12 : 4, right - left, 80, 10);
  canvas.fill(block, stonePaint());
  speckles(canvas, block, 7, edge == Edge::kNone ? 4 : 22);
  if (edge == Edge::kNone) return canvas.toImage();
  // Moss along the top, with a wavy lower edge that repeats every tile.
  const Shape moss = intersect(grow(block, 0.5f), belowCurve([](float) { return 0.0f; }, -8, 72, 64));
  const Shape mossBand = intersect(moss, polygon({{-8, 0}, {72, 0}, {72, 17}, {-8, 17}}));
  // The drips hang to y 21, 23 and 19.5, below the band's edge at 17. They lie between x 10 and
  // 55.5, clear of both sides, so the edge is at 17 wherever two tiles join.
  const Shape drips = unite(unite(circle(14, 17, 4), circle(34, 18, 5)), circle(52, 16, 3.5f));
  canvas.fill(intersect(unite(mossBand, drips), grow(block, 0.5f)), paints::linear(0, 2, rgb(0x6cc48a), 0, 20, rgb(0x2f7a56)));
  canvas.fill(intersect(polygon({{-8, 4}, {72, 4}, {72, 7}, {-8, 7}}), grow(block, -1)), rgb(0xa6f0b8, 0.55f));
  canvas.fill(outline(block, 2.2f), rgb(kInk));
  return canvas.toImage();
}

Image drawPlatform(Edge edge) {
  Canvas canvas(kTile, 32);
  const float left = edge == Edge::kLeft ? 4 : -8;
  const float right = edge == Edge::kRight ? 60 : 72;
  const Shape slab = roundRect(left, 4, right - left, 24, 10);
  canvas.fill(slab, paints::linear(0, 4, rgb(0x8a6a4a), 0, 28, rgb(0x5a3e2c)));
  // The grooves stay 32 apart across a join too: 48, then 64 + 16 = 80. The green strip painted
  // next covers their upper ends.
  for (float x : {16.0f, 48.0f}) canvas.fill(intersect(capsule(x, 10, x, 24, 1.2f), slab), rgb(0x3e2a1e, 0.7f));
  canvas.fill(intersect(slab, polygon({{-8, 0}, {72, 0}, {72, 10}, {-8, 10}})), rgb(0x6cc48a));
  canvas.fill(outline(slab, 2.2f), rgb(kInk));
  return canvas.toImage();
}

Image drawCrate() {
  Canvas canvas(kTile, kTile);
  const Color ink = rgb(kInk);
  const Shape box = roundRect(4, 4, 56, 56, 5);
  kit::rimmed(canvas, box, paints::linear(4, 4, rgb(0xa8784a), 60, 60, rgb(0x744a2c)), ink, 2.2f);
  canvas.fill(outline(roundRect(10, 10, 44, 44, 3), 2.5f), rgb(0x4e3020));
  canvas.fill(capsule(12, 12, 52, 52, 3.0f), rgb(0x4e3020));
  return canvas.toImage();
}

Image drawSpikes() {
  Canvas canvas(kTile, 32);
  const Color ink = rgb(kInk);
  for (int i = 0; i < 4; ++i) {
    // Centres fall at 8, 24, 40 and 56. With a half width of 7 the spikes span 1 to 15, 17 to 31
    // and so on, which leaves the same gap of 2 between neighbouring tiles.
    const float x = 8.0f + 16.0f * static_cast<float>(i);
    kit::rimmed(canvas, polygon({{x - 7, 30}, {x, 4}, {x + 7, 30}}), paints::linear(x - 4, 6, rgb(0xe6edf5), x + 4, 30, rgb(0x7a86a6)),
                ink, 1.6f);
  }
  return canvas.toImage();
}

// The checkpoint: a pole with a pennant that is furled and grey until reached, then raised and lit.
Image drawCheckpoint(bool raised) {
  Canvas canvas(64, 128);
  const Color ink = rgb(kInk);
  kit::rimmed(canvas, roundRect(12, 10, 6, 114, 3), paints::solid(rgb(0x9aa2be)), ink, 1.8f);
  kit::rimmed(canvas, circle(15, 9, 5), paints::solid(raised ? rgb(kAmber) : rgb(0x9aa2be)), ink, 1.8f);
  kit::rimmed(canvas, roundRect(4, 118, 22, 8, 3), paints::solid(rgb(0x5a5f7a)), ink, 1.8f);
  if (raised) {
    const Shape pennant = polygon({{18, 16}, {58, 26}, {50, 34}, {58, 44}, {18, 52}});
    kit::rimmed(canvas, pennant, paints::linear(18, 16, rgb(0xffc45a), 58, 52, rgb(kAmberDeep)), ink, 1.8f);
    canvas.fill(circle(32, 34, 5), rgb(kFlame));
    kit::glow(canvas, 15, 9, 16, rgb(kAmber, 0.6f));
  } else {
    const Shape furled = polygon({{18, 84}, {30, 88}, {28, 112}, {18, 114}});
    kit::rimmed(canvas, furled, paints::linear(18, 84, rgb(0x8088a8), 30, 114, rgb(0x5a607e)), ink, 1.8f);
  }
  return canvas.toImage();
}

// The teleport: an upright oval ring with arms of light turning inside it.
Image drawPortal(float turn) {
  Canvas canvas(112, 144);
  const Color ink = rgb(kInk);
  // Read from right to left: move the centre to the origin, stretch the height by 1.3, move back.
  // The shapes below can then be drawn as circles around (56, 72) and still come out oval.
  const Transform squash = Transform::translation(56, 72) * Transform::scaling(1.0f, 1.3f) * Transform::translation(-56, -72);
  canvas.setTransform(squash);
  canvas.fill(circle(56, 72, 44), paints::radial(56, 72, 0, rgb(0x2a1c5a, 0.95f), 44, rgb(0x5b3fb0, 0.9f)));
  for (int arm = 0; arm < 3; ++arm) {
    std::vector<Vec2> points;
    for (int k = 0; k <= 14; ++k) {
      const float t = static_cast<float>(k) / 14.0f;
      // The arms start a third of a turn apart. Along each one t grows from 0 to 1, which moves
      // the point from the centre out to radius 40 while it turns by 2.4 radians.
      const float a = turn + static_cast<float>(arm) * 2 * kPi / 3 + t * 2.4f;
      points.push_back({56 + std::cos(a) * 40 * t, 72 + std::sin(a) * 40 * t});
    }
    canvas.fill(polyline(points, 2.6f), rgb(0x9ef0ff, 0.75f));
  }
  kit::glow(canvas, 56, 72, 22, rgb(0xbff6ff, 0.6f));
  canvas.fill(ring(56, 72, 44, 8), paints::linear(20, 30, rgb(0xc6a8ff), 90, 110, rgb(0x6a48c8)));
  canvas.fill(outline(ring(56, 72, 44, 8), 2.0f), ink);
  return canvas.toImage();
}

// A lamp post, where the document can put a light.
Image drawLampPost() {
  Canvas canvas(48, 160);
  const Color ink = rgb(kInk);
  kit::rimmed(canvas, roundRect(20, 36, 8, 118, 3), paints::solid(rgb(0x3a3f5e)), ink, 1.8f);
  kit::rimmed(canvas, roundRect(12, 148, 24, 10, 4), paints::solid(rgb(0x3a3f5e)), ink, 1.8f);
  kit::rimmed(canvas, polygon({{10, 16}, {38, 16}, {32, 8}, {16, 8}}), paints::solid(rgb(0x3a3f5e)), ink, 1.8f);
  kit::rimmed(canvas, roundRect(13, 16, 22, 22, 4), paints::radial(24, 27, 1, rgb(0xfff6c8), 12, rgb(kAmber)), ink, 1.8f);
  kit::glow(canvas, 24, 27, 22, rgb(kAmber, 0.55f));
  return canvas.toImage();
}

// Particles are white so each emitter tints them with its own colours.
Image drawSpark() {
  Canvas canvas(32, 32);
  kit::glow(canvas, 16, 16, 15.5f, rgb(0xffffff, 1.0f));
  canvas.fill(circle(16, 16, 3), rgb(0xffffff));
  return canvas.toImage();
}

Image drawDust() {
  Canvas canvas(32, 32);
  Lcg random(31);
  for (int i = 0; i < 5; ++i) {
    // Centres between 10 and 22 with radii up to 8 keep each puff within 2 to 30, so the canvas
    // edge cuts none of them.
    const float x = random.range(10, 22), y = random.range(10, 22), r = random.range(5, 8);
    canvas.fill(circle(x, y, r), paints::radial(x, y, 0, rgb(0xffffff, 0.7f), r, rgb(0xffffff, 0.0f)));
  }
  return canvas.toImage();
}

Image drawStar() {
  Canvas canvas(32, 32);
  const Shape star = polygon({{16, 1}, {19, 13}, {31, 16}, {19, 19}, {16, 31}, {13, 19}, {1, 16}, {13, 13}});
  canvas.fill(star, rgb(0xffffff));
  kit::glow(canvas, 16, 16, 9, rgb(0xffffff, 0.8f));
  return canvas.toImage();
}

}  // namespace

void drawWorld(ArtSet& set) {
  set.add("ground_left", drawGround(Edge::kLeft));
  set.add("ground_middle", drawGround(Edge::kMiddle));
  set.add("ground_right", drawGround(Edge::kRight));
  set.add("ground_fill", drawGround(Edge::kNone));
  set.add("platform_left", drawPlatform(Edge::kLeft));
  set.add("platform_middle", drawPlatform(Edge::kMiddle));
  set.add("platform_right", drawPlatform(Edge::kRight));
  set.add("crate", drawCrate());
  set.add("spikes", drawSpikes());
  set.add("checkpoint_down", drawCheckpoint(false));
  set.add("checkpoint_up", drawCheckpoint(true));
  // The four turns are 0, 30, 60 and 90 degrees. A fifth would be 120, where each arm takes the
  // place of the next and the picture matches the first, so the frames loop without a jump.
  for (int i = 0; i < 4; ++i) {
    set.add("portal_" + std::to_string(i), drawPortal(static_cast<float>(i) / 4.0f * 2 * kPi / 3));
  }
  set.add("lamp_post", drawLampPost());
  set.add("particle_spark", drawSpark());
  set.add("particle_dust", drawDust());
  set.add("particle_star", drawStar());
}

}  // namespace tools::art
