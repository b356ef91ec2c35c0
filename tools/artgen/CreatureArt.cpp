/*
 * Draws the gloom and the moth as separate still frames and stores each one in the ArtSet under
 * its own name. drawCreatures keeps the poses in small tables and passes them to drawGloom and
 * drawMoth, which start a fresh canvas on each call and share no state. Within a picture the parts
 * are painted back to front at fixed coordinates, and the canvas transform alone poses them.
 */
#include <cmath>
#include <string>

#include "tools/artgen/Art.h"
#include "tools/artgen/ArtKit.h"

namespace tools::art {

namespace {

using namespace shapes;
using namespace kit::palette;

// The walking gloom: a blob of shadow that faces left, squashing as it creeps.
Image drawGloom(float stretch, float lean, bool squashed) {
  Canvas canvas(72, 64);
  const Color ink = rgb(kInk);
  // Read right to left: the ground point (36, 60) goes to the origin, the body is squashed, then
  // tilted, then put back, so it creeps without sliding. Width squared times height stays
  // constant: stretch 0.84 gives 0.84 of the height and about 1.09 of the width.
  canvas.setTransform(Transform::translation(36, 60) * Transform::rotation(lean) *
                      Transform::scaling(1.0f / std::sqrt(stretch), stretch) * Transform::translation(-36, -60));
  const Shape body = unite(unite(ellipse(36, 38, 26, 22), roundRect(12, 44, 48, 16, 8)),
                           unite(circle(18, 57, 5), circle(54, 57, 5)));
  kit::rimmed(canvas, body, paints::linear(24, 16, rgb(0x8c6cc4), 40, 62, rgb(kGloom)), ink, 2.2f);
  canvas.fill(ellipse(28, 27, 9, 5), rgb(0xb49ae0, 0.55f));
  const Color eye = rgb(kWarning);
  // Crosses stand in for the eyes, so this branch returns before the brows, pupils and glow.
  if (squashed) {
    for (float ex : {25.0f, 41.0f}) {
      canvas.fill(capsule(ex - 4, 34, ex + 4, 42, 1.5f), ink);
      canvas.fill(capsule(ex - 4, 42, ex + 4, 34, 1.5f), ink);
    }
    return canvas.toImage();
  }
  for (float ex : {25.0f, 41.0f}) {
    // Angry eyes: a round eye with its top cut by a slanted brow.
    const Shape eyeShape = subtract(circle(ex, 38, 5.5f), polygon({{ex - 8, 26}, {ex + 8, 26}, {ex + 8, 37}, {ex - 8, 33}}));
    kit::rimmed(canvas, eyeShape, paints::solid(eye), ink, 1.5f);
    canvas.fill(circle(ex - 1.5f, 40, 1.8f), ink);
  }
  kit::glow(canvas, 33, 39, 16, rgb(kWarning, 0.25f));
  return canvas.toImage();
}

// The flying moth: a furry body between two broad wings that beat.
Image drawMoth(float wingAngle, float bob) {
  Canvas canvas(88, 72);
  const Color ink = rgb(kInk);
  const Transform base = Transform::translation(0, bob);
  for (int side : {-1, 1}) {
    const float s = static_cast<float>(side);
    // The turn about the shoulder (44, 32) happens before the mirroring, so both wing tips move
    // together; the other order would lift one and drop the other. A positive wingAngle raises the
    // tips.
    canvas.setTransform(base * Transform::translation(44, 32) * Transform::scaling(s, 1) *
                        Transform::rotation(-wingAngle) * Transform::translation(-44, -32));
    // Shape space draws the right wing; the scaling mirrors it for the left.
    const Shape upper = ellipse(62, 24, 19, 13);
    const Shape lower = ellipse(56, 42, 12, 9);
    kit::rimmed(canvas, unite(upper, lower), paints::radial(52, 30, 4, rgb(0xa48ad8), 24, rgb(0x5d4a96)), ink, 2.0f);
    canvas.fill(circle(66, 23, 4.5f), rgb(kWarning, 0.9f));
    canvas.fill(circle(66, 23, 2.0f), rgb(0xffd0d8));
    canvas.fill(capsule(48, 30, 74, 18, 0.8f), rgb(kInk, 0.5f));
  }
  // Drops the last wing's turn and keeps only the bob. The body then covers the wing roots, and
  // the head covers the lower ends of the antennae.
  canvas.setTransform(base);
  kit::rimmed(canvas, ellipse(44, 38, 8, 14), paints::linear(38, 26, rgb(0x6e5aa8), 50, 52, rgb(0x3d2f66)), ink, 2.0f);
  canvas.fill(polyline({{41, 16}, {37, 8}, {32, 6}}, 1.1f), ink);
  canvas.fill(polyline({{47, 16}, {51, 8}, {56, 6}}, 1.1f), ink);
  kit::rimmed(canvas, circle(44, 21, 7.5f), paints::solid(rgb(0x4a3a7e)), ink, 2.0f);
  canvas.fill(ellipse(40.5f, 21, 2.2f, 2.8f), rgb(kWarning));
  canvas.fill(ellipse(47.5f, 21, 2.2f, 2.8f), rgb(kWarning));
  return canvas.toImage();
}

}  // namespace

void drawCreatures(ArtSet& set) {
  // Frames 1 and 3 are equal, so a loop over the four squashes and recovers evenly. Negative lean
  // tips the top to the left, the way the gloom faces.
  const float stretch[4] = {1.0f, 0.92f, 0.84f, 0.92f};
  const float lean[4] = {0.0f, -3.0f, -6.0f, -3.0f};
  for (int i = 0; i < 4; ++i) set.add("gloom_walk_" + std::to_string(i), drawGloom(stretch[i], lean[i], false));
  set.add("gloom_squashed", drawGloom(0.45f, 0, true));
  // y grows downwards, so the body hangs lowest, by 3 pixels, in the frame where the wings are
  // raised.
  const float wings[4] = {-30.0f, -5.0f, 22.0f, -5.0f};
  const float bob[4] = {0.0f, 1.5f, 3.0f, 1.5f};
  for (int i = 0; i < 4; ++i) set.add("moth_fly_" + std::to_string(i), drawMoth(wings[i], bob[i]));
}

}  // namespace tools::art
