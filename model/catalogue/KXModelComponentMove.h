#pragma once

#include <string>

#include "engine/base/CCGeometry.h"
#include "model/core/KXModelComponent.h"

class KXModelAnimation;
class KXModelPolygon;
class KXModelSound;
class KXPAttributeAnimation;
class KXPAttributeBoolean;
class KXPAttributeEnum;
class KXPAttributeFloat;
class KXPAttributePoint;
class KXPAttributeShape;
class KXPAttributeSound;

// Sets, adds to or multiplies the velocity of its object when its event comes, optionally with its own
// collision shape, animation and sound, for a limited time. Parts of the velocity marked empty are
// left alone: a new move component changes no velocity.
class KXModelComponentMove : public KXModelComponent {
 public:
  static constexpr const char* kClassName = "KXModelComponentMove";
  static constexpr const char* kCollisionShape = "Collision Shape";
  static constexpr const char* kAnimation = "Animation";
  static constexpr const char* kSound = "Sound";
  static constexpr const char* kActivateOnRelease = "Activate On Release";
  static constexpr const char* kForcedSwitchButton = "Forced Switch Button";
  static constexpr const char* kLinearVelocity = "Linear Velocity";
  static constexpr const char* kAngularVelocity = "Angular Velocity";
  static constexpr const char* kMathematicalOperation = "Mathematical Operation";
  static constexpr const char* kEvent = "Event";
  static constexpr const char* kAffectedAsset = "Affected asset";
  static constexpr const char* kTimeout = "Timeout";
  // Older documents started the move at once with this flag.
  static constexpr const char* kActivateOnStart = "Activate On Start";
  // "Mathematical Operation" keys.
  static constexpr const char* kReplace = "kReplace";
  static constexpr const char* kAdd = "kAdd";
  static constexpr const char* kMultiply = "kMultiply";
  // "Affected asset": every asset.
  static constexpr const char* kAllAssets = "-1";

  KXModelComponentMove();

  // The shape model held by "Collision Shape" (a polygon or a circle).
  KXModelPolygon* collisionShape() const;
  KXModelAnimation* animation() const;
  KXModelSound* sound() const;
  bool activateOnRelease() const;
  bool forcedSwitchButton() const;
  cc::CCPoint linearVelocity() const;
  float angularVelocity() const;
  std::string mathematicalOperation() const;
  std::string event() const;
  // "None", "-1" (all) or the id of an obstacle asset.
  std::string affectedAsset() const;
  float timeout() const;  // seconds; 0 for none
  bool hasLinearVelocityX() const;
  bool hasLinearVelocityY() const;
  bool hasAngularVelocity() const;

  KXPAttributeShape* collisionShapeAttribute() const { return m_collisionShape; }
  KXPAttributeAnimation* animationAttribute() const { return m_animation; }
  KXPAttributePoint* linearVelocityAttribute() const { return m_linearVelocity; }
  KXPAttributeFloat* angularVelocityAttribute() const { return m_angularVelocity; }
  KXPAttributeEnum* eventAttribute() const { return m_event; }
  KXPAttributeEnum* affectedAssetAttribute() const { return m_affectedAsset; }

  // The model's entry, then the older "Activate On Start": a non-zero flag turns "kEventNone" into
  // "kEventStart". An operation that is none of its choices, or an "Event" outside the trigger
  // vocabulary, is reported.
  void loadAttributes(const cc::CCDictionary* entry) override;
  // "Affected asset" is offered only to collision events.
  void attributeChanged(KXPAttribute* attribute) override;
  KXModel* clone() const override;
  KXModel* animationSprites() const override;
  // "Event": none, start, collision and the document's controls; "Affected asset": none, all and the
  // obstacle assets. The selected keys stay.
  void refreshOptions() override;

 private:
  KXPAttributeShape* m_collisionShape;
  KXPAttributeAnimation* m_animation;
  KXPAttributeSound* m_sound;
  KXPAttributeBoolean* m_activateOnRelease;
  KXPAttributeBoolean* m_forcedSwitchButton;
  KXPAttributePoint* m_linearVelocity;
  KXPAttributeFloat* m_angularVelocity;
  KXPAttributeEnum* m_mathematicalOperation;
  KXPAttributeEnum* m_event;
  KXPAttributeEnum* m_affectedAsset;
  KXPAttributeFloat* m_timeout;
};
