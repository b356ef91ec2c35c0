#pragma once
// KXPObjectLoadingBar plays a KXModelObjectLoadingBar: a 400 x 4 point bar that fills from its left end
// with the model controller's loading percentage, placed along the model's keyframes.

#include "engine/scene/CCNode.h"

class KXModelObjectLoadingBar;

// The loading screen shows one while the document loads. The bar is drawn in the parent's space at
// the node's position: the node's own scale and rotation apply to its children, not to the bar.
class KXPObjectLoadingBar : public cc::CCNode {
 public:
  static constexpr float kHalfWidth = 200.0f;  // points
  static constexpr float kHalfHeight = 2.0f;   // points

  // Null for a null model.
  static KXPObjectLoadingBar* create(KXModelObjectLoadingBar* model);
  ~KXPObjectLoadingBar() override;
  KXPObjectLoadingBar(const KXPObjectLoadingBar&) = delete;
  KXPObjectLoadingBar& operator=(const KXPObjectLoadingBar&) = delete;

  virtual void resetTime() { m_time = 0.0f; }
  virtual void setTrack(int track) { m_track = track; }

  // Advances the keyframe clock and applies the model's transform, and its opacity to the children.
  void update(float dt) override;
  // Applies the keyframes once per drawn frame, so the bar moves even while nothing updates it.
  void draw() override;
  // The node as usual, then the bar; nothing while the node is hidden.
  void visit() override;

  KXModelObjectLoadingBar* model() const { return m_model; }
  float time() const { return m_time; }  // seconds
  int track() const { return m_track; }

 private:
  explicit KXPObjectLoadingBar(KXModelObjectLoadingBar* model) : m_model(model) {}
  void build();

  KXModelObjectLoadingBar* m_model;  // not retained: the controller keeps it until clean
  float m_time = 0.0f;               // seconds
  int m_track = 0;
};
