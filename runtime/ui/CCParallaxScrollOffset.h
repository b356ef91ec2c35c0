#pragma once
// CCParallaxScrollOffset: the record a parallax scroll node keeps for each child it scrolls. A project
// class despite its prefix; the engine has no parallax node.

#include "engine/scene/CCLayer.h"

// What a scrolled child does: the factor its share of the node's movement is multiplied by, a
// velocity of its own added to the node's, where it was put, and the distance it jumps when it wraps
// (the length of its row). The child is retained.
//
// The distance the child has moved since it was put is kept here in double precision, and the child's
// position is set from it: children of one row that move together then keep their spacing exactly
// however long they scroll, where adding each step to a float position lets rounding part them.
class CCParallaxScrollOffset : public cc::CCLayer {
 public:
  CCParallaxScrollOffset() = default;
  ~CCParallaxScrollOffset() override;

  static CCParallaxScrollOffset* create();
  // A record for the child: it stores the values, moves the child to the position and sets the
  // child's anchor point to (0, 0). Null for a null child.
  static CCParallaxScrollOffset* createFor(cc::CCNode* child, const cc::CCPoint& ratio, const cc::CCPoint& position,
                                           const cc::CCPoint& scrollOffset, const cc::CCPoint& relativeVelocity);

  // Scroll offset, relative velocity, position and ratio (0, 0).
  bool init() override;

  const cc::CCPoint& scrollOffset() const { return m_scrollOffset; }
  void setScrollOffset(const cc::CCPoint& offset) { m_scrollOffset = offset; }
  const cc::CCPoint& placedPosition() const { return m_placedPosition; }
  // Where the child is put; the distance moved starts again from 0.
  void setPlacedPosition(const cc::CCPoint& position);
  const cc::CCPoint& relativeVelocity() const { return m_relativeVelocity; }
  void setRelativeVelocity(const cc::CCPoint& velocity) { m_relativeVelocity = velocity; }
  const cc::CCPoint& ratio() const { return m_ratio; }
  void setRatio(const cc::CCPoint& ratio) { m_ratio = ratio; }
  cc::CCNode* child() const { return m_child; }
  void setChild(cc::CCNode* child);

  // Points: the distance moved since the child was put (wraps included).
  double movedX() const { return m_movedX; }
  double movedY() const { return m_movedY; }
  void setMoved(double x, double y) {
    m_movedX = x;
    m_movedY = y;
  }

 private:
  cc::CCPoint m_scrollOffset;
  cc::CCPoint m_placedPosition;
  cc::CCPoint m_relativeVelocity;
  cc::CCPoint m_ratio;
  cc::CCNode* m_child = nullptr;  // retained
  double m_movedX = 0.0;
  double m_movedY = 0.0;
};
