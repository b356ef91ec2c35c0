/*
 * Turns atlas property lists into named sprite frames and hands them out by name or alias. Both
 * addSpriteFramesWithFile overloads resolve the path, skip plists already in m_loadedFiles, read
 * the dictionary and pass it with a texture to addFrames, which checks each entry and stores one
 * retained frame for it. Lookups try real names first, then aliases. The removal methods give up
 * the cache's own reference, so a frame retained elsewhere lives on.
 */
#include "engine/sprites/CCSpriteFrameCache.h"

#include <cmath>

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/CCPlistReader.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/textures/CCTexture2D.h"
#include "engine/textures/CCTextureCache.h"
#include "platform/DebugLog.h"

namespace cc {

namespace {

// Returns a reference to the pointer itself, so that the purge can reset it and the next access
// creates a new cache.
CCSpriteFrameCache*& sharedInstance() {
  static CCSpriteFrameCache* instance = nullptr;
  return instance;
}

// The plist's path with its extension replaced by ".png".
std::string besidePng(const std::string& plist) {
  // A dot counts as an extension only after the last slash: "ui/hero.plist" becomes "ui/hero.png",
  // while "v1.2/hero" becomes "v1.2/hero.png" and not "v1.png".
  const size_t slash = plist.rfind('/');
  const size_t dot = plist.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return plist + ".png";
  return plist.substr(0, dot) + ".png";
}

bool finite(const CCRect& rect) {
  return std::isfinite(rect.origin.x) && std::isfinite(rect.origin.y) && std::isfinite(rect.size.width) &&
         std::isfinite(rect.size.height);
}

float number(const CCDictionary* frame, const char* key) { return frame->valueForKey(key)->floatValue(); }

}  // namespace

CCSpriteFrameCache* CCSpriteFrameCache::sharedSpriteFrameCache() {
  CCSpriteFrameCache*& instance = sharedInstance();
  if (instance == nullptr) instance = new CCSpriteFrameCache();
  return instance;
}

void CCSpriteFrameCache::purgeSharedSpriteFrameCache() {
  CCSpriteFrameCache*& instance = sharedInstance();
  CC_SAFE_RELEASE_NULL(instance);
}

CCSpriteFrameCache::~CCSpriteFrameCache() { removeSpriteFrames(); }

void CCSpriteFrameCache::addSpriteFramesWithFile(const char* plist) {
  if (plist == nullptr || *plist == '\0') {
    debugLog("[CCSpriteFrameCache] no plist given");
    return;
  }
  CCFileUtils* files = CCFileUtils::sharedFileUtils();
  const std::string fullPath = files->fullPathForFilename(plist);
  // Keyed by the resolved path, so two spellings that resolve to the same file count as one. The
  // set is shared with the other overload.
  if (m_loadedFiles.count(fullPath) != 0) return;
  CCDictionary* dictionary = CCPlistReader::readDictionary(plist);
  if (dictionary == nullptr) return;

  const CCDictionary* metadata = dynamic_cast<const CCDictionary*>(dictionary->objectForKey("metadata"));
  // Without a metadata dictionary the name stays empty, which selects the ".png" named after the
  // plist below.
  const std::string textureName = metadata ? metadata->valueForKey("textureFileName")->getCString() : "";
  const std::string texturePath = textureName.empty() ? files->fullPathForFilename(besidePng(plist))
                                                      : files->fullPathFromRelativeFile(textureName, plist);
  CCTexture2D* texture =
      texturePath.empty() ? nullptr : CCTextureCache::sharedTextureCache()->addImage(texturePath.c_str());
  if (texture == nullptr) {
    debugLog("[CCSpriteFrameCache] no frames added from %s: its texture \"%s\" is not usable", fullPath.c_str(),
             textureName.empty() ? besidePng(plist).c_str() : textureName.c_str());
  } else {
    addFrames(dictionary, texture, fullPath);
    // Recorded only once a texture was found, so a plist whose texture could not be loaded can be
    // tried again later.
    m_loadedFiles.insert(fullPath);
  }
  // The dictionary is needed only while the frames are built: they hold their own values and
  // retain the texture, not the plist.
  dictionary->release();
}

void CCSpriteFrameCache::addSpriteFramesWithFile(const char* plist, CCTexture2D* texture) {
  if (plist == nullptr || texture == nullptr) {
    debugLog("[CCSpriteFrameCache] addSpriteFramesWithFile needs a plist and a texture");
    return;
  }
  const std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(plist);
  if (m_loadedFiles.count(fullPath) != 0) return;
  CCDictionary* dictionary = CCPlistReader::readDictionary(plist);
  if (dictionary == nullptr) return;
  addFrames(dictionary, texture, fullPath);
  m_loadedFiles.insert(fullPath);
  dictionary->release();
}

// Converts the entries one by one, bringing three key sets to the same rect, rotation, offset and
// original size before common checks. A bad entry is skipped without stopping the rest.
void CCSpriteFrameCache::addFrames(CCDictionary* plist, CCTexture2D* texture, const std::string& source) {
  const CCDictionary* frames = dynamic_cast<const CCDictionary*>(plist->objectForKey("frames"));
  if (frames == nullptr) {
    debugLog("[CCSpriteFrameCache] %s has no frames dictionary", source.c_str());
    return;
  }
  for (const CCDictionary::Entry& entry : frames->entries()) {
    const CCDictionary* frame = dynamic_cast<const CCDictionary*>(entry.value);
    if (frame == nullptr) {
      debugLog("[CCSpriteFrameCache] frame %s of %s is not a dictionary: skipped", entry.key.c_str(), source.c_str());
      continue;
    }
    // Checked before any parsing. It also means that adding an atlas again fills in only the
    // frames that are gone and leaves those still held untouched.
    if (m_frames.count(entry.key) != 0) {
      debugLog("[CCSpriteFrameCache] frame %s of %s is already known: the first one is kept", entry.key.c_str(),
               source.c_str());
      continue;
    }
    CCRect rect;
    bool rotated = false;
    CCPoint offset;
    CCSize original;
    const CCArray* aliases = nullptr;
    if (frame->objectForKey("textureRect") != nullptr) {
      rect = CCRectFromString(frame->valueForKey("textureRect")->getCString());
      rotated = frame->valueForKey("textureRotated")->boolValue();
      offset = CCPointFromString(frame->valueForKey("spriteOffset")->getCString());
      original = CCSizeFromString(frame->valueForKey("spriteSourceSize")->getCString());
      aliases = dynamic_cast<const CCArray*>(frame->objectForKey("aliases"));
      // This key set gives the region in the texture's orientation, so a rotated frame's is turned; the
      // upright size is spriteSize.
      const CCSize upright = CCSizeFromString(frame->valueForKey("spriteSize")->getCString());
      if (upright.width > 0.0f && upright.height > 0.0f && std::isfinite(upright.width) &&
          std::isfinite(upright.height)) {
        // Only the size is replaced; the origin remains the region's corner in the texture.
        rect.size = upright;
      } else {
        debugLog("[CCSpriteFrameCache] frame %s of %s has no usable spriteSize: its textureRect's size is used%s",
                 entry.key.c_str(), source.c_str(), rotated ? ", turned upright" : "");
        // A rotated region of 50 x 30 texels shows an image 30 wide and 50 high, so the sides are
        // swapped to keep the frame's size upright.
        if (rotated) rect.size = CCSize(rect.size.height, rect.size.width);
      }
    } else if (frame->objectForKey("frame") != nullptr) {
      // In this key set the size is taken as upright already, so it is not turned even when the
      // frame is rotated.
      rect = CCRectFromString(frame->valueForKey("frame")->getCString());
      rotated = frame->valueForKey("rotated")->boolValue();
      offset = CCPointFromString(frame->valueForKey("offset")->getCString());
      original = CCSizeFromString(frame->valueForKey("sourceSize")->getCString());
    } else if (frame->objectForKey("x") != nullptr) {
      rect = CCRect(number(frame, "x"), number(frame, "y"), number(frame, "width"), number(frame, "height"));
      offset = CCPoint(number(frame, "offsetX"), number(frame, "offsetY"));
      // The sign is dropped, so an original width of -64 is read as 64. This key set has no
      // rotation, and rotated stays false.
      original = CCSize(std::fabs(number(frame, "originalWidth")), std::fabs(number(frame, "originalHeight")));
    } else {
      debugLog("[CCSpriteFrameCache] frame %s of %s has none of the known key sets: skipped", entry.key.c_str(),
               source.c_str());
      continue;
    }
    // Zero width or height is allowed; negative or non-finite values would give a broken quad.
    if (!finite(rect) || rect.size.width < 0.0f || rect.size.height < 0.0f || !std::isfinite(offset.x) ||
        !std::isfinite(offset.y)) {
      debugLog("[CCSpriteFrameCache] frame %s of %s has a bad rectangle or offset: skipped", entry.key.c_str(),
               source.c_str());
      continue;
    }
    // Written as a negated comparison so that NaN fails it too. Unlike a bad rectangle this does
    // not lose the frame, which is then treated as untrimmed.
    if (!(original.width > 0.0f) || !(original.height > 0.0f) || !std::isfinite(original.width) ||
        !std::isfinite(original.height)) {
      debugLog("[CCSpriteFrameCache] frame %s of %s has no usable source size: its rectangle's size is used",
               entry.key.c_str(), source.c_str());
      original = rect.size;
    }
    // The reference from new belongs to m_frames, so the frame is not autoreleased. The name is
    // known to be free from the check above, so emplace does insert it.
    CCSpriteFrame* spriteFrame = new CCSpriteFrame();
    spriteFrame->initWithTexture(texture, rect, rotated, offset, original);
    m_frames.emplace(entry.key, spriteFrame);
    if (aliases != nullptr) {
      for (const CCObject* alias : *aliases) {
        // Reached only for accepted frames. A later alias of the same name replaces the earlier
        // one, whereas for frame names the first is kept.
        if (const CCString* name = dynamic_cast<const CCString*>(alias)) m_aliases[name->getCString()] = entry.key;
      }
    }
  }
}

void CCSpriteFrameCache::addSpriteFrame(CCSpriteFrame* frame, const char* name) {
  if (frame == nullptr || name == nullptr) return;
  // Retained before the old frame is released, so adding a frame again under its own name cannot
  // destroy it.
  frame->retain();
  auto found = m_frames.find(name);
  if (found != m_frames.end()) {
    found->second->release();
    found->second = frame;
  } else {
    m_frames.emplace(name, frame);
  }
}

// The frame returned is not retained for the caller, who must retain it to keep it beyond its
// removal from the cache.
CCSpriteFrame* CCSpriteFrameCache::spriteFrameByName(const char* name) {
  if (name == nullptr) return nullptr;
  auto found = m_frames.find(name);
  if (found == m_frames.end()) {
    const auto alias = m_aliases.find(name);
    // One step only: an alias leads to a frame name, not to another alias. If that frame has been
    // removed, the lookup ends as not found.
    if (alias != m_aliases.end()) found = m_frames.find(alias->second);
  }
  if (found == m_frames.end()) {
    debugLog("[CCSpriteFrameCache] no frame named %s", name);
    return nullptr;
  }
  return found->second;
}

void CCSpriteFrameCache::removeSpriteFrames() {
  std::unordered_map<std::string, CCSpriteFrame*> frames;
  // Emptied before the releases, so the map never holds pointers to frames already released.
  // Clearing m_loadedFiles below lets the same plists be added again.
  frames.swap(m_frames);
  for (auto& entry : frames) entry.second->release();
  m_aliases.clear();
  m_loadedFiles.clear();
}

void CCSpriteFrameCache::removeUnusedSpriteFrames() {
  bool removed = false;
  for (auto entry = m_frames.begin(); entry != m_frames.end();) {
    // A count of 1 is the cache's own reference. A frame still waiting in an autorelease pool has
    // a higher count and is kept until a later call.
    if (entry->second->retainCount() == 1) {
      entry->second->release();
      // erase returns the next entry, so the loop advances here without using the invalidated
      // iterator.
      entry = m_frames.erase(entry);
      removed = true;
    } else {
      ++entry;
    }
  }
  // An atlas with frames gone may be added again.
  if (removed) m_loadedFiles.clear();
}

void CCSpriteFrameCache::removeSpriteFrameByName(const char* name) {
  if (name == nullptr) return;
  const auto found = m_frames.find(name);
  if (found == m_frames.end()) return;
  // The pointer is copied out because erase invalidates the iterator, and the entry is gone before
  // the release can destroy the frame.
  CCSpriteFrame* frame = found->second;
  m_frames.erase(found);
  frame->release();
}

}  // namespace cc
