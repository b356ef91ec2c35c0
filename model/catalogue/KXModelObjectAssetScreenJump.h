#pragma once

#include <string>

#include "model/catalogue/KXModelObjectAssetShaped.h"

class KXPAttributeBoolean;
class KXPAttributeEnum;
class KXPAttributeGroup;

// A trigger area that takes the player to another screen when a character enters it, or restarts
// from the start checkpoint.
class KXModelObjectAssetScreenJump : public KXModelObjectAssetShaped {
 public:
  static constexpr const char* kClassName = "KXModelObjectAssetScreenJump";
  // "Function" keys.
  static constexpr const char* kNoAction = "kNoAction";
  static constexpr const char* kStartCheckpointJump = "kStartCheckpointJump";

  // Named "Menu Jump"; a 60 x 60 polygon.
  explicit KXModelObjectAssetScreenJump(const std::string& className = kClassName);

  std::string function() const;
  bool pauseCurrentWorld() const;

  // The asset object's entry; a "Function" that is none of its choices is reported.
  void loadAttributes(const cc::CCDictionary* entry) override;
  // A registered screen jump with its own shape, copied from this one (components are not copied).
  KXModel* clone() const override;

 private:
  KXPAttributeGroup* m_properties;
  KXPAttributeEnum* m_function;
  KXPAttributeBoolean* m_pauseCurrentWorld;
};
