#pragma once

#include <string>

#include "engine/base/CCGeometry.h"
#include "model/catalogue/KXModelObjectAssetShaped.h"

class KXPAttributeEnum;
class KXPAttributeFloat;
class KXPAttributeGroup;
class KXPAttributePoint;

// A trigger area that changes the objects that enter it: it adds to, multiplies or replaces their
// position, rotation, scale and velocities. A modifier left blank in the editor (its empty marks) is
// not applied. "Affected asset" holds the id of the asset whose objects it changes, as decimal text,
// or "None".
class KXModelObjectAssetLogic : public KXModelObjectAssetShaped {
 public:
  static constexpr const char* kClassName = "KXModelObjectAssetLogic";
  static constexpr const char* kNone = "None";
  // "Affect operation" keys.
  static constexpr const char* kAdd = "kAdd";
  static constexpr const char* kMultiply = "kMultiply";
  static constexpr const char* kReplace = "kReplace";

  // Named "Transform"; a 60 x 60 polygon.
  explicit KXModelObjectAssetLogic(const std::string& className = kClassName);

  cc::CCPoint positionModifier() const;
  float rotationModifier() const;  // degrees
  cc::CCPoint scaleModifier() const;
  cc::CCPoint linearVelocityModifier() const;
  float angularVelocityModifier() const;
  std::string affectedAsset() const;
  std::string affectOperation() const;
  // For the empty marks.
  KXPAttributePoint* positionModifierAttribute() const { return m_positionModifier; }
  KXPAttributeFloat* rotationModifierAttribute() const { return m_rotationModifier; }
  KXPAttributePoint* scaleModifierAttribute() const { return m_scaleModifier; }
  KXPAttributePoint* linearVelocityModifierAttribute() const { return m_linearVelocityModifier; }
  KXPAttributeFloat* angularVelocityModifierAttribute() const { return m_angularVelocityModifier; }

  // The asset object's entry; an "Affect operation" that is none of its choices is reported.
  void loadAttributes(const cc::CCDictionary* entry) override;
  // A registered logic object with its own shape, copied from this one (components are not copied).
  KXModel* clone() const override;

 private:
  KXPAttributeGroup* m_properties;
  KXPAttributePoint* m_positionModifier;
  KXPAttributeFloat* m_rotationModifier;
  KXPAttributePoint* m_scaleModifier;
  KXPAttributePoint* m_linearVelocityModifier;
  KXPAttributeFloat* m_angularVelocityModifier;
  KXPAttributeEnum* m_affectedAsset;
  KXPAttributeEnum* m_affectOperation;
};
