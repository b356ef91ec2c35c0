#pragma once

#include "engine/base/CCGeometry.h"
#include "engine/base/CCObject.h"

namespace cc {

// One finger (on the desktop, the mouse: id 0) from press to release. Locations come in two spaces,
// both in design points: in view space the origin is the top left of the drawn area and y grows
// downwards; in GL space the origin is the lower left and y grows upwards (x the same, y = win height
// - view y).
class CCTouch : public CCObject {
 public:
  CCTouch() = default;

  int getID() const { return m_nId; }

  CCPoint getLocation() const;
  CCPoint getPreviousLocation() const;
  CCPoint getStartLocation() const;
  // getLocation() - getPreviousLocation().
  CCPoint getDelta() const;

  CCPoint getLocationInView() const { return m_point; }
  CCPoint getPreviousLocationInView() const { return m_prevPoint; }
  CCPoint getStartLocationInView() const { return m_startPoint; }

  // A view-space location; the first call also sets the start, and the previous location follows
  // the one before.
  void setTouchInfo(int id, float x, float y);

 private:
  int m_nId = 0;
  bool m_bStartPointCaptured = false;
  CCPoint m_startPoint;
  CCPoint m_point;
  CCPoint m_prevPoint;
};

}  // namespace cc
