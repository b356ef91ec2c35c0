#pragma once
// KXPGameFieldCamera: the node of a game field that carries its objects, kept on the characters inside
// the object frame of a KXModelScreenScene, whose edge states say what happens at each side.

#include "engine/base/CCGeometry.h"
#include "engine/scene/CCNode.h"
#include "runtime/objects/KXPObjectHolders.h"

class KXModelScreenScene;

// What an edge of the object frame does with a target beyond it.
enum KXEdgeState : int {
  KXEdgeStateFollow = 0,  // the camera follows
  KXEdgeStateBlock = 1,   // the characters are pushed back inside
  KXEdgeStateKill = 2,    // the characters die
};

// Moving this node moves the world on the screen: its position is minus the view's offset. Every
// update it scrolls along the gameplay direction at the game speed (points per 1/60 s), then moves by
// the smoothing factor times the distance its target lies outside the object frame, except across the
// edges that block (the characters are moved back by that distance instead) or kill (every character
// dies and the camera stays). While no banner shows, the frame reaches 40 points further down.
//
// Nothing schedules it: the game field gives it the characters' centre as target and updates it
// once per running frame, outside the physics step (blocking moves bodies). The edges act on the
// shared input controller's characters.
//
// Values that would throw the view off the field are replaced, each reported once: a game speed or
// target that is no number (no scroll, no follow), a scroll step longer than the window (cut to the
// window's length), a smoothing factor outside 0 to 1 (clamped), a frame without area or with no
// number in it (the whole window) and an inverted frame (turned the right way round). A negative
// game speed scrolls backwards, also reported once.
class KXPGameFieldCamera : public cc::CCNode, public KXPFieldLayer {
 public:
  static constexpr float kHiddenBannerMargin = -40.0f;  // points

  // Null when the node's init fails.
  static KXPGameFieldCamera* create();

  KXPGameFieldCamera();
  KXPGameFieldCamera(const KXPGameFieldCamera&) = delete;
  KXPGameFieldCamera& operator=(const KXPGameFieldCamera&) = delete;

  // Then a reset.
  void setScreenModel(const KXModelScreenScene* model);
  const KXModelScreenScene* screenModel() const { return m_screenModel; }
  // Only with a model: the frame from the model's fractions of the window, no last movement, target
  // (0, 0). The game field calls it at every level start.
  void reset();

  // Exactly (0, 0) is ignored (the centre of no character), as is a point that is no number.
  void setTarget(const cc::CCPoint& target);
  const cc::CCPoint& target() const { return m_target; }
  // Fraction of the overshoot corrected per update, 0 to 1.
  void setSmoothing(float factor);
  float smoothing() const { return m_smoothing; }
  // The position before the last update minus the position after it.
  cc::CCPoint lastMovement() const { return m_lastMovement; }
  // Points of the window.
  const cc::CCRect& frameRect() const { return m_frameRect; }

  // x limited to the rectangle's x range (lowered to its maximum when above, then raised to its
  // minimum when below), then y likewise.
  static cc::CCPoint clampToRect(const cc::CCPoint& point, const cc::CCRect& rect);

  // Scroll, follow and the edges, as above; dt in seconds (1/60 from the game field).
  void update(float dt) override;

 private:
  // The game speed as a scroll of this update: points along the gameplay direction.
  float scrollStep(float dt);
  cc::CCRect frameFromModel() const;
  void reportEdgeStates() const;

  cc::CCPoint m_target;
  cc::CCRect m_frameRect;
  cc::CCPoint m_lastMovement;
  const KXModelScreenScene* m_screenModel = nullptr;  // not retained: the game field holds its model
  // The gameplay settings are asked for at every update, never kept: reading the general settings
  // rebuilds them.
  float m_smoothing = 1.0f;
  // Each kind of bad value is reported once per camera.
  bool m_reportedNoSpeed = false;
  bool m_reportedBackwards = false;
  bool m_reportedLongStep = false;
  bool m_reportedTarget = false;
};
