#pragma once

#include <string>
#include <vector>

#include "engine/base/CCGeometry.h"
#include "model/catalogue/KXModelObjectAsset.h"

class KXPAttributeBoolean;
class KXPAttributeEnum;
class KXPAttributeFloat;
class KXPAttributeGroup;

// A path on the game field that draws objects near it along its points, once, in a loop or back and
// forth. Its points are offsets from the path's position, stored as the entry's "points". Its own
// "Asset" enumeration (the id of the obstacle asset whose objects it moves, or "-1") shares its name
// with the inherited "Asset" link.
class KXModelObjectAssetPath : public KXModelObjectAsset {
 public:
  static constexpr const char* kClassName = "KXModelObjectAssetPath";
  // "Play Mode" keys.
  static constexpr const char* kPlayModeSingle = "kPlayModeSingle";
  static constexpr const char* kPlayModeLoop = "kPlayModeLoop";
  static constexpr const char* kPlayModePingPong = "kPlayModePingPong";
  // "Affected Asset" keys.
  static constexpr const char* kAll = "kAll";
  static constexpr const char* kCharacter = "kCharacter";
  static constexpr const char* kAssets = "kAssets";
  // "Asset" key for every asset.
  static constexpr const char* kAllAssets = "-1";
  // "Image Transition" keys.
  static constexpr const char* kRotate = "kRotate";
  static constexpr const char* kFlip = "kFlip";

  // Named "Path"; its rotation, scale and opacity are hidden and not saved.
  explicit KXModelObjectAssetPath(const std::string& className = kClassName);

  float searchRadius() const;  // points
  float speed() const;         // metres per second
  // 0 to 100.
  float attractionForce() const;
  bool keepVelocity() const;
  bool imageDirection() const;
  std::string playMode() const;
  std::string affectedAsset() const;
  // The "Asset" enumeration's key; the linked model stays KXModelObjectAsset::asset().
  std::string asset() const;
  std::string imageTransition() const;
  // Points, relative to the path's position.
  const std::vector<cc::CCPoint>& points() const { return m_points; }

  // None: paths make their own bodies.
  KXModelPolygon* collisionShape() const override { return nullptr; }
  int shapeType() const override { return 1; }
  // 30 x 30.
  cc::CCSize contentSize() const override;

  // Replaces the model update (the attribute curves do not move): the "Asset" options, all assets then
  // each obstacle asset; an enumeration keeps no items, so this selects "-1" when nothing is selected.
  void update(float dt) override;
  // The object's entry, then each of "points" is appended (the list is not emptied first); then the
  // "Image Transition" rule. A play mode, affected kind or transition that is none of its choices is
  // reported.
  void loadAttributes(const cc::CCDictionary* entry) override;
  // The object's entry plus "points", each "{x,y}" with three decimals.
  cc::CCDictionary* saveAttributes() const override;
  // "Image Transition" is shown for an image-directed ping-pong path, "Asset" when assets are affected.
  void attributeChanged(KXPAttribute* attribute) override;
  // The object's copy, then the points of a path.
  void copyFrom(const KXModel* other) override;
  // A registered path copied from this one.
  KXModel* clone() const override;

 private:
  void showImageTransitionForMode();

  KXPAttributeGroup* m_properties;
  KXPAttributeFloat* m_searchRadius;
  KXPAttributeFloat* m_speed;
  KXPAttributeFloat* m_attractionForce;
  KXPAttributeBoolean* m_keepVelocity;
  KXPAttributeBoolean* m_imageDirection;
  KXPAttributeEnum* m_playMode;
  KXPAttributeEnum* m_affectedAsset;
  KXPAttributeEnum* m_asset;
  KXPAttributeEnum* m_imageTransition;
  std::vector<cc::CCPoint> m_points;
};
