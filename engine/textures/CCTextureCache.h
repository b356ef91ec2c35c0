#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/CCObject.h"

namespace cc {

class CCTexture2D;

// Textures loaded from image files, shared by full path. The cache owns them; whoever keeps one
// beyond the current frame retains it.
class CCTextureCache : public CCObject {
 public:
  static CCTextureCache* sharedTextureCache();
  // Drops the cache and its references (textures still retained elsewhere live on).
  static void purgeSharedTextureCache();

  ~CCTextureCache() override;

  // The texture of an image file (path resolved by CCFileUtils), loaded on the first request and kept
  // under its full path. Null, with one log line, when the file is missing or cannot be decoded.
  CCTexture2D* addImage(const char* path);
  // Lookup only, under the same key as addImage; null when not loaded.
  CCTexture2D* textureForKey(const char* path) const;

  void removeTexture(CCTexture2D* texture);
  void removeTextureForKey(const char* path);
  // Drops the textures nobody else retains.
  void removeUnusedTextures();
  void removeAllTextures();

  // Engine addition: number of textures held.
  unsigned int count() const { return static_cast<unsigned int>(m_textures.size()); }

 private:
  CCTextureCache() = default;

  std::unordered_map<std::string, CCTexture2D*> m_textures;  // retained
};

}  // namespace cc
