#pragma once
// KXPObjectText plays a KXModelObjectLabel: a bitmap-font label that follows the model's keyframes,
// fades out after the model's "Autohide" time and, for a score or loading label, rewrites its text
// on every update.

#include <string>

#include "runtime/objects/KXPObject.h"

namespace cc {
class CCLabelBMFont;
}

class KXModelObjectLabel;

// The UI screens and the game field's creation queue create texts; whoever holds one calls its update
// every frame. A user text and the start section's name are written once, when the model builds the
// label; a score label shows its world's score and a loading label the loader's percentage.
//
// It runs none of the base object's update (pending state, components, children). Once the fade has
// started the model's opacity no longer applies, and reset does not bring the label back.
class KXPObjectText : public KXPObject {
 public:
  static constexpr int kLabelTag = 123;

  // Null for a null model. Without a usable font the text has no label (with one log line): it shows
  // nothing, moves nothing and writes no text.
  static KXPObjectText* create(KXModelObjectLabel* model);
  ~KXPObjectText() override;

  virtual void setTrack(int track) { m_track = track; }
  // Keyframe time 0 again.
  void reset() override { m_time = 0.0f; }
  void update(float dt) override;
  KXModel* model() const override;

  KXModelObjectLabel* labelModel() const { return m_model; }
  // The label node (the child with kLabelTag), or null.
  cc::CCLabelBMFont* label() const;
  float time() const { return m_time; }  // seconds
  bool isFaded() const { return m_faded; }
  int track() const { return m_track; }

  // The model's score as the label shows it: the world's record ("kCurrentWorld", "kGlobal" or a
  // world key), the type and the amount, rounded to a whole number.
  static std::string scoreText(const KXModelObjectLabel& model);

 private:
  explicit KXPObjectText(KXModelObjectLabel* model);
  void initLabel();

  KXModelObjectLabel* m_model;  // not retained: the controller keeps it until clean
  float m_time = 0.0f;          // seconds
  bool m_faded = false;
  int m_track = 0;
};
