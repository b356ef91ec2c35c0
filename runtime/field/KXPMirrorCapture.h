#pragma once
// KXPMirrorCapture: what the game field asks of a mirror (an object of kind 0x800) around the extra
// pass that draws the field into the mirror's picture. The mirror kind implements it.

class KXPMirrorCapture {
 public:
  virtual ~KXPMirrorCapture() = default;
  // The field's next pass draws into the mirror's picture; the field's overlay is hidden meanwhile.
  virtual void beginCapture() = 0;
  virtual void endCapture() = 0;
};
