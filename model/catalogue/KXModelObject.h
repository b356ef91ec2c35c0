#pragma once

#include <string>

#include "engine/base/CCGeometry.h"
#include "model/core/KXModelCompound.h"

class KXModelSpriteContainer;
class KXPAttributeBoolean;
class KXPAttributeFloat;
class KXPAttributeGroup;
class KXPAttributePoint;

// Base of every model placed on a screen or in a level section: the transform (position, rotation in
// degrees, scale, opacity 0 to 1) as keyframed attributes, a drawing depth, and what runtime objects
// ask every frame. Times are seconds; a track selects the keyframes of one state of the owner (on a
// screen 0 open, 1 idle, 2 close).
class KXModelObject : public KXModelCompound {
 public:
  static constexpr const char* kClassName = "KXModelObject";

  KXModelObject(const std::string& className, const std::string& name);

  // ---- transform (the notifying setters; keys go into the track's curve, made when missing)
  virtual void setPosition(const cc::CCPoint& position);
  virtual void addPositionKey(const cc::CCPoint& position, float time, int track);
  // "Position" plus its animated part at (time, track).
  virtual cc::CCPoint position(float time, int track) const;
  // The animated part alone: zero where the track has no curve.
  virtual cc::CCPoint positionAnimation(float time, int track) const;
  virtual void setScale(const cc::CCPoint& scale);
  virtual void addScaleKey(const cc::CCPoint& scale, float time, int track);
  virtual cc::CCPoint scale(float time, int track) const;
  virtual cc::CCPoint scaleAnimation(float time, int track) const;
  virtual void setRotation(float degrees);
  virtual void addRotationKey(float degrees, float time, int track);
  virtual float rotation(float time, int track) const;
  virtual float rotationAnimation(float time, int track) const;
  virtual float opacity(float time, int track) const;
  virtual float opacityAnimation(float time, int track = 0) const;

  // ---- what the runtime asks
  virtual bool hasSpawner() const { return false; }
  virtual float spawnInterval() const { return 0.0f; }  // seconds
  // The sprite container that shows the object; null when it shows none.
  virtual KXModelSpriteContainer* displaySprites() const { return nullptr; }
  // The source size of the container's frame at its clock; 100 x 100 without a container.
  virtual cc::CCSize contentSize() const;

  // The animated position kept at its distance from the nearest screen edge when the visible part of
  // the screen differs from the design size: x beyond 0.7 of the design width keeps its distance to
  // the right edge, x below 0.3 its distance to the left edge (the same for y).
  cc::CCPoint anchoredPosition(float time, int track) const;
  // "Position" and "Rotation" with their spread applied (one draw of the game's generator per axis).
  cc::CCPoint randomPosition() const;
  float randomRotation() const;
  void setOpacity(float opacity);
  int zDepth() const { return m_zDepth; }
  void setZDepth(int zDepth) { m_zDepth = zDepth; }
  bool isHidden() const;

  KXPAttributePoint* positionAttribute() const { return m_position; }
  KXPAttributeFloat* rotationAttribute() const { return m_rotation; }
  KXPAttributePoint* scaleAttribute() const { return m_scale; }
  KXPAttributeFloat* opacityAttribute() const { return m_opacity; }

  // The object's entry plus "zDepth" (missing reads as 0).
  void loadAttributes(const cc::CCDictionary* entry) override;
  cc::CCDictionary* saveAttributes() const override;
  // A registered plain object ("KXModelObject", "Untitled") copied from this one. Kinds whose copies
  // keep their own class override it.
  KXModel* clone() const override;
  // Attribute values by index, then zDepth.
  void copyFrom(const KXModel* other) override;

 protected:
  // Registers a copy made by a clone (a refused id keeps it alive until the next clean), then copies
  // this model into it.
  KXModel* registerCopy(KXModel* copy) const;

 private:
  KXPAttributeGroup* m_transform;
  KXPAttributePoint* m_position;
  KXPAttributeFloat* m_rotation;
  KXPAttributePoint* m_scale;
  KXPAttributeBoolean* m_hidden;
  KXPAttributeBoolean* m_locked;
  KXPAttributeFloat* m_opacity;
  int m_zDepth = 0;  // drawing order, lowest first
};

// Strict order of object models by zDepth (a model that is not a placed object counts as depth 0).
bool compareByZDepth(const KXModel* a, const KXModel* b);
