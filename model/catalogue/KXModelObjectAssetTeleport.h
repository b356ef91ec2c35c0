#pragma once

#include <string>

#include "model/catalogue/KXModelObjectAssetShaped.h"

class KXPAttributeBoolean;
class KXPAttributeFloat;
class KXPAttributeGroup;

// A portal: an object that enters it comes out of another portal of the same group.
class KXModelObjectAssetTeleport : public KXModelObjectAssetShaped {
 public:
  static constexpr const char* kClassName = "KXModelObjectAssetTeleport";

  // Named "Portal"; a 60 x 60 polygon.
  explicit KXModelObjectAssetTeleport(const std::string& className = kClassName);

  float groupId() const;
  // Whether the object that enters is removed and a new one made at the exit.
  bool deleteInputObject() const;
  bool singleUse() const;
  // Whether objects only come out of this portal.
  bool exitOnly() const;
  float searchRadius() const;  // points

  // A registered teleport with its own shape, copied from this one (components are not copied).
  KXModel* clone() const override;

 private:
  KXPAttributeGroup* m_properties;
  KXPAttributeFloat* m_groupId;
  KXPAttributeBoolean* m_deleteInputObject;
  KXPAttributeBoolean* m_singleUse;
  KXPAttributeBoolean* m_exitOnly;
  KXPAttributeFloat* m_searchRadius;
};
