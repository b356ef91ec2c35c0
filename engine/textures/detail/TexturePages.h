#pragma once
// Internal to engine/textures: the GL textures (pages) that pictures made by initWithImageInPage share.

namespace cc {

class CCTexture2D;

namespace detail {

// Copies the texture's pixels, with a border of one texel repeating its edges, into a page with room
// for them, so that linear filtering reads at its edges what clamping to its own edges would; sets
// the texture's page (retained) and region. A page is as wide as the widest picture pages take and
// grows in height, a row of pictures at a time, up to a limit; then another begins. False when the
// picture is too large for a page or the copy cannot be made: the texture keeps a GL texture of its
// own.
bool placeInPage(CCTexture2D& texture);

// The texture no longer lies in its page (it goes away, or takes other contents).
void leavePage(CCTexture2D& texture);

}  // namespace detail
}  // namespace cc
