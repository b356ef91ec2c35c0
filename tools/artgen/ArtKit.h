#pragma once

#include "tools/artgen/Canvas.h"
#include "tools/common/Image.h"

// Pieces and colours that several drawings share, so the whole set keeps one look.
namespace tools::art::kit {

namespace palette {
constexpr unsigned kNightDeep = 0x0b1030;
constexpr unsigned kNight = 0x1d2452;
constexpr unsigned kInk = 0x1b1530;     // outlines, faces, feet
constexpr unsigned kAmber = 0xffb640;   // the lantern light: the one warm accent
constexpr unsigned kAmberDeep = 0xe0802a;
constexpr unsigned kFlame = 0xffe08a;
constexpr unsigned kBrass = 0xb5862e;
constexpr unsigned kCream = 0xfff4cf;   // eyes, icons on buttons
constexpr unsigned kGloom = 0x6a4a9c;   // enemies
constexpr unsigned kWarning = 0xff5d7a; // enemy eyes
}  // namespace palette

// A soft round light: colour at the centre fading to nothing at radius, added onto the canvas.
void glow(Canvas& canvas, float x, float y, float radius, Color color);

// A hand lantern whose handle top is at (x, y), hanging at swing degrees (clockwise), size in
// pixels of its body height. Unlit lanterns have grey glass and no light.
void lantern(Canvas& canvas, float x, float y, float size, float swing, bool lit);

// The same shape drawn first grown by width in the rim colour, then itself in its paint: the dark
// border every figure has.
void rimmed(Canvas& canvas, const Shape& shape, const Paint& paint, Color rim, float width);

// A hooded head seen from the front, centred on (x, y), radius r: the character's portrait.
void hood(Canvas& canvas, float x, float y, float r, Color light, Color main);

// Capital letters drawn as thick strokes on a 4 x 6 grid, for the title. Only the letters of the
// game's name are known; unit is the grid step in pixels, (x, y) the top-left of the first letter.
Shape lettering(const char* text, float x, float y, float unit, float strokeRadius);

// Multiplies every pixel's alpha.
void fade(Image& image, float opacity);

}  // namespace tools::art::kit
