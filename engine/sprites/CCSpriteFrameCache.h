#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/CCObject.h"

namespace cc {

class CCDictionary;
class CCSpriteFrame;
class CCTexture2D;

// Sprite frames by name, read from the property lists atlas packers write: a "frames" dictionary of
// frame dictionaries in one of three key sets (x, y, width, height, offsetX, offsetY, originalWidth,
// originalHeight; frame, offset, rotated, sourceSize; textureRect, textureRotated, spriteOffset,
// spriteSourceSize, aliases), which covers formats 0 to 3, and a "metadata" dictionary whose
// textureFileName names the texture beside the plist.
class CCSpriteFrameCache : public CCObject {
 public:
  static CCSpriteFrameCache* sharedSpriteFrameCache();
  static void purgeSharedSpriteFrameCache();

  ~CCSpriteFrameCache() override;

  // Adds the frames of an atlas plist (path resolved by CCFileUtils). The texture is the metadata's
  // textureFileName beside the plist, else the plist's name with ".png". A plist added before is
  // skipped. A missing or unreadable plist, a texture name leaving the game folder or a texture that
  // cannot be loaded adds nothing, with a log line; a malformed frame is skipped with a log line. When
  // two atlases name the same frame, the first one's is kept.
  void addSpriteFramesWithFile(const char* plist);
  // The same with the texture given.
  void addSpriteFramesWithFile(const char* plist, CCTexture2D* texture);
  // Retains the frame; replaces a frame of the same name.
  void addSpriteFrame(CCSpriteFrame* frame, const char* name);

  // The frame (or the frame an alias names); null, with a log line, when there is none.
  CCSpriteFrame* spriteFrameByName(const char* name);

  void removeSpriteFrames();
  // Drops the frames nobody else retains.
  void removeUnusedSpriteFrames();
  void removeSpriteFrameByName(const char* name);

  // Engine addition: number of frames held.
  unsigned int count() const { return static_cast<unsigned int>(m_frames.size()); }

 private:
  CCSpriteFrameCache() = default;
  void addFrames(CCDictionary* plist, CCTexture2D* texture, const std::string& source);

  std::unordered_map<std::string, CCSpriteFrame*> m_frames;  // retained
  std::unordered_map<std::string, std::string> m_aliases;    // alias -> frame name
  std::unordered_set<std::string> m_loadedFiles;             // full paths of the plists added
};

}  // namespace cc
