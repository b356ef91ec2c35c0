#pragma once

#include <string>

#include "engine/base/CCGeometry.h"
#include "model/core/KXModel.h"

namespace cc {
class CCSprite;
class CCSpriteFrame;
}  // namespace cc

class KXModelSpriteContainer;

// One picture of the game: a frame of an atlas texture, found in the engine's sprite-frame cache under
// "KXModelSprite_ID<id>". Sizes are in points.
class KXModelSprite : public KXModel {
 public:
  static constexpr const char* kClassName = "KXModelSprite";

  explicit KXModelSprite(const std::string& name);

  // "KXModelSprite_ID<id>".
  std::string frameName() const;
  // The frame from the shared cache; null when the cache has none.
  cc::CCSpriteFrame* spriteFrame() const;
  // An autoreleased sprite node of the frame, anchored at its centre; null when the frame is missing.
  cc::CCSprite* createSprite() const;

  const cc::CCPoint& pos() const { return m_pos; }
  void setPos(const cc::CCPoint& pos) { m_pos = pos; }
  const cc::CCRect& sourceRect() const { return m_sourceRect; }
  void setSourceRect(const cc::CCRect& rect) { m_sourceRect = rect; }
  const cc::CCPoint& offset() const { return m_offset; }
  void setOffset(const cc::CCPoint& offset) { m_offset = offset; }
  // The untrimmed source picture.
  const cc::CCSize& sourceSize() const { return m_sourceSize; }
  void setSourceSize(const cc::CCSize& size) { m_sourceSize = size; }
  // The frame in the atlas.
  const cc::CCSize& size() const { return m_size; }
  void setSize(const cc::CCSize& size) { m_size = size; }

  // The first registered sprite container that lists the sprite, or null.
  static KXModelSpriteContainer* containerOf(const KXModelSprite* sprite);

  // The model's entry plus "pos", "offset", "size", "sourceSize" and "sourceRect" (missing reads as
  // zero).
  void loadAttributes(const cc::CCDictionary* entry) override;
  cc::CCDictionary* saveAttributes() const override;
  // Leaves every atlas (which packs again), then the registry.
  void remove() override;
  // A registered sprite with an empty name and the same place and sizes; the attributes are not
  // copied.
  KXModel* clone() const override;

 private:
  cc::CCPoint m_pos;  // place in its atlas, written by the packing
  cc::CCRect m_sourceRect;
  cc::CCPoint m_offset;
  cc::CCSize m_sourceSize;
  cc::CCSize m_size;
};
