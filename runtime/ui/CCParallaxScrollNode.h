#pragma once
// CCParallaxScrollNode: a layer that scrolls its children at their own ratios and wraps each one to
// the other end of its row when it leaves the node's range. A project class despite its prefix; the
// background layers of the game field use it for their endless strips.

#include "engine/scene/CCLayer.h"

namespace cc {
class CCArray;
}

class CCParallaxScrollOffset;

// Velocities are in points per 1/32 s: a scroll moves a child by (velocity + its relative velocity)
// x 32 x dt, times its ratio on each axis. A child moving left wraps once its right end (position x
// plus its scaled width) passes 0, one moving right once its position x passes the range's width, by
// the length of its row; the same holds upwards and downwards with heights. A step that carries a
// child further than one row length wraps it as often as it takes, so that however far the node
// scrolls in one step, the row closes up again without a gap.
class CCParallaxScrollNode : public cc::CCLayer {
 public:
  CCParallaxScrollNode() = default;
  ~CCParallaxScrollNode() override;

  static CCParallaxScrollNode* create();
  // The layer's, then no records, the window size as range, anchor point (0, 0), child rotation 0.
  bool init() override;

  // Puts the node at the position plus half its scaled size (it then turns about its centre: anchor
  // (0.5, 0.5), rotation the child rotation), adds it with z and records the ratio, that position,
  // the row length and the relative velocity. Nothing for null or for a node that has a parent.
  void addScrollChild(cc::CCNode* node, int z, const cc::CCPoint& ratio, const cc::CCPoint& position,
                      const cc::CCPoint& scrollOffset, const cc::CCPoint& relativeVelocity);
  // The nodes of the array (other elements are skipped) one after another from the position in the
  // direction, each its scaled size plus the gap after the one before; each wraps by the length of
  // the whole row.
  void addTiledRow(const cc::CCArray* nodes, int z, const cc::CCPoint& ratio, const cc::CCPoint& position,
                   const cc::CCPoint& direction, const cc::CCPoint& relativeVelocity, const cc::CCPoint& gap);
  // Moves every child by its share of the velocity over dt seconds and wraps it (see above). A step
  // that is not a finite number moves nothing (logged once).
  void scroll(const cc::CCPoint& velocity, float dt);

  // Points: where children wrap.
  const cc::CCSize& range() const { return m_range; }
  void setRange(const cc::CCSize& range) { m_range = range; }
  // Degrees, given to every child added afterwards.
  float childRotation() const { return m_childRotation; }
  void setChildRotation(float degrees) { m_childRotation = degrees; }
  // CCParallaxScrollOffset records, in the order their children were added.
  const cc::CCArray* offsets() const { return m_offsets; }

 private:
  void scrollRecord(CCParallaxScrollOffset* record, double offsetX, double offsetY);

  cc::CCSize m_range;
  cc::CCArray* m_offsets = nullptr;  // retained
  float m_childRotation = 0.0f;      // degrees
  bool m_reportedBadStep = false;
};
