#pragma once

#include <string>

#include "model/core/KXModel.h"

namespace cc {
class CCLabelBMFont;
}

// A bitmap font exported to "data/fonts". Its attributes describe how the bitmap was generated; the
// player only reads the font file.
class KXModelFont : public KXModel {
 public:
  static constexpr const char* kClassName = "KXModelFont";

  KXModelFont();

  // "data/fonts/KXModelFont_ID<id>.fnt".
  std::string fontFile() const;
  // An autoreleased label of the font showing "0", left-aligned with its own width, anchored at its
  // left middle; null, with a log line, when the font file or its pages cannot be read.
  cc::CCLabelBMFont* createLabel() const;
};
