#pragma once

#include <string>

#include "model/core/KXModel.h"

namespace cc {
class CCArray;
}

class KXModelSprite;
class KXPAttributeFloat;

// The sprites packed into one atlas texture, and the packing that places them. The player reads the
// atlas through the engine's frames file named after the atlas id (framesFile); the packing is for
// document editing. Sizes are in points.
class KXModelAtlas : public KXModel {
 public:
  static constexpr const char* kClassName = "KXModelAtlas";

  explicit KXModelAtlas(const std::string& name);
  ~KXModelAtlas() override;

  // "data/atlases/atlas_ID<id>.plist".
  std::string framesFile() const;

  // Retained by the atlas.
  const cc::CCArray* sprites() const { return m_sprites; }
  void addSprite(KXModelSprite* sprite);
  bool containsSprite(const KXModelSprite* sprite) const;
  // Every registered atlas that lists the sprite drops it and packs again.
  static void removeSprite(KXModelSprite* sprite);

  // Places every sprite (its pos) in a width x height area, tallest first, each taking its size plus
  // the padding; a sprite that fits nowhere stays at (0, 0).
  void pack();

  KXPAttributeFloat* widthAttribute() const { return m_width; }
  KXPAttributeFloat* heightAttribute() const { return m_height; }
  KXPAttributeFloat* paddingAttribute() const { return m_padding; }

  // Only "sprites": ids of sprite models (others are skipped).
  void loadConnections(const cc::CCDictionary* entry) override;
  cc::CCDictionary* saveConnections() const override;

 private:
  KXPAttributeFloat* m_width;
  KXPAttributeFloat* m_height;
  KXPAttributeFloat* m_padding;
  cc::CCArray* m_sprites;  // retained
};
