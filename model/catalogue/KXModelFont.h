#pragma once

#include <string>

#include "model/core/KXModel.h"

// A bitmap font exported to "data/fonts". Its attributes describe how the bitmap was generated; the
// player only reads the font file.
class KXModelFont : public KXModel {
 public:
  static constexpr const char* kClassName = "KXModelFont";

  KXModelFont();

  // "data/fonts/KXModelFont_ID<id>.fnt".
  std::string fontFile() const;
};
