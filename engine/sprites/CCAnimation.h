#pragma once

#include "engine/base/CCObject.h"

namespace cc {

class CCArray;

// Sprite frames shown one after another, each for delayPerUnit seconds.
class CCAnimation : public CCObject {
 public:
  CCAnimation() = default;
  ~CCAnimation() override;

  // frames: CCSpriteFrames (other entries are skipped with a log line). A negative or non-finite delay
  // is read as 0, with a log line.
  static CCAnimation* createWithSpriteFrames(CCArray* frames, float delayPerUnit = 0.0f);
  bool initWithSpriteFrames(CCArray* frames, float delayPerUnit);

  // The CCSpriteFrames, in order; never null.
  CCArray* getFrames() const { return m_pFrames; }
  float getDelayPerUnit() const { return m_fDelayPerUnit; }  // seconds
  // Number of frames x delay, in seconds.
  float getDuration() const;

 private:
  CCArray* m_pFrames = nullptr;  // retained
  float m_fDelayPerUnit = 0.0f;
};

}  // namespace cc
