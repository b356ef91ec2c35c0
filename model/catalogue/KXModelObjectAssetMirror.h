#pragma once

#include <string>

#include "model/catalogue/KXModelObjectAssetShaped.h"

class KXPAttributeColor;
class KXPAttributeGroup;

// A mirror that reflects light rays. Its "Color" belongs to the editor.
class KXModelObjectAssetMirror : public KXModelObjectAssetShaped {
 public:
  static constexpr const char* kClassName = "KXModelObjectAssetMirror";

  // Named "Mirror"; a 10 x 10 polygon.
  explicit KXModelObjectAssetMirror(const std::string& className = kClassName);

  // A registered mirror with its own shape, copied from this one (components are not copied).
  KXModel* clone() const override;

 private:
  KXPAttributeGroup* m_properties;
  KXPAttributeColor* m_color;
};
