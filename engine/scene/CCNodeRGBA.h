#pragma once

#include "engine/scene/CCNode.h"
#include "engine/scene/CCRGBAProtocol.h"

namespace cc {

// A node with a colour (white by default) and an opacity (255 by default).
class CCNodeRGBA : public CCNode, public CCRGBAProtocol {
 public:
  CCNodeRGBA() = default;

  void setColor(const ccColor3B& color) override { m_tColor = color; }
  const ccColor3B& getColor() const override { return m_tColor; }
  void setOpacity(unsigned char opacity) override { m_cOpacity = opacity; }
  unsigned char getOpacity() const override { return m_cOpacity; }
  void setOpacityModifyRGB(bool modify) override { m_bOpacityModifyRGB = modify; }
  bool isOpacityModifyRGB() const override { return m_bOpacityModifyRGB; }

 protected:
  ccColor3B m_tColor = ccWHITE;
  unsigned char m_cOpacity = 255;
  bool m_bOpacityModifyRGB = false;
};

}  // namespace cc
