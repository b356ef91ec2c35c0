/*
 * Decodes image files or bytes in memory through SDL_image into tightly packed RGBA rows with
 * premultiplied alpha. Both initWithImageFile() and decode() end in initWithImageData(), which
 * clears the earlier pixels and size first and sets the new size only at the end, so a failed
 * decode leaves an image of size zero.
 */
#include "engine/textures/CCImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/platform/CCFileUtils.h"
#include "platform/DebugLog.h"

namespace cc {

bool CCImage::initWithImageFile(const char* path) {
  CCFileUtils* files = CCFileUtils::sharedFileUtils();
  if (path == nullptr || !files->isFileExist(path)) {
    debugLog("[CCImage] image file is missing: %s", path ? files->fullPathForFilename(path).c_str() : "(null)");
    return false;
  }
  std::string contents;
  if (!files->getFileData(path, contents)) return false;
  // The full path serves only to name the image in log messages.
  return initWithImageData(contents.data(), contents.size(), files->fullPathForFilename(path).c_str());
}

CCImage* CCImage::decode(const std::string& bytes, const char* name) {
  auto* image = new CCImage();
  if (!image->initWithImageData(bytes.data(), bytes.size(), name)) {
    image->release();
    return nullptr;
  }
  // Not autoreleased: the caller owns the reference made by new and must release it.
  return image;
}

bool CCImage::initWithImageData(const void* data, size_t size, const char* name) {
  m_pixels.clear();
  m_uWidth = m_uHeight = 0;
  if (name == nullptr) name = "(image data)";
  // SDL takes the size as an int, hence the upper limit.
  if (data == nullptr || size == 0 || size > static_cast<size_t>(INT32_MAX)) {
    debugLog("[CCImage] no image data in %s", name);
    return false;
  }
  SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
  // The 1 makes SDL_image close the stream, even when decoding fails.
  SDL_Surface* decoded = stream ? IMG_Load_RW(stream, 1) : nullptr;
  if (decoded == nullptr) {
    debugLog("[CCImage] cannot decode %s: %s", name, IMG_GetError());
    return false;
  }
  // Read before the conversion, since the RGBA surface has an alpha channel whatever the source
  // had.
  const bool hasAlpha = SDL_ISPIXELFORMAT_ALPHA(decoded->format->format) || decoded->format->Amask != 0 ||
                        SDL_HasColorKey(decoded) == SDL_TRUE;
  if (decoded->w <= 0 || decoded->h <= 0 || static_cast<unsigned int>(decoded->w) > kMaxSide ||
      static_cast<unsigned int>(decoded->h) > kMaxSide) {
    debugLog("[CCImage] %s is %d x %d: sides must be 1 to %u pixels", name, decoded->w, decoded->h, kMaxSide);
    SDL_FreeSurface(decoded);
    return false;
  }
  // RGBA32 is the byte order R, G, B, A whatever the machine's endianness.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(decoded);
  if (rgba == nullptr) {
    debugLog("[CCImage] cannot convert %s to RGBA: %s", name, SDL_GetError());
    return false;
  }
  const unsigned int width = static_cast<unsigned int>(rgba->w);
  const unsigned int height = static_cast<unsigned int>(rgba->h);
  // Multiplied as size_t rather than unsigned int; a 2 x 3 image takes 24 bytes.
  m_pixels.resize(static_cast<size_t>(width) * height * 4);
  if (SDL_MUSTLOCK(rgba)) SDL_LockSurface(rgba);
  const unsigned char* source = static_cast<const unsigned char*>(rgba->pixels);
  for (unsigned int row = 0; row < height; ++row) {
    // Surface rows may be padded, so the source steps by pitch while the output steps by width *
    // 4.
    const unsigned char* in = source + static_cast<size_t>(row) * static_cast<size_t>(rgba->pitch);
    unsigned char* out = &m_pixels[static_cast<size_t>(row) * width * 4];
    for (unsigned int column = 0; column < width; ++column, in += 4, out += 4) {
      // With alpha 128, a channel of 255 becomes (32640 + 127) / 255 = 128 and 100 becomes 50;
      // opaque pixels keep their values.
      const unsigned int alpha = in[3];
      // Rounded c x a / 255.
      out[0] = static_cast<unsigned char>((in[0] * alpha + 127) / 255);
      out[1] = static_cast<unsigned char>((in[1] * alpha + 127) / 255);
      out[2] = static_cast<unsigned char>((in[2] * alpha + 127) / 255);
      out[3] = static_cast<unsigned char>(alpha);
    }
  }
  if (SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  m_uWidth = width;
  m_uHeight = height;
  m_bHasAlpha = hasAlpha;
  return true;
}

}  // namespace cc
