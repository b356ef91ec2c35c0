/*
 * Maps full file paths to loaded textures and holds one reference to each. addImage resolves the
 * path, returns a known texture or decodes the file and stores the result; the removal methods
 * drop the entry and its reference together. Returned pointers carry no reference for the caller,
 * so a removal can destroy a texture that was not retained.
 */
#include "engine/textures/CCTextureCache.h"

#include "engine/platform/CCFileUtils.h"
#include "engine/textures/CCImage.h"
#include "engine/textures/CCTexture2D.h"
#include "platform/DebugLog.h"

namespace cc {

namespace {

// Returned by reference so that purging can null the pointer and the next request can build a new
// cache.
CCTextureCache*& sharedInstance() {
  static CCTextureCache* instance = nullptr;
  return instance;
}

}  // namespace

CCTextureCache* CCTextureCache::sharedTextureCache() {
  CCTextureCache*& instance = sharedInstance();
  if (instance == nullptr) instance = new CCTextureCache();
  return instance;
}

void CCTextureCache::purgeSharedTextureCache() {
  CCTextureCache*& instance = sharedInstance();
  CC_SAFE_RELEASE_NULL(instance);
}

CCTextureCache::~CCTextureCache() { removeAllTextures(); }

CCTexture2D* CCTextureCache::addImage(const char* path) {
  if (path == nullptr || *path == '\0') {
    debugLog("[CCTextureCache] no image path given");
    return nullptr;
  }
  // Names that resolve to the same file share one entry.
  const std::string key = CCFileUtils::sharedFileUtils()->fullPathForFilename(path);
  const auto found = m_textures.find(key);
  if (found != m_textures.end()) return found->second;

  CCImage* image = new CCImage();
  CCTexture2D* texture = nullptr;
  if (image->initWithImageFile(key.c_str())) {
    texture = new CCTexture2D();
    // A failure leaves texture null, as a failed decode does, and nothing is stored, so the next
    // request tries the file again.
    if (!texture->initWithImageInPage(image)) CC_SAFE_RELEASE_NULL(texture);
  }
  // The texture has copied the pixels by now.
  image->release();
  if (texture == nullptr) return nullptr;
  // The reference from new passes to the map.
  m_textures.emplace(key, texture);
  return texture;
}

CCTexture2D* CCTextureCache::textureForKey(const char* path) const {
  if (path == nullptr) return nullptr;
  const auto found = m_textures.find(CCFileUtils::sharedFileUtils()->fullPathForFilename(path));
  return found == m_textures.end() ? nullptr : found->second;
}

void CCTextureCache::removeTexture(CCTexture2D* texture) {
  // The map is keyed by path, so finding a texture means walking it; one that is not here keeps
  // its references.
  for (auto entry = m_textures.begin(); entry != m_textures.end(); ++entry) {
    if (entry->second == texture) {
      m_textures.erase(entry);
      texture->release();
      return;
    }
  }
}

void CCTextureCache::removeTextureForKey(const char* path) {
  if (path == nullptr) return;
  const auto found = m_textures.find(CCFileUtils::sharedFileUtils()->fullPathForFilename(path));
  if (found == m_textures.end()) return;
  CCTexture2D* texture = found->second;
  m_textures.erase(found);
  texture->release();
}

void CCTextureCache::removeUnusedTextures() {
  for (auto entry = m_textures.begin(); entry != m_textures.end();) {
    // A count of 1 is the cache's own reference.
    if (entry->second->retainCount() == 1) {
      entry->second->release();
      entry = m_textures.erase(entry);
    } else {
      ++entry;
    }
  }
}

void CCTextureCache::removeAllTextures() {
  std::unordered_map<std::string, CCTexture2D*> textures;
  // The member map is emptied first, so anything run by these releases finds no entry for a
  // texture that is going.
  textures.swap(m_textures);
  for (auto& entry : textures) entry.second->release();
}

}  // namespace cc
