/*
 * Builds a solid rectangle by stretching a one-pixel texture over the requested size, after
 * reducing unusable sides to zero.
 */
#include "model/core/KXColorSprite.h"

#include <cmath>

#include "engine/sprites/CCSprite.h"
#include "engine/textures/CCTexture2D.h"
#include "platform/DebugLog.h"

cc::CCSprite* createColorSprite(cc::CCSize size, cc::ccColor4B colour) {
  // The negated comparisons also catch NaN, for which a plain "<= 0" would be false.
  if (!(size.width > 0.0f) || !(size.height > 0.0f) || !std::isfinite(size.width) || !std::isfinite(size.height)) {
    debugLog("createColorSprite: size %g x %g has no area: the sprite draws nothing", static_cast<double>(size.width),
             static_cast<double>(size.height));
    // Each side is corrected alone: -5 x 20 becomes 0 x 20.
    if (!(size.width > 0.0f) || !std::isfinite(size.width)) size.width = 0.0f;
    if (!(size.height > 0.0f) || !std::isfinite(size.height)) size.height = 0.0f;
  }
  cc::CCSprite* sprite = cc::CCSprite::create();
  const unsigned char pixel[4] = {colour.r, colour.g, colour.b, colour.a};
  cc::CCTexture2D* texture = new cc::CCTexture2D();
  // Code 7: the four bytes are one RGBA8888 pixel.
  if (texture->initWithData(pixel, static_cast<cc::CCTexture2DPixelFormat>(7), 1, 1, size)) {
    sprite->setTexture(texture);
  }
  // The sprite holds the texture now.
  texture->release();
  sprite->setTextureRect(cc::CCRect(0.0f, 0.0f, size.width, size.height));
  return sprite;
}
