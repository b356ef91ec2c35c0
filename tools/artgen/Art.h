#pragma once

#include <vector>

#include "tools/artgen/ArtSet.h"
#include "tools/common/Image.h"

// The example game's pictures, drawn by code. Each function adds its pictures to the set under their
// logical names; the manifests under examples/lantern-run/source/ name them.
//
// Style: a night palette (indigo sky, blue-green hills, dark pines) with warm amber lantern light as
// the accent; round, soft-edged shapes with a darker rim. Sizes are in pixels at the game's design
// scale (a 1280 x 720 screen).
namespace tools::art {

void drawCharacters(ArtSet& set);   // the lantern bearer in two colours: idle, run, jump, death
void drawCreatures(ArtSet& set);    // the walking gloom and the flying moth
void drawPickups(ArtSet& set);      // coin spin, magnet and shield pick-ups, the shield bubble
void drawWorld(ArtSet& set);        // tiles, checkpoint, portal, lamp post, particles
void drawBackgrounds(ArtSet& set);  // sky, far hills, near pines: each tiles side by side
void drawInterface(ArtSet& set);    // buttons, lock, character icons, panels, loading bar, title
void drawEffects(ArtSet& set);      // light, trail and flag maps; a trail and a banner texture

// The window icon at 48, 32 and 16 pixels, largest first.
std::vector<Image> drawIcon();

// The loading screen's cover ("Default.png" of the game folder): the night scenery and the title over
// the whole 1280 x 720 frame, laid out as the menus show them, from the set's backgrounds and title.
// Empty when the set lacks one of them.
Image drawLoadingCover(const ArtSet& set);

}  // namespace tools::art
