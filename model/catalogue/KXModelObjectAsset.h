#pragma once

#include <string>
#include <vector>

#include "model/catalogue/KXModelObject.h"

class KXModelAsset;
class KXModelComponent;
class KXModelPolygon;
class KXModelSound;
class KXPAttributeAsset;

// Base of every model placed on the game field: an object that links an asset through "Asset". The
// runtime asset object takes its transform from it, one runtime component per component model of
// the asset, its fixture from collisionShape() and its looping sound from idleSound(). Kinds that
// link no asset answer their own shape instead.
class KXModelObjectAsset : public KXModelObject {
 public:
  static constexpr const char* kClassName = "KXModelObjectAsset";

  // Named "Untitled".
  explicit KXModelObjectAsset(const std::string& className);

  // The linked asset, or null.
  KXModelAsset* asset() const;
  // Links the asset; a model that this kind does not place is refused with a log line and unlinks.
  void setAsset(KXModel* model);
  KXPAttributeAsset* assetAttribute() const { return m_asset; }
  // A copy of the asset's component list, in order; empty without an asset.
  std::vector<KXModelComponent*> assetComponents() const;
  // The asset's shape judged at this object's scale at time 0 on track 0; false without an asset.
  bool hasValidCollisionShape() const;

  // The asset's display sprites; null without an asset.
  KXModelSpriteContainer* displaySprites() const override;
  // The shape of the asset's "Collision Shape"; null without an asset.
  virtual KXModelPolygon* collisionShape() const;
  // 1 polygon, 2 circle, 0 none (also without an asset).
  virtual int shapeType() const;
  // The sound that loops while the object lives; none here.
  virtual KXModelSound* idleSound() const { return nullptr; }

  // The compound's links; a linked model that this kind does not place is dropped with a log line.
  void loadConnections(const cc::CCDictionary* entry) override;
  // A registered asset object of the same class name, copied from this one.
  KXModel* clone() const override;

 protected:
  // Whether the model can be this object's asset, and its description for log lines. Any asset by
  // default.
  virtual bool acceptsAsset(const KXModel& model) const;
  virtual const char* acceptedAsset() const { return "an asset"; }

 private:
  // Unlinks a model that acceptsAsset refuses, with a log line.
  void dropRefusedAsset();

  KXPAttributeAsset* m_asset;
};
