#pragma once
// KXPObjectImage plays a KXModelObjectImage: the linked sprite container's picture (still, or as a
// frame animation), moved, turned, scaled and faded along the model's keyframes.

#include "engine/scene/CCNode.h"

namespace cc {
class CCAction;
}

class KXModelObjectImage;

// Screens build one for each image model (speed 1, looping); animation playbacks build one for each
// image of an animation, with the animation's speed and loop flag, and drive its frames through
// restart, pause, resume, showFrame and stopFrames. Nothing schedules it: its holder calls update.
//
// The keyframe clock starts at creation; the track is the holder's animation state (on a screen 0
// open, 1 idle, 2 close). Once the "Autohide" fade has started the image stays faded, and the
// model's opacity no longer applies.
class KXPObjectImage : public cc::CCNode {
 public:
  // Null for a null model. An image model without a sprite container gives a node without children
  // (with one log line): it still follows its keyframes but shows nothing. No z-order or tag is set:
  // the caller adds it with the model's zDepth.
  static KXPObjectImage* create(KXModelObjectImage* model, float speed = 1.0f, bool loop = true);
  ~KXPObjectImage() override;
  KXPObjectImage(const KXPObjectImage&) = delete;
  KXPObjectImage& operator=(const KXPObjectImage&) = delete;

  // Back to keyframe time 0 (the model's clock too) with the frame animation started over; the
  // opacity returns to full unless the image has faded.
  virtual void restart();
  virtual void setTrack(int track) { m_track = track; }

  // Advances the keyframe clock and applies the model's transform and opacity.
  void update(float dt) override;

  // The frame animation of every sprite child stops (pause) or goes on (resume) where it is.
  void pause();
  void resume();
  // Every sprite child shows the container's frame at index (negative gives the first frame, past the
  // end wraps around).
  void showFrame(int index);
  // Every sprite child running its frame animation stops all its actions; restart runs it again.
  void stopFrames();

  // Multiplies the keyframed opacity; the animation playback fades its images with it.
  void setFadeFactor(float factor) { m_fadeFactor = factor; }
  float fadeFactor() const { return m_fadeFactor; }

  KXModelObjectImage* model() const { return m_model; }
  int track() const { return m_track; }
  float time() const { return m_time; }  // seconds
  bool isFaded() const { return m_faded; }

 private:
  explicit KXPObjectImage(KXModelObjectImage* model);
  void build(float speed, bool loop);
  void applyTransform();

  KXModelObjectImage* m_model;  // not retained: the controller keeps it until clean
  bool m_faded = false;
  float m_time = 0.0f;                   // seconds
  cc::CCAction* m_frameAction = nullptr;  // retained; run again when the sprite lost it
  int m_track = 0;
  float m_fadeFactor = 1.0f;
};
