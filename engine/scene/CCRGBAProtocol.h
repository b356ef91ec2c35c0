#pragma once

#include "engine/base/ccTypes.h"

namespace cc {

// Colour and opacity of a node that has them (sprites, labels, menu items). Each node is set on its
// own: nothing cascades to children.
class CCRGBAProtocol {
 public:
  virtual ~CCRGBAProtocol() = default;

  virtual void setColor(const ccColor3B& color) = 0;
  virtual const ccColor3B& getColor() const = 0;
  virtual void setOpacity(unsigned char opacity) = 0;
  virtual unsigned char getOpacity() const = 0;
  // Whether opacity scales the colour too, as premultiplied textures need.
  virtual void setOpacityModifyRGB(bool modify) = 0;
  virtual bool isOpacityModifyRGB() const = 0;
};

}  // namespace cc
