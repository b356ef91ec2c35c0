/*
 * Draws the interface pictures: buttons, character icons, panels, the loading bar, the HUD pill
 * and the title. drawInterface walks the icon table, builds each shape and has drawButton paint it
 * twice, raised and pressed; the other pieces come from one function each. Depth comes from
 * painting order, with an ink silhouette first and smaller coloured shapes on top, so reordering
 * fills changes what is visible. The drawing functions share no canvas or other changing state,
 * and their results meet only in the ArtSet.
 */
#include <cmath>
#include <functional>
#include <string>

#include "tools/artgen/Art.h"
#include "tools/artgen/ArtKit.h"

namespace tools::art {

namespace {

using namespace shapes;
using namespace kit::palette;

constexpr float kPi = 3.14159265f;

// Icon shapes in a 96 x 96 box centred near (48, 46).
Shape speaker() {
  // The cone overlaps the box by two pixels so they join, and ends at x = 48 + 1.5 = 49.5 once
  // grown.
  return unite(roundRect(26, 38, 12, 16, 2), grow(polygon({{36, 40}, {48, 30}, {48, 62}, {36, 52}}), 1.5f));
}

// Keeps what lies right of fromX, for shapes whose y stays within 0 to 96.
Shape rightHalf(Shape s, float fromX) { return intersect(s, roundRect(fromX, 0, 96, 96, 0)); }

Shape note(float x, float y) {
  // The head is tilted while centred on the origin and moved afterwards; the other order would
  // swing it around the origin, away from its stem.
  const Shape head = transformed(ellipse(0, 0, 8, 6), Transform::translation(x, y) * Transform::rotation(-20));
  return unite(unite(head, capsule(x + 7, y - 2, x + 7, y - 30, 2.5f)), capsule(x + 7, y - 30, x + 19, y - 22, 2.5f));
}

Shape slash() { return capsule(28, 26, 68, 66, 3.5f); }

// size is the reach of the strokes' centre lines from the middle; the round ends add 3.2.
// cross(62, 46, 7) thus starts at x = 51.8, clear of the speaker's cone.
Shape cross(float x, float y, float size) {
  return unite(capsule(x - size, y - size, x + size, y + size, 3.2f), capsule(x - size, y + size, x + size, y - size, 3.2f));
}

// s mirrors the points about x = 48: the tip is at 58 when pointing right and at 38 when pointing
// left.
Shape chevron(bool right) {
  const float s = right ? 1.0f : -1.0f;
  return polyline({{48 - 8 * s, 28}, {48 + 10 * s, 46}, {48 - 8 * s, 64}}, 5.5f);
}

// (x, y) is the centre of the head. The rounding of the cloak is multiplied by scale too, so
// figures of different sizes keep the same proportions.
Shape hoodSilhouette(float x, float y, float scale) {
  return unite(circle(x, y, 9 * scale), grow(polygon({{x - 6 * scale, y + 6 * scale}, {x + 6 * scale, y + 6 * scale},
                                                      {x + 11 * scale, y + 24 * scale}, {x - 11 * scale, y + 24 * scale}}),
                                             2 * scale));
}

// An arc of the circle (x, y, r) from angle a0 to a1 (radians, clockwise from the right).
Shape arc(float x, float y, float r, float a0, float a1, float width) {
  std::vector<Vec2> points;
  // 24 straight pieces need 25 points, hence the inclusive bound. For the exit icon's 288 degrees
  // each piece turns 12 degrees, and the round joints hide the corners.
  for (int k = 0; k <= 24; ++k) {
    const float a = a0 + (a1 - a0) * static_cast<float>(k) / 24.0f;
    points.push_back({x + r * std::cos(a), y + r * std::sin(a)});
  }
  return polyline(points, width * 0.5f);
}

// An icon's name, from which the picture names are made, and a function that builds its shape when
// called, so the table itself holds no finished shapes.
struct ButtonIcon {
  const char* name;
  std::function<Shape()> shape;
};

const ButtonIcon kIcons[] = {
    {"play", [] { return grow(polygon({{39, 30}, {64, 46}, {39, 62}}), 2.5f); }},
    {"characters", [] { return unite(hoodSilhouette(38, 34, 0.95f), hoodSilhouette(60, 38, 0.8f)); }},
    {"sound_on", [] {
       // Both rings are centred on the speaker and cut at x = 52, which leaves a gap of 2.5 pixels
       // after the cone.
       return unite(speaker(), unite(rightHalf(ring(48, 46, 10, 4.5f), 52), rightHalf(ring(48, 46, 19, 4.5f), 52)));
     }},
    {"sound_off", [] { return unite(speaker(), cross(62, 46, 7)); }},
    {"music_on", [] { return note(42, 60); }},
    {"music_off", [] { return unite(note(42, 60), slash()); }},
    {"fullscreen", [] {
       const float r = 3.2f;
       return unite(unite(polyline({{28, 38}, {28, 28}, {38, 28}}, r), polyline({{58, 28}, {68, 28}, {68, 38}}, r)),
                    unite(polyline({{68, 54}, {68, 64}, {58, 64}}, r), polyline({{38, 64}, {28, 64}, {28, 54}}, r)));
     }},
    {"exit", [] { return unite(arc(48, 48, 17, -kPi * 0.3f, kPi * 1.3f, 6.5f), capsule(48, 24, 48, 44, 3.3f)); }},
    {"pause", [] { return unite(roundRect(33, 28, 11, 36, 3), roundRect(52, 28, 11, 36, 3)); }},
    {"restart", [] {
       // The arc runs clockwise from upper right to upper left and leaves 54 degrees open at the
       // top. The arrowhead sits on its starting end, near (56, 32).
       return unite(arc(48, 47, 17, -kPi * 0.35f, kPi * 1.35f, 6.5f), grow(polygon({{52, 22}, {66, 30}, {52, 38}}), 1.0f));
     }},
    {"menu", [] {
       return unite(unite(capsule(30, 32, 66, 32, 3.5f), capsule(30, 46, 66, 46, 3.5f)), capsule(30, 60, 66, 60, 3.5f));
     }},
    {"back", [] {
       return unite(polyline({{40, 34}, {56, 34}, {63, 41}, {63, 52}, {56, 59}, {36, 59}}, 3.5f),
                    grow(polygon({{26, 34}, {40, 24}, {40, 44}}), 1.0f));
     }},
    {"arrow_left", [] { return chevron(false); }},
    {"arrow_right", [] { return chevron(true); }},
};

// A round amber button with a lip below it; pressed, it sinks onto the lip and darkens.
Image drawButton(const Shape& icon, bool pressed) {
  Canvas canvas(96, 96);
  const Color ink = rgb(kInk);
  // The lower disc is centred 4 pixels below the face, so a sink of 4 puts the face exactly over
  // it and the lip disappears. Only fills after setTransform move; the icon sinks with the face.
  const float sink = pressed ? 4.0f : 0.0f;
  canvas.fill(circle(48, 50, 43), ink);
  canvas.fill(circle(48, 50, 40), rgb(0xa8561c));
  canvas.setTransform(Transform::translation(0, sink));
  canvas.fill(circle(48, 46, 43), ink);
  const Color top = pressed ? rgb(0xf0a03a) : rgb(0xffcf6a);
  const Color bottom = pressed ? rgb(0xc86a22) : rgb(kAmberDeep);
  canvas.fill(circle(48, 46, 40), paints::linear(48, 8, top, 48, 86, bottom));
  canvas.fill(intersect(ring(48, 46, 34, 3), roundRect(0, 0, 96, 36, 0)), rgb(0xffffff, pressed ? 0.15f : 0.35f));
  canvas.fill(transformed(icon, Transform::translation(0, 2.5f)), rgb(0x7a3b12, 0.55f));
  canvas.fill(icon, rgb(kCream));
  return canvas.toImage();
}

Image drawWideButton(bool pressed) {
  Canvas canvas(256, 88);
  const Color ink = rgb(kInk);
  // Here the base lies 7 pixels below the face, so a sink of 4 still leaves 3 pixels of lip when
  // pressed.
  const float sink = pressed ? 4.0f : 0.0f;
  canvas.fill(roundRect(3, 10, 250, 74, 30), ink);
  canvas.fill(roundRect(6, 13, 244, 68, 27), rgb(0xa8561c));
  canvas.setTransform(Transform::translation(0, sink));
  canvas.fill(roundRect(3, 3, 250, 74, 30), ink);
  const Color top = pressed ? rgb(0xf0a03a) : rgb(0xffcf6a);
  const Color bottom = pressed ? rgb(0xc86a22) : rgb(kAmberDeep);
  canvas.fill(roundRect(6, 6, 244, 68, 27), paints::linear(0, 6, top, 0, 74, bottom));
  canvas.fill(roundRect(24, 12, 208, 6, 3), rgb(0xffffff, pressed ? 0.15f : 0.35f));
  return canvas.toImage();
}

Shape padlock(float x, float y, float s) {
  // The ring's band covers 6.75 s to 11.25 s from the middle, and the straight legs below use the
  // same span. They overlap both the ring and the body, so no seam shows at either joint.
  const Shape shackle = intersect(ring(x, y - 4 * s, 9 * s, 4.5f * s), roundRect(x - 20 * s, y - 20 * s, 40 * s, 17 * s, 0));
  const Shape legs = unite(roundRect(x - 11.25f * s, y - 5 * s, 4.5f * s, 8 * s, 0), roundRect(x + 6.75f * s, y - 5 * s, 4.5f * s, 8 * s, 0));
  return unite(unite(shackle, legs), roundRect(x - 15 * s, y + 1 * s, 30 * s, 24 * s, 4 * s));
}

Image drawLock() {
  Canvas canvas(48, 56);
  const Color ink = rgb(kInk);
  kit::rimmed(canvas, padlock(24, 22, 1.0f), paints::linear(10, 10, rgb(0xffd27a), 38, 48, rgb(0xc8862a)), ink, 2.2f);
  // The keyhole is placed for a padlock at (24, 22) with scale 1, whose body spans y = 23 to 47;
  // move them together.
  canvas.fill(unite(circle(24, 32, 3.5f), roundRect(22.5f, 33, 3, 8, 1)), ink);
  return canvas.toImage();
}

// One state at a time, so an icon cannot be both locked and selected.
enum class IconState { kRegular, kLocked, kSelected };

Image drawCharacterIcon(unsigned light, unsigned main, IconState state) {
  Canvas canvas(112, 112);
  const Color ink = rgb(kInk);
  // Painted first, so the disc of radius 48 hides all but the outer part of the glow.
  if (state == IconState::kSelected) kit::glow(canvas, 56, 56, 56, rgb(kAmber, 0.8f));
  canvas.fill(circle(56, 56, 48), ink);
  canvas.fill(circle(56, 56, 45), paints::linear(56, 10, rgb(0x2c3670), 56, 100, rgb(0x161c40)));
  const bool locked = state == IconState::kLocked;
  // A locked icon ignores light and main, so the locked pictures of all heroes come out the same.
  kit::hood(canvas, 56, 60, 26, locked ? rgb(0x7a7f98) : rgb(light), locked ? rgb(0x555a74) : rgb(main));
  canvas.fill(ring(56, 56, 46, 5), state == IconState::kSelected ? rgb(0xffe08a) : rgb(locked ? 0x5a5f7a : kAmber));
  if (locked) {
    // The veil dims the hood and disc; the padlock follows it and keeps its full brightness.
    canvas.fill(circle(56, 56, 45), rgb(kNightDeep, 0.45f));
    kit::rimmed(canvas, padlock(80, 80, 0.8f), paints::solid(rgb(0xffd27a)), ink, 2.0f);
  }
  return canvas.toImage();
}

Image drawPanel(int w, int h) {
  Canvas canvas(w, h);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  // For the three filled layers inset plus radius is 32 (2 + 30, 5 + 27, 10 + 22), which keeps the
  // corners concentric and the bands even.
  canvas.fill(roundRect(2, 2, fw - 4, fh - 4, 30), rgb(kInk));
  canvas.fill(roundRect(5, 5, fw - 10, fh - 10, 27), rgb(kAmber));
  canvas.fill(roundRect(10, 10, fw - 20, fh - 20, 22), paints::linear(0, 10, rgb(0x283068, 0.97f), 0, fh - 10, rgb(0x141a3c, 0.97f)));
  canvas.fill(outline(roundRect(18, 18, fw - 36, fh - 36, 16), 1.5f), rgb(kAmber, 0.35f));
  return canvas.toImage();
}

Image drawLoadingFrame() {
  Canvas canvas(440, 48);
  canvas.fill(roundRect(2, 2, 436, 44, 22), rgb(kInk));
  canvas.fill(roundRect(5, 5, 430, 38, 19), rgb(kAmber));
  // The trough has the same size and radius as the picture from drawLoadingFill, which fits it at
  // an offset of (8, 8). Change both together.
  canvas.fill(roundRect(8, 8, 424, 32, 16), rgb(0x10142e));
  return canvas.toImage();
}

Image drawLoadingFill() {
  Canvas canvas(424, 32);
  canvas.fill(roundRect(0, 0, 424, 32, 16), paints::linear(0, 0, rgb(0xffe08a), 0, 32, rgb(kAmberDeep)));
  canvas.fill(roundRect(12, 5, 400, 5, 2.5f), rgb(0xffffff, 0.45f));
  return canvas.toImage();
}

Image drawHudPill() {
  Canvas canvas(224, 64);
  canvas.fill(roundRect(2, 2, 220, 60, 30), rgb(kInk, 0.85f));
  canvas.fill(outline(roundRect(5, 5, 214, 54, 27), 3), rgb(kAmber));
  return canvas.toImage();
}

// The title: the name in stroked capitals, a lantern hanging from the T.
Image drawTitle() {
  Canvas canvas(640, 256);
  const Color ink = rgb(kInk);
  // A wide oval of light that fades out inside the picture.
  canvas.setTransform(Transform::translation(320, 120) * Transform::scaling(2.4f, 1) * Transform::translation(-320, -120));
  kit::glow(canvas, 320, 120, 128, rgb(kAmber, 0.22f));
  // Without this reset the lettering would be stretched 2.4 times sideways like the glow.
  canvas.setTransform(Transform());
  const Shape lantern = kit::lettering("LANTERN", 76, 30, 12, 7.5f);
  const Shape run = kit::lettering("RUN", 218, 150, 11, 7.0f);
  // Joined into one shape so that the shadow, the outline and a single gradient run across both
  // words.
  const Shape name = unite(lantern, run);
  canvas.fill(transformed(grow(name, 5), Transform::translation(0, 6)), rgb(kInk, 0.6f));
  canvas.fill(grow(name, 5), ink);
  canvas.fill(name, paints::linear(0, 30, rgb(0xfff4cf), 0, 230, rgb(kAmber)));
  // The T's bar is the fourth letter's top: hang the lantern under its right end.
  kit::lantern(canvas, 76 + 3 * 72 + 40, 36, 40, 8, true);
  return canvas.toImage();
}

}  // namespace

void drawInterface(ArtSet& set) {
  for (const ButtonIcon& icon : kIcons) {
    // Built once and used for both states, since drawButton does the sinking through the canvas
    // transform.
    const Shape shape = icon.shape();
    set.add(std::string("button_") + icon.name, drawButton(shape, false));
    set.add(std::string("button_") + icon.name + "_pressed", drawButton(shape, true));
  }
  set.add("button_wide", drawWideButton(false));
  set.add("button_wide_pressed", drawWideButton(true));
  set.add("lock", drawLock());
  // These match the light and main cloak colours in CharacterArt.cpp, so an icon and its figure
  // look alike only while both are kept the same.
  const struct {
    const char* name;
    unsigned light, main;
  } heroes[] = {{"ember", 0xf29a5a, 0xe0703a}, {"frost", 0x74cfe6, 0x3a9fc4}};
  for (const auto& hero : heroes) {
    const std::string base = std::string("character_icon_") + hero.name;
    set.add(base, drawCharacterIcon(hero.light, hero.main, IconState::kRegular));
    set.add(base + "_locked", drawCharacterIcon(hero.light, hero.main, IconState::kLocked));
    set.add(base + "_selected", drawCharacterIcon(hero.light, hero.main, IconState::kSelected));
  }
  set.add("panel_large", drawPanel(560, 400));
  set.add("panel_small", drawPanel(400, 260));
  set.add("loading_frame", drawLoadingFrame());
  set.add("loading_fill", drawLoadingFill());
  set.add("hud_pill", drawHudPill());
  // drawLoadingCover finds this picture by name and returns an empty image without it, so this has
  // to run first.
  set.add("title", drawTitle());
}

}  // namespace tools::art
